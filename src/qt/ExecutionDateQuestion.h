#pragma once
// The question about a transfer list's 実行日, asked before the list is printed or exported.
namespace orvik {

struct AppState;
class Dialogs;

namespace qt {

// Asks about the transfer list's 実行日 before it is used (the export and printing): a date in the
// past is refused (refusePast, the export) or asked about (printing, which may reprint an old
// request); a day banks do not work is asked about, naming the next business day, and so is a date
// whose year the holiday data does not know. True when the caller may go on. The holidays are read
// once per run from the shipped holidays.txt.
bool ConfirmExecutionDate(const AppState& state, Dialogs& dialogs, bool refusePast);

}  // namespace qt
}  // namespace orvik
