// The attack group's membership, queries and running: units joining, leaving and moving between
// subgroups, the order queue and the notices about the target player.
#include <cstdio>
#include <map>

#include "VHCPASGFactories.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHCPPersonnel.h"
#include "VHComplexUnit.h"

namespace {

// Closer than 18 tiles.
constexpr double kJoinDistanceSquared = 324.0;
// The states that orders of kinds 4 and 5 set.
constexpr int64_t kRallyState = 6007;
constexpr int64_t kState1004 = 1004;

} // namespace

// The candidate must match the unit's kind exactly, and the limit is strict, so a subgroup at
// squared distance 324 is passed over. The list is walked from its end, so on a tie the subgroup
// created later wins.
bool VHCPAttackGroup::JoinSubGroup(VHComplexUnit*, VHComplexUnit* unit)
{
    if (unit == nullptr)
        return false;
    const int64_t kind = GetSubGroupKind(unit->mUnitClass);
    VHCPAttackSubGroup* farthest = nullptr;
    float farthestDistance = 0.0f;
    for (size_t i = mSubGroups.size(); i-- > 0;) {
        VHCPAttackSubGroup* const subGroup = mSubGroups[i];
        if (subGroup->mKind != kind)
            continue;
        U2DPoint<long> point;
        subGroup->FindPosition(point, true, false);
        const double distance = unit->DistanceSquaredToTileXY(point.mX, point.mY);
        if (!(distance < kJoinDistanceSquared))
            continue;
        // The first one found keeps an equal distance.
        const float key = static_cast<float>(distance);
        // With squared distances 100, 250 and 400 the unit joins the subgroup at 250: 400 fails
        // the limit and 250 beats 100. Keys are compared in single precision, so distances that
        // differ only beyond it count as equal.
        if (farthest == nullptr || key > farthestDistance) {
            farthest = subGroup;
            farthestDistance = key;
        }
    }
    if (farthest == nullptr)
        return false;
    farthest->AddUnit(unit);
    return true;
}

bool VHCPAttackGroup::RemoveUnit(VHComplexUnit* unit)
{
    for (size_t i = mSubGroups.size(); i-- > 0;) {
        VHCPAttackSubGroup* const subGroup = mSubGroups[i];
        if (!subGroup->RemoveUnit(unit))
            continue;
        // An emptied subgroup is only queued for removal, so mSubGroups keeps its shape for
        // whoever is walking it. Until Tick carries out the order, the subgroup stays in the list
        // with no units.
        if (subGroup->mUnits.empty()) {
            VHCPAGOrder order;
            order.mKind = kVHCPOrderRemove;
            order.SetSubGroup(subGroup);
            order.mIsActive = true;
            PostOrder(order);
        }
        return true;
    }
    return false;
}

bool VHCPAttackGroup::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    for (size_t i = mSubGroups.size(); i-- > 0;) {
        if (mSubGroups[i]->ReplaceUnit(oldUnit, newUnit))
            return true;
    }
    return false;
}

void VHCPAttackGroup::SplitSubGroup(VHCPAttackSubGroup* subGroup)
{
    if (subGroup == nullptr)
        return;
    // One unit or none cannot be divided, so the subgroup stays whole and its task is marked
    // invalid instead.
    if (subGroup->mUnits.size() < 2) {
        subGroup->mTask.mIsValid = false;
        return;
    }
    std::vector<VHComplexUnit*> units;
    subGroup->PickSplitUnits(units);
    if (units.empty())
        return;
    // The first picked unit alone decides the new subgroup's kind.
    VHCPAttackSubGroup* const other =
        VHCPCreateSubGroup(this, GetSubGroupKind(units.front()->mUnitClass));
    if (other == nullptr)
        return;
    subGroup->SplitInto(other, units);
    // The new subgroup is not in mSubGroups yet, so RemoveSubGroup would not find it. Its orders
    // are made inactive, it is shut down and its reference is given up here by hand, in the order
    // RemoveSubGroup uses.
    if (other->mUnits.empty()) {
        DropOrdersOf(other);
        other->Shutdown();
        other->Dereference();
        return;
    }
    // The list takes over the reference that came with creation, so no further one is added.
    mSubGroups.push_back(other);
}

