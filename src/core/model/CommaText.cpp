#include "core/model/CommaText.h"

#include <cstring>

namespace orvik {

namespace {

// What a byte is to the comma text, looked up once per byte. Each class is a bit of its own, so a
// scan tests all the bytes that matter to it at once and an ordinary byte costs one test.
enum ByteClass : unsigned char { kOrdinary = 0, kLead = 1, kBlank = 2, kComma = 4, kQuote = 8 };

struct ByteClasses {
    unsigned char of[256];
    constexpr ByteClasses() : of{} {
        for (int byte = 0; byte < 256; ++byte) {
            unsigned char c = kOrdinary;
            if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) c = kLead;
            if (byte >= 1 && byte <= 32) c = kBlank;  // codes 1 to 32
            if (byte == ',') c = kComma;
            if (byte == '"') c = kQuote;
            of[byte] = c;
        }
    }
};

constexpr ByteClasses kByteClasses;

inline unsigned char ClassOf(char byte) { return kByteClasses.of[static_cast<unsigned char>(byte)]; }

// Skips single-byte blanks; a double-byte character is never a blank.
std::size_t SkipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && ClassOf(line[pos]) == kBlank) ++pos;
    return pos;
}

// Reads the fields of one line in order and hands each to sink, which returns false to stop.
// A field is a view into the line, or into scratch when doubled quotes had to be undone; scratch is
// reserved for the whole line at its first use, so an earlier field's view never moves.
template <class Sink>
void ScanFields(std::string_view line, std::string& scratch, Sink&& sink) {
    const char* text = line.data();
    const std::size_t n = line.size();
    scratch.clear();
    std::size_t pos = SkipBlanks(line, 0);
    while (pos < n) {
        std::string_view field;
        if (text[pos] == '"') {
            // Quoted: up to the closing quote, doubled quotes giving one; without a closing quote
            // the field runs to the end of the line.
            ++pos;
            const std::size_t start = pos;
            std::size_t piece = pos;                      // start of the text not yet copied
            std::size_t copied = std::string_view::npos;  // where the field starts in scratch
            std::size_t end = n;
            while (pos < n) {
                const unsigned char c = ClassOf(text[pos]);
                if ((c & (kLead | kQuote)) == 0) {
                    ++pos;
                } else if (c == kLead) {
                    pos += pos + 1 < n ? 2 : 1;
                } else if (pos + 1 < n && text[pos + 1] == '"') {
                    if (copied == std::string_view::npos) {
                        // The undone fields of a line never hold more bytes than the line.
                        if (scratch.empty()) scratch.reserve(n);
                        copied = scratch.size();
                    }
                    scratch.append(text + piece, pos + 1 - piece);  // the text and one quote
                    pos += 2;
                    piece = pos;
                } else {
                    end = pos++;
                    break;
                }
            }
            if (copied == std::string_view::npos) {
                field = std::string_view(text + start, end - start);
            } else {
                scratch.append(text + piece, end - piece);
                field = std::string_view(scratch.data() + copied, scratch.size() - copied);
            }
        } else {
            const std::size_t start = pos;
            while (pos < n) {
                const unsigned char c = ClassOf(text[pos]);
                if ((c & (kLead | kBlank | kComma)) == 0) {
                    ++pos;
                } else if (c == kLead) {
                    pos += pos + 1 < n ? 2 : 1;
                } else {
                    break;
                }
            }
            field = std::string_view(text + start, pos - start);
        }
        if (!sink(field)) return;

        pos = SkipBlanks(line, pos);
        if (pos < n && text[pos] == ',') {
            if (pos + 1 == n) {
                sink(std::string_view());  // a trailing comma: one more, empty field
                return;
            }
            pos = SkipBlanks(line, pos + 1);
        }
    }
}

}  // namespace

void AppendField(std::string& out, std::string_view cell) {
    const std::size_t size = FieldSize(cell);
    const std::size_t old = out.size();
    out.resize(old + size);
    WriteField(out.data() + old, cell, size);
}

std::size_t FieldSize(std::string_view cell) {
    const std::size_t size = cell.size();
    std::size_t quotes = 0;
    bool quote = false;
    for (std::size_t pos = 0; pos < size;) {
        const unsigned char c = ClassOf(cell[pos]);
        if (c == kOrdinary) {
            ++pos;
        } else if (c == kLead) {
            pos += 2;
        } else {
            quote = true;
            if (c == kQuote) ++quotes;
            ++pos;
        }
    }
    return quote ? size + quotes + 2 : size;
}

char* WriteField(char* out, std::string_view cell, std::size_t size) {
    const char* text = cell.data();
    const std::size_t length = cell.size();
    if (size == length) {
        if (length > 0) std::memcpy(out, text, length);
        return out + length;
    }
    *out++ = '"';
    std::size_t piece = 0;
    for (std::size_t pos = 0; pos < length;) {
        const unsigned char c = ClassOf(text[pos]);
        if (c == kLead) {
            pos += 2;
        } else {
            if (c == kQuote) {
                std::memcpy(out, text + piece, pos + 1 - piece);
                out += pos + 1 - piece;
                *out++ = '"';
                piece = pos + 1;
            }
            ++pos;
        }
    }
    if (length > piece) std::memcpy(out, text + piece, length - piece);
    out += length - piece;
    *out++ = '"';
    return out;
}

std::string EncodeField(std::string_view cell) {
    std::string field;
    AppendField(field, cell);
    return field;
}

std::string JoinCommaText(const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) text += ',';
        AppendField(text, cells[i]);
    }
    return text;
}

std::vector<std::string> SplitCommaText(std::string_view line) {
    std::vector<std::string> fields;
    std::string scratch;
    ScanFields(line, scratch, [&](std::string_view field) {
        fields.emplace_back(field);
        return true;
    });
    return fields;
}

std::size_t SplitCommaTextInto(std::string_view line, std::string* cells, std::size_t count) {
    std::size_t stored = 0;
    if (count > 0) {
        std::string scratch;
        ScanFields(line, scratch, [&](std::string_view field) {
            cells[stored++].assign(field.data(), field.size());
            return stored < count;
        });
    }
    for (std::size_t i = stored; i < count; ++i)
        if (!cells[i].empty()) cells[i].clear();
    return stored;
}

}  // namespace orvik
