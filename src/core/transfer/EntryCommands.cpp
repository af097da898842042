#include "core/transfer/EntryCommands.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/model/Limits.h"
#include "core/model/Table.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"

namespace orvik {

DestinationClass PrepareTransferEntry(AppState& state) {
    const ClassChoice choice = ChooseDestinationClass(state.RecipientMaster, state.SelectedRow, state.Sender);
    state.Class = choice.destinationClass;
    state.Parameters = choice.parameters;
    return choice.destinationClass;
}

std::optional<Yen> ReadEntryAmount(Dialogs& dialogs, std::string_view amountText) {
    if (const std::optional<Yen> amount = ParseAmountText(amountText)) return amount;
    const ConvertError error(NotIntegerMessage(amountText));
    dialogs.Plain(std::string(error.KindName()) + "\n" + error.what());
    return std::nullopt;
}

EntryResult ConfirmEntryAmount(AppState& state, Dialogs& dialogs, Yen amount, int bearer) {
    const EntryResult result = ComputeEntry(amount, bearer, state.Parameters);
    state.EntryAmount = result.EntryAmount;
    state.EntryFee = result.EntryFee;
    state.EntryTypedAmount = amount;
    state.EntryBearer = bearer;
    if (result.negative) dialogs.Plain("振込み金額がマイナスになりました");
    return result;
}

AddOutcome AddTransfer(AppState& state, Dialogs& dialogs, const std::string& amountText, const std::string& feeText) {
    dialogs.Beep();
    if (state.TransferCount >= kMaxTransfers) {
        dialogs.Warning(kOverLimitMessage);
        return AddOutcome::LimitReached;
    }
    const std::string& name = state.RecipientMaster.Cell(CompanyName, state.SelectedRow);
    for (int row = 1; row <= state.TransferCount; ++row) {
        if (state.Transfers.Cell(EntryCompanyName, row) == name) {
            dialogs.Plain(kDuplicateNameMessage);
            return AddOutcome::Duplicate;
        }
    }
    const int row = ++state.TransferCount;
    state.Transfers.SetMasterRow(row, state.SelectedRow);
    state.Transfers.SetAmount(row, state.EntryAmount);
    state.Transfers.SetFee(row, state.EntryFee);
    state.Transfers.SetTypedAmount(row, state.EntryTypedAmount);
    state.Transfers.SetBearer(row, state.EntryBearer);
    state.Transfers.SetCell(EntryCompanyName, row, name);
    state.Transfers.SetCell(AmountText, row, amountText);
    state.Transfers.SetCell(FeeText, row, feeText);
    state.ListUnsaved = true;
    return AddOutcome::Added;
}

}  // namespace orvik
