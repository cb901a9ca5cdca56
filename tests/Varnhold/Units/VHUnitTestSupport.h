// Helpers of the unit tests: the unit fixture classes of the synthetic data root, a small world on
// a map, a player with the engine's 128-bucket unit index and killed list, a simulation with a
// driven clock and a seeded generator, and a presentation, minimap and mod system that record.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include <cstring>
#include <string>

#include "FSMemoryFile.h"
#include "URandom.h"
#include "VHAIContinentManager.h"
#include "VHPathManager.h"
#include "VHDataText.h"
#include "VHTechTree.h"
#include "VHComplexUnit.h"
#include "FSPath.h"
#include "VHCombatTables.h"
#include "SESoundManager.h"
#include "VHGraphicObject.h"
#include "VHPhysicsModel.h"
#include "VHDbDataRoot.h"
#include "VHGameTableHost.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "RTSTile.h"
#include "VHMiniMap.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHSmallTables.h"
#include "VHTile.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassTestSupport.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace VHUnitTest {

// The simulation: a clock the test moves and the standard generator from a seed.
class DrivenSimulation : public VHSimulationHost
{
public:
    explicit DrivenSimulation(uint32_t seed = 12345) : mRandom(kURandomStandard)
    {
        mRandom.mState = seed;
        VHSetSimulationHost(this);
    }
    ~DrivenSimulation() override { VHSetSimulationHost(nullptr); }

    unsigned long GetGameTime() override { return mTime; }
    unsigned long GetTickLength() override { return mTickLength; }
    long GetRandom(long low, long high) override
    {
        ++mDraws;
        const double value =
            mRandom.Generate() * static_cast<double>(high - low + 1) + static_cast<double>(low);
        const long drawn = static_cast<long>(std::nearbyint(value));
        return drawn > high ? high : drawn;
    }
    float GetRandom(float low, float high) override
    {
        ++mDraws;
        return low + static_cast<float>(mRandom.Generate()) * (high - low);
    }
    double GetRandom() override
    {
        ++mDraws;
        return mRandom.Generate();
    }
    URandom& GetGenerator() override { return mRandom; }
    long GetUnitSwapKind(VHComplexUnit*) override { return mSwapKind; }
    void RemoveAirport(VHComplexUnit* airport, long) override
    {
        mAirportsRemoved.push_back(airport);
    }

    // The tick's length and count, and whether air traffic control has room for an airplane.
    unsigned long GetTickCount() override { return mTickCount; }
    bool HasAirTrafficRoom(VHPlayer*, long, long) override { return mAirTrafficRoom; }
    unsigned long mTickLength = 100;
    unsigned long mTickCount = 0;
    bool mAirTrafficRoom = false;

    unsigned long mTime = 0;
    long mSwapKind = 0;
    long mDraws = 0;
    URandom mRandom;
    std::vector<VHComplexUnit*> mAirportsRemoved;
};

// The presentation: effects, camera and interface refreshes are counted.
class RecordingPresentation : public VHPresentationHost
{
public:
    RecordingPresentation() { VHSetPresentationHost(this); }
    ~RecordingPresentation() override { VHSetPresentationHost(nullptr); }

    VHEffectHandle CreateUnitEffect(VHUnit* unit, VHGraphicEffect* effect) override
    {
        mEffects.push_back({unit, effect});
        return static_cast<VHEffectHandle>(mEffects.size());
    }
    void DestroyEffect(VHEffectHandle handle) override { mDestroyed.push_back(handle); }
    void ForgetCameraUnit(VHUnit* unit) override { mForgotten.push_back(unit); }
    void RefreshSelection() override { ++mSelectionRefreshes; }
    bool IsFreeCamera() override { return mFreeCamera; }
    VHEffectHandle CreateAttachedEffect(VHUnit* unit, VHGraphicEffect* effect, bool placed) override
    {
        mAttached.push_back({unit, placed});
        (void)effect;
        return static_cast<VHEffectHandle>(mAttached.size());
    }
    VHEffectHandle CreatePlacedEffect(const GE3DPoint& point, VHGraphicEffect* effect) override
    {
        mPlaced.push_back({point, effect});
        return static_cast<VHEffectHandle>(mPlaced.size());
    }
    void StopCameraFollowing() override { ++mCameraStops; }

    std::vector<std::pair<VHUnit*, bool>> mAttached;
    std::vector<std::pair<GE3DPoint, VHGraphicEffect*>> mPlaced;
    long mCameraStops = 0;
    std::vector<std::pair<VHUnit*, VHGraphicEffect*>> mEffects;
    std::vector<VHEffectHandle> mDestroyed;
    std::vector<VHUnit*> mForgotten;
    long mSelectionRefreshes = 0;
    bool mFreeCamera = false;

    // The camera's view of every point: the same projection, as a test sets it.
    void GetCameraPoint(const GE3DPoint&, float& x, float& y, float& depth) override
    {
        x = mCameraX;
        y = mCameraY;
        depth = mCameraDepth;
    }
    float GetViewportAspectRatio() override { return mAspectRatio; }
    bool IsModelInView(VHUnit*) override { return mModelInView; }
    VHEffectHandle CreateEffectBetweenUnits(VHUnit* from, VHUnit* to,
                                            VHGraphicEffect* effect) override
    {
        mBetween.push_back({from, to});
        (void)effect;
        return static_cast<VHEffectHandle>(mBetween.size());
    }
    long GetEffectDetail() override { return mEffectDetail; }
    long mEffectDetail = 0;
    float mCameraX = 0.0f;
    float mCameraY = 0.0f;
    float mCameraDepth = 1.0f;
    float mAspectRatio = 0.75f;
    bool mModelInView = false;
    std::vector<std::pair<VHUnit*, VHUnit*>> mBetween;

