#pragma once
// The Qt side of Dialogs: real message boxes with the Japanese button captions, Qt's own file and
// print dialogs, the beep and the program's help viewer.
#include <QString>

class QPrintPreviewDialog;
class QWidget;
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
    bool PrintPreview(const std::function<void(Printer&)>& drawPages, const std::function<bool()>& mayPrint) override;
    void Beep() override;
    void ShowHelp(const std::string& helpFile) override;

    // The printer of the last print dialog or preview (made for the last destination when none
    // was shown yet).
    QtPrinter& PrinterDevice();

    // A destination chosen in a print dialog: a CUPS queue, or a PDF file.
    struct Destination {
        bool toFile = false;
        QString printerName;
        QString fileName;
    };
    // The last destination chosen in this run of the program; nullopt before the first.
    const std::optional<Destination>& LastDestination() const { return last_; }

protected:
    // A new printer for the last destination (the system's default printer before the first):
    // every print dialog and preview starts from it, so nothing else of an earlier run carries
    // over.
    QtPrinter& FreshPrinter();
    // Remembers the printer's destination for the next dialog.
    void Remember(QtPrinter& printer);

private:
    std::unique_ptr<QtPrinter> printer_;
    std::optional<Destination> last_;
    std::unique_ptr<HelpViewer> help_;
};

// The print preview's title: it shows only what goes into the form's boxes.
inline constexpr const char* kPreviewTitle = "印刷プレビュー - 専用用紙の罫線は印刷されません";
// Sizes and places the preview inside the available area of the owner's screen, zoomed to the
// sheet's width.
void FitPreviewOnScreen(QPrintPreviewDialog& dialog, QWidget* owner);

// "Description|pattern|Description|pattern" to Qt's name filters ("Description (pattern)"); a
// description that already ends in "(pattern)" is taken as it is.
QStringList QtNameFilters(const std::string& utf8Filter);
// Line breaks of a message (CR LF, CR or LF) as Qt shows them.
QString MessageText(const std::string& utf8Text);

}  // namespace orvik::qt
