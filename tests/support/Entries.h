#pragma once
// Puts a transfer into the list as the entry dialog adds it: the payee's fields from master row
// masterRow under the given company name, the amount and the fee. Returns its row in the grid (the
// list's count).
#include <string>

#include "core/AppState.h"
#include "core/model/Money.h"

namespace orvik::test {

inline int AppendTransfer(AppState& state, const std::string& cp932Name, Yen amount, Yen fee, int masterRow,
                          Yen typedAmount = 0, int bearer = 0) {
    Transfer transfer;
    for (int column = 0; column < 7; ++column)
        transfer.payee[static_cast<std::size_t>(column)] = state.RecipientMaster.Cell(column, masterRow);
    transfer.payee[CompanyName] = cp932Name;
    transfer.net = amount;
    transfer.fee = fee;
    transfer.typedAmount = typedAmount;
    transfer.bearer = bearer;
    state.Transfers.Add(std::move(transfer));
    return state.Transfers.Count();
}

// The transfer shown in grid row `row` (from 1).
inline const Transfer& Row(const AppState& state, int row) { return state.Transfers.At(row - 1); }

// Changes one figure of the transfer in grid row `row` (from 1), as a correction would.
inline void SetNet(AppState& state, int row, Yen net) {
    Transfer transfer = Row(state, row);
    transfer.net = net;
    state.Transfers.Replace(row - 1, std::move(transfer));
}
inline void SetPayeeField(AppState& state, int row, MasterColumn column, const std::string& cp932) {
    Transfer transfer = Row(state, row);
    transfer.payee[static_cast<std::size_t>(column)] = cp932;
    state.Transfers.Replace(row - 1, std::move(transfer));
}
inline void SetFee(AppState& state, int row, Yen fee) {
    Transfer transfer = Row(state, row);
    transfer.fee = fee;
    state.Transfers.Replace(row - 1, std::move(transfer));
}

}  // namespace orvik::test
