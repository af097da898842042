/*
 * Carries a payee's fee class and an amount through AppState into the transfer list. A Prepare
 * call has to come first, since ConfirmEntryAmount computes with the state.Parameters it loads.
 * AddTransfer or CorrectTransfer then writes the figures into the list and marks it unsaved.
 */
#include "core/transfer/EntryCommands.h"

#include "core/AppState.h"
#include "core/Messages.h"
#include "core/model/Limits.h"
#include "core/model/Table.h"
#include "core/zengin/ZenginCodes.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"

namespace orvik {

const ZenginCodes* CodesForFees(const std::string& path) {
    // Without readable code data the class is decided by the names, which the entry dialog says;
    // no box interrupts the entry.
    if (path.empty()) return nullptr;
    try {
        return &SharedZenginCodes(path);
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {

DestinationClass PrepareFor(AppState& state, const Table& payees, int row) {
    // The choice is complete before the state is touched. A fee text that makes it throw therefore
    // leaves class, reason and parameters as they were together.
    const ClassChoice choice = ChooseDestinationClass(payees, row, state.Sender, CodesForFees(state.ZenginCodesFile));
    state.Class = choice.destinationClass;
    state.ClassReason = choice.reason;
    state.Parameters = choice.parameters;
    return choice.destinationClass;
}

}  // namespace

DestinationClass PrepareTransferEntry(AppState& state) {
    return PrepareFor(state, state.RecipientMaster, state.SelectedRow);
}

DestinationClass PrepareTransferCorrection(AppState& state, int index) {
    const Transfer& transfer = state.Transfers.At(index);
    // The payee kept in the transfer is laid out as row 1 of a temporary table, so the same choice
    // runs on it as on a master row, without looking at what the master holds now.
    Table payee(7);
    for (int column = 0; column < 7; ++column)
        payee.SetCell(column, 1, transfer.payee[static_cast<std::size_t>(column)]);
    return PrepareFor(state, payee, 1);
}

void CorrectTransfer(AppState& state, Dialogs& dialogs, int index, const EntryFigures& figures) {
    // Works on a copy, so the payee columns go back unchanged and only the four figures differ.
    Transfer transfer = state.Transfers.At(index);
    transfer.typedAmount = figures.typedAmount;
    transfer.bearer = figures.bearer;
    transfer.fee = figures.fee;
    transfer.net = figures.net;
    dialogs.Beep();
    state.ListUnsaved = true;
    state.Transfers.Replace(index, std::move(transfer));
}

std::optional<Yen> ReadEntryAmount(Dialogs& dialogs, std::string_view amountText) {
    if (const std::optional<Yen> amount = ParseAmountText(amountText)) return amount;
    // The error is built for its kind name and text only; it is not thrown.
    const ConvertError error(NotIntegerMessage(amountText));
    dialogs.Plain(std::string(error.KindName()) + "\n" + error.what());
    return std::nullopt;
}

EntryResult ConfirmEntryAmount(AppState& state, Dialogs& dialogs, Yen amount, int bearer) {
    const EntryResult result = ComputeEntry(amount, bearer, state.Parameters);
    // Stored for a negative outcome too: EntryAmount and EntryFee are then 0, while the typed
    // amount and the bearer stay as entered.
    state.EntryAmount = result.EntryAmount;
    state.EntryFee = result.EntryFee;
    state.EntryTypedAmount = amount;
    state.EntryBearer = bearer;
    if (result.negative) dialogs.Plain("振込み金額がマイナスになりました");
    return result;
}

AddOutcome AddTransfer(AppState& state, Dialogs& dialogs, const EntryFigures& figures) {
    dialogs.Beep();
    // The limit is tested before the duplicate, so a full list answers LimitReached even for a
    // payee it already holds.
    if (state.Transfers.Count() >= kMaxTransfers) {
        dialogs.Warning(kOverLimitMessage);
        return AddOutcome::LimitReached;
    }
    Transfer transfer;
    for (int column = 0; column < 7; ++column)
        transfer.payee[static_cast<std::size_t>(column)] = state.RecipientMaster.Cell(column, state.SelectedRow);
    // The company name alone decides: two master rows with the same name count as one payee,
    // whatever their other columns say.
    if (state.Transfers.Find(transfer.CompanyName()) >= 0) {
        dialogs.Plain(kDuplicateTransferMessage);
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
