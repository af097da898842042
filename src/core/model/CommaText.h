#pragma once
// The comma-text field encoding of a table row, shared by the recipient master file, the row moves
// and the printed-data record. All texts are CP932 bytes; a double-byte character is one character
// in every scan, so its second byte never counts as a comma, a quote or a control character.
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

// A field as written: the text itself, or, when it holds a space, a control character (1-31),
// a double quote or a comma, the text in double quotes with every inner quote doubled.
std::string EncodeField(std::string_view cell);
// The same, appended to out.
void AppendField(std::string& out, std::string_view cell);

// The bytes the cell takes as a field (EncodeField(cell).size()).
std::size_t FieldSize(std::string_view cell);
// Writes the cell's field, FieldSize(cell) bytes given as size, at out; returns the end.
char* WriteField(char* out, std::string_view cell, std::size_t size);

// The fields joined by ",".
std::string JoinCommaText(const std::vector<std::string>& cells);

// The fields of one line (the line without its line end): blanks (codes 1-32) around unquoted
// fields are dropped, an unquoted blank splits a field, a quoted field ends at its closing quote
// (doubled quotes inside become one) and text right after it starts a new field, "a,,b" gives an
// empty middle field and a trailing comma gives one more empty field. A quoted field with no
// closing quote runs to the end of the line.
std::vector<std::string> SplitCommaText(std::string_view line);

// The same fields, straight into cells[0] to cells[count - 1]: a cell the line has no field for
// becomes empty, fields past count are dropped. The cells keep their storage. Returns the number of
// fields stored. The line must not be a view into the cells.
std::size_t SplitCommaTextInto(std::string_view line, std::string* cells, std::size_t count);

}  // namespace orvik
