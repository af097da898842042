#pragma once
// The transfer entry dialog: takes the amount of one transfer to the selected payee, shows the net
// amount and fee, and appends the transfer to the list.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "core/transfer/EntryCommands.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"

namespace orvik {

struct AppState;
class Dialogs;

class TransferEntryDialog : public QDialog {
    Q_OBJECT
public:
    TransferEntryDialog(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    // Prepares the dialog for the selected row and shows it modally. Throws ConvertError (and
    // does not show the dialog) when a fee text of the payee's class is not a whole number.
    void OpenTransferEntry();

    // Opens the dialog on the list's transfer at index (from 0) with its amount and bearer; 追加
    // puts the confirmed figures into that transfer in its place. Throws as OpenTransferEntry.
    void OpenTransferCorrection(int index);

    // Enter in the 金額 box with Shift or Ctrl, or while 追加 is disabled: confirm the amount.
    void LabeledEdit2KeyDown();
    // The 追加 button, or Enter alone in the 金額 box while it is enabled: add the transfer.
    void Button1Click();
    // The 閉じる button: close.
    void Button2Click();

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Empties the net amount and fee and disables 追加 until an amount is confirmed again.
    void ClearFigures();
    // The bearer box's choice: 0, 1, 2, or -1 when its text is none of the items.
    int Bearer() const;

    AppState& state_;
    Dialogs& dialogs_;
    // The figures the boxes show after the last confirmed amount: what 追加 hands the list.
    EntryFigures shown_;
    // The list index of the transfer being corrected, -1 while adding.
    int correcting_ = -1;
    // The controls the dialog reads or writes, each with its layout name as its object name.
    qt::LabeledEdit* companyNameEdit_;  // LabeledEdit1, read-only
    qt::LabeledEdit* amountEdit_;       // LabeledEdit2
    QComboBox* bearerBox_;              // ComboBox1, who bears the fee
    qt::LabeledEdit* netAmountEdit_;    // LabeledEdit3, read-only
    qt::LabeledEdit* feeEdit_;          // LabeledEdit4, read-only
    QPushButton* addButton_;            // Button1, "追加"
    qt::StatusBar* statusBar_;          // StatusBar1
};

}  // namespace orvik
