// Each reader of the program's files refuses what its file cannot hold, through the command that
// reads it: a file far past its size (a sparse 100 MB file, so the test writes nothing big), one
// just past it, a line no box can hold, binary bytes where the reader does not ask about them, a
// FIFO, a folder, a device. Each is refused with one message naming the file and the bound, nothing
// of it is loaded, and no message holds more than a box can show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/list/ListFileCommands.h"
#include "core/recipients/RecipientFileCommands.h"
#include "core/sender/SenderChecks.h"
#include "core/transfer/BankCalendar.h"
#include "core/zengin/ZenginCodes.h"
#include "core/zengin/ZenginSettings.h"
#include "platform/Encoding.h"
#include "platform/ReadLimit.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::FakeDialogs;
using test::TempFolder;
using test::WriteBytes;

// One hostile file: what is put at the reader's name, and what its message must say.
struct Hostile {
    std::string name;
    std::function<void(const std::string& path)> arrange;
    std::string reason;
};

std::string Repeated(const std::string& line, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += line;
    return text;
}

// The cases every reader refuses: a file of a good line repeated past the bound, a sparse 100 MB
// file, a good file with one line past the line bound, a FIFO, a folder, a device.
std::vector<Hostile> CommonCases(const std::string& goodLine, const ReadLimit& limit) {
    const auto over = [](std::size_t bytes) {
        return (bytes >= 1024 * 1024 ? std::to_string(bytes / 1024 / 1024) + " MB "
                                     : std::to_string(bytes / 1024) + " KB ") +
               "を超えています";
    };
    return {
        {"just past the bound",
         [=](const std::string& path) { WriteBytes(path, Repeated(goodLine, limit.maxBytes + 1)); },
         over(limit.maxBytes)},
        {"100 MB",
         [](const std::string& path) {
             WriteBytes(path, "");
             std::filesystem::resize_file(path, 100 << 20);
         },
         over(limit.maxBytes) + "（104857600 バイト）"},
        {"a line past the line bound",
         [=](const std::string& path) {
             WriteBytes(path, goodLine + std::string(limit.maxLineBytes + 1, 'x') + "\r\n" + goodLine);
         },
         "2 行目が 1 KB を超えています"},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         "通常のファイルではありません"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }, "フォルダーです"},
        {"a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/urandom", path); },
         "通常のファイルではありません"},
    };
}

std::vector<Hostile> BinaryCases(const std::string& goodLine) {
    return {
        {"NUL bytes", [=](const std::string& path) { WriteBytes(path, goodLine + std::string(100, '\0')); },
         "NUL バイトを含んでいます"},
        {"a byte-order mark", [=](const std::string& path) { WriteBytes(path, "\xEF\xBB\xBF" + goodLine); },
         "バイト順マーク (BOM)"},
    };
}

class ReaderLimits : public ::testing::Test {
protected:
    ReaderLimits() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder.Path()); }
    ~ReaderLimits() override { std::filesystem::current_path(previous_); }

    // Puts the hostile file at name, runs the reader and returns its message (thrown or shown);
    // checks that the message names the file and says why, and that every box stays short.
    void ExpectRefused(const Hostile& c, const std::string& name, const std::function<std::string()>& read) {
        std::filesystem::remove_all(name);
        c.arrange(name);
        dialogs.messages.clear();
        std::string message;
        try {
            message = read();
        } catch (const FileRefusedError& refused) {
            message = refused.what();
        } catch (const OrvikError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(name), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        for (const auto& box : dialogs.messages) EXPECT_LT(box.text.size(), 2000u) << c.name;
    }

    std::string LastBox() const { return dialogs.messages.empty() ? std::string() : dialogs.LastMessage().text; }

    TempFolder folder;
    std::filesystem::path previous_;
    FakeDialogs dialogs;
};

TEST_F(ReaderLimits, TheSettingsFile) {
    const std::string line = Sjis("みなと商事株式会社") + "\r\n";
    for (const Hostile& c : CommonCases(line, kSettingsFileLimit)) {
        Settings settings("orvik.ini");
        ExpectRefused(c, "orvik.ini", [&] {
            LoadSettingsChecked(settings, dialogs);
            return LastBox();
        });
        EXPECT_TRUE(dialogs.messages.empty()) << c.name << ": refused before any question";
        EXPECT_EQ(settings.Field(SenderCompanyName), "") << c.name;
    }
}

TEST_F(ReaderLimits, TheRecipientMasterFile) {
    const std::string line = Sjis("山田商事,ﾔﾏﾀﾞ,中央,銀行,本店,普通,1234567") + "\r\n";
    std::vector<Hostile> cases = CommonCases(line, kRecipientFileLimit);
    // Ten times the payees the master holds, in a small file.
    cases.push_back({"1,001 payees", [](const std::string& path) { WriteBytes(path, Repeated("a\r\n", 1001 * 3)); },
                     "1000 行を超えています"});
    for (const Hostile& c : cases) {
        AppState state;
        RecipientFileCommands commands(
            state, dialogs,
            {[](int, const std::string&) {}, [](int, const std::string&) {}, [](const std::string&) {}});
        ExpectRefused(c, "hostile.orv", [&] {
            commands.OpenPath("hostile.orv");
            return LastBox();
        });
        EXPECT_TRUE(dialogs.messages.empty()) << c.name << ": refused before any question";
        EXPECT_EQ(state.MasterCount, 0) << c.name;
        EXPECT_FALSE(state.RecipientMaster.HoldsData()) << c.name;
    }
}

