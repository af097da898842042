// The program itself: a second start ends at once and silently while the first copy runs, the
// first copy answers the request to come to the front, and a first copy killed outright leaves the
// next start free.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "platform/SingleInstance.h"
#include "qt/startup/FrontRequest.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/orvik");
        if (!QFileInfo(program_).isExecutable()) GTEST_SKIP() << "no program at " << program_.toStdString();
    }

    // Starts a copy with its own runtime folder (where the lock lives) and working folder.
    void Start(QProcess& process) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime_.Path().string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(work_.Path().string()));
        process.start(program_, {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Waits until some copy holds the lock.
    bool LockHeld() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            if (SingleInstance("EX_Mutex", runtime_.Path().string()).HeldElsewhere()) return true;
            QThread::msleep(20);
        }
        return false;
    }

    static void Kill(QProcess& process) {
        process.kill();
        process.waitForFinished(10000);
    }

    QString program_;
    test::TempFolder runtime_;
    test::TempFolder work_;
};

TEST_F(ProgramStart, ASecondCopyEndsSilentlyAndAKilledCopyFreesTheLock) {
    QProcess first;
    Start(first);
    ASSERT_TRUE(LockHeld());

    QProcess second;
    Start(second);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput().toStdString(), "");
    EXPECT_EQ(second.readAllStandardError().toStdString(), "");
    EXPECT_EQ(first.state(), QProcess::Running);

    // The running copy listens beside its lock once its windows are made, and answers.
    const QString socket = qt::FrontSocketPath(runtime_.File("EX_Mutex"));
    QElapsedTimer clock;
    clock.start();
    bool answered = false;
    while (!answered && clock.elapsed() < 20000) {
        answered = qt::AskToFront(socket, 500);
        if (!answered) QThread::msleep(50);
    }
    EXPECT_TRUE(answered);

    Kill(first);  // SIGKILL: no clean-up of any kind
    EXPECT_FALSE(SingleInstance("EX_Mutex", runtime_.Path().string()).HeldElsewhere());
    QProcess third;
    Start(third);
    EXPECT_TRUE(LockHeld());
    EXPECT_EQ(third.state(), QProcess::Running);
    Kill(third);
}

}  // namespace
}  // namespace orvik
