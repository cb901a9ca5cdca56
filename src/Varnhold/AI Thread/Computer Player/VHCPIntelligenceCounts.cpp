// What a player file counts of the observed player's live units, and the targets it offers for
// attacks. Whatever depends on the order of the units follows their ids, and every list is sorted
// by a full key, so every machine of a game counts and ranks alike; the file is rebuilt from the
// world only, so a saved and loaded game reads what the game that saved it reads.
#include "VHCPIntelligence.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <tuple>
#include <utility>

#include "U2DPolygon.h"
#include "USort.h"
#include "VHAIContinentManager.h"
#include "VHCPCombatManager.h"
#include "VHCPLiveUnits.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHInfluenceTable.h"
#include "VHPlayer.h"
#include "VHSmallTables.h"
#include "VHTeam.h"
#include "VHTown.h"
#include "VHUGGather.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassUpgrade.h"
#include "VHVictoryCondition.h"
#include "VHWorld.h"

namespace {

constexpr int64_t kLandCitizenCategory = 6;
// The tile x of a unit off the map.
constexpr long kOffMapTile = -10000;
constexpr int64_t kSeaCitizenCategory = 22;
constexpr int64_t kTargetFirstCategory = 19;
constexpr int64_t kBuildingFamily = 3;
constexpr long kBuildingSetExcluded = 9;

// The families counted by unit type: not none, resources, buildings, animals, fish, mines,
// carrier fighters, ambient units or place holders, nor any above 59.
bool IsCountedFamily(int64_t family)
{
    switch (family) {
    case 0:
    case 1:
    case 3:
    case 17:
    case 18:
    case 22:
    case 24:
    case 35:
    case 51: return false;
    default: return family >= 0 && family <= 59;
    }
}

bool IsCitizen(const VHUnitClass* unitClass)
{
    return unitClass->mCategory == kLandCitizenCategory ||
           unitClass->mCategory == kSeaCitizenCategory;
}

// The unit's carrier when it is loaded, else the unit.
const VHComplexUnit* CarrierOrSelf(const VHComplexUnit* unit)
{
    return unit->mTransport != nullptr ? unit->mTransport : unit;
}

// Orders the tiles by rising y (repeats kept; the order within a row is left as it falls) and
// gives their smallest and largest x. The rows of a map are few beside its tiles, so one counting
// pass over the rows does it; over a range much wider than the number of tiles the tiles are
// sorted instead.
void OrderByRow(std::vector<U2DPoint<long>>& tiles, long& left, long& right)
{
    const U2DRectangle<long> bounds = U2DBoundsOf(tiles);
    left = bounds.mLeft;
    right = bounds.mRight;
    const long low = bounds.mBottom;
    const auto span = static_cast<uint64_t>(bounds.mTop) - static_cast<uint64_t>(low);
    if (span >= 4 * static_cast<uint64_t>(tiles.size()) + 256) {
        USort(tiles.begin(), tiles.end(), U2DPointLess());
        return;
    }
    // Distances in the unsigned type: defined for any two values.
    const auto rowOf = [low](const U2DPoint<long>& tile) {
        return static_cast<size_t>(static_cast<uint64_t>(tile.mY) - static_cast<uint64_t>(low));
    };
    std::vector<uint32_t> starts(static_cast<size_t>(span) + 2, 0);
    for (const U2DPoint<long>& tile : tiles)
        ++starts[rowOf(tile) + 1];
    for (size_t row = 1; row < starts.size(); ++row)
        starts[row] += starts[row - 1];
    std::vector<U2DPoint<long>> ordered(tiles.size());
    for (const U2DPoint<long>& tile : tiles)
        ordered[starts[rowOf(tile)]++] = tile;
    tiles.swap(ordered);
}

// Orders tiles ordered by rising y by their x from left to right, each column's tiles keeping
// their order (one counting pass over the columns): a set filled in this order takes each
// column's runs one after the other, so that they lie together in the run pool.
void OrderByColumn(std::vector<U2DPoint<long>>& tiles, long left, long right)
{
    std::vector<uint32_t> starts(static_cast<size_t>(right - left) + 2, 0);
    for (const U2DPoint<long>& tile : tiles)
        ++starts[static_cast<size_t>(tile.mX - left) + 1];
    for (size_t column = 1; column < starts.size(); ++column)
        starts[column] += starts[column - 1];
    std::vector<U2DPoint<long>> ordered(tiles.size());
    for (const U2DPoint<long>& tile : tiles)
        ordered[starts[static_cast<size_t>(tile.mX - left)]++] = tile;
    tiles.swap(ordered);
}

// The number of tiles up to which an army's tiles are sorted in place rather than counted into
// rows and columns (whose tables cost more than the sort for a squad).
constexpr size_t kFewTiles = 48;
// The tiles an army makes room for when its first unit joins.
constexpr size_t kSquadTiles = 16;

// Orders the tiles by rising x, and the tiles of one x by rising y (repeats kept), and gives
// their smallest and largest x. Equal tiles are alike, so every way of ordering them gives the
// same list.
void OrderByColumnAndRow(std::vector<U2DPoint<long>>& tiles, long& left, long& right)
{
    if (tiles.size() > kFewTiles) {
        OrderByRow(tiles, left, right);
        OrderByColumn(tiles, left, right);
        return;
    }
    USort(tiles.begin(), tiles.end(), [](const U2DPoint<long>& a, const U2DPoint<long>& b) {
        return a.mX < b.mX || (a.mX == b.mX && a.mY < b.mY);
    });
    left = tiles.empty() ? 0 : tiles.front().mX;
    right = tiles.empty() ? 0 : tiles.back().mX;
}

// Two hulls exchange their vertices, bounds, centre and area; no vertex is copied (a swap by
// copies would make the vertex lists anew).
void SwapHulls(U2DConvexHull<long>& a, U2DConvexHull<long>& b)
{
    static_assert(sizeof(U2DConvexHull<long>) == sizeof(U2DPolygon<long>),
                  "a hull holds what a polygon holds");
    a.mPoints.swap(b.mPoints);
    std::swap(a.mBounds, b.mBounds);
    std::swap(a.mCenter, b.mCenter);
    std::swap(a.mArea, b.mArea);
}

bool IsCombatClass(const VHUnitClass* unitClass)
{
    return unitClass->mAttack > 0 || unitClass->mConversionRate != 0.0f;
}

void Widen(U2DRectangle<long>& box, long x, long y)
{
    box.mLeft = std::min(box.mLeft, x);
    box.mRight = std::max(box.mRight, x);
    box.mBottom = std::min(box.mBottom, y);
    box.mTop = std::max(box.mTop, y);
}

// Sorts the entries by the key that `keyOf` gives each (from the entry and its place), then by
// their place in the list: a full key, so that every machine orders alike.
template <class Entry, class KeyOf>
void SortByKey(std::vector<Entry>& entries, KeyOf keyOf)
{
    using Key = std::pair<decltype(keyOf(entries.front(), size_t{0})), size_t>;
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (size_t k = 0; k < entries.size(); ++k)
        keys.emplace_back(keyOf(entries[k], k), k);
    USort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a < b; });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const Key& key : keys)
        sorted.push_back(entries[key.second]);
    entries.swap(sorted);
}

} // namespace

