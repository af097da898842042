// Every file the program writes (the settings file, a recipient master file, the printed-data
// record) is saved the way the user set it up: a read-only file is refused and left alone, a
// symbolic link stays a link, hard links and a read-only folder keep one file, owner, group and
// mode are kept, and a FIFO in the file's place is refused at once. Each case runs in a child
// with a time limit, as an ordinary user when the tests run as root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/Table.h"
#include "core/print/PrintedRecord.h"
#include "core/recipients/RecipientFile.h"
#include "core/sender/Settings.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "support/ChildRun.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using namespace std::chrono;
using test::ReadBytes;
using test::WriteBytes;

const std::string kOld = "old line\r\n";

// One of the three files: its name in the working folder, a save of new contents (which returns
// the bytes it means to write) and the message of a refused save.
struct Writer {
    const char* name;
    const char* file;
    std::function<std::string()> save;
    const char* refusedMessage;   // a file the user may not write
    const char* notPlainMessage;  // a FIFO in the file's place
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

std::string SaveSettings() {
    Settings settings("orvik.ini");
    settings.StoreSetting(SenderCompanyName, Sjis("新しい会社"));
    settings.SaveSettings();
    return settings.Buffer().WholeText();
}

std::string SaveRecipients() {
    Table master(7);
    master.SetCell(0, 1, Sjis("山田商事"));
    master.SetCell(3, 1, Sjis("銀行"));
    SaveRecipientFile("a.orv", master, 1);
    return WriteRecipientLines(master, 1);
}

std::string SaveRecord() {
    TransferList list;
    list.SetCell(EntryCompanyName, 0, Sjis("会社名"));
    list.SetCell(EntryCompanyName, 1, Sjis("田中商店"));
    WritePrintedRecord(list, 2024y / March / 15);
    return PrintedRecordText(list);
}

const Writer kWriters[] = {
    {"Settings", "orvik.ini", SaveSettings, "ファイル orvik.ini を作成できません",
     "ファイル orvik.ini を作成できません"},
    {"RecipientMaster", "a.orv", SaveRecipients, "ファイルへのアクセスが拒否されました", "不正なファイル名です"},
    {"PrintedRecord", "240315.csv", SaveRecord, "ファイルへのアクセスが拒否されました", "不正なファイル名です"},
};

// Collects what went wrong in a child.
class Problems {
public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) text_ += what + "\n";
    }
    template <typename T>
    void ExpectEq(const T& actual, const T& expected, const std::string& what) {
        if (!(actual == expected)) text_ += what + "\n";
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct stat Stat(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

struct stat LStat(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// Runs the save and returns the message it failed with, or "" when it succeeded; the bytes it
// meant to write go to `written`.
std::string TrySave(const Writer& writer, std::string& written) {
    try {
        written = writer.save();
        return "";
    } catch (const OrvikError& error) {
        return error.what();
    }
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void PutOldFile(const std::string& path) { WriteBytes(path, kOld); }

class FileSafety : public ::testing::TestWithParam<Writer> {
protected:
    // Runs the check in the working folder, in a child (an ordinary user's when root).
    void Check(const std::function<void(const Writer&, Problems&)>& body) {
        const Writer writer = GetParam();
        const std::string result = test::RunInChild(folder.Path(), [&] {
            Problems problems;
            if (::chdir(folder.Path().c_str()) != 0) return std::string("cannot enter the folder");
            body(writer, problems);
            return problems.Text();
        });
        EXPECT_EQ(result, "");
    }
    test::TempFolder folder;
};

TEST_P(FileSafety, AReadOnlyFileIsRefusedAndLeftAsItWas) {
    Check([](const Writer& writer, Problems& problems) {
        PutOldFile(writer.file);
        ::chmod(writer.file, 0444);
        const ino_t inode = Stat(writer.file).st_ino;
        std::string written;
        problems.ExpectEq(TrySave(writer, written), std::string(writer.refusedMessage), "refusal message");
        problems.ExpectEq(ReadBytes(writer.file), kOld, "old contents kept");
        problems.ExpectEq(Stat(writer.file).st_ino, inode, "same file");
        problems.ExpectEq(Stat(writer.file).st_mode & 07777, mode_t{0444}, "mode kept");
        problems.ExpectEq(Names("."), std::vector<std::string>{writer.file}, "no other file");
    });
}

TEST_P(FileSafety, ASymbolicLinkStaysALinkAndItsTargetGetsTheContents) {
    Check([](const Writer& writer, Problems& problems) {
        std::filesystem::create_directory("real");
        PutOldFile("real/target");
        std::filesystem::create_symlink("real/target", writer.file);
        std::string written;
        problems.ExpectEq(TrySave(writer, written), std::string(), "save succeeds");
        problems.Expect(S_ISLNK(LStat(writer.file).st_mode), "still a link");
        problems.ExpectEq(std::filesystem::read_symlink(writer.file).string(), std::string("real/target"),
                          "link unchanged");
        problems.ExpectEq(ReadBytes("real/target"), written, "target holds the new contents");
        problems.ExpectEq(Names("real"), std::vector<std::string>{"target"}, "no other file");
    });
}

TEST_P(FileSafety, EveryHardLinkSeesTheNewContents) {
    Check([](const Writer& writer, Problems& problems) {
        PutOldFile(writer.file);
        std::filesystem::create_hard_link(writer.file, "other-name");
        const ino_t inode = Stat(writer.file).st_ino;
        std::string written;
        problems.ExpectEq(TrySave(writer, written), std::string(), "save succeeds");
        problems.ExpectEq(ReadBytes(writer.file), written, "new contents");
        problems.ExpectEq(ReadBytes("other-name"), written, "the other name sees them");
        problems.ExpectEq(Stat(writer.file).st_ino, inode, "same file");
        problems.ExpectEq(Stat(writer.file).st_nlink, nlink_t{2}, "still two names");
    });
}

TEST_P(FileSafety, AWritableFileInAReadOnlyFolderIsSavedInPlace) {
    Check([](const Writer& writer, Problems& problems) {
        std::filesystem::create_directory("locked");
        if (::chdir("locked") != 0) return problems.Expect(false, "cannot enter");
        PutOldFile(writer.file);
        ::chmod(writer.file, 0640);
        const ino_t inode = Stat(writer.file).st_ino;
        ::chmod(".", 0555);
        std::string written;
        problems.ExpectEq(TrySave(writer, written), std::string(), "save succeeds");
        problems.ExpectEq(ReadBytes(writer.file), written, "new contents");
        problems.ExpectEq(Stat(writer.file).st_ino, inode, "same file");
        problems.ExpectEq(Stat(writer.file).st_mode & 07777, mode_t{0640}, "mode kept");
        ::chmod(".", 0755);
    });
}

TEST_P(FileSafety, AFifoInTheFilesPlaceIsRefusedAtOnce) {
    Check([](const Writer& writer, Problems& problems) {
        if (::mkfifo(writer.file, 0644) != 0) return problems.Expect(false, "no FIFO");
        std::string written;
        problems.ExpectEq(TrySave(writer, written), std::string(writer.notPlainMessage), "refusal message");
        problems.Expect(S_ISFIFO(LStat(writer.file).st_mode), "still the FIFO");
    });
}

// Root may give the new file any owner: owner, group and mode come over from the old file, and
// the ordinary temporary-file path is taken (a new inode).
TEST_P(FileSafety, OwnerGroupAndModeAreKept) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can set up a file of another owner";
    const Writer& writer = GetParam();
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(folder.Path());
    PutOldFile(writer.file);
    ASSERT_EQ(::chown(writer.file, 1234, 5678), 0);
    ASSERT_EQ(::chmod(writer.file, 0604), 0);
    std::string written;
    EXPECT_EQ(TrySave(writer, written), "");
    const struct stat after = Stat(writer.file);
    EXPECT_EQ(ReadBytes(writer.file), written);
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 5678u);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    std::filesystem::current_path(previous);
}

INSTANTIATE_TEST_SUITE_P(AllFiles, FileSafety, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvik
