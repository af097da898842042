#include "core/zengin/ZenginCodes.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/Encoding.h"
#include "support/TempFolder.h"

namespace orvik {
namespace {

const std::string kShippedPath = std::string(ORVIK_DATA_DIR) + "/zengin-code.txt";

const ZenginCodes& Shipped() {
    static const ZenginCodes codes = ZenginCodes::Load(kShippedPath);
    return codes;
}

// A data set's bytes: the first line that vouches for the body, then the body.
std::string WithFirstLine(const std::string& body, std::size_t banks, std::size_t branches) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", ZenginDataChecksum(body));
    return "ZENGIN-CODE\ttest\t" + std::to_string(banks) + "\t" + std::to_string(branches) + "\t" + crc + "\n" + body;
}

TEST(ZenginCodes, ShippedDataSetHoldsEveryInstitutionAndBranch) {
    const ZenginCodes& codes = Shipped();
    EXPECT_EQ(codes.Banks().size(), 1146u);
    EXPECT_EQ(codes.BranchCount(), 28944u);
    EXPECT_EQ(codes.Version(), "1.0.0-p20260824");
    EXPECT_TRUE(codes.Loaded());
    EXPECT_FALSE(ZenginCodes().Loaded());
    const ZenginBank* bank = codes.FindBank("0005");
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(bank->name, Sjis("三菱ＵＦＪ"));
    EXPECT_EQ(bank->kana, Sjis("ﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ"));
    const ZenginBranch* branch = bank->FindBranch("103");
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->name, Sjis("千代田"));
    EXPECT_EQ(codes.FindBank("0002"), nullptr);
    EXPECT_EQ(bank->FindBranch("999"), nullptr);
}

struct ResolveCase {
    const char* institution;
    const char* kind;
    const char* branch;
    Resolution bankResult;
    const char* bankCode;
    Resolution branchResult;
    const char* branchCode;
};

constexpr Resolution F = Resolution::Found, N = Resolution::NotFound, S = Resolution::Several;

const ResolveCase kResolveCases[] = {
    {"みずほ", "銀行", "本店", F, "0001", F, "100"},                // exact
    {"みずほ銀行", "銀行", "本店営業部", F, "0001", F, "100"},      // kind removed, 営業部 removed
    {"みずほ", "銀行", "東京営業部", F, "0001", F, "001"},          // 営業部 kept when the branch has it
    {"三菱ＵＦＪ銀行", "銀行", "千代田支店", F, "0005", F, "103"},  // 支店 removed
    {"三菱UFJ", "銀行", "千代田", F, "0005", F, "103"},             // half-width letters
    {"ＳＢＩ新生銀行", "銀行", "本店", F, "0397", F, "400"},
    {"ゆうちょ", "その他", "一〇八", F, "9900", F, "108"},
    {"ゆうちょ銀行", "その他", "一〇八支店", F, "9900", F, "108"},  // "銀行" removed for その他
    {"さわやか", "信金", "大森支店", F, "1310", F, "101"},          // kind added
    {"さわやか信金", "信金", "大森", F, "1310", F, "101"},
    {"さわやか信用金庫", "信金", "本店営業部", F, "1310", F, "051"},  // the long form of the kind
    // Head offices written "本店" where the institution names them otherwise.
    {"北海道", "銀行", "本店", F, "0116", F, "101"},  // 本店営業部
    {"三井住友銀行", "銀行", "本店", F, "0009", F, "200"},
    {"横浜", "銀行", "本店支店", F, "0138", F, "200"},
    {"みなと銀行", "銀行", "本店", F, "0562", F, "011"},  // the samples' bank name is a real one
    {"三菱ＵＦＪ", "銀行", "本店", F, "0005", F, "001"},  // a plain 本店 beside 本店第一出張所
    {"野村信託", "銀行", "本店", F, "0304", F, "001"},    // 本店営業部 before 本店法人営業部 and others
    {"全信組連", "その他", "本店", F, "2010", S, ""},     // 本店営業第一部 and 第二部: which one is not said
    {"北海道銀行", "銀行", "札幌駅前支店", F, "0116", F, "151"},
    {"北海道", "信金", "本店", F, "1001", F, "001"},  // the kind picks 北海道信金; its 本店営業部
    {"北海道信金", "信金", "", F, "1001", N, ""},
    {"中國", "銀行", "東京支店", F, "0489", S, ""},  // two branches named 東京
    // As clerks write them: a post-office number with 店, the only head office by another name.
    {"ゆうちょ銀行", "その他", "〇一八店", F, "9900", F, "018"},
    {"ゆうちょ", "その他", "〇一八", F, "9900", F, "018"},
    {"三井住友", "銀行", "諏訪店", F, "0009", N, ""},   // 店 is dropped only after a post-office number
    {"城南信金", "信金", "本店", F, "1344", F, "001"},  // 営業部本店, its one head office
    {"城南信用金庫", "信金", "本店支店", F, "1344", F, "001"},
    {"ひばり", "銀行", "駅前支店", N, "", N, ""},
    {"", "銀行", "本店", N, "", N, ""},
    {"みずほ ", "銀行", "本店", N, "", N, ""},  // nothing is trimmed
};

