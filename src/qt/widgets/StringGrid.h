#pragma once
#include <QTableView>
#include <vector>

#include "qt/widgets/TableModel.h"

namespace orvik::qt {

// A string grid: the title row is the header (row 0), rows 1..100 the cells. Cells are not editable.
// "No current cell" is a valid state (Row() == -1).
class StringGrid : public QTableView {
    Q_OBJECT
public:
    StringGrid(Table& table, const std::vector<int>& columnWidths, QWidget* parent);

    // The current cell in table terms (rows from 1), -1 when no cell is current.
    int Row() const;
    int Col() const;
    // Makes a cell current (row from 1), as a click would.
    void SetCurrentCell(int column, int row);
    // No cell current and nothing highlighted.
    void ClearCurrentCell();
    TableModel* Model() const { return model_; }
    // A money column: its cells right-aligned.
    void SetRightAligned(int column) { model_->SetRightAligned(column); }
    // Centre of a cell in viewport coordinates (for tests that click).
    QPoint CellCentre(int column, int row) const;

signals:
    // A cell became current (mouse or keys), or the current cell was clicked again.
    void CellSelected();
    // A double-click anywhere on the grid (cells, empty area or title row).
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    TableModel* model_;
};

}  // namespace orvik::qt
