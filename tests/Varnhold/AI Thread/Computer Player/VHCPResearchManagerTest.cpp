#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHAIAnalysisTestMap.h"
#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPBuildManager.h"
#include "VHCPDebugLog.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHCPTestSupport.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHPlayerTestSupport.h"
#include "VHScenarioHost.h"
#include "VHTechTree.h"
#include "VHTechTreeEpoch.h"
#include "VHTechTreeNode.h"
#include "VHUnitAction.h"

using VHAIAnalysisTest::Analysis;
using VHAIPathTest::PathWorld;
using namespace VHCPEconomyTest;

namespace {

constexpr long kCitizen = 32;
constexpr long kLab = 510;
constexpr long kShed = 511;
// The classes whose technologies are the studies below (a study makes no unit).
constexpr long kLabStudy = 512;
constexpr long kCitizenStudy = 513;
constexpr long kShedStudy = 514;
constexpr long kLoneStudy = 515;
constexpr long kFood = 2;

// A computer player whose lab (a building with a technology of its own) studies one technology,
// whose citizens study another, whose shed (a building outside the tree) a third, and a fourth
// that no class studies; the lab's study costs 50 food.
class Research : public ::testing::Test
{
protected:
    Research() : mWorld(TwoLands()), mAnalysis(mWorld)
    {
        mClasses.Citizen(kCitizen);
        mClasses.Building(kLab, 1);
        mClasses.Building(kShed, 1);
        for (const long type : {kLabStudy, kCitizenStudy, kShedStudy, kLoneStudy})
            mClasses.Unit(type, 5, true, false);
        mTree.Add(0, gUnitClassTable[kCitizen]);
        mTree.Add(0, gUnitClassTable[kLab]);
        gUnitClassTable[kShed]->mTechnology = 100000;
        Study(kLabStudy, {kLab}).mCosts[kFood] = 50;
        Study(kCitizenStudy, {kCitizen});
        Study(kShedStudy, {kShed});
        Study(kLoneStudy, {});
        mPlayer = AddComputerPlayer(mWorld);
        mPlayer->mCheat = false;
        mTree.GiveTo(mPlayer, 0);
    }
    RTSTechTreeNodeData& Study(long type, const std::vector<long>& producers)
    {
        RTSTechTreeNodeData& data = mTree.Add(0, gUnitClassTable[type], 0, producers);
        data.mMakesUnit = false;
        return data;
    }
    VHCPResearchManager* Manager() const
    {
        return mPlayer->GetCivilizationManager()->GetResearchManager();
    }
    // The player's epoch 1, counting the points it receives.
    VHTechTreeEpoch* CountingNextEpoch() const
    {
        VHTechTree* const tree = mPlayer->GetTechTree();
        VHTechTreeEpoch* const next = tree->GetEpoch(1);
        next->mTree = tree;
        next->mSOLCounting = 1;
        next->mRequiredSOL = 100;
        tree->mEndEpoch = 5;
        return next;
    }
    long Tech(long type) const { return static_cast<long>(gUnitClassTable[type]->mTechnology); }
    VHTechTreeNode* Node(long type) const { return mPlayer->GetTechTree()->Get(Tech(type)); }

