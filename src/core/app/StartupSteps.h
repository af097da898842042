#pragma once
// The steps of the program's start that hold no window: each runs while its window is created, in
// the windows' order.
namespace orvik {

struct AppState;
class Dialogs;

// The sender master: offers back the copy that an unfinished save of the settings file left, reads
// the settings file into the settings buffer (the error box when it cannot be read) and marks the
// buffer unchanged.
void LoadSenderSettings(AppState& state, Dialogs& dialogs);

// The recipient master: its title row, which the grid shows as its header.
void WriteMasterTitles(AppState& state);

}  // namespace orvik