void VHCPIntelligencePlayerFile::Count(const VHPlayer* player)
{
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(player, units);
    Count(player, units);
}

void VHCPIntelligencePlayerFile::Count(const VHPlayer* player,
                                       const std::vector<VHComplexUnit*>& units)
{
    Tally(player, units, false);
}

void VHCPIntelligencePlayerFile::See(const VHComplexUnit* unit, Seen& seen)
{
    const VHUnitClass* const unitClass = unit->mUnitClass;
    seen.mClass = unitClass;
    seen.mOwner = unit->mPlayer;
    seen.mGoal = unitClass != nullptr && unitClass->mCategory == kLandCitizenCategory
                     ? unit->mCurrentGoal
                     : nullptr;
    seen.mCarrier = unit->mTransport;
    seen.mTile = VHAIUnitTile(unit);
    seen.mCounted = unitClass != nullptr && unit->mHitPoints >= 1;
    seen.mOnMap = static_cast<long>(unit->mTileX) != kOffMapTile;
}

void VHCPIntelligencePlayerFile::Tally(const VHPlayer* player,
                                       const std::vector<VHComplexUnit*>& units, bool armies)
{
    TallyUnits(player, armies, [&units](auto add) {
        Seen seen;
        for (size_t k = 0; k < units.size(); ++k) {
            See(units[k], seen);
            add(seen, static_cast<uint64_t>(k));
        }
    });
}

void VHCPIntelligencePlayerFile::Update(const VHPlayer* player)
{
    for (uint64_t& total : mInfluence)
        total = 0;
    // The units are counted as the walk over the player's list meets them, keyed by their ids:
    // the walk waits on memory, and the counting fills the wait.
    TallyUnits(player, true, [player](auto add) {
        Seen seen;
        VHCPVisitLiveUnits(player, [&](const VHComplexUnit* unit) {
            See(unit, seen);
            add(seen, static_cast<uint64_t>(unit->mUnitID));
        });
    });
}

