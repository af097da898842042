// The Zengin export of the 100-transfer request: building the request from the transfer list,
// its checks, the 120-byte records and writing the file, as the export window's save does. The
// code data set is read once before, as the program reads it once per run. Prints the median
// time in milliseconds.
//   bench_zengin DATA_DIR OUT_DIR [RUNS]
#include <cstdio>
#include <exception>
#include <vector>

#include "BenchRequest.h"
#include "core/zengin/ZenginCodes.h"
#include "core/zengin/ZenginExport.h"
#include "core/zengin/ZenginSettings.h"
#include "platform/FileIO.h"

int main(int argc, char** argv) {
    orvik::bench::RequestArgs args;
    if (!orvik::bench::ReadRequestArgs(argc, argv, "bench_zengin", args)) return 2;
    const std::string& data = args.data;
    const std::string& out = args.out;
    const int runs = args.runs;
    try {
        orvik::AppState state;
        orvik::bench::BuildRequest(data, state);
        const orvik::ZenginCodes codes = orvik::ZenginCodes::Load(data + "/zengin-code.txt");

        // The sample's banks are fictional: each institution and branch gets the codes of a real
        // bank and branch in turn, as the user sets them in the export window (zengin.ini).
        orvik::ZenginSettings settings(out + "/zengin.ini");
        settings.requesterCode = "0123456789";
        std::size_t next = 0;
        auto setCodes = [&](orvik::CodeKey key) {
            if (settings.codes.count(key)) return;
            const orvik::ZenginBank& bank = codes.Banks().at(next++ * 7 % codes.Banks().size());
            settings.codes[key] = {bank.code, bank.branches.at(0).code};
        };
        const orvik::Settings& sender = state.Sender;
        setCodes({sender.Field(orvik::OwnInstitutionName), sender.Field(orvik::OwnInstitutionKind),
                  sender.Field(orvik::OwnBranchName)});
        for (int row = 1; row <= state.MasterCount; ++row) {
            const orvik::Table& master = state.RecipientMaster;
            setCodes({master.Cell(orvik::InstitutionName, row), master.Cell(orvik::InstitutionKind, row),
                      master.Cell(orvik::BranchName, row)});
        }

        std::vector<double> times;
        std::string bytes;
        for (int r = 0; r < runs; ++r) {
            times.push_back(orvik::bench::TimeMs([&] {
                const orvik::ZenginRequest request = orvik::PrepareZengin(state, codes, settings);
                const std::string problems = orvik::ZenginCheckMessage(request);
                if (!problems.empty()) throw std::runtime_error("the request cannot be written: " + problems);
                bytes = orvik::ZenginFileBytes(request, settings.lineEnds);
                orvik::WriteFileReplacing(out + "/" + orvik::ZenginFileName(request.executionDate), bytes);
            }));
        }
        // A header, 100 transfers, the trailer and the end record, each 120 bytes and CR LF.
        if (bytes.size() != 103u * 122u) {
            std::fprintf(stderr, "bench_zengin: %zu bytes written, not %u\n", bytes.size(), 103u * 122u);
            return 1;
        }
        std::printf("%.2f\n", orvik::bench::Median(times));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_zengin: %s\n", e.what());
        return 1;
    }
    return 0;
}
