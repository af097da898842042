#pragma once
// The registration dialog: registers a new payee, corrects or deletes the payee of the selected row.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <functional>

#include "core/recipients/PayeeCommands.h"
#include "qt/Widgets.h"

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

    orvik::qt::LabeledEdit* LabeledEdit1;  // company name, 24 bytes
    orvik::qt::LabeledEdit* LabeledEdit2;  // furigana, 20 bytes
    orvik::qt::LabeledEdit* LabeledEdit3;  // institution, 14 bytes
    QComboBox* ComboBox1;                  // institution kind
    orvik::qt::LabeledEdit* LabeledEdit4;  // branch, 18 bytes
    QComboBox* ComboBox2;                  // account type
    orvik::qt::LabeledEdit* LabeledEdit5;  // account number, 7 bytes
    QPushButton* Button2;                  // "修正登録"
    QPushButton* Button1;                  // "新規登録"
    QPushButton* Button3;                  // "削除"
    orvik::qt::StatusBar* StatusBar1;

    // Fills the boxes and lists with a payee's fields (exact bytes) and shows the dialog.
    void EditPayee(const PayeeFields& fields);

    void Button1Click();  // register
    void Button2Click();  // modify
    void Button3Click();  // delete

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PayeeFields Fields() const;
    void Finish(DialogAfter after);

    AppState& state_;
    Dialogs& dialogs_;
    Links links_;
};

}  // namespace orvik
