// The game-level unit: the engine unit with a unit class, the owner's per-class values, hit points
// and a resource load. Plain VHUnit objects are the simple units of the map (trees, mines, other
// resources and scenery); the acting units are VHComplexUnit objects, which derive from it. The
// damage rules of TakeHit are shared by every unit.
#pragma once

#include <cstdint>
#include <cstdio>

#include "GEGeometry.h"
#include "RTSUnit.h"
#include "U2DPoint.h"

class GEModel;
class VHComplexUnit;
class VHTechTreeNode;
class VHUnitClass;
class VHUnitClassUpgrade;

// mUnitFlags.
constexpr uint8_t kVHUnitHiddenPhaseMask = 0x03;
constexpr uint8_t kVHUnitPositionChanged = 0x10;
constexpr uint8_t kVHUnitHidden = 0x20;
// A tree that a forest grew back.
constexpr uint8_t kVHUnitRegrown = 0x40;

// Unit types with rules of their own.
constexpr long kVHUnitTypeFarm = 42;
constexpr long kVHUnitTypeAirport = 66;
constexpr long kVHUnitTypePathMarker = 223;
constexpr long kVHUnitTypeWaypointMarker = 260;

// Unit class categories read by the units.
constexpr long kVHCategoryAmbient = 0;
constexpr long kVHCategoryResource = 1;
constexpr long kVHCategoryBuilding = 2;
constexpr long kVHCategoryAirplane = 3;
constexpr long kVHCategoryNaval = 4;
constexpr long kVHCategoryLandCitizen = 6;
constexpr long kVHCategoryNavalCitizen = 22;
constexpr long kVHCategoryGate = 25;

class VHUnit : public RTSUnit
{
public:
    // Constructed empty: base reset, own members zero, no reference.
    VHUnit();
    ~VHUnit() override;

    // A new simple unit of a class at a tile for a player; the empty one that a loader fills.
    static VHUnit* Create(VHUnitClass* unitClass, long x, long y, VHPlayer* player);
    static VHUnit* Create();

    // The simple form: no sort link; moves to (x, y) without touching the map's lists.
    void Init(VHUnitClass* unitClass, long x, long y, VHPlayer* player);
    // The complex form: a sort link, the unit is its own complex part.
    void Init(VHUnitClass* unitClass, VHPlayer* player);
    void ResetVHUnit();

    // RTSUnit slots.
    void Invalidate() override;
    void CopyFrom(RTSUnit* other) override;
    void SightOnHere() override;
    void Describe(UWideString& text) const override;
    void DescribeLong(UWideString& text) const override;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    void Clear() override;
    void SightOffHere() override;
    ESResult RepairPointers(unsigned long major, unsigned long minor) override;
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const override;
    void FreeNode() override;
    void LastDereference() override;

    // VHUnit's own slots, in slot order.
    virtual void Remove(bool deferred);
    virtual void SightOn(unsigned long x, unsigned long y);
    virtual bool UpdateHidden();
    virtual void OutOfSynchDump(std::FILE* file, unsigned long flags);
    virtual bool IsPassableBy(VHComplexUnit* mover);
    // A simple unit adds nothing; in the header so that the complex unit's sum takes it in place.
    virtual unsigned long GetChecksum(unsigned long) { return 0; }
    virtual U2DPoint<long> FindAreaTile(bool water, long radius);
    virtual GEModel* GetModel();
    virtual bool IsFoundation() const;
    virtual void GetPosition(GE3DPoint& point) const;
    virtual void Kill(bool effects, bool b2, bool b3);
    virtual void LoadMedia(bool deferred);
    virtual void SightOff(unsigned long x, unsigned long y);
    virtual void FinishLoad(long major, long minor);
    virtual void ResearchCompleted(unsigned long id);
    // Overridable (simulation): called through its slot of gVHModOverridables.
    virtual void TakeHit(VHUnit* attacker, long damage, unsigned long attackerPlayer, long kind);
    virtual void SightMoved(unsigned long oldX, unsigned long oldY, unsigned long x,
                            unsigned long y);
    // Puts a placed unit on the ground at a point (its height follows the terrain); the map calls
    // it for units with a sort link.
    virtual void PlaceOnGround(const GE3DPoint& position);

