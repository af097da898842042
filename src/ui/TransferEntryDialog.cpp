#include "ui/TransferEntryDialog.h"

#include <QKeyEvent>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "core/model/Table.h"
#include "core/transfer/EntryCommands.h"
#include "platform/Dialogs.h"
#include "qt/ErrorReport.h"
#include "qt/Fonts.h"
#include "qt/GroupBox.h"
#include "qt/Placement.h"
#include "qt/QtText.h"

namespace orvik {

using qt::U;

TransferEntryDialog::TransferEntryDialog(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
    using Position = qt::LabeledEdit::LabelPosition;
    setWindowTitle(QStringLiteral("振込先追加"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(qt::WindowFont(12));
    // The dialog is wider than first drawn, so that every amount and fee is seen whole in its box.
    setFixedSize(310, 141);

    LabeledEdit1 = qt::MakeEdit(this, {.label = QStringLiteral("会社名"),
                                       .hint = QStringLiteral("振込先名です(変更できません)"),
                                       .x = 64,
                                       .y = 8,
                                       .width = 229,
                                       .height = 23,
                                       .textHeight = 15,
                                       .position = Position::Left});
    LabeledEdit1->setReadOnly(true);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    qt::GuardComboText(ComboBox1);
    ComboBox1->setFont(qt::WindowFont(15));
    ComboBox1->addItems({QStringLiteral("受取人負担"), QStringLiteral("依頼人負担"), QStringLiteral("負担無し")});
    ComboBox1->setToolTip(QStringLiteral("手数料の扱いを選択します"));
    ComboBox1->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    ComboBox1->setGeometry(16, 32, 105, 23);
    // Chosen once here; every opening keeps the bearer chosen last.
    ComboBox1->setCurrentIndex(PayeeBears);

    LabeledEdit2 = qt::MakeEdit(this, {.label = QStringLiteral("金額"),
                                       .hint = QStringLiteral("金額を半角数字のみで入力します"),
                                       .x = 160,
                                       .y = 32,
                                       .width = 133,
                                       .height = 24,
                                       .textHeight = 16,
                                       .position = Position::Left});
    // Half-width digits only: no input method.
    LabeledEdit2->setAttribute(Qt::WA_InputMethodEnabled, false);
    LabeledEdit2->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
    LabeledEdit2->installEventFilter(this);

    GroupBox1 = new qt::GroupBox(QStringLiteral("振込み内容"), this);
    GroupBox1->setGeometry(16, 56, 221, 57);
    LabeledEdit3 = qt::MakeEdit(GroupBox1, {.label = QStringLiteral("振込み金額"),
                                            .hint = QStringLiteral("振込み金額です(変更できません)"),
                                            .x = 8,
                                            .y = 29,
                                            .width = 125,
                                            .height = 24,
                                            .textHeight = 15,
                                            .position = Position::Above});
    LabeledEdit3->setReadOnly(true);
    LabeledEdit4 = qt::MakeEdit(GroupBox1, {.label = QStringLiteral("手数料"),
                                            .hint = QStringLiteral("振込み手数料です(変更できません)"),
                                            .x = 144,
                                            .y = 29,
                                            .width = 69,
                                            .height = 24,
                                            .textHeight = 15,
                                            .position = Position::Above});
    LabeledEdit4->setReadOnly(true);
    // Money is right-aligned.
    for (QLineEdit* money : {static_cast<QLineEdit*>(LabeledEdit2), static_cast<QLineEdit*>(LabeledEdit3),
                             static_cast<QLineEdit*>(LabeledEdit4)})
        money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Button1 = new QPushButton(QStringLiteral("追加"), this);
    Button1->setToolTip(QStringLiteral("振込先に追加します"));
    Button1->setGeometry(244, 64, 51, 25);
    Button1->setAutoDefault(true);
    Button1->setDefault(true);
    Button1->setEnabled(false);
    Button2 = new QPushButton(QStringLiteral("閉じる"), this);
    Button2->setGeometry(244, 96, 51, 25);
    Button2->setAutoDefault(true);

    StatusBar1 = new qt::StatusBar({130, 100, 10}, this);
    StatusBar1->setGeometry(0, 122, 310, 19);
    StatusBar1->SetPanelText(0, QStringLiteral("[ENT}で計算します。"));

    connect(Button1, &QPushButton::clicked, this, &TransferEntryDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TransferEntryDialog::Button2Click);
}

void TransferEntryDialog::OpenTransferEntry() {
    StatusBar1->SetPanelText(1, QStringLiteral("次の追加先 = ") + QString::number(state_.TransferCount + 1));
    LabeledEdit1->SetCp932Text(state_.RecipientMaster.Cell(CompanyName, state_.SelectedRow));
    LabeledEdit2->clear();
    LabeledEdit3->clear();
    LabeledEdit4->clear();
    Button1->setEnabled(false);
    // A fee text of the class that is not a whole number ends the opening here.
    const DestinationClass destinationClass = PrepareTransferEntry(state_);
    StatusBar1->SetPanelText(2, U(DestinationClassText(destinationClass)));
    LabeledEdit2->setFocus();
    exec();
}

int TransferEntryDialog::Bearer() const {
    // A typed text that is none of the items chooses no bearer.
    if (ComboBox1->currentIndex() >= 0 && ComboBox1->currentText() == ComboBox1->itemText(ComboBox1->currentIndex()))
        return ComboBox1->currentIndex();
    return ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly);
}

void TransferEntryDialog::LabeledEdit2KeyDown() {
    qt::RunCommand(dialogs_, [this] {
        const std::optional<Yen> amount = ReadEntryAmount(dialogs_, LabeledEdit2->Cp932Text());
        if (!amount) return;
        LabeledEdit2->SetCp932Text(CurrencyText(*amount));
        const EntryResult result = ConfirmEntryAmount(state_, dialogs_, *amount, Bearer());
        if (result.negative) {
            Button1->setEnabled(false);
            return;
        }
        LabeledEdit3->SetCp932Text(CurrencyText(result.EntryAmount));
        LabeledEdit4->SetCp932Text(CurrencyText(result.EntryFee));
        Button1->setEnabled(true);
        Button1->setFocus();
    });
}

void TransferEntryDialog::Button1Click() {
    qt::RunCommand(dialogs_, [this] {
        const AddOutcome outcome = AddTransfer(state_, dialogs_, LabeledEdit3->Cp932Text(), LabeledEdit4->Cp932Text());
        if (outcome == AddOutcome::Added) links_.transferAdded();
        if (outcome != AddOutcome::Duplicate) accept();
    });
}

void TransferEntryDialog::Button2Click() { reject(); }

void TransferEntryDialog::setVisible(bool visible) {
    // Centred on the desktop, at every opening (before the window is shown, so that it never
    // appears elsewhere first).
    if (visible && !isVisible()) qt::CentreOnDesktop(this);
    QDialog::setVisible(visible);
}

bool TransferEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabeledEdit2 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool shiftOrCtrl = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
            // Enter alone adds whenever adding is possible; otherwise Enter confirms the amount.
            if (!shiftOrCtrl && Button1->isEnabled())
                Button1->click();
            else
                LabeledEdit2KeyDown();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvik
