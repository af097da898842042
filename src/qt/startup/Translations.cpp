/*
 * Gives Qt's own dialogs Japanese texts and formats in two independent steps. ReadJapaneseFormats
 * works on the process environment and has to run before the application object exists.
 * InstallJapaneseTranslations needs that object: it sets the default locale, then stacks the small
 * table here on top of Qt's catalogue, so a lookup tries the table first and falls through to the
 * catalogue on a miss.
 */
#include "qt/startup/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orvik::qt {

namespace {

// context and source together form the key and must match Qt's strings byte for byte; japanese is
// UTF-8.
struct Text {
    const char* context;
    const char* source;
    const char* japanese;
};

// Texts of Qt's print and file dialogs that Debian's qtbase_ja does not have yet.
constexpr Text kMissingTexts[] = {
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "オフ"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    {"QPrintSettingsOutput", "Pages", "ページ"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページまたは範囲をコンマで区切って指定します。範囲はハイフンでつないだ二つの数です。例: 3,5-7,9 は 3, 5, 6, 7, 9 "
     "ページを印刷します。"},
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "一部のオプションが矛盾しています。直してください。"},
    {"QPrintDialog", "Invalid Pages Definition", "ページの指定が正しくありません"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges and "
     "make sure ranges do not intersect with each other.",
     "%1 の書き方が正しくありません。範囲とページは「,」で区切り、範囲は「-」で示し、範囲が重ならないようにしてくださ"
     "い。"},
    {"QPrintDialog", "Duplicate values are not allowed", "同じ値は指定できません"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "Folder", "フォルダー"},
};

// Our own Japanese for the texts above, looked up before qtbase_ja.
class PrintDialogTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    // No catalogue is loaded into this object, so the base class would report it empty, and
    // installTranslator would then return false and send no LanguageChange event.
    bool isEmpty() const override { return false; }
    // A null QString means "not found" and lets Qt ask the next translator. "Off" in
    // QPrintSettingsOutput gives オフ, while "Off" in another context falls through.
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override {
        if (context == nullptr || sourceText == nullptr) return {};
        for (const Text& text : kMissingTexts)
            if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
                return QString::fromUtf8(text.japanese);
        return {};
    }
};

}  // namespace

bool InstallJapaneseTranslations(QCoreApplication& app) {
    // Dates and numbers in Qt's widgets follow the program's language too.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* translator = new QTranslator(&app);
    const bool loaded =
        translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // Installed last, asked first.
    QCoreApplication::installTranslator(new PrintDialogTranslator(&app));
    // Reports the catalogue only: on false the table above is installed all the same.
    return loaded;
}

void ReadJapaneseFormats() {
    struct Saved {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MONETARY"}) {
        const char* value = std::getenv(name);
        // The value is copied because setenv may invalidate the pointer from getenv, and set is
        // kept apart so that an empty variable is not mistaken for an absent one.
        saved.push_back({name, value != nullptr, value != nullptr ? value : ""});
        ::setenv(name, "ja_JP.UTF-8", 1);
    }
    QLocale::system();  // read now, while the environment says Japanese
    // With LC_ALL absent and LC_TIME "C" at the start, LC_ALL is removed again and LC_TIME returns
    // to "C".
    for (const Saved& each : saved) {
        if (each.set)
            ::setenv(each.name, each.value.c_str(), 1);
        else
            ::unsetenv(each.name);
    }
}

}  // namespace orvik::qt
