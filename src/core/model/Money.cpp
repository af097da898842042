#include "core/model/Money.h"

#include <charconv>
#include <cmath>

#include "core/model/Table.h"

namespace orvik {

std::string CurrencyText(double value) {
    const double whole = std::round(value);
    const bool negative = whole < 0;
    char digits[400];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, std::fabs(whole), std::chars_format::fixed, 0);
    if (error != std::errc()) return negative ? "-\\0" : "\\0";
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    // Not a finite number: shown as it is, after the sign.
    const bool finite = std::isfinite(whole);

    std::string text = negative ? "-\\" : "\\";
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (finite && i > 0 && (number.size() - i) % 3 == 0) text += ',';
        text += number[i];
    }
    return text;
}

float TransferTotal(const TransferList& list) {
    float total = 0;
    for (int row = 1; !list.RowEmpty(row); ++row) {
        total = static_cast<float>(static_cast<double>(total) + static_cast<double>(list.Amount(row)));
        total = static_cast<float>(static_cast<double>(total) + static_cast<double>(list.Fee(row)));
    }
    return total;
}

}  // namespace orvik
