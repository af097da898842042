// The single-instance lock: one holder at a time, freed when the holder ends in any way.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildRun.h"
#include "support/TempFolder.h"

// POSIX leaves this declaration to the program; posix_spawn below needs it to hand on the
// environment.
extern char** environ;

namespace orvik {
namespace {

using test::TempFolder;

TEST(SingleInstance, OneHolderAtATime) {
    TempFolder folder;
    // Held in an optional so that reset() can end the holder in mid-test while the folder still
    // exists.
    std::optional<SingleInstance> first(std::in_place, "EX_Mutex", folder.Path().string());
    ASSERT_TRUE(first->Acquired());
    EXPECT_EQ(first->LockPath(), folder.File("EX_Mutex"));
    {
        // Both holders are in one process, so the lock must tell them apart by object: one owned
        // by the process as a whole would let this second one in.
        SingleInstance second("EX_Mutex", folder.Path().string());
        EXPECT_FALSE(second.Acquired());
        EXPECT_TRUE(second.HeldElsewhere());
        // Another name is another lock.
        SingleInstance other("EX_Other", folder.Path().string());
        EXPECT_TRUE(other.Acquired());
    }
    first.reset();
    SingleInstance third("EX_Mutex", folder.Path().string());
    EXPECT_TRUE(third.Acquired());
}

TEST(SingleInstance, AKilledHolderFreesTheLock) {
    TempFolder folder;
    int ready[2];
    // The child reports through the pipe once it has tried for the lock; without that the parent
    // could look before the lock is taken.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held("EX_Mutex", folder.Path().string());
        const char answer = held.Acquired() ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
        // The child never leaves this block, so the destructor of held does not run and only the
        // end of the process can free the lock. It also keeps the child from going on into the
        // parent's half of the test.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    // Waits for the child's answer. The parent has closed its own write end, so a child that died
    // before writing gives 0 bytes and a failed check, not an endless wait.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(answer, 'y');

    // A temporary, gone at the end of the statement, so it can't stand in the way of the later
    // try.
    EXPECT_TRUE(SingleInstance("EX_Mutex", folder.Path().string()).HeldElsewhere());

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // kill only sends the signal. Waiting for the child makes sure it has ended, and its open
    // files with it, before the lock is tried again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    SingleInstance next("EX_Mutex", folder.Path().string());
    EXPECT_TRUE(next.Acquired());
}

TEST(SingleInstance, AProgramStartedByTheHolderDoesNotInheritTheLock) {
    TempFolder folder;
    std::optional<SingleInstance> holder(std::in_place, "EX_Mutex", folder.Path().string());
    ASSERT_TRUE(holder->Acquired());
    pid_t child = 0;
    char sleepPath[] = "/bin/sleep";
    char seconds[] = "30";
    char* argv[] = {sleepPath, seconds, nullptr};
    // With no file actions given, the child inherits each descriptor that is not marked
    // close-on-exec. It sleeps for 30 seconds, long enough to be alive during the checks below.
    ASSERT_EQ(::posix_spawn(&child, "/bin/sleep", nullptr, nullptr, argv, environ), 0);

    // The child still runs here, so a lock it had inherited would outlast this reset and next
    // would not get it.
    holder.reset();
    SingleInstance next("EX_Mutex", folder.Path().string());
    EXPECT_TRUE(next.Acquired());

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// Sets environment variables for one scope (nullptr: unset) and puts them back after it.
class Environment {
public:
    // Names in one list must differ: for a repeated name, the second saved value would be the one
    // just set, and it would be put back last.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            // The old value is copied before Set, since setenv may invalidate the pointer from
            // getenv. nullopt keeps a variable that was unset apart from one that was empty.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Set(name, value);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) Set(name.c_str(), value ? value->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The lock is this user's alone: the runtime folder when it is a folder of this user that no one
// else may write, then a folder of the user's own cache; never the temp folder that all share.
TEST(SingleInstance, TheLockLivesInAFolderOfThisUserOnly) {
    TempFolder folder;
    const std::string own = folder.File("runtime");
    const std::string shared = folder.File("shared");
    std::filesystem::create_directory(own);
    std::filesystem::create_directory(shared);
    // Set outright, because the mode create_directory gives depends on the umask.
    std::filesystem::permissions(own, std::filesystem::perms::owner_all);
    // Mode 1777, as a shared temp folder usually has. The sticky bit does not make it acceptable:
    // the case that uses it expects the cache folder alone.
    std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const std::string cache = folder.File("cache");
    const std::string home = folder.File("home");
    // The pointers borrow from the strings above, which must stay unchanged until the loop ends.
    const struct {
        const char* name;
        const char* runtime;
        const char* cacheHome;
        const char* home;
        // Compared in order, the runtime folder before the cache folder.
        std::vector<std::string> folders;
    } cases[] = {
        {"own runtime folder", own.c_str(), cache.c_str(), home.c_str(), {own, cache + "/orvik"}},
        {"no runtime folder", nullptr, cache.c_str(), home.c_str(), {cache + "/orvik"}},
        {"empty runtime folder", "", cache.c_str(), home.c_str(), {cache + "/orvik"}},
        {"runtime folder missing", "/nonexistent-folder-for-orvik", cache.c_str(), home.c_str(), {cache + "/orvik"}},
        {"runtime folder others may write", shared.c_str(), cache.c_str(), home.c_str(), {cache + "/orvik"}},
        {"relative runtime folder", "runtime", cache.c_str(), home.c_str(), {cache + "/orvik"}},
        {"no cache home", nullptr, nullptr, home.c_str(), {home + "/.cache/orvik"}},
        {"relative cache home", nullptr, "cache", home.c_str(), {home + "/.cache/orvik"}},
        {"nothing at all", nullptr, nullptr, nullptr, {}},
    };
    for (const auto& c : cases) {
        // Rebuilt for each case and undone before the next. TMPDIR names an existing folder every
        // time, so the empty list expected for "nothing at all" shows that it is not used as a
        // last resort.
        Environment environment({{"XDG_RUNTIME_DIR", c.runtime},
                                 {"XDG_CACHE_HOME", c.cacheHome},
                                 {"HOME", c.home},
                                 {"TMPDIR", shared.c_str()}});
        EXPECT_EQ(SingleInstance::LockFolders(), c.folders) << c.name;
    }
}

TEST(SingleInstance, AnUnusableFolderIsNotAnotherCopy) {
    SingleInstance guard("EX_Mutex", "/nonexistent-folder-for-orvik");
    EXPECT_FALSE(guard.Acquired());
    EXPECT_FALSE(guard.HeldElsewhere());
    // Failed is an outcome of its own, apart from Acquired and HeldElsewhere, and Error gives the
    // errno value behind it.
    EXPECT_TRUE(guard.Failed());
    EXPECT_EQ(guard.Error(), ENOENT);
}

// With a runtime folder that cannot be written or none at all, the lock is taken in a folder of
// the user's cache (made with mode 0700), and it still keeps a second copy out. Where no folder
// can hold the lock, the guard says so and the program runs. Run as an ordinary user: root may
// write any folder.
TEST(SingleInstance, UnwritableOrMissingRuntimeFolderStillGuards) {
    TempFolder folder;
    const std::filesystem::path base = folder.Path() / "user";
    std::filesystem::create_directory(base);
    // Adds search permission alone, so a process of another user can pass through to base but not
    // list the folder.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const std::string result = test::RunInChild(base, [&]() -> std::string {
        // Faults are gathered as text and handed back for the parent to check; an empty string
        // means that all held.
        std::string wrong;
        const std::string runtime = (base / "runtime").string();
        const std::string cache = (base / "cache").string();
        std::filesystem::create_directory(runtime);
        // Mode 0500: the folder exists and is the user's own, but an ordinary user can make no
        // file in it.
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        // The cast gives both elements one type; a bare nullptr would leave the list's type
        // undeducible.
        for (const char* runtimeValue : {runtime.c_str(), static_cast<const char*>(nullptr)}) {
            const std::string name = runtimeValue ? "unwritable" : "missing";
            Environment environment({{"XDG_RUNTIME_DIR", runtimeValue}, {"XDG_CACHE_HOME", cache.c_str()}});
            // Both guards end before environment does, so the lock is free again for the next
            // round. The first round has to make the cache folder, the second finds it there.
            SingleInstance first("EX_Mutex");
            SingleInstance second("EX_Mutex");
            if (!first.Acquired()) wrong += name + ": not taken; ";
            if (!second.HeldElsewhere()) wrong += name + ": a second copy was let in; ";
            if (first.LockPath() != cache + "/orvik/EX_Mutex") wrong += name + ": lock at " + first.LockPath() + "; ";
            struct stat info {};
            // The mask drops the file type bits, leaving only the permissions to compare.
            if (::stat((cache + "/orvik").c_str(), &info) != 0 || (info.st_mode & 0777) != 0700)
                wrong += name + ": the cache folder is not 0700; ";
        }
        // No folder at all: the guard fails, it does not report another copy.
        Environment nothing(
            {{"XDG_RUNTIME_DIR", runtime.c_str()}, {"XDG_CACHE_HOME", nullptr}, {"HOME", runtime.c_str()}});
        // HOME is the unwritable folder too, so .cache/orvik can't be made below it and neither
        // place can hold the lock.
        SingleInstance guard("EX_Mutex");
        if (!guard.Failed() || guard.HeldElsewhere()) wrong += "no folder: not a failure; ";
        if (LockFailedMessage(guard).find(guard.LockPath()) == std::string::npos) wrong += "message without the file; ";
        return wrong;
    });
    EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace orvik
