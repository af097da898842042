#pragma once
// Shift_JIS (code page 932) text handling. Every text the program keeps in memory or in a file
// is a std::string of CP932 bytes; conversion to Unicode happens only for display and typing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

// True for a byte that starts a double-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
bool IsLeadByte(unsigned char byte);

// Length in bytes of the character starting at text[pos]: 2 for a lead byte followed by another
// byte, else 1 (a lone lead byte at the end counts as one character).
std::size_t CharLength(std::string_view text, std::size_t pos);

// CP932 bytes to UTF-8 through iconv "CP932". Bytes that do not form a valid character are shown
// as U+FFFD; nothing is dropped silently. For display only: never write the result back. With
// `odd`, the bytes behind each U+FFFD are appended to it, in order.
std::string Cp932ToUtf8(std::string_view cp932, std::vector<std::string>* odd = nullptr);

// UTF-8 to CP932 bytes; std::nullopt when a character has no CP932 form (or the input is not UTF-8).
// U+00A5 (yen sign) becomes 0x5C.
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// The CP932 bytes of a UTF-8 literal that is known to be convertible (program texts such as grid
// titles). Throws std::logic_error if it is not.
std::string Sjis(std::string_view utf8Literal);

}  // namespace orvik