    Tree mTree{2};
    PathWorld mWorld;
    Analysis mAnalysis;
    ExtraClasses mClasses;
    VHComputerPlayer* mPlayer = nullptr;
};

TEST_F(Research, OnlyStudiesOfABuildingWithATechnologyOfItsOwnAreWanted)
{
    struct Case
    {
        const char* name;
        long id;
        bool wanted;
    };
    const Case cases[] = {
        {"the lab's study", Tech(kLabStudy), true},
        {"the citizens' study", Tech(kCitizenStudy), false},
        {"the study of a shed outside the tree", Tech(kShedStudy), false},
        {"a study no class makes", Tech(kLoneStudy), false},
        {"a node that makes a unit", Tech(kLab), false},
        {"an id without a node", 999999, false},
        {"an epoch advance", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Manager()->IsWanted(c.id), c.wanted);
    }
}

// The price counts as in hand: a stock of none affords it, a stock in debt does not, and a node
// the player cannot produce is not affordable; the stock is never changed.
TEST_F(Research, ANodeIsAffordableWithItsPriceInHandAndTheStockStaysAsItWas)
{
    struct Case
    {
        const char* name;
        int64_t food;
        bool available;
        bool affordable;
    };
    const Case cases[] = {
        {"no food", 0, true, true},
        {"plenty", 500, true, true},
        {"in debt", -1, true, false},
        {"not available", 500, false, false},
    };
    VHTechTreeNode* const node = Node(kLabStudy);
    ASSERT_NE(node, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mPlayer->mResources[kFood] = c.food;
        node->mAvailable = c.available ? 1 : 0;
        long total = -1;
        EXPECT_EQ(Manager()->CanAfford(node, total), c.affordable);
        EXPECT_EQ(total, 50);
        EXPECT_EQ(mPlayer->mResources[kFood], c.food);
    }
    long total = -1;
    EXPECT_FALSE(Manager()->CanAfford(nullptr, total));
    EXPECT_EQ(total, 0);
}

constexpr long kDearHall = 520;
constexpr long kCheapHall = 521;
constexpr long kSoldier = 522;
constexpr long kShrine = 523;
constexpr long kGranary = 52;

// Items toward the next epoch: two halls of 100 and 50 food, a soldier of 200, and two that never
// count (a granary and a node of kind 4), each cheap. The next epoch counts its points.
class CheapestResearch : public Research
{
protected:
    CheapestResearch()
    {
        Toward(mTree.Add(0, mClasses.Building(kDearHall, 1), 0, {kCitizen}), 100);
        Toward(mTree.Add(0, mClasses.Building(kCheapHall, 1), 0, {kCitizen}), 50);
        Toward(mTree.Add(0, mClasses.Unit(kSoldier, 5, true, false), 0, {kLab}), 200);
        Toward(mTree.Add(0, mClasses.Building(kGranary, 1), 0, {kCitizen}), 1);
        Toward(mTree.Add(0, mClasses.Building(kShrine, 1), 4, {kCitizen}), 1);
        mTree.GiveTo(mPlayer, 0);
        CountingNextEpoch();
    }
    static void Toward(RTSTechTreeNodeData& data, int64_t food)
    {
        data.mCountsTowardEpoch = true;
        data.mCosts[kFood] = food;
    }
    std::vector<long> Queued() const
    {
        std::vector<long> classes;
        for (const auto& queue : mPlayer->GetCivilizationManager()->GetBuildManager()->mRequests)
            for (const VHCPBuildRequest& request : queue)
                classes.push_back(static_cast<long>(request.mClass));
        return classes;
    }
    uint64_t Ordered(long type) const
    {
        const auto& counts = mPlayer->GetCivilizationManager()->GetUnitManager()->mRequestedCounts;
        const auto found = counts.find(static_cast<uint64_t>(type));
        return found != counts.end() ? found->second : 0;
    }
};

// Affordable items go cheapest first and the list is padded from its start (the build manager
// then takes a duplicate); unaffordable ones all cost nothing and go in id order; researched ones
// are passed over. A soldier ordered has the unit manager ask for its lab too.
TEST_F(CheapestResearch, ItemsTowardTheNextEpochAreOrderedCheapestFirst)
{
    struct Case
    {
        const char* name;
        int64_t food;
        long count;
        long researched;
        std::vector<long> queued;
        uint64_t soldiers;
    };
    const Case cases[] = {
        {"padded", 0, 4, 0, {kCheapHall, kDearHall, kLab, kCheapHall}, 1},
        {"two of them", 0, 2, 0, {kCheapHall, kDearHall}, 0},
        {"unaffordable, by id", -1, 2, 0, {kDearHall, kCheapHall}, 0},
        {"the cheap hall researched", 0, 2, kCheapHall, {kDearHall, kLab}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mTree.GiveTo(mPlayer, 0);
        delete mPlayer->mCivilizationManager;
        mPlayer->mCivilizationManager = new VHCPCivilizationManager(mPlayer);
        mPlayer->mResources[kFood] = c.food;
        if (c.researched != 0)
            Node(c.researched)->mResearched = 1;
        EXPECT_EQ(Manager()->ResearchCheapest(c.count), c.count);
        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(Ordered(kSoldier), c.soldiers);
    }
}

// Without any item that counts, the next epoch receives the points directly.
TEST_F(Research, WithoutAnyItemTheNextEpochReceivesThePoints)
{
    VHTechTreeEpoch* const next = CountingNextEpoch();
    EXPECT_EQ(Manager()->ResearchCheapest(3), 3);
    EXPECT_EQ(next->GetCurrentSOL(), 3);
    EXPECT_EQ(Manager()->ResearchCheapest(0), 0);
    EXPECT_EQ(next->GetCurrentSOL(), 3);
}

// ---- Filing, queueing, the clock, random research and the saved block.

using VHPlayerTest::FileBytes;

// The lists of the manager, by epoch.
std::vector<long> ListOf(const VHCPResearchManager* manager, size_t epoch)
{
    return epoch < manager->mResearchLists.size() ? manager->mResearchLists[epoch]
                                                  : std::vector<long>();
}

// An epoch advance goes first in the list of the epoch before it; any other research to the back
// of its own epoch's list, filed again when asked again, its price reserved each time.
TEST_F(Research, AskedForResearchIsFiledByEpochAndItsPriceReservedEachTime)
{
    mWorld.PlaceFor(mPlayer, kLab, 3, 3);
    mPlayer->GetTechTree()->GetEpoch(1)->mData->mProducers = {kLab};
    const long study = Tech(kLabStudy);
    EXPECT_TRUE(Manager()->Research(study));
    EXPECT_TRUE(Manager()->Research(study));
    EXPECT_TRUE(Manager()->Research(1));
    EXPECT_FALSE(Manager()->Research(Tech(kCitizenStudy)));
    EXPECT_EQ(ListOf(Manager(), 0), (std::vector<long>{1, study, study}));
    const VHCPResourceManager* const resources =
        mPlayer->GetCivilizationManager()->GetResourceManager();
    EXPECT_EQ(resources->GetNeeded(kFood), 2 * mPlayer->ScaleCost(50));
    // Nothing is ordered while a lab stands.
    EXPECT_FALSE(BuildManagerOf(mPlayer)->IsQueued(kLab));
}

// Without a registered producer the first one that exists is ordered, and the research filed.
TEST_F(Research, WithoutARegisteredProducerTheProducerIsOrderedAndTheResearchFiled)
{
    EXPECT_TRUE(Manager()->Research(Tech(kLabStudy)));
    EXPECT_TRUE(BuildManagerOf(mPlayer)->IsQueued(kLab));
    EXPECT_EQ(ListOf(Manager(), 0), std::vector<long>{Tech(kLabStudy)});
}

// A research goes to a single built lab whatever it does; of two, only to an idle one (or one
// waiting for a garrison's cost); a lab still being built takes none.
TEST_F(Research, TryResearchQueuesAtASingleBuiltLabOrAtAnIdleOneOfTwo)
{
    struct Case
    {
        const char* name;
        std::vector<int64_t> actions;
        std::vector<bool> complete;
        int queuedAt;
    };
    const Case cases[] = {
        {"one busy lab", {4023}, {true}, 0},
        {"one lab being built", {5000}, {false}, -1},
        {"busy and idle", {4023, 5000}, {true, true}, 1},
        {"busy and waiting for a garrison's cost", {4023, 12008}, {true, true}, 1},
        {"two busy", {4023, 4023}, {true, true}, -1},
    };
    mPlayer->mResources[kFood] = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mTree.GiveTo(mPlayer, 0);
        delete mPlayer->mCivilizationManager;
        mPlayer->mCivilizationManager = new VHCPCivilizationManager(mPlayer);
        std::vector<VHComplexUnit*> labs;
        std::vector<std::unique_ptr<VHUnitAction>> actions;
        for (size_t k = 0; k < c.actions.size(); ++k) {
            VHComplexUnit* const lab =
                mWorld.PlaceFor(mPlayer, kLab, 3 + 4 * static_cast<long>(k), 3);
            actions.push_back(std::make_unique<VHUnitAction>(c.actions[k]));
            lab->mAction = actions.back().get();
            lab->mIsComplete = c.complete[k];
            labs.push_back(lab);
        }
        EXPECT_EQ(Manager()->TryResearch(Tech(kLabStudy)), c.queuedAt >= 0);
        for (size_t k = 0; k < labs.size(); ++k) {
            // A lab that took the research starts on it at once.
            const bool took =
                labs[k]->mProductionItem == Tech(kLabStudy) || !labs[k]->mProductionQueue.empty();
            EXPECT_EQ(took, static_cast<int>(k) == c.queuedAt) << k;
            labs[k]->mProductionQueue.clear();
            labs[k]->mAction = nullptr;
        }
    }
}

// An epoch advance is researched at its town centre also when no technology makes the town
// centre (a tree whose town centres stand from the start); reaching the epoch spends its points.
TEST_F(Research, AnEpochAdvanceIsQueuedAtATownCentreThatNoTechnologyMakes)
{
    constexpr long kTownCentre = 41;
    mClasses.Building(kTownCentre, 1);
    gUnitClassTable[kTownCentre]->mTechnology = 100000;
    mTree.GiveTo(mPlayer, 0);
    VHTechTreeEpoch* const next = CountingNextEpoch();
    next->mData->mProducers = {kTownCentre};
    next->mAvailable = 1;
    VHComplexUnit* const centre = mWorld.PlaceFor(mPlayer, kTownCentre, 5, 5);
    EXPECT_TRUE(Manager()->Research(1));
    EXPECT_EQ(ListOf(Manager(), 0), std::vector<long>{1});
    EXPECT_TRUE(Manager()->TryResearch(1));
    EXPECT_TRUE(centre->mProductionItem == 1 || !centre->mProductionQueue.empty());
    centre->mProductionQueue.clear();
    VHTechTreeEpoch* const reached = mPlayer->GetTechTree()->GetEpoch(0);
    reached->mSOLCount = 4;
    Manager()->EpochReached(1);
    EXPECT_EQ(reached->GetCurrentSOL(), 0);
}

// The interval is the behaviour's seconds by the difficulty's modifier, made a float and rounded
// to the nearest whole second, ties to even.
TEST_F(Research, TheResearchIntervalIsRoundedToWholeSecondsTiesToEven)
{
    struct Case
    {
        const char* name;
        int64_t difficulty;
        int32_t seconds;
        int32_t percent;
        int64_t expected;
    };
    const Case cases[] = {
        {"medium", 1, 120, 0, 120},
        {"easy, half a second up", 0, 45, 150, 68},
        {"hard, half a second down", 2, 45, 50, 22},
        {"hard, none", 2, 45, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mPlayer->mDifficulty = c.difficulty;
        mPlayer->mTuning.mResearchFrequency = c.seconds;
        mPlayer->mTuning.mResearchFrequencyModifierEasy = c.percent;
        mPlayer->mTuning.mResearchFrequencyModifierHard = c.percent;
        EXPECT_EQ(Manager()->GetResearchSeconds(), c.expected);
        Manager()->SetNextRandomResearchTime(500);
        EXPECT_EQ(Manager()->mNextResearchTime, 500u + static_cast<uint64_t>(c.expected) * 1000u);
    }
}

// The clock starts at the first update and a random research is attempted at the first update
// past it, each step with its debug line.
TEST_F(Research, TheClockAttemptsARandomResearchAtTheFirstUpdatePastItsTime)
{
    mPlayer->mDifficulty = 1;
    mPlayer->mTuning.mResearchFrequency = 120;
    VHCPSetDebugToStandardError(true);
    testing::internal::CaptureStderr();
    Manager()->Update(1000);
    Manager()->Update(121000);
    const std::string early = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    Manager()->Update(121001);
    const std::string due = testing::internal::GetCapturedStderr();
    VHCPSetDebugToStandardError(false);
    EXPECT_EQ(early, "VHCPResearchManager::SetNextRandomResearchTime  setting next research time "
                     "to 121000 (120.000000)\n");
    EXPECT_EQ(due, "VHCPResearchManager::Update  attempting random research at 121001\n"
                   "VHCPResearchManager::SetNextRandomResearchTime  setting next research time "
                   "to 241001 (120.000000)\n");
    EXPECT_TRUE(Manager()->mRecordHistory) << "the world's only computer player";
}

// An event host whose row 7 improves the gathering of citizens (attribute 27 of class 32).
class CitizenEvents : public VHScenarioHost
{
public:
    CitizenEvents() { VHSetScenarioHost(this); }
    ~CitizenEvents() override { VHSetScenarioHost(nullptr); }
    bool HasEvent(long row) override { return row == 7; }
    void GetEventEffects(long row, std::vector<VHScenarioEffect>& effects) override
    {
        effects.clear();
        if (row != 7)
            return;
        VHScenarioEffect effect;
        effect.mType = 2;
        effect.mUnitClass = kCitizen;
        effect.mAttribute = 27;
        effects.push_back(effect);
    }
};

constexpr long kSecondStudy = 516;
constexpr long kThirdStudy = 517;

// Three studies of the lab, which stands: a random research shuffles them with the simulation's
// generator (one draw per candidate after the first) unless one improves citizens, which is taken
// without a draw; the player must hold more than each cost, a cost of none too;
// the pick is filed, leaves the candidates and is remembered.
TEST_F(Research, ARandomResearchPrefersCitizensAndOtherwiseShufflesWithTheGenerator)
{
    struct Case
    {
        const char* name;
        bool events;
        int64_t food;
        long draws;
        bool filed;
    };
    const Case cases[] = {
        {"at random", false, 500, 2, true},
        {"the citizens' improvement", true, 500, 0, true},
        {"no food in stock", false, 0, 2, false},
    };
    for (const long type : {kSecondStudy, kThirdStudy})
        mClasses.Unit(type, 5, true, false);
    Study(kSecondStudy, {kLab}).mResearchedEvent = -1;
    Study(kThirdStudy, {kLab}).mResearchedEvent = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CitizenEvents> events;
        if (c.events)
            events = std::make_unique<CitizenEvents>();
        mTree.GiveTo(mPlayer, 0);
        delete mPlayer->mCivilizationManager;
        mPlayer->mCivilizationManager = new VHCPCivilizationManager(mPlayer);
        mWorld.PlaceFor(mPlayer, kLab, 3, 3);
        // Every stock must exceed its cost, one of nothing too.
        for (long r = 2; r <= 6; ++r)
            mPlayer->mResources[r] = 1;
        mPlayer->mResources[kFood] = c.food;
        Manager()->mResearchEnabled = true;
        Manager()->Update(1000);
        ASSERT_EQ(Manager()->mCandidates.size(), 3u);
        const long before = mWorld.mSimulation.mDraws;
        Manager()->ChooseResearch();
        EXPECT_EQ(mWorld.mSimulation.mDraws - before, c.draws);
        const std::vector<long> filed = ListOf(Manager(), 0);
        EXPECT_EQ(filed.size(), c.filed ? 1u : 0u);
        EXPECT_EQ(Manager()->mCandidates.size(), c.filed ? 2u : 3u);
        EXPECT_EQ(Manager()->mHistory.size(), c.filed ? 1u : 0u);
        if (c.events) {
            EXPECT_EQ(filed, std::vector<long>{Tech(kThirdStudy)});
        }
    }
}

// The history keeps the five newest picks of the world's first computer player; a later one
// keeps none.
TEST_F(Research, OnlyTheFirstComputerPlayerKeepsAHistoryOfFive)
{
    auto* const second = new VHComputerPlayer(UWideString("cp2"), 4);
    mWorld.mWorld.SetPlayer(4, second);
    mWorld.mWorld.mNumPlayers = 5;
    mTree.GiveTo(second, 0);
    VHCPResearchManager* const other = second->GetCivilizationManager()->GetResearchManager();
    Manager()->Update(1000);
    other->Update(1000);
    for (long id = 1; id <= 6; ++id) {
        Manager()->AddHistory(id);
        other->AddHistory(id);
    }
    ASSERT_EQ(Manager()->mHistory.size(), 5u);
    EXPECT_TRUE(other->mHistory.empty());
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(Manager()->mHistory[k].mID, static_cast<long>(6 - k)) << k;
    EXPECT_EQ(Manager()->mHistory[0].mSequence, Manager()->mHistory[4].mSequence + 4);
}

std::vector<unsigned char> SavedBlock(const VHCPResearchManager& manager)
{
    FSMemoryFile file(0, true, 256);
    EXPECT_EQ(manager.Save(0, 231, file), keseOK);
    return FileBytes(file);
}

ESResult LoadBlock(VHCPResearchManager& manager, const std::vector<unsigned char>& bytes)
{
    return LoadFromBytes(bytes, [&](FSFile& file) { return manager.Load(0, 231, file); });
}

// The block saves, loads and saves again to the same bytes; a block cut anywhere, or with a count
// past its bytes, fails and leaves the manager as made; a manager never updated keeps no epoch;
// a loaded clock keeps its time at the first update.
TEST_F(Research, TheSavedBlockRoundTripsAndABadOneChangesNothing)
{
    mPlayer->mDifficulty = 1;
    mPlayer->mTuning.mResearchFrequency = 120;
    VHCPResearchManager fresh(mPlayer);
    const std::vector<unsigned char> made = SavedBlock(fresh);
    VHCPResearchManager* const manager = Manager();
    mWorld.PlaceFor(mPlayer, kLab, 3, 3);
    manager->Update(1000);
    manager->Research(Tech(kLabStudy));
    manager->mResearchLists[1].push_back(Tech(kLabStudy));
    manager->mResearchEnabled = true;
    const std::vector<unsigned char> saved = SavedBlock(*manager);

    VHCPResearchManager loaded(mPlayer);
    ASSERT_EQ(LoadBlock(loaded, saved), keseOK);
    EXPECT_EQ(SavedBlock(loaded), saved);
    EXPECT_EQ(loaded.mEpoch, 0);
    EXPECT_EQ(loaded.mCandidates, manager->mCandidates);
    loaded.Update(5000);
    EXPECT_EQ(loaded.mNextResearchTime, 121000u) << "the loaded clock keeps its time";

    VHCPResearchManager never(mPlayer);
    ASSERT_EQ(LoadBlock(never, made), keseOK);
    EXPECT_EQ(never.mEpoch, -1);
    EXPECT_EQ(SavedBlock(never), made);

    ExpectBadBlocksChangeNothing(
        saved, made, 0x40000000u, [this] { return std::make_unique<VHCPResearchManager>(mPlayer); },
        [](const VHCPResearchManager& m) { return SavedBlock(m); },
        [](VHCPResearchManager& m, FSFile& file) { return m.Load(0, 231, file); });

    // An id whose node is gone is dropped.
    std::vector<unsigned char> stale = saved;
    const int32_t gone = 999999;
    std::memcpy(stale.data() + 4, &gone, sizeof gone);
    VHCPResearchManager dropped(mPlayer);
    ASSERT_EQ(LoadBlock(dropped, stale), keseOK);
    EXPECT_EQ(dropped.mCandidates.size() + 1, manager->mCandidates.size());
}

} // namespace
