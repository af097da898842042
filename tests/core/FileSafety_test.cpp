// Every file the program writes (the settings file, a recipient master file, the printed-data
// record) is saved the way the user set it up: a read-only file is refused and left alone, a
// symbolic link stays a link, hard links and a read-only folder keep one file, owner, group and
// mode are kept, and a FIFO in the file's place is refused at once. Each case runs in a child
// with a time limit, as an ordinary user when the tests run as root.
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/model/Table.h"
#include "core/model/TransferList.h"
#include "core/print/PrintedRecord.h"
#include "core/recipients/RecipientFile.h"
#include "core/sender/Settings.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/ChildRun.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using namespace std::chrono;
using test::ReadBytes;
using test::WriteBytes;

const std::string kOld = "old line\r\n";

// One of the three files: its name in the working folder, a save of new contents (which returns
// the bytes it means to write), the message of a refused save, and whether a symbolic link in its
// place is followed (a name the user set up) or refused (a name this program chose itself).
struct Writer {
    const char* name;
    const char* file;
    std::function<std::string()> save;
    std::string refusedMessage;   // a file the user may not write
    std::string notPlainMessage;  // a FIFO in the file's place
    bool followsLinks;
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
    Transfer transfer;
    transfer.payee[CompanyName] = Sjis("田中商店");
    list.Add(transfer);
    WritePrintedRecord(list, 2024y / March / 15, "");
    return PrintedRecordText(list);
}

const Writer kWriters[] = {
    {"Settings", "orvik.ini", SaveSettings, "ファイル orvik.ini を作成できません",
     "ファイル orvik.ini を作成できません", true},
    {"RecipientMaster", "a.orv", SaveRecipients, FileErrorMessage(EACCES, "a.orv", FileDeed::Save),
     FileErrorMessage(EINVAL, "a.orv", FileDeed::Save), true},
    {"PrintedRecord", "240315.csv", SaveRecord, FileErrorMessage(EACCES, "240315.csv", FileDeed::Save),
     FileErrorMessage(EINVAL, "240315.csv", FileDeed::Save), false},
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
    void Check(const std::function<void(const Writer&, Problems&)>& body, const std::vector<gid_t>& groups = {}) {
        const Writer writer = GetParam();
        const std::string result = test::RunInChild(
            folder.Path(),
            [&] {
                Problems problems;
                if (::chdir(folder.Path().c_str()) != 0) return std::string("cannot enter the folder");
                body(writer, problems);
                return problems.Text();
            },
            20, groups);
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
        problems.ExpectEq(TrySave(writer, written), writer.refusedMessage, "refusal message");
        problems.ExpectEq(ReadBytes(writer.file), kOld, "old contents kept");
        problems.ExpectEq(Stat(writer.file).st_ino, inode, "same file");
        problems.ExpectEq(Stat(writer.file).st_mode & 07777, mode_t{0444}, "mode kept");
        problems.ExpectEq(Names("."), std::vector<std::string>{writer.file}, "no other file");
    });
}

