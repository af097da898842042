#pragma once
// Picking the bank and branch of an account from the code data set while its names are typed: the
// institutions, then the branches, that match what is typed (kana, kanji or a code), each with the
// name and kind as the masters and the form hold them; and what the boxes' names come to (the
// codes they resolve to, or that the data set does not hold them). Texts are CP932 unless said.
#include <string>
#include <string_view>
#include <vector>

#include "core/zengin/ZenginCodes.h"

namespace orvik {

// An institution as the masters write it: its name without the kind word the kind box holds
// ("三井住友" 銀行, "さわやか" 信金), and the index of that kind (銀行 0, 信金 1, 信組 2, 農協 3,
// その他 4).
struct FormBankName {
    std::string name;
    int kindIndex = 0;
};
FormBankName FormNameOf(const ZenginBank& bank);

struct BankPick {
    const ZenginBank* bank = nullptr;
    FormBankName form;
    std::string label;  // UTF-8: "0009 三井住友（銀行）  ﾐﾂｲｽﾐﾄﾓ"
};

struct BranchPick {
    const ZenginBranch* branch = nullptr;
    std::string label;  // UTF-8: "200 本店営業部  ﾎﾝﾃﾝ"
};

// The institutions that match the typed text: a code that starts with it, a name or kana that holds
// it (full-width and half-width alike, hiragana and katakana alike); a trailing 銀行 or kind word
// typed with the name is not needed to match. Names that start with the text come first, then the
// others, each in code order; at most `limit`. An empty text matches nothing.
std::vector<BankPick> PickBanks(const ZenginCodes& codes, std::string_view typed, std::size_t limit = 50);
// The institution's branches that match the typed text the same way; an empty text lists them all
// (at most `limit`).
std::vector<BranchPick> PickBranches(const ZenginBank& bank, std::string_view typed, std::size_t limit = 100);

// What the boxes' names come to, as the dialog says it beside them (UTF-8, one line): the codes the
// export will find ("0009 三井住友  200 本店営業部"), or that the bank or branch is not in the data
// set (the names may still be registered: the form needs no codes); and when the name ends with
// the kind word the kind box already holds ("三井住友銀行" with 銀行), that the word is printed
// twice. Empty when nothing is typed.
std::string PickerNote(const ZenginCodes& codes, std::string_view institution, int kindIndex, std::string_view branch);

}  // namespace orvik
