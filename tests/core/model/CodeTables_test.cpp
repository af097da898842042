/*
 * Checks the two fixed code tables, kinds and types, in both directions between index and CP932
 * text, and that values outside them give an empty text or no index.
 */
#include "core/model/CodeTables.h"

#include <gtest/gtest.h>

#include "platform/Encoding.h"

namespace orvik {
namespace {

TEST(CodeTables, TextsAndIndicesMatch) {
    const char* kinds[] = {"銀行", "信金", "信組", "農協", "その他"};
    for (int i = 0; i < kKindCount; ++i) {
        EXPECT_EQ(KindText(i), Sjis(kinds[i]));
        EXPECT_EQ(KindIndex(Sjis(kinds[i])), i);
    }
    const char* types[] = {"普通", "当座", "貯蓄", "その他"};
    for (int i = 0; i < kTypeCount; ++i) {
        EXPECT_EQ(TypeText(i), Sjis(types[i]));
        EXPECT_EQ(TypeIndex(Sjis(types[i])), i);
    }
}

// Both ends of each range are tried, and a trailing blank, half or full width, already prevents a
// match.
TEST(CodeTables, AnythingElseHasNoIndexOrText) {
    EXPECT_EQ(KindText(5), "");
    EXPECT_EQ(KindText(-1), "");
    EXPECT_EQ(TypeText(-1), "");
    EXPECT_EQ(TypeText(4), "");
    EXPECT_EQ(KindIndex(Sjis("信組 ")), std::nullopt);
    EXPECT_EQ(KindIndex(""), std::nullopt);
    EXPECT_EQ(KindIndex("銀行"), std::nullopt);  // UTF-8 bytes are not the CP932 text
    EXPECT_EQ(TypeIndex(Sjis("当座　")), std::nullopt);
}

}  // namespace
}  // namespace orvik
