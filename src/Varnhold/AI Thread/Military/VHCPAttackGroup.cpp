#include "VHCPAttackGroup.h"

#include "FSFile.h"
#include "VHCPASGFactories.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackSubGroup.h"
#include "VHCPCombatManager.h"
#include "VHRecordStream.h"

VHCPAttackGroup::VHCPAttackGroup(VHCPAttackCommander* commander) : mCommander(commander)
{
    if (VHCPCombatManager* const combat =
            commander != nullptr ? commander->mCombatManager : nullptr)
        mID = static_cast<int64_t>(combat->TakeGroupID());
}

VHCPAttackGroup::~VHCPAttackGroup()
{
    mOrders.clear();
    // Each subgroup lets go of its units, path and requests before the group drops it, which
    // breaks the references between the subgroup, its members and its formation.
    for (auto it = mSubGroups.rbegin(); it != mSubGroups.rend(); ++it) {
        (*it)->Shutdown();
        (*it)->Dereference();
    }
    mSubGroups.clear();
}

void VHCPAttackGroup::AddSubGroup(VHCPAttackSubGroup* subGroup)
{
    if (subGroup != nullptr)
        mSubGroups.push_back(subGroup);
}

VHCPAttackSubGroup* VHCPAttackGroup::GetSubGroup(uint64_t id) const
{
    for (VHCPAttackSubGroup* const subGroup : mSubGroups) {
        if (subGroup->mID == id)
            return subGroup;
    }
    return nullptr;
}

void VHCPAttackGroup::PostOrder(const VHCPAGOrder& order)
{
    mOrders.push_back(order);
}

void VHCPAttackGroup::RemoveSubGroup(VHCPAttackSubGroup* subGroup)
{
    DropOrdersOf(subGroup);
    for (auto it = mSubGroups.begin(); it != mSubGroups.end(); ++it) {
        if (*it != subGroup)
            continue;
        mSubGroups.erase(it);
        subGroup->Disband();
        subGroup->Shutdown();
        subGroup->Dereference();
        break;
    }
    if (mSubGroups.empty())
        mIsSpent = true;
}

void VHCPAttackGroup::DropOrdersOf(const VHCPAttackSubGroup* subGroup)
{
    for (VHCPAGOrder& order : mOrders) {
        if (order.mSubGroup == subGroup || order.mOtherSubGroup == subGroup)
            order.mIsActive = false;
    }
}

// ---- The saved form.

ESResult VHCPAttackGroup::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = mTask.Save(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    out.U32(mSubGroups.size());
    for (const VHCPAttackSubGroup* const subGroup : mSubGroups) {
        out.I32(subGroup->mKind);
        if (out.Ok())
            out.Take(subGroup->Save(major, minor, file));
    }
    out.U32(mOrders.size());
    for (const VHCPAGOrder& order : mOrders) {
        if (out.Ok())
            out.Take(order.Save(major, minor, file));
    }
    out.U32(static_cast<uint64_t>(mID));
    out.U16(mContinent);
    out.Bool(mIsSpent);
    return out.Result();
}

ESResult VHCPAttackGroup::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = mTask.Load(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordReader in(file);
    // Each subgroup holds at least its kind and two counts.
    const uint32_t subGroups = in.Count(3 * sizeof(int32_t));
    for (uint32_t i = 0; i < subGroups && in.Ok(); ++i) {
        const int32_t kind = in.I32();
        if (!in.Ok())
            break;
        VHCPAttackSubGroup* const subGroup = VHCPCreateSubGroup(this, kind);
        if (subGroup == nullptr)
            return keseBadData;
        mSubGroups.push_back(subGroup);
        in.Take(subGroup->Load(major, minor, file));
        // The record names its kind again; one that disagrees with the kind it was made by
        // would be saved under a kind that may have no factory.
        if (in.Ok() && subGroup->mKind != kind)
            in.Fail();
    }
    const uint32_t orders = in.Count(VHCPAGOrder::kSavedBytes);
    if (in.Ok()) {
        mOrders.resize(orders);
        for (VHCPAGOrder& order : mOrders) {
            if (in.Ok())
                in.Take(order.Load(major, minor, file));
        }
    }
    const uint32_t id = in.U32();
    mContinent = in.U16();
    mIsSpent = in.Bool();
    if (!in.Ok())
        return in.Result();
    mID = id;
    if (VHCPCombatManager* const combat =
            mCommander != nullptr ? mCommander->mCombatManager : nullptr)
        combat->NoteLoadedGroupID(id);
    return keseOK;
}

long VHCPAttackGroup::Restore(unsigned long major, unsigned long minor)
{
    long result = mTask.Restore(major, minor);
    for (VHCPAttackSubGroup* const subGroup : mSubGroups) {
        const long code = subGroup->Restore(major, minor);
        if (result == 0)
            result = code;
    }
    for (VHCPAGOrder& order : mOrders) {
        const long code = order.Restore(major, minor, mCommander);
        if (result == 0)
            result = code;
    }
    const bool noPlayer = mTask.mPlayer == nullptr;
    // An empty subgroup that a queued order names stays: in play its order removes it at the
    // group's next tick, and the loaded game does the same then, so that both games hold the
    // same groups until that tick (and the running state kept beside the records, which goes
    // only onto groups of the saved shape, still fits).
    const auto awaitsOrder = [this](const VHCPAttackSubGroup* subGroup) {
        for (const VHCPAGOrder& order : mOrders)
            if (order.mIsActive && order.mSubGroup == subGroup)
                return true;
        return false;
    };
    for (size_t i = 0; i < mSubGroups.size();) {
        VHCPAttackSubGroup* const subGroup = mSubGroups[i];
        if (noPlayer || (subGroup->mUnits.empty() && subGroup->mRequest == nullptr &&
                         !awaitsOrder(subGroup))) {
            RemoveSubGroup(subGroup);
            i = 0;
            continue;
        }
        ++i;
    }
    if (noPlayer)
        mContinent = 0;
    return result;
}