template <class Feed>
void VHCPIntelligencePlayerFile::TallyUnits(const VHPlayer* player, bool armies, Feed feed)
{
    mUnitTypeCounts.clear();
    mFamilyCounts.clear();
    for (int64_t& count : mCounts)
        count = 0;
    mBuildingCount = 0;
    mCitizenCount = 0;
    mTotalAttack = 0;
    mBounds = U2DRectangle<long>();
    mWonderCountdown = 0;
    for (int64_t& gathered : mGatheredResources)
        gathered = 0;
    mArmyWork.clear();
    mArmyPoolUsed = 0;
    mArmyIndex.Reset(U2DRectangle<long>());
    mArmyUnits.clear();
    if (player == nullptr) {
        if (armies)
            mArmies.clear();
        return;
    }
    // The resource units the land citizens gather.
    std::vector<const VHUnit*> gathered;
    // What a unit adds depends on its class and owner only: worked out once for each pair met
    // (a player has few classes), the entries of the two lists found then too.
    constexpr size_t kNone = ~size_t{0};
    struct Facts
    {
        const VHUnitClass* mClass = nullptr;
        const VHPlayer* mOwner = nullptr;
        int64_t mAttack = 0;
        // The entries of the two lists; kNone for a class not counted by type.
        size_t mFamily = kNone;
        size_t mType = kNone;
        // The least key of the units met with these facts.
        uint64_t mFirst = ~uint64_t{0};
        int mDomain = 0;
        bool mCitizen = false;
        bool mBuilding = false;
        bool mCombat = false;
        // A mobile land fighter that joins the armies.
        bool mArmy = false;
        bool mLandCitizen = false;
        // Military (VHCPCombatManager::IsMilitaryClass): its domain and influence.
        bool mMilitary = false;
        int mMilitaryDomain = 0;
        uint64_t mInfluence = 0;
    };
    std::vector<Facts> known;
    size_t last = kNone;
    auto factsOf = [&](const Seen& unit) -> Facts& {
        const VHUnitClass* const unitClass = unit.mClass;
        const VHPlayer* const owner = unit.mOwner;
        if (last != kNone && known[last].mClass == unitClass && known[last].mOwner == owner)
            return known[last];
        for (size_t k = 0; k < known.size(); ++k) {
            if (known[k].mClass == unitClass && known[k].mOwner == owner) {
                last = k;
                return known[k];
            }
        }
        Facts facts;
        facts.mClass = unitClass;
        facts.mOwner = owner;
        facts.mMilitary = VHCPCombatManager::IsMilitaryClass(unitClass);
        if (facts.mMilitary) {
            facts.mMilitaryDomain = DomainOf(unitClass);
            facts.mInfluence =
                unitClass->mInfluence > 0 ? static_cast<uint64_t>(unitClass->mInfluence) : 0;
        }
        const VHUnitClassUpgrade* const upgrade =
            owner != nullptr ? owner->GetUnitClassUpgrade(static_cast<long>(unitClass->mUnitType))
                             : nullptr;
        facts.mAttack = upgrade != nullptr ? static_cast<int64_t>(upgrade->mAttack)
                                           : static_cast<int64_t>(unitClass->mAttack);
        const auto family = std::find_if(mFamilyCounts.begin(), mFamilyCounts.end(),
                                         [unitClass](const VHCPIFamilyCount& entry) {
                                             return entry.mAIKind == unitClass->mAIKind;
                                         });
        facts.mFamily = static_cast<size_t>(family - mFamilyCounts.begin());
        if (family == mFamilyCounts.end())
            mFamilyCounts.push_back(VHCPIFamilyCount{0, unitClass->mAIKind});
        facts.mCitizen = IsCitizen(unitClass);
        facts.mLandCitizen = unitClass->mCategory == kLandCitizenCategory;
        facts.mArmy = !facts.mCitizen && (unitClass->mPathFlags & kVHPathLand) != 0 &&
                      unitClass->mAttack != 0.0f && unitClass->mMaxVelocity != 0.0f;
        if (!facts.mCitizen) {
            facts.mBuilding = unitClass->mFamily == kBuildingFamily &&
                              !VHUnitSetContains(kBuildingSetExcluded,
                                                 static_cast<unsigned long>(unitClass->mUnitType));
            if (IsCountedFamily(unitClass->mFamily)) {
                const auto type = std::find_if(mUnitTypeCounts.begin(), mUnitTypeCounts.end(),
                                               [unitClass](const VHCPIUnitTypeCount& entry) {
                                                   return entry.mUnitType == unitClass->mUnitType;
                                               });
                facts.mType = static_cast<size_t>(type - mUnitTypeCounts.begin());
                if (type == mUnitTypeCounts.end())
                    mUnitTypeCounts.push_back(
                        VHCPIUnitTypeCount{0, unitClass->mUnitType, unitClass->mAIKind});
                facts.mCombat = IsCombatClass(unitClass);
                facts.mDomain = DomainOf(unitClass);
            }
        }
        known.push_back(facts);
        last = known.size() - 1;
        return known[last];
    };
    bool boxed = false;
    // Units of one class and owner come in runs: their facts are looked up once for the run.
    Facts* current = nullptr;
    feed([&](const Seen& unit, uint64_t key) {
        if (!unit.mCounted)
            return;
        if (current == nullptr || current->mClass != unit.mClass || current->mOwner != unit.mOwner)
            current = &factsOf(unit);
        Facts& facts = *current;
        facts.mFirst = std::min(facts.mFirst, key);
        mTotalAttack += facts.mAttack;
        ++mFamilyCounts[facts.mFamily].mCount;
        const long x = unit.mTile.mX;
        const long y = unit.mTile.mY;
        if (x >= 0 && y >= 0) {
            if (!boxed)
                mBounds = U2DRectangle<long>(y, x, x, y);
            boxed = true;
            Widen(mBounds, x, y);
        }
        if (armies && facts.mMilitary)
            mInfluence[facts.mMilitaryDomain] += facts.mInfluence;
        if (armies && facts.mArmy) {
            ArmyUnit& fighter = mArmyUnits.emplace_back();
            fighter.mKey = key;
            fighter.mCarrierClass =
                unit.mCarrier != nullptr ? unit.mCarrier->mUnitClass : unit.mClass;
            fighter.mTile = unit.mCarrier != nullptr ? VHAIUnitTile(unit.mCarrier) : unit.mTile;
            fighter.mOnMap = unit.mOnMap;
        }
        if (facts.mLandCitizen && unit.mGoal != nullptr) {
            const VHUGGather* const gather = VHAsGatherGoal(unit.mGoal);
            if (gather != nullptr && gather->GetResource() != nullptr)
                gathered.push_back(gather->GetResource());
        }
        if (facts.mCitizen) {
            ++mCitizenCount;
            return;
        }
        if (facts.mBuilding)
            ++mBuildingCount;
        if (facts.mType == kNone)
            return;
        ++mUnitTypeCounts[facts.mType].mCount;
        if (facts.mCombat)
            ++mCounts[facts.mDomain];
    });
    // The fighters join the armies in key order: an army's merges follow the order of its units.
    // The index's cells lie over the tiles of the fighters on the map.
    VHCPOrderByUnitID(
        mArmyUnits.size(), [this](size_t k) { return mArmyUnits[k].mKey; }, mOrder);
    U2DRectangle<long> fighterBounds(-1, 0, -1, 0);
    bool fighterBoxed = false;
    for (const ArmyUnit& fighter : mArmyUnits) {
        if (!fighter.mOnMap)
            continue;
        if (!fighterBoxed)
            fighterBounds = U2DRectangle<long>(fighter.mTile.mY, fighter.mTile.mX, fighter.mTile.mX,
                                               fighter.mTile.mY);
        fighterBoxed = true;
        Widen(fighterBounds, fighter.mTile.mX, fighter.mTile.mY);
    }
    mArmyIndex.Reset(fighterBounds);
    for (const uint32_t place : mOrder) {
        const ArmyUnit& fighter = mArmyUnits[place];
        JoinArmies(fighter.mCarrierClass, fighter.mTile, fighter.mOnMap);
    }
    mArmyUnits.clear();
    // The least key of each list's entries: the entries of equal counts keep the order of their
    // first units.
    std::vector<uint64_t> familyFirst(mFamilyCounts.size(), ~uint64_t{0});
    std::vector<uint64_t> typeFirst(mUnitTypeCounts.size(), ~uint64_t{0});
    for (const Facts& facts : known) {
        familyFirst[facts.mFamily] = std::min(familyFirst[facts.mFamily], facts.mFirst);
        if (facts.mType != kNone)
            typeFirst[facts.mType] = std::min(typeFirst[facts.mType], facts.mFirst);
    }
    mWonderCountdown = GetWonderCountdown(player);
    // Each resource unit counts once, however many gather it.
    USort(gathered.begin(), gathered.end(),
          [](const VHUnit* a, const VHUnit* b) { return a->mUnitID < b->mUnitID; });
    for (size_t k = 0; k < gathered.size(); ++k) {
        if (k > 0 && gathered[k]->mUnitID == gathered[k - 1]->mUnitID)
            continue;
        const int64_t kind = gathered[k]->mResourceType;
        if (kind >= 0 && kind < static_cast<int64_t>(std::size(mGatheredResources)))
            ++mGatheredResources[kind];
    }
    // The armies take their places (their tile sets still empty), in the objects of the update
    // before the last, whose room they reuse; then each one's tile set and hull, from the last
    // army to the first, with the centre and strength the defence reads. An army finished from
    // the tiles of one of the last update (it stands where that one stood) takes over that one's
    // tile set and hull.
    if (armies) {
        mSpentArmies.swap(mArmies);
        const auto live = static_cast<size_t>(
            std::count_if(mArmyWork.begin(), mArmyWork.end(),
                          [](const VHCPIArmy* army) { return army != nullptr; }));
        mArmies.resize(live);
        size_t place = 0;
        for (VHCPIArmy* const army : mArmyWork) {
            if (army != nullptr)
                mArmies[place++].TakeOver(*army);
        }
        mEarlierArmies.Reset(mSpentArmies);
        for (auto army = mArmies.rbegin(); army != mArmies.rend(); ++army)
            army->Finish(mEarlierArmies);
        mEarlierArmies.Clear();
    }
    mArmyWork.clear();
    mArmyPoolUsed = 0;
    mArmyIndex.Reset(U2DRectangle<long>());
    // Most numerous first; kinds of one count in the order of their first units.
    SortByKey(mFamilyCounts, [&familyFirst](const VHCPIFamilyCount& entry, size_t place) {
        return std::tuple<int64_t, uint64_t>{-entry.mCount, familyFirst[place]};
    });
    // The rank of an AI kind among the families, most numerous first.
    auto rank = [this](int64_t kind) {
        for (size_t k = 0; k < mFamilyCounts.size(); ++k) {
            if (mFamilyCounts[k].mAIKind == kind)
                return static_cast<int64_t>(k);
        }
        return static_cast<int64_t>(mFamilyCounts.size());
    };
    // The least numerous kind first, and within a kind the rarest type; types of one count in
    // the order of their first units.
    SortByKey(mUnitTypeCounts, [&rank, &typeFirst](const VHCPIUnitTypeCount& entry, size_t place) {
        return std::tuple<int64_t, int64_t, uint64_t>{-rank(entry.mAIKind), entry.mCount,
                                                      typeFirst[place]};
    });
}

