#include "qt/adapters/Fonts.h"

#include <qpa/qplatformfontdatabase.h>
#include <QFontDatabase>
#include <QGuiApplication>

namespace orvik::qt {

void MapDesignFaces() {
    // Marked on the application, not in a static: the print library has its own copy of this
    // function, and the faces are mapped once a run whichever copy comes first.
    constexpr const char* kMapped = "orvikDesignFacesMapped";
    QGuiApplication* app = qGuiApp;
    if (app == nullptr || app->property(kMapped).toBool()) return;
    app->setProperty(kMapped, true);
    const struct {
        const QString& design;
        QString ipa;
    } faces[] = {{kFixedGothic, QStringLiteral("IPAGothic")}, {kProportionalGothic, QStringLiteral("IPAPGothic")}};
    // The installed families as fontconfig lists them; hasFamily would also run each name through
    // fontconfig's substitution rules, a cost at every start for nothing: the IPA names are real
    // family names, not aliases.
    const QStringList installed = QFontDatabase::families();
    for (const auto& face : faces) {
        if (installed.contains(face.ipa, Qt::CaseInsensitive))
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
