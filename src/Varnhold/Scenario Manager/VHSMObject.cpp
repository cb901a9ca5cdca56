/*
 * Chooses the units a scenario object stands for, and tells other records whether a unit or tile
 * is near them, which class the object yields and where such a unit can be placed. Evaluate
 * gathers ids by owner and class, or from a parent, filters them with PassesTests and lets
 * FinishSelection apply the counts; the near and placement methods then read mUnits. Near and
 * parent links make one object evaluate another. The random draws come from the simulation's
 * generator, so a change in their number or order shifts later draws.
 */
#include "VHSMObject.h"

#include <algorithm>
#include <set>

#include "RTSTile.h"
#include "VHComplexUnit.h"
#include "VHEpochNumber.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMRecordFile.h"
#include "VHSMUnitAttributes.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHUUFootprints.h"
#include "VHUUTileGeometry.h"
#include "VHUUVisibility.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

namespace {

// Each type is the signature of the Body function registered below under the same name, and the
// public method hands it to Get. A changed parameter has to change in the type, the Body and the
// method together.
typedef bool (*AcceptsClassFunction)(const VHSMObject*, unsigned long);
typedef bool (*IsNearUnitFunction)(VHSMObject*, VHUnit*, long, bool);
typedef bool (*IsNearTileFunction)(VHSMObject*, long, long, long, bool);
typedef long (*PickUnitTypeFunction)(VHSMObject*);
typedef bool (*FindPlacementFunction)(VHSMObject*, unsigned long, GE2DPoint&, bool);
VHModOverridable* const sAcceptsClass = gVHModOverridables.Add(
    "VHSMObject::AcceptsClass", kVHOverridableSimulation, &VHSMObject::AcceptsClassBody);
VHModOverridable* const sIsNearUnit = gVHModOverridables.Add(
    "VHSMObject::IsNearUnit", kVHOverridableSimulation, &VHSMObject::IsNearUnitBody);
VHModOverridable* const sIsNearTile = gVHModOverridables.Add(
    "VHSMObject::IsNearTile", kVHOverridableSimulation, &VHSMObject::IsNearTileBody);
VHModOverridable* const sPickUnitType = gVHModOverridables.Add(
    "VHSMObject::PickUnitType", kVHOverridableSimulation, &VHSMObject::PickUnitTypeBody);
VHModOverridable* const sFindPlacement = gVHModOverridables.Add(
    "VHSMObject::FindPlacement", kVHOverridableSimulation, &VHSMObject::FindPlacementBody);

constexpr long kNoneText = 13001;
// The actions of dead units, whose units an object in one of them counts.
constexpr uint64_t kFirstDeadAction = 6001;
constexpr uint64_t kLastDeadAction = 6004;
constexpr int64_t kWoodResource = 3;
// Categories that no object selects: projectiles, bombs, missiles, torpedoes; and the unit set
// whose categories it refuses too.
constexpr int64_t kRefusedCategories[4] = {9, 11, 12, 20};
constexpr unsigned long kRefusedCategorySet = 121;
// The classes whose placement also needs a land tile near them.
constexpr long kShoreClassA = 36;
constexpr long kShoreClassB = 65;
// The number of random tiles tried when a placement is sampled instead of listed in full.
constexpr long kPlacementSamples = 25;
// The attribute ids renumbered when the unit variables came in.
constexpr unsigned long kUnitVariablesMinor = 205;
constexpr unsigned long kFirstMovedAttribute = 17;
constexpr unsigned long kParentMinor = 42;
constexpr unsigned long kPercentMinor = 21;

VHScenarioManager* Manager()
{
    return VHGetScenarioManager();
}

bool RefusedCategory(int64_t category)
{
    for (const int64_t refused : kRefusedCategories) {
        if (category == refused)
            return true;
    }
    return false;
}

// The class filter's rule: 0 any; epochs, families, combat kinds, unit sets (beyond the last set:
// any).
bool FilterAccepts(uint64_t filter, const VHUnitClass& c)
{
    // The ranges follow each other as epochs, families, kinds and sets, and each test relies on
    // the ones before it having ruled out the lower ranges. Changing the order would make a
    // subtraction use the wrong base.
    if (filter == 0)
        return true;
    // The filter holds the stable id of an epoch, so the class's own epoch number is converted
    // before the two are compared.
    if (filter < kVHSMFilterFirstFamily)
        return static_cast<int64_t>(filter - kVHSMFilterFirstEpoch) ==
               VHEpochStableID(static_cast<long>(c.mEpoch));
    if (filter < kVHSMFilterFirstKind)
        return static_cast<int64_t>(filter - kVHSMFilterFirstFamily) == c.mFamily;
    if (filter < kVHSMFilterFirstSet)
        return static_cast<int64_t>(filter - kVHSMFilterFirstKind) == c.mAIKind;
    const uint64_t set = filter - kVHSMFilterFirstSet;
    if (set >= gUnitSetManager.mSets.size())
        return true;
    return gUnitSetManager.Contains(static_cast<long>(c.mUnitType),
                                    static_cast<unsigned long>(set));
}

const VHUnitClass* ClassOf(unsigned long classId)
{
    // Null for an id past the table as well as for an empty place in it.
    return classId < gUnitClassTableSize ? gUnitClassTable[classId] : nullptr;
}

// The upgrade of a unit's class for its owner, null when none.
const VHUnitClassUpgrade* OwnerUpgrade(const VHUnit* unit)
{
    // The upgrade attached to the unit is preferred; the owner's table is asked only when there is
    // none.
    if (unit->mPlayerUnitClass != nullptr)
        return unit->mPlayerUnitClass;
    if (unit->mPlayer == nullptr || unit->mUnitClass == nullptr)
        return nullptr;
    return unit->mPlayer->GetUnitClassUpgrade(static_cast<long>(unit->mUnitClass->mUnitType));
}

double LineOfSight(const VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = OwnerUpgrade(unit);
    // Without an upgrade the sight is 0, and in the near tests only a distance of 0 then counts.
    return upgrade != nullptr ? static_cast<double>(upgrade->mLineOfSight) : 0.0;
}

double WeaponRange(const VHUnit* unit)
{
    const VHUnitClassUpgrade* const upgrade = OwnerUpgrade(unit);
    return upgrade != nullptr ? static_cast<double>(upgrade->mRange) : 0.0;
}

bool OnMap(const VHUnit* unit)
{
    // The x coordinate alone carries the mark of a unit that is not on the map.
    return unit->mTileX != kVHSMAreaUnset;
}

VHPlayer* PlayerOfSlot(long slot)
{
    if (gWorld == nullptr || slot < 0 || static_cast<uint64_t>(slot) >= gWorld->mNumPlayers)
        return nullptr;
    return gWorld->GetPlayer(slot);
}

// The players a selector names, through the manager; none without one.
std::vector<long> Chosen(uint64_t selector)
{
    std::vector<long> players;
    // Without a manager the list is empty, so no owner matches and an object finds no units.
    if (VHScenarioManager* const manager = Manager())
        manager->ChoosePlayer(selector, &players, false);
    return players;
}

// The shuffle of the simulation's generator: entry i with entry GetRandom(0, i), i from 1 up.
template <class Entry>
void Shuffle(std::vector<Entry>& list)
{
    // A list of n entries takes n - 1 draws, and one of 0 or 1 entries takes none. Entry i may be
    // swapped with itself and so stay in place.
    for (size_t i = 1; i < list.size(); ++i) {
        const long j = VHSimulation().GetRandom(0L, static_cast<long>(i));
        std::swap(list[i], list[static_cast<size_t>(j)]);
    }
}

// The tiles of a point's surroundings within a radius.
void TilesNear(const VHUnit* unit, double radius, VHTileList& tiles)
{
    // The circle is measured from the middle of the tile: tile (10, 20) gives the point (10.5,
    // 20.5). The result is appended, so the circles of several units add up, and tiles in an
    // overlap appear more than once.
    VHTileList near;
    VHGetTilesNearPoint(GE3DPoint(static_cast<float>(unit->mTileX) + 0.5f,
                                  static_cast<float>(unit->mTileY) + 0.5f, 0.0f),
                        static_cast<float>(radius), near);
    tiles.insert(tiles.end(), near.begin(), near.end());
}

} // namespace