    // Effects drawn between two points, with their end points.
    VHEffectHandle CreateEffectBetweenPoints(const GE3DPoint& from, const GE3DPoint& to,
                                             VHGraphicEffect* effect) override
    {
        mBetweenPoints.push_back({from, to});
        (void)effect;
        return static_cast<VHEffectHandle>(mBetweenPoints.size());
    }
    std::vector<std::pair<GE3DPoint, GE3DPoint>> mBetweenPoints;
};

// The minimap: dot moves and pings.
class RecordingMiniMap : public VHMiniMap
{
public:
    RecordingMiniMap() { gMiniMap = this; }
    ~RecordingMiniMap() override { gMiniMap = nullptr; }
    struct Move
    {
        VHUnit* unit;
        long fromX, fromY, toX, toY;
    };
    void CountCellOn(long, long) override {}
    void CountCellOff(long, long) override {}
    void MoveUnit(VHUnit* unit, long fromX, long fromY, long toX, long toY) override
    {
        mMoves.push_back({unit, fromX, fromY, toX, toY});
    }
    void Ping(long x, long y) override { mPings.push_back(U2DPoint<long>(x, y)); }
    void Redraw() override {}

    std::vector<Move> mMoves;
    std::vector<U2DPoint<long>> mPings;
};

// A mod system that handles the unit events and records them.
class RecordingMods : public VHModHost
{
public:
    RecordingMods() { VHSetModHost(this); }
    ~RecordingMods() override { VHSetModHost(nullptr); }
    bool HandlesEvent(long) override { return true; }
    void AnnounceUnitDamaged(VHUnit* unit, VHUnit*, long damage) override
    {
        mDamaged.push_back({unit, damage});
    }
    void AnnounceUnitKilled(VHComplexUnit* unit, VHComplexUnit* attacker) override
    {
        mKilled.push_back({unit, attacker});
    }
    std::vector<std::pair<VHUnit*, long>> mDamaged;
    std::vector<std::pair<VHComplexUnit*, VHComplexUnit*>> mKilled;
};

// A unit that heads the player's list: it is no unit of the game.
class ListHead : public RTSUnit
{
public:
    void SightOnHere() override {}
    void SightOffHere() override {}
};

// A player with the engine's unit bookkeeping: ids from a 24-bit counter, the owner's list kept by
// id bucket (id & 0x7F), a killed list removed after the tick, and a record of what it is told.
class FakePlayer : public VHPlayer
{
public:
    explicit FakePlayer(long index) { mPlayerNumber = index; }
    ~FakePlayer() override
    {
        for (auto& entry : mUpgrades)
            delete entry.second;
    }

    VHUnitClassUpgrade* GetUnitClassUpgrade(long unitType) const override
    {
        const auto found = mUpgrades.find(unitType);
        if (found != mUpgrades.end())
            return found->second;
        if (unitType < 0 || static_cast<unsigned long>(unitType) >= gUnitClassTableSize ||
            gUnitClassTable[unitType] == nullptr)
            return nullptr;
        VHUnitClassUpgrade* const upgrade = new VHUnitClassUpgrade(gUnitClassTable[unitType]);
        upgrade->Init();
        mUpgrades[unitType] = upgrade;
        return upgrade;
    }
    bool IsEnemyOf(const VHPlayer* other) const override
    {
        return other != nullptr && other != this && mEnemies.count(other->mPlayerNumber) != 0;
    }
    bool IsHuman() const override { return mHuman; }
    void UnitStranded(VHComplexUnit* unit) override { mStranded.push_back(unit); }

