#pragma once
// The registration dialog: registers a new payee, corrects or deletes the payee of the selected row.
#include <QComboBox>
#include <QDialog>
#include <functional>

#include "core/recipients/PayeeCommands.h"
#include "qt/widgets/LabeledEdit.h"

class QLabel;

namespace orvik::qt {
class BankBranchPicker;
}

namespace orvik {

struct AppState;
class Dialogs;

class PayeeDialog : public QDialog {
    Q_OBJECT
public:
    PayeeDialog(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    // What this dialog tells the other windows, at event time.
    struct Links {
        // The recipient master changed (a payee registered, changed or deleted).
        std::function<void()> masterChanged;
    };
    void SetLinks(Links links) { links_ = std::move(links); }

    // Fills the boxes and lists with a payee's fields (exact bytes) and shows the dialog.
    void EditPayee(const PayeeFields& fields);

    void Button1Click();  // the 新規登録 button (the default button): register
    void Button2Click();  // the 修正登録 button: modify
    void Button3Click();  // the 削除 button: delete

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PayeeFields Fields() const;
    void Finish(DialogAfter after);

    AppState& state_;
    Dialogs& dialogs_;
    Links links_;
    // The payee's fields, each control with its layout name as its object name.
    qt::LabeledEdit* companyNameEdit_;    // LabeledEdit1, 24 bytes
    qt::LabeledEdit* furiganaEdit_;       // LabeledEdit2, 20 bytes
    qt::LabeledEdit* institutionEdit_;    // LabeledEdit3, 14 bytes
    QComboBox* kindList_;                 // ComboBox1, institution kind
    qt::LabeledEdit* branchEdit_;         // LabeledEdit4, 18 bytes
    QComboBox* accountTypeList_;          // ComboBox2
    qt::LabeledEdit* accountNumberEdit_;  // LabeledEdit5, 7 bytes
    QLabel* bankNote_;                    // BankNote, the codes of the bank and branch, or what is not found
    qt::BankBranchPicker* picker_;        // the banks and branches of the code data set offered while typing
};

}  // namespace orvik