VHUnit* VHSMFindUnit(uint64_t id)
{
    if (gWorld == nullptr)
        return nullptr;
    RTSUnit* const unit = gWorld->GetUnit(static_cast<unsigned long>(id));
    // A unit queued for deletion counts as gone, so callers treat it just like an id that no
    // longer exists.
    if (unit == nullptr || unit->mQueuedForDelete)
        return nullptr;
    return static_cast<VHUnit*>(unit);
}

VHSMObject::VHSMObject() : mName(VHSMText(kNoneText)) {}

bool VHSMObject::Evaluate(bool countAll)
{
    return EvaluateBody(this, countAll);
}

bool VHSMObject::AcceptsClass(unsigned long classId) const
{
    return sAcceptsClass->Get<AcceptsClassFunction>()(this, classId);
}

bool VHSMObject::IsNearUnit(VHUnit* unit, long nearDistance, bool fromUnit)
{
    return sIsNearUnit->Get<IsNearUnitFunction>()(this, unit, nearDistance, fromUnit);
}

bool VHSMObject::IsNearTile(long x, long y, long nearDistance, bool refresh)
{
    return sIsNearTile->Get<IsNearTileFunction>()(this, x, y, nearDistance, refresh);
}

long VHSMObject::PickUnitType()
{
    return sPickUnitType->Get<PickUnitTypeFunction>()(this);
}

bool VHSMObject::FindPlacement(unsigned long classId, GE2DPoint& where, bool quick)
{
    return sFindPlacement->Get<FindPlacementFunction>()(this, classId, where, quick);
}

