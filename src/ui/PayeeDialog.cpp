// The registration dialog 振込先登録: the payee's boxes and lists and the register, modify and delete
// buttons.
#include "ui/PayeeDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/AppState.h"
#include "core/app/RunCommand.h"
#include "core/model/CodeTables.h"
#include "core/recipients/PayeeCommands.h"
#include "core/zengin/ZenginCommands.h"
#include "platform/Dialogs.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/Placement.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/BankBranchPicker.h"
#include "qt/widgets/StatusBar.h"

namespace orvik {

namespace {

constexpr int kLabelHeight = 16;
constexpr int kBoxTextHeight = 15;
constexpr int kButtonTextHeight = 12;
// The note of the bank's and branch's codes, two lines above the status bar.
constexpr int kNoteTop = 148;
// The note ends at 148 + 30 = 178, and the status bar starts at 203 - 19 = 184, which leaves 6
// pixels between them. Because the window height is derived from this value, a taller note pushes
// the status bar down instead of running under it.
constexpr int kNoteHeight = 30;
constexpr int kClientHeight = 171 + kNoteHeight + 2;

// The parent owns the box and deletes it. The box is not editable, so its whole value is the
// current index, and the order of the items is what gives an index its meaning.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items, int x, int y, int width, int height) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    box->setFont(qt::WindowFont(kBoxTextHeight));
    box->addItems(items);
    box->setToolTip(QStringLiteral("プルダウンメニューで選択して下さい"));
    box->setGeometry(x, y, width, height);
    return box;
}

// Auto-default lets Enter press the button that has the focus instead of the dialog's default one.
// The caller connects the click, and the parent owns the button.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint, int x, int y) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(qt::WindowFont(kButtonTextHeight));
    button->setToolTip(hint);
    button->setAutoDefault(true);
    button->setGeometry(x, y, 61, 24);
    return button;
}

}  // namespace

// The controls are created in their tab order, since no explicit order is set: moving a creation
// block changes where Tab goes. The control pointers have no initial values in the class, so each
// must be assigned here before anything uses it.
PayeeDialog::PayeeDialog(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("振込先登録"));
    // CustomizeWindowHint drops the default title bar decorations, so just those named here
    // appear; there are no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(qt::WindowFont(12));
    // Every control has fixed coordinates and no layout moves them, so the size is fixed too.
    setFixedSize(332, kClientHeight);

    // The limit is in bytes, not characters: a full-width character takes two bytes in CP932, so
    // 24 bytes hold 12 of them.
    companyNameEdit_ = qt::MakeEdit(this, {.name = "LabeledEdit1",
                                           .label = QStringLiteral("会社名"),
                                           .hint = QStringLiteral("振込先名を入力します"),
                                           .x = 64,
                                           .y = 8,
                                           .width = 261,
                                           .height = 23,
                                           .maxBytes = 24,
                                           .textHeight = kBoxTextHeight,
                                           .labelHeight = kLabelHeight});
    furiganaEdit_ = qt::MakeEdit(this, {.name = "LabeledEdit2",
                                        .label = QStringLiteral("フリガナ"),
                                        .hint = QStringLiteral("フリガナを入力します"),
                                        .x = 64,
                                        .y = 32,
                                        .width = 261,
                                        .height = 23,
                                        .maxBytes = 20,
                                        .textHeight = kBoxTextHeight,
                                        .labelHeight = kLabelHeight});
    institutionEdit_ = qt::MakeEdit(this, {.name = "LabeledEdit3",
                                           .label = QStringLiteral("振込先"),
                                           .hint = QStringLiteral("振込先銀行名を入力します"),
                                           .x = 64,
                                           .y = 56,
                                           .width = 113,
                                           .height = 23,
                                           .maxBytes = 14,
                                           .textHeight = kBoxTextHeight,
                                           .labelHeight = kLabelHeight});
    kindList_ = MakeList(this, "ComboBox1", qt::KindItems(), 184, 56, 73, 23);
    branchEdit_ = qt::MakeEdit(this, {.name = "LabeledEdit4",
                                      .label = QStringLiteral("支店名"),
                                      .hint = QStringLiteral("振込先支店名を入力します"),
                                      .x = 64,
                                      .y = 80,
                                      .width = 113,
                                      .height = 23,
                                      .maxBytes = 18,
                                      .textHeight = kBoxTextHeight,
                                      .labelHeight = kLabelHeight});
    accountTypeList_ = MakeList(this, "ComboBox2", qt::TypeItems(), 72, 112, 73, 23);
    // The label spacing set below repeats this x: 160 - 72 + 3 = 91 puts the label 3 pixels left
    // of the account type list at 72. Moving either control means changing that sum as well.
    accountNumberEdit_ = qt::MakeEdit(this, {.name = "LabeledEdit5",
                                             .label = QStringLiteral("口座番号"),
                                             .hint = QStringLiteral("振込先号座番号を入力します"),
                                             .x = 160,
                                             .y = 112,
                                             .width = 83,
                                             .height = 23,
                                             .maxBytes = 7,
                                             .textHeight = kBoxTextHeight,
                                             .labelHeight = kLabelHeight});
    // Its label stands far to the left, before the account type list, naming the whole line.
    accountNumberEdit_->SetLabelSpacing(160 - 72 + 3);

    QPushButton* modifyButton =
        MakeButton(this, "Button2", QStringLiteral("修正登録"), QStringLiteral("現在の振込先を修正します"), 264, 60);
    QPushButton* registerButton =
        MakeButton(this, "Button1", QStringLiteral("新規登録"), QStringLiteral("新規に登録します"), 264, 90);
    QPushButton* deleteButton =
        MakeButton(this, "Button3", QStringLiteral("削除"), QStringLiteral("削除します"), 264, 122);
    deleteButton->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    // Enter in a box presses "新規登録"; with the focus on a button, Enter presses that button.
    registerButton->setDefault(true);

    // A single panel as wide as the window.
    auto* statusBar = new qt::StatusBar({332}, this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setGeometry(0, kClientHeight - 19, 332, 19);
    statusBar->SetPanelText(0, QStringLiteral("口座番号は半角数字で入力して下さい。"));

    bankNote_ = new QLabel(this);
    bankNote_->setObjectName(QStringLiteral("BankNote"));
    bankNote_->setFont(qt::WindowFont(kButtonTextHeight));
    bankNote_->setGeometry(8, kNoteTop, 316, kNoteHeight);
    bankNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picker takes the pointers of the two boxes, the kind list and the note, so it must be
    // built after all four. It gets a function rather than the code table itself, so the table is
    // looked up when the picker asks for it; the function uses state_ and dialogs_, which must
    // outlive the dialog.
    picker_ = new qt::BankBranchPicker(
        [this]() -> const ZenginCodes& { return ShippedZenginCodes(state_.ZenginCodesFile, dialogs_); },
        institutionEdit_, kindList_, branchEdit_, bankNote_);

    // The lists start on the first entry ("銀行", "普通"); each opening sets them from the row.
    kindList_->setCurrentIndex(0);
    accountTypeList_->setCurrentIndex(0);

    connect(registerButton, &QPushButton::clicked, this, &PayeeDialog::Button1Click);
    connect(modifyButton, &QPushButton::clicked, this, &PayeeDialog::Button2Click);
    connect(deleteButton, &QPushButton::clicked, this, &PayeeDialog::Button3Click);
}

