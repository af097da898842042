// The transfer entry dialog 振込先追加: the amount, the fee bearer, the net amount and fee worked out from
// them, and 追加.
#include "ui/TransferEntryDialog.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "core/AppState.h"
#include "core/app/RunCommand.h"
#include "core/model/Money.h"
#include "core/model/Table.h"
#include "core/transfer/EntryCommands.h"
#include "platform/Dialogs.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/Placement.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/Cp932Validator.h"
#include "qt/widgets/GroupBox.h"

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

    companyNameEdit_ = qt::MakeEdit(this, {.name = "LabeledEdit1",
                                           .label = QStringLiteral("会社名"),
                                           .hint = QStringLiteral("振込先名です(変更できません)"),
                                           .x = 64,
                                           .y = 8,
                                           .width = 229,
                                           .height = 23,
                                           .textHeight = 15,
                                           .position = Position::Left});
    companyNameEdit_->setReadOnly(true);

    bearerBox_ = new QComboBox(this);
    bearerBox_->setObjectName(QStringLiteral("ComboBox1"));
    bearerBox_->setEditable(true);
    bearerBox_->setInsertPolicy(QComboBox::NoInsert);
    qt::GuardComboText(bearerBox_);
    bearerBox_->setFont(qt::WindowFont(15));
    bearerBox_->addItems({QStringLiteral("受取人負担"), QStringLiteral("依頼人負担"), QStringLiteral("負担無し")});
    bearerBox_->setToolTip(QStringLiteral("手数料の扱いを選択します"));
    bearerBox_->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    bearerBox_->setGeometry(16, 32, 105, 23);
    // Chosen once here; every opening keeps the bearer chosen last.
    bearerBox_->setCurrentIndex(PayeeBears);

    amountEdit_ = qt::MakeEdit(this, {.name = "LabeledEdit2",
                                      .label = QStringLiteral("金額"),
                                      .hint = QStringLiteral("金額を半角数字のみで入力します"),
                                      .x = 160,
                                      .y = 32,
                                      .width = 133,
                                      .height = 24,
                                      .textHeight = 16,
                                      .position = Position::Left});
    // Half-width digits only: no input method.
    amountEdit_->setAttribute(Qt::WA_InputMethodEnabled, false);
    amountEdit_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhPreferLatin);
    amountEdit_->installEventFilter(this);

    auto* contentGroup = new qt::GroupBox(QStringLiteral("振込み内容"), this);
    contentGroup->setObjectName(QStringLiteral("GroupBox1"));
    contentGroup->setGeometry(16, 56, 221, 57);
    netAmountEdit_ = qt::MakeEdit(contentGroup, {.name = "LabeledEdit3",
                                                 .label = QStringLiteral("振込み金額"),
                                                 .hint = QStringLiteral("振込み金額です(変更できません)"),
                                                 .x = 8,
                                                 .y = 29,
                                                 .width = 125,
                                                 .height = 24,
                                                 .textHeight = 15,
                                                 .position = Position::Above});
    netAmountEdit_->setReadOnly(true);
    feeEdit_ = qt::MakeEdit(contentGroup, {.name = "LabeledEdit4",
                                           .label = QStringLiteral("手数料"),
                                           .hint = QStringLiteral("振込み手数料です(変更できません)"),
                                           .x = 144,
                                           .y = 29,
                                           .width = 69,
                                           .height = 24,
                                           .textHeight = 15,
                                           .position = Position::Above});
    feeEdit_->setReadOnly(true);
    // Money is right-aligned.
    for (QLineEdit* money : {static_cast<QLineEdit*>(amountEdit_), static_cast<QLineEdit*>(netAmountEdit_),
                             static_cast<QLineEdit*>(feeEdit_)})
        money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    addButton_ = new QPushButton(QStringLiteral("追加"), this);
    addButton_->setObjectName(QStringLiteral("Button1"));
    addButton_->setToolTip(QStringLiteral("振込先に追加します"));
    addButton_->setGeometry(244, 64, 51, 25);
    addButton_->setAutoDefault(true);
    addButton_->setDefault(true);
    addButton_->setEnabled(false);
    auto* closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setObjectName(QStringLiteral("Button2"));
    closeButton->setGeometry(244, 96, 51, 25);
    closeButton->setAutoDefault(true);

    statusBar_ = new qt::StatusBar({130, 100, 10}, this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setGeometry(0, 122, 310, 19);
    statusBar_->SetPanelText(0, QStringLiteral("[ENT}で計算します。"));

    // Figures shown for an amount or bearer that is no longer in its box are never added: any change
    // by the user clears them and 追加 waits for the next Enter.
    connect(amountEdit_, &QLineEdit::textEdited, this, &TransferEntryDialog::ClearFigures);
    connect(bearerBox_, &QComboBox::currentTextChanged, this, &TransferEntryDialog::ClearFigures);

    connect(addButton_, &QPushButton::clicked, this, &TransferEntryDialog::Button1Click);
    connect(closeButton, &QPushButton::clicked, this, &TransferEntryDialog::Button2Click);
}

