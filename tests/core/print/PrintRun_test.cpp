/*
 * Runs the printing of transfer forms from a filled AppState down to the calls a printer receives,
 * first directly through PrintTransferForms and then through the dialogs. The direct tests compare
 * positions, page breaks, totals and the handling of errors before and after the job begins. The
 * fixtures add a scratch working folder, a pinned today and fake dialogs, and follow the order of
 * a full run: checks, dialog or preview, pages, then the question whether to save the record.
 * RecordingPrinter logs each run, so two runs can be compared call by call.
 */
#include "core/print/PrintRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/print/AlignmentSheet.h"
#include "core/print/FormLayout.h"
#include "core/print/PrintFixture.h"
#include "core/print/PrintedRecord.h"
#include "core/transfer/BankCalendar.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/FakeDialogs.h"
#include "support/RecordingPrinter.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using test::DrawnText;
using test::FakeDialogs;
using test::RecordingPrinter;

// Every call of a one-transfer run at 600 dpi with a 100-unit offset. Device points worked out
// separately with exact rational arithmetic.
const std::vector<std::string> kOneTransferRun = {
    "GetDeviceMode",
    "SetDeviceMode 9 1",
    "GetDeviceCaps LOGPIXELSX",
    "GetDeviceCaps LOGPIXELSY",
    "GetDeviceCaps PHYSICALOFFSETX",
    "GetDeviceCaps PHYSICALOFFSETY",
    "SetTitle ヌベラ",
    "BeginDoc",
    // H1-H8
    "SetFont ＭＳ ゴシック 14 58",
    "SetCharExtra 0",
    "TextOut 372 372 東京都千代田区丸の内１－２－３",
    "TextOut 372 514 株式会社ヌベラ商事",
    "SetFont ＭＳ ゴシック 12 58",
    "SetCharExtra 8",
    "TextOut 797 691 03",
    "TextOut 1222 691 1234",
    "TextOut 1718 691 5678",
    "SetFont ＭＳ ゴシック 14 100",
    "SetCharExtra 42",
    "TextOut 325 892 ｶﾌﾞｼｷｶﾞｲｼｬﾇﾍﾞﾗｼｮｳｼﾞ",
    "SetFont ＭＳ ゴシック 14 58",
    "SetCharExtra 85",
    "TextOut 2451 396 060315",
    "TextOut 2451 644 060401",
    // R1-R9, slot 1
    "SetFont ＭＳ ゴシック 14 58",
    "SetCharExtra 70",
    "TextOut 325 1588 みずなみ",
    "SetFont ＭＳ ゴシック 12 58",
    "SetCharExtra 30",
    "TextOut 1707 1600 ●",
    "SetFont ＭＳ ゴシック 14 58",
    "SetCharExtra 72",
    "TextOut 2498 1588 本店",
    "SetFont ＭＳ ゴシック 12 58",
    "SetCharExtra 30",
    "TextOut 419 1848 ●",
    "SetFont ＭＳ ゴシック 14 58",
    "SetCharExtra 82",
    "TextOut 1175 1848 1234567",
    "SetFont ＭＳ ゴシック 14 58",
    "SetCharExtra 85",
    "TextOut 2451 1848      86000",
    "TextOut 4151 1848  420",
    "SetFont ＭＳ ゴシック 14 58",
    "SetCharExtra 0",
    "TextOut 325 2073 山田工業株式会社",
    "SetFont ＭＳ ゴシック 14 100",
    "SetCharExtra 42",
    "TextOut 1872 2085 ﾔﾏﾀﾞｺｳｷﾞｮｳ",
    // F1-F5
    "SetFont ＭＳ ゴシック 12 58",
    "SetCharExtra 0",
    "TextOut 1482 6136 1",
    "TextOut 1742 6136 1",
    "TextOut 2049 6088 1",
    "SetFont ＭＳ ゴシック 14 58",
    "SetCharExtra 85",
    "TextOut 2451 6088      86000",
    "TextOut 4010 6088   420",
    // G1-G3
    "SetFont ＭＳ ゴシック 12 58",
    "SetCharExtra 0",
    "TextOut 2049 6419 1",
    "SetFont ＭＳ ゴシック 14 58",
    "SetCharExtra 85",
    "TextOut 2451 6419      86000",
    "TextOut 3868 6419    420",
    "EndDoc",
};

