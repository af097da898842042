#include "core/recipients/RecipientFileCommands.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "core/AppState.h"
#include "core/app/QuitQuestion.h"
#include "core/model/FileKind.h"
#include "core/model/Money.h"
#include "core/recipients/RecipientFile.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileQuestions.h"
#include "platform/ReadLimit.h"

namespace orvik {

namespace {

FileDialogRequest RecipientFileRequest(const std::string& proposedName) {
    return {RecipientFileFilter, RecipientFileExt, proposedName};
}

// The full name of a file, for the recipient master window's panel 0.
std::string FullFileName(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

// The name that tells two paths of one file apart from other files: the full name with symbolic
// links resolved.
std::string SameFileKey(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    return error ? FullFileName(path) : full.string();
}

}  // namespace

RecipientFileCommands::RecipientFileCommands(AppState& state, Dialogs& dialogs, MainView view)
    : state_(state), dialogs_(dialogs), view_(std::move(view)) {}

void RecipientFileCommands::DiscardAll() {
    state_.ListUnsaved = false;
    state_.MasterChanged = false;
    state_.RecipientMaster.EmptyAllRows();
    view_.SetMasterPanel(4, MasterCountText(0));
    state_.Transfers.Clear();
}

void RecipientFileCommands::Open() {
    if (!state_.Transfers.Empty() || state_.RecipientMaster.HoldsData()) {
        const char* question = "振込先マスターと振込先を破棄されます宜しいですか？";
        const std::string unsaved = UnsavedWorkText(state_);
        if (unsaved.empty()) {
            if (dialogs_.Warning(question, MsgButtons::OkCancel, MsgAnswer::Ok) != MsgAnswer::Ok) return;
        } else if (dialogs_.Warning(unsaved + "\r" + question, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes) {
            return;
        }
        DiscardAll();
    }
    view_.SetMainPanel(0, "ファイルを開く");
    view_.SetMainPanel(1, "振込先マスターを選択して下さい。");
    state_.MasterCount = 0;

    const auto chosen = dialogs_.OpenFileDialog(RecipientFileRequest(openName_));
    if (!chosen) return;
    OpenPath(*chosen);
}

void RecipientFileCommands::OpenPath(const std::string& path) {
    openName_ = path;
    saveName_ = path;

    // Only a plain file within its limit is read: a pipe or a device would block the program or
    // never end, a huge file would take minutes. A missing file is reported by the reader.
    RefuseUnlessWithin(path, kRecipientFileLimit);
    OfferLeftoverCopy(dialogs_, path);
    if (!ConfirmTextFile(dialogs_, path, ReadFileWithin(path, kRecipientFileLimit))) return;
    FileStamp stamp;
    LoadRecipientFile(path, state_.RecipientMaster, state_.MasterCount, &stamp);
    state_.MasterFile = SameFileKey(path);
    state_.MasterFileStamp = stamp;
    state_.MasterFileName = FullFileName(path);
    state_.MasterChanged = false;
    view_.SetMasterPanel(0, FullFileName(path));
    view_.SetMasterPanel(4, MasterCountText(state_.MasterCount));
}

void RecipientFileCommands::Save() {
    if (!state_.RecipientMaster.HoldsData()) {
        dialogs_.Warning("保存するデータが有りません");
        return;
    }
    auto chosen = dialogs_.SaveFileDialog(RecipientFileRequest(saveName_));
    // The file this program read or wrote last, changed on disk since by someone else: its changes
    // are not overwritten without a question; declining offers the dialog again for another name.
    while (chosen) {
        const auto changed = ChangedSinceRead(*chosen);
        if (!changed || AskOverwriteChanged(dialogs_, *chosen, *changed)) break;
        chosen = dialogs_.SaveFileDialog(RecipientFileRequest(*chosen));
    }
    if (!chosen) return;
    saveName_ = *chosen;
    const std::int32_t count = state_.MasterCount;
    FileStamp stamp;
    SaveRecipientFile(*chosen, state_.RecipientMaster, count, &stamp);
    state_.MasterFile = SameFileKey(*chosen);
    state_.MasterFileStamp = stamp;
    state_.MasterFileName = FullFileName(*chosen);
    state_.MasterChanged = false;
}

std::optional<FileStamp> RecipientFileCommands::ChangedSinceRead(const std::string& path) const {
    if (!state_.MasterFileStamp || SameFileKey(path) != state_.MasterFile) return std::nullopt;
    return ChangedSince(path, *state_.MasterFileStamp);
}

}  // namespace orvik
