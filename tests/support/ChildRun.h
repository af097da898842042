#pragma once
// Runs a check in a forked child with a time limit, so that a check that would block forever (on a
// FIFO, say) fails instead of hanging the test run. As root the child first becomes an ordinary
// user (uid and gid 65534), because root may write any file and the file rights a check is about
// would not apply; the folder the check works in is handed to that user first.
#include <grp.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvik::test {

inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;

// The check returns the empty text when all is well, otherwise what went wrong. The result is the
// check's text, or why the child did not finish (killed by the time limit, crashed, could not
// drop its rights). As root the ordinary user may be given supplementary groups.
inline std::string RunInChild(const std::filesystem::path& folder, const std::function<std::string()>& check,
                              unsigned timeLimitSeconds = 20, const std::vector<gid_t>& groups = {}) {
    const bool root = ::geteuid() == 0;
    if (root && ::chown(folder.c_str(), kOrdinaryUser, kOrdinaryGroup) != 0) return "cannot hand the folder over";
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::alarm(timeLimitSeconds);
        std::string result;
        if (root && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(kOrdinaryGroup) != 0 ||
                     ::setuid(kOrdinaryUser) != 0)) {
            result = "cannot become an ordinary user";
        } else if (root && ::setuid(0) == 0) {
            result = "the rights were not dropped";
        } else {
            try {
                result = check();
            } catch (const std::exception& error) {
                result = std::string("exception: ") + error.what();
            }
        }
        std::size_t done = 0;
        while (done < result.size()) {
            const ssize_t put = ::write(pipeEnds[1], result.data() + done, result.size() - done);
            if (put <= 0) break;
            done += static_cast<std::size_t>(put);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        result += signal == SIGALRM ? "time limit reached: the check blocked"
                                    : "child killed by signal " + std::to_string(signal);
    }
    return result;
}

}  // namespace orvik::test
