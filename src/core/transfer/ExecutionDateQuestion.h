#pragma once
// The question about a transfer list's 実行日, asked by the commands that use the date: Print,
// printing from the preview, and the Zengin export.
#include <string>

namespace orvik {

struct AppState;
class Dialogs;

// Asks about the transfer list's 実行日 before it is used: a date in the past is refused
// (refusePast, the export) or asked about (printing, which may reprint an old request); a day banks
// do not work is asked about, naming the next business day, and so is a date whose year the
// holiday data does not know. True when the caller may go on. The holidays are read from
// state.HolidaysFile once per run (again after a failure, whose error box is shown).
bool ConfirmExecutionDate(const AppState& state, Dialogs& dialogs, bool refusePast);

}  // namespace orvik