    void AddUnit(RTSUnit* unit, bool loading) override
    {
        if (!loading) {
            unit->mUnitID = (static_cast<uint64_t>(mPlayerNumber) << 24) + mCounter;
            mCounter = (mCounter + 1) & 0xFFFFFF;
        }
        unit->Reference();
        unit->mPlayer = this;
        const uint64_t bucket = unit->mUnitID & 0x7F;
        unit->InsertAfter(mBucketLast[bucket] != nullptr ? mBucketLast[bucket] : &mHead);
        mBucketLast[bucket] = unit;
        ++mUnitCount;
        if (gWorld != nullptr) {
            VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->mComplexUnit;
            if (complex != nullptr && unit->mTileX != kRTSOffMap &&
                !(complex->mUnitClass->mIsInactive && complex->mHitPoints > 0))
                gWorld->ActivateUnit(complex);
        }
    }
    RTSUnit* GetUnit(unsigned long id) const override
    {
        for (RTSUnit* unit = mBucketLast[id & 0x7F]; unit != nullptr; unit = unit->mPrevInPlayer) {
            if (unit == &mHead || (unit->mUnitID & 0x7F) != (id & 0x7F))
                break;
            if (unit->mUnitID == id)
                return unit;
        }
        return nullptr;
    }
    RTSUnit* GetFirstUnit() const override { return mHead.mNextInPlayer; }
    void KillUnit(RTSUnit* unit, bool force) override
    {
        if (unit->mQueuedForDelete && !force)
            return;
        unit->mQueuedForDelete = true;
        mKilled.push_back(unit);
    }
    void RemoveKilledUnits() override
    {
        std::vector<RTSUnit*> killed;
        killed.swap(mKilled);
        for (RTSUnit* const unit : killed) {
            unit->SightOffHere();
            VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
            if (gameUnit->mUnitClass != nullptr) {
                gameUnit->mUnitClass->RemoveFromTile(gameUnit);
                if (gameUnit->mTile != nullptr)
                    gameUnit->mUnitClass->RemoveFromRegion(gameUnit);
            }
            const uint64_t bucket = unit->mUnitID & 0x7F;
            if (mBucketLast[bucket] == unit) {
                RTSUnit* const previous = unit->mPrevInPlayer;
                mBucketLast[bucket] = previous != &mHead && previous != nullptr &&
                                              (previous->mUnitID & 0x7F) == bucket
                                          ? previous
                                          : nullptr;
            }
            unit->RemoveFromList();
            --mUnitCount;
            if (gameUnit->mComplexUnit != nullptr)
                gameUnit->mComplexUnit->ClearAllGoalQueues();
            unit->Invalidate();
            unit->Release();
        }
    }
    void UnitTaken(RTSUnit* unit, bool taken) override { mTaken.push_back({unit, taken}); }
    void DamageTaken(long attackerPlayer, long damage, VHUnit* unit) override
    {
        mDamage.push_back({attackerPlayer, damage});
        (void)unit;
    }
    void AddOffMapUnit(RTSUnit* unit) override { mOffMap.push_back(unit); }
    void RemoveOffMapUnit(RTSUnit* unit) override
    {
        for (size_t i = 0; i < mOffMap.size(); ++i) {
            if (mOffMap[i] == unit) {
                mOffMap.erase(mOffMap.begin() + static_cast<long>(i));
                return;
            }
        }
    }
    void ResetStatistic(long statistic, long amount) override { mStatistics[statistic] += amount; }
    void LowerStatistic(long statistic, long amount) override { mStatistics[statistic] -= amount; }
    void AddPlayerEvent(const U2DPoint<long>& tile, const U2DPoint<long>& origin,
                        long kind) override
    {
        mEvents.push_back({tile, origin});
        mEventKind = kind;
    }
    void SetUnitClassMedia(long unitType, long) override { ++mMedia[unitType]; }
    void UnloadUnitClassMedia(long unitType) override { --mMedia[unitType]; }
    void LoadUnitClassButtons(long unitType) override { ++mButtons[unitType]; }
    void UnloadUnitClassButtons(long unitType) override { --mButtons[unitType]; }
    bool SelectedGroupContains(const VHComplexUnit* unit) const override
    {
        return unit != nullptr && unit == mSelected;
    }
    void DropSelectedUnit(VHUnit* unit) override { mDropped.push_back(unit); }
    bool ForbidsDeleting(long unitType) const override { return unitType == mForbiddenType; }
    void CheckButtonsPreloaded(long unitType) override { ++mButtonChecks[unitType]; }
    void LoadUnitClassMedia(long unitType) override { ++mMediaLoads[unitType]; }
    bool CanProduce(long technology, long producer, long count, bool checkCost, long heroKind,
                    UWideString* reason) override
    {
        mProduceAsked.push_back({technology, producer});
        (void)count, (void)checkCost, (void)heroKind, (void)reason;
        return mMayProduce;
    }
    // Moves the pending units into the unit list, as the player does after a tick.
    void TakePendingUnits() { AddPendingUnits(false, true); }

    mutable std::map<long, VHUnitClassUpgrade*> mUpgrades;
    std::set<long> mEnemies;
    bool mHuman = false;
    // The units the path service reported stranded, in order.
    std::vector<VHComplexUnit*> mStranded;
    ListHead mHead;
    RTSUnit* mBucketLast[128] = {};
    uint64_t mCounter = 0;
    long mUnitCount = 0;
    std::vector<RTSUnit*> mKilled;
    std::vector<std::pair<RTSUnit*, bool>> mTaken;
    std::vector<std::pair<long, long>> mDamage;
    std::vector<RTSUnit*> mOffMap;
    std::map<long, long> mStatistics;
    std::vector<std::pair<U2DPoint<long>, U2DPoint<long>>> mEvents;
    long mEventKind = 0;
    std::map<long, long> mMedia;
    std::map<long, long> mButtons;
    std::vector<VHUnit*> mDropped;
    const VHComplexUnit* mSelected = nullptr;
    long mForbiddenType = -1;
    std::map<long, long> mButtonChecks;
    std::map<long, long> mMediaLoads;
    std::vector<std::pair<long, long>> mProduceAsked;
    bool mMayProduce = true;

    // What a builder asks of its owner: repairs it may pay for (the amounts asked, in order),
    // the fractions it paid (the player pays them), and its nearest construction site.
    bool CanAffordRepair(VHUnit*, VHUnit*, unsigned long amount) override
    {
        mRepairsAsked.push_back(amount);
        return mAffordsRepair;
    }
    void Pay(VHTechTreeNode* node, long producer, float fraction) override
    {
        mPaid.push_back(fraction);
        VHPlayer::Pay(node, producer, fraction);
    }
    VHUnit* GetNearestConstructionSite(VHComplexUnit*) override { return mNearestSite; }
    std::vector<unsigned long> mRepairsAsked;
    std::vector<float> mPaid;
    bool mAffordsRepair = true;
    VHUnit* mNearestSite = nullptr;
};

