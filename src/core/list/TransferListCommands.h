#pragma once
// The main window's commands on the transfer list, without a window: naming the current entry,
// deleting an entry with its confirmation and closing the gap, and the first step of the add
// command.
#include <cstdint>

#include "core/app/MainView.h"

namespace orvik {

struct AppState;
class Dialogs;

// The current row changed: panel 0 "振込み先", panel 1 the row's company name (empty below the
// list).
void NameCurrentEntry(const AppState& state, int row, const MainView& view);

// A double-click on the grid with `row` current (-1: no row current, treated like an empty row).
// Asks, then deletes the entry, moves the entries below it up by one and shows the new count and
// total. Returns true when an entry was deleted.
bool DeleteEntry(AppState& state, Dialogs& dialogs, int row, const MainView& view);

// The add command's own part before the recipient master window opens: false (after the warning)
// when the recipient master holds no payee, else the status texts are set and true is returned.
bool BeginAddTransfers(const AppState& state, Dialogs& dialogs, const MainView& view);

}  // namespace orvik
