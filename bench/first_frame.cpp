// Starts a program and reads when it showed its first frame: the program (orvik or the bare window)
// writes "<CLOCK_MONOTONIC ns> <peak memory KiB>" to the file named by ORVIK_FIRST_FRAME once its
// main window's first frame is drawn, then ends. Prints "<ms from start to first frame> <KiB>".
// The clock starts just before the program is started, so loading the program and its libraries
// counts, the same way for every program. Waits at most SECONDS; a program that ends without a
// report, or runs out of time, is reported with its exit status and its output, and the result is 1.
//   first_frame SECONDS PROGRAM [ARG...]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    return "status " + std::to_string(status);
}

// Waits for the child until the deadline; true with its status when it ended.
bool WaitUntil(pid_t child, int pidfd, long long deadlineNs, int& status) {
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child) return true;
        const long long left = deadlineNs - MonotonicNs();
        if (left <= 0) return false;
        pollfd fd{pidfd, POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left / 1000000 + 1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_frame SECONDS PROGRAM [ARG...]\n");
        return 2;
    }
    const double seconds = std::atof(argv[1]);
    char folder[] = "/tmp/first_frame.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("first_frame: mkdtemp");
        return 2;
    }
    const std::string report = std::string(folder) + "/report";
    const std::string output = std::string(folder) + "/output";
    setenv("ORVIK_FIRST_FRAME", report.c_str(), 1);

    const long long start = MonotonicNs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("first_frame: fork");
        return 2;
    }
    if (child == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
            close(out);
        }
        execv(argv[2], argv + 2);
        std::perror("first_frame: exec");
        _exit(127);
    }
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));

    int status = 0;
    const long long deadline = start + static_cast<long long>(seconds * 1e9);
    bool ended = WaitUntil(child, pidfd, deadline, status);
    if (!ended) {
        kill(child, SIGTERM);
        ended = WaitUntil(child, pidfd, MonotonicNs() + 2000000000LL, status);
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
    }

    long long shownNs = 0, peakKib = 0;
    std::istringstream(ReadAll(report)) >> shownNs >> peakKib;
    const bool good = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 && shownNs > start;
    if (!good) {
        std::fprintf(stderr, "first_frame: %s %s, %s; its output:\n%s\n", argv[2],
                     !ended            ? "showed no first frame in time"
                     : shownNs > start ? "reported its first frame but failed"
                                       : "ended before reporting its first frame",
                     Describe(status).c_str(), ReadAll(output).c_str());
    } else {
        std::printf("%.3f %lld\n", static_cast<double>(shownNs - start) / 1e6, peakKib);
    }
    std::remove(report.c_str());
    std::remove(output.c_str());
    rmdir(folder);
    return good ? 0 : 1;
}