void VHCPIntelligencePlayerFile::AddToArmies(const VHComplexUnit* unit)
{
    const VHComplexUnit* const carrier = CarrierOrSelf(unit);
    JoinArmies(carrier->mUnitClass, VHAIUnitTile(carrier),
               static_cast<long>(unit->mTileX) != kOffMapTile);
}

void VHCPIntelligencePlayerFile::JoinArmies(const VHUnitClass* carrierClass,
                                            const U2DPoint<long>& tile, bool onMap)
{
    // The armies near the unit, from the last to the first (a list kept for the next unit, so a
    // walk over thousands of fighters allocates it once). Only a unit (or carrier) that moves on
    // land is near an army.
    std::vector<size_t>& near = mNearArmies;
    near.clear();
    if (carrierClass != nullptr && (carrierClass->mPathFlags & kVHPathLand) != 0)
        mArmyIndex.FindNear(tile, near);
    // Most units join the one army they stand by.
    if (near.size() == 1) {
        // A unit within the box of an army with tiles changes nothing the index keeps.
        VHCPIArmy& army = *mArmyWork[near.front()];
        const bool inBox = army.HasTiles() && army.mBox.Contains(tile);
        army.AddAt(carrierClass, tile, onMap);
        if (!inBox)
            mArmyIndex.Update(near.front());
        return;
    }
    if (near.empty()) {
        // A new army in the next object of the pool (made the first time it is needed).
        if (mArmyPoolUsed == mArmyPool.size())
            mArmyPool.push_back(std::make_unique<VHCPIArmy>());
        VHCPIArmy* const army = mArmyPool[mArmyPoolUsed++].get();
        army->Reuse();
        mArmyWork.push_back(army);
        army->AddAt(carrierClass, tile, onMap);
        mArmyIndex.Append(army);
        return;
    }
    // The main army: the most influence, of equals the earliest.
    size_t main = near.front();
    for (const size_t k : near) {
        if (mArmyWork[k]->mInfluence > mArmyWork[main]->mInfluence ||
            (mArmyWork[k]->mInfluence == mArmyWork[main]->mInfluence && k < main))
            main = k;
    }
    // The others join it, from the last to the first, and go (their places left empty, so the
    // places of the rest stay).
    VHCPIArmy* const army = mArmyWork[main];
    for (const size_t k : near) {
        if (k == main)
            continue;
        army->Merge(*mArmyWork[k]);
        mArmyIndex.Remove(k);
        mArmyWork[k] = nullptr;
    }
    army->AddAt(carrierClass, tile, onMap);
    mArmyIndex.Update(main);
}

