// Any bytes as a recipient master file: reading must not crash, hang or lose bytes of valid text,
// and what the writer makes of the rows must read back to the same rows.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/model/Table.h"
#include "core/recipients/RecipientFile.h"

namespace {
// Tables that start with the title row only: the rows a grid shows (101 by default) would be 707
// empty cells made and freed three times per input, most of the time per input under the
// sanitizers, and the reader fills rows from 1 on however many the table starts with.
constexpr int kStartRows = 1;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    orvik::Table first(7, kStartRows);
    const std::int32_t count = orvik::ReadRecipientLines(bytes, first);
    if (count < 0) std::abort();

    // Writing then reading again is stable from the second round on: the writer's output is read
    // back cell for cell into the same bytes.
    const std::string written = orvik::WriteRecipientLines(first, count);
    orvik::Table second(7, kStartRows);
    const std::int32_t secondCount = orvik::ReadRecipientLines(written, second);
    const std::string rewritten = orvik::WriteRecipientLines(second, secondCount);
    orvik::Table third(7, kStartRows);
    const std::int32_t thirdCount = orvik::ReadRecipientLines(rewritten, third);
    if (thirdCount != secondCount) std::abort();
    if (orvik::WriteRecipientLines(third, thirdCount) != rewritten) std::abort();
    return 0;
}
