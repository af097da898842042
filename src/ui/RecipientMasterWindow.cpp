// The recipient master window 振込先マスター: the payee grid, its status panels, and what a click, a
// double-click or Enter on a row does in the edit and add modes.
#include "ui/RecipientMasterWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>

#include "core/AppState.h"
#include "core/app/MainView.h"
#include "core/app/RunCommand.h"
#include "core/model/Table.h"
#include "core/recipients/PayeeCommands.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/Placement.h"
#include "qt/adapters/QtText.h"

namespace orvik {

using qt::FromCp932;
using qt::U;

namespace {
constexpr int kGridMargin = 8;
constexpr int kGridBottomGap = 4;  // between the grid and the status bar
constexpr int kStatusBarHeight = 19;
}  // namespace

RecipientMasterWindow::RecipientMasterWindow(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), state_(state), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("振込先マスター"));
    setFont(qt::WindowFont(12));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setMinimumSize(225, 550);
    setMaximumSize(890, QWIDGETSIZE_MAX);
    resize(890, 550);

    payeeGrid_ = new qt::StringGrid(state_.RecipientMaster, {206, 209, 110, 62, 110, 67, 73}, this);
    payeeGrid_->setObjectName(QStringLiteral("StringGrid1"));
    payeeGrid_->setFont(qt::WindowFont(16));
    payeeGrid_->horizontalHeader()->setFont(qt::WindowFont(16));
    // A text wider than its cell is cut at the cell's edge.
    payeeGrid_->setTextElideMode(Qt::ElideNone);
    payeeGrid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    payeeGrid_->setShowGrid(true);
    payeeGrid_->setToolTip(QStringLiteral("振込先の編集追加が出来ます"));
    payeeGrid_->ClearCurrentCell();

    addModeBox_ = new QCheckBox(this);
    addModeBox_->setObjectName(QStringLiteral("CheckBox1"));
    addModeBox_->setVisible(false);
    addModeBox_->setChecked(false);

    statusBar_ = new qt::StatusBar({250, 100, 200, 200, 50}, this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    ShowMasterCount();
    LayoutControls();

    connect(payeeGrid_, &qt::StringGrid::CellSelected, this, &RecipientMasterWindow::StringGrid1Click);
    connect(payeeGrid_, &qt::StringGrid::DoubleClicked, this, &RecipientMasterWindow::StringGrid1DblClick);
    payeeGrid_->installEventFilter(this);
    payeeGrid_->setFocus();
}

void RecipientMasterWindow::LayoutControls() {
    // The grid keeps its left, top and width and grows with the window's height; the status bar
    // runs along the bottom edge.
    const int statusTop = height() - kStatusBarHeight;
    payeeGrid_->setGeometry(kGridMargin, kGridMargin, 865, std::max(0, statusTop - kGridBottomGap - kGridMargin));
    statusBar_->setGeometry(0, statusTop, width(), kStatusBarHeight);
}

void RecipientMasterWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutControls();
}

void RecipientMasterWindow::setVisible(bool visible) {
    // Beside the main window when the desktop has room for both, so that the list and its total
    // stay in view; else centred on the desktop. At every opening, before the window is shown, so
    // that it never appears elsewhere first.
    if (visible && !isVisible() && !qt::PlaceBeside(this, parentWidget())) qt::CentreOnDesktop(this);
    QDialog::setVisible(visible);
}

void RecipientMasterWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    payeeGrid_->setFocus();
}

void RecipientMasterWindow::keyPressEvent(QKeyEvent* event) {
    // The window closes only through its close box.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

bool RecipientMasterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == payeeGrid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // Only on a payee row: the title row or no current cell acts on nothing.
            if (payeeGrid_->Row() >= 1 && payeeGrid_->Col() >= 0) StringGrid1DblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RecipientMasterWindow::ShowMasterCount() { statusBar_->SetPanelText(4, U(MasterCountText(state_.MasterCount))); }

void RecipientMasterWindow::ClearHints() {
    for (int panel = 1; panel <= 3; ++panel) statusBar_->SetPanelText(panel, QString());
}

MasterMode RecipientMasterWindow::Mode() const { return addModeBox_->isChecked() ? MasterMode::Add : MasterMode::Edit; }

void RecipientMasterWindow::StringGrid1Click() {
    RunCommand(dialogs_, [this] {
        const int row = payeeGrid_->Row();
        const int column = payeeGrid_->Col();
        if (row < 1 || column < 0) return;
        const Table& master = state_.RecipientMaster;
        statusBar_->SetPanelText(1, FromCp932(master.Cell(column, 0)));
        statusBar_->SetPanelText(2, FromCp932(master.Cell(CompanyName, row)));
        statusBar_->SetPanelText(3, U(MasterHint(master, row, Mode())));
    });
}

void RecipientMasterWindow::StringGrid1DblClick() {
    RunCommand(dialogs_, [this] {
        const int row = payeeGrid_->Row();
        // A double-click on the title row before any cell was current acts on nothing.
        if (row < 1) return;
        switch (PickRow(state_, dialogs_, row, Mode())) {
            case RowAction::OpenTransferEntry:
                links_.openTransferEntry();
                break;
            case RowAction::OpenRegistration:
                OpenRegistration();
                break;
            case RowAction::None:
                break;
        }
    });
}

void RecipientMasterWindow::OpenRegistration() {
    links_.editPayee(RowFields(state_.RecipientMaster, state_.SelectedRow));
}

void RecipientMasterWindow::SetAddMode(bool add) { addModeBox_->setChecked(add); }

void RecipientMasterWindow::Open(bool adding) {
    SetAddMode(adding);
    ClearHints();
    struct EditModeAgain {
        RecipientMasterWindow& window;
        ~EditModeAgain() { window.SetAddMode(false); }
    } editModeAgain{*this};
    exec();
}

void RecipientMasterWindow::SetStatus(int panel, const QString& text) { statusBar_->SetPanelText(panel, text); }

}  // namespace orvik
