#include "VHCPDefenseTestSupport.h"

#include <algorithm>
#include <memory>

#include "VHCPBlockIO.h"

using namespace VHCPDefenseTest;
using VHCPMilitaryTest::Bytes;

namespace {

class Defense : public DefenseField
{
protected:
    Defense()
    {
        HomeTown(7, 5, 12);
        HomeTown(8, 25, 32);
    }
    ~Defense() override { mDefense->FreePackages(); }
    // A package of the player's town holding a new land subgroup of one soldier.
    VHCPMilitaryAidPackage* Package(int64_t town, long column, long row)
    {
        auto* const package = new VHCPMilitaryAidPackage(mPlayer);
        package->mAidedPlayer = mPlayer;
        package->mTownID = town;
        VHCPAttackSubGroup* const subGroup = NewLand();
        subGroup->AddUnit(Own(VHCPMilitaryTest::kMelee, column, row));
        subGroup->mTask.mIsValid = true;
        subGroup->mTask.mMode = 2;
        package->mSubGroups.push_back(subGroup->mID);
        mDefense->mPackages[town] = package;
        return package;
    }
    Bytes Saved(unsigned long minor)
    {
        FSMemoryFile file(0, true, 4096);
        EXPECT_EQ(mDefense->Save(0, minor, file), keseOK);
        const unsigned char* const data = file.GetData();
        return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
    }
    ESResult Load(unsigned long minor, const Bytes& bytes)
    {
        return VHCPEconomyTest::LoadFromBytes(
            bytes, [&](FSFile& file) { return mDefense->Load(0, minor, file); });
    }
    unsigned long Now() const { return mWorld.mSimulation.mTime; }
    // The computer player's whole block, and the block loaded back and restored.
    Bytes State() const
    {
        FSMemoryFile file(0, true, 4096);
        EXPECT_EQ(mPlayer->SaveState(0, 231, file), keseOK);
        const unsigned char* const data = file.GetData();
        return data == nullptr ? Bytes() : Bytes(data, data + file.GetDataLength());
    }
    // The commander's clocks at the block's end.
    static Bytes Clocks(const Bytes& block)
    {
        const size_t n = std::min(block.size(), VHCPDefenseCommander::kClockBytes);
        return Bytes(block.end() - static_cast<long>(n), block.end());
    }
    ESResult LoadState(const Bytes& bytes)
    {
        const ESResult loaded = VHCPEconomyTest::LoadFromBytes(
            bytes, [&](FSFile& file) { return mPlayer->LoadState(0, 231, file); });
        return loaded != keseOK ? loaded : mPlayer->RepairState(0, 231);
    }
};

} // namespace

TEST_F(Defense, TheFirstUpdatesAreStaggeredByThePlayersIndexAndWaitWhileOff)
{
    EXPECT_EQ(mDefense->mNextUpdateTime, 8000u);
    EXPECT_EQ(mDefense->mNextAidTime, 0u);
    VHCPMilitaryAidPackage* const package = Package(7, 8, 8);
    package->mNextUpdateTime = 0;
    // Off, or with the defend toggle off: only the next update moves, 8 s on.
    for (const bool toggle : {true, false}) {
        mDefense->mEnabled = !toggle;
        mPlayer->mCanDefend = !toggle ? false : true;
        mDefense->Update(Now());
        EXPECT_EQ(mDefense->mNextUpdateTime, Now() + 8000) << toggle;
        EXPECT_EQ(package->mNextUpdateTime, 0u) << toggle;
    }
}