// The fixture's unit classes from the synthetic data root.
class FixtureClasses
{
public:
    // With `pathRows` the path-finding rows of the fixture table are enabled too.
    // With `lifeRows` the rows of unit creation and death as well.
    // With `combatRows` the rows of fighting as well.
    // With `ghostRows` the rows of placement previews as well.
    // With `economyRows` the rows of the economy as well.
    // With `transportRows` the rows of transports and building kinds as well.
    // With `airRows` the rows of aircraft and helicopters as well.
    // With `navalRows` the rows of ships and sea creatures as well.
    // With `militaryRows` the rows of the computer player's army as well.
    explicit FixtureClasses(bool pathRows = false, bool lifeRows = false, bool combatRows = false,
                            bool ghostRows = false, bool economyRows = false,
                            bool transportRows = false, bool airRows = false,
                            bool navalRows = false, bool militaryRows = false)
        : mPath(new FSPath())
    {
        VHUnitClassTest::ResetUnitClassTable();
        mRoot.WriteUnitFixtureTables(pathRows, lifeRows, combatRows, ghostRows, economyRows,
                                     transportRows, airRows, navalRows, militaryRows);
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), true);
        FSFileSpec* file = nullptr;
        if (VHDbFindFile(mPath, kDbUpgradeFile, file) == keseOK) {
            EXPECT_EQ(VHUCUpgradeTable::Load(file), keseOK);
        }
        delete file;
        // The classes read their scripts from this root; none is left from an earlier root.
        VHUnitAction::DeleteScripts();
        gDataPath = mPath;
        VHUnitClass::CreateUnitClasses(mPath);
    }
    ~FixtureClasses()
    {
        VHUnitClassTest::ResetUnitClassTable();
        VHUnitAction::DeleteScripts();
        gDataPath = nullptr;
        VHUCUpgradeTable::Unload();
        mPath->Dereference();
    }
    FixtureClasses(const FixtureClasses&) = delete;
    FixtureClasses& operator=(const FixtureClasses&) = delete;

    static VHUnitClass* Get(long unitType) { return gUnitClassTable[unitType]; }

    VHUnitClassTest::NameTable mNames;
    VHDbDataRoot::DataRoot mRoot;
    FSPath* mPath;
};

// A world of three players (nature, 1, 2) on a 16 x 16 map (or a square of the given side),
// installed as gWorld; player 1 is the local player and at war with player 2.
class UnitWorld
{
public:
    explicit UnitWorld(long side = 16) : mMap(VHMapTest::MakeMap(side, side, 3))
    {
        for (long i = 0; i < 3; ++i) {
            mPlayers[i] = new FakePlayer(i);
            mWorld.SetPlayer(i, mPlayers[i]);
        }
        mWorld.mNumPlayers = 3;
        mPlayers[1]->mEnemies.insert(2);
        mPlayers[2]->mEnemies.insert(1);
        mWorld.SetCurrentPlayer(mPlayers[1]);
        mWorld.SetMap(mMap.release());
        gWorld = &mWorld;
    }
    ~UnitWorld()
    {
        mWorld.RemoveAllUnits();
        mWorld.UpdateActiveUnits();
        gWorld = nullptr;
    }
    UnitWorld(const UnitWorld&) = delete;
    UnitWorld& operator=(const UnitWorld&) = delete;

    // A complex unit of a type for a player at a tile's centre, added to the player and placed;
    // with `queues` goal queues (buildings keep their rally orders in queues 1 to 4).
    VHComplexUnit* Make(long unitType, long player, float x, float y, bool place = true,
                        unsigned long queues = 1)
    {
        GETransformation placement;
        placement.SetPosition(GE3DPoint(x, y, 0.0f));
        VHComplexUnit* const unit = VHComplexUnit::Create(FixtureClasses::Get(unitType), placement,
                                                          mPlayers[player], queues);
        unit->mHitPoints = unit->GetMaxHitPoints();
        mPlayers[player]->AddUnit(unit, false);
        unit->Release(); // the player's reference keeps it
        if (place) {
            mWorld.AddUnitEntry(unit, nullptr);
            mWorld.FlushQueuedPlacements();
        }
        return unit;
    }
    // A simple unit of a type for a player at a tile.
    VHUnit* MakeSimple(long unitType, long player, long x, long y)
    {
        VHUnit* const unit = VHUnit::Create(FixtureClasses::Get(unitType), x, y, mPlayers[player]);
        unit->mHitPoints = unit->GetMaxHitPoints();
        unit->mResourceType = FixtureClasses::Get(unitType)->mResourceType;
        unit->mResourceAmount = FixtureClasses::Get(unitType)->mResourceAmount;
        mPlayers[player]->AddUnit(unit, false);
        unit->Release();
        mWorld.AddUnitEntry(unit, nullptr);
        mWorld.FlushQueuedPlacements();
        return unit;
    }
    // Kills and removes the units the players queued, as after a tick.
    void EndTick()
    {
        for (FakePlayer* const player : mPlayers)
            player->RemoveKilledUnits();
        mWorld.UpdateActiveUnits();
    }
    // The x-sorted list from the first unit.
    std::vector<RTSUnit*> Sorted() const
    {
        std::vector<RTSUnit*> units;
        for (RTSUnit* unit = mWorld.mDummyUnit.mFirst; unit != nullptr;
             unit = unit->mSortLink->next)
            units.push_back(unit);
        return units;
    }

