#include "core/model/Money.h"

namespace orvik {

std::string CurrencyText(Yen value) {
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    std::string text = negative ? "-\\" : "\\";
    for (int i = count - 1; i >= 0; --i) {
        text += digits[i];
        if (i > 0 && i % 3 == 0) text += ',';
    }
    return text;
}

namespace {

// CP932 forms the amount box may hold beside ASCII.
constexpr unsigned char kFullWidthLead = 0x82;   // full-width digits are 0x82 0x4F .. 0x82 0x58
constexpr unsigned char kSymbolLead = 0x81;      // the full-width signs below
constexpr unsigned char kFullWidthPlus = 0x7B;   // "＋" 0x81 0x7B
constexpr unsigned char kFullWidthMinus = 0x7C;  // "－" 0x81 0x7C
constexpr unsigned char kFullWidthYen = 0x8F;    // "￥" 0x81 0x8F
constexpr unsigned char kFullWidthComma = 0x43;  // "，" 0x81 0x43

enum class Token { Digit, Plus, Minus, Yen, Comma, Other, End };

struct Reader {
    std::string_view text;
    std::size_t at = 0;
    int digit = 0;

    // The token at the reading position and its byte length.
    Token Peek(std::size_t& length) {
        length = 1;
        if (at >= text.size()) return Token::End;
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= '0' && c <= '9') {
            digit = c - '0';
            return Token::Digit;
        }
        if (c == '+') return Token::Plus;
        if (c == '-') return Token::Minus;
        if (c == '\\') return Token::Yen;
        if (c == ',') return Token::Comma;
        if (at + 1 >= text.size()) return Token::Other;
        const auto d = static_cast<unsigned char>(text[at + 1]);
        length = 2;
        if (c == kFullWidthLead && d >= 0x4F && d <= 0x58) {
            digit = d - 0x4F;
            return Token::Digit;
        }
        if (c == kSymbolLead) {
            if (d == kFullWidthPlus) return Token::Plus;
            if (d == kFullWidthMinus) return Token::Minus;
            if (d == kFullWidthYen) return Token::Yen;
            if (d == kFullWidthComma) return Token::Comma;
        }
        return Token::Other;
    }
};

}  // namespace

std::optional<Yen> ParseAmountText(std::string_view text) {
    Reader reader{text};
    std::size_t length = 0;
    bool negative = false;
    bool signSeen = false;
    bool yenSeen = false;
    // The sign and the currency sign, at most one of each, in either order.
    for (;;) {
        const Token token = reader.Peek(length);
        if ((token == Token::Plus || token == Token::Minus) && !signSeen) {
            signSeen = true;
            negative = token == Token::Minus;
        } else if (token == Token::Yen && !yenSeen) {
            yenSeen = true;
        } else {
            break;
        }
        reader.at += length;
    }

    Yen value = 0;
    int digits = 0;       // all digits read
    int groupDigits = 0;  // digits since the last separator
    bool grouped = false;
    for (;;) {
        const Token token = reader.Peek(length);
        if (token == Token::Digit) {
            if (++digits > 10) return std::nullopt;
            ++groupDigits;
            value = value * 10 + reader.digit;
        } else if (token == Token::Comma) {
            // A separator follows one to three digits at first, exactly three after that.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3)) return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else if (token == Token::End) {
            break;
        } else {
            return std::nullopt;
        }
        reader.at += length;
    }
    if (digits == 0 || (grouped && groupDigits != 3)) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace orvik
