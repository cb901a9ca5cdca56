// A scripted game of two players. Every family of orders and player messages is used at least
// twice, and every message goes the whole way a game message goes: made, written to its wire
// bytes, built again from them by the factory, queued in a turn and executed by the simulation's
// drain, after which the simulation ticks the world. Each turn's effects are checked right after
// the drain that executed it; two runs of the script agree tick by tick on the out-of-synch
// checksum, the out-of-synch dump and the players' state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "VHMChatMessages.h"
#include "VHMConstructionOrders.h"
#include "VHMDiplomacyMessages.h"
#include "VHMGameControlMessages.h"
#include "VHMMovementOrders.h"
#include "VHMPlayerStateMessages.h"
#include "VHMResearchOrders.h"
#include "VHMSelectionMessages.h"
#include "VHMTransportOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMessageTestSupport.h"
#include "VHModOverridables.h"
#include "VHOrderTestSupport.h"
#include "VHPhysicsSimulationHost.h"
#include "VHPhysicsTestSupport.h"
#include "VHUGLocation.h"
#include "VHUnitClassTable.h"
#include "VHUnitGoal.h"

using VHDbDataRoot::kFixtureBarracks;
using VHDbDataRoot::kFixtureCargoTransport;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureGarrisoner;
using VHDbDataRoot::kFixtureGarrisonHall;
using VHDbDataRoot::kFixtureHouse;
using VHDbDataRoot::kFixturePriest;
using VHDbDataRoot::kFixtureSoldier;
using VHDbDataRoot::kFixtureWall;
using VHOrderTest::LastOrder;
using VHOrderTest::NodeTree;
using VHOrderTest::OrderWorld;

namespace {

constexpr uint8_t kTicksPerTurn = 4;
constexpr uint8_t kTickRate = 10;
// The unit checksum's hit points, motion, area effects and goals, the map and the selections.
constexpr unsigned long kChecksumFlags = 1 | 2 | 8 | 32 | kVHChecksumMap | kVHChecksumSelections;
constexpr long kCalamity = 7;
constexpr int32_t kCastTechnology = 3001;
constexpr int32_t kSoldierTechnology = 2001;
constexpr int32_t kHouseTechnology = 2011;
constexpr long kFood = 2;

bool PlaceAnywhere(VHPlayer*, VHComplexUnit*, long, long, long, bool, long, bool* mustStepAside)
{
    if (mustStepAside != nullptr)
        *mustStepAside = false;
    return true;
}

// The simulation's own seam, with one calamity kind that every caster may cast; its cast goal
// walks the caster to the tile (what the calamity does is the calamity manager's business).
class ScriptHost : public VHPhysicsSimulationHost
{
public:
    using VHPhysicsSimulationHost::VHPhysicsSimulationHost;
    bool GetCalamityClass(long kind, VHCalamityClassInfo& info) override
    {
        if (kind != kCalamity)
            return false;
        info.mCost = 50;
        return true;
    }
    long CanCastCalamityAt(long, VHComplexUnit*, GE3DPoint&, unsigned long, unsigned long, bool,
                           VHUnit*) override
    {
        return 0;
    }
    VHUnitGoal* CreateCastCalamityGoal(VHComplexUnit*, VHUnit*, long x, long y, long, bool) override
    {
        return new VHUGLocation(static_cast<float>(x), static_cast<float>(y), 0.0f, true, true,
                                false, 0.0f, false, 0);
    }
};

// The simulation without a thread: its dump goes to memory, and a check runs right after the
// drain that executed a turn.
class ScriptPhysics : public VHPhysicsTest::RecordingPhysics
{
public:
    void DrainInput() override
    {
        RecordingPhysics::DrainInput();
        if (mAfterDrain) {
            const std::function<void()> check = std::move(mAfterDrain);
            mAfterDrain = nullptr;
            check();
        }
    }
    // The script's game never ends: its players are not what the victory rules look at.
    void CheckEndOfGame() override {}
    std::FILE* OpenDumpFile() override { return open_memstream(&mBuffer, &mSize); }
    void CloseDumpFile(std::FILE* file) override
    {
        std::fclose(file);
        mDump.assign(mBuffer, mSize);
        std::free(mBuffer);
        mBuffer = nullptr;
    }

