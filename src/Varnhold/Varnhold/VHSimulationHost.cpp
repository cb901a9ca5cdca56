/*
 * Gives the simulation seam its neutral answers for the time when no simulation is installed.
 * Callers reach the current host through VHSimulation(), which falls back to gNullHost while the
 * atomic slot is empty. The base class's bodies serve a second purpose: a derived host inherits
 * them for whatever it does not override. They mostly ignore their arguments, and the failure
 * values they return are ones callers must already handle from a real host.
 */
#include "VHSimulationHost.h"

#include "VHPhysicsModel.h"

#include <atomic>

namespace {

// Exists to own a generator; its other answers are inherited from the base class.
class NullSimulationHost : public VHSimulationHost
{
public:
    URandom& GetGenerator() override { return mGenerator; }

    URandom mGenerator = kURandomStandard;
};

NullSimulationHost gNullHost;
// Null stands for the null host. The slot does not own what it points to.
std::atomic<VHSimulationHost*> gHost{nullptr};

} // namespace

VHSimulationHost::~VHSimulationHost() = default;

unsigned long VHSimulationHost::GetGameTime()
{
    return 0;
}

unsigned long VHSimulationHost::GetTickLength()
{
    return 0;
}

long VHSimulationHost::GetRandom(long low, long)
{
    // The upper bound is ignored: a draw from 3 to 9 gives 3, still within the range the caller
    // asked for. No generator state is used up.
    return low;
}

float VHSimulationHost::GetRandom(float low, float)
{
    return low;
}

double VHSimulationHost::GetRandom()
{
    return 0.0;
}

URandom& VHSimulationHost::GetGenerator()
{
    // Uses the null host's own generator, so a derived host without an override shares its
    // sequence with the null host.
    return gNullHost.mGenerator;
}

long VHSimulationHost::GetTickRandomBit()
{
    return 0;
}

long VHSimulationHost::GetUnitSwapKind(VHComplexUnit*)
{
    return 0;
}

VHPhysicsModel* VHSimulationHost::GetPhysicsModel(long index)
{
    // The range is checked before the table is read, so -1 or an index past the last slot gives
    // null. A valid index may give null too, when its slot is not filled.
    return index >= 0 && index < kVHPhysicsModelSlots ? gPhysicsModels[index] : nullptr;
}

bool VHSimulationHost::GetCalamityUnitSet(long, long&)
{
    // The output is left unwritten, so callers may read unitSet only after true.
    return false;
}

void VHSimulationHost::RemoveCargoWeight(VHComplexUnit*, long) {}
void VHSimulationHost::RemoveAirport(VHComplexUnit*, long) {}
void VHSimulationHost::AddAirport(VHComplexUnit*, long) {}
void VHSimulationHost::ClearAirportQueue(VHComplexUnit*, long) {}
void VHSimulationHost::QueueTakeoffRequest(VHComplexUnit*, VHComplexUnit*, long) {}
void VHSimulationHost::RemovePlane(VHComplexUnit*, VHComplexUnit*, long) {}
bool VHSimulationHost::HasTakeoffRequest(VHComplexUnit*, long)
{
    return false;
}
void VHSimulationHost::RemoveFromTakeoffQueues(VHComplexUnit*, long) {}
bool VHSimulationHost::GetVolcanoLocation(const GE3DPoint&, GE3DPoint&)
{
    return false;
}

VHPPatrolGroup* VHSimulationHost::CreatePatrolGroup(bool)
{
    // The reference calls below ignore their argument, so passing this null on to them does no
    // harm while the null host is in place.
    return nullptr;
}

void VHSimulationHost::AddPatrolGroupReference(VHPPatrolGroup*) {}
void VHSimulationHost::ReleasePatrolGroup(VHPPatrolGroup*) {}
void VHSimulationHost::SetPatrolPoints(VHPPatrolGroup*, const std::vector<U2DPoint<long>>&, long) {}

void VHSimulationHost::UpdateTiming() {}

void VHSimulationHost::DestroyAllCalamities() {}

void VHSimulationHost::ResetGameCounters() {}

void VHSimulationHost::GameStarted() {}

void VHSimulationHost::RequestSaveGame(const UWideString&) {}

unsigned long VHSimulationHost::GetTickCount()
{
    return 0;
}

bool VHSimulationHost::HasAirTrafficRoom(VHPlayer*, long, long)
{
    return false;
}

bool VHSimulationHost::PlaceInwardCircle(const GE3DPoint&, float, unsigned long,
                                         std::vector<VHFormationSpot>&)
{
    // Nothing is appended, and spots already in the vector stay.
    return false;
}

void VHSimulationHost::QueueUnitSwap(VHComplexUnit*, VHComplexUnit*) {}

bool VHSimulationHost::PatrolGroupHasTown(VHPPatrolGroup*)
{
    return false;
}

ESResult VHSimulationHost::SavePatrolGroup(VHPPatrolGroup*, unsigned long, unsigned long, FSFile&)
{
    // Reports success without writing a byte.
    return keseOK;
}

