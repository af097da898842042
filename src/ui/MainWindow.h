#pragma once
// The main window: the two dates, the transfer list with its total, the status bar and the menus.
#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/app/MainView.h"

class QCloseEvent;
class QKeyEvent;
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

    // The controls the window reads or writes after building them; each carries its layout name as
    // its object name (the others are found by that name alone).
    qt::DatePicker* requestDatePicker_ = nullptr;    // DateTimePicker1, 依頼日
    qt::DatePicker* executionDatePicker_ = nullptr;  // DateTimePicker2, 実行日
    QPushButton* addTransferButton_ = nullptr;       // Button1, "振込先追加", the default button
    qt::StringGrid* transferGrid_ = nullptr;         // StringGrid1, the transfer list
    qt::LabeledEdit* totalEdit_ = nullptr;           // LabeledEdit1, "合計"
    qt::StatusBar* statusBar_ = nullptr;             // StatusBar1, panels 190 / 190 / 50

    AppState& state_;
    Dialogs& dialogs_;
    Links links_;
    std::unique_ptr<RecipientFileCommands> fileCommands_;  // keeps the dialogs' proposed names
    std::unique_ptr<ListFileCommands> listCommands_;
};

}  // namespace orvik
