#include "core/recipients/RecipientFile.h"

#include "core/model/Table.h"
#include "platform/FileIO.h"

namespace orvik {

namespace {

constexpr char kCtrlZ = 26;
constexpr int kFieldsPerLine = 7;

}  // namespace

std::int32_t ReadRecipientLines(std::string_view bytes, Table& recipientMaster) {
    const std::size_t n = bytes.size();
    const int columns = recipientMaster.ColumnCount() < kFieldsPerLine ? recipientMaster.ColumnCount() : kFieldsPerLine;
    std::int32_t count = 0;
    std::size_t pos = 0;
    std::string line;  // a line with stray CRs, without them
    for (;;) {
        // Blanks, control characters and line ends before a line; a Ctrl-Z there ends the file.
        while (pos < n && static_cast<unsigned char>(bytes[pos]) <= 32 && bytes[pos] != kCtrlZ) ++pos;
        if (pos >= n || bytes[pos] == kCtrlZ) break;

        // The line up to LF. CR and LF never occur as the second byte of a double-byte character,
        // so a line end is found byte by byte; a CR that is not part of the line end is dropped.
        const std::size_t lineEnd = bytes.find('\n', pos);
        const std::size_t stop = lineEnd == std::string_view::npos ? n : lineEnd;
        std::string_view text = bytes.substr(pos, stop - pos);
        if (text.find('\r') != std::string_view::npos) {
            line.clear();
            for (std::size_t i = 0; i < text.size();) {
                const std::size_t cr = text.find('\r', i);
                const std::size_t pieceEnd = cr == std::string_view::npos ? text.size() : cr;
                line.append(text, i, pieceEnd - i);
                i = pieceEnd + 1;
            }
            text = line;
        }
        pos = lineEnd == std::string_view::npos ? n : lineEnd + 1;

        // The fields go straight into the row's cells, with no list of fields in between.
        ++count;
        recipientMaster.SetRowFields(count, text, columns);
    }
    return count;
}

std::string WriteRecipientLines(const Table& recipientMaster, std::int32_t count) {
    std::string bytes;
    recipientMaster.AppendRowsCommaText(bytes, 1, count, "\r\n");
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
