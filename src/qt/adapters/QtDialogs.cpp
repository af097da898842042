#include "qt/adapters/QtDialogs.h"

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeView>
#include <algorithm>
#include <exception>

#include "platform/Errors.h"
#include "qt/adapters/HelpViewer.h"
#include "qt/adapters/QtPrinter.h"
#include "qt/adapters/QtText.h"

namespace orvik::qt {

namespace {

// The window a box or dialog belongs to: the modal window on top, else the active one.
QWidget* OwnerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

QMessageBox::Icon BoxIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Stop:
            return QMessageBox::Critical;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Qt's file dialog reads a typed name with a '"' in it as a list of quoted names ("it's "q".orv"
// becomes q.orv), and adds the default extension to a name without one even when the name exists
// as typed. This one takes the name as it stands in those cases: the file chosen is the file used.
class FileNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    // The file taken as typed, when this dialog and not Qt's reading chose it.
    const std::optional<QString>& TakenAsTyped() const { return taken_; }

    void accept() override {
        taken_.reset();
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit != nullptr ? edit->text() : QString();
        if (typed.isEmpty()) return QFileDialog::accept();
        QString path = directory().absoluteFilePath(typed);
        const QFileInfo asTyped(path);
        const bool opening = acceptMode() == AcceptOpen;
        const bool existsWithoutExtension =
            opening && !asTyped.fileName().contains(QLatin1Char('.')) && asTyped.exists() && !asTyped.isDir();
        if (!typed.contains(QLatin1Char('"')) && !existsWithoutExtension) return QFileDialog::accept();
        if (asTyped.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        if (!existsWithoutExtension && !defaultSuffix().isEmpty() && !asTyped.fileName().contains(QLatin1Char('.')))
            path += QLatin1Char('.') + defaultSuffix();
        const QFileInfo chosen(path);
        if (!opening && !testOption(DontConfirmOverwrite) && chosen.exists() &&
            QMessageBox::warning(
                this, windowTitle(),
                QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(chosen.fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        taken_ = path;
        QDialog::accept();
    }

private:
    std::optional<QString> taken_;
};

std::optional<std::string> RunFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    FileNameDialog dialog(OwnerWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // Qt's own dialog speaks the program's language
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);  // the file need not exist
    if (mode == QFileDialog::AcceptSave && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(QtNameFilters(request.filter));
    dialog.setDefaultSuffix(U(request.defaultExt));
    if (!request.proposedName.empty()) dialog.selectFile(PathText(request.proposedName));
    dialog.resize(720, 460);  // room for the name, size, type and date columns
    // The size, type and date columns as wide as their texts (they follow each folder read), the
    // name column the rest of the list's width: no text but a long name is cut.
    QHeaderView* header = nullptr;
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    const int shown = dialog.exec();
    // Qt keeps the columns for the next file dialog of any Qt program: it keeps their widths only.
    if (header != nullptr) header->setSectionResizeMode(QHeaderView::Interactive);
    if (shown != QDialog::Accepted) return std::nullopt;
    if (dialog.TakenAsTyped()) return PathBytes(*dialog.TakenAsTyped());
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return PathBytes(files.front());
}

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

QStringList QtNameFilters(const std::string& utf8Filter) {
    const QStringList parts = U(utf8Filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters << description;
        else
            filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

QString MessageText(const std::string& utf8Text) {
    QString text = U(utf8Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QtDialogs::QtDialogs(std::string programTitle) : Dialogs(std::move(programTitle)) {}

QtDialogs::~QtDialogs() = default;

namespace {

// The first lines of a long text, each cut short, and where the rest is.
QString SummaryOf(const QString& whole) {
    constexpr int kLines = 3;
    constexpr int kCharacters = 60;
    QStringList shown;
    const QStringList lines = whole.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty()) continue;
        shown << (line.size() > kCharacters ? line.left(kCharacters) + QStringLiteral("…") : line);
        if (shown.size() == kLines) break;
    }
    shown << QStringLiteral("（全文は下の欄にあります）");
    return shown.join(QLatin1Char('\n'));
}

// A text taller than most of the screen goes into a scrolling box under a summary, so the whole
// box with its buttons stays on the screen.
void FitToScreen(QMessageBox& box, const QString& whole) {
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry();
    // A box lays its text out about 500 pixels wide, wrapping long lines.
    const QRect laidOut =
        QFontMetrics(box.font())
            .boundingRect(QRect(0, 0, std::min(500, room.width() / 2), 1 << 20), Qt::TextWordWrap, whole);
    if (laidOut.height() <= room.height() / 2) return;
    box.setText(SummaryOf(whole));
    auto* text = new QPlainTextEdit(&box);
    text->setObjectName(QStringLiteral("wholeText"));
    text->setReadOnly(true);
    text->setPlainText(whole);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setMinimumWidth(std::min(560, room.width() * 3 / 4));
    text->setFixedHeight(room.height() / 3);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addWidget(text, grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

MsgAnswer QtDialogs::ShowMessage(const MessageRequest& request) {
    QMessageBox box(OwnerWindow());
    box.setWindowTitle(U(request.caption));
    box.setTextFormat(Qt::PlainText);
    const QString whole = MessageText(request.text);
    box.setText(whole);
    box.setIcon(BoxIcon(request.icon));

    struct Choice {
        QAbstractButton* button;
        MsgAnswer answer;
    };
    std::vector<Choice> choices;
    MsgAnswer closed = MsgAnswer::Ok;  // the answer when the box is closed without a button
    auto add = [&](const char* caption, QMessageBox::ButtonRole role, MsgAnswer answer) {
        QPushButton* button = box.addButton(U(caption), role);
        choices.push_back({button, answer});
        return button;
    };
    switch (request.buttons) {
        case MsgButtons::Ok:
            box.setEscapeButton(add("OK", QMessageBox::AcceptRole, MsgAnswer::Ok));
            closed = MsgAnswer::Ok;
            break;
        case MsgButtons::OkCancel:
            add("OK", QMessageBox::AcceptRole, MsgAnswer::Ok);
            box.setEscapeButton(add("キャンセル", QMessageBox::RejectRole, MsgAnswer::Cancel));
            closed = MsgAnswer::Cancel;
            break;
        case MsgButtons::YesNo:
            add("はい(&Y)", QMessageBox::YesRole, MsgAnswer::Yes);
            box.setEscapeButton(add("いいえ(&N)", QMessageBox::NoRole, MsgAnswer::No));
            closed = MsgAnswer::No;
            break;
    }
    for (const Choice& choice : choices) {
        if (choice.answer == request.defaultAnswer) box.setDefaultButton(static_cast<QPushButton*>(choice.button));
    }
    FitToScreen(box, whole);
    box.exec();
    for (const Choice& choice : choices) {
        if (box.clickedButton() == choice.button) return choice.answer;
    }
    return closed;
}

std::optional<std::string> QtDialogs::OpenFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::SaveFileDialog(const FileDialogRequest& request) {
    return RunFileDialog(request, QFileDialog::AcceptSave);
}

QtPrinter& QtDialogs::PrinterDevice() {
    if (!printer_) FreshPrinter();
    return *printer_;
}

QtPrinter& QtDialogs::FreshPrinter() {
    printer_ = std::make_unique<QtPrinter>();
    if (last_) {
        if (last_->toFile)
            printer_->SetPdfOutput(last_->fileName);
        else
            printer_->SetPrinterName(last_->printerName);
    }
    return *printer_;
}

void QtDialogs::Remember(QtPrinter& printer) {
    const QPrinter& device = printer.Device();
    Destination destination;
    destination.toFile = device.outputFormat() == QPrinter::PdfFormat;
    if (destination.toFile)
        destination.fileName = device.outputFileName();
    else
        destination.printerName = device.printerName();
    last_ = destination;
}

Printer* QtDialogs::PrintDialog() {
    // Without a printer Qt's dialog offers only a PDF file, and says nothing of why.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        Information("プリンタが見つかりません。\n依頼書は PDF ファイルに書き出すことができます。");
    QtPrinter& printer = FreshPrinter();
    std::optional<QString> file;
    if (last_ && last_->toFile) file = last_->fileName;
    DestinationDialog dialog(&printer.Device(), OwnerWindow(), file, U(ProgramTitle()));
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    Remember(printer);
    return &printer;
}

bool QtDialogs::PrintPreview(const std::function<void(Printer&)>& drawPages, const std::function<bool()>& mayPrint) {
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
            DestinationDialog printDialog(&printer.Device(), &dialog, file, U(ProgramTitle()));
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

void QtDialogs::Beep() { QApplication::beep(); }

void QtDialogs::ShowHelp(const std::string& helpFile) {
    if (!help_) help_ = std::make_unique<HelpViewer>();
    help_->Open(PathText(helpFile));
}

}  // namespace orvik::qt
