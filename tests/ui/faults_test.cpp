// Files that fail under the running program: a full disk or a refused write while the settings,
// a recipient master file or the printed-data record is written; a recipient master file that
// disappears after it was chosen; no settings file at start or when the sender dialog closes.
// Each shows its message in the error box, keeps the old file whole and leaves the program
// usable. Failures are injected at the file layer (the tests may run as root, which ignores file
// permissions).
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/Money.h"
#include "core/sender/SenderChecks.h"
#include "platform/Encoding.h"
#include "platform/FileIO.h"
#include "qt/widgets/DatePicker.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"
#include "qt/widgets/StringGrid.h"
#include "support/Entries.h"
#include "support/RecordingPrinter.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "ui/MainWindow.h"
#include "ui/RecipientMasterWindow.h"
#include "ui/SenderMasterDialog.h"

namespace orvik {
namespace {

using test::Named;
using test::ReadBytes;
using test::TypeText;
using test::WhenModal;
using test::WriteBytes;

struct WriteFault {
    const char* name;
    int error;
    const char* step;    // the step of the safe write that fails
    const char* reason;  // how the error box of any file starts
};

// The error box of a recipient master file or the record: the reason, the file, nothing saved.
std::string SaveFailedBox(const WriteFault& fault, const std::string& file) {
    return std::string(fault.reason) + "。\rファイル " + file + " は保存されていません.";
}

const WriteFault kWriteFaults[] = {
    {"DiskFull", ENOSPC, "write", "ディスクがいっぱいです"},
    {"WriteRefused", EACCES, "create", "ファイルへのアクセスが拒否されました"},
};

class Faults : public test::AppFixture {
protected:
    explicit Faults(bool withSettingsFile = true) : AppFixture(withSettingsFile) {
        Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
    }
    ~Faults() override { SetFileFaultHook(nullptr); }

    // Makes the given step fail for the file named `name` (the last part of the path) only.
    static void Inject(const WriteFault& fault, const std::string& name) {
        SetFileFaultHook([fault, name](std::string_view step, const std::string& path) {
            return step == fault.step && path.ends_with(name) ? fault.error : 0;
        });
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const MessageRequest& request : dialogs.messages) texts.push_back(request.text);
        return texts;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Named<qt::StringGrid>(Main(), "StringGrid1"), key, modifiers);
    }
};

class WriteFaults : public Faults, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaults, SettingsKeepTheFileAndTheDialogOpenWithTheEdits) {
    const WriteFault& fault = GetParam();
    const std::string old = ReadBytes("orvik.ini");
    std::vector<std::string> namesAfterFault;
    std::string diskAfterFault;
    QString editAfterFault;
    bool openAfterFault = false, closedAfterRetry = false;
    WhenModal(&SenderDialog(), [&] {
        Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit1")->selectAll();
        TypeText(Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit1"), QStringLiteral("新社名"));
        Inject(fault, "orvik.ini");
        SenderDialog().close();
        openAfterFault = SenderDialog().isVisible();
        editAfterFault = Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit1")->text();
        diskAfterFault = ReadBytes("orvik.ini");
        namesAfterFault = Folder().Names();
        // Closing again once the disk takes the file saves the edits and closes.
        SetFileFaultHook(nullptr);
        SenderDialog().close();
        closedAfterRetry = !SenderDialog().isVisible();
        if (!closedAfterRetry) SenderDialog().QDialog::reject();
    });
    Key(Qt::Key_F2);

    // The question before the edits are lost defaults to No: the dialog stays open with them.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"登録しますか？", "ファイル orvik.ini を作成できません.",
                                                 kLoseEditsQuestion, "登録しますか？"}));
    EXPECT_EQ(dialogs.messages.at(1).icon, MsgIcon::Stop);
    EXPECT_TRUE(openAfterFault);
    EXPECT_EQ(editAfterFault, QStringLiteral("新社名"));
    EXPECT_EQ(diskAfterFault, old);
    EXPECT_EQ(namesAfterFault, std::vector<std::string>{"orvik.ini"});
    EXPECT_TRUE(closedAfterRetry);
    EXPECT_EQ(ReadBytes("orvik.ini"), Sjis("新社名") + old.substr(old.find("\r\n")));
}

TEST_P(WriteFaults, RecipientMasterSaveKeepsTheOldFile) {
    const WriteFault& fault = GetParam();
    const std::string sample = CopyDataFile("sample.orv");
    dialogs.ChooseFileNext(sample);
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(state.MasterCount, 12);
    const std::string target = Folder().File("old.orv");
    WriteBytes(target, "old\r\n");

    Inject(fault, "old.orv");
    dialogs.ChooseFileNext(target);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Texts(), std::vector<std::string>{SaveFailedBox(fault, target)});
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Stop);
    EXPECT_EQ(ReadBytes(target), "old\r\n");
    EXPECT_EQ(Folder().Names(), (std::vector<std::string>{"old.orv", "orvik.ini", "sample.orv"}));
    EXPECT_EQ(state.MasterCount, 12);

    // The next save, proposed under the same name, writes the payees.
    SetFileFaultHook(nullptr);
    dialogs.ChooseFileNext(target);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.saveRequests.back().proposedName, target);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(ReadBytes(target), ReadBytes(sample));
}

