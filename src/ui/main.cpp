// The program: one copy at a time, the five windows created once in order, the event loop until
// the main window closes. The transfer list is kept in the working folder after every change, and
// offered back at the next start.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/AppState.h"
#include "core/app/RunCommand.h"
#include "platform/Errors.h"
#include "platform/SingleInstance.h"
#include "qt/adapters/Fonts.h"
#include "qt/adapters/QtDialogs.h"
#include "qt/adapters/QtText.h"
#include "qt/adapters/ShippedFiles.h"
#include "qt/startup/FirstFrameReport.h"
#include "qt/startup/FrontRequest.h"
#include "qt/startup/Translations.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

namespace {

// Errors that escape an event handler end up here: shown in the error box, and the program goes on.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    orvik::Dialogs* dialogs = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            if (dialogs) dialogs->ErrorBox(error.what());
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // A second copy of this user asks the running one to show its main window, and ends.
    orvik::SingleInstance guard("EX_Mutex");
    if (guard.HeldElsewhere()) {
        orvik::qt::AskToFront(orvik::qt::FrontSocketPath(guard.LockPath()));
        return 0;
    }

    // Dates, sizes and numbers in Japanese in every dialog, whatever LANG says.
    orvik::qt::ReadJapaneseFormats();
    Application app(argc, argv);
    const std::string title = orvik::ProgramTitle(argc > 0 ? argv[0] : "orvik");
    QApplication::setApplicationName(orvik::qt::U(title));
    orvik::qt::InstallJapaneseTranslations(app);
    orvik::qt::MapDesignFaces();
    QApplication::setFont(orvik::qt::WindowFont(12));

    orvik::qt::QtDialogs dialogs(title);
    app.dialogs = &dialogs;
    // A lock that cannot be taken for another reason than a running copy stops nothing.
    if (guard.Failed()) dialogs.Warning(orvik::LockFailedMessage(guard));
    orvik::AppState state;
    // The folder the program runs in is its working folder.
    state.WorkingFolder = std::filesystem::current_path().string();
    // The data files shipped with the program.
    state.HolidaysFile = orvik::qt::ShippedFilePath("holidays.txt");
    state.ZenginCodesFile = orvik::qt::ShippedFilePath("zengin-code.txt");

    // Each window's start-up step runs while it is created, before the next window exists.
    std::unique_ptr<orvik::Windows> windows;
    // From here a second start brings this copy to the front (a box of the start-up, if one is up).
    orvik::qt::FrontRequests front([&windows] { orvik::qt::BringToFront(windows ? &windows->Main() : nullptr); });
    // Said once: without the socket a second start cannot bring this copy to the front.
    if (guard.Acquired() && !front.Listen(orvik::qt::FrontSocketPath(guard.LockPath())))
        dialogs.Warning(front.ListenFailedMessage());
    bool created = orvik::RunCommand(dialogs, [&] { windows = std::make_unique<orvik::Windows>(state, dialogs); });
    if (!created) return 1;

    const char* firstFrame = std::getenv("ORVIK_FIRST_FRAME");
    orvik::qt::FirstFrameReport report(windows->Main(), firstFrame);
    if (firstFrame) app.installEventFilter(&report);
    windows->Main().show();
    // Once the main window is up: the list kept from the last run is offered back.
    QTimer::singleShot(0, &windows->Main(), [&windows] { windows->Main().OfferRestore(); });
    const int result = app.exec();
    app.dialogs = nullptr;
    return result;
}
