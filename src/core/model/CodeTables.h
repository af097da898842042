#pragma once
// The institution kind and account type code tables. Texts are CP932 bytes, compared byte for byte.
#include <optional>
#include <string>
#include <string_view>

namespace orvik {

// "銀行" 0, "信金" 1, "信組" 2, "農協" 3, "その他" 4.
std::optional<int> KindIndex(std::string_view cp932Text);
// "普通" 0, "当座" 1, "貯蓄" 2, "その他" 3.
std::optional<int> TypeIndex(std::string_view cp932Text);
// The text of an index; the empty text outside the table (0-4 / 0-3).
std::string KindText(int index);
std::string TypeText(int index);

inline constexpr int kKindCount = 5;
inline constexpr int kTypeCount = 4;

}  // namespace orvik
