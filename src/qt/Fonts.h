#pragma once
#include <QFont>
#include <QString>

namespace orvik::qt {

// The window and form faces are named as the forms were designed ("ＭＳ Ｐゴシック",
// "ＭＳ ゴシック"); fontconfig does not map them, so map them to the IPA faces.
void RegisterFontSubstitutions();

// The proportional Gothic window face at a character height in pixels.
QFont WindowFont(int pixelHeight);

inline const QString kProportionalGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kFixedGothic = QStringLiteral("ＭＳ ゴシック");

}  // namespace orvik::qt
