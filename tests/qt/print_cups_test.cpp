// The Qt printer through real CUPS queues: the tests start their own scheduler (PrivateCups: a
// private configuration folder and socket; the system's CUPS service, queues and jobs are left
// alone) with queues that write the PDF pages the CUPS filters make to files: default resolutions
// of 300 and 1200 dpi, and one with hardware margins of its own on each side (4 mm left, 7 mm top). A 7-transfer run
// printed through the program's Qt printer without a dialog must give, on every queue, each text's characters stepping
// as at 600 units per inch and its first glyph within 0.2 mm of its millimetre place (a queue's filters move glyphs by
// a little; the largest offsets from the PDF file output are printed). Where the scheduler cannot be started the tests
// say so in one line and are skipped (ctest shows them as skipped); in CI (CI=true) that is a failure, so there they
// really run.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "core/AppState.h"
#include "core/print/PrintFixture.h"
#include "core/print/PrintGeometry.h"
#include "core/print/PrintRun.h"
#include "core/transfer/BankCalendar.h"
#include "qt/adapters/QtDialogs.h"
#include "qt/print/QtPrinter.h"
#include "qt/startup/Translations.h"
#include "qt/widgets/StringGrid.h"
#include "support/qt/EachNewModal.h"
#include "support/qt/Named.h"
#include "support/qt/PdfText.h"
#include "support/qt/PrivateCups.h"
#include "ui/MainWindow.h"
#include "ui/Windows.h"

namespace orvik {
namespace {

using qt::QtPrinter;
using test::Named;

struct Queue {
    const char* name;
    int dpi;
    test::Margins margins;  // points
};
constexpr double kPt = 72 / 25.4;  // points a millimetre
// The margin queue has a margin of its own on each side, so that across and down cannot be mixed up.
const Queue kQueues[] = {
    {"orvik300", 300, {}}, {"orvik1200", 1200, {}}, {"orvikmargin", 300, {4 * kPt, 7 * kPt, 3 * kPt, 5 * kPt}}};

class CupsQueues : public testing::Test {
protected:
    static void SetUpTestSuite() {
        cups = new test::PrivateCups;
        bool ok = cups->Start();
        for (const Queue& q : kQueues) ok = ok && cups->AddQueue(q.name, test::PdfQueuePpd(q.dpi, q.margins));
        if (ok) {
            // libcups, and through it Qt, asks this scheduler only, with no settings of the user's.
            cups->UseFromThisProcess();
        } else {
            reason = new QString(cups->Error());
            std::printf("print_cups_test: no private CUPS scheduler, the queue tests are skipped: %s\n",
                        qPrintable(*reason));
            std::fflush(stdout);
        }
    }
    static void TearDownTestSuite() {
        delete cups;
        cups = nullptr;
        delete reason;
        reason = nullptr;
    }
    void SetUp() override {
        if (reason == nullptr) return;
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            FAIL() << "the queue tests must run in CI: " << reason->toStdString();
        GTEST_SKIP() << "no private CUPS scheduler: " << reason->toStdString();
    }

    // Prints the run to the queue and reads back the pages it wrote.
    test::PdfPages PrintToQueue(QtPrinter& printer, const char* queue) {
        cups->ClearOutput(queue);
        printer.SetPrinterName(QString::fromLatin1(queue));
        PrintTransferForms(state, printer);
        EXPECT_TRUE(cups->WaitForOutput(queue)) << cups->Error().toStdString();
        return test::ReadPdfWords(cups->OutputFile(queue));
    }