TEST(ZenginCodes, ResolvesNamesByTheRule) {
    for (const ResolveCase& c : kResolveCases) {
        SCOPED_TRACE(std::string(c.institution) + " " + c.kind + " " + c.branch);
        const BankMatch bank = Shipped().ResolveBank(Sjis(c.institution), Sjis(c.kind));
        EXPECT_EQ(bank.result, c.bankResult);
        if (bank.result != Resolution::Found) continue;
        EXPECT_EQ(bank.bank->code, c.bankCode);
        const BranchMatch branch = ZenginCodes::ResolveBranch(*bank.bank, Sjis(c.branch));
        EXPECT_EQ(branch.result, c.branchResult);
        if (branch.result == Resolution::Found) {
            EXPECT_EQ(branch.branch->code, c.branchCode);
        }
    }
}

TEST(ZenginCodes, APlainHeadOfficeComesBeforeAHeadOfficeSales) {
    const std::string body = Sjis(
        "B\t0999\tテスト\tﾃｽﾄ\n001\t本店営業部\tﾎﾝﾃﾝｴｲｷﾞﾖｳﾌﾞ\n100\t本店\tﾎﾝﾃﾝ\n"
        "B\t0998\tテスト二\tﾃｽﾄﾆ\n001\t本店営業店\tﾎﾝﾃﾝ\n002\t本店出張所\tﾎﾝﾃﾝ\n");
    const ZenginCodes codes = ZenginCodes::Parse(WithFirstLine(body, 2, 4));
    const struct {
        const char* bank;
        const char* branch;
        Resolution result;
        const char* code;
    } cases[] = {
        {"0999", "本店", F, "100"},       {"0999", "本店営業部", F, "001"},
        {"0999", "本店支店", F, "100"},   {"0998", "本店", F, "001"},  // the one 本店… that is not an 出張所
        {"0998", "本店営業部", F, "001"},  // 営業部 dropped: 本店, then the one 本店…
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bank) + " " + c.branch);
        const BranchMatch match = ZenginCodes::ResolveBranch(*codes.FindBank(c.bank), Sjis(c.branch));
        EXPECT_EQ(match.result, c.result);
        if (match.result == F) {
            EXPECT_EQ(match.branch->code, c.code);
        }
    }
}

TEST(ZenginCodes, SearchFindsByCodeNameOrKana) {
    auto codesOf = [](const std::vector<const ZenginBank*>& banks) {
        std::vector<std::string> codes;
        for (const ZenginBank* bank : banks) codes.push_back(bank->code);
        return codes;
    };
    EXPECT_EQ(codesOf(Shipped().SearchBanks("0005")), std::vector<std::string>{"0005"});
    EXPECT_EQ(codesOf(Shipped().SearchBanks(Sjis("三菱UFJ"))), (std::vector<std::string>{"0005", "0288"}));
    const auto bySawayaka = codesOf(Shipped().SearchBanks(Sjis("さわやか")));  // hiragana against the kana
    EXPECT_EQ(bySawayaka, std::vector<std::string>{"1310"});
    EXPECT_EQ(codesOf(Shipped().SearchBanks(Sjis("ﾐｽﾞﾎ"))), (std::vector<std::string>{"0001", "0289", "4859"}));

    const ZenginBank& sawayaka = *Shipped().FindBank("1310");
    std::vector<std::string> branches;
    for (const ZenginBranch* branch : ZenginCodes::SearchBranches(sawayaka, Sjis("おおもり")))
        branches.push_back(branch->code);
    EXPECT_EQ(branches, (std::vector<std::string>{"018", "101", "119", "121"}));
    EXPECT_EQ(ZenginCodes::SearchBranches(sawayaka, "101").size(), 1u);
    EXPECT_EQ(ZenginCodes::SearchBranches(sawayaka, "").size(), sawayaka.branches.size());
}

