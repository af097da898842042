// Every reader's limit: a file past its size, with a line past its length, binary where no binary
// belongs or not a plain file is refused with one message naming the file and the bound; a file
// just within every bound is read whole.
#include "platform/ReadLimit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::TempFolder;
using test::WriteBytes;

// Each bound can be crossed while the others hold: 21 line feeds are only 21 bytes. The flags not
// named here keep their defaults, under which the cases below expect a byte-order mark and a NUL
// byte to be refused and a lone CR to count as part of its line.
constexpr ReadLimit kSmall{.maxBytes = 100, .maxLineBytes = 10, .maxLines = 20};
constexpr ReadLimit kSmallCrLines{.maxBytes = 100,
                                  .maxLineBytes = 10,
                                  .maxLines = 20,
                                  .crEndsLine = true,
                                  .byteOrderMarkAllowed = true,
                                  .nulAllowed = true};

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// The file made by arrange at path, read within limit: the message, or nullopt when it was read.
std::optional<std::string> Refusal(const std::string& path, const ReadLimit& limit) {
    // Only FileRefusedError is turned into a message. Another exception type leaves this function,
    // so it can't pass for a refusal.
    try {
        const std::string bytes = ReadFileWithin(path, limit);
        // A nullopt result says only that nothing was refused, so the bytes are compared as well:
        // a read cut off at a limit would fail here.
        EXPECT_EQ(bytes, test::ReadBytes(path));
        return std::nullopt;
    } catch (const FileRefusedError& refused) {
        return refused.what();
    }
}

TEST(ReadLimit, RefusesWhatIsPastTheBoundAndReadsWhatIsWithin) {
    TempFolder folder;
    const std::string path = folder.File("a.orv");
    const struct {
        const char* name;
        // Captures path and folder by reference and runs in the loop, after the previous case's
        // file is gone.
        std::function<void()> arrange;
        const ReadLimit& limit;
        const char* reason;  // nullptr: read
    } cases[] = {
        {"100 bytes, a line of 89", [&] { WriteBytes(path, std::string(9, 'a') + "\r\n" + std::string(89, 'b')); },
         kSmall, "2 行目が 10 バイトを超えています"},
        {"lines of 10, 20 lines", [&] { WriteBytes(path, std::string(10, 'a') + "\r\n" + std::string(19, '\n')); },
         kSmall, nullptr},
        {"21 lines", [&] { WriteBytes(path, std::string(21, '\n')); }, kSmall, "20 行を超えています"},
        {"CR LF is one line break where a CR ends a line", [&] { WriteBytes(path, Repeated("a\r\n", 19) + "a"); },
         kSmallCrLines, nullptr},
        {"a lone CR ends a line there", [&] { WriteBytes(path, Repeated("a\r", 20) + "a"); }, kSmallCrLines,
         "20 行を超えています"},
        {"101 bytes", [&] { WriteBytes(path, std::string(101, 'a')); }, kSmall,
         "100 バイトを超えています（101 バイト）"},
        {"100 MB, never read", [&] { WriteBytes(path, ""), std::filesystem::resize_file(path, 100 << 20); }, kSmall,
         "100 バイトを超えています（104857600 バイト）"},
        {"a line of 11", [&] { WriteBytes(path, "0123456789\r\n0123456789a"); }, kSmall,
         "2 行目が 10 バイトを超えています"},
        {"a CR inside a line counts", [&] { WriteBytes(path, "01234\r56789\n"); }, kSmall,
         "1 行目が 10 バイトを超えています"},
        {"where a CR ends a line it does not", [&] { WriteBytes(path, "01234\r56789\n"); }, kSmallCrLines, nullptr},
        {"a NUL byte", [&] { WriteBytes(path, std::string("ab\0c", 4)); }, kSmall, "NUL バイトを含んでいます"},
        {"a NUL byte where the reader asks", [&] { WriteBytes(path, std::string("ab\0c", 4)); }, kSmallCrLines,
         nullptr},
        {"a byte-order mark",
         [&] {
             // The literal is split because a hex escape takes in every hex digit that follows:
             // joined, \xBF would swallow "abc".
             WriteBytes(path,
                        "\xEF\xBB\xBF"
                        "abc");
         },
         kSmall, "バイト順マーク (BOM)"},
        {"a byte-order mark where it belongs",
         [&] {
             WriteBytes(path,
                        "\xEF\xBB\xBF"
                        "abc");
         },
         kSmallCrLines, nullptr},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, kSmall, "通常のファイルではありません"},
        {"a device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, kSmall,
         "通常のファイルではありません"},
        {"a folder", [&] { std::filesystem::create_directory(path); }, kSmall, "フォルダーです"},
        {"a link to a plain file is that file",
         [&] {
             WriteBytes(folder.File("b"), "abc");
             // The target is relative, so it is resolved from the link's own folder and reaches
             // the "b" written just before.
             std::filesystem::create_symlink("b", path);
         },
         kSmall, nullptr},
    };
    for (const auto& c : cases) {
        // mkfifo and create_symlink fail on a name that exists, so each case starts from an empty
        // place. remove_all also takes a folder, removes a link and not its target, and accepts a
        // missing path.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(folder.File("b"));
        c.arrange();
        const auto refusal = Refusal(path, c.limit);
        if (!c.reason) {
            EXPECT_EQ(refusal, std::nullopt) << c.name;
            continue;
        }
        // Stops the test before the lines below dereference an empty optional.
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_TRUE(refusal->starts_with("ファイル " + path + " は ")) << c.name << ": " << *refusal;
        EXPECT_NE(refusal->find(c.reason), std::string::npos) << c.name << ": " << *refusal;
        EXPECT_TRUE(refusal->ends_with("。このファイルは読み込みません")) << c.name << ": " << *refusal;
    }
}

