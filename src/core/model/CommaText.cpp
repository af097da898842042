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

// The scans below walk pointers, not indexes. Besides being the plain way to walk bytes, a pointer
// comparison is not traced by the fuzzer's comparison hooks, which are for the byte values that
// steer the scan; an index compared with the length at every byte made a third of a fuzz run.

// Skips single-byte blanks; a double-byte character is never a blank.
const char* SkipBlanks(const char* at, const char* end) {
    while (at < end && ClassOf(*at) == kBlank) ++at;
    return at;
}

// Past a lead byte and its trail byte; a lead byte that ends the text is passed alone.
inline const char* PastLead(const char* at, const char* end) { return at + 1 < end ? at + 2 : at + 1; }

// Reads the fields of one line in order and hands each to sink, which returns false to stop.
// A field is a view into the line, or into scratch when doubled quotes had to be undone; scratch is
// reserved for the whole line at its first use, so an earlier field's view never moves.
template <class Sink>
void ScanFields(std::string_view line, std::string& scratch, Sink&& sink) {
    const char* at = line.data();
    const char* const end = at + line.size();
    scratch.clear();
    at = SkipBlanks(at, end);
    while (at < end) {
        std::string_view field;
        if (*at == '"') {
            // Quoted: up to the closing quote, doubled quotes giving one; without a closing quote
            // the field runs to the end of the line.
            const char* const start = ++at;
            const char* piece = at;  // start of the text not yet copied
            const char* fieldEnd = end;
            bool undone = false;  // the field is in scratch, from copied on
            std::size_t copied = 0;
            while (at < end) {
                const unsigned char c = ClassOf(*at);
                if ((c & (kLead | kQuote)) == 0) {
                    ++at;
                } else if (c == kLead) {
                    at = PastLead(at, end);
                } else if (at + 1 < end && at[1] == '"') {
                    if (!undone) {
                        // The undone fields of a line never hold more bytes than the line.
                        if (scratch.empty()) scratch.reserve(line.size());
                        undone = true;
                        copied = scratch.size();
                    }
                    scratch.append(piece, at + 1);  // the text and one quote
                    at += 2;
                    piece = at;
                } else {
                    fieldEnd = at++;
                    break;
                }
            }
            if (!undone) {
                field = std::string_view(start, static_cast<std::size_t>(fieldEnd - start));
            } else {
                scratch.append(piece, fieldEnd);
                field = std::string_view(scratch.data() + copied, scratch.size() - copied);
            }
        } else {
            const char* const start = at;
            while (at < end) {
                const unsigned char c = ClassOf(*at);
                if ((c & (kLead | kBlank | kComma)) == 0) {
                    ++at;
                } else if (c == kLead) {
                    at = PastLead(at, end);
                } else {
                    break;
                }
            }
            field = std::string_view(start, static_cast<std::size_t>(at - start));
        }
        if (!sink(field)) return;

        at = SkipBlanks(at, end);
        if (at < end && *at == ',') {
            if (at + 1 == end) {
                sink(std::string_view());  // a trailing comma: one more, empty field
                return;
            }
            at = SkipBlanks(at + 1, end);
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
    const char* at = cell.data();
    const char* const end = at + cell.size();
    std::size_t quotes = 0;
    bool quote = false;
    while (at < end) {
        const unsigned char c = ClassOf(*at);
        if (c == kOrdinary) {
            ++at;
        } else if (c == kLead) {
            at = PastLead(at, end);
        } else {
            quote = true;
            if (c == kQuote) ++quotes;
            ++at;
        }
    }
    return quote ? cell.size() + quotes + 2 : cell.size();
}

char* WriteField(char* out, std::string_view cell, std::size_t size) {
    const char* at = cell.data();
    const char* const end = at + cell.size();
    if (size == cell.size()) {
        if (at != end) std::memcpy(out, at, cell.size());
        return out + cell.size();
    }
    *out++ = '"';
    const char* piece = at;  // start of the text not yet written
    while (at < end) {
        const unsigned char c = ClassOf(*at);
        if (c == kLead) {
            at = PastLead(at, end);
        } else {
            if (c == kQuote) {
                // The text and the quote, then the quote again.
                std::memcpy(out, piece, static_cast<std::size_t>(at + 1 - piece));
                out += at + 1 - piece;
                *out++ = '"';
                piece = at + 1;
            }
            ++at;
        }
    }
    if (end != piece) std::memcpy(out, piece, static_cast<std::size_t>(end - piece));
    out += end - piece;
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
