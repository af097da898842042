#pragma once
// The days banks carry out transfers: every day but Saturdays, Sundays, the national holidays and
// the banks' year-end closing (12/31 to 1/3). The holidays come from data/holidays.txt (UTF-8),
// written by data/holidays/update.sh from the holiday_jp data set; a date outside the years it
// covers is not guessed.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Errors.h"

namespace orvik {

// The holiday file cannot be read or is not in its format.
class HolidayDataError : public OrvikError {
public:
    using OrvikError::OrvikError;
    const char* KindName() const noexcept override { return "EHolidayData"; }
};

class BankCalendar {
public:
    BankCalendar() = default;
    // Reads the holiday file. Throws HolidayDataError naming the file when it cannot, or when its
    // first line does not match the rest.
    static BankCalendar Load(const std::string& path);
    static BankCalendar Parse(std::string_view bytes, const std::string& nameForMessages = "holidays.txt");

    // The years the holidays are known for.
    int FirstYear() const { return firstYear_; }
    int LastYear() const { return lastYear_; }
    bool Covers(std::chrono::year_month_day date) const;

    // Why banks are closed that day ("日曜日", "元日", "年末年始" ...), or nullopt on a business
    // day. Only for a date the calendar covers.
    std::optional<std::string> ClosedReason(std::chrono::year_month_day date) const;
    // The first business day after the date, or nullopt when none is known within the covered years.
    std::optional<std::chrono::year_month_day> NextBusinessDay(std::chrono::year_month_day date) const;

private:
    int firstYear_ = 0;
    int lastYear_ = -1;
    std::map<std::chrono::sys_days, std::string> holidays_;  // UTF-8 names
};

// The holidays of the file at path, read once per run and shared by everyone who asks (the 実行日
// question, the calendars). A file that could not be read is read again at the next ask; the
// failure is thrown as Load throws it.
const BankCalendar& SharedBankCalendar(const std::string& path);

// Why a day is closed, as a calendar marks it: the calendar's reason for a day it covers (it may be
// null: no holidays could be read), else only Saturday and Sunday ("土曜日", "日曜日").
std::optional<std::string> ClosedDayMark(const BankCalendar* calendar, std::chrono::year_month_day date);

// Today's date on this machine's clock (local time). Tests pin it with PinToday; nullopt unpins.
std::chrono::year_month_day LocalToday();
void PinToday(std::optional<std::chrono::year_month_day> date);

// What to ask the user about a transfer's 実行日 before it is used, seen from `today`.
struct ExecutionDateCheck {
    enum class Kind { BusinessDay, Past, NotBusinessDay, Unknown };
    Kind kind = Kind::BusinessDay;
    std::string message;  // UTF-8, empty on a business day
};

// A date as the messages about the 実行日 write it: 2024/03/17（日）.
std::string ExecutionDateText(std::chrono::year_month_day date);

// Past: a date before today. NotBusinessDay: names why and the next business day, and asks
// whether to use it anyway. Unknown: the date lies outside the years the holidays are known for.
ExecutionDateCheck CheckExecutionDate(const BankCalendar& calendar, std::chrono::year_month_day date,
                                      std::chrono::year_month_day today);

}  // namespace orvik
