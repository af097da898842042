#pragma once
// The transfer entry dialog: takes the amount of one transfer to the selected payee, shows the net
// amount and fee, and appends the transfer to the list.
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <functional>

#include "qt/Widgets.h"

namespace orvik {

struct AppState;
class Dialogs;

class TransferEntryDialog : public QDialog {
    Q_OBJECT
public:
    TransferEntryDialog(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    // What this dialog tells the other windows, at event time.
    struct Links {
        // A transfer was added to the list.
        std::function<void()> transferAdded;
    };
    void SetLinks(Links links) { links_ = std::move(links); }

    orvik::qt::LabeledEdit* LabeledEdit1;  // company name, read-only
    orvik::qt::LabeledEdit* LabeledEdit2;  // amount
    QComboBox* ComboBox1;                  // fee bearer
    QGroupBox* GroupBox1;
    orvik::qt::LabeledEdit* LabeledEdit3;  // net amount, read-only
    orvik::qt::LabeledEdit* LabeledEdit4;  // fee, read-only
    QPushButton* Button1;                  // "追加"
    QPushButton* Button2;                  // "閉じる"
    orvik::qt::StatusBar* StatusBar1;

    // Prepares the dialog for the selected row and shows it modally. Throws ConvertError (and
    // does not show the dialog) when a fee text of the payee's class is not a whole number.
    void OpenTransferEntry();

    void LabeledEdit2KeyDown();  // Enter in the amount box: confirm the amount
    void Button1Click();         // add the transfer
    void Button2Click();         // close

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bearer box's choice: 0, 1, 2, or -1 when its text is none of the items.
    int Bearer() const;

    AppState& state_;
    Dialogs& dialogs_;
    Links links_;
};

}  // namespace orvik
