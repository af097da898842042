// Any bytes as zengin.ini: what is read, written and read again is the same settings, and the
// second writing gives the same bytes as the first; the notice about what was not used never
// fails to form.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/zengin/ZenginSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvik::ZenginSettings first("fuzz.ini");
    first.Read(std::string(reinterpret_cast<const char*>(data), size));
    (void)first.LoadNotice();
    const std::string written = first.Text();
    orvik::ZenginSettings second("fuzz.ini");
    second.Read(written);
    if (second.requesterCode != first.requesterCode || second.lineEnds != first.lineEnds ||
        second.transferKind != first.transferKind || second.codes != first.codes)
        std::abort();
    if (second.Text() != written) std::abort();
    if (first.transferKind != '7' && first.transferKind != '8') std::abort();
    return 0;
}
