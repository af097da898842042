#include "qt/widgets/StringGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>

namespace orvik::qt {

StringGrid::StringGrid(Table& table, const std::vector<int>& columnWidths, QWidget* parent)
    : QTableView(parent), model_(new TableModel(table, this)) {
    // The headers are set up before the model arrives: sections made under these settings need no
    // measuring of the 100 rows' contents.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(22);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(22);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    setTabKeyNavigation(false);
    for (int c = 0; c < static_cast<int>(columnWidths.size()); ++c) setColumnWidth(c, columnWidths[c]);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this] { emit DoubleClicked(); });
    ClearCurrentCell();
}

int StringGrid::Row() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : -1;
}

int StringGrid::Col() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void StringGrid::SetCurrentCell(int column, int row) {
    const QModelIndex target = model_->index(row - 1, column);
    if (target == currentIndex()) {
        emit CellSelected();
        return;
    }
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

void StringGrid::ClearCurrentCell() {
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QPoint StringGrid::CellCentre(int column, int row) const { return visualRect(model_->index(row - 1, column)).center(); }

void StringGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    const QModelIndex after = currentIndex();
    if (after.isValid() && after == before) emit CellSelected();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of the double-click has already made the clicked cell current.
    QTableView::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    // A plain item view makes its first cell current when it receives the focus; a grid with no
    // current cell keeps none until a cell is clicked or moved to.
    if (!currentIndex().isValid()) {
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
        return;
    }
    QTableView::focusInEvent(event);
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) emit CellSelected();
}

}  // namespace orvik::qt
