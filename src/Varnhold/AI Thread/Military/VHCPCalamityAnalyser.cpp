/*
 * Finds where a prophet's calamity could strike and supplies the arithmetic for scoring it, while
 * the scoring itself is left to derived kinds through the pure virtual Evaluate. Screens filter
 * the subgroup's target records, Gather collects what passes, and the picks order that list and
 * offer its units to Accept until the calamity class allows a cast. Accept is what writes the
 * target tile and unit, so a pick leaves its result in the analyser as well as returning it. Reset
 * clears that result between evaluations, while the calamity's class, unit set and cost stay as
 * the constructor found them.
 */
#include "VHCPCalamityAnalyser.h"

#include <algorithm>

#include "GE3DPoint.h"
#include "U2DPoint.h"
#include "U2DSparseArrayPointContainer.h"
#include "USort.h"
#include "VHCPASGDomain.h"
#include "VHCPASGProphet.h"
#include "VHCPASTargetUnit.h"
#include "VHCPAttackSubGroup.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHComplexUnit.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"

namespace {

constexpr int64_t kLandCitizenCategory = 6;
constexpr int64_t kSeaCitizenCategory = 22;
constexpr long kWonderKind = 4;

// Compares distances in whole tiles without a root: offsets of 3 and 4 give 25, and the order is
// the same as for true distances. The 64-bit integers keep it exact, so ties are real ties and
// fall through to the unit ids.
int64_t DistanceSquared(const VHComplexUnit* unit, int64_t x, int64_t y)
{
    const int64_t dx = unit->mTileX - x;
    const int64_t dy = unit->mTileY - y;
    return dx * dx + dy * dy;
}

// Targets equal by a pick's order stand by their unit ids, so that every machine walks them alike.
bool IdBefore(const VHCPASTargetUnit* a, const VHCPASTargetUnit* b)
{
    return a->mUnit->mUnitID < b->mUnit->mUnitID;
}

// Nearest to the tile first.
bool NearerTo(const VHCPASTargetUnit* a, const VHCPASTargetUnit* b, int64_t x, int64_t y)
{
    const int64_t da = DistanceSquared(a->mUnit, x, y);
    const int64_t db = DistanceSquared(b->mUnit, x, y);
    return da != db ? da < db : IdBefore(a, b);
}

// Null for a missing record, unit or class alike, so a screen that tests the result may then
// dereference the target and its unit.
VHUnitClass* ClassOf(const VHCPASTargetUnit* target)
{
    return target != nullptr && target->mUnit != nullptr ? target->mUnit->mUnitClass : nullptr;
}

} // namespace

// ---- Screens.

bool VHCPASGUPCTargetIsUnitSetScreenBase::InSet(const VHCPASTargetUnit* target) const
{
    // Without the flag or without a set there is no restriction, which is the opposite of
    // InUnitSet, where a missing set contains nothing.
    if (!mUseSet || mAnalyser->mUnitSet == nullptr)
        return true;
    return target->mUnit != nullptr && mAnalyser->InUnitSet(target->mUnit);
}

bool VHCPASGUPCTargetIsUnitSetScreenBase::Passes(const VHCPASTargetUnit* target) const
{
    return target != nullptr && target->mUnit != nullptr && InSet(target);
}

// Ignores mUseSet: the set is required here even when the screen was built with the flag off.
bool VHCPASGUPCTargetIsUnitSetScreenOnlySplashUnits::Passes(const VHCPASTargetUnit* target) const
{
    return target != nullptr && target->mUnit != nullptr && target->mNeighbors >= 1 &&
           mAnalyser->mUnitSet != nullptr && mAnalyser->InUnitSet(target->mUnit);
}

bool VHCPASGUPCTargetIsUnitSetScreenRangedOrSpecialUnits::Passes(
    const VHCPASTargetUnit* target) const
{
    const VHUnitClass* const unitClass = ClassOf(target);
    return unitClass != nullptr &&
           (unitClass->mAIKind == 3 || VHCPASGRangeOf(target->mUnit) > 1.0f) && InSet(target);
}

