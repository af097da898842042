#include "qt/adapters/QtDialogs.h"

#include <QApplication>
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
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

#include "platform/Errors.h"
#include "qt/adapters/HelpViewer.h"
#include "qt/adapters/Placement.h"
#include "qt/adapters/PrintSide.h"
#include "qt/adapters/QtText.h"

namespace orvik::qt {

namespace {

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

}  // namespace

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

PrintSide& QtDialogs::Print() {
    if (!print_) print_ = LoadPrintSide(*this, QCoreApplication::applicationDirPath());
    return *print_;
}

QtPrinter& QtDialogs::PrinterDevice() { return Print().PrinterDevice(); }

const std::optional<PrintDestination>& QtDialogs::LastDestination() const {
    static const std::optional<PrintDestination> none;  // nothing printed yet: the library is not even loaded
    return print_ ? print_->LastDestination() : none;
}

void QtDialogs::Remember(QtPrinter& printer) { Print().Remember(printer); }

Printer* QtDialogs::PrintDialog() { return Print().PrintDialog(); }

bool QtDialogs::PrintPreview(const std::function<void(Printer&)>& drawPages, const std::function<bool()>& mayPrint) {
    return Print().PrintPreview(drawPages, mayPrint);
}

void QtDialogs::Beep() { QApplication::beep(); }

void QtDialogs::ShowHelp(const std::string& helpFile) {
    if (!help_) help_ = std::make_unique<HelpViewer>();
    help_->Open(PathText(helpFile));
}

}  // namespace orvik::qt
