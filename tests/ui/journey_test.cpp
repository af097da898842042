// One whole request through the real windows, as a user makes it: open the shipped sample payees
// with Ctrl+O, add transfers with every bearer and destination class by double-clicks and typed
// amounts, delete one, print to a real PDF file through the Qt printer and keep the record, then
// save the payees under a new name. Only the file and print dialogs are scripted; every message
// box is a real one, answered by clicking its button.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/print/FormLayout.h"
#include "core/transfer/BankCalendar.h"
#include "core/transfer/Fees.h"
#include "platform/Encoding.h"
#include "qt/adapters/QtDialogs.h"
#include "qt/print/QtPrinter.h"
#include "qt/widgets/DatePicker.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/StatusBar.h"
#include "qt/widgets/StringGrid.h"
#include "support/TempFolder.h"
#include "support/qt/AppFixture.h"
#include "support/qt/Named.h"
#include "support/qt/PdfText.h"
#include "ui/MainWindow.h"
#include "ui/PayeeDialog.h"
#include "ui/RecipientMasterWindow.h"
#include "ui/SenderMasterDialog.h"
#include "ui/TransferEntryDialog.h"
#include "ui/Windows.h"

namespace orvik {
namespace {

using test::Named;
using test::ReadBytes;
using test::TypeText;
using test::WhenModal;

// The program's dialogs with real message boxes; the file dialogs answer the names queued, the
// print dialog answers the real Qt printer set to write a PDF file.
class ScriptedFileDialogs : public qt::QtDialogs {
public:
    ScriptedFileDialogs() : QtDialogs("orvik") {}

    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return Next();
    }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return Next();
    }
    Printer* PrintDialog() override {
        ++printDialogs;
        PrinterDevice().SetPdfOutput(pdfFile);
        return &PrinterDevice();
    }

    std::deque<std::string> fileNames;
    QString pdfFile;
    std::vector<FileDialogRequest> openRequests, saveRequests;
    int printDialogs = 0;

private:
    std::optional<std::string> Next() {
        if (fileNames.empty()) return std::nullopt;
        std::string name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};

// Answers message boxes as a user does: waits for a box on top, reads it and clicks the button
// with the caption scripted for its text. A box nobody expected fails the test and is closed
// with its first button.
class BoxAnswerer {
public:
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon;
    };

    BoxAnswerer() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    void Expect(const QString& text, const QString& button) { script_.push_back({text, button}); }
    bool Done() const { return script_.empty(); }

    std::vector<Seen> seen;

private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool()) return;
        box->setProperty("answered", true);
        seen.push_back({box->windowTitle(), box->text(), box->icon()});
        QAbstractButton* target = nullptr;
        if (!script_.empty() && script_.front().first == box->text()) {
            for (QAbstractButton* button : box->buttons())
                if (button->text() == script_.front().second) target = button;
            script_.pop_front();
        }
        if (!target) {
            ADD_FAILURE() << "unexpected box: " << box->text().toStdString();
            target = box->buttons().value(0);
        }
        if (target) QTest::mouseClick(target, Qt::LeftButton);
    }

    QTimer timer_;
    std::deque<std::pair<QString, QString>> script_;
};

// The five windows in start-up order, in a fresh working folder holding the shipped settings file
// and sample payees.
class Journey : public ::testing::Test {
protected:
    Journey() {
        // The 実行日 12/18 is a bank business day seen from this Monday: printing asks nothing.
        PinToday(std::chrono::year{2026} / std::chrono::December / 14);
        EXPECT_TRUE(folder.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(folder.path());
        for (const char* name : {"orvik.ini", "sample.orv"})
            EXPECT_TRUE(QFile::copy(QDir(ORVIK_DATA_DIR).filePath(name), name));

        state.HolidaysFile = std::string(ORVIK_DATA_DIR) + "/holidays.txt";
        windows_ = std::make_unique<Windows>(state, dialogs);
        windows_->Main().show();
        windows_->Main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&windows_->Main()));
    }
    ~Journey() override {
        windows_.reset();
        PinToday(std::nullopt);
        QDir::setCurrent(previous_);
    }

    std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }
    // Menu shortcuts reach only the active window. The offscreen platform gives the activation
    // back to no window after a message box closes, as a window manager would: do it here.
    void Activate(QWidget& window) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QTemporaryDir folder;
    AppState state;
    ScriptedFileDialogs dialogs;
    BoxAnswerer boxes;
    std::unique_ptr<Windows> windows_;

private:
    QString previous_;
};

