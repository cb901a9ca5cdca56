/*
 * Carries the game's requests to the installed VHPhysics, and to the patrol groups and air traffic
 * controls that work beside it. The plain queries forward to the simulation by reference, so the
 * host must not outlive it; VHInstallPhysics replaces the two together. Patrol group calls accept
 * null and answer with a neutral value or an error. Air traffic calls first find the control by
 * owning player and kind, 1 or 2, and the choice to create a missing one or do without it is made
 * call by call.
 */
#include "VHPhysicsSimulationHost.h"

#include <memory>

#include "VHAirTrafficControl.h"
#include "VHComplexUnit.h"
#include "VHFormation.h"
#include "VHPPatrolGroup.h"
#include "VHPhysics.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "UString.h"

namespace {

// Owns the host; VHSetSimulationHost is given only the bare pointer, so that pointer has to be
// withdrawn before this is reset.
std::unique_ptr<VHPhysicsSimulationHost> gInstalledHost;

} // namespace

unsigned long VHPhysicsSimulationHost::GetGameTime()
{
    return mPhysics.mGameTime;
}

// A negative length reads as 0, because the cast to unsigned would turn it into a huge one.
unsigned long VHPhysicsSimulationHost::GetTickLength()
{
    return mPhysics.mGameMsPerTickRounded < 0
               ? 0ul
               : static_cast<unsigned long>(mPhysics.mGameMsPerTickRounded);
}

long VHPhysicsSimulationHost::GetRandom(long low, long high)
{
    return mPhysics.GetRandom(low, high);
}

float VHPhysicsSimulationHost::GetRandom(float low, float high)
{
    return mPhysics.GetRandom(low, high);
}

double VHPhysicsSimulationHost::GetRandom()
{
    return mPhysics.GetRandom();
}

URandom& VHPhysicsSimulationHost::GetGenerator()
{
    return mPhysics.GetGenerator();
}

// Returns the value stored in the simulation, so asking several times neither advances the
// generator nor changes the answer.
long VHPhysicsSimulationHost::GetTickRandomBit()
{
    return mPhysics.mTickRandom;
}

long VHPhysicsSimulationHost::GetUnitSwapKind(VHComplexUnit* unit)
{
    return mPhysics.GetUnitSwapKind(unit);
}

void VHPhysicsSimulationHost::QueueUnitSwap(VHComplexUnit* oldUnit, VHComplexUnit* newUnit)
{
    mPhysics.QueueUnitSwap(oldUnit, newUnit);
}

// Sets the speed to the value it already has, which makes SetSpeed do its work again.
void VHPhysicsSimulationHost::UpdateTiming()
{
    mPhysics.SetSpeed(mPhysics.GetSecondsPerTick());
}

// Both values live outside the simulation object, so they carry over from one game to the next
// until this call.
void VHPhysicsSimulationHost::ResetGameCounters()
{
    gCollisionDetectionUnit = 2000;
    VHPPatrolGroup::ResetIDs();
}

void VHPhysicsSimulationHost::GameStarted()
{
    mPhysics.mCivBuilderCheck = true;
    // The autosave clock counts up to the interval, so clearing it gives a new game a full
    // interval before its first autosave.
    mPhysics.mAutoSaveClock = 0;
}

void VHPhysicsSimulationHost::RequestSaveGame(const UWideString& name)
{
    // The text is copied into the std::string parameter before the temporary UString ends. Unlike
    // an autosave, this request passes false for trim and does not record the name in the
    // preferences.
    mPhysics.SendSaveRequest(UString(name).GetText(), false);
}

unsigned long VHPhysicsSimulationHost::GetTickCount()
{
    return mPhysics.mTicksExecuted;
}

// The new group is handed over with its initial reference, which the caller gives back through
// ReleasePatrolGroup.
VHPPatrolGroup* VHPhysicsSimulationHost::CreatePatrolGroup(bool town)
{
    VHPPatrolGroup* const group = new VHPPatrolGroup();
    group->mTown = town;
    return group;
}

void VHPhysicsSimulationHost::AddPatrolGroupReference(VHPPatrolGroup* group)
{
    if (group != nullptr)
        group->Reference();
}

void VHPhysicsSimulationHost::ReleasePatrolGroup(VHPPatrolGroup* group)
{
    if (group != nullptr)
        group->Dereference();
}

