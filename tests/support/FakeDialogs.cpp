/*
 * Records each request before looking at the script, so a cancelled dialog still shows up in the
 * shared event order; scripted answers and names are used up one per call, while the printers stay
 * set.
 */
#include "support/FakeDialogs.h"

namespace orvik::test {

MsgAnswer FakeDialogs::ShowMessage(const MessageRequest& request) {
    messages.push_back(request);
    events.push_back("message:" + request.text);
    if (answers.empty()) return request.defaultAnswer;
    MsgAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> FakeDialogs::OpenFileDialog(const FileDialogRequest& request) {
    openRequests.push_back(request);
    events.push_back("open");
    // Open and save draw from one queue, so names must be scripted in the order the dialogs
    // appear; a queued nullopt cancels just one.
    if (fileNames.empty()) return std::nullopt;
    auto name = fileNames.front();
    fileNames.pop_front();
    return name;
}

std::optional<std::string> FakeDialogs::SaveFileDialog(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    events.push_back("save");
    if (fileNames.empty()) return std::nullopt;
    auto name = fileNames.front();
    fileNames.pop_front();
    return name;
}

Printer* FakeDialogs::PrintDialog() {
    ++printDialogs;
    events.push_back("print");
    return printer_;
}

bool FakeDialogs::PrintPreview(const std::function<void(Printer&)>& drawPages, const std::function<bool()>& mayPrint) {
    ++previews;
    events.push_back("preview");
    if (previewPrinter_) drawPages(*previewPrinter_);
    // Reached after the preview drawing, so drawPages can run twice per call; without a printer
    // mayPrint isn't asked.
    if (!printFromPreview || printer_ == nullptr) return false;
    // An empty mayPrint counts as consent.
    if (mayPrint && !mayPrint()) return false;
    drawPages(*printer_);
    return true;
}

}  // namespace orvik::test
