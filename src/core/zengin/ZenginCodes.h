#pragma once
// The bank and branch codes of the zengin-code data set (data/zengin-code.txt, CP932): every
// institution with its 4-digit code, name and half-width kana, and its branches with 3-digit
// codes. Names are as the data set writes them: no kind for banks ("みずほ", "三菱ＵＦＪ"), the
// kind for the others ("さわやか信金"), no "支店" for branches ("上野").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"

namespace orvik {

// The data set file cannot be read or is not in its format.
class ZenginDataError : public OrvikError {
public:
    using OrvikError::OrvikError;
    const char* KindName() const noexcept override { return "EZenginData"; }
};

struct ZenginBranch {
    std::string code;  // 3 digits
    std::string name;  // CP932
    std::string kana;  // CP932 half-width
};

struct ZenginBank {
    std::string code;  // 4 digits
    std::string name;
    std::string kana;
    std::vector<ZenginBranch> branches;  // by code

    const ZenginBranch* FindBranch(std::string_view branchCode) const;
};

// How a name was resolved to a code.
enum class Resolution { Found, NotFound, Several };

struct BankMatch {
    Resolution result = Resolution::NotFound;
    const ZenginBank* bank = nullptr;  // when Found
};

struct BranchMatch {
    Resolution result = Resolution::NotFound;
    const ZenginBranch* branch = nullptr;  // when Found
};

// The CRC-32 (the one of zip and PNG) that the data set's first line holds for the rest.
std::uint32_t ZenginDataChecksum(std::string_view bytes);

// The text without the suffix when it ends with it on a character boundary (a CP932 trail byte
// may look like the first byte of the suffix); nullopt when it does not, or is only the suffix.
std::optional<std::string> WithoutSuffix(std::string_view text, std::string_view suffix);

// The words that say an institution's kind, in the order of the kind box (銀行, 信金, 信組, 農協):
// the kind's text, then the words a name may end with, the short form the data set writes first.
struct InstitutionKindWord {
    std::string kind;
    std::vector<std::string> words;
};
const std::vector<InstitutionKindWord>& InstitutionKindWords();

class ZenginCodes {
public:
    ZenginCodes() = default;
    // Reads the data set. Throws ZenginDataError naming the file (and the line) when it cannot:
    // a missing or unreadable file, and a file whose first line is missing or does not match the
    // rest (empty, cut, edited), each with one message that says how to restore it.
    static ZenginCodes Load(const std::string& path);
    static ZenginCodes Parse(std::string_view bytes, const std::string& nameForMessages = "zengin-code.txt");

    const std::vector<ZenginBank>& Banks() const { return banks_; }
    // False for the codes of no data set (the file could not be read).
    bool Loaded() const { return !version_.empty(); }
    const std::string& Version() const { return version_; }
    std::size_t BranchCount() const;
    const ZenginBank* FindBank(std::string_view bankCode) const;

    // The institution of a payee's 振込先行名 and 行種類 ("銀行", "信金", "信組", "農協", "その他"):
    // first the name as the data set writes that kind (for 銀行 without a trailing "銀行", for
    // 信金, 信組 and 農協 with it; the long forms "信用金庫", "信用組合", "農業協同組合" count as the
    // kind), then the name exactly as given (for その他 also without a trailing "銀行"). Full-width
    // and half-width letters and digits count as the same. Exactly one institution gives its code;
    // none or several give none.
    BankMatch ResolveBank(std::string_view name, std::string_view kind) const;
    // A branch of that institution by its 支店名: the name as given, then without a trailing "支店",
    // "支所", "出張所" or "営業部". Exactly one branch gives its code.
    static BranchMatch ResolveBranch(const ZenginBank& bank, std::string_view name);

    // Institutions whose code starts with the text, or whose name or kana holds it (full-width
    // and half-width letters and digits alike; hiragana and katakana kana alike), at most `limit`.
    std::vector<const ZenginBank*> SearchBanks(std::string_view text, std::size_t limit = 200) const;
    static std::vector<const ZenginBranch*> SearchBranches(const ZenginBank& bank, std::string_view text,
                                                           std::size_t limit = 500);

private:
    std::vector<ZenginBank> banks_;  // by code
    std::string version_;
};

// The code data of the file at path, read once per run and shared by everyone who asks for it (the
// Zengin window, the pickers, the fee class). A file that could not be read is read again at the
// next ask; the failure is thrown as Load throws it.
const ZenginCodes& SharedZenginCodes(const std::string& path);

}  // namespace orvik
