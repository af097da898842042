/*
 * Checks how a transfer's fee is found: the payee is classed against the sender as same branch,
 * other branch or other institution, that class's three fee texts become FeeParameters, and
 * ComputeEntry turns an amount and a bearer into the net amount and the fee. Sender and Payee
 * build the two sides for ChooseDestinationClass, which works from settings and a payee table.
 * DecideDestination is tested directly, with and without a small set of bank codes. The
 * ComputeEntry tests need no dialogs or application state.
 */
#include "core/transfer/Fees.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/model/Table.h"
#include "core/sender/Settings.h"
#include "core/zengin/ZenginCodes.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "support/Payees.h"

namespace orvik {
namespace {

// The sender: みなと銀行 (銀行) 本店, each class with its own fee texts.
Settings Sender(const char* const* fees) {
    // The nine texts come in three groups, same branch, other branch, other institution, and each
    // group holds the fee at or above the boundary, the boundary, and the fee below it.
    Settings settings;
    settings.StoreSetting(OwnInstitutionName, Sjis("みなと銀行"));
    settings.StoreSetting(OwnInstitutionKind, Sjis("銀行"));
    settings.StoreSetting(OwnBranchName, Sjis("本店"));
    // Relies on the nine setting numbers being consecutive from SameBranchFeeAtOrAbove; a number
    // inserted between them would shift the later texts to the wrong setting.
    for (int i = 0; i < 9; ++i) settings.StoreSetting(SameBranchFeeAtOrAbove + i, fees[i]);
    return settings;
}

// The payee sits in row 1 of a seven-column table, so callers pass 1 as the row. The names go to
// SetPayee unconverted, whereas Sender wraps its own in Sjis().
Table Payee(const char* institution, const char* kind, const char* branch) {
    Table master(7);
    test::SetPayee(master, 1, {.name = "山田商事", .institution = institution, .kind = kind, .branch = branch});
    return master;
}

TEST(Fees, DestinationClassComparesWrittenNames) {
    // The values do not matter here, but they must be whole numbers, because choosing a class also
    // converts its texts and throws on a bad one.
    const char* fees[9] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const Settings settings = Sender(fees);
    const struct {
        const char* institution;
        const char* kind;
        const char* branch;
        DestinationClass expected;
    } cases[] = {
        {"みなと銀行", "銀行", "本店", DestinationClass::SameBranch},
        {"みなと銀行", "銀行", "港南支店", DestinationClass::OtherBranch},
        {"みなと銀行", "銀行", "本店 ", DestinationClass::OtherBranch},
        {"みなと銀行", "信金", "本店", DestinationClass::OtherInstitution},
        {"みなと銀行 ", "銀行", "本店", DestinationClass::OtherInstitution},
        {"ﾐﾅﾄ銀行", "銀行", "本店", DestinationClass::OtherInstitution},
        {"", "", "", DestinationClass::OtherInstitution},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.institution) + "/" + c.kind + "/" + c.branch);
        // Without codes, spelling decides: a trailing space after 本店 makes it another branch, and
        // a trailing space or half-width kana in the bank name makes it another institution. A
        // different kind does the same even when name and branch agree.
        EXPECT_EQ(ChooseDestinationClass(Payee(c.institution, c.kind, c.branch), 1, settings).destinationClass,
                  c.expected);
    }
}

// A small code data set: two banks (one writing its branch 本店営業部) and a shinkin bank.
ZenginCodes SmallCodes() {
    // A B line opens a bank with its code, name and reading, and the lines up to the next B are
    // its branches.
    const std::string body = Sjis(
        "B\t0005\t三菱ＵＦＪ\tﾐﾂﾋﾞｼﾕ-ｴﾌｼﾞｴｲ\n001\t本店営業部\tﾎﾝﾃﾝ\n002\t丸の内\tﾏﾙﾉｳﾁ\n"
        "B\t0009\t三井住友\tﾐﾂｲｽﾐﾄﾓ\n100\t本店\tﾎﾝﾃﾝ\n200\t東京\tﾄｳｷﾖｳ\n"
        "B\t1234\tさわやか信金\tｻﾜﾔｶｼﾝｷﾝ\n001\t本店\tﾎﾝﾃﾝ\n");
    // Eight hex digits and the terminating null; %08x keeps leading zeros, so the width is
    // constant.
    char crc[9];
    // Taken over the converted bytes of the body alone, since the header has to contain the
    // result.
    std::snprintf(crc, sizeof crc, "%08x", ZenginDataChecksum(body));
    // The 3 and the 5 match the body's three banks and five branches; change them together with
    // the body.
    return ZenginCodes::Parse("ZENGIN-CODE\ttest\t3\t5\t" + std::string(crc) + "\n" + body);
}