// exec() shows the dialog and accept() hides it through this override, so both opening and closing
// pass here. A call with true on a dialog that is already visible neither moves it nor takes the
// focus.
void PayeeDialog::setVisible(bool visible) {
    // Centred on the desktop, at every opening (before the window is shown, so that it never
    // appears elsewhere first).
    const bool opening = visible && !isVisible();
    if (opening) qt::CentreOnDesktop(this);
    // isVisible() turns true in this call, which is why opening is worked out before it and kept
    // for the focus step after it.
    QDialog::setVisible(visible);
    // Every opening starts at the company name, whichever box had the focus when it last closed.
    if (opening) companyNameEdit_->setFocus(Qt::OtherFocusReason);
}

void PayeeDialog::keyPressEvent(QKeyEvent* event) {
    // The dialog has no cancel button: it closes through its close box or a command.
    if (event->key() == Qt::Key_Escape) return;
    // The base class handles Enter by pressing the default button, so the other keys must be
    // passed on.
    QDialog::keyPressEvent(event);
}

// The texts must be CP932 bytes. The call blocks until the dialog closes and returns nothing:
// changes are made by the buttons' commands while it is open.
void PayeeDialog::EditPayee(const PayeeFields& fields) {
    companyNameEdit_->SetCp932Text(fields.companyName);
    furiganaEdit_->SetCp932Text(fields.furigana);
    institutionEdit_->SetCp932Text(fields.institutionName);
    branchEdit_->SetCp932Text(fields.branchName);
    accountNumberEdit_->SetCp932Text(fields.accountNumber);
    // Both indexes count from 0 in the order of the lists' items: kindIndex 0 shows "銀行" and
    // typeIndex 0 shows "普通". Fields() reads them back the same way.
    kindList_->setCurrentIndex(fields.kindIndex);
    accountTypeList_->setCurrentIndex(fields.typeIndex);
    // The result is not used, as closing through the close box runs no command and needs no
    // undoing.
    exec();
}

// Takes the controls as they stand at the click, with no checks or trimming here. An index is -1
// if its list has no current entry.
PayeeFields PayeeDialog::Fields() const {
    PayeeFields fields;
    fields.companyName = companyNameEdit_->Cp932Text();
    fields.furigana = furiganaEdit_->Cp932Text();
    fields.institutionName = institutionEdit_->Cp932Text();
    fields.branchName = branchEdit_->Cp932Text();
    fields.accountNumber = accountNumberEdit_->Cp932Text();
    fields.kindIndex = kindList_->currentIndex();
    fields.typeIndex = accountTypeList_->currentIndex();
    return fields;
}

// Runs after each command that returns, even when the dialog stays open. SetLinks must have been
// called before, since calling an empty std::function throws.
void PayeeDialog::Finish(DialogAfter after) {
    links_.masterChanged();
    // Ends the exec() in EditPayee; any other value leaves the dialog open with its boxes as they
    // are.
    if (after == DialogAfter::Close) accept();
}

// Inside RunCommand the fields are read first, then the command runs, then Finish gets its answer.
// If the command throws, Finish is skipped: the master window is not told and the dialog stays
// open.
void PayeeDialog::Button1Click() {
    RunCommand(dialogs_, [this] { Finish(RegisterPayee(state_, dialogs_, Fields())); });
}

void PayeeDialog::Button2Click() {
    // No row is passed, so the payee to change is known from state_ alone.
    RunCommand(dialogs_, [this] { Finish(ModifyPayee(state_, dialogs_, Fields())); });
}

void PayeeDialog::Button3Click() {
    // The boxes are not read: edits typed before the click have no effect on the deletion.
    RunCommand(dialogs_, [this] { Finish(DeletePayee(state_, dialogs_)); });
}

}  // namespace orvik
