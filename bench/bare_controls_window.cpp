// The floor under the program's start-up: Qt's own controls of the main window, and nothing of the
// program. The same window size, menus, labels, two date edits, button, group box, a table of 100
// empty rows under its three titles, the total box and a three-panel status bar, at the same places and in the
// same IPA faces and pixel sizes, all plain Qt classes; no settings, no data, no code page work. With
// ORVIK_FIRST_FRAME set it reports its first frame exactly as the program does (qt/startup/FirstFrameReport.h).
#include <QAbstractTableModel>
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <cstdlib>

#include "qt/startup/FirstFrameReport.h"

namespace {

QFont Face(int pixels) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixels);
    return font;
}

// 100 empty rows of three columns under their titles, as the transfer list starts.
class EmptyList : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 100; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        static const QString titles[] = {QStringLiteral("会社名"), QStringLiteral("振込金額"),
                                         QStringLiteral("手数料")};
        return titles[section];
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setFont(Face(12));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("controls"));
    auto* client = new QWidget(&window);
    client->setFixedSize(457, 496);
    window.setCentralWidget(client);

    QMenuBar* bar = window.menuBar();
    const struct {
        const char* title;
        std::initializer_list<const char*> items;
    } menus[] = {{"ファイル(&F)",
                  {"開く(&O)", "保存(&S)", "全銀データ作成(&Z)", "印刷(&P)", "印刷プレビュー(&V)", "位置合わせ印刷(&A)",
                   "終了(&X)"}},
                 {"マスター(&M)", {"振込元マスター(&F2)", "振込先マスター(&F3)"}},
                 {"ヘルプ(&H)", {"ヘルプ(&H)", "バージョン(&V)"}}};
    for (const auto& menu : menus) {
        QMenu* items = bar->addMenu(QString::fromUtf8(menu.title));
        for (const char* item : menu.items) items->addAction(QString::fromUtf8(item));
    }

    const struct {
        const char* text;
        int x;
    } dates[] = {{"依頼日", 8}, {"実行日", 176}};
    for (const auto& date : dates) {
        auto* label = new QLabel(QString::fromUtf8(date.text), client);
        label->setGeometry(date.x, 5, 48, 16);
        label->setFont(Face(16));
        auto* edit = new QDateEdit(client);
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->setGeometry(date.x + 56, 2, 105, 23);
        QFont face = Face(15);
        face.setLetterSpacing(QFont::AbsoluteSpacing, -1.5);
        edit->setFont(face);
        edit->setDate(QDate::currentDate());
    }
    auto* button = new QPushButton(QStringLiteral("振込先追加"), client);
    button->setGeometry(360, 2, 89, 23);
    button->setFont(Face(15));

    auto* group = new QGroupBox(QStringLiteral("振込先一覧"), client);
    group->setGeometry(8, 24, 441, 417);
    group->setFont(Face(13));
    auto* table = new QTableView(group);
    table->setGeometry(4, 16, 429, 393);
    table->setFont(Face(16));
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(22);
    table->verticalHeader()->setDefaultSectionSize(22);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setFixedHeight(22);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EmptyList list;
    table->setModel(&list);
    table->setColumnWidth(0, 253);
    table->setColumnWidth(1, 96);
    table->setColumnWidth(2, 57);

    auto* totalLabel = new QLabel(QStringLiteral("合計"), client);
    totalLabel->setGeometry(296, 452, 32, 16);
    totalLabel->setFont(Face(16));
    auto* total = new QLineEdit(QStringLiteral("\\0"), client);
    total->setGeometry(328, 448, 121, 24);
    total->setFont(Face(16));
    total->setReadOnly(true);

    const struct {
        const char* text;
        int x, width;
    } panels[] = {{"ようこそヌベラへ!!", 0, 190}, {"", 190, 190}, {"振込数=0", 380, 77}};
    for (const auto& panel : panels) {
        auto* label = new QLabel(QString::fromUtf8(panel.text), client);
        label->setGeometry(panel.x, 479, panel.width, 17);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }

    orvik::qt::FirstFrameReport report(window, std::getenv("ORVIK_FIRST_FRAME"));
    if (std::getenv("ORVIK_FIRST_FRAME")) app.installEventFilter(&report);
    window.show();
    return app.exec();
}
