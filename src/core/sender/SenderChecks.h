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

// The box to correct after the tests refused the texts: the box of the first failing test or the
// first tested box that is not a number, in test order (for a fee row, the fee below the boundary,
// which the message says is larger); nullopt when every test passes.
std::optional<SenderField> FirstRefusedBox(const SenderTexts& boxes);

// The largest adjustment either way (mm); the dialog and every print refuse anything beyond it.
inline constexpr long double kPrintAdjustLimitMm = 10.0L;
// The message of an adjustment out of range (PrintAdjustX or PrintAdjustY), as the dialog shows it.
const char* AdjustOutOfRangeMessage(SenderField field);

// The close procedure of the dialog:
//   - when the settings are modified, ask "登録しますか？"; on Yes run the tests: the first failure
//     is shown in a plain box, nothing is saved or read again and the result is false (the dialog
//     stays open with the edits and the modified flag); when all pass the settings are saved;
//   - in every case read the settings file again (LoadSettingsChecked, but not after a save, which
//     wrote what was read before) and clear the modified flag; when the user does not let a file
//     of another kind be read, the settings of the last load stay.
// Before it saves, the procedure looks at the file again: when someone else wrote other text into
// it since it was read, nothing is saved, the file is read again keeping the user's edits (MergeFromDisk), a
// warning names the file and the time of the change, and the result is false: the dialog stays
// open with the edits, and its next close asks again.
// A box that is not a number throws and ends the procedure: the dialog stays open, the buffer and
// the flag keep the user's edits. A settings file that cannot be written or read again (a FIFO, a
// folder, a file missing in a folder the user may not write) is named in the error box; the dialog
// then closes all the same, dropping edits that no save took only after a question that says
// they will be lost (No, the default, keeps the dialog open with the edits).
// Returns true when the dialog may close.
bool RunSenderClose(Settings& settings, Dialogs& dialogs, const SenderTexts& boxes);

// LoadSettings after a look at the file: when it looks like another kind of file (a byte-order
// mark, NUL bytes, bytes that are not CP932) the user is asked first, and on No nothing is read
// (false). Throws FileOpenError as LoadSettings does.
bool LoadSettingsChecked(Settings& settings, Dialogs& dialogs);

// The question before a close drops edits that could not be saved.
inline constexpr const char* kLoseEditsQuestion =
    "変更した内容は保存されていません。閉じると変更は失われます。閉じますか？";

}  // namespace orvik
