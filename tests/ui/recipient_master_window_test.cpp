// The recipient master window and the registration dialog, driven by real mouse and key events.
#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include "core/model/Table.h"
#include "core/zengin/ZenginCodes.h"
#include "platform/Encoding.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"
#include "qt/widgets/StringGrid.h"
#include "support/Entries.h"
#include "support/Payees.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "ui/MainWindow.h"
#include "ui/PayeeDialog.h"
#include "ui/RecipientMasterWindow.h"
#include "ui/TransferEntryDialog.h"

namespace orvik {
namespace {

using test::AppFixture;
using test::Named;
using test::TypeText;
using test::WhenModal;

// Drives the recipient master window and the two dialogs it opens through mouse and key events,
// then checks both what is displayed and what reached `state`. A test arms a WhenModal callback
// first and double clicks afterwards: the click does not return while a modal dialog is open, so
// the callback must read the dialog and close it. Locals filled in the callback are therefore
// checked after the click. Table row 0 holds the titles, so payees start at row 1, and the row one
// past MasterCount is where a new payee goes.
class RecipientMasterTest : public AppFixture {
protected:
    // Only name, kind and account type vary; furigana, bank, branch and account number are the
    // same for each payee, so tests tell rows apart by those three.
    void AddPayee(const char* name, const char* kind = "銀行", const char* type = "普通") {
        test::AppendPayee(state, {name, "ﾌﾘｶﾞﾅ", "ひばり銀行", kind, "駅前支店", type, "2000003"});
    }
    // Fills rows 1 to 3, which makes row 4 the first empty one and rows from 5 on unusable. The
    // kinds differ on purpose: 信組 has an entry in the kind box of the registration dialog, 農業 has
    // none.
    void AddThreePayees() {
        AddPayee("青空印刷株式会社");
        AddPayee("株式会社丸三工務店", "信組", "当座");
        AddPayee("みどり農園", "農業", "貯蓄");
    }
    // Shows the window as the menu or the add button would, without its own event loop.
    void ShowMaster(bool addMode) {
        // Checked means add mode, where a double click leads to the transfer entry; unchecked
        // means edit mode, where it leads to the registration dialog.
        Named<QCheckBox>(RecipientWindow(), "CheckBox1")->setChecked(addMode);
        // Clears the panel texts left by an earlier click, so a loop over cases cannot pass on the
        // previous case's hint.
        RecipientWindow().ClearHints();
        RecipientWindow().show();
        // Lets the pending show and layout events run before a test clicks at cell positions.
        QApplication::processEvents();
    }
    // The event goes to the viewport because a Qt item view receives its mouse input there, not on
    // the outer widget.
    void Click(int column, int row) {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellCentre(column, row));
    }
    void DoubleClick(int column, int row) {
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellCentre(column, row));
    }
    qt::StringGrid* Grid() { return Named<qt::StringGrid>(RecipientWindow(), "StringGrid1"); }
    QString Panel(int panel) { return Named<qt::StatusBar>(RecipientWindow(), "StatusBar1")->PanelText(panel); }
    // Closes a dialog that opened although it should not have, so that the test cannot hang.
    void GuardAgainst(QDialog* dialog, bool* opened) {
        // Must be armed before the click under test. The 300 bounds the guard, and tests that
        // expect no dialog wait 350 before reading the flag, so the guard has ended by then and no
        // longer points at a local about to go out of scope.
        WhenModal(
            dialog,
            [dialog, opened] {
                *opened = true;
                dialog->reject();
            },
            300);
    }
};

