// The Qt dialogs: real message boxes with the program's button captions and answers, the file
// filter in Qt's form, the file dialogs' columns, and the help viewer with and without its file.
// They run as the program makes them: Japanese formats read before the application, Qt's texts in
// Japanese.
#include "qt/adapters/QtDialogs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "qt/adapters/Fonts.h"
#include "qt/adapters/HelpViewer.h"
#include "qt/startup/Translations.h"
#include "support/TempFolder.h"

namespace orvik::qt {
namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// What a box shows: its title, text, icon, buttons (sorted) and default button.
SeenBox SeenOf(const QMessageBox& box) {
    SeenBox seen{box.windowTitle(), box.text(), box.icon(), {}, {}};
    for (QAbstractButton* button : box.buttons()) seen.buttons << button->text();
    seen.buttons.sort();
    if (box.defaultButton()) seen.defaultButton = box.defaultButton()->text();
    return seen;
}

// Acts once on the file dialog when it is up (`poll` looks every 10 ms once started).
void WhenFileDialogShows(QTimer& poll, const std::function<void(QFileDialog*)>& act) {
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&poll, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll.stop();
        act(dialog);
    });
}

// Shows a box and acts on it from inside its exec(): `act` gets the open box.
MsgAnswer ShowAndAct(QtDialogs& dialogs, const MessageRequest& request, SeenBox& seen,
                     const std::function<void(QMessageBox&)>& act) {
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = SeenOf(*box);
        act(*box);
    });
    return dialogs.ShowMessage(request);
}

QAbstractButton* ButtonNamed(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == text) return button;
    return nullptr;
}

