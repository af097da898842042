#pragma once
// The main window's commands on the transfer list, without a window: the list's texts as the grid
// shows them, the figures that follow the list, naming the current entry, deleting an entry with
// its confirmation, and the first step of the add command.
#include <cstdint>
#include <string>

#include "core/app/MainView.h"
#include "core/model/TransferList.h"

namespace orvik {

struct AppState;
class Dialogs;
class Table;

// Writes the titles and every transfer's texts into a table of three columns; the rows below the
// list become empty.
void FillTransferTable(const TransferList& list, Table& table);

// The total box and panel 2 ("振込数=") follow the list for as long as the subscription lives.
[[nodiscard]] TransferList::Subscription ShowListFigures(TransferList& list, MainView view);

// The current row changed: panel 0 "振込み先", panel 1 the row's company name (empty below the
// list).
void NameCurrentEntry(const AppState& state, int row, const MainView& view);

// A double-click on the grid with `row` current (-1: no row current, treated like an empty row).
// Asks, then removes the entry; the entries below it move up by one. Returns true when an entry
// was deleted.
bool DeleteEntry(AppState& state, Dialogs& dialogs, int row, const MainView& view);

// Moves the entry in grid row `row` one place up (delta -1) or down (+1): the printed order is the
// list's order. Returns the entry's row afterwards; at the top or bottom, or on no entry, nothing
// changes and `row` is returned.
int MoveEntry(AppState& state, int row, int delta);

// The add command's own part before the recipient master window opens: false (after the warning)
// when the recipient master holds no payee, else the status texts are set and true is returned.
bool BeginAddTransfers(const AppState& state, Dialogs& dialogs, const MainView& view);

}  // namespace orvik