    static test::PrivateCups* cups;
    static QString* reason;
    AppState state;
    QTemporaryDir dir;
};

test::PrivateCups* CupsQueues::cups = nullptr;
QString* CupsQueues::reason = nullptr;

// The resolution the printer layer reports is the promised 600 units per inch across and down for
// every kind of destination, whatever the destination itself says (issue 15).
TEST_F(CupsQueues, EveryDestinationReportsSixHundredUnitsPerInch) {
    auto expect600 = [](QtPrinter& printer, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::LogPixelsX), 600);
        EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::LogPixelsY), 600);
        SetUpPrinter(printer);
        EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::LogPixelsX), 600);
        EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::LogPixelsY), 600);
    };
    {
        QtPrinter printer;  // the system's default printer: the first queue
        EXPECT_EQ(printer.Device().printerName(), QStringLiteral("orvik300"));
        expect600(printer, "default printer");
    }
    for (const Queue& q : kQueues) {
        QtPrinter printer;
        printer.SetPrinterName(q.name);
        expect600(printer, q.name);
        // The queue's own printable area is the canvas origin: its left and top margins (Qt keeps
        // them in whole points: 4 mm comes out as 92 units, 3.9 mm).
        EXPECT_NEAR(printer.GetDeviceCaps(DeviceCap::PhysicalOffsetX), q.margins.left / 72 * 600, 3) << q.name;
        EXPECT_NEAR(printer.GetDeviceCaps(DeviceCap::PhysicalOffsetY), q.margins.top / 72 * 600, 3) << q.name;
    }
    {
        QtPrinter printer;
        printer.SetPdfOutput(dir.filePath("file.pdf"));
        expect600(printer, "PDF file");
        EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::PhysicalOffsetX), 0);
        EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::PhysicalOffsetY), 0);
    }
}

TEST_F(CupsQueues, SevenTransfersLandAtTheirPlacesOnEveryQueue) {
    test::BuildRequest(state, 7);
    const auto expected = test::FormTexts(state, 600, 0, 0);
    QtPrinter pdfPrinter;
    pdfPrinter.SetPdfOutput(dir.filePath("file.pdf"));
    PrintTransferForms(state, pdfPrinter);
    const test::PdfPages file = test::ReadPdfWords(dir.filePath("file.pdf"));
    ASSERT_EQ(file.size(), 2u);
    test::ExpectTextsInPdf(file, expected, 600, 0.1);

    for (const Queue& q : kQueues) {
        SCOPED_TRACE(q.name);
        QtPrinter printer;
        const test::PdfPages pages = PrintToQueue(printer, q.name);
        ASSERT_EQ(pages.size(), 2u);
        test::ExpectTextsInPdf(pages, expected, 600, 0.2);
        // The largest offsets of a text's first glyph from where the PDF file has it.
        double dx = 0, dy = 0;
        int compared = 0;
        for (const test::FormText& e : expected) {
            const test::PdfWord* a = test::FindTextStart(pages, e, 600);
            const test::PdfWord* b = test::FindTextStart(file, e, 600);
            if (a == nullptr || b == nullptr) continue;
            if (std::abs(a->x0 - b->x0) > std::abs(dx)) dx = a->x0 - b->x0;
            if (std::abs(a->y0 - b->y0) > std::abs(dy)) dy = a->y0 - b->y0;
            ++compared;
        }
        std::printf(
            "queue %s (PPD %d dpi, margins left %.1f top %.1f mm): %d texts, largest offset from the PDF file "
            "%+.3f mm across, %+.3f mm down\n",
            q.name, q.dpi, q.margins.left / kPt, q.margins.top / kPt, compared, dx, dy);
        EXPECT_LE(std::abs(dx), 0.2);
        EXPECT_LE(std::abs(dy), 0.2);
    }
}

TEST_F(CupsQueues, APdfRunBeforeLeavesTheQueuesFormAlone) {
    test::BuildRequest(state, 7);
    const auto expected = test::FormTexts(state, 600, 0, 0);
    QtPrinter printer;
    printer.SetPdfOutput(dir.filePath("first.pdf"));
    PrintTransferForms(state, printer);
    EXPECT_EQ(printer.GetDeviceCaps(DeviceCap::LogPixelsX), 600);
    for (const char* queue : {"orvik1200", "orvikmargin"}) {
        SCOPED_TRACE(queue);
        const test::PdfPages pages = PrintToQueue(printer, queue);
        ASSERT_EQ(pages.size(), 2u);
        test::ExpectTextsInPdf(pages, expected, 600, 0.2);
    }
    // And a PDF file after a queue.
    printer.SetPdfOutput(dir.filePath("second.pdf"));
    PrintTransferForms(state, printer);
    test::ExpectTextsInPdf(test::ReadPdfWords(dir.filePath("second.pdf")), expected, 600, 0.1);
}

