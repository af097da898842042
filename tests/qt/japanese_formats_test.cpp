// Qt reads the system locale once a process, so each case starts this program afresh with an
// environment of its own: as "child" it makes the start the program makes (the Japanese formats,
// then the application) and writes what it then sees, one "name=value" a line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QApplication>
#include <QDateTime>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "qt/startup/Translations.h"

namespace {

constexpr const char* kFormatVariables[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MONETARY"};

int Child(int argc, char** argv) {
    orvik::qt::ReadJapaneseFormats();
    QApplication app(argc, argv);
    const QLocale system = QLocale::system();
    std::printf("date=%s\n",
                system.toString(QDateTime(QDate(2026, 12, 15), QTime(14, 45)), QLocale::ShortFormat).toUtf8().data());
    std::printf("size=%s\n", system.formattedDataSize(790).toUtf8().data());
    for (const char* name : kFormatVariables) {
        const char* value = std::getenv(name);
        std::printf("%s=%s\n", name, value != nullptr ? value : "(unset)");
    }
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    std::printf("ctype=%s\n", ctype != nullptr ? ctype : "(none)");
    return 0;
}

// Runs this program as "child" with exactly `environment`; what it wrote, by name.
std::map<std::string, std::string> SeenByAFreshProcess(const std::vector<std::string>& environment) {
    std::map<std::string, std::string> seen;
    int out[2];
    if (::pipe(out) != 0) return seen;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> env;
        for (const std::string& each : environment) env.push_back(const_cast<char*>(each.c_str()));
        env.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char child[] = "child";
        char* args[] = {self, child, nullptr};
        ::execve(self, args, env.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    seen["exit"] = WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "killed";
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos) seen[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return seen;
}

// On a machine without a Japanese locale (LANG=C.UTF-8), Qt writes dates and sizes the Japanese
// way, the locale variables are as the user set them (or unset), and the C library's character
// locale is the one the environment names.
TEST(JapaneseFormats, ReadUnderAnyLocaleAndTheEnvironmentGivenBack) {
    const struct {
        const char* name;
        std::vector<std::string> set;  // beyond LANG=C.UTF-8
        std::map<std::string, std::string> variables;
    } cases[] = {
        {"nothing set",
         {},
         {{"LC_ALL", "(unset)"}, {"LC_TIME", "(unset)"}, {"LC_NUMERIC", "(unset)"}, {"LC_MONETARY", "(unset)"}}},
        {"the user's own",
         {"LC_ALL=C.UTF-8", "LC_TIME=C", "LC_MONETARY=POSIX"},
         {{"LC_ALL", "C.UTF-8"}, {"LC_TIME", "C"}, {"LC_NUMERIC", "(unset)"}, {"LC_MONETARY", "POSIX"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> environment{"LANG=C.UTF-8", "QT_QPA_PLATFORM=offscreen"};
        if (const char* home = std::getenv("HOME")) environment.push_back(std::string("HOME=") + home);
        environment.insert(environment.end(), c.set.begin(), c.set.end());
        std::map<std::string, std::string> seen = SeenByAFreshProcess(environment);
        EXPECT_EQ(seen["exit"], "0");
        EXPECT_EQ(seen["date"], "2026/12/15 14:45");
        EXPECT_EQ(seen["size"], "790 バイト");
        for (const auto& [name, value] : c.variables) EXPECT_EQ(seen[name], value) << name;
        EXPECT_EQ(seen["ctype"], "C.UTF-8");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "child") == 0) return Child(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
