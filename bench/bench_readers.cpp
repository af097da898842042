// What each reader of the program's files costs at its worst: refusing a 100 MB file (written out
// in full, not sparse), and reading a file just within every bound. Each case runs in a child
// process of its own, RUNS times; the table gives the median time in milliseconds and the child's
// peak memory (KiB), beside the same child doing nothing.
//   bench_readers FOLDER [RUNS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/list/TransferListFile.h"
#include "core/model/Table.h"
#include "core/recipients/RecipientFile.h"
#include "core/sender/Settings.h"
#include "core/transfer/BankCalendar.h"
#include "core/zengin/ZenginCodes.h"
#include "core/zengin/ZenginSettings.h"
#include "platform/Encoding.h"
#include "platform/ReadLimit.h"

namespace {

// Binary mode keeps each CR LF as given, and truncation replaces a file of the same name already
// in the folder.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file of line repeated to about `bytes`, at most `lines` lines.
std::string Lines(const std::string& line, std::size_t bytes, std::size_t lines = SIZE_MAX) {
    // Only whole lines are added, so the text ends at a line end at or below both bounds. The
    // 9-byte code line repeated to 104,857,600 bytes gives 11,650,844 lines and stops 4 bytes
    // short; 252-byte lines capped at 1000 stop at 252,000 bytes, or sooner if the byte bound is
    // lower.
    std::string text;
    for (std::size_t n = 0; n < lines && text.size() + line.size() <= bytes; ++n) text += line;
    return text;
}

struct Result {
    // Taken inside the child around the read alone, so starting and ending the process is left
    // out.
    double ms;
    long peakKib;
    bool refused;
};

// Runs read in a child: its time, its peak memory, and whether it was refused.
Result InChild(const std::function<void()>& read) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) std::exit(1);
    // A new process for each run gives each its own peak; within one process the highest reading
    // so far would hide every smaller one after it. The child begins with the parent's memory,
    // which the case that does nothing makes visible.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        char refused = 0;
        const auto start = std::chrono::steady_clock::now();
        // A reader refuses a file by throwing, so the time of a refusal includes the throw and the
        // catch.
        try {
            read();
        } catch (const std::exception&) {
            refused = 1;
        }
        // The clock stops before the result is sent. The child then leaves through _exit, because
        // a normal exit would also flush its copy of table rows still buffered by the parent and
        // print them twice.
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        (void)!::write(pipeEnds[1], &ms, sizeof ms);
        (void)!::write(pipeEnds[1], &refused, 1);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // The reads below block until the child has written. The parent has closed its own write end
    // by then, so a child that ends without writing gives end of file instead of a hang, and these
    // zeros stay.
    Result result{};
    char refused = 0;
    (void)!::read(pipeEnds[0], &result.ms, sizeof result.ms);
    (void)!::read(pipeEnds[0], &refused, 1);
    ::close(pipeEnds[0]);
    // wait4 reaps this child and gives its usage alone, where getrusage for children would give
    // the largest of all those so far. On Linux ru_maxrss is in KiB.
    rusage usage{};
    int status = 0;
    ::wait4(child, &status, 0, &usage);
    result.peakKib = usage.ru_maxrss;
    result.refused = refused != 0;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_readers FOLDER [RUNS]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    const auto at = [&](const char* name) { return folder + "/" + name; };

    // 100 MB of a good line each reader knows.
    const std::size_t big = 100u << 20;
    const std::string payee = orvik::Sjis("山田商事,ﾔﾏﾀﾞ,中央,銀行,本店,普通,1234567") + "\r\n";
    // The amounts agree with each other: 30000 less the fee of 630 leaves 29370.
    const std::string transfer =
        orvik::Sjis("安田商事,ﾔｽﾀﾞ,なにわ,銀行,本店,普通,1111111,30000,受取人負担,630,29370") + "\r\n";
    const std::string listHead = "ORVIK-TRANSFER-LIST,1\r\n2026/11/25,2026/11/30,master.orv\r\n";
    // Each text is a temporary, freed once written, so the children forked later do not start with
    // 100 MB of it.
    Write(at("big.orv"), Lines(payee, big));
    Write(at("big.orl"), listHead + Lines(transfer, big));
    Write(at("big.ini"), Lines(orvik::Sjis("みなと商事株式会社") + "\r\n", big));
    Write(at("big-zengin.ini"), Lines(orvik::Sjis("依頼人コード=0123456789") + "\r\n", big));
    Write(at("big-codes.txt"), Lines("0001\t\xB1\xB2\r\n", big));
    // Just within every bound: the most a reader ever reads and parses.
    Write(at("full.orv"), Lines(std::string(250, 'a') + "\r\n", orvik::kRecipientFileLimit.maxBytes, 1000));
    Write(at("full.ini"), Lines(std::string(62, 'a') + "\r\n", orvik::kSettingsFileLimit.maxBytes, 1000));
    Write(at("full-zengin.ini"), Lines(std::string(1000, 'z') + "\r\n", orvik::kZenginSettingsLimit.maxBytes));
    // The 100 transfers differ in their payee name, numbered 1 to 100. The rest of the line is cut
    // off by bytes, so the name is measured after its conversion by Sjis.
    std::string transfers;
    for (int n = 1; n <= 100; ++n)
        transfers += orvik::Sjis("安田商事") + std::to_string(n) + transfer.substr(orvik::Sjis("安田商事").size());
    Write(at("full.orl"), listHead + transfers);

    // The names are labels only; the outcome column comes from whether the read threw. What a read
    // creates is also destroyed within its timing.
    const struct {
        const char* name;
        std::function<void()> read;
    } cases[] = {
        {"nothing (the child alone)", [] {}},
        {"100 MB .orv, refused",
         [&] {
             orvik::Table table(7);
             std::int32_t count = 0;
             orvik::LoadRecipientFile(at("big.orv"), table, count);
         }},
        {"100 MB .orl, refused",
         [&] { orvik::ParseTransferList(orvik::ReadFileWithin(at("big.orl"), orvik::kTransferListLimit)); }},
        {"100 MB orvik.ini, refused", [&] { orvik::Settings(at("big.ini")).LoadSettings(); }},
        {"100 MB zengin.ini, refused", [&] { orvik::ZenginSettings(at("big-zengin.ini")).Load(); }},
        {"100 MB zengin-code.txt, refused", [&] { orvik::ZenginCodes::Load(at("big-codes.txt")); }},
        {"100 MB holidays.txt, refused", [&] { orvik::BankCalendar::Load(at("big-codes.txt")); }},
        {".orv of 1,000 lines of 250 bytes, read",
         [&] {
             orvik::Table table(7);
             std::int32_t count = 0;
             orvik::LoadRecipientFile(at("full.orv"), table, count);
         }},
        {"orvik.ini of 64 KB, read", [&] { orvik::Settings(at("full.ini")).LoadSettings(); }},
        {"zengin.ini of 256 KB unknown lines, read",
         [&] {
             // The notice is asked for within the timed read, and its size is held to 4000 however
             // many unknown lines the file has.
             orvik::ZenginSettings settings(at("full-zengin.ini"));
             settings.Load();
             if (settings.LoadNotice().size() > 4000) std::exit(3);
         }},
        {".orl of 100 transfers, read",
         [&] { orvik::ParseTransferList(orvik::ReadFileWithin(at("full.orl"), orvik::kTransferListLimit)); }},
        {"shipped zengin-code.txt, read", [&] { orvik::ZenginCodes::Load(ORVIK_DATA_DIR "/zengin-code.txt"); }},
    };
    std::printf("%-44s %10s %12s %s\n", "reader", "ms", "peak KiB", "outcome");
    for (const auto& c : cases) {
        std::vector<Result> results;
        for (int i = 0; i < runs; ++i) results.push_back(InChild(c.read));
        std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) { return a.ms < b.ms; });
        // With 7 runs this is the fourth fastest; an even number takes the slower of the middle
        // two. The outcome shown is that run's, while the peak is the highest of all the runs.
        const Result& median = results[results.size() / 2];
        long peak = 0;
        for (const Result& r : results) peak = std::max(peak, r.peakKib);
        std::printf("%-44s %10.3f %12ld %s\n", c.name, median.ms, peak, median.refused ? "refused" : "read");
    }
    // These are the nine files written above, five of them about 100 MB each; a new one must be
    // added here or it stays in the folder. The shipped code file is read from its own place and
    // is not touched.
    for (const char* name : {"big.orv", "big.orl", "big.ini", "big-zengin.ini", "big-codes.txt", "full.orv", "full.ini",
                             "full-zengin.ini", "full.orl"})
        std::remove(at(name).c_str());
    return 0;
}