bool VHCPAttackGroup::MergeSubGroups(VHCPAttackSubGroup* into, VHCPAttackSubGroup* from)
{
    if (into == nullptr || from == nullptr || into == from || into->mKind != from->mKind)
        return false;
    // The units are copied out first, so the walk over the members of `from` is finished before
    // AddUnit and ReleaseUnits change any membership.
    std::vector<VHComplexUnit*> units;
    for (const VHCPAttackSubGroupUnit* const member : from->mUnits) {
        if (member->mUnit != nullptr)
            units.push_back(member->mUnit);
    }
    for (VHComplexUnit* const unit : units)
        into->AddUnit(unit);
    from->ReleaseUnits();
    return true;
}

VHCPAttackSubGroup* VHCPAttackGroup::FindHolder(const VHComplexUnit* unit) const
{
    for (size_t i = mSubGroups.size(); i-- > 0;) {
        if (mSubGroups[i]->HasUnit(unit))
            return mSubGroups[i];
    }
    return nullptr;
}

size_t VHCPAttackGroup::ListUnit(const VHComplexUnit* unit,
                                 std::vector<VHCPAttackSubGroup*>& list) const
{
    for (VHCPAttackSubGroup* const subGroup : mSubGroups)
        subGroup->ListIfHasUnit(unit, list);
    // This is the size of the whole list, so entries the caller had in it beforehand are counted
    // too.
    return list.size();
}

bool VHCPAttackGroup::KeepsUnit(const VHComplexUnit* unit) const
{
    return mContinent != 0 && FindHolder(unit) != nullptr;
}

void VHCPAttackGroup::CollectUnits(std::vector<VHComplexUnit*>& units) const
{
    for (const VHCPAttackSubGroup* const subGroup : mSubGroups) {
        if (subGroup->mMode != 2)
            subGroup->CollectUnits(units);
    }
}

void VHCPAttackGroup::Tick(unsigned long now)
{
    // A subgroup's update posts orders rather than changing the list, but the walk stays within
    // the list should one shrink it.
    for (size_t i = mSubGroups.size(); i-- > 0;) {
        if (i < mSubGroups.size() && mSubGroups[i]->mNextUpdateTime <= now)
            mSubGroups[i]->Update(now);
    }
    while (!mOrders.empty()) {
        // The order leaves the queue first: carrying it out may queue more or mark queued ones.
        VHCPAGOrder order = mOrders.front();
        mOrders.pop_front();
        // RemoveSubGroup makes the queued orders naming its subgroup inactive, and this test then
        // discards them. If two remove orders wait for one subgroup, the first drops it and the
        // second is skipped, never reaching the old pointer.
        if (order.mIsActive)
            ExecuteOrder(order, now);
    }
}

void VHCPAttackGroup::Update()
{
    for (size_t i = mSubGroups.size(); i-- > 0;)
        mSubGroups[i]->RefreshTaskLocation();
    if (mContinent == 0)
        return;
    // The map runs in ascending continent id and a later entry must have strictly more units to
    // win, so 5 units on continent 3 and 5 on continent 7 give 3.
    std::map<uint16_t, int64_t> tally;
    for (const VHCPAttackSubGroup* const subGroup : mSubGroups) {
        const uint16_t continent = subGroup->GetMainContinent();
        if (continent != 0)
            tally[continent] += static_cast<int64_t>(subGroup->mUnits.size());
    }
    uint16_t best = 0;
    int64_t most = 0;
    for (const auto& [continent, units] : tally) {
        if (best == 0 || units > most) {
            best = continent;
            most = units;
        }
    }
    // With an empty tally the group's continent becomes 0. KeepsUnit then answers false, and later
    // calls stop at the check above.
    mContinent = best;
}

