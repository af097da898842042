// The single-instance lock: one holder at a time, freed when the holder ends in any way.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "support/TempFolder.h"

extern char** environ;

namespace orvik {
namespace {

using test::TempFolder;

TEST(SingleInstance, OneHolderAtATime) {
    TempFolder folder;
    std::optional<SingleInstance> first(std::in_place, "EX_Mutex", folder.Path().string());
    ASSERT_TRUE(first->Acquired());
    EXPECT_EQ(first->LockPath(), folder.File("EX_Mutex"));
    {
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
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance held("EX_Mutex", folder.Path().string());
        const char answer = held.Acquired() ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(answer, 'y');

    EXPECT_TRUE(SingleInstance("EX_Mutex", folder.Path().string()).HeldElsewhere());

    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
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
    ASSERT_EQ(::posix_spawn(&child, "/bin/sleep", nullptr, nullptr, argv, environ), 0);

    holder.reset();
    SingleInstance next("EX_Mutex", folder.Path().string());
    EXPECT_TRUE(next.Acquired());

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(SingleInstance, TheLockLivesInTheRuntimeFolderElseTheTempFolder) {
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto runtime = saved("XDG_RUNTIME_DIR");
    const auto tmp = saved("TMPDIR");
    const auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    const struct {
        const char* runtime;
        const char* tmp;
        const char* folder;
    } cases[] = {
        {"/run/user/1000", "/var/tmp", "/run/user/1000"},
        {nullptr, "/var/tmp", "/var/tmp"},
        {"", "/var/tmp", "/var/tmp"},
        {nullptr, nullptr, "/tmp"},
    };
    for (const auto& c : cases) {
        set("XDG_RUNTIME_DIR", c.runtime);
        set("TMPDIR", c.tmp);
        EXPECT_EQ(SingleInstance::RuntimeFolder(), c.folder);
    }
    set("XDG_RUNTIME_DIR", runtime ? runtime->c_str() : nullptr);
    set("TMPDIR", tmp ? tmp->c_str() : nullptr);
}

TEST(SingleInstance, AnUnusableFolderIsNotAnotherCopy) {
    SingleInstance guard("EX_Mutex", "/nonexistent-folder-for-orvik");
    EXPECT_FALSE(guard.Acquired());
    EXPECT_FALSE(guard.HeldElsewhere());
}

}  // namespace
}  // namespace orvik