TEST_F(Defense, PackagesAreUpdatedWhenDueAndDroppedWhenDoneWith)
{
    // A threatened own town's package, due now; an ally's package whose threat is gone.
    Army(1, mWorld.Tile(8, 8).mX, mWorld.Tile(8, 8).mY, 20);
    VHCPMilitaryAidPackage* const own = Package(7, 8, 8);
    own->mReassignTime = 100000000;
    VHUnitTest::FakePlayer* const ally = Fake(2);
    ally->mEnemies.clear();
    mPlayer->mDiplomaticStance[2] = kVHStanceAllied;
    const U2DPoint<long> a = mWorld.Tile(30, 2);
    Square(ally, 21, a.mX, a.mY, a.mX + 4, a.mY + 4);
    VHCPMilitaryAidPackage* const allied = Package(21, 31, 3);
    allied->mAidedPlayer = ally;
    allied->mReassignTime = 0;
    const uint64_t alliedSubGroup = allied->mSubGroups.front();
    // An own package not yet due keeps the commander's interval at 30 s at most.
    EXPECT_EQ(mDefense->UpdatePackages(Now()), 20000u);
    EXPECT_EQ(own->mState, 1);
    ASSERT_EQ(mDefense->mPackages.count(21), 0u);
    VHCPAttackSubGroup* const released = mCommander->GetSubGroup(alliedSubGroup);
    ASSERT_NE(released, nullptr);
    EXPECT_FALSE(released->mTask.mIsValid);
    // The own town's threat passes: its package stays while it has subgroups.
    mDefense->GetIntelligence().Clear();
    File(3);
    Advance(20000);
    EXPECT_EQ(mDefense->UpdatePackages(Now()), 30000u);
    EXPECT_EQ(mDefense->mPackages.count(7), 1u);
    EXPECT_EQ(own->mState, 0);
}

TEST_F(Defense, TheAllowanceIsTheCapLessTheShareOfTheDefensiveSubGroups)
{
    // A soldier takes one unit of population.
    VHUnitClass* const melee = gUnitClassTable[VHCPMilitaryTest::kMelee];
    const auto size = melee->mTransportSize;
    melee->mTransportSize = 1;
    const int64_t cost = 1;
    mPlayer->mPopulationLimit = 200;
    mPlayer->mTuning.mDefensiveUnitCap = 0.25f;
    VHCPAttackSubGroup* const subGroup = NewLand();
    struct Case
    {
        int64_t used;
        int64_t allowance;
    };
    // The units are added one class cost at a time; the allowance is trunc((0.25 - used / 200) *
    // 200).
    int64_t used = 0;
    long column = 0;
    for (const Case c : {Case{0, 50}, Case{30, 20}, Case{50, 0}, Case{60, 0}}) {
        while (used < c.used) {
            subGroup->AddUnit(Own(VHCPMilitaryTest::kMelee, column % 40, 20 + column / 40));
            ++column;
            used += cost;
        }
        if (used != c.used)
            continue;
        EXPECT_EQ(mDefense->CountDefensiveUnits(), c.used);
        EXPECT_EQ(mDefense->GetUnitAllowance(), c.allowance) << c.used;
    }
    // Without a unit limit the count itself is the answer.
    mPlayer->mPopulationLimit = 0;
    EXPECT_EQ(mDefense->GetUnitAllowance(), used);
    melee->mTransportSize = size;
}

TEST_F(Defense, TheRecordRoundTripsByteForByteAtEveryVersion)
{
    VHCPMilitaryAidPackage* const first = Package(7, 8, 8);
    first->mThreat = 0.5f;
    first->mState = 1;
    Package(8, 28, 28)->mEnemy = 1;
    mDefense->mEnabled = true;
    mDefense->mNextUpdateTime = 12000;
    mDefense->mNextAidTime = 340000;
    mDefense->mNextNavalTime = 99000;
    for (const unsigned long minor : {207ul, 208ul, 211ul, 231ul}) {
        const Bytes saved = Saved(minor);
        const size_t packages = mDefense->mPackages.size();
        ASSERT_EQ(packages, 2u);
        mDefense->mNextNavalTime = 5;
        ASSERT_EQ(Load(minor, saved), keseOK) << minor;
        EXPECT_TRUE(mDefense->mPackages.empty());
        EXPECT_EQ(mDefense->mLoadedPackages.size(), 2u);
        EXPECT_EQ(mDefense->Restore(0, minor), 0) << minor;
        EXPECT_EQ(mDefense->mPackages.size(), 2u);
        EXPECT_EQ(mDefense->mNextNavalTime, minor < 208 ? 5u : 99000u) << minor;
        mDefense->mNextNavalTime = 99000;
        EXPECT_EQ(Saved(minor), saved) << minor;
    }
}

