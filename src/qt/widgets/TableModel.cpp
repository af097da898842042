/*
 * Serves a table's CP932 cells to a Qt view as text, shifted by one row so that table row 0
 * becomes the header. The table reports a change through the observer set in the constructor; the
 * first report queues one Flush, later ones are absorbed until it runs, and Flush then has the
 * view read everything again.
 */
#include "qt/widgets/TableModel.h"

#include <QMetaObject>

#include "core/model/Table.h"
#include "qt/adapters/QtText.h"

namespace orvik::qt {

TableModel::TableModel(Table& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
    table_.SetObserver([this] { TableChanged(); });
}

// The table must outlive the model: the observer holds this pointer and has to be taken off while
// both exist.
TableModel::~TableModel() { table_.SetObserver(nullptr); }

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.VisibleRows() - 1; }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.ColumnCount(); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) {
        const auto column = static_cast<std::size_t>(index.column());
        const bool right = column < rightAligned_.size() && rightAligned_[column];
        return QVariant::fromValue(Qt::Alignment(right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    // Where asked for, the tooltip is the whole text, for a cell too narrow to show it; elsewhere the
    // grid's own hint stays.
    if (role == Qt::ToolTipRole && !cellToolTips_) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    return FromCp932(table_.Cell(index.column(), index.row() + 1));
}

void TableModel::SetRightAligned(int column) {
    if (column < 0) return;
    // Grows on demand: column 2 on an empty list gives false, false, true. data() treats columns
    // past the end as left-aligned.
    if (static_cast<std::size_t>(column) >= rightAligned_.size())
        rightAligned_.resize(static_cast<std::size_t>(column) + 1);
    rightAligned_[static_cast<std::size_t>(column)] = true;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return FromCp932(table_.Cell(section, 0));
    return section + 1;
}

void TableModel::TableChanged() {
    // Many cells change in one command: redraw once, when the command has finished.
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &TableModel::Flush, Qt::QueuedConnection);
}

void TableModel::Flush() {
    // Cleared before the signals, so a change made while they are handled queues another Flush.
    pending_ = false;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

}  // namespace orvik::qt
