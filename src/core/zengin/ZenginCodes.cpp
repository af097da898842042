/*
 * Reads a checksummed, tab-separated table of banks and branches into memory and turns typed names
 * into the codes it holds. Load hands the file's bytes to Parse, which builds the banks with their
 * branches and sorts both by code; FindBank's binary search rests on that order. ResolveBank and
 * ResolveBranch list spellings in order of preference and FirstForm takes the entry that alone
 * matches one, while the searches collect partial matches up to a limit. Results are pointers into
 * the loaded data, so they last no longer than the ZenginCodes they came from; SharedZenginCodes
 * keeps its objects until the program ends.
 */
#include "core/zengin/ZenginCodes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "core/model/ShippedData.h"
#include "core/zengin/ZenginKana.h"
#include "platform/Encoding.h"

namespace orvik {

namespace {

// The length must match exactly and each byte must be an ASCII digit, so signs, spaces and
// full-width digits fail.
bool AllDigits(std::string_view text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Stops at the first form that matches something: one match is the answer, several make none.
template <typename Item, typename NameOf>
std::pair<Resolution, const Item*> FirstForm(const std::vector<Item>& items, const std::vector<std::string>& forms,
                                             NameOf nameOf) {
    // The order of the forms is the order of preference: a later form is tried only when the
    // earlier ones match nothing. Each form must already be folded, since only the item's name is
    // folded here.
    for (const std::string& form : forms) {
        // An empty form stands for a spelling that does not apply; ResolveBank passes one when
        // there is no 銀行 to take off.
        if (form.empty()) continue;
        const Item* found = nullptr;
        int count = 0;
        for (const Item& item : items) {
            if (FoldWidth(nameOf(item)) == form) {
                found = &item;
                ++count;
            }
        }
        if (count == 1) return {Resolution::Found, found};
        // Several matches end the search at once. A later, looser form could otherwise pick one
        // entry for a name that is ambiguous as typed.
        if (count > 1) return {Resolution::Several, nullptr};
    }
    return {Resolution::NotFound, nullptr};
}

// Stepping by whole characters keeps the second byte of one CP932 character and the first byte of
// the next from passing for a third. An empty needle is found in any text, so callers that mean
// "no search" must test for it first.
bool Contains(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    // Only matches that start on a character boundary count.
    for (std::size_t pos = 0; pos + needle.size() <= haystack.size(); pos += CharLength(haystack, pos))
        if (haystack.substr(pos, needle.size()) == needle) return true;
    return false;
}

// Whether an entry matches a search text: the code starts with it, or the name or the kana
// holds it.
bool Matches(const std::string& code, const std::string& name, const std::string& kana, const std::string& folded,
             const std::string& kanaForm) {
    // An empty search text matches every entry, which is how a search without text lists the first
    // entries up to its limit.
    if (folded.empty()) return true;
    if (code.starts_with(folded)) return true;
    if (Contains(FoldWidth(name), folded)) return true;
    // An empty kana form means the text could not be turned into kana. Without the test, Contains
    // would accept it and every entry would match.
    return !kanaForm.empty() && Contains(kana, kanaForm);
}

// Whether the text is only the kanji digits 〇 to 九 (a post-office branch number).
bool IsKanjiNumber(std::string_view text) {
    // Converted to CP932 once, on the first call, and kept for the later ones.
    static const std::vector<std::string> digits = [] {
        std::vector<std::string> all;
        for (const char* digit : {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"})
            all.push_back(Sjis(digit));
        return all;
    }();
    if (text.empty()) return false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = CharLength(text, pos);
        if (std::find(digits.begin(), digits.end(), text.substr(pos, length)) == digits.end()) return false;
        pos += length;
    }
    return true;
}

}  // namespace

std::optional<std::string> WithoutSuffix(std::string_view text, std::string_view suffix) {
    if (suffix.empty() || text.size() <= suffix.size()) return std::nullopt;
    const std::size_t cut = text.size() - suffix.size();
    // Character boundaries can only be found by walking from the front. For 本店 without 店 the text
    // is 4 bytes and the cut is at 2; the walk lands on 2, so 本 is left. Landing past the cut
    // means that a character straddles it and the suffix is not really there.
    std::size_t pos = 0;
    while (pos < cut) pos += CharLength(text, pos);
    if (pos != cut || text.substr(cut) != suffix) return std::nullopt;
    return std::string(text.substr(0, cut));
}

// ResolveBank compares the kind it is given with these texts and builds names from them, so a
// change here changes which institutions are found. The order must stay that of the kind box.
const std::vector<InstitutionKindWord>& InstitutionKindWords() {
    static const std::vector<InstitutionKindWord> table = {
        {Sjis("銀行"), {Sjis("銀行")}},
        {Sjis("信金"), {Sjis("信金"), Sjis("信用金庫")}},
        {Sjis("信組"), {Sjis("信組"), Sjis("信用組合")}},
        {Sjis("農協"), {Sjis("農協"), Sjis("農業協同組合")}},
    };
    return table;
}

const ZenginBranch* ZenginBank::FindBranch(std::string_view branchCode) const {
    for (const ZenginBranch& branch : branches)
        if (branch.code == branchCode) return &branch;
    return nullptr;
}

std::uint32_t ZenginDataChecksum(std::string_view bytes) { return DataChecksum(bytes); }

std::string ZenginDataDamagedMessage(const std::string& path) {
    return "金融機関コードのファイル " + path +
           " が壊れているため読みません（空のファイル、途中で切れたファイル、書き換えられたファイルは使えません）。"
           "orvik を入れ直して、このファイルを配布物のものに戻してください";
}

ZenginCodes ZenginCodes::Load(const std::string& path) {
    return Parse(ReadShippedData<ZenginDataError>(path, "金融機関コード", kBankCodesLimit), path);
}

ZenginCodes ZenginCodes::Parse(std::string_view bytes, const std::string& nameForMessages) {
    // The first line vouches for the rest: "ZENGIN-CODE", the version, the institution and branch
    // counts and the CRC-32 of every byte after the line, tab-separated.
    const std::size_t firstEnd = bytes.find('\n');
    if (firstEnd == std::string_view::npos) throw ZenginDataError(ZenginDataDamagedMessage(nameForMessages));
    const std::vector<std::string_view> head = SplitTabs(bytes.substr(0, firstEnd));
    // The checksum covers the raw bytes after the first line feed, comments and line ends
    // included, so even an edit that leaves the entries alone makes the file refused.
    const std::string expected = DataChecksumText(bytes.substr(firstEnd + 1));
    if (head.size() != 5 || head[0] != "ZENGIN-CODE" || head[1].empty() || head[4] != expected)
        throw ZenginDataError(ZenginDataDamagedMessage(nameForMessages));

    ZenginCodes codes;
    codes.version_ = std::string(head[1]);
    std::size_t lineNumber = 1;
    std::size_t start = firstEnd + 1;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // The head line is number 1, so the first line after it is reported as 2. Blank and
        // comment lines are counted too, which keeps the number in the message equal to the one an
        // editor shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const std::vector<std::string_view> fields = SplitTabs(line);
        const bool bank = fields.size() == 4 && fields[0] == "B" && AllDigits(fields[1], 4);
        // A branch line carries no bank code: it belongs to the last B line above it. One that
        // comes before any bank is refused, which also keeps back() below from being called on an
        // empty list.
        const bool branch = fields.size() == 3 && AllDigits(fields[0], 3) && !codes.banks_.empty();
        if (bank) {
            codes.banks_.push_back({std::string(fields[1]), std::string(fields[2]), std::string(fields[3]), {}});
        } else if (branch) {
            codes.banks_.back().branches.push_back(
                {std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
        } else {
            throw ZenginDataError("金融機関コードのファイル " + nameForMessages + " の " + std::to_string(lineNumber) +
                                  " 行目が読めません");
        }
    }
    // The counts can only be compared once every line is read. They are compared as text, so the
    // head must write them without leading zeros.
    if (head[2] != std::to_string(codes.banks_.size()) || head[3] != std::to_string(codes.BranchCount()))
        throw ZenginDataError(ZenginDataDamagedMessage(nameForMessages));
    // Sorting has to wait until here, because branches are attached to the bank read last.
    // FindBank needs the banks in this order, and the searches return their results in it.
    std::sort(codes.banks_.begin(), codes.banks_.end(),
              [](const ZenginBank& a, const ZenginBank& b) { return a.code < b.code; });
    for (ZenginBank& bank : codes.banks_)
        std::sort(bank.branches.begin(), bank.branches.end(),
                  [](const ZenginBranch& a, const ZenginBranch& b) { return a.code < b.code; });
    return codes;
}

std::size_t ZenginCodes::BranchCount() const {
    std::size_t count = 0;
    for (const ZenginBank& bank : banks_) count += bank.branches.size();
    return count;
}

const ZenginBank* ZenginCodes::FindBank(std::string_view bankCode) const {
    // The codes are text of equal length, so text order is number order. With banks 0001 and 0005,
    // asking for 0003 lands on 0005; the comparison of the codes then turns that into null.
    const auto it = std::lower_bound(banks_.begin(), banks_.end(), bankCode,
                                     [](const ZenginBank& bank, std::string_view code) { return bank.code < code; });
    return it != banks_.end() && it->code == bankCode ? &*it : nullptr;
}

BankMatch ZenginCodes::ResolveBank(std::string_view name, std::string_view kind) const {
    const std::string folded = FoldWidth(name);
    if (folded.empty()) return {};
    const std::string bankKind = Sjis("銀行");
    // The name as the data set writes this kind first, then the name as given.
    std::vector<std::string> forms;
    // ＡＢＣ銀行 with the kind 銀行 is tried as ＡＢＣ, then in full by the form added last. A name without
    // the word is simply tried twice.
    if (kind == bankKind) forms.push_back(WithoutSuffix(folded, bankKind).value_or(folded));
    for (const auto& [kindText, suffixes] : InstitutionKindWords()) {
        // A bank's name is tried without its kind word above.
        if (kindText == bankKind || kind != kindText) continue;
        std::string base = folded;
        for (const std::string& suffix : suffixes) {
            if (auto stripped = WithoutSuffix(folded, suffix)) {
                base = *stripped;
                break;
            }
        }
        // With the kind 信金, both ＡＢＣ信用金庫 and plain ＡＢＣ become ＡＢＣ信金, the spelling of the data set.
        forms.push_back(base + kindText);
    }
    forms.push_back(folded);
    // An institution of another kind may still be written with "銀行" (ゆうちょ銀行).
    if (forms.size() == 1) forms.push_back(WithoutSuffix(folded, bankKind).value_or(""));
    const auto [result, bank] =
        FirstForm(banks_, forms, [](const ZenginBank& b) -> const std::string& { return b.name; });
    return {result, bank};
}

BranchMatch ZenginCodes::ResolveBranch(const ZenginBank& bank, std::string_view name) {
    const std::string folded = FoldWidth(name);
    if (folded.empty()) return {};
    std::vector<std::string> forms{folded};
    for (const char* suffix : {"支店", "支所", "出張所", "営業部"}) {
        if (auto stripped = WithoutSuffix(folded, Sjis(suffix))) {
            forms.push_back(*stripped);
            // Only one ending is taken off, the first in the list that fits.
            break;
        }
    }
    // A post-office branch is a number in kanji (〇一八); clerks write it with 店 (〇一八店).
    if (auto stripped = WithoutSuffix(folded, Sjis("店")); stripped && IsKanjiNumber(*stripped))
        forms.push_back(*stripped);
    // A head office written "本店" where the institution names it otherwise: 本店営業部 first,
    // else the one head office: the branch whose name starts with 本店 or is 営業部本店 (an 出張所
    // of the head office does not count).
    const std::string headOffice = Sjis("本店");
    // Looking at the last form covers 本店 as typed as well as 本店支店 and 本店営業部, which the loop above
    // cut down to 本店.
    if (forms.back() == headOffice) forms.push_back(Sjis("本店営業部"));
    const auto [result, branch] =
        FirstForm(bank.branches, forms, [](const ZenginBranch& b) -> const std::string& { return b.name; });
    // The looser scan below is only for a head office that no form matched; an ambiguous result is
    // passed on as it is.
    if (result != Resolution::NotFound || forms.back() != Sjis("本店営業部")) return {result, branch};
    const ZenginBranch* found = nullptr;
    int count = 0;
    for (const ZenginBranch& item : bank.branches) {
        const std::string name = FoldWidth(item.name);
        const bool headOfficeName = name.starts_with(headOffice) || name == Sjis("営業部本店");
        // 本店第一部 counts as a head office, 本店出張所 does not. Two that count give Several, so no code
        // is guessed.
        if (headOfficeName && !WithoutSuffix(name, Sjis("出張所"))) {
            found = &item;
            ++count;
        }
    }
    if (count == 1) return {Resolution::Found, found};
    return {count > 1 ? Resolution::Several : Resolution::NotFound, nullptr};
}

std::vector<const ZenginBank*> ZenginCodes::SearchBanks(std::string_view text, std::size_t limit) const {
    const std::string folded = FoldWidth(text);
    // The kana form is compared with the stored kana and the folded text with the code and name,
    // so one box serves for all three.
    const ZenginKana kana = ToZenginKana(text);
    const std::string kanaForm = kana.ok() ? kana.text : std::string();
    std::vector<const ZenginBank*> found;
    for (const ZenginBank& bank : banks_) {
        if (found.size() >= limit) break;
        if (Matches(bank.code, bank.name, bank.kana, folded, kanaForm)) found.push_back(&bank);
    }
    return found;
}

std::vector<const ZenginBranch*> ZenginCodes::SearchBranches(const ZenginBank& bank, std::string_view text,
                                                             std::size_t limit) {
    const std::string folded = FoldWidth(text);
    const ZenginKana kana = ToZenginKana(text);
    const std::string kanaForm = kana.ok() ? kana.text : std::string();
    std::vector<const ZenginBranch*> found;
    for (const ZenginBranch& branch : bank.branches) {
        if (found.size() >= limit) break;
        if (Matches(branch.code, branch.name, branch.kana, folded, kanaForm)) found.push_back(&branch);
    }
    return found;
}

const ZenginCodes& SharedZenginCodes(const std::string& path) {
    static std::map<std::string, std::unique_ptr<ZenginCodes>> loaded;
    // The entry is created empty before the file is read. If Load throws, it stays empty and the
    // next call reads the file again.
    std::unique_ptr<ZenginCodes>& codes = loaded[path];
    if (!codes) codes = std::make_unique<ZenginCodes>(ZenginCodes::Load(path));
    return *codes;
}

}  // namespace orvik
