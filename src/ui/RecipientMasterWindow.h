#pragma once
// The recipient master window: the grid of registered payees. In its edit mode a double-click
// opens the registration dialog on the row; in its add mode it starts a transfer to the payee.
// Enter on the grid does what a double-click on the current row does.
#include <QCheckBox>
#include <QDialog>
#include <functional>

#include "core/recipients/PayeeCommands.h"
#include "qt/widgets/StatusBar.h"
#include "qt/widgets/StringGrid.h"

namespace orvik {

struct AppState;
class Dialogs;

class RecipientMasterWindow : public QDialog {
    Q_OBJECT
public:
    RecipientMasterWindow(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);

    // What this window asks of the other windows, at event time.
    struct Links {
        // The transfer entry dialog, for the payee just picked (the state's SelectedRow).
        std::function<void()> openTransferEntry;
        // The registration dialog, loaded with a payee's fields.
        std::function<void(const PayeeFields& fields)> editPayee;
    };
    void SetLinks(Links links) { links_ = std::move(links); }

    // Panel 4: "登録数=" and the number of payees.
    void ShowMasterCount();
    // Empties panels 1, 2 and 3 (before each opening).
    void ClearHints();

    // A cell of the payee grid became current, or was clicked again.
    void StringGrid1Click();
    // A double-click on the payee grid, or Enter on a payee row.
    void StringGrid1DblClick();
    // Loads the selected row into the registration dialog and shows it.
    void OpenRegistration();
    // Checked: the add mode (a double-click starts a transfer); unchecked: the edit mode.
    void SetAddMode(bool add);
    // Shows the window modally with its hints cleared: adding, in the add mode (left again when the
    // window closes); else in the edit mode.
    void Open(bool adding);
    // A panel of the status bar.
    void SetStatus(int panel, const QString& text);

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutControls();
    MasterMode Mode() const;

    AppState& state_;
    Dialogs& dialogs_;
    Links links_;
    // The controls, each with its layout name as its object name.
    qt::StringGrid* payeeGrid_;  // StringGrid1, the registered payees
    QCheckBox* addModeBox_;      // CheckBox1, never visible: checked is the add mode, unchecked the edit mode
    qt::StatusBar* statusBar_;   // StatusBar1
};

}  // namespace orvik
