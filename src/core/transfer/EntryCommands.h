#pragma once
// The rules of the transfer entry dialog, without the window: loading the payee's fee class,
// reading and confirming the amount, and appending the transfer. Texts of the model are CP932;
// texts for the user are UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "core/transfer/Fees.h"

namespace orvik {

struct AppState;
class Dialogs;
class ZenginCodes;

// The shipped bank code data at the path, read once and kept for the run; nullptr when there is
// no path or the data cannot be read.
const ZenginCodes* CodesForFees(const std::string& path);

// Chooses the destination class of the SelectedRow's payee (by the bank codes of ZenginCodesFile
// where both institutions are in it) and loads its fee values and the class with its reason into
// the state. Throws ConvertError when one of the class's fee texts is not a whole number; the state
// is then unchanged.
DestinationClass PrepareTransferEntry(AppState& state);

// The amount box's text read as whole yen (ParseAmountText: sign, currency sign, thousands
// separators and full-width digits are taken, up to ten digits). Any other text gives a plain box
// "EConvertError", a line break and the conversion message naming the text, and no amount.
std::optional<Yen> ReadEntryAmount(Dialogs& dialogs, std::string_view amountText);

// Computes the net amount and fee of the amount for the bearer (-1: none chosen) from the loaded
// fee values and stores them as EntryAmount and EntryFee. A negative outcome stores 0 and 0 and
// tells the user "振込み金額がマイナスになりました".
EntryResult ConfirmEntryAmount(AppState& state, Dialogs& dialogs, Yen amount, int bearer);

enum class AddOutcome {
    Added,         // the transfer is the new last entry; the dialog closes
    LimitReached,  // 100 transfers already: nothing added; the dialog closes
    Duplicate,     // the payee is in the list already: nothing added; the dialog stays open
};

// The figures the entry dialog shows once an amount is confirmed, as numbers: the amount as typed,
// who bears the fee, the fee and the amount transferred.
struct EntryFigures {
    Yen typedAmount = 0;
    int bearer = PayeeBears;
    Yen fee = 0;
    Yen net = 0;
};

// Appends a transfer to the SelectedRow's payee (its fields as the master holds them now) with the
// figures, as the list's last transfer.
AddOutcome AddTransfer(AppState& state, Dialogs& dialogs, const EntryFigures& figures);

// Correcting the list's transfer at index (from 0): the class and fee values of its payee as the
// transfer holds it, as PrepareTransferEntry does for a master row. Throws std::out_of_range past
// the list, ConvertError as PrepareTransferEntry.
DestinationClass PrepareTransferCorrection(AppState& state, int index);
// Puts the figures into the transfer at index in its place; its payee stays as it was added.
void CorrectTransfer(AppState& state, Dialogs& dialogs, int index, const EntryFigures& figures);

}  // namespace orvik
