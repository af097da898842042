// Each window against its layout table: every control's position, size, caption, font and hint; the
// status bar's panel widths and the texts each panel must show whole; group frames that cross no
// label; where the window opens; the Tab chain walked with real Tab presses; the default button and
// what Enter does.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/model/Table.h"
#include "platform/Encoding.h"
#include "qt/widgets/GroupBox.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"
#include "qt/widgets/StringGrid.h"
#include "support/Payees.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "ui/MainWindow.h"
#include "ui/PayeeDialog.h"
#include "ui/RecipientMasterWindow.h"
#include "ui/SenderMasterDialog.h"
#include "ui/TransferEntryDialog.h"

namespace orvik {
namespace {

using test::AppFixture;
using test::Named;
using test::TypeText;
using test::WhenModal;

const QString kFace = QStringLiteral("ＭＳ Ｐゴシック");

// One row of a window's layout table.
struct Control {
    const char* name;  // the control's object name, as the layout names it
    QRect geometry;    // within the parent; a zero size checks the position only
    QString caption;   // a button's or group's text, a label's text or a labelled box's label
    int textPixels;    // the control's own font height
    int labelPixels;   // a labelled box's label font height (0: no label)
    QString hint;      // the tooltip ("" when the control shows none)
    int tabStop;       // place in the Tab chain from 1; 0: Tab never stops there
};

QString Caption(QWidget* widget) {
    if (auto* edit = qobject_cast<qt::LabeledEdit*>(widget)) return edit->EditLabel()->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    return {};
}

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

void ExpectFont(const QFont& font, int pixels) {
    EXPECT_EQ(font.family().toStdString(), kFace.toStdString());
    EXPECT_EQ(QFontInfo(font).family().toStdString(), "IPAPGothic");
    EXPECT_EQ(font.pixelSize(), pixels);
}

void ExpectControls(const QWidget& window, const std::vector<Control>& table) {
    for (const Control& c : table) {
        SCOPED_TRACE(c.name);
        QWidget* widget = Named<QWidget>(window, c.name);
        if (c.geometry.size().isNull())
            EXPECT_EQ(widget->pos(), c.geometry.topLeft());
        else
            EXPECT_EQ(widget->geometry(), c.geometry);
        EXPECT_EQ(Caption(widget).toStdString(), c.caption.toStdString());
        ExpectFont(widget->font(), c.textPixels);
        if (c.labelPixels > 0) {
            auto* edit = qobject_cast<qt::LabeledEdit*>(widget);
            ASSERT_NE(edit, nullptr);
            ExpectFont(edit->EditLabel()->font(), c.labelPixels);
        }
        EXPECT_EQ(widget->toolTip().toStdString(), c.hint.toStdString());
    }
}

// One panel of a status bar: its width and the texts it must show whole.
struct PanelRow {
    int width;
    std::vector<QString> texts;
};

void ExpectPanels(const qt::StatusBar* bar, const std::vector<PanelRow>& panels) {
    ASSERT_EQ(bar->PanelCount(), static_cast<int>(panels.size()));
    // The panels as they are seen: a window that is not shown yet has not given its bar its size.
    QWidget* window = bar->window();
    const bool shown = window->isVisible();
    if (!shown) window->show();
    int left = 0;
    for (int i = 0; i < bar->PanelCount(); ++i) {
        SCOPED_TRACE("panel " + std::to_string(i));
        const QLabel* panel = bar->Panel(i);
        EXPECT_EQ(panel->x(), left);
        EXPECT_EQ(panel->width(), panels[i].width);
        left += panels[i].width;
        ExpectFont(panel->font(), 12);
        const QRect inside = panel->contentsRect();
        for (const QString& text : panels[i].texts) {
            const QRect drawn = QFontMetrics(panel->font()).boundingRect(text);
            EXPECT_LE(inside.left() + drawn.right(), inside.right()) << text.toStdString();
            EXPECT_LE(drawn.height(), inside.height()) << text.toStdString();
        }
    }
    if (!shown) window->hide();
}

// The widest money texts: an amount of ten digits, a fee of five, a list total of 100 such transfers.
const QString kWidestAmount = QStringLiteral("\\9,999,999,999");
const QString kWidestFee = QStringLiteral("\\99,999");
const QString kWidestTotal = QStringLiteral("\\1,000,009,999,900");

// A money box shows each text whole (the font's advance within the room inside the frame and
// QLineEdit's own 2-pixel margins) and right-aligned.
void ExpectMoneyBox(QLineEdit* box, const std::vector<QString>& texts) {
    SCOPED_TRACE(box->objectName().toStdString());
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins margins = box->textMargins();
    const int room = box->width() - 2 * frame - 2 * 2 - margins.left() - margins.right();
    for (const QString& text : texts)
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(text), room) << text.toStdString();
    EXPECT_EQ(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// A grid's money column shows each text whole (within the cell's text margins) and right-aligned;
// every column is inside the grid's viewport.
void ExpectMoneyColumn(qt::StringGrid* grid, int column, const std::vector<QString>& texts) {
    SCOPED_TRACE("column " + std::to_string(column));
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (const QString& text : texts)
        EXPECT_LE(QFontMetrics(grid->font()).horizontalAdvance(text), grid->columnWidth(column) - 2 * margin)
            << text.toStdString();
    const QVariant alignment = grid->model()->data(grid->model()->index(0, column), Qt::TextAlignmentRole);
    EXPECT_EQ(alignment.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    int columns = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) columns += grid->columnWidth(c);
    EXPECT_LE(columns, grid->viewport()->width());
}

// No label inside the group is crossed by the frame's lines or covered by its title.
void ExpectFrameCrossesNoLabel(QGroupBox* box) {
    SCOPED_TRACE(box->title().toStdString());
    auto* group = qobject_cast<qt::GroupBox*>(box);
    ASSERT_NE(group, nullptr);
    const QRect frame = group->FrameRect();
    const QRect title = group->TitleRect();
    const auto labels = group->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(labels.isEmpty());
    for (const QLabel* label : labels) {
        SCOPED_TRACE(label->text().toStdString());
        const QRect r = label->geometry();
        EXPECT_GT(r.top(), frame.top());
        EXPECT_LT(r.bottom(), frame.bottom() - 1);
        EXPECT_GT(r.left(), frame.left() + 1);
        EXPECT_LT(r.right(), frame.right() - 1);
        EXPECT_FALSE(r.intersects(title));
    }
}

// A window's layout table: its caption, client size and font, its controls, its status bar's panels
// and the groups whose frames must cross no label.
struct WindowLayout {
    QString title;
    QSize client;  // the client area (a main window's below its menu bar)
    int fontPixels;
    std::vector<Control> controls;
    std::vector<PanelRow> panels;  // of the bar named StatusBar1
    std::vector<const char*> framedGroups = {};
};

void ExpectLayout(const QWidget& window, const WindowLayout& layout) {
    EXPECT_EQ(window.windowTitle().toStdString(), layout.title.toStdString());
    const auto* main = qobject_cast<const QMainWindow*>(&window);
    EXPECT_EQ(main ? main->centralWidget()->size() : window.size(), layout.client);
    ExpectFont(window.font(), layout.fontPixels);
    ExpectControls(window, layout.controls);
    {
        SCOPED_TRACE("StatusBar1");
        ExpectPanels(Named<qt::StatusBar>(window, "StatusBar1"), layout.panels);
    }
    for (const char* group : layout.framedGroups) ExpectFrameCrossesNoLabel(Named<QGroupBox>(window, group));
}

// The window opens centred on the desktop, and at the same place when opened again.
void ExpectCentredEveryTime(QWidget* window) {
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    window->show();
    QApplication::processEvents();
    const QRect first = window->geometry();
    // (A window wider or higher than the desktop keeps its frame's left or top edge on it.)
    if (first.width() <= desktop.width())
        EXPECT_LE(std::abs(first.center().x() - desktop.center().x()), 1);
    else
        EXPECT_GE(window->frameGeometry().left(), desktop.left());
    if (first.height() <= desktop.height())
        EXPECT_LE(std::abs(first.center().y() - desktop.center().y()), 1);
    else
        EXPECT_GE(window->frameGeometry().top(), desktop.top());
    window->hide();
    QApplication::processEvents();
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->geometry(), first);
    window->hide();
    QApplication::processEvents();
}

// The controls of the Tab chain in order, from the table.
std::vector<std::string> TabChain(const std::vector<Control>& table) {
    std::map<int, std::string> byPlace;
    for (const Control& c : table)
        if (c.tabStop > 0) byPlace[c.tabStop] = c.name;
    std::vector<std::string> chain;
    for (const auto& [place, name] : byPlace) chain.push_back(name);
    return chain;
}

// The table's name of the control that has the focus (or holds the focused part, as a date picker).
std::string Focused(QWidget* window, const std::vector<Control>& table) {
    QWidget* focus = window->focusWidget();
    if (!focus) return "(none)";
    const char* owner = nullptr;
    QWidget* ownerWidget = nullptr;
    for (const Control& c : table) {
        QWidget* widget = Named<QWidget>(*window, c.name);
        if (widget == focus) return c.name;
        // The innermost control that holds the focused part.
        if (widget->isAncestorOf(focus) && (!ownerWidget || ownerWidget->isAncestorOf(widget))) {
            owner = c.name;
            ownerWidget = widget;
        }
    }
    return owner ? owner : std::string("(") + focus->metaObject()->className() + ")";
}

// Puts the focus on the chain's first control and presses Tab once per stop: the focus must visit
// the chain in order and come back to the first.
void ExpectTabChain(QWidget* window, const std::vector<Control>& table) {
    const std::vector<std::string> chain = TabChain(table);
    ASSERT_FALSE(chain.empty());
    Named<QWidget>(*window, chain.front().c_str())->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(Focused(window, table), chain.front());
    std::vector<std::string> walked;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        walked.push_back(Focused(window, table));
    }
    std::vector<std::string> expected(chain.begin() + 1, chain.end());
    expected.push_back(chain.front());
    EXPECT_EQ(walked, expected);
}

class Layout : public AppFixture {
protected:
    void AddPayee(const char* name, const char* kind = "銀行", const char* type = "普通") {
        test::AppendPayee(state, {name, "ﾌﾘｶﾞﾅ", "ひばり銀行", kind, "駅前支店", type, "2000003"});
    }
};

TEST_F(Layout, MainWindow) {
    MainWindow& f = Main();
    const QString gridHint = QStringLiteral("相手先をダブルクリックすると削除する事が出来ます。");
    const WindowLayout layout = {
        .title = QStringLiteral("ヌベラ Ver1.01    ") + MainWindow::kMakerNotice,
        .client = {457, 496},
        .fontPixels = 12,
        .controls =
            {
                {"Label1", {8, 5, 48, 16}, "依頼日", 16, 0, "", 0},
                {"DateTimePicker1", {64, 2, 105, 23}, "", 15, 0, "依頼日を指定します", 1},
                {"Label2", {176, 5, 48, 16}, "実行日", 16, 0, "", 0},
                {"DateTimePicker2", {232, 2, 105, 23}, "", 15, 0, "実行日を指定します", 2},
                {"Button1", {360, 2, 89, 23}, "振込先追加", 15, 0, "振込み先を追加します。", 3},
                {"GroupBox1", {8, 24, 441, 417}, "振込先一覧", 13, 0, gridHint, 0},
                {"StringGrid1", {4, 16, 429, 393}, "", 16, 0, gridHint, 4},
                {"LabeledEdit1", {284, 448, 165, 24}, "合計", 16, 16, "", 0},
                {"StatusBar1", {0, 477, 457, 19}, "", 12, 0, "", 0},
            },
        // The count panel, 50 pixels wide, reaches the bar's right edge: room for three digits.
        .panels = {{190,
                    {"ようこそヌベラへ!!", "ファイルを開く", "振込元フォーム", "振込先フォーム", "バージョン表示",
                     "ヘルプ", "振込先を追加", "振込み先", "印刷"}},
                   {190,
                    {"振込先マスターを選択して下さい。", "編集ができます。", "会社名をダブルクリックして下さい",
                     "削除ができます。"}},
                   {457 - 380, {"振込数=0", "振込数=100"}}},
    };
    ExpectLayout(f, layout);
    // The menus with their captions and shortcuts, and the layout's name of each.
    QStringList menus;
    QStringList names;
    for (QAction* menu : f.menuBar()->actions()) {
        menus << menu->text();
        names << menu->menu()->objectName();
        for (QAction* item : menu->menu()->actions()) {
            menus << item->text() + " " + item->shortcut().toString();
            names << item->objectName();
        }
    }
    EXPECT_EQ(menus, (QStringList{"ファイル(&F)",
                                  "開く(&O) Ctrl+O",
                                  "保存(&S) Ctrl+S",
                                  "振込一覧を開く... ",
                                  "振込一覧を保存... ",
                                  "前回終了時の振込一覧を開く... ",
                                  "全銀データ作成(&Z) ",
                                  " ",
                                  "印刷(&P) Ctrl+P",
                                  "印刷プレビュー(&V) ",
                                  "位置合わせ印刷(&A) ",
                                  " ",
                                  "終了(&X) Ctrl+X",
                                  "編集(&E)",
                                  "修正(&E) ",
                                  "上へ移動(&U) Ctrl+Up",
                                  "下へ移動(&D) Ctrl+Down",
                                  "マスター(&M)",
                                  "振込元マスター(&F2) F2",
                                  "振込先マスター(&F3) F3",
                                  "ヘルプ(&H)",
                                  "ヘルプ(&H) Ctrl+H",
                                  "バージョン(&V) Ctrl+V"}));
    EXPECT_EQ(names, (QStringList{"F1",      "Open1", "Save1",    "OpenList1", "SaveList1", "OpenFinishedList1",
                                  "Zengin1", "",      "Print1",   "Preview1",  "Align1",    "",
                                  "Exit1",   "Edit1", "Correct1", "MoveUp1",   "MoveDown1", "ool1",
                                  "N4",      "N3",    "Help1",    "Help2",     "N2"}));
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(f.geometry().center().x() - desktop.center().x()), 1);
    // Money is seen whole: the name column gives the money columns their room, the grid keeps its size.
    f.show();
    auto* grid = Named<qt::StringGrid>(f, "StringGrid1");
    EXPECT_EQ(grid->columnWidth(EntryCompanyName), 203);
    ExpectMoneyColumn(grid, AmountText, {kWidestAmount});
    ExpectMoneyColumn(grid, FeeText, {kWidestFee});
    ExpectMoneyBox(Named<qt::LabeledEdit>(f, "LabeledEdit1"), {kWidestAmount, kWidestTotal});

    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ExpectTabChain(&f, layout.controls);