TEST(QtDialogs, MessageBoxesShowTheProgramsButtonsAndAnswer) {
    QtDialogs dialogs("orvik");
    const struct {
        const char* name;
        MessageRequest request;
        const char* press;  // button caption to click, or nullptr for Escape
        MsgAnswer answer;
        QStringList buttons;
        QString defaultButton;
        QMessageBox::Icon icon;
    } cases[] = {
        {"yes",
         {"終了しますか？", "警告", MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::Yes},
         "はい(&Y)",
         MsgAnswer::Yes,
         {"いいえ(&N)", "はい(&Y)"},
         "はい(&Y)",
         QMessageBox::Warning},
        {"no",
         {"終了しますか？", "警告", MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::Yes},
         "いいえ(&N)",
         MsgAnswer::No,
         {"いいえ(&N)", "はい(&Y)"},
         "はい(&Y)",
         QMessageBox::Warning},
        {"escape on yes/no",
         {"x", "警告", MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No},
         nullptr,
         MsgAnswer::No,
         {"いいえ(&N)", "はい(&Y)"},
         "いいえ(&N)",
         QMessageBox::Warning},
        {"escape on ok/cancel",
         {"x", "警告", MsgIcon::Warning, MsgButtons::OkCancel, MsgAnswer::Ok},
         nullptr,
         MsgAnswer::Cancel,
         {"OK", "キャンセル"},
         "OK",
         QMessageBox::Warning},
        {"ok",
         {"x", "警告", MsgIcon::Warning, MsgButtons::OkCancel, MsgAnswer::Ok},
         "OK",
         MsgAnswer::Ok,
         {"OK", "キャンセル"},
         "OK",
         QMessageBox::Warning},
        {"information",
         {"x", "情報", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok},
         nullptr,
         MsgAnswer::Ok,
         {"OK"},
         "OK",
         QMessageBox::Information},
        {"stop",
         {"x", "orvik", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok},
         "OK",
         MsgAnswer::Ok,
         {"OK"},
         "OK",
         QMessageBox::Critical},
        {"plain",
         {"x", "orvik", MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok},
         "OK",
         MsgAnswer::Ok,
         {"OK"},
         "OK",
         QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeenBox seen;
        const MsgAnswer answer = ShowAndAct(dialogs, c.request, seen, [&](QMessageBox& box) {
            if (c.press) {
                QAbstractButton* button = ButtonNamed(box, QString::fromUtf8(c.press));
                ASSERT_NE(button, nullptr);
                button->click();
            } else {
                QTest::keyClick(&box, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.title, QString::fromStdString(c.request.caption));
        EXPECT_EQ(seen.text, QString::fromStdString(c.request.text));
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
    }
}

// A text taller than the screen shows its first lines, with the whole text in a scrolling part of
// the box; a short text is shown as it is. Either way the box with its buttons fits the screen.
TEST(QtDialogs, ALongMessageFitsTheScreenAndKeepsItsWholeText) {
    QtDialogs dialogs("ヌベラ");
    std::string longText = "振込一覧を開きました。\r\r次の振込は一覧のファイルと違います。";
    for (int i = 1; i <= 80; ++i)
        longText += "\r「株式会社ながいながいなまえの取引先" + std::to_string(i) +
                    "」: 手数料 \\630 → \\660、振込金額 \\29,370 → \\29,340";
    const struct {
        const char* what;
        std::string text;
        bool summarised;
    } cases[] = {{"short", "振込一覧を開きました。", false}, {"long", longText, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeenBox seen;
        QString whole;
        QRect shownAt;
        QRect room;
        ShowAndAct(dialogs, {c.text, "情報", MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok}, seen,
                   [&](QMessageBox& box) {
                       if (auto* text = box.findChild<QPlainTextEdit*>(QStringLiteral("wholeText")))
                           whole = text->toPlainText();
                       shownAt = box.frameGeometry();
                       room = box.screen()->availableGeometry();
                       box.buttons().front()->click();
                   });
        EXPECT_TRUE(room.contains(shownAt)) << shownAt.height() << " in " << room.height();
        if (c.summarised) {
            EXPECT_EQ(whole, MessageText(c.text));
            EXPECT_EQ(seen.text,
                      QStringLiteral("振込一覧を開きました。\n次の振込は一覧のファイルと違います。\n"
                                     "「株式会社ながいながいなまえの取引先1」: 手数料 \\630 → \\660、振込金額 "
                                     "\\29,370 → \\29,340\n（全文は下の欄にあります）"));
        } else {
            EXPECT_TRUE(whole.isEmpty());
            EXPECT_EQ(seen.text, MessageText(c.text));
        }
    }
}

// A FIFO chosen as the PDF file in the print dialog is refused before Qt's own check opens it
// (which would wait for a reader): an error box names it and the dialog stays open; a plain file
// name then prints. Should the
// dialog open the FIFO all the same, a reader unblocks it after a few seconds and the test fails
// instead of hanging.
TEST(QtDialogs, PrintDialogRefusesAFifoAsThePdfFile) {
    test::TempFolder folder;
    const std::string fifo = folder.File("out.pdf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> done = false;
    std::thread reader([&] {
        for (int i = 0; i < 50 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char buffer[4096];
        while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
        }
        if (fd >= 0) ::close(fd);
    });
    QtDialogs dialogs("orvik");
    SeenBox seen;
    bool openAfterRefusal = false;
    // With no printer reachable a message comes before the dialog: it is answered, then the dialog
    // is worked.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* notice = qobject_cast<QMessageBox*>(top)) {
            if (notice->text().startsWith(QStringLiteral("プリンタが見つかりません"))) notice->accept();
            return;
        }
        auto* dialog = qobject_cast<QPrintDialog*>(top);
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll.stop();
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(printers && file);
        printers->setCurrentIndex(printers->count() - 1);  // Print to File (PDF)
        file->setText(QString::fromStdString(fifo));
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = SeenOf(*box);
            box->accept();
        });
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Ok)->click();  // Print
        openAfterRefusal = dialog->isVisible();
        // A plain file name then prints.
        file->setText(QString::fromStdString(folder.File("plain.pdf")));
        buttons->button(QDialogButtonBox::Ok)->click();
        if (dialog->isVisible()) dialog->reject();
    });
    poll.start();
    EXPECT_NE(dialogs.PrintDialog(), nullptr);
    done = true;
    reader.join();
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(seen.title, QStringLiteral("orvik"));
    EXPECT_EQ(seen.text, QString::fromStdString("ファイル " + fifo + " を作成できません."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    struct stat info {};
    ASSERT_EQ(::stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The file a file dialog gives back is the file named in it: a name with quotes in it is no list
// of quoted names, and a typed name that exists without an extension opens as it is; a new name
// without one gets the default extension.
TEST(QtDialogs, TheFileNamedInAFileDialogIsTheFileChosen) {
    test::TempFolder folder;
    const std::string quoted = folder.File("it's \"q\".orv");
    for (const char* name : {"it's \"q\".orv", "q.orv", "payees"}) test::WriteBytes(folder.File(name), "x");
    const struct {
        const char* name;
        bool save;
        std::string proposed;
        const char* typed;  // nullptr: the proposed name is accepted as it stands
        std::string chosen;
    } cases[] = {
        {"save under a proposed name with quotes", true, quoted, nullptr, quoted},
        {"open a proposed name with quotes", false, quoted, nullptr, quoted},
        {"type a name with quotes", false, folder.File("a.orv"), "it's \"q\"", quoted},
        {"type an existing name without extension", false, folder.File("a.orv"), "payees", folder.File("payees")},
        {"type a new name without extension", true, folder.File("a.orv"), "new", folder.File("new.orv")},
    };
    QtDialogs dialogs("orvik");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool acted = false;
        QTimer poll;
        WhenFileDialogShows(poll, [&](QFileDialog* dialog) {
            acted = true;
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_TRUE(edit && buttons);
            if (c.typed) {
                // Typed into the name box, as a user does (the box has the focus).
                dialog->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
                edit->setFocus();
                edit->clear();
                QTest::keyClicks(edit, QString::fromUtf8(c.typed));
                EXPECT_TRUE(edit->hasFocus());
            }
            QTest::qWait(50);  // the dialog reads the folder and matches the typed name meanwhile
            buttons->button(c.save ? QDialogButtonBox::Save : QDialogButtonBox::Open)->click();
            if (dialog->isVisible()) dialog->reject();
        });
        poll.start();
        const FileDialogRequest request{"総合振込みデータ(*.orv)|*.orv", "orv", c.proposed};
        const auto chosen = c.save ? dialogs.SaveFileDialog(request) : dialogs.OpenFileDialog(request);
        EXPECT_TRUE(acted);
        EXPECT_EQ(chosen.value_or("(cancelled)"), c.chosen);
    }
}

// A file's row in the open and save dialogs: its size and date the Japanese way whatever LANG
// says (ctest runs under C.UTF-8), and every column's text whole, with every column in the list.
TEST(QtDialogs, FileDialogsShowAFilesRowWholeInJapanese) {
    test::TempFolder folder;
    // As on a fresh machine: no columns kept from an earlier file dialog.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(folder.File("settings")));
    const std::string file = folder.File("振込先マスター.orv");
    test::WriteBytes(file, std::string(790, 'x'));
    {
        QFile written(QString::fromStdString(file));
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            written.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(14, 45)), QFileDevice::FileModificationTime));
    }
    const struct {
        const char* name;
        bool save;
        std::string proposed;
    } cases[] = {{"open", false, file}, {"save", true, folder.File("新しい一覧.orv")}};
    QtDialogs dialogs("orvik");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        QList<int> needed, widths;
        int listWidth = 0, columnsWidth = 0;
        QSize dialogSize;
        QTimer poll;
        WhenFileDialogShows(poll, [&](QFileDialog* dialog) {
            auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            ASSERT_NE(view, nullptr);
            QHeaderView* header = view->header();
            const auto row = [&](int column) {
                const QModelIndexList found =
                    view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole,
                                         QStringLiteral("振込先マスター.orv"));
                return found.isEmpty() ? QModelIndex() : found.front().siblingAtColumn(column);
            };
            const auto measure = [&] {
                texts.clear(), needed.clear(), widths.clear();
                for (int column = 0; column < header->count(); ++column) {
                    texts << row(column).data().toString();
                    // The view cuts a text wider than its column less the margins (and the icon).
                    needed << view->sizeHintForIndex(row(column)).width();
                    widths << header->sectionSize(column);
                }
                listWidth = view->viewport()->width();
                columnsWidth = header->length();
            };
            const auto whole = [&] {
                measure();
                for (int column = 0; column < texts.size(); ++column)
                    if (texts[column].isEmpty() || needed[column] > widths[column]) return false;
                return columnsWidth <= listWidth;
            };
            // The folder is read, and the columns laid out, a while after the dialog shows.
            static_cast<void>(QTest::qWaitFor(whole, 3000));  // measured below either way
            measure();
            dialogSize = dialog->frameGeometry().size();
            dialog->reject();
        });
        poll.start();
        const FileDialogRequest request{"総合振込みデータ(*.orv)|*.orv", "orv", c.proposed};
        EXPECT_FALSE(c.save ? dialogs.SaveFileDialog(request) : dialogs.OpenFileDialog(request));
        ASSERT_EQ(texts.size(), 4);
        EXPECT_EQ(texts[0].toStdString(), "振込先マスター.orv");
        EXPECT_EQ(texts[1].toStdString(), "790 バイト");
        EXPECT_EQ(texts[3].toStdString(), "2026/12/15 14:45");
        for (int column = 0; column < texts.size(); ++column) {
            EXPECT_FALSE(texts[column].isEmpty()) << column;
            EXPECT_LE(needed[column], widths[column]) << texts[column].toStdString();
        }
        EXPECT_LE(columnsWidth, listWidth);
        EXPECT_TRUE(dialogSize.width() <= 1366 && dialogSize.height() <= 768)
            << dialogSize.width() << "x" << dialogSize.height();
    }
}

