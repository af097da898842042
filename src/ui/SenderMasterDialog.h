#pragma once
// SenderMasterDialog, the sender master dialog "振込元マスター": one box per line of the settings file. Every
// user edit goes straight into its line of the settings buffer; closing runs the close procedure
// (question, tests, save, reload).
#include <QComboBox>
#include <QDialog>
#include <array>

#include "core/sender/SenderChecks.h"
#include "qt/widgets/LabeledEdit.h"

namespace orvik {

struct AppState;
class Dialogs;

class SenderMasterDialog : public QDialog {
    Q_OBJECT
public:
    // LoadSettings: the dialog's creation reads the settings file first. SettingsLoaded: the file was read
    // at start, and the boxes show the settings buffer as it is.
    enum class AtCreation { LoadSettings, SettingsLoaded };
    SenderMasterDialog(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr,
                       AtCreation atCreation = AtCreation::LoadSettings);

    // Handlers.
    // The dialog's creation: reads the settings (unless already read) and fills the boxes.
    void FormCreate();
    // The change handler of every edit box (LabeledEdit1 to LabeledEdit22, any change of the text):
    // stores the box's whole text into its line.
    void LabeledEditChange(qt::LabeledEdit* box, int line);
    // A pick from the kind list (ComboBox1, the own institution's kind), by mouse or keys.
    void ComboBox1Change();
    // The close procedure (the close box or Escape); true when the dialog may close.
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
    // Each edit box and the line of the settings buffer it shows and stores into; the boxes carry
    // their layout names (LabeledEdit1 to LabeledEdit22) as object names.
    std::array<BoxLine, 22> boxLines_{};
    QComboBox* kindBox_ = nullptr;  // ComboBox1, the own institution's kind, line 16
    bool filling_ = false;
    AtCreation atCreation_;
};

}  // namespace orvik