    // Enter presses the add button wherever the focus is: with no payee it refuses, with payees it
    // opens the recipient master in its add mode.
    EXPECT_TRUE(Named<QPushButton>(f, "Button1")->isDefault());
    const struct {
        const char* focus;
        bool payees;
    } cases[] = {{"StringGrid1", false}, {"DateTimePicker2", false}, {"StringGrid1", true}, {"DateTimePicker1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.payees ? " with payees" : " empty"));
        if (c.payees && state.MasterCount == 0) AddPayee("青空印刷株式会社");
        dialogs.messages.clear();
        bool addMode = false;
        WhenModal(
            &RecipientWindow(),
            [&] {
                addMode = Named<QCheckBox>(RecipientWindow(), "CheckBox1")->isChecked();
                RecipientWindow().reject();
            },
            300);
        Named<QWidget>(f, c.focus)->setFocus();
        QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        if (c.payees) {
            EXPECT_TRUE(addMode);
            EXPECT_TRUE(dialogs.messages.empty());
        } else {
            // Let the guard above give up before the next case.
            QTest::qWait(350);
            EXPECT_FALSE(addMode);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.LastMessage().text, "追加するデータが有りません");
        }
    }
}

TEST_F(Layout, SenderMasterDialog) {
    SenderMasterDialog& f = SenderDialog();
    const QString above = QStringLiteral("\\30,000以上の振込手数料を半角数字で入力します");
    const QString below = QStringLiteral("\\30,000未満の振込手数料を半角数字で入力します");
    const QString boundary = QStringLiteral("振込手数料の境");
    const QString yearHint =
        QStringLiteral("年号に変換する加算値を半角数字２桁で入力して下さい、１２で西暦から平成になります。");
    const QString xHint = QStringLiteral("印字位置調整Ｘ軸を半角数字２桁で入力して下さい、数字分右へ移動します。");
    const QString yHint = QStringLiteral("印字位置調整Ｙ軸を半角数字２桁で入力して下さい、数字分下へ移動します。");
    const QString statusText = QStringLiteral("電話番号,手数料,口座番号は半角数字のみ入力して下さい。");
    const WindowLayout layout = {
        .title = QStringLiteral("振込元マスター"),
        .client = {331, 433},
        .fontPixels = 12,
        .controls =
            {
                {"LabeledEdit1", {72, 8, 251, 23}, "会 社 名", 15, 16, "会社名を全角(MAX14)で入力します", 1},
                {"LabeledEdit2", {72, 32, 251, 23}, "フリガナ", 15, 16, "フリガナを半角カタカナで入力します", 2},
                {"LabeledEdit3", {72, 56, 251, 23}, "住     所", 15, 16, "住所を全角(MAX15)で入力します", 3},
                {"LabeledEdit4", {96, 80, 64, 23}, "電 話 番 号", 15, 16, "市外局番を半角数字で入力します", 4},
                {"LabeledEdit15", {176, 80, 64, 23}, "-", 15, 15, "市内局番を半角数字で入力します", 5},
                {"LabeledEdit19", {256, 80, 64, 23}, "-", 15, 15, "電話番号を半角数字で入力します", 6},
                {"GroupBox1", {8, 104, 313, 110}, "手数料一覧", 12, 0, "", 0},
                {"Label1", {48, 16, 0, 0}, "境以上の手数料", 12, 0, "", 0},
                {"Label2", {155, 16, 0, 0}, "境の金額", 12, 0, "", 0},
                {"Label3", {224, 16, 0, 0}, "境未満の手数料", 12, 0, "", 0},
                {"LabeledEdit5", {56, 32, 71, 23}, "自店宛", 15, 15, "自店宛" + above, 7},
                {"LabeledEdit6", {144, 32, 71, 23}, ">", 15, 15, boundary, 8},
                {"LabeledEdit7", {232, 32, 71, 23}, ">", 15, 15, "自店宛" + below, 9},
                {"LabeledEdit8", {56, 56, 71, 23}, "他店宛", 15, 15, "他店宛" + above, 10},
                {"LabeledEdit9", {144, 56, 71, 23}, ">", 15, 15, boundary, 11},
                {"LabeledEdit10", {232, 56, 71, 23}, ">", 15, 15, "他店宛" + below, 12},
                {"LabeledEdit11", {56, 80, 71, 23}, "他行宛", 15, 15, "他行宛" + above, 13},
                {"LabeledEdit12", {144, 80, 71, 23}, ">", 15, 15, boundary, 14},
                {"LabeledEdit13", {232, 80, 71, 23}, ">", 15, 15, "他行宛" + below, 15},
                {"GroupBox2", {8, 216, 311, 95}, "自社口座登録", 12, 0, "", 0},
                {"LabeledEdit14", {64, 16, 153, 23}, "銀行名", 15, 16, "自社銀行名を全角(MAX7)で入力します", 16},
                {"ComboBox1", {224, 16, 73, 23}, "", 15, 0, "プルダウンメニューで選択して下さい", 17},
                {"LabeledEdit16", {232, 40, 71, 23}, "支店名", 15, 16, "支店名を入力します", 18},
                {"LabeledEdit17", {72, 64, 57, 23}, "口座種類", 15, 16, "口座の種類です(変更できません)", 19},
                {"LabeledEdit18", {200, 64, 103, 23}, "口座番号", 15, 16, "口座番号を入力します", 20},
                {"GroupBox3", {8, 312, 313, 97}, "動作環境", 12, 0, "", 0},
                {"Label4", {120, 8, 0, 0}, "この欄はマイナスの入力が可能です", 12, 0, "", 0},
                {"LabeledEdit20", {136, 24, 49, 23}, "年の加算値", 15, 16, yearHint, 21},
                {"LabeledEdit21", {136, 48, 49, 23}, "印字位置調整Ｘ軸", 15, 16, xHint, 22},
                {"LabeledEdit22", {136, 72, 49, 23}, "印字位置調整Ｙ軸", 15, 16, yHint, 23},
                {"Label5", {192, 32, 0, 0}, "整数(-99～99)", 13, 0, "", 0},
                {"Label6", {192, 56, 0, 0}, "mm(-10.00～10.00)", 13, 0, "", 0},
                {"Label7", {192, 80, 0, 0}, "mm(-10.00～10.00)", 13, 0, "", 0},
            },
        .panels = {{331, {statusText}}},
        .framedGroups = {"GroupBox1", "GroupBox2", "GroupBox3"},
    };
    ExpectLayout(f, layout);
    EXPECT_EQ(Named<qt::StatusBar>(f, "StatusBar1")->PanelText(0), statusText);
    ExpectCentredEveryTime(&f);

    // The dialog has no button: Enter in a box neither closes it nor changes a setting.
    auto* company = Named<qt::LabeledEdit>(f, "LabeledEdit1");
    bool stillOpen = false;
    const std::string before = company->Cp932Text();
    WhenModal(&f, [&] {
        ExpectTabChain(&f, layout.controls);
        for (const char* box : {"LabeledEdit1", "LabeledEdit22"}) {
            Named<QWidget>(f, box)->setFocus();
            QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        }
        stillOpen = f.isVisible();
        f.reject();
    });
    f.exec();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(company->Cp932Text(), before);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Layout, RecipientMasterWindow) {
    RecipientMasterWindow& f = RecipientWindow();
    const WindowLayout layout = {
        .title = QStringLiteral("振込先マスター"),
        .client = {890, 550},
        .fontPixels = 12,
        .controls =
            {
                {"StringGrid1", {8, 8, 865, 519}, "", 16, 0, "振込先の編集追加が出来ます", 1},
                {"StatusBar1", {0, 531, 890, 19}, "", 12, 0, "", 0},
            },
        // The count panel, 50 pixels wide, reaches the bar's right edge: room for three digits.
        .panels = {{250, {}},
                   {100, {"会社名", "フリガナ", "振込先行名", "行種類", "支店名", "口座種類", "口座番号"}},
                   {200, {}},
                   {200,
                    {"ダブルクリックで振込先に追加できます。", "データが有りません。", "修正及び追加は出来ません。",
                     "ダブルクリックで編集できます。", "ダブルクリックで追加できます。"}},
                   {890 - 750, {"登録数=0", "登録数=100"}}},
    };
    ExpectLayout(f, layout);
    EXPECT_EQ(f.minimumWidth(), 225);
    EXPECT_EQ(f.maximumWidth(), 890);
    EXPECT_FALSE(Named<QCheckBox>(f, "CheckBox1")->isVisible());
    ExpectCentredEveryTime(&f);

    // The grid is the only stop; Enter there does what a double-click does (the registration dialog
    // in the edit mode) and keeps the window open.
    AddPayee("青空印刷株式会社");
    bool stillOpen = false;
    bool opened = false;
    WhenModal(&f, [&] {
        EXPECT_EQ(Focused(&f, layout.controls), "StringGrid1");
        ExpectTabChain(&f, layout.controls);
        WhenModal(
            &RegistrationDialog(),
            [&] {
                opened = true;
                RegistrationDialog().reject();
            },
            300);
        Named<qt::StringGrid>(f, "StringGrid1")->SetCurrentCell(0, 1);
        QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        QTest::qWait(400);
        stillOpen = f.isVisible();
        f.reject();
    });
    f.exec();
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(opened);
}

