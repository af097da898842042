// The sample files that ship with the program and that run.sh copies into a new working folder.
#include <gtest/gtest.h>

#include <set>

#include "core/model/CodeTables.h"
#include "core/model/Table.h"
#include "core/recipients/RecipientFile.h"
#include "core/sender/Settings.h"
#include "core/transfer/Fees.h"
#include "platform/Encoding.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"

namespace orvik {
namespace {

// Reads the shipped settings and sample payees with the program's own readers and checks that the
// program can use their values. The text held after loading is compared with the bytes on disk, so
// an edit that the program would not give back unchanged fails. The payee test loads the settings
// too, because a payee's class depends on the sender's own bank and branch.
TEST(ShippedData, SettingsFileHas23LinesOfUsableValues) {
    Settings settings(ORVIK_DATA_DIR "/orvik.ini");
    settings.LoadSettings();
    // The text ends with a line end, so 23 lines of values count as 24, the last one empty.
    EXPECT_EQ(settings.Buffer().LineCount(), 24);
    EXPECT_EQ(settings.Buffer().Line(23), "");
    EXPECT_EQ(settings.Buffer().WholeText(), ReadWholeFile(ORVIK_DATA_DIR "/orvik.ini"));
    // Walks the fields by number, so it covers the fees and boundaries only while they stay next
    // to each other in the enum.
    for (int line = SameBranchFeeAtOrAbove; line <= OtherInstitutionFeeBelow; ++line) {
        EXPECT_NO_THROW(StrToInt(settings.Field(static_cast<SenderField>(line)))) << line;
    }
    EXPECT_EQ(settings.Field(OtherInstitutionFeeAtOrAbove), "630");
    EXPECT_EQ(settings.Field(OtherInstitutionBoundary), "30000");
    EXPECT_EQ(settings.Field(OtherInstitutionFeeBelow), "420");
    EXPECT_EQ(KindIndex(settings.Field(OwnInstitutionKind)), 0);
    EXPECT_EQ(StrToInt(settings.Field(YearOffset)), -18);
    EXPECT_EQ(StrToFloat(settings.Field(PrintAdjustX)), 0.0L);
    EXPECT_EQ(StrToFloat(settings.Field(PrintAdjustY)), 0.0L);
    // Sizes are in bytes, and a kanji takes two in CP932: 28 bytes hold 14 of them.
    EXPECT_LE(settings.Field(SenderCompanyName).size(), 28u);
    EXPECT_LE(settings.Field(SenderAddress).size(), 30u);
}

TEST(ShippedData, SamplePayeesCoverEveryKindTypeAndClass) {
    Settings settings(ORVIK_DATA_DIR "/orvik.ini");
    settings.LoadSettings();
    Table master(7);
    std::int32_t count = 0;
    LoadRecipientFile(ORVIK_DATA_DIR "/sample.orv", master, count);
    EXPECT_EQ(count, 12);
    EXPECT_EQ(WriteRecipientLines(master, count), ReadWholeFile(ORVIK_DATA_DIR "/sample.orv"));

    std::set<int> kinds, types;
    std::multiset<DestinationClass> classes;
    for (int row = 1; row <= count; ++row) {
        SCOPED_TRACE(row);
        const auto kind = KindIndex(master.Cell(InstitutionKind, row));
        const auto type = TypeIndex(master.Cell(AccountType, row));
        // Stops the test here for an unknown kind, since reading an empty optional below would be
        // undefined.
        ASSERT_TRUE(kind.has_value());
        ASSERT_TRUE(type.has_value());
        kinds.insert(*kind);
        types.insert(*type);
        // The registration dialog's limits.
        EXPECT_LE(master.Cell(CompanyName, row).size(), 24u);
        EXPECT_LE(master.Cell(Furigana, row).size(), 20u);
        EXPECT_LE(master.Cell(InstitutionName, row).size(), 14u);
        EXPECT_LE(master.Cell(BranchName, row).size(), 18u);
        EXPECT_LE(master.Cell(AccountNumber, row).size(), 7u);
        classes.insert(ChooseDestinationClass(master, row, settings).destinationClass);
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3}));
    // The multiset keeps repeats, so the three counts add up to the 12 payees: 1 + 1 + 10.
    EXPECT_EQ(classes.count(DestinationClass::SameBranch), 1u);
    EXPECT_EQ(classes.count(DestinationClass::OtherBranch), 1u);
    EXPECT_EQ(classes.count(DestinationClass::OtherInstitution), 10u);
}

}  // namespace
}  // namespace orvik
