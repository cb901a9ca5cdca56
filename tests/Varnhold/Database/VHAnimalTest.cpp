// The animal table: records into animals, times in milliseconds, media and sounds loaded with the
// table and released with the animals.
#include "VHAnimal.h"

#include <gtest/gtest.h>

#include "VHDbTableTestSupport.h"

namespace {

using namespace VHDbTableTest;

// Size in bytes of one animal record. The first argument of each I32, U8, U32 and F32 below is a
// byte offset inside such a record.
constexpr uint32_t kSize = 272;

// The animal table is static and outlives a test, so the destructor unloads it. Its body runs
// before mMedia and mHost are destroyed, so the animals are released while the media they point to
// still exist.
class VHAnimalTest : public ::testing::Test
{
protected:
    // Six media entries make 0 to 5 the valid indexes; the media test uses 6 as the first one past
    // the end.
    VHAnimalTest() : mMedia(6) {}
    ~VHAnimalTest() override { VHAnimal::Unload(); }

    // No media and no sounds unless a test gives them.
    static std::vector<Put> Row(std::vector<Put> puts)
    {
        // These four offsets hold the media index and three sound indexes. Left at zero they would
        // name media entry 0, so -1 is written first. A test's own puts are appended after these
        // and replace them at the same offset.
        std::vector<Put> row = {I32(228, -1), I32(232, -1), I32(236, -1), I32(240, -1)};
        row.insert(row.end(), puts.begin(), puts.end());
        return row;
    }

