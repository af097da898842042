#include "core/model/CommaText.h"

#include "platform/Encoding.h"

namespace orvik {

namespace {

// A single-byte blank of the comma text: codes 1 to 32.
bool IsBlank(unsigned char byte) { return byte >= 1 && byte <= 32; }

// Skips single-byte blanks; a double-byte character is never a blank.
std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && IsBlank(static_cast<unsigned char>(line[pos]))) ++pos;
    return pos;
}

}  // namespace

std::string EncodeField(std::string_view cell) {
    bool quote = false;
    for (std::size_t pos = 0; pos < cell.size() && !quote;) {
        const std::size_t length = CharLength(cell, pos);
        if (length == 1) {
            const auto byte = static_cast<unsigned char>(cell[pos]);
            quote = IsBlank(byte) || byte == '"' || byte == ',';
        }
        pos += length;
    }
    if (!quote) return std::string(cell);

    std::string field;
    field.reserve(cell.size() + 2);
    field += '"';
    for (std::size_t pos = 0; pos < cell.size();) {
        const std::size_t length = CharLength(cell, pos);
        if (length == 1 && cell[pos] == '"') field += '"';
        field.append(cell, pos, length);
        pos += length;
    }
    field += '"';
    return field;
}

std::string JoinCommaText(const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += ',';
        text += EncodeField(cells[i]);
    }
    return text;
}

std::vector<std::string> SplitCommaText(std::string_view line) {
    std::vector<std::string> fields;
    const std::size_t n = line.size();
    std::size_t pos = SkipBlanks(line, 0);
    while (pos < n) {
        std::string field;
        if (line[pos] == '"') {
            // Quoted: up to the closing quote, doubled quotes giving one; without a closing quote
            // the field runs to the end of the line.
            ++pos;
            while (pos < n) {
                const std::size_t length = CharLength(line, pos);
                if (length == 1 && line[pos] == '"') {
                    if (pos + 1 < n && line[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field.append(line, pos, length);
                pos += length;
            }
        } else {
            const std::size_t start = pos;
            while (pos < n) {
                const std::size_t length = CharLength(line, pos);
                if (length == 1) {
                    const auto byte = static_cast<unsigned char>(line[pos]);
                    if (IsBlank(byte) || byte == ',') break;
                }
                pos += length;
            }
            field.assign(line, start, pos - start);
        }
        fields.push_back(std::move(field));

        pos = SkipBlanks(line, pos);
        if (pos < n && line[pos] == ',') {
            if (pos + 1 == n) fields.emplace_back();  // a trailing comma: one more, empty field
            pos = SkipBlanks(line, pos + 1);
        }
    }
    return fields;
}

}  // namespace orvik
