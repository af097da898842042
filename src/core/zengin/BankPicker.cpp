/*
 * Turns what the user types into short pick lists of banks and branches, and writes the note that
 * tells how the entered names resolve. Both pickers search with the typed text first and retry
 * without a trailing kind or branch word only when nothing is found. They then move matches at the
 * start of a code, name or kana to the front and cut the list to the limit. The picks point into
 * the code data, which must outlive them. Comparing is done in CP932, while labels and notes are
 * UTF-8.
 */
#include "core/zengin/BankPicker.h"

#include <algorithm>
#include <optional>

#include "core/model/CodeTables.h"
#include "core/zengin/ZenginKana.h"
#include "platform/Encoding.h"

namespace orvik {

namespace {

// Whether a name or kana starts with the search text (folded name, kana form).
bool StartsWith(const std::string& name, const std::string& kana, const std::string& folded,
                const std::string& kanaForm) {
    // Every string starts with an empty one, so without the test for an empty kana form, text that
    // has no such form would match every entry.
    return FoldWidth(name).starts_with(folded) || (!kanaForm.empty() && kana.starts_with(kanaForm));
}

// An empty result means the text cannot be written in Zengin kana; StartsWith then compares by
// name only.
std::string KanaForm(std::string_view typed) {
    const ZenginKana kana = ToZenginKana(typed);
    return kana.ok() ? kana.text : std::string();
}

}  // namespace

// Splits a full name into the form's name and kind: a name ending in the first word of kind 1, 2
// or 3 loses that word and takes that kind. The code is compared as text, which gives the numeric
// order only for codes of four digits.
FormBankName FormNameOf(const ZenginBank& bank) {
    for (int kind = 1; kind <= 3; ++kind)
        if (auto base = WithoutSuffix(bank.name, InstitutionKindWords()[kind].words[0])) return {*base, kind};
    // Banks have codes below 1000 and no kind word in the data set; the central banks of the
    // co-operatives, the post office and the others are その他 with their whole name.
    return {bank.name, bank.code < "1000" ? 0 : 4};
}

std::vector<BankPick> PickBanks(const ZenginCodes& codes, std::string_view typed, std::size_t limit) {
    std::vector<BankPick> picks;
    // Empty text gives no banks at all, whereas PickBranches passes it on to the search.
    if (typed.empty() || limit == 0) return picks;
    std::string text(typed);
    // The search may return as many banks as there are. Cutting to the limit here could drop a
    // bank that the ordering below would put first.
    std::vector<const ZenginBank*> found = codes.SearchBanks(text, codes.Banks().size());
    // "三井住友銀行", "さわやか信用金庫": the kind word typed with the name.
    for (std::size_t kind = 0; found.empty() && kind < InstitutionKindWords().size(); ++kind) {
        for (const std::string& word : InstitutionKindWords()[kind].words) {
            if (auto base = WithoutSuffix(FoldWidth(typed), word)) {
                // The shortened text is kept, because the ordering below has to compare with the
                // text that found the banks.
                text = *base;
                found = codes.SearchBanks(text, codes.Banks().size());
                if (!found.empty()) break;
            }
        }
    }
    const std::string folded = FoldWidth(text), kanaForm = KanaForm(text);
    // The partition is stable, so the search's own order is kept among the banks that match at the
    // start and among the rest.
    std::stable_partition(found.begin(), found.end(), [&](const ZenginBank* bank) {
        return bank->code.starts_with(folded) || StartsWith(bank->name, bank->kana, folded, kanaForm);
    });
    if (found.size() > limit) found.resize(limit);
    for (const ZenginBank* bank : found) {
        BankPick pick{bank, FormNameOf(*bank), {}};
        pick.label = bank->code + " " + Cp932ToUtf8(bank->name) + "（" + Cp932ToUtf8(KindText(pick.form.kindIndex)) +
                     "）  " + Cp932ToUtf8(bank->kana);
        picks.push_back(std::move(pick));
    }
    return picks;
}

std::vector<BranchPick> PickBranches(const ZenginBank& bank, std::string_view typed, std::size_t limit) {
    std::vector<const ZenginBranch*> found = ZenginCodes::SearchBranches(bank, typed, bank.branches.size());
    if (found.empty()) {
        // "支店" is tried before "店": both fit "本町支店", but the shorter one would leave "本町支". The
        // first suffix that finds a branch ends the retry.
        for (const char* suffix : {"支店", "支所", "出張所", "店"}) {
            if (auto base = WithoutSuffix(FoldWidth(typed), Sjis(suffix))) {
                found = ZenginCodes::SearchBranches(bank, *base, bank.branches.size());
                if (!found.empty()) break;
            }
        }
    }
    const std::string folded = FoldWidth(typed), kanaForm = KanaForm(typed);
    std::stable_partition(found.begin(), found.end(), [&](const ZenginBranch* branch) {
        return branch->code.starts_with(folded) || StartsWith(branch->name, branch->kana, folded, kanaForm);
    });
    if (found.size() > limit) found.resize(limit);
    std::vector<BranchPick> picks;
    for (const ZenginBranch* branch : found)
        picks.push_back({branch, branch->code + " " + Cp932ToUtf8(branch->name) + "  " + Cp932ToUtf8(branch->kana)});
    return picks;
}

// The note has two independent parts: how the names resolve in the data, and a hint about a kind
// word repeated in the name. The hint is given even when no code data is loaded.
std::string PickerNote(const ZenginCodes& codes, std::string_view institution, int kindIndex, std::string_view branch) {
    if (institution.empty()) return {};
    std::string note;
    if (!codes.Loaded()) {
        note = "金融機関コードのデータが読めないため、銀行・支店を確かめられません";
    } else {
        const BankMatch bank = codes.ResolveBank(institution, KindText(kindIndex));
        if (bank.result == Resolution::NotFound) {
            note = "この金融機関はデータにありません（コードなしで登録できます）";
        } else if (bank.result == Resolution::Several) {
            note = "金融機関の候補が複数あります（一覧から選んでください）";
        } else {
            note = bank.bank->code + " " + Cp932ToUtf8(bank.bank->name);
            // A branch is looked up only within a single resolved bank, so an unknown or ambiguous
            // bank brings no word about the branch.
            if (!branch.empty()) {
                const BranchMatch found = ZenginCodes::ResolveBranch(*bank.bank, branch);
                if (found.result == Resolution::Found)
                    note += "  " + found.branch->code + " " + Cp932ToUtf8(found.branch->name);
                else if (found.result == Resolution::Several)
                    note += "  支店の候補が複数あります";
                else
                    note += "  この支店はデータにありません";
            }
        }
    }
    // The kind box prints the kind: the same word at the end of the name would be printed twice.
    if (kindIndex >= 0 && kindIndex < static_cast<int>(InstitutionKindWords().size())) {
        for (const std::string& word : InstitutionKindWords()[kindIndex].words) {
            if (WithoutSuffix(FoldWidth(institution), word)) {
                // Each case above has put some text into the note, so the leading "。" always
                // closes a statement.
                note += "。名前の「" + Cp932ToUtf8(word) + "」は種類の欄にあるので要りません";
                // One hint is enough, even if several words of the kind fit the end of the name.
                break;
            }
        }
    }
    return note;
}

}  // namespace orvik
