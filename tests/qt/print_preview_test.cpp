// Print preview through the program's Qt dialogs: the preview shows exactly the pages Print sends
// to the current destination (the same draw calls as the PDF file of the same run: same
// resolution, places, fonts, all pages); closed, it prints and writes nothing; printed from, it
// goes through the print dialog (starting from the last destination) and the record question.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>

#include "core/AppState.h"
#include "core/print/PrintFixture.h"
#include "core/print/PrintRun.h"
#include "core/transfer/BankCalendar.h"
#include "qt/adapters/QtDialogs.h"
#include "qt/print/QtPrinter.h"
#include "support/qt/PdfText.h"

namespace orvik {
namespace {

using qt::PaintedPage;
using qt::QtPrinter;

class TestDialogs : public qt::QtDialogs {
public:
    TestDialogs() : QtDialogs("orvik") {}
    using QtDialogs::Remember;
};

// Acts on the modal windows as they come up, one step each, from inside their exec(); a step
// answers false when the window on top is not yet its own.
class ModalScript {
public:
    explicit ModalScript(std::deque<std::function<bool(QWidget*)>> steps) : steps_(std::move(steps)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* top = QApplication::activeModalWidget();
            if (top == nullptr || top == last_ || steps_.empty() || !top->isVisible()) return;
            if (steps_.front()(top)) {
                last_ = top;
                steps_.pop_front();
            }
        });
        timer_.start();
    }
    bool Done() const { return steps_.empty(); }

private:
    std::deque<std::function<bool(QWidget*)>> steps_;
    QTimer timer_;
    QWidget* last_ = nullptr;
};

// A script step: in the preview window, presses its Print button.
bool PressPrintInThePreview(QWidget* top) {
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(top);
    if (dialog == nullptr) return false;
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog->findChildren<QAction*>())
        if (action->text() == print) QTimer::singleShot(0, action, &QAction::trigger);
    return true;
}

void ExpectSamePages(const std::vector<PaintedPage>& a, const std::vector<PaintedPage>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t p = 0; p < a.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(a[p].resolution, b[p].resolution);
        EXPECT_EQ(a[p].paperRect, b[p].paperRect);
        ASSERT_EQ(a[p].glyphs.size(), b[p].glyphs.size());
        for (std::size_t i = 0; i < a[p].glyphs.size(); ++i) {
            EXPECT_EQ(a[p].glyphs[i].glyph, b[p].glyphs[i].glyph);
            EXPECT_EQ(a[p].glyphs[i].family, b[p].glyphs[i].family);
            EXPECT_EQ(a[p].glyphs[i].pixelSize, b[p].glyphs[i].pixelSize);
            EXPECT_EQ(a[p].glyphs[i].transform, b[p].glyphs[i].transform) << a[p].glyphs[i].glyph.toStdString();
        }
        EXPECT_EQ(a[p].lines, b[p].lines);
    }
}

class Preview : public testing::Test {
protected:
    Preview() {
        // The requests' 実行日 2024/04/01 is a Monday: seen from that day, printing asks nothing first.
        PinToday(std::chrono::year{2024} / std::chrono::April / 1);
        test::BuildRequest(state, 7);
        state.HolidaysFile = std::string(ORVIK_DATA_DIR) + "/holidays.txt";
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());  // the record, if any, would be written here
        pdf = dir.filePath("chosen.pdf");
        QtPrinter chosen;
        chosen.SetPdfOutput(pdf);
        dialogs.Remember(chosen);  // the last destination: this PDF file
    }
    ~Preview() override {
        PinToday(std::nullopt);
        QDir::setCurrent(previous);
    }

    // The pages of the same run printed into a PDF file.
    std::vector<PaintedPage> PdfRun(const QString& path) {
        QtPrinter printer;
        printer.SetPdfOutput(path);
        PrintTransferForms(state, printer);
        return printer.Painted();
    }

    QTemporaryDir dir;
    QString previous, pdf;
    AppState state;
    TestDialogs dialogs;
};

TEST_F(Preview, ShowsThePagesOfThePdfRunAndClosedWritesNothing) {
    int shownPages = 0;
    std::vector<PaintedPage> shown;
    ModalScript script({[&](QWidget* top) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(top);
        if (dialog == nullptr) return false;
        auto* widget = dialog->findChild<QPrintPreviewWidget*>();
        shownPages = widget ? widget->pageCount() : -1;
        shown = dialogs.PrinterDevice().Painted();
        if (qEnvironmentVariableIsSet("ORVIK_SHOT_DIR")) {
            widget->setZoomMode(QPrintPreviewWidget::FitToWidth);
            dialog->grab().save(qEnvironmentVariable("ORVIK_SHOT_DIR") + "/preview.png");
        }
        dialog->reject();
        return true;
    }});
    RunPrintPreview(state, dialogs, nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(shownPages, 2);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].resolution, 600);
    ExpectSamePages(shown, PdfRun(dir.filePath("same.pdf")));
}