bool VHSMObject::AcceptsClassBody(const VHSMObject* object, unsigned long classId)
{
    const VHUnitClass* const c = ClassOf(classId);
    // An object that names a unit type takes that type alone, and takes it even when the class is
    // not selectable in scenarios. Without a named type the class must be selectable.
    if (object->mUnitType != 0) {
        if (classId != object->mUnitType)
            return false;
    } else if (c != nullptr && !c->mIsScenarioSelectable) {
        return false;
    }
    // An id without a class entry has nothing more to test and is accepted.
    if (c == nullptr)
        return true;
    // The refused categories and the class filter hold for a named unit type too.
    if (RefusedCategory(c->mCategory) ||
        gUnitSetManager.Contains(static_cast<long>(c->mCategory), kRefusedCategorySet))
        return false;
    return FilterAccepts(object->mClassFilter, *c);
}

bool VHSMObject::PassesTests(VHUnit* unit, bool countAll, VHSMArea* area, VHSMObject* near)
{
    VHComplexUnit* const acting = unit->mComplexUnit;
    // Units without hit points fail unless the caller counts the dead or the unit is of the wood
    // resource.
    if (!countAll && unit->mHitPoints <= 0 &&
        (unit->mUnitClass == nullptr || unit->mUnitClass->mResourceType != kWoodResource))
        return false;
    // A unit with a linked part is refused even when all units are counted.
    if (acting != nullptr && acting->mLinkedPart != nullptr)
        return false;
    // A unit without a complex part has no action to compare, so it fails in either mode.
    if (mStateMode != kVHSMModeOff) {
        if (acting == nullptr)
            return false;
        const int64_t action = acting->GetActionID();
        // Negative actions are read as 0, so they match a state of 0.
        const uint64_t current = action > 0 ? static_cast<uint64_t>(action) : 0;
        // This form serves both modes: "in" needs the comparison to be true, any other active mode
        // needs it false. With state 8000 and a unit in action 8000, "in" keeps the unit and "out"
        // refuses it. The tests below are built the same way.
        if ((current == mState) != (mStateMode == kVHSMModeIn))
            return false;
    }
    if (mAttributeMode != kVHSMModeOff) {
        const long value = GetUnitAttribute(mTestAttribute, mAttributeIsPercent, unit, 0, 0);
        // Both limits belong to the range: with 10 to 20, a value of 20 is within and 21 is not.
        const bool within = mAttributeMin <= value && value <= mAttributeMax;
        if (within != (mAttributeMode == kVHSMModeIn))
            return false;
    }
    if (mSelectedMode != kVHSMModeOff) {
        // All the players named must agree: "in" means selected by each of them, "out" by none. A
        // slot without a player counts as not selecting, and if the selector names nobody the test
        // passes.
        for (const long slot : Chosen(mSelectedByPlayer)) {
            const VHPlayer* const player = PlayerOfSlot(slot);
            // Two kinds of selection count: membership in the player's selected group, which needs
            // a complex part, and being the single unit the player views.
            const bool selected = player != nullptr &&
                                  ((acting != nullptr && player->SelectedGroupContains(acting)) ||
                                   player->mSelectedViewedUnit == unit);
            if (selected != (mSelectedMode == kVHSMModeIn))
                return false;
        }
    }
    if (mVisibleMode != kVHSMModeOff) {
        // The same rule as for selection: seen by each player named for "in", by none for "out".
        for (const long slot : Chosen(mVisibleByPlayer)) {
            VHPlayer* const player = PlayerOfSlot(slot);
            const bool seen = player != nullptr && VHIsSeenBy(unit, player, false);
            if (seen != (mVisibleMode == kVHSMModeIn))
                return false;
        }
    }
    if (mAreaMode != kVHSMModeOff) {
        // Without an area the unit fails in both modes; "out" does not turn into a pass.
        if (area == nullptr || area->ContainsUnit(unit) != (mAreaMode == kVHSMModeIn))
            return false;
    }
    if (mNearMode != kVHSMModeOff) {
        // IsNearUnit evaluates the near object again for each unit tested. Coming last, that work
        // is spared for units that an earlier test refused. The false makes the sight or reach of
        // the near object's units count, not that of the unit tested.
        if (near == nullptr || near->IsNearUnit(unit, static_cast<long>(mNearDistance), false) !=
                                   (mNearMode == kVHSMModeIn))
            return false;
    }
    return true;
}

