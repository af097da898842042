/*
 * Checks the bank holiday calendar and the execution-date question built on it, using the
 * holidays.txt under ORVIK_DATA_DIR as the data. Tests that only read share one calendar, parsed
 * once by Shipped(), while the damage tests alter a copy of the file's bytes and hand it to Parse
 * or write it to a temporary folder. CheckExecutionDate gets today as an argument, so its results
 * do not depend on the clock. ConfirmExecutionDate takes no such argument, so today has to be
 * pinned before that call and released after it.
 */
#include "core/transfer/BankCalendar.h"

#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/transfer/ExecutionDateQuestion.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using namespace std::chrono;

// The local static is filled on the first call and reused by later tests. If Load throws, the
// static stays uninitialised and the next call tries again, so each test that needs the calendar
// reports the failure itself.
const BankCalendar& Shipped() {
    static const BankCalendar calendar = BankCalendar::Load(std::string(ORVIK_DATA_DIR) + "/holidays.txt");
    return calendar;
}

// Nothing checks that the day exists: Ymd(2026, 2, 30) would compile and give a date whose ok() is
// false.
year_month_day Ymd(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

// Every day banks close in 2026 and 2027 besides weekends: the national holidays (with the
// substitute holidays and the citizens' holiday between two holidays) and 12/31 to 1/3.
TEST(BankCalendar, ClosedDaysOf2026And2027) {
    // Where several reasons apply, the weekend wins over the holiday name, and the holiday name
    // over the year-end closure: 2026/5/3 and 2027/1/3 are plain Sundays, and 1/1 is 元日.
    const struct {
        year_month_day date;
        const char* reason;  // nullptr: a business day
    } cases[] = {
        {Ymd(2026, 1, 1), "元日"},
        {Ymd(2026, 1, 2), "年末年始の休業日"},
        {Ymd(2026, 1, 5), nullptr},
        {Ymd(2026, 1, 12), "成人の日"},
        {Ymd(2026, 2, 11), "建国記念の日"},
        {Ymd(2026, 2, 23), "天皇誕生日"},
        {Ymd(2026, 3, 20), "春分の日"},
        {Ymd(2026, 4, 29), "昭和の日"},
        {Ymd(2026, 5, 3), "日曜日"},
        {Ymd(2026, 5, 4), "みどりの日"},
        {Ymd(2026, 5, 5), "こどもの日"},
        {Ymd(2026, 5, 6), "こどもの日 振替休日"},  // 5/3 fell on a Sunday
        {Ymd(2026, 5, 7), nullptr},
        {Ymd(2026, 7, 20), "海の日"},
        {Ymd(2026, 8, 11), "山の日"},
        {Ymd(2026, 9, 21), "敬老の日"},
        {Ymd(2026, 9, 22), "休日"},  // between 敬老の日 and 秋分の日
        {Ymd(2026, 9, 23), "秋分の日"},
        {Ymd(2026, 10, 12), "スポーツの日"},
        {Ymd(2026, 11, 3), "文化の日"},
        {Ymd(2026, 11, 23), "勤労感謝の日"},
        {Ymd(2026, 12, 14), nullptr},
        {Ymd(2026, 12, 19), "土曜日"},
        {Ymd(2026, 12, 20), "日曜日"},
        {Ymd(2026, 12, 30), nullptr},
        {Ymd(2026, 12, 31), "年末年始の休業日"},
        {Ymd(2027, 1, 1), "元日"},
        {Ymd(2027, 1, 3), "日曜日"},
        {Ymd(2027, 1, 4), nullptr},
        {Ymd(2027, 1, 11), "成人の日"},
        {Ymd(2027, 3, 21), "日曜日"},
        {Ymd(2027, 3, 22), "春分の日 振替休日"},
        {Ymd(2027, 5, 3), "憲法記念日"},
        {Ymd(2027, 5, 4), "みどりの日"},
        {Ymd(2027, 5, 5), "こどもの日"},
        {Ymd(2027, 7, 19), "海の日"},
        {Ymd(2027, 9, 20), "敬老の日"},
        {Ymd(2027, 9, 23), "秋分の日"},
        {Ymd(2027, 10, 11), "スポーツの日"},
        {Ymd(2027, 11, 23), "勤労感謝の日"},
        {Ymd(2027, 12, 31), "年末年始の休業日"},
    };
    for (const auto& c : cases) {
        // Packs the date into one readable number for the failure output, for example 20260506.
        SCOPED_TRACE(static_cast<int>(c.date.year()) * 10000 + static_cast<unsigned>(c.date.month()) * 100 +
                     static_cast<unsigned>(c.date.day()));
        const auto reason = Shipped().ClosedReason(c.date);
        // A null pointer must not reach the std::string constructor, so business days are compared
        // with nullopt instead.
        if (c.reason) {
            EXPECT_EQ(reason, std::optional<std::string>(c.reason));
        } else {
            EXPECT_EQ(reason, std::nullopt);
        }
    }
    // These bounds are the years quoted in the message for a date outside the data.
    EXPECT_EQ(Shipped().FirstYear(), 1970);
    EXPECT_EQ(Shipped().LastYear(), 2050);
}

TEST(BankCalendar, NextBusinessDay) {
    // The search starts on the day after the given one and crosses the year: 12/31 to 1/3 are
    // closed, so 12/30 leads to 1/4.
    EXPECT_EQ(Shipped().NextBusinessDay(Ymd(2026, 12, 30)), Ymd(2027, 1, 4));
    // A Saturday, followed by Sunday 5/3 and the holidays of 5/4 to 5/6.
    EXPECT_EQ(Shipped().NextBusinessDay(Ymd(2026, 5, 2)), Ymd(2026, 5, 7));
    EXPECT_EQ(Shipped().NextBusinessDay(Ymd(2026, 9, 19)), Ymd(2026, 9, 24));
    // 12/14 is a business day itself, yet the answer is the day after it.
    EXPECT_EQ(Shipped().NextBusinessDay(Ymd(2026, 12, 14)), Ymd(2026, 12, 15));
    EXPECT_EQ(Shipped().NextBusinessDay(Ymd(2050, 12, 30)), std::nullopt);  // beyond the data
}

TEST(BankCalendar, ExecutionDateQuestions) {
    using Kind = ExecutionDateCheck::Kind;
    // A Monday and a business day; the first case shows that today itself is still accepted.
    const year_month_day today = Ymd(2026, 12, 14);
    const struct {
        year_month_day date;
        Kind kind;
        // Empty for a business day, since there is nothing to ask.
        const char* message;
    } cases[] = {
        {Ymd(2026, 12, 14), Kind::BusinessDay, ""},
        {Ymd(2026, 12, 18), Kind::BusinessDay, ""},
        {Ymd(2026, 12, 11), Kind::Past,
         "実行日 2026/12/11（金） は過ぎています。今日以降の銀行営業日を指定してください。"},
        {Ymd(2020, 12, 14), Kind::Past,
         "実行日 2020/12/14（月） は過ぎています。今日以降の銀行営業日を指定してください。"},
        {Ymd(2026, 12, 20), Kind::NotBusinessDay,
         "実行日 2026/12/20（日） は銀行の休業日（日曜日）です。次の銀行営業日は 2026/12/21（月） です。"
         "このまま続けますか？"},
        {Ymd(2026, 12, 31), Kind::NotBusinessDay,
         "実行日 2026/12/31（木） は銀行の休業日（年末年始の休業日）です。次の銀行営業日は 2027/01/04（月） です。"
         "このまま続けますか？"},
        {Ymd(2051, 1, 10), Kind::Unknown,
         "実行日 2051/01/10（火） の年の祝日はわからないため、銀行営業日か確かめられません（1970年から2050年まで"
         "わかります）。このまま続けますか？"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const ExecutionDateCheck check = CheckExecutionDate(Shipped(), c.date, today);
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_EQ(check.message, c.message);
    }
    // A default-constructed calendar has no data, so even 12/18, a business day in the table
    // above, becomes Unknown, with a different message from the one for a year out of range.
    const ExecutionDateCheck none = CheckExecutionDate(BankCalendar(), Ymd(2026, 12, 18), today);
    EXPECT_EQ(none.kind, Kind::Unknown);
    EXPECT_EQ(none.message,
              "祝日のデータが読めないため、実行日 2026/12/18（金） が銀行営業日か確かめられません。"
              "このまま続けますか？");
}

TEST(BankCalendar, RefusesADamagedFile) {
    const std::string whole = test::ReadBytes(std::string(ORVIK_DATA_DIR) + "/holidays.txt");
    const std::string message =
        "祝日のファイル h.txt が壊れているため読みません。orvik "
        "を入れ直して、このファイルを配布物のものに戻してください";
    // The last line break in the first half. Cutting right after it leaves whole lines only, so
    // the loss cannot be noticed from a broken last line.
    const std::size_t between = whole.rfind('\n', whole.size() / 2);
    // One byte changed: the substitute holiday of 2027/03/22 moved to the Tuesday after it.
    std::string moved = whole;
    const std::size_t substitute = moved.find("20270322\t");
    // Without this stop, npos + 7 would wrap round to 6 and the edit would hit the start of the
    // file.
    ASSERT_NE(substitute, std::string::npos);
    // Offset 7 is the last digit of the date, so 20270322 becomes 20270323.
    moved[substitute + 7] = '3';
    // The first line without its checksum, as files were written before it had one.
    const std::string unvouched = whole.substr(0, whole.rfind('\t', whole.find('\n'))) + whole.substr(whole.find('\n'));
    // In order: empty, cut at half its size, cut between lines, first line missing, one date
    // moved, checksum missing.
    for (const std::string& bytes : {std::string(), whole.substr(0, whole.size() / 2), whole.substr(0, between + 1),
                                     whole.substr(whole.find('\n') + 1), moved, unvouched}) {
        try {
            BankCalendar::Parse(bytes, "h.txt");
            // Does not end the test, so the remaining variants still run; the size tells which one
            // was accepted.
            ADD_FAILURE() << bytes.size();
        } catch (const HolidayDataError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    // A file that cannot be opened raises the same type as a damaged one, so one catch covers
    // both.
    EXPECT_THROW(BankCalendar::Load("/nonexistent/holidays.txt"), HolidayDataError);
}

// 1/3 is closed for the banks' year end even on a weekday (2028/01/03 is a Monday, not a holiday).
TEST(BankCalendar, TheThirdOfJanuaryOnAWeekdayIsClosed) {
    EXPECT_EQ(Shipped().ClosedReason(Ymd(2028, 1, 3)), "年末年始の休業日");
    EXPECT_EQ(Shipped().ClosedReason(Ymd(2028, 1, 4)), std::nullopt);
    // Passes 12/31, the weekend of 1/1 and 1/2, and then the Monday.
    EXPECT_EQ(Shipped().NextBusinessDay(Ymd(2027, 12, 30)), Ymd(2028, 1, 4));
    const ExecutionDateCheck check = CheckExecutionDate(Shipped(), Ymd(2028, 1, 3), Ymd(2027, 12, 20));
    EXPECT_EQ(check.kind, ExecutionDateCheck::Kind::NotBusinessDay);
    EXPECT_EQ(check.message,
              "実行日 2028/01/03（月） は銀行の休業日（年末年始の休業日）です。次の銀行営業日は 2028/01/04（火） です。"
              "このまま続けますか？");
}

// A damaged holiday file is shown once in the error box; the question then says the day cannot be
// checked instead of passing it as a business day.
TEST(BankCalendar, ADamagedFileIsNamedAndTheDayIsNotVouchedFor) {
    test::TempFolder folder;
    std::string bytes = test::ReadBytes(std::string(ORVIK_DATA_DIR) + "/holidays.txt");
    // With 3/22 no longer listed, a calendar that accepted these bytes would take that Monday for
    // a business day and ask nothing.
    bytes[bytes.find("20270322\t") + 7] = '3';
    AppState state;
    state.HolidaysFile = folder.File("holidays.txt");
    test::WriteBytes(state.HolidaysFile, bytes);
    state.ExecutionDate = Ymd(2027, 3, 22);
    // Earlier than the execution date, so the date does not count as past.
    PinToday(Ymd(2027, 3, 1));
    test::FakeDialogs dialogs;
    EXPECT_FALSE(ConfirmExecutionDate(state, dialogs, true));
    // The pin is not bound to this test's scope. It is cleared before the ASSERT below, which
    // could leave the test early and carry the pin into later tests.
    PinToday(std::nullopt);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::Stop);
    // The box adds a full stop to the text that the exception carries.
    EXPECT_EQ(dialogs.messages[0].text, "祝日のファイル " + state.HolidaysFile +
                                            " が壊れているため読みません。orvik "
                                            "を入れ直して、このファイルを配布物のものに戻してください.");
    EXPECT_EQ(dialogs.messages[1].text,
              "祝日のデータが読めないため、実行日 2027/03/22（月） が銀行営業日か確かめられません。"
              "このまま続けますか？");
}

}  // namespace
}  // namespace orvik