TEST(Fees, TheClassFollowsTheBankNotItsSpelling) {
    const ZenginCodes codes = SmallCodes();
    const struct {
        const char* sender[3];  // name, kind, branch
        const char* payee[3];
        // False passes nullptr instead of the codes, which leaves only the names to compare.
        bool withCodes;
        DestinationClass expected;
        const char* reason;
    } cases[] = {
        // The same bank written with and without its kind word, by code and by name alone.
        {{"三井住友", "銀行", "本店"},
         {"三井住友銀行", "銀行", "東京支店"},
         true,
         DestinationClass::OtherBranch,
         "同じ銀行の別の支店"},
        {{"三井住友", "銀行", "本店"},
         {"三井住友銀行", "銀行", "東京支店"},
         false,
         DestinationClass::OtherBranch,
         "銀行名が同じで支店名が違う"},
        {{"三井住友銀行", "銀行", "本店"},
         {"三井住友", "銀行", "本店"},
         true,
         DestinationClass::SameBranch,
         "同じ銀行の同じ支店"},
        {{"さわやか信用金庫", "信金", "本店"},
         {"さわやか信金", "信金", "本店支店"},
         false,
         DestinationClass::SameBranch,
         "銀行名と支店名が同じ"},
        // Full-width and half-width letters.
        {{"三菱ＵＦＪ", "銀行", "丸の内"},
         {"三菱UFJ銀行", "銀行", "丸の内支店"},
         true,
         DestinationClass::SameBranch,
         "同じ銀行の同じ支店"},
        {{"三菱ＵＦＪ", "銀行", "丸の内"},
         {"三菱UFJ銀行", "銀行", "本店"},
         false,
         DestinationClass::OtherBranch,
         "銀行名が同じで支店名が違う"},
        // The same branch by code although written differently; different banks by code.
        {{"三菱ＵＦＪ", "銀行", "本店営業部"},
         {"三菱ＵＦＪ", "銀行", "本店"},
         true,
         DestinationClass::SameBranch,
         "同じ銀行の同じ支店"},
        {{"三菱ＵＦＪ", "銀行", "本店営業部"},
         {"三菱ＵＦＪ", "銀行", "本店"},
         false,
         DestinationClass::OtherBranch,
         "銀行名が同じで支店名が違う"},
        {{"三井住友", "銀行", "本店"},
         {"三菱ＵＦＪ", "銀行", "本店"},
         true,
         DestinationClass::OtherInstitution,
         "別の銀行"},
        // A bank outside the data: names after folding; the kind must agree; a kind word of another
        // kind is part of the name.
        {{"みなと銀行", "銀行", "本店"},
         {"みなと", "銀行", "本店"},
         true,
         DestinationClass::SameBranch,
         "銀行名と支店名が同じ"},
        {{"三井住友", "銀行", "本店"},
         {"ひばり銀行", "銀行", "本店"},
         true,
         DestinationClass::OtherInstitution,
         "銀行名か種類が違う"},
        {{"みなと", "銀行", "本店"},
         {"みなと", "信金", "本店"},
         true,
         DestinationClass::OtherInstitution,
         "銀行名か種類が違う"},
        {{"みなと", "信金", "本店"},
         {"みなと銀行", "信金", "本店"},
         true,
         DestinationClass::OtherInstitution,
         "銀行名か種類が違う"},
    };
    for (const auto& c : cases) {
        // Both sides are converted like the code data, whose body is in the same encoding.
        const std::string s[3] = {Sjis(c.sender[0]), Sjis(c.sender[1]), Sjis(c.sender[2])};
        const std::string p[3] = {Sjis(c.payee[0]), Sjis(c.payee[1]), Sjis(c.payee[2])};
        SCOPED_TRACE(std::string(c.sender[0]) + "/" + c.sender[2] + " -> " + c.payee[0] + "/" + c.payee[1] + "/" +
                     c.payee[2] + (c.withCodes ? " by code" : " by name"));
        // Codes decide only when both banks are found in the data. With one outside it, as in the
        // ひばり銀行 case, the comparison falls back to folded names even though codes were passed.
        const DestinationDecision decision =
            DecideDestination({s[0], s[1], s[2]}, {p[0], p[1], p[2]}, c.withCodes ? &codes : nullptr);
        EXPECT_EQ(decision.destinationClass, c.expected);
        // The reason shows which rule decided. 同じ銀行の同じ支店 comes from the codes and 銀行名と支店名が同じ from
        // the names, so a right class reached by the wrong rule still fails.
        EXPECT_EQ(decision.reason, c.reason);
    }
}

