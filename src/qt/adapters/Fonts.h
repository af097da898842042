#pragma once
#include <QFont>
#include <QString>

namespace orvik::qt {

// The window and form faces are named as the forms were designed ("ＭＳ Ｐゴシック",
// "ＭＳ ゴシック"), names fontconfig does not know. They become other names of the IPA faces in
// Qt's font database, so that a font asking for them is matched at once. Where the database lacks
// the IPA face, a font substitution maps the name instead: a substitution alone would also work, but
// Qt then asks fontconfig for a fallback list for every script of every font, a sixth of the work of
// starting the program. Done once a run, after the application object exists; later calls do
// nothing.
void MapDesignFaces();

// The proportional Gothic window face at a character height in pixels.
QFont WindowFont(int pixelHeight);

inline const QString kProportionalGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kFixedGothic = QStringLiteral("ＭＳ ゴシック");

}  // namespace orvik::qt