    VHMapTest::TerrainDatabase mTerrain;
    std::unique_ptr<VHMap> mMap;
    VHWorld mWorld;
    FakePlayer* mPlayers[3] = {};
};

// The fighting tables for a test: the game's table host (players from gWorld), a damage table of
// kFamilies armour families in which every weapon does full damage, and the three targeting rows
// (all values 0 until a test sets them). The tables the test found are put back at the end.
class CombatTables
{
public:
    // Families 0 to 17: the hunted animals' family is 17.
    static constexpr unsigned long kFamilies = 18;
    CombatTables()
        : mSavedDamage(gU4E8708), mSavedRows(gU4E8714), mSavedColumns(gU4E8718),
          mSavedTargeting(VHAIUnitTargetingTable::sTable)
    {
        VHDbSetTableHost(&mHost);
        for (unsigned long i = 0; i < kFamilies; ++i) {
            for (unsigned long j = 0; j < kVHDamageColumns; ++j)
                mDamage[i][j] = 1.0f;
            mDamageRows[i] = mDamage[i];
        }
        gU4E8708 = mDamageRows;
        gU4E8714 = kFamilies;
        gU4E8718 = kVHDamageColumns;
        for (unsigned long i = 0; i < kVHAIUnitTargetingRows; ++i)
            mTargetingRows[i] = mTargeting[i];
        VHAIUnitTargetingTable::sTable = mTargetingRows;
    }
    ~CombatTables()
    {
        VHDbSetTableHost(nullptr);
        gU4E8708 = mSavedDamage;
        gU4E8714 = mSavedRows;
        gU4E8718 = mSavedColumns;
        VHAIUnitTargetingTable::sTable = mSavedTargeting;
    }
    CombatTables(const CombatTables&) = delete;
    CombatTables& operator=(const CombatTables&) = delete;

    VHGameTableHost mHost;
    float mDamage[kFamilies][kVHDamageColumns] = {};
    float* mDamageRows[kFamilies] = {};
    int64_t mTargeting[kVHAIUnitTargetingRows][kVHAIUnitTargetingValues] = {};
    int64_t* mTargetingRows[kVHAIUnitTargetingRows] = {};
    float** mSavedDamage;
    unsigned long mSavedRows;
    unsigned long mSavedColumns;
    int64_t** mSavedTargeting;
};

// Every weapon's to-hit factor against every row is 1 while this lives; the factors found are put
// back at the end.
class FullToHit
{
public:
    FullToHit()
    {
        std::memcpy(mSaved, gWeaponToHitFactors, sizeof mSaved);
        for (auto& row : gWeaponToHitFactors)
            for (float& factor : row)
                factor = 1.0f;
    }
    ~FullToHit() { std::memcpy(gWeaponToHitFactors, mSaved, sizeof mSaved); }
    FullToHit(const FullToHit&) = delete;
    FullToHit& operator=(const FullToHit&) = delete;

    float mSaved[kVHToHitRows][kVHToHitColumns] = {};
};

// The sound manager of the unit sound tests: instances are nodes it keeps until it is destroyed;
// plays, parameter changes and stops are recorded.
class RecordingSounds : public SESoundManager
{
public:
    struct Node : SESMInstanceNode
    {
        unsigned long mSample = 0;
        float mVolume = 0.0f;
        float mPan = 0.0f;
        float mPitch = 1.0f;
        bool mLoop = false;
        bool mStopped = false;
        long mUpdates = 0;
    };
    RecordingSounds() { gSoundManager = this; }
    ~RecordingSounds() override
    {
        gSoundManager = nullptr;
        for (Node* const node : mNodes)
            node->Dereference();
    }
    long Load(const UString&, unsigned long, unsigned long) override { return -1; }
    ESResult Unload(unsigned long) override { return keseOK; }
    long Play(unsigned long sampleId, float, float, float, bool, char*) override
    {
        mOneShots.push_back(sampleId);
        return static_cast<long>(mOneShots.size());
    }
    void RegisterOneShotSound(unsigned long, unsigned long) override {}
    void Stop(SESMInstanceNode* node, bool) override { static_cast<Node*>(node)->mStopped = true; }
    bool GetIsLooping(SESMInstanceNode* node) override { return static_cast<Node*>(node)->mLoop; }
    SESMInstanceNode* PlayAndReturnReferencedNode(unsigned long sampleId, float volume, float pan,
                                                  float pitch, bool loop, char*) override
    {
        // One reference for the manager (made with the node), one for the caller.
        Node* const node = new Node();
        node->Reference();
        node->mSample = sampleId;
        node->mVolume = volume;
        node->mPan = pan;
        node->mPitch = pitch;
        node->mLoop = loop;
        mNodes.push_back(node);
        return node;
    }
    void SetSoundParameters(SESMInstanceNode* node, float volume, float pan, float pitch) override
    {
        Node* const n = static_cast<Node*>(node);
        n->mVolume = volume;
        n->mPan = pan;
        n->mPitch = pitch;
        ++n->mUpdates;
    }
    bool IsValidNode(SESMInstanceNode* node) override
    {
        for (Node* const n : mNodes) {
            if (n == node)
                return !n->mStopped;
        }
        return false;
    }
    long GetNodeSample(SESMInstanceNode* node) override
    {
        return static_cast<long>(static_cast<Node*>(node)->mSample);
    }

    std::vector<Node*> mNodes;
    std::vector<unsigned long> mOneShots;
};

