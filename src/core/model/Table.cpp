/*
 * Holds a grid of text cells in blocks of rows that are added only when a row is first written,
 * and turns rows into comma text and back. Reads outside the stored rows see empty text, while
 * writes go through EnsureRow first. The methods that alter cell text finish with Changed();
 * EnsureRow and TruncateRows leave that to their callers.
 */
#include "core/model/Table.h"

#include <cstring>
#include <stdexcept>

#include "core/model/CommaText.h"

namespace orvik {

namespace {

// Gives Cell something to return a reference to when no such cell is stored.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

Table::Table(int columns, int visibleRows) : columns_(columns), visibleRows_(visibleRows) {
    if (columns <= 0) throw std::invalid_argument("a table needs at least one column");
    if (visibleRows > 0) EnsureRow(visibleRows - 1);
}

const std::string& Table::Cell(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= StoredRows()) return EmptyText();
    return RowCells(row)[column];
}

void Table::EnsureRow(int row) {
    const std::size_t columns = static_cast<std::size_t>(columns_);
    while (storedRows_ <= row) {
        // A full last block means a new one. Its whole capacity is reserved at once, so later
        // growth within the block does not move its cells.
        if (storedRows_ % kBlockRows == 0) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlockRows * columns);
        }
        // The rows wanted, up to the end of the last block.
        const int blockEnd = storedRows_ - storedRows_ % kBlockRows + kBlockRows;
        // With blocks of 64 rows, 10 rows stored and row 70 wanted, the first pass fills the block
        // to 64 rows and the second adds a block holding 7, which makes 71.
        const int rows = row + 1 < blockEnd ? row + 1 : blockEnd;
        blocks_.back().resize(static_cast<std::size_t>(rows - (blockEnd - kBlockRows)) * columns);
        storedRows_ = rows;
    }
}

void Table::TruncateRows(int rows) {
    if (rows >= storedRows_) return;
    // Rounded up, so a partly used block stays: 70 rows in blocks of 64 need 2 blocks, the last
    // cut to 6 rows.
    const int blocks = (rows + kBlockRows - 1) / kBlockRows;
    blocks_.resize(static_cast<std::size_t>(blocks));
    if (blocks > 0) {
        blocks_.back().resize(static_cast<std::size_t>(rows - (blocks - 1) * kBlockRows) *
                              static_cast<std::size_t>(columns_));
    }
    storedRows_ = rows;
}

void Table::SetCell(int column, int row, std::string text) {
    if (column < 0 || column >= columns_ || row < 0) throw std::out_of_range("no such cell");
    EnsureRow(row);
    RowCells(row)[column] = std::move(text);
    Changed();
}

int Table::FirstEmptyRow() const {
    // The search starts at row 1; row 0 is never the answer.
    int row = 1;
    while (!RowEmpty(row)) ++row;
    return row;
}

void Table::EmptyRow(int row) {
    if (row < 0 || row >= StoredRows()) return;
    std::string* cells = RowCells(row);
    for (int column = 0; column < columns_; ++column) cells[column].clear();
    Changed();
}

void Table::EmptyAllRows() {
    // Rows past the visible ones exist only for a long file; they go with the data.
    const int rows = visibleRows_ > 1 ? visibleRows_ : 1;
    TruncateRows(rows);
    EnsureRow(rows - 1);
    // Row 0 keeps its text.
    for (int row = 1; row < storedRows_; ++row) {
        std::string* cells = RowCells(row);
        for (int column = 0; column < columns_; ++column) cells[column].clear();
    }
    Changed();
}

std::string Table::RowCommaText(int row) const {
    std::string text;
    // AppendRowsCommaText would append nothing for a negative row, so the commas are made here.
    if (row < 0)
        text.assign(static_cast<std::size_t>(columns_ - 1), ',');  // no such row: every cell empty
    else
        AppendRowsCommaText(text, row, row, {});
    return text;
}

// Appends rows first to last, both included. lineEnd must not be a view into out, whose bytes may
// move when it is resized.
void Table::AppendRowsCommaText(std::string& out, int first, int last, std::string_view lineEnd) const {
    if (first < 0) first = 0;
    if (first > last) return;
    const std::size_t columns = static_cast<std::size_t>(columns_);
    // Rows never stored hold empty cells only.
    const std::size_t stored = static_cast<std::size_t>(last < StoredRows() ? last + 1 : StoredRows());
    const std::size_t begin = static_cast<std::size_t>(first);
    const std::size_t end = static_cast<std::size_t>(last) + 1;

    // The size of every field first, so the text is made in place in one allocation.
    std::vector<std::size_t> sizes(stored > begin ? (stored - begin) * columns : 0);
    // Commas and line ends are counted here, the fields below. A row of a, b c and an empty cell
    // with CR LF takes 2 + 2 + 1 + 5 + 0 = 10 bytes, the 5 including the quotes.
    std::size_t total = (end - begin) * (columns - 1 + lineEnd.size());
    std::size_t* size = sizes.data();
    for (std::size_t row = begin; row < stored; ++row) {
        const std::string* cell = RowCells(static_cast<int>(row));
        for (const std::string* const rowEnd = cell + columns; cell != rowEnd; ++cell, ++size) {
            *size = FieldSize(*cell);
            total += *size;
        }
    }
    const std::size_t start = out.size();
    out.resize(start + total);
    char* at = out.data() + start;
    for (std::size_t row = begin; row < end; ++row) {
        if (row < stored) {
            const std::string* cell = RowCells(static_cast<int>(row));
            const std::string* const rowEnd = cell + columns;
            // WriteField decides from this size whether to quote, so it must be the one measured
            // for this very cell.
            const std::size_t* size = sizes.data() + (row - begin) * columns;
            at = WriteField(at, *cell++, *size++);
            for (; cell != rowEnd; ++cell, ++size) {
                *at++ = ',';
                at = WriteField(at, *cell, *size);
            }
        } else {
            std::memset(at, ',', columns - 1);
            at += columns - 1;
        }
        if (!lineEnd.empty()) {
            std::memcpy(at, lineEnd.data(), lineEnd.size());
            at += lineEnd.size();
        }
    }
}

void Table::SetRowCommaText(int row, std::string_view commaText) {
    if (row < 0) throw std::out_of_range("no such row");
    // Split into copies before any cell changes, so commaText may come from this table.
    auto fields = SplitCommaText(commaText);
    EnsureRow(row);
    std::string* cells = RowCells(row);
    const std::size_t count = fields.size() < static_cast<std::size_t>(columns_) ? fields.size() : columns_;
    // An empty field is stored as one space, and columns past the last field keep their old text.
    for (std::size_t i = 0; i < count; ++i) cells[i] = fields[i].empty() ? std::string(" ") : std::move(fields[i]);
    Changed();
}

// Unlike SetRowCommaText, this leaves empty fields empty and clears those of the first columns
// cells that the line has no field for. The line must not be a view into the row's cells.
void Table::SetRowFields(int row, std::string_view line, int columns) {
    if (row < 0) throw std::out_of_range("no such row");
    if (columns > columns_) columns = columns_;
    if (columns <= 0) return;
    EnsureRow(row);
    SplitCommaTextInto(line, RowCells(row), static_cast<std::size_t>(columns));
    Changed();
}

void Table::MoveRowUp(int row) {
    // The row travels as comma text, so its empty cells arrive as single spaces.
    SetRowCommaText(row, RowCommaText(row + 1));
    EmptyRow(row + 1);
}

}  // namespace orvik
