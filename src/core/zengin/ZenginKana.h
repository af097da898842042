#pragma once
// The character set of Zengin records: half-width katakana without small letters, ﾞ and ﾟ, the
// digits, upper-case A-Z, the blank and ( ) . - /. Texts are CP932 bytes.
#include <string>
#include <string_view>

namespace orvik {

struct ZenginKana {
    std::string text;     // CP932, single-byte characters of the set only (when ok)
    std::string badChar;  // UTF-8: the first character that has no plain form in the set
    bool ok() const { return badChar.empty(); }
};

// Turns a text into the Zengin character set where the mapping is plain: full-width letters,
// digits, blanks and ( ) . - / to half-width, hiragana and katakana to half-width katakana
// (voiced ones as the letter and ﾞ or ﾟ), small kana to large ones (ｬ to ﾔ, ｯ to ﾂ), ヲ and ｦ to
// ｵ (the banks' character sets have no ｦ), lower case
// to upper case, the long vowel mark (ー, ｰ) and the other dashes to "-". Anything else stops the
// conversion and names the character.
ZenginKana ToZenginKana(std::string_view cp932);

// A name for comparing institution and branch names: full-width letters and digits become their
// half-width forms, everything else stays as it is.
std::string FoldWidth(std::string_view cp932);

// Cuts a text of single-byte characters to at most `width` bytes, never between a kana and its
// ﾞ or ﾟ (the pair goes whole, so the text may end one byte short).
std::string CutToField(std::string_view text, std::size_t width);

}  // namespace orvik