TEST_F(Layout, RegistrationDialog) {
    PayeeDialog& f = RegistrationDialog();
    const QString listHint = QStringLiteral("プルダウンメニューで選択して下さい");
    const QString statusText = QStringLiteral("口座番号は半角数字で入力して下さい。");
    const WindowLayout layout = {
        .title = QStringLiteral("振込先登録"),
        .client = {332, 203},  // the form's boxes, and two lines below them for the bank's codes
        .fontPixels = 12,
        .controls =
            {
                {"LabeledEdit1", {64, 8, 261, 23}, "会社名", 15, 16, "振込先名を入力します", 1},
                {"LabeledEdit2", {64, 32, 261, 23}, "フリガナ", 15, 16, "フリガナを入力します", 2},
                {"LabeledEdit3", {64, 56, 113, 23}, "振込先", 15, 16, "振込先銀行名を入力します", 3},
                {"ComboBox1", {184, 56, 73, 23}, "", 15, 0, listHint, 4},
                {"LabeledEdit4", {64, 80, 113, 23}, "支店名", 15, 16, "振込先支店名を入力します", 5},
                {"ComboBox2", {72, 112, 73, 23}, "", 15, 0, listHint, 6},
                {"LabeledEdit5", {160, 112, 83, 23}, "口座番号", 15, 16, "振込先号座番号を入力します", 7},
                {"Button2", {264, 60, 61, 24}, "修正登録", 12, 0, "現在の振込先を修正します", 8},
                {"Button1", {264, 90, 61, 24}, "新規登録", 12, 0, "新規に登録します", 9},
                {"Button3", {264, 122, 61, 24}, "削除", 12, 0, "削除します", 0},
                {"BankNote", {8, 148, 316, 30}, "", 12, 0, "", 0},
                {"StatusBar1", {0, 184, 332, 19}, "", 12, 0, "", 0},
            },
        .panels = {{332, {statusText}}},
    };
    ExpectLayout(f, layout);
    EXPECT_EQ(Items(Named<QComboBox>(f, "ComboBox1")), (QStringList{"銀行", "信金", "信組", "農協", "その他"}));
    EXPECT_EQ(Items(Named<QComboBox>(f, "ComboBox2")), (QStringList{"普通", "当座", "貯蓄", "その他"}));
    EXPECT_EQ(Named<qt::StatusBar>(f, "StatusBar1")->PanelText(0), statusText);
    // Label of the account number stands far left, before the account type list.
    EXPECT_LT(Named<qt::LabeledEdit>(f, "LabeledEdit5")->EditLabel()->geometry().right(),
              Named<QComboBox>(f, "ComboBox2")->x());
    ExpectCentredEveryTime(&f);
    EXPECT_TRUE(Named<QPushButton>(f, "Button1")->isDefault());
    EXPECT_FALSE(Named<QPushButton>(f, "Button2")->isDefault());
    EXPECT_FALSE(Named<QPushButton>(f, "Button3")->isDefault());

    AddPayee("青空印刷株式会社");
    AddPayee("株式会社丸三工務店", "信組", "当座");
    AddPayee("みどり農園", "農協", "貯蓄");
    RecipientWindow().show();
    QApplication::processEvents();

    // Enter on an opened payee: in a box or a list it presses 新規登録 (a payee with a new name is
    // added, the opened one stays); on a focused button it presses that button.
    const struct {
        int row;               // row opened by the double-click
        const char* focus;     // where Enter is pressed
        const char* name;      // typed over the company name ("": left as loaded)
        const char* furigana;  // typed over the furigana ("": left as loaded)
        int count;             // payees afterwards
        int changedRow;        // row that must hold the dialog's texts afterwards
    } cases[] = {
        {1, "LabeledEdit1", "はやぶさ運輸", "", 4, 4},
        {2, "LabeledEdit5", "ひかり電機", "", 5, 5},
        {3, "ComboBox2", "つばめ書房", "", 6, 6},
        {7, "LabeledEdit1", "かもめ製菓", "ｶﾓﾒ", 7, 7},
        {1, "Button2", "", "ｱｵｿﾞﾗ", 7, 1},
        {2, "Button1", "こまどり商会", "", 8, 8},
    };
    bool tabWalked = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + ", Enter in " + c.focus);
        const std::string openedRow = state.RecipientMaster.RowCommaText(c.row);
        const int countBefore = state.MasterCount;
        bool closed = false;
        WhenModal(&f, [&] {
            if (!tabWalked) {
                tabWalked = true;
                ExpectTabChain(&f, layout.controls);
            }
            if (*c.name) {
                Named<qt::LabeledEdit>(f, "LabeledEdit1")->selectAll();
                TypeText(Named<qt::LabeledEdit>(f, "LabeledEdit1"), QString::fromUtf8(c.name));
            }
            if (*c.furigana) {
                Named<qt::LabeledEdit>(f, "LabeledEdit2")->selectAll();
                TypeText(Named<qt::LabeledEdit>(f, "LabeledEdit2"), QString::fromUtf8(c.furigana));
            }
            Named<QWidget>(f, c.focus)->setFocus();
            QTest::keyClick(f.focusWidget(), Qt::Key_Return);
            closed = !f.isVisible();
            if (!closed) f.reject();
        });
        state.SelectedRow = c.row;
        RecipientWindow().OpenRegistration();
        EXPECT_TRUE(closed);
        EXPECT_EQ(state.MasterCount, c.count);
        EXPECT_EQ(state.RecipientMaster.Cell(CompanyName, c.changedRow), Sjis(*c.name ? c.name : "青空印刷株式会社"));
        if (c.changedRow != c.row && c.row <= countBefore) {
            // The opened payee is untouched; the new one has its other fields.
            EXPECT_EQ(state.RecipientMaster.RowCommaText(c.row), openedRow);
            EXPECT_EQ(state.RecipientMaster.Cell(BranchName, c.changedRow),
                      state.RecipientMaster.Cell(BranchName, c.row));
        }
        if (*c.furigana) {
            EXPECT_EQ(state.RecipientMaster.Cell(Furigana, c.changedRow), Sjis(c.furigana));
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
    RecipientWindow().hide();
}

