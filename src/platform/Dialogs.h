#pragma once
// Every message box, file dialog, print dialog, beep and help request of the program goes through
// this interface: the Qt implementation (qt/adapters/QtDialogs) shows real boxes, the scripted
// fake of the tests (tests/support/FakeDialogs) records each request and answers from a script.
// Texts are UTF-8.
#include <functional>
#include <optional>
#include <string>

namespace orvik {

class Printer;

enum class MsgIcon { None, Warning, Information, Stop };
enum class MsgButtons { Ok, OkCancel, YesNo };
// Closing a box without a button gives Cancel (OkCancel), No (YesNo) or Ok (Ok).
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    std::string text;
    std::string caption;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
};

struct FileDialogRequest {
    std::string filter;             // "総合振込みデータ(*.orv)|*.orv"
    std::string defaultExt;         // "orv", added to a name typed without one
    std::string proposedName;       // the file proposed (may include a folder)
    bool confirmOverwrite = false;  // save: a question before an existing file is chosen
};

class Dialogs {
public:
    explicit Dialogs(std::string programTitle) : title_(std::move(programTitle)) {}
    virtual ~Dialogs() = default;

    virtual MsgAnswer ShowMessage(const MessageRequest& request) = 0;
    // The chosen file's path, or nullopt when cancelled.
    virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;
    // Shows the print dialog, starting from the last destination chosen in this run of the
    // program (the first time: the system's default printer); the chosen printer, or nullptr when
    // cancelled. The printer stays owned by the Dialogs object until the next print dialog.
    virtual Printer* PrintDialog() = 0;
    // Shows the pages `drawPages` draws on the printer of the current destination (the last one
    // chosen), page by page. Printing from there first asks `mayPrint` (when set; false leaves the
    // preview open and prints nothing), then runs `drawPages` on the printer for real and gives
    // true; closing gives false, nothing printed. Errors of `drawPages` propagate.
    virtual bool PrintPreview(const std::function<void(Printer&)>& drawPages,
                              const std::function<bool()>& mayPrint) = 0;
    virtual void Beep() = 0;
    // Opens a help file (bare name: found relative to the current folder) at its contents.
    virtual void ShowHelp(const std::string& helpFile) = 0;

    const std::string& ProgramTitle() const { return title_; }

    // The box kinds of the program.
    // Warning: exclamation icon, caption "警告".
    MsgAnswer Warning(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                      MsgAnswer defaultAnswer = MsgAnswer::Ok);
    // Information: information icon, caption "情報".
    MsgAnswer Information(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                          MsgAnswer defaultAnswer = MsgAnswer::Ok);
    // Plain: no icon, the program's title, one OK button.
    void Plain(const std::string& text);
    // The error box of an error that ends a command: stop icon, the program's title, the message
    // with the full-stop rule.
    void ErrorBox(const std::string& message);

private:
    std::string title_;
};

}  // namespace orvik
