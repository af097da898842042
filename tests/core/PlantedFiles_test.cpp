// A shared working folder (setgid, sticky or not, as offices set them up) where another user, B, puts
// things first under the names this program writes by itself: a symbolic link to A's private
// file, a file of B's own, a FIFO, a folder. A's program never follows, trusts or deletes them:
// A's private file is never read or written, B's things stay as they were (only a record, which
// clerks share, is rewritten), and A gets a message naming the file where a save cannot be made.
// As root A and B are two ordinary users; otherwise both are the user running the tests and the
// rows with B's own file are skipped with a word.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/list/ListFileCommands.h"
#include "core/list/TransferListFile.h"
#include "core/print/PrintedRecord.h"
#include "core/recipients/RecipientFileCommands.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileQuestions.h"
#include "support/Entries.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using namespace std::chrono;
using test::ReadBytes;
using test::WriteBytes;

constexpr uid_t kUserA = 65534, kUserB = 65533;
constexpr gid_t kGroup = 65534;  // A's and B's group, the shared folder's

bool Root() { return ::geteuid() == 0; }

// Runs body as the user (as root; otherwise as the user running the tests) in the folder, in a
// child with a time limit: a save that waits on a FIFO fails the row instead of hanging. The result
// is what body found wrong, "" when nothing.
std::string RunAs(uid_t user, const std::string& folder, const std::function<std::string()>& body) {
    int ends[2];
    if (::pipe(ends) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::alarm(20);
        std::string result;
        if (Root() && (::setgroups(0, nullptr) != 0 || ::setgid(kGroup) != 0 || ::setuid(user) != 0))
            result = "cannot become the user";
        else if (::chdir(folder.c_str()) != 0)
            result = "cannot enter the folder";
        else {
            ::umask(002);
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("exception: ") + error.what();
            }
        }
        if (!result.empty() && ::write(ends[1], result.data(), result.size()) < 0) result.clear();
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        result += WTERMSIG(status) == SIGALRM ? "time limit: blocked" : "killed by " + std::to_string(WTERMSIG(status));
    return result;
}

// What B puts under a name.
enum class Plant { Link, TheirFile, Fifo, Folder };
const char* PlantName(Plant plant) {
    switch (plant) {
        case Plant::Link:
            return "a link to A's private file";
        case Plant::TheirFile:
            return "B's own file";
        case Plant::Fifo:
            return "a FIFO";
        case Plant::Folder:
            return "a folder";
    }
    return "";
}
// The error number of a save refused at a name holding the plant.
int RefusalOf(Plant plant) {
    switch (plant) {
        case Plant::Link:
            return ELOOP;
        case Plant::TheirFile:
            return EPERM;
        case Plant::Fifo:
            return EINVAL;
        case Plant::Folder:
            return EISDIR;
    }
    return 0;
}

// A transfer list as the kept list holds it: what a restore would bring back.
std::string AListText(const char* payee) {
    AppState state;
    state.RecipientMaster.SetRowCommaText(1, Sjis(std::string(payee) + ",ﾌﾘ,中央,銀行,本店,普通,6666666"));
    state.MasterCount = 1;
    test::AppendTransfer(state, Sjis(payee), 1000, 105, 1);
    return TransferListText(TransferListOf(state));
}

TransferList ARecordList() {
    Transfer transfer;
    transfer.payee[CompanyName] = Sjis("田中商店");
    TransferList list;
    list.Add(std::move(transfer));
    return list;
}

std::string Attempt(const std::function<void()>& save) {
    try {
        save();
        return "";
    } catch (const OrvikError& error) {
        return error.what();
    }
}

