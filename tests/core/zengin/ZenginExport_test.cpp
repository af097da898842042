/*
 * Builds a small payment request in memory, turns it into a Zengin transfer file and compares
 * messages and bytes with fixed expectations. State, bank codes and settings go into
 * PrepareZengin; the prepared request then feeds ZenginCheckMessage, which is empty when nothing
 * needs mending, and ZenginFileBytes. Byte offsets below count 120-byte records, or 122 with line
 * ends, in the order header, data records, trailer, end. The later tests take ZenginSettings
 * through Load, Save and LoadNotice on a file in a temporary folder, where the saved bytes matter
 * as much as the loaded values.
 */
#include "core/zengin/ZenginExport.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/AppState.h"
#include "platform/Encoding.h"
#include "support/Entries.h"
#include "support/Payees.h"
#include "support/ShippedCodes.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

using namespace std::chrono;
using test::ReadBytes;

const ZenginCodes& Shipped() { return test::ShippedCodes(); }

// Fills columns 0 to 6 of one master row: name, furigana, institution, kind, branch, account type,
// account number. The cells are indexed unchecked, so a caller must pass at least seven. Literals
// are UTF-8 here and are stored as CP932.
void SetPayee(AppState& state, int row, const std::vector<const char*>& cells) {
    for (int column = 0; column < 7; ++column) state.RecipientMaster.SetCell(column, row, Sjis(cells[column]));
}

// The small request of tests/data/zengin-request.txt.
struct Request {
    Request() {
        Settings& sender = state.Sender;
        test::SetZenginRequestSender(sender);
        SetPayee(state, 1,
                 {"株式会社ミナト物産", "カ）ミナトショウジ", "三菱ＵＦＪ銀行", "銀行", "千代田支店", "普通", "12345"});
        // Row 2 is stored unlike it is exported: the small ｮ becomes ﾖ, the full-width ９８７６５
        // becomes 98765, and さわやか with 信金 becomes さわやか信金. WindowColumnsShowWhatIsWritten relies on
        // these spellings.
        SetPayee(state, 2, {"有限会社大森製作所", "ﾔﾏﾀﾞ ｼｮｳｼﾞ", "さわやか", "信金", "大森支店", "普通", "９８７６５"});
        state.MasterCount = 2;
        test::AppendTransfer(state, Sjis("株式会社ミナト物産"), 1000000, 0, 1);
        // 29580 and 420 add up to 30000; the export takes 29580 as it stands and does not subtract
        // 420 again.
        test::AppendTransfer(state, Sjis("有限会社大森製作所"), 29580, 420, 2);
        state.ExecutionDate = year{2026} / December / 18;
        settings.requesterCode = "0123456789";
    }
    // Prepares afresh from the current state and settings, so a test makes its changes first and
    // calls this again after any later change.
    ZenginRequest Prepare() const { return PrepareZengin(state, Shipped(), settings); }
    std::string Message() const { return ZenginCheckMessage(Prepare()); }

    AppState state;
    // The path is a placeholder: no test that uses Request calls Load or Save on these settings,
    // so they stay in memory.
    ZenginSettings settings{"unused.ini"};
};

TEST(ZenginExport, WritesTheHandWrittenFileByteForByte) {
    const Request r;
    const ZenginRequest request = r.Prepare();
    EXPECT_EQ(ZenginCheckMessage(request), "");
    const std::string expected = ReadBytes(std::string(ORVIK_TEST_DATA_DIR) + "/zengin-request.txt");
    // Five records (header, two data, trailer, end) of 120 bytes plus two line-end bytes make 610.
    // This is an ASSERT because the slicing below steps by 122 and would cut in the wrong places
    // at another size.
    ASSERT_EQ(expected.size(), 5u * 122u);
    EXPECT_EQ(ZenginFileBytes(request, true), expected);

    std::string withoutLineEnds;
    // Takes 120 bytes at 0, 122, 244, 366 and 488, leaving out the two line-end bytes after each
    // record.
    for (std::size_t at = 0; at < expected.size(); at += 122) withoutLineEnds += expected.substr(at, 120);
    EXPECT_EQ(ZenginFileBytes(request, false), withoutLineEnds);
    EXPECT_EQ(ZenginFileName(r.state.ExecutionDate), "261218.txt");
}

