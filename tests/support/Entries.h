#pragma once
// Puts a transfer entry into the list as the entry dialog appends it: the payee's name, the amount
// and fee texts (CurrencyText unless given), the three array values, and TransferCount + 1.
#include <optional>
#include <string>

#include "core/AppState.h"
#include "core/model/Money.h"

namespace orvik::test {

inline int AppendTransfer(AppState& state, const std::string& cp932Name, Yen amount, Yen fee, int masterRow,
                          const std::optional<std::string>& amountText = std::nullopt,
                          const std::optional<std::string>& feeText = std::nullopt) {
    const int row = ++state.TransferCount;
    TransferList& list = state.Transfers;
    list.SetCell(EntryCompanyName, row, cp932Name);
    list.SetCell(AmountText, row, amountText.value_or(CurrencyText(amount)));
    list.SetCell(FeeText, row, feeText.value_or(CurrencyText(fee)));
    list.SetAmount(row, amount);
    list.SetFee(row, fee);
    list.SetMasterRow(row, masterRow);
    return row;
}

}  // namespace orvik::test
