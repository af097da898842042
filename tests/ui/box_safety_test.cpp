// What a user types or pastes into the windows never corrupts a file: no box takes a control
// character, so a payee and the settings come back from their files exactly as entered; the byte
// limits never stop a loaded longer text from being shortened; the sender dialog's kind box stores
// a kind only when an item is picked; a FIFO named orvik.ini does not stop the program starting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/model/Table.h"
#include "platform/Encoding.h"
#include "qt/widgets/LabeledEdit.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "ui/MainWindow.h"
#include "ui/PayeeDialog.h"
#include "ui/RecipientMasterWindow.h"
#include "ui/SenderMasterDialog.h"
#include "ui/TransferEntryDialog.h"
#include "ui/Windows.h"

namespace orvik {
namespace {

using test::Named;
using test::ReadBytes;
using test::TypeText;
using test::WhenModal;
using test::WriteBytes;

void Paste(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    box->paste();
}

// Replaces the whole text of a box by a paste.
void PasteOver(QLineEdit* box, const QString& text) {
    box->selectAll();
    Paste(box, text);
}

void Key(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The lines of a CR LF text (a final line break gives a last, empty line).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find("\r\n", start)) != std::string::npos; start = found + 2)
        lines.push_back(text.substr(start, found - start));
    lines.push_back(text.substr(start));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

class BoxSafety : public test::AppFixture {
protected:
    // Every box a user can type into, in every window (read-only boxes take no paste; the date
    // pickers take nothing but dates).
    std::vector<QLineEdit*> EditableBoxes() {
        std::vector<QLineEdit*> boxes;
        for (QWidget* window : std::initializer_list<QWidget*>{&Main(), &SenderDialog(), &RecipientWindow(),
                                                               &RegistrationDialog(), &EntryDialog()}) {
            for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                if (box->window() != window) continue;  // a box of a window parented to this one
                if (box->isReadOnly() || qobject_cast<QAbstractSpinBox*>(box->parentWidget())) continue;
                boxes.push_back(box);
            }
        }
        return boxes;
    }
};

TEST_F(BoxSafety, NoBoxTakesAControlCharacter) {
    const std::vector<QLineEdit*> boxes = EditableBoxes();
    // 22 + the kind box in the sender dialog, 5 in the registration dialog, the amount and the
    // bearer box in the transfer entry dialog.
    ASSERT_EQ(boxes.size(), 30u);
    const QString controls[] = {QStringLiteral("\r"),  QStringLiteral("\n"),   QStringLiteral("\r\n"),
                                QStringLiteral("\t"),  QStringLiteral("\x1a"), QString(QChar(0)),
                                QStringLiteral("\x7f")};
    for (QLineEdit* box : boxes) {
        for (const QString& control : controls) {
            const std::string where = box->window()->objectName().toStdString() + " " +
                                      box->window()->windowTitle().toStdString() + " box at " +
                                      std::to_string(box->x()) + "," + std::to_string(box->y()) + " code " +
                                      std::to_string(control.back().unicode());
            PasteOver(box, QStringLiteral("1") + control + QStringLiteral("2"));
            EXPECT_EQ(box->text(), QStringLiteral("12")) << "pasted, " << where;
            // What an input method commits goes the same way.
            box->selectAll();
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("3") + control);
            QApplication::sendEvent(box, &commit);
            EXPECT_EQ(box->text(), QStringLiteral("3")) << "committed, " << where;
        }
    }
}