TEST(ZenginExport, WindowColumnsShowWhatIsWritten) {
    // The temporary Request is destroyed at the end of this statement, so a ZenginRequest must own
    // what is read from it below and not refer back into the state or settings.
    const ZenginRequest request = Request().Prepare();
    ASSERT_EQ(request.lines.size(), 2u);
    // lines counts from 0 while listRow counts from 1, so lines[1] is list row 2.
    const ZenginLine& line = request.lines[1];
    EXPECT_EQ(line.listRow, 2);
    EXPECT_EQ(line.payee.bankName, Sjis("さわやか信金"));
    EXPECT_EQ(line.payee.branchName, Sjis("大森"));
    EXPECT_EQ(line.payee.account.accountNumber, "98765");
    EXPECT_EQ(line.payeeKana, Sjis("ﾔﾏﾀﾞ ｼﾖｳｼﾞ"));
    EXPECT_EQ(line.amount, 29580);  // the list's amount, after the fee rule
    EXPECT_FALSE(line.kanaCut);
    EXPECT_EQ(request.sender.account.bankCode, "0001");
    EXPECT_EQ(request.sender.account.accountType, '2');
}

TEST(ZenginExport, LongNamesAreCutAtTheField) {
    Request r;
    // The payee field holds 30 bytes and each half-width kana, voicing mark and space takes one.
    // The first 30 end at ｹｲ, so the last three, ﾘﾌﾞ, are dropped. The requester name of 45
    // letters is cut to its field of 40.
    test::SetPayeeField(r.state, 1, Furigana, Sjis("ﾐﾅﾄﾌﾞﾂｻﾝｶﾌﾞｼｷｶﾞｲｼﾔ ﾄｳｷﾖｳｼﾃﾝ ｹｲﾘﾌﾞ"));  // 33 bytes
    r.state.Sender.StoreSetting(SenderFurigana, std::string(45, 'A'));
    const ZenginRequest request = r.Prepare();
    EXPECT_TRUE(request.lines[0].kanaCut);
    EXPECT_EQ(request.lines[0].payeeKana, Sjis("ﾐﾅﾄﾌﾞﾂｻﾝｶﾌﾞｼｷｶﾞｲｼﾔ ﾄｳｷﾖｳｼﾃﾝ ｹｲ"));
    EXPECT_TRUE(request.requesterNameCut);
    const std::string file = ZenginFileBytes(request, true);
    EXPECT_EQ(file.substr(14, 40), std::string(40, 'A'));
    // 122 skips the header and its line end. Within the data record the payee kana fills offsets
    // 50 to 79 and the amount 80 to 89, padded with zeros on the left: 1000000 becomes 0001000000.
    EXPECT_EQ(file.substr(122 + 50, 30), Sjis("ﾐﾅﾄﾌﾞﾂｻﾝｶﾌﾞｼｷｶﾞｲｼﾔ ﾄｳｷﾖｳｼﾃﾝ ｹｲ"));
    EXPECT_EQ(file.substr(122 + 80, 10), "0001000000");
}

// One change to a correct Request and the message it must lead to. A message starting with "\r" is
// the part after kHead, an empty one means the request passes, and anything else is the entire
// text. The name becomes part of a GoogleTest name, so it must be unique and made of ASCII
// letters, digits or underscores.
struct CheckCase {
    const char* name;
    std::function<void(Request&)> change;
    const char* message;
};

const char* const kHead = "全銀データを作成できません。次の点を直してください。";