    // The damage rules; TakeHit's default body.
    static void TakeHitBody(VHUnit* unit, VHUnit* attacker, long damage,
                            unsigned long attackerPlayer, long kind);

    VHUnitClass* GetUnitClass() const { return mUnitClass; }
    // The owner's upgrade of the class, from which the unit reads its per-player values.
    VHUnitClassUpgrade* GetUpgrade() const { return mPlayerUnitClass; }
    VHComplexUnit* GetComplexUnit() const { return mComplexUnit; }
    int64_t GetHitPoints() const { return mHitPoints; }
    // The owner's per-class maximum, 0 without one.
    int64_t GetMaxHitPoints() const;

    float GetTileDistanceSquared(const VHUnit* other) const;
    bool IsPathMarker() const;
    VHTechTreeNode* GetTechTreeNode() const;
    // True when the unit is cloaked and an enemy of the player.
    bool IsCloakedEnemyOf(const VHPlayer* player) const;

    void SetHitPoints(long hitPoints);
    void AddResourceAmount(long amount);
    void DepleteResource(long amount);

    // Moves the unit to a tile; with updateMap it also moves between the tiles' and regions' lists,
    // the minimap, the off-map list, the active list and the world's x-sorted list.
    void MoveTo(long x, long y, bool updateMap);

    // Whether this gatherer may gather from a target at (x, y).
    bool CanGather(VHUnit* target, long x, long y, bool ignoreVisibility, bool ignoreAmount);
    // Regrows the forest around a tree that a gatherer worked: trees within a radius of its tile.
    void RegrowForest(VHComplexUnit* gatherer);
    // Whether the class can be drawn see-through when a ground unit stands behind it.
    bool IsHideable() const;

    // The squared distance to the nearest border tile of the target's footprint, and that tile.
    long GetNearestFootprintTile(VHUnit* target, long* x, long* y) const;

    // First, next to the tile of the base: the out-of-synch checksum reads them together.
    int64_t mHitPoints;
    VHUnitClass* mUnitClass;
    VHComplexUnit* mComplexUnit;
    VHUnitClassUpgrade* mPlayerUnitClass;
    int64_t mResourceType;
    int64_t mResourceAmount;
    uint8_t mUnitFlags;
    // The saved hit points as a fraction of the maximum, between Load and FinishLoad.
    float mLoadedHitPointFraction;

    static const char* const sHitPoints;
    static const char* const sData;

protected:
    // The hidden state's phase: the one stored with a hidden bit set at game time t (ms), and
    // whether the stored one is due at t.
    static uint8_t HiddenPhase(int64_t time);
    bool IsHiddenCheckDue(int64_t time) const;
    // Whether a unit that keeps this one hidden stands on the tiles in front of its footprint.
    bool HasHidingUnitInFront() const;
    // Tells the owner and the world that a resource ran out.
    void ResourceRanOut();
    // The minimap dot of the unit moves (from, to); -10000 removes it.
    void MoveMiniMapDot(long fromX, long fromY, long toX, long toY);
    // The record with its last word, which a simple unit leaves 0 and a complex unit fills with
    // a state of its own.
    ESResult SaveRecord(unsigned long major, unsigned long minor, FSFile& file,
                        uint32_t last) const;
    ESResult LoadRecord(unsigned long major, unsigned long minor, FSFile& file, uint32_t& last);
};

// The owner's per-class record of a unit class for a player; null without one.
VHUnitClassUpgrade* VHGetPlayerUnitClass(VHPlayer* player, const VHUnitClass* unitClass);