TEST(Fees, EmptyOwnNamesMatchEmptyPayeeNames) {
    // The sender's name and branch are left unset and equal the payee's empty ones, so together
    // with the matching kind the result is the same branch.
    Settings settings;
    settings.StoreSetting(OwnInstitutionKind, Sjis("信組"));
    // An empty fee text would raise a ConvertError before the class could be checked, so all nine
    // are filled.
    for (int line = SameBranchFeeAtOrAbove; line <= OtherInstitutionFeeBelow; ++line) settings.StoreSetting(line, "0");
    EXPECT_EQ(ChooseDestinationClass(Payee("", "信組", ""), 1, settings).destinationClass,
              DestinationClass::SameBranch);
}

TEST(Fees, EachClassLoadsItsOwnThreeTexts) {
    // Each class has its own boundary and lower fee, so a mix-up between groups shows. The step is
    // the upper fee minus the lower one and is 210 in all three: 315 - 105, 525 - 315, 840 - 630.
    const char* fees[9] = {"315", "10000", "105", "525", "20000", "315", "840", "30000", "630"};
    const Settings settings = Sender(fees);
    const struct {
        const char* branch;
        const char* institution;
        Yen base, step, boundary;
    } cases[] = {
        {"本店", "みなと銀行", 105, 210, 10000},
        {"港南支店", "みなと銀行", 315, 210, 20000},
        {"本店", "さくら信用金庫", 630, 210, 30000},
    };
    for (const auto& c : cases) {
        const auto choice = ChooseDestinationClass(Payee(c.institution, "銀行", c.branch), 1, settings);
        EXPECT_EQ(choice.parameters.BaseFee, c.base);
        EXPECT_EQ(choice.parameters.FeeStep, c.step);
        EXPECT_EQ(choice.parameters.FeeBoundary, c.boundary);
    }
}

TEST(Fees, BadFeeTextOfTheChosenClassNamesTheFirstTextRead) {
    const struct {
        // Only the chosen class is converted: the six x texts of the first row raise nothing. In
        // the third row all three texts of the class are bad, and the empty one is named because
        // it is read first.
        const char* fees[9];
        const char* named;
    } cases[] = {
        // Other institution: fee below is read first, then fee at or above, then the boundary.
        {{"x", "x", "x", "x", "x", "x", "630", "30,000", "420"}, "30,000"},
        {{"0", "0", "0", "0", "0", "0", "\\630", "30,000", "420"}, "\\630"},
        {{"0", "0", "0", "0", "0", "0", "6 30", "30,000", ""}, ""},
        {{"0", "0", "0", "0", "0", "0", "630", "30000", "4.2"}, "4.2"},
    };
    // A name unlike the sender's, so the last three texts are the ones read.
    const Table payee = Payee("ほか銀行", "銀行", "本店");
    for (const auto& c : cases) {
        const Settings settings = Sender(c.fees);
        try {
            ChooseDestinationClass(payee, 1, settings);
            ADD_FAILURE() << "no error for " << c.named;
        } catch (const ConvertError& error) {
            EXPECT_EQ(std::string(error.what()), "'" + std::string(c.named) + "' は整数ではありません");
        }
    }
}

// One row of the fee table below. When the payee bears the fee, it is taken out of the amount:
// 30,419 - 420 = 29,999 stays below the boundary, while 30,630 - 630 = 30,000 reaches it. When the
// requester bears it, the amount stays whole and is itself compared with the boundary, so 29,999
// costs 420 and 30,000 costs 630.
struct Worked {
    int bearer;
    Yen amount;
    Yen entryAmount;
    Yen entryFee;
    // Set when the result is below zero, and both figures are then 0. Exactly zero is allowed: 420
    // less a fee of 420 gives 0 and false.
    bool negative;
};

