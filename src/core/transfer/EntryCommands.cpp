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

AddOutcome AddTransfer(AppState& state, Dialogs& dialogs, const EntryFigures& figures) {
    dialogs.Beep();
    if (state.Transfers.Count() >= kMaxTransfers) {
        dialogs.Warning(kOverLimitMessage);
        return AddOutcome::LimitReached;
    }
    Transfer transfer;
    for (int column = 0; column < 7; ++column)
        transfer.payee[static_cast<std::size_t>(column)] = state.RecipientMaster.Cell(column, state.SelectedRow);
    if (state.Transfers.Find(transfer.CompanyName()) >= 0) {
        dialogs.Plain(kDuplicateNameMessage);
        return AddOutcome::Duplicate;
    }
    transfer.typedAmount = figures.typedAmount;
    transfer.bearer = figures.bearer;
    transfer.fee = figures.fee;
    transfer.net = figures.net;
    state.ListUnsaved = true;
    state.Transfers.Add(std::move(transfer));
    return AddOutcome::Added;
}

}  // namespace orvik
