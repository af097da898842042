#include "qt/print/PrintDialogs.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <exception>

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "qt/adapters/Placement.h"
#include "qt/adapters/QtText.h"
#include "qt/print/QtPrinter.h"

// What the program looks up in this library when it loads it.
extern "C" __attribute__((visibility("default"))) orvik::qt::PrintSide* orvik_make_print_side(orvik::Dialogs& dialogs) {
    return new orvik::qt::PrintDialogs(dialogs);
}

namespace orvik::qt {

namespace {

// Qt's print dialog as the form allows it. A request prints whole, one page on one sheet: the
// print range and page set are fixed at every page and cannot be chosen, and in the printer's
// properties the pages per sheet stay at one (the printer sends neither a range nor a page set, and
// forces number-up=1, whatever the dialog leaves). Qt's dialog selects the printer of its QPrinter, or the default
// printer, even when the QPrinter writes a PDF file: this one selects its "Print to File (PDF)" entry and the file name
// when the last destination was a file. The entry and the file field exist once the dialog is shown.
class DestinationDialog : public QPrintDialog {
public:
    DestinationDialog(QPrinter* printer, QWidget* parent, std::optional<QString> file, QString title)
        : QPrintDialog(printer, parent), file_(std::move(file)), title_(std::move(title)) {
        setOption(QAbstractPrintDialog::PrintPageRange, false);
        setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        setOption(QAbstractPrintDialog::PrintSelection, false);
        // The printer's properties window is made and remade by the dialog: each is caught as it shows.
        qApp->installEventFilter(this);
        // Print goes through the refusal of special files first (Qt's own slot checks the fields
        // and accepts).
        if (auto* buttons = findChild<QDialogButtonBox*>();
            buttons && QObject::disconnect(buttons, SIGNAL(accepted()), this, SLOT(_q_checkFields())))
            QObject::connect(buttons, &QDialogButtonBox::accepted, this,
                             &DestinationDialog::RefuseSpecialFileThenCheck);
    }
    ~DestinationDialog() override { qApp->removeEventFilter(this); }

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        if (visible) LockWholeRequest(this);
        if (!visible || !file_) return;
        auto* printers = findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (printers && fileName && printers->count() > 0) {
            const int fileEntry = printers->count() - 1;  // it comes after the printers
            if (!QPrinterInfo::availablePrinterNames().contains(printers->itemText(fileEntry))) {
                printers->setCurrentIndex(fileEntry);
                fileName->setText(*file_);
            }
        }
        file_.reset();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() && Owns(static_cast<QWidget*>(watched)))
            LockWholeRequest(static_cast<QWidget*>(watched));
        return QPrintDialog::eventFilter(watched, event);
    }

    // A widget of this dialog, or of a window it opened (the properties window is a window of its own).
    bool Owns(const QWidget* widget) const {
        for (; widget != nullptr; widget = widget->parentWidget())
            if (widget == this) return true;
        return false;
    }

    // Qt's own check of the output file, when Print is pressed, opens the file, and opening a FIFO
    // waits until something reads it: a file that is not a plain file is refused before that
    // check, and the dialog stays open for another name.
    void RefuseSpecialFileThenCheck() {
        LockWholeRequest(this);
        auto* fileName = findChild<QLineEdit*>(QStringLiteral("filename"));
        if (fileName && fileName->isEnabled() && !fileName->text().isEmpty()) {
            const QString path = fileName->text();
            struct stat info {};
            if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
                QMessageBox::critical(this, title_, U(ErrorBoxText(CannotCreateMessage(path.toStdString()))));
                return;
            }
        }
        QMetaObject::invokeMethod(this, "_q_checkFields");
    }

private:
    // The whole request, one page per sheet, and no choice of either: the print range stays at all
    // pages (no range, page list, current page or selection) and the page set at every page.
    static void LockWholeRequest(QWidget* within) {
        for (const char* name : {"pagesPerSheetCombo", "pagesPerSheetLayoutCombo", "pageSetCombo"}) {
            for (QComboBox* combo : within->findChildren<QComboBox*>(QLatin1String(name))) {
                if (combo->count() > 0) combo->setCurrentIndex(0);
                combo->setEnabled(false);
            }
        }
        for (QRadioButton* all : within->findChildren<QRadioButton*>(QStringLiteral("printAll"))) all->setChecked(true);
        for (const char* name :
             {"printRange", "from", "to", "pagesRadioButton", "pagesLineEdit", "printCurrentPage", "printSelection"}) {
            for (QWidget* field : within->findChildren<QWidget*>(QLatin1String(name))) field->setEnabled(false);
        }
    }

    std::optional<QString> file_;
    QString title_;  // the program's, for the error box
};

}  // namespace