// Fee at or above 630, boundary 30,000, fee below 420.
const Worked workedCases[] = {
    {PayeeBears, 10000, 9580, 420, false},
    {PayeeBears, 30419, 29999, 420, false},
    {PayeeBears, 30420, 29790, 420, false},
    {PayeeBears, 30629, 29999, 420, false},
    {PayeeBears, 30630, 30000, 630, false},
    {PayeeBears, 100000, 99370, 630, false},
    {PayeeBears, 420, 0, 420, false},
    {PayeeBears, 419, 0, 0, true},
    {RequesterBears, 29999, 29999, 420, false},
    {RequesterBears, 30000, 30000, 630, false},
    {RequesterBears, -5, 0, 0, true},
    {NoFee, 30000, 30000, 0, false},
    {NoFee, -1, 0, 0, true},
    {NoBearerSelected, 50000, 50000, 420, false},
};

TEST(Fees, WorkedCasesForEveryClass) {
    // The three groups are identical so that one table of expected figures serves every class.
    const char* fees[9] = {"630", "30000", "420", "630", "30000", "420", "630", "30000", "420"};
    const Settings settings = Sender(fees);
    const Table payees[] = {Payee("みなと銀行", "銀行", "本店"), Payee("みなと銀行", "銀行", "港南支店"),
                            Payee("さくら信用金庫", "信金", "本店")};
    for (const auto& payee : payees) {
        const auto choice = ChooseDestinationClass(payee, 1, settings);
        for (const auto& c : workedCases) {
            SCOPED_TRACE(DestinationClassText(choice.destinationClass) + " bearer " + std::to_string(c.bearer) +
                         " amount " + std::to_string(c.amount));
            const EntryResult result = ComputeEntry(c.amount, c.bearer, choice.parameters);
            EXPECT_EQ(result.EntryAmount, c.entryAmount);
            EXPECT_EQ(result.EntryFee, c.entryFee);
            EXPECT_EQ(result.negative, c.negative);
        }
    }
}

TEST(Fees, ZeroFeeBelowMeansNoFeeAtAll) {
    // In the order BaseFee, FeeStep, FeeBoundary. The step of 105 would show up from 30,000 on if
    // a zero base did not switch off the whole fee.
    const FeeParameters parameters{0, 105, 30000};
    for (int bearer : {NoBearerSelected, PayeeBears, RequesterBears, NoFee}) {
        // Zero, both sides of the boundary, and the boundary itself.
        for (Yen amount : {0, 10, 29999, 30000, 50000}) {
            const EntryResult result = ComputeEntry(amount, bearer, parameters);
            EXPECT_EQ(result.EntryAmount, amount) << bearer;
            EXPECT_EQ(result.EntryFee, 0) << bearer;
        }
    }
}

// Large amounts are exact to the yen: no value is rounded on the way, whatever its size.
TEST(Fees, LargeAmountsAreExact) {
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, and 2147483648 is one more
    // than a signed 32-bit integer can. Yen and every step of the sum therefore need a wider
    // whole-number type.
    const struct {
        int bearer;
        FeeParameters parameters;
        Yen amount;
        Yen entryAmount;
        Yen entryFee;
    } cases[] = {
        {RequesterBears, {420, 210, 30000}, 16777217, 16777217, 630},
        {PayeeBears, {420, 210, 30000}, 16777217, 16776587, 630},
        {PayeeBears, {421, 210, 30000}, 33554433, 33553802, 631},
        {PayeeBears, {315, 0, 30000}, 123456789, 123456474, 315},
        {PayeeBears, {420, 210, 30000}, 9999999999, 9999999369, 630},
        {NoFee, {420, 210, 30000}, 9999999999, 9999999999, 0},
        {RequesterBears, {420, 210, 30000}, 2147483648, 2147483648, 630},
    };
    for (const auto& c : cases) {
        const EntryResult result = ComputeEntry(c.amount, c.bearer, c.parameters);
        EXPECT_EQ(result.EntryAmount, c.entryAmount) << c.amount;
        EXPECT_EQ(result.EntryFee, c.entryFee) << c.amount;
        // An amount wrapped to 32 bits could turn negative, which this flag would reveal.
        EXPECT_FALSE(result.negative) << c.amount;
    }
}

TEST(Fees, ClassTexts) {
    // The expected texts are plain literals, not passed through Sjis().
    EXPECT_EQ(DestinationClassText(DestinationClass::SameBranch), "自店宛");
    EXPECT_EQ(DestinationClassText(DestinationClass::OtherBranch), "他店宛");
    EXPECT_EQ(DestinationClassText(DestinationClass::OtherInstitution), "他行宛");
}

}  // namespace
}  // namespace orvik
