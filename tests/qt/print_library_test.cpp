// Printing comes from a library loaded when it is first needed. One that cannot be loaded ends the
// command with a printer error that names the file and why, instead of ending the program.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/Errors.h"
#include "qt/adapters/PrintSide.h"
#include "qt/adapters/QtDialogs.h"
#include "support/TempFolder.h"

namespace orvik::qt {
namespace {

TEST(PrintLibrary, OneThatCannotBeLoadedIsAPrinterErrorNamingTheFileAndWhy) {
    QtDialogs dialogs("orvik");
    const struct {
        const char* what;
        const char* besideTheProgram;  // the file's text, nullptr when there is none
        const char* reason;            // in the loader's words, after the file's name
    } cases[] = {
        {"none beside the program", nullptr, "cannot open shared object file"},
        {"not a library", "not a library\n", "file too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::string path = folder.File(kPrintLibrary);
        if (c.besideTheProgram) std::ofstream(path) << c.besideTheProgram;
        std::string message;
        try {
            LoadPrintSide(dialogs, QString::fromStdString(folder.Path().string()), "liborvik_print_nowhere.so");
        } catch (const PrinterError& error) {
            message = error.what();
        }
        ASSERT_FALSE(message.empty()) << "loaded";
        EXPECT_EQ(message.rfind("印刷に使うファイル " + path + " を読み込めません。\n", 0), 0u) << message;
        // Why: the file beside the program, not the other name tried after it.
        EXPECT_NE(message.find("\n" + path + ": " + c.reason), std::string::npos) << message;
        EXPECT_NE(message.find("プログラムを入れ直してください"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace orvik::qt
