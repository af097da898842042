/*
 * Follows a settings file from its bytes to numbered lines in memory and back to disk, comparing
 * whole files byte for byte. The first two tests drive SettingsBuffer alone; the others load
 * through Settings, store into fields and save. A field is a line number, so a short file has
 * fewer places to store into. The fault hook and the current folder belong to the process and have
 * to be put back after use.
 */
#include "core/sender/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

TEST(SettingsBuffer, EveryLineBreakKindEndsALine) {
    // Each break opens a new line, so n breaks give n + 1 lines and even an empty text has one.
    // "a\r\nb\r\n" has two breaks and three lines, the last of them empty.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\rb", {"a", "b"}},
        {"a\nb\n", {"a", "b", ""}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
        {"\r\n\r\n", {"", "", ""}},
        {std::string("\0\x1A\xFF\x81", 4), {std::string("\0\x1A\xFF\x81", 4)}},
    };
    for (const auto& c : cases) {
        const auto buffer = SettingsBuffer::FromText(c.text);
        std::vector<std::string> lines;
        for (int i = 0; i < buffer.LineCount(); ++i) lines.push_back(buffer.Line(i));
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(SettingsBuffer, ReplaceNeverAddsALine) {
    auto buffer = SettingsBuffer::FromText("a\nb");
    EXPECT_EQ(buffer.Replace(1, "B"), true);
    EXPECT_EQ(buffer.Replace(2, "c"), false);
    EXPECT_EQ(buffer.Replace(-1, "c"), false);
    EXPECT_EQ(buffer.LineCount(), 2);
    // Reading past the end gives an empty text, not an error. WholeText joins with CR LF whatever
    // break was read.
    EXPECT_EQ(buffer.Line(2), "");
    EXPECT_EQ(buffer.WholeText(), "a\r\nB");
}

// Twenty-three lines of a settings file, the given line breaks after each but the last.
std::string SettingsText(const char* lineBreak, bool finalBreak) {
    std::string text;
    for (int i = 0; i < kSenderFieldCount; ++i) {
        // Each line ends in its own number, so text that lands in a wrong line shows up in the
        // comparison.
        text += Sjis(i == 0 ? "みなと商事株式会社" : i == OwnInstitutionKind ? "銀行" : "") + std::to_string(i);
        if (i + 1 < kSenderFieldCount || finalBreak) text += lineBreak;
    }
    return text;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void TearDown() override { SetFileFaultHook(nullptr); }
    TempFolder folder;
    // Needs folder, which is built first because members are initialised in the order of their
    // declaration.
    std::string path = folder.File("orvik.ini");
};

TEST_F(SettingsFileTest, SavingWritesTheFileBackLineForLine) {
    // Only the kind of break changes on the way through: LF and CR become CR LF, while a missing
    // final break and lines beyond the last field are kept.
    const struct {
        std::string file;
        int lines;
        std::string saved;
    } cases[] = {
        {SettingsText("\r\n", true), 24, SettingsText("\r\n", true)},
        {SettingsText("\r\n", false), 23, SettingsText("\r\n", false)},
        {SettingsText("\n", true), 24, SettingsText("\r\n", true)},
        {SettingsText("\r", false), 23, SettingsText("\r\n", false)},
        {SettingsText("\r\n", true) + "extra 23\r\nextra 24", 25, SettingsText("\r\n", true) + "extra 23\r\nextra 24"},
    };
    for (const auto& c : cases) {
        WriteBytes(path, c.file);
        Settings settings(path);
        settings.LoadSettings();
        EXPECT_EQ(settings.Buffer().LineCount(), c.lines);
        EXPECT_EQ(settings.Field(SenderCompanyName), Sjis("みなと商事株式会社0"));
        EXPECT_EQ(settings.Field(OwnInstitutionKind), Sjis("銀行16"));
        EXPECT_EQ(settings.Field(PrintAdjustY), "22");
        EXPECT_EQ(settings.SettingsModified(), false);
        // Saving writes even with the flag down; otherwise the LF file would not come back with CR
        // LF.
        settings.SaveSettings();
        EXPECT_EQ(ReadBytes(path), c.saved);
    }
}

TEST_F(SettingsFileTest, ShortFileKeepsItsLinesAndStoresOnlyInThem) {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += (i ? "\r\n" : "") + std::to_string(i);

    WriteBytes(path, ten);
    Settings settings(path);
    settings.LoadSettings();
    EXPECT_EQ(settings.Buffer().LineCount(), 10);
    EXPECT_EQ(settings.Field(OtherBranchBoundary), "");
    EXPECT_EQ(settings.StoreSetting(PrintAdjustY, "1.5"), false);
    EXPECT_EQ(settings.SettingsModified(), false);
    EXPECT_EQ(settings.StoreSetting(PhoneArea, "03"), true);
    EXPECT_EQ(settings.SettingsModified(), true);
    settings.SaveSettings();
    EXPECT_EQ(ReadBytes(path), "0\r\n1\r\n2\r\n03\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9");

    // The final break gives an empty eleventh line, number 10, which is the one
    // OtherBranchBoundary uses, so that field can now be stored.
    WriteBytes(path, ten + "\r\n");
    settings.LoadSettings();
    EXPECT_EQ(settings.SettingsModified(), false);
    EXPECT_EQ(settings.StoreSetting(OtherBranchBoundary, "30000"), true);
    settings.SaveSettings();
    EXPECT_EQ(ReadBytes(path), ten + "\r\n30000");
}

TEST_F(SettingsFileTest, StoringTheSameTextStillMarksModified) {
    Settings settings(path);
    // The lines exist before any load, so a store works with no file on disk.
    EXPECT_EQ(settings.Buffer().LineCount(), kSenderFieldCount);
    EXPECT_EQ(settings.StoreSetting(PrintAdjustY, ""), true);
    EXPECT_EQ(settings.SettingsModified(), true);
}

TEST_F(SettingsFileTest, MissingFileLeavesTheBufferAsItWas) {
    Settings settings(path);
    settings.StoreSetting(SenderCompanyName, "kept");
    try {
        settings.LoadSettings();
        ADD_FAILURE() << "no error";
    } catch (const FileOpenError& error) {
        EXPECT_EQ(std::string(error.what()), CannotOpenMessage(path));
    }
    // The failed load must not have touched the buffer: the stored text and the flag both survive.
    EXPECT_EQ(settings.Buffer().LineCount(), kSenderFieldCount);
    EXPECT_EQ(settings.Field(SenderCompanyName), "kept");
    EXPECT_EQ(settings.SettingsModified(), true);
}

TEST_F(SettingsFileTest, BareNameIsLookedForInTheCurrentFolder) {
    WriteBytes(path, "here\r\n");
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(folder.Path().c_str()), 0);
    Settings settings;
    settings.LoadSettings();
    EXPECT_EQ(settings.Field(SenderCompanyName), "here");
    ::unlink("orvik.ini");
    try {
        settings.LoadSettings();
        ADD_FAILURE() << "no error";
    } catch (const FileOpenError& error) {
        EXPECT_EQ(ErrorBoxText(error.what()), "ファイル orvik.ini は開けません.");
    }
    ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFileAndNamesIt) {
    const std::string old = SettingsText("\r\n", true);
    WriteBytes(path, old);
    Settings settings(path);
    settings.LoadSettings();
    settings.StoreSetting(SenderCompanyName, "new");
    // The hook returns 0 to let a step pass or an errno value to make it fail. Here the write
    // fails as on a full disk.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "write" ? ENOSPC : 0; });
    try {
        settings.SaveSettings();
        ADD_FAILURE() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "ファイル " + path + " を作成できません");
    }
    EXPECT_EQ(ReadBytes(path), old);
    // No partly written file may stay behind next to the old one.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"orvik.ini"});
}

TEST_F(SettingsFileTest, JunkBytesAreKeptWhole) {
    std::string junk;
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int byte = 0; byte < 256; ++byte) {
            // Without CR and LF there is no break, so three rounds of 254 bytes and the lone lead
            // byte form one line of 763 bytes.
            if (byte != '\r' && byte != '\n') junk += static_cast<char>(byte);
        }
    }
    junk += '\x81';  // a lone lead byte at the very end
    WriteBytes(path, junk);
    Settings settings(path);
    settings.LoadSettings();
    EXPECT_EQ(settings.Buffer().LineCount(), 1);
    settings.SaveSettings();
    EXPECT_EQ(ReadBytes(path), junk);
}

}  // namespace
}  // namespace orvik
