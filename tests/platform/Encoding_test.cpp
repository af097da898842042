#include "platform/Encoding.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvik {
namespace {

// Texts that go to CP932 and back unchanged, with their exact bytes.
struct RoundTrip {
    const char* utf8;
    const char* cp932;
};

TEST(Encoding, ConvertsBothWaysThroughCp932) {
    const RoundTrip cases[] = {
        {"山田商事", "\x8E\x52\x93\x63\x8F\xA4\x8E\x96"},
        {"ﾔﾏﾀﾞ ｼｮｳｼﾞ", "\xD4\xCF\xC0\xDE\x20\xBC\xAE\xB3\xBC\xDE"},
        {"ソ表", "\x83\x5C\x95\x5C"},  // second bytes 0x5C
        {"\\~", "\x5C\x7E"},           // 0x5C stays the backslash code the fonts draw as yen
        {"Ⅰ", "\x87\x54"},             // an NEC extension character
        {"～", "\x81\x60"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCp932(c.utf8), std::optional<std::string>(c.cp932));
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
    }
}

TEST(Encoding, TypedYenSignIsStoredAsBackslashCode) {
    EXPECT_EQ(Utf8ToCp932("¥100"), std::optional<std::string>("\x5C"
                                                              "100"));
    EXPECT_EQ(Sjis("¥"), "\x5C");
}

TEST(Encoding, TextWithoutCp932FormIsRefused) {
    EXPECT_EQ(Utf8ToCp932("a😀"), std::nullopt);
    EXPECT_EQ(Utf8ToCp932("\xC3("), std::nullopt);  // not UTF-8
    EXPECT_THROW(Sjis("😀"), std::logic_error);
}

TEST(Encoding, BadBytesAreShownAsReplacementCharacters) {
    const RoundTrip cases[] = {
        {"ab\xEF\xBF\xBD", "ab\x81"},     // lone lead byte at the end
        {"\xEF\xBF\xBD x", "\x81\x20x"},  // lead byte before a byte that cannot follow it
        {"\xEF\xBF\xBD", "\x85\x40"},     // unassigned pair: one character
        {"\xEF\xBF\xBD"
         "a\xEF\xBF\xBD",
         "\xFF"
         "a\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cp932);
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8);
    }
}

TEST(Encoding, DoubleByteCharactersAreOneCharacterInAScan) {
    const std::string text =
        "a\x83\x5C"
        "b\x81";
    EXPECT_EQ(CharLength(text, 0), 1u);
    EXPECT_EQ(CharLength(text, 1), 2u);
    EXPECT_EQ(CharLength(text, 3), 1u);
    EXPECT_EQ(CharLength(text, 4), 1u);  // lone lead byte at the end
    EXPECT_EQ(IsLeadByte(0x81), true);
    EXPECT_EQ(IsLeadByte(0x9F), true);
    EXPECT_EQ(IsLeadByte(0xA0), false);
    EXPECT_EQ(IsLeadByte(0xDF), false);
    EXPECT_EQ(IsLeadByte(0xE0), true);
    EXPECT_EQ(IsLeadByte(0xFC), true);
    EXPECT_EQ(IsLeadByte(0xFD), false);
    EXPECT_EQ(IsLeadByte(0x80), false);
}

}  // namespace
}  // namespace orvik
