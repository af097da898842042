/*
 * Turns institution kinds and account types into indexes and back, with one text table for each.
 * Both directions read the same array, so an index is the text's position: "信組" gives 2, and 2
 * gives "信組".
 */
#include "core/model/CodeTables.h"

#include <array>

#include "platform/Encoding.h"

namespace orvik {

namespace {

const std::array<std::string, kKindCount>& Kinds() {
    // Built on the first call and then kept, so the conversion to CP932 runs once.
    static const std::array<std::string, kKindCount> kinds{Sjis("銀行"), Sjis("信金"), Sjis("信組"), Sjis("農協"),
                                                           Sjis("その他")};
    return kinds;
}

const std::array<std::string, kTypeCount>& Types() {
    static const std::array<std::string, kTypeCount> types{Sjis("普通"), Sjis("当座"), Sjis("貯蓄"), Sjis("その他")};
    return types;
}

template <std::size_t N>
std::optional<int> Find(const std::array<std::string, N>& table, std::string_view text) {
    // The match is exact: a text with a trailing blank gives nullopt.
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i] == text) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> KindIndex(std::string_view cp932Text) { return Find(Kinds(), cp932Text); }
std::optional<int> TypeIndex(std::string_view cp932Text) { return Find(Types(), cp932Text); }

std::string KindText(int index) { return index >= 0 && index < kKindCount ? Kinds()[index] : std::string(); }
std::string TypeText(int index) { return index >= 0 && index < kTypeCount ? Types()[index] : std::string(); }

}  // namespace orvik