// The print dialog starts from the system's default printer, then from the last destination
// chosen: a PDF file with its name, or a queue.
TEST_F(CupsQueues, PrintDialogStartsFromTheLastDestination) {
    qt::QtDialogs dialogs("orvik");
    QString seenPrinter, seenFile;
    auto answer = [&](std::function<void(QComboBox*, QLineEdit*)> choose, bool accept) {
        QTimer::singleShot(0, [&, choose, accept] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(printers && file);
            seenPrinter = printers->currentText();
            seenFile = file->text();
            if (choose) choose(printers, file);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
    };
    const QString pdf = dir.filePath("chosen.pdf");
    answer(
        [&](QComboBox* printers, QLineEdit* file) {
            printers->setCurrentIndex(printers->count() - 1);  // Print to File (PDF)
            file->setText(pdf);
        },
        true);
    ASSERT_NE(dialogs.PrintDialog(), nullptr);
    EXPECT_EQ(seenPrinter, QStringLiteral("orvik300"));
    ASSERT_TRUE(dialogs.LastDestination().has_value());
    EXPECT_TRUE(dialogs.LastDestination()->toFile);
    EXPECT_EQ(dialogs.LastDestination()->fileName, pdf);

    // Enter again: the file, not the default printer.
    answer(nullptr, true);
    Printer* printer = dialogs.PrintDialog();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(seenFile, pdf);
    EXPECT_FALSE(QPrinterInfo::availablePrinterNames().contains(seenPrinter)) << seenPrinter.toStdString();
    EXPECT_EQ(dialogs.PrinterDevice().Device().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(dialogs.PrinterDevice().Device().outputFileName(), pdf);

    // A queue chosen; the next dialog starts there. Cancelling keeps the last choice.
    answer([](QComboBox* printers, QLineEdit*) { printers->setCurrentIndex(printers->findText("orvik1200")); }, true);
    ASSERT_NE(dialogs.PrintDialog(), nullptr);
    EXPECT_EQ(dialogs.PrinterDevice().Device().outputFormat(), QPrinter::NativeFormat);
    answer(nullptr, false);
    EXPECT_EQ(dialogs.PrintDialog(), nullptr);
    EXPECT_EQ(seenPrinter, QStringLiteral("orvik1200"));
    answer(nullptr, true);
    ASSERT_NE(dialogs.PrintDialog(), nullptr);
    EXPECT_EQ(seenPrinter, QStringLiteral("orvik1200"));
    EXPECT_EQ(dialogs.PrinterDevice().Device().printerName(), QStringLiteral("orvik1200"));
}

// The scheduler's unfinished jobs of a queue, as lpstat lists them (this process's CUPS_SERVER).
std::string ListedJobs(const char* queue) {
    std::string listed;
    if (FILE* lpstat = ::popen((std::string("lpstat -o ") + queue + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, lpstat) != nullptr) listed += buffer;
        ::pclose(lpstat);
    }
    return listed;
}

// Every box the program shows while a step runs, answering the record question "No" and any
// other box "OK"; the print dialog gets Enter.
struct SeenBox {
    QString text;
    QMessageBox::Icon icon;
};
std::vector<SeenBox> CtrlPEnter(MainWindow& form) {
    std::vector<SeenBox> seen;
    test::EachNewModal watcher([&](QWidget* top) {
        if (qobject_cast<QPrintDialog*>(top)) {
            QTest::keyClick(top, Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(top)) {
            seen.push_back({box->text(), box->icon()});
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("いいえ(&N)") || button->text() == QStringLiteral("OK"))
                    QTimer::singleShot(0, button, &QAbstractButton::click);
        }
    });
    watcher.Start();
    // The requests' 実行日 2024/04/01 is a Monday: seen from that day, printing asks nothing first.
    PinToday(std::chrono::year{2024} / std::chrono::April / 1);
    QTest::keyClick(Named<qt::StringGrid>(form, "StringGrid1"), Qt::Key_P, Qt::ControlModifier);
    PinToday(std::nullopt);
    return seen;
}

// A queue that refuses jobs gives an error box naming it with CUPS's reason, no record question
// and nothing written; a stopped queue keeps the job, and a queue whose jobs are held until
// released (its default job-hold-until) holds it: each says that the job waits, and then asks
// with a question that says the data was sent and waits. A held job cancelled while the program
// watches it is an error, with no question.
TEST_F(CupsQueues, WhatBecameOfTheJobDecidesTheRecordQuestion) {
    struct Case {
        const char* what;
        QString command;
        QStringList arguments;
        QString undo;
        QStringList undoArguments;
        bool cancelWhenListed;
        QMessageBox::Icon firstIcon;
        const char* firstText;  // what the first box says
        const char* question;   // the record question, or none
    };
    const char* const kWaits = "今回のデータはプリンタに送られ、印刷を待っています。このデータを保存しますか？";
    const QStringList holdAll = {"-p", "orvik300", "-o", "job-hold-until-default=indefinite"};
    const QStringList holdNone = {"-p", "orvik300", "-R", "job-hold-until-default"};
    const Case cases[] = {
        {"refused",
         "cupsreject",
         {"orvik300"},
         "cupsaccept",
         {"orvik300"},
         false,
         QMessageBox::Critical,
         "プリンタ「orvik300」に印刷できませんでした。\nプリンタがジョブを受け付けていません (受付停止中)",
         nullptr},
        {"stopped",
         "cupsdisable",
         {"orvik300"},
         "cupsenable",
         {"orvik300"},
         false,
         QMessageBox::Information,
         "プリンタ「orvik300」は停止しています。ジョブ ",
         kWaits},
        {"held", "lpadmin", holdAll, "lpadmin", holdNone, false, QMessageBox::Information,
         "プリンタ「orvik300」のジョブ ", kWaits},
        {"held, then cancelled", "lpadmin", holdAll, "lpadmin", holdNone, true, QMessageBox::Critical,
         "プリンタ「orvik300」に印刷できませんでした。\nジョブが取り消されました", nullptr},
    };
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QFile::copy(QStringLiteral(ORVIK_DATA_DIR "/orvik.ini"), dir.filePath("orvik.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cups->Run(c.command, c.arguments);
        ASSERT_TRUE(cups->Error().isEmpty()) << cups->Error().toStdString();
        // Cancels the job once the scheduler lists it, while the program still watches it.
        std::atomic<bool> done = false;
        std::thread canceller([&] {
            if (!c.cancelWhenListed) return;
            for (int i = 0; i < 200 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (!ListedJobs("orvik300").empty()) {
                    std::system("cancel -a orvik300");
                    return;
                }
            }
        });
        std::vector<SeenBox> seen;
        {
            qt::QtDialogs dialogs("orvik");
            Windows windows(state, dialogs);
            test::BuildRequest(state, 7);
            state.HolidaysFile = std::string(ORVIK_DATA_DIR) + "/holidays.txt";
            MainWindow& form = windows.Main();
            form.show();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            seen = CtrlPEnter(form);
        }
        done = true;
        canceller.join();
        cups->Run(QStringLiteral("cancel"), {"-a", "orvik300"});
        cups->Run(c.undo, c.undoArguments);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].icon, c.firstIcon);
        EXPECT_TRUE(seen[0].text.startsWith(QString::fromUtf8(c.firstText))) << seen[0].text.toStdString();
        ASSERT_EQ(seen.size(), c.question ? 2u : 1u);
        if (c.question) {
            EXPECT_EQ(seen[1].text, QString::fromUtf8(c.question));
        }
        // No record; the list's kept copy, written as the transfers were added.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"orvik-last.orl", "orvik.ini"}));
    }
    QDir::setCurrent(previous);
}

// The cups options Qt sends with the job, as name/value pairs.
QStringList CupsOptions(QPrinter& printer) {
    return printer.printEngine()->property(QPrintEngine::PrintEnginePropertyKey(0xfe00)).toStringList();
}
QString CupsOption(QPrinter& printer, const QString& name) {
    const QStringList options = CupsOptions(printer);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        if (options[i] == name) return options[i + 1];
    return QString();
}

// Whatever the dialog left (two pages a sheet, a page range, a page set of the odd or even pages,
// in its options or in the printer's job options), the job prints every form page, one on each
// sheet, at full size.
TEST_F(CupsQueues, TheFormsSettingsWinOverWhatTheDialogLeft) {
    struct Case {
        const char* option;
        const char* value;
    };
    const Case cases[] = {
        {"number-up", "2"}, {"page-ranges", "1-1"}, {"page-ranges", "2"}, {"page-set", "even"}, {"page-set", "odd"}};
    test::BuildRequest(state, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        QtPrinter printer;
        printer.SetPrinterName(QStringLiteral("orvik300"));
        QStringList options = CupsOptions(printer.Device());
        options << QString::fromLatin1(c.option) << QString::fromLatin1(c.value);
        printer.Device().printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00), options);
        printer.Device().setPrintRange(QPrinter::PageRange);
        printer.Device().setFromTo(2, 2);
        const test::PdfPages pages = PrintToQueue(printer, "orvik300");
        EXPECT_EQ(CupsOption(printer.Device(), QStringLiteral("number-up")), QStringLiteral("1"));
        EXPECT_EQ(CupsOption(printer.Device(), QStringLiteral("page-ranges")), QString());
        EXPECT_EQ(CupsOption(printer.Device(), QStringLiteral("page-set")), QString());
        EXPECT_EQ(printer.Device().printRange(), QPrinter::AllPages);
        EXPECT_EQ(printer.Device().fromPage(), 0);
        ASSERT_EQ(pages.size(), 2u);
        test::ExpectTextsInPdf(pages, test::FormTexts(state, 600, 0, 0), 600, 0.2);
    }
}

