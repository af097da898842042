#pragma once
// The export's own settings file, zengin.ini in the working folder (CP932, CR LF): the
// 依頼人コード, whether records end with CR LF, the 振込指定区分 (7 電信, 8 文書), and the bank and
// branch codes the user set for an institution, kind and branch as the masters write them, with
// the half-width kana names the user typed for codes the data set does not hold. One line each:
//   依頼人コード=0123456789
//   改行=あり            (or なし)
//   振込指定区分=7        (or 8)
//   コード=<comma text: institution, kind, branch, bank code, branch code[, bank kana, branch kana]>
// Lines the program does not know, and code lines out of that form, are kept as they are and
// named in LoadNotice(). A file written in UTF-8 is read as such and written back in CP932.
// orvik.ini and the .orv files are never touched.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace orvik {

// An institution, kind and branch exactly as the recipient or sender master holds them (CP932).
struct CodeKey {
    std::string institution;
    std::string kind;
    std::string branch;
    auto operator<=>(const CodeKey&) const = default;
};

struct SetCodes {
    std::string bankCode;    // 4 digits
    std::string branchCode;  // 3 digits
    std::string bankKana;    // half-width kana typed for a code outside the data set (CP932), or empty
    std::string branchKana;
    bool operator==(const SetCodes&) const = default;
};

class ZenginSettings {
public:
    explicit ZenginSettings(std::string path = "zengin.ini") : path_(std::move(path)) {}

    // Reads the file; a missing file gives the defaults (no code, line ends on, 振込指定区分 7).
    // Throws FileOpenError when the file is there but cannot be read.
    void Load();
    // The file's bytes as Load reads them and Save writes them.
    void Read(std::string bytes);
    std::string Text() const;
    // Writes the file through a temporary file and rename. Throws FileCreateError; the old file
    // stays whole.
    void Save() const;

    std::string requesterCode;  // as typed (CP932)
    bool lineEnds = true;
    char transferKind = '7';  // 振込指定区分: '7' 電信, '8' 文書
    std::map<CodeKey, SetCodes> codes;

    std::optional<SetCodes> Find(const CodeKey& key) const;
    // Forgets the codes set for the key; false when none were set.
    bool Remove(const CodeKey& key) { return codes.erase(key) > 0; }
    const std::string& Path() const { return path_; }

    // What the last Load read otherwise than written (UTF-8, one message), or the empty text: a
    // file in UTF-8, and each line it ignored with its number and the reason.
    std::string LoadNotice() const;

private:
    std::string path_;
    std::vector<std::string> otherLines_;
    bool readAsUtf8_ = false;
    std::vector<std::string> ignored_;  // UTF-8: "3 行目「…」: reason"
};

}  // namespace orvik
