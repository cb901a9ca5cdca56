// What a computer player knows of every player: a player's file counts its live units by AI kind,
// by unit type and by domain, the wonder countdown of its team, the resources its citizens gather,
// and groups its mobile land fighters into armies (a unit within 12 tiles of an army's box joins
// it; one near several armies joins them into the one of most influence). A file is built from the
// world when it is first asked for at a game time, so that a game and its saved and loaded copy
// read alike. Simulation thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "U2DPoint.h"
#include "VHAIArea.h"
#include "VHCPIArmyIndex.h"

class VHComplexUnit;
class VHPlayer;
class VHUnitClass;
class VHUnitGoal;
class VHCPIArmy;

// The armies of an earlier update by the tiles they were finished from, found through a hash of
// the ordered tiles and compared exactly.
class VHCPIFinishedArmies
{
public:
    // Lists the armies, which stay where they are in memory while they are listed.
    void Reset(std::vector<VHCPIArmy>& armies);
    // The first of the listed armies finished from exactly these tiles in this order that still
    // holds its tile set; null when there is none. The hash is HashOf(tiles).
    VHCPIArmy* Find(const std::vector<U2DPoint<long>>& tiles, uint64_t hash) const;
    // Lists none (the room is kept).
    void Clear();
    // The hash of tiles in their order.
    static uint64_t HashOf(const std::vector<U2DPoint<long>>& tiles);

private:
    static constexpr uint32_t kEmpty = ~uint32_t{0};
    // The slot where a hash's search starts.
    size_t SlotOf(uint64_t hash) const;

    std::vector<VHCPIArmy>* mArmies = nullptr;
    // A table of the listed armies by the hash of their tiles (the hash and the army's place;
    // kEmpty in a free slot), searched from a hash's slot on to the next free one: the armies of
    // one hash lie along it in the order of their places.
    std::vector<std::pair<uint64_t, uint32_t>> mSlots;
    size_t mCount = 0;
    int mShift = 64;
};

// An army of a player (area kind 6): the distinct tiles its units stand on with their hull, the
// box widened by each unit that joins, and the summed influence of their classes. Created empty:
// no tiles, a box of zeros.
class VHCPIArmy : public VHAIArea
{
public:
    VHCPIArmy() : VHAIArea(kVHAIAreaArmy) {}
    VHCPIArmy(const VHCPIArmy&) = default;
    // A move hands over the tiles that joined (the area itself is copied).
    VHCPIArmy(VHCPIArmy&&) = default;
    VHCPIArmy& operator=(const VHCPIArmy&) = default;
    VHCPIArmy& operator=(VHCPIArmy&&) = default;
    ~VHCPIArmy() override = default;

    // A land unit (or its carrier, when it is loaded) on the map joins: the box widens to its
    // tile (an army without tiles takes the tile as its box), the tile joins the set (at the next
    // Finish), the class's influence is added. A unit off the map adds nothing.
    void AddUnit(const VHComplexUnit* unit);
    // The same for a unit that is on the map or not, whose carrier (itself when not loaded) is of
    // the class and stands on the tile.
    void AddAt(const VHUnitClass* carrierClass, const U2DPoint<long>& tile, bool onMap);
    // The other army's tiles and influence join this one; the box stays.
    void Merge(const VHCPIArmy& other);
    // The tiles that joined go into the tile set at once (each tile once), the hull is rebuilt
    // from the set, and the centre and strength follow.
    void Finish();
    // The same for an army without a tile set yet, which takes over the tile set and hull of an
    // earlier army that was finished from the same tiles in the same order (they are the ones
    // it would build), leaving that one without them; an army of other tiles builds its own.
    void Finish(const VHCPIFinishedArmies& earlier);
    // The unit (its carrier, when loaded) moves on land and stands in the box, or within
    // mNearDistanceSquared of its outline; an army without tiles is near every land unit.
    bool IsNear(const VHComplexUnit* unit) const;
    // The same for a land unit standing on the tile.
    bool IsNearTile(const U2DPoint<long>& tile) const;
    bool HasTiles() const { return mTiles.GetCount() > 0 || !mJoined.empty(); }
    // Back to the state of a new army, the room of its tile lists kept.
    void Reuse();
    // Becomes the army `built`, which only AddAt and Merge changed since it was new (its tiles not
    // yet finished), and hands it this one's room for its lists in return; what this army held
    // is dropped.
    void TakeOver(VHCPIArmy& built);
    // A set or hull changed otherwise than by Finish is no longer the one its finished tiles
    // give: no later army takes it over.
    void AddTiles(const std::vector<U2DPoint<long>>& tiles, bool updateHull) override;
    void Create(const std::vector<U2DPoint<long>>& tiles) override;
    bool RemoveTile(const U2DPoint<long>& p) override;
    void UpdateHull() override;