// A graphic object for a unit's animations; the unit's upgrade shows it until the end of the test.
class TestGraphic
{
public:
    explicit TestGraphic(VHComplexUnit* unit) : mUnit(unit)
    {
        mUnit->mPlayerUnitClass->mGraphic = &mObject;
    }
    ~TestGraphic() { mUnit->mPlayerUnitClass->mGraphic = nullptr; }
    TestGraphic(const TestGraphic&) = delete;
    TestGraphic& operator=(const TestGraphic&) = delete;

    // Frames first to last of a slot, each shown `frameTime` ms, resting `hold` ms at the end.
    void Slot(long slot, long first, long last, long frameTime, long hold, bool loops,
              bool speedScaled = false, bool paired = false)
    {
        mObject.mFirstFrame[slot] = first;
        mObject.mLastFrame[slot] = last;
        mObject.mFrameCount[slot] = last - first + 1;
        mObject.mFrameTime[slot] = frameTime;
        mObject.mHoldTime[slot] = hold;
        mObject.mLoops[slot] = loops;
        mObject.mIsSpeedScaled[slot] = speedScaled;
        mObject.mSharesFrames[slot] = paired;
        mObject.mSound1Frame[slot] = -1;
        mObject.mSound2Frame[slot] = -1;
    }

    VHComplexUnit* mUnit;
    VHGraphicObject mObject;
};

// The fighting fixture: stances between players, the world table's rows of the elevation rule,
// a land model that walks a unit to its next waypoint, and a mod system that sees shots and may
// change damage.
inline void SetStance(FakePlayer* from, FakePlayer* to, int64_t stance)
{
    from->mDiplomaticStance[to->mPlayerNumber] = stance;
    if (stance != 0)
        from->mEnemies.insert(to->mPlayerNumber);
    else
        from->mEnemies.erase(to->mPlayerNumber);
}

// Rows 53 to 56 and 78 of the world table (the rows before them zero); the table found is put
// back at the end.
class WorldRows
{
public:
    WorldRows(float highGround, float lowGround, float highFactor, float lowFactor)
        : mSaved(gWorldTable.mEntries)
    {
        gWorldTable.mEntries.assign(80, VHDTRecords::VHWorldTableEntry{});
        gWorldTable.mEntries[53].mFloatValue = highGround;
        gWorldTable.mEntries[54].mFloatValue = lowGround;
        gWorldTable.mEntries[55].mFloatValue = highFactor;
        gWorldTable.mEntries[56].mFloatValue = lowFactor;
        gWorldTable.mEntries[78].mFloatValue = 0.5f;
    }
    ~WorldRows() { gWorldTable.mEntries = mSaved; }
    WorldRows(const WorldRows&) = delete;
    WorldRows& operator=(const WorldRows&) = delete;

    std::vector<VHDTRecords::VHWorldTableEntry> mSaved;
};

// Moves a unit straight toward its next waypoint by its maximum velocity each tick, and drops the
// waypoint once there.
class FakeLandModel : public VHPhysicsModel
{
public:
    void Step(VHComplexUnit* unit) override
    {
        ++mSteps;
        GE3DPoint next;
        if (unit->GetNextWaypointPoint(next) != keseOK)
            return;
        const GE3DPoint at = unit->mPhysicalModel.mTransformation.GetPosition();
        const float step =
            unit->GetMaxVelocity() * static_cast<float>(VHSimulation().GetTickLength()) * 0.001f;
        const float dx = next.x - at.x;
        const float dy = next.y - at.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance <= step) {
            unit->SetLocation(GE3DPoint(next.x, next.y, at.z), true);
            unit->NextWaypoint();
            unit->mArrivedAtWaypoint = true;
            return;
        }
        unit->SetLocation(GE3DPoint(at.x + dx / distance * step, at.y + dy / distance * step, at.z),
                          true);
    }
    long mSteps = 0;
};

class CombatMods : public RecordingMods
{
public:
    void AnnounceShotFired(VHComplexUnit* shooter, VHUnit* target) override
    {
        mShots.push_back({shooter, target});
    }
    long AskDamageDealt(VHComplexUnit*, VHUnit*, long damage) override
    {
        return mDamageAnswer >= 0 ? mDamageAnswer : damage;
    }
    std::vector<std::pair<VHComplexUnit*, VHUnit*>> mShots;
    long mDamageAnswer = -1;
};

// The synthetic data root's tech tree (technologies 1000 and up by epoch) loaded into a tree.
inline ESResult LoadFixtureTechTree(VHTechTree& tree)
{
    const std::string text = VHDbDataRoot::TechTreeText(false);
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(VHDataText::Compile("dbtechtree", text.c_str(), text.size(), image, error))
        << error;
    unsigned char* const bytes = new unsigned char[image.size() + 1];
    std::memcpy(bytes, image.data(), image.size());
    FSMemoryFile* const file =
        new FSMemoryFile(bytes, static_cast<unsigned long>(image.size()), 1, false);
    file->Close();
    const ESResult result = tree.Load(*file);
    delete file;
    return result;
}