bool VHCPIArmy::IsNear(const VHComplexUnit* unit) const
{
    const VHComplexUnit* const carrier = CarrierOrSelf(unit);
    if (carrier->mUnitClass == nullptr || (carrier->mUnitClass->mPathFlags & kVHPathLand) == 0)
        return false;
    return IsNearTile(VHAIUnitTile(carrier));
}

void VHCPIArmy::AddUnit(const VHComplexUnit* unit)
{
    const VHComplexUnit* const carrier = CarrierOrSelf(unit);
    AddAt(carrier->mUnitClass, VHAIUnitTile(carrier),
          static_cast<long>(unit->mTileX) != kOffMapTile);
}

void VHCPIArmy::AddAt(const VHUnitClass* carrierClass, const U2DPoint<long>& tile, bool onMap)
{
    if (!onMap || carrierClass == nullptr)
        return;
    if (!HasTiles())
        mBox = U2DRectangle<long>(tile.mY, tile.mX, tile.mX, tile.mY);
    else
        Widen(mBox, tile.mX, tile.mY);
    // Room for a squad at once rather than growing a tile at a time.
    if (mJoined.capacity() == 0)
        mJoined.reserve(kSquadTiles);
    mJoined.push_back(tile);
    mInfluence += carrierClass->mInfluence;
}

