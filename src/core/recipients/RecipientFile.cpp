#include "core/recipients/RecipientFile.h"

#include <array>
#include <cstring>
#include <span>

#include "core/model/CommaText.h"
#include "core/model/Table.h"
#include "platform/FileIO.h"

namespace orvik {

namespace {

constexpr char kCtrlZ = 26;
constexpr int kFieldsPerLine = 7;

}  // namespace

std::int32_t ReadRecipientLines(std::string_view bytes, Table& recipientMaster) {
    const char* data = bytes.data();
    const std::size_t n = bytes.size();
    const int columns = recipientMaster.ColumnCount() < kFieldsPerLine ? recipientMaster.ColumnCount() : kFieldsPerLine;
    std::array<std::string_view, kFieldsPerLine> fields;
    std::string withoutCr;  // a line that held a stray CR, without it
    std::string scratch;    // fields whose doubled quotes were undone
    std::int32_t count = 0;
    std::size_t pos = 0;
    for (;;) {
        // Blanks, control characters and line ends before a line; a Ctrl-Z there ends the file.
        while (pos < n && static_cast<unsigned char>(data[pos]) <= 32 && data[pos] != kCtrlZ) ++pos;
        if (pos >= n || data[pos] == kCtrlZ) break;

        // The line up to LF. CR and LF never occur as the second byte of a double-byte character,
        // so a line end is found byte by byte; a CR that is not part of the line end is dropped.
        const auto* lineFeed = static_cast<const char*>(std::memchr(data + pos, '\n', n - pos));
        const std::size_t stop = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - data) : n;
        std::string_view line(data + pos, stop - pos);
        pos = lineFeed != nullptr ? stop + 1 : n;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos) {
            withoutCr.clear();
            for (char byte : line)
                if (byte != '\r') withoutCr += byte;
            line = withoutCr;
        }

        const std::size_t got =
            SplitCommaFields(line, std::span(fields.data(), static_cast<std::size_t>(columns)), scratch);
        ++count;
        recipientMaster.AssignRow(count, std::span<const std::string_view>(fields.data(), got), columns);
    }
    return count;
}

std::string WriteRecipientLines(const Table& recipientMaster, std::int32_t count) {
    // Room for the cells, a separator or a quote pair per cell and the line ends: one allocation for
    // the usual file.
    std::size_t size = 0;
    for (std::int32_t row = 1; row <= count; ++row) {
        for (int column = 0; column < recipientMaster.ColumnCount(); ++column)
            size += recipientMaster.Cell(column, row).size() + 1;
        size += 2;
    }
    std::string bytes;
    bytes.reserve(size);
    for (std::int32_t row = 1; row <= count; ++row) {
        recipientMaster.AppendRowCommaText(bytes, row);
        bytes += "\r\n";
    }
    return bytes;
}

void LoadRecipientFile(const std::string& path, Table& recipientMaster, std::int32_t& masterCount) {
    const std::string bytes = ReadWholeFile(path);
    recipientMaster.EmptyAllRows();
    masterCount = 0;
    masterCount = ReadRecipientLines(bytes, recipientMaster);
}

void SaveRecipientFile(const std::string& path, const Table& recipientMaster, std::int32_t count) {
    WriteFileReplacing(path, WriteRecipientLines(recipientMaster, count));
}

}  // namespace orvik