TEST_F(Preview, PrintedFromThePreviewGoesToTheLastDestinationAndAsksAboutTheRecord) {
    QString dialogFile;
    QString question;
    ModalScript script({
        PressPrintInThePreview,
        [&](QWidget* top) {
            auto* dialog = qobject_cast<QPrintDialog*>(top);
            if (dialog == nullptr) return false;
            dialogFile = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
            dialog->accept();
            return true;
        },
        [&](QWidget* top) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box == nullptr) return false;
            question = box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("いいえ(&N)")) button->click();
            return true;
        },
    });
    RunPrintPreview(state, dialogs, nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(dialogFile, pdf);
    EXPECT_EQ(question, QStringLiteral("今回印刷したデータを保存しますか？"));
    ASSERT_TRUE(QFile::exists(pdf));
    const auto pages = test::ReadPdfWords(pdf);
    ASSERT_EQ(pages.size(), 2u);
    test::ExpectTextsInPdf(pages, test::FormTexts(state, 600, 0, 0), 600);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"chosen.pdf"});
}

// The preview's own print button asks about a 実行日 no bank works before the print dialog, over
// the preview: answered No, nothing is printed and the preview stays open.
TEST_F(Preview, ItsPrintButtonAsksAboutASundayExecutionDateFirst) {
    state.ExecutionDate = std::chrono::year{2024} / std::chrono::April / 7;  // a Sunday
    QString question;
    bool previewStayed = false;
    ModalScript script({
        PressPrintInThePreview,
        [&](QWidget* top) {
            // The print dialog before any question: the fault this test is about.
            if (auto* dialog = qobject_cast<QPrintDialog*>(top)) {
                QTimer::singleShot(0, dialog, &QDialog::reject);
                return true;
            }
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box == nullptr) return false;
            question = box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("いいえ(&N)"))
                    QTimer::singleShot(0, button, &QAbstractButton::click);
            return true;
        },
        [&](QWidget* top) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(top);
            if (dialog == nullptr) return false;
            previewStayed = true;
            dialog->reject();
            return true;
        },
    });
    RunPrintPreview(state, dialogs, nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(question, QStringLiteral("実行日 2024/04/07（日） は銀行の休業日（日曜日）です。次の銀行営業日は "
                                       "2024/04/08（月） です。このまま続けますか？"));
    EXPECT_TRUE(previewStayed);
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace orvik

namespace orvik {
namespace {

// The preview opens inside the screen's available area, zoomed to the sheet's width, and its
// title says that the form's own printed lines are not printed.
TEST_F(Preview, FitsTheScreenAtTheSheetsWidthAndSaysTheLinesAreNotPrinted) {
    QStringList offered;
    QRect frame, area;
    QString title;
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
    ModalScript script({[&](QWidget* top) {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(top);
        if (dialog == nullptr) return false;
        frame = dialog->frameGeometry();
        area = dialog->screen()->availableGeometry();
        title = dialog->windowTitle();
        zoom = dialog->findChild<QPrintPreviewWidget*>()->zoomMode();
        for (QAction* action : dialog->findChildren<QAction*>())
            if (action->isVisible()) offered << action->text();
        dialog->reject();
        return true;
    }});
    RunPrintPreview(state, dialogs, nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(area.contains(frame)) << frame.width() << "x" << frame.height() << " in " << area.width() << "x"
                                      << area.height();
    EXPECT_EQ(zoom, QPrintPreviewWidget::FitToWidth);
    EXPECT_TRUE(title.contains(QStringLiteral("専用用紙の罫線は印刷されません"))) << title.toStdString();
    // Upright only: no landscape, no page set-up; the rest of Qt's tools are there.
    EXPECT_TRUE(offered.contains(QCoreApplication::translate("QPrintPreviewDialog", "Portrait")));
    EXPECT_TRUE(offered.contains(QCoreApplication::translate("QPrintPreviewDialog", "Print")));
    EXPECT_FALSE(offered.contains(QCoreApplication::translate("QPrintPreviewDialog", "Landscape")));
    EXPECT_FALSE(offered.contains(QCoreApplication::translate("QPrintPreviewDialog", "Page setup")));
}

// Printed from the preview to another file, that file is the destination the next print starts
// from.
TEST_F(Preview, PrintedFromThePreviewToAnotherFileIsTheNextDestination) {
    const QString other = dir.filePath("other.pdf");
    ModalScript script({
        PressPrintInThePreview,
        [&](QWidget* top) {
            auto* dialog = qobject_cast<QPrintDialog*>(top);
            if (dialog == nullptr) return false;
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(other);
            dialog->accept();
            return true;
        },
        [&](QWidget* top) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box == nullptr) return false;
            for (QAbstractButton* button : box->buttons())
                if (button->text() == QStringLiteral("いいえ(&N)")) button->click();
            return true;
        },
    });
    RunPrintPreview(state, dialogs, nullptr);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(QFile::exists(other));
    ASSERT_TRUE(dialogs.LastDestination().has_value());
    EXPECT_TRUE(dialogs.LastDestination()->toFile);
    EXPECT_EQ(dialogs.LastDestination()->fileName, other);
}

}  // namespace
}  // namespace orvik
