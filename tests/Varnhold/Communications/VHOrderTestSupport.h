// The order tests' world: the fixture's unit classes (combat and economy rows, with the helicopter
// as the air unit) on a 32 x 32 map whose tiles the tests name from kOrigin (the map's diamond holds
// every tile from (kOrigin, kOrigin) to (kOrigin + 27, kOrigin + 27)), players 1 and 2 in network slots 10 and 11 (player 1 this
// machine's), a simulation that makes real patrol routes and formations and counts its draws, and
// a presentation that records the order markers. The players' groups and routes are given up
// before the units go, as a game clears its players first.
#pragma once

#include <memory>
#include <vector>

#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHGameLayerHost.h"
#include "VHPPatrolGroup.h"
#include "VHPlayer.h"
#include "RTSTechTree.h"
#include "VHSelectedGroup.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHUnitTestSupport.h"

namespace VHOrderTest {

// The simulation's seam with the patrol routes and formations of the game layer.
class OrderSimulation : public VHUnitTest::DrivenSimulation
{
public:
    VHPPatrolGroup* CreatePatrolGroup(bool town) override
    {
        VHPPatrolGroup* const group = new VHPPatrolGroup();
        group->mTown = town;
        return group;
    }
    void AddPatrolGroupReference(VHPPatrolGroup* group) override
    {
        if (group != nullptr)
            group->Reference();
    }
    void ReleasePatrolGroup(VHPPatrolGroup* group) override
    {
        if (group != nullptr)
            group->Dereference();
    }
    VHFormation* CreateFormation(long type) override { return VHFormation::Create(type); }
    VHComplexUnit* GetNextPatrolPoint(VHPPatrolGroup* group, VHComplexUnit* point) override
    {
        return group != nullptr ? group->GetNext(point) : nullptr;
    }
    VHComplexUnit* GetPreviousPatrolPoint(VHPPatrolGroup* group, VHComplexUnit* point) override
    {
        return group != nullptr && point != nullptr ? group->GetPrevious(point) : nullptr;
    }
    VHComplexUnit* GetNearestPatrolPoint(VHPPatrolGroup* group, long x, long y) override
    {
        return group != nullptr ? group->GetNearest(x, y) : nullptr;
    }
    void GetPatrolPoints(VHPPatrolGroup* group, std::vector<VHComplexUnit*>& points) override
    {
        points.clear();
        if (group != nullptr)
            points = group->mPoints;
    }
    int64_t GetPatrolGroupID(VHPPatrolGroup* group) override
    {
        return group != nullptr ? group->mID : -1;
    }
};

// The healer heals the units of the type (through unit set 1) and the patient is hurt to half
// its hit points; the unit sets stay until the test clears them (gUnitSetManager.Clear()).
inline void HurtForHealer(VHComplexUnit* healer, VHComplexUnit* patient, long healedType)
{
    gUnitSetManager.mSets.push_back(nullptr);
    VHUnitSet* const healed = new VHUnitSet();
    healed->Init();
    healed->AddUnitType(static_cast<unsigned long>(healedType));
    gUnitSetManager.mSets.push_back(healed);
    healer->mPlayerUnitClass->mWonderUnitSet = 1;
    patient->mHitPoints = patient->GetMaxHitPoints() / 2;
}

// The last goal of the unit's order queue, or null.
inline VHUnitGoal* LastOrder(const VHComplexUnit* unit)
{
    const VHGoalSequence& goals = unit->GetQueueGoals(0);
    return goals.empty() ? nullptr : *(goals.end() - 1);
}

// One order marker as the presentation was asked for it.
struct Marker
{
    long mEffect;
    GE3DPoint mPoint;
    VHUnit* mAttached;
    VHUnit* mOnUnit;
    long mQueue;
    unsigned long mOwner;
};

// The feedback markers the groups ask the game layer for.
class RecordingGameLayer : public VHGameLayerHost
{
public:
    RecordingGameLayer() { VHSetGameLayerHost(this); }
    ~RecordingGameLayer() override { VHSetGameLayerHost(nullptr); }
    void SendGroupCommand(VHGroup* group, VHUnit* target, unsigned long, long kind, long) override
    {
        mCommands.push_back({group, target, kind});
    }
    struct Command
    {
        VHGroup* mGroup;
        VHUnit* mTarget;
        long mKind;
    };
    std::vector<Command> mCommands;
};

class MarkerPresentation : public VHUnitTest::RecordingPresentation
{
public:
    bool CreateOrderMarker(long effect, const GE3DPoint& point, VHUnit* attached, VHUnit* onUnit,
                           long queue, unsigned long owner) override
    {
        mMarkers.push_back({effect, point, attached, onUnit, queue, owner});
        return true;
    }
    std::vector<Marker> mMarkers;
};

class OrderWorld
{
public:
    // With `airRows` the fixture's aircraft rows as well, with `transportRows` its transports,
    // garrisons and their passengers.
    explicit OrderWorld(long side = 32, bool airRows = false, bool transportRows = false)
        : mOwnClasses(std::make_unique<VHUnitTest::FixtureClasses>(true, true, true, false, true,
                                                                   transportRows, airRows)),
          mClasses(*mOwnClasses), mWorld(side)
    {
        SeatPlayers();
    }
    // On unit classes made once for many worlds (made as above, with the rows the world needs).
    OrderWorld(VHUnitTest::FixtureClasses& classes, long side) : mClasses(classes), mWorld(side)
    {
        SeatPlayers();
    }
    ~OrderWorld()
    {
        for (VHUnitTest::FakePlayer* const player : mWorld.mPlayers) {
            player->UnselectAllUnits();
            player->mSyncedSelection->Clear();
            player->SetSelectedViewedUnit(nullptr);
            for (long i = 0; i < VHPlayer::kSavedGroups; ++i)
                player->mSavedGroups[i]->Clear();
            // A member's link holds a reference on its group: the links go first.
            for (VHActiveGroup* const group : player->mActiveGroups) {
                group->Clear();
                group->Dereference();
            }
            player->mActiveGroups.clear();
            for (VHPPatrolGroup* const group : player->mPatrolGroups)
                group->Dereference();
            player->mPatrolGroups.clear();
        }
        mWorld.EndTick();
    }
    OrderWorld(const OrderWorld&) = delete;
    OrderWorld& operator=(const OrderWorld&) = delete;

