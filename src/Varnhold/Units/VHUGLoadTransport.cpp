/*
 * Brings the listed units aboard a transport as cargo. The container's class, when it is a
 * VHUCTransport, decides who may board and finds the meeting tiles, while the container itself
 * keeps the cargo and the free space. LoadUnit puts one unit aboard and may end the goal by doing
 * so. Loaded units are recognised by being in the cargo.
 */
#include "VHUGLoadTransport.h"

#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHUCTransport.h"
#include "VHUGBuildRepair.h"
#include "VHUnitClass.h"

const char* const VHUGLoadTransport::sData = "VHUGLoadTransport-Data";

namespace {

// The sound of a unit boarding.
constexpr unsigned long kBoardingSound = 387;

// Gives null for a missing container, a missing class or a class of another type, as dynamic_cast
// passes null through. Callers must test the result.
VHUCTransport* TransportClassOf(const VHComplexUnit* container)
{
    return container != nullptr ? dynamic_cast<VHUCTransport*>(container->mUnitClass) : nullptr;
}

} // namespace

VHUGLoadTransport::VHUGLoadTransport(VHComplexUnit* container,
                                     const std::vector<VHComplexUnit*>& units,
                                     const U2DPoint<long>& containerRendezvous,
                                     const U2DPoint<long>& unitRendezvous,
                                     float minLoadingDistanceSquared, bool playerInitiated)
    : VHUGLoadContainer(kVHGoalLoadTransport, container, units, containerRendezvous, unitRendezvous,
                        minLoadingDistanceSquared, playerInitiated)
{}

VHUGLoadTransport::VHUGLoadTransport(VHComplexUnit* container, std::vector<VHComplexUnit*>& units,
                                     bool playerInitiated)
    : VHUGLoadContainer(kVHGoalLoadTransport, container, units, playerInitiated)
{
    // Only this constructor derives the meeting tiles and the distance. The longer one takes them
    // as given, which Clone relies on.
    ComputeRendezvous();
    ComputeLoadDistance();
}

VHUGLoadTransport::VHUGLoadTransport(bool playerInitiated)
    : VHUGLoadContainer(kVHGoalLoadTransport, playerInitiated)
{}

VHUnitGoal* VHUGLoadTransport::Clone()
{
    return new VHUGLoadTransport(mContainer, mLoadableUnits, mContainerRendezvous,
                                 mLoadableUnitRendezvous, mMinLoadingDistanceSquared,
                                 mPlayerInitiated);
}

void VHUGLoadTransport::GetDebugLine(UWideString& text)
{
    text += "Load Transport";
}

void VHUGLoadTransport::GetDebugText(UWideString& text)
{
    text += "Load Transport. Part of ";
    AppendContainerText(text);
}

ESResult VHUGLoadTransport::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    // This goal has no fields of its own, so the base record is all there is. A new field would
    // have to be added here and in Save in the same order.
    return LoadContainer(major, minor, file);
}

ESResult VHUGLoadTransport::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    return SaveContainer(major, minor, file);
}

bool VHUGLoadTransport::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    VHComplexUnit* const container = mContainer;
    switch (condition) {
    case kVHConditionGoalIsLoadContainer: return true;
    case kVHConditionContainerInRange: {
        VHUCTransport* const transport = TransportClassOf(container);
        // The container must be alive and of a transport class, and that class has the last word
        // through CanLoad.
        return unit != container && container != nullptr && container->mHitPoints > 0 &&
               IsLoadable(unit) && transport != nullptr && transport->CanLoad(container, unit);
    }
    case kVHConditionLoadableUnitLoaded:
        // A boarded unit lives on as cargo, so the cargo is asked rather than the unit's hit
        // points.
        return container != nullptr && container->mHitPoints > 0 && CanContain(unit);
    default: return VHUGLoadContainer::EvaluateCondition(unit, condition);
    }
}

int64_t VHUGLoadTransport::GetCapacity()
{
    return mContainer != nullptr && mContainer->mUnitClass != nullptr
               ? mContainer->mUnitClass->mTransportCapacity
               : 0;
}

int64_t VHUGLoadTransport::GetFreeCapacity()
{
    // The container keeps the free space itself, and the used space is derived from it: a capacity
    // of 10 with 3 free means 7 used.
    return mContainer != nullptr ? mContainer->mFreeCargoSpace : 0;
}

int64_t VHUGLoadTransport::GetUsedCapacity()
{
    return GetCapacity() - GetFreeCapacity();
}

int64_t VHUGLoadTransport::GetRemainingLoad()
{
    // Adds up transport sizes rather than heads: three units of size 1 and one of size 2 make 5. A
    // unit without a class adds nothing, but the list must not hold null.
    int64_t load = 0;
    for (const VHComplexUnit* const unit : mLoadableUnits)
        load += unit->mUnitClass != nullptr ? unit->mUnitClass->mTransportSize : 0;
    return load;
}

bool VHUGLoadTransport::CanContain(VHComplexUnit* unit)
{
    return mContainer != nullptr && mContainer->HasCargo(unit);
}

bool VHUGLoadTransport::LoadUnit(VHComplexUnit* unit)
{
    if (unit == nullptr || mContainer == nullptr || !HasUnit(unit))
        return false;
    // The transport's own loading goal may list the unit as well, so it is removed there before
    // boarding. The matching kind is what permits the cast.
    VHUnitGoal* const current = mContainer->mCurrentGoal;
    if (current != nullptr && current->GetKind() == GetKind())
        static_cast<VHUGLoadContainer*>(current)->RemoveUnit(unit);
    // Boarding may end the unit's goals, this one among them: nothing of the goal is read after.
    VHComplexUnit* const transport = mContainer;
    // Holds the transport until the sound is played and the result is known.
    transport->Reference();
    // Any result other than keseNoMore counts as boarded, and a refused unit is sent idle.
    const bool boarded = transport->LoadCargo(unit, false, false) != keseNoMore;
    if (boarded)
        PlayContainerSound(transport, kBoardingSound);
    else
        SendIdle(unit);
    transport->Release();
    return boarded;
}

void VHUGLoadTransport::ComputeRendezvous()
{
    // With a container that is not a transport, both meeting tiles keep their earlier values.
    if (VHUCTransport* const transport = TransportClassOf(mContainer))
        transport->FindRendezvousTiles(mLoadableUnits, mContainer, mContainerRendezvous,
                                       mLoadableUnitRendezvous);
}

void VHUGLoadTransport::ComputeLoadDistance()
{
    double distance = 0.0;
    // Only the first unit is measured, and it stands for the whole group.
    if (!mLoadableUnits.empty() && mLoadableUnits.front()->mUnitClass != nullptr)
        distance =
            static_cast<double>(mLoadableUnits.front()->mUnitClass->mInnerCollisionSphere) * 0.5;
    if (mContainer != nullptr && mContainer->mUnitClass != nullptr)
        distance += static_cast<double>(mContainer->mUnitClass->mLoadRange);
    // Half the unit's inner sphere is added to the transport's load range before squaring. A
    // sphere of 1.0 and a range of 2.0 give 2.5, so 6.25 goes into VHRoundUp.
    mMinLoadingDistanceSquared = static_cast<float>(VHRoundUp(distance * distance));
}