TEST_P(WriteFaults, PrintedRecordKeepsTheOldRecord) {
    const WriteFault& fault = GetParam();
    Named<qt::DatePicker>(Main(), "DateTimePicker1")->setDate(QDate(2026, 12, 14));
    Named<qt::DatePicker>(Main(), "DateTimePicker2")->setDate(QDate(2026, 12, 14));  // a bank business day: no question
    state.RecipientMaster.SetRowCommaText(1, Sjis("甲商事,ｺｳ,中央,銀行,本店,普通,1"));
    state.MasterCount = 1;
    test::AppendTransfer(state, Sjis("甲商事"), 1000, 105, 1);
    test::RecordingPrinter printer;
    dialogs.SetPrinter(&printer);
    WriteBytes("261214.csv", "old\r\n");

    Inject(fault, "261214.csv");
    dialogs.AnswerNext(MsgAnswer::Yes);
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"今回印刷したデータを保存しますか？", SaveFailedBox(fault, "261214.csv")}));
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Stop);
    EXPECT_TRUE(printer.docEnded);
    EXPECT_EQ(ReadBytes("261214.csv"), "old\r\n");
    // No copy of the record left behind; the list's kept copy was written as the transfer was added.
    EXPECT_EQ(Folder().Names(), (std::vector<std::string>{"261214.csv", "orvik-last.orl", "orvik.ini"}));

    // The next run saves the record and keeps the earlier one beside it, with a word.
    SetFileFaultHook(nullptr);
    dialogs.AnswerNext(MsgAnswer::Yes);
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.messages.size(), 4u);
    EXPECT_EQ(dialogs.LastMessage().text,
              "同じ依頼日の前の記録は 261214-1.csv として残し、今回の記録を 261214.csv に保存しました。");
    EXPECT_EQ(ReadBytes("261214.csv"), Sjis("会社名,振込金額,手数料\r\n甲商事,\"\\1,000\",\\105\r\n"));
    EXPECT_EQ(ReadBytes("261214-1.csv"), "old\r\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaults, ::testing::ValuesIn(kWriteFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Faults, RecipientMasterFileGoneAfterTheDialogIsNotFound) {
    const std::string sample = CopyDataFile("sample.orv");
    // The file disappears between the file dialog and the open.
    SetFileFaultHook([sample](std::string_view step, const std::string& path) {
        if (step == "open" && path == sample) std::filesystem::remove(sample);
        return 0;
    });
    dialogs.ChooseFileNext(sample);
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"ファイルが見つかりません。\rファイル " + sample + " は読み込まれていません."});
    EXPECT_EQ(dialogs.LastMessage().icon, MsgIcon::Stop);
    EXPECT_EQ(state.MasterCount, 0);
    EXPECT_EQ(Named<qt::StatusBar>(RecipientWindow(), "StatusBar1")->PanelText(0), QString());

    SetFileFaultHook(nullptr);
    CopyDataFile("sample.orv");
    dialogs.ChooseFileNext(sample);
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(state.MasterCount, 12);
}

class StartWithoutSettings : public Faults {
protected:
    StartWithoutSettings() : Faults(false) {}
};

// With nothing edited there is nothing to lose: a close that cannot read the file shows the error
// and closes; once the file is back, the next close reads it.
TEST_F(StartWithoutSettings, OneErrorBoxThenTheProgramRunsAndTheDialogClosesAfterTheMessage) {
    EXPECT_EQ(startupEvents, std::vector<std::string>{"message:ファイル orvik.ini は開けません."});
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit1")->text(), QString());

    bool closedAfterFault = false;
    WhenModal(&SenderDialog(), [&] {
        SenderDialog().close();
        closedAfterFault = !SenderDialog().isVisible();
        if (!closedAfterFault) SenderDialog().QDialog::reject();
    });
    Key(Qt::Key_F2);
    EXPECT_EQ(Texts(), std::vector<std::string>{"ファイル orvik.ini は開けません."});
    EXPECT_TRUE(closedAfterFault);

    QString companyAfterReload;
    bool closedAfterReload = false;
    WhenModal(&SenderDialog(), [&] {
        CopyDataFile("orvik.ini");
        SenderDialog().close();
        closedAfterReload = !SenderDialog().isVisible();
        companyAfterReload = Named<qt::LabeledEdit>(SenderDialog(), "LabeledEdit1")->text();
        if (!closedAfterReload) SenderDialog().QDialog::reject();
    });
    Named<QAction>(Main(), "N4")->trigger();
    EXPECT_EQ(Texts(), std::vector<std::string>{"ファイル orvik.ini は開けません."});
    EXPECT_TRUE(closedAfterReload);
    EXPECT_EQ(companyAfterReload, QStringLiteral("株式会社青葉工業"));
}

}  // namespace
}  // namespace orvik
