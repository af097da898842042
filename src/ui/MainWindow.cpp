// The main window (ヌベラ): builds its controls and menus, and runs each menu command and the add button
// through the core's commands.
#include "ui/MainWindow.h"

#include <algorithm>

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "core/AppState.h"
#include "core/app/QuitQuestion.h"
#include "core/app/RunCommand.h"
#include "core/list/ListFileCommands.h"
#include "core/list/TransferListCommands.h"
#include "core/model/Money.h"
#include "core/model/TransferList.h"
#include "core/print/PrintRun.h"
#include "core/recipients/RecipientFileCommands.h"
#include "core/transfer/BankCalendar.h"
#include "core/transfer/ExecutionDateQuestion.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/Placement.h"
#include "qt/adapters/QtText.h"
#include "qt/widgets/DatePicker.h"
#include "qt/widgets/GroupBox.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"
#include "qt/widgets/StringGrid.h"

namespace orvik {

// One text for the title bar and the version box, so the two cannot differ.
const char* const MainWindow::kMakerNotice = "(C) 2026 Orvik Project";

namespace {

// The controls are placed by hand to fit this size: the group box ends at 8 + 441 = 449, leaving
// the same 8 pixels on the right as on the left, and the status bar ends at 477 + 19 = 496.
constexpr int kClientWidth = 457;
constexpr int kClientHeight = 496;

// The pickers' face at 15 pixels: the IPA proportional face draws its digits wider than the face the
// window was designed for, so "yyyy/MM/dd" is set a little tighter to fit the 105-pixel box.
QFont PickerFont() {
    QFont font = qt::WindowFont(15);
    // Ten characters at 1.5 pixels less each make the date about 15 pixels narrower.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1.5);
    return font;
}

// Nothing is checked here: an invalid QDate has year, month and day 0, which gives a value whose
// ok() is false.
std::chrono::year_month_day ToYmd(const QDate& date) {
    return std::chrono::year_month_day{std::chrono::year{date.year()},
                                       std::chrono::month{static_cast<unsigned>(date.month())},
                                       std::chrono::day{static_cast<unsigned>(date.day())}};
}

}  // namespace

MainWindow::MainWindow(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), state_(state), dialogs_(dialogs) {
    // The commands get their view before any control exists. That works because the view's
    // functions look up the controls only when called, so nothing may run a command until
    // BuildControls has finished.
    fileCommands_ = std::make_unique<RecipientFileCommands>(state_, dialogs_, View());
    // Takes a reference to the recipient file commands, so those have to be created first.
    listCommands_ = std::make_unique<ListFileCommands>(state_, dialogs_, View(), *fileCommands_);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(qt::U(std::string("ヌベラ Ver1.01    ") + kMakerNotice));
    setFont(qt::WindowFont(12));
    // The order matters: BuildMenus puts a filter and a context menu on the grid that
    // BuildControls makes, and FormCreate fills the controls and measures the window with its menu
    // bar in place.
    BuildControls();
    BuildMenus();
    FormCreate();
    // From here on a change to the list refills listCells_, whose observer then makes the grid
    // repaint. The first fill was done by FormCreate, before anything was listening.
    showCells_ = state_.Transfers.Listen([this] { FillTransferTable(state_.Transfers, listCells_); });
    showFigures_ = ShowListFigures(state_.Transfers, View());
}

MainWindow::~MainWindow() {
    // The grid shows listCells_, a member: it goes before the members do.
    showCells_.Reset();
    // Qt would delete the grid with the other children in the base destructor, after listCells_ is
    // gone, and the grid's model still calls the table when it is destroyed. Deleting the grid
    // here also takes it out of its parent's list of children, so it is not deleted twice.
    delete transferGrid_;
}

void MainWindow::BuildControls() {
    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    // Fixed size: the client area, with the menu bar above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    auto* requestLabel = new QLabel(qt::U("依頼日"), client);
    requestLabel->setObjectName(QStringLiteral("Label1"));
    requestLabel->setGeometry(8, 5, 48, 16);
    requestLabel->setFont(qt::WindowFont(16));

    requestDatePicker_ = new qt::DatePicker(client);
    requestDatePicker_->setObjectName(QStringLiteral("DateTimePicker1"));
    requestDatePicker_->setGeometry(64, 2, 105, 23);
    requestDatePicker_->setFont(PickerFont());
    requestDatePicker_->setToolTip(qt::U("依頼日を指定します"));

    auto* executionLabel = new QLabel(qt::U("実行日"), client);
    executionLabel->setObjectName(QStringLiteral("Label2"));
    executionLabel->setGeometry(176, 5, 48, 16);
    executionLabel->setFont(qt::WindowFont(16));

    executionDatePicker_ = new qt::DatePicker(client);
    executionDatePicker_->setObjectName(QStringLiteral("DateTimePicker2"));
    executionDatePicker_->setGeometry(232, 2, 105, 23);
    executionDatePicker_->setFont(PickerFont());
    executionDatePicker_->setToolTip(qt::U("実行日を指定します"));

    addTransferButton_ = new QPushButton(qt::U("振込先追加"), client);
    addTransferButton_->setObjectName(QStringLiteral("Button1"));
    addTransferButton_->setGeometry(360, 2, 89, 23);
    addTransferButton_->setFont(qt::WindowFont(15));
    addTransferButton_->setToolTip(qt::U("振込み先を追加します。"));
    // This alone does not make Enter work: QDialog presses its default button itself, QMainWindow
    // does not, so keyPressEvent does it here.
    addTransferButton_->setDefault(true);

    const QString gridHint = qt::U("相手先をダブルクリックすると削除する事が出来ます。");
    auto* listGroup = new qt::GroupBox(qt::U("振込先一覧"), client);
    listGroup->setObjectName(QStringLiteral("GroupBox1"));
    listGroup->setGeometry(8, 24, 441, 417);
    listGroup->setFont(qt::WindowFont(13));
    listGroup->setToolTip(gridHint);

    // The money columns are as wide as "\9,999,999,999" and "\99,999" need, taken from the name column;
    // money is right-aligned.
    transferGrid_ = new qt::StringGrid(listCells_, {203, 131, 72}, listGroup);
    transferGrid_->setObjectName(QStringLiteral("StringGrid1"));
    // AmountText and FeeText serve as column numbers counted from 0, so they have to agree with
    // the order of the widths above and with what FillTransferTable writes.
    transferGrid_->SetRightAligned(AmountText);
    transferGrid_->SetRightAligned(FeeText);
    transferGrid_->setGeometry(4, 16, 429, 393);
    transferGrid_->setFont(qt::WindowFont(16));
    transferGrid_->setToolTip(gridHint);

    // Wide enough for the largest list total, right-aligned as money is.
    totalEdit_ = qt::MakeEdit(client, {.name = "LabeledEdit1",
                                       .label = qt::U("合計"),
                                       .hint = {},
                                       .x = 284,
                                       .y = 448,
                                       .width = 165,
                                       .height = 24,
                                       .textHeight = 16,
                                       .labelHeight = 16});
    // The total comes from the list and is set through SetCp932Text; a click can still focus the
    // box to select and copy the figure.
    totalEdit_->setReadOnly(true);
    totalEdit_->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
    totalEdit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The first two panels take 380 pixels; the last one runs on to the bar's right edge, so it is
    // 77 pixels wide rather than 50.
    statusBar_ = new qt::StatusBar({190, 190, 50}, client);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setGeometry(0, 477, 457, 19);
    statusBar_->setFont(qt::WindowFont(12));

    // The state follows the picker on each change of date, whether the user or setDate made it.
    connect(requestDatePicker_, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { state_.RequestDate = ToYmd(date); });
    connect(executionDatePicker_, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { state_.ExecutionDate = ToYmd(date); });
    connect(addTransferButton_, &QPushButton::clicked, this, [this] { Button1Click(); });
    // CellSelected also comes from the arrow keys and from SetCurrentCell, so StringGrid1Click
    // runs without the mouse too, for instance after an entry has been moved or corrected.
    connect(transferGrid_, &qt::StringGrid::CellSelected, this, [this] { StringGrid1Click(); });
    connect(transferGrid_, &qt::StringGrid::DoubleClicked, this, [this] { StringGrid1DblClick(); });

    // Ctrl+X and Ctrl+V are menu commands on this window, also while a date picker has the focus.
    for (qt::DatePicker* picker : {requestDatePicker_, executionDatePicker_}) {
        picker->SetCalendarFont(qt::WindowFont(13));
        picker->SetDayMarks([this](const QDate& date) { return DayMark(date); });
        picker->installEventFilter(this);
        // The keyboard focus can be in the line edit inside the picker, which then sees the keys
        // first, so the filter has to sit on it as well as on the picker.
        for (QLineEdit* edit : picker->findChildren<QLineEdit*>()) edit->installEventFilter(this);
    }
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setFont(qt::WindowFont(12));

    auto addMenu = [bar](const char* name, const char* caption) {
        QMenu* menu = bar->addMenu(qt::U(caption));
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // Creates one item and ties it to a handler of this window. The lambda drops the checked flag
    // that triggered passes, as the handlers take no argument; an empty key sequence leaves the
    // item without a shortcut.
    auto addItem = [this](QMenu* menu, const char* name, const char* caption, const QKeySequence& key,
                          void (MainWindow::*handler)()) {
        QAction* action = menu->addAction(qt::U(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    // The menus' own shortcuts take the key and run nothing.
    auto swallowKey = [this](const QKeySequence& key) {
        // A shortcut works only while its action belongs to a widget, so the action is added to
        // the window itself; with nothing connected to it, the key ends here.
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    };

    QMenu* fileMenu = addMenu("F1", "ファイル(&F)");
    addItem(fileMenu, "Open1", "開く(&O)", QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::Open1Click);
    addItem(fileMenu, "Save1", "保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::Save1Click);
    addItem(fileMenu, "OpenList1", "振込一覧を開く...", QKeySequence(), &MainWindow::OpenList1Click);
    addItem(fileMenu, "SaveList1", "振込一覧を保存...", QKeySequence(), &MainWindow::SaveList1Click);
    addItem(fileMenu, "OpenFinishedList1", "前回終了時の振込一覧を開く...", QKeySequence(),
            &MainWindow::OpenFinishedList1Click);
    addItem(fileMenu, "Zengin1", "全銀データ作成(&Z)", QKeySequence(), &MainWindow::Zengin1Click);
    fileMenu->addSeparator();
    addItem(fileMenu, "Print1", "印刷(&P)", QKeySequence(Qt::CTRL | Qt::Key_P), &MainWindow::Print1Click);
    addItem(fileMenu, "Preview1", "印刷プレビュー(&V)", QKeySequence(), &MainWindow::Preview1Click);
    addItem(fileMenu, "Align1", "位置合わせ印刷(&A)", QKeySequence(), &MainWindow::Align1Click);
    fileMenu->addSeparator();
    addItem(fileMenu, "Exit1", "終了(&X)", QKeySequence(Qt::CTRL | Qt::Key_X), &MainWindow::Exit1Click);
    swallowKey(QKeySequence(Qt::CTRL | Qt::Key_F));

    // Correcting and ordering transfers: the printed order is the list's order.
    QMenu* editMenu = addMenu("Edit1", "編集(&E)");
    addItem(editMenu, "Correct1", "修正(&E)", QKeySequence(), &MainWindow::Correct1Click);
    addItem(editMenu, "MoveUp1", "上へ移動(&U)", QKeySequence(Qt::CTRL | Qt::Key_Up), &MainWindow::MoveUp1Click);
    addItem(editMenu, "MoveDown1", "下へ移動(&D)", QKeySequence(Qt::CTRL | Qt::Key_Down), &MainWindow::MoveDown1Click);
    // The grid takes Ctrl+arrows for itself: it hands them to the move items (see eventFilter).
    transferGrid_->installEventFilter(this);
    // The same items on the grid's context menu, for the row under the pointer.
    transferGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(transferGrid_, &QWidget::customContextMenuRequested, this, [this, editMenu](const QPoint& at) {
        const QModelIndex index = transferGrid_->indexAt(at);
        if (index.isValid() && index.row() >= 1) transferGrid_->SetCurrentCell(index.column(), index.row());
        QMenu menu(this);
        menu.setFont(editMenu->font());
        // These are the Edit menu's own actions, not copies, so the handlers are the same. They
        // belong to that menu and outlive this local one, which exec keeps open until a choice is
        // made.
        menu.addActions(editMenu->actions());
        // A scroll area reports the context menu position in viewport coordinates, so the viewport
        // has to do the mapping; the grid itself would be off by its header.
        menu.exec(transferGrid_->viewport()->mapToGlobal(at));
    });

    QMenu* masterMenu = addMenu("ool1", "マスター(&M)");
    addItem(masterMenu, "N4", "振込元マスター(&F2)", QKeySequence(Qt::Key_F2), &MainWindow::N4Click);
    addItem(masterMenu, "N3", "振込先マスター(&F3)", QKeySequence(Qt::Key_F3), &MainWindow::N3Click);
    swallowKey(QKeySequence(Qt::CTRL | Qt::Key_M));

    QMenu* helpMenu = addMenu("Help1", "ヘルプ(&H)");
    addItem(helpMenu, "Help2", "ヘルプ(&H)", QKeySequence(Qt::CTRL | Qt::Key_H), &MainWindow::Help2Click);
    addItem(helpMenu, "N2", "バージョン(&V)", QKeySequence(Qt::CTRL | Qt::Key_V), &MainWindow::N2Click);
    swallowKey(QKeySequence(Qt::Key_F1));

    for (QMenu* menu : {fileMenu, editMenu, masterMenu, helpMenu}) menu->setFont(qt::WindowFont(12));
}

// Sets the starting state by hand, since the constructor calls this before it starts listening to
// the list.
void MainWindow::FormCreate() {
    transferGrid_->ClearCurrentCell();
    FillTransferTable(state_.Transfers, listCells_);
    const QDate today = QDate::currentDate();
    requestDatePicker_->setDate(today);
    executionDatePicker_->setDate(today);
    // Written directly because dateChanged is emitted only when the date differs: a picker already
    // showing today would leave the state unset.
    state_.RequestDate = ToYmd(today);
    state_.ExecutionDate = ToYmd(today);
    totalEdit_->SetCp932Text(CurrencyText(state_.Transfers.Totals().Sum()));
    statusBar_->SetPanelText(0, qt::U("ようこそヌベラへ!!"));
    statusBar_->SetPanelText(2, qt::U(TransferCountText(state_.Transfers.Count())));

    // Centred on the desktop.
    adjustSize();
    // Needs the final size, so it comes after adjustSize.
    qt::CentreOnDesktop(this);
}

void MainWindow::OfferRestore() {
    RunCommand(dialogs_, [this] { listCommands_->OfferRestore(); });
}

std::optional<qt::DatePicker::DayMark> MainWindow::DayMark(const QDate& date) {
    // The holidays, read quietly when a calendar first shows a month: without them the calendar
    // still marks the weekends, and the 実行日 question says what is wrong when it is asked.
    const BankCalendar* holidays = nullptr;
    try {
        holidays = &SharedBankCalendar(state_.HolidaysFile);
    } catch (const std::exception&) {
    }
    // An empty reason means an open day, which gets no mark. The calendar pointer may be null
    // here, so ClosedDayMark has to accept that.
    const std::optional<std::string> reason = ClosedDayMark(holidays, ToYmd(date));
    if (!reason) return std::nullopt;
    // Saturdays blue, every other closed day red, as on a Japanese wall calendar.
    const bool plainSaturday = date.dayOfWeek() == Qt::Saturday && *reason == "土曜日";
    return qt::DatePicker::DayMark{plainSaturday ? QColor(0, 0, 200) : QColor(210, 0, 0), qt::U(*reason)};
}

void MainWindow::SetStatus(int panel, const QString& text) { statusBar_->SetPanelText(panel, text); }

// Gives the core commands functions to call instead of the window's controls. They hold this
// pointer and read the controls and links_ at the time of the call, so a view can be made early
// but must not be used after the window is gone. Panel texts go through qt::U, while the total
// stays in CP932 for the edit box.
MainView MainWindow::View() {
    MainView view;
    view.SetMainPanel = [this](int panel, const std::string& text) { SetStatus(panel, qt::U(text)); };
    view.SetMasterPanel = [this](int panel, const std::string& text) { links_.setMasterPanel(panel, qt::U(text)); };
    view.SetTotalText = [this](const std::string& cp932) { totalEdit_->SetCp932Text(cp932); };
    return view;
}

void MainWindow::Open1Click() {
    RunCommand(dialogs_, [this] { fileCommands_->Open(); });
}

void MainWindow::Save1Click() {
    RunCommand(dialogs_, [this] { fileCommands_->Save(); });
}

void MainWindow::OpenList1Click() {
    RunCommand(dialogs_, [this] { listCommands_->Open(); });
}

void MainWindow::SaveList1Click() {
    RunCommand(dialogs_, [this] { listCommands_->Save(); });
}

void MainWindow::OpenFinishedList1Click() {
    RunCommand(dialogs_, [this] { listCommands_->OpenFinished(); });
}

void MainWindow::Zengin1Click() { links_.openZenginExport(); }

void MainWindow::Print1Click() {
    RunCommand(dialogs_, [this] {
        // The print run reports through this function, and its texts land in the first status
        // panel; preview and alignment do the same.
        RunPrintJob(state_, dialogs_, [this](const std::string& text) { SetStatus(0, qt::U(text)); });
    });
}

void MainWindow::Preview1Click() {
    RunCommand(dialogs_, [this] {
        RunPrintPreview(state_, dialogs_, [this](const std::string& text) { SetStatus(0, qt::U(text)); });
    });
}

void MainWindow::Align1Click() {
    RunCommand(dialogs_, [this] {
        RunAlignmentSheet(state_, dialogs_, [this](const std::string& text) { SetStatus(0, qt::U(text)); });
    });
}

// Goes through closeEvent, so the menu item asks the same question as the title bar's close
// button.
void MainWindow::Exit1Click() { close(); }

void MainWindow::N4Click() {
    RunCommand(dialogs_, [this] {
        // Set before the sender master is opened, so the texts already stand in the bar when it
        // appears.
        SetStatus(0, qt::U("振込元フォーム"));
        SetStatus(1, qt::U("編集ができます。"));
        links_.openSenderMaster();
    });
}

void MainWindow::N3Click() {
    RunCommand(dialogs_, [this] {
        SetStatus(0, qt::U("振込先フォーム"));
        SetStatus(1, qt::U("編集ができます。"));
        // False opens the master from the menu for editing; Button1Click passes true when
        // transfers are being added.
        links_.openRecipientMaster(false);
    });
}

void MainWindow::Help2Click() {
    RunCommand(dialogs_, [this] {
        SetStatus(0, qt::U("ヘルプ"));
        // Emptied so that an earlier command's second text does not stay beside the new first one.
        SetStatus(1, QString());
        dialogs_.Beep();
        dialogs_.ShowHelp("orvik.hlp");
    });
}

void MainWindow::N2Click() {
    RunCommand(dialogs_, [this] {
        SetStatus(0, qt::U("バージョン表示"));
        SetStatus(1, QString());
        dialogs_.Beep();
        dialogs_.Information(std::string("ヌベラプログラム Ver1.01\r\r") + kMakerNotice +
                             "\rOrvik Project サポート窓口\rTEL 03-0000-0000  support@orvik.example");
    });
}

void MainWindow::Button1Click() {
    RunCommand(dialogs_, [this] {
        // When this returns false, the recipient master is not opened.
        if (!BeginAddTransfers(state_, dialogs_, View())) return;
        links_.openRecipientMaster(true);
    });
}

void MainWindow::StringGrid1Click() {
    // Row() counts from 1 and can lie below the last entry, because the grid has rows beyond the
    // list; NameCurrentEntry has to cope with such a row.
    RunCommand(dialogs_, [this] { NameCurrentEntry(state_, transferGrid_->Row(), View()); });
}

void MainWindow::StringGrid1DblClick() {
    // A double-click on the title row or on the empty area arrives here too, so the row passed is
    // the current one, not necessarily the one under the pointer, and is -1 when no cell is
    // current.
    RunCommand(dialogs_, [this] { DeleteEntry(state_, dialogs_, transferGrid_->Row(), View()); });
}

void MainWindow::Correct1Click() {
    RunCommand(dialogs_, [this] {
        const int row = transferGrid_->Row();
        // Covers both no current cell (-1) and an empty row below the last entry.
        if (row < 1 || row > state_.Transfers.Count()) {
            dialogs_.Warning("修正する振込先を一覧で選んでください");
            return;
        }
        SetStatus(0, qt::FromCp932(state_.Transfers.At(row - 1).CompanyName()));
        SetStatus(1, qt::U("修正ができます。"));
        // The list counts from 0 and the grid from 1: grid row 3 is entry 2.
        links_.correctTransfer(row - 1);
        // Selecting the cell that is already current still emits CellSelected, so the entry is
        // named again after the correction. Col() is -1 without a current cell, hence the lower
        // bound of 0.
        transferGrid_->SetCurrentCell(std::max(transferGrid_->Col(), 0), row);
    });
}

void MainWindow::MoveUp1Click() { MoveCurrentEntry(-1); }

void MainWindow::MoveDown1Click() { MoveCurrentEntry(1); }

void MainWindow::MoveCurrentEntry(int delta) {
    RunCommand(dialogs_, [this, delta] {
        const int row = transferGrid_->Row();
        const int column = std::max(transferGrid_->Col(), 0);
        // The entry stays current where it went, also when a listener of the list failed after the
        // move (the error box says so).
        struct Follow {
            qt::StringGrid* grid;
            int column;
            int row;
            ~Follow() { grid->SetCurrentCell(column, row); }
        } follow{transferGrid_, column, row};
        // The expected row, used if MoveEntry throws: with 5 entries, row 5 moved down stays 5 and
        // row 2 moved up becomes 1. The check also guarantees at least one entry, without which
        // clamp's bounds would be the wrong way round.
        if (row >= 1 && row <= state_.Transfers.Count())
            follow.row = std::clamp(row + delta, 1, state_.Transfers.Count());
        // On a normal return the row reported by MoveEntry replaces the expected one. Follow's
        // destructor selects it when the lambda ends, after the move is complete.
        follow.row = MoveEntry(state_, row, delta);
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Stays false unless AskToQuit returns true, so a question that fails leaves the window open.
    bool quit = false;
    RunCommand(dialogs_, [this, &quit] { quit = AskToQuit(state_, dialogs_); });
    // A confirmed quit: the next start has nothing to offer back.
    if (quit) RunCommand(dialogs_, [this] { listCommands_->Finish(); });
    if (quit)
        event->accept();
    else
        event->ignore();
}

// Gets only keys that the focused control did not use. The keypad's Enter carries KeypadModifier,
// which is masked out so that both Enter keys count; Ctrl+Enter and the like go on to the base
// class.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter anywhere on the window presses the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        addTransferButton_->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Sees the events of the grid, the two date pickers and the line edits inside them before they do;
// returning true keeps an event from its target.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == transferGrid_ && event->type() == QEvent::KeyPress) {
        // Key and modifiers are compared as a whole, so Ctrl+Shift+Up does not match and stays
        // with the grid.
        const QKeyCombination combination = static_cast<QKeyEvent*>(event)->keyCombination();
        if (combination == QKeyCombination(Qt::CTRL | Qt::Key_Up)) {
            MoveUp1Click();
            return true;
        }
        if (combination == QKeyCombination(Qt::CTRL | Qt::Key_Down)) {
            MoveDown1Click();
            return true;
        }
    }
    // Qt sends this event to the focused control before it tries shortcuts; a control that accepts
    // it gets the key as ordinary input. A line edit would accept Ctrl+X and Ctrl+V, so the filter
    // ignores the event and stops it there, and the menu's exit and version items run instead.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination combination = key->keyCombination();
        if (combination == QKeyCombination(Qt::CTRL | Qt::Key_X) ||
            combination == QKeyCombination(Qt::CTRL | Qt::Key_V)) {
            // Leave the key to the menu's shortcut instead of cut and paste.
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace orvik
