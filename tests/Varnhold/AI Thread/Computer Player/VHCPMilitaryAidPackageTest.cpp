#include "VHCPDefenseTestSupport.h"

#include <memory>

using namespace VHCPDefenseTest;
using VHCPMilitaryTest::Bytes;

namespace {

class AidPackage : public DefenseField
{
protected:
    AidPackage()
    {
        mTown = HomeTown(7, 5, 15);
        mPackage = std::make_unique<VHCPMilitaryAidPackage>(mPlayer);
        mPackage->mAidedPlayer = mPlayer;
        mPackage->mTownID = 7;
        // No reinforcement while the tests watch the state machine.
        mPackage->mReassignTime = 100000000;
    }
    // A land subgroup of one soldier on the ASCII tile, serving the package.
    VHCPAttackSubGroup* Served(long column, long row, int64_t landValue = 3)
    {
        VHCPAttackSubGroup* const subGroup = NewLand();
        subGroup->AddUnit(Own(VHCPMilitaryTest::kMelee, column, row));
        subGroup->mMode = landValue;
        subGroup->mTask.mIsValid = true;
        subGroup->mTask.mMode = 1;
        mPackage->mSubGroups.push_back(subGroup->mID);
        return subGroup;
    }
    // An enemy army of that strength at the centre of the town (twice it counts).
    void Threaten(uint64_t strength)
    {
        mDefense->GetIntelligence().Clear();
        File(3);
        if (strength != 0)
            Army(1, mWorld.Tile(10, 10).mX, mWorld.Tile(10, 10).mY, strength);
    }
    unsigned long Now() const { return mWorld.mSimulation.mTime; }

    VHTown* mTown;
    std::unique_ptr<VHCPMilitaryAidPackage> mPackage;
};

} // namespace

TEST_F(AidPackage, APackageWithoutSubGroupsWaitsWithoutMeasuring)
{
    Threaten(50);
    EXPECT_EQ(mPackage->Update(Now()), 35000u);
    EXPECT_EQ(mPackage->mNextUpdateTime, Now() + 35000);
    EXPECT_EQ(mPackage->mState, 0);
    EXPECT_FLOAT_EQ(mPackage->mThreat, 0.0f);
    EXPECT_TRUE(mPackage->IsFinished());
}

TEST_F(AidPackage, APackageWhoseTownIsGoneLetsItsSubGroupsGo)
{
    VHCPAttackSubGroup* const subGroup = Served(10, 10);
    mPackage->mThreat = 0.5f;
    mPackage->mTownID = 99;
    EXPECT_EQ(mPackage->Update(Now()), 35000u);
    EXPECT_TRUE(mPackage->mSubGroups.empty());
    EXPECT_EQ(mPackage->mReassignTime, 0u);
    EXPECT_FLOAT_EQ(mPackage->mThreat, 0.0f);
    EXPECT_FALSE(subGroup->mTask.mIsValid);
    EXPECT_EQ(subGroup->mTask.mMode, 0);
}

TEST_F(AidPackage, TheStateMachineGathersWhileTheThreatLastsAndLetsGoAfter)
{
    VHCPAttackSubGroup* const aid = Served(10, 10, 3);
    VHCPAttackSubGroup* const guard = Served(11, 11, 1);
    struct Step
    {
        const char* name;
        uint64_t strength; // the threat is twice it over 100
        int64_t state;
        uint64_t interval;
    };
    const Step steps[] = {
        {"exactly at the threshold", 5, 0, 35000},
        {"above it", 10, 1, 20000},
        {"still above it", 30, 1, 20000},
        {"gone", 0, 0, 35000},
    };
    for (const Step& s : steps) {
        Threaten(s.strength);
        EXPECT_EQ(mPackage->Update(Now()), s.interval) << s.name;
        EXPECT_EQ(mPackage->mState, s.state) << s.name;
        EXPECT_FLOAT_EQ(mPackage->mThreat, static_cast<float>(2 * s.strength) / 100.0f) << s.name;
    }
    // Let go: the aid subgroup's second number is 2, the guard's task is no longer active; both
    // stay in the package.
    EXPECT_EQ(aid->mTask.mMode, 2);
    EXPECT_FALSE(guard->mTask.mIsValid);
    EXPECT_EQ(mPackage->mSubGroups.size(), 2u);
    EXPECT_TRUE(mPackage->IsFinished());
    // States 2 and 3 gather at their own intervals.
    Threaten(30);
    mPackage->Fn8588A();
    EXPECT_EQ(mPackage->Update(Now()), 25000u);
    mPackage->Fn85006();
    EXPECT_EQ(mPackage->Update(Now()), 30000u);
    mPackage->mState = 7;
    EXPECT_EQ(mPackage->Update(Now()), 35000u);
}

