#include "platform/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace orvik {

namespace {

// One iconv descriptor for the duration of one conversion; closed in every case.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of [in, in + inLeft) as it can, appending to out. Returns 0 when everything
    // was converted, else the errno of the stop (EILSEQ or EINVAL); in/inLeft then point at the
    // bytes that could not be converted.
    int Run(char*& in, std::size_t& inLeft, std::string& out) {
        char buffer[4096];
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (result == static_cast<std::size_t>(-1)) {
                const int error = errno;
                if (error == E2BIG) continue;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
                return error;
            }
        }
        return 0;
    }

private:
    iconv_t cd_;
};

bool IsTrailByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

}  // namespace

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

std::size_t CharLength(std::string_view text, std::size_t pos) {
    if (pos + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[pos]))) return 2;
    return 1;
}

std::string Cp932ToUtf8(std::string_view cp932, std::vector<std::string>* odd) {
    static constexpr char replacement[] = "\xEF\xBF\xBD";  // U+FFFD
    std::string source(cp932);
    std::string out;
    out.reserve(source.size() * 3 / 2);
    Converter converter("UTF-8", "CP932");
    char* in = source.data();
    std::size_t inLeft = source.size();
    while (inLeft > 0) {
        if (converter.Run(in, inLeft, out) == 0) break;
        // A byte sequence with no character: show one replacement for it and go on. A lead byte
        // with a proper second byte is one (unassigned) character; anything else is one byte.
        const auto first = static_cast<unsigned char>(in[0]);
        std::size_t skip = 1;
        if (inLeft >= 2 && IsLeadByte(first) && IsTrailByte(static_cast<unsigned char>(in[1]))) skip = 2;
        out += replacement;
        if (odd) odd->emplace_back(in, skip);
        in += skip;
        inLeft -= skip;
    }
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    std::string source;
    source.reserve(utf8.size());
    // The yen sign typed on a keyboard is stored as 0x5C, which Japanese fonts draw as the yen sign.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\xC2' && i + 1 < utf8.size() && utf8[i + 1] == '\xA5') {
            source += '\\';
            ++i;
        } else {
            source += utf8[i];
        }
    }
    std::string out;
    out.reserve(source.size());
    Converter converter("CP932", "UTF-8");
    char* in = source.data();
    std::size_t inLeft = source.size();
    if (converter.Run(in, inLeft, out) != 0) return std::nullopt;
    return out;
}

std::string Sjis(std::string_view utf8Literal) {
    auto converted = Utf8ToCp932(utf8Literal);
    if (!converted) throw std::logic_error("text has no CP932 form: " + std::string(utf8Literal));
    return std::move(*converted);
}

}  // namespace orvik
