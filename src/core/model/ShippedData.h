#pragma once
// Reading the data files shipped with the program (the bank codes, the holidays): the file's bytes,
// and the tab-separated fields of a line.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/ReadLimit.h"

namespace orvik {

// The fields between tabs, views into the line; a line without a tab is one field.
inline std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// The CRC-32 (the one of zip and PNG) that a shipped data file's first line holds for the bytes after
// that line, so a file damaged or edited by hand is not taken for the shipped one.
inline std::uint32_t DataChecksum(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes) crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The checksum as the first line writes it: eight lower-case hex digits.
inline std::string DataChecksumText(std::string_view bytes) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", DataChecksum(bytes));
    return text;
}

// The bytes of a shipped data file, within its limit. A file that cannot be read throws Error
// naming it (`what`: which data, e.g. "祝日"), saying why when it is past its limit, and telling the
// user to put the shipped file back.
template <class Error>
std::string ReadShippedData(const std::string& path, const std::string& what, const ReadLimit& limit) {
    std::string why;
    try {
        return ReadFileWithin(path, limit);
    } catch (const FileRefusedError& refused) {
        why = "（" + refused.Reason() + "）";
    } catch (const OrvikError&) {
    }
    throw Error(what + "のファイル " + path + " を読めません" + why +
                "。orvik を入れ直して、このファイルを配布物のものに戻してください");
}

}  // namespace orvik