bool VHSMObject::EvaluateBody(VHSMObject* object, bool countAll)
{
    VHScenarioManager* const manager = Manager();
    auto objectAt = [manager](uint64_t index) -> VHSMObject* {
        return manager != nullptr && index < manager->mObjects.size() ? manager->mObjects[index]
                                                                      : nullptr;
    };
    // Index 0 means no parent. An object that names itself as parent is treated below as having
    // none.
    VHSMObject* const parent = object->mParent != 0 ? objectAt(object->mParent) : nullptr;
    VHSMObject* const near = objectAt(object->mNearObject);
    VHSMArea* const area = manager != nullptr && object->mArea < manager->mAreas.size()
                               ? manager->mAreas[object->mArea]
                               : nullptr;
    // An object that asks for a state from 6001 to 6004 looks for dead units, which the hit point
    // test would drop before their state was compared.
    const bool countDead =
        countAll || (object->mState >= kFirstDeadAction && object->mState <= kLastDeadAction);
    std::vector<uint64_t>& units = object->mUnits;
    // Inside a trigger pass a dynamic object of its own units without a near test gives the same
    // passed units each time: the list of the first evaluation is taken again.
    const uint64_t pass = manager != nullptr ? manager->mTriggerPass : 0;
    const bool cacheable = pass != 0 && !object->mIsFixed && object->mIsDynamic &&
                           (parent == nullptr || parent == object) &&
                           object->mNearMode == kVHSMModeOff;
    // The pass and countAll must both match, since countAll decides whether the dead are in the
    // list.
    if (cacheable && object->mCachedPass == pass && object->mCachedCountAll == countAll) {
        units = object->mCachedUnits;
        // The cached list is the one from before the shuffle and the cut. A repeat in the same
        // pass therefore still takes its random draws, and may return other units when more than
        // the maximum passed.
        return FinishSelection(object, units);
    }
    bool build = false;
    // The units of a list built now, beside their ids: the tests below need not look them up.
    std::vector<VHUnit*> built;
    if (!object->mIsFixed) {
        // A dynamic object starts from nothing each time. One that is not dynamic but already
        // holds ids keeps them and skips the build.
        if (object->mIsDynamic)
            units.clear();
        if (units.empty()) {
            build = true;
            const std::vector<long> owners = Chosen(object->mOwner);
            if (parent == nullptr || parent == object) {
                // Whether the object takes a class, asked once a class in this evaluation.
                std::vector<std::pair<long, bool>> accepted;
                // AcceptsClass goes through the override registry and may search unit sets, so its
                // answer is remembered for the rest of this evaluation. An override must therefore
                // answer by class alone.
                auto accepts = [object, &accepted](long classId) {
                    for (const auto& known : accepted)
                        if (known.first == classId)
                            return known.second;
                    const bool takes = object->AcceptsClass(static_cast<unsigned long>(classId));
                    accepted.emplace_back(classId, takes);
                    return takes;
                };
                for (const long slot : owners) {
                    const VHPlayer* const player = PlayerOfSlot(slot);
                    if (player == nullptr)
                        continue;
                    for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr;
                         unit = unit->mNextInPlayer) {
                        VHUnit* const gameUnit = static_cast<VHUnit*>(unit);
                        if (gameUnit->mUnitClass != nullptr &&
                            accepts(static_cast<long>(gameUnit->mUnitClass->mUnitType))) {
                            units.push_back(unit->mUnitID);
                            // A unit queued for deletion keeps its place as null, so both lists
                            // stay in step. It still counts towards the minimum checked below, but
                            // fails the tests after that.
                            built.push_back(unit->mQueuedForDelete ? nullptr : gameUnit);
                        }
                    }
                }
            } else {
                // The parent's list has already been through the parent's own tests and its
                // maximum, so this object chooses among the units the parent settled on.
                parent->Evaluate(countAll);
                for (const uint64_t id : parent->mUnits) {
                    VHUnit* const unit = VHSMFindUnit(id);
                    if (unit == nullptr || unit->mUnitClass == nullptr ||
                        !object->AcceptsClass(
                            static_cast<unsigned long>(unit->mUnitClass->mUnitType)))
                        continue;
                    // A unit without a player gets -1 and is taken only if the owner selector
                    // gives that value.
                    const long owner =
                        unit->mPlayer != nullptr ? gWorld->GetPlayerIndex(unit->mPlayer) : -1;
                    if (std::find(owners.begin(), owners.end(), owner) != owners.end()) {
                        units.push_back(id);
                        built.push_back(unit);
                    }
                }
            }
            // With too few candidates the tests cannot bring the number up, so the list is emptied
            // at once: 3 found with a minimum of 5 gives none. FinishSelection checks again after
            // the tests, which may have lowered the number.
            if (units.size() < object->mMinCount) {
                units.clear();
                built.clear();
            }
        }
    }
    // A list that was kept is only questioned, not changed: one unit that passes makes the object
    // true. Units that fail stay in it, and the minimum and maximum are not applied again.
    if (!build) {
        for (const uint64_t id : units) {
            VHUnit* const unit = VHSMFindUnit(id);
            if (unit != nullptr && object->PassesTests(unit, countDead, area, near))
                return true;
        }
        return false;
    }
    std::vector<uint64_t> passed;
    for (size_t k = 0; k < units.size(); ++k) {
        // The pointer noted during the build saves a second search for the unit; an entry without
        // one is looked up by its id.
        VHUnit* const unit = k < built.size() ? built[k] : VHSMFindUnit(units[k]);
        if (unit != nullptr && object->PassesTests(unit, countDead, area, near))
            passed.push_back(units[k]);
    }
    units.swap(passed);
    // Stored before FinishSelection works on the list, so the cache holds all the units that
    // passed.
    if (cacheable) {
        object->mCachedPass = pass;
        object->mCachedCountAll = countAll;
        object->mCachedUnits = units;
    }
    return FinishSelection(object, units);
}

