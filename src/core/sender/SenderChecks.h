#pragma once
// The rules of the sender master dialog's close: the six value tests and the close procedure
// (question, tests, save, reload). Texts are the boxes' CP932 bytes, messages UTF-8.
#include <array>
#include <optional>
#include <string>

#include "core/sender/Settings.h"

namespace orvik {

class Dialogs;

// The texts of the dialog's boxes, indexed by the line each box stores into (SenderField).
using SenderTexts = std::array<std::string, kSenderFieldCount>;

// The six tests in order: the three fee rows (the fee at or above the boundary must not be less
// than the fee below it), the year offset (-100..100) and the two print adjustments
// (-10.0..10.0). Returns the message of the first failing test, or nullopt when all pass.
// Throws ConvertError for the first tested box, in test order, that is not a number.
std::optional<std::string> FirstFailedCheck(const SenderTexts& boxes);

// The largest adjustment either way (mm); the dialog and every print refuse anything beyond it.
inline constexpr long double kPrintAdjustLimitMm = 10.0L;
// The message of an adjustment out of range (PrintAdjustX or PrintAdjustY), as the dialog shows it.
const char* AdjustOutOfRangeMessage(SenderField field);

// The close procedure of the dialog:
//   - when the settings are modified, ask "登録しますか？"; on Yes run the tests: the first failure
//     is shown in a plain box and nothing is saved; when all pass the settings are saved;
//   - in every case read the settings file again and clear the modified flag.
// Before it saves, the procedure looks at the file again: when someone else wrote other text into
// it since it was read, nothing is saved, the file is read again keeping the user's edits (MergeFromDisk), a
// warning names the file and the time of the change, and the result is false: the dialog stays
// open with the edits, and its next close asks again.
// A box that is not a number, a file that cannot be written and a file that cannot be read throw
// and end the procedure: the dialog stays open, the buffer and the flag keep the user's edits.
// Returning true means the dialog may close (the settings were read again).
bool RunSenderClose(Settings& settings, Dialogs& dialogs, const SenderTexts& boxes);

}  // namespace orvik
