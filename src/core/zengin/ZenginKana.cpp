#include "core/zengin/ZenginKana.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Encoding.h"

namespace orvik {

namespace {

// Full-width katakana U+30A1 (ァ) to U+30F6 (ヶ), in code order, as half-width katakana; an empty
// entry (ヰ, ヱ) has no plain form. ヲ is written ｵ: the banks' character sets have no ｦ.
constexpr std::array<const char*, 0x30F6 - 0x30A1 + 1> kKatakana = {
    "ｱ",  "ｱ",  "ｲ",  "ｲ",  "ｳ",  "ｳ",  "ｴ",  "ｴ",  "ｵ", "ｵ",  "ｶ", "ｶﾞ", "ｷ",  "ｷﾞ", "ｸ",  "ｸﾞ", "ｹ", "ｹﾞ",
    "ｺ",  "ｺﾞ", "ｻ",  "ｻﾞ", "ｼ",  "ｼﾞ", "ｽ",  "ｽﾞ", "ｾ", "ｾﾞ", "ｿ", "ｿﾞ", "ﾀ",  "ﾀﾞ", "ﾁ",  "ﾁﾞ", "ﾂ", "ﾂ",
    "ﾂﾞ", "ﾃ",  "ﾃﾞ", "ﾄ",  "ﾄﾞ", "ﾅ",  "ﾆ",  "ﾇ",  "ﾈ", "ﾉ",  "ﾊ", "ﾊﾞ", "ﾊﾟ", "ﾋ",  "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ",
    "ﾌﾟ", "ﾍ",  "ﾍﾞ", "ﾍﾟ", "ﾎ",  "ﾎﾞ", "ﾎﾟ", "ﾏ",  "ﾐ", "ﾑ",  "ﾒ", "ﾓ",  "ﾔ",  "ﾔ",  "ﾕ",  "ﾕ",  "ﾖ", "ﾖ",
    "ﾗ",  "ﾘ",  "ﾙ",  "ﾚ",  "ﾛ",  "ﾜ",  "ﾜ",  "",   "",  "ｵ",  "ﾝ", "ｳﾞ", "ｶ",  "ｹ",
};

// Half-width small letters U+FF67 (ｧ) to U+FF6F (ｯ) as their large letters.
constexpr std::array<const char*, 9> kSmallHalfWidth = {"ｱ", "ｲ", "ｳ", "ｴ", "ｵ", "ﾔ", "ﾕ", "ﾖ", "ﾂ"};

// Decodes the UTF-8 code point at text[pos] and advances pos.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    char32_t cp = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    for (int i = 1; i < length && pos + i < text.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
    pos += length;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The character's form in the set (UTF-8), or nullopt when it has no plain one.
std::optional<std::string> ZenginForm(char32_t cp) {
    if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width ASCII
    if (cp == 0x3000) cp = U' ';
    if (cp >= U'a' && cp <= U'z') cp -= 0x20;
    if ((cp >= U'0' && cp <= U'9') || (cp >= U'A' && cp <= U'Z') || cp == U' ' || cp == U'(' || cp == U')' ||
        cp == U'.' || cp == U'-' || cp == U'/')
        return std::string(1, static_cast<char>(cp));
    // The long vowel mark and the dashes.
    if (cp == 0x30FC || cp == 0xFF70 || cp == 0x2010 || cp == 0x2212 || cp == 0x2015 || cp == 0x2014)
        return std::string("-");
    if (cp >= 0x3041 && cp <= 0x3096) cp += 0x60;  // hiragana to katakana
    if (cp >= 0x30A1 && cp <= 0x30F6) {
        const char* form = kKatakana[cp - 0x30A1];
        if (*form == '\0') return std::nullopt;
        return std::string(form);
    }
    if (cp >= 0xFF67 && cp <= 0xFF6F) return std::string(kSmallHalfWidth[cp - 0xFF67]);
    if (cp == 0xFF66) return std::string("ｵ");
    if (cp >= 0xFF71 && cp <= 0xFF9F) {
        std::string out;
        AppendUtf8(out, cp);
        return out;
    }
    return std::nullopt;
}

}  // namespace

ZenginKana ToZenginKana(std::string_view cp932) {
    ZenginKana result;
    const std::string utf8 = Cp932ToUtf8(cp932);
    std::string converted;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(utf8, pos);
        const std::optional<std::string> form = ZenginForm(cp);
        if (!form) {
            result.badChar = utf8.substr(start, pos - start);
            return result;
        }
        converted += *form;
    }
    // Every form is ASCII or half-width katakana, which CP932 holds as single bytes.
    result.text = Utf8ToCp932(converted).value_or(std::string());
    return result;
}

std::string FoldWidth(std::string_view cp932) {
    std::string out;
    for (std::size_t pos = 0; pos < cp932.size();) {
        const std::size_t length = CharLength(cp932, pos);
        if (length == 2 && static_cast<unsigned char>(cp932[pos]) == 0x82) {
            const auto trail = static_cast<unsigned char>(cp932[pos + 1]);
            if (trail >= 0x4F && trail <= 0x58) {
                out += static_cast<char>('0' + trail - 0x4F);
                pos += 2;
                continue;
            }
            if (trail >= 0x60 && trail <= 0x79) {
                out += static_cast<char>('A' + trail - 0x60);
                pos += 2;
                continue;
            }
            if (trail >= 0x81 && trail <= 0x9A) {
                out += static_cast<char>('a' + trail - 0x81);
                pos += 2;
                continue;
            }
        }
        out.append(cp932.substr(pos, length));
        pos += length;
    }
    return out;
}

std::string CutToField(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    // A kana and its ﾞ or ﾟ stay together: when the mark would be the first byte left out, the
    // kana before it goes too.
    std::size_t cut = width;
    const auto mark = static_cast<unsigned char>(text[cut]);
    if ((mark == 0xDE || mark == 0xDF) && cut > 0) --cut;
    return std::string(text.substr(0, cut));
}

}  // namespace orvik
