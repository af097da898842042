#pragma once
// The Qt side of Dialogs: real message boxes with the Japanese button captions, Qt's own file and
// print dialogs (from the print library, loaded when first asked for), the beep and the program's
// help viewer.
#include <QString>

#include <memory>

#include "platform/Dialogs.h"
#include "qt/adapters/PrintSide.h"

namespace orvik::qt {

class HelpViewer;

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(std::string programTitle);
    ~QtDialogs() override;

    MsgAnswer ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
    Printer* PrintDialog() override;
    bool PrintPreview(const std::function<void(Printer&)>& drawPages, const std::function<bool()>& mayPrint) override;
    void Beep() override;
    void ShowHelp(const std::string& helpFile) override;

    // The printer of the last print dialog or preview (made for the last destination when none
    // was shown yet).
    QtPrinter& PrinterDevice();
    using Destination = PrintDestination;
    // The last destination chosen in this run of the program; nullopt before the first.
    const std::optional<Destination>& LastDestination() const;

protected:
    // Remembers the printer's destination for the next dialog.
    void Remember(QtPrinter& printer);

private:
    // The print library, loaded the first time it is needed.
    PrintSide& Print();

    std::unique_ptr<PrintSide> print_;
    std::unique_ptr<HelpViewer> help_;
};

// "Description|pattern|Description|pattern" to Qt's name filters ("Description (pattern)"); a
// description that already ends in "(pattern)" is taken as it is.
QStringList QtNameFilters(const std::string& utf8Filter);
// Line breaks of a message (CR LF, CR or LF) as Qt shows them.
QString MessageText(const std::string& utf8Text);

}  // namespace orvik::qt
