#pragma once
class QCoreApplication;

namespace orvik::qt {

// Loads Qt's own Japanese texts (qtbase_ja) so that the standard file and print dialogs speak
// Japanese like the rest of the program, whatever the system locale. False when the catalogue is
// not installed (the dialogs then stay in English).
bool InstallJapaneseTranslations(QCoreApplication& app);

}  // namespace orvik::qt
