#pragma once
// The Zengin export window: the transfer list as the bank's data file will carry it (codes, names,
// kana, account, amount), the rows that cannot be written with their reasons, the 依頼人コード and
// the line-end choice, the search that sets the codes of a payee or of the sender, and 保存.
// What the user sets here is kept in zengin.ini in the working folder.
#include <QDialog>
#include <optional>
#include <string>

#include "core/model/Table.h"
#include "core/zengin/ZenginExport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QGroupBox;
class QPushButton;

namespace orvik {

struct AppState;
class Dialogs;

namespace qt {
class LabeledEdit;
class StringGrid;
}  // namespace qt

class ZenginExport : public QDialog {
    Q_OBJECT
public:
    // settingsPath: the remembered-codes file (a bare name is in the current folder).
    ZenginExport(AppState& state, Dialogs& dialogs, const ZenginCodes& codes, std::string settingsPath = "zengin.ini",
                 QWidget* parent = nullptr);
    // The grid is a view of rows_: it goes before the table does.
    ~ZenginExport() override;

    // Controls.
    qt::LabeledEdit* RequesterCode = nullptr;  // "依頼人コード", 10 digits
    QCheckBox* LineEnds = nullptr;             // CR LF after every record
    QComboBox* TransferKind = nullptr;         // 振込指定区分: "7 電信", "8 文書"
    QLabel* SenderLine = nullptr;              // the sender's account as written, or what is missing
    qt::StringGrid* Grid = nullptr;            // one row per transfer
    QGroupBox* CodeGroup = nullptr;
    qt::LabeledEdit* BankSearch = nullptr;
    QListWidget* BankList = nullptr;
    qt::LabeledEdit* BranchSearch = nullptr;
    QListWidget* BranchList = nullptr;
    qt::LabeledEdit* BankCode = nullptr;       // 4 digits
    qt::LabeledEdit* BranchCode = nullptr;     // 3 digits
    qt::LabeledEdit* BankKana = nullptr;       // half-width kana for a bank code outside the data set
    qt::LabeledEdit* BranchKana = nullptr;     // the same for a branch code
    QLabel* CodeNames = nullptr;               // the names of the typed codes
    QPushButton* SetPayeeButton = nullptr;     // "選択した振込先に設定"
    QPushButton* SetSenderButton = nullptr;    // "振込元に設定"
    QPushButton* ClearPayeeButton = nullptr;   // "選択した振込先の設定を消す"
    QPushButton* ClearSenderButton = nullptr;  // "振込元の設定を消す"
    QLabel* Totals = nullptr;                  // 件数, 振込金額合計 and 手数料 of the list
    QPushButton* SaveButton = nullptr;         // "保存"
    QPushButton* CloseButton = nullptr;        // "閉じる"

    // Handlers.
    void SaveClick();
    void SetPayeeClick();
    void SetSenderClick();
    void ClearPayeeClick();
    void ClearSenderClick();
    void CloseClick();

    const ZenginRequest& Request() const { return request_; }
    const Table& Rows() const { return rows_; }

protected:
    void reject() override;

private:
    void BuildControls();
    // Works the request out again and shows it.
    void Refresh();
    void FillBanks();
    void FillBranches();
    void ShowCodeNames();
    // The typed codes, or nullopt after a warning.
    std::optional<SetCodes> TypedCodes();
    void RememberCodes(const CodeKey& key);
    void ForgetCodes(const CodeKey& key);
    void SaveSettingsIfChanged();

    AppState& state_;
    Dialogs& dialogs_;
    const ZenginCodes& codes_;
    ZenginSettings settings_;
    bool settingsChanged_ = false;
    bool settingsReadable_ = true;
    ZenginRequest request_;
    Table rows_;
};

// Opens the export window over `parent`. The bank and branch codes are read once per run from
// zengin-code.txt next to the program (the build tree) or in ../../share/orvik (installed); when
// they cannot be read the error is shown and the codes can still be typed.
void OpenZenginExport(AppState& state, Dialogs& dialogs, QWidget* parent);

}  // namespace orvik