// Each problem starts with "\r・". Requester code problems come first, then list rows in order;
// several problems of one row share its line, joined by "、".
const CheckCase kChecks[] = {
    {"EmptyList", [](Request& r) { r.state.Transfers.Clear(); },
     "振込先一覧に振込がありません。全銀データは作成できません。"},
    {"NoRequesterCode", [](Request& r) { r.settings.requesterCode.clear(); },
     "\r・依頼人コードが入力されていません（銀行から通知された10桁の数字です）"},
    {"ShortRequesterCode", [](Request& r) { r.settings.requesterCode = "012345678"; },
     "\r・依頼人コード「012345678」が10桁の数字ではありません"},
    {"RequesterCodeNotDigits", [](Request& r) { r.settings.requesterCode = "012345678A"; },
     "\r・依頼人コード「012345678A」が10桁の数字ではありません"},
    {"LongRequesterCode", [](Request& r) { r.settings.requesterCode = "01234567890"; },
     "\r・依頼人コード「01234567890」が10桁の数字ではありません"},
    {"FullWidthRequesterCodeFolds", [](Request& r) { r.settings.requesterCode = Sjis("０１２３４５６７８９"); }, ""},
    {"FullWidthRequesterCodeTooShort", [](Request& r) { r.settings.requesterCode = Sjis("０１２３"); },
     "\r・依頼人コード「０１２３」が10桁の数字ではありません"},
    {"AccountNumberTooLong", [](Request& r) { test::SetPayeeField(r.state, 1, AccountNumber, "12345678"); },
     "\r・1行目 株式会社ミナト物産: 口座番号「12345678」が1～7桁の数字ではありません"},
    {"AccountNumberEmpty", [](Request& r) { test::SetPayeeField(r.state, 2, AccountNumber, ""); },
     "\r・2行目 有限会社大森製作所: 口座番号「」が1～7桁の数字ではありません"},
    {"AccountNumberWithDash", [](Request& r) { test::SetPayeeField(r.state, 2, AccountNumber, "123-45"); },
     "\r・2行目 有限会社大森製作所: 口座番号「123-45」が1～7桁の数字ではありません"},
    {"AmountZero", [](Request& r) { test::SetNet(r.state, 1, 0); },
     "\r・1行目 株式会社ミナト物産: 振込金額 0 が1円以上・10桁以内の整数ではありません"},
    {"AmountNegative", [](Request& r) { test::SetNet(r.state, 1, -420); },
     "\r・1行目 株式会社ミナト物産: 振込金額 -420 が1円以上・10桁以内の整数ではありません"},
    {"AmountElevenDigits", [](Request& r) { test::SetNet(r.state, 1, 10000000000); },
     "\r・1行目 株式会社ミナト物産: 振込金額 10000000000 が1円以上・10桁以内の整数ではありません"},
    {"BankNotFound", [](Request& r) { test::SetPayeeField(r.state, 1, InstitutionName, Sjis("ひばり銀行")); },
     "\r・1行目 株式会社ミナト物産: 銀行コードが見つかりません「ひばり銀行」"},
    {"BranchNotFound", [](Request& r) { test::SetPayeeField(r.state, 2, BranchName, Sjis("駅前支店")); },
     "\r・2行目 有限会社大森製作所: 支店コードが見つかりません「駅前支店」"},
    {"SeveralBranches",
     [](Request& r) {
         // The kind has to change together with the name, because row 2 starts as a 信金 and the
         // kind takes part in the lookup. 東京支店 loses its 支店 and then matches two branches of 中國,
         // so neither is chosen.
         test::SetPayeeField(r.state, 2, InstitutionName, Sjis("中國"));
         test::SetPayeeField(r.state, 2, InstitutionKind, Sjis("銀行"));
         test::SetPayeeField(r.state, 2, BranchName, Sjis("東京支店"));
     },
     "\r・2行目 有限会社大森製作所: 支店コードの候補が複数あります「東京支店」"},
    {"KanaOutsideTheSet", [](Request& r) { test::SetPayeeField(r.state, 1, Furigana, Sjis("ミナト・ブッサン")); },
     "\r・1行目 株式会社ミナト物産: フリガナの「・」は全銀データに使えない文字です"},
    {"NoKana", [](Request& r) { test::SetPayeeField(r.state, 2, Furigana, " "); },
     "\r・2行目 有限会社大森製作所: フリガナがありません"},
    {"NoAccountType", [](Request& r) { test::SetPayeeField(r.state, 2, AccountType, " "); },
     "\r・2行目 有限会社大森製作所: 口座種類「 」は普通・当座・貯蓄・その他のどれでもありません"},
    {"SenderBank", [](Request& r) { r.state.Sender.StoreSetting(OwnInstitutionName, Sjis("ひばり銀行")); },
     "\r・振込元の口座: 銀行コードが見つかりません「ひばり銀行」"},
    {"SenderAccount", [](Request& r) { r.state.Sender.StoreSetting(OwnAccountNumber, ""); },
     "\r・振込元の口座: 口座番号「」が1～7桁の数字ではありません"},
    {"SenderKana", [](Request& r) { r.state.Sender.StoreSetting(SenderFurigana, Sjis("青葉")); },
     "\r・振込元のフリガナの「青」は全銀データに使えない文字です"},
    {"EverythingAtOnce",
     [](Request& r) {
         // Row 1 gets two faults and row 2 one, which shows that checking goes on after the first
         // problem and that the account number is reported before the furigana.
         r.settings.requesterCode.clear();
         test::SetPayeeField(r.state, 1, AccountNumber, "");
         test::SetPayeeField(r.state, 1, Furigana, Sjis("ヰ"));
         test::SetNet(r.state, 2, 0);
     },
     "\r・依頼人コードが入力されていません（銀行から通知された10桁の数字です）"
     "\r・1行目 株式会社ミナト物産: "
     "口座番号「」が1～7桁の数字ではありません、フリガナの「ヰ」は全銀データに使えない文字です"
     "\r・2行目 有限会社大森製作所: 振込金額 0 が1円以上・10桁以内の整数ではありません"},
};

