#pragma once
// The Zengin export window: the transfer list as the bank's data file will carry it (codes, names,
// kana, account, amount), the rows that cannot be written with their reasons, the 依頼人コード and
// the line-end choice, the search that sets the codes of a payee or of the sender, and 保存.
// What the user sets here is kept in zengin.ini in the working folder. The window holds layout and
// wiring; what it decides is in core/zengin/ZenginCommands.
#include <QDialog>
#include <string>

#include "core/model/Table.h"
#include "core/zengin/ZenginCommands.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace orvik {

struct AppState;
class Dialogs;

namespace qt {
class LabeledEdit;
class StringGrid;
}  // namespace qt

class ZenginExportWindow : public QDialog {
    Q_OBJECT
public:
    // settingsPath: the remembered-codes file (a bare name is in the current folder).
    ZenginExportWindow(AppState& state, Dialogs& dialogs, const ZenginCodes& codes,
                       std::string settingsPath = "zengin.ini", QWidget* parent = nullptr);
    // The grid is a view of the commands' rows: it goes before the table does.
    ~ZenginExportWindow() override;

    // Handlers.
    void SaveClick();
    void SetPayeeClick();
    void SetSenderClick();
    void ClearPayeeClick();
    void ClearSenderClick();
    void CloseClick();

    const ZenginRequest& Request() const { return commands_.Request(); }
    const Table& Rows() const { return commands_.Rows(); }

protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void FillBanks();
    void FillBranches();
    void ShowCodeNames();
    // The code boxes as the grid's chosen row has them (or empty).
    void ShowCodesOfRow();
    // The codes and kana as typed.
    TypedZenginCodes TypedCodes() const;

    // The controls the window reads or writes after building them, each with its layout name as its
    // object name.
    qt::LabeledEdit* requesterCodeEdit_ = nullptr;  // RequesterCode, "依頼人コード", 10 digits
    QCheckBox* lineEndsBox_ = nullptr;              // LineEnds, CR LF after every record
    QComboBox* transferKindBox_ = nullptr;          // TransferKind, 振込指定区分: "7 電信", "8 文書"
    QLabel* senderLine_ = nullptr;                  // SenderLine, the sender's account as written, or what is missing
    qt::StringGrid* linesGrid_ = nullptr;           // Grid, one row per transfer
    qt::LabeledEdit* bankSearchEdit_ = nullptr;     // BankSearch
    QListWidget* bankList_ = nullptr;               // BankList
    qt::LabeledEdit* branchSearchEdit_ = nullptr;   // BranchSearch
    QListWidget* branchList_ = nullptr;             // BranchList
    qt::LabeledEdit* bankCodeEdit_ = nullptr;       // BankCode, 4 digits
    qt::LabeledEdit* branchCodeEdit_ = nullptr;     // BranchCode, 3 digits
    qt::LabeledEdit* bankKanaEdit_ = nullptr;       // BankKana, half-width kana for a bank code outside the data set
    qt::LabeledEdit* branchKanaEdit_ = nullptr;     // BranchKana, the same for a branch code
    QLabel* codeNamesLabel_ = nullptr;              // CodeNames, the names of the typed codes
    QLabel* totalsLabel_ = nullptr;                 // Totals, 件数, 振込金額合計 and 手数料 of the list
    QWidget* codeGroup_ = nullptr;                  // CodeGroup, the code boxes below the grid
    QWidget* saveButton_ = nullptr;                 // SaveButton
    QWidget* closeButton_ = nullptr;                // CloseButton

    Dialogs& dialogs_;
    const ZenginCodes& codes_;
    ZenginCommands commands_;
};

// Opens the export window over `parent`. The bank and branch codes are read once per run from
// state.ZenginCodesFile (shipped with the program); when they cannot be read the error is shown and
// the codes can still be typed.
void OpenZenginExport(AppState& state, Dialogs& dialogs, QWidget* parent);

}  // namespace orvik
