/*
 * Converts between CP932 bytes and QString by way of UTF-8, and builds list-box texts from the
 * code tables the same way.
 */
#include "qt/adapters/QtText.h"

#include "core/model/CodeTables.h"
#include "platform/Encoding.h"

namespace orvik::qt {

QString FromCp932(std::string_view cp932) { return QString::fromStdString(Cp932ToUtf8(cp932)); }

QString FromCp932(std::string_view cp932, std::vector<std::string>& odd) {
    return QString::fromStdString(Cp932ToUtf8(cp932, &odd));
}

std::optional<std::string> ToCp932(const QString& text) { return Utf8ToCp932(text.toStdString()); }

int Cp932Length(const QString& text) {
    // "あA" gives 3; an empty text gives 0, distinct from the -1 of a failed conversion.
    auto bytes = ToCp932(text);
    return bytes ? static_cast<int>(bytes->size()) : -1;
}

QStringList KindItems() {
    QStringList items;
    // Row number equals code, so the order must stay.
    for (int kind = 0; kind < kKindCount; ++kind) items << FromCp932(KindText(kind));
    return items;
}

QStringList TypeItems() {
    QStringList items;
    for (int type = 0; type < kTypeCount; ++type) items << FromCp932(TypeText(type));
    return items;
}

}  // namespace orvik::qt