class Checks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Checks, NameEveryRowToMend) {
    // A new Request for each case keeps one change from reaching the next.
    Request r;
    GetParam().change(r);
    const std::string expected = GetParam().message;
    EXPECT_EQ(r.Message(), expected.starts_with("\r") ? kHead + expected : expected);
}

TEST(ZenginExport, FullWidthRequesterCodeIsWrittenInDigits) {
    Request r;
    r.settings.requesterCode = Sjis("９８７６５４３２１０");
    const ZenginRequest request = r.Prepare();
    ASSERT_EQ(ZenginCheckMessage(request), "");
    // The requester code sits at offsets 4 to 13 of the header. Folding to ASCII digits affects
    // what is written; a refused code is quoted as it was typed, as FullWidthRequesterCodeTooShort
    // expects.
    EXPECT_EQ(ZenginFileBytes(request, true).substr(4, 10), "9876543210");
}

TEST(ZenginExport, AccountTypeDigits) {
    // '0' is the answer for a type outside the four known ones, including an empty one. It is a
    // marker and not a digit to write: such a row is refused, as the NoAccountType case shows.
    const struct {
        const char* type;
        char digit;
    } cases[] = {{"普通", '1'}, {"当座", '2'}, {"貯蓄", '4'}, {"その他", '9'}, {"定期", '0'}, {"", '0'}};
    for (const auto& c : cases) EXPECT_EQ(AccountTypeDigit(Sjis(c.type)), c.digit) << c.type;
    // And in the file: byte 43 of a data record.
    for (const char* type : {"貯蓄", "その他"}) {
        Request r;
        test::SetPayeeField(r.state, 1, AccountType, Sjis(type));
        EXPECT_EQ(ZenginFileBytes(r.Prepare(), true)[122 + 42], AccountTypeDigit(Sjis(type))) << type;
    }
}

// Byte 112 of every data record is the 振込指定区分: 7 (電信) unless the user chose 8 (文書); the
// header, trailer and end record have no such field.
TEST(ZenginExport, TransferKindIsByte112OfEveryDataRecord) {
    for (const char kind : {'7', '8'}) {
        Request r;
        r.settings.transferKind = kind;
        const std::string file = ZenginFileBytes(r.Prepare(), false);
        ASSERT_EQ(file.size(), 5u * 120u);
        // Without line ends the data records start at 120 and 240, and byte 112 counted from one
        // is offset 111.
        EXPECT_EQ(file[120 + 111], kind);
        EXPECT_EQ(file[240 + 111], kind);
        EXPECT_EQ(file.substr(120 + 91, 20), std::string(20, ' '));  // customer codes stay blank
        EXPECT_EQ(file[120 + 90], '0');                              // 新規コード
        EXPECT_EQ(file.substr(120 + 112, 8), std::string(8, ' '));
        EXPECT_EQ(file[111], ' ');  // the header's blank tail
        // 0xA6 is the half-width ｦ in CP932; it must not turn up in any of the five records.
        EXPECT_EQ(file.find('\xA6'), std::string::npos);
    }
}