bool VHSMObject::FinishSelection(VHSMObject* object, std::vector<uint64_t>& units)
{
    // The minimum applies to the units that passed; a shortfall gives an empty list, not a partial
    // one.
    if (units.size() < object->mMinCount) {
        units.clear();
        return false;
    }
    // Shuffling before the cut makes the maximum a random choice: with 10 units passed and a
    // maximum of 3, a random three remain. A maximum of 0 leaves none, and the object is then
    // false.
    Shuffle(units);
    if (units.size() > object->mMaxCount)
        units.resize(object->mMaxCount);
    // From here on a non-dynamic object keeps its units, and later evaluations only test them. An
    // empty result does not fix it, so the next evaluation searches again.
    if (!units.empty() && !object->mIsDynamic)
        object->mIsFixed = true;
    return !units.empty();
}

bool VHSMObject::IsNearUnitBody(VHSMObject* object, VHUnit* unit, long nearDistance, bool fromUnit)
{
    // A unit that is missing or not on the map is near nothing, and the object is then not
    // evaluated.
    if (unit == nullptr || !OnMap(unit))
        return false;
    object->Evaluate(false);
    for (const uint64_t id : object->mUnits) {
        VHUnit* const listed = VHSMFindUnit(id);
        // A unit is not near itself, even when the object's own list holds it.
        if (listed == nullptr || listed == unit || !OnMap(listed))
            continue;
        long x = 0;
        long y = 0;
        const double d2 = static_cast<double>(unit->GetNearestFootprintTile(listed, &x, &y));
        // Sight and reach belong to the side the measure starts from, so the answer may change
        // with fromUnit while the distance stays the same.
        VHUnit* const from = fromUnit ? unit : listed;
        VHUnit* const to = fromUnit ? listed : unit;
        bool near = false;
        // The distance is squared: a tile beside gives 1 and a diagonal one 2, which both count,
        // while two tiles apart gives 4.
        if (nearDistance == static_cast<long>(kVHSMNearAdjacent)) {
            near = d2 < 3.0;
        } else if (nearDistance == static_cast<long>(kVHSMNearReach)) {
            near = from->mComplexUnit != nullptr && from->mComplexUnit->IsInReach(to);
        } else {
            const double r = LineOfSight(from);
            // Both sides are squared, which avoids a root; a sight of 6 accepts values up to 36.
            near = d2 <= r * r;
        }
        if (near)
            return true;
    }
    return false;
}

bool VHSMObject::IsNearTileBody(VHSMObject* object, long x, long y, long nearDistance, bool refresh)
{
    // FindPlacementBody evaluates the object once and then passes false here, so all its sampled
    // tiles are tested against the same units.
    if (refresh)
        object->Evaluate(false);
    for (const uint64_t id : object->mUnits) {
        VHUnit* const unit = VHSMFindUnit(id);
        if (unit == nullptr)
            continue;
        VHComplexUnit* const acting = unit->mComplexUnit;
        bool near = false;
        // Only a complex unit can reach a tile; others fail this test.
        if (nearDistance == static_cast<long>(kVHSMNearReach)) {
            near = acting != nullptr && acting->CanReachTile(x, y);
        } else {
            double d = 0.0;
            if (acting != nullptr) {
                d = VHGetFootprintDistance(acting, x, y, nullptr, nullptr);
            } else {
                // A unit without a complex part is measured from its own tile, squared: from (10,
                // 10) to (11, 11) is 2 and counts as adjacent, to (12, 10) is 4 and does not.
                const double dx = static_cast<double>(unit->mTileX - x);
                const double dy = static_cast<double>(unit->mTileY - y);
                d = dx * dx + dy * dy;
            }
            if (nearDistance == static_cast<long>(kVHSMNearAdjacent)) {
                near = d <= 2.0;
            } else {
                const double r = LineOfSight(unit);
                near = d <= r * r;
            }
        }
        if (near)
            return true;
    }
    return false;
}

long VHSMObject::PickUnitTypeBody(VHSMObject* object)
{
    VHScenarioManager* const manager = Manager();
    // The parent decides before the object's own type or filter. One that is missing, or is the
    // object itself, is passed over and the object's own fields are used.
    if (object->mParent != 0) {
        VHSMObject* const parent = manager != nullptr && object->mParent < manager->mObjects.size()
                                       ? manager->mObjects[object->mParent]
                                       : nullptr;
        if (parent != nullptr && parent != object) {
            // A parent that is not fixed is asked in turn, up the chain. SetParent keeps loops out
            // of the chain, which this recursion depends on.
            if (!parent->mIsFixed)
                return parent->PickUnitType();
            // A fixed parent gives the class of its first unit; when that unit is gone the answer
            // is -1, with no fallback to the object's own type.
            const VHUnit* const first =
                parent->mUnits.empty() ? nullptr : VHSMFindUnit(parent->mUnits.front());
            return first != nullptr && first->mUnitClass != nullptr
                       ? static_cast<long>(first->mUnitClass->mUnitType)
                       : -1;
        }
    }
    if (object->mUnitType != 0)
        return static_cast<long>(object->mUnitType);
    std::vector<long> classes;
    // The choice goes by the four refused categories and the filter. AcceptsClassBody also looks
    // at the selectable flag and the refused unit set.
    for (unsigned long id = 0; id < gUnitClassTableSize; ++id) {
        const VHUnitClass* const c = gUnitClassTable[id];
        if (c != nullptr && !RefusedCategory(c->mCategory) &&
            FilterAccepts(object->mClassFilter, *c))
            classes.push_back(static_cast<long>(id));
    }
    if (classes.empty())
        return -1;
    // One draw is taken even when a single class fits.
    return classes[static_cast<size_t>(
        VHSimulation().GetRandom(0L, static_cast<long>(classes.size()) - 1))];
}

