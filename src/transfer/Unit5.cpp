/*
 * Builds the dialog for adding a transfer: the company and amount fields stand on the dialog
 * itself, the transfer's details in a group box, with two buttons and a three-panel status bar.
 */
#include "transfer/Unit5.h"

#include "app/AppState.h"
#include "app/Forms.h"
#include "platform/Dialogs.h"

namespace orvik {

TForm5::TForm5(AppState& state, Dialogs& dialogs, Forms& forms, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs), forms_(forms) {
    setWindowTitle(QStringLiteral("振込先追加"));
    LabeledEdit1 = new qt::LabeledEdit(QStringLiteral("会社名"), this);
    LabeledEdit2 = new qt::LabeledEdit(QStringLiteral("金額"), this);
    ComboBox1 = new QComboBox(this);
    GroupBox1 = new QGroupBox(QStringLiteral("振込み内容"), this);
    // A child of the group box, as is the next edit: both are placed relative to its corner and
    // are hidden or disabled with it.
    LabeledEdit3 = new qt::LabeledEdit(QStringLiteral("振込み金額"), GroupBox1, qt::LabeledEdit::LabelPosition::Above);
    LabeledEdit4 = new qt::LabeledEdit(QStringLiteral("手数料"), GroupBox1, qt::LabeledEdit::LabelPosition::Above);
    Button1 = new QPushButton(QStringLiteral("追加"), this);
    Button2 = new QPushButton(QStringLiteral("閉じる"), this);
    StatusBar1 = new qt::StatusBar({130, 100, 52}, this);
}

void TForm5::OpenTransferEntry() {}
void TForm5::LabeledEdit2KeyDown() {}
void TForm5::Button1Click() {}
void TForm5::Button2Click() {}
bool TForm5::eventFilter(QObject* watched, QEvent* event) { return QDialog::eventFilter(watched, event); }

}  // namespace orvik