// A kana and its ﾞ or ﾟ never part at the cut; the row says the name was cut.
TEST(ZenginExport, CutKeepsAVoicedKanaWhole) {
    // 29 ｱ and ｶﾞ make 31 bytes for a field of 30. Cutting at 30 would leave ｶ without its mark,
    // so both go and 29 remain. The requester name works the same way: 39 and ﾎﾟ make 41 for a
    // field of 40.
    Request r;
    test::SetPayeeField(r.state, 1, Furigana, std::string(29, '\xB1') + Sjis("ｶﾞ"));
    test::SetPayeeField(r.state, 2, Furigana, std::string(29, '\xB1') + Sjis("ﾊﾟ"));
    r.state.Sender.StoreSetting(SenderFurigana, std::string(39, '\xB1') + Sjis("ﾎﾟ"));
    const ZenginRequest request = r.Prepare();
    ASSERT_EQ(ZenginCheckMessage(request), "");
    for (const ZenginLine& line : request.lines) {
        EXPECT_TRUE(line.kanaCut);
        EXPECT_EQ(line.payeeKana, std::string(29, '\xB1'));
    }
    EXPECT_TRUE(request.requesterNameCut);
    const std::string file = ZenginFileBytes(request, true);
    // The space that fills the freed byte is added when the record is written; payeeKana above
    // holds the 29 bytes unpadded.
    EXPECT_EQ(file.substr(14, 40), std::string(39, '\xB1') + " ");
    EXPECT_EQ(file.substr(122 + 50, 30), std::string(29, '\xB1') + " ");
}

// Without the code data every row says so, instead of naming a bank as unknown; codes set by
// the user still write.
TEST(ZenginExport, MissingCodeDataIsNamedOnEveryRow) {
    Request r;
    // Keyed by the sender's institution, kind and branch, with the kana for bank and branch after
    // the two codes. The sender thus needs no lookup, while both payees still do.
    r.settings.codes[{Sjis("みずほ銀行"), Sjis("銀行"), Sjis("東京営業部")}] = {"0001", "001", Sjis("ﾐｽﾞﾎ"),
                                                                                Sjis("ﾄｳｷﾖｳ")};
    // A default ZenginCodes counts as not loaded, which is what selects the message about
    // unreadable data over the one for an unknown bank.
    const ZenginRequest request = PrepareZengin(r.state, ZenginCodes(), r.settings);
    EXPECT_EQ(ZenginCheckMessage(request),
              std::string(kHead) +
                  "\r・1行目 株式会社ミナト物産: "
                  "金融機関コードのデータが読めないため、コードを探せません（コードを設定すれば書き込めます）"
                  "\r・2行目 有限会社大森製作所: "
                  "金融機関コードのデータが読めないため、コードを探せません（コードを設定すれば書き込めます）");
    EXPECT_TRUE(request.sender.problems.empty());
    EXPECT_TRUE(request.sender.outsideDataSet);
    EXPECT_EQ(request.sender.account.bankKana, Sjis("ﾐｽﾞﾎ"));
}

// Runs Checks once per entry of kChecks, under names such as
// ZenginExport/Checks.NameEveryRowToMend/AmountZero.
INSTANTIATE_TEST_SUITE_P(ZenginExport, Checks, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZenginExport, CodesSetByTheUserComeFirst) {
    Request r;
    test::SetPayeeField(r.state, 1, InstitutionName, Sjis("ひばり銀行"));
    test::SetPayeeField(r.state, 1, BranchName, Sjis("駅前支店"));
    // The key is the text in the payee's cells, not a resolved name. ひばり銀行 is not in the data set,
    // but codes 0001 and 100 are, so the kana and the branch name 本店 come from the data.
    r.settings.codes[{Sjis("ひばり銀行"), Sjis("銀行"), Sjis("駅前支店")}] = {"0001", "100"};
    // Codes outside the data set are written with the kana typed for them, else blank.
    r.settings.codes[{Sjis("さわやか"), Sjis("信金"), Sjis("大森支店")}] = {"9998", "001"};
    // Row 2 would resolve from the data set by itself; the codes set for it still win, and 9998
    // marks it as outside the data.
    const ZenginRequest request = r.Prepare();
    ASSERT_EQ(ZenginCheckMessage(request), "");
    EXPECT_TRUE(request.lines[0].payee.codesSetByUser);
    EXPECT_EQ(request.lines[0].payee.branchName, Sjis("本店"));
    const std::string file = ZenginFileBytes(request, true);
    // 38 bytes from the start of the record: the digit 2, bank code (4), bank kana (15), branch
    // code (3) and branch kana (15). ﾐｽﾞﾎ is 4 bytes because ﾞ counts, hence 11 spaces. The second
    // data record starts at 244.
    EXPECT_EQ(file.substr(122, 38),
              "20001" + Sjis("ﾐｽﾞﾎ") + std::string(11, ' ') + "100" + Sjis("ﾎﾝﾃﾝ") + std::string(11, ' '));
    EXPECT_EQ(file.substr(244, 38), "29998" + std::string(15, ' ') + "001" + std::string(15, ' '));
    EXPECT_FALSE(request.lines[0].payee.outsideDataSet);
    EXPECT_TRUE(request.lines[1].payee.outsideDataSet);

    r.settings.codes[{Sjis("さわやか"), Sjis("信金"), Sjis("大森支店")}] = {"9998", "001", Sjis("ｶﾓﾒ"), Sjis("ｴｷﾏｴ")};
    EXPECT_EQ(ZenginFileBytes(r.Prepare(), true).substr(244, 38),
              "29998" + Sjis("ｶﾓﾒ") + std::string(12, ' ') + "001" + Sjis("ｴｷﾏｴ") + std::string(11, ' '));
}

