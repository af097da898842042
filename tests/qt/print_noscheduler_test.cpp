// Printing when CUPS cannot be reached. With no scheduler at all, one message before the print
// dialog says that no printer was found and that the form can be written to a PDF file; the PDF
// file then written is a real print (the record question follows). A scheduler that goes away after
// its queue was chosen gives an error naming the queue and the reason, and no record question.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "core/AppState.h"
#include "core/print/PrintFixture.h"
#include "core/print/PrintRun.h"
#include "core/transfer/BankCalendar.h"
#include "platform/Errors.h"
#include "qt/adapters/QtDialogs.h"
#include "qt/print/QtPrinter.h"
#include "support/qt/EachNewModal.h"
#include "support/qt/PdfText.h"
#include "support/qt/PrivateCups.h"

namespace orvik {
namespace {

// Points libcups, and Qt through it, at a scheduler socket; libcups keeps the server it found
// first, so it is told to look again.
void UseScheduler(const QString& socket) {
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    cupsSetServer(nullptr);
}

TEST(NoScheduler, OneMessageBeforeTheDialogThenThePdfFileIsAPrint) {
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toLocal8Bit());
    UseScheduler(dir.filePath(QStringLiteral("no-scheduler.sock")));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    AppState state;
    test::BuildRequest(state, 7);
    qt::QtDialogs dialogs("orvik");
    const QString pdf = dir.filePath(QStringLiteral("form.pdf"));

    struct Seen {
        QString what;
        QString text;
    };
    std::vector<Seen> seen;
    test::EachNewModal watcher([&](QWidget* top) {
        if (auto* dialog = qobject_cast<QPrintDialog*>(top)) {
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            seen.push_back({QStringLiteral("dialog"), file ? file->text() : QString()});
            if (file) file->setText(pdf);
            QTimer::singleShot(0, dialog, &QDialog::accept);
        } else if (auto* box = qobject_cast<QMessageBox*>(top)) {
            seen.push_back({QStringLiteral("box"), box->text()});
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("いいえ(&N)") || button->text() == QStringLiteral("OK"))
                    QTimer::singleShot(0, button, &QAbstractButton::click);
        }
    });
    watcher.Start();
    // The requests' 実行日 2024/04/01 is a Monday: seen from that day, printing asks nothing first.
    PinToday(std::chrono::year{2024} / std::chrono::April / 1);
    state.HolidaysFile = std::string(ORVIK_DATA_DIR) + "/holidays.txt";
    RunPrintJob(state, dialogs, nullptr);
    PinToday(std::nullopt);
    watcher.Stop();
    QDir::setCurrent(previous);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, QStringLiteral("box"));
    EXPECT_EQ(seen[0].text,
              QStringLiteral("プリンタが見つかりません。\n依頼書は PDF ファイルに書き出すことができます。"));
    EXPECT_EQ(seen[1].what, QStringLiteral("dialog"));
    EXPECT_EQ(seen[2].text, QStringLiteral("今回印刷したデータを保存しますか？"));
    const auto pages = test::ReadPdfWords(pdf);
    ASSERT_EQ(pages.size(), 2u);
    test::ExpectTextsInPdf(pages, test::FormTexts(state, 600, 0, 0), 600);
}

TEST(NoScheduler, ASchedulerGoneAfterItsQueueWasChosenIsAnError) {
    auto cups = std::make_unique<test::PrivateCups>();
    if (!cups->Start() || !cups->AddQueue(QStringLiteral("orvikgone"), test::PdfQueuePpd(300))) {
        if (qEnvironmentVariable("CI") == QStringLiteral("true")) FAIL() << cups->Error().toStdString();
        GTEST_SKIP() << "no private CUPS scheduler: " << cups->Error().toStdString();
    }
    cups->UseFromThisProcess();
    cupsSetServer(nullptr);
    AppState state;
    test::BuildRequest(state, 7);
    qt::QtPrinter printer;
    printer.SetPrinterName(QStringLiteral("orvikgone"));
    cups.reset();  // the scheduler stops
    try {
        PrintTransferForms(state, printer);
        ADD_FAILURE() << "no error";
    } catch (const PrinterError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "プリンタ「orvikgone」に印刷できませんでした。\n印刷サーバー (CUPS) に接続できません");
    }
}

}  // namespace
}  // namespace orvik
