// The transfer entry dialog, driven by real key events from inside its own modal loop.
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
    TransferEntryTest() {
        AddPayee("青空印刷株式会社");
        AddPayee("株式会社北斗システム");
    }
    void AddPayee(const char* name) {
        test::AppendPayee(state, {.name = name, .institution = "ひばり銀行", .kind = "銀行", .branch = "駅前支店"});
    }
    qt::StringGrid* MainGrid() { return Named<qt::StringGrid>(Main(), "StringGrid1"); }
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
        WhenModal(&EntryDialog(), [&] {
            drive();
            stillOpen = EntryDialog().isVisible();
            if (stillOpen) EntryDialog().reject();
        });
        state.SelectedRow = payeeRow;
        EntryDialog().OpenTransferEntry();
        return stillOpen;
    }
    // Types the amount into the emptied amount box and presses Enter there.
    void Confirm(const char* amount, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        LabeledEdit2()->setFocus();
        LabeledEdit2()->selectAll();
        QTest::keyClicks(LabeledEdit2(), amount);
        QTest::keyClick(LabeledEdit2(), Qt::Key_Return, modifiers);
    }
    qt::LabeledEdit* LabeledEdit2() { return Named<qt::LabeledEdit>(EntryDialog(), "LabeledEdit2"); }
    QPushButton* AddButton() { return Named<QPushButton>(EntryDialog(), "Button1"); }
    QComboBox* BearerBox() { return Named<QComboBox>(EntryDialog(), "ComboBox1"); }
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
    bool enabledAtOpening = true;
    bool enabledAfter = false;
    QWidget* focusAfter = nullptr;
    const bool stillOpen = Open(1, [&] {
        nextEntry = Named<qt::StatusBar>(EntryDialog(), "StatusBar1")->PanelText(1);
        destination = Named<qt::StatusBar>(EntryDialog(), "StatusBar1")->PanelText(2);
        enabledAtOpening = AddButton()->isEnabled();
        Confirm("10000");
        amount = Shown(2);
        net = Shown(3);
        fee = Shown(4);
        enabledAfter = AddButton()->isEnabled();
        focusAfter = EntryDialog().focusWidget();
        QTest::keyClick(EntryDialog().focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(QStringLiteral("次の追加先 = 1"), nextEntry);
    EXPECT_EQ(QStringLiteral("他行宛"), destination);
    EXPECT_FALSE(enabledAtOpening);
    EXPECT_EQ(QStringLiteral("\\10,000"), amount);
    EXPECT_EQ(QStringLiteral("\\9,580"), net);
    EXPECT_EQ(QStringLiteral("\\420"), fee);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(AddButton(), focusAfter);
    EXPECT_FALSE(stillOpen);

    ASSERT_EQ(1, state.Transfers.Count());
    const Transfer& added = state.Transfers.At(0);
    EXPECT_EQ(Sjis("青空印刷株式会社"), added.CompanyName());
    EXPECT_EQ(Sjis("ひばり銀行"), added.payee[InstitutionName]);
    EXPECT_EQ(9580, added.net);
    EXPECT_EQ(420, added.fee);
    EXPECT_EQ(10000, added.typedAmount);
    EXPECT_EQ(PayeeBears, added.bearer);
    // The grid shows the record's figures.
    EXPECT_EQ(QStringLiteral("\\9,580"), MainGrid()->Model()->index(0, AmountText).data().toString());
    EXPECT_EQ(QStringLiteral("\\420"), MainGrid()->Model()->index(0, FeeText).data().toString());
    EXPECT_EQ(QStringLiteral("\\10,000"), Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text());
    EXPECT_EQ(QStringLiteral("振込数=1"), Named<qt::StatusBar>(Main(), "StatusBar1")->PanelText(2));
    EXPECT_EQ(std::vector<std::string>({"beep"}), dialogs.events);
}

// The list's kept copy cannot be written (disk full): the transfer is added all the same, the main
// window shows it, the error box says why, and the dialog closes as after any addition.
TEST_F(TransferEntryTest, AKeptCopyThatCannotBeWrittenStillAddsAndCloses) {
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "write" ? ENOSPC : 0; });
    const bool stillOpen = Open(1, [&] {
        Confirm("10000");
        QTest::keyClick(EntryDialog().focusWidget(), Qt::Key_Return);
    });
    SetFileFaultHook(nullptr);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(1, state.Transfers.Count());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(MsgIcon::Stop, dialogs.LastMessage().icon);
    EXPECT_EQ(0u, dialogs.LastMessage().text.find("ディスクがいっぱいです")) << dialogs.LastMessage().text;
    EXPECT_EQ(QStringLiteral("\\10,000"), Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text());
    EXPECT_EQ(QStringLiteral("振込数=1"), Named<qt::StatusBar>(Main(), "StatusBar1")->PanelText(2));
    EXPECT_EQ(QStringLiteral("青空印刷株式会社"), MainGrid()->Model()->index(0, EntryCompanyName).data().toString());
}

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
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
        dialogs.messages.clear();
        QString net, fee, amount;
        bool enabled = false;
        const bool stillOpen = Open(1, [&] {
            Confirm("10000");
            LabeledEdit2()->setFocus();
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
        Confirm("419");
        amountAfterNegative = Shown(2);
        netAfterNegative = Shown(3);
        enabledAfterNegative = AddButton()->isEnabled();
        Confirm("10000");
        net = Shown(3);
        fee = Shown(4);
        enabled = AddButton()->isEnabled();
    });
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("振込み金額がマイナスになりました", dialogs.messages[0].text);
    EXPECT_EQ(QStringLiteral("\\419"), amountAfterNegative);
    EXPECT_EQ(QString(), netAfterNegative);
    EXPECT_FALSE(enabledAfterNegative);
    EXPECT_EQ(QStringLiteral("\\9,580"), net);
    EXPECT_EQ(QStringLiteral("\\420"), fee);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(0, state.Transfers.Count());
}