    std::function<void()> mAfterDrain;
    std::string mDump;

private:
    char* mBuffer = nullptr;
    size_t mSize = 0;
};

// The chat log and the local mouse's shift flag as the interface was told them.
class ScriptPresentation : public VHOrderTest::MarkerPresentation
{
public:
    void AddChatLogEntry(const GEColor&, const UWideString& title, const UWideString& text,
                         unsigned long) override
    {
        mLines.push_back(Text(title) + ": " + Text(text));
    }
    void SetMouseShift(bool shift) override { mShifts.push_back(shift); }
    static std::string Text(const UWideString& text)
    {
        return text.GetText() != nullptr ? text.GetText() : "";
    }

    std::vector<std::string> mLines;
    std::vector<bool> mShifts;
};

// What a tick leaves: the checksum, the dump and the players' and world's state outside the units.
struct TickRecord
{
    long mChecksum;
    std::string mDump;
    std::vector<int64_t> mState;
    bool operator==(const TickRecord&) const = default;
};

uint32_t Id(const VHUnit* unit)
{
    return OrderWorld::Id(unit);
}

// The first line where two dumps differ (empty when they agree); a whole dump is too long to show.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    size_t start = 0;
    while (start < a.size() || start < b.size()) {
        const size_t endA = a.find('\n', start);
        const size_t endB = b.find('\n', start);
        const std::string lineA = a.substr(start, endA == std::string::npos ? endA : endA - start);
        const std::string lineB = b.substr(start, endB == std::string::npos ? endB : endB - start);
        if (lineA != lineB)
            return lineA + " | " + lineB;
        if (endA == std::string::npos)
            break;
        start = endA + 1;
    }
    return a == b ? "" : "(lengths differ)";
}

