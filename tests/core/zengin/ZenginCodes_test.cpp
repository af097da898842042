#include "core/zengin/ZenginCodes.h"

#include <gtest/gtest.h>

#include "platform/Encoding.h"

namespace orvik {
namespace {

const ZenginCodes& Shipped() {
    static const ZenginCodes codes = ZenginCodes::Load(std::string(ORVIK_DATA_DIR) + "/zengin-code.txt");
    return codes;
}

TEST(ZenginCodes, ShippedDataSetHoldsEveryInstitutionAndBranch) {
    const ZenginCodes& codes = Shipped();
    EXPECT_EQ(codes.Banks().size(), 1146u);
    EXPECT_EQ(codes.BranchCount(), 28944u);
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
    {"北海道", "銀行", "本店", F, "0116", N, ""},                     // its head office is 本店営業部
    {"北海道銀行", "銀行", "札幌駅前支店", F, "0116", F, "151"},
    {"北海道", "信金", "本店", F, "1001", N, ""},  // the kind picks 北海道信金
    {"北海道信金", "信金", "", F, "1001", N, ""},
    {"中國", "銀行", "東京支店", F, "0489", S, ""},    // two branches named 東京
    {"みなと銀行", "銀行", "本店", F, "0562", N, ""},  // the samples' bank name is a real one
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
    const ZenginCodes codes = ZenginCodes::Parse("# comment\nB\t0001\tA\tｱ\r\n001\tB\tﾋﾞ\n\nB\t0002\tC\tｼ\n");
    ASSERT_EQ(codes.Banks().size(), 2u);
    EXPECT_EQ(codes.Banks()[0].branches.size(), 1u);

    const struct {
        const char* bytes;
        const char* message;
    } broken[] = {
        {"001\tB\tﾋﾞ\n", "金融機関コードのファイル t.txt の 1 行目が読めません"},  // branch before any bank
        {"B\t0001\tA\tｱ\nB\t01\tB\tｲ\n", "金融機関コードのファイル t.txt の 2 行目が読めません"},
        {"B\t0001\tA\tｱ\n\n1234\tB\tｲ\n", "金融機関コードのファイル t.txt の 3 行目が読めません"},
    };
    for (const auto& b : broken) {
        try {
            ZenginCodes::Parse(b.bytes, "t.txt");
            ADD_FAILURE() << b.bytes;
        } catch (const ZenginDataError& error) {
            EXPECT_STREQ(error.what(), b.message);
        }
    }
    EXPECT_THROW(ZenginCodes::Load("/nonexistent/zengin-code.txt"), ZenginDataError);
}

}  // namespace
}  // namespace orvik