bool VHSMObject::FindPlacementBody(VHSMObject* object, unsigned long classId, GE2DPoint& where,
                                   bool quick)
{
    VHScenarioManager* const manager = Manager();
    const VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    if (manager == nullptr || map == nullptr)
        return false;
    // Index 0 is looked up like any other area here, while for the near object it means none.
    VHSMArea* const area =
        object->mArea < manager->mAreas.size() ? manager->mAreas[object->mArea] : nullptr;
    VHSMObject* const near =
        object->mNearObject != 0 && object->mNearObject < manager->mObjects.size()
            ? manager->mObjects[object->mNearObject]
            : nullptr;
    const long width = map->mMapWidth;
    const long height = map->mMapHeight;
    // Sampling serves the "out" cases, where listing all the tiles would be long. With a near
    // object to stay away from it is used even when quick is false.
    const bool sampling = (quick && object->mAreaMode == kVHSMModeOut && area != nullptr) ||
                          (object->mNearMode == kVHSMModeOut && near != nullptr);
    VHTileList candidates;
    if (sampling) {
        if (object->mNearMode == kVHSMModeOut && near != nullptr)
            near->Evaluate(false);
        for (long i = 0; i < kPlacementSamples && width > 0 && height > 0; ++i) {
            const long a = VHSimulation().GetRandom(0L, height - 1);
            const long b = VHSimulation().GetRandom(0L, width - 1);
            // The map lies diagonally in tile coordinates, so two steps along its sides make one
            // tile: with a width of 100, a = 10 and b = 5 give (15, 95).
            const U2DPoint<long> tile(a + b, width - a + b);
            // A refused sample is not replaced, so fewer than 25 candidates may remain, or none.
            if (object->mAreaMode == kVHSMModeOut && area != nullptr && area->ContainsTile(tile))
                continue;
            if (object->mNearMode == kVHSMModeOut && near != nullptr &&
                near->IsNearTile(tile.mX, tile.mY, static_cast<long>(object->mNearDistance), false))
                continue;
            candidates.push_back(tile);
        }
    } else {
        VHTileList areaTiles;
        VHTileList nearTiles;
        if (object->mAreaMode == kVHSMModeIn) {
            // An area that was not set yet still gives success, with the unset mark in both
            // coordinates, before near object and class are looked at. Callers must test for that
            // mark before using the point as a tile.
            if (area == nullptr || area->IsUnset()) {
                where = GE2DPoint(static_cast<float>(kVHSMAreaUnset),
                                  static_cast<float>(kVHSMAreaUnset));
                return true;
            }
            // An area off the map adds no tiles, so the search ends without a place.
            if (!area->IsOffMap())
                area->GetTiles(areaTiles);
        } else if (object->mAreaMode == kVHSMModeOut) {
            // Walks the whole map in diagonal rows. Each step gives two tiles, since the first
            // kind alone has only sums x + y of one parity: with a width of 100, a = 0 and k = 0
            // give (0, 100) and (1, 100).
            for (long a = 0; a < height; ++a) {
                for (long k = 0; k < width; ++k) {
                    const U2DPoint<long> first(a + k, a + width - k);
                    const U2DPoint<long> second(a + k + 1, a + width - k);
                    for (const U2DPoint<long>& tile : {first, second}) {
                        // Without a set area there is nothing to stay out of, and all tiles count.
                        if (area == nullptr || area->IsUnset() || !area->ContainsTile(tile))
                            areaTiles.push_back(tile);
                    }
                }
            }
        }
        if (object->mNearMode == kVHSMModeIn && near != nullptr) {
            // A near object with a selection test keeps the units it already holds, because a new
            // evaluation would follow what the players have selected by now. Evaluate is not
            // called in that case.
            const bool useList = near->mSelectedMode != kVHSMModeOff && !near->mUnits.empty();
            if (useList || near->Evaluate(false)) {
                for (const uint64_t id : near->mUnits) {
                    VHUnit* const unit = VHSMFindUnit(id);
                    // The list may hold units that died after they were chosen; nothing is placed
                    // by them.
                    if (unit == nullptr || unit->mHitPoints <= 0)
                        continue;
                    if (object->mNearDistance == kVHSMNearSight) {
                        const double sight = LineOfSight(unit);
                        if (sight > 0.0)
                            TilesNear(unit, sight, nearTiles);
                    } else if (object->mNearDistance == kVHSMNearReach) {
                        const double range = WeaponRange(unit);
                        if (range > 0.0)
                            TilesNear(unit, range, nearTiles);
                    } else {
                        // The remaining distances take the tiles right around the unit, its sides
                        // and then its corners. A unit without a class counts as one tile wide.
                        const long size = unit->mUnitClass != nullptr
                                              ? static_cast<long>(unit->mUnitClass->mTileSize)
                                              : 1;
                        VHTileList ring;
                        VHGetSideTiles(static_cast<long>(unit->mTileX),
                                       static_cast<long>(unit->mTileY), size, ring);
                        nearTiles.insert(nearTiles.end(), ring.begin(), ring.end());
                        VHGetCornerTiles(true, static_cast<long>(unit->mTileX),
                                         static_cast<long>(unit->mTileY), size, ring);
                        nearTiles.insert(nearTiles.end(), ring.begin(), ring.end());
                    }
                }
            }
        }
        const bool areaOn = object->mAreaMode != kVHSMModeOff;
        const bool nearOn = object->mNearMode != kVHSMModeOff;
        // With both conditions on, a tile must be in both lists. The set is ordered by x and then
        // y to make the lookup quick. If both are off there are no candidates, and the search
        // fails.
        if (areaOn && nearOn) {
            const std::set<U2DPoint<long>, bool (*)(const U2DPoint<long>&, const U2DPoint<long>&)>
                nearSet(nearTiles.begin(), nearTiles.end(),
                        [](const U2DPoint<long>& a, const U2DPoint<long>& b) {
                            return a.mX < b.mX || (a.mX == b.mX && a.mY < b.mY);
                        });
            for (const U2DPoint<long>& tile : areaTiles) {
                if (nearSet.count(tile) != 0)
                    candidates.push_back(tile);
            }
        } else if (areaOn) {
            candidates = areaTiles;
        } else if (nearOn) {
            // A tile near several units is listed several times, so it is more likely to come
            // early after the shuffle.
            candidates = nearTiles;
        }
    }
    // The loop below returns the first tile that fits, so this shuffle is what makes the place
    // random.
    Shuffle(candidates);
    const VHUnitClass* const c = ClassOf(classId);
    const long size = c != nullptr && c->mTileSize > 1 ? static_cast<long>(c->mTileSize) : 1;
    for (const U2DPoint<long>& tile : candidates) {
        if (!VHPlayerBlockTakes(nullptr, static_cast<long>(classId), tile.mX, tile.mY, size, size,
                                false))
            continue;
        bool taken = true;
        if (size > 1) {
            // For a larger unit the far corner must be a candidate too: size 3 at (10, 10) needs
            // (12, 12). The tiles between are left to VHPlayerBlockTakes.
            const U2DPoint<long> corner(tile.mX + size - 1, tile.mY + size - 1);
            taken = std::find(candidates.begin(), candidates.end(), corner) != candidates.end();
        }
        // Class 36 must pass the corner test and then this one, while for class 65 this test alone
        // decides.
        if ((classId == kShoreClassA && taken) || classId == kShoreClassB) {
            taken = false;
            // Covers the block and one tile around it: size 3 at (10, 10) looks from 9 to 13 on
            // both axes and stops at the first tile that is not water. Places outside the map do
            // not count as land.
            for (long x = tile.mX - 1; x <= tile.mX + size && !taken; ++x) {
                for (long y = tile.mY - 1; y <= tile.mY + size && !taken; ++y) {
                    const RTSTile* const mapTile = map->GetTile(x, y);
                    taken = mapTile != nullptr && mapTile->mTerrainType != kRTSTerrainDeepWater &&
                            mapTile->mTerrainType != kRTSTerrainShallowWater;
                }
            }
        }
        if (taken) {
            where = GE2DPoint(static_cast<float>(tile.mX), static_cast<float>(tile.mY));
            return true;
        }
    }
    // When the quick samples gave nothing, the search runs once more without the quick mode. An
    // "out" area is then listed in full, unless the near object has to be avoided, which takes 25
    // new samples. With quick false this branch cannot repeat.
    if (sampling && quick)
        return object->FindPlacement(classId, where, false);
    return false;
}

