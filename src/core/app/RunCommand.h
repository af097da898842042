#pragma once
// The one place where an error that ends a command is shown: the stop-icon error box with the
// program's title and the message rule. Every handler body runs through RunCommand; the program
// then goes on with the state the command left.
#include <exception>
#include <utility>

#include "platform/Dialogs.h"
#include "platform/Errors.h"

namespace orvik {

// Runs a command; an OrvikError or any other std::exception it throws is shown in the error box.
// Returns false when the command ended with an error.
template <class Command>
bool RunCommand(Dialogs& dialogs, Command&& command) {
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const std::exception& error) {
        dialogs.ErrorBox(error.what());
    }
    return false;
}

}  // namespace orvik