void TransferEntryDialog::OpenTransferEntry() {
    correcting_ = -1;
    statusBar_->SetPanelText(1, QStringLiteral("次の追加先 = ") + QString::number(state_.Transfers.Count() + 1));
    companyNameEdit_->SetCp932Text(state_.RecipientMaster.Cell(CompanyName, state_.SelectedRow));
    amountEdit_->clear();
    ClearFigures();
    // A fee text of the class that is not a whole number ends the opening here.
    const DestinationClass destinationClass = PrepareTransferEntry(state_);
    statusBar_->SetPanelText(2, U(DestinationClassText(destinationClass)));
    statusBar_->setToolTip(U(DestinationClassText(destinationClass)) + QStringLiteral("（") + U(state_.ClassReason) +
                           QStringLiteral("）"));
    amountEdit_->setFocus();
    exec();
}

void TransferEntryDialog::OpenTransferCorrection(int index) {
    const Transfer& transfer = state_.Transfers.At(index);
    // A fee text of the class that is not a whole number ends the opening here.
    const DestinationClass destinationClass = PrepareTransferCorrection(state_, index);
    correcting_ = index;
    statusBar_->SetPanelText(1, QStringLiteral("修正する行 = ") + QString::number(index + 1));
    companyNameEdit_->SetCp932Text(transfer.CompanyName());
    amountEdit_->SetCp932Text(CurrencyText(transfer.typedAmount));
    {
        // The transfer's own bearer; a bearer typed that was none of the items shows empty.
        const QSignalBlocker quiet(bearerBox_);
        if (transfer.bearer >= 0 && transfer.bearer < bearerBox_->count())
            bearerBox_->setCurrentIndex(transfer.bearer);
        else
            bearerBox_->setEditText(QString());
    }
    ClearFigures();
    statusBar_->SetPanelText(2, U(DestinationClassText(destinationClass)));
    statusBar_->setToolTip(U(DestinationClassText(destinationClass)) + QStringLiteral("（") + U(state_.ClassReason) +
                           QStringLiteral("）"));
    amountEdit_->setFocus();
    amountEdit_->selectAll();
    exec();
}

int TransferEntryDialog::Bearer() const {
    // A typed text that is none of the items chooses no bearer.
    if (bearerBox_->currentIndex() >= 0 &&
        bearerBox_->currentText() == bearerBox_->itemText(bearerBox_->currentIndex()))
        return bearerBox_->currentIndex();
    return bearerBox_->findText(bearerBox_->currentText(), Qt::MatchExactly);
}

void TransferEntryDialog::LabeledEdit2KeyDown() {
    RunCommand(dialogs_, [this] {
        const std::optional<Yen> amount = ReadEntryAmount(dialogs_, amountEdit_->Cp932Text());
        if (!amount) return;
        amountEdit_->SetCp932Text(CurrencyText(*amount));
        const int bearer = Bearer();
        const EntryResult result = ConfirmEntryAmount(state_, dialogs_, *amount, bearer);
        if (result.negative) {
            addButton_->setEnabled(false);
            return;
        }
        shown_ = {.typedAmount = *amount, .bearer = bearer, .fee = result.EntryFee, .net = result.EntryAmount};
        netAmountEdit_->SetCp932Text(CurrencyText(shown_.net));
        feeEdit_->SetCp932Text(CurrencyText(shown_.fee));
        // The hint has done its work: the panel now says why this fee class applies.
        statusBar_->SetPanelText(0, U(state_.ClassReason));
        addButton_->setEnabled(true);
        addButton_->setFocus();
    });
}

void TransferEntryDialog::ClearFigures() {
    netAmountEdit_->clear();
    feeEdit_->clear();
    addButton_->setEnabled(false);
    shown_ = {};
    statusBar_->SetPanelText(0, QStringLiteral("[ENT}で計算します。"));
}

void TransferEntryDialog::Button1Click() {
    // Only figures on show are added (a click that comes while none are shown adds nothing).
    if (!addButton_->isEnabled()) return;
    const int before = state_.Transfers.Count();
    RunCommand(dialogs_, [this] {
        if (correcting_ >= 0) {
            const int index = correcting_;
            correcting_ = -1;
            accept();
            CorrectTransfer(state_, dialogs_, index, shown_);
            return;
        }
        if (AddTransfer(state_, dialogs_, shown_) != AddOutcome::Duplicate) accept();
    });
    // A transfer added is added, even when a listener of the list failed (the error box said so).
    if (state_.Transfers.Count() != before && isVisible()) accept();
}

void TransferEntryDialog::Button2Click() { reject(); }

void TransferEntryDialog::setVisible(bool visible) {
    // Centred on the desktop, at every opening (before the window is shown, so that it never
    // appears elsewhere first).
    if (visible && !isVisible()) qt::CentreOnDesktop(this);
    QDialog::setVisible(visible);
}

bool TransferEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == amountEdit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const bool shiftOrCtrl = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
            // Enter alone adds whenever adding is possible; otherwise Enter confirms the amount.
            if (!shiftOrCtrl && addButton_->isEnabled())
                addButton_->click();
            else
                LabeledEdit2KeyDown();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace orvik
