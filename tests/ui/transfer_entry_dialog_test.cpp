// The transfer entry dialog, driven by real key events from inside its own modal loop.
#include <QAction>
#include <QTest>

#include <cerrno>
#include <functional>

#include "core/model/Table.h"
#include "core/model/TransferList.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"
#include "support/Payees.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "ui/MainWindow.h"
#include "ui/RecipientMasterWindow.h"
#include "ui/TransferEntryDialog.h"

namespace orvik {
namespace {

using test::AppFixture;
using test::Named;
using test::TypeText;
using test::WhenModal;

// The sample sender banks at みなと銀行 本店; another institution costs 420 below 30,000 and 630
// from there on. Both payees bank elsewhere.
class TransferEntryTest : public AppFixture {
protected:
    // Rows 1 and 2 of the payee table come from here, so the tests pass 1 or 2 to Open; a payee
    // appended inside a test becomes row 3.
    TransferEntryTest() {
        AddPayee("青空印刷株式会社");
        AddPayee("株式会社北斗システム");
    }
    // The fixture's payees share one institution that differs from the sender's, which puts both
    // in the same fee class. Tests about another class append their own payee.
    void AddPayee(const char* name) {
        test::AppendPayee(state, {.name = name, .institution = "ひばり銀行", .kind = "銀行", .branch = "駅前支店"});
    }
    // The grid counts its heading as row 0, while its Model() starts at the first transfer: the
    // record at Transfers.At(0) is grid row 1 and model row 0.
    qt::StringGrid* MainGrid() { return Named<qt::StringGrid>(Main(), "StringGrid1"); }
    // Puts a record straight into the list without the dialog or its checks. The name must already
    // be CP932, and only the name and a net of 1000 are set, so typedAmount, fee and bearer keep
    // their defaults.
    void AddEntry(const std::string& cp932Name) {
        Transfer transfer;
        transfer.payee[CompanyName] = cp932Name;
        transfer.net = 1000;
        state.Transfers.Add(transfer);
    }
    // Opens the dialog for a payee and runs `drive` inside it; reports whether the dialog was still
    // open when `drive` had finished (it is closed then so that the test goes on).
    bool Open(int payeeRow, const std::function<void()>& drive) {
        bool stillOpen = false;
        // Has to be set up before the opening call below, which does not return until the dialog
        // closes; `drive` runs in between, while that call is waiting.
        WhenModal(&EntryDialog(), [&] {
            drive();
            // Read before the reject() below, which would otherwise make every run look closed.
            stillOpen = EntryDialog().isVisible();
            if (stillOpen) EntryDialog().reject();
        });
        // The dialog takes its payee from this field, so it is set before the opening.
        state.SelectedRow = payeeRow;
        EntryDialog().OpenTransferEntry();
        return stillOpen;
    }
    // Types the amount into the emptied amount box and presses Enter there.
    void Confirm(const char* amount, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        LabeledEdit2()->setFocus();
        // Selecting everything makes the first typed character replace the old text. With an empty
        // amount no key is typed and the old text stays, so Confirm("") counts on a box that is
        // already empty.
        LabeledEdit2()->selectAll();
        QTest::keyClicks(LabeledEdit2(), amount);
        // Sent to the amount box itself. After a successful calculation the focus moves on to the
        // add button, so callers that want a second Enter here must set the focus back first.
        QTest::keyClick(LabeledEdit2(), Qt::Key_Return, modifiers);
    }
    qt::LabeledEdit* LabeledEdit2() { return Named<qt::LabeledEdit>(EntryDialog(), "LabeledEdit2"); }
    QPushButton* AddButton() { return Named<QPushButton>(EntryDialog(), "Button1"); }
    QComboBox* BearerBox() { return Named<QComboBox>(EntryDialog(), "ComboBox1"); }
    // Boxes are numbered from 1 to 4: company name, typed amount, net amount, fee. The text comes
    // back as displayed, such as "\9,580" with its currency sign and comma, and is empty when the
    // figure has been cleared.
    QString Shown(int box) {
        qt::LabeledEdit* boxes[] = {Named<qt::LabeledEdit>(EntryDialog(), "LabeledEdit1"),
                                    Named<qt::LabeledEdit>(EntryDialog(), "LabeledEdit2"),
                                    Named<qt::LabeledEdit>(EntryDialog(), "LabeledEdit3"),
                                    Named<qt::LabeledEdit>(EntryDialog(), "LabeledEdit4")};
        return boxes[box - 1]->text();
    }
};

TEST_F(TransferEntryTest, FirstEnterShowsTheResultAndTheSecondAddsAndCloses) {
    QString nextEntry, destination, amount, net, fee;
    // The starting values of the two flags are the opposite of what is expected, so the checks
    // fail if the callback never runs.
    bool enabledAtOpening = true;
    bool enabledAfter = false;
    QWidget* focusAfter = nullptr;
    const bool stillOpen = Open(1, [&] {
        nextEntry = Named<qt::StatusBar>(EntryDialog(), "StatusBar1")->PanelText(1);
        destination = Named<qt::StatusBar>(EntryDialog(), "StatusBar1")->PanelText(2);
        enabledAtOpening = AddButton()->isEnabled();
        // The first Enter only calculates: the payee bears the fee, so 10,000 less 420 leaves
        // 9,580.
        Confirm("10000");
        amount = Shown(2);
        net = Shown(3);
        fee = Shown(4);
        enabledAfter = AddButton()->isEnabled();
        focusAfter = EntryDialog().focusWidget();
        // Goes to whichever widget holds the focus, as a user's key would. It adds the transfer
        // only because the first Enter moved the focus to the add button.
        QTest::keyClick(EntryDialog().focusWidget(), Qt::Key_Return);
    });
    // Panel 1 announces the position the new transfer would take, which is the current count plus
    // one.
    EXPECT_EQ(QStringLiteral("次の追加先 = 1"), nextEntry);
    EXPECT_EQ(QStringLiteral("他行宛"), destination);
    EXPECT_FALSE(enabledAtOpening);
    EXPECT_EQ(QStringLiteral("\\10,000"), amount);
    EXPECT_EQ(QStringLiteral("\\9,580"), net);
    EXPECT_EQ(QStringLiteral("\\420"), fee);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(AddButton(), focusAfter);
    // False here means the second Enter closed the dialog, not the reject() in Open.
    EXPECT_FALSE(stillOpen);

    // An ASSERT, since At(0) below needs a record to exist.
    ASSERT_EQ(1, state.Transfers.Count());
    const Transfer& added = state.Transfers.At(0);
    EXPECT_EQ(Sjis("青空印刷株式会社"), added.CompanyName());
    EXPECT_EQ(Sjis("ひばり銀行"), added.payee[InstitutionName]);
    EXPECT_EQ(9580, added.net);
    EXPECT_EQ(420, added.fee);
    // The record keeps the amount as typed beside the net and the fee, so a later correction can
    // start from it.
    EXPECT_EQ(10000, added.typedAmount);
    EXPECT_EQ(PayeeBears, added.bearer);
    // The grid shows the record's figures.
    EXPECT_EQ(QStringLiteral("\\9,580"), MainGrid()->Model()->index(0, AmountText).data().toString());
    EXPECT_EQ(QStringLiteral("\\420"), MainGrid()->Model()->index(0, FeeText).data().toString());
    // The main window's total counts net and fee together: 9,580 + 420 = 10,000.
    EXPECT_EQ(QStringLiteral("\\10,000"), Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text());
    EXPECT_EQ(QStringLiteral("振込数=1"), Named<qt::StatusBar>(Main(), "StatusBar1")->PanelText(2));
    // The whole event log is compared, so one beep is expected and no message box.
    EXPECT_EQ(std::vector<std::string>({"beep"}), dialogs.events);
}

// The list's kept copy cannot be written (disk full): the transfer is added all the same, the main
// window shows it, the error box says why, and the dialog closes as after any addition.
TEST_F(TransferEntryTest, AKeptCopyThatCannotBeWrittenStillAddsAndCloses) {
    // The hook answers for each file step: ENOSPC makes a "write" step fail, and 0 lets the other
    // steps go ahead.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "write" ? ENOSPC : 0; });
    const bool stillOpen = Open(1, [&] {
        Confirm("10000");
        QTest::keyClick(EntryDialog().focusWidget(), Qt::Key_Return);
    });
    // Removed before the checks, because a failing ASSERT leaves the test at once and would carry
    // the hook into the next one.
    SetFileFaultHook(nullptr);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(1, state.Transfers.Count());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(MsgIcon::Stop, dialogs.LastMessage().icon);
    // A find result of 0 means the message begins with this text; what follows it is left open.
    EXPECT_EQ(0u, dialogs.LastMessage().text.find("ディスクがいっぱいです")) << dialogs.LastMessage().text;
    EXPECT_EQ(QStringLiteral("\\10,000"), Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text());
    EXPECT_EQ(QStringLiteral("振込数=1"), Named<qt::StatusBar>(Main(), "StatusBar1")->PanelText(2));
    EXPECT_EQ(QStringLiteral("青空印刷株式会社"), MainGrid()->Model()->index(0, EntryCompanyName).data().toString());
}

// What is added is what the dialog shows: a change of amount or bearer after Enter clears the
// figures, 追加 waits for the next Enter, and the figures and bearer added are the new ones.
TEST_F(TransferEntryTest, OnlyTheFiguresOnShowAreAdded) {
    // Steps: "=N" types N and presses Enter; "N" only types it; "B1" chooses 依頼人負担;
    // "enter" presses Enter in the amount box; "add" clicks 追加.
    // When nothing is added the dialog stays open showing `shown` (the net amount; empty: cleared).
    const struct {
        const char* name;
        std::vector<std::string> steps;
        bool added;
        Yen typed, net, fee;
        int bearer;
        const char* shown;
    } cases[] = {
        {"new amount then Enter twice", {"=50000", "70000", "enter", "enter"}, true, 70000, 69370, 630, PayeeBears, ""},
        {"new amount then 追加", {"=50000", "70000", "add"}, false, 0, 0, 0, 0, ""},
        {"new amount then Enter once", {"=50000", "70000", "enter"}, false, 0, 0, 0, 0, "\\69,370"},
        {"new bearer then 追加", {"=50000", "B1", "add"}, false, 0, 0, 0, 0, ""},
        {"new bearer, Enter, 追加", {"=50000", "B1", "enter", "add"}, true, 50000, 50000, 630, RequesterBears, ""},
        {"confirmed then 追加", {"=29000", "add"}, true, 29000, 28580, 420, PayeeBears, ""},
    };
    // The dialog is the same object for all the cases, so whatever one case leaves behind has to
    // be reset here before the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds payee 1, and a name already in the list is refused; a record left from an
        // earlier case would make the next addition fail.
        state.Transfers.Clear();
        // The bearer choice outlives a closing. Without this, the case that chooses 依頼人負担 would
        // leave the last one with a net of 29,000 instead of 28,580.
        BearerBox()->setCurrentIndex(PayeeBears);
        // The "?" tells figures that were never read from figures that the dialog has cleared,
        // which read as empty.
        QString net = QStringLiteral("?"), fee = QStringLiteral("?");
        bool addEnabled = true;
        const bool stillOpen = Open(1, [&] {
            for (const std::string& step : c.steps) {
                if (step == "add") {
                    // click() does nothing on a disabled button. That is how "=50000", "70000",
                    // "add" ends with no transfer: typing 70000 disabled the button, and it needs
                    // another Enter.
                    AddButton()->click();
                } else if (step == "enter") {
                    // The text is left as it is. For "=50000", "70000", "enter", "enter", the
                    // first of these calculates 70,000 - 630 = 69,370 and the second adds it.
                    LabeledEdit2()->setFocus();
                    QTest::keyClick(LabeledEdit2(), Qt::Key_Return);
                } else if (step == "B1") {
                    BearerBox()->setCurrentIndex(RequesterBears);
                } else if (step[0] == '=') {
                    // Skips the "=" and passes on the digits, so "=50000" becomes
                    // Confirm("50000").
                    Confirm(step.c_str() + 1);
                } else {
                    // Types the new amount without Enter, which is the state where the figures of
                    // the earlier amount must be gone.
                    LabeledEdit2()->setFocus();
                    LabeledEdit2()->selectAll();
                    QTest::keyClicks(LabeledEdit2(), step.c_str());
                }
                // Once a step has closed the dialog there are no figures to read, so the captures
                // below are skipped and keep their starting values.
                if (!EntryDialog().isVisible()) return;
            }
            net = Shown(3);
            fee = Shown(4);
            addEnabled = AddButton()->isEnabled();
        });
        // Open reports false for a dialog that closed itself, and here that happens just when the
        // transfer was added.
        EXPECT_EQ(stillOpen, !c.added);
        if (!c.added) {
            EXPECT_EQ(0, state.Transfers.Count());
            // Nothing stale is left on show either: figures on show can be added, none else.
            EXPECT_EQ(QString::fromUtf8(c.shown), net);
            // Net, fee and button go together: both figures shown with the button enabled, or both
            // empty with it disabled.
            EXPECT_EQ(net.isEmpty(), fee.isEmpty());
            EXPECT_EQ(!net.isEmpty(), addEnabled);
            continue;
        }
        ASSERT_EQ(1, state.Transfers.Count());
        const Transfer& t = state.Transfers.At(0);
        // With 依頼人負担 the typed 50,000 stays the net and 630 comes on top; with 受取人負担 the fee is
        // taken out, as in 29,000 - 420 = 28,580.
        EXPECT_EQ(c.typed, t.typedAmount);
        EXPECT_EQ(c.net, t.net);
        EXPECT_EQ(c.fee, t.fee);
        EXPECT_EQ(c.bearer, t.bearer);
    }
}

// The status bar says which fee class applies and why.
TEST_F(TransferEntryTest, TheStatusBarSaysTheClassAndWhy) {
    // The same bank as the sender's, given as name みなと and kind 銀行, but with the branch 港南支店
    // instead of 本店. As the third payee it is row 3.
    test::AppendPayee(state, {.name = "港南商会", .institution = "みなと", .kind = "銀行", .branch = "港南支店"});
    QString reason, tip, destination;
    // One Enter calculates and leaves the dialog open, so it is Open that closes it here and the
    // result is of no interest.
    Open(3, [&] {
        Confirm("10000");
        const auto* bar = Named<qt::StatusBar>(EntryDialog(), "StatusBar1");
        // Panel 0 holds the reason only after a calculation; before that it shows the hint about
        // Enter.
        reason = bar->PanelText(0);
        destination = bar->PanelText(2);
        tip = bar->toolTip();
    });
    EXPECT_EQ(QStringLiteral("他店宛"), destination);
    EXPECT_EQ(QStringLiteral("同じ銀行の別の支店"), reason);
    // The tip joins the two panels: the class first, then the reason in full-width brackets.
    EXPECT_EQ(QStringLiteral("他店宛（同じ銀行の別の支店）"), tip);
}

// 修正 opens the dialog on the current transfer with its amount and bearer, and 追加 there puts
// the new figures into the same row; Ctrl+Up and Ctrl+Down move the current transfer and it stays
// current.
TEST_F(TransferEntryTest, ACorrectionKeepsItsRowAndMovesFollowTheKeys) {
    for (const char* name : {"甲商事", "乙商事", "丙商事"}) {
        AddEntry(Sjis(name));
        // Works on a copy that Replace puts back at the same index, since AddEntry sets neither
        // the typed amount nor the bearer. The institution is needed as well, because the fee
        // class depends on it.
        Transfer t = state.Transfers.At(state.Transfers.Count() - 1);
        t.typedAmount = 1000;
        t.bearer = NoFee;
        t.payee[InstitutionName] = Sjis("ひばり銀行");
        t.payee[InstitutionKind] = Sjis("銀行");
        state.Transfers.Replace(state.Transfers.Count() - 1, t);
    }
    // Cleared after the setup, so that finding it set later shows that the correction marked the
    // list as changed.
    state.ListUnsaved = false;
    // The arguments are column, then row. Grid row 2 is the record at index 1, 乙商事.
    MainGrid()->SetCurrentCell(0, 2);
    QString amountAtOpening, company, bearer, mainPanel;
    // Open cannot be used here because it chooses a payee and opens the dialog for a new entry;
    // this opening comes from the menu action.
    WhenModal(&EntryDialog(), [&] {
        mainPanel = Named<qt::StatusBar>(Main(), "StatusBar1")->PanelText(0);
        amountAtOpening = Shown(2);
        company = Shown(1);
        bearer = BearerBox()->currentText();
        // Starting from 負担無し, the change to 受取人負担 makes the fee come out of the amount: 50,000 -
        // 630 = 49,370.
        BearerBox()->setCurrentIndex(PayeeBears);
        Confirm("50000");
        QTest::keyClick(EntryDialog().focusWidget(), Qt::Key_Return);
        // A dialog left open would keep trigger() below from returning.
        if (EntryDialog().isVisible()) EntryDialog().reject();
    });
    // Returns after the dialog has closed, so the callback has filled the captured texts by the
    // next line.
    Main().findChild<QAction*>("Correct1")->trigger();
    EXPECT_EQ(QStringLiteral("\\1,000"), amountAtOpening);
    EXPECT_EQ(QStringLiteral("乙商事"), company);
    EXPECT_EQ(QStringLiteral("乙商事"), mainPanel);
    EXPECT_EQ(QStringLiteral("負担無し"), bearer);
    // Still three: the record was replaced, not appended, and its own name did not count as a
    // duplicate.
    ASSERT_EQ(3, state.Transfers.Count());
    EXPECT_EQ(Sjis("乙商事"), state.Transfers.At(1).CompanyName());
    EXPECT_EQ(50000, state.Transfers.At(1).typedAmount);
    EXPECT_EQ(49370, state.Transfers.At(1).net);
    EXPECT_EQ(630, state.Transfers.At(1).fee);
    EXPECT_TRUE(state.ListUnsaved);
    EXPECT_EQ(QStringLiteral("\\49,370"), MainGrid()->Model()->index(1, AmountText).data().toString());

    // The dialog had the focus until now; the main window has to be active again before the grid
    // can take it.
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    MainGrid()->setFocus();
    // 乙商事 moves from index 1 to index 0, and the current row follows it from 2 to 1.
    QTest::keyClick(MainGrid(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Sjis("乙商事"), state.Transfers.At(0).CompanyName());
    EXPECT_EQ(1, MainGrid()->Row());
    // From 乙甲丙 the first Down gives 甲乙丙 and the second 甲丙乙; the third finds 乙商事 in the last place.
    QTest::keyClick(MainGrid(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(MainGrid(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(MainGrid(), Qt::Key_Down, Qt::ControlModifier);  // at the bottom: no change
    EXPECT_EQ(3, MainGrid()->Row());
    std::vector<std::string> order;
    for (const Transfer& t : state.Transfers.Records()) order.push_back(t.CompanyName());
    EXPECT_EQ(order, (std::vector<std::string>{Sjis("甲商事"), Sjis("丙商事"), Sjis("乙商事")}));
    EXPECT_EQ(QStringLiteral("乙商事"), MainGrid()->Model()->index(2, EntryCompanyName).data().toString());
}

// The focus is put back in the amount box after the calculation, and the keypad's Enter is used,
// which Qt reports as Key_Enter instead of Key_Return. With the figures still valid, it adds as
// the button would.
TEST_F(TransferEntryTest, EnterInTheAmountBoxAddsOnceAddingIsPossible) {
    const bool stillOpen = Open(1, [&] {
        Confirm("10000");
        LabeledEdit2()->setFocus();
        QTest::keyClick(LabeledEdit2(), Qt::Key_Enter, Qt::KeypadModifier);
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(1, state.Transfers.Count());
    EXPECT_EQ(0u, dialogs.messages.size());
}

// The box's own money text after a confirmation reads back as the same amount.
TEST_F(TransferEntryTest, ShiftOrCtrlEnterReachesTheAmountBoxAndReadsItsCurrencyTextBack) {
    // With either modifier Enter calculates again and does not add, unlike the plain key. The list
    // therefore stays empty and the second round can use the same payee.
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
        dialogs.messages.clear();
        QString net, fee, amount;
        bool enabled = false;
        const bool stillOpen = Open(1, [&] {
            Confirm("10000");
            LabeledEdit2()->setFocus();
            // By now the box holds "\10,000" instead of the typed digits, so this Enter has to
            // read the currency sign and the comma.
            QTest::keyClick(LabeledEdit2(), Qt::Key_Return, modifier);
            amount = Shown(2);
            net = Shown(3);
            fee = Shown(4);
            enabled = AddButton()->isEnabled();
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(0u, dialogs.messages.size());
        EXPECT_EQ(QStringLiteral("\\10,000"), amount);
        EXPECT_EQ(QStringLiteral("\\9,580"), net);
        EXPECT_EQ(QStringLiteral("\\420"), fee);
        EXPECT_TRUE(enabled);
        EXPECT_EQ(0, state.Transfers.Count());
    }
}

TEST_F(TransferEntryTest, EmptyAmountGivesTheConversionMessage) {
    bool enabled = true;
    const bool stillOpen = Open(1, [&] {
        // The box is empty at the opening, so this presses Enter with no text in it; the message
        // quotes that text between its two marks.
        Confirm("");
        enabled = AddButton()->isEnabled();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(enabled);
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("EConvertError\n'' は整数ではありません", dialogs.LastMessage().text);
}

TEST_F(TransferEntryTest, NegativeOutcomeThenAValidAmount) {
    QString netAfterNegative = QStringLiteral("?");
    QString amountAfterNegative;
    bool enabledAfterNegative = true;
    QString net, fee;
    bool enabled = false;
    Open(1, [&] {
        // One below the fee: 419 - 420 = -1, the largest amount that still gives a negative result
        // here.
        Confirm("419");
        amountAfterNegative = Shown(2);
        netAfterNegative = Shown(3);
        enabledAfterNegative = AddButton()->isEnabled();
        // The refusal must leave the dialog usable, so a valid amount follows in the same opening.
        Confirm("10000");
        net = Shown(3);
        fee = Shown(4);
        enabled = AddButton()->isEnabled();
    });
    // One message for two calculations: the valid amount raised none.
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("振込み金額がマイナスになりました", dialogs.messages[0].text);
    // The refused amount is still formatted as money, while net and fee are cleared and adding
    // stays disabled.
    EXPECT_EQ(QStringLiteral("\\419"), amountAfterNegative);
    EXPECT_EQ(QString(), netAfterNegative);
    EXPECT_FALSE(enabledAfterNegative);
    EXPECT_EQ(QStringLiteral("\\9,580"), net);
    EXPECT_EQ(QStringLiteral("\\420"), fee);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(0, state.Transfers.Count());
}

TEST_F(TransferEntryTest, TheHundredthIsAddedAndTheHundredAndFirstRefusedAndCloses) {
    // The names p1 to p99 all differ, which leaves room for one more transfer.
    for (int i = 1; i <= 99; ++i) AddEntry("p" + std::to_string(i));
    auto addTenThousand = [&] {
        Confirm("10000");
        QTest::keyClick(EntryDialog().focusWidget(), Qt::Key_Return);
    };
    // The count goes from 99 to 100 and the dialog closes after the addition.
    EXPECT_FALSE(Open(1, addTenThousand));
    EXPECT_EQ(100, state.Transfers.Count());
    EXPECT_EQ(Sjis("青空印刷株式会社"), state.Transfers.At(99).CompanyName());

    QString nextEntry;
    // Payee 2, because payee 1 is in the list by now and could be refused for its name instead of
    // the limit. This refusal closes the dialog too, whereas a duplicate name leaves it open.
    EXPECT_FALSE(Open(2, [&] {
        nextEntry = Named<qt::StatusBar>(EntryDialog(), "StatusBar1")->PanelText(1);
        addTenThousand();
    }));
    // The panel shows count plus one even when the list is full; the limit is applied when adding.
    EXPECT_EQ(QStringLiteral("次の追加先 = 101"), nextEntry);
    EXPECT_EQ("データが１００個を超えました。", dialogs.LastMessage().text);
    EXPECT_EQ(MsgIcon::Warning, dialogs.LastMessage().icon);
    EXPECT_EQ(100, state.Transfers.Count());
}

TEST_F(TransferEntryTest, PayeeAlreadyInTheListIsRefusedAndTheDialogStaysOpen) {
    AddEntry(Sjis("青空印刷株式会社"));
    QString net;
    const bool stillOpen = Open(1, [&] {
        Confirm("10000");
        QTest::keyClick(EntryDialog().focusWidget(), Qt::Key_Return);
        net = Shown(3);
    });
    EXPECT_TRUE(stillOpen);
    // The refusal does not clear the figures, so they are still on show.
    EXPECT_EQ(QStringLiteral("\\9,580"), net);
    EXPECT_EQ("名前が重複していますので追加出来ませんでした", dialogs.LastMessage().text);
    EXPECT_EQ(1, state.Transfers.Count());
    // The 1000 comes from AddEntry; the record in the list has not been overwritten by the refused
    // 9,580.
    EXPECT_EQ(1000, state.Transfers.At(0).net);
}

TEST_F(TransferEntryTest, TotalOfTwoEntriesOnTheMainWindow) {
    auto add = [&](const char* amount) {
        // The amount is captured by value because the returned callback runs after this outer
        // lambda has ended.
        return [this, amount] {
            Confirm(amount);
            QTest::keyClick(EntryDialog().focusWidget(), Qt::Key_Return);
        };
    };
    Open(1, add("10000"));  // 9,580 and 420
    Open(2, add("30630"));  // 30,000 and 630
    EXPECT_EQ(2, state.Transfers.Count());
    EXPECT_EQ(30000, state.Transfers.At(1).net);
    EXPECT_EQ(630, state.Transfers.At(1).fee);
    EXPECT_EQ(QStringLiteral("\\30,000"), MainGrid()->Model()->index(1, AmountText).data().toString());
    EXPECT_EQ(QStringLiteral("\\630"), MainGrid()->Model()->index(1, FeeText).data().toString());
    // 9,580 + 420 + 30,000 + 630 = 40,630, the sum of nets and fees over both transfers.
    EXPECT_EQ(QStringLiteral("\\40,630"), Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text());
    EXPECT_EQ(QStringLiteral("振込数=2"), Named<qt::StatusBar>(Main(), "StatusBar1")->PanelText(2));
}

TEST_F(TransferEntryTest, BearerChosenAtOneOpeningStaysForTheNext) {
    EXPECT_EQ(0, BearerBox()->currentIndex());
    // The order of the items matters: the index in the box is used directly as the bearer value,
    // as with PayeeBears and RequesterBears.
    EXPECT_EQ(QStringList({QStringLiteral("受取人負担"), QStringLiteral("依頼人負担"), QStringLiteral("負担無し")}),
              [&] {
                  QStringList items;
                  for (int i = 0; i < BearerBox()->count(); ++i) items << BearerBox()->itemText(i);
                  return items;
              }());
    // Open rejects the dialog here, so the choice survives a cancelled entry as well.
    EXPECT_TRUE(Open(1, [&] { BearerBox()->setCurrentIndex(RequesterBears); }));
    // A value that is no index at all, not even the -1 that Qt gives for no selection.
    int bearer = -9;
    QString net, fee;
    Open(1, [&] {
        bearer = BearerBox()->currentIndex();
        Confirm("10000");
        net = Shown(3);
        fee = Shown(4);
    });
    EXPECT_EQ(RequesterBears, bearer);
    // The requester pays the fee on top, so the net stays at the typed 10,000.
    EXPECT_EQ(QStringLiteral("\\10,000"), net);
    EXPECT_EQ(QStringLiteral("\\420"), fee);

    // A typed bearer that is none of the items chooses none: the amount stays, the lower fee.
    Open(1, [&] {
        // Possible because the box is editable. At 50,000 a chosen bearer would give a fee of 630,
        // so the 420 below shows that none was taken.
        BearerBox()->setEditText(QStringLiteral("未定"));
        Confirm("50000");
        net = Shown(3);
        fee = Shown(4);
    });
    EXPECT_EQ(QStringLiteral("\\50,000"), net);
    EXPECT_EQ(QStringLiteral("\\420"), fee);
}

TEST_F(TransferEntryTest, EscapeClosesWithoutAdding) {
    const bool stillOpen = Open(1, [&] {
        Confirm("10000");
        QTest::keyClick(LabeledEdit2(), Qt::Key_Escape);
    });
    // Closed by Escape itself, before Open would have done it.
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(0, state.Transfers.Count());
    // No beep either, so the calculation alone makes no sound.
    EXPECT_EQ(0u, dialogs.events.size());
}

TEST_F(TransferEntryTest, AmountBoxTakesNoInputMethodAndTheLayoutIsFixed) {
    TransferEntryDialog& form = EntryDialog();
    // Digits typed here reach the box directly, without passing through Japanese input
    // composition.
    EXPECT_FALSE(LabeledEdit2()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(LabeledEdit2()->inputMethodHints() & Qt::ImhDigitsOnly);
    EXPECT_EQ(0, LabeledEdit2()->MaxBytes());
    EXPECT_TRUE(Named<qt::LabeledEdit>(form, "LabeledEdit1")->isReadOnly());
    EXPECT_TRUE(Named<qt::LabeledEdit>(form, "LabeledEdit3")->isReadOnly());
    EXPECT_TRUE(Named<qt::LabeledEdit>(form, "LabeledEdit4")->isReadOnly());
    EXPECT_TRUE(BearerBox()->isEditable());
    // Tab passes over the bearer box; it takes the focus by a click.
    EXPECT_EQ(Qt::ClickFocus, BearerBox()->focusPolicy());
    // A default button answers Enter pressed elsewhere in a dialog, so the amount box's own
    // handling of the key has to work alongside it.
    EXPECT_TRUE(AddButton()->isDefault());
    EXPECT_EQ(QStringLiteral("振込先追加"), form.windowTitle());
    EXPECT_EQ(QSize(310, 141), form.size());
    EXPECT_EQ(QRect(160, 32, 133, 24), LabeledEdit2()->geometry());
    EXPECT_EQ(QRect(244, 64, 51, 25), AddButton()->geometry());
    // The bar fills the bottom edge: 122 + 19 gives the dialog's height of 141.
    EXPECT_EQ(QRect(0, 122, 310, 19), Named<qt::StatusBar>(form, "StatusBar1")->geometry());
    EXPECT_EQ(QStringLiteral("[ENT}で計算します。"), Named<qt::StatusBar>(form, "StatusBar1")->PanelText(0));
}

}  // namespace
}  // namespace orvik