TEST_F(RecipientMasterTest, CreatedWithItsTitlesGridAndCount) {
    RecipientMasterWindow& form = RecipientWindow();
    EXPECT_EQ(QStringLiteral("振込先マスター"), form.windowTitle());
    EXPECT_EQ(QSize(890, 550), form.size());
    EXPECT_EQ(QSize(225, 550), form.minimumSize());
    EXPECT_EQ(890, form.maximumWidth());
    // The titles are row 0 of the table in `state`, while the grid shows them as its horizontal
    // header.
    EXPECT_EQ(Sjis("会社名,フリガナ,振込先行名,行種類,支店名,口座種類,口座番号"),
              state.RecipientMaster.RowCommaText(0));
    EXPECT_EQ(QStringLiteral("口座番号"), Grid()->model()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString());
    const int widths[] = {206, 209, 110, 62, 110, 67, 73};
    for (int column = 0; column < 7; ++column) EXPECT_EQ(widths[column], Grid()->columnWidth(column));
    EXPECT_EQ(100, Grid()->model()->rowCount());
    EXPECT_EQ(22, Grid()->rowHeight(50));
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, Grid()->editTriggers());
    EXPECT_EQ(QAbstractItemView::ContiguousSelection, Grid()->selectionMode());
    EXPECT_EQ(5, Named<qt::StatusBar>(form, "StatusBar1")->PanelCount());
    EXPECT_EQ(QStringLiteral("登録数=0"), Panel(4));
    EXPECT_FALSE(Named<QCheckBox>(form, "CheckBox1")->isChecked());
    // -1 means that no cell is current yet; TitleDoubleClickBeforeAnyCellDoesNothing relies on
    // this starting state.
    EXPECT_EQ(-1, Grid()->Row());

    // The grid grows with the window's height only.
    form.show();
    // At 600 x 700 the grid keeps its width of 865, wider than the window, and becomes 700 - 19 -
    // 4 - 8 = 669 high. The status bar does follow the width and sits in the bottom 19 pixels.
    form.resize(600, 700);
    QApplication::processEvents();
    EXPECT_EQ(QRect(8, 8, 865, 700 - 19 - 4 - 8), Grid()->geometry());
    EXPECT_EQ(QRect(0, 700 - 19, 600, 19), Named<qt::StatusBar>(form, "StatusBar1")->geometry());
}

TEST_F(RecipientMasterTest, ClickedCellShowsColumnNameAndWhatADoubleClickWouldDo) {
    AddThreePayees();
    struct Case {
        bool addMode;
        int column;
        int row;
        const char* title;
        const char* name;
        const char* hint;
    };
    // With three payees, edit mode offers editing on rows 1 to 3, adding on row 4 and nothing from
    // row 5 on. Add mode can use filled rows only, so rows 4 and 6 give the same hint. Panel 1
    // names the column even where the row is empty.
    const Case cases[] = {
        {false, 6, 2, "口座番号", "株式会社丸三工務店", "ダブルクリックで編集できます。"},
        {false, 0, 4, "会社名", "", "ダブルクリックで追加できます。"},
        {false, 3, 5, "行種類", "", "修正及び追加は出来ません。"},
        {true, 1, 1, "フリガナ", "青空印刷株式会社", "ダブルクリックで振込先に追加できます。"},
        {true, 6, 4, "口座番号", "", "データが有りません。"},
        {true, 2, 6, "振込先行名", "", "データが有りません。"},
    };
    for (const Case& c : cases) {
        ShowMaster(c.addMode);
        Click(c.column, c.row);
        EXPECT_EQ(QString::fromUtf8(c.title), Panel(1)) << c.row;
        EXPECT_EQ(QString::fromUtf8(c.name), Panel(2)) << c.row;
        EXPECT_EQ(QString::fromUtf8(c.hint), Panel(3)) << c.row;
    }
    // The arrow keys move the current cell as well.
    ShowMaster(false);
    // Row 3 is the last payee, so one Down lands on row 4 and the hint has to change from editing
    // to adding without another click.
    Click(0, 3);
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_EQ(4, Grid()->Row());
    EXPECT_EQ(QStringLiteral("ダブルクリックで追加できます。"), Panel(3));
}

TEST_F(RecipientMasterTest, DoubleClickOnRowsThatCannotBeUsedWarns) {
    AddThreePayees();
    struct Case {
        bool addMode;
        int row;
        const char* warning;
    };
    // Add mode has two different warnings: row 4, directly after the last payee, gets its own
    // text, while row 6 gets the one that edit mode shows for row 5.
    const Case cases[] = {
        {false, 5, "編集,追加するデータがありません。"},
        {true, 4, "振込先に追加するデータがありません。"},
        {true, 6, "編集,追加するデータがありません。"},
    };
    for (const Case& c : cases) {
        // The event list is compared as a whole, so entries from the previous case have to go
        // first.
        dialogs.events.clear();
        bool registrationOpened = false;
        bool entryOpened = false;
        GuardAgainst(&RegistrationDialog(), &registrationOpened);
        GuardAgainst(&EntryDialog(), &entryOpened);
        ShowMaster(c.addMode);
        DoubleClick(0, c.row);
        EXPECT_EQ(std::vector<std::string>({"beep", std::string("message:") + c.warning}), dialogs.events) << c.row;
        EXPECT_EQ(MsgIcon::Warning, dialogs.LastMessage().icon);
        // The row is recorded as selected even though the double click was refused.
        EXPECT_EQ(c.row, state.SelectedRow);
        // Outlasts both guards, so a dialog that opened late would still be caught and neither
        // guard outlives the flags of this pass.
        QTest::qWait(350);
        EXPECT_FALSE(registrationOpened);
        EXPECT_FALSE(entryOpened);
    }
}

TEST_F(RecipientMasterTest, TitleDoubleClickBeforeAnyCellDoesNothing) {
    AddThreePayees();
    // A known starting value, so that the check at the end shows the title double click left the
    // selection alone.
    state.SelectedRow = 0;
    bool registrationOpened = false;
    GuardAgainst(&RegistrationDialog(), &registrationOpened);
    ShowMaster(false);
    // Giving the grid the focus must not make a cell current by itself; the next check confirms
    // the row is still -1 before the header is clicked.
    Grid()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(-1, Grid()->Row());
    QHeaderView* header = Grid()->horizontalHeader();
    // The point lies 20 pixels inside the first title, away from the section border, where a
    // double click would concern the column width instead.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 20, 10));
    QTest::qWait(350);
    EXPECT_FALSE(registrationOpened);
    EXPECT_EQ(0, state.SelectedRow);
    EXPECT_EQ(0u, dialogs.events.size());
    EXPECT_EQ(-1, Grid()->Row());
    EXPECT_EQ(QString(), Panel(3));
}

TEST_F(RecipientMasterTest, EditModeDoubleClickLoadsTheRowIntoTheRegistrationDialog) {
    AddThreePayees();
    struct Case {
        int row;
        const char* name;
        int kind;
        int type;
    };
    // The numbers are the expected indexes in the kind and account type boxes, with -1 for no
    // selection. Row 2 holds 信組 and 当座, giving 2 and 1; row 3 holds 農業 and 貯蓄, giving -1 and 2.
    const Case cases[] = {
        {2, "株式会社丸三工務店", 2, 1},
        {3, "みどり農園", -1, 2},  // a kind text outside the table selects nothing
        {4, "", -1, -1},           // the first empty row: a new payee
    };
    for (const Case& c : cases) {
        QString name;
        QString branch;
        // -1 is a legitimate result here, so the start value is -9: if the callback never ran, the
        // comparison fails instead of passing by chance.
        int kind = -9;
        int type = -9;
        WhenModal(&RegistrationDialog(), [&] {
            name = Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit1")->text();
            branch = Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit4")->text();
            kind = Named<QComboBox>(RegistrationDialog(), "ComboBox1")->currentIndex();
            type = Named<QComboBox>(RegistrationDialog(), "ComboBox2")->currentIndex();
            RegistrationDialog().reject();
        });
        ShowMaster(false);
        DoubleClick(4, c.row);
        EXPECT_EQ(QString::fromUtf8(c.name), name);
        EXPECT_EQ(c.row <= 3 ? QStringLiteral("駅前支店") : QString(), branch);
        EXPECT_EQ(c.kind, kind) << c.row;
        EXPECT_EQ(c.type, type) << c.row;
        EXPECT_EQ(c.row, state.SelectedRow);
    }
    // Closing by reject, even on the empty row for a new payee, brings up no message.
    EXPECT_EQ(0u, dialogs.messages.size());
}

