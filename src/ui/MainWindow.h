#pragma once
// The main window: the two dates, the transfer list with its total, the status bar and the menus.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

#include "core/app/MainView.h"
#include "core/model/Table.h"
#include "core/model/TransferList.h"
#include "qt/widgets/DatePicker.h"

class QCloseEvent;
class QKeyEvent;
class QPushButton;

namespace orvik {

struct AppState;
class Dialogs;
class RecipientFileCommands;
class ListFileCommands;

namespace qt {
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
        // The entry dialog on the list's transfer at index (from 0), to correct it in place.
        std::function<void(int index)> correctTransfer;
    };
    void SetLinks(Links links) { links_ = std::move(links); }

    // At start: offers the list kept from the last run back.
    void OfferRestore();

    // Handlers, each with the menu item or control that runs it.
    void Open1Click();              // ファイル > 開く (Ctrl+O)
    void Save1Click();              // ファイル > 保存 (Ctrl+S)
    void OpenList1Click();          // ファイル > 振込一覧を開く...
    void SaveList1Click();          // ファイル > 振込一覧を保存...
    void OpenFinishedList1Click();  // ファイル > 前回終了時の振込一覧を開く...
    void Zengin1Click();            // ファイル > 全銀データ作成: the Zengin export window
    void Print1Click();             // ファイル > 印刷 (Ctrl+P)
    void Preview1Click();           // ファイル > 印刷プレビュー
    void Align1Click();             // ファイル > 位置合わせ印刷
    void Exit1Click();              // ファイル > 終了 (Ctrl+X)
    void N4Click();                 // マスター > 振込元マスター (F2)
    void N3Click();                 // マスター > 振込先マスター (F3)
    void Help2Click();              // ヘルプ > ヘルプ (Ctrl+H)
    void N2Click();                 // ヘルプ > バージョン (Ctrl+V)
    void Button1Click();            // the 振込先追加 button (also Enter anywhere on the window)
    void StringGrid1Click();        // a cell of the 振込先一覧 grid becomes current, or is clicked again
    void StringGrid1DblClick();     // a double-click on the 振込先一覧 grid
    void Correct1Click();           // 編集 > 修正, also the grid's context menu: the current transfer
    void MoveUp1Click();            // 編集 > 上へ移動 (Ctrl+Up)
    void MoveDown1Click();          // 編集 > 下へ移動 (Ctrl+Down)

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
    void MoveCurrentEntry(int delta);
    // How the date pickers' calendars mark a day banks are closed.
    std::optional<qt::DatePicker::DayMark> DayMark(const QDate& date);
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
    // The grid's texts, made from the list's records whenever it changes; the total box and panel 2
    // follow the list too.
    Table listCells_{3};
    TransferList::Subscription showCells_;
    TransferList::Subscription showFigures_;
};

}  // namespace orvik