    static constexpr long kOrigin = 20;
    // A map coordinate of a test coordinate.
    static float At(float value) { return value + static_cast<float>(kOrigin); }
    static long Tile(long value) { return value + kOrigin; }

    VHPlayer* Player(long index) const { return mWorld.mPlayers[index]; }
    // A unit of a type for a player at the centre of tile (kOrigin + x, kOrigin + y).
    VHComplexUnit* Unit(long type, long player, long x, long y)
    {
        return mWorld.Make(type, player, static_cast<float>(Tile(x)) + 0.5f,
                           static_cast<float>(Tile(y)) + 0.5f);
    }
    VHUnit* Simple(long type, long player, long x, long y)
    {
        return mWorld.MakeSimple(type, player, Tile(x), Tile(y));
    }
    // The player's selection becomes the units, in order; the count of draws starts again (making
    // units draws too).
    void Select(long player, const std::vector<VHComplexUnit*>& units)
    {
        mDrawMark = mSimulation.mDraws;
        VHSelectedGroup* const selection = Player(player)->mSelectedGroup;
        selection->Clear();
        for (VHComplexUnit* const unit : units)
            selection->AddUnit(unit, false);
    }
    // Runs an order as the turn would for the player's network slot.
    template <class M>
    void Run(M& message, long player = 1)
    {
        message.mSenderSlot = static_cast<uint8_t>(9 + player);
        message.Execute();
    }
    // The simulation's draws since the last Select.
    long Draws() const { return mSimulation.mDraws - mDrawMark; }
    static uint32_t Id(const VHUnit* unit) { return static_cast<uint32_t>(unit->mUnitID); }

    OrderSimulation mSimulation;
    MarkerPresentation mPresentation;
    std::unique_ptr<VHUnitTest::FixtureClasses> mOwnClasses;
    VHUnitTest::FixtureClasses& mClasses;
    VHUnitTest::UnitWorld mWorld;
    long mDrawMark = 0;

private:
    void SeatPlayers()
    {
        mWorld.mPlayers[1]->mNetworkSlot = 10;
        mWorld.mPlayers[2]->mNetworkSlot = 11;
        mWorld.mWorld.mLocalPlayer = 1;
    }
};

// The checksum of every unit of the world (goals included), in the x-sorted order, and the
// simulation's draws so far: equal on two worlds that ran the same orders.
inline std::vector<uint64_t> State(OrderWorld& world)
{
    std::vector<uint64_t> state;
    for (RTSUnit* const entry : world.mWorld.Sorted()) {
        VHUnit* const unit = static_cast<VHUnit*>(entry);
        state.push_back(static_cast<uint64_t>(unit->mUnitID));
        state.push_back(unit->GetChecksum(~0ul));
    }
    state.push_back(static_cast<uint64_t>(world.mSimulation.mDraws));
    return state;
}

// A tech tree of loose nodes found by id, each available, given to a player for the tree's
// lifetime.
class NodeTree
{
public:
    explicit NodeTree(VHPlayer* player) : mPlayer(player), mOwnTree(player->mTechTree)
    {
        player->mTechTree = &mTree;
    }
    ~NodeTree() { mPlayer->mTechTree = mOwnTree; }
    NodeTree(const NodeTree&) = delete;
    NodeTree& operator=(const NodeTree&) = delete;

    // A node of a kind that makes a unit type (-1: none), produced by the producers and casting a
    // calamity kind.
    VHTechTreeNode& Add(long id, long kind, long unitType, std::vector<long> producers,
                        long calamity = 0)
    {
        mData.push_back(std::make_unique<RTSTechTreeNodeData>());
        mNodes.push_back(std::make_unique<VHTechTreeNode>());
        RTSTechTreeNodeData& data = *mData.back();
        data.mKind = kind;
        data.mUnitClass = unitType;
        data.mProducers = std::move(producers);
        data.mCalamity = calamity;
        data.mMakesUnit = unitType >= 0;
        VHTechTreeNode& node = *mNodes.back();
        node.mData = &data;
        node.mTree = &mTree;
        node.SetID(id);
        node.MakeAvailable();
        mTree.mPlacedNodes[id] = &node;
        return node;
    }

private:
    VHPlayer* mPlayer;
    VHTechTree* mOwnTree;
    VHTechTree mTree;
    std::vector<std::unique_ptr<RTSTechTreeNodeData>> mData;
    std::vector<std::unique_ptr<VHTechTreeNode>> mNodes;
};

} // namespace VHOrderTest
