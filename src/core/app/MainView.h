#pragma once
// What the main window's commands show, as callbacks, so that the commands run without a window.
// Panel texts are UTF-8; the total box text is CP932 (the money text's "\" is byte 0x5C).
#include <cstdint>
#include <functional>
#include <string>

namespace orvik {

struct MainView {
    // A panel of the main window's status bar (0-2).
    std::function<void(int panel, const std::string& utf8Text)> SetMainPanel;
    // A panel of the recipient master window's status bar (0-4).
    std::function<void(int panel, const std::string& utf8Text)> SetMasterPanel;
    // The main window's total box.
    std::function<void(const std::string& cp932Text)> SetTotalText;
};

// "振込数=" and the count (main window, panel 2).
std::string TransferCountText(std::int32_t transferCount);
// "登録数=" and the count (recipient master window, panel 4).
std::string MasterCountText(std::int32_t masterCount);

}  // namespace orvik
