// Amounts followed from the amount box to every place the money goes: the list, the total box, the
// printed form, the printed-data record and the bank file. Each must carry the same exact yen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/model/Money.h"
#include "core/print/PrintRun.h"
#include "core/print/PrintedRecord.h"
#include "core/transfer/EntryCommands.h"
#include "core/zengin/ZenginExport.h"
#include "platform/Encoding.h"
#include "support/Entries.h"
#include "support/FakeDialogs.h"
#include "support/Payees.h"
#include "support/RecordingPrinter.h"

namespace orvik {
namespace {

using namespace std::chrono;

struct Case {
    const char* typed;  // the amount box's text (UTF-8)
    int bearer;
    // nullopt: the text is refused with the conversion message
    std::optional<Yen> net;
    Yen fee;
    const char* netText;    // the list's amount cell
    const char* totalText;  // the main window's total box
};

// Another institution costs 210 below 30,000 and 315 from there on.
const Case kCases[] = {
    {"16777216", RequesterBears, 16777216, 315, "\\16,777,216", "\\16,777,531"},
    {"16777217", RequesterBears, 16777217, 315, "\\16,777,217", "\\16,777,532"},
    {"123456789", PayeeBears, 123456474, 315, "\\123,456,474", "\\123,456,789"},
    {"2,147,483,647", NoFee, 2147483647, 0, "\\2,147,483,647", "\\2,147,483,647"},
    {"2147483648", NoFee, 2147483648, 0, "\\2,147,483,648", "\\2,147,483,648"},
    {"￥9,999,999,999", NoFee, 9999999999, 0, "\\9,999,999,999", "\\9,999,999,999"},
    {"９９９９９９９９９９", PayeeBears, 9999999684, 315, "\\9,999,999,684", "\\9,999,999,999"},
    {"10000000000", NoFee, std::nullopt, 0, "", ""},
};

class ExactYen : public testing::Test {
protected:
    ExactYen() {
        Settings& sender = state.Sender;
        test::SetZenginRequestSender(sender);
        const char* fees[9] = {"315", "30000", "210", "315", "30000", "210", "315", "30000", "210"};
        for (int i = 0; i < 9; ++i) sender.StoreSetting(SameBranchFeeAtOrAbove + i, fees[i]);
        sender.StoreSetting(YearOffset, "-18");
        sender.StoreSetting(PrintAdjustX, "0");
        sender.StoreSetting(PrintAdjustY, "0");
        test::AppendPayee(
            state, {"株式会社ミナト物産", "ｶ)ﾐﾅﾄﾌﾞﾂｻﾝ", "三菱ＵＦＪ銀行", "銀行", "千代田支店", "普通", "12345"});
        state.RequestDate = year{2026} / December / 14;
        state.ExecutionDate = year{2026} / December / 18;
    }

    AppState state;
    test::FakeDialogs dialogs;
};

TEST_F(ExactYen, FromTheAmountBoxToThePaperTheRecordAndTheBankFile) {
    const ZenginCodes codes = ZenginCodes::Load(std::string(ORVIK_DATA_DIR) + "/zengin-code.txt");
    ZenginSettings zengin("unused.ini");
    zengin.requesterCode = "0123456789";

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        AppState request = state;
        dialogs.messages.clear();

        // The entry dialog: the amount read, the fee worked out, the transfer added.
        request.SelectedRow = 1;
        PrepareTransferEntry(request);
        const std::optional<Yen> amount = ReadEntryAmount(dialogs, Sjis(c.typed));
        if (!c.net) {
            EXPECT_FALSE(amount);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.LastMessage().text, "EConvertError\n'" + std::string(c.typed) + "' は整数ではありません");
            continue;
        }
        ASSERT_TRUE(amount);
        const EntryResult shown = ConfirmEntryAmount(request, dialogs, *amount, c.bearer);
        ASSERT_EQ(AddTransfer(request, dialogs, {*amount, c.bearer, shown.EntryFee, shown.EntryAmount}),
                  AddOutcome::Added);

        // The list, the grid's text and the total box.
        EXPECT_EQ(request.Transfers.At(0).net, *c.net);
        EXPECT_EQ(request.Transfers.At(0).fee, c.fee);
        EXPECT_EQ(ShownText(request.Transfers.At(0), AmountText), c.netText);
        EXPECT_EQ(CurrencyText(request.Transfers.Totals().Sum()), c.totalText);

        // The printed form: the transfer's amount, the page's and the list's totals; the fee column.
        test::RecordingPrinter printer;
        PrintTransferForms(request, printer);
        std::vector<std::string> amounts, fees;
        for (const test::DrawnText& t : printer.texts) {
            if (t.x == 2451 && t.y > 1000) amounts.push_back(t.text);
            if (t.x == 4151 || t.x == 4010 || t.x == 3868) fees.push_back(t.text);
        }
        std::string digits = std::to_string(*c.net);
        digits.insert(0, 10 - digits.size(), ' ');
        EXPECT_EQ(amounts, (std::vector<std::string>{digits, digits, digits}));
        const std::string fee = std::to_string(c.fee);
        EXPECT_EQ(fees, (std::vector<std::string>{std::string(4 - fee.size(), ' ') + fee,
                                                  std::string(5 - fee.size(), ' ') + fee,
                                                  std::string(6 - fee.size(), ' ') + fee}));

        // The record: the list's texts as shown.
        EXPECT_EQ(PrintedRecordText(request.Transfers),
                  Sjis("会社名,振込金額,手数料\r\n株式会社ミナト物産,\"") + c.netText + "\",\\" + fee + "\r\n");

        // The bank file: the data record's amount (bytes 81-90) and the trailer's total (bytes 8-19).
        const ZenginRequest bank = PrepareZengin(request, codes, zengin);
        ASSERT_EQ(ZenginCheckMessage(bank), "");
        const std::string file = ZenginFileBytes(bank, false);
        ASSERT_EQ(file.size(), 4u * 120u);
        const std::string ten = std::string(10 - std::to_string(*c.net).size(), '0') + std::to_string(*c.net);
        EXPECT_EQ(file.substr(120 + 80, 10), ten);
        EXPECT_EQ(file.substr(240 + 7, 12), "00" + ten);
    }
}

// The largest list: 100 transfers of the largest amount. The total box shows the exact sum; the
// form's ten-digit total column cannot hold it, so printing stops before anything is drawn.
TEST_F(ExactYen, AHundredTransfersOfTheLargestAmount) {
    for (int row = 1; row <= 100; ++row) test::AppendTransfer(state, "P" + std::to_string(row), kMaxAmount, 315, 1);
    EXPECT_EQ(CurrencyText(state.Transfers.Totals().Sum()), "\\1,000,000,031,400");
    test::RecordingPrinter printer;
    EXPECT_THROW(PrintTransferForms(state, printer), PrinterError);
    EXPECT_FALSE(printer.docBegun);
}

}  // namespace
}  // namespace orvik