// A payee picked in the recipient master window, the amount typed and the bearer chosen, with what
// the entry dialog shows. The sender banks at みなと銀行 本店 (row 1 too; row 2 at another
// branch); fees 105/315 (own branch), 315/525 (other branch), 420/630 (other institution) below
// and from 30,000 yen.
struct Pick {
    int row;
    const char* amount;
    FeeBearer bearer;
    const char* destination;
    const char* typed;  // the amount box after Enter
    const char* net;
    const char* fee;
};
const Pick kPicks[] = {
    {1, "50000", PayeeBears, "自店宛", "\\50,000", "\\49,685", "\\315"},
    {2, "20000", RequesterBears, "他店宛", "\\20,000", "\\20,000", "\\315"},
    {3, "100000", NoFee, "他行宛", "\\100,000", "\\100,000", "\\0"},  // deleted again below
    {4, "10000", PayeeBears, "他行宛", "\\10,000", "\\9,580", "\\420"},
    {5, "35000", RequesterBears, "他行宛", "\\35,000", "\\35,000", "\\630"},
    {6, "30200", PayeeBears, "他行宛", "\\30,200", "\\29,780", "\\420"},
    {7, "1234567", RequesterBears, "他行宛", "\\1,234,567", "\\1,234,567", "\\630"},
    {12, "85000", NoFee, "他行宛", "\\85,000", "\\85,000", "\\0"},
};

