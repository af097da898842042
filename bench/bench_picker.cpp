// The bank and branch picker over the whole shipped code data set, as a clerk types: for every
// institution, its code, the first one and three characters of its kana, and its name searched
// among all institutions; for every institution, the first two characters of each of its
// branches' kana among its branches (at most 20 branches an institution); and the note the dialog
// shows. Prints one line each: searches, median, 99th percentile and worst time of one search in milliseconds.
//   bench_picker DATA_DIR [RUNS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchRequest.h"
#include "core/zengin/BankPicker.h"
#include "core/zengin/ZenginCodes.h"
#include "core/zengin/ZenginKana.h"

namespace {

// The first `count` single-byte kana of a half-width kana text (a ﾞ or ﾟ goes with its letter).
std::string KanaPrefix(const std::string& kana, std::size_t count) { return orvik::CutToField(kana, count); }

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const double p99 = times[times.size() * 99 / 100];
    std::printf("%-44s %7zu searches  median %.3f ms  99%% %.3f ms  worst %.3f ms\n", what, times.size(),
                times[times.size() / 2], p99, times.back());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_picker DATA_DIR [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    try {
        const orvik::ZenginCodes codes = orvik::ZenginCodes::Load(std::string(argv[1]) + "/zengin-code.txt");
        std::vector<std::string> bankQueries;
        for (const orvik::ZenginBank& bank : codes.Banks()) {
            bankQueries.push_back(bank.code);
            bankQueries.push_back(KanaPrefix(bank.kana, 1));
            bankQueries.push_back(KanaPrefix(bank.kana, 3));
            bankQueries.push_back(bank.name);
        }
        std::vector<double> bankTimes, branchTimes, noteTimes;
        std::size_t offered = 0;
        for (int run = 0; run < runs; ++run) {
            for (const std::string& query : bankQueries)
                bankTimes.push_back(orvik::bench::TimeMs([&] { offered += orvik::PickBanks(codes, query).size(); }));
            for (const orvik::ZenginBank& bank : codes.Banks()) {
                const std::size_t step = std::max<std::size_t>(1, bank.branches.size() / 20);
                for (std::size_t i = 0; i < bank.branches.size(); i += step) {
                    const std::string query = KanaPrefix(bank.branches[i].kana, 2);
                    branchTimes.push_back(
                        orvik::bench::TimeMs([&] { offered += orvik::PickBranches(bank, query).size(); }));
                }
                const orvik::FormBankName form = orvik::FormNameOf(bank);
                const std::string branch = bank.branches.empty() ? std::string() : bank.branches.back().name;
                noteTimes.push_back(orvik::bench::TimeMs(
                    [&] { offered += orvik::PickerNote(codes, form.name, form.kindIndex, branch).size(); }));
            }
        }
        if (offered == 0) throw std::runtime_error("nothing was offered");
        Report("institutions by code, kana or name", bankTimes);
        Report("branches of the chosen institution by kana", branchTimes);
        Report("the note beside the boxes", noteTimes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_picker: %s\n", error.what());
        return 1;
    }
    return 0;
}