TEST_F(RecipientMasterTest, EnterInABoxRegistersANewPayee) {
    AddThreePayees();
    bool closed = false;
    WhenModal(&RegistrationDialog(), [&] {
        PayeeDialog& dialog = RegistrationDialog();
        Named<qt::LabeledEdit>(dialog, "LabeledEdit1")->setFocus();
        TypeText(Named<qt::LabeledEdit>(dialog, "LabeledEdit1"), QStringLiteral("さくら食品有限会社"));
        TypeText(Named<qt::LabeledEdit>(dialog, "LabeledEdit3"), QStringLiteral("しらさぎ信組"));
        Named<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(2);
        TypeText(Named<qt::LabeledEdit>(dialog, "LabeledEdit5"), QStringLiteral("4000005"));
        QTest::keyClick(Named<qt::LabeledEdit>(dialog, "LabeledEdit5"), Qt::Key_Return);
        // Enter should already have closed the dialog when keyClick returns. If it has not, the
        // reject below ends it so that the double click can return and the test can report the
        // failure.
        closed = !dialog.isVisible();
        if (!closed) dialog.reject();
    });
    ShowMaster(false);
    DoubleClick(0, 4);
    EXPECT_TRUE(closed);
    EXPECT_EQ(4, state.MasterCount);
    EXPECT_EQ(QStringLiteral("登録数=4"), Panel(4));
    // Boxes left untouched are stored as empty fields, hence the adjacent commas for furigana,
    // branch and account type. Kind index 2 is written out as its text, 信組.
    EXPECT_EQ(Sjis("さくら食品有限会社,,しらさぎ信組,信組,,,4000005"), state.RecipientMaster.RowCommaText(4));
}

// The list offered under a box of the registration dialog.
QCompleter* OfferedUnder(QWidget* box) {
    // Searches the whole dialog, since the completers need not be children of the box itself, and
    // picks the one attached to `box`. Returns null if no list is attached to it.
    for (QCompleter* list : box->window()->findChildren<QCompleter*>())
        if (list->widget() == box) return list;
    return nullptr;
}

// Walks the offered list with the keys and takes the line `row`.
void ChooseWithKeys(QCompleter* list, int row) {
    ASSERT_TRUE(list->popup()->isVisible());
    for (int i = 0; i <= row; ++i) QTest::keyClick(list->popup(), Qt::Key_Down);
    QTest::keyClick(list->popup(), Qt::Key_Return);
}

