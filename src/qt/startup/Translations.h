#pragma once

class QCoreApplication;

namespace orvik::qt {

// Loads Qt's own Japanese texts (qtbase_ja) so that the standard file and print dialogs speak
// Japanese like the rest of the program, whatever the system locale. False when the catalogue is
// not installed (the dialogs then stay in English).
bool InstallJapaneseTranslations(QCoreApplication& app);

// Qt's file dialog writes dates and sizes in the system locale, which Qt reads from the
// environment once (LC_ALL, LC_TIME, LC_NUMERIC, LANG), not in the program's default locale. Called
// before the application is made, this has Qt read Japanese there, then gives the environment back
// as it was. The C library's locale is not touched: the application sets it from the environment
// as given (under LANG=C.UTF-8 it stays C.UTF-8, whether or not a Japanese locale is installed).
void ReadJapaneseFormats();

}  // namespace orvik::qt