TEST(QtDialogs, CarriageReturnsBreakLines) { EXPECT_EQ(MessageText("a\r\rb\r\nc\nd"), QStringLiteral("a\n\nb\nc\nd")); }

TEST(QtDialogs, FiltersInQtForm) {
    EXPECT_EQ(QtNameFilters("総合振込みデータ(*.orv)|*.orv"), QStringList{QStringLiteral("総合振込みデータ(*.orv)")});
    EXPECT_EQ(QtNameFilters("テキスト|*.txt;*.csv|すべて|*.*"),
              (QStringList{QStringLiteral("テキスト (*.txt *.csv)"), QStringLiteral("すべて (*.*)")}));
}

TEST(HelpViewer, OpensTheFileAtItsStartOrSaysItIsMissing) {
    test::TempFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());

    HelpViewer viewer;
    viewer.Open(QStringLiteral("orvik.hlp"));
    EXPECT_FALSE(viewer.Loaded());
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("orvik.hlp")));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("見つかりません")));

    std::filesystem::copy_file(std::filesystem::path(ORVIK_DATA_DIR) / "orvik.hlp", folder.File("orvik.hlp"));
    viewer.Open(QStringLiteral("orvik.hlp"));
    EXPECT_TRUE(viewer.Loaded());
    EXPECT_TRUE(viewer.Browser()->toPlainText().startsWith(QStringLiteral("ヌベラ ヘルプ")));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("振込先追加")));
    EXPECT_EQ(viewer.Browser()->textCursor().position(), 0);
    EXPECT_FALSE(viewer.testAttribute(Qt::WA_QuitOnClose));

    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace orvik::qt

// The program's own start, with the Qt tests' offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    orvik::qt::ReadJapaneseFormats();
    // Qt's file dialogs keep their state in a folder of this run, not in the user's settings.
    const orvik::test::TempFolder settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.Path().string()));
    QApplication app(argc, argv);
    orvik::qt::InstallJapaneseTranslations(app);
    orvik::qt::MapDesignFaces();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
