#include "qt/adapters/Fonts.h"

#include <qpa/qplatformfontdatabase.h>
#include <QFontDatabase>
#include <QGuiApplication>

namespace orvik::qt {

void MapDesignFaces() {
    static bool mapped = false;
    if (mapped || !QGuiApplication::instance()) return;
    mapped = true;
    const struct {
        const QString& design;
        QString ipa;
    } faces[] = {{kFixedGothic, QStringLiteral("IPAGothic")}, {kProportionalGothic, QStringLiteral("IPAPGothic")}};
    for (const auto& face : faces) {
        if (QFontDatabase::hasFamily(face.ipa))
            QPlatformFontDatabase::registerAliasToFontFamily(face.ipa, face.design);
        else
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