void VHCPAttackGroup::TargetPlayerNotice(const VHPlayer* player, bool drop)
{
    if (player != mTask.mPlayer)
        return;
    if (!drop) {
        for (VHCPAttackSubGroup* const subGroup : mSubGroups)
            subGroup->SetOutOfFight(true);
        return;
    }
    std::vector<VHCPAttackSubGroup*> subGroups;
    // Emptying the member list first means that anything reaching back into the group during the
    // teardown finds no subgroups. The local list now carries the references, each given up by the
    // Dereference below.
    subGroups.swap(mSubGroups);
    for (VHCPAttackSubGroup* const subGroup : subGroups) {
        subGroup->ReturnToRallyPoint();
        DropOrdersOf(subGroup);
        subGroup->Disband();
        subGroup->Shutdown();
        subGroup->Dereference();
    }
    mIsSpent = true;
}

bool VHCPAttackGroup::ExecuteOrder(VHCPAGOrder& order, unsigned long now)
{
    VHCPAttackSubGroup* const subGroup = order.mSubGroup;
    if (subGroup == nullptr)
        return true;
    // Removing a subgroup, directly or through CheckUnit, gives up the group's reference, so
    // subGroup must not be used after the switch. Kinds not listed do nothing and still return
    // true.
    switch (order.mKind) {
    case kVHCPOrderRemove: RemoveSubGroup(subGroup); break;
    case kVHCPOrderSplit: SplitSubGroup(subGroup); break;
    case kVHCPOrderMerge: MergeSubGroups(subGroup, order.mOtherSubGroup); break;
    case kVHCPOrderRally: subGroup->SetState(kRallyState, now); break;
    case kVHCPOrderState1004: subGroup->SetState(kState1004, now); break;
    case kVHCPOrderSetState: subGroup->SetState(static_cast<int64_t>(order.mState), now); break;
    case kVHCPOrderRemoveUnit: CheckUnit(order); break;
    case kVHCPOrderAssignTask: AssignTask(subGroup); break;
    default: break;
    }
    return true;
}

VHComplexUnit* VHCPAttackGroup::CheckUnit(VHCPAGOrder& order)
{
    VHComplexUnit* const unit = VHCPComplexUnitByID(order.mUnitID);
    VHCPAttackSubGroup* const subGroup = order.mSubGroup;
    if (unit == nullptr || subGroup == nullptr)
        return unit;
    subGroup->RemoveUnit(unit);
    // The subgroup is dropped at once here, not through the queue as in RemoveUnit: orders run
    // after Tick has finished walking the subgroups. If it was the last one, the group becomes
    // spent.
    if (subGroup->mUnits.empty())
        RemoveSubGroup(subGroup);
    return unit;
}

long VHCPAttackGroupUnitIDs(const VHCPAttackGroup& group, std::string& out)
{
    long count = 0;
    const auto note = [&](uint64_t id) {
        // A space, up to 16 hex digits of a 64-bit long and the terminator need 18 bytes, so the
        // buffer cannot truncate. An id of 0x1a2b is written as " 00001a2b".
        char text[24];
        std::snprintf(text, sizeof text, " %08lx", static_cast<unsigned long>(id));
        out += text;
        ++count;
    };
    for (const VHCPAttackSubGroup* const subGroup : group.mSubGroups) {
        for (const VHCPAttackSubGroupUnit* const member : subGroup->mUnits) {
            if (member->mUnit != nullptr)
                note(member->mUnit->mUnitID);
        }
        if (subGroup->mRequest == nullptr)
            continue;
        // A filled slot gives its unit's id, and an unfilled one counts only when it asks for a
        // particular unit. Duplicates are not filtered out, so a unit that is both a member and in
        // a slot appears twice.
        for (const VHCPPersonnelRequest::Unit& slot : subGroup->mRequest->mUnits) {
            if (slot.mUnit != nullptr)
                note(slot.mUnit->mUnitID);
            else if (slot.WantsParticular())
                note(slot.mUnitID);
        }
    }
    return count;
}
