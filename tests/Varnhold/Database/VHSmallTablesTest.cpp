// The small game tables: game variants, starting resources, world constants, player colours,
// computer-player behaviour, the random-map table and the upgrade steps.
#include "VHSmallTables.h"

#include <gtest/gtest.h>

#include "VHDbTableTestSupport.h"

namespace {

using namespace VHDbTableTest;

// Loaders write into global tables, which outlive a test. The fixture therefore empties all of
// them after each test, whichever one was loaded, so every unload here also has to work on a table
// that is empty.
class VHSmallTablesTest : public ::testing::Test
{
protected:
    // This body runs before mHost is destroyed, so the tables are torn down while the fake host is
    // still installed.
    ~VHSmallTablesTest() override
    {
        VHGameVariant::Unload();
        VHStartingResources::Unload();
        gWorldTable.Clear();
        VHColorTable::Unload();
        VHRandomMapTable::Unload();
        VHUCUpgradeTable::Unload();
        // The behaviours sit in global slots that cannot be unloaded, so each slot is overwritten
        // with a zeroed record. Otherwise a value loaded by one test would still be there for the
        // next.
        for (VHDTRecords::VHCPBehavior& entry : gCPBehaviors)
            entry = VHDTRecords::VHCPBehavior{};
    }
    // Constructing the member installs the fake as the table host before the test body runs, so
    // loaders and lookups reach it without further setup.
    FakeTableHost mHost;
};

TEST_F(VHSmallTablesTest, GameVariantsKeepRecordsWithIndexZeroOrMore)
{
    // Bytes not named by a Put are zero. The record with index -1 is dropped and the others close
    // up, so the record with index 3 lands in slot 1.
    ASSERT_EQ(
        LoadImage(&VHGameVariant::Load, Table(276, {{I32(104, -1)},
                                                    {I32(104, 0), F32(108, 1.5f), I32(112, 7),
                                                     F32(224, 0.25f), U8(268, 1)},
                                                    {I32(104, 3), I32(204, 55), I32(220, 9)}})),
        keseOK);
    ASSERT_EQ(gGameVariants.size(), 2u);
    EXPECT_EQ(gGameVariants[0]->mIndex, 0);
    EXPECT_EQ(gGameVariants[0]->mFactors[0], 1.5f);
    EXPECT_EQ(gGameVariants[0]->mSets[0], 7);
    EXPECT_EQ(gGameVariants[0]->mEarthquakeDamageFactor, 0.25f);
    EXPECT_EQ(gGameVariants[0]->mSelectable, 1);
    EXPECT_EQ(gGameVariants[1]->mIndex, 3);
    EXPECT_EQ(gGameVariants[1]->mNameID, 55);
    EXPECT_EQ(gGameVariants[1]->mCostSet, 9);
    // The lookup goes by position in the table, not by mIndex: 1 finds the record whose index is
    // 3, and 2 is already past the end.
    EXPECT_EQ(VHGameVariant::GetGameVariant(1), gGameVariants[1]);
    EXPECT_EQ(VHGameVariant::GetGameVariant(2), nullptr);
    EXPECT_EQ(VHGameVariant::GetGameVariant(-1), nullptr);
}

TEST_F(VHSmallTablesTest, GameVariantFactorOfTheFirstSetHoldingTheClass)
{
    // Class 12 is in both sets, so the answer shows which pair is tried first.
    mHost.mSets[7] = {4, 12};
    mHost.mSets[9] = {12};
    // Factor and set alternate from offset 108, eight bytes per pair: 3.0 with set 0, 1.5 with set
    // 7, 2.0 with set 9 and 5.0 with set 40.
    ASSERT_EQ(
        LoadImage(&VHGameVariant::Load, Table(276, {{I32(104, 0), F32(108, 3.0f), I32(112, 0),
                                                     F32(116, 1.5f), I32(120, 7), F32(124, 2.0f),
                                                     I32(128, 9), F32(132, 5.0f), I32(136, 40)}})),
        keseOK);
    const VHGameVariant* const variant = VHGameVariant::GetGameVariant(0);
    EXPECT_EQ(variant->GetFactor(12), 1.5f); // set 0 is none, set 7 holds it before set 9
    EXPECT_EQ(variant->GetFactor(4), 1.5f);
    EXPECT_EQ(variant->GetFactor(5), 0.0f); // in no set; set 40 does not exist
}

TEST_F(VHSmallTablesTest, StartingResourcesSkipNegativeIndex)
{
    // The skipped record carries 99 at the food offset, so keeping it by mistake would show up in
    // both the size and the values.
    ASSERT_EQ(LoadImage(&VHStartingResources::Load,
                        Table(132, {{I32(104, -2), I32(112, 99)},
                                    {I32(104, 1), I32(108, 17), I32(112, 100), I32(116, 200),
                                     I32(120, 300), I32(124, 400), I32(128, 500)}})),
              keseOK);
    ASSERT_EQ(VHStartingResources::sTable.size(), 1u);
    const VHStartingResources& r = *VHStartingResources::sTable[0];
    EXPECT_EQ(r.mFood, 100);
    EXPECT_EQ(r.mWood, 200);
    EXPECT_EQ(r.mStone, 300);
    EXPECT_EQ(r.mGold, 400);
    EXPECT_EQ(r.mIron, 500);
    EXPECT_EQ(r.mNameID, 17);
}

// Entry i holds i + 0.5 as its float and i as its integer, so a value read back tells which entry
// it came from. The halves are exact in a float and can be compared with ==.
std::vector<std::vector<Put>> WorldEntries(size_t count)
{
    std::vector<std::vector<Put>> rows;
    for (size_t i = 0; i < count; ++i)
        rows.push_back({F32(0, static_cast<float>(i) + 0.5f), I32(16, static_cast<int32_t>(i))});
    return rows;
}

// The world table is an object with a member Load, unlike the other loaders, which are passed as
// plain function pointers, so a lambda binds it.
ESResult LoadWorld(const std::vector<uint8_t>& image)
{
    return LoadImage([](FSFileSpec* file) { return gWorldTable.Load(file); }, image);
}

TEST_F(VHSmallTablesTest, WorldTableSetsTheGameSpeedFromEntry42)
{
    // 43 entries is the smallest table that has an entry 42, whose float is 42 + 0.5 = 42.5.
    ASSERT_EQ(LoadWorld(Table(28, WorldEntries(43))), keseOK);
    ASSERT_EQ(gWorldTable.GetCount(), 43u);
    EXPECT_EQ(gWorldTable.GetEntry(5)->mLongValue, 5);
    EXPECT_EQ(gWorldTable.GetEntry(43), nullptr);
    EXPECT_EQ(mHost.mGameSpeedSets, 1);
    EXPECT_EQ(mHost.mGameSpeed, 42.5f);
}

TEST_F(VHSmallTablesTest, WorldTableOf42EntriesLeavesTheGameSpeed)
{
    // The last entry here is 41, so the loader has no speed to pass on and must not call the host
    // at all.
    ASSERT_EQ(LoadWorld(Table(28, WorldEntries(42))), keseOK);
    EXPECT_EQ(gWorldTable.GetCount(), 42u);
    EXPECT_EQ(mHost.mGameSpeedSets, 0);
    gWorldTable.Clear();
    EXPECT_EQ(gWorldTable.GetCount(), 0u);
}

TEST_F(VHSmallTablesTest, ColorTableEntriesAndFindIndex)
{
    // The records give colours at 108, 120 and 132. The third colour is not among them: the loader
    // derives it as 0.6 times the second.
    ASSERT_EQ(LoadImage(&VHColorTable::Load,
                        Table(168, {{F32(108, 1.0f), F32(112, 0.0f), F32(116, 0.0f)},
                                    {F32(108, 0.0f), F32(112, 1.0f), F32(116, 0.0f)},
                                    {F32(108, 0.0f), F32(112, 0.0f), F32(116, 1.0f), F32(120, 0.5f),
                                     F32(124, 0.25f), F32(128, 1.0f), F32(132, 0.1f),
                                     F32(136, 0.2f), F32(140, 0.3f)}})),
              keseOK);
    ASSERT_EQ(VHColorTable::sTable.size(), 3u);
    const VHColorTable& c = *VHColorTable::sTable[2];
    EXPECT_EQ(c.mColor2.green, 0.25f);
    // The product is formed in double and then narrowed, because the exact comparison depends on
    // rounding the same way as the loader.
    EXPECT_EQ(c.mColor3.red, static_cast<float>(0.5f * 0.6));
    EXPECT_EQ(c.mColor3.blue, static_cast<float>(1.0f * 0.6));
    EXPECT_EQ(c.mColor4.blue, 0.3f);
    EXPECT_EQ(VHColorTable::FindIndex(GEColor{0.0f, 1.0f, 0.0f}), 1);
    EXPECT_EQ(VHColorTable::FindIndex(GEColor{0.0f, 0.0f, 1.0f}), 2);
    // Only the first colour is searched, and a miss answers 0, the same as a match on entry 0.
    EXPECT_EQ(VHColorTable::FindIndex(GEColor{0.5f, 0.25f, 1.0f}), 0); // entry 2's colour 2 only
    EXPECT_EQ(VHColorTable::sColor.red, 1.0f);
    VHColorTable::Unload();
    EXPECT_EQ(VHColorTable::FindIndex(GEColor{0.0f, 1.0f, 0.0f}), 0);
}

TEST_F(VHSmallTablesTest, CPBehaviorLandsByIndexAndSquaresEntry48)
{
    // Records go to the slot named at offset 4, whatever their order in the file. Indexes 0, 129
    // and -1 are ignored, and their 77 must appear nowhere.
    ASSERT_EQ(LoadImage(&VHCPBehavior::Load, Table(56, {{I32(4, 48), F32(48, 30.0f)},
                                                        {I32(4, 2), I32(16, -5), U8(52, 1)},
                                                        {I32(4, 0), I32(16, 77)},
                                                        {I32(4, 129), I32(16, 77)},
                                                        {I32(4, -1), I32(16, 77)}})),
              keseOK);
    // Entry 48 is stored squared: 30 * 30 = 900.
    EXPECT_EQ(gCPBehaviors[48].mFloatValue, 900.0f);
    EXPECT_EQ(gCPBehaviors[2].mIntValue1, -5);
    EXPECT_EQ(gCPBehaviors[2].mIsSettable, 1);
    EXPECT_EQ(gCPBehaviors[0].mIntValue1, 0);
    EXPECT_EQ(gCPBehaviors[128].mIntValue1, 0);
}

TEST_F(VHSmallTablesTest, RandomMapTableHasOneEmptyEntryPerRecord)
{
    // Records are not filtered here: even the two all-zero ones get an entry.
    ASSERT_EQ(LoadImage(&VHRandomMapTable::Load, Table(132, {{I32(0, 5)}, {}, {}})), keseOK);
    EXPECT_EQ(VHRandomMapTable::sTable.size(), 3u);
    EXPECT_NE(VHRandomMapTable::sTable[2], nullptr);
}

TEST_F(VHSmallTablesTest, UpgradeSlots)
{
    ASSERT_EQ(LoadImage(&VHUCUpgradeTable::Load,
                        Table(240, {{I32(224, -1)},
                                    {I32(224, 0), F32(100, 0.1f), F32(156, 2.0f), F32(148, 0.3f),
                                     F32(208, 4.0f), F32(204, 7.0f), F32(108, 0.5f), F32(164, 6.0f),
                                     I32(216, 5)},
                                    {I32(224, 1), F32(204, 7.0f), U8(236, 1)}})),
              keseOK);
    ASSERT_EQ(VHUCUpgradeTable::sTable.size(), 3u);
    // A negative index leaves a null slot instead of closing the gap as the game variants do, so
    // later records keep their file position and users must expect null.
    EXPECT_EQ(VHUCUpgradeTable::sTable[0], nullptr);
    const VHUCUpgradeTable& u = *VHUCUpgradeTable::sTable[1];
    EXPECT_EQ(u.mSteps[0].mCost, 4.0f); // area effect
    EXPECT_EQ(u.mSteps[0].mStep, 0.3f);
    EXPECT_EQ(u.mSteps[1].mCost, 2.0f); // attack
    EXPECT_EQ(u.mSteps[1].mStep, 0.1f);
    EXPECT_EQ(u.mSteps[14].mCost, 6.0f); // speed
    EXPECT_EQ(u.mSteps[14].mStep, 0.5f);
    EXPECT_EQ(u.mSteps[12].mCost, 7.0f); // repair, without a step
    EXPECT_EQ(u.mSteps[12].mStep, 0.0f);
    // The record puts nothing here; the cost of 1.0 comes from the loader.
    EXPECT_EQ(u.mSteps[13].mCost, 1.0f);
    EXPECT_EQ(u.mSteps[13].mStep, 0.0f);
    EXPECT_EQ(u.mMaxLevel, 5);
    // The byte at 236 makes the difference: set, the repair step is 1.0; zero, as in the record
    // before, it is 0.0.
    EXPECT_EQ(VHUCUpgradeTable::sTable[2]->mSteps[12].mStep, 1.0f);
    EXPECT_EQ(VHUCUpgradeTable::sTable[2]->mSteps[13].mCost, 1.0f);
}

// Every small table refuses a count its file cannot hold and sizes nothing by it.
TEST_F(VHSmallTablesTest, CountsBeyondTheFileAreRefused)
{
    std::vector<uint8_t> damaged;
    // The count is 2^30. Every record size here is a multiple of 4, so count times size would wrap
    // to 0 in 32 bits and seem to fit.
    Append32(damaged, 0x40000000u);
    // 276 bytes is the largest record size among these tables, so one whole record is present for
    // each loader and the refusal must come from the count.
    Append(damaged, Record(276, {}));
    EXPECT_EQ(LoadImage(&VHGameVariant::Load, damaged), keseBadData);
    EXPECT_EQ(LoadImage(&VHStartingResources::Load, damaged), keseBadData);
    EXPECT_EQ(LoadWorld(damaged), keseBadData);
    EXPECT_EQ(gWorldTable.GetCount(), 0u);
    EXPECT_EQ(LoadImage(&VHColorTable::Load, damaged), keseBadData);
    EXPECT_TRUE(VHColorTable::sTable.empty());
    EXPECT_EQ(LoadImage(&VHCPBehavior::Load, damaged), keseBadData);
    EXPECT_EQ(LoadImage(&VHRandomMapTable::Load, damaged), keseBadData);
    EXPECT_TRUE(VHRandomMapTable::sTable.empty());
    EXPECT_EQ(LoadImage(&VHUCUpgradeTable::Load, damaged), keseBadData);
    EXPECT_TRUE(VHUCUpgradeTable::sTable.empty());
}

} // namespace
