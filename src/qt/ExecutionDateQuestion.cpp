/*
 * Checks the list's execution date against the bank holidays and today's local date, and turns the
 * verdict into go on or stop. A business day passes without a question; the other verdicts show a
 * warning.
 */
#include "qt/ExecutionDateQuestion.h"

#include <memory>

#include "core/AppState.h"
#include "core/transfer/BankCalendar.h"
#include "platform/Dialogs.h"
#include "qt/ErrorReport.h"
#include "qt/adapters/ShippedFiles.h"

namespace orvik::qt {

bool ConfirmExecutionDate(const AppState& state, Dialogs& dialogs, bool refusePast) {
    // Read once per run; after a failure the next question tries again.
    static std::unique_ptr<BankCalendar> loaded;
    // Used when no holidays could be loaded, so the date is still checked.
    const BankCalendar none;
    if (!loaded) {
        const std::string path = ShippedFilePath("holidays.txt");
        // loaded is assigned only after Load returns, so a throw leaves it null.
        RunCommand(dialogs, [&] { loaded = std::make_unique<BankCalendar>(BankCalendar::Load(path)); });
    }
    const ExecutionDateCheck check = CheckExecutionDate(loaded ? *loaded : none, state.ExecutionDate, LocalToday());
    switch (check.kind) {
        case ExecutionDateCheck::Kind::BusinessDay:
            return true;
        case ExecutionDateCheck::Kind::Past:
            if (!refusePast)
                return dialogs.Warning("実行日は過ぎた日付です。このまま印刷しますか？", MsgButtons::YesNo,
                                       MsgAnswer::No) == MsgAnswer::Yes;
            dialogs.Warning(check.message);
            return false;
        case ExecutionDateCheck::Kind::NotBusinessDay:
        case ExecutionDateCheck::Kind::Unknown:
            break;
    }
    // Both remaining kinds share this question; an answer other than Yes stops the caller.
    return dialogs.Warning(check.message, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

}  // namespace orvik::qt