TEST(ZenginSettingsFile, RoundTripKeepsCodesOptionsAndUnknownLines) {
    test::TempFolder folder;
    const std::string path = folder.File("zengin.ini");
    // Loading a file that does not exist is no error and leaves the defaults: line ends on and no
    // codes.
    ZenginSettings missing(path);
    missing.Load();
    EXPECT_TRUE(missing.lineEnds);
    EXPECT_TRUE(missing.codes.empty());

    test::WriteBytes(path, Sjis("依頼人コード=0123456789\r\n改行=なし\r\n将来の項目=1\r\n"
                                "コード=\"みなと 銀行\",銀行,本店,0562,011\r\nコード=ひばり,銀行,本店,12,001\r\n"));
    ZenginSettings settings(path);
    settings.Load();
    EXPECT_EQ(settings.requesterCode, "0123456789");
    EXPECT_FALSE(settings.lineEnds);
    EXPECT_EQ(settings.Find({Sjis("みなと 銀行"), Sjis("銀行"), Sjis("本店")}), (SetCodes{"0562", "011"}));
    EXPECT_EQ(settings.codes.size(), 1u);  // a code of two digits is not taken
    // The comma in the name and the branch that is a single space test the quoting: unquoted, the
    // comma would split the field in two.
    settings.codes[{Sjis("かもめ,信金"), Sjis("信金"), " "}] = {"1310", "101"};
    settings.Save();
    // Save writes the options, then the codes in key order, so かもめ precedes みなと although it was
    // added later. Unused lines follow in their old order. The transfer kind is left out while it
    // has its default of 7.
    EXPECT_EQ(ReadBytes(path), Sjis("依頼人コード=0123456789\r\n改行=なし\r\n"
                                    "コード=\"かもめ,信金\",信金,\" \",1310,101\r\n"
                                    "コード=\"みなと 銀行\",銀行,本店,0562,011\r\n"
                                    "将来の項目=1\r\nコード=ひばり,銀行,本店,12,001\r\n"));
    ZenginSettings again(path);
    again.Load();
    EXPECT_EQ(again.codes, settings.codes);
    EXPECT_EQ(again.requesterCode, settings.requesterCode);
    EXPECT_EQ(again.lineEnds, settings.lineEnds);
    // The lines it did not use are named once, each with the reason.
    EXPECT_EQ(settings.LoadNotice(), "ファイル " + path +
                                         " の次の行は使いません（行はそのまま残します）。"
                                         "\r・3 行目「将来の項目=1」: 知らない項目です"
                                         "\r・5 行目「コード=ひばり,銀行,本店,12,001」: "
                                         "コードの行は「銀行名,種類,支店名,4桁の銀行コード,3桁の支店コード」です");
}

