#include "core/model/Table.h"

#include <stdexcept>

#include "core/model/CommaText.h"

namespace orvik {

namespace {

const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

Table::Table(int columns, int visibleRows)
    : columns_(columns),
      visibleRows_(visibleRows),
      rows_(static_cast<std::size_t>(visibleRows > 0 ? visibleRows : 0),
            std::vector<std::string>(static_cast<std::size_t>(columns))) {
    if (columns <= 0) throw std::invalid_argument("a table needs at least one column");
}

const std::string& Table::Cell(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= StoredRows()) return EmptyText();
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void Table::EnsureRow(int row) {
    if (row >= StoredRows())
        rows_.resize(static_cast<std::size_t>(row) + 1, std::vector<std::string>(static_cast<std::size_t>(columns_)));
}

void Table::SetCell(int column, int row, std::string text) {
    if (column < 0 || column >= columns_ || row < 0) throw std::out_of_range("no such cell");
    EnsureRow(row);
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
    Changed();
}

int Table::FirstEmptyRow() const {
    int row = 1;
    while (!RowEmpty(row)) ++row;
    return row;
}

void Table::EmptyRow(int row) {
    if (row < 0 || row >= StoredRows()) return;
    for (auto& cell : rows_[static_cast<std::size_t>(row)]) cell.clear();
    Changed();
}

void Table::EmptyAllRows() {
    // Rows past the visible ones exist only for a long file; they go with the data.
    rows_.resize(static_cast<std::size_t>(visibleRows_ > 1 ? visibleRows_ : 1),
                 std::vector<std::string>(static_cast<std::size_t>(columns_)));
    for (std::size_t row = 1; row < rows_.size(); ++row) {
        for (auto& cell : rows_[row]) cell.clear();
    }
    Changed();
}

std::string Table::RowCommaText(int row) const {
    std::string text;
    AppendRowCommaText(text, row);
    return text;
}

void Table::AppendRowCommaText(std::string& out, int row) const {
    for (int column = 0; column < columns_; ++column) {
        if (column > 0) out += ',';
        AppendField(out, Cell(column, row));
    }
}

void Table::SetRowCommaText(int row, std::string_view commaText) {
    if (row < 0) throw std::out_of_range("no such row");
    auto fields = SplitCommaText(commaText);
    EnsureRow(row);
    auto& cells = rows_[static_cast<std::size_t>(row)];
    const std::size_t count = fields.size() < cells.size() ? fields.size() : cells.size();
    for (std::size_t i = 0; i < count; ++i) cells[i] = fields[i].empty() ? std::string(" ") : std::move(fields[i]);
    Changed();
}

void Table::MoveRowUp(int row) {
    SetRowCommaText(row, RowCommaText(row + 1));
    EmptyRow(row + 1);
}

TransferList::TransferList() : Table(3) {}

void TransferList::EnsureArrays(int row) {
    if (row >= static_cast<int>(amount_.size())) {
        const auto size = static_cast<std::size_t>(row) + 1;
        amount_.resize(size, 0.0f);
        fee_.resize(size, 0.0f);
        masterRow_.resize(size, 0);
    }
}

float TransferList::Amount(int row) const {
    return row >= 0 && row < static_cast<int>(amount_.size()) ? amount_[static_cast<std::size_t>(row)] : 0.0f;
}

float TransferList::Fee(int row) const {
    return row >= 0 && row < static_cast<int>(fee_.size()) ? fee_[static_cast<std::size_t>(row)] : 0.0f;
}

std::int32_t TransferList::MasterRow(int row) const {
    return row >= 0 && row < static_cast<int>(masterRow_.size()) ? masterRow_[static_cast<std::size_t>(row)] : 0;
}

void TransferList::SetAmount(int row, float value) {
    if (row < 0) throw std::out_of_range("no such row");
    EnsureArrays(row);
    amount_[static_cast<std::size_t>(row)] = value;
    Changed();
}

void TransferList::SetFee(int row, float value) {
    if (row < 0) throw std::out_of_range("no such row");
    EnsureArrays(row);
    fee_[static_cast<std::size_t>(row)] = value;
    Changed();
}

void TransferList::SetMasterRow(int row, std::int32_t value) {
    if (row < 0) throw std::out_of_range("no such row");
    EnsureArrays(row);
    masterRow_[static_cast<std::size_t>(row)] = value;
    Changed();
}

void TransferList::EmptyRow(int row) {
    Table::EmptyRow(row);
    if (row >= 0 && row < static_cast<int>(amount_.size())) {
        amount_[static_cast<std::size_t>(row)] = 0;
        fee_[static_cast<std::size_t>(row)] = 0;
        masterRow_[static_cast<std::size_t>(row)] = 0;
        Changed();
    }
}

void TransferList::EmptyAllRows() {
    amount_.assign(amount_.size(), 0.0f);
    fee_.assign(fee_.size(), 0.0f);
    masterRow_.assign(masterRow_.size(), 0);
    Table::EmptyAllRows();
}

void TransferList::MoveRowUp(int row) {
    const float amount = Amount(row + 1);
    const float fee = Fee(row + 1);
    const std::int32_t masterRow = MasterRow(row + 1);
    Table::MoveRowUp(row);  // empties row + 1 with its values
    SetAmount(row, amount);
    SetFee(row, fee);
    SetMasterRow(row, masterRow);
}

}  // namespace orvik