TEST(ZenginCodes, ReportsAFileOutOfItsFormat) {
    const ZenginCodes codes =
        ZenginCodes::Parse(WithFirstLine("# comment\nB\t0001\tA\tｱ\r\n001\tB\tﾋﾞ\n\nB\t0002\tC\tｼ\n", 2, 1));
    ASSERT_EQ(codes.Banks().size(), 2u);
    EXPECT_EQ(codes.Banks()[0].branches.size(), 1u);

    const struct {
        std::string body;
        const char* message;
    } broken[] = {
        {"001\tB\tﾋﾞ\n", "金融機関コードのファイル t.txt の 2 行目が読めません"},  // branch before any bank
        {"B\t0001\tA\tｱ\nB\t01\tB\tｲ\n", "金融機関コードのファイル t.txt の 3 行目が読めません"},
        {"B\t0001\tA\tｱ\n\n1234\tB\tｲ\n", "金融機関コードのファイル t.txt の 4 行目が読めません"},
    };
    for (const auto& b : broken) {
        try {
            ZenginCodes::Parse(WithFirstLine(b.body, 1, 0), "t.txt");
            ADD_FAILURE() << b.body;
        } catch (const ZenginDataError& error) {
            EXPECT_STREQ(error.what(), b.message);
        }
    }
}

TEST(ZenginCodes, ChecksumIsTheCrc32OfZip) {
    EXPECT_EQ(ZenginDataChecksum("123456789"), 0xCBF43926u);
    EXPECT_EQ(ZenginDataChecksum(""), 0u);
}

// A damaged data set is refused as a whole, with one message that names the file and the way back;
// nothing of it is read (a cut file would lose banks and write a cut kana into a bank file).
TEST(ZenginCodes, RefusesADamagedDataSetWithOneMessage) {
    const std::string whole = test::ReadBytes(kShippedPath);
    const std::size_t lineEnd = whole.rfind('\n', 250000);
    const std::size_t firstEnd = whole.find('\n');
    const std::string body = whole.substr(firstEnd + 1);
    std::string edited = whole;
    edited[300000] = edited[300000] == '1' ? '2' : '1';
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"cut inside a line", whole.substr(0, 250000)},
        {"cut between lines", whole.substr(0, lineEnd + 1)},
        {"without its first line", body},
        {"a count that does not match", WithFirstLine(body, 1147, 28944)},
        {"a branch count that does not match", WithFirstLine(body, 1146, 28943)},
        {"one byte changed", edited},
        {"only the first line", whole.substr(0, firstEnd + 1)},
    };
    const std::string message =
        "金融機関コードのファイル /opt/zengin-code.txt が壊れているため読みません（空のファイル、途中で切れたファイル、"
        "書き換えられたファイルは使えません）。orvik を入れ直して、このファイルを配布物のものに戻してください";
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        try {
            ZenginCodes::Parse(d.bytes, "/opt/zengin-code.txt");
            ADD_FAILURE() << "read";
        } catch (const ZenginDataError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    EXPECT_EQ(ZenginCodes::Parse(whole).BranchCount(), 28944u);  // the whole file is read

    try {
        ZenginCodes::Load("/nonexistent/zengin-code.txt");
        ADD_FAILURE() << "missing file read";
    } catch (const ZenginDataError& error) {
        EXPECT_STREQ(error.what(),
                     "金融機関コードのファイル /nonexistent/zengin-code.txt を読めません。orvik を入れ直して、"
                     "このファイルを配布物のものに戻してください");
    }
}

}  // namespace
}  // namespace orvik
