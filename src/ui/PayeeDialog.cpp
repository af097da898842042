#include "ui/PayeeDialog.h"

#include <QKeyEvent>

#include "core/AppState.h"
#include "core/model/CodeTables.h"
#include "core/recipients/PayeeCommands.h"
#include "platform/Dialogs.h"
#include "qt/ErrorReport.h"
#include "qt/Fonts.h"
#include "qt/Placement.h"
#include "qt/QtText.h"

namespace orvik {

namespace {

constexpr int kLabelHeight = 16;
constexpr int kBoxTextHeight = 15;
constexpr int kButtonTextHeight = 12;

QComboBox* MakeList(QWidget* parent, const QStringList& items, int x, int y, int width, int height) {
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    box->setFont(qt::WindowFont(kBoxTextHeight));
    box->addItems(items);
    box->setToolTip(QStringLiteral("プルダウンメニューで選択して下さい"));
    box->setGeometry(x, y, width, height);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint, int x, int y) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(qt::WindowFont(kButtonTextHeight));
    button->setToolTip(hint);
    button->setAutoDefault(true);
    button->setGeometry(x, y, 61, 24);
    return button;
}

}  // namespace

PayeeDialog::PayeeDialog(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("振込先登録"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(qt::WindowFont(12));
    setFixedSize(332, 171);

    LabeledEdit1 = qt::MakeEdit(this, {.label = QStringLiteral("会社名"),
                                       .hint = QStringLiteral("振込先名を入力します"),
                                       .x = 64,
                                       .y = 8,
                                       .width = 261,
                                       .height = 23,
                                       .maxBytes = 24,
                                       .textHeight = kBoxTextHeight,
                                       .labelHeight = kLabelHeight});
    LabeledEdit2 = qt::MakeEdit(this, {.label = QStringLiteral("フリガナ"),
                                       .hint = QStringLiteral("フリガナを入力します"),
                                       .x = 64,
                                       .y = 32,
                                       .width = 261,
                                       .height = 23,
                                       .maxBytes = 20,
                                       .textHeight = kBoxTextHeight,
                                       .labelHeight = kLabelHeight});
    LabeledEdit3 = qt::MakeEdit(this, {.label = QStringLiteral("振込先"),
                                       .hint = QStringLiteral("振込先銀行名を入力します"),
                                       .x = 64,
                                       .y = 56,
                                       .width = 113,
                                       .height = 23,
                                       .maxBytes = 14,
                                       .textHeight = kBoxTextHeight,
                                       .labelHeight = kLabelHeight});
    ComboBox1 = MakeList(this, qt::KindItems(), 184, 56, 73, 23);
    LabeledEdit4 = qt::MakeEdit(this, {.label = QStringLiteral("支店名"),
                                       .hint = QStringLiteral("振込先支店名を入力します"),
                                       .x = 64,
                                       .y = 80,
                                       .width = 113,
                                       .height = 23,
                                       .maxBytes = 18,
                                       .textHeight = kBoxTextHeight,
                                       .labelHeight = kLabelHeight});
    ComboBox2 = MakeList(this, qt::TypeItems(), 72, 112, 73, 23);
    LabeledEdit5 = qt::MakeEdit(this, {.label = QStringLiteral("口座番号"),
                                       .hint = QStringLiteral("振込先号座番号を入力します"),
                                       .x = 160,
                                       .y = 112,
                                       .width = 83,
                                       .height = 23,
                                       .maxBytes = 7,
                                       .textHeight = kBoxTextHeight,
                                       .labelHeight = kLabelHeight});
    // Its label stands far to the left, before the account type list, naming the whole line.
    LabeledEdit5->SetLabelSpacing(160 - 72 + 3);

    Button2 = MakeButton(this, QStringLiteral("修正登録"), QStringLiteral("現在の振込先を修正します"), 264, 60);
    Button1 = MakeButton(this, QStringLiteral("新規登録"), QStringLiteral("新規に登録します"), 264, 90);
    Button3 = MakeButton(this, QStringLiteral("削除"), QStringLiteral("削除します"), 264, 122);
    Button3->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    // Enter in a box presses "新規登録"; with the focus on a button, Enter presses that button.
    Button1->setDefault(true);

    StatusBar1 = new qt::StatusBar({332}, this);
    StatusBar1->setGeometry(0, 171 - 19, 332, 19);
    StatusBar1->SetPanelText(0, QStringLiteral("口座番号は半角数字で入力して下さい。"));

    // The lists start on the first entry ("銀行", "普通"); each opening sets them from the row.
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);

    connect(Button1, &QPushButton::clicked, this, &PayeeDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &PayeeDialog::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &PayeeDialog::Button3Click);
}

void PayeeDialog::setVisible(bool visible) {
    // Centred on the desktop, at every opening (before the window is shown, so that it never
    // appears elsewhere first).
    const bool opening = visible && !isVisible();
    if (opening) qt::CentreOnDesktop(this);
    QDialog::setVisible(visible);
    // Every opening starts at the company name, whichever box had the focus when it last closed.
    if (opening) LabeledEdit1->setFocus(Qt::OtherFocusReason);
}

void PayeeDialog::keyPressEvent(QKeyEvent* event) {
    // The dialog has no cancel button: it closes through its close box or a command.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void PayeeDialog::EditPayee(const PayeeFields& fields) {
    LabeledEdit1->SetCp932Text(fields.companyName);
    LabeledEdit2->SetCp932Text(fields.furigana);
    LabeledEdit3->SetCp932Text(fields.institutionName);
    LabeledEdit4->SetCp932Text(fields.branchName);
    LabeledEdit5->SetCp932Text(fields.accountNumber);
    ComboBox1->setCurrentIndex(fields.kindIndex);
    ComboBox2->setCurrentIndex(fields.typeIndex);
    exec();
}

PayeeFields PayeeDialog::Fields() const {
    PayeeFields fields;
    fields.companyName = LabeledEdit1->Cp932Text();
    fields.furigana = LabeledEdit2->Cp932Text();
    fields.institutionName = LabeledEdit3->Cp932Text();
    fields.branchName = LabeledEdit4->Cp932Text();
    fields.accountNumber = LabeledEdit5->Cp932Text();
    fields.kindIndex = ComboBox1->currentIndex();
    fields.typeIndex = ComboBox2->currentIndex();
    return fields;
}

void PayeeDialog::Finish(DialogAfter after) {
    links_.masterChanged();
    if (after == DialogAfter::Close) accept();
}

void PayeeDialog::Button1Click() {
    qt::RunCommand(dialogs_, [this] { Finish(RegisterPayee(state_, dialogs_, Fields())); });
}

void PayeeDialog::Button2Click() {
    qt::RunCommand(dialogs_, [this] { Finish(ModifyPayee(state_, dialogs_, Fields())); });
}

void PayeeDialog::Button3Click() {
    qt::RunCommand(dialogs_, [this] { Finish(DeletePayee(state_, dialogs_)); });
}

}  // namespace orvik
