#include "core/model/Money.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/model/Table.h"

namespace orvik {
namespace {

TEST(Money, CurrencyText) {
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

struct Entry {
    const char* name;
    Yen amount;
    Yen fee;
};

Yen TotalOf(std::initializer_list<Entry> entries) {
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

TEST(Money, TransferTotalIsExact) {
    EXPECT_EQ(TotalOf({}), 0);
    EXPECT_EQ(CurrencyText(TotalOf({})), "\\0");
    EXPECT_EQ(CurrencyText(TotalOf({{"A", 1000, 105}, {"B", 2000, 210}})), "\\3,315");
    // The walk stops at the first empty row.
    EXPECT_EQ(TotalOf({{"A", 1000, 105}, {"", 5000, 5}, {"C", 7000, 7}}), 1105);
    // No yen is lost, however large the sum.
    EXPECT_EQ(TotalOf({{"A", 16777216, 1}, {"B", 1, 1}}), 16777219);
    EXPECT_EQ(TotalOf({{"A", 123456474, 315}}), 123456789);
    EXPECT_EQ(TotalOf({{"A", 9999999999, 630}, {"B", 9999999999, 99999}}), 20000100627);
}

}  // namespace
}  // namespace orvik