TEST_F(TransferEntryTest, TheHundredthIsAddedAndTheHundredAndFirstRefusedAndCloses) {
    for (int i = 1; i <= 99; ++i) AddEntry("p" + std::to_string(i));
    auto addTenThousand = [&] {
        Confirm("10000");
        QTest::keyClick(EntryDialog().focusWidget(), Qt::Key_Return);
    };
    EXPECT_FALSE(Open(1, addTenThousand));
    EXPECT_EQ(100, state.Transfers.Count());
    EXPECT_EQ(Sjis("青空印刷株式会社"), state.Transfers.At(99).CompanyName());

    QString nextEntry;
    EXPECT_FALSE(Open(2, [&] {
        nextEntry = Named<qt::StatusBar>(EntryDialog(), "StatusBar1")->PanelText(1);
        addTenThousand();
    }));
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
    EXPECT_EQ(QStringLiteral("\\9,580"), net);
    EXPECT_EQ("名前が重複していますので登録出来ませんでした", dialogs.LastMessage().text);
    EXPECT_EQ(1, state.Transfers.Count());
    EXPECT_EQ(1000, state.Transfers.At(0).net);
}

TEST_F(TransferEntryTest, TotalOfTwoEntriesOnTheMainWindow) {
    auto add = [&](const char* amount) {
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
    EXPECT_EQ(QStringLiteral("\\40,630"), Named<qt::LabeledEdit>(Main(), "LabeledEdit1")->text());
    EXPECT_EQ(QStringLiteral("振込数=2"), Named<qt::StatusBar>(Main(), "StatusBar1")->PanelText(2));
}

TEST_F(TransferEntryTest, BearerChosenAtOneOpeningStaysForTheNext) {
    EXPECT_EQ(0, BearerBox()->currentIndex());
    EXPECT_EQ(QStringList({QStringLiteral("受取人負担"), QStringLiteral("依頼人負担"), QStringLiteral("負担無し")}),
              [&] {
                  QStringList items;
                  for (int i = 0; i < BearerBox()->count(); ++i) items << BearerBox()->itemText(i);
                  return items;
              }());
    EXPECT_TRUE(Open(1, [&] { BearerBox()->setCurrentIndex(RequesterBears); }));
    int bearer = -9;
    QString net, fee;
    Open(1, [&] {
        bearer = BearerBox()->currentIndex();
        Confirm("10000");
        net = Shown(3);
        fee = Shown(4);
    });
    EXPECT_EQ(RequesterBears, bearer);
    EXPECT_EQ(QStringLiteral("\\10,000"), net);
    EXPECT_EQ(QStringLiteral("\\420"), fee);

    // A typed bearer that is none of the items chooses none: the amount stays, the lower fee.
    Open(1, [&] {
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
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(0, state.Transfers.Count());
    EXPECT_EQ(0u, dialogs.events.size());
}

TEST_F(TransferEntryTest, AmountBoxTakesNoInputMethodAndTheLayoutIsFixed) {
    TransferEntryDialog& form = EntryDialog();
    EXPECT_FALSE(LabeledEdit2()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(LabeledEdit2()->inputMethodHints() & Qt::ImhDigitsOnly);
    EXPECT_EQ(0, LabeledEdit2()->MaxBytes());
    EXPECT_TRUE(Named<qt::LabeledEdit>(form, "LabeledEdit1")->isReadOnly());
    EXPECT_TRUE(Named<qt::LabeledEdit>(form, "LabeledEdit3")->isReadOnly());
    EXPECT_TRUE(Named<qt::LabeledEdit>(form, "LabeledEdit4")->isReadOnly());
    EXPECT_TRUE(BearerBox()->isEditable());
    EXPECT_EQ(Qt::ClickFocus, BearerBox()->focusPolicy());
    EXPECT_TRUE(AddButton()->isDefault());
    EXPECT_EQ(QStringLiteral("振込先追加"), form.windowTitle());
    EXPECT_EQ(QSize(310, 141), form.size());
    EXPECT_EQ(QRect(160, 32, 133, 24), LabeledEdit2()->geometry());
    EXPECT_EQ(QRect(244, 64, 51, 25), AddButton()->geometry());
    EXPECT_EQ(QRect(0, 122, 310, 19), Named<qt::StatusBar>(form, "StatusBar1")->geometry());
    EXPECT_EQ(QStringLiteral("[ENT}で計算します。"), Named<qt::StatusBar>(form, "StatusBar1")->PanelText(0));
}

}  // namespace
}  // namespace orvik