// The whole log is compared, so the order of calls, the fonts and the spacing count as much as the
// texts. The settings block and the capabilities come before BeginDoc, because the geometry must
// be known, and its errors raised, while no job is open. The amount 86000 is padded to ten
// characters and the fee 420 to four, five or six, depending on the column.
TEST(PrintRunTest, OneTransferPageMatchesTheReference) {
    AppState state;
    test::BuildRequest(state, 1);
    RecordingPrinter printer;
    PrintTransferForms(state, printer);
    EXPECT_EQ(kOneTransferRun, printer.calls);
}

// The slot-1 y of R1 plus (slot - 1) x 31.7 mm, at 600 dpi with a 100-unit offset.
const int kSlotY[] = {1588, 2337, 3086, 3835, 4584, 5333};

// Pages count from 0 and the point must match exactly. The result is a list rather than one text,
// so comparing it with a single-element list catches a text that is missing as well as one drawn
// twice at the same place.
std::vector<std::string> TextsAt(const RecordingPrinter& printer, int page, int x, int y) {
    std::vector<std::string> found;
    for (const DrawnText& t : printer.texts)
        if (t.page == page && t.x == x && t.y == y) found.push_back(t.text);
    return found;
}

struct PagingCase {
    int transfers;
    int pages;
    // Indexed by page from 0 without a bounds check, so it needs one entry for each of the pages.
    // The entries add up to transfers: 16 x 6 + 4 = 100.
    std::vector<int> rowsPerPage;
};

// Rebuilds the expected totals from the amounts the request was filled with and looks each one up
// by its point on the page. The cases cover a part-filled page, an exactly full one, the first
// transfer that needs a second page, and a long list.
TEST(PrintRunTest, TransfersFillSixSlotsAPageWithFootersAndFirstPageTotals) {
    const PagingCase cases[] = {
        {1, 1, {1}},
        {6, 1, {6}},
        {7, 2, {6, 1}},
        {100, 17, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transfers);
        AppState state;
        test::BuildRequest(state, c.transfers);
        RecordingPrinter printer;
        PrintTransferForms(state, printer);
        // Stops here on a wrong page count, since the lookups below would then report a failure
        // for nearly every text.
        ASSERT_EQ(c.pages, printer.pages);
        EXPECT_TRUE(printer.docEnded);
        // The first page comes with BeginDoc, so NewPage is needed one time less than there are
        // pages.
        EXPECT_EQ(c.pages - 1, std::count(printer.calls.begin(), printer.calls.end(), "NewPage"));

        std::int64_t grandAmount = 0, grandFee = 0;
        // Runs on across the pages, while slot starts again at 1 on each: with 7 transfers, slot 1
        // of page 1 holds transfer 7.
        int transfer = 0;
        for (int page = 0; page < c.pages; ++page) {
            const int rows = c.rowsPerPage[static_cast<std::size_t>(page)];
            std::int64_t pageAmount = 0, pageFee = 0;
            for (int slot = 1; slot <= 6; ++slot) {
                // The institution name is the first text of a slot, so its presence at the slot's
                // height tells whether the slot was filled.
                const auto institution = TextsAt(printer, page, 325, kSlotY[slot - 1]);
                if (slot > rows) {
                    EXPECT_EQ(std::vector<std::string>(), institution) << "page " << page << " slot " << slot;
                    // Leaves before the transfer counter moves, so an empty slot adds nothing to
                    // the expected totals.
                    continue;
                }
                ++transfer;
                // The payees repeat after seven: transfer 8 has index 7 % 7 = 0, the first payee
                // again.
                const test::Payee& payee = test::kPayees[(transfer - 1) % 7];
                EXPECT_EQ(std::vector<std::string>({Sjis(payee.institution)}), institution);
                // Must follow the same rule as BuildRequest: transfer 1 is 86000 with a fee of
                // 420, transfer 2 is 87000 with a fee of 630.
                const std::int64_t amount = 85000 + 1000 * transfer;
                const std::int64_t fee = transfer % 2 ? 420 : 630;
                pageAmount += amount;
                pageFee += fee;
            }
            // The number of pages stands to the left of the current page number, which is printed
            // counting from 1. On the first of two pages this reads 2 and then 1.
            EXPECT_EQ(std::vector<std::string>({std::to_string(c.pages)}), TextsAt(printer, page, 1482, 6136));
            EXPECT_EQ(std::vector<std::string>({std::to_string(page + 1)}), TextsAt(printer, page, 1742, 6136));
            EXPECT_EQ(std::vector<std::string>({std::to_string(rows)}), TextsAt(printer, page, 2049, 6088));
            // PadLeft fills with blanks to the width of the column, ten for the amount and five
            // for the fee, so that the last digits line up. Six transfers give 531000 and 3150.
            EXPECT_EQ(std::vector<std::string>({PadLeft(pageAmount, 10)}), TextsAt(printer, page, 2451, 6088));
            EXPECT_EQ(std::vector<std::string>({PadLeft(pageFee, 5)}), TextsAt(printer, page, 4010, 6088));
            grandAmount += pageAmount;
            grandFee += pageFee;
            const bool first = page == 0;
            // The size is checked rather than the text, so that later pages are shown to carry no
            // list totals at all, not even blank ones.
            EXPECT_EQ(first ? 1u : 0u, TextsAt(printer, page, 2049, 6419).size()) << "G1 on page " << page;
            EXPECT_EQ(first ? 1u : 0u, TextsAt(printer, page, 3868, 6419).size()) << "G3 on page " << page;
        }
        // Guards the loop itself: if rowsPerPage did not add up, some transfers would go
        // unchecked.
        EXPECT_EQ(c.transfers, transfer);
        // The list's totals on page 1 include the transfers of the later pages.
        EXPECT_EQ(std::vector<std::string>({std::to_string(c.transfers)}), TextsAt(printer, 0, 2049, 6419));
        // For 7 transfers this is 531000 + 92000 = 623000, although page 0 itself holds just the
        // first six. The totals must therefore be known before the first page is drawn.
        EXPECT_EQ(std::vector<std::string>({PadLeft(grandAmount, 10)}), TextsAt(printer, 0, 2451, 6419));
        EXPECT_EQ(std::vector<std::string>({PadLeft(grandFee, 6)}), TextsAt(printer, 0, 3868, 6419));
    }
}

