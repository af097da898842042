#include "core/model/Money.h"

#include <gtest/gtest.h>

#include "core/model/Table.h"

namespace orvik {
namespace {

TEST(Money, CurrencyText) {
    const struct {
        double value;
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
        {16777216, "\\16,777,216"},
        {10000000000.0, "\\10,000,000,000"},
        {-1, "-\\1"},
        {-30000, "-\\30,000"},
        {-123456, "-\\123,456"},
        {-0.0, "\\0"},
    };
    for (const auto& c : cases) EXPECT_EQ(CurrencyText(c.value), c.text) << c.value;
}

struct Entry {
    const char* name;
    float amount;
    float fee;
};

float TotalOf(std::initializer_list<Entry> entries) {
    TransferList list;
    int row = 1;
    for (const auto& entry : entries) {
        list.SetCell(EntryCompanyName, row, entry.name);
        list.SetAmount(row, entry.amount);
        list.SetFee(row, entry.fee);
        ++row;
    }
    return TransferTotal(list);
}

TEST(Money, TransferTotal) {
    EXPECT_EQ(TotalOf({}), 0.0f);
    EXPECT_EQ(CurrencyText(TotalOf({})), "\\0");
    EXPECT_EQ(TotalOf({{"A", 1000, 105}, {"B", 2000, 210}}), 3315.0f);
    EXPECT_EQ(CurrencyText(TotalOf({{"A", 1000, 105}, {"B", 2000, 210}})), "\\3,315");
    // The walk stops at the first empty row.
    EXPECT_EQ(TotalOf({{"A", 1000, 105}, {"", 5000, 5}, {"C", 7000, 7}}), 1105.0f);
    // Above 2^24 every addition is rounded to 32 bits: each 1 is lost (16,777,217 rounds to even).
    EXPECT_EQ(TotalOf({{"A", 16777216.0f, 1}, {"B", 1, 1}}), 16777216.0f);
    EXPECT_EQ(TotalOf({{"A", 16777216.0f, 3}}), 16777220.0f);
}

}  // namespace
}  // namespace orvik
