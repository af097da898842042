// The transfer list file: its bytes, a round trip at the list's limits, and the files it refuses.
#include "core/list/TransferListFile.h"

#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/transfer/Fees.h"
#include "platform/Encoding.h"
#include "support/Entries.h"
#include "support/Payees.h"

namespace orvik {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Builds lists in memory, writes them with TransferListText and reads them back with
// ParseTransferList, checking the exact bytes, the values that return and the message for each
// refused file. The last test starts a step earlier, with TransferListOf gathering the list from
// the program's state. Payee fields are held in CP932, as this helper converts them, while the
// master's file name stays in the file system's own bytes until it is written. The helper takes
// fee and net as given, so a test may pass amounts that do not agree.
ListedTransfer Transfer(const char* name, Yen typed, int bearer, Yen fee, Yen net) {
    ListedTransfer transfer;
    transfer.payee = {Sjis(name), Sjis("ﾔﾏﾀﾞ"), Sjis("みなと"), Sjis("銀行"), Sjis("本店"), Sjis("普通"), "1234567"};
    transfer.typedAmount = typed;
    transfer.bearer = bearer;
    transfer.fee = fee;
    transfer.net = net;
    return transfer;
}

TEST(TransferListFile, BytesAreCp932CommaTextWithCrLf) {
    TransferListData data;
    data.requestDate = year_month_day{year{2026}, month{11}, day{30}};
    data.executionDate = year_month_day{year{2026}, month{12}, day{1}};
    data.masterFile = "/home/u/orvik/取引先 100%.orv";
    data.transfers = {Transfer("山田 商事", 30000, PayeeBears, 420, 29580), Transfer("\"丸,角\"", 5, NoFee, 0, 5)};
    // Spelled out in full, because a change made to both writer and reader would still pass a
    // round trip. The first line holds version 2 and the count 2. A field with a blank, comma or
    // quote is put in quotes and its own quotes are doubled, so \"丸,角\" starts and ends with
    // three. The percent sign in the master's name becomes %25, or reading would take it for the
    // start of an escape.
    const std::string expected =
        "ORVIK-TRANSFER-LIST,2,2\r\n" + Sjis("2026/11/30,2026/12/01,\"/home/u/orvik/取引先 100%25.orv\"\r\n") +
        Sjis("\"山田 商事\",ﾔﾏﾀﾞ,みなと,銀行,本店,普通,1234567,30000,受取人負担,420,29580\r\n") +
        Sjis("\"\"\"丸,角\"\"\",ﾔﾏﾀﾞ,みなと,銀行,本店,普通,1234567,5,負担無し,0,5\r\n");
    EXPECT_EQ(TransferListText(data), expected);
}

TEST(TransferListFile, RoundTripOfAFullListWithEveryBearerAndAwkwardNames) {
    TransferListData data;
    data.requestDate = year_month_day{year{2027}, month{1}, day{15}};
    data.executionDate = year_month_day{year{2027}, month{1}, day{25}};
    data.masterFile = "取引先, \"本社\".orv";
    // The last name is made of characters whose second CP932 byte is 0x5C, the code of a
    // backslash, which code working byte by byte could mistake for one.
    const char* names[] = {"\"引用\"商会", "カンマ,商店", " 前後に空白 ", "ﾊﾝｶｸ ｽﾍﾟｰｽ", "表ソ能"};
    const int bearers[] = {PayeeBears, RequesterBears, NoFee, NoBearerSelected};
    for (int i = 0; i < 100; ++i) {
        // The number keeps all 100 names different, as a repeated company name is refused. Five
        // names against four bearers give every pairing within 20 rows. The LL matters: from i =
        // 22 the product no longer fits a 32-bit int. The largest product, at i = 99, gives
        // 9,899,999,902, still under the reader's bound of 9,999,999,999. Fee and net do not
        // follow from the typed amount, so all three must come back as written, not worked out
        // again.
        const std::string name = std::string(names[i % 5]) + std::to_string(i);
        ListedTransfer transfer = Transfer(name.c_str(), i == 0 ? kMaxAmount : 1 + 99'999'999LL * i, bearers[i % 4],
                                           i * 7, i == 1 ? kMaxAmount : i * 1000);
        transfer.payee[Furigana] = i == 2 ? "" : " ";  // an empty field and a lone blank
        data.transfers.push_back(transfer);
    }
    EXPECT_EQ(ParseTransferList(TransferListText(data)), data);
}

// Any name the file system can hold comes back byte for byte, through a field that is CP932 text.
TEST(TransferListFile, TheMastersNameIsCp932TextAndComesBackWhole) {
    // Bytes that would not survive the trip through CP932 are written as a percent sign and two
    // hex digits each, and the rest goes in as CP932. The yen sign, bytes C2 A5, therefore becomes
    // %C2%A5. A line end is escaped so that the name cannot split the date line in two; a comma
    // stays, as quoting the field takes care of it.
    const struct {
        const char* what;
        std::string path;
        std::string field;
    } cases[] = {
        {"kanji", "/home/u/取引先.orv", Sjis("/home/u/取引先.orv")},
        {"percent and comma", "/a/100%,b.orv", "/a/100%25,b.orv"},
        {"hangul (no CP932 form)", "/a/\xEA\xB0\x80.orv", "/a/%EA%B0%80.orv"},
        {"yen sign (comes back as a backslash)", "/a/\xC2\xA5.orv", "/a/%C2%A5.orv"},
        {"wave dash (comes back as a fullwidth tilde)", "/a/\xE3\x80\x9C.orv", "/a/%E3%80%9C.orv"},
        {"bytes that are not UTF-8", "/a/\x8E\x9B\xFF.orv", "/a/%8E%9B%FF.orv"},
        {"a line end in the name", "/a/x\r\ny.orv", "/a/x%0D%0Ay.orv"},
        {"an emoji", "/a/\xF0\x9F\x98\x80.orv", "/a/%F0%9F%98%80.orv"},
    };
    for (const auto& c : cases) {
        const std::string field = MasterPathField(c.path);
        EXPECT_EQ(field, c.field) << c.what;
        // Collects what Cp932ToUtf8 could not convert; empty means the field is CP932 throughout.
        std::vector<std::string> odd;
        Cp932ToUtf8(field, &odd);
        EXPECT_TRUE(odd.empty()) << c.what;
        TransferListData data;
        data.masterFile = c.path;
        data.transfers = {Transfer("山田", 1000, NoFee, 0, 1000)};
        EXPECT_EQ(ParseTransferList(TransferListText(data)).masterFile, c.path) << c.what;
    }
    // A broken escape, with one digit missing or a digit that is not hex, gives no name at all,
    // not a partly decoded one.
    EXPECT_EQ(MasterPathFromField("/a/%4"), std::nullopt);
    EXPECT_EQ(MasterPathFromField("/a/%G0"), std::nullopt);
}

// A file this program wrote before the count and the CP932 name: the name in its own bytes.
TEST(TransferListFile, TheFirstVersionStillOpens) {
    // Version 1 has no count, and its master name is neither CP932 nor escaped. The lone percent
    // sign must be kept as it is here, though version 2 refuses the same text as a broken escape.
    const std::string bytes = "ORVIK-TRANSFER-LIST,1\r\n2026/12/14,2026/12/15,/home/u/\xE5\x8F\x96 100%.orv\r\n" +
                              Sjis("山田,ﾔﾏﾀﾞ,みなと,銀行,本店,普通,1,30000,受取人負担,420,29580\r\n");
    const TransferListData data = ParseTransferList(bytes);
    EXPECT_EQ(data.masterFile, "/home/u/\xE5\x8F\x96 100%.orv");
    ASSERT_EQ(data.transfers.size(), 1u);
    EXPECT_EQ(data.transfers[0].net, 29580);
}

TEST(TransferListFile, ABadFileIsRefusedNamingTheLine) {
    const std::string head = "ORVIK-TRANSFER-LIST,1\r\n2026/12/14,2026/12/15,a.orv\r\n";
    // Promises two transfers, so a file with one or three can be told from a whole one; version 1
    // has nothing to compare with.
    const std::string head2 = "ORVIK-TRANSFER-LIST,2,2\r\n2026/12/14,2026/12/15,a.orv\r\n";
    const std::string good = Sjis("山田,ﾔﾏﾀﾞ,みなと,銀行,本店,普通,1,30000,受取人負担,420,29580\r\n");
    std::string full = head;
    for (int i = 0; i < 101; ++i)
        full += Sjis("会社" + std::to_string(i) + ",ﾌ,み,銀行,本,普通,1,1000,負担無し,0,1000\r\n");
    const struct {
        const char* what;
        // The byte named in a CP932 refusal is where decoding fails, not where the odd text
        // begins. In the UTF-8 master name, E5 8F and 96 E5 pass as two-byte characters and BC as
        // a half-width kana; then 95 needs a second byte, and the point after it cannot be one. So
        // 95 is reported.
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty file", "",
         "1 行目: 振込一覧のファイルではありません（1 行目が \"ORVIK-TRANSFER-LIST,版\" ではありません）"},
        {"a recipient master", Sjis("山田,ﾔﾏﾀﾞ,みなと,銀行,本店,普通,1\r\n"),
         "1 行目: 振込一覧のファイルではありません（1 行目が \"ORVIK-TRANSFER-LIST,版\" ではありません）"},
        {"later version", "ORVIK-TRANSFER-LIST,3,1\r\n",
         "1 行目: この版（3）の振込一覧は読めません（読めるのは版 1 と版 2 です）"},
        {"version 2 without its count", "ORVIK-TRANSFER-LIST,2\r\n",
         "1 行目: この版（2）の振込一覧は読めません（読めるのは版 1 と版 2 です）"},
        {"count not a number", "ORVIK-TRANSFER-LIST,2,x\r\n",
         "1 行目: 振込の件数「x」が 0 から 100 までの整数ではありません"},
        {"cut at a line end", head2 + good,
         "4 行目: 振込が 1 件しかありません（1 行目では 2 件です）。ファイルが途中で切れています"},
        {"more than the count",
         head2 + good + Sjis("川口,ｶ,み,銀行,本,普通,1,3,負担無し,0,3\r\n") +
             Sjis("森,ﾓ,み,銀行,本,普通,1,3,負担無し,0,3\r\n"),
         "5 行目: 1 行目の振込の件数（2 件）より多くの振込があります"},
        {"bytes before a name", head + "\xFD\xFE\xFF" + good, "3 行目: CP932 の文字にならないバイト（FD）があります"},
        {"a lead byte before DEL",
         head + Sjis("山田") + "\x81\x7F" + Sjis("商事,ﾔ,み,銀行,本,普通,1,3,負担無し,0,3\r\n"),
         "3 行目: CP932 の文字にならないバイト（81）があります"},
        {"a lone lead byte before a comma",
         head + Sjis("山田") + "\x81," + Sjis("ﾔ,み,銀行,本,普通,1,3,負担無し,0,3\r\n"),
         "3 行目: CP932 の文字にならないバイト（81）があります"},
        {"a UTF-8 master name in version 2",
         "ORVIK-TRANSFER-LIST,2,0\r\n2026/12/14,2026/12/15,\xE5\x8F\x96\xE5\xBC\x95.orv\r\n",
         "2 行目: CP932 の文字にならないバイト（95）があります"},
        {"a broken escape in the name", "ORVIK-TRANSFER-LIST,2,0\r\n2026/12/14,2026/12/15,a%2.orv\r\n",
         "2 行目: 振込先マスターのファイル名の「%」の後が 2 桁の 16 進数ではありません"},
        {"no date line", "ORVIK-TRANSFER-LIST,1\r\n", "2 行目: 依頼日・実行日・振込先マスターの行がありません"},
        {"date line short", "ORVIK-TRANSFER-LIST,1\r\n2026/12/14,2026/12/15\r\n",
         "2 行目: 項目の数が 2 個です（3 個のはずです）"},
        {"no such day", "ORVIK-TRANSFER-LIST,1\r\n2026/02/30,2026/12/15,a\r\n",
         "2 行目: 依頼日「2026/02/30」が日付（年/月/日）ではありません"},
        {"field missing", head + Sjis("山田,ﾔﾏﾀﾞ,みなと,銀行,本店,普通,1,30000,受取人負担,420\r\n"),
         "3 行目: 項目の数が 10 個です（11 個のはずです）"},
        {"field too many", head + good + Sjis("山田2,ﾔ,み,銀行,本,普通,1,3,負担無し,0,3,x\r\n"),
         "4 行目: 項目の数が 12 個です（11 個のはずです）"},
        {"amount with a point", head + Sjis("山田,ﾔ,み,銀行,本,普通,1,300.5,受取人負担,420,29580\r\n"),
         "3 行目: 金額「300.5」が 0 から 9,999,999,999 までの整数ではありません"},
        {"amount as money text", head + Sjis("山田,ﾔ,み,銀行,本,普通,1,\"\\30,000\",受取人負担,420,29580\r\n"),
         "3 行目: 金額「\\30,000」が 0 から 9,999,999,999 までの整数ではありません"},
        {"amount of eleven digits", head + Sjis("山田,ﾔ,み,銀行,本,普通,1,10000000000,負担無し,0,1\r\n"),
         "3 行目: 金額「10000000000」が 0 から 9,999,999,999 までの整数ではありません"},
        {"unknown bearer", head + Sjis("山田,ﾔ,み,銀行,本,普通,1,30000,折半,420,29580\r\n"),
         "3 行目: 手数料の負担「折半」は、受取人負担・依頼人負担・負担無し・未選択のどれでもありません"},
        {"fee not whole", head + Sjis("山田,ﾔ,み,銀行,本,普通,1,30000,受取人負担,4x,29580\r\n"),
         "3 行目: 手数料「4x」が整数ではありません"},
        {"no company name", head + Sjis(",ﾔ,み,銀行,本,普通,1,30000,受取人負担,420,29580\r\n"),
         "3 行目: 会社名がありません"},
        {"repeated payee", head + good + good, "4 行目: 会社名「山田」が二度出てきます"},
        {"blank line inside", head + "\r\n" + good, "3 行目: 項目の数が 0 個です（11 個のはずです）"},
        {"101 transfers", full, "103 行目: 振込が 100 件を超えています"},
    };
    for (const auto& c : cases) {
        try {
            // Only ListFileError counts as a refusal; an exception of another type leaves the loop
            // and fails the test.
            ParseTransferList(c.bytes);
            ADD_FAILURE() << c.what << ": read without an error";
        } catch (const ListFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.what;
        }
    }
    // The same without the last transfer is a good file, LF-only line ends too.
    EXPECT_EQ(ParseTransferList(full.substr(0, full.rfind(Sjis("会社100")))).transfers.size(), 100u);
    // A list may have no transfers and name no master, but the date line still needs its three
    // fields, here with the last one empty.
    EXPECT_EQ(ParseTransferList("ORVIK-TRANSFER-LIST,1\n2026/12/14,2026/12/15,\n").transfers.size(), 0u);
}

