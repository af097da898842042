/*
 * Turns the tab-separated holiday text into a map from day to name and answers from it whether
 * banks work on a date. Load hands the file's bytes to Parse, which returns a complete calendar or
 * throws, so a partly read one never gets out. Covers guards the other questions: Saturdays and
 * Sundays can be told for any year, holidays only for the years in the file. CheckExecutionDate
 * puts these answers together into a message for the user, and SharedBankCalendar keeps one loaded
 * calendar for each path.
 */
#include "core/transfer/BankCalendar.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "core/model/ShippedData.h"

namespace orvik {

namespace {

using namespace std::chrono;

std::string DamagedMessage(const std::string& path) {
    return "祝日のファイル " + path +
           " が壊れているため読みません。orvik を入れ直して、このファイルを配布物のものに戻してください";
}

// The whole text must be one decimal number that fits an int. from_chars stops at the first
// foreign character, so the end is compared too: "12a", " 12", "+12" and an empty text all give
// nullopt.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string DateText(year_month_day date) {
    static const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    // c_encoding counts from Sunday as 0, which is the order of kWeekdays; 2024/03/17 is a Sunday
    // and takes index 0.
    return std::string(text) + "（" + kWeekdays[weekday(sys_days(date)).c_encoding()] + "）";
}

// Shared by the whole process: while it holds a date, LocalToday returns that date and does not
// look at the clock.
std::optional<year_month_day> pinnedToday;

}  // namespace

std::string ExecutionDateText(std::chrono::year_month_day date) { return DateText(date); }

year_month_day LocalToday() {
    if (pinnedToday) return *pinnedToday;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024.
    return year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
           day{static_cast<unsigned>(local.tm_mday)};
}

void PinToday(std::optional<year_month_day> date) { pinnedToday = date; }

BankCalendar BankCalendar::Load(const std::string& path) {
    return Parse(ReadShippedData<HolidayDataError>(path, "祝日", kHolidaysLimit), path);
}

BankCalendar BankCalendar::Parse(std::string_view bytes, const std::string& nameForMessages) {
    // First line: HOLIDAY-JP, version, first year, last year, number of holiday lines and the CRC-32
    // of every byte after the line. A day moved by one byte is a business day taken for a holiday
    // or the other way round: such a file is not read.
    const std::size_t firstEnd = bytes.find('\n');
    if (firstEnd == std::string_view::npos) throw HolidayDataError(DamagedMessage(nameForMessages));
    const std::vector<std::string_view> head = SplitTabs(bytes.substr(0, firstEnd));
    // The field count is tested first, which keeps the indexes into head within range.
    if (head.size() != 6 || head[0] != "HOLIDAY-JP" || head[5] != DataChecksumText(bytes.substr(firstEnd + 1)))
        throw HolidayDataError(DamagedMessage(nameForMessages));
    const auto first = Number(head[2]), last = Number(head[3]), count = Number(head[4]);
    // Refusing first > last means a parsed calendar has at least one year. The reverse order is
    // left to the default calendar (0 and -1), and CheckExecutionDate recognises missing data by
    // it.
    if (!first || !last || !count || *first > *last) throw HolidayDataError(DamagedMessage(nameForMessages));

    BankCalendar calendar;
    calendar.firstYear_ = *first;
    calendar.lastYear_ = *last;
    std::size_t start = firstEnd + 1;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        // Every line ends with a line feed: a file cut inside a line is damaged.
        if (end == std::string_view::npos) throw HolidayDataError(DamagedMessage(nameForMessages));
        const std::vector<std::string_view> fields = SplitTabs(bytes.substr(start, end - start));
        start = end + 1;
        // A line is a date of eight characters, a tab and a name. 20240103 splits into 2024 (/
        // 10000), 1 (/ 100 % 100) and 3 (% 100).
        const auto digits = fields.size() == 2 && fields[0].size() == 8 ? Number(fields[0]) : std::nullopt;
        // A wrong number of fields has already left digits empty, so fields[1] is read only when
        // it exists.
        if (!digits || fields[1].empty()) throw HolidayDataError(DamagedMessage(nameForMessages));
        const year_month_day date{year{*digits / 10000}, month{static_cast<unsigned>(*digits / 100 % 100)},
                                  day{static_cast<unsigned>(*digits % 100)}};
        // ok() refuses days that do not exist, such as 20240230. A holiday outside the years of
        // the first line would contradict Covers.
        if (!date.ok() || static_cast<int>(date.year()) < *first || static_cast<int>(date.year()) > *last)
            throw HolidayDataError(DamagedMessage(nameForMessages));
        calendar.holidays_[sys_days(date)] = std::string(fields[1]);
    }
    // The map keeps one entry for a day, so a date listed twice leaves fewer entries than the
    // first line promises and the file is refused, as it is when lines are missing.
    if (calendar.holidays_.size() != static_cast<std::size_t>(*count))
        throw HolidayDataError(DamagedMessage(nameForMessages));
    return calendar;
}

