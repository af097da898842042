#include "core/app/StartupSteps.h"

#include "core/AppState.h"
#include "core/app/RunCommand.h"
#include "core/sender/SenderChecks.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FileQuestions.h"

namespace orvik {

void LoadSenderSettings(AppState& state, Dialogs& dialogs) {
    // A save of the settings that did not finish last time is offered back before the read.
    RunCommand(dialogs, [&] { OfferLeftoverCopy(dialogs, state.Sender.Path()); });
    RunCommand(dialogs, [&state, &dialogs] {
        LoadSettingsChecked(state.Sender, dialogs);
        state.Sender.ClearModified();
    });
}

void WriteMasterTitles(AppState& state) {
    state.RecipientMaster.SetRowCommaText(0, Sjis("会社名,フリガナ,振込先行名,行種類,支店名,口座種類,口座番号"));
}

}  // namespace orvik