// The settings file is read once, at start, and the grid titles are written then; the sender
// dialog, created when first opened, shows what was read at start, not the file as it is now.
TEST_F(Journey, StartUpReadsTheSettingsOnceAndTheDialogsShowWhatWasRead) {
    EXPECT_EQ(state.Sender.Field(SenderCompanyName), Sjis("株式会社青葉工業"));
    EXPECT_EQ(state.RecipientMaster.RowCommaText(0),
              Sjis("会社名,フリガナ,振込先行名,行種類,支店名,口座種類,口座番号"));

    test::WriteBytes(Path("orvik.ini"), Sjis("別の会社\r\n"));

    SenderMasterDialog& sender = windows_->SenderDialog();
    EXPECT_EQ(Named<qt::LabeledEdit>(sender, "LabeledEdit1")->text(), QStringLiteral("株式会社青葉工業"));
    EXPECT_EQ(state.Sender.Field(SenderCompanyName), Sjis("株式会社青葉工業"));
    EXPECT_EQ(&windows_->SenderDialog(), &sender);
    EXPECT_EQ(Named<qt::StringGrid>(windows_->RecipientWindow(), "StringGrid1")
                  ->model()
                  ->headerData(0, Qt::Horizontal)
                  .toString(),
              QStringLiteral("会社名"));
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(Journey, OpenAddDeletePrintKeepTheRecordAndSave) {
    MainWindow& main = windows_->Main();
    RecipientMasterWindow& master = windows_->RecipientWindow();
    TransferEntryDialog& entry = windows_->EntryDialog();
    Named<qt::DatePicker>(main, "DateTimePicker1")->setDate(QDate(2026, 12, 14));
    Named<qt::DatePicker>(main, "DateTimePicker2")->setDate(QDate(2026, 12, 18));

    // File, Open.
    const std::string sample = Path("sample.orv");
    dialogs.fileNames.push_back(sample);
    QTest::keyClick(Named<qt::StringGrid>(main, "StringGrid1"), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(state.MasterCount, 12);

    // The add button by Enter; in the recipient master window one double-click per payee, the
    // amount typed, Enter to compute, Enter to add.
    struct Shown {
        QString destination, amount, net, fee, count;
    };
    std::vector<Shown> shown;
    bool masterShown = false;
    WhenModal(&master, [&] {
        masterShown = true;
        for (const Pick& pick : kPicks) {
            Shown s;
            WhenModal(&entry, [&] {
                s.destination = Named<qt::StatusBar>(entry, "StatusBar1")->PanelText(2);
                Named<QComboBox>(entry, "ComboBox1")->setCurrentIndex(pick.bearer);
                TypeText(Named<qt::LabeledEdit>(entry, "LabeledEdit2"), QString::fromLatin1(pick.amount));
                QTest::keyClick(Named<qt::LabeledEdit>(entry, "LabeledEdit2"), Qt::Key_Return);
                s.amount = Named<qt::LabeledEdit>(entry, "LabeledEdit2")->text();
                s.net = Named<qt::LabeledEdit>(entry, "LabeledEdit3")->text();
                s.fee = Named<qt::LabeledEdit>(entry, "LabeledEdit4")->text();
                EXPECT_EQ(entry.focusWidget(), Named<QPushButton>(entry, "Button1"));
                QTest::keyClick(entry.focusWidget(), Qt::Key_Return);
                if (entry.isVisible()) {
                    ADD_FAILURE() << "the entry dialog stayed open";
                    entry.reject();
                }
            });
            QTest::mouseDClick(Named<qt::StringGrid>(master, "StringGrid1")->viewport(), Qt::LeftButton, {},
                               Named<qt::StringGrid>(master, "StringGrid1")->CellCentre(0, pick.row));
            s.count = Named<qt::StatusBar>(main, "StatusBar1")->PanelText(2);
            shown.push_back(s);
        }
        master.close();
    });
    QTest::keyClick(Named<qt::StringGrid>(main, "StringGrid1"), Qt::Key_Return);
    ASSERT_TRUE(masterShown);
    ASSERT_EQ(shown.size(), std::size(kPicks));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(kPicks[i].row);
        EXPECT_EQ(shown[i].destination, QString::fromUtf8(kPicks[i].destination));
        EXPECT_EQ(shown[i].amount, QString::fromLatin1(kPicks[i].typed));
        EXPECT_EQ(shown[i].net, QString::fromLatin1(kPicks[i].net));
        EXPECT_EQ(shown[i].fee, QString::fromLatin1(kPicks[i].fee));
        EXPECT_EQ(shown[i].count, QStringLiteral("振込数=%1").arg(i + 1));
    }
    EXPECT_FALSE(master.isVisible());
    EXPECT_FALSE(Named<QCheckBox>(master, "CheckBox1")->isChecked());

    // Delete the third entry by a double-click and Yes.
    boxes.Expect(QStringLiteral("青空印刷株式会社 を削除しますか？"), QStringLiteral("はい(&Y)"));
    QTest::mouseDClick(Named<qt::StringGrid>(main, "StringGrid1")->viewport(), Qt::LeftButton, {},
                       Named<qt::StringGrid>(main, "StringGrid1")->CellCentre(0, 3));
    EXPECT_EQ(state.Transfers.Count(), 7);
    EXPECT_EQ(Named<qt::LabeledEdit>(main, "LabeledEdit1")->text(), QStringLiteral("\\1,466,342"));
    EXPECT_EQ(Named<qt::StatusBar>(main, "StatusBar1")->PanelText(2), QStringLiteral("振込数=7"));

    // File, Print to a PDF file, and keep the record.
    dialogs.pdfFile = folder.filePath("request.pdf");
    boxes.Expect(QStringLiteral("今回印刷したデータを保存しますか？"), QStringLiteral("はい(&Y)"));
    Activate(main);
    QTest::keyClick(Named<qt::StringGrid>(main, "StringGrid1"), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_TRUE(boxes.Done());
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[0].title, QStringLiteral("警告"));
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.seen[1].title, QStringLiteral("情報"));
    EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Information);

    EXPECT_EQ(ReadBytes(Path("261214.csv")), Sjis("会社名,振込金額,手数料\r\n"
                                                  "山田商事株式会社,\"\\49,685\",\\315\r\n"
                                                  "港北運送有限会社,\"\\20,000\",\\315\r\n"
                                                  "株式会社丸三工務店,\"\\9,580\",\\420\r\n"
                                                  "さくら食品有限会社,\"\\35,000\",\\630\r\n"
                                                  "みどり農園,\"\\29,780\",\\420\r\n"
                                                  "有限会社中村電機,\"\\1,234,567\",\\630\r\n"
                                                  "佐藤　花子,\"\\85,000\",\\0\r\n"));

    // Two pages, every text at its place; page 1 carries the totals of all seven transfers.
    const int dpi = dialogs.PrinterDevice().GetDeviceCaps(DeviceCap::LogPixelsY);
    const test::PdfPages pages = test::ReadPdfWords(dialogs.pdfFile);
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<test::FormText> texts = test::FormTexts(state, dpi, 0, 0);
    ASSERT_EQ(texts.size(), 8u + 6 * 9 + 5 + 3 + 8 + 9 + 5);
    auto drawn = [&](int page, const char* id) {
        for (const test::FormText& text : texts)
            if (text.page == page && text.id == id) return text.drawn.text;
        return std::string("(none)");
    };
    EXPECT_EQ(drawn(0, "G1"), "7");
    EXPECT_EQ(drawn(0, "G2"), PadLeft(1463612, 10));
    EXPECT_EQ(drawn(0, "G3"), PadLeft(2730, 6));
    EXPECT_EQ(drawn(0, "F3"), "6");
    EXPECT_EQ(drawn(1, "F3"), "1");
    EXPECT_EQ(drawn(1, "R8"), Sjis("佐藤　花子"));
    EXPECT_EQ(drawn(1, "H7"), "081214");  // 2026 with the sample's year offset -18
    test::ExpectTextsInPdf(pages, texts, dpi);
    // The line of the list totals as the PDF reads it: count, amounts and fees of all seven.
    auto line = [&](std::size_t page, double yMm) {
        std::vector<const test::PdfWord*> words;
        for (const test::PdfWord& word : pages[page])
            if (std::abs(word.y0 - yMm) < 0.5) words.push_back(&word);
        std::sort(words.begin(), words.end(), [](auto* a, auto* b) { return a->x0 < b->x0; });
        std::string text;
        for (const test::PdfWord* word : words) text += word->text;
        return text;
    };
    EXPECT_EQ(line(0, 276),
              "7"
              "1463612"
              "2730");
    EXPECT_EQ(line(1, 276), "");

    // File, Save under a new name: the same bytes as the file opened.
    ASSERT_TRUE(dialogs.saveRequests.empty());
    dialogs.fileNames.push_back(Path("copy.orv"));
    Activate(main);
    QTest::keyClick(Named<qt::StringGrid>(main, "StringGrid1"), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].proposedName, sample);
    EXPECT_EQ(ReadBytes(Path("copy.orv")), ReadBytes(sample));
    EXPECT_EQ(boxes.seen.size(), 2u);
}

}  // namespace
}  // namespace orvik
