#pragma once
// The main window: the two dates, the transfer list with its total, the status bar and the menus.
#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/list/MainView.h"

class QAction;
class QCloseEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;

namespace orvik {

struct AppState;
class Dialogs;
class RecipientFileCommands;
class ListFileCommands;

namespace qt {
class DatePicker;
class LabeledEdit;
class StatusBar;
class StringGrid;
}  // namespace qt

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What this window asks of the other windows, at event time.
    struct Links {
        // The sender master dialog, modal.
        std::function<void()> openSenderMaster;
        // The recipient master window, modal; adding: in its add mode (a double-click starts a
        // transfer), else in its edit mode.
        std::function<void(bool adding)> openRecipientMaster;
        // The Zengin export window, modal.
        std::function<void()> openZenginExport;
        // A status bar panel of the recipient master window (the commands' messages about payees).
        std::function<void(int panel, const QString& text)> setMasterPanel;
    };
    void SetLinks(Links links) { links_ = std::move(links); }

    // Controls.
    QLabel* Label1 = nullptr;
    qt::DatePicker* DateTimePicker1 = nullptr;  // request date
    QLabel* Label2 = nullptr;
    qt::DatePicker* DateTimePicker2 = nullptr;  // execution date
    QPushButton* Button1 = nullptr;             // "振込先追加", the default button
    QGroupBox* GroupBox1 = nullptr;
    qt::StringGrid* StringGrid1 = nullptr;    // the transfer list
    qt::LabeledEdit* LabeledEdit1 = nullptr;  // "合計"
    qt::StatusBar* StatusBar1 = nullptr;      // panels 190 / 190 / 50

    // Menus.
    QMenu* F1 = nullptr;  // "ファイル(&F)"
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* OpenList1 = nullptr;  // "振込一覧を開く..."
    QAction* SaveList1 = nullptr;  // "振込一覧を保存..."
    QAction* Zengin1 = nullptr;    // "全銀データ作成(&Z)"
    QAction* Print1 = nullptr;
    QAction* Preview1 = nullptr;  // "印刷プレビュー(&V)"
    QAction* Align1 = nullptr;    // "位置合わせ印刷(&A)"
    QAction* Exit1 = nullptr;
    QMenu* ool1 = nullptr;  // "マスター(&M)"
    QAction* N4 = nullptr;
    QAction* N3 = nullptr;
    QMenu* Help1 = nullptr;  // "ヘルプ(&H)"
    QAction* Help2 = nullptr;
    QAction* N2 = nullptr;

    // Shown values, for the other windows.
    // The total box := CurrencyText(TransferTotal).
    void ShowTotal();
    // Panel 2 := "振込数=" + TransferCount.
    void ShowTransferCount();
    // The list changed: its copy in the working folder is written again.
    void ListChanged();
    // At start: offers the list kept from the last run back.
    void OfferRestore();

    // Handlers.
    void Open1Click();
    void Save1Click();
    void OpenList1Click();
    void SaveList1Click();
    void Zengin1Click();  // the Zengin export window
    void Print1Click();
    void Preview1Click();
    void Align1Click();
    void Exit1Click();
    void N4Click();
    void N3Click();
    void Help2Click();
    void N2Click();
    void Button1Click();
    void StringGrid1Click();
    void StringGrid1DblClick();

    // The maker's notice shown in the caption and the version box.
    static const char* const kMakerNotice;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildControls();
    void BuildMenus();
    void SetStatus(int panel, const QString& text);
    // The window's panels and total box for the commands.
    MainView View();

    AppState& state_;
    Dialogs& dialogs_;
    Links links_;
    std::unique_ptr<RecipientFileCommands> fileCommands_;  // keeps the dialogs' proposed names
    std::unique_ptr<ListFileCommands> listCommands_;
};

}  // namespace orvik
