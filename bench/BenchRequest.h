#pragma once
// What the print, preview and Zengin benchmarks share: their arguments, the 100-transfer request
// over the shipped sender master and payees, and the timing helpers.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "core/recipients/RecipientFile.h"

namespace orvik::bench {

// The arguments of each: DATA_DIR OUT_DIR [RUNS].
struct RequestArgs {
    std::string data;  // the shipped orvik.ini and sample.orv
    std::string out;   // where the benchmark writes its files
    int runs = 5;
};

// Reads the arguments, or prints the usage of the benchmark named and returns false.
inline bool ReadRequestArgs(int argc, char** argv, const char* name, RequestArgs& args) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR [RUNS]\n", name);
        return false;
    }
    args.data = argv[1];
    args.out = argv[2];
    if (argc > 3) args.runs = std::atoi(argv[3]);
    return true;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F>
double TimeMs(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The shipped sender master (orvik.ini) and payees (sample.orv) of DATA_DIR, 100 transfers over
// the payees in turn, requested and executed on 2026-12-14.
inline void BuildRequest(const std::string& dataDir, AppState& state) {
    Settings sender(dataDir + "/orvik.ini");
    sender.LoadSettings();
    state.Sender = sender;
    LoadRecipientFile(dataDir + "/sample.orv", state.RecipientMaster, state.MasterCount);
    for (int i = 1; i <= 100; ++i) {
        const int row = (i - 1) % state.MasterCount + 1;
        const Yen amount = 10000 + 137 * i;
        const Yen fee = i % 2 ? 420 : 630;
        Transfer transfer;
        for (int column = 0; column < 7; ++column)
            transfer.payee[static_cast<std::size_t>(column)] = state.RecipientMaster.Cell(column, row);
        transfer.payee[CompanyName] += std::to_string(i);
        transfer.typedAmount = amount + fee;
        transfer.net = amount;
        transfer.fee = fee;
        state.Transfers.Add(std::move(transfer));
    }
    state.RequestDate = state.ExecutionDate =
        std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{14}};
}

}  // namespace orvik::bench