bool HasLine(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

class Script
{
public:
    Script()
    {
        // Goals are numbered from a counter that a game saves and restores; both runs start it
        // alike, as they start the simulation's generator alike.
        VHUnitGoal::sGoalCounter = 0;
        gPhysics = &mPhysics;
        mPhysics.SetSeed(4242);
        VHSetSimulationHost(&mHost);
        VHSetPresentationHost(&mPresentation);
        gVHModOverridables.Replace("VHCanPlaceUnitOnTile",
                                   reinterpret_cast<VHModFunction>(&PlaceAnywhere));
    }
    ~Script()
    {
        gVHModOverridables.RestoreDefaults();
        for (NEMessage* const message : mPhysics.mSent)
            message->Dereference();
        mPhysics.mSent.clear();
        // The world goes while the script's seams still stand, then they go.
        mWorld.reset();
        VHSetSimulationHost(nullptr);
        VHSetPresentationHost(nullptr);
        gPhysics = nullptr;
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    OrderWorld& World() { return *mWorld; }
    VHPlayer* Player(long index) { return mWorld->Player(index); }

    // A message the player sends in the next turn (the script's reference goes with it).
    void Send(long player, VHMessage* message) { mPending.emplace_back(player, message); }
    // The player's selection becomes the units, through selection messages of the next turn.
    void Select(long player, const std::vector<VHComplexUnit*>& units)
    {
        for (size_t i = 0; i < units.size(); ++i) {
            if (i == 0)
                Send(player, new VHMSelectUnit(Id(units[i])));
            else
                Send(player, new VHMAlwaysAddUnitToSelectedGroup(Id(units[i])));
        }
    }
    // One turn: the pending messages go through their wire bytes and the factory into the
    // simulation's queue (with what the simulation sent of its own for the local player), the
    // check runs after the drain, and every tick is recorded.
    void Turn(std::function<void()> check = {})
    {
        for (NEMessage* const message : mPhysics.mSent)
            mPending.emplace_back(1, static_cast<VHMessage*>(message));
        mPhysics.mSent.clear();
        std::vector<NEMessage*> inputs;
        for (const auto& [player, message] : mPending) {
            std::vector<unsigned char> bytes = VHExportBytes(*message);
            const std::string label = message->GetMessageLabel();
            message->Dereference();
            bytes[2] = 255;
            bytes[3] = static_cast<uint8_t>(9 + player);
            NEMessage* const built =
                VHConvertExactly(bytes, static_cast<unsigned long>(bytes.size()));
            EXPECT_NE(built, nullptr) << label;
            if (built == nullptr)
                continue;
            EXPECT_EQ(VHExportBytes(*built), bytes) << label;
            inputs.push_back(built);
        }
        mPending.clear();
        VHPhysicsTest::QueueTurn(mPhysics, kTicksPerTurn, kTickRate, inputs);
        bool checked = false;
        mPhysics.mAfterDrain = [&checked, &check] {
            checked = true;
            if (check)
                check();
        };
        for (uint8_t tick = 0; tick < kTicksPerTurn; ++tick) {
            mPhysics.RunTick();
            const long checksum = mPhysics.GetOutOfSynchChecksum(true, kChecksumFlags);
            mTicks.push_back({checksum, mPhysics.mDump, State()});
        }
        EXPECT_TRUE(checked);
    }

    std::vector<int64_t> State()
    {
        std::vector<int64_t> state;
        for (long index = 1; index <= 2; ++index) {
            VHPlayer* const player = Player(index);
            for (const int64_t amount : player->mResources)
                state.push_back(amount);
            for (const auto& totals : player->mTributes) {
                for (const int64_t total : totals)
                    state.push_back(total);
            }
            for (const unsigned long statistic : {17ul, 18ul, 20ul, 21ul})
                state.push_back(player->mStatistics.GetLastValue(statistic));
            state.push_back(player->mDiplomaticStance[1]);
            state.push_back(player->mDiplomaticStance[2]);
            state.push_back(static_cast<int64_t>(player->mAllies.size()));
            state.push_back(player->mSendChatMessageType);
            state.push_back(player->mShiftMode);
            state.push_back(static_cast<int64_t>(player->mEvents.GetEvents().size()));
            state.push_back(static_cast<int64_t>(player->mActiveGroups.size()));
            state.push_back(player->mSelectedGroup->GetNumUnits());
        }
        int32_t speed = 0;
        std::memcpy(&speed, &gWorld->mGameSpeed, sizeof speed);
        state.push_back(speed);
        state.push_back(gWorld->mCollisionDetectionMode);
        state.push_back(static_cast<int64_t>(mPhysics.mGameTime));
        state.push_back(static_cast<int64_t>(mPresentation.mLines.size()));
        return state;
    }

    ScriptPhysics mPhysics;
    ScriptHost mHost{mPhysics};
    ScriptPresentation mPresentation;
    VHFakeCommunications mCommunications{true};
    // Made last, so that it goes first: its own seams are replaced by the script's.
    std::unique_ptr<OrderWorld> mWorld = std::make_unique<OrderWorld>(32, false, true);
    std::vector<std::pair<long, VHMessage*>> mPending;
    std::vector<TickRecord> mTicks;
};

struct ScriptResult
{
    std::vector<TickRecord> mTicks;
    std::vector<std::string> mLines;
};

// Player 1 (this machine's, network slot 10) and player 2 (slot 11) start at war.
ScriptResult RunScript()
{
    Script s;
    OrderWorld& w = s.World();
    VHPlayer* const one = s.Player(1);
    VHPlayer* const two = s.Player(2);
    NodeTree oneTree(one);
    // A soldier (of a kind available from the start) takes longer than the script runs: the
    // barracks trains the first of its queue throughout.
    oneTree.Add(kSoldierTechnology, 1, kFixtureSoldier, {kFixtureBarracks}).mData->mBuildTime =
        10000000;
    oneTree.Add(kHouseTechnology, 1, kFixtureHouse, {kFixtureCitizen});
    oneTree.Add(kCastTechnology, 4, -1, {kFixturePriest}, kCalamity);
    oneTree.Add(kVHTechnologyMassCast, 4, -1, {kFixturePriest}, kCalamity);
    NodeTree twoTree(two);
    const int32_t wallTechnology = static_cast<int32_t>(VHGetUnitClass(kFixtureWall)->mTechnology);
    twoTree.Add(wallTechnology, 1, kFixtureWall, {kFixtureCitizen});
    one->mWorldVisible = true;
    two->mWorldVisible = true;
    one->mResources[kFood] = 500;

    VHComplexUnit* const barracks =
        w.mWorld.Make(kFixtureBarracks, 1, OrderWorld::At(4.5f), OrderWorld::At(8.5f), true, 2);
    barracks->mIsComplete = true;
    VHComplexUnit* const builders[] = {w.Unit(kFixtureCitizen, 1, 3, 3),
                                       w.Unit(kFixtureCitizen, 1, 4, 3)};
    VHComplexUnit* const transport = w.Unit(kFixtureCargoTransport, 1, 10, 10);
    VHComplexUnit* const riders[] = {w.Unit(kFixtureGarrisoner, 1, 11, 10),
                                     w.Unit(kFixtureGarrisoner, 1, 11, 11)};
    VHComplexUnit* const priests[] = {w.Unit(kFixturePriest, 1, 6, 14),
                                      w.Unit(kFixturePriest, 1, 7, 14)};
    for (VHComplexUnit* const priest : priests)
        priest->mPower = 100;
    VHComplexUnit* const doomed = w.Unit(kFixtureSoldier, 1, 14, 4);
    doomed->mDeletable = true;
    VHComplexUnit* const hall = w.Unit(kFixtureGarrisonHall, 2, 18, 18);
    VHComplexUnit* const guards[] = {w.Unit(kFixtureGarrisoner, 2, 16, 16),
                                     w.Unit(kFixtureSoldier, 2, 15, 16)};
    VHComplexUnit* const mason = w.Unit(kFixtureCitizen, 2, 20, 10);
    VHComplexUnit* const veteran = w.Unit(kFixtureSoldier, 2, 22, 6);
    veteran->mUnitClass->mCanDisband = true;
    veteran->mHitPoints = veteran->GetMaxHitPoints() / 2;

    // Research and rally: five soldiers queued, the first of which goes into training at the
    // barracks' next tick, then one taken out again; a rally point.
    s.Select(1, {barracks});
    s.Send(1, new VHMResearchTechnology(Id(barracks), kSoldierTechnology, 1));
    s.Send(1, new VHMSetRallyGoal(OrderWorld::At(6.5f), OrderWorld::At(6.5f), -1,
                                  static_cast<int32_t>(Id(barracks)), 0));
    s.Turn([&] {
        EXPECT_EQ(one->mSelectedGroup->mUnits, (std::vector<VHComplexUnit*>{barracks}));
        EXPECT_EQ(barracks->mProductionQueue.size(), 5u);
        ASSERT_EQ(barracks->GetQueueGoals(1).size(), 1u);
        EXPECT_EQ((*barracks->GetQueueGoals(1).begin())->GetKind(), kVHGoalLocation);
    });
    const size_t queued = barracks->mProductionQueue.size();
    s.Send(1, new VHMRemoveTechnology(Id(barracks), kSoldierTechnology, 0, 0));
    // Game control: the speed doubles; the other machine reports its statistics.
    s.Send(1, new VHMGameSpeed(2.0f));
    s.Send(2, new VHMReportStatistics(7, 9));
    s.Turn([&] {
        EXPECT_EQ(barracks->mProductionItem, kSoldierTechnology);
        EXPECT_EQ(barracks->mProductionQueue.size(), queued - 1);
        EXPECT_EQ(gWorld->mGameSpeed, 2.0f);
        EXPECT_EQ(two->mStatistics.GetLastValue(20), 7);
        EXPECT_EQ(two->mStatistics.GetLastValue(21), 9);
    });

    // Construction: player 1's citizens put up a house, player 2's citizen a wall.
    s.Select(1, {builders[0], builders[1]});
    s.Send(1, new VHMBuildUnit(OrderWorld::At(12.0f), OrderWorld::At(3.0f), kHouseTechnology, 0));
    s.Select(2, {mason});
    s.Send(2, new VHMBuildWall(OrderWorld::At(2.0f), OrderWorld::At(20.0f), OrderWorld::At(8.0f),
                               OrderWorld::At(20.0f), wallTechnology, 2));
    s.Turn([&] {
        for (VHComplexUnit* const builder : builders) {
            ASSERT_FALSE(builder->mBuildTargets.empty());
            const VHUnit* const house = builder->mBuildTargets.front();
            EXPECT_EQ(house->mUnitClass->mUnitType, kFixtureHouse);
            EXPECT_EQ(house->mPlayer, one);
            EXPECT_EQ(house->mTileX, OrderWorld::Tile(12));
        }
        ASSERT_FALSE(mason->mBuildTargets.empty());
        EXPECT_EQ(mason->mBuildTargets.front()->mUnitClass->mUnitType, kFixtureWall);
        EXPECT_EQ(mason->mBuildTargets.front()->mPlayer, two);
    });

    // Transport and garrison: the riders board, the guards make for the hall.
    s.Select(1, {transport, riders[0], riders[1]});
    s.Send(1, new VHMLoadTransport(Id(transport), kVHMAllBits, 0));
    s.Select(2, {guards[0], guards[1]});
    s.Send(2, new VHMLoadGarrison(Id(hall), 0, 0));
    const size_t twoAlerts = two->mEvents.GetEvents().size();
    s.Turn([&] {
        ASSERT_NE(LastOrder(transport), nullptr);
        EXPECT_EQ(LastOrder(transport)->GetKind(), kVHGoalLoadTransport);
        // The soldier may not garrison: it walks to the hall, whatever the hall answers.
        ASSERT_NE(LastOrder(guards[1]), nullptr);
        EXPECT_EQ(LastOrder(guards[1])->GetKind(), kVHGoalLocation);
        const bool taken =
            LastOrder(hall) != nullptr && LastOrder(hall)->GetKind() == kVHGoalLoadGarrison;
        EXPECT_EQ(two->mEvents.GetEvents().size(), twoAlerts + (taken ? 0 : 1));
    });
    s.Turn();
    s.Send(1, new VHMUnloadTransport(-1, static_cast<int32_t>(OrderWorld::Tile(20)),
                                     static_cast<int32_t>(OrderWorld::Tile(20))));
    const bool loaded = !transport->mCargo.empty();
    s.Turn([&] {
        ASSERT_NE(LastOrder(transport), nullptr);
        EXPECT_EQ(LastOrder(transport)->GetKind(),
                  loaded ? kVHGoalUnloadTransport : kVHGoalLocation);
    });

    // Chat and diplomacy: player 2 talks to everyone, both make peace, player 1 flares and pays.
    s.Send(2, new VHMSelectPlayerChatType(0));
    s.Send(2, new VHMInGameChat(UWideString("well met")));
    s.Send(1, new VHMSetDiplomaticStance(2, 0));
    s.Send(2, new VHMSetDiplomaticStance(1, 0));
    s.Turn([&] {
        EXPECT_EQ(two->mSendChatMessageType, 0);
        EXPECT_TRUE(HasLine(s.mPresentation.mLines, "well met"));
        EXPECT_EQ(one->mDiplomaticStance[2], 0);
        EXPECT_EQ(two->mDiplomaticStance[1], 0);
        EXPECT_TRUE(std::any_of(gWorld->mTeams.begin(), gWorld->mTeams.end(),
                                [](const VHTeam& team) { return team.Contains(1, 2); }));
    });
    // The fixture's players keep no sight maps, and the ally lists come with those: they are set
    // here as the players' stances now stand.
    one->mAllies = {two};
    two->mAllies = {one};
    const size_t oneEvents = one->mEvents.GetEvents().size();
    const size_t twoEvents = two->mEvents.GetEvents().size();
    s.Send(1, new VHMSendFlare(static_cast<int32_t>(OrderWorld::Tile(5)),
                               static_cast<int32_t>(OrderWorld::Tile(5))));
    s.Send(1, new VHMAddRemoveResources(100, 1, kFood, 0));
    VHMPayTribute* const tribute = new VHMPayTribute();
    tribute->mFood = 100;
    tribute->mRecipient = 2;
    s.Send(1, tribute);
    s.Turn([&] {
        EXPECT_EQ(one->mEvents.GetEvents().size(), oneEvents + 1);
        EXPECT_EQ(two->mEvents.GetEvents().size(), twoEvents + 1);
        EXPECT_EQ(one->mResources[kFood], 400);
        EXPECT_EQ(two->mResources[kFood], 100);
        EXPECT_EQ(one->mTributes[0][0], 100);
        EXPECT_EQ(two->mTributes[1][0], 100);
    });

    // Calamities: one caster for a single cast, both for the mass cast.
    s.Select(1, {priests[0], priests[1]});
    s.Send(1, new VHMCastCalamity(Id(priests[0]), -1, static_cast<int32_t>(OrderWorld::Tile(9)),
                                  static_cast<int32_t>(OrderWorld::Tile(16)), kCastTechnology));
    s.Turn([&] {
        ASSERT_NE(LastOrder(priests[0]), nullptr);
        EXPECT_EQ(LastOrder(priests[0])->GetKind(), kVHGoalLocation);
        EXPECT_EQ(LastOrder(priests[1]), nullptr);
    });
    s.Send(1,
           new VHMCastCalamity(Id(priests[0]), -1, static_cast<int32_t>(OrderWorld::Tile(3)),
                               static_cast<int32_t>(OrderWorld::Tile(16)), kVHTechnologyMassCast));
    s.Turn([&] {
        for (VHComplexUnit* const priest : priests) {
            ASSERT_NE(LastOrder(priest), nullptr);
            EXPECT_EQ(static_cast<const VHUGLocation*>(LastOrder(priest))->mLocation.x,
                      static_cast<float>(OrderWorld::Tile(3)));
        }
    });

    // Unit control: a lock and a deletion; player 2 disbands its veteran; player 1's forged
    // disband and take of player 2's units change nothing and draw nothing.
    s.Select(1, {doomed});
    s.Send(1, new VHMLockUnlock(1));
    s.Send(1, new VHMKillUnit(0));
    s.Select(2, {veteran});
    s.Send(2, new VHMDisband());
    s.Turn([&] {
        EXPECT_TRUE(doomed->mIsLocked);
        EXPECT_LE(doomed->mHitPoints, 0);
        EXPECT_LE(veteran->mHitPoints, 0);
    });
    s.Select(1, {guards[0]});
    s.Turn();
    const uint32_t seed = s.mPhysics.GetSeed();
    const int64_t twoFood = two->mResources[kFood];
    s.Send(1, new VHMDisband());
    s.Send(1, new VHMAddRemoveResources(50, 2, kFood, 0));
    s.Turn([&] {
        EXPECT_GT(guards[0]->mHitPoints, 0);
        EXPECT_EQ(two->mResources[kFood], twoFood);
        EXPECT_EQ(s.mPhysics.GetSeed(), seed);
    });

    // Shift mode: player 1 (this machine's) enters it; with Shift no longer held the simulation
    // sends the exit itself within four seconds of game time, and it comes back in a turn.
    s.Send(1, new VHMEnterShiftMode(static_cast<uint32_t>(s.mPhysics.mGameTime)));
    s.Send(2, new VHMToggleCollisionDetection(0, -1));
    const int64_t mode = gWorld->mCollisionDetectionMode;
    s.Turn([&] {
        EXPECT_TRUE(one->mShiftMode);
        EXPECT_EQ(gWorld->mCollisionDetectionMode, (mode + 1) % 16);
    });
    for (int turn = 0; turn < 8; ++turn)
        s.Turn();
    EXPECT_FALSE(one->mShiftMode);
    EXPECT_EQ(s.mPresentation.mShifts, (std::vector<bool>{true, false}));
    return {s.mTicks, s.mPresentation.mLines};
}

TEST(VHMScriptedGameTest, TwoRunsOfAGameOfEveryMessageFamilyAgreeOnEveryTick)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    const ScriptResult first = RunScript();
    const ScriptResult second = RunScript();
    ASSERT_EQ(first.mTicks.size(), second.mTicks.size());
    for (size_t i = 0; i < first.mTicks.size(); ++i) {
        EXPECT_EQ(first.mTicks[i].mChecksum, second.mTicks[i].mChecksum) << i;
        EXPECT_EQ(first.mTicks[i].mState, second.mTicks[i].mState) << i;
        EXPECT_EQ(FirstDifference(first.mTicks[i].mDump, second.mTicks[i].mDump), "") << i;
    }
    EXPECT_EQ(first.mLines, second.mLines);
    // The world moved: the units' checksum is not the same all game long.
    EXPECT_NE(first.mTicks.front().mChecksum, first.mTicks.back().mChecksum);
}

} // namespace
