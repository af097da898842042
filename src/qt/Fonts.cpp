/*
 * Makes the two design face names usable where they are not installed, and builds the window font
 * from the proportional one.
 */
#include "qt/Fonts.h"

#include <qpa/qplatformfontdatabase.h>
#include <QFontDatabase>

namespace orvik::qt {

void MapDesignFaces() {
    const struct {
        const QString& design;
        QString ipa;
    } faces[] = {{kFixedGothic, QStringLiteral("IPAGothic")}, {kProportionalGothic, QStringLiteral("IPAPGothic")}};
    for (const auto& face : faces) {
        if (QFontDatabase::hasFamily(face.design)) continue;
        if (QFontDatabase::hasFamily(face.ipa)) QPlatformFontDatabase::registerAliasToFontFamily(face.ipa, face.design);
        // Falls back to Qt's substitution table when the name is still not listed; the comparison
        // skips a substitute already in place, as each WindowFont call comes through here.
        if (!QFontDatabase::hasFamily(face.design) && QFont::substitute(face.design) != face.ipa)
            QFont::insertSubstitution(face.design, face.ipa);
    }
}

QFont WindowFont(int pixelHeight) {
    MapDesignFaces();
    QFont font(kProportionalGothic);
    font.setPixelSize(pixelHeight);
    return font;
}

}  // namespace orvik::qt
