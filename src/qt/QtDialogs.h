#pragma once
// The Qt side of Dialogs: real message boxes with the Japanese button captions, Qt's own file and
// print dialogs, the beep and the program's help viewer.
#include <QString>
#include <memory>

#include "platform/Dialogs.h"

namespace orvik::qt {

class HelpViewer;
class QtPrinter;

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(std::string programTitle);
    ~QtDialogs() override;

    MsgAnswer ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
    Printer* PrintDialog() override;
    void Beep() override;
    void ShowHelp(const std::string& helpFile) override;

    // The printer the print dialog sets up; it keeps its settings for the whole run.
    QtPrinter& PrinterDevice();

private:
    std::unique_ptr<QtPrinter> printer_;
    std::unique_ptr<HelpViewer> help_;
};

// "Description|pattern|Description|pattern" to Qt's name filters ("Description (pattern)"); a
// description that already ends in "(pattern)" is taken as it is.
QStringList QtNameFilters(const std::string& utf8Filter);
// Line breaks of a message (CR LF, CR or LF) as Qt shows them.
QString MessageText(const std::string& utf8Text);

}  // namespace orvik::qt
