/*
 * Builds the recipient registration dialog: labelled edits for the text fields, combo boxes
 * between them, three command buttons and a status bar of one panel.
 */
#include "recipients/Unit4.h"

#include "app/AppState.h"
#include "app/Forms.h"
#include "platform/Dialogs.h"

namespace orvik {

TForm4::TForm4(AppState& state, Dialogs& dialogs, Forms& forms, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs), forms_(forms) {
    setWindowTitle(QStringLiteral("振込先登録"));
    // Qt's default Tab order is the order of creation, so moving these lines changes it; as they
    // stand, Tab reaches Button2 before Button1.
    LabeledEdit1 = new qt::LabeledEdit(QStringLiteral("会社名"), this);
    LabeledEdit2 = new qt::LabeledEdit(QStringLiteral("フリガナ"), this);
    LabeledEdit3 = new qt::LabeledEdit(QStringLiteral("振込先"), this);
    ComboBox1 = new QComboBox(this);
    LabeledEdit4 = new qt::LabeledEdit(QStringLiteral("支店名"), this);
    ComboBox2 = new QComboBox(this);
    LabeledEdit5 = new qt::LabeledEdit(QStringLiteral("口座番号"), this);
    Button2 = new QPushButton(QStringLiteral("修正登録"), this);
    Button1 = new QPushButton(QStringLiteral("新規登録"), this);
    Button3 = new QPushButton(QStringLiteral("削除"), this);
    StatusBar1 = new qt::StatusBar({332}, this);
}

void TForm4::Button1Click() {}
void TForm4::Button2Click() {}
void TForm4::Button3Click() {}

}  // namespace orvik
