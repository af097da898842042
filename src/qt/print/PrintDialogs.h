#pragma once
// Qt's print dialog and print preview as the form allows them, each over a fresh printer for the
// last destination chosen. The print library's side of PrintSide.
#include <memory>
#include <optional>

#include "qt/adapters/PrintSide.h"

class QPrintPreviewDialog;
class QWidget;

namespace orvik::qt {

// The print preview's title: it shows only what goes into the form's boxes.
inline constexpr const char* kPreviewTitle = "印刷プレビュー - 専用用紙の罫線は印刷されません";
// Sizes and places the preview inside the available area of the owner's screen, zoomed to the
// sheet's width.
void FitPreviewOnScreen(QPrintPreviewDialog& dialog, QWidget* owner);

class PrintDialogs : public PrintSide {
public:
    // Boxes (no printer, a refused file) are shown through `dialogs`.
    explicit PrintDialogs(Dialogs& dialogs);
    ~PrintDialogs() override;

    Printer* PrintDialog() override;
    bool PrintPreview(const std::function<void(Printer&)>& drawPages, const std::function<bool()>& mayPrint) override;
    QtPrinter& PrinterDevice() override;
    void Remember(QtPrinter& printer) override;
    const std::optional<PrintDestination>& LastDestination() const override { return last_; }

private:
    // A new printer for the last destination (the system's default printer before the first):
    // every print dialog and preview starts from it, so nothing else of an earlier run carries
    // over.
    QtPrinter& FreshPrinter();

    Dialogs& dialogs_;
    std::unique_ptr<QtPrinter> printer_;
    std::optional<PrintDestination> last_;
};

}  // namespace orvik::qt
