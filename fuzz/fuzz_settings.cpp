// Any bytes as a settings file: the buffer's lines joined with CR LF split back into the same lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/sender/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const orvik::SettingsBuffer buffer = orvik::SettingsBuffer::FromText(bytes);
    const std::string whole = buffer.WholeText();
    const orvik::SettingsBuffer again = orvik::SettingsBuffer::FromText(whole);
    if (again.LineCount() != buffer.LineCount()) std::abort();
    for (int i = 0; i < buffer.LineCount(); ++i)
        if (again.Line(i) != buffer.Line(i)) std::abort();
    if (again.WholeText() != whole) std::abort();
    // Every byte that is not a line break survives.
    std::size_t kept = 0;
    for (char c : bytes)
        if (c != '\r' && c != '\n') ++kept;
    std::size_t inLines = 0;
    for (int i = 0; i < buffer.LineCount(); ++i) inLines += buffer.Line(i).size();
    if (kept != inLines) std::abort();
    return 0;
}