void VHPhysicsSimulationHost::SetPatrolPoints(VHPPatrolGroup* group,
                                              const std::vector<U2DPoint<long>>& points,
                                              long playerNumber)
{
    // A negative player number is ignored, as it would become a huge unsigned one in the cast.
    if (group != nullptr && playerNumber >= 0)
        group->SetPatrolPoints(points, static_cast<unsigned long>(playerNumber));
}

bool VHPhysicsSimulationHost::PatrolGroupHasTown(VHPPatrolGroup* group)
{
    return group != nullptr && group->mTown;
}

ESResult VHPhysicsSimulationHost::SavePatrolGroup(VHPPatrolGroup* group, unsigned long major,
                                                  unsigned long minor, FSFile& file)
{
    // Saving needs a group, so null is an error here, whereas RepairPatrolGroup accepts it.
    return group != nullptr ? group->Save(major, minor, file) : keseBadData;
}

// The out parameter holds either a fully loaded group, whose reference the caller then owns, or
// null.
ESResult VHPhysicsSimulationHost::LoadPatrolGroup(unsigned long major, unsigned long minor,
                                                  FSFile& file, VHPPatrolGroup*& group)
{
    group = new VHPPatrolGroup();
    const ESResult result = group->Load(major, minor, file);
    if (result != keseOK) {
        // Gives up the reference the group was created with, so a failed load leaves nothing
        // behind.
        group->Dereference();
        group = nullptr;
    }
    return result;
}

ESResult VHPhysicsSimulationHost::RepairPatrolGroup(VHPPatrolGroup* group, unsigned long major,
                                                    unsigned long minor)
{
    // No group means no pointers to repair, which counts as success.
    return group != nullptr ? group->RepairPointers(major, minor) : keseOK;
}

VHFormation* VHPhysicsSimulationHost::CreateFormation(long type)
{
    return VHFormation::Create(type);
}

namespace {

// Gives 0, which is neither of the two kinds, for a missing unit or one without a class.
long TrafficKindOf(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr
               ? static_cast<long>(unit->mUnitClass->mAirTrafficType)
               : 0;
}

// The control of the unit's owner for a kind (made on first use with `create`).
VHAirTrafficControl* ControlOf(const VHComplexUnit* unit, long kind, bool create)
{
    return unit != nullptr ? VHGetAirTrafficControl(unit->mPlayer, kind, create) : nullptr;
}

} // namespace

// Makes the control if the owner has none yet, as AddCargoWeight does, so both calls reach the
// same object whichever comes first.
void VHPhysicsSimulationHost::RemoveCargoWeight(VHComplexUnit* airplane, long slot)
{
    if (VHAirTrafficControl* const control = ControlOf(airplane, slot, true))
        control->RemoveCargoWeight(airplane);
}

// Without a control no airport was ever added, so there is nothing to remove and none is created.
void VHPhysicsSimulationHost::RemoveAirport(VHComplexUnit* airport, long slot)
{
    if (VHAirTrafficControl* const control = ControlOf(airport, slot, false))
        control->RemoveAirport(airport);
}

// The kind comes from the airport's own class here, not from the caller.
void VHPhysicsSimulationHost::ClearAirportQueue(VHComplexUnit* airport, long queue)
{
    if (VHAirTrafficControl* const control = ControlOf(airport, TrafficKindOf(airport), false))
        control->ClearAirportQueue(airport, queue);
}

bool VHPhysicsSimulationHost::HasAirTrafficRoom(VHPlayer* player, long trafficType, long size)
{
    const VHAirTrafficControl* const control = VHGetAirTrafficControl(player, trafficType, false);
    // A player without a control has room for nothing: a size of 0 fits, a size of 1 does not.
    return control != nullptr ? control->HasRoom(size) : size <= 0;
}

// The index counts from 0 and the kind from 1, so index 0 is kind 1 and index 1 is kind 2.
ESResult VHPhysicsSimulationHost::SaveAirTrafficControl(const VHPlayer* player, long index,
                                                        unsigned long major, unsigned long minor,
                                                        FSFile& file)
{
    if (player == nullptr || index < 0 || index > 1)
        return keseBadData;
    // A control not made yet is saved as an empty one.
    const VHAirTrafficControl* const made = player->mAirTrafficControls[index];
    // Writing an empty control keeps a record in the file for each index, so LoadAirTrafficControl
    // has one to read whether or not the player ever used that kind.
    const VHAirTrafficControl empty(nullptr, index + 1);
    return (made != nullptr ? *made : empty).Save(major, minor, file);
}

