/*
 * Keeps one order of an attack group together with counted references to up to two subgroups,
 * which all go through one exchange helper. A file holds the subgroups as IDs, since pointers mean
 * nothing in another run. Loading therefore has two steps: Load reads the IDs and leaves the order
 * without subgroups, then Restore turns them into references once the commander can find its
 * subgroups.
 */
#include "VHCPAGOrder.h"

#include "FSFile.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackSubGroup.h"
#include "VHRecordStream.h"

namespace {

void Exchange(VHCPAttackSubGroup*& field, VHCPAttackSubGroup* subGroup)
{
    if (field == subGroup)
        return;
    // The new subgroup gains its reference before the old one loses its own, so one kept alive
    // only through the old subgroup is not lost in between.
    if (subGroup != nullptr)
        subGroup->Reference();
    if (field != nullptr)
        field->Dereference();
    field = subGroup;
}

// 0 stands for no subgroup, and Restore reads it back that way.
uint32_t IDOf(const VHCPAttackSubGroup* subGroup)
{
    return subGroup != nullptr ? static_cast<uint32_t>(subGroup->mID) : 0;
}

} // namespace

VHCPAGOrder::VHCPAGOrder(const VHCPAGOrder& other)
    : mLocation(other.mLocation), mUnitID(other.mUnitID), mArgument(other.mArgument),
      mKind(other.mKind), mDetail(other.mDetail), mState(other.mState), mIsActive(other.mIsActive),
      mSavedSubGroup(other.mSavedSubGroup), mSavedOtherSubGroup(other.mSavedOtherSubGroup)
{
    // The setters take this copy's own references, which its destructor gives back. They look at
    // the old pointer first, so both members must start out null.
    SetSubGroup(other.mSubGroup);
    SetOtherSubGroup(other.mOtherSubGroup);
}

VHCPAGOrder& VHCPAGOrder::operator=(const VHCPAGOrder& other)
{
    if (this == &other)
        return *this;
    mLocation = other.mLocation;
    SetSubGroup(other.mSubGroup);
    SetOtherSubGroup(other.mOtherSubGroup);
    mUnitID = other.mUnitID;
    mArgument = other.mArgument;
    mKind = other.mKind;
    mDetail = other.mDetail;
    mState = other.mState;
    mIsActive = other.mIsActive;
    // The IDs are copied too, so an order copied between Load and Restore can still find its
    // subgroups.
    mSavedSubGroup = other.mSavedSubGroup;
    mSavedOtherSubGroup = other.mSavedOtherSubGroup;
    return *this;
}

VHCPAGOrder::~VHCPAGOrder()
{
    ReleaseSubGroup();
    ReleaseOtherSubGroup();
}

void VHCPAGOrder::SetSubGroup(VHCPAttackSubGroup* subGroup)
{
    Exchange(mSubGroup, subGroup);
}

void VHCPAGOrder::SetOtherSubGroup(VHCPAttackSubGroup* subGroup)
{
    Exchange(mOtherSubGroup, subGroup);
}

void VHCPAGOrder::ReleaseSubGroup()
{
    Exchange(mSubGroup, nullptr);
}

void VHCPAGOrder::ReleaseOtherSubGroup()
{
    Exchange(mOtherSubGroup, nullptr);
}

ESResult VHCPAGOrder::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = mLocation.Load(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordReader in(file);
    const uint32_t subGroup = in.U32();
    const uint32_t other = in.U32();
    const uint32_t unit = in.U32();
    const int32_t argument = in.I32();
    const int32_t kind = in.I32();
    const uint32_t state = in.U32();
    const bool active = in.Bool();
    const int32_t detail = in.I32();
    // The eight values wait in locals until all were read, so a record cut short among them leaves
    // the present references and IDs as they were.
    if (!in.Ok())
        return in.Result();
    ReleaseSubGroup();
    ReleaseOtherSubGroup();
    mSavedSubGroup = subGroup;
    mSavedOtherSubGroup = other;
    mUnitID = unit;
    mArgument = argument;
    mKind = kind;
    mState = state;
    mIsActive = active;
    mDetail = detail;
    return keseOK;
}

ESResult VHCPAGOrder::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    ESResult result = mLocation.Save(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    // The order and widths must match the reads in Load, with mDetail last, behind the active
    // flag.
    out.U32(IDOf(mSubGroup));
    out.U32(IDOf(mOtherSubGroup));
    out.U32(mUnitID);
    out.I32(mArgument);
    out.I32(mKind);
    out.U32(mState);
    out.Bool(mIsActive);
    out.I32(mDetail);
    return out.Result();
}

// Must follow Load once the commander has its subgroups. A saved ID of 7 becomes whatever
// GetSubGroup(7) returns; an ID of 0 or a null commander gives no subgroup.
long VHCPAGOrder::Restore(unsigned long, unsigned long, const VHCPAttackCommander* commander)
{
    const auto find = [commander](uint32_t id) -> VHCPAttackSubGroup* {
        return id != 0 && commander != nullptr ? commander->GetSubGroup(id) : nullptr;
    };
    SetSubGroup(find(mSavedSubGroup));
    SetOtherSubGroup(find(mSavedOtherSubGroup));
    // The IDs are used up here, so a second call without a new Load would find zeros and drop both
    // references.
    mSavedSubGroup = 0;
    mSavedOtherSubGroup = 0;
    return 0;
}
