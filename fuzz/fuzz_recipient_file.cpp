// Any bytes as a recipient master file: loading must not crash, hang or lose bytes of valid text,
// and what the writer makes of the rows must read back to the same rows.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/model/Table.h"
#include "core/recipients/RecipientFile.h"

namespace {
// One table for every load, as the window's master is: each load empties it first, so an input's
// result does not depend on the inputs before it, and a load after a long file is fed too. It
// starts with the title row only: the rows a grid shows (101 by default) would be 707 empty cells
// emptied three times per input, most of the time per input under the sanitizers.
constexpr int kStartRows = 1;

orvik::Table& Master() {
    static orvik::Table master(7, kStartRows);
    return master;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    orvik::Table& master = Master();
    const std::int32_t count = orvik::LoadRecipientBytes(bytes, master);
    if (count < 0) std::abort();

    // Writing then reading again is stable from the second round on: the writer's output is read
    // back cell for cell into the same bytes.
    const std::string written = orvik::WriteRecipientLines(master, count);
    const std::int32_t secondCount = orvik::LoadRecipientBytes(written, master);
    const std::string rewritten = orvik::WriteRecipientLines(master, secondCount);
    const std::int32_t thirdCount = orvik::LoadRecipientBytes(rewritten, master);
    if (thirdCount != secondCount) std::abort();
    if (orvik::WriteRecipientLines(master, thirdCount) != rewritten) std::abort();
    return 0;
}
