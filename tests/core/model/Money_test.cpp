/*
 * Checks the text of a yen amount against a table, and that this text parses back to the amount as
 * long as it lies within kMaxAmount on either side of zero.
 */
#include "core/model/Money.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvik {
namespace {

TEST(Money, CurrencyText) {
    // INT64_MIN has no positive counterpart in 64 bits, so a formatter that negates first would
    // overflow on the last row. 16777217 is the first whole number a float cannot hold.
    const struct {
        Yen value;
        const char* text;
    } cases[] = {
        {0, "\\0"},
        {1, "\\1"},
        {999, "\\999"},
        {1000, "\\1,000"},
        {1234, "\\1,234"},
        {30000, "\\30,000"},
        {100000, "\\100,000"},
        {1234567, "\\1,234,567"},
        {16777217, "\\16,777,217"},
        {123456789, "\\123,456,789"},
        {2147483648, "\\2,147,483,648"},
        {9999999999, "\\9,999,999,999"},
        {10000000000, "\\10,000,000,000"},
        {-1, "-\\1"},
        {-30000, "-\\30,000"},
        {-123456, "-\\123,456"},
        {INT64_MIN, "-\\9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CurrencyText(c.value), c.text) << c.value;
        // What the box shows reads back as the same amount, within the amount's ten digits.
        if (c.value >= -kMaxAmount && c.value <= kMaxAmount) {
            EXPECT_EQ(ParseAmountText(c.text), c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace orvik