TEST_F(Defense, RestoreMergesPackagesOfOneTownAndKeepsOneOfATownGone)
{
    VHCPMilitaryAidPackage* const west = Package(7, 8, 8);
    VHCPMilitaryAidPackage* const east = Package(8, 28, 28);
    const uint64_t westID = west->mSubGroups.front();
    const uint64_t eastID = east->mSubGroups.front();
    // A package of a town that is gone keeps its subgroup, with its task, until its next update
    // lets it go; the loaded game's package does the same, under a key that names no town.
    VHCPMilitaryAidPackage* const gone = Package(9, 20, 2);
    gone->mTownID = 99;
    gone->mNextUpdateTime = Now() + 5000;
    const uint64_t goneID = gone->mSubGroups.front();
    const Bytes saved = Saved(231);
    // The east town is lost meanwhile: its package finds the west town nearest and joins it.
    mPlayer->mTowns.pop_back();
    VHTown* const lost = mPlayer->mTownsByID[8];
    mPlayer->mTownsByID.erase(8);
    delete lost;
    ASSERT_EQ(Load(231, saved), keseOK);
    EXPECT_EQ(mDefense->Restore(0, 231), 0);
    ASSERT_EQ(mDefense->mPackages.size(), 2u);
    const VHCPMilitaryAidPackage* const merged = mDefense->GetPackage(7);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->mSubGroups.size(), 2u);
    EXPECT_NE(std::find(merged->mSubGroups.begin(), merged->mSubGroups.end(), westID),
              merged->mSubGroups.end());
    EXPECT_NE(std::find(merged->mSubGroups.begin(), merged->mSubGroups.end(), eastID),
              merged->mSubGroups.end());
    EXPECT_TRUE(mDefense->mFreedSubGroups.empty());
    const auto kept = mDefense->mPackages.begin();
    ASSERT_LT(kept->first, 0);
    EXPECT_EQ(kept->second->GetTown(), nullptr);
    EXPECT_EQ(kept->second->mSubGroups, std::vector<uint64_t>{goneID});
    VHCPAttackSubGroup* const held = mCommander->GetSubGroup(goneID);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->mTask.mMode, 2);
    EXPECT_TRUE(held->mTask.mIsValid);
    // Its update lets the subgroup go, and the package ends.
    mDefense->UpdatePackages(Now() + 5000);
    EXPECT_EQ(held->mTask.mMode, 0);
    EXPECT_FALSE(held->mTask.mIsValid);
    EXPECT_EQ(mDefense->mPackages.size(), 1u);
}