ESResult VHPhysicsSimulationHost::LoadAirTrafficControl(VHPlayer* player, long index,
                                                        unsigned long major, unsigned long minor,
                                                        FSFile& file)
{
    // Creates the control if needed, so that the saved record has an object to load into. If none
    // can be had, the call fails before anything is read from the file.
    VHAirTrafficControl* const control = VHGetAirTrafficControl(player, index + 1, true);
    return control != nullptr ? control->Load(major, minor, file) : keseBadData;
}

// A kind without a control counts as repaired. The first failure ends the loop, so an error in
// kind 1 leaves kind 2 untouched.
ESResult VHPhysicsSimulationHost::RepairAirTrafficControls(VHPlayer* player, unsigned long major,
                                                           unsigned long minor)
{
    for (long kind = 1; kind <= 2; ++kind) {
        VHAirTrafficControl* const control = VHGetAirTrafficControl(player, kind, false);
        const ESResult result = control != nullptr ? control->RepairPointers(major, minor) : keseOK;
        if (result != keseOK)
            return result;
    }
    return keseOK;
}

// An owner's first airport of a kind brings its control into being; the lookups that do not create
// one depend on this having run.
void VHPhysicsSimulationHost::AddAirport(VHComplexUnit* airport, long slot)
{
    if (VHAirTrafficControl* const control = ControlOf(airport, slot, true))
        control->AddAirport(airport);
}

void VHPhysicsSimulationHost::QueueTakeoffRequest(VHComplexUnit* airport, VHComplexUnit* aircraft,
                                                  long trafficType)
{
    // The control is that of the airport's owner, for the kind the caller names, and the request
    // goes in as kind 0. Its result is dropped, so the caller does not learn of a refusal.
    if (VHAirTrafficControl* const control = ControlOf(airport, trafficType, false))
        control->QueueRequest(airport, aircraft, 0);
}

void VHPhysicsSimulationHost::RemovePlane(VHComplexUnit* airport, VHComplexUnit* aircraft,
                                          long trafficType)
{
    if (VHAirTrafficControl* const control = ControlOf(airport, trafficType, false))
        control->RemovePlane(airport, aircraft);
}

// Asks about the airport's queue as a whole, not about one aircraft.
bool VHPhysicsSimulationHost::HasTakeoffRequest(VHComplexUnit* airport, long trafficType)
{
    const VHAirTrafficControl* const control = ControlOf(airport, trafficType, false);
    return control != nullptr && control->GetQueueLength(airport) > 0;
}

void VHPhysicsSimulationHost::RemoveFromTakeoffQueues(VHComplexUnit* aircraft, long trafficType)
{
    if (VHAirTrafficControl* const control = ControlOf(aircraft, trafficType, false))
        control->RemoveFromTakeoffQueues(aircraft);
}

void VHPhysicsSimulationHost::AddCargoWeight(VHComplexUnit* airplane, long slot)
{
    if (VHAirTrafficControl* const control = ControlOf(airplane, slot, true))
        control->AddCargoWeight(airplane);
}

// Does not look for the object itself: controls are made on demand, so for a player the answer
// depends only on the kind being 1 or 2.
bool VHPhysicsSimulationHost::HasAirTrafficControl(VHPlayer* player, long slot)
{
    return player != nullptr && (slot == 1 || slot == 2);
}

void VHPhysicsSimulationHost::GetAirports(VHPlayer* player, long slot,
                                          std::vector<VHComplexUnit*>& airports)
{
    // Cleared before the lookup, so a player without a control yields an empty list and not the
    // caller's old contents.
    airports.clear();
    if (const VHAirTrafficControl* const control = VHGetAirTrafficControl(player, slot, false))
        control->GetAirports(airports);
}

// Searches through the control of the plane's owner for the plane's own kind; null also stands for
// an owner who has no such control.
VHComplexUnit* VHPhysicsSimulationHost::FindNearestAirport(VHComplexUnit* plane)
{
    VHAirTrafficControl* const control = ControlOf(plane, TrafficKindOf(plane), false);
    return control != nullptr ? control->FindNearestAirport(plane) : nullptr;
}

