#include "core/zengin/ZenginSettings.h"

#include <algorithm>
#include <cerrno>

#include "core/model/CommaText.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"

namespace orvik {

namespace {

std::optional<std::string> After(const std::string& line, const std::string& prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    return line.substr(prefix.size());
}

bool Digits(const std::string& text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void ZenginSettings::Load() {
    std::string bytes;
    try {
        bytes = ReadWholeFile(path_);
    } catch (const InOutError& error) {
        if (error.ErrorCode() == ENOENT) return;
        throw FileOpenError(CannotOpenMessage(path_));
    }
    requesterCode.clear();
    lineEnds = true;
    codes.clear();
    otherLines_.clear();

    const std::string codeKey = Sjis("依頼人コード="), lineEndKey = Sjis("改行="), setKey = Sjis("コード=");
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (auto value = After(line, codeKey)) {
            requesterCode = *value;
        } else if (auto value = After(line, lineEndKey)) {
            lineEnds = *value != Sjis("なし");
        } else if (auto value = After(line, setKey)) {
            const std::vector<std::string> fields = SplitCommaText(*value);
            if (fields.size() == 5 && Digits(fields[3], 4) && Digits(fields[4], 3))
                codes[{fields[0], fields[1], fields[2]}] = {fields[3], fields[4]};
            else
                otherLines_.push_back(line);
        } else {
            otherLines_.push_back(line);
        }
    }
}

void ZenginSettings::Save() const {
    std::string text = Sjis("依頼人コード=") + requesterCode + "\r\n";
    text += Sjis("改行=") + Sjis(lineEnds ? "あり" : "なし") + "\r\n";
    for (const auto& [key, set] : codes)
        text += Sjis("コード=") + JoinCommaText({key.institution, key.kind, key.branch, set.bankCode, set.branchCode}) +
                "\r\n";
    for (const std::string& line : otherLines_) text += line + "\r\n";
    try {
        WriteFileReplacing(path_, text);
    } catch (const InOutError&) {
        throw FileCreateError(CannotCreateMessage(path_));
    }
}

std::optional<SetCodes> ZenginSettings::Find(const CodeKey& key) const {
    const auto it = codes.find(key);
    if (it == codes.end()) return std::nullopt;
    return it->second;
}

}  // namespace orvik