TEST_F(Layout, TransferEntryDialog) {
    TransferEntryDialog& f = EntryDialog();
    const WindowLayout layout = {
        .title = QStringLiteral("振込先追加"),
        .client = {310, 141},
        .fontPixels = 12,
        .controls =
            {
                {"LabeledEdit1", {64, 8, 229, 23}, "会社名", 15, 12, "振込先名です(変更できません)", 1},
                {"LabeledEdit2", {160, 32, 133, 24}, "金額", 16, 12, "金額を半角数字のみで入力します", 2},
                {"ComboBox1", {16, 32, 105, 23}, "", 15, 0, "手数料の扱いを選択します", 0},
                {"GroupBox1", {16, 56, 221, 57}, "振込み内容", 12, 0, "", 0},
                {"LabeledEdit3", {8, 29, 125, 24}, "振込み金額", 15, 12, "振込み金額です(変更できません)", 3},
                {"LabeledEdit4", {144, 29, 69, 24}, "手数料", 15, 12, "振込み手数料です(変更できません)", 4},
                {"Button1", {244, 64, 51, 25}, "追加", 12, 0, "振込先に追加します", 5},
                {"Button2", {244, 96, 51, 25}, "閉じる", 12, 0, "", 6},
                {"StatusBar1", {0, 122, 310, 19}, "", 12, 0, "", 0},
            },
        // The class panel, 10 pixels wide, reaches the bar's right edge: room for its text.
        .panels = {{130, {"[ENT}で計算します。"}},
                   {100, {"次の追加先 = 1", "次の追加先 = 100"}},
                   {310 - 230, {"自店宛", "他店宛", "他行宛"}}},
        .framedGroups = {"GroupBox1"},
    };
    auto* amount = Named<qt::LabeledEdit>(f, "LabeledEdit2");
    auto* net = Named<qt::LabeledEdit>(f, "LabeledEdit3");
    auto* fee = Named<qt::LabeledEdit>(f, "LabeledEdit4");
    auto* add = Named<QPushButton>(f, "Button1");
    auto* statusBar = Named<qt::StatusBar>(f, "StatusBar1");
    // Every amount and fee is seen whole, right-aligned.
    ExpectMoneyBox(amount, {kWidestAmount});
    ExpectMoneyBox(net, {kWidestAmount});
    ExpectMoneyBox(fee, {kWidestFee});
    ExpectLayout(f, layout);
    EXPECT_EQ(Items(Named<QComboBox>(f, "ComboBox1")), (QStringList{"受取人負担", "依頼人負担", "負担無し"}));
    ExpectCentredEveryTime(&f);
    EXPECT_TRUE(add->isDefault());

    // Enter in the amount box: with no amount the conversion message, with one the result (the add
    // button then takes the focus), and Enter again adds the transfer.
    test::AppendPayee(state,
                      {.name = "青空印刷株式会社", .institution = "ひばり銀行", .kind = "銀行", .branch = "駅前支店"});
    state.SelectedRow = 1;
    bool stillOpen = true;
    std::vector<std::string> steps;
    WhenModal(&f, [&] {
        // Add disabled: it is no stop yet.
        std::vector<Control> withoutAdd;
        for (const Control& c : layout.controls)
            if (c.name != std::string("Button1")) withoutAdd.push_back(c);
        ExpectTabChain(&f, withoutAdd);
        EXPECT_EQ(statusBar->PanelText(1), QStringLiteral("次の追加先 = 1"));
        amount->setFocus();
        QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        steps.push_back("empty: " + std::to_string(dialogs.messages.size()) + " message, add " +
                        (add->isEnabled() ? "on" : "off"));
        QTest::keyClicks(amount, "10000");
        QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        steps.push_back("amount: " + net->text().toStdString() + " " + fee->text().toStdString() + ", focus " +
                        Focused(&f, layout.controls));
        ExpectTabChain(&f, layout.controls);
        add->setFocus();
        QTest::keyClick(f.focusWidget(), Qt::Key_Return);
        stillOpen = f.isVisible();
        if (stillOpen) f.reject();
    });
    f.OpenTransferEntry();
    EXPECT_EQ(steps, (std::vector<std::string>{"empty: 1 message, add off", "amount: \\9,580 \\420, focus Button1"}));
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(state.Transfers.Count(), 1);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.front().text, "EConvertError\n'' は整数ではありません");
}

}  // namespace
}  // namespace orvik