// Large amounts reach the paper to the yen: amounts that no 32-bit float holds, summed into page and
// list totals that fill their ten-digit column exactly.
TEST(PrintRunTest, LargeAmountsAndTotalsAreExactToTheYen) {
    AppState state;
    test::BuildRequest(state, 6);
    // 5 x 1666666666 + 1666666669 = 9999999999, the largest number ten digits can hold. One yen
    // more would no longer fit the column.
    for (int i = 1; i <= 5; ++i) test::SetNet(state, i, 1666666666);
    test::SetNet(state, 6, 1666666669);
    // Four digits fill the fee column of a slot. The other five fees add up to 2520, so the total
    // is 12519.
    test::SetFee(state, 6, 9999);
    RecordingPrinter printer;
    PrintTransferForms(state, printer);
    // The amount column, top to bottom: R6 of the six slots, F4, G2.
    std::vector<std::string> amounts, fees;
    for (const DrawnText& t : printer.texts) {
        // The two dates at the top of the form are drawn at the same x, at 396 and 644, and the
        // limit on y leaves them out.
        if (t.x == 2451 && t.y > 1000) amounts.push_back(t.text);
        // The three fee columns start at different points because each total is one character
        // wider than the figure above it. The order of the texts is the order in which they were
        // drawn.
        if (t.x == 4151 || t.x == 4010 || t.x == 3868) fees.push_back(t.text);
    }
    EXPECT_EQ(amounts, (std::vector<std::string>{"1666666666", "1666666666", "1666666666", "1666666666", "1666666666",
                                                 "1666666669", "9999999999", "9999999999"}));
    // R7 of the six slots, F5, G3.
    EXPECT_EQ(fees, (std::vector<std::string>{" 420", " 630", " 420", " 630", " 420", "9999", "12519", " 12519"}));
}

