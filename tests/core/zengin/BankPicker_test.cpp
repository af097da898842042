#include "core/zengin/BankPicker.h"

#include <gtest/gtest.h>

#include "core/model/CodeTables.h"
#include "platform/Encoding.h"
#include "support/ShippedCodes.h"

namespace orvik {
namespace {

const ZenginCodes& Shipped() { return test::ShippedCodes(); }

// What a clerk types into the bank box → the first institution offered, with the name and kind the
// boxes get.
TEST(BankPicker, TypedKanaKanjiOrCodeOffersTheBank) {
    const struct {
        const char* typed;
        const char* code;
        const char* name;
        int kind;
    } cases[] = {
        {"ﾐﾂｲｽﾐﾄﾓ", "0009", "三井住友", 0},          {"0009", "0009", "三井住友", 0},
        {"三井住友銀行", "0009", "三井住友", 0},  // the kind word typed with the name
        {"みついすみとも", "0009", "三井住友", 0},   {"ｻﾜﾔｶ", "1310", "さわやか", 1},
        {"さわやか信用金庫", "1310", "さわやか", 1}, {"城南信金", "1344", "城南", 1},
        {"ゆうちょ", "9900", "ゆうちょ", 4},         {"ｼﾖｳｺｳﾁﾕｳｷﾝ", "2004", "商工中金", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::vector<BankPick> picks = PickBanks(Shipped(), Sjis(c.typed));
        ASSERT_FALSE(picks.empty());
        EXPECT_EQ(picks[0].bank->code, c.code);
        EXPECT_EQ(Cp932ToUtf8(picks[0].form.name), c.name);
        EXPECT_EQ(picks[0].form.kindIndex, c.kind);
    }
    EXPECT_TRUE(PickBanks(Shipped(), "").empty());
    EXPECT_TRUE(PickBanks(Shipped(), Sjis("どこにもない銀行")).empty());
    EXPECT_EQ(PickBanks(Shipped(), Sjis("ｼﾝｷﾝ"), 7).size(), 7u);
    // Names that start with the text come before names that only hold it.
    const std::vector<BankPick> mitsubishi = PickBanks(Shipped(), Sjis("三菱"));
    ASSERT_GE(mitsubishi.size(), 2u);
    EXPECT_EQ(Cp932ToUtf8(mitsubishi[0].bank->name).rfind("三菱", 0), 0u);
}

// Every institution and branch the picker offers fills the boxes with names the export finds again:
// a picked payee exports without a code set by hand.
TEST(BankPicker, EveryPickResolvesToItsOwnCodes) {
    std::size_t sharedBranchNames = 0;
    for (const ZenginBank& bank : Shipped().Banks()) {
        const FormBankName form = FormNameOf(bank);
        const BankMatch match = Shipped().ResolveBank(form.name, KindText(form.kindIndex));
        ASSERT_EQ(match.result, Resolution::Found) << bank.code;
        EXPECT_EQ(match.bank, &bank) << bank.code;
        for (const ZenginBranch& branch : bank.branches) {
            const BranchMatch found = ZenginCodes::ResolveBranch(bank, branch.name);
            if (found.result == Resolution::Several) {
                ++sharedBranchNames;  // two branches of one institution by one name: refused, not guessed
                continue;
            }
            EXPECT_EQ(found.branch, &branch) << bank.code << " " << branch.code;
        }
    }
    EXPECT_LT(sharedBranchNames, 200u);
}

TEST(BankPicker, BranchesOfTheChosenBank) {
    const ZenginBank& smbc = *Shipped().FindBank("0009");
    const std::vector<BranchPick> head = PickBranches(smbc, Sjis("本店"));
    ASSERT_FALSE(head.empty());
    EXPECT_EQ(head[0].branch->code, "200");  // 本店営業部 before 大阪本店営業部
    EXPECT_EQ(head[0].label, "200 本店営業部  ﾎﾝﾃﾝ");
    EXPECT_EQ(PickBranches(smbc, "200").at(0).branch->code, "200");
    EXPECT_EQ(PickBranches(smbc, Sjis("ほんてん")).at(0).branch->code, "200");
    EXPECT_EQ(PickBranches(*Shipped().FindBank("9900"), Sjis("〇一八店")).at(0).branch->code, "018");
    EXPECT_EQ(PickBranches(smbc, "").size(), smbc.branches.size() < 100 ? smbc.branches.size() : 100u);
}

// What the dialog says beside the boxes.
TEST(BankPicker, NoteSaysTheCodesOrWhatIsNotFound) {
    const struct {
        const char* institution;
        int kind;
        const char* branch;
        const char* note;
    } cases[] = {
        {"三井住友", 0, "本店営業部", "0009 三井住友  200 本店営業部"},
        {"三井住友", 0, "", "0009 三井住友"},
        {"三井住友銀行", 0, "本店", "0009 三井住友  200 本店営業部。名前の「銀行」は種類の欄にあるので要りません"},
        {"さわやか", 1, "大森", "1310 さわやか信金  101 大森"},
        {"さわやか信用金庫", 1, "大森支店",
         "1310 さわやか信金  101 大森。名前の「信用金庫」は種類の欄にあるので要りません"},
        {"ゆうちょ", 4, "〇一八店", "9900 ゆうちょ  018 〇一八"},
        {"三井住友", 0, "諏訪店", "0009 三井住友  この支店はデータにありません"},
        {"ひばり", 0, "駅前", "この金融機関はデータにありません（コードなしで登録できます）"},
        {"中國", 0, "東京", "0489 中國  支店の候補が複数あります"},
        {"", 0, "本店", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.institution);
        EXPECT_EQ(PickerNote(Shipped(), Sjis(c.institution), c.kind, Sjis(c.branch)), c.note);
    }
    EXPECT_EQ(PickerNote(ZenginCodes(), Sjis("三井住友"), 0, ""),
              "金融機関コードのデータが読めないため、銀行・支店を確かめられません");
}

}  // namespace
}  // namespace orvik