void FitPreviewOnScreen(QPrintPreviewDialog& dialog, QWidget* owner) {
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    // Room for the window manager's frame and title bar.
    constexpr int kFrameWidth = 16, kFrameHeight = 48;
    const QSize size(std::min(820, area.width() - kFrameWidth), std::min(960, area.height() - kFrameHeight));
    dialog.resize(size);
    dialog.move(area.left() + (area.width() - size.width() - kFrameWidth) / 2, area.top());
    // The whole width of the sheet, read down by scrolling.
    const QString fitWidth = QCoreApplication::translate("QPrintPreviewDialog", "Fit width");
    for (QAction* action : dialog.findChildren<QAction*>())
        if (action->text() == fitWidth && !action->isChecked()) action->trigger();
    if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) preview->setZoomMode(QPrintPreviewWidget::FitToWidth);
}

PrintDialogs::PrintDialogs(Dialogs& dialogs) : dialogs_(dialogs) {}

PrintDialogs::~PrintDialogs() = default;

QtPrinter& PrintDialogs::PrinterDevice() {
    if (!printer_) FreshPrinter();
    return *printer_;
}

QtPrinter& PrintDialogs::FreshPrinter() {
    printer_ = std::make_unique<QtPrinter>();
    if (last_) {
        if (last_->toFile)
            printer_->SetPdfOutput(last_->fileName);
        else
            printer_->SetPrinterName(last_->printerName);
    }
    return *printer_;
}

void PrintDialogs::Remember(QtPrinter& printer) {
    const QPrinter& device = printer.Device();
    PrintDestination destination;
    destination.toFile = device.outputFormat() == QPrinter::PdfFormat;
    if (destination.toFile)
        destination.fileName = device.outputFileName();
    else
        destination.printerName = device.printerName();
    last_ = destination;
}

Printer* PrintDialogs::PrintDialog() {
    // Without a printer Qt's dialog offers only a PDF file, and says nothing of why.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        dialogs_.Information("プリンタが見つかりません。\n依頼書は PDF ファイルに書き出すことができます。");
    QtPrinter& printer = FreshPrinter();
    std::optional<QString> file;
    if (last_ && last_->toFile) file = last_->fileName;
    DestinationDialog dialog(&printer.Device(), OwnerWindow(), file, U(dialogs_.ProgramTitle()));
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    Remember(printer);
    return &printer;
}

bool PrintDialogs::PrintPreview(const std::function<void(Printer&)>& drawPages, const std::function<bool()>& mayPrint) {
    QtPrinter& printer = FreshPrinter();
    QPrintPreviewDialog dialog(&printer.Device(), OwnerWindow());
    dialog.setWindowTitle(QString::fromUtf8(kPreviewTitle));
    std::exception_ptr error;
    // Qt asks for the pages whenever the preview needs them, and once more onto the printer when
    // the user prints from the preview.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter*) {
        if (error) return;
        try {
            drawPages(printer);
        } catch (...) {
            error = std::current_exception();
        }
    });
    // Printing from the preview goes through the same print dialog as Print (Qt's own would select
    // the default printer over the last PDF file).
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (preview == nullptr || action->text() != printText) continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, &dialog, [this, &dialog, &printer, preview, &mayPrint, &error] {
            if (error) return;
            // What the command asks before its pages are printed (the 実行日), asked over the preview.
            try {
                if (mayPrint && !mayPrint()) return;
            } catch (...) {
                error = std::current_exception();
                dialog.reject();
                return;
            }
            std::optional<QString> file;
            if (printer.Device().outputFormat() == QPrinter::PdfFormat) file = printer.Device().outputFileName();
            DestinationDialog printDialog(&printer.Device(), &dialog, file, U(dialogs_.ProgramTitle()));
            if (printDialog.exec() != QDialog::Accepted) return;
            preview->print();
            dialog.accept();
        });
    }
    // The form is upright on A4 and every run sets it so: the preview offers neither landscape nor
    // a page set-up (whose orientation and paper the run would set back, leaving the button
    // pressed over an upright page).
    for (QAction* action : dialog.findChildren<QAction*>()) {
        const QString text = action->text();
        if (text == QCoreApplication::translate("QPrintPreviewDialog", "Landscape") ||
            text == QCoreApplication::translate("QPrintPreviewDialog", "Page setup")) {
            action->setEnabled(false);
            action->setVisible(false);
        }
    }
    FitPreviewOnScreen(dialog, OwnerWindow());
    const bool printed = dialog.exec() == QDialog::Accepted;
    if (error) std::rethrow_exception(error);
    if (printed) Remember(printer);
    return printed;
}

}  // namespace orvik::qt