TEST_F(ReaderLimits, TheTransferListAndItsKeptCopy) {
    const std::string head = "ORVIK-TRANSFER-LIST,1\r\n2026/11/25,2026/11/30,master.orv\r\n";
    const std::string line = Sjis("安田商事,ﾔｽﾀﾞ,なにわ,銀行,本店,普通,1111111,30000,受取人負担,630,29370") + "\r\n";
    std::vector<Hostile> cases = CommonCases(line, kTransferListLimit);
    cases[2].reason = "2 行目が 16 KB を超えています";
    for (const Hostile& binary : BinaryCases(head + line)) cases.push_back(binary);
    // A company name too long for any box, in a file within its size: the line names the field.
    const std::string longName(10000, 'A');
    cases.push_back({"a company name of 10 KB",
                     [&](const std::string& path) {
                         WriteBytes(path, head + longName +
                                              Sjis(",ﾔｽﾀﾞ,なにわ,銀行,本店,普通,1111111,30000,受取人負担,630,29370") +
                                              "\r\n");
                     },
                     "1 番目の項目が 1024 バイトを超えています"});
    for (const std::string& name : {std::string("list.orl"), std::string(KeptListFileName)}) {
        for (const Hostile& c : cases) {
            AppState state;
            const MainView view{[](int, const std::string&) {}, [](int, const std::string&) {},
                                [](const std::string&) {}};
            RecipientFileCommands masterCommands(state, dialogs, view);
            ListFileCommands commands(state, dialogs, view, masterCommands);
            ExpectRefused(c, name, [&] {
                if (name == KeptListFileName) {
                    commands.OfferRestore();
                } else {
                    dialogs.ChooseFileNext(name);
                    commands.Open();
                }
                return LastBox();
            });
            EXPECT_EQ(state.Transfers.Count(), 0) << name << ", " << c.name;
            EXPECT_FALSE(state.RecipientMaster.HoldsData()) << name << ", " << c.name;
            EXPECT_EQ(LastBox().find(longName.substr(0, 100)), std::string::npos) << name << ", " << c.name;
        }
    }
}

TEST_F(ReaderLimits, TheZenginSettingsFile) {
    const std::string line = Sjis("依頼人コード=0123456789") + "\r\n";
    std::vector<Hostile> cases = CommonCases(line, kZenginSettingsLimit);
    cases.push_back(BinaryCases(line)[0]);  // a byte-order mark is a UTF-8 file, read as such
    for (const Hostile& c : cases) {
        ZenginSettings settings("zengin.ini");
        ExpectRefused(c, "zengin.ini", [&] {
            settings.Load();
            return std::string();
        });
        EXPECT_EQ(settings.requesterCode, "") << c.name;
    }
}

// Lines the export does not know are kept and named, but a message lists only the first ten, each
// cut short.
TEST_F(ReaderLimits, TheZenginSettingsNoticeNamesABoundedNumberOfLines) {
    WriteBytes("zengin.ini",
               Sjis("依頼人コード=0123456789") + "\r\n" + Repeated(std::string(900, 'z') + "\r\n", 250 * 902));
    ZenginSettings settings("zengin.ini");
    settings.Load();
    EXPECT_EQ(settings.requesterCode, "0123456789");
    const std::string notice = settings.LoadNotice();
    EXPECT_LT(notice.size(), 2000u);
    EXPECT_NE(notice.find("2 行目「" + std::string(40, 'z') + "…」"), std::string::npos) << notice;
    EXPECT_NE(notice.find("11 行目"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("12 行目"), std::string::npos) << notice;
    EXPECT_TRUE(notice.ends_with("ほか 240 件")) << notice;
    const std::string kept = settings.Text();
    std::size_t keptLines = 0;
    for (std::size_t at = kept.find(std::string(900, 'z')); at != std::string::npos; at = kept.find('z', at + 901))
        ++keptLines;
    EXPECT_EQ(keptLines, 250u) << "the lines are kept";
}

TEST_F(ReaderLimits, TheShippedDataFiles) {
    const struct {
        const char* name;
        const ReadLimit& limit;
        std::function<void(const std::string&)> load;
    } readers[] = {
        {"zengin-code.txt", kBankCodesLimit, [](const std::string& path) { ZenginCodes::Load(path); }},
        {"holidays.txt", kHolidaysLimit, [](const std::string& path) { BankCalendar::Load(path); }},
    };
    for (const auto& reader : readers) {
        std::vector<Hostile> cases = CommonCases("0001\t\xB1\xB2\r\n", reader.limit);
        for (const Hostile& binary : BinaryCases("0001\t\xB1\xB2\r\n")) cases.push_back(binary);
        for (const Hostile& c : cases) {
            ExpectRefused(c, reader.name, [&] {
                reader.load(reader.name);
                return std::string("loaded");
            });
        }
    }
}

}  // namespace
}  // namespace orvik
