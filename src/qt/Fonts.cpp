#include "qt/Fonts.h"

namespace orvik::qt {

void RegisterFontSubstitutions() {
    if (QFont::substitute(kFixedGothic) != QStringLiteral("IPAGothic"))
        QFont::insertSubstitution(kFixedGothic, QStringLiteral("IPAGothic"));
    if (QFont::substitute(kProportionalGothic) != QStringLiteral("IPAPGothic"))
        QFont::insertSubstitution(kProportionalGothic, QStringLiteral("IPAPGothic"));
}

QFont WindowFont(int pixelHeight) {
    RegisterFontSubstitutions();
    QFont font(kProportionalGothic);
    font.setPixelSize(pixelHeight);
    return font;
}

}  // namespace orvik::qt