// Typing kana or a code offers the banks, then that bank's branches; choosing fills the name as
// the form prints it, the kind and the branch, and the payee resolves to its codes. Free typing
// stays possible and is said to be outside the data set; a kind word typed with the name is
// pointed out.
TEST_F(RecipientMasterTest, TypingABankOffersBanksThenBranchesFromTheCodeData) {
    // The same bank is typed once in half-width kana and once as its code; both rounds must end in
    // the same names, kind and note.
    const std::pair<const char*, const char*> payees[] = {{"ﾐﾂｲｽﾐﾄﾓ", "株式会社ミツイ商事"},
                                                          {"0009", "三井物販株式会社"}};
    for (const auto& [typedBank, company] : payees) {
        SCOPED_TRACE(typedBank);
        QString bank, branch, note, firstOffer;
        int kind = -9;
        WhenModal(&RegistrationDialog(), [&] {
            PayeeDialog& dialog = RegistrationDialog();
            auto* bankBox = Named<qt::LabeledEdit>(dialog, "LabeledEdit3");
            auto* branchBox = Named<qt::LabeledEdit>(dialog, "LabeledEdit4");
            TypeText(Named<qt::LabeledEdit>(dialog, "LabeledEdit1"), QString::fromUtf8(company));
            Named<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(4);  // the pick sets it back to 銀行
            bankBox->setFocus();
            // Typed key by key, because the offered list reacts to typing; setting the text
            // directly would not exercise it.
            TypeText(bankBox, QString::fromUtf8(typedBank));
            QCompleter* banks = OfferedUnder(bankBox);
            ASSERT_NE(banks, nullptr);
            firstOffer = banks->completionModel()->index(0, 0).data().toString();
            ChooseWithKeys(banks, 0);
            // The bank has to be chosen first, since the branches on offer are those of that bank.
            TypeText(branchBox, QStringLiteral("ﾎﾝﾃﾝ"));
            ChooseWithKeys(OfferedUnder(branchBox), 0);
            bank = bankBox->text();
            branch = branchBox->text();
            kind = Named<QComboBox>(dialog, "ComboBox1")->currentIndex();
            note = Named<QLabel>(dialog, "BankNote")->text();
            // Index 0 is the entry stored as 普通 in the expected row.
            Named<QComboBox>(dialog, "ComboBox2")->setCurrentIndex(0);
            TypeText(Named<qt::LabeledEdit>(dialog, "LabeledEdit5"), QStringLiteral("1234567"));
            dialog.Button1Click();
            if (dialog.isVisible()) dialog.reject();
        });
        ShowMaster(false);
        // The first empty row moves on with each registration: row 1 in the first round, row 2 in
        // the second.
        DoubleClick(0, state.MasterCount + 1);
        EXPECT_TRUE(firstOffer.startsWith(QStringLiteral("0009 三井住友（銀行）"))) << firstOffer.toStdString();
        EXPECT_EQ(bank, QStringLiteral("三井住友"));
        EXPECT_EQ(branch, QStringLiteral("本店営業部"));
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(note, QStringLiteral("0009 三井住友  200 本店営業部"));
        // Read after the dialog has registered the payee, so the count is now the number of the
        // new row.
        const int row = state.MasterCount;
        EXPECT_EQ(Cp932ToUtf8(state.RecipientMaster.RowCommaText(row)),
                  std::string(company) + ",,三井住友,銀行,本店営業部,普通,1234567");
        // The export finds the codes from the names alone.
        const ZenginCodes codes = ZenginCodes::Load(state.ZenginCodesFile);
        const BankMatch found = codes.ResolveBank(state.RecipientMaster.Cell(InstitutionName, row),
                                                  state.RecipientMaster.Cell(InstitutionKind, row));
        // An assert rather than an expect, because the lines below dereference the bank, which is
        // only there to use when the result is Found.
        ASSERT_EQ(found.result, Resolution::Found);
        EXPECT_EQ(found.bank->code, "0009");
        EXPECT_EQ(ZenginCodes::ResolveBranch(*found.bank, state.RecipientMaster.Cell(BranchName, row)).branch->code,
                  "200");
    }

    // Typed freely: a bank outside the data set, a bank name with its kind word.
    QStringList notes;
    WhenModal(&RegistrationDialog(), [&] {
        PayeeDialog& dialog = RegistrationDialog();
        auto* bankBox = Named<qt::LabeledEdit>(dialog, "LabeledEdit3");
        Named<QComboBox>(dialog, "ComboBox1")->setCurrentIndex(0);
        // The first name matches no bank and gets the note about registering without a code. The
        // second still resolves to 0009, but its note says that 銀行 belongs in the kind box.
        for (const char* typed : {"ひばり", "三井住友銀行"}) {
            bankBox->clear();
            TypeText(bankBox, QString::fromUtf8(typed));
            notes << Named<QLabel>(dialog, "BankNote")->text();
        }
        // Nothing is registered in this part; only the notes are collected.
        dialog.reject();
    });
    ShowMaster(false);
    DoubleClick(0, state.MasterCount + 1);
    EXPECT_EQ(notes, (QStringList{QStringLiteral("この金融機関はデータにありません（コードなしで登録できます）"),
                                  QStringLiteral("0009 三井住友。名前の「銀行」は種類の欄にあるので要りません")}));
    // Covers the entire test: neither registering the two payees nor the free typing may bring up
    // a message, and one that does is reported with its text.
    for (const auto& message : dialogs.messages) ADD_FAILURE() << message.text;
}

