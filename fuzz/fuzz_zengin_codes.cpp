// Any bytes as the bank and branch code data set. Read as they are, they are refused or read (the
// first line vouches for the rest). Behind a first line made to match them, the reader refuses
// them with one of its messages or holds exactly the institutions and branches the lines name,
// each with a code of 4 and 3 digits, in code order; name lookups and searches of what it holds
// answer without fault.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/zengin/ZenginCodes.h"

namespace {

bool Digits(const std::string& text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void Check(const orvik::ZenginCodes& codes) {
    if (!codes.Loaded()) std::abort();
    const auto& banks = codes.Banks();
    for (std::size_t i = 0; i < banks.size(); ++i) {
        if (!Digits(banks[i].code, 4)) std::abort();
        if (i > 0 && banks[i - 1].code > banks[i].code) std::abort();
        if (codes.FindBank(banks[i].code) == nullptr) std::abort();
        for (std::size_t j = 0; j < banks[i].branches.size(); ++j) {
            if (!Digits(banks[i].branches[j].code, 3)) std::abort();
            if (j > 0 && banks[i].branches[j - 1].code > banks[i].branches[j].code) std::abort();
        }
        orvik::ZenginCodes::ResolveBranch(banks[i], banks[i].name);
        orvik::ZenginCodes::SearchBranches(banks[i], banks[i].kana, 5);
        codes.ResolveBank(banks[i].name, "\x8B\xE2\x8D\x73");  // 銀行
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        Check(orvik::ZenginCodes::Parse(bytes, "fuzz"));
    } catch (const orvik::ZenginDataError&) {
    }

    // The same bytes behind a first line that matches them: the counts of the lines as a plain
    // reading sees them (an institution line starts with "B<TAB>", comments with "#").
    std::size_t banks = 0, branches = 0;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.starts_with("B\t"))
            ++banks;
        else
            ++branches;
    }
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", orvik::ZenginDataChecksum(bytes));
    const std::string vouched = "ZENGIN-CODE\tfuzz\t" + std::to_string(banks) + "\t" + std::to_string(branches) + "\t" +
                                crc + "\n" + std::string(bytes);
    try {
        const orvik::ZenginCodes codes = orvik::ZenginCodes::Parse(vouched, "fuzz");
        if (codes.Banks().size() != banks || codes.BranchCount() != branches) std::abort();
        Check(codes);
    } catch (const orvik::ZenginDataError& error) {
        // Only a line out of the format is refused here.
        if (!std::string_view(error.what()).ends_with("行目が読めません")) std::abort();
    }
    return 0;
}
