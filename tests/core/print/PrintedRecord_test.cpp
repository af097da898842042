/*
 * Checks the CSV record of a print run: its name, its exact bytes and what becomes of an earlier
 * record for the same day. The fixture fills a list of three transfers whose names and amounts
 * need different quoting, and WritePrintedRecord writes it to a scratch folder that is read back
 * byte for byte. An existing record is first kept under a numbered name, so the plain name holds
 * the latest one.
 */
#include "core/print/PrintedRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/model/Money.h"
#include "core/print/PrintFixture.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using namespace std::chrono;

// Two digits are kept of the year, with leading zeros, so 2000 gives 00 and 1999 gives 99.
TEST(PrintedRecordTest, NameIsTheRequestDateAsYymmdd) {
    EXPECT_EQ("240315.csv", PrintedRecordName(2024y / March / 15));
    EXPECT_EQ("000101.csv", PrintedRecordName(2000y / January / 1));
    EXPECT_EQ("991231.csv", PrintedRecordName(1999y / December / 31));
}

class RecordTest : public testing::Test {
protected:
    void SetUp() override {
        test::SetSender(state);
        test::SetPayee(state, 1, {.name = "鈴木 建設"});
        test::SetPayee(state, 2, {.name = "田中商店"});
        // Quotes in a name are doubled and the field is quoted. A blank or a comma also calls for
        // quotes, so 85,000 gets them and 420 does not.
        test::SetPayee(state, 3, {.name = "\"山\"商事"});
        test::AddTransfer(state, 1, 85000, 420);
        test::AddTransfer(state, 2, 999, 630);
        test::AddTransfer(state, 3, 1000000, 0);
    }
    void TearDown() override { SetFileFaultHook(nullptr); }
    // Opened in binary mode so that CR LF arrives unchanged. A missing file reads as an empty
    // string.
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    test::TempFolder folder;
    const std::filesystem::path& dir = folder.Path();
    AppState state;
};

TEST_F(RecordTest, BytesAreTheListTextsInCommaTextForm) {
    WritePrintedRecord(state.Transfers, state.RequestDate, dir);
    const std::string expected = Sjis("会社名,振込金額,手数料") + "\r\n" + Sjis("\"鈴木 建設\",\"\\85,000\",\\420") +
                                 "\r\n" + Sjis("田中商店,\\999,\\630") + "\r\n" +
                                 Sjis("\"\"\"山\"\"商事\",\"\\1,000,000\",\\0") + "\r\n";
    EXPECT_EQ(expected, Read("240315.csv"));
}

TEST_F(RecordTest, ATransferRemovedFromTheMiddleLeavesTheOthersInOrder) {
    // Positions count from 0, so this removes the second transfer.
    state.Transfers.Remove(1);
    WritePrintedRecord(state.Transfers, state.RequestDate, dir);
    EXPECT_EQ(Read("240315.csv"), Sjis("会社名,振込金額,手数料") + "\r\n" + Sjis("\"鈴木 建設\",\"\\85,000\",\\420") +
                                      "\r\n" + Sjis("\"\"\"山\"\"商事\",\"\\1,000,000\",\\0") + "\r\n");
}

TEST_F(RecordTest, ANewRecordTakesTheNameAndTheEarlierOnesAreKeptAsDashOneThenDashTwo) {
    const std::string first = "an older, longer record\r\nwith two lines\r\n";
    { std::ofstream(dir / "240315.csv") << first; }
    // Removes from the back, so the position of the other transfer does not shift in between.
    state.Transfers.Remove(2);
    state.Transfers.Remove(1);
    // Returns the name under which the earlier record was kept, not the name of the new one.
    EXPECT_EQ("240315-1.csv", WritePrintedRecord(state.Transfers, state.RequestDate, dir));
    const std::string second = Sjis("会社名,振込金額,手数料\r\n\"鈴木 建設\",\"\\85,000\",\\420\r\n");
    EXPECT_EQ(second, Read("240315.csv"));
    EXPECT_EQ(first, Read("240315-1.csv"));

    // An empty list still writes the heading line. As -1 is taken, the previous record moves to
    // -2, so higher numbers are newer.
    state.Transfers.Remove(0);
    EXPECT_EQ("240315-2.csv", WritePrintedRecord(state.Transfers, state.RequestDate, dir));
    EXPECT_EQ(Sjis("会社名,振込金額,手数料\r\n"), Read("240315.csv"));
    EXPECT_EQ(first, Read("240315-1.csv"));
    EXPECT_EQ(second, Read("240315-2.csv"));
    // Exactly three files, so no temporary one was left behind.
    EXPECT_EQ(3, std::distance(std::filesystem::directory_iterator(dir), {}));
}

TEST_F(RecordTest, AFirstRecordKeepsNothing) {
    EXPECT_EQ("", WritePrintedRecord(state.Transfers, state.RequestDate, dir));
}

TEST_F(RecordTest, FailedWriteLeavesTheOldRecordWholeAndSaysWhy) {
    { std::ofstream(dir / "240315.csv") << "old\r\n"; }
    // Fails the write step with a full disk. The copy is written first, so the old record has not
    // been touched yet.
    SetFileFaultHook([](std::string_view step, const std::string&) { return step == "write" ? ENOSPC : 0; });
    try {
        WritePrintedRecord(state.Transfers, state.RequestDate, dir);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& e) {
        // The first file that could not be written: the copy of the earlier record.
        EXPECT_EQ(std::string("ディスクがいっぱいです。\rファイル 240315-1.csv は保存されていません"), e.what());
    }
    EXPECT_EQ("old\r\n", Read("240315.csv"));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir), {}));
}

}  // namespace
}  // namespace orvik