// The economy's scene on a 64 x 64 map (the classes of FixtureClasses with `economyRows`): a row of
// three trees of nature at (70..72, 50), a 2 x 2 gold mine of nature at (80, 80), a farm (type 42)
// at (50, 80) and a farm that is its own drop site (type 698) at (60, 80), both of player 1 and
// finished, a finished town centre of player 1 at (64, 64) and a citizen of player 1 at
// (66.5, 70.5). Player 1 sees the whole map, and its storages hold the resource kinds of their
// classes (as a building's creation gives them). The map is a diamond: its tiles are those of the grid of side 128 whose coordinate
// sum lies from 63 to 191 and whose coordinates differ by less than 64.
class EconomyScene
{
public:
    EconomyScene()
    {
        mWorld.mPlayers[1]->mMaxGatherersPerResource = 5;
        mWorld.mPlayers[1]->mWorldVisible = true;
        for (long x = 70; x <= 72; ++x)
            mTrees.push_back(mWorld.MakeSimple(VHDbDataRoot::kFixtureTree, 0, x, 50));
        mMine = mWorld.MakeSimple(VHDbDataRoot::kFixtureGoldMine, 0, 80, 80);
        // Citizens gather from a unit of nature only once it has no hit points left.
        mMine->mHitPoints = 0;
        mFarm = MakeBuilding(VHDbDataRoot::kFixtureFarm, 1, 50.0f, 80.0f);
        mDropFarm = MakeBuilding(VHDbDataRoot::kFixtureDropFarm, 1, 60.0f, 80.0f);
        mTownCentre = MakeBuilding(VHDbDataRoot::kFixtureTownCentre, 1, 64.0f, 64.0f);
        mCitizen = mWorld.Make(VHDbDataRoot::kFixtureCitizen, 1, 66.5f, 70.5f);
        mCitizen->mIsCitizen = true;
    }

    VHTile* Tile(long x, long y) { return mWorld.mWorld.GetMap()->GetTileAtLocation(x, y); }
    // A finished building holding the resource kind and amount of its class.
    VHComplexUnit* MakeBuilding(long unitType, long player, float x, float y)
    {
        VHComplexUnit* const building = mWorld.Make(unitType, player, x, y);
        building->mIsComplete = true;
        building->mResourceType = building->mUnitClass->mResourceType;
        if (building->mResourceType != 0)
            building->mResourceAmount = building->mUnitClass->mResourceAmount;
        return building;
    }

    UnitWorld mWorld{64};
    std::vector<VHUnit*> mTrees;
    VHUnit* mMine = nullptr;
    VHComplexUnit* mFarm = nullptr;
    VHComplexUnit* mDropFarm = nullptr;
    VHComplexUnit* mTownCentre = nullptr;
    VHComplexUnit* mCitizen = nullptr;
};

// The fixture tech tree (14 epochs) as a player's tree for as long as this lives; the player's own
// tree comes back after.
class InstalledFixtureTree
{
public:
    explicit InstalledFixtureTree(VHPlayer& player) : mPlayer(player)
    {
        gEpochCount = 14;
        gEpochChoiceCount = 14;
        EXPECT_EQ(LoadFixtureTechTree(mTree), keseOK);
        mOwnTree = player.mTechTree;
        player.mTechTree = &mTree;
    }
    ~InstalledFixtureTree()
    {
        mPlayer.mTechTree = mOwnTree;
        mTree.UnloadAll();
    }
    InstalledFixtureTree(const InstalledFixtureTree&) = delete;
    InstalledFixtureTree& operator=(const InstalledFixtureTree&) = delete;

    VHTechTreeNode* Node(long id) { return mTree.Get(id); }

    VHTechTree mTree;

private:
    VHPlayer& mPlayer;
    VHTechTree* mOwnTree = nullptr;
};

// The coast of the transport scene, on the 64-side map's diamond (a 128-tile grid): the land
// continent 1 west of x 60, the water continent 2 from x 60 to 69, the island continent 3 from x
// 70 on. Continents 1 and 3 each list their shore column next to the water, from low y to high y.
constexpr long kCoastWaterFirstX = 60;
constexpr long kCoastIslandFirstX = 70;
constexpr uint16_t kCoastMainland = 1;
constexpr uint16_t kCoastWater = 2;
constexpr uint16_t kCoastIsland = 3;

class CoastAnalysis : public VHAIContinentManager
{
public:
    explicit CoastAnalysis(VHMap& map) : mRegionSize(gVHAIRegionSize)
    {
        const long side = static_cast<long>(map.mGridSize);
        SetContinentGrid(static_cast<uint64_t>(side), static_cast<uint64_t>(side));
        for (long x = 0; x < side; ++x) {
            for (long y = 0; y < side; ++y) {
                const uint16_t id = x < kCoastWaterFirstX
                                        ? kCoastMainland
                                        : (x < kCoastIslandFirstX ? kCoastWater : kCoastIsland);
                SetContinentID(x, y, id);
                VHTile* const tile = map.GetTileAtLocation(x, y);
                if (tile != nullptr && id == kCoastWater)
                    tile->mTerrainType = kRTSTerrainDeepWater;
            }
        }
        const uint8_t kinds[] = {kVHContinentLand, kVHContinentWater, kVHContinentLand};
        for (uint16_t id = 1; id <= 3; ++id) {
            VHAIContinent* const continent = new VHAIContinent();
            continent->mContinentID = id;
            continent->mContinentKind = kinds[id - 1];
            RegisterContinent(continent);
        }
        for (long y = 40; y <= 88; ++y) {
            GetContinentByID(kCoastMainland)
                ->mShoreTiles.push_back(U2DPoint<long>(kCoastWaterFirstX - 1, y));
            GetContinentByID(kCoastIsland)
                ->mShoreTiles.push_back(U2DPoint<long>(kCoastIslandFirstX, y));
        }
        CreateAdjacency();
        SetAdjacent(kCoastMainland, kCoastWater);
        SetAdjacent(kCoastWater, kCoastIsland);
        // Path sub-sectors of 16-tile sectors: the square (32..35, 60..63) is one sub-sector, the
        // square (36..39, 60..63) a second; no other tile has one.
        CreatePathSectors(16);
        SetSubSectorGrid();
        for (long x0 : {32L, 36L}) {
            std::vector<U2DPoint<long>> tiles;
            for (long x = x0; x < x0 + 4; ++x) {
                for (long y = 60; y < 64; ++y)
                    tiles.push_back(U2DPoint<long>(x, y));
            }
            mSubSectors.push_back(CreateSubSector(0, tiles));
        }
        gContinentManager = this;
    }
    ~CoastAnalysis() override
    {
        gContinentManager = nullptr;
        gVHAIRegionSize = mRegionSize;
    }
    CoastAnalysis(const CoastAnalysis&) = delete;
    CoastAnalysis& operator=(const CoastAnalysis&) = delete;