// The comparison is strict, so a unit with a range of exactly 1 is not ranged.
bool VHCPASGUPCTargetIsUnitSetScreenRangedUnits::Passes(const VHCPASTargetUnit* target) const
{
    return ClassOf(target) != nullptr && VHCPASGRangeOf(target->mUnit) > 1.0f && InSet(target);
}

bool VHCPASGUPCTargetIsUnitSetScreenOnlyBuildings::Passes(const VHCPASTargetUnit* target) const
{
    VHUnitClass* const unitClass = ClassOf(target);
    return unitClass != nullptr && unitClass->IsLandBuilding() && InSet(target);
}

bool VHCPASGUPCTargetIsUnitSetScreenOnlyWonders::Passes(const VHCPASTargetUnit* target) const
{
    const VHUnitClass* const unitClass = ClassOf(target);
    if (unitClass == nullptr || target->mUnit->mPlayer == nullptr)
        return false;
    // The tree is that of the target's owner, not the caster's, since the kind is read from the
    // node the owner holds for this unit's technology.
    const VHTechTree* const tree = target->mUnit->mPlayer->GetTechTree();
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unitClass->mTechnology)) : nullptr;
    return node != nullptr && node->GetKind() == kWonderKind && InSet(target);
}

// ---- The analyser.

VHCPASGUProphetCalamityAnalyzerBase::VHCPASGUProphetCalamityAnalyzerBase(VHCPASGUProphet* prophet,
                                                                         int64_t technology)
    : mProphet(prophet), mTechnology(technology)
{
    // The prophet must already have its unit and that unit its player, because the lookup runs
    // only here. Each early return leaves the class null and the cost 0, and CanAfford and
    // IsCastable then answer false.
    const VHComplexUnit* const caster = Caster();
    const VHTechTree* const tree =
        caster != nullptr && caster->mPlayer != nullptr ? caster->mPlayer->GetTechTree() : nullptr;
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(technology)) : nullptr;
    if (node == nullptr || node->mData == nullptr)
        return;
    mCalamity = node->mData->mCalamity;
    // Tested before the cast below, which would turn a negative index into a huge unsigned one.
    if (mCalamity < 0)
        return;
    mCalamityClass = VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(mCalamity));
    if (mCalamityClass == nullptr)
        return;
    mUnitSet = gUnitSetManager.GetSet(static_cast<unsigned long>(mCalamityClass->GetUnitSet()));
    mCost = mCalamityClass->GetCost();
}

VHCPASGUProphetCalamityAnalyzerBase::~VHCPASGUProphetCalamityAnalyzerBase()
{
    ReleaseUnit();
}