    // Largest y, smallest x, largest x, smallest y.
    U2DRectangle<long> mBox;
    int64_t mInfluence = 0;
    int64_t mNearDistanceSquared = 144;
    // What the defence reads once the file's update is done: the hull's centre and the influence.
    U2DPoint<long> mCenter;
    uint64_t mStrength = 0;

private:
    friend class VHCPIFinishedArmies;

    // The tiles of the units that joined since the last Finish, repeats and all: the set is
    // filled once, in tile order, rather than a tile at a time.
    std::vector<U2DPoint<long>> mJoined;
    // The tiles the last Finish filled the set from, in its order: what a later army finished
    // from the same tiles compares.
    std::vector<U2DPoint<long>> mFinished;
    // The hash of mFinished (VHCPIFinishedArmies::HashOf).
    uint64_t mFinishedHash = 0;
};

// The box and tile coordinates within which the outline point's answer is known without working
// it out: every squared distance between two of them is an integer that single precision holds
// exactly, and the outline search's projection misses its point by less than a tile.
constexpr long kVHCPIKnownOutlineLimit = 2047;

inline bool VHCPIWithinKnownOutline(long value)
{
    return value >= 0 && value <= kVHCPIKnownOutlineLimit;
}

// Whether a land unit on the tile is near an army of the box (with tiles, else near every one):
// in the box, or within the distance of the outline point the box gives. That point lies on the
// box, so it is never nearer than the box's own gap to the tile: a tile whose gap, less a tile
// for rounding, passes the distance is not near. Within the known coordinates the point is found
// without the search: off a corner of the box (gaps on both axes) it is that corner; off a side
// it lies on that side, the gap away, and at most a tile aside from the tile's own line, so a
// gap whose square is within the distance less one is near, and one whose square passes it is
// not; only a distance of exactly the square is left to the search.
inline bool VHCPIIsNearBox(const U2DRectangle<long>& box, bool tiles, int64_t nearSquared,
                           const U2DPoint<long>& tile)
{
    if (!tiles || box.Contains(tile))
        return true;
    const long gapX = std::max({box.mLeft - tile.mX, tile.mX - box.mRight, 0L});
    const long gapY = std::max({box.mBottom - tile.mY, tile.mY - box.mTop, 0L});
    const int64_t shortX = std::max(gapX - 1, 0L);
    const int64_t shortY = std::max(gapY - 1, 0L);
    if (shortX * shortX + shortY * shortY > nearSquared)
        return false;
    if (box.mLeft <= box.mRight && box.mBottom <= box.mTop && VHCPIWithinKnownOutline(box.mLeft) &&
        VHCPIWithinKnownOutline(box.mRight) && VHCPIWithinKnownOutline(box.mBottom) &&
        VHCPIWithinKnownOutline(box.mTop) && VHCPIWithinKnownOutline(tile.mX) &&
        VHCPIWithinKnownOutline(tile.mY)) {
        const int64_t gap = static_cast<int64_t>(gapX) * gapX + static_cast<int64_t>(gapY) * gapY;
        if (gapX > 0 && gapY > 0)
            return gap <= nearSquared;
        if (gap > nearSquared)
            return false;
        if (gap + 1 <= nearSquared)
            return true;
    }
    return VHAIDistanceSquared(tile, box.GetClosestPoint(tile)) <= nearSquared;
}

inline bool VHCPIArmy::IsNearTile(const U2DPoint<long>& tile) const
{
    return VHCPIIsNearBox(mBox, HasTiles(), mNearDistanceSquared, tile);
}

// Live units of one AI kind, and of one unit type with its AI kind.
struct VHCPIFamilyCount
{
    int64_t mCount = 0;
    int64_t mAIKind = 0;
};

struct VHCPIUnitTypeCount
{
    int64_t mCount = 0;
    int64_t mUnitType = 0;
    int64_t mAIKind = 0;
};

class VHCPIntelligencePlayerFile
{
public:
    // Builds the counts, the domain totals, the wonder countdown, the gathered resources and the
    // armies from the player's live units in id order.
    void Update(const VHPlayer* player);
    // One unit joins the armies (only mobile land fighters other than citizens take part).
    void AddToArmies(const VHComplexUnit* unit);
    // The largest share (percent) of a running wonder countdown among the player's teams; 0 when
    // none runs.
    static int64_t GetWonderCountdown(const VHPlayer* player);
    // The sum of the four domain totals.
    uint64_t GetTotalInfluence() const;
    // The domain a class counts in (0 land, 1 sea, 2 air, 3 other), by its subgroup kind.
    static int DomainOf(const VHUnitClass* unitClass);
    // The counts of the player's live units (VHCPIntelligenceCounts.cpp), which Update fills:
    // every unit by AI kind, most numerous first; the counted families by unit type, from the
    // least numerous AI kind to the most and within one kind the rarest type first; citizens,
    // buildings outside unit set 9, combat units by the domains of mInfluence, the summed attack
    // as upgraded by the player and the box around its placed units.
    void Count(const VHPlayer* player);
    // The same over the player's live units in id order.
    void Count(const VHPlayer* player, const std::vector<VHComplexUnit*>& units);
    // Count, and with `armies` also the armies and the domain totals, in one walk over the units
    // (the cells over the map's grid; none without a map).
    void Tally(const VHPlayer* player, const std::vector<VHComplexUnit*>& units, bool armies);
    // The live units of the AI kind; 0 when none.
    int64_t GetFamilyCount(long aiKind) const;
    // The combat units weighted by the one and the citizens by the other, in double precision.
    float GetStrength(float militaryWeight, float citizenWeight) const;
    // The player's influence (in the influence table) at the tile's region and the regions at
    // `ring` steps around it.
    int64_t GetInfluence(const VHPlayer* player, long x, long y, long ring) const;
    // The player's attack targets, best first: one land building (or, without any, one unit)
    // per influence region, category 19 before the rest, then by the influence around it plus,
    // when its largest town lies on another continent than the owner's, that town's size for
    // candidates on the owner's continent.
    void GetTargets(const VHPlayer* player, const VHPlayer* owner,
                    std::vector<U2DPoint<long>>& targets) const;

