// Any bytes as one line of comma text: the fields, joined again, split back into the same fields.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/model/CommaText.h"
#include "platform/Encoding.h"

namespace {
// A field that ends in a lead byte with nothing after it cannot be written back: the separator or
// closing quote that follows would be read as its second byte. Only junk bytes make such a field.
bool EndsInLoneLeadByte(const std::string& field) {
    std::size_t pos = 0, last = 0;
    while (pos < field.size()) {
        last = pos;
        pos += orvik::CharLength(field, pos);
    }
    return !field.empty() && last == field.size() - 1 && orvik::IsLeadByte(static_cast<unsigned char>(field.back()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    const auto fields = orvik::SplitCommaText(line);
    // A single empty field joins to the empty line, which holds no field at all.
    if (fields.size() == 1 && fields[0].empty()) return 0;
    for (const auto& field : fields)
        if (EndsInLoneLeadByte(field)) return 0;
    const auto again = orvik::SplitCommaText(orvik::JoinCommaText(fields));
    if (again != fields) std::abort();
    return 0;
}