// The default calendar's range of 0 to -1 holds no year, so it covers no date.
bool BankCalendar::Covers(year_month_day date) const {
    const int y = static_cast<int>(date.year());
    return date.ok() && y >= firstYear_ && y <= lastYear_;
}

// The order decides which reason is shown: a holiday on a Sunday is "日曜日", and a weekday 1/1
// listed in the file gets its holiday name before the year-end rule is reached. A weekday 1/2 that
// is not listed falls through to that rule.
std::optional<std::string> BankCalendar::ClosedReason(year_month_day date) const {
    const weekday w = weekday(sys_days(date));
    if (w == Saturday) return "土曜日";
    if (w == Sunday) return "日曜日";
    const auto holiday = holidays_.find(sys_days(date));
    if (holiday != holidays_.end()) return holiday->second;
    const unsigned m = static_cast<unsigned>(date.month()), d = static_cast<unsigned>(date.day());
    if ((m == 12 && d == 31) || (m == 1 && d <= 3)) return "年末年始の休業日";
    return std::nullopt;
}

// The search starts on the day after the date and ends at the latest when it leaves the covered
// years. With data up to 2025, a date of 2025/12/31 gives nullopt, because 2026/1/1 is not
// covered.
std::optional<year_month_day> BankCalendar::NextBusinessDay(year_month_day date) const {
    for (sys_days day = sys_days(date) + days{1};; day += days{1}) {
        const year_month_day next{day};
        if (!Covers(next)) return std::nullopt;
        if (!ClosedReason(next)) return next;
    }
}

ExecutionDateCheck CheckExecutionDate(const BankCalendar& calendar, year_month_day date, year_month_day today) {
    using Kind = ExecutionDateCheck::Kind;
    // A past date is reported before the calendar is consulted, so this answer needs no holiday
    // data. Today itself is not past.
    if (sys_days(date) < sys_days(today))
        return {Kind::Past, "実行日 " + DateText(date) + " は過ぎています。今日以降の銀行営業日を指定してください。"};
    // This has to come before the Covers test, which an empty calendar also fails: the message
    // there would name the years 0 to -1.
    if (calendar.LastYear() < calendar.FirstYear())
        return {Kind::Unknown, "祝日のデータが読めないため、実行日 " + DateText(date) +
                                   " が銀行営業日か確かめられません。このまま続けますか？"};
    if (!calendar.Covers(date))
        return {Kind::Unknown, "実行日 " + DateText(date) +
                                   " の年の祝日はわからないため、銀行営業日か確かめられません（" +
                                   std::to_string(calendar.FirstYear()) + "年から" +
                                   std::to_string(calendar.LastYear()) + "年までわかります）。このまま続けますか？"};
    const auto reason = calendar.ClosedReason(date);
    // An empty result carries the default kind, BusinessDay, and no message.
    if (!reason) return {};
    const auto next = calendar.NextBusinessDay(date);
    return {Kind::NotBusinessDay, "実行日 " + DateText(date) + " は銀行の休業日（" + *reason + "）です。" +
                                      (next ? "次の銀行営業日は " + DateText(*next) + " です。" : "") +
                                      "このまま続けますか？"};
}

const BankCalendar& SharedBankCalendar(const std::string& path) {
    static std::map<std::string, std::unique_ptr<BankCalendar>> loaded;
    // The lookup inserts a null pointer for a new path. If Load throws, the pointer stays null and
    // the next call tries again. A loaded calendar is not replaced or erased, so the reference
    // stays good for the rest of the run.
    std::unique_ptr<BankCalendar>& calendar = loaded[path];
    if (!calendar) calendar = std::make_unique<BankCalendar>(BankCalendar::Load(path));
    return *calendar;
}

// For a day outside the calendar the year-end closing is not marked either: a weekday 12/31 gives
// nullopt there.
std::optional<std::string> ClosedDayMark(const BankCalendar* calendar, std::chrono::year_month_day date) {
    if (calendar != nullptr && calendar->Covers(date)) return calendar->ClosedReason(date);
    const std::chrono::weekday weekday{std::chrono::sys_days{date}};
    if (weekday == std::chrono::Saturday) return "土曜日";
    if (weekday == std::chrono::Sunday) return "日曜日";
    return std::nullopt;
}

}  // namespace orvik
