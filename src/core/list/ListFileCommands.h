#pragma once
// The transfer list file's commands, without a window: saving the list, opening a saved list
// against today's master and fee table, keeping a copy in the working folder after every change
// and offering it back at start.
#include <optional>
#include <string>
#include <vector>

#include "core/app/MainView.h"
#include "core/list/TransferListFile.h"
#include "core/model/TransferList.h"

namespace orvik {

struct AppState;
class Dialogs;
class RecipientFileCommands;

// Writes the list to KeptListFileName in the working folder, atomically (the old copy or the new
// one, never a mix). Throws InOutError on failure, and when a symbolic link, anything but a plain
// file or another user's file lies under the name (nothing is written then).
void KeepTransferList(const AppState& state);

// What putting a list file's transfers into the state found: one line (UTF-8) per transfer whose
// fee or net amount changed, whose payee is not in the master or differs from it, or that was
// left out.
struct ListOpenReport {
    std::vector<std::string> notes;
};

// Puts the file's transfers into the list in their order (the dates the window shows stay). Every
// fee is worked out again from the amount as typed, the bearer and the sender master's fee table.
// A payee found by company name in the master is taken from the master (the report says which
// fields differ); a payee the master no longer holds is registered again from the file. Throws
// ConvertError (a fee text that is not a whole number) before anything changed.
ListOpenReport PutTransfers(AppState& state, const TransferListData& data);

class ListFileCommands {
public:
    ListFileCommands(AppState& state, Dialogs& dialogs, MainView view, RecipientFileCommands& masterCommands);

    // "振込一覧を開く...": after a question when transfers not printed or saved would be lost.
    void Open();
    // "振込一覧を保存...".
    void Save();
    // At start: when the kept copy holds transfers, asks whether to put them back. After a quit
    // the clerk confirmed there is no kept copy, so nothing is asked.
    void OfferRestore();
    // At a quit the clerk confirmed: the list goes to FinishedListFileName, then the kept copy is
    // removed. When the list cannot be written there, the kept copy stays (the next start offers it).
    void Finish();
    // "前回終了時の振込一覧を開く...": the list of the last confirmed quit, as 振込一覧を開く opens a
    // file (after the same question when transfers not printed or saved would be lost).
    void OpenFinished();
    // After every change of the list. A failure is reported (thrown) once: the same failure again
    // (another user's file or a link under the name stays there) is not repeated after every
    // change, until a write succeeds or fails otherwise.
    void Keep();

private:
    // Puts the file's transfers into the state; the master it names is opened when none is
    // loaded. True when the list came out other than the file holds it (one message says how).
    bool Apply(const std::string& path, const TransferListData& data, const char* openedText);
    void ShowMasterCount();
    // Reads one of this program's own lists in the working folder. A file that is not there gives
    // nullopt without a word (missingText, when given, is shown then); any other failure is shown
    // after `cannot` (which names the file) and gives nullopt too.
    std::optional<TransferListData> ReadOwnList(const std::string& path, const std::string& cannot,
                                                const char* missingText);
    // The question before the list is replaced; true to go on.
    bool MayReplaceList();

    AppState& state_;
    Dialogs& dialogs_;
    MainView view_;
    RecipientFileCommands& masterCommands_;
    std::string name_ = "振込一覧.orl";
    TransferList::Subscription keeping_;
    int keepFailure_ = 0;  // the error number Keep last reported, 0 after a write that succeeded
};

}  // namespace orvik