TEST_F(AidPackage, DeploySpreadsTheSubGroupsOverTheWorstPointsInTurn)
{
    std::vector<VHCPAttackSubGroup*> subGroups;
    for (long k = 0; k < 5; ++k)
        subGroups.push_back(Served(30, 6 + 2 * k));
    // Already at a worst point: left alone.
    VHCPAttackSubGroup* const standing = Served(15, 4);
    // On its way somewhere: left alone.
    VHCPAttackSubGroup* const far = Served(30, 20);
    far->mPath.push_back(VHCPASGPathPoint());
    for (VHCPAttackSubGroup* const subGroup : subGroups)
        subGroup->mTask.mLocation.mPoint = U2DPoint<long>(0, 0);
    std::vector<VHCPDCTownThreat> worst(3);
    worst[0].mPoint = mWorld.Tile(15, 5);
    worst[1].mPoint = mWorld.Tile(15, 15);
    worst[2].mPoint = mWorld.Tile(5, 5);
    const U2DPoint<long> farBefore = far->mTask.mLocation.mPoint;
    standing->mTask.mLocation.mPoint = U2DPoint<long>(1, 1);
    mPackage->Deploy(worst);
    // From the last id to the first: the five get points 1, 2, 3, 1, 2.
    const size_t expected[5] = {1, 0, 2, 1, 0};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(subGroups[k]->mTask.mLocation.mPoint, worst[expected[k]].mPoint) << k;
        EXPECT_EQ(subGroups[k]->mTask.mMode, 2) << k;
        EXPECT_EQ(subGroups[k]->mTask.mLocation.mPlayerIndex, 3u) << k;
    }
    EXPECT_EQ(standing->mTask.mLocation.mPoint, U2DPoint<long>(1, 1));
    EXPECT_EQ(far->mTask.mLocation.mPoint, farBefore);
}

namespace {

Bytes SavedPackage(VHCPMilitaryAidPackage& package, unsigned long minor)
{
    FSMemoryFile file(0, true, 4096);
    EXPECT_EQ(package.Save(0, minor, file), keseOK);
    const unsigned char* const data = file.GetData();
    return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
}

} // namespace

TEST_F(AidPackage, TheRecordRoundTripsAndFindsItsTownByTileAtEveryVersion)
{
    Served(10, 10);
    Served(12, 12);
    mPackage->mThreat = 0.375f;
    mPackage->mState = 1;
    mPackage->mNextUpdateTime = 123456;
    mPackage->mEnemy = 1;
    mPackage->mReassignTime = 654321;
    for (const unsigned long minor : {211ul, 212ul, 231ul}) {
        const Bytes saved = SavedPackage(*mPackage, minor);
        EXPECT_EQ(saved.size(), VHCPMilitaryAidPackage::kFixedBytes + 2 * 4 - (minor < 212 ? 4 : 0))
            << minor;
        VHCPMilitaryAidPackage loaded(mPlayer);
        loaded.mReassignTime = 777;
        ASSERT_EQ(VHCPEconomyTest::LoadFromBytes(
                      saved, [&](FSFile& file) { return loaded.Load(0, minor, file); }),
                  keseOK)
            << minor;
        // The town id is found again from the saved tile.
        loaded.mTownID = 0;
        ASSERT_EQ(loaded.Restore(), keseOK) << minor;
        EXPECT_EQ(loaded.mAidedPlayer, mPlayer);
        EXPECT_EQ(loaded.mTownID, 7);
        EXPECT_EQ(loaded.mSubGroups, mPackage->mSubGroups);
        EXPECT_EQ(loaded.mReassignTime, minor < 212 ? 777u : 654321u) << minor;
        if (minor >= 212) {
            EXPECT_EQ(SavedPackage(loaded, minor), saved) << minor;
        }
        loaded.mSubGroups.clear();
    }
}

// The town a package aids is found again after a load by the tile the record keeps; a package
// whose town was gone when the game was saved must stay without one, or the loaded game's package
// takes a live town and sends or recalls subgroups that the saving game's package lets go.
TEST_F(AidPackage, ALoadedPackageAidsTheTownTheSavingGamesPackageAided)
{
    struct Case
    {
        const char* mName;
        int64_t mSavedTownID;
        int64_t mLoadedTownID;
    };
    const Case cases[] = {
        {"its town", 7, 7},
        {"its town gone", 99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        mPackage->mTownID = c.mSavedTownID;
        const Bytes saved = SavedPackage(*mPackage, 231);
        VHCPMilitaryAidPackage loaded(mPlayer);
        ASSERT_EQ(VHCPEconomyTest::LoadFromBytes(
                      saved, [&](FSFile& file) { return loaded.Load(0, 231, file); }),
                  keseOK);
        ASSERT_EQ(loaded.Restore(), keseOK);
        EXPECT_EQ(loaded.mTownID, c.mLoadedTownID);
        EXPECT_EQ(loaded.GetTown() != nullptr, mPackage->GetTown() != nullptr);
    }
}

TEST_F(AidPackage, ARecordNamingNoPlayerSlotOrCutShortIsRefused)
{
    Served(10, 10);
    Bytes saved = SavedPackage(*mPackage, 231);
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        VHCPMilitaryAidPackage loaded(mPlayer);
        const Bytes part(saved.begin(), saved.begin() + static_cast<long>(cut));
        EXPECT_NE(VHCPEconomyTest::LoadFromBytes(
                      part, [&](FSFile& file) { return loaded.Load(0, 231, file); }),
                  keseOK)
            << cut;
        EXPECT_TRUE(loaded.mSubGroups.empty()) << cut;
    }
    // A subgroup count beyond the bytes left.
    Bytes huge = saved;
    huge[0] = 0xFF;
    huge[1] = 0xFF;
    VHCPMilitaryAidPackage bad(mPlayer);
    EXPECT_EQ(
        VHCPEconomyTest::LoadFromBytes(huge, [&](FSFile& file) { return bad.Load(0, 231, file); }),
        keseBadData);
    // The aided player's index (after the id and the location) outside the slots.
    Bytes outside = saved;
    outside[4 + 4 + 8] = 40;
    VHCPMilitaryAidPackage stray(mPlayer);
    ASSERT_EQ(VHCPEconomyTest::LoadFromBytes(
                  outside, [&](FSFile& file) { return stray.Load(0, 231, file); }),
              keseOK);
    EXPECT_EQ(stray.Restore(), keseBadData);
    EXPECT_EQ(stray.mAidedPlayer, nullptr);
    stray.mSubGroups.clear();
}