long VHSMObject::GetUnitAttribute(unsigned long attribute, bool percent, VHUnit* unit, long,
                                  long) const
{
    return VHSMGetUnitAttribute(attribute, percent, unit);
}

void VHSMObject::ReplaceUnit(uint64_t oldID, uint64_t newID)
{
    // The new id takes the old one's place, so the order stays; an id that is not listed changes
    // nothing.
    for (uint64_t& id : mUnits) {
        if (id == oldID)
            id = newID;
    }
}

void VHSMObject::SetName(const UWideString& name)
{
    mName = name;
    VHScenarioManager* const manager = Manager();
    if (manager == nullptr)
        return;
    // An object that the manager does not list has no index, so no condition can refer to it.
    const long index = manager->GetObjectIndex(this);
    if (index < 0)
        return;
    // Conditions of the object kind are named after the object they test: renaming it to "Guards"
    // names them "Guards Exists". Entry 0 is left out.
    for (size_t i = 1; i < manager->mConditions.size(); ++i) {
        VHSMCondition* const condition = manager->mConditions[i];
        if (condition->mKind == kVHSMConditionObject &&
            condition->mObject == static_cast<uint64_t>(index))
            condition->mName = mName + " Exists";
    }
}

void VHSMObject::SetParent(uint64_t index)
{
    VHScenarioManager* const manager = Manager();
    // The walk starts with this object as seen and goes up from the proposed parent. If object 2
    // has parent 3, giving object 3 the parent 2 leads back to 3, so its parent becomes 0. Naming
    // itself ends the same way, as does a loop further up.
    std::vector<const VHSMObject*> seen(1, this);
    uint64_t next = index;
    while (manager != nullptr && next != 0 && next < manager->mObjects.size() &&
           manager->mObjects[next] != nullptr) {
        const VHSMObject* const object = manager->mObjects[next];
        if (std::find(seen.begin(), seen.end(), object) != seen.end()) {
            mParent = 0;
            return;
        }
        seen.push_back(object);
        next = object->mParent;
    }
    // Reached when the chain ends at 0, at an index past the list or at an empty entry.
    mParent = index;
}