VHCPAttackSubGroup* VHCPASGUProphetCalamityAnalyzerBase::SubGroup() const
{
    return mProphet != nullptr ? mProphet->mSubGroup : nullptr;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerBase::Caster() const
{
    return mProphet != nullptr ? mProphet->mUnit : nullptr;
}

bool VHCPASGUProphetCalamityAnalyzerBase::InUnitSet(const VHComplexUnit* unit) const
{
    return mUnitSet != nullptr && unit != nullptr && unit->mUnitClass != nullptr &&
           mUnitSet->Contains(static_cast<unsigned long>(unit->mUnitClass->mUnitType));
}

float VHCPASGUProphetCalamityAnalyzerBase::ScaleByPower(float x) const
{
    const VHComplexUnit* const caster = Caster();
    // A cost of 0 would divide by zero, so the score passes unscaled. Otherwise power 30 against
    // cost 40 gives 0.75 of x, while power 200 against cost 50 gives a ratio of 4 that is held at
    // 2.
    if (mCost == 0 || caster == nullptr)
        return x;
    const float ratio = static_cast<float>(caster->mPower) / static_cast<float>(mCost);
    return x * std::clamp(ratio, 0.25f, 2.0f);
}

bool VHCPASGUProphetCalamityAnalyzerBase::CanAfford() const
{
    const VHComplexUnit* const caster = Caster();
    // The class has to be tested too: without one the cost is still 0, and any caster with power
    // of 0 or more would seem able to pay.
    return mCalamityClass != nullptr && caster != nullptr && caster->mPower >= mCost;
}

// The low-score flag is raised by Threshold and lowered nowhere else in this code, so skipping
// Reset would carry it into the next evaluation.
void VHCPASGUProphetCalamityAnalyzerBase::Reset()
{
    ReleaseUnit();
    mScore = 0.0f;
    mTargetX = 0;
    mTargetY = 0;
    mLowScore = false;
}

bool VHCPASGUProphetCalamityAnalyzerBase::IsApplicable()
{
    return true;
}

void VHCPASGUProphetCalamityAnalyzerBase::ReleaseUnit()
{
    // The pointer is cleared after giving up the counted reference, so a second call, such as the
    // destructor's after Reset, releases nothing twice.
    if (mTargetUnit != nullptr)
        mTargetUnit->Release();
    mTargetUnit = nullptr;
}

void VHCPASGUProphetCalamityAnalyzerBase::SetUnit(VHComplexUnit* unit)
{
    if (unit == mTargetUnit)
        return;
    // The new unit is held before the old one is let go, so it cannot vanish if the old one was
    // what kept it alive.
    if (unit != nullptr)
        unit->Reference();
    ReleaseUnit();
    mTargetUnit = unit;
}

// The list borrows the subgroup's records and owns none. Callers dereference mUnit unchecked, so a
// screen must reject null records and records without a unit, as all the screens here do.
void VHCPASGUProphetCalamityAnalyzerBase::Gather(
    std::vector<VHCPASTargetUnit*>& list, const VHCPASGUPCTargetIsUnitSetScreenBase& screen) const
{
    list.clear();
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    if (subGroup == nullptr)
        return;
    // Collecting backwards and later walking from the end restores the subgroup's own order:
    // targets A, B, C are listed C, B, A and then tried A, B, C.
    for (size_t k = subGroup->mTargets.size(); k-- > 0;) {
        VHCPASTargetUnit* const target = subGroup->mTargets[k];
        if (screen.Passes(target))
            list.push_back(target);
    }
}

bool VHCPASGUProphetCalamityAnalyzerBase::IsCastable(int64_t x, int64_t y,
                                                     VHComplexUnit* target) const
{
    // Negative tiles are refused before the unsigned casts. The half added below aims at the
    // middle of the tile, so tile 12 becomes 12.5.
    if (mCalamityClass == nullptr || x < 0 || y < 0)
        return false;
    GE3DPoint point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0.0f);
    return mCalamityClass->CanCastAt(Caster(), point, static_cast<uint64_t>(x),
                                     static_cast<uint64_t>(y), true, target) == kVHCastAllowed;
}

bool VHCPASGUProphetCalamityAnalyzerBase::Accept(VHComplexUnit* unit)
{
    // The test comes before any write, so a refused unit leaves the previously accepted tile and
    // unit untouched.
    if (unit == nullptr || !IsCastable(unit->mTileX, unit->mTileY, unit))
        return false;
    mTargetX = unit->mTileX;
    mTargetY = unit->mTileY;
    SetUnit(unit);
    return true;
}