    std::vector<VHAIPathSubSector*> mSubSectors;
    long mRegionSize;
};

// Bounded searches reach every goal but the blocked ones; each search is recorded.
class BoundedPaths : public VHPathManager
{
public:
    BoundedPaths() { gPathManager = this; }
    ~BoundedPaths() override { gPathManager = nullptr; }
    BoundedPaths(const BoundedPaths&) = delete;
    BoundedPaths& operator=(const BoundedPaths&) = delete;

    struct Search
    {
        U2DPoint<long> start;
        U2DPoint<long> goal;
        U2DRectangle<long> rectangle;
        long kind;
        long revs;
        bool wallsDoNotBlock;
    };
    bool FindPath(VHComplexUnit*, VHMap*, const U2DPoint<long>& start, const U2DPoint<long>& goal,
                  const U2DRectangle<long>& rectangle, std::vector<U2DPoint<long>>& path, long kind,
                  long revs, VHAIBoundedPathGoalModifierBase* modifier,
                  std::vector<U2DPoint<long>>*) override
    {
        mSearches.push_back({start, goal, rectangle, kind, revs, modifier != nullptr});
        path.clear();
        if (std::find(mBlocked.begin(), mBlocked.end(), goal) != mBlocked.end())
            return false;
        path.push_back(goal);
        path.push_back(start);
        return true;
    }

    std::vector<U2DPoint<long>> mBlocked;
    std::vector<Search> mSearches;
};

// The walls' and gates' scene: the classes with the path rows (the wall piece 25 of the wall set 9,
// the gate 48 with the gate script) on a 64 x 64 map whose tiles are the diamond of the grid of
// side 128 with coordinate sums from 63 to 191. Walls, gates and the spearman may stand on any
// dry terrain. Heights set with Raise stay until the scene ends.
class WallScene
{
public:
    WallScene() : mClasses(true)
    {
        for (const long type : {VHDbDataRoot::kFixtureWall, VHDbDataRoot::kFixtureGate,
                                VHDbDataRoot::kFixtureSpearman}) {
            VHUnitClass* const unitClass = FixtureClasses::Get(type);
            for (unsigned long t = 0; t < kVHUnitClassMoveBytes; ++t)
                unitClass->mCanMoveOn[t] = t != static_cast<unsigned long>(kRTSTerrainDeepWater) &&
                                           t != static_cast<unsigned long>(kRTSTerrainShallowWater);
        }
        FixtureClasses::Get(VHDbDataRoot::kFixtureWall)->mInSet9 = true;
        FixtureClasses::Get(VHDbDataRoot::kFixtureWall)->mBuildsOnElevation = true;
        VHUnitClass* const gate = FixtureClasses::Get(VHDbDataRoot::kFixtureGate);
        gate->mInSet9 = true;
    }

    VHMap* Map() { return mWorld.mWorld.GetMap(); }
    // A finished wall piece of player 1 (or another) at the tile.
    VHComplexUnit* Wall(long x, long y, long player = 1)
    {
        VHComplexUnit* const wall =
            mWorld.Make(VHDbDataRoot::kFixtureWall, player, static_cast<float>(x) + 0.5f,
                        static_cast<float>(y) + 0.5f);
        wall->mIsComplete = true;
        return wall;
    }
    // Every vertex of the square [x0, x1] x [y0, y1] at the height.
    void Raise(long x0, long y0, long x1, long y1, float z)
    {
        for (long x = x0; x <= x1; ++x)
            for (long y = y0; y <= y1; ++y)
                VHMapTest::SetHeight(*Map(), x, y, z);
    }

    FixtureClasses mClasses;
    UnitWorld mWorld{64};
};

// A forest that records its regrowth calls (tile x, radius, count) instead of growing trees.
class RecordingForest : public VHAIForest
{
public:
    bool RegrowTrees(const U2DPoint<long>& point, long radius, long count) override
    {
        mCalls.push_back({point.mX, radius, count});
        return true;
    }
    std::vector<std::array<long, 3>> mCalls;
};

// The map analysis of a scene whose every tree stands in the one recording forest.
class OneForest : public VHAIContinentManager
{
public:
    OneForest() { gContinentManager = this; }
    ~OneForest() override { gContinentManager = nullptr; }
    OneForest(const OneForest&) = delete;
    OneForest& operator=(const OneForest&) = delete;
    VHAIForest* GetForestAt(VHUnit*) override { return &mForest; }
    RecordingForest mForest;
};

} // namespace VHUnitTest