// The size and the kind of file are checked before the file is read: a huge file or a device is
// never read at all.
TEST(ReadLimit, AFileRefusedForItsSizeOrKindIsNeverRead) {
    TempFolder folder;
    const std::string huge = folder.File("huge.orv");
    WriteBytes(huge, "");
    std::filesystem::resize_file(huge, 100 << 20);
    const std::string fifo = folder.File("fifo.orv");
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> steps;
    SetFileFaultHook([&steps](std::string_view step, const std::string& path) {
        steps.push_back(std::string(step) + " " + path);
        return 0;
    });
    for (const std::string& path : {huge, fifo, std::string("/dev/zero")}) {
        EXPECT_THROW(ReadFileWithin(path, kSmall), FileRefusedError) << path;
        // The list is not cleared between paths, so a step recorded for one path also fails the
        // checks of those after it.
        EXPECT_EQ(steps, std::vector<std::string>{}) << path;
    }
    // The hook refers to the local steps, so it must be gone before the test returns. The loop
    // uses EXPECT checks, which do not return early.
    SetFileFaultHook(nullptr);
}

TEST(ReadLimit, AMissingFileIsTheReadersUsualError) {
    TempFolder folder;
    try {
        ReadFileWithin(folder.File("none.orv"), kSmall);
        ADD_FAILURE() << "read a missing file";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.ErrorCode(), ENOENT);
    }
}

TEST(ReadLimit, MessagesShowAShortTextAndABoundedList) {
    // The limit counts characters and not bytes: these four take 12 bytes in UTF-8 and stay whole.
    EXPECT_EQ(ShortForMessage("山田商事", 4), "山田商事");
    EXPECT_EQ(ShortForMessage("山田商事株式会社", 4), "山田商事…");
    // Without a second argument the limit is 40. The mark is added on top of it, giving 40 + 3
    // bytes.
    EXPECT_EQ(ShortForMessage(std::string(1 << 20, 'x')).size(), 40u + std::string("…").size());

    std::vector<std::string> items;
    for (int i = 1; i <= 12; ++i) items.push_back(std::to_string(i));
    // Three of 12 items are shown and the other 9 are counted; a list of exactly three gets no
    // such tail.
    EXPECT_EQ(ListForMessage(items, ",", 3), "1,2,3,ほか 9 件");
    EXPECT_EQ(ListForMessage({"1", "2", "3"}, ",", 3), "1,2,3");
}

}  // namespace
}  // namespace orvik
