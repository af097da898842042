#pragma once
// A whole program for window tests: the application state, the scripted dialogs and the five
// windows created in start-up order, in a fresh working folder holding a copy of the sample
// settings file (data/orvik.ini). The main window is shown; the others are hidden until a command
// shows them. Today is pinned to Monday 2026/12/14 for the 実行日 questions.
#include <gtest/gtest.h>
#include <QApplication>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "core/AppState.h"
#include "support/FakeDialogs.h"
#include "support/TempFolder.h"
#include "ui/Windows.h"

namespace orvik::test {

class AppFixture : public ::testing::Test {
protected:
    AppFixture() : AppFixture(true) {}
    // withSettingsFile false: the working folder has no orvik.ini when the windows are created.
    explicit AppFixture(bool withSettingsFile);
    ~AppFixture() override;

    MainWindow& Main() { return windows_->Main(); }
    SenderMasterDialog& SenderDialog() { return windows_->SenderDialog(); }
    RecipientMasterWindow& RecipientWindow() { return windows_->RecipientWindow(); }
    PayeeDialog& RegistrationDialog() { return windows_->RegistrationDialog(); }
    TransferEntryDialog& EntryDialog() { return windows_->EntryDialog(); }

    // The working folder (the current folder while the test runs).
    const TempFolder& Folder() const { return folder_; }
    // Copies a file of data/ (the shipped samples) into the working folder; returns its path there.
    std::string CopyDataFile(const std::string& name);

    AppState state;
    FakeDialogs dialogs;
    // What the windows' creation asked of the dialogs (the records above start empty).
    std::vector<std::string> startupEvents;

private:
    TempFolder folder_;
    std::string previousFolder_;
    std::unique_ptr<Windows> windows_;
};

// Runs `action` as soon as `window` is the modal window on top (from inside its exec()), e.g. to
// close it. Call before the command that runs exec(). Gives up after `timeoutMs`.
void WhenModal(QWidget* window, std::function<void()> action, int timeoutMs = 5000);

// Types a text into a widget, one key event per character (QTest::keyClicks cannot send
// non-ASCII text).
void TypeText(QWidget* widget, const QString& text);

}  // namespace orvik::test
