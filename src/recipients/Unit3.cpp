/*
 * Builds the recipient master dialog: a grid directly over the master table in the shared state,
 * and a status bar below whose last panel gives the number of entries. The grid follows the table
 * by itself, but the count is read only when ShowMasterCount runs, so it has to be called again
 * after the count changes.
 */
#include "recipients/Unit3.h"

#include <QHeaderView>

#include "app/AppState.h"
#include "app/Forms.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/QtText.h"

namespace orvik {

using qt::U;

TForm3::TForm3(AppState& state, Dialogs& dialogs, Forms& forms, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs), forms_(forms) {
    setWindowTitle(QStringLiteral("振込先マスター"));
    setFont(qt::WindowFont(12));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(890, 550);
    setMinimumSize(225, 550);
    setMaximumWidth(890);

    // Seven titles for the seven column widths below, put into row 0, which the grid's model shows
    // as its header.
    state_.RecipientMaster.SetRowCommaText(0, Sjis("会社名,フリガナ,振込先行名,行種類,支店名,口座種類,口座番号"));
    StringGrid1 = new qt::StringGrid(state_.RecipientMaster, {206, 209, 110, 62, 110, 67, 73}, this);
    StringGrid1->setFont(qt::WindowFont(16));
    StringGrid1->setGeometry(8, 8, 865, 485);
    StringGrid1->setToolTip(QStringLiteral("振込先の編集追加が出来ます"));

    CheckBox1 = new QCheckBox(this);
    CheckBox1->hide();

    StatusBar1 = new qt::StatusBar({250, 100, 200, 200, 50}, this);
    ShowMasterCount();
}

void TForm3::ShowMasterCount() {
    StatusBar1->SetPanelText(4, QStringLiteral("登録数=") + QString::number(state_.MasterCount));
}

void TForm3::ClearHints() {
    for (int panel = 1; panel <= 3; ++panel) StatusBar1->SetPanelText(panel, QString());
}

void TForm3::StringGrid1Click() {}
void TForm3::StringGrid1DblClick() {}
void TForm3::OpenRegistration() {}

}  // namespace orvik
