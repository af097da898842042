/*
 * Creates the main window at once and keeps the others in pointers that stay null until an
 * accessor is first called. Windows reach one another through lambdas handed over as links, which
 * capture this object and call the accessors when an event fires. The export window is the
 * exception: it is opened by a function and not kept here.
 */
#include "ui/Windows.h"

#include "core/app/StartupSteps.h"
#include "ui/MainWindow.h"
#include "ui/PayeeDialog.h"
#include "ui/RecipientMasterWindow.h"
#include "ui/SenderMasterDialog.h"
#include "ui/TransferEntryDialog.h"
#include "ui/ZenginExportWindow.h"

namespace orvik {

Windows::Windows(AppState& state, Dialogs& dialogs) : state_(state), dialogs_(dialogs) {
    main_ = std::make_unique<MainWindow>(state, dialogs);
    main_->SetLinks({
        .openSenderMaster = [this] { SenderDialog().exec(); },
        .openRecipientMaster = [this](bool adding) { RecipientWindow().Open(adding); },
        .openZenginExport = [this] { OpenZenginExport(state_, dialogs_, main_.get()); },
        .setMasterPanel = [this](int panel, const QString& text) { RecipientWindow().SetStatus(panel, text); },
        .correctTransfer = [this](int index) { EntryDialog().OpenTransferCorrection(index); },
    });
    // Fills the sender settings in the shared state; SenderDialog relies on this when it creates
    // its dialog with SettingsLoaded.
    LoadSenderSettings(state, dialogs);
    WriteMasterTitles(state);
}

SenderMasterDialog& Windows::SenderDialog() {
    if (!senderDialog_) {
        senderDialog_ = std::make_unique<SenderMasterDialog>(state_, dialogs_, main_.get(),
                                                             SenderMasterDialog::AtCreation::SettingsLoaded);
    }
    return *senderDialog_;
}

RecipientMasterWindow& Windows::RecipientWindow() {
    if (!recipientWindow_) {
        recipientWindow_ = std::make_unique<RecipientMasterWindow>(state_, dialogs_, main_.get());
        // Set inside the creation branch, so the links are in place before a caller gets the
        // window.
        recipientWindow_->SetLinks({
            .openTransferEntry = [this] { EntryDialog().OpenTransferEntry(); },
            .editPayee = [this](const PayeeFields& fields) { RegistrationDialog().EditPayee(fields); },
        });
    }
    return *recipientWindow_;
}

PayeeDialog& Windows::RegistrationDialog() {
    if (!registrationDialog_) {
        // RecipientWindow() creates the parent if it is still missing. It reaches back here only
        // from a link, so the two accessors do not recurse.
        registrationDialog_ = std::make_unique<PayeeDialog>(state_, dialogs_, &RecipientWindow());
        registrationDialog_->SetLinks({.masterChanged = [this] { RecipientWindow().ShowMasterCount(); }});
    }
    return *registrationDialog_;
}

TransferEntryDialog& Windows::EntryDialog() {
    if (!entryDialog_) {
        entryDialog_ = std::make_unique<TransferEntryDialog>(state_, dialogs_, &RecipientWindow());
    }
    return *entryDialog_;
}

Windows::~Windows() {
    // The dialogs are children of the windows above them: destroy them first, in reverse order.
    entryDialog_.reset();
    // A Qt parent deletes its remaining children, so a dialog still held here when its parent goes
    // would be deleted twice.
    registrationDialog_.reset();
    recipientWindow_.reset();
    senderDialog_.reset();
    main_.reset();
}

}  // namespace orvik