// A link the user set up at a file's name is followed; at a name this program chose itself it is
// refused, and its target is neither read nor written.
TEST_P(FileSafety, ASymbolicLinkStaysALinkAndItsTargetGetsTheContents) {
    Check([](const Writer& writer, Problems& problems) {
        std::filesystem::create_directory("real");
        PutOldFile("real/target");
        std::filesystem::create_symlink("real/target", writer.file);
        std::string written;
        if (writer.followsLinks) {
            problems.ExpectEq(TrySave(writer, written), std::string(), "save succeeds");
            problems.ExpectEq(ReadBytes("real/target"), written, "target holds the new contents");
        } else {
            problems.ExpectEq(TrySave(writer, written), FileErrorMessage(ELOOP, writer.file, FileDeed::Save),
                              "refused");
            problems.ExpectEq(ReadBytes("real/target"), kOld, "target untouched");
            problems.ExpectEq(Names("."), (std::vector<std::string>{std::string(writer.file), "real"}),
                              "no other file");
        }
        problems.Expect(S_ISLNK(LStat(writer.file).st_mode), "still a link");
        problems.ExpectEq(std::filesystem::read_symlink(writer.file).string(), std::string("real/target"),
                          "link unchanged");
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

// The copy of the old contents that an in-place save keeps cannot lie in the read-only folder: it
// lies in the user's cache folder while the new contents are written, and goes afterwards.
TEST_P(FileSafety, AWritableFileInAReadOnlyFolderIsSavedInPlace) {
    Check([](const Writer& writer, Problems& problems) {
        const std::string cache = (std::filesystem::current_path() / "cache").string();
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        std::filesystem::create_directory("locked");
        if (::chdir("locked") != 0) return problems.Expect(false, "cannot enter");
        PutOldFile(writer.file);
        ::chmod(writer.file, 0640);
        const ino_t inode = Stat(writer.file).st_ino;
        ::chmod(".", 0555);
        std::vector<std::string> copies;
        SetFileFaultHook([&](std::string_view at, const std::string&) {
            if (at == "write")
                for (const auto& name : Names(cache + "/orvik")) copies.push_back(ReadBytes(cache + "/orvik/" + name));
            return 0;
        });
        std::string written;
        if (std::string_view(writer.name) == "PrintedRecord") {
            // An earlier record is kept as a copy beside it before it is replaced; where no copy can
            // be made, it is not replaced and the message names the copy.
            problems.ExpectEq(TrySave(writer, written), std::string("ファイル 240315-1.csv を作成できません"),
                              "refused");
            SetFileFaultHook(nullptr);
            problems.ExpectEq(ReadBytes(writer.file), std::string(kOld), "old contents");
        } else {
            problems.ExpectEq(TrySave(writer, written), std::string(), "save succeeds");
            SetFileFaultHook(nullptr);
            problems.Expect(copies.size() == 1 && copies[0].starts_with(kOld),
                            "a copy of the old contents while writing");
            problems.ExpectEq(Names(cache + "/orvik"), std::vector<std::string>{}, "no copy afterwards");
            problems.ExpectEq(ReadBytes(writer.file), written, "new contents");
        }
        problems.ExpectEq(Stat(writer.file).st_ino, inode, "same file");
        problems.ExpectEq(Stat(writer.file).st_mode & 07777, mode_t{0640}, "mode kept");
        ::chmod(".", 0755);
    });
}

TEST_P(FileSafety, AFifoInTheFilesPlaceIsRefusedAtOnce) {
    Check([](const Writer& writer, Problems& problems) {
        if (::mkfifo(writer.file, 0644) != 0) return problems.Expect(false, "no FIFO");
        std::string written;
        problems.ExpectEq(TrySave(writer, written), writer.notPlainMessage, "refusal message");
        problems.Expect(S_ISFIFO(LStat(writer.file).st_mode), "still the FIFO");
    });
}

// The access list as text ("user::rw-\nuser:1234:rw-\n..."), or "" when it cannot be read.
std::string AccessList(const char* path) {
    acl_t acl = ::acl_get_file(path, ACL_TYPE_ACCESS);
    if (!acl) return "";
    char* text = ::acl_to_text(acl, nullptr);
    std::string result = text ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

std::string Attribute(const char* path, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(path, name, value, sizeof value);
    return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

// A shared file: a colleague may write it through the access list, and it carries an attribute of
// its own. Both stay, and the group's bits stay the list's mask; when the new file cannot be given
// them, the old one is rewritten in place.
TEST_P(FileSafety, AccessListAndAttributesAreKept) {
    for (const bool copyRefused : {false, true}) {
        SCOPED_TRACE(copyRefused ? "attributes cannot be copied" : "attributes copied");
        Check([copyRefused](const Writer& writer, Problems& problems) {
            PutOldFile(writer.file);
            acl_t acl = ::acl_from_text("u::rw-,u:1234:rw-,g::r--,m::rw-,o::---");
            const bool listSet = acl && ::acl_set_file(writer.file, ACL_TYPE_ACCESS, acl) == 0;
            ::acl_free(acl);
            if (!listSet) return problems.Expect(false, "the file system takes no access list");
            if (::setxattr(writer.file, "user.orvik.note", "kept", 4, 0) != 0)
                return problems.Expect(false, "the file system takes no attribute");
            const std::string list = AccessList(writer.file);
            const mode_t mode = Stat(writer.file).st_mode & 07777;
            const ino_t inode = Stat(writer.file).st_ino;
            if (copyRefused)
                SetFileFaultHook(
                    [](std::string_view at, const std::string&) { return at == "attributes" ? EPERM : 0; });
            std::string written;
            problems.ExpectEq(TrySave(writer, written), std::string(), "save succeeds");
            SetFileFaultHook(nullptr);
            problems.ExpectEq(ReadBytes(writer.file), written, "new contents");
            problems.ExpectEq(AccessList(writer.file), list, "access list kept: " + AccessList(writer.file));
            problems.ExpectEq(Attribute(writer.file, "user.orvik.note"), std::string("kept"), "attribute kept");
            problems.ExpectEq(Stat(writer.file).st_mode & 07777, mode, "mode kept");
            problems.ExpectEq(Stat(writer.file).st_ino == inode, copyRefused, "in place exactly when refused");
            // An earlier record is kept beside the new one (one per save in this folder); no other
            // file stays.
            std::vector<std::string> names{writer.file};
            if (std::string_view(writer.name) == "PrintedRecord")
                names = copyRefused ? std::vector<std::string>{"240315-1.csv", "240315-2.csv", writer.file}
                                    : std::vector<std::string>{"240315-1.csv", writer.file};
            problems.ExpectEq(Names("."), names, "no other file");
        });
    }
}

// The file belongs to the user but to another of the user's groups: the new file gets that
// group, although the owner needs no change.
TEST_P(FileSafety, AnotherGroupOfTheUserIsKept) {
    gid_t other = 4242;
    if (::geteuid() != 0) {
        std::vector<gid_t> groups(static_cast<std::size_t>(::getgroups(0, nullptr)));
        groups.resize(static_cast<std::size_t>(::getgroups(static_cast<int>(groups.size()), groups.data())));
        const auto found = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
        if (found == groups.end()) GTEST_SKIP() << "the user has no second group to give the file";
        other = *found;
    }
    Check(
        [other](const Writer& writer, Problems& problems) {
            PutOldFile(writer.file);
            if (::chown(writer.file, static_cast<uid_t>(-1), other) != 0)
                return problems.Expect(false, "cannot give the file the other group");
            ::chmod(writer.file, 0640);
            std::string written;
            problems.ExpectEq(TrySave(writer, written), std::string(), "save succeeds");
            problems.ExpectEq(ReadBytes(writer.file), written, "new contents");
            problems.ExpectEq(Stat(writer.file).st_gid, other, "group kept");
            problems.ExpectEq(Stat(writer.file).st_mode & 07777, mode_t{0640}, "mode kept");
        },
        {other});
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