VHComplexUnit*
VHCPASGUProphetCalamityAnalyzerBase::AcceptFromEnd(const std::vector<VHCPASTargetUnit*>& list)
{
    for (size_t k = list.size(); k-- > 0;) {
        if (Accept(list[k]->mUnit))
            return list[k]->mUnit;
    }
    return nullptr;
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerBase::PickTarget()
{
    const VHComplexUnit* const caster = Caster();
    std::vector<VHCPASTargetUnit*> list;
    Gather(list, VHCPASGUPCTargetIsUnitSetScreenBase(this, true));
    if (list.empty() || caster == nullptr)
        return nullptr;
    USort(list.begin(), list.end(), [caster](const VHCPASTargetUnit* a, const VHCPASTargetUnit* b) {
        return NearerTo(a, b, caster->mTileX, caster->mTileY);
    });
    // Castability is not checked here, so a caller still has to pass the unit through Accept
    // before relying on it.
    return list.front()->mUnit;
}

VHComplexUnit*
VHCPASGUProphetCalamityAnalyzerBase::PriorityPick(const VHCPASGUPCTargetIsUnitSetScreenBase& a,
                                                  const VHCPASGUPCTargetIsUnitSetScreenBase& b)
{
    const VHComplexUnit* const caster = Caster();
    if (caster == nullptr)
        return nullptr;
    const int64_t x = caster->mTileX;
    const int64_t y = caster->mTileY;
    std::vector<VHCPASTargetUnit*> list;
    // Screen b is consulted only when no target of screen a could be accepted, however much better
    // b's targets might rank.
    for (const VHCPASGUPCTargetIsUnitSetScreenBase* screen : {&a, &b}) {
        Gather(list, *screen);
        // Most neighbours first, the farthest first among equals; walked from the end.
        USort(list.begin(), list.end(),
              [x, y](const VHCPASTargetUnit* l, const VHCPASTargetUnit* r) {
                  if (l->mNeighbors != r->mNeighbors)
                      return l->mNeighbors > r->mNeighbors;
                  // The swapped arguments reverse the id order as well: with neighbours and
                  // distance equal, the lowest id lands last and is tried first.
                  return NearerTo(r, l, x, y);
              });
        if (VHComplexUnit* const unit = AcceptFromEnd(list))
            return unit;
    }
    return nullptr;
}

VHComplexUnit*
VHCPASGUProphetCalamityAnalyzerBase::CentrePick(const VHCPASGUPCTargetIsUnitSetScreenBase& screen)
{
    std::vector<VHCPASTargetUnit*> list;
    Gather(list, screen);
    if (list.empty())
        return nullptr;
    std::vector<U2DPoint<long>> tiles;
    for (const VHCPASTargetUnit* const target : list)
        tiles.emplace_back(static_cast<long>(target->mUnit->mTileX),
                           static_cast<long>(target->mUnit->mTileY));
    // The centre may fall on a tile where no target stands; the loop then finds nothing and the
    // plain walk below decides.
    const U2DPoint<long> centre = U2DComputeCenterPoint(tiles, true);
    for (size_t k = list.size(); k-- > 0;) {
        VHComplexUnit* const unit = list[k]->mUnit;
        if (unit->mTileX == centre.mX && unit->mTileY == centre.mY) {
            if (Accept(unit))
                return unit;
            // Only the first target found on the centre tile gets this preference. Others sharing
            // the tile have their turn in the walk below.
            break;
        }
    }
    return AcceptFromEnd(list);
}

VHComplexUnit*
VHCPASGUProphetCalamityAnalyzerBase::RandomPick(const VHCPASGUPCTargetIsUnitSetScreenBase& screen)
{
    std::vector<VHCPASTargetUnit*> list;
    Gather(list, screen);
    // Shuffles from the back, swapping each place with a drawn one at or before it. The number of
    // draws depends only on the list's size, 3 for 4 targets and none for 0 or 1, and not on which
    // casts are allowed, which keeps the generator in step across machines.
    for (size_t k = list.size(); k > 1; --k) {
        const long last = static_cast<long>(k - 1);
        const long drawn = std::clamp(VHSimulation().GetRandom(0L, last), 0L, last);
        std::swap(list[k - 1], list[static_cast<size_t>(drawn)]);
    }
    return AcceptFromEnd(list);
}

VHComplexUnit* VHCPASGUProphetCalamityAnalyzerBase::FarthestWonderPick(
    const VHCPASGUPCTargetIsUnitSetScreenBase& screen)
{
    const VHComplexUnit* const caster = Caster();
    if (caster == nullptr)
        return nullptr;
    const int64_t x = caster->mTileX;
    const int64_t y = caster->mTileY;
    std::vector<VHCPASTargetUnit*> list;
    Gather(list, screen);
    // Nearest first puts the farthest at the end, where AcceptFromEnd starts. At equal distance
    // the higher id is tried first.
    USort(list.begin(), list.end(), [x, y](const VHCPASTargetUnit* l, const VHCPASTargetUnit* r) {
        return NearerTo(l, r, x, y);
    });
    return AcceptFromEnd(list);
}

bool VHCPASGUProphetCalamityAnalyzerBase::InOwnTown() const
{
    VHComplexUnit* const caster = Caster();
    return caster != nullptr && caster->mPlayer != nullptr &&
           caster->mPlayer->GetTownOf(caster) != nullptr;
}

// Counts every citizen among the targets, whether or not the calamity's unit set holds it. With x
// 10, k 0.1 and 3 citizens the result is about 13.
float VHCPASGUProphetCalamityAnalyzerBase::CitizenBonus(float x, float k) const
{
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    long citizens = 0;
    if (subGroup != nullptr) {
        for (const VHCPASTargetUnit* const target : subGroup->mTargets) {
            const VHUnitClass* const unitClass = ClassOf(target);
            if (unitClass != nullptr && (unitClass->mCategory == kLandCitizenCategory ||
                                         unitClass->mCategory == kSeaCitizenCategory))
                ++citizens;
        }
    }
    return citizens > 0 ? x * (1.0f + k * static_cast<float>(citizens)) : x;
}

float VHCPASGUProphetCalamityAnalyzerBase::SplashBonus(float x, float k) const
{
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    int64_t most = 0;
    if (subGroup != nullptr) {
        for (const VHCPASTargetUnit* const target : subGroup->mTargets) {
            // InUnitSet fails without a set, so x then comes back unchanged. Only the largest
            // neighbour count matters, not the sum: counts of 2 and 4 with x 10 and k 0.15 give
            // about 16.
            if (target != nullptr && target->mNeighbors > most && InUnitSet(target->mUnit))
                most = target->mNeighbors;
        }
    }
    return most > 0 ? x * (1.0f + k * static_cast<float>(most)) : x;
}

// A score equal to the threshold is kept. Below it the unit is released but the target tile keeps
// its old values, and mScore is left for the caller to store.
float VHCPASGUProphetCalamityAnalyzerBase::Threshold(float x, float threshold)
{
    if (x >= threshold)
        return x;
    ReleaseUnit();
    mLowScore = true;
    return 0.0f;
}

bool VHCPASGUProphetCalamityAnalyzerBase::PassesFewTargetsGate() const
{
    const VHCPAttackSubGroup* const subGroup = SubGroup();
    if (subGroup == nullptr)
        return false;
    const size_t targets = subGroup->mTargets.size();
    // With 3 targets against 5 members the prophet must be in danger; 3 against 3, or 5 against 9,
    // pass outright. The prophet needs no null test, as a subgroup was reached through it.
    if (targets <= 4 && targets < subGroup->mUnits.size())
        return mProphet->IsInDanger();
    return true;
}

float VHCPASGUProphetCalamityAnalyzerBase::TargetVeterancy() const
{
    std::vector<VHCPASTargetUnit*> list;
    Gather(list, VHCPASGUPCTargetIsUnitSetScreenBase(this, true));
    float sum = 0.0f;
    // Veterancy is measured in kills: targets with 2, 0 and 5 sum to 7, and an empty list gives 0.
    for (const VHCPASTargetUnit* const target : list)
        sum += static_cast<float>(target->mUnit->mKillCount);
    return sum;
}