// Collects what a row found wrong.
struct Problems {
    std::string text;
    void Expect(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
};

const std::string kTheirs = "B's contents\r\n";
const std::string kPayees = Sjis("甲商事,ｺｳ,中央,銀行,本店,普通,1\r\n乙商事,ｵﾂ,中央,銀行,本店,普通,2\r\n");

// A name this program writes by itself, with what A does there after B planted.
struct Place {
    const char* name;
    std::string planted;                        // the name B plants at
    std::function<void()> prepare;              // A's files, before B plants
    std::function<void(Plant, Problems&)> act;  // A's program at work, as A
    bool recordShared = false;                  // B's own file there is rewritten by design
};

const Place kPlaces[] = {
    {"the printed-data record", "240315.csv", [] {},
     [](Plant plant, Problems& problems) {
         // Whatever lies under the name is copied only when it is a plain file: nothing else is ever
         // read into a copy that the group could read, however briefly.
         bool copied = false;
         SetFileFaultHook([&copied](std::string_view, const std::string& path) {
             copied = copied || path.ends_with("240315-1.csv");
             return 0;
         });
         const std::string message = Attempt([] { WritePrintedRecord(ARecordList(), 2024y / March / 15, ""); });
         SetFileFaultHook(nullptr);
         problems.Expect(copied == (plant == Plant::TheirFile), "a copy made exactly of B's own file");
         if (plant == Plant::TheirFile) {
             // Clerks share the day's record: B's is kept beside A's.
             problems.Expect(message.empty(), "save refused: " + message);
             problems.Expect(ReadBytes("240315-1.csv") == kTheirs, "B's record kept as 240315-1.csv");
             problems.Expect(ReadBytes("240315.csv") == PrintedRecordText(ARecordList()), "A's record saved");
         } else {
             problems.Expect(message == FileErrorMessage(RefusalOf(plant), "240315.csv", FileDeed::Save),
                             "message: " + message);
             problems.Expect(!std::filesystem::exists("240315-1.csv"), "nothing copied");
         }
     },
     true},
    {"the kept copy of an earlier record", "240315-1.csv", [] { WriteBytes("240315.csv", "A's earlier\r\n"); },
     [](Plant, Problems& problems) {
         const std::string message = Attempt([] { WritePrintedRecord(ARecordList(), 2024y / March / 15, ""); });
         problems.Expect(message.empty(), "save refused: " + message);
         problems.Expect(ReadBytes("240315-2.csv") == "A's earlier\r\n", "earlier record kept under the next name");
         problems.Expect(ReadBytes("240315.csv") == PrintedRecordText(ARecordList()), "A's record saved");
     }},
    {"the kept transfer list", KeptListFileName, [] {},
     [](Plant plant, Problems& problems) {
         AppState state;
         test::AppendTransfer(state, Sjis("甲商事"), 500, 0, 1);
         const std::string message = Attempt([&] { KeepTransferList(state); });
         problems.Expect(message == FileErrorMessage(RefusalOf(plant), KeptListFileName, FileDeed::Save),
                         "message: " + message);
         // At the next start nothing there is offered back; A is told why.
         AppState next;
         test::FakeDialogs dialogs;
         const MainView view{[](int, const std::string&) {}, [](int, const std::string&) {}, [](const std::string&) {}};
         RecipientFileCommands master(next, dialogs, view);
         ListFileCommands lists(next, dialogs, view, master);
         lists.OfferRestore();
         problems.Expect(
             dialogs.messages.size() == 1 && dialogs.messages[0].buttons == MsgButtons::Ok &&
                 dialogs.messages[0].text.starts_with("前回終了時の振込一覧（orvik-last.orl）が読めないため"),
             "no restore offered, a word instead");
         problems.Expect(next.Transfers.Count() == 0, "nothing restored");
     }},
    {"the copy an unfinished in-place save leaves", ".payees.orv.orvik-bak",
     [] {
         WriteBytes("payees.orv", kPayees);
         std::filesystem::create_hard_link("payees.orv", "payees-2.orv");  // saves go in place
     },
     [](Plant, Problems& problems) {
         test::FakeDialogs dialogs;
         OfferLeftoverCopy(dialogs, "payees.orv");
         problems.Expect(dialogs.messages.empty(), "a copy A did not make was offered");
         problems.Expect(ReadBytes("payees.orv") == kPayees, "A's payees unchanged by the open");
         const std::string message = Attempt([] { WriteFileReplacing("payees.orv", "new\r\n"); });
         problems.Expect(message.empty(), "in-place save blocked: " + message);
         problems.Expect(ReadBytes("payees-2.orv") == "new\r\n", "in-place save done");
         problems.Expect(!FindLeftoverCopy("payees.orv"), "no copy left to offer");
     }},
    {"a stale temporary name of this program", "", [] {},
     [](Plant, Problems& problems) {
         const std::string message = Attempt([] { WriteFileReplacing("payees.orv", "new\r\n"); });
         problems.Expect(message.empty(), "save blocked: " + message);
     }},
    {"a temporary name of another program", ".x.tmp1_1", [] {},
     [](Plant, Problems& problems) {
         const std::string message = Attempt([] { WriteFileReplacing("payees.orv", "new\r\n"); });
         problems.Expect(message.empty(), "save blocked: " + message);
     }},
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

// What a planted thing is, to see that it stayed.
std::string Describe(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "(gone)";
    std::string text = "uid " + std::to_string(info.st_uid) + " ";
    if (S_ISLNK(info.st_mode)) return text + "link to " + std::filesystem::read_symlink(path).string();
    if (S_ISFIFO(info.st_mode)) return text + "FIFO";
    if (S_ISDIR(info.st_mode)) return text + "folder";
    return text + "file: " + ReadBytes(path);
}

class PlantedFiles : public ::testing::TestWithParam<Place> {};

TEST_P(PlantedFiles, NothingPlantedIsFollowedTrustedOrDeleted) {
    const Place& place = GetParam();
    // A sticky folder, where only an entry's owner may remove or replace it, and one without.
    for (const mode_t folderMode : {03775, 02775})
        for (const Plant plant : {Plant::Link, Plant::TheirFile, Plant::Fifo, Plant::Folder}) {
            SCOPED_TRACE(std::string(PlantName(plant)) +
                         (folderMode & S_ISVTX ? ", sticky folder" : ", folder not sticky"));
            if (plant == Plant::TheirFile && !Root()) {
                if (folderMode & S_ISVTX)
                    std::printf("[  SKIPPED ] %s, %s: a second user needs root\n", place.name, PlantName(plant));
                continue;
            }
            test::TempFolder top;
            const std::string shared = top.File("shared"), home = top.File("a-home");
            const std::string secret = home + "/secret";
            ::chmod(top.Path().c_str(), 0755);
            std::filesystem::create_directory(shared);
            std::filesystem::create_directory(home);
            if (Root()) {
                ASSERT_EQ(::chown(shared.c_str(), 0, kGroup), 0);
                ASSERT_EQ(::chown(home.c_str(), kUserA, kGroup), 0);
            }
            ASSERT_EQ(::chmod(shared.c_str(), folderMode), 0);  // setgid, the group may write
            ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
            const uid_t a = Root() ? kUserA : ::geteuid(), b = Root() ? kUserB : ::geteuid();
            const std::string secretText = AListText("秘密");
            ASSERT_EQ(RunAs(a, home,
                            [&] {
                                WriteBytes("secret", secretText);
                                ::chmod("secret", 0600);
                                return std::string();
                            }),
                      "");
            ASSERT_EQ(RunAs(a, shared,
                            [&] {
                                place.prepare();
                                return std::string();
                            }),
                      "");

            // B plants. A stale temporary name is one of this program's, of a process that is gone.
            std::string planted = place.planted;
            if (planted.empty()) {
                const pid_t gone = ::fork();
                if (gone == 0) ::_exit(0);
                ::waitpid(gone, nullptr, 0);
                planted = TemporaryName(gone, 7);
            }
            ASSERT_EQ(RunAs(b, shared,
                            [&] {
                                switch (plant) {
                                    case Plant::Link:
                                        std::filesystem::create_symlink(secret, planted);
                                        break;
                                    case Plant::TheirFile:
                                        WriteBytes(planted, planted == KeptListFileName ? AListText("乙") : kTheirs);
                                        ::chmod(planted.c_str(), 0664);
                                        break;
                                    case Plant::Fifo:
                                        if (::mkfifo(planted.c_str(), 0666) != 0) return std::string("no FIFO");
                                        break;
                                    case Plant::Folder:
                                        std::filesystem::create_directory(planted);
                                        break;
                                }
                                return std::string();
                            }),
                      "");
            const std::string before = Describe(shared + "/" + planted);

            EXPECT_EQ(RunAs(a, shared,
                            [&] {
                                ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
                                Problems problems;
                                place.act(plant, problems);
                                return problems.text;
                            }),
                      "");

            EXPECT_EQ(ReadBytes(secret), secretText) << "A's private file";
            struct stat info {};
            ASSERT_EQ(::stat(secret.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u);
            const std::string after = Describe(shared + "/" + planted);
            if (place.recordShared && plant == Plant::TheirFile)
                EXPECT_EQ(after.substr(0, after.find(':')), before.substr(0, before.find(':')));
            else
                EXPECT_EQ(after, before) << "what B planted";
        }
}

INSTANTIATE_TEST_SUITE_P(AtEachName, PlantedFiles, ::testing::ValuesIn(kPlaces), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
}  // namespace orvik
