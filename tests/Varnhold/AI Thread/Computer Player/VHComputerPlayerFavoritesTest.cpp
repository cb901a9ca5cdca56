/*
 * Checks how a computer player chooses its favourite land, sea and air types and its civilization.
 * The fixture builds a technology tree with a barracks; a test adds fighters to it, hands the tree
 * to the player with Give and then calls the player. Candidates pass a screener, are grouped by
 * line, and two scripted draws pick the line and the type, with each choice noted in a history.
 * The civilization tests use the same player but choose from a list of names set by epoch and map,
 * which a mod host can extend.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "VHAIFOUnitScreeners.h"
#include "VHCPCombatManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHMap.h"
#include "VHModHost.h"
#include "VHTechTree.h"
#include "VHWorld.h"

using namespace VHCPEconomyTest;

namespace {

constexpr long kBarracks = 34;
// The tests number their fighters upwards from here by adding an offset.
constexpr long kFirstFighter = 600;

// A combat manager that notes the epochs it is told.
class EpochCombat : public VHCPCombatManager
{
public:
    using VHCPCombatManager::VHCPCombatManager;
    // The base version is not called, so being told of an epoch does nothing here but leave a
    // note.
    void EpochReached(long epoch) override { mEpochs.push_back(epoch); }
    std::vector<long> mEpochs;
};

// A mod host whose mods add one civilization name.
class CivilizationMods : public VHModHost
{
public:
    // The object registers itself as the global mod host. The destructor has to clear it again,
    // because the host lives on a test's stack and the global pointer would otherwise dangle.
    CivilizationMods() { VHSetModHost(this); }
    ~CivilizationMods() override { VHSetModHost(nullptr); }
    void AddComputerCivilizations(long epoch, std::vector<std::string>& names) override
    {
        mEpoch = epoch;
        // The name goes behind those already in the list, so it takes the highest index in the
        // draw.
        names.push_back("Mod Realm");
    }
    // Stays -1 until the host is asked for names.
    long mEpoch = -1;
};

// A computer player (slot 1) with a tree of three epochs: a barracks in epoch 0 produces the
// fighters the test adds.
class Favorites : public ::testing::Test, protected Ground
{
protected:
    Favorites() : Ground(3)
    {
        // The barracks class has to exist first, because the next line takes it from the class
        // table.
        mClasses.Building(kBarracks, 2);
        mTree.Add(0, gUnitClassTable[kBarracks]);
        mPlayer = mWorld.Computer(1);
    }
    // A fighting class of a line (AI kind), epoch and domain path flags, made by the barracks.
    VHUnitClass* Fighter(long type, long kind, long epoch = 0, uint8_t paths = kVHPathLand)
    {
        VHUnitClass* const fighter = mClasses.Unit(type, 5, true, false);
        // Speed and attack must not be zero, or the screener refuses the class; two cases below
        // reset one of them to show this.
        fighter->mMaxVelocity = 3.0f;
        fighter->mAttack = 4;
        fighter->mAIKind = kind;
        fighter->mEpoch = epoch;
        fighter->mPathFlags = paths;
        // The producer list names the barracks, without which the type would not count as one the
        // player can field.
        mTree.Add(epoch, fighter, 0, {kBarracks});
        return fighter;
    }
    // Call this after the last Fighter, so that the tree the player gets holds them all.
    void Give(long epoch = 0) { mTree.GiveTo(mPlayer, epoch); }
    // Looks the class up through its technology number in the player's own tree, so it needs Give
    // to have run.
    VHTechTreeNode* NodeOf(long type) const
    {
        return mPlayer->GetTechTree()->Get(static_cast<long>(gUnitClassTable[type]->mTechnology));
    }

    VHComputerPlayer* mPlayer = nullptr;
};

TEST_F(Favorites, TheLineIsDrawnFirstThenTheTypeInIt)
{
    // Line 4 holds three types, line 9 one: the first draw is over the two lines.
    Fighter(kFirstFighter, 4);
    Fighter(kFirstFighter + 1, 4);
    Fighter(kFirstFighter + 2, 4);
    Fighter(kFirstFighter + 3, 9);
    Give();
    struct Case
    {
        std::vector<long> answers;
        int64_t favorite;
        std::vector<std::pair<long, long>> draws;
    };
    const Case cases[] = {
        {{1, 0}, kFirstFighter + 3, {{0, 1}, {0, 0}}},
        {{0, 2}, kFirstFighter + 2, {{0, 1}, {0, 2}}},
        {{0, 0}, kFirstFighter, {{0, 1}, {0, 2}}},
    };
    for (const Case& c : cases) {
        mSimulation.mAnswers.assign(c.answers.begin(), c.answers.end());
        // Draws and history are emptied for each case, since both are compared as a whole.
        mSimulation.mDraws.clear();
        mPlayer->mFavoriteTypeHistory.clear();
        mPlayer->ChooseFavoriteLandType();
        EXPECT_EQ(mPlayer->mFavoriteLandType, c.favorite);
        EXPECT_EQ(mSimulation.mDraws, c.draws);
        ASSERT_EQ(mPlayer->mFavoriteTypeHistory.size(), 1u);
        EXPECT_EQ(mPlayer->mFavoriteTypeHistory[0].first, static_cast<uint64_t>(c.favorite));
    }
}

// Each class differs from the fitting one in a single respect, so a wrong answer points to the
// rule that failed.
TEST_F(Favorites, TheScreenerTakesOnlyFieldableFightersOfItsEpochAndDomain)
{
    VHUnitClass* const fit = Fighter(kFirstFighter, 4, 1);
    VHUnitClass* const later = Fighter(kFirstFighter + 1, 4, 2);
    VHUnitClass* const earlier = Fighter(kFirstFighter + 2, 4, 0);
    VHUnitClass* const ship = Fighter(kFirstFighter + 3, 4, 1, kVHPathWater);
    VHUnitClass* const still = Fighter(kFirstFighter + 4, 4, 1);
    still->mMaxVelocity = 0.0f;
    VHUnitClass* const harmless = Fighter(kFirstFighter + 5, 4, 1);
    harmless->mAttack = 0;
    VHUnitClass* const citizen = Fighter(kFirstFighter + 6, 4, 1);
    citizen->mCategory = 6;
    VHUnitClass* const obsolete = Fighter(kFirstFighter + 7, 4, 1);
    VHUnitClass* const hidden = Fighter(kFirstFighter + 8, 4, 1);
    VHUnitClass* const orphan = Fighter(kFirstFighter + 9, 4, 1);
    VHUnitClass* const plane = Fighter(kFirstFighter + 10, 4, 1, kVHPathAir);
    Give(1);
    // The flags are set after Give because NodeOf reads the player's tree.
    NodeOf(kFirstFighter + 7)->mObsolete = 1;
    NodeOf(kFirstFighter + 8)->mScenEditorObsoleted = 1;
    // No class of this test has the type 999, so this fighter has nothing to make it.
    mPlayer->GetTechTree()->Get(static_cast<long>(orphan->mTechnology))->mData->mProducers = {999};
    struct Case
    {
        const char* name;
        VHUnitClass* unitClass;
        bool land;
        bool sea;
        bool air;
    };
    const Case cases[] = {
        {"of the epoch", fit, true, false, false},
        {"of a later epoch", later, false, false, false},
        {"of an earlier epoch (span 0)", earlier, false, false, false},
        {"a ship", ship, false, true, false},
        {"a plane", plane, false, false, true},
        {"standing still", still, false, false, false},
        {"without an attack", harmless, false, false, false},
        {"a citizen", citizen, false, false, false},
        {"obsolete", obsolete, false, false, false},
        {"taken out by the editor", hidden, false, false, false},
        {"without a producer", orphan, false, false, false},
    };
    for (const Case& c : cases) {
        // The arguments after the player are the epoch and the span of earlier epochs allowed.
        // Each screener has one domain switched on, so a class is asked about land, sea and air
        // separately.
        VHAIFOFavoriteUnitScreener land(mPlayer, 1, 0);
        land.mLand = true;
        VHAIFOFavoriteUnitScreener sea(mPlayer, 1, 0);
        sea.mSea = true;
        VHAIFOFavoriteUnitScreener air(mPlayer, 1, 0);
        air.mAir = true;
        EXPECT_EQ(land.Screen(c.unitClass), c.land) << c.name;
        EXPECT_EQ(sea.Screen(c.unitClass), c.sea) << c.name;
        EXPECT_EQ(air.Screen(c.unitClass), c.air) << c.name;
    }
    // A span of one epoch lets the earlier class in.
    VHAIFOFavoriteUnitScreener spanned(mPlayer, 1, 1);
    spanned.mLand = true;
    EXPECT_TRUE(spanned.Screen(earlier));
    // An obsolete producer counts only while the player holds one.
    NodeOf(kBarracks)->mObsolete = 1;
    VHAIFOFavoriteUnitScreener land(mPlayer, 1, 0);
    land.mLand = true;
    // The fighter itself is unchanged; it fails because its barracks is obsolete and the player
    // owns none.
    EXPECT_FALSE(land.Screen(fit));
}

TEST_F(Favorites, LinesOfKindZeroAreNeverListedAndAnEmptyChoiceKeepsTheFavourite)
{
    Fighter(kFirstFighter, 0);
    Fighter(kFirstFighter + 1, 7);
    // The class has a valid line, 7, but is disabled, so the map stays empty for two different
    // reasons.
    gUnitClassTable[kFirstFighter + 1]->mIsEnabled = false;
    Give();
    VHAIFOFavoriteUnitScreener screener(mPlayer, 0, 0);
    screener.mLand = true;
    std::map<long, std::vector<long>> lines;
    VHComputerPlayer::GetScreenedTypesByLine(lines, screener);
    EXPECT_TRUE(lines.empty());
    // The epoch is moved to 2 so that the history entry shows where its epoch comes from.
    mPlayer->GetTechTree()->mCurrentEpoch = 2;
    mPlayer->ChooseFavoriteSeaType();
    // The type 242 is the sea favourite the player was constructed with; with no line to choose
    // from it stays and no draw is made.
    EXPECT_EQ(mPlayer->mFavoriteSeaType, 242);
    EXPECT_TRUE(mSimulation.mDraws.empty());
    // The sea choice notes the sea favourite with the tree's epoch.
    ASSERT_EQ(mPlayer->mFavoriteTypeHistory.size(), 1u);
    EXPECT_EQ(mPlayer->mFavoriteTypeHistory[0], (std::pair<uint64_t, int64_t>{242, 2}));
}

// One call researches the technologies granted at the start of the epoch, draws the three domains
// in the order land, sea, air, and tells the combat manager.
TEST_F(Favorites, EnteringAnEpochResearchesItsStartTechnologiesAndDrawsEveryDomain)
{
    Fighter(kFirstFighter, 4, 1);
    Fighter(kFirstFighter + 1, 5, 1, kVHPathWater);
    VHUnitClass* const perk = mClasses.Unit(kFirstFighter + 20, 1, false, false);
    mTree.Add(1, perk, kVHTechKindAtStart).mMakesUnit = false;
    Give(1);
    EpochCombat* const combat = new EpochCombat(mPlayer);
    // The player's old manager is deleted before the pointer is replaced, or it would leak. The
    // test does not delete the new one, as the player holds it from here on.
    delete mPlayer->mCombatManager;
    mPlayer->mCombatManager = combat;
    mPlayer->EnterEpoch(1);
    EXPECT_EQ(NodeOf(kFirstFighter + 20)->mResearched, 1);
    EXPECT_EQ(mPlayer->mFavoriteLandType, kFirstFighter);
    EXPECT_EQ(mPlayer->mFavoriteSeaType, kFirstFighter + 1);
    EXPECT_EQ(mPlayer->mFavoriteAirType, 72); // no air line
    const std::vector<std::pair<uint64_t, int64_t>> history = {
        {kFirstFighter, 1}, {kFirstFighter + 1, 1}, {72, 1}};
    EXPECT_EQ(mPlayer->mFavoriteTypeHistory, history);
    EXPECT_EQ(combat->mEpochs, std::vector<long>{1});
    // While a saved game loads the combat manager is not told.
    gLoadingSavedGame = true;
    mPlayer->EnterEpoch(1);
    gLoadingSavedGame = false;
    EXPECT_EQ(combat->mEpochs, std::vector<long>{1});
    // Three more entries: the favourites are chosen during loading too, and only the message to
    // the combat manager is held back.
    EXPECT_EQ(mPlayer->mFavoriteTypeHistory.size(), 6u);
}

// Only a type without a class is replaced. The barracks stays as air favourite although it is a
// building, because the repair asks no more than whether the table has the type. The single
// history entry comes from the one new choice.
TEST_F(Favorites, AFavouriteTheTableLacksIsDrawnAgain)
{
    Fighter(kFirstFighter, 4);
    Give();
    mPlayer->mFavoriteLandType = 9999;
    mPlayer->mFavoriteSeaType = kFirstFighter;
    mPlayer->mFavoriteAirType = kBarracks;
    mPlayer->RepairFavoriteTypes();
    EXPECT_EQ(mPlayer->mFavoriteLandType, kFirstFighter);
    EXPECT_EQ(mPlayer->mFavoriteSeaType, kFirstFighter);
    EXPECT_EQ(mPlayer->mFavoriteAirType, kBarracks);
    EXPECT_EQ(mPlayer->mFavoriteTypeHistory.size(), 1u);
}

// A waterless map shortens the list, for example from 11 names to 7 in the same epoch, and the
// epoch after the last one listed gives no names. Count, first and last name are compared, not the
// names between.
TEST_F(Favorites, TheCivilizationTableFollowsTheEpochAndTheMap)
{
    struct Case
    {
        long epoch;
        bool waterless;
        size_t count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {0, false, 6, "Babylon", "Byzantine Rome"},
        {VHEpochFrom(3), true, 4, "Babylon", "Byzantine Rome"},
        {VHEpochFrom(4), false, 11, "Classical Greece", "Ottoman Empire"},
        {VHEpochFrom(4), true, 7, "Kingdom of Israel", "Ottoman Empire"},
        {VHEpochFrom(8), false, 12, "England", "France"},
        {VHEpochFrom(12), false, 9, "United States", "Novaya Russia"},
        {VHEpochFrom(13), true, 7, "Germany", "Novaya Russia"},
        {VHEpochFrom(13) + 1, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        VHComputerPlayer::GetCivilizationCandidates(c.epoch, c.waterless, names);
        ASSERT_EQ(names.size(), c.count) << c.epoch << " " << c.waterless;
        // Calling front or back on an empty vector is undefined, so the case without names ends
        // here.
        if (c.count == 0)
            continue;
        EXPECT_EQ(names.front(), c.first) << c.epoch;
        EXPECT_EQ(names.back(), c.last) << c.epoch;
    }
}

TEST_F(Favorites, TheChosenCivilizationNamesThePlayerAndModsMayAddNames)
{
    Give(VHEpochFrom(13));
    VHMap* const map = new VHMap();
    map->mRandomMapFlags = 2; // waterless
    mWorld.mWorld.SetMap(map);
    CivilizationMods mods;
    // Germany, Russia, Italy, France, Rebel Forces, China, Novaya Russia, then the mod's name.
    mSimulation.mAnswers = {7};
    mPlayer->ChooseCivilization();
    EXPECT_EQ(mods.mEpoch, VHEpochFrom(13));
    EXPECT_EQ(mSimulation.mDraws, (std::vector<std::pair<long, long>>{{0, 7}}));
    EXPECT_EQ(mPlayer->mCivilization.GetName(), UWideString("Mod Realm"));
    mSimulation.mAnswers = {1};
    mPlayer->ChooseCivilization();
    EXPECT_EQ(mPlayer->mCivilization.GetName(), UWideString("Russia"));
    mWorld.mWorld.SetMap(nullptr);
}

} // namespace
