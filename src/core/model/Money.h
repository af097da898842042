#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvik {

// Money: whole yen in a signed 64-bit integer, everywhere an amount, a fee, a fee parameter or a
// total passes. Never a floating-point type.
using Yen = std::int64_t;

// The largest amount a transfer may have: the ten digits of the form's amount column and of the
// bank file's amount field.
inline constexpr Yen kMaxAmount = 9'999'999'999;

// The money text: "\" (CP932 0x5C, drawn as the yen sign) then the whole units with "," between
// groups of three digits: 0 -> "\0", 30000 -> "\30,000". A negative value gives "-\" then the
// digits.
std::string CurrencyText(Yen value);

// The amount box's text (CP932) read as whole yen: an optional sign ("+", "-", or their full-width
// forms), an optional currency sign ("\" 0x5C or the full-width "￥"), in either order, then
// decimal digits, half- or full-width, optionally grouped by "," in threes ("1,234,567"). So the
// money text the box shows after a confirmation reads back. Nothing else is taken: no blanks, no
// decimal point, no other grouping ("1,2,3"), no more than ten digits. nullopt for anything else.
std::optional<Yen> ParseAmountText(std::string_view text);

}  // namespace orvik
