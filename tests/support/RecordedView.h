#pragma once
// Records what the main window's commands show: both status bars' panels and the total box.
#include <map>
#include <string>

#include "core/app/MainView.h"

namespace orvik::test {

struct RecordedView {
    std::map<int, std::string> main;    // the main window's panels (UTF-8)
    std::map<int, std::string> master;  // the recipient master window's panels (UTF-8)
    std::string total = "(unset)";      // the total box (CP932), until a command sets it

    MainView View() {
        return {[this](int panel, const std::string& text) { main[panel] = text; },
                [this](int panel, const std::string& text) { master[panel] = text; },
                [this](const std::string& text) { total = text; }};
    }
};

}  // namespace orvik::test
