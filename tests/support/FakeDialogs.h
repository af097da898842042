#pragma once
// A scripted Dialogs for tests: records every request and answers from queues. A box with no
// scripted answer gets its default answer; a file dialog with no scripted name is cancelled; the
// print dialog answers the printer set with SetPrinter (nullptr = cancelled).
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace orvik::test {

class FakeDialogs : public Dialogs {
public:
    explicit FakeDialogs(std::string title = "orvik") : Dialogs(std::move(title)) {}

    MsgAnswer ShowMessage(const MessageRequest& request) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
    Printer* PrintDialog() override;
    // Draws the pages on the preview printer (if set), then, when printFromPreview is set (the
    // preview's print button), asks mayPrint and on yes draws them on the print dialog's printer;
    // true when printed.
    bool PrintPreview(const std::function<void(Printer&)>& drawPages, const std::function<bool()>& mayPrint) override;
    void Beep() override {
        ++beeps;
        events.push_back("beep");
    }
    void ShowHelp(const std::string& helpFile) override {
        helpRequests.push_back(helpFile);
        events.push_back("help:" + helpFile);
    }

    // Script.
    void AnswerNext(MsgAnswer answer) { answers.push_back(answer); }
    void ChooseFileNext(std::optional<std::string> path) { fileNames.push_back(std::move(path)); }
    void SetPrinter(Printer* printer) { printer_ = printer; }
    void SetPreviewPrinter(Printer* printer) { previewPrinter_ = printer; }
    bool printFromPreview = false;

    // Records.
    std::vector<MessageRequest> messages;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<std::string> helpRequests;
    std::vector<std::string> events;  // "message:<text>", "open", "save", "print", "preview", "beep", "help:<f>"
    int printDialogs = 0;
    int previews = 0;
    int beeps = 0;

    std::deque<MsgAnswer> answers;
    std::deque<std::optional<std::string>> fileNames;

    const MessageRequest& LastMessage() const { return messages.back(); }

private:
    Printer* printer_ = nullptr;
    Printer* previewPrinter_ = nullptr;
};

}  // namespace orvik::test
