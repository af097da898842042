#pragma once
// The File menu's Open and Save of the recipient master file, without a window: the questions,
// discarding, status texts, the file dialogs with their proposed names, and reading and writing
// through the recipient master file code. A file failure propagates as InOutError (the handler
// shows it in the error box); what the command did before the failure stays done.
#include <functional>
#include <optional>
#include <string>

#include "core/app/MainView.h"
#include "platform/FileIO.h"

namespace orvik {

struct AppState;
class Dialogs;

// The file dialogs' filter and default extension.
inline constexpr const char* RecipientFileFilter = "総合振込みデータ(*.orv)|*.orv";
inline constexpr const char* RecipientFileExt = "orv";
// What the save dialog proposes before any file was opened or saved.
inline constexpr const char* UntitledFileName = "無題.orv";

class RecipientFileCommands {
public:
    RecipientFileCommands(AppState& state, Dialogs& dialogs, MainView view);

    // Open (Ctrl+O): after a confirmation if either table holds data, discards both tables and
    // reads the chosen file into the recipient master.
    void Open();
    // Save (Ctrl+S): writes the recipient master's MasterCount rows to the chosen file. When that
    // is the file last opened or saved and someone else wrote it since, asks before overwriting it
    // (default no: the save dialog comes again for another name).
    void Save();
    // Reads the file at path into the recipient master as Open does once a file is chosen (the
    // transfer list is not touched). Throws InOutError when the file cannot be read.
    void OpenPath(const std::string& path);

    // The name the save dialog proposes next.
    const std::string& SaveProposal() const { return saveName_; }

private:
    // The file's stamp now, when path is the file last opened or saved and it changed since.
    std::optional<FileStamp> ChangedSinceRead(const std::string& path) const;
    // Empties the recipient master and the transfer list, and shows the zero master count.
    void DiscardAll();

    AppState& state_;
    Dialogs& dialogs_;
    MainView view_;
    std::string openName_;
    std::string saveName_ = UntitledFileName;
};

}  // namespace orvik
