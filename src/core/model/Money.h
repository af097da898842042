#pragma once
#include <string>

namespace orvik {

class TransferList;

// The money text: "\" (CP932 0x5C, drawn as the yen sign) then the whole units with "," between
// groups of three digits: 0 -> "\0", 30000 -> "\30,000". A negative value gives "-\" then the
// digits. The value is rounded to whole units (the program passes only whole numbers).
std::string CurrencyText(double value);

// The sum of every entry's Amount and then Fee, walking from row 1 to the first empty row,
// rounded to 32 bits after each addition.
float TransferTotal(const TransferList& list);

}  // namespace orvik