void VHCPIArmy::Merge(const VHCPIArmy& other)
{
    if (other.mTiles.GetCount() > 0) {
        std::vector<U2DPoint<long>> tiles;
        other.mTiles.BuildPointList(tiles, 1);
        mJoined.insert(mJoined.end(), tiles.begin(), tiles.end());
    }
    mJoined.insert(mJoined.end(), other.mJoined.begin(), other.mJoined.end());
    mInfluence += other.mInfluence;
}

void VHCPIArmy::Reuse()
{
    // The lists keep their room; everything else is that of a new army.
    std::vector<U2DPoint<long>> joined;
    std::vector<U2DPoint<long>> finished;
    joined.swap(mJoined);
    finished.swap(mFinished);
    *this = VHCPIArmy();
    joined.clear();
    finished.clear();
    mJoined.swap(joined);
    mFinished.swap(finished);
}

void VHCPIArmy::TakeOver(VHCPIArmy& built)
{
    Reuse();
    mBox = built.mBox;
    mInfluence = built.mInfluence;
    mNearDistanceSquared = built.mNearDistanceSquared;
    mJoined.swap(built.mJoined);
    mFinished.swap(built.mFinished);
}

void VHCPIArmy::AddTiles(const std::vector<U2DPoint<long>>& tiles, bool updateHull)
{
    mFinished.clear();
    VHAIArea::AddTiles(tiles, updateHull);
}

void VHCPIArmy::Create(const std::vector<U2DPoint<long>>& tiles)
{
    mFinished.clear();
    VHAIArea::Create(tiles);
}

bool VHCPIArmy::RemoveTile(const U2DPoint<long>& p)
{
    mFinished.clear();
    return VHAIArea::RemoveTile(p);
}

void VHCPIArmy::UpdateHull()
{
    mFinished.clear();
    VHAIArea::UpdateHull();
}

void VHCPIArmy::Finish()
{
    VHCPIFinishedArmies none;
    Finish(none);
}

