/*
 * Loads the print library with dlopen, first by full path and then by name, and calls the factory
 * function found in it to make the printing object.
 */
#include "qt/adapters/PrintSide.h"

#include <dlfcn.h>

#include <QFile>
#include <string>

#include "platform/Errors.h"

namespace orvik::qt {

std::unique_ptr<PrintSide> LoadPrintSide(Dialogs& dialogs, const QString& folder, const char* name) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(kPrintLibrary);
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // Why it is not beside the program is what the message tells.
    const char* error = library == nullptr ? dlerror() : nullptr;
    // Copied at once, because the next dl call may overwrite the text dlerror returned.
    const std::string reason = error != nullptr ? error : "";
    if (library == nullptr) library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    void* make = library != nullptr ? dlsym(library, kMakePrintSide) : nullptr;
    if (make == nullptr) {
        error = dlerror();
        throw PrinterError("印刷に使うファイル " + path.toStdString() + " を読み込めません。\n" +
                           (library == nullptr || error == nullptr ? reason : std::string(error)) +
                           "\nプログラムを入れ直してください");
    }
    // The library handle is not kept, so nothing here unloads the library and the object's code
    // stays mapped.
    return std::unique_ptr<PrintSide>(reinterpret_cast<PrintSide* (*)(Dialogs&)>(make)(dialogs));
}

}  // namespace orvik::qt
