#include "platform/FileIO.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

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
            EXPECT_EQ(std::string(error.what()), "ディスクがいっぱいです");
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
        EXPECT_EQ(std::string(error.what()), "I/O エラー (5)");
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