ESResult VHSimulationHost::LoadPatrolGroup(unsigned long, unsigned long, FSFile&,
                                           VHPPatrolGroup*& group)
{
    // Set to null before failing, so the caller is not left with a stale pointer. Unlike the
    // controllers' load below, this one must fail: success would promise a group that does not
    // exist.
    group = nullptr;
    return keseBadData;
}

ESResult VHSimulationHost::RepairPatrolGroup(VHPPatrolGroup*, unsigned long, unsigned long)
{
    return keseOK;
}

ESResult VHSimulationHost::SaveAirTrafficControl(const VHPlayer*, long, unsigned long,
                                                 unsigned long, FSFile&)
{
    return keseOK;
}

ESResult VHSimulationHost::LoadAirTrafficControl(VHPlayer*, long, unsigned long, unsigned long,
                                                 FSFile&)
{
    // Matches SaveAirTrafficControl, which writes nothing: reading nothing leaves the file
    // position right for whatever follows.
    return keseOK;
}

ESResult VHSimulationHost::RepairAirTrafficControls(VHPlayer*, unsigned long, unsigned long)
{
    return keseOK;
}

void VHSimulationHost::LoadCalamityMedia(VHPlayer*, long) {}

void VHSimulationHost::UnloadCalamityMedia(VHPlayer*, long) {}

void VHSimulationHost::AddCargoWeight(VHComplexUnit*, long) {}

bool VHSimulationHost::HasAirTrafficControl(VHPlayer*, long)
{
    return false;
}

void VHSimulationHost::GetAirports(VHPlayer*, long, std::vector<VHComplexUnit*>& airports)
{
    airports.clear();
}

VHComplexUnit* VHSimulationHost::FindNearestAirport(VHComplexUnit*)
{
    return nullptr;
}

ESResult VHSimulationHost::QueueRequest(VHComplexUnit*, VHComplexUnit*, long)
{
    // The same answer a real host gives for an airport that is not listed, so callers need no
    // separate case.
    return keseNotFound;
}

void VHSimulationHost::RemoveFromAirportQueues(VHComplexUnit*, VHComplexUnit*) {}

long VHSimulationHost::GetQueuePosition(VHComplexUnit*, bool)
{
    return -1;
}

void VHSimulationHost::UpdateAirTrafficControls(VHPlayer*) {}

VHSimulationHost& VHSimulation()
{
    // One load serves both the test and the dereference, so a change of host in between cannot
    // yield a null reference.
    VHSimulationHost* const host = gHost.load();
    return host != nullptr ? *host : gNullHost;
}

// The old host is neither deleted nor told. Whoever installed a host must replace it or pass null
// before destroying it, or VHSimulation() would hand out a dangling reference.
void VHSetSimulationHost(VHSimulationHost* host)
{
    gHost.store(host);
}

VHFormation* VHSimulationHost::CreateFormation(long)
{
    // Null even for the valid numbers 0 to 7, so callers must test the result.
    return nullptr;
}

bool VHSimulationHost::GetLastPatrolPoint(VHPPatrolGroup*, GE3DPoint&)
{
    return false;
}

VHComplexUnit* VHSimulationHost::GetNextPatrolPoint(VHPPatrolGroup*, VHComplexUnit*)
{
    // Also the answer at the end of a route that is no loop, so to a caller this looks like a
    // finished route.
    return nullptr;
}

VHComplexUnit* VHSimulationHost::GetPreviousPatrolPoint(VHPPatrolGroup*, VHComplexUnit*)
{
    return nullptr;
}

VHComplexUnit* VHSimulationHost::GetNearestPatrolPoint(VHPPatrolGroup*, long, long)
{
    return nullptr;
}

void VHSimulationHost::GetPatrolPoints(VHPPatrolGroup*, std::vector<VHComplexUnit*>&) {}

int64_t VHSimulationHost::GetPatrolGroupID(VHPPatrolGroup*)
{
    return -1;
}

bool VHSimulationHost::GetCalamityClass(long, VHCalamityClassInfo&)
{
    // The info keeps what the caller put in; a fresh one has target kind 0, which is none of the
    // three kinds.
    return false;
}

void VHSimulationHost::PlaceCalamity(long, VHUnit*, unsigned long, unsigned long) {}

long VHSimulationHost::CanCastCalamityAt(long, VHComplexUnit*, GE3DPoint&, unsigned long,
                                         unsigned long, bool, VHUnit*)
{
    // Must not be 0, which would mean that the cast is allowed. The point is left as it was.
    return 1;
}

long VHSimulationHost::CreateGlobalCalamity(long, uint32_t, long)
{
    // Zero means that no calamity was made, in line with the refusal from CanCastCalamityAt.
    return 0;
}

long VHSimulationHost::CreateLocationCalamity(long, uint32_t, long, long, long)
{
    return 0;
}

long VHSimulationHost::CreateUnitCalamity(long, uint32_t, uint32_t, long)
{
    return 0;
}

VHUnitGoal* VHSimulationHost::CreateCastCalamityGoal(VHComplexUnit*, VHUnit*, long, long, long,
                                                     bool)
{
    // No goal is made, so the caller has nothing to queue or release.
    return nullptr;
}