// Picks the control by the plane's owner and class, unlike QueueTakeoffRequest, which goes by the
// airport's owner. Having no control is reported as keseNotFound.
ESResult VHPhysicsSimulationHost::QueueRequest(VHComplexUnit* airport, VHComplexUnit* plane,
                                               long kind)
{
    VHAirTrafficControl* const control = ControlOf(plane, TrafficKindOf(plane), false);
    return control != nullptr ? control->QueueRequest(airport, plane, kind) : keseNotFound;
}

// Ends in the same RemovePlane as the method of that name, but finds the control through the
// plane, not through the airport and a given kind.
void VHPhysicsSimulationHost::RemoveFromAirportQueues(VHComplexUnit* airport, VHComplexUnit* plane)
{
    if (VHAirTrafficControl* const control = ControlOf(plane, TrafficKindOf(plane), false))
        control->RemovePlane(airport, plane);
}

// Gives -1 when the plane's owner has no control, since 0 could be read as a real position.
long VHPhysicsSimulationHost::GetQueuePosition(VHComplexUnit* plane, bool landing)
{
    const VHAirTrafficControl* const control = ControlOf(plane, TrafficKindOf(plane), false);
    return control != nullptr ? control->GetQueuePosition(plane, landing) : -1;
}

// Updates only the controls that exist; a player who never used a kind gets none made by the
// update.
void VHPhysicsSimulationHost::UpdateAirTrafficControls(VHPlayer* player)
{
    for (long kind = 1; kind <= 2; ++kind) {
        if (VHAirTrafficControl* const control = VHGetAirTrafficControl(player, kind, false))
            control->Update();
    }
}

// Makes physics the current simulation, or uninstalls the current one when given null. Because the
// host keeps a reference to the simulation, the old one must still exist until this call has
// replaced it.
void VHInstallPhysics(VHPhysics* physics)
{
    // The order matters: the global pointer is cleared first, then the old host is destroyed, so
    // the pointer never refers to a dead host. The new host is published only after gPhysics and
    // the message queue point at its simulation.
    VHSetSimulationHost(nullptr);
    gInstalledHost.reset();
    gPhysics = physics;
    // The communications object hands its turns to the installed simulation.
    gServerMessageQueue = physics;
    if (physics != nullptr) {
        gInstalledHost = std::make_unique<VHPhysicsSimulationHost>(*physics);
        VHSetSimulationHost(gInstalledHost.get());
    }
}

// On false, for no group or an empty route, the point is left unchanged.
bool VHPhysicsSimulationHost::GetLastPatrolPoint(VHPPatrolGroup* group, GE3DPoint& point)
{
    VHComplexUnit* const last = group != nullptr ? group->GetLast() : nullptr;
    if (last == nullptr)
        return false;
    last->GetPosition(point);
    return true;
}

// A null point is passed on to the route, whereas GetPreviousPatrolPoint answers null for it.
VHComplexUnit* VHPhysicsSimulationHost::GetNextPatrolPoint(VHPPatrolGroup* group,
                                                           VHComplexUnit* point)
{
    return group != nullptr ? group->GetNext(point) : nullptr;
}

VHComplexUnit* VHPhysicsSimulationHost::GetPreviousPatrolPoint(VHPPatrolGroup* group,
                                                               VHComplexUnit* point)
{
    // No point has no point before it (the route's own answer is its first point).
    return group != nullptr && point != nullptr ? group->GetPrevious(point) : nullptr;
}

VHComplexUnit* VHPhysicsSimulationHost::GetNearestPatrolPoint(VHPPatrolGroup* group, long x, long y)
{
    return group != nullptr ? group->GetNearest(x, y) : nullptr;
}

// Fills the caller's vector with a copy of the route, so later changes to the group do not show in
// it. The pointers are plain ones and no references are taken on the units.
void VHPhysicsSimulationHost::GetPatrolPoints(VHPPatrolGroup* group,
                                              std::vector<VHComplexUnit*>& points)
{
    points.clear();
    if (group != nullptr)
        points = group->mPoints;
}

// -1 stands for no group.
int64_t VHPhysicsSimulationHost::GetPatrolGroupID(VHPPatrolGroup* group)
{
    return group != nullptr ? group->mID : -1;
}
