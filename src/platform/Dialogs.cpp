/*
 * Fills in a MessageRequest for each standard kind of box and passes it to the virtual
 * ShowMessage, which the derived class supplies; Warning and Information return its answer, while
 * Plain and ErrorBox drop it.
 */
#include "platform/Dialogs.h"

#include "platform/Errors.h"

namespace orvik {

MsgAnswer Dialogs::Warning(const std::string& text, MsgButtons buttons, MsgAnswer defaultAnswer) {
    return ShowMessage({text, "警告", MsgIcon::Warning, buttons, defaultAnswer});
}

MsgAnswer Dialogs::Information(const std::string& text, MsgButtons buttons, MsgAnswer defaultAnswer) {
    return ShowMessage({text, "情報", MsgIcon::Information, buttons, defaultAnswer});
}

void Dialogs::Plain(const std::string& text) {
    ShowMessage({text, title_, MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok});
}

void Dialogs::ErrorBox(const std::string& message) {
    ShowMessage({ErrorBoxText(message), title_, MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok});
}

}  // namespace orvik
