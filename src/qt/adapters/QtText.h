#pragma once
// CP932 bytes <-> QString for display and typing.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvik::qt {

// For display: invalid bytes show as U+FFFD. Never write the result back as data.
QString FromCp932(std::string_view cp932);
// The same, with the bytes behind each U+FFFD appended to `odd` in order.
QString FromCp932(std::string_view cp932, std::vector<std::string>& odd);
// For storing typed text: nullopt when a character has no CP932 form. U+00A5 becomes 0x5C.
std::optional<std::string> ToCp932(const QString& text);
// Byte length of the text in CP932, or -1 when it has no CP932 form.
int Cp932Length(const QString& text);
// UTF-8 program text to QString.
inline QString U(const std::string& utf8) { return QString::fromStdString(utf8); }
// The institution kinds and the account types of the code tables, in their order, for a list box.
QStringList KindItems();
QStringList TypeItems();

}  // namespace orvik::qt