    std::vector<VHCPIArmy> mArmies;
    // Land, sea, air and every other domain.
    uint64_t mInfluence[4] = {};
    std::vector<VHCPIUnitTypeCount> mUnitTypeCounts;
    std::vector<VHCPIFamilyCount> mFamilyCounts;
    // The combat units of each domain, in the order of mInfluence.
    int64_t mCounts[4] = {};
    int64_t mBuildingCount = 0;
    int64_t mCitizenCount = 0;
    int64_t mTotalAttack = 0;
    // The largest remaining share (percent) of a wonder countdown of the player's teams.
    int64_t mWonderCountdown = 0;
    // The distinct resource units the player's land citizens gather, by resource kind.
    int64_t mGatheredResources[7] = {};
    // Largest y, smallest x, largest x, smallest y of the placed units' tiles.
    U2DRectangle<long> mBounds;
    unsigned long mBuiltAt = 0;
    bool mBuilt = false;

private:
    // What the counts read of one unit, taken in one reading of it.
    struct Seen
    {
        const VHUnitClass* mClass = nullptr;
        const VHPlayer* mOwner = nullptr;
        // The goal of a land citizen (of no other unit).
        VHUnitGoal* mGoal = nullptr;
        // Its carrier when it is loaded (the armies read the carrier's class and tile).
        const VHComplexUnit* mCarrier = nullptr;
        U2DPoint<long> mTile;
        // It has a class and hit points.
        bool mCounted = false;
        bool mOnMap = false;
    };
    static void See(const VHComplexUnit* unit, Seen& seen);
    // Counts the units that feed(add) hands over, one add(seen, key) each, in any order: the keys
    // are unique and rise in the units' id order (their ids, or their places in a list in id
    // order), and whatever depends on the order (the lists' ties, the armies) is worked out by
    // them, so every order of the same units counts alike.
    template <class Feed>
    void TallyUnits(const VHPlayer* player, bool armies, Feed feed);
    // A unit whose carrier is of the class and stands on the tile joins the armies.
    void JoinArmies(const VHUnitClass* carrierClass, const U2DPoint<long>& tile, bool onMap);

    // A fighter that joins the armies once the walk is done, in the order of the keys.
    struct ArmyUnit
    {
        uint64_t mKey = 0;
        const VHUnitClass* mCarrierClass = nullptr;
        U2DPoint<long> mTile;
        bool mOnMap = false;
    };

    // The armies while an update builds them (in the order of their making; none where an army
    // joined another), the index that finds those near a unit, and those near the unit joining
    // them.
    std::vector<VHCPIArmy*> mArmyWork;
    // The objects the armies are built in, kept with their room from one update to the next; the
    // first mArmyPoolUsed are in use.
    std::vector<std::unique_ptr<VHCPIArmy>> mArmyPool;
    size_t mArmyPoolUsed = 0;
    // The armies of the update before the last once an update is done (their objects and room
    // taken by the next update's armies); while an update finishes its armies, those of the last.
    std::vector<VHCPIArmy> mSpentArmies;
    VHCPIArmyIndex mArmyIndex;
    std::vector<size_t> mNearArmies;
    // The armies of the last update while the new ones take over their tile sets.
    VHCPIFinishedArmies mEarlierArmies;
    // The fighters an update met and their places in key order (emptied after it; their room
    // kept for the next).
    std::vector<ArmyUnit> mArmyUnits;
    std::vector<uint32_t> mOrder;
};

class VHCPIntelligence
{
public:
    // The file of the player with that index, built for the current game time; null for no
    // player (or the nature player).
    VHCPIntelligencePlayerFile* GetFile(long index);
    // Every existing player's file (indices 1 on) is built for the current game time.
    void Refresh();
    void Clear() { mFiles.clear(); }

    std::map<long, VHCPIntelligencePlayerFile> mFiles;
};
