/*
 * Puts the outcome of CheckExecutionDate to the user and turns the answer into go on or stop. A
 * business day passes without a box. If the holiday file cannot be read, its error box comes first
 * and the date is then checked against an empty calendar.
 */
#include "core/transfer/ExecutionDateQuestion.h"

#include <exception>

#include "core/AppState.h"
#include "core/transfer/BankCalendar.h"
#include "platform/Dialogs.h"

namespace orvik {

namespace {

// The holidays; a file that cannot be read is shown in the error box, and the question is still
// asked.
const BankCalendar* Holidays(const std::string& path, Dialogs& dialogs) {
    try {
        return &SharedBankCalendar(path);
    } catch (const std::exception& error) {
        dialogs.ErrorBox(error.what());
    }
    return nullptr;
}

}  // namespace

bool ConfirmExecutionDate(const AppState& state, Dialogs& dialogs, bool refusePast) {
    // Covers no year, so without holiday data a date from today on comes out as Unknown and is
    // asked about, not let through.
    const BankCalendar none;
    const BankCalendar* holidays = Holidays(state.HolidaysFile, dialogs);
    const ExecutionDateCheck check = CheckExecutionDate(holidays ? *holidays : none, state.ExecutionDate, LocalToday());
    switch (check.kind) {
        case ExecutionDateCheck::Kind::BusinessDay:
            return true;
        case ExecutionDateCheck::Kind::Past:
            // Printing needs its own text here: check.message tells the user to choose another
            // date and asks nothing.
            if (!refusePast)
                return dialogs.Warning("実行日 " + ExecutionDateText(state.ExecutionDate) +
                                           " は過ぎた日付です。このまま印刷しますか？",
                                       MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
            dialogs.Warning(check.message);
            return false;
        case ExecutionDateCheck::Kind::NotBusinessDay:
        case ExecutionDateCheck::Kind::Unknown:
            break;
    }
    // Any answer other than Yes stops the caller.
    return dialogs.Warning(check.message, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

}  // namespace orvik
