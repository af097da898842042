#pragma once
#include <QAbstractTableModel>
#include <vector>

namespace orvik {
class Table;
}

namespace orvik::qt {

// The model behind a string grid: model row r is table row r + 1; row 0 of the table gives the
// column titles.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableModel(Table& table, QObject* parent = nullptr);
    ~TableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Money columns: their cells are right-aligned, as money is shown.
    void SetRightAligned(int column);
    // Each cell's tooltip is its whole text.
    void SetCellToolTips(bool on) { cellToolTips_ = on; }

private:
    void TableChanged();
    void Flush();

    Table& table_;
    bool pending_ = false;
    std::vector<bool> rightAligned_;
    bool cellToolTips_ = false;
};

}  // namespace orvik::qt