TEST(ZenginSettingsFile, TransferKindKanaNamesAndRemovalRoundTrip) {
    test::TempFolder folder;
    const std::string path = folder.File("zengin.ini");
    ZenginSettings settings(path);
    settings.Load();
    EXPECT_EQ(settings.transferKind, '7');
    settings.transferKind = '8';
    settings.lineEnds = false;
    const CodeKey hibari{Sjis("ひばり銀行"), Sjis("銀行"), Sjis("駅前支店")},
        mizuho{Sjis("みずほ"), Sjis("銀行"), Sjis("本店")};
    // An entry with kana is saved with seven fields and one without, like the next, with five; no
    // empty fields are written at the end.
    settings.codes[hibari] = {"9999", "999", Sjis("ﾋﾊﾞﾘ"), Sjis("ｴｷﾏｴ")};
    settings.codes[mizuho] = {"0001", "100"};
    settings.Save();
    EXPECT_EQ(ReadBytes(path), Sjis("依頼人コード=\r\n改行=なし\r\n振込指定区分=8\r\n"
                                    "コード=ひばり銀行,銀行,駅前支店,9999,999,ﾋﾊﾞﾘ,ｴｷﾏｴ\r\n"
                                    "コード=みずほ,銀行,本店,0001,100\r\n"));
    ZenginSettings again(path);
    again.Load();
    EXPECT_EQ(again.codes, settings.codes);
    EXPECT_EQ(again.transferKind, '8');
    EXPECT_FALSE(again.lineEnds);
    EXPECT_EQ(again.LoadNotice(), "");

    // Remove reports whether the key was there, so the second call returns false. The file changes
    // at the next Save, which a new object then reads back.
    EXPECT_TRUE(again.Remove(hibari));
    EXPECT_FALSE(again.Remove(hibari));
    again.Save();
    ZenginSettings third(path);
    third.Load();
    EXPECT_FALSE(third.Find(hibari));
    EXPECT_EQ(third.Find(mizuho), (SetCodes{"0001", "100"}));

    // third still holds 8 and no line ends from its first Load. Loading again must go back to the
    // defaults for values it refuses, not keep the earlier ones.
    test::WriteBytes(path, Sjis("振込指定区分=9\r\n改行=たぶん\r\n"));
    third.Load();
    EXPECT_EQ(third.transferKind, '7');
    EXPECT_TRUE(third.lineEnds);
    EXPECT_EQ(third.LoadNotice(), "ファイル " + path +
                                      " の次の行は使いません（行はそのまま残します）。"
                                      "\r・1 行目「振込指定区分=9」: 振込指定区分は 7 か 8 です（7 電信で書きます）"
                                      "\r・2 行目「改行=たぶん」: 改行は「あり」か「なし」です（改行を入れます）");
}

// Kana kept in zengin.ini for codes outside the data set go through the window's conversion and
// cut, or the line is not used and named; lines not used are written back as they were.
TEST(ZenginSettingsFile, KeptKanaAreConvertedOrTheLineIsRefusedAndKept) {
    test::TempFolder folder;
    const std::string path = folder.File("zengin.ini");
    // The kanji 本 has no place in a kana field, so the entire line is refused, its valid codes
    // included. It is held in a variable because the same bytes must come back after Save.
    const std::string refused = Sjis("コード=いずみ,銀行,本店,9997,001,ｲｽﾞﾐ,本店");
    test::WriteBytes(path, Sjis("改行=はい\r\n振込指定区分=9\r\n"
                                "コード=どこ,銀行,本店,9999,001,どこにもない,ほんてん\r\n"
                                "コード=キャンプ,銀行,本店,9998,001,ｷｬﾝﾌﾟ,ｱｱｱｱｱｱｱｱｱｱｱｱｱｱｷﾞ\r\n") +
                               refused + "\r\n");
    ZenginSettings settings(path);
    settings.Load();
    EXPECT_EQ(settings.Find({Sjis("どこ"), Sjis("銀行"), Sjis("本店")}),
              (SetCodes{"9999", "001", Sjis("ﾄﾞｺﾆﾓﾅｲ"), Sjis("ﾎﾝﾃﾝ")}));
    // The small ｬ becomes ﾔ; the cut at 15 bytes drops ｷﾞ whole.
    EXPECT_EQ(settings.Find({Sjis("キャンプ"), Sjis("銀行"), Sjis("本店")}),
              (SetCodes{"9998", "001", Sjis("ｷﾔﾝﾌﾟ"), Sjis("ｱｱｱｱｱｱｱｱｱｱｱｱｱｱ")}));
    EXPECT_FALSE(settings.Find({Sjis("いずみ"), Sjis("銀行"), Sjis("本店")}));
    EXPECT_EQ(settings.LoadNotice(),
              "ファイル " + path +
                  " の次の行は使いません（行はそのまま残します）。"
                  "\r・1 行目「改行=はい」: 改行は「あり」か「なし」です（改行を入れます）"
                  "\r・2 行目「振込指定区分=9」: 振込指定区分は 7 か 8 です（7 電信で書きます）"
                  "\r・5 行目「コード=いずみ,銀行,本店,9997,001,ｲｽﾞﾐ,本店」: 支店名カナの「本」は全銀データに使えない"
                  "文字です（このコードは設定されていません）");
    settings.Save();
    // Accepted lines are saved with their converted kana. The refused 改行=はい stays below the 改行=あり
    // now in force, so the option appears twice.
    EXPECT_EQ(ReadBytes(path), Sjis("依頼人コード=\r\n改行=あり\r\n"
                                    "コード=どこ,銀行,本店,9999,001,ﾄﾞｺﾆﾓﾅｲ,ﾎﾝﾃﾝ\r\n"
                                    "コード=キャンプ,銀行,本店,9998,001,ｷﾔﾝﾌﾟ,ｱｱｱｱｱｱｱｱｱｱｱｱｱｱ\r\n"
                                    "改行=はい\r\n振込指定区分=9\r\n") +
                                   refused + "\r\n");
}