// A company name copied from a spreadsheet cell (with its line break) and other pasted control
// characters: the payee is saved and opened again unchanged, one payee in one line.
TEST_F(BoxSafety, PastedPayeeSurvivesASaveAndAnOpen) {
    PasteOver(Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit1"), QStringLiteral("山田商事\n"));
    PasteOver(Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit2"), QStringLiteral("ﾔﾏﾀﾞ\tｼｮｳｼﾞ"));
    PasteOver(Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit3"), QStringLiteral("中央\r\n"));
    PasteOver(Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit4"), QStringLiteral("\x1a本店"));
    PasteOver(Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit5"), QString::fromUtf16(u"12\u00003\r4", 7));
    RegistrationDialog().Button1Click();
    ASSERT_EQ(state.MasterCount, 1);

    const std::string path = Folder().File("payees.orv");
    dialogs.ChooseFileNext(path);
    Main().Save1Click();
    const std::string line = Sjis("山田商事,ﾔﾏﾀﾞｼｮｳｼﾞ,中央,銀行,本店,普通,1234") + "\r\n";
    EXPECT_EQ(ReadBytes(path), line);

    dialogs.AnswerNext(MsgAnswer::Ok);
    dialogs.ChooseFileNext(path);
    Main().Open1Click();
    EXPECT_EQ(state.MasterCount, 1);
    const char* expected[] = {"山田商事", "ﾔﾏﾀﾞｼｮｳｼﾞ", "中央", "銀行", "本店", "普通", "1234"};
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(state.RecipientMaster.Cell(column, 1), Sjis(expected[column])) << "column " << column;
    EXPECT_TRUE(state.RecipientMaster.RowEmpty(2));
}

// Pasted line breaks and tabs in the sender dialog: the confirmed close writes the same number of
// lines, the pasted boxes' lines without the control characters, every other line unchanged.
TEST_F(BoxSafety, PastedSenderFieldsKeepEveryLineOfTheSettingsFile) {
    const std::string before = ReadBytes("orvik.ini");
    std::vector<std::string> lines = Lines(before);
    ASSERT_EQ(lines.size(), 24u);
    SenderDialog().show();
    PasteOver(Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit1"), QStringLiteral("甲\n乙"));
    Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit2")->end(false);
    Paste(Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit2"), QStringLiteral("\tｶ\r\n"));
    PasteOver(Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit16"), QStringLiteral("本店\r"));
    PasteOver(Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit17"), QStringLiteral("\x1a当座"));
    lines[SenderCompanyName] = Sjis("甲乙");
    lines[SenderFurigana] += Sjis("ｶ");
    lines[OwnBranchName] = Sjis("本店");
    lines[OwnAccountType] = Sjis("当座");

    dialogs.AnswerNext(MsgAnswer::Yes);
    SenderDialog().close();
    EXPECT_FALSE(SenderDialog().isVisible());
    const std::string after = ReadBytes("orvik.ini");
    EXPECT_EQ(Lines(after).size(), lines.size());
    EXPECT_EQ(after, Joined(lines));
    EXPECT_EQ(state.Sender.Field(SameBranchFeeAtOrAbove), lines[SameBranchFeeAtOrAbove]);
}

// A name loaded with more bytes than the box's typing limit: Backspace, Delete and cutting shorten
// it and store the shorter text; typing more is refused.
TEST_F(BoxSafety, LongerLoadedNamesCanBeShortenedInBothDialogs) {
    // 38 bytes in the sender dialog's company name (limit 28).
    std::vector<std::string> lines = Lines(ReadBytes("orvik.ini"));
    const QString long38 = QStringLiteral("一二三四五六七八九十一二三四五六七八九");
    lines[SenderCompanyName] = Sjis(long38.toStdString());
    WriteBytes("orvik.ini", Joined(lines));
    SenderDialog().show();
    SenderDialog().close();  // untouched: reads the file again
    qt::LabeledEdit* company = Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit1");
    ASSERT_EQ(company->text(), long38);
    SenderDialog().show();
    company->end(false);
    Key(company, Qt::Key_Backspace);
    company->home(false);
    Key(company, Qt::Key_Delete);
    EXPECT_EQ(company->text(), long38.mid(1).chopped(1));
    EXPECT_EQ(state.Sender.Field(SenderCompanyName), Sjis(long38.mid(1).chopped(1).toStdString()));
    TypeText(company, QStringLiteral("x"));
    EXPECT_EQ(company->text(), long38.mid(1).chopped(1));
    dialogs.AnswerNext(MsgAnswer::No);
    SenderDialog().close();

    // 32 bytes in the registration dialog's company name (limit 24).
    const QString long32 = QStringLiteral("株式会社ながいながい名前商事");
    PayeeFields fields;
    fields.companyName = Sjis(long32.toStdString());
    fields.kindIndex = 0;
    fields.typeIndex = 0;
    QString afterKeys, afterCut;
    WhenModal(&RegistrationDialog(), [&] {
        qt::LabeledEdit* name = Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit1");
        name->end(false);
        Key(name, Qt::Key_Backspace);
        name->home(false);
        Key(name, Qt::Key_Delete);
        afterKeys = name->text();
        name->selectAll();
        name->cut();
        afterCut = name->text();
        RegistrationDialog().reject();
    });
    RegistrationDialog().EditPayee(fields);
    EXPECT_EQ(afterKeys, long32.mid(1).chopped(1));
    EXPECT_EQ(afterCut, QString());
}

// Typed text in the kind box is never completed into an item and writes nothing; a pick from the
// list writes line 16.
TEST_F(BoxSafety, KindBoxStoresOnlyAPickedItem) {
    const std::string before = ReadBytes("orvik.ini");
    const std::string kindBefore = state.Sender.Field(OwnInstitutionKind);
    QComboBox* kind = Named<QComboBox>(SenderDialog(), "ComboBox1");
    for (const QString& typed : {QStringLiteral("そ"), QStringLiteral("そX"), QStringLiteral("農")}) {
        SCOPED_TRACE(typed.toStdString());
        // With the focus in the box, as a user types (completion works only there).
        SenderDialog().show();
        SenderDialog().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&SenderDialog()));
        kind->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(kind->hasFocus()) << (QApplication::focusWidget()
                                              ? QApplication::focusWidget()->metaObject()->className()
                                              : "none");
        kind->lineEdit()->selectAll();
        TypeText(kind, typed);
        EXPECT_EQ(kind->currentText(), typed);
        EXPECT_EQ(state.Sender.Field(OwnInstitutionKind), kindBefore);
        EXPECT_FALSE(state.Sender.SettingsModified());
        SenderDialog().close();
        EXPECT_FALSE(SenderDialog().isVisible());
        EXPECT_EQ(ReadBytes("orvik.ini"), before);
    }

    SenderDialog().show();
    kind->showPopup();
    QAbstractItemView* list = kind->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
    EXPECT_EQ(state.Sender.Field(OwnInstitutionKind), Sjis("農協"));
    dialogs.AnswerNext(MsgAnswer::Yes);
    SenderDialog().close();
    std::vector<std::string> lines = Lines(before);
    lines[OwnInstitutionKind] = Sjis("農協");
    EXPECT_EQ(ReadBytes("orvik.ini"), Joined(lines));
}

// A FIFO named orvik.ini: the start-up shows the settings file's open error and goes on. If the
// read ever waits on the FIFO again, a watchdog opens the FIFO's other end after a time limit so
// the test fails instead of hanging.
TEST(ProgramStartup, AFifoNamedOrvikIniIsRefusedWithoutWaiting) {
    test::TempFolder folder;
    const std::string fifo = folder.File("orvik.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.Path());

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> blocked{false};
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) return;
        blocked = true;
        const int end = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (end >= 0) ::close(end);
    });

    AppState state;
    test::FakeDialogs dialogs("orvik");
    {
        Windows windows(state, dialogs);
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        watchdog.join();
        windows.Main().show();
        EXPECT_TRUE(windows.Main().isVisible());
    }
    std::filesystem::current_path(previous);
    EXPECT_FALSE(blocked.load()) << "the start-up waited on the FIFO";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Refused with its reason, before it is opened for reading.
    EXPECT_EQ(
        dialogs.messages[0].text,
        "ファイル orvik.ini は 通常のファイルではありません（デバイスやパイプなど）。このファイルは読み込みません.");
}

}  // namespace
}  // namespace orvik
