#pragma once
#include <string>
#include <vector>

class QCoreApplication;

namespace orvik::qt {

// Loads Qt's own Japanese texts (qtbase_ja) so that the standard file and print dialogs speak
// Japanese like the rest of the program, whatever the system locale. False when the catalogue is
// not installed (the dialogs then stay in English).
bool InstallJapaneseTranslations(QCoreApplication& app);

// Qt's file dialog writes dates and sizes in the system locale, which Qt reads from the
// environment once (LC_ALL, LC_TIME, LC_NUMERIC, LANG), not in the program's default locale. Made
// before the application, this puts Japanese there for Qt to read; Settle, called right after
// the application is made, has Qt read it, then gives the environment and the C library's locale
// back as they were (under LANG=C.UTF-8 the C library stays C.UTF-8, whether or not a Japanese
// locale is installed).
class JapaneseFormats {
public:
    JapaneseFormats();
    void Settle();

private:
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved_;
};

}  // namespace orvik::qt
