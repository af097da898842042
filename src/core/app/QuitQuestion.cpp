/*
 * Words the quit question from the unsaved work: one function lists what would be lost, and the
 * question takes its text and default answer from whether that list is empty.
 */
#include "core/app/QuitQuestion.h"

#include "core/AppState.h"
#include "platform/Dialogs.h"

namespace orvik {

std::string UnsavedWorkText(const AppState& state) {
    std::string text;
    if (state.MasterChanged) text += "振込先マスターの変更が保存されていません\r";
    // An emptied list is nothing to lose, even while its flag is set.
    if (state.ListUnsaved && state.Transfers.Count() > 0)
        text += "振込一覧（" + std::to_string(state.Transfers.Count()) + "件）が保存されていません\r";
    return text;
}

bool AskToQuit(const AppState& state, Dialogs& dialogs) {
    const std::string unsaved = UnsavedWorkText(state);
    if (unsaved.empty())
        return dialogs.Warning("お疲れ様でした。終了しますか？", MsgButtons::YesNo, MsgAnswer::Yes) == MsgAnswer::Yes;
    return dialogs.Warning(unsaved + "\r保存せずに終了しますか？", MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes;
}

}  // namespace orvik
