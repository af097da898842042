#pragma once
// The question before the program ends, and what would be lost (also named when Open discards the
// tables).
#include <string>

namespace orvik {

struct AppState;
class Dialogs;

// The quit question: when the recipient master has unsaved changes or the transfer list holds
// transfers that were neither printed nor saved, a question naming what would be lost, with いいえ
// as the default; else "お疲れ様でした。終了しますか？" with はい as the default. True to quit.
bool AskToQuit(const AppState& state, Dialogs& dialogs);

// What would be lost (UTF-8, one line each), empty when nothing.
std::string UnsavedWorkText(const AppState& state);

}  // namespace orvik
