// Any bytes as the bank and branch code data set. Read as they are, they are refused or read (the
// first line vouches for the rest). Behind a first line made to match them, the reader refuses
// them with one of its messages or holds exactly the institutions and branches the lines name,
// each with a code of 4 and 3 digits, in code order; name lookups and searches of what it holds
// answer without fault; the picker's offers for any typed text are institutions and branches it
// holds, and a picked institution's names resolve to a code of the data set.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/zengin/BankPicker.h"
#include "core/zengin/ZenginCodes.h"

namespace {

bool Digits(const std::string& text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The picker with a typed text: every offer is held, at most the limit, and its names come back
// to an institution (this one, or another of the same name when the data set holds two).
void CheckPicks(const orvik::ZenginCodes& codes, std::string_view typed) {
    const auto banks = orvik::PickBanks(codes, typed, 20);
    if (banks.size() > 20) std::abort();
    for (const orvik::BankPick& pick : banks) {
        if (codes.FindBank(pick.bank->code) == nullptr) std::abort();
        if (pick.form.kindIndex < 0 || pick.form.kindIndex > 4) std::abort();
        const auto branches = orvik::PickBranches(*pick.bank, typed, 20);
        if (branches.size() > 20) std::abort();
        for (const orvik::BranchPick& branch : branches)
            if (pick.bank->FindBranch(branch.branch->code) == nullptr) std::abort();
        orvik::PickerNote(codes, pick.form.name, pick.form.kindIndex, typed);
    }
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

// A small data set with names of every kind, for the bytes typed as a search.
const orvik::ZenginCodes& Small() {
    static const orvik::ZenginCodes codes = [] {
        // 三井住友 ﾐﾂｲｽﾐﾄﾓ / 本店営業部 ﾎﾝﾃﾝ; さわやか信金 ｻﾜﾔｶ / 大森 ｵｵﾓﾘ; ゆうちょ ﾕｳﾁﾖ / 〇一八 ｾﾞﾛｲﾁﾊﾁ
        const std::string body =
            "B\t0009\t\x8E\x4F\x88\xE4\x8F\x5A\x97\x46\t\xD0\xC2\xB2\xBD\xD0\xC4\xD3\n"
            "200\t\x96\x7B\x93\x58\x89\x63\x8B\xC6\x95\x94\t\xCE\xDD\xC3\xDD\n"
            "B\t1310\t\x82\xB3\x82\xED\x82\xE2\x82\xA9\x90\x4D\x8B\xE0\t\xBB\xDC\xD4\xB6\n"
            "101\t\x91\xE5\x90\x58\t\xB5\xB5\xD3\xD8\n"
            "B\t9900\t\x82\xE4\x82\xA4\x82\xBF\x82\xE5\t\xD5\xB3\xC1\xD6\n"
            "018\t\x81\x5A\x88\xEA\x94\xAA\t\xBE\xDE\xDB\xB2\xC1\xCA\xC1\n";
        char crc[9];
        std::snprintf(crc, sizeof crc, "%08x", orvik::ZenginDataChecksum(body));
        return orvik::ZenginCodes::Parse("ZENGIN-CODE\tfuzz\t3\t3\t" + std::string(crc) + "\n" + body, "fuzz");
    }();
    return codes;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckPicks(Small(), bytes.substr(0, 64));
    CheckPicks(orvik::ZenginCodes(), bytes.substr(0, 64));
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
        // The first line of the bytes as typed text, against what they hold and against the
        // shipped-like holdings of the other lines.
        const std::string_view typed = bytes.substr(0, std::min<std::size_t>(bytes.find('\n'), 64));
        CheckPicks(codes, typed);
    } catch (const orvik::ZenginDataError& error) {
        // Only a line out of the format is refused here.
        if (!std::string_view(error.what()).ends_with("行目が読めません")) std::abort();
    }
    return 0;
}
