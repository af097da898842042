#pragma once
// A table of text cells (CP932 bytes), the store behind a string grid. Row 0 holds the titles;
// data rows start at 1. A cell that was never written reads as the empty text; rows grow on demand,
// so a file may bring more rows than a window shows.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

class Table {
public:
    explicit Table(int columns, int visibleRows = 101);
    virtual ~Table() = default;

    int ColumnCount() const { return columns_; }
    // Rows a grid shows (101: the title row and rows 1-100).
    int VisibleRows() const { return visibleRows_; }
    // Rows that hold storage (at least VisibleRows; more after a long file was read).
    int StoredRows() const { return storedRows_; }

    const std::string& Cell(int column, int row) const;
    void SetCell(int column, int row, std::string text);

    // A row is empty exactly when its column 0 is empty.
    bool RowEmpty(int row) const { return Cell(0, row).empty(); }
    // The table holds data when row 1 is not empty.
    bool HoldsData() const { return !RowEmpty(1); }
    // The first empty row, walking from row 1.
    int FirstEmptyRow() const;

    // All cells of the row become the empty text.
    virtual void EmptyRow(int row);
    // Empties every row from 1 on.
    virtual void EmptyAllRows();
    // The row's cells as one comma text.
    std::string RowCommaText(int row) const;
    // The comma texts of rows first to last, each followed by lineEnd, appended to out with room
    // made for them once.
    void AppendRowsCommaText(std::string& out, int first, int last, std::string_view lineEnd) const;
    // Reads a comma text into the row, field by field; an empty field is stored as " ".
    // Cells for which the text has no field are left as they were.
    void SetRowCommaText(int row, std::string_view commaText);
    // Reads a line of comma text into the row's first `columns` cells: field i to column i, a cell
    // the line has no field for becomes empty, fields past them are dropped; the other cells of the
    // row are not touched. The cells keep their storage, so many lines read make few allocations.
    // The line must not be a view into this table.
    void SetRowFields(int row, std::string_view line, int columns);
    // Row r+1 is copied to row r through its comma text, then row r+1 is emptied.
    virtual void MoveRowUp(int row);

    // Called after every change (for the grids that show the table).
    void SetObserver(std::function<void()> observer) { observer_ = std::move(observer); }

protected:
    void Changed() const {
        if (observer_) observer_();
    }

private:
    void EnsureRow(int row);
    // Keeps the first rows rows.
    void TruncateRows(int rows);
    // The cells of a stored row, columns_ of them.
    std::string* RowCells(int row) {
        return blocks_[static_cast<std::size_t>(row / kBlockRows)].data() +
               static_cast<std::size_t>(row % kBlockRows) * static_cast<std::size_t>(columns_);
    }
    const std::string* RowCells(int row) const { return const_cast<Table*>(this)->RowCells(row); }

    // Rows are kept in blocks of kBlockRows rows, each allocated once at its full size and filled as
    // rows are added: a long file makes one allocation per block and never moves a cell, and a block
    // stays small enough to be reused by the allocator when a table goes and the next one comes.
    static constexpr int kBlockRows = 64;

    int columns_;
    int visibleRows_;
    int storedRows_ = 0;
    std::vector<std::vector<std::string>> blocks_;  // row after row, columns_ cells each
    std::function<void()> observer_;
};

// The recipient master: 7 columns.
enum MasterColumn : int {
    CompanyName = 0,
    Furigana = 1,
    InstitutionName = 2,
    InstitutionKind = 3,
    BranchName = 4,
    AccountType = 5,
    AccountNumber = 6,
};

}  // namespace orvik
