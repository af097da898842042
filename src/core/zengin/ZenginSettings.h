#pragma once
// The export's own settings file, zengin.ini in the working folder (CP932, CR LF): the
// 依頼人コード, whether records end with CR LF, and the bank and branch codes the user set for an
// institution, kind and branch as the masters write them. One line each:
//   依頼人コード=0123456789
//   改行=あり            (or なし)
//   コード=<comma text: institution, kind, branch, bank code, branch code>
// Lines the program does not know (and code lines whose codes are not 4 and 3 digits) are kept
// as they are. orvik.ini and the .orv files are never
// touched.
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
    bool operator==(const SetCodes&) const = default;
};

class ZenginSettings {
public:
    explicit ZenginSettings(std::string path = "zengin.ini") : path_(std::move(path)) {}

    // Reads the file; a missing file gives the defaults (no code, line ends on). Throws
    // FileOpenError when the file is there but cannot be read.
    void Load();
    // Writes the file through a temporary file and rename. Throws FileCreateError; the old file
    // stays whole.
    void Save() const;

    std::string requesterCode;  // as typed (CP932)
    bool lineEnds = true;
    std::map<CodeKey, SetCodes> codes;

    std::optional<SetCodes> Find(const CodeKey& key) const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::vector<std::string> otherLines_;
};

}  // namespace orvik
