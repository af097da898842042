#include "platform/FileIO.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/Errors.h"
#include "support/ChildRun.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class FileIOTest : public ::testing::Test {
protected:
    void TearDown() override { SetFileFaultHook(nullptr); }
    TempFolder folder;
};

TEST_F(FileIOTest, WritesAndReplacesExactBytesLeavingNoTemporaryFile) {
    const std::string path = folder.File("a.orv");
    const std::string first("\x8E\x52\x93\x63\r\n\0\x1A\xFF", 9);
    WriteFileReplacing(path, first);
    EXPECT_EQ(ReadWholeFile(path), first);
    WriteFileReplacing(path, "x");
    EXPECT_EQ(ReadBytes(path), "x");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.orv"});
}

TEST_F(FileIOTest, ReplacingKeepsThePermissionsOfTheOldFile) {
    const std::string path = folder.File("orvik.ini");
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    WriteFileReplacing(path, "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(FileIOTest, FailedWriteKeepsTheOldFileWholeAndRemovesTheTemporary) {
    const std::string path = folder.File("orvik.ini");
    const std::string old = "line 0\r\nline 1\r\n";
    for (const char* step : {"create", "write", "sync", "rename"}) {
        SCOPED_TRACE(step);
        WriteBytes(path, old);
        SetFileFaultHook([step](std::string_view at, const std::string&) { return at == step ? ENOSPC : 0; });
        try {
            WriteFileReplacing(path, "new text that must not arrive");
            ADD_FAILURE() << "no error";
        } catch (const InOutError& error) {
            EXPECT_EQ(error.ErrorCode(), ENOSPC);
            EXPECT_EQ(std::string(error.what()),
                      "ディスクがいっぱいです。\rファイル " + path + " は保存されていません");
        }
        EXPECT_EQ(ReadBytes(path), old);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"orvik.ini"});
    }
}

TEST_F(FileIOTest, ReadFailuresCarryTheSystemErrorNumber) {
    const std::string missing = folder.File("missing.orv");
    try {
        ReadWholeFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.ErrorCode(), ENOENT);
    }
    try {
        ReadWholeFile(folder.Path().string());
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.ErrorCode(), EISDIR);
    }
    const std::string present = folder.File("present.orv");
    WriteBytes(present, "abc");
    SetFileFaultHook([](std::string_view at, const std::string&) { return at == "read" ? EIO : 0; });
    try {
        ReadWholeFile(present);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(std::string(error.what()), "I/O エラー (5)。\rファイル " + present + " は読み込まれていません");
    }
}

// A FIFO with no writer would block the open, a device like /dev/zero would never end: both are
// refused at once (in a child with a time limit, so a regression fails instead of hanging).
TEST_F(FileIOTest, ReadingRefusesAnythingButAPlainFileWithoutWaiting) {
    const std::string fifo = folder.File("orvik.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const std::string result = test::RunInChild(folder.Path(), [&] {
            try {
                ReadWholeFile(path);
                return std::string("no error");
            } catch (const InOutError& error) {
                return error.ErrorCode() == EINVAL ? std::string() : "error " + std::to_string(error.ErrorCode());
            }
        });
        EXPECT_EQ(result, "");
    }
}

// A link whose target does not exist yet: the save creates the target and the link stays.
TEST_F(FileIOTest, WritingThroughADanglingLinkCreatesItsTarget) {
    const std::string link = folder.File("a.orv");
    std::filesystem::create_symlink("new.orv", link);
    WriteFileReplacing(link, "abc");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(folder.File("new.orv")), "abc");
}

// The in-place path (here for a file with two names) keeps the old bytes when the write is refused
// before it starts, and leaves no other file.
TEST_F(FileIOTest, FailedInPlaceWriteKeepsTheOldFile) {
    const std::string path = folder.File("a.orv");
    WriteBytes(path, "old");
    std::filesystem::create_hard_link(path, folder.File("b.orv"));
    SetFileFaultHook([](std::string_view at, const std::string&) { return at == "write" ? ENOSPC : 0; });
    EXPECT_THROW(WriteFileReplacing(path, "new"), InOutError);
    EXPECT_EQ(ReadBytes(folder.File("b.orv")), "old");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.orv", "b.orv"}));
}