TEST_F(RecipientMasterTest, EnterOnAFocusedButtonPressesThatButton) {
    AddThreePayees();
    WhenModal(&RegistrationDialog(), [&] {
        PayeeDialog& dialog = RegistrationDialog();
        // Row 1 already has a furigana, so it is selected first for the typing to replace it
        // instead of adding to it.
        Named<qt::LabeledEdit>(dialog, "LabeledEdit2")->selectAll();
        TypeText(Named<qt::LabeledEdit>(dialog, "LabeledEdit2"), QStringLiteral("ｱｵｿﾞﾗ"));
        Named<QPushButton>(dialog, "Button2")->setFocus();
        QTest::keyClick(Named<QPushButton>(dialog, "Button2"), Qt::Key_Return);
        if (dialog.isVisible()) dialog.reject();
    });
    ShowMaster(false);
    DoubleClick(0, 1);
    // The count stays at 3 while the furigana of row 1 changes: Enter pressed the focused Button2,
    // which updated the payee, and did not register a fourth one as Enter in a box does.
    EXPECT_EQ(3, state.MasterCount);
    EXPECT_EQ(Sjis("ｱｵｿﾞﾗ"), state.RecipientMaster.Cell(Furigana, 1));
    EXPECT_EQ(0u, dialogs.messages.size());
}