// Every text a widget tree shows: labels, buttons, group titles, tabs, combo entries, items.
void CollectTexts(QWidget* root, QStringList& texts) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    texts << root->windowTitle();
    for (QWidget* w : widgets) {
        if (w != root && !w->isVisibleTo(root)) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
        if (auto* group = qobject_cast<QGroupBox*>(w)) texts << group->title();
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (QAbstractItemModel* model = view->model()) {
                std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
                    for (int r = 0; r < model->rowCount(parent); ++r)
                        for (int col = 0; col < model->columnCount(parent); ++col) {
                            const QModelIndex index = model->index(r, col, parent);
                            texts << index.data().toString();
                            if (col == 0) walk(index);
                        }
                };
                walk(QModelIndex());
            }
        }
    }
}

// The print dialog offers only what the form allows: no page range or page set (their fields are
// there, disabled), one page per sheet in the
// printer's properties, and every text it shows is Japanese (the printer's own option names from
// its PPD, the printers' names and units aside).
TEST_F(CupsQueues, ThePrintDialogOffersOnlyWhatTheFormAllowsInJapanese) {
    qt::InstallJapaneseTranslations(*qApp);
    qt::QtDialogs dialogs("orvik");
    QStringList texts;
    bool pagesPerSheetLocked = false, sawProperties = false, rangeShown = true, rangeLocked = false;
    test::EachNewModal watcher([&](QWidget* top) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(top)) {
            CollectTexts(dialog, texts);
            // Before the options are opened, no range is shown at all.
            if (!rangeLocked) {
                rangeShown = false;
                for (QWidget* w : dialog->findChildren<QWidget*>())
                    if (w->isVisibleTo(dialog) && (w->objectName() == QStringLiteral("printRange") ||
                                                   w->objectName() == QStringLiteral("pageRangeLineEdit")))
                        rangeShown = true;
            }
            // The options shown: every field that would choose part of the request is there, and
            // disabled, with the whole request and every page chosen.
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text().startsWith(QStringLiteral("オプション"))) button->click();
            QApplication::processEvents();
            for (const char* name : {"printRange", "from", "to", "pagesRadioButton", "pagesLineEdit",
                                     "printCurrentPage", "printSelection", "pageSetCombo"}) {
                auto* field = dialog->findChild<QWidget*>(QLatin1String(name));
                ASSERT_NE(field, nullptr) << name;
                EXPECT_FALSE(field->isEnabled()) << name;
            }
            auto* all = dialog->findChild<QAbstractButton*>(QStringLiteral("printAll"));
            ASSERT_NE(all, nullptr);
            EXPECT_TRUE(all->isChecked());
            EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("pageSetCombo"))->currentIndex(), 0);
            rangeLocked = true;
            auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
            ASSERT_NE(properties, nullptr);
            QTimer::singleShot(0, properties, &QPushButton::click);
        } else if (top->inherits("QPrintPropertiesDialog")) {
            sawProperties = true;
            auto* tabs = top->findChild<QTabWidget*>();
            for (int i = 0; tabs != nullptr && i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                CollectTexts(top, texts);
            }
            auto* combo = top->findChild<QComboBox*>(QStringLiteral("pagesPerSheetCombo"));
            pagesPerSheetLocked = combo != nullptr && !combo->isEnabled() && combo->currentText().startsWith('1');
            QTimer::singleShot(0, top, [top] {
                static_cast<QDialog*>(top)->accept();
                QTimer::singleShot(50, [] {
                    if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) dialog->accept();
                });
            });
        }
    });
    watcher.Start();
    ASSERT_NE(dialogs.PrintDialog(), nullptr);
    watcher.Stop();
    EXPECT_TRUE(sawProperties);
    EXPECT_TRUE(pagesPerSheetLocked);
    EXPECT_FALSE(rangeShown);
    EXPECT_TRUE(rangeLocked);

    // Words that are not the program's to translate: queue names, the printer's own option texts
    // (its PPD, and "General", the group CUPS gives a PPD's options without one), unit symbols
    // (pc, DD, CC), "OK" as the program's own boxes have it.
    QStringList allowed = {"orvik", "orvikmargin", "PDF", "mm", "pt", "in", "pc", "DD", "CC", "OK", "General"};
    const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z]+"));
    for (auto it = word.globalMatch(test::PdfQueuePpd(300)); it.hasNext();) allowed << it.next().captured();
    QStringList english;
    for (const QString& text : texts) {
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const QString found = it.next().captured();
            if (!allowed.contains(found)) english << text;
        }
    }
    english.removeDuplicates();
    EXPECT_TRUE(english.isEmpty()) << english.join(QStringLiteral(" | ")).toStdString();
}