// A figure with more digits than its column holds stops the run before the job begins, with a
// message that names the figure and the column; nothing is printed cut.
TEST(PrintRunTest, AFigureWiderThanItsColumnStopsBeforeAnythingIsDrawn) {
    // Each case fills a fresh state through its own function, since the cases differ in the number
    // of transfers as well as in the figures.
    const struct {
        const char* what;
        std::function<void(AppState&)> change;
        const char* message;
    } cases[] = {
        {"100 transfers of the largest amount",
         [](AppState& state) {
             test::BuildRequest(state, 100);
             // Each amount fits its own column with ten digits. The first page total does not: 6 x
             // 9,999,999,999 = 59,999,999,994.
             for (int i = 1; i <= 100; ++i) test::SetNet(state, i, 9999999999);
         },
         "1枚目のページ金額計（\\59,999,999,994）は 11 桁で、用紙の欄（10 桁）に収まりません。"},
        {"pages that fit, a list total that does not",
         [](AppState& state) {
             test::BuildRequest(state, 7);
             // Page 1 comes to 9,999,999,996 and page 2 to 5, and both fit. Together they make
             // 10,000,000,001, so the list total needs a check of its own.
             for (int i = 1; i <= 6; ++i) test::SetNet(state, i, 1666666666);
             test::SetNet(state, 7, 5);
         },
         "合計金額（\\10,000,000,001）は 11 桁で、用紙の欄（10 桁）に収まりません。"},
        {"a page fee total of six digits",
         [](AppState& state) {
             test::BuildRequest(state, 8);
             // Transfers 7 and 8 share page 2, where 1000 + 99000 = 100,000 is the first value
             // with six digits. This shows that pages after the first are checked too.
             test::SetFee(state, 8, 99000);
             test::SetFee(state, 7, 1000);
         },
         "2枚目のページ手数料計（\\100,000）は 6 桁で、用紙の欄（5 桁）に収まりません。"},
        {"page fee totals that fit, a list fee total that does not",
         [](AppState& state) {
             test::BuildRequest(state, 100);
             // A full page comes to 6 x 16666 = 99,996, which just fits five digits, while the
             // list comes to 1,666,600 and exceeds six.
             for (int i = 1; i <= 100; ++i) test::SetFee(state, i, 16666);
         },
         "合計手数料（\\1,666,600）は 7 桁で、用紙の欄（6 桁）に収まりません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AppState state;
        c.change(state);
        RecordingPrinter printer;
        try {
            PrintTransferForms(state, printer);
            ADD_FAILURE() << "printed";
        } catch (const PrinterError& e) {
            // Searches for the sentence inside the message, so other text around it does not
            // matter.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(printer.docBegun);
        EXPECT_TRUE(printer.texts.empty());
    }
}

// An empty list still counts as one page. Full pages mark the steps, 102 = 17 x 6 giving 17 and
// 103 giving 18, and the count stays at 18 from there: 200 transfers would otherwise need 34.
TEST(PrintRunTest, PageCountOfAList) {
    const int cases[][2] = {{0, 1},  {1, 1},    {6, 1},    {7, 2},    {12, 2},
                            {13, 3}, {100, 17}, {102, 17}, {103, 18}, {200, 18}};
    for (const auto& c : cases) EXPECT_EQ(c[1], PrintPageCount(c[0])) << c[0];
}

// A failure after the job has begun abandons it and still reaches the caller.
TEST(PrintRunTest, FailureAfterBeginAbandonsTheJob) {
    {
        AppState state;
        test::BuildRequest(state, 7);
        // In a direct print run this setting is converted while the pages are drawn, not before
        // BeginDoc as the adjustments are. The open job must therefore be aborted when the
        // conversion fails.
        state.Sender.StoreSetting(YearOffset, "");
        RecordingPrinter printer;
        EXPECT_THROW(PrintTransferForms(state, printer), ConvertError);
        EXPECT_TRUE(printer.aborted);
        EXPECT_FALSE(printer.docEnded);
        // Abort has to be the last call: anything sent after it would go to a job that no longer
        // exists.
        EXPECT_EQ("Abort", printer.calls.back());
    }
    for (const char* failing : {"TextOut", "NewPage", "EndDoc"}) {
        AppState state;
        // Seven transfers are the fewest that reach NewPage, so each of the three failing calls
        // really occurs.
        test::BuildRequest(state, 7);
        RecordingPrinter printer;
        printer.failOnCall = failing;
        EXPECT_THROW(PrintTransferForms(state, printer), PrinterError) << failing;
        EXPECT_TRUE(printer.aborted) << failing;
        EXPECT_EQ("Abort", printer.calls.back()) << failing;
    }
}

TEST(PrintRunTest, BadAdjustmentStopsBeforeTheJobBegins) {
    AppState state;
    test::BuildRequest(state, 3);
    // The text starts with a valid number, but the whole of it has to be one; the unit behind it
    // makes it fail.
    state.Sender.StoreSetting(PrintAdjustY, "1.0mm");
    RecordingPrinter printer;
    try {
        PrintTransferForms(state, printer);
        ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(std::string("'1.0mm' は浮動小数点数ではありません"), e.what());
    }
    EXPECT_FALSE(printer.docBegun);
    // With no job begun there is nothing to abandon, so Abort must not be called either.
    EXPECT_FALSE(printer.aborted);
    EXPECT_TRUE(printer.texts.empty());
}

// The whole run through the dialogs, with a scratch directory as the working folder.
class RunTest : public testing::Test {
protected:
    // Every run starts with two transfers, a printer the dialog hands over and a date that raises
    // no question. A test that wants a cancelled dialog, an odd date or a bad setting changes just
    // that part.
    void SetUp() override {
        state.WorkingFolder = dir.string();
        test::BuildRequest(state, 2);
        // The dialogs get the address of the member. Tests that need a fresh log assign a new
        // RecordingPrinter to it, which keeps this pointer valid.
        dialogs.SetPrinter(&printer);
        // The 実行日 (Monday 2024/4/1) lies ahead of today, on a bank business day.
        PinToday(std::chrono::year{2024} / std::chrono::March / 15);
        state.HolidaysFile = std::string(ORVIK_DATA_DIR) + "/holidays.txt";
    }
    // The pinned date and the fault hook are set through free functions and outlive the fixture,
    // so without this they would carry over into the next test.
    void TearDown() override {
        PinToday(std::nullopt);
        SetFileFaultHook(nullptr);
    }
    // Collects the texts the run reports through its callback, so a test can tell how far the run
    // came.
    void Run() {
        RunPrintJob(state, dialogs, [this](const std::string& text) { panel0.push_back(text); });
    }
    test::TempFolder folder;
    // Refers into folder, which must stay declared before it so that it is constructed first.
    const std::filesystem::path& dir = folder.Path();
    AppState state;
    FakeDialogs dialogs;
    RecordingPrinter printer;
    std::vector<std::string> panel0;
};

TEST_F(RunTest, EmptyListOnlyWarns) {
    AppState empty;
    RunPrintJob(empty, dialogs, [this](const std::string& text) { panel0.push_back(text); });
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("振込先が有りません", dialogs.messages[0].text);
    EXPECT_EQ(MsgIcon::Warning, dialogs.messages[0].icon);
    EXPECT_EQ(0, dialogs.printDialogs);
    // The list is checked before the callback is used, so an empty list leaves no text behind.
    EXPECT_TRUE(panel0.empty());
}

TEST_F(RunTest, CancelledDialogPrintsNothingAndAsksNothing) {
    // A null printer is how the fake dialog reports that the user cancelled. The text for the
    // panel has been set by then, but no question about a record may follow.
    dialogs.SetPrinter(nullptr);
    Run();
    EXPECT_EQ(std::vector<std::string>({"印刷"}), panel0);
    EXPECT_EQ(std::vector<std::string>({"print"}), dialogs.events);
}

TEST_F(RunTest, YesAfterTheDocumentEndedWritesTheRecord) {
    dialogs.AnswerNext(MsgAnswer::Yes);
    Run();
    EXPECT_EQ(std::vector<std::string>({"印刷"}), panel0);
    // The question comes after the job has ended, and answering it sends nothing more to the
    // printer.
    EXPECT_EQ("EndDoc", printer.calls.back());
    ASSERT_EQ(1u, dialogs.messages.size());
    EXPECT_EQ("今回印刷したデータを保存しますか？", dialogs.messages[0].text);
    EXPECT_EQ(MsgIcon::Information, dialogs.messages[0].icon);
    EXPECT_EQ(MsgButtons::YesNo, dialogs.messages[0].buttons);
    // The name comes from the request date, 2024/3/15.
    EXPECT_TRUE(std::filesystem::exists(dir / "240315.csv"));
}

TEST_F(RunTest, NoWritesNothing) {
    dialogs.AnswerNext(MsgAnswer::No);
    Run();
    EXPECT_EQ(1u, dialogs.messages.size());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(RunTest, ErrorInThePagesAsksNoQuestion) {
    state.Sender.StoreSetting(YearOffset, "x");
    // The error leaves the run before the record question, so no record can be saved for pages
    // that were abandoned.
    EXPECT_THROW(Run(), ConvertError);
    EXPECT_TRUE(printer.aborted);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RunTest, RecordThatCannotBeCreatedReportsTheFileErrorAndLeavesThePages) {
    // The hook is asked at each step of writing a file. An errno value makes that step fail, and 0
    // lets it go on.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "create" ? EACCES : 0; });
    dialogs.AnswerNext(MsgAnswer::Yes);
    try {
        Run();
        ADD_FAILURE() << "no error";
    } catch (const InOutError& e) {
        EXPECT_EQ(FileErrorMessage(EACCES, PrintedRecordName(state.RequestDate), FileDeed::Save), e.what());
    }
    // The pages are already out when the record fails, so the job counts as ended and must not be
    // aborted afterwards.
    EXPECT_TRUE(printer.docEnded);
    EXPECT_FALSE(printer.aborted);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// Print preview: the same checks as Print, then the pages of the same run.
class PreviewTest : public RunTest {
protected:
    // The base must be set up first, as it fills the state and the dialogs. The preview then gets
    // a recorder of its own, which lets a test tell pages shown from pages printed.
    void SetUp() override {
        RunTest::SetUp();
        dialogs.SetPreviewPrinter(&preview);
    }
    void Preview() {
        RunPrintPreview(state, dialogs, [this](const std::string& text) { panel0.push_back(text); });
    }
    RecordingPrinter preview;
};

TEST_F(PreviewTest, EmptyListOnlyWarns) {
    AppState empty;
    RunPrintPreview(empty, dialogs, [this](const std::string& text) { panel0.push_back(text); });
    EXPECT_EQ(std::vector<std::string>({"message:振込先が有りません"}), dialogs.events);
    EXPECT_EQ(0, dialogs.previews);
    EXPECT_TRUE(panel0.empty());
}

TEST_F(PreviewTest, BadAdjustmentGivesItsMessageBeforeAnythingIsDrawn) {
    // The adjustment is converted before the preview opens, so the error arrives without a window
    // and without a single call on its printer.
    state.Sender.StoreSetting(PrintAdjustX, "1.0mm");
    try {
        Preview();
        ADD_FAILURE() << "no error";
    } catch (const ConvertError& e) {
        EXPECT_EQ(std::string("'1.0mm' は浮動小数点数ではありません"), e.what());
    }
    EXPECT_EQ(0, dialogs.previews);
    EXPECT_TRUE(preview.calls.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Unlike a direct print run, which meets this error with the job open, the preview has to find it
// before its window is shown.
TEST_F(PreviewTest, BadYearOffsetStopsBeforeThePreviewToo) {
    state.Sender.StoreSetting(YearOffset, "x");
    EXPECT_THROW(Preview(), ConvertError);
    EXPECT_EQ(0, dialogs.previews);
    EXPECT_TRUE(preview.calls.empty());
}

TEST_F(PreviewTest, ShowsThePagesOfThePrintRunAndClosedPrintsAndWritesNothing) {
    Preview();
    EXPECT_EQ(std::vector<std::string>({"印刷プレビュー"}), panel0);
    EXPECT_EQ(std::vector<std::string>({"preview"}), dialogs.events);
    // A second, direct run on the same state gives the calls to expect, so the preview stays tied
    // to the print run and not to a copied list.
    RecordingPrinter printed;
    PrintTransferForms(state, printed);
    EXPECT_EQ(printed.calls, preview.calls);
    EXPECT_TRUE(printer.calls.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(PreviewTest, PrintedFromThePreviewRunsThePrintRunAndAsksAboutTheRecord) {
    dialogs.printFromPreview = true;
    dialogs.AnswerNext(MsgAnswer::Yes);
    Preview();
    RecordingPrinter printed;
    PrintTransferForms(state, printed);
    EXPECT_EQ(printed.calls, printer.calls);
    // No print event appears between the two: the preview's own button leads straight to the
    // pages, without another print dialog.
    EXPECT_EQ(std::vector<std::string>({"preview", "message:今回印刷したデータを保存しますか？"}), dialogs.events);
    EXPECT_TRUE(std::filesystem::exists(dir / "240315.csv"));
}

// A job that waits is told before the record question, from Print and from the preview's print
// button alike, and the question then says the data was sent and waits, not that it was printed.
TEST_F(PreviewTest, AJobThatWaitsIsToldAndTheQuestionSaysItWaits) {
    const std::string waiting = "今回のデータはプリンタに送られ、印刷を待っています。このデータを保存しますか？";
    for (const bool fromPreview : {false, true}) {
        SCOPED_TRACE(fromPreview ? "preview" : "print");
        // Both rounds share one fixture, so the messages of the first must go before the count of
        // two below can hold for the second.
        dialogs.messages.clear();
        dialogs.printFromPreview = fromPreview;
        printer.notice = "ジョブ 7 は保留されています。";
        // One answer is enough for two messages: the notice has just an OK button, and the Yes is
        // meant for the question after it.
        dialogs.AnswerNext(MsgAnswer::Yes);
        if (fromPreview)
            Preview();
        else
            Run();
        ASSERT_EQ(2u, dialogs.messages.size());
        EXPECT_EQ(printer.notice, dialogs.messages[0].text);
        EXPECT_EQ(MsgButtons::Ok, dialogs.messages[0].buttons);
        EXPECT_EQ(waiting, dialogs.messages[1].text);
        EXPECT_EQ(MsgButtons::YesNo, dialogs.messages[1].buttons);
        EXPECT_TRUE(std::filesystem::exists(dir / "240315.csv"));
        // Without the removal the second round would find the first round's record and pass even
        // if it wrote none.
        std::filesystem::remove(dir / "240315.csv");
    }
}

// A 実行日 no bank works, or one already past, is asked about wherever the pages go out: before
// Print's dialog, and when the preview's own print button is pressed, naming the date; No prints
// nothing, Yes prints.
TEST_F(PreviewTest, AQuestionableExecutionDateIsAskedAboutByPrintAndByThePreviewsPrintButton) {
    struct DateCase {
        std::chrono::year_month_day date;
        const char* question;
    };
    // Today is pinned to Friday 2024/3/15, so the first date lies ahead but on a Sunday and the
    // second is a weekday already past. Each therefore meets one of the two questions.
    const DateCase dates[] = {
        {std::chrono::year{2024} / std::chrono::March / 17,  // a Sunday
         "message:実行日 2024/03/17（日） は銀行の休業日（日曜日）です。次の銀行営業日は 2024/03/18（月） です。"
         "このまま続けますか？"},
        {std::chrono::year{2024} / std::chrono::March / 14,  // the day before today
         "message:実行日 2024/03/14（木） は過ぎた日付です。このまま印刷しますか？"},
    };
    const std::pair<const char*, std::function<void()>> runs[] = {
        {"print", [this] { Run(); }},
        {"preview",
         [this] {
             dialogs.printFromPreview = true;
             Preview();
         }},
    };
    for (const DateCase& d : dates) {
        SCOPED_TRACE(d.question);
        state.ExecutionDate = d.date;
        const std::string question = d.question;
        for (const auto& [name, run] : runs) {
            SCOPED_TRACE(name);
            for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
                dialogs.events.clear();
                // Assigned in place, because the dialogs hold a pointer to this object.
                printer = RecordingPrinter();
                dialogs.AnswerNext(answer);
                dialogs.AnswerNext(MsgAnswer::No);  // the record question after printing
                run();
                // After a No the run ends early and the answer for the record question is left
                // over. It would otherwise be taken for the date question of the next run.
                dialogs.answers.clear();
                ASSERT_FALSE(dialogs.events.empty());
                // Counts the question instead of looking for it, so that asking twice on the way
                // from preview to print would fail.
                const std::size_t asked = std::count(dialogs.events.begin(), dialogs.events.end(), question);
                EXPECT_EQ(asked, 1u);
                EXPECT_EQ(printer.docEnded, answer == MsgAnswer::Yes);
            }
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// An adjustment edited by hand beyond -10 .. 10 is refused by Print, the preview and the alignment
// sheet before a dialog is shown or anything is drawn, with the sender master's range message and
// where to change it; the limits themselves still print.
TEST_F(PreviewTest, AdjustmentsOutOfRangeAreRefusedBeforeAnythingIsDrawn) {
    struct Case {
        SenderField field;
        const char* value;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {PrintAdjustX, "10.01", "印字位置調整Ｘ軸値が範囲外で登録出来ませんでした。"},
        {PrintAdjustY, "-25", "印字位置調整Ｙ軸値が範囲外で登録出来ませんでした。"},
        {PrintAdjustX, "-10", ""},
        {PrintAdjustY, "10.0", ""},
    };
    const std::string where = "\n振込元マスターの印字位置調整で -10 から 10 の値にしてください";
    // The last two runs call the printing functions directly, so the range has to be checked there
    // as well and not just by the code that shows the dialogs.
    const std::pair<const char*, std::function<void()>> runs[] = {
        {"print", [this] { Run(); }},
        {"preview", [this] { Preview(); }},
        {"alignment sheet", [this] { RunAlignmentSheet(state, dialogs, nullptr); }},
        {"forms without a dialog", [this] { PrintTransferForms(state, printer); }},
        {"sheet without a dialog", [this] { PrintAlignmentSheet(state, printer); }},
    };
    for (const Case& c : cases) {
        for (const auto& [name, run] : runs) {
            SCOPED_TRACE(std::string(name) + " " + c.value);
            // Both fields go back to 0 first. Otherwise a value from the case before could raise
            // the error in place of the one under test.
            state.Sender.StoreSetting(PrintAdjustX, "0");
            state.Sender.StoreSetting(PrintAdjustY, "0");
            state.Sender.StoreSetting(c.field, c.value);
            dialogs.events.clear();
            dialogs.printDialogs = dialogs.previews = 0;
            printer = RecordingPrinter();
            preview = RecordingPrinter();
            // Meant for the record question of an accepted print run. The other runs leave it
            // unused, and it is cleared at the end of the round.
            dialogs.AnswerNext(MsgAnswer::No);
            if (*c.message != '\0') {
                try {
                    run();
                    ADD_FAILURE() << "no error";
                } catch (const RangeError& e) {
                    EXPECT_EQ(std::string(c.message) + where, e.what());
                }
                EXPECT_EQ(0, dialogs.printDialogs);
                EXPECT_EQ(0, dialogs.previews);
                EXPECT_FALSE(printer.docBegun);
                EXPECT_TRUE(printer.texts.empty() && printer.lines.empty());
                EXPECT_TRUE(preview.calls.empty());
            } else {
                run();
                // The preview run ends its document on the preview printer and the other runs on
                // the real one, so either will do.
                EXPECT_TRUE(printer.docEnded || preview.docEnded);
            }
            dialogs.answers.clear();
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(RunTest, AlignmentSheetGoesThroughThePrintDialog) {
    // The sheet holds no transfers, so the record question must not follow: the print dialog is
    // the sole event and the folder stays empty.
    RunAlignmentSheet(state, dialogs, [this](const std::string& text) { panel0.push_back(text); });
    EXPECT_EQ(std::vector<std::string>({"位置合わせ印刷"}), panel0);
    EXPECT_EQ(std::vector<std::string>({"print"}), dialogs.events);
    EXPECT_EQ("EndDoc", printer.calls.back());
    EXPECT_EQ(1, printer.pages);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(RunTest, AlignmentSheetChecksTheAdjustmentsBeforeTheDialog) {
    state.Sender.StoreSetting(PrintAdjustY, "abc");
    EXPECT_THROW(RunAlignmentSheet(state, dialogs, nullptr), ConvertError);
    EXPECT_EQ(0, dialogs.printDialogs);
    dialogs.SetPrinter(nullptr);
    state.Sender.StoreSetting(PrintAdjustY, "0");
    RunAlignmentSheet(state, dialogs, nullptr);
    // The count is 1 after both attempts, which shows that the refused one opened no dialog. The
    // second is cancelled by the null printer and returns without an error.
    EXPECT_EQ(1, dialogs.printDialogs);
}

}  // namespace
}  // namespace orvik