void VHCPIArmy::Finish(const VHCPIFinishedArmies& earlier)
{
    if (mJoined.empty()) {
        UpdateHull();
    } else {
        const bool fresh = mTiles.GetCount() == 0;
        if (!fresh) {
            std::vector<U2DPoint<long>> tiles;
            mTiles.BuildPointList(tiles, 1);
            mJoined.insert(mJoined.end(), tiles.begin(), tiles.end());
        }
        // The set takes its tiles column by column, each column's runs built from its lowest y
        // up, repeats and all.
        long left = 0;
        long right = 0;
        OrderByColumnAndRow(mJoined, left, right);
        // The set and the hull depend on the ordered tiles alone.
        const uint64_t hash = VHCPIFinishedArmies::HashOf(mJoined);
        VHCPIArmy* const same = fresh ? earlier.Find(mJoined, hash) : nullptr;
        if (same != nullptr) {
            mTiles.Swap(same->mTiles);
            SwapHulls(mHull, same->mHull);
            same->mFinished.clear();
        } else {
            mTiles.CreateFromSorted(mJoined);
            // The hull of the columns' lowest and highest tiles (from the last column to the
            // first, as the set gives them), which the ordered tiles give without a walk over the
            // set's runs: each column's first and last tile.
            std::vector<U2DPoint<long>> edges;
            edges.reserve(2 * static_cast<size_t>(right - left + 1));
            for (size_t end = mJoined.size(); end > 0;) {
                const long x = mJoined[end - 1].mX;
                size_t begin = end - 1;
                while (begin > 0 && mJoined[begin - 1].mX == x)
                    --begin;
                edges.emplace_back(x, mJoined[begin].mY);
                edges.emplace_back(x, mJoined[end - 1].mY);
                end = begin;
            }
            mHull.SetPoints(edges, false);
        }
        if (gInfluenceTable != nullptr)
            UpdateBounds(gInfluenceTable);
        mFinished.swap(mJoined);
        mFinishedHash = hash;
        mJoined.clear();
    }
    mCenter = mHull.mCenter;
    mStrength = mInfluence > 0 ? static_cast<uint64_t>(mInfluence) : 0;
}

uint64_t VHCPIFinishedArmies::HashOf(const std::vector<U2DPoint<long>>& tiles)
{
    // One step a tile, its two coordinates taken together.
    uint64_t hash = 14695981039346656037u;
    for (const U2DPoint<long>& tile : tiles) {
        hash ^=
            static_cast<uint64_t>(tile.mX) * 0x9E3779B97F4A7C15u + static_cast<uint64_t>(tile.mY);
        hash *= 1099511628211u;
    }
    return hash;
}

size_t VHCPIFinishedArmies::SlotOf(uint64_t hash) const
{
    // The high bits of the hash spread by a multiplication.
    return mShift >= 64 ? 0 : static_cast<size_t>((hash * 0x9E3779B97F4A7C15u) >> mShift);
}

void VHCPIFinishedArmies::Reset(std::vector<VHCPIArmy>& armies)
{
    mArmies = &armies;
    mCount = 0;
    // At least twice as many slots as armies, a power of two.
    size_t slots = 8;
    int bits = 3;
    while (slots < 2 * armies.size()) {
        slots *= 2;
        ++bits;
    }
    mShift = 64 - bits;
    mSlots.assign(slots, std::pair<uint64_t, uint32_t>(0, kEmpty));
    for (size_t k = 0; k < armies.size(); ++k) {
        if (armies[k].mFinished.empty())
            continue;
        const uint64_t hash = armies[k].mFinishedHash;
        size_t slot = SlotOf(hash);
        while (mSlots[slot].second != kEmpty)
            slot = (slot + 1) & (slots - 1);
        mSlots[slot] = std::pair<uint64_t, uint32_t>(hash, static_cast<uint32_t>(k));
        ++mCount;
    }
}

void VHCPIFinishedArmies::Clear()
{
    mArmies = nullptr;
    mCount = 0;
    mSlots.clear();
    mShift = 64;
}

VHCPIArmy* VHCPIFinishedArmies::Find(const std::vector<U2DPoint<long>>& tiles, uint64_t hash) const
{
    if (mArmies == nullptr || mCount == 0)
        return nullptr;
    // The armies of the hash in the order of their places: the first of the same tiles is taken.
    const size_t mask = mSlots.size() - 1;
    for (size_t slot = SlotOf(hash); mSlots[slot].second != kEmpty; slot = (slot + 1) & mask) {
        if (mSlots[slot].first != hash)
            continue;
        VHCPIArmy& army = (*mArmies)[mSlots[slot].second];
        if (army.mFinished == tiles && army.mTiles.GetCount() > 0)
            return &army;
    }
    return nullptr;
}

int64_t VHCPIntelligencePlayerFile::GetWonderCountdown(const VHPlayer* player)
{
    if (gWorld == nullptr || player == nullptr)
        return 0;
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(kVHWonderDelayEntry);
    const int64_t length = entry != nullptr ? static_cast<int64_t>(entry->mLongValue) : 0;
    if (length <= 0)
        return 0;
    int64_t largest = 0;
    for (const VHTeam& team : gWorld->mTeams) {
        const VHVCWonder* const condition = team.GetVictoryCondition();
        if (condition == nullptr || !team.ContainsPlayer(player->mPlayerNumber))
            continue;
        unsigned long seconds = 0;
        if (condition->GetWonderCountdown(seconds) == nullptr)
            continue;
        largest = std::max(largest, 100 * static_cast<int64_t>(seconds) / length);
    }
    return largest;
}