TEST(TransferListFile, TheStateGivesEachEntryItsPayeeTypedAmountAndBearer) {
    AppState state;
    state.RequestDate = year_month_day{year{2026}, month{12}, day{14}};
    state.ExecutionDate = year_month_day{year{2026}, month{12}, day{15}};
    state.MasterFileName = "/w/sample.orv";
    test::AppendPayee(state, {"山田商事", "ﾔﾏﾀﾞ", "みなと", "銀行", "本店", "普通", "1234567"});
    test::AppendPayee(state, {"川口工業", "ｶﾜｸﾞﾁ", "なにわ", "信金", "北", "当座", "7654321"});
    // Points at master row 2, so that taking the first payee by mistake would show in the kind and
    // account number below. The payee bears the fee: 30,000 typed less 630 leaves 29,370, and the
    // list must carry both amounts.
    test::AppendTransfer(state, Sjis("川口工業"), 29370, 630, 2, 30000, PayeeBears);
    const TransferListData data = TransferListOf(state);
    ASSERT_EQ(data.transfers.size(), 1u);
    EXPECT_EQ(data.masterFile, "/w/sample.orv");
    EXPECT_EQ(data.requestDate, state.RequestDate);
    const ListedTransfer& t = data.transfers[0];
    EXPECT_EQ(t.payee[InstitutionKind], Sjis("信金"));
    EXPECT_EQ(t.payee[AccountNumber], "7654321");
    EXPECT_EQ(t.typedAmount, 30000);
    EXPECT_EQ(t.bearer, PayeeBears);
    EXPECT_EQ(t.fee, 630);
    EXPECT_EQ(t.net, 29370);
}

}  // namespace
}  // namespace orvik