TEST_F(RecipientMasterTest, EscapeClosesNeitherTheWindowNorTheRegistrationDialog) {
    AddThreePayees();
    bool stillOpen = false;
    WhenModal(&RegistrationDialog(), [&] {
        QTest::keyClick(Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit1"), Qt::Key_Escape);
        // Recorded before the reject, which would otherwise hide whether Escape had closed the
        // dialog.
        stillOpen = RegistrationDialog().isVisible();
        RegistrationDialog().reject();
    });
    ShowMaster(false);
    DoubleClick(0, 1);
    EXPECT_TRUE(stillOpen);
    QTest::keyClick(Grid(), Qt::Key_Escape);
    EXPECT_TRUE(RecipientWindow().isVisible());
}

TEST_F(RecipientMasterTest, BoxesRefuseTypingPastTheirByteLimitAndCharactersWithoutShiftJis) {
    PayeeDialog& dialog = RegistrationDialog();
    struct Case {
        qt::LabeledEdit* edit;
        QString typed;
        QString kept;
    };
    // Limits count Shift-JIS bytes, not characters. The company name holds 24: twelve あ fill it,
    // and eleven あ (22 bytes) leave room for "ab" but not "c". The bank name keeps 7 wide
    // characters, 14 bytes, and the branch name 9, 18 bytes. In the last case 한 and € have no
    // Shift-JIS form and are dropped while the letters around them stay.
    const Case cases[] = {
        {Named<qt::LabeledEdit>(dialog, "LabeledEdit1"), QString(13, QChar(0x3042)),
         QString(12, QChar(0x3042))},  // あ: two bytes each
        {Named<qt::LabeledEdit>(dialog, "LabeledEdit1"), QString(11, QChar(0x3042)) + "abc",
         QString(11, QChar(0x3042)) + "ab"},
        {Named<qt::LabeledEdit>(dialog, "LabeledEdit2"), QString(21, QChar(0xFF71)),
         QString(20, QChar(0xFF71))},  // ｱ: one byte each
        {Named<qt::LabeledEdit>(dialog, "LabeledEdit3"), QStringLiteral("ひばり銀行ひばり銀行"),
         QStringLiteral("ひばり銀行ひば")},
        {Named<qt::LabeledEdit>(dialog, "LabeledEdit4"), QStringLiteral("駅前支店駅前支店駅前支店"),
         QStringLiteral("駅前支店駅前支店駅")},
        {Named<qt::LabeledEdit>(dialog, "LabeledEdit5"), QStringLiteral("12345678"), QStringLiteral("1234567")},
        {Named<qt::LabeledEdit>(dialog, "LabeledEdit1"), QStringLiteral("A한B€C"), QStringLiteral("ABC")},
    };
    for (const Case& c : cases) {
        // Three cases share the company name box, so text from an earlier case would use up part
        // of the byte limit.
        c.edit->clear();
        TypeText(c.edit, c.typed);
        EXPECT_EQ(c.kept, c.edit->text());
    }
}

TEST_F(RecipientMasterTest, DeletingThroughTheDialogClosesTheGapOrRefusesAPayeeInTheList) {
    AddThreePayees();
    // 株式会社丸三工務店 (row 2) stands in the transfer list.
    test::AppendTransfer(state, Sjis("株式会社丸三工務店"), 1000, 420, 2);

    bool closed = false;
    // Shared by both openings below. It writes to `closed`, which is why that is reset before the
    // second one.
    auto pressDelete = [&] {
        QTest::mouseClick(Named<QPushButton>(RegistrationDialog(), "Button3"), Qt::LeftButton);
        closed = !RegistrationDialog().isVisible();
        if (!closed) RegistrationDialog().reject();
    };
    WhenModal(&RegistrationDialog(), pressDelete);
    ShowMaster(false);
    DoubleClick(0, 2);
    EXPECT_TRUE(closed);
    // A refused deletion closes the dialog just as a successful one does, so only the message and
    // the unchanged count tell the two apart.
    EXPECT_EQ("株式会社丸三工務店 は振込先に登録されています、削除できません。", dialogs.LastMessage().text);
    EXPECT_EQ(3, state.MasterCount);

    closed = false;
    WhenModal(&RegistrationDialog(), pressDelete);
    // Row 1 is not in the transfer list, so this time the question is asked and the deletion goes
    // ahead. The rows below move up by one: row 2 becomes 1, row 3 becomes 2, and row 3 is left
    // empty.
    DoubleClick(0, 1);
    EXPECT_TRUE(closed);
    EXPECT_EQ("青空印刷株式会社 を削除しますか？", dialogs.LastMessage().text);
    EXPECT_EQ(2, state.MasterCount);
    EXPECT_EQ(QStringLiteral("登録数=2"), Panel(4));
    EXPECT_EQ(Sjis("株式会社丸三工務店"), state.RecipientMaster.Cell(CompanyName, 1));
    // All seven columns are compared, so the transfer still matches its payee after the move from
    // row 2 to row 1.
    for (int column = 0; column < 7; ++column)  // the transfer holds its payee, now in row 1
        EXPECT_EQ(state.Transfers.At(0).payee[static_cast<std::size_t>(column)], state.RecipientMaster.Cell(column, 1));
    EXPECT_TRUE(state.RecipientMaster.RowEmpty(3));
}

TEST_F(RecipientMasterTest, AddModeDoubleClickOpensTheTransferEntryForThePayee) {
    AddThreePayees();
    QString name;
    QString next;
    QString destination;
    WhenModal(&EntryDialog(), [&] {
        name = Named<qt::LabeledEdit>(EntryDialog(), "LabeledEdit1")->text();
        next = Named<qt::StatusBar>(EntryDialog(), "StatusBar1")->PanelText(1);
        destination = Named<qt::StatusBar>(EntryDialog(), "StatusBar1")->PanelText(2);
        EntryDialog().reject();
    });
    ShowMaster(true);
    DoubleClick(0, 3);
    // Row 3 reaches the entry dialog with its name. The transfer list is empty, so the next
    // position is 1.
    EXPECT_EQ(QStringLiteral("みどり農園"), name);
    EXPECT_EQ(QStringLiteral("次の追加先 = 1"), next);
    EXPECT_EQ(QStringLiteral("他行宛"), destination);
    EXPECT_TRUE(RecipientWindow().isVisible());
}

TEST_F(RecipientMasterTest, FeeTextThatIsNoWholeNumberStopsTheTransferEntry) {
    AddThreePayees();
    // The comma makes the text unusable as a whole number. The double click must then end in a
    // single Stop message that quotes the text, with the master window left open.
    state.Sender.StoreSetting(OtherInstitutionBoundary, "30,000");
    bool entryOpened = false;
    GuardAgainst(&EntryDialog(), &entryOpened);
    ShowMaster(true);
    DoubleClick(0, 1);
    QTest::qWait(350);
    EXPECT_FALSE(entryOpened);
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("'30,000' は整数ではありません.", dialogs.LastMessage().text);
    EXPECT_EQ(MsgIcon::Stop, dialogs.LastMessage().icon);
    EXPECT_TRUE(RecipientWindow().isVisible());
}

TEST_F(RecipientMasterTest, EveryOpeningOfTheRegistrationDialogStartsAtTheCompanyName) {
    AddThreePayees();
    // The first opening ends with Enter in the account number box, which registers a payee.
    WhenModal(&RegistrationDialog(), [&] {
        PayeeDialog& dialog = RegistrationDialog();
        Named<qt::LabeledEdit>(dialog, "LabeledEdit1")->selectAll();
        TypeText(Named<qt::LabeledEdit>(dialog, "LabeledEdit1"), QStringLiteral("さくら食品"));
        // Leaves the focus in the last box when the dialog closes, so the second opening would
        // start there if the focus were not set anew.
        Named<qt::LabeledEdit>(dialog, "LabeledEdit5")->setFocus();
        QTest::keyClick(Named<qt::LabeledEdit>(dialog, "LabeledEdit5"), Qt::Key_Return);
        if (dialog.isVisible()) dialog.reject();
    });
    ShowMaster(false);
    DoubleClick(0, 4);
    // The second double click aims at row 5, which is the row for a new payee only if the count is
    // now 4.
    ASSERT_EQ(4, state.MasterCount);

    QWidget* focused = nullptr;
    WhenModal(&RegistrationDialog(), [&] {
        // The focus has to be read while the dialog is open, as closing it moves the focus
        // elsewhere.
        focused = QApplication::focusWidget();
        RegistrationDialog().reject();
    });
    DoubleClick(0, 5);
    EXPECT_EQ(focused, Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit1"));
}

TEST_F(RecipientMasterTest, EnterOnAPayeeRowDoesWhatADoubleClickDoes) {
    AddThreePayees();
    QString name;
    WhenModal(&EntryDialog(), [&] {
        name = Named<qt::LabeledEdit>(EntryDialog(), "LabeledEdit1")->text();
        EntryDialog().reject();
    });
    ShowMaster(true);
    // Enter acts on the current cell, and a fresh grid has none, so a single click chooses row 2
    // first.
    Click(1, 2);
    QTest::keyClick(Grid(), Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("株式会社丸三工務店"), name);
    EXPECT_EQ(2, state.SelectedRow);

    // The edit mode: the registration dialog on the row, keypad Enter too.
    QString registered;
    WhenModal(&RegistrationDialog(), [&] {
        registered = Named<qt::LabeledEdit>(RegistrationDialog(), "LabeledEdit1")->text();
        RegistrationDialog().reject();
    });
    // Showing a window that is already visible does nothing in Qt, so it is hidden first to make
    // the switch to edit mode a real opening.
    RecipientWindow().hide();
    ShowMaster(false);
    Click(0, 3);
    // Qt reports the keypad key as Key_Enter and the main one as Key_Return, so each needs its own
    // check.
    QTest::keyClick(Grid(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QStringLiteral("みどり農園"), registered);
    EXPECT_EQ(0u, dialogs.messages.size());
}

}  // namespace
}  // namespace orvik