int64_t VHCPIntelligencePlayerFile::GetFamilyCount(long aiKind) const
{
    for (const VHCPIFamilyCount& entry : mFamilyCounts) {
        if (entry.mAIKind == aiKind)
            return entry.mCount;
    }
    return 0;
}

float VHCPIntelligencePlayerFile::GetStrength(float militaryWeight, float citizenWeight) const
{
    const int64_t military = mCounts[0] + mCounts[1] + mCounts[2] + mCounts[3];
    return static_cast<float>(static_cast<double>(military) * static_cast<double>(militaryWeight) +
                              static_cast<double>(mCitizenCount) *
                                  static_cast<double>(citizenWeight));
}

int64_t VHCPIntelligencePlayerFile::GetInfluence(const VHPlayer* player, long x, long y,
                                                 long ring) const
{
    if (gInfluenceTable == nullptr || player == nullptr || ring < 0)
        return 0;
    const long size = std::max(gInfluenceTable->GetRegionSize(), 1L);
    const long i = x / size;
    const long j = y / size;
    const auto index = static_cast<uint64_t>(player->mPlayerNumber);
    auto square = [&](long r) {
        return gInfluenceTable->SumValue(index, U2DRectangle<long>(j + r, i - r, i + r, j - r));
    };
    if (ring == 0)
        return square(0);
    // The ring at exactly `ring` steps, and the centre.
    return square(ring) - square(ring - 1) + square(0);
}

void VHCPIntelligencePlayerFile::GetTargets(const VHPlayer* player, const VHPlayer* owner,
                                            std::vector<U2DPoint<long>>& targets) const
{
    if (player == nullptr)
        return;
    std::vector<VHComplexUnit*> units;
    VHCPGetUnitsInIdOrder(player, units);
    struct Candidate
    {
        VHComplexUnit* mUnit;
        int64_t mScore;
    };
    std::vector<Candidate> candidates;
    for (VHComplexUnit* const unit : units) {
        if (unit->mUnitClass != nullptr && unit->mTileX >= 0 && unit->mUnitClass->IsLandBuilding())
            candidates.push_back(Candidate{unit, 0});
    }
    if (candidates.empty()) {
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
            if ((*unit)->mUnitClass != nullptr && (*unit)->mTileX >= 0)
                candidates.push_back(Candidate{*unit, 0});
        }
    }
    const long size =
        gInfluenceTable != nullptr ? std::max(gInfluenceTable->GetRegionSize(), 1L) : 1L;
    auto region = [size](const Candidate& c) {
        return U2DPoint<long>(static_cast<long>(c.mUnit->mTileX) / size,
                              static_cast<long>(c.mUnit->mTileY) / size);
    };
    // One candidate per region: region rows ascending, columns descending, the first of each.
    SortByKey(candidates, [&region](const Candidate& c, size_t) {
        const U2DPoint<long> r = region(c);
        return std::array<int64_t, 2>{r.mY, -static_cast<int64_t>(r.mX)};
    });
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [&region](const Candidate& a, const Candidate& b) {
                                     return region(a) == region(b);
                                 }),
                     candidates.end());
    const VHTown* const theirs = player->GetLargestTown(nullptr);
    const VHTown* const ours = owner != nullptr ? owner->GetLargestTown(nullptr) : nullptr;
    const bool bonus = theirs != nullptr && ours != nullptr &&
                       theirs->mContinentID != ours->mContinentID && gContinentManager != nullptr;
    for (Candidate& c : candidates) {
        c.mScore = GetInfluence(player, static_cast<long>(c.mUnit->mTileX),
                                static_cast<long>(c.mUnit->mTileY), 2);
        if (bonus && gContinentManager->GetContinentID(c.mUnit) == ours->mContinentID)
            c.mScore += theirs->mUnitCount;
    }
    SortByKey(candidates, [](const Candidate& c, size_t) {
        const bool first = c.mUnit->mUnitClass->mCategory == kTargetFirstCategory;
        return std::array<int64_t, 2>{first ? 0 : 1, -c.mScore};
    });
    for (const Candidate& c : candidates)
        targets.emplace_back(static_cast<long>(c.mUnit->mTileX),
                             static_cast<long>(c.mUnit->mTileY));
}
