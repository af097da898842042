#pragma once
// SenderMasterDialog, the sender master dialog "振込元マスター": one box per line of the settings file. Every
// user edit goes straight into its line of the settings buffer; closing runs the close procedure
// (question, tests, save, reload).
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <array>

#include "core/sender/SenderChecks.h"
#include "qt/Widgets.h"

namespace orvik {

struct AppState;
class Dialogs;

// The start-up step of the sender master: offers back the copy that an unfinished save of the
// settings file left, reads the settings file into the settings buffer (the error box when it
// cannot be read) and marks the buffer unchanged.
void LoadSenderSettings(AppState& state, Dialogs& dialogs);

class SenderMasterDialog : public QDialog {
    Q_OBJECT
public:
    // LoadSettings: the dialog's creation reads the settings file first. SettingsLoaded: the file was read
    // at start, and the boxes show the settings buffer as it is.
    enum class AtCreation { LoadSettings, SettingsLoaded };
    SenderMasterDialog(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr,
                       AtCreation atCreation = AtCreation::LoadSettings);

    // Company data.
    qt::LabeledEdit* LabeledEdit1;   // 会社名, line 0
    qt::LabeledEdit* LabeledEdit2;   // フリガナ, line 1
    qt::LabeledEdit* LabeledEdit3;   // 住所, line 2
    qt::LabeledEdit* LabeledEdit4;   // area code, line 3
    qt::LabeledEdit* LabeledEdit15;  // local exchange, line 4
    qt::LabeledEdit* LabeledEdit19;  // subscriber number, line 5

    // Fee list.
    QGroupBox* GroupBox1;
    QLabel* Label1;  // 境以上の手数料
    QLabel* Label2;  // 境の金額
    QLabel* Label3;  // 境未満の手数料
    qt::LabeledEdit* LabeledEdit5;
    qt::LabeledEdit* LabeledEdit6;
    qt::LabeledEdit* LabeledEdit7;
    qt::LabeledEdit* LabeledEdit8;
    qt::LabeledEdit* LabeledEdit9;
    qt::LabeledEdit* LabeledEdit10;
    qt::LabeledEdit* LabeledEdit11;
    qt::LabeledEdit* LabeledEdit12;
    qt::LabeledEdit* LabeledEdit13;

    // Own account.
    QGroupBox* GroupBox2;
    qt::LabeledEdit* LabeledEdit14;  // 銀行名, line 15
    QComboBox* ComboBox1;            // kind, line 16
    qt::LabeledEdit* LabeledEdit16;  // 支店名, line 17
    qt::LabeledEdit* LabeledEdit17;  // 口座種類, line 18
    qt::LabeledEdit* LabeledEdit18;  // 口座番号, line 19

    // Operating environment.
    QGroupBox* GroupBox3;
    QLabel* Label4;                  // the note that negative values may be entered
    qt::LabeledEdit* LabeledEdit20;  // 年の加算値, line 20
    qt::LabeledEdit* LabeledEdit21;  // 印字位置調整Ｘ軸, line 21
    qt::LabeledEdit* LabeledEdit22;  // 印字位置調整Ｙ軸, line 22
    QLabel* Label5;                  // range note of the year offset
    QLabel* Label6;                  // range note of X
    QLabel* Label7;                  // range note of Y

    qt::StatusBar* StatusBar1;

    // Handlers.
    void FormCreate();
    // The change handler of every edit box: stores the box's whole text into its line.
    void LabeledEditChange(qt::LabeledEdit* box, int line);
    void ComboBox1Change();
    // The close procedure; true when the dialog may close.
    bool FormCloseQuery();

    // The box texts by line, as the close tests read them (CP932).
    SenderTexts BoxTexts() const;

public slots:
    // The close box and Escape both end here: the dialog hides only when the close procedure
    // allows it.
    void reject() override;

    void setVisible(bool visible) override;

private:
    void BuildControls();
    // Puts the buffer's lines into the boxes; no store, no flag.
    void FillBoxes();

    struct BoxLine {
        qt::LabeledEdit* box;
        int line;
    };

    AppState& state_;
    Dialogs& dialogs_;
    std::array<BoxLine, 22> boxLines_{};
    bool filling_ = false;
    AtCreation atCreation_;
};

}  // namespace orvik