void VHSMObject::Copy(const VHSMObject& other)
{
    // Saved before the assignment overwrites it. Only a fixed object passes its units on;
    // otherwise the copy takes the settings and keeps its own list.
    std::vector<uint64_t> units = mUnits;
    *this = other;
    if (!other.mIsFixed)
        mUnits.swap(units);
}

void VHSMObject::RemapAreas(const VHSMIndexMap& map)
{
    mArea = VHRemapID(mArea, map);
}

void VHSMObject::RenumberAreas(uint64_t from, uint64_t to)
{
    VHSMRenumber(mArea, from, to);
}

void VHSMObject::RemapObjects(const VHSMIndexMap& map)
{
    // Both references point into the object list, so they have to change together whenever it
    // does.
    mNearObject = VHRemapID(mNearObject, map);
    mParent = VHRemapID(mParent, map);
}

void VHSMObject::RenumberObjects(uint64_t from, uint64_t to)
{
    VHSMRenumber(mNearObject, from, to);
    VHSMRenumber(mParent, from, to);
}

ESResult VHSMObject::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    VHSMRecordReader r(file);
    r.Text(mName);
    uint64_t count = 0;
    r.Count(count, 4);
    // Checked before the list is sized, so a count that could not be read does not lead to an
    // allocation.
    if (r.GetResult() != keseOK)
        return r.GetResult();
    std::vector<uint64_t> units(count);
    for (uint64_t& id : units)
        r.U32(id);
    if (r.GetResult() != keseOK)
        return r.GetResult();
    // The old ids are replaced only after all the new ones were read. The fields after this go
    // straight into the members.
    mUnits.swap(units);
    r.Flag(mIsFixed);
    for (uint64_t* const field : {&mOwner, &mClassFilter, &mUnitType})
        r.U32(*field);
    // Records of major 0 before minor 42 hold no parent, and the member keeps the value it had.
    if (minor >= kParentMinor || major > 0)
        r.U32(mParent);
    for (uint64_t* const field : {&mMinCount, &mMaxCount})
        r.U32(*field);
    r.Flag(mIsDynamic);
    for (uint64_t* const field :
         {&mAreaMode, &mNearMode, &mAttributeMode, &mVisibleMode, &mStateMode, &mSelectedMode,
          &mArea, &mNearDistance, &mNearObject, &mTestAttribute})
        r.U32(*field);
    r.U32(mAttributeMin);
    r.U32(mAttributeMax);
    for (uint64_t* const field : {&mVisibleByPlayer, &mState, &mSelectedByPlayer})
        r.U32(*field);
    // In these older records attribute 17 becomes 20, while 16 stays. The shift waits for a good
    // result, since after a failed read the field may not hold a value from the file.
    if (r.GetResult() == keseOK && major == 0 && minor < kUnitVariablesMinor &&
        mTestAttribute >= kFirstMovedAttribute)
        mTestAttribute += 3;
    if (minor >= kPercentMinor || major > 0)
        r.Flag(mAttributeIsPercent);
    r.U32(mID);
    return r.GetResult();
}

ESResult VHSMObject::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    // The fields must go out in the order and under the same major and minor conditions in which
    // Load takes them in; a field added on one side alone would shift all that follow.
    VHSMRecordWriter w(file);
    w.Text(mName);
    w.U32(mUnits.size());
    for (const uint64_t id : mUnits)
        w.U32(id);
    w.Flag(mIsFixed);
    for (const uint64_t field : {mOwner, mClassFilter, mUnitType})
        w.U32(field);
    if (minor >= kParentMinor || major > 0)
        w.U32(mParent);
    for (const uint64_t field : {mMinCount, mMaxCount})
        w.U32(field);
    w.Flag(mIsDynamic);
    // The two attribute limits are converted so that all the entries share one type, which a
    // braced list in a loop requires.
    for (const uint64_t field :
         {mAreaMode, mNearMode, mAttributeMode, mVisibleMode, mStateMode, mSelectedMode, mArea,
          mNearDistance, mNearObject, mTestAttribute, static_cast<uint64_t>(mAttributeMin),
          static_cast<uint64_t>(mAttributeMax), mVisibleByPlayer, mState, mSelectedByPlayer})
        w.U32(field);
    if (minor >= kPercentMinor || major > 0)
        w.Flag(mAttributeIsPercent);
    w.U32(mID);
    return w.GetResult();
}
