#pragma once
// The five windows of a run, and the one place that wires them together. Start-up runs in order:
// the main window is created, then the settings file is read (its error box comes before the main
// window is shown), then the recipient master's grid titles are written. The other four windows
// are created when first reached for, each once, and show the state as it is then; the
// registration and transfer entry dialogs are children of the recipient master window, which is
// created first when needed. They are destroyed in the reverse order of creation. No window knows
// another: each says what it asks for through its links, and this object answers with the other
// window's methods, at event time.
#include <memory>

namespace orvik {

struct AppState;
class Dialogs;
class MainWindow;
class SenderMasterDialog;
class RecipientMasterWindow;
class PayeeDialog;
class TransferEntryDialog;

class Windows {
public:
    Windows(AppState& state, Dialogs& dialogs);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    MainWindow& Main() { return *main_; }
    SenderMasterDialog& SenderDialog();
    RecipientMasterWindow& RecipientWindow();
    PayeeDialog& RegistrationDialog();
    TransferEntryDialog& EntryDialog();

private:
    AppState& state_;
    Dialogs& dialogs_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<SenderMasterDialog> senderDialog_;
    std::unique_ptr<RecipientMasterWindow> recipientWindow_;
    std::unique_ptr<PayeeDialog> registrationDialog_;
    std::unique_ptr<TransferEntryDialog> entryDialog_;
};

}  // namespace orvik
