/*
 * Turns the bytes of the settings file into the requester code, the two options and the code map,
 * and builds the file text again from them. Load fetches the bytes and hands them to Read, which
 * resets the object, settles on UTF-8 or CP932 and then sorts line after line by its key prefix.
 * Lines it cannot use are described in ignored_ for LoadNotice; those that can still be kept go to
 * otherLines_, which Text writes after the known ones. Save writes what Text builds from the
 * current members, so changes made since Load are included.
 */
#include "core/zengin/ZenginSettings.h"

#include <algorithm>
#include <cerrno>

#include "core/model/CommaText.h"
#include "core/zengin/ZenginKana.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/ReadLimit.h"

namespace orvik {

namespace {

// An empty value and a different key stay apart: "改行=" with that same prefix gives an empty text,
// while a line that starts otherwise gives nullopt and lets the chain in Read go on to the next
// key.
std::optional<std::string> After(const std::string& line, const std::string& prefix) {
    if (!line.starts_with(prefix)) return std::nullopt;
    return line.substr(prefix.size());
}

// Takes ASCII digits and the exact length only: with a count of 4, "0001" passes and "001" does
// not. Codes stay text, so leading zeros survive.
bool Digits(const std::string& text, std::size_t count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A field that ends in a lead byte with nothing after it cannot be written back as it was read
// (the separator or quote after it would be read as its second byte); only junk bytes make one.
bool EndsInLoneLeadByte(const std::string& field) {
    // The walk has to start at the front, because a second byte can have the value of a lead byte:
    // the bytes 83 83 are one character and pass, while a single 83 at the end is caught.
    std::size_t pos = 0, last = 0;
    while (pos < field.size()) {
        last = pos;
        pos += CharLength(field, pos);
    }
    return !field.empty() && last == field.size() - 1 && IsLeadByte(static_cast<unsigned char>(field.back()));
}

}  // namespace

void ZenginSettings::Load() {
    std::string bytes;
    try {
        bytes = ReadFileWithin(path_, kZenginSettingsLimit);
    } catch (const InOutError& error) {
        if (error.ErrorCode() == ENOENT) return;
        throw FileOpenError(CannotOpenMessage(path_));
    }
    Read(std::move(bytes));
}

void ZenginSettings::Read(std::string bytes) {
    requesterCode.clear();
    lineEnds = true;
    transferKind = '7';
    codes.clear();
    otherLines_.clear();
    ignored_.clear();

    // A file saved by a UTF-8 editor: a byte-order mark, or one of our keys in UTF-8 at a line's start.
    readAsUtf8_ = bytes.starts_with("\xEF\xBB\xBF");
    // Left in place, the mark would stand before the first key and keep that line from matching.
    if (readAsUtf8_) bytes.erase(0, 3);
    for (const char* key : {"依頼人コード=", "改行=", "コード=", "振込指定区分="}) {
        const std::string_view utf8Key(key);
        if (bytes.starts_with(utf8Key) || bytes.find("\n" + std::string(utf8Key)) != std::string::npos)
            readAsUtf8_ = true;
    }

    // The keys are CP932 for both kinds of file, since a UTF-8 line is converted before it is
    // matched.
    const std::string codeKey = Sjis("依頼人コード="), lineEndKey = Sjis("改行="), setKey = Sjis("コード="),
                      kindKey = Sjis("振込指定区分=");
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        // Empty lines count too, so the number in a notice is the line's real place in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::string shown = readAsUtf8_ ? line : Cp932ToUtf8(line);
        auto ignore = [&](const std::string& why) {
            ignored_.push_back(std::to_string(lineNumber) + " 行目「" + ShortForMessage(shown) + "」: " + why);
        };
        if (readAsUtf8_) {
            auto converted = Utf8ToCp932(line);
            if (!converted) {
                ignored_.push_back(std::to_string(lineNumber) +
                                   " 行目: Shift_JIS で書けない文字があるため使いません（次に保存すると消えます）");
                continue;  // the line cannot be kept in a CP932 file
            }
            line = *converted;
        }
        if (auto value = After(line, codeKey)) {
            requesterCode = *value;
        } else if (auto value = After(line, lineEndKey)) {
            if (*value == Sjis("なし")) {
                lineEnds = false;
            } else if (*value != Sjis("あり")) {
                ignore("改行は「あり」か「なし」です（改行を入れます）");
                otherLines_.push_back(line);
            }
        } else if (auto value = After(line, kindKey)) {
            if (*value == "7" || *value == "8") {
                transferKind = (*value)[0];
            } else {
                ignore("振込指定区分は 7 か 8 です（7 電信で書きます）");
                otherLines_.push_back(line);
            }
        } else if (auto value = After(line, setKey)) {
            const std::vector<std::string> fields = SplitCommaText(*value);
            // The size test comes first so that fields[3] and fields[4] exist when they are
            // checked. Seven fields are the five plus both kana names; six are refused.
            if ((fields.size() == 5 || fields.size() == 7) && Digits(fields[3], 4) && Digits(fields[4], 3) &&
                std::none_of(fields.begin(), fields.end(), EndsInLoneLeadByte)) {
                SetCodes set{fields[3], fields[4], "", ""};
                // The kana go through the conversion and cut of kana typed in the export window; a
                // line whose kana cannot be written is not used.
                std::string bad;
                if (fields.size() == 7) {
                    const ZenginKana bankKana = ToZenginKana(fields[5]), branchKana = ToZenginKana(fields[6]);
                    if (!bankKana.ok())
                        bad = "銀行名カナの「" + bankKana.badChar + "」";
                    else if (!branchKana.ok())
                        bad = "支店名カナの「" + branchKana.badChar + "」";
                    set.bankKana = CutToField(bankKana.text, 15);
                    set.branchKana = CutToField(branchKana.text, 15);
                }
                if (bad.empty()) {
                    // A later line with the same institution, kind and branch replaces the earlier
                    // one.
                    codes[{fields[0], fields[1], fields[2]}] = set;
                } else {
                    ignore(bad + "は全銀データに使えない文字です（このコードは設定されていません）");
                    otherLines_.push_back(line);
                }
            } else {
                ignore("コードの行は「銀行名,種類,支店名,4桁の銀行コード,3桁の支店コード」です");
                otherLines_.push_back(line);
            }
        } else {
            ignore("知らない項目です");
            otherLines_.push_back(line);
        }
    }
}

// Joins up to two parts into one message, with "\r" as the line break. The bullet before the first
// ignored line comes from the fixed text, the others from the separator given to ListForMessage.
std::string ZenginSettings::LoadNotice() const {
    std::string text;
    if (readAsUtf8_)
        text = "ファイル " + path_ +
               " は UTF-8 で書かれていたので、UTF-8 として読みました。次に保存するときは Shift_JIS で書きます。";
    if (!ignored_.empty()) {
        if (!text.empty()) text += "\r";
        text += "ファイル " + path_ + " の次の行は使いません（行はそのまま残します）。\r・";
        text += ListForMessage(ignored_, "\r・");
    }
    return text;
}

std::string ZenginSettings::Text() const {
    std::string text = Sjis("依頼人コード=") + requesterCode + "\r\n";
    text += Sjis("改行=") + Sjis(lineEnds ? "あり" : "なし") + "\r\n";
    // Written only when it differs from the default that Read sets, so a file without this line
    // reads back as '7'.
    if (transferKind != '7') text += Sjis("振込指定区分=") + std::string(1, transferKind) + "\r\n";
    for (const auto& [key, set] : codes) {
        std::vector<std::string> fields{key.institution, key.kind, key.branch, set.bankCode, set.branchCode};
        // Both kana fields are written even if one is empty, because Read takes five or seven
        // fields and would refuse a line of six.
        if (!set.bankKana.empty() || !set.branchKana.empty()) {
            fields.push_back(set.bankKana);
            fields.push_back(set.branchKana);
        }
        text += Sjis("コード=") + JoinCommaText(fields) + "\r\n";
    }
    // Kept lines move to the end of the file, whatever their place was when read, but keep their
    // order among themselves.
    for (const std::string& line : otherLines_) text += line + "\r\n";
    return text;
}

void ZenginSettings::Save() const {
    const std::string text = Text();
    try {
        WriteFileReplacing(path_, text);
    } catch (const InOutError& error) {
        // The file and the reason, and that the edits are still only in the program.
        throw FileCreateError(CannotCreateMessage(path_) + "。\r" + FileProblemText(error.ErrorCode()) +
                              "。\r設定の変更は保存されていません");
    }
}

// The key must match byte for byte. The result is a copy, so changing it leaves the map as it is.
std::optional<SetCodes> ZenginSettings::Find(const CodeKey& key) const {
    const auto it = codes.find(key);
    if (it == codes.end()) return std::nullopt;
    return it->second;
}

}  // namespace orvik