// A file of an earlier build wrote a package whose town was gone as a clear flag and its
// subgroups among the freed ones: it still loads, and the freed subgroups' tasks are cleared.
TEST_F(Defense, AnEarlierBuildsFreedSubGroupsStillLoadWithTheirTasksCleared)
{
    Package(7, 8, 8);
    VHCPMilitaryAidPackage* const gone = Package(9, 20, 2);
    const uint64_t goneID = gone->mSubGroups.front();
    mDefense->mPackages.erase(9);
    gone->mSubGroups.clear();
    delete gone;
    Bytes saved = Saved(231);
    // The earlier form: the package count 2, a clear flag after the first package, and the
    // freed subgroup's id after the aid time.
    const size_t packageBytes = VHCPMilitaryAidPackage::kFixedBytes + 4;
    const size_t countAt = 4 + 1;
    saved[countAt] = 2;
    const size_t afterPackages = countAt + 4 + 1 + packageBytes;
    saved.insert(saved.begin() + static_cast<long>(afterPackages), 0);
    const size_t freedAt = afterPackages + 1 + 4;
    saved[freedAt] = 1;
    const uint32_t id = static_cast<uint32_t>(goneID);
    const unsigned char idBytes[4] = {
        static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
        static_cast<unsigned char>(id >> 16), static_cast<unsigned char>(id >> 24)};
    saved.insert(saved.begin() + static_cast<long>(freedAt + 4), idBytes, idBytes + 4);
    ASSERT_EQ(Load(231, saved), keseOK);
    EXPECT_EQ(mDefense->Restore(0, 231), 0);
    EXPECT_EQ(mDefense->mPackages.size(), 1u);
    VHCPAttackSubGroup* const freed = mCommander->GetSubGroup(goneID);
    ASSERT_NE(freed, nullptr);
    EXPECT_EQ(freed->mTask.mMode, 1);
    EXPECT_FALSE(freed->mTask.mIsValid);
    EXPECT_TRUE(mDefense->mFreedSubGroups.empty());
}

TEST_F(Defense, ACutOrOverlongRecordFailsAndChangesNothing)
{
    Package(7, 8, 8);
    mDefense->mNextAidTime = 340000;
    const Bytes saved = Saved(231);
    for (size_t cut = 0; cut < saved.size(); ++cut) {
        const Bytes part(saved.begin(), saved.begin() + static_cast<long>(cut));
        std::unique_ptr<FSMemoryFile> file(VHCPMilitaryTest::Battlefield::Reading(part));
        VHCPBlockReader in(*file);
        mDefense->Read(0, 231, in, false);
        EXPECT_NE(in.mResult, keseOK) << cut;
    }
    // The package count, the package's subgroup count and the freed count.
    for (const size_t at : {size_t{5}, size_t{10}, saved.size() - 8}) {
        Bytes huge = saved;
        huge[at] = 0xFF;
        huge[at + 1] = 0xFF;
        EXPECT_EQ(Load(231, huge), keseBadData) << at;
    }
    EXPECT_EQ(mDefense->mPackages.size(), 1u);
    EXPECT_EQ(Saved(231), saved);
}

// The last stand's clock and the count of build-ups come back with the computer player's block
// (its last bytes): loaded into a player as made at the time of saving, the game goes on as the
// saved one.
TEST_F(Defense, TheRaidClockAndTheBuildUpsComeBackAndTheGameGoesOnAlike)
{
    mPlayer->mTuning.mInitialAttackDelayMaxMinutes = 2;
    mPlayer->mTuning.mBonzaiAttackLevel = 0;
    mPlayer->mAttackTimeRescheduled = true;
    mPlayer->mNextAttackTime = 90000000;
    mPlayer->mNextExpansionTime = 90000000;
    Advance(150000);
    mDefense->CheckRaids();
    ASSERT_EQ(mDefense->mNextRaidTime, Now() + 80000u);
    mDefense->mBuildUps = 2;
    const unsigned long savedAt = Now();
    const Bytes saved = State();
    // The saved game goes on: 50 s later nothing is due.
    Advance(50000);
    mDefense->CheckRaids();
    const unsigned long due = mDefense->mNextRaidTime;
    const Bytes ticked = State();
    mWorld.mSimulation.mTime = savedAt;
    mDefense->mNextRaidTime = 0;
    mDefense->mBuildUps = 0;
    ASSERT_EQ(LoadState(saved), keseOK);
    EXPECT_EQ(Clocks(State()), Clocks(saved));
    Advance(50000);
    mDefense->CheckRaids();
    EXPECT_EQ(mDefense->mNextRaidTime, due);
    EXPECT_EQ(mDefense->mBuildUps, 2);
    EXPECT_EQ(Clocks(State()), Clocks(ticked));
}
