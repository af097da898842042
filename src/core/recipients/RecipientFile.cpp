#include "core/recipients/RecipientFile.h"

#include <cstring>

#include "core/model/Table.h"
#include "platform/FileIO.h"
#include "platform/ReadLimit.h"

namespace orvik {

namespace {

constexpr char kCtrlZ = 26;
constexpr int kFieldsPerLine = 7;

}  // namespace

std::int32_t ReadRecipientLines(std::string_view bytes, Table& recipientMaster) {
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    const int columns = recipientMaster.ColumnCount() < kFieldsPerLine ? recipientMaster.ColumnCount() : kFieldsPerLine;
    std::int32_t count = 0;
    std::string line;  // a line with stray CRs, without them
    for (;;) {
        // Blanks, control characters and line ends before a line; a Ctrl-Z there ends the file.
        while (at < end && static_cast<unsigned char>(*at) <= 32 && *at != kCtrlZ) ++at;
        if (at == end || *at == kCtrlZ) break;

        // The line up to LF. CR and LF never occur as the second byte of a double-byte character,
        // so a line end is found byte by byte; a CR that is not part of the line end is dropped.
        const std::size_t left = static_cast<std::size_t>(end - at);
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', left));
        const char* const stop = lineEnd != nullptr ? lineEnd : end;
        std::string_view text(at, static_cast<std::size_t>(stop - at));
        if (std::memchr(at, '\r', text.size()) != nullptr) {
            line.clear();
            for (const char* piece = at; piece < stop;) {
                const char* cr =
                    static_cast<const char*>(std::memchr(piece, '\r', static_cast<std::size_t>(stop - piece)));
                const char* const pieceEnd = cr != nullptr ? cr : stop;
                line.append(piece, pieceEnd);
                piece = pieceEnd + 1;
            }
            text = line;
        }
        at = lineEnd != nullptr ? lineEnd + 1 : end;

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

std::int32_t LoadRecipientBytes(std::string_view bytes, Table& recipientMaster) {
    recipientMaster.EmptyAllRows();
    return ReadRecipientLines(bytes, recipientMaster);
}

void LoadRecipientFile(const std::string& path, Table& recipientMaster, std::int32_t& masterCount, FileStamp* stamp) {
    const std::string bytes = ReadFileWithin(path, kRecipientFileLimit, stamp);
    masterCount = 0;
    masterCount = LoadRecipientBytes(bytes, recipientMaster);
}

void SaveRecipientFile(const std::string& path, const Table& recipientMaster, std::int32_t count, FileStamp* stamp) {
    WriteFileReplacing(path, WriteRecipientLines(recipientMaster, count), stamp);
}

}  // namespace orvik