// Runs a save in a child that is killed (SIGKILL, as a crash or `kill -9`) when the save reaches
// the step; true when the child died there.
bool SaveKilledAt(const std::string& step, const std::function<void()>& save) {
    const pid_t child = ::fork();
    if (child == 0) {
        SetFileFaultHook([step](std::string_view at, const std::string&) {
            if (at == step) ::raise(SIGKILL);
            return 0;
        });
        try {
            save();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A process id that no longer runs.
long FinishedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A file with a second name is rewritten in place: a shorter text leaves nothing of the old one.
TEST_F(FileIOTest, InPlaceWriteOfAShorterTextLeavesNoOldTail) {
    const std::string path = folder.File("a.orv");
    WriteBytes(path, "a long old line\r\nand another\r\n");
    std::filesystem::create_hard_link(path, folder.File("b.orv"));
    WriteFileReplacing(path, "new\r\n");
    EXPECT_EQ(ReadBytes(folder.File("b.orv")), "new\r\n");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.orv", "b.orv"}));
}

// The steps of both kinds of save, in order: the new bytes reach the disk before the rename makes
// them the file, and before the copy of the old bytes goes.
TEST_F(FileIOTest, EachSaveFlushesBeforeItCommits) {
    struct Case {
        const char* name;
        bool secondName;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"through a temporary file", false, {"create", "attributes", "write", "sync", "rename"}},
        {"in place", true, {"create", "backup", "write", "truncate", "sync", "discard"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string path = folder.File(std::string(test.name) + ".orv");
        WriteBytes(path, "old");
        if (test.secondName) std::filesystem::create_hard_link(path, path + ".link");
        std::vector<std::string> steps;
        SetFileFaultHook([&steps](std::string_view at, const std::string&) {
            steps.emplace_back(at);
            return 0;
        });
        WriteFileReplacing(path, "new");
        SetFileFaultHook(nullptr);
        EXPECT_EQ(steps, test.steps);
        EXPECT_EQ(ReadBytes(path), "new");
    }
}

// A name as long as a name may be (250 bytes, the longest that keeps room for nothing more) is
// saved both ways; the temporary file and the copy of the old contents have short names.
TEST_F(FileIOTest, ALongestNameIsSavedBothWays) {
    for (bool secondName : {false, true}) {
        SCOPED_TRACE(secondName ? "in place" : "through a temporary file");
        TempFolder own;
        const std::string name = std::string(246, secondName ? 'b' : 'a') + ".orv";
        ASSERT_EQ(name.size(), 250u);
        const std::string path = own.File(name);
        WriteBytes(path, "old");
        if (secondName) std::filesystem::create_hard_link(path, own.File("other"));
        WriteFileReplacing(path, "new");
        EXPECT_EQ(ReadBytes(path), "new");
        EXPECT_EQ(own.Names().size(), secondName ? 2u : 1u);
    }
}

// An in-place save killed at any of its steps leaves the file whole (old or new), or a whole copy
// of the old contents that the next open finds and can put back. A copy is offered only while the
// file is a mix: a save killed before it wrote, or after its new contents were all in the file
// (it had finished but not yet removed its copy), leaves nothing to offer, and its copy goes.
TEST_F(FileIOTest, AnInPlaceSaveKilledBetweenItsWritesLeavesAWholeCopy) {
    const std::string old = "payee 1,old\r\npayee 2,old\r\npayee 3,old\r\n";
    const std::string fresh = "payee 1,new\r\n";
    for (const char* step : {"backup", "write", "truncate", "sync", "discard"}) {
        SCOPED_TRACE(step);
        TempFolder own;
        const std::string path = own.File("T.orv");
        WriteBytes(path, old);
        std::filesystem::create_hard_link(path, own.File("second name"));
        ASSERT_TRUE(SaveKilledAt(step, [&] { WriteFileReplacing(path, fresh); }));
        const std::string left = ReadBytes(path);
        const bool mixed = left != old && left != fresh;
        EXPECT_EQ(mixed, std::string(step) == "truncate");
        if (mixed) {
            EXPECT_EQ(left, fresh + old.substr(fresh.size()));
        }
        const auto copy = FindLeftoverCopy(path);
        EXPECT_EQ(copy.has_value(), mixed);
        if (copy) {
            EXPECT_EQ(copy->path, own.File(".T.orv.orvik-bak"));
            RestoreLeftoverCopy(path, *copy);
            EXPECT_EQ(ReadBytes(path), old);
            EXPECT_EQ(ReadBytes(own.File("second name")), old);
        } else {
            EXPECT_EQ(ReadBytes(path), left);
        }
        EXPECT_EQ(own.Names(), (std::vector<std::string>{"T.orv", "second name"}));
        EXPECT_FALSE(FindLeftoverCopy(path));
    }
}

// A write that fails halfway through an in-place save puts the old contents back at once.
TEST_F(FileIOTest, AFailedInPlaceWritePutsTheOldContentsBack) {
    const std::string path = folder.File("a.orv");
    WriteBytes(path, "old contents\r\n");
    std::filesystem::create_hard_link(path, folder.File("b.orv"));
    for (const char* step : {"truncate", "sync"}) {
        SCOPED_TRACE(step);
        SetFileFaultHook([step](std::string_view at, const std::string&) { return at == step ? EIO : 0; });
        EXPECT_THROW(WriteFileReplacing(path, "new"), InOutError);
        EXPECT_EQ(ReadBytes(path), "old contents\r\n");
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.orv", "b.orv"}));
    }
}

// Temporary files of this program whose process is gone go at the next save into their folder;
// those of a running process, names of other programs (also ".name.tmp<pid>_<n>", which this
// program once used) and other files stay.
TEST_F(FileIOTest, StaleTemporaryFilesGoAtTheNextSave) {
    const long gone = FinishedProcess();
    const std::string stale[] = {TemporaryName(gone, 0), TemporaryName(gone, 3)};
    const std::string kept[] = {TemporaryName(::getpid(), 0), ".T.orv.tmp" + std::to_string(::getpid()) + "_1",
                                ".T.orv.tmp" + std::to_string(gone) + "_0", ".notes.tmp",
                                "T.orv.tmp" + std::to_string(gone) + "x"};
    for (const auto& name : stale) WriteBytes(folder.File(name), "partial payee data");
    for (const auto& name : kept) WriteBytes(folder.File(name), "keep");
    WriteFileReplacing(folder.File("T.orv"), "new");
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back("T.orv");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
}

// Names planted beforehand under every name this process could pick by counting (files and links
// to a file elsewhere) neither block the save nor get written through or removed.
TEST_F(FileIOTest, PlantedTemporaryNamesNeverBlockASave) {
    TempFolder elsewhere;
    const std::string target = elsewhere.File("target");
    WriteBytes(target, "untouched");
    std::vector<std::string> planted;
    for (int attempt = 0; attempt < 100; ++attempt) {
        planted.push_back(TemporaryName(::getpid(), attempt));
        if (attempt % 2 == 0)
            WriteBytes(folder.File(planted.back()), "planted");
        else
            std::filesystem::create_symlink(target, folder.File(planted.back()));
    }
    WriteFileReplacing(folder.File("T.orv"), "new");
    EXPECT_EQ(ReadBytes(folder.File("T.orv")), "new");
    EXPECT_EQ(ReadBytes(target), "untouched");
    planted.push_back("T.orv");
    std::sort(planted.begin(), planted.end());
    EXPECT_EQ(folder.Names(), planted);
}

// At a name this program chose, a link is refused and its target neither read nor written, and
// another user's file is refused where only the user's own will do; at a name the user chose the
// link is followed.
TEST_F(FileIOTest, ProgramFilesNeverGoThroughALink) {
    TempFolder elsewhere;
    const std::string target = elsewhere.File("private");
    WriteBytes(target, "private");
    const std::string link = folder.File("orvik-last.orl");
    std::filesystem::create_symlink(target, link);
    const std::function<void()> refused[] = {
        [&] { WriteProgramFile(link, "new"); },
        [&] { WriteProgramFile(link, "new", true); },
        [&] { (void)ReadProgramFile(link); },
    };
    for (const auto& operation : refused) {
        try {
            operation();
            ADD_FAILURE() << "no error";
        } catch (const InOutError& error) {
            EXPECT_EQ(error.ErrorCode(), ELOOP);
            EXPECT_EQ(error.FileName(), link);
        }
    }
    EXPECT_EQ(ReadBytes(target), "private");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(link), "private");
    WriteFileReplacing(link, "followed");
    EXPECT_EQ(ReadBytes(target), "followed");

    // In place too (a second name makes the save go in place).
    const std::string own = folder.File("240315.csv");
    WriteBytes(own, "old");
    std::filesystem::create_hard_link(own, folder.File("second"));
    WriteProgramFile(own, "new", true);
    EXPECT_EQ(ReadBytes(folder.File("second")), "new");
}

TEST_F(FileIOTest, WriteIntoMissingFolderFails) {
    try {
        WriteFileReplacing(folder.File("no/such/folder.orv"), "x");
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_EQ(error.ErrorCode(), ENOENT);
    }
}

}  // namespace
}  // namespace orvik
