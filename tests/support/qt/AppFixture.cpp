/*
 * Builds the window set in a temporary working folder and drives it by synthetic events. The
 * constructor pins the date, changes the current folder and fills in the state's paths before it
 * creates the windows; the destructor undoes the process-wide changes. WhenModal and TypeText
 * stand in for the user, the first from inside a dialog's own event loop.
 */
#include "support/qt/AppFixture.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <filesystem>

#include "core/transfer/BankCalendar.h"
#include "qt/adapters/ShippedFiles.h"
#include "ui/MainWindow.h"
#include "ui/PayeeDialog.h"
#include "ui/RecipientMasterWindow.h"
#include "ui/SenderMasterDialog.h"
#include "ui/TransferEntryDialog.h"

namespace orvik::test {

AppFixture::AppFixture(bool withSettingsFile) {
    // The 実行日 questions compare with today: every window test sees the same Monday.
    PinToday(std::chrono::year{2026} / std::chrono::December / 14);
    previousFolder_ = std::filesystem::current_path().string();
    // The settings file is copied before the windows exist, so it is in place during their
    // creation.
    if (withSettingsFile) CopyDataFile("orvik.ini");
    std::filesystem::current_path(folder_.Path());

    // The working folder, as main hands it over.
    state.WorkingFolder = folder_.Path().string();
    // The shipped data files beside the test program, as beside the program.
    state.HolidaysFile = qt::ShippedFilePath("holidays.txt");
    state.ZenginCodesFile = qt::ShippedFilePath("zengin-code.txt");
    windows_ = std::make_unique<Windows>(state, dialogs);
    windows_->Main().show();
    QApplication::processEvents();

    // Events are kept before the records are cleared, and after processEvents, so work queued by
    // showing the main window counts as start-up too.
    startupEvents = dialogs.events;
    dialogs.messages.clear();
    dialogs.openRequests.clear();
    dialogs.saveRequests.clear();
    dialogs.helpRequests.clear();
    dialogs.events.clear();
    dialogs.printDialogs = 0;
    dialogs.beeps = 0;
}

AppFixture::~AppFixture() {
    // The windows were given references to state and dialogs, so they go first. The folder is left
    // before folder_, destroyed after this body, removes it.
    windows_.reset();
    PinToday(std::nullopt);
    std::error_code ignored;
    std::filesystem::current_path(previousFolder_, ignored);
}

std::string AppFixture::CopyDataFile(const std::string& name) {
    const std::filesystem::path target = folder_.Path() / name;
    std::filesystem::copy_file(std::filesystem::path(ORVIK_DATA_DIR) / name, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

void WhenModal(QWidget* window, std::function<void()> action, int timeoutMs) {
    auto* timer = new QTimer(window);  // goes with the window if the test ends first
    // Shared because the timer's handler outlives this function.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer, window, action = std::move(action), clock, timeoutMs] {
        const bool ready = window->isVisible() && QApplication::activeModalWidget() == window;
        if (!ready && clock->elapsed() < timeoutMs) return;
        timer->stop();
        // The running handler belongs to the timer's connection, so the timer is deleted later,
        // not here. It is stopped before the action, which may run an event loop itself.
        timer->deleteLater();
        if (ready) action();
    });
    timer->start();
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        // The character travels in the event's text, since the key code is unknown.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

}  // namespace orvik::test