// From the running program: Ctrl+P, Enter prints to the default queue, and its pages match the PDF
// file output of the same request to within 0.2 mm per text.
TEST_F(CupsQueues, CtrlPEnterFromTheMainWindowMatchesThePdfFile) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QFile::copy(QStringLiteral(ORVIK_DATA_DIR "/orvik.ini"), dir.filePath("orvik.ini"));
    {
        qt::QtDialogs dialogs("orvik");
        Windows windows(state, dialogs);
        test::BuildRequest(state, 7);
        state.HolidaysFile = std::string(ORVIK_DATA_DIR) + "/holidays.txt";
        MainWindow& form = windows.Main();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

        cups->ClearOutput("orvik300");
        const std::vector<SeenBox> seen = CtrlPEnter(form);
        QStringList texts;
        for (const SeenBox& box : seen) texts << box.text;
        ASSERT_EQ(seen.size(), 1u) << texts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(seen[0].text, QStringLiteral("今回印刷したデータを保存しますか？"));
        ASSERT_TRUE(cups->WaitForOutput("orvik300")) << cups->Error().toStdString();
    }
    QDir::setCurrent(previous);

    QtPrinter pdfPrinter;
    pdfPrinter.SetPdfOutput(dir.filePath("file.pdf"));
    PrintTransferForms(state, pdfPrinter);
    const test::PdfPages file = test::ReadPdfWords(dir.filePath("file.pdf"));
    const test::PdfPages queue = test::ReadPdfWords(cups->OutputFile("orvik300"));
    ASSERT_EQ(queue.size(), 2u);
    const auto expected = test::FormTexts(state, 600, 0, 0);
    test::ExpectTextsInPdf(queue, expected, 600, 0.2);
    for (const test::FormText& e : expected) {
        const test::PdfWord* a = test::FindTextStart(queue, e, 600);
        const test::PdfWord* b = test::FindTextStart(file, e, 600);
        if (a == nullptr || b == nullptr) continue;
        EXPECT_NEAR(a->x0, b->x0, 0.2) << e.id;
        EXPECT_NEAR(a->y0, b->y0, 0.2) << e.id;
    }
}

}  // namespace
}  // namespace orvik