// Kana set in the program's memory by any way are written only in the Zengin character set.
TEST(ZenginExport, KeptKanaOutsideTheCharacterSetHoldTheFileBack) {
    Request r;
    // Set directly in memory, these kana skip the conversion that Load does, so PrepareZengin has
    // to check them itself. The message names zengin.ini as the source, since the payee's own
    // furigana is fine.
    r.settings.codes[{Sjis("さわやか"), Sjis("信金"), Sjis("大森支店")}] = {"9998", "001", Sjis("ｶﾓﾒ"), Sjis("駅前")};
    const ZenginRequest request = r.Prepare();
    EXPECT_FALSE(request.lines[1].Writable());
    EXPECT_EQ(r.Message(),
              "全銀データを作成できません。次の点を直してください。"
              "\r・2行目 有限会社大森製作所: zengin.ini の支店名カナの「駅」は全銀データに使えない文字です");
}

// A file an editor saved in UTF-8 is read as UTF-8 and written back whole in CP932; the user is
// told once.
TEST(ZenginSettingsFile, Utf8FileIsReadAndWrittenBackInCp932) {
    test::TempFolder folder;
    const std::string path = folder.File("zengin.ini");
    for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(bom.size());
        // The text is written without Sjis(), so it stays UTF-8, and with bare "\n" ends. 한 has no
        // CP932 form, so that line cannot be kept like other unused ones and is missing from the
        // saved file.
        test::WriteBytes(path, bom +
                                   "依頼人コード=0123456789\n改行=なし\nコード=みなと銀行,銀行,本店,0562,011\n"
                                   "メモ=経理用\nコード=한,銀行,本店,0001,100\n");
        ZenginSettings settings(path);
        settings.Load();
        EXPECT_EQ(settings.requesterCode, "0123456789");
        EXPECT_FALSE(settings.lineEnds);
        EXPECT_EQ(settings.Find({Sjis("みなと銀行"), Sjis("銀行"), Sjis("本店")}), (SetCodes{"0562", "011"}));
        EXPECT_EQ(settings.LoadNotice(),
                  "ファイル " + path +
                      " は UTF-8 で書かれていたので、UTF-8 として読みました。次に保存するときは Shift_JIS で書きます。"
                      "\rファイル " +
                      path +
                      " の次の行は使いません（行はそのまま残します）。"
                      "\r・4 行目「メモ=経理用」: 知らない項目です"
                      "\r・5 行目: Shift_JIS で書けない文字があるため使いません（次に保存すると消えます）");
        settings.Save();
        EXPECT_EQ(ReadBytes(path), Sjis("依頼人コード=0123456789\r\n改行=なし\r\n"
                                        "コード=みなと銀行,銀行,本店,0562,011\r\nメモ=経理用\r\n"));
    }
}

}  // namespace
}  // namespace orvik
