/*
 * Builds the Japanese texts for errors and reads numbers strictly. The message functions build on
 * each other: InOutMessage maps an errno to a reason, FileProblemText makes some reasons more
 * precise, and FileErrorMessage adds the file and what became of its data. The InOutError
 * constructors pass such a text to the base class and keep the errno for callers. StrToInt and
 * StrToFloat check the whole text themselves before converting, and throw ConvertError naming the
 * text.
 */
#include "platform/Errors.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <utility>

#include "platform/Encoding.h"

namespace orvik {

InOutError::InOutError(int osErrno) : OrvikError(InOutMessage(osErrno)), code_(osErrno) {}

// The base class is initialised before the members, so the message is built from fileName before
// it is moved into file_.
InOutError::InOutError(int osErrno, std::string fileName, FileDeed deed)
    : OrvikError(FileErrorMessage(osErrno, fileName, deed)), code_(osErrno), file_(std::move(fileName)) {}

std::string NotIntegerMessage(std::string_view cp932Text) {
    return "'" + Cp932ToUtf8(cp932Text) + "' は整数ではありません";
}

std::string NotFloatMessage(std::string_view cp932Text) {
    return "'" + Cp932ToUtf8(cp932Text) + "' は浮動小数点数ではありません";
}

std::string CannotOpenMessage(std::string_view fileName) {
    return "ファイル " + std::string(fileName) + " は開けません";
}

std::string CannotCreateMessage(std::string_view fileName) {
    return "ファイル " + std::string(fileName) + " を作成できません";
}

std::string InOutMessage(int osErrno) {
    switch (osErrno) {
        case ENOENT:
            return "ファイルが見つかりません";
        case ENAMETOOLONG:
        case EINVAL:
        case ENOTDIR:
        case EISDIR:
            return "不正なファイル名です";
        case EMFILE:
        case ENFILE:
            return "オープンしたファイルが多すぎます";
        case EACCES:
        case EPERM:
        case EROFS:
            return "ファイルへのアクセスが拒否されました";
        case ENOSPC:
        case EDQUOT:
            return "ディスクがいっぱいです";
        default: {
            // The longest result fits: 15 bytes up to the bracket, at most 11 for the number, then
            // the closing bracket and the terminator make 28.
            char text[48];
            std::snprintf(text, sizeof text, "I/O エラー (%d)", osErrno);
            return text;
        }
    }
}

std::string FileProblemText(int osErrno) {
    switch (osErrno) {
        case EISDIR:
            return InOutMessage(osErrno) + "（フォルダです）";
        case EINVAL:
            // The file layer refuses anything but a plain file with this number.
            return InOutMessage(osErrno) + "（通常のファイルではありません。デバイスや FIFO は使えません）";
        case ELOOP:
            return "ファイルがシンボリックリンクです（このプログラムが名前を決めるファイルはリンクをたどりません）";
        default:
            return InOutMessage(osErrno);
    }
}

std::string FileErrorMessage(int osErrno, std::string_view fileName, FileDeed deed) {
    return FileProblemText(osErrno) + "。\rファイル " + std::string(fileName) +
           (deed == FileDeed::Save ? " は保存されていません" : " は読み込まれていません");
}

// A text ending in ")" or "!" gets no stop, as both sort below ".". The cast to unsigned matters
// where char is signed: the last byte of a Japanese character would otherwise compare as negative.
std::string ErrorBoxText(std::string_view utf8Message) {
    std::string text(utf8Message);
    if (text.empty()) return text;
    // The last byte decides: every multi-byte UTF-8 character ends in a byte above 0x7F and so
    // sorts after ".", as a double-byte character does in the Japanese code page.
    if (static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

std::string ProgramTitle(std::string_view programPath) {
    std::string_view name = programPath;
    // Folders go first, so that a dot in a folder name cannot cut the title: "/opt/v1.2/ORVIK.BIN"
    // gives "ORVIK" here and "Orvik" after the loop.
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
    }
    return title;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int32_t StrToInt(std::string_view cp932Text) {
    std::string_view digits = cp932Text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Only one sign has been removed, so "+-5" fails here on its second sign, and a sign alone
    // fails as empty.
    bool valid = !digits.empty();
    for (char c : digits) valid = valid && IsDigit(c);
    std::uint64_t magnitude = 0;
    if (valid) {
        // A number too long for 64 bits gives a range error here and ends in the same exception as
        // a text that is not a number.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        valid = error == std::errc() && end == digits.data() + digits.size();
    }
    if (valid) {
        // The negative side reaches one further: 2147483648 is accepted only with a minus. It is
        // negated in 64 bits because the positive value does not fit in 32.
        if (negative && magnitude <= 2147483648ULL)
            return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
        if (!negative && magnitude <= 2147483647ULL) return static_cast<std::int32_t>(magnitude);
    }
    throw ConvertError(NotIntegerMessage(cp932Text));
}

long double StrToFloat(std::string_view cp932Text) {
    // Accepted form: [sign] digits [. digits] [(e|E) [sign] digits], at least one digit before
    // the exponent; either side of the point may be empty.
    std::string_view text = cp932Text;
    std::size_t pos = 0;
    const auto n = text.size();
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) ++pos;
    const std::size_t numberStart = pos;
    std::size_t mantissaDigits = 0;
    while (pos < n && IsDigit(text[pos])) ++pos, ++mantissaDigits;
    if (pos < n && text[pos] == '.') {
        ++pos;
        while (pos < n && IsDigit(text[pos])) ++pos, ++mantissaDigits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass and "." does
    // not.
    bool valid = mantissaDigits > 0;
    if (valid && pos < n && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < n && (text[pos] == '+' || text[pos] == '-')) ++pos;
        std::size_t exponentDigits = 0;
        while (pos < n && IsDigit(text[pos])) ++pos, ++exponentDigits;
        valid = exponentDigits > 0;
    }
    // Anything left over makes the text invalid, such as the "x" in "1.5x". Checking the form
    // first also keeps out "inf" and "nan", which from_chars would accept.
    valid = valid && pos == n;
    if (valid) {
        // from_chars takes no "+"; a "-" it reads itself.
        const char* first = text.data() + (text[0] == '+' ? numberStart : 0);
        long double value = 0;
        const auto [end, error] = std::from_chars(first, text.data() + n, value);
        // A well-formed number outside the range of long double fails here and falls through to
        // the same exception.
        if (error == std::errc() && end == text.data() + n) return value;
    }
    throw ConvertError(NotFloatMessage(cp932Text));
}

}  // namespace orvik