    FakeTableHost mHost;
    FakeMediaTable mMedia;
};

TEST_F(VHAnimalTest, RecordFieldsAndMilliseconds)
{
    ASSERT_EQ(
        LoadImage(
            &VHAnimal::Load,
            Table(
                kSize,
                {Row({I32(104, 4),   I32(108, 12), I32(112, 2), I32(116, 9),     U8(120, 1),
                      I32(124, 30),  I32(128, 60), U8(132, 1),  U8(133, 0x33),   I32(136, 5),
                      I32(140, 0),   I32(144, -3), I32(148, 1), U8(152, 0x52),   U32(156, 0xABCDu),
                      I32(160, 7),   I32(168, 11), I32(176, 2), U8(184, 0x84),   U8(185, 1),
                      U8(186, 0x86), U8(187, 1),   U8(189, 1),  F32(192, 0.25f), F32(196, 0.5f),
                      I32(200, 3),   I32(204, 40), I32(212, 8), I32(216, -77),   I32(224, 6)})})),
        keseOK);
    ASSERT_EQ(VHAnimal::sTable.size(), 1u);
    const VHAnimal& a = *VHAnimal::sTable[0];
    EXPECT_EQ(a.mAnimalID, 4);
    EXPECT_EQ(a.mUnitType, 12);
    EXPECT_EQ(a.mMinHerdSize, 2);
    EXPECT_EQ(a.mMaxHerdSize, 9);
    EXPECT_EQ(a.mBreeds, 1);
    EXPECT_EQ(a.mMinBirthInterval, 30000);
    EXPECT_EQ(a.mMaxBirthInterval, 60000);
    EXPECT_EQ(a.mHasLeader, 1);
    EXPECT_EQ(a.mByte133, 0x33);
    // Offsets 136 to 148 hold 5, 0, -3 and 1. Zero and negative values are dropped and the rest
    // keep their order, which leaves 5 and 1.
    EXPECT_EQ(a.mExtraValues, (std::vector<int64_t>{5, 1}));
    EXPECT_EQ(a.mByte152, 0x52);
    EXPECT_EQ(a.mWord156, 0xABCDu);
    EXPECT_EQ(a.mMinHuntInterval, 7000);
    EXPECT_EQ(a.mMinRoamMargin, 11); // margins stay as they are
    EXPECT_EQ(a.mMinGrazeTime, 2000);
    EXPECT_EQ(a.mByte184, 0x84);
    EXPECT_EQ(a.mIsPredator, 1);
    EXPECT_EQ(a.mByte186, 0x86);
    EXPECT_EQ(a.mHasParentalVengeance, 1);
    // Bytes 187 and 189 are set and 188 is not, so a flag read one byte off would show up here or
    // in the neighbouring checks.
    EXPECT_EQ(a.mHasGroupAttack, 0);
    EXPECT_EQ(a.mHasGroupFlee, 1);
    EXPECT_EQ(a.mNewbornGrowth, 0.25f);
    EXPECT_EQ(a.mGrowthStep, 0.5f);
    EXPECT_EQ(a.mGrowInterval, 3000);
    EXPECT_EQ(a.mHerdRadius, 40);
    EXPECT_EQ(a.mMaxRestInterval, 8000);
    EXPECT_EQ(a.mValue216, -77);
    EXPECT_EQ(a.mMaxFollowInterval, 6000);
    EXPECT_EQ(a.mMedia, nullptr);
    EXPECT_TRUE(a.mSounds.empty());
}

TEST_F(VHAnimalTest, MediaAndSoundsLoadWithTheTable)
{
    ASSERT_EQ(LoadImage(&VHAnimal::Load,
                        Table(kSize, {Row({I32(228, 2), I32(232, -1), I32(236, 4), I32(240, 4)}),
                                      Row({I32(228, 6), I32(232, 99), I32(236, 5)})})),
              keseOK);
    const VHAnimal& first = *VHAnimal::sTable[0];
    EXPECT_EQ(first.mMedia, &mMedia[2]);
    ASSERT_EQ(first.mSounds.size(), 2u);
    EXPECT_EQ(first.mSounds[0], &mMedia[4]);
    EXPECT_EQ(first.mSounds[1], &mMedia[4]);
    EXPECT_EQ(mMedia[2].mLoads, 1);
    // Both 236 and 240 name entry 4. The duplicate is kept as a second sound with a load of its
    // own, which is why ClearSounds below must unload the entry twice.
    EXPECT_EQ(mMedia[4].mLoads, 2);
    const VHAnimal& second = *VHAnimal::sTable[1];
    EXPECT_EQ(second.mMedia, nullptr); // index 6 is past the media table
    // Index 99 is out of range and 240 keeps its -1; both are skipped without leaving a null
    // entry, so only entry 5 remains.
    ASSERT_EQ(second.mSounds.size(), 1u);
    EXPECT_EQ(mMedia[5].mLoads, 1);

    VHAnimal::sTable[0]->ClearSounds();
    EXPECT_EQ(mMedia[4].mUnloads, 2);
    EXPECT_TRUE(VHAnimal::sTable[0]->mSounds.empty());
}

TEST_F(VHAnimalTest, LoadingAgainReleasesTheFirstAnimals)
{
    ASSERT_EQ(
        LoadImage(&VHAnimal::Load, Table(kSize, {Row({I32(108, 1), I32(228, 1), I32(232, 3)})})),
        keseOK);
    ASSERT_EQ(LoadImage(&VHAnimal::Load, Table(kSize, {Row({I32(108, 2)}), Row({I32(108, 3)})})),
              keseOK);
    // The second load must give back the old animals' media and sounds once each before their
    // pointers are lost.
    EXPECT_EQ(mMedia[1].mUnloads, 1);
    EXPECT_EQ(mMedia[3].mUnloads, 1);
    ASSERT_EQ(VHAnimal::sTable.size(), 2u);
    EXPECT_EQ(VHAnimal::Find(1), nullptr);
    VHAnimal::Unload();
    EXPECT_TRUE(VHAnimal::sTable.empty());
}

TEST_F(VHAnimalTest, FindTakesTheLastAnimalOfAUnitType)
{
    ASSERT_EQ(LoadImage(&VHAnimal::Load, Table(kSize, {Row({I32(104, 1), I32(108, 12)}),
                                                       Row({I32(104, 2), I32(108, 7)}),
                                                       Row({I32(104, 3), I32(108, 12)})})),
              keseOK);
    // Rows 0 and 2 both have unit type 12; the later row wins.
    EXPECT_EQ(VHAnimal::Find(12)->mAnimalID, 3);
    EXPECT_EQ(VHAnimal::Find(7)->mAnimalID, 2);
    EXPECT_EQ(VHAnimal::Find(8), nullptr);
}

TEST_F(VHAnimalTest, UnitClassThroughTheTableHost)
{
    FakeUnitClass wolf;
    mHost.mClasses[12] = wolf.Handle();
    ASSERT_EQ(LoadImage(&VHAnimal::Load, Table(kSize, {Row({I32(108, 12)}), Row({I32(108, 13)})})),
              keseOK);
    EXPECT_EQ(VHAnimal::sTable[0]->GetUnitClass(), wolf.Handle());
    // The host has no class under 13, which gives null, not an error.
    EXPECT_EQ(VHAnimal::sTable[1]->GetUnitClass(), nullptr);
}

TEST_F(VHAnimalTest, CountBeyondTheFileIsRefused)
{
    std::vector<uint8_t> damaged = Table(kSize, {Row({})});
    // Byte 3 is the top byte of the little-endian record count, so the count of 1 becomes
    // 0x7F000001, far more records than the file holds.
    damaged[3] = 0x7F;
    EXPECT_EQ(LoadImage(&VHAnimal::Load, damaged), keseBadData);
    EXPECT_TRUE(VHAnimal::sTable.empty());
    EXPECT_EQ(mMedia[0].mLoads, 0);
}

} // namespace
