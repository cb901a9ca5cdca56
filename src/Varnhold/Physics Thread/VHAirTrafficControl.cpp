/*
 * Decides which of a player's planes may land at or take off from which airport. QueueRequest puts
 * a plane into an airport's landing or take-off queue, and Update then goes over the airports,
 * grants clearance, lets finished planes leave their queues and dissolves airports that have been
 * destroyed. Each airport entry and each queue item holds a reference to its unit, so every
 * removal has to be matched by a Release. Room at one airport is worked out from its queues, while
 * two running weights cover all airports of the control together. Loading takes two steps: Load
 * keeps bare unit ids, and RepairPointers turns them into queues once the units can be found.
 */
#include "VHAirTrafficControl.h"

#include <algorithm>

#include "FSFile.h"
#include "USort.h"
#include "VHComplexUnit.h"
#include "VHDbTableFile.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// Any other request value puts the plane into the take-off queue.
constexpr long kLandingRequest = 1;
constexpr int64_t kActionIdle = 5000;
constexpr int64_t kActionBrake = 1014;
constexpr long kActionRequestLanding = 1021;
// A kind-1 plane has taken off above its airport by this part of its flying height; a plane of a
// lost airport's take-off queue below this part of it is lost with the airport.
constexpr float kTakeoffHeightPart = 0.05f;
constexpr float kLostHeightPart = 0.35f;
// A kind-2 aircraft has taken off beyond this squared distance from its airport.
constexpr double kTakeoffDistanceSquared = 6.0;
// The fixed part of a saved airport (its id and item count) and of an item (plane id, request).
constexpr uint64_t kSavedAirportBytes = 8;
constexpr uint64_t kSavedItemBytes = 8;

using IsLandingDoneFunction = bool (*)(VHATCAirport&, VHComplexUnit*);
// IsLandingDone fetches the function to call through this handle each time; the body below is the
// one registered for it.
VHModOverridable* const sIsLandingDone =
    gVHModOverridables.Add("VHAirTrafficControl::IsLandingDone", kVHOverridableSimulation,
                           &VHAirTrafficControl::IsLandingDoneBody);

// A plane without a class weighs nothing, so it fits wherever any room is asked for.
long Weight(const VHComplexUnit* plane)
{
    return plane->mUnitClass != nullptr ? static_cast<long>(plane->mUnitClass->mTransportSize) : 0;
}

long Capacity(const VHComplexUnit* airport)
{
    return airport->mUnitClass != nullptr
               ? static_cast<long>(airport->mUnitClass->mTransportCapacity)
               : 0;
}

bool IsDead(const VHComplexUnit* unit)
{
    return unit->mHitPoints <= 0;
}

float Height(const VHComplexUnit* unit)
{
    return unit->mPhysicalModel.mTransformation.GetPosition().z;
}

// With part 0.05 and a cruise altitude of 10 this gives 0.5. Without a class the height is 0, and
// so is the result.
double FlyingHeightPart(const VHComplexUnit* plane, float part)
{
    const float height = plane->mUnitClass != nullptr ? plane->mUnitClass->mCruiseAltitude : 0.0f;
    return static_cast<double>(part) * static_cast<double>(height);
}

bool IsKindOnePlane(const VHComplexUnit* plane)
{
    return plane->mUnitClass != nullptr && plane->mUnitClass->mAirTrafficType == 1;
}

bool IsAircraft(const VHComplexUnit* unit)
{
    return unit != nullptr && unit->mUnitClass != nullptr &&
           unit->mUnitClass->mCategory == kVHCategoryAirplane;
}

// Whether the plane's class is of the families an airport queue kind clears.
bool MatchesQueueKind(const VHComplexUnit* plane, long kind)
{
    // A plane without a class gets -1, which no listed family has, so only kind 0 matches it.
    const int64_t family = plane->mUnitClass != nullptr ? plane->mUnitClass->mFamily : -1;
    switch (kind) {
    case 0: return true;
    case 1: return family == 5 || family == 57;
    case 2: return family == 20;
    case 3: return family == 42;
    default: return false;
    }
}

// Removes every item of the plane from the queue, releasing each; whether any went.
bool RemoveFromQueue(std::deque<VHATCItem>& queue, const VHComplexUnit* plane)
{
    bool removed = false;
    for (size_t i = 0; i < queue.size();) {
        if (queue[i].mPlane != plane) {
            ++i;
            continue;
        }
        // The pointer is copied out because the item is gone after the erase. The index stays,
        // since the next item has moved into this place. The plane itself is only compared here,
        // not read, so the loop can go on after a release.
        VHComplexUnit* const gone = queue[i].mPlane;
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        gone->Release();
        removed = true;
    }
    return removed;
}

long PositionIn(const std::deque<VHATCItem>& queue, const VHComplexUnit* plane)
{
    for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].mPlane == plane)
            return static_cast<long>(i);
    }
    return -1;
}

VHComplexUnit* FindWorldUnit(uint32_t id)
{
    VHUnit* const unit = gWorld != nullptr ? dynamic_cast<VHUnit*>(gWorld->GetUnit(id)) : nullptr;
    VHComplexUnit* const acting = unit != nullptr ? unit->GetComplexUnit() : nullptr;
    // Only a unit that is its own complex unit is taken; one that answers with another object, or
    // with none, gives null, as does an unknown id.
    return acting == unit ? acting : nullptr;
}

uint32_t IDOf(const VHComplexUnit* unit)
{
    return static_cast<uint32_t>(unit->mUnitID);
}

// A read through the file's typed reads; a short read of the record is malformed data.
template <typename Value>
ESResult ReadValue(FSFile& file, Value& value)
{
    const ESResult result = file.Read(value);
    return result == keseOK ? keseOK : keseBadData;
}

// Whether `count` entries of at least `bytes` each fit the bytes left in the file (true when the
// file cannot tell).
bool CountFits(FSFile& file, uint64_t count, uint64_t bytes)
{
    uint64_t remaining = 0;
    // The counts come from 32-bit fields and an entry takes 8 bytes, so the product stays far
    // inside 64 bits.
    return !VHDbRemainingBytes(&file, remaining) || count * bytes <= remaining;
}

} // namespace

VHAirTrafficControl::VHAirTrafficControl(VHPlayer* player, long kind) : mPlayer(player), mKind(kind)
{}

VHAirTrafficControl::~VHAirTrafficControl()
{
    ReleaseAll();
}

void VHAirTrafficControl::ReleaseQueue(std::deque<VHATCItem>& queue)
{
    // The items are moved out first, so anything a release sets off meets an empty queue and not
    // one being walked.
    std::deque<VHATCItem> items;
    items.swap(queue);
    for (const VHATCItem& item : items)
        item.mPlane->Release();
}

// Gives back the references and drops ids not yet resolved, but leaves both weights as they are;
// Load sets them right after calling this.
void VHAirTrafficControl::ReleaseAll()
{
    std::vector<VHATCAirport> airports;
    airports.swap(mAirports);
    for (VHATCAirport& entry : airports) {
        ReleaseQueue(entry.mLanding);
        ReleaseQueue(entry.mTakeoff);
        entry.mAirport->Release();
    }
    mLoaded.clear();
}

// The result points into mAirports, so it is no longer valid once an airport is added or removed.
VHATCAirport* VHAirTrafficControl::FindEntry(const VHComplexUnit* airport)
{
    for (VHATCAirport& entry : mAirports) {
        if (entry.mAirport == airport)
            return &entry;
    }
    return nullptr;
}

const VHATCAirport* VHAirTrafficControl::FindEntry(const VHComplexUnit* airport) const
{
    for (const VHATCAirport& entry : mAirports) {
        if (entry.mAirport == airport)
            return &entry;
    }
    return nullptr;
}

void VHAirTrafficControl::AddAirport(VHComplexUnit* airport)
{
    // A repeated call changes nothing, so an airport's capacity enters the total once.
    if (airport == nullptr || FindEntry(airport) != nullptr)
        return;
    airport->Reference();
    VHATCAirport entry;
    entry.mAirport = airport;
    mAirports.push_back(std::move(entry));
    mMaxCargoWeight += static_cast<int32_t>(Capacity(airport));
}

// Goes the same way as a destroyed airport: planes in its queues are sent elsewhere or killed, not
// merely forgotten.
void VHAirTrafficControl::RemoveAirport(VHComplexUnit* airport)
{
    for (size_t i = 0; i < mAirports.size(); ++i) {
        if (mAirports[i].mAirport == airport) {
            LoseAirport(i);
            return;
        }
    }
}

void VHAirTrafficControl::AddCargoWeight(VHComplexUnit* plane)
{
    // The weight is read from the class at the time of the call, so it must be the same when
    // RemoveCargoWeight takes it off, or the total drifts.
    if (plane != nullptr)
        mUsedCargoWeight += static_cast<int32_t>(Weight(plane));
}

void VHAirTrafficControl::RemoveCargoWeight(VHComplexUnit* plane)
{
    if (plane != nullptr)
        mUsedCargoWeight -= static_cast<int32_t>(Weight(plane));
}

long VHAirTrafficControl::GetRoom(const VHATCAirport& entry) const
{
    // Free space as it will be once the queues are worked off. Landing planes not yet aboard
    // reserve their weight, and take-off planes still aboard give theirs back; the others are
    // already in the airport's own figure. Free 4, a landing plane of 2 outside and a departing
    // one of 1 aboard give 4 - 2 + 1 = 3. The result can be negative.
    long room = static_cast<long>(entry.mAirport->mFreeCargoSpace);
    for (const VHATCItem& item : entry.mLanding) {
        if (item.mPlane->mHolder != entry.mAirport)
            room -= Weight(item.mPlane);
    }
    for (const VHATCItem& item : entry.mTakeoff) {
        if (item.mPlane->mHolder == entry.mAirport)
            room += Weight(item.mPlane);
    }
    return room;
}

long VHAirTrafficControl::GetRoom(const VHComplexUnit* airport) const
{
    const VHATCAirport* const entry = FindEntry(airport);
    return entry != nullptr ? GetRoom(*entry) : 0;
}

bool VHAirTrafficControl::HasRoom(long weight) const
{
    // Compares totals over all airports, so a yes does not mean that one single airport can take
    // the weight.
    return static_cast<long>(mMaxCargoWeight) >= static_cast<long>(mUsedCargoWeight) + weight;
}

void VHAirTrafficControl::GetAirports(std::vector<VHComplexUnit*>& airports) const
{
    airports.clear();
    // The pointers are lent without a reference of their own; they hold only as long as the
    // entries do.
    for (const VHATCAirport& entry : mAirports)
        airports.push_back(entry.mAirport);
}

ESResult VHAirTrafficControl::QueueRequest(VHComplexUnit* airport, VHComplexUnit* plane,
                                           long request)
{
    if (airport == nullptr || plane == nullptr)
        return keseNotFound;
    // While the planes outweigh all airports together, landing and other non-zero requests are
    // turned down; request 0 still goes through.
    if (request != 0 && mUsedCargoWeight > mMaxCargoWeight)
        return keseNotFound;
    VHATCAirport* const entry = FindEntry(airport);
    if (entry == nullptr)
        return keseNotFound;
    // The new reference comes first, so that dropping the plane's old items cannot free it.
    plane->Reference();
    // The plane's old items go before the room is measured, so its own earlier reservation does
    // not count against it. A plane refused below is therefore in neither queue of this airport.
    // Queues of other airports are not touched.
    RemoveFromQueue(entry->mLanding, plane);
    RemoveFromQueue(entry->mTakeoff, plane);
    if (request == kLandingRequest) {
        // A plane that fills the room exactly is accepted: room 3 takes weight 3, while weight 4
        // gives -1 and is refused. The refusal returns the reference taken above; otherwise the
        // queue item keeps it.
        if (GetRoom(*entry) - Weight(plane) < 0) {
            plane->Release();
            return keseNoMore;
        }
        entry->mLanding.push_back({plane, request});
    } else {
        entry->mTakeoff.push_back({plane, request});
    }
    // A new request waits for Update to grant it, even if the plane held a clearance before.
    plane->mClearanceGranted = false;
    return keseOK;
}

void VHAirTrafficControl::RemovePlane(VHComplexUnit* airport, VHComplexUnit* plane)
{
    VHATCAirport* const entry = FindEntry(airport);
    if (entry == nullptr || plane == nullptr)
        return;
    // Leaves mClearanceGranted as it is, unlike RemoveFromTakeoffQueues.
    RemoveFromQueue(entry->mLanding, plane);
    RemoveFromQueue(entry->mTakeoff, plane);
}

bool VHAirTrafficControl::RemoveFromTakeoffQueues(VHComplexUnit* plane)
{
    if (plane == nullptr)
        return false;
    for (VHATCAirport& entry : mAirports) {
        if (PositionIn(entry.mTakeoff, plane) < 0)
            continue;
        // Cleared before the removal, because the release in there may drop the last reference to
        // the plane.
        plane->mClearanceGranted = false;
        RemoveFromQueue(entry.mTakeoff, plane);
        return true;
    }
    return false;
}

bool VHAirTrafficControl::ClearAirportQueue(VHComplexUnit* airport, long kind)
{
    VHATCAirport* const entry = FindEntry(airport);
    if (entry == nullptr)
        return false;
    bool removed = false;
    std::deque<VHATCItem>& queue = entry->mTakeoff;
    for (size_t i = 0; i < queue.size();) {
        VHComplexUnit* const plane = queue[i].mPlane;
        // Planes already busy with another action keep their place; only idle ones of the asked
        // kind are taken out.
        if (plane->GetActionID() != kActionIdle || !MatchesQueueKind(plane, kind)) {
            ++i;
            continue;
        }
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        plane->mClearanceGranted = false;
        // The airport's selection must not go on naming a plane that has left the queue.
        if (airport->mReleaseSelection == static_cast<int64_t>(plane->mUnitID))
            airport->mReleaseSelection = -1;
        // Comes last, since the plane's fields are still used above and this may be its last
        // reference.
        plane->Release();
        removed = true;
    }
    return removed;
}

unsigned long VHAirTrafficControl::GetQueueLength(const VHComplexUnit* airport) const
{
    const VHATCAirport* const entry = FindEntry(airport);
    // Counts waiting take-offs only; landings are not included, and an unknown airport gives 0.
    return entry != nullptr ? static_cast<unsigned long>(entry->mTakeoff.size()) : 0ul;
}

long VHAirTrafficControl::GetQueuePosition(const VHComplexUnit* plane, bool landing) const
{
    if (plane == nullptr || plane->mHomeBase == nullptr)
        return -1;
    // Looks only at the plane's home base, so a plane queued at another airport gives -1. Position
    // 0 is the front.
    const VHATCAirport* const entry = FindEntry(plane->mHomeBase);
    if (entry == nullptr)
        return -1;
    return PositionIn(landing ? entry->mLanding : entry->mTakeoff, plane);
}

void VHAirTrafficControl::GetCandidates(const VHComplexUnit* from,
                                        std::vector<VHATCCandidate>& candidates) const
{
    candidates.clear();
    for (size_t i = 0; i < mAirports.size(); ++i) {
        const VHATCAirport& entry = mAirports[i];
        // Matters when the search starts from an airport, which must not be offered as its own
        // alternative; a searching plane skips nothing here.
        if (entry.mAirport == from)
            continue;
        const long room = GetRoom(entry);
        if (room <= 0)
            continue;
        const float dx = static_cast<float>(entry.mAirport->mTileX - from->mTileX);
        const float dy = static_cast<float>(entry.mAirport->mTileY - from->mTileY);
        candidates.push_back({entry.mAirport, dx * dx + dy * dy, room, i});
    }
    USort(candidates.begin(), candidates.end(),
          [](const VHATCCandidate& a, const VHATCCandidate& b) {
              // Distances stay squared (3 and 4 tiles apart give 25), which is enough for
              // ordering. Equal distances fall back on the list position, so the order does not
              // depend on how the sort treats ties.
              if (a.mDistanceSquared != b.mDistanceSquared)
                  return a.mDistanceSquared < b.mDistanceSquared;
              return a.mIndex < b.mIndex;
          });
}

VHComplexUnit* VHAirTrafficControl::ChooseCandidate(const std::vector<VHATCCandidate>& candidates,
                                                    const VHComplexUnit* plane)
{
    const long weight = Weight(plane);
    // The candidates come sorted by distance, so the first one with enough room is the nearest.
    for (const VHATCCandidate& candidate : candidates) {
        if (candidate.mRoom >= weight)
            return candidate.mAirport;
    }
    return nullptr;
}

VHComplexUnit* VHAirTrafficControl::FindNearestAirport(VHComplexUnit* plane)
{
    // Uses the same overload test as QueueRequest, so no airport is offered where the landing
    // request would be refused for the total weight.
    if (plane == nullptr || mUsedCargoWeight > mMaxCargoWeight)
        return nullptr;
    std::vector<VHATCCandidate> candidates;
    GetCandidates(plane, candidates);
    return ChooseCandidate(candidates, plane);
}

bool VHAirTrafficControl::IsLandingDone(VHATCAirport& airport, VHComplexUnit* plane)
{
    return sIsLandingDone->Get<IsLandingDoneFunction>()(airport, plane);
}

bool VHAirTrafficControl::IsLandingDoneBody(VHATCAirport&, VHComplexUnit* plane)
{
    const int64_t action = plane->GetActionID();
    // A kind-1 plane is done only when it is back to idle. Any other plane is done unless it is
    // carrying out the brake action; having no action at all counts as done.
    if (IsKindOnePlane(plane))
        return action == kActionIdle;
    return plane->mAction == nullptr || action != kActionBrake;
}

void VHAirTrafficControl::UpdateLandings(size_t index)
{
    std::deque<VHATCItem>& queue = mAirports[index].mLanding;
    for (size_t i = 0; i < queue.size();) {
        VHComplexUnit* const plane = queue[i].mPlane;
        // At most one plane leaves in this way per pass; the return leaves the planes behind it
        // for the next Update.
        if (IsDead(plane) || IsLandingDone(mAirports[index], plane)) {
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
            plane->Release();
            return;
        }
        // Landing clearance goes to each plane the loop reaches, not just to the front one as with
        // take-offs.
        plane->mClearanceGranted = true;
        // For a plane still outside, GetRoom has already taken its weight off, so this asks
        // whether the others alone fit. With weight 2, a room of -2 lets it stay, while -3 means
        // the airport is over full without it.
        if (GetRoom(mAirports[index]) >= -Weight(plane)) {
            ++i;
            continue;
        }
        // Over full even without this plane: it goes to the nearest airport with room, and
        // leaves this queue once it is queued there.
        plane->Reference();
        std::vector<VHATCCandidate> candidates;
        GetCandidates(mAirports[index].mAirport, candidates);
        VHComplexUnit* const chosen = ChooseCandidate(candidates, plane);
        if (chosen == nullptr || QueueRequest(chosen, plane, kLandingRequest) != keseOK) {
            plane->Kill(true, false, false);
        } else {
            // QueueRequest cleared only the chosen airport's queues, so the old item here has to
            // go separately. The home base changes before the landing action starts, so that the
            // action begins with the new airport.
            RemoveFromQueue(mAirports[index].mLanding, plane);
            plane->SetHomeBase(chosen);
            plane->StartAction(kActionRequestLanding);
            if (plane->mUnitClass != nullptr)
                plane->mUnitClass->ActionChanged(plane);
        }
        // If the plane has left the queue, the next one has moved into place i and must not be
        // skipped. The size is tested first because the queue may have become shorter.
        const bool stayed = i < queue.size() && queue[i].mPlane == plane;
        plane->Release();
        if (stayed)
            ++i;
    }
}

void VHAirTrafficControl::UpdateTakeoffs(VHATCAirport& entry)
{
    std::deque<VHATCItem>& queue = entry.mTakeoff;
    while (!queue.empty()) {
        // Only the front plane gets clearance, and the ones behind wait until it is done. Once it
        // is, the loop goes straight on to the next plane in the same pass.
        VHComplexUnit* const plane = queue.front().mPlane;
        if (IsDead(plane)) {
            queue.pop_front();
            plane->Release();
            continue;
        }
        plane->mClearanceGranted = true;
        bool done = false;
        // A plane still inside a holder has not started, so neither measure of being away applies
        // yet.
        if (plane->mHolder == nullptr) {
            if (IsKindOnePlane(plane)) {
                // Measured from the airport's own height: with the airport at 1 and a cruise
                // altitude of 10, the plane must be above 1.5.
                done = static_cast<double>(Height(plane)) >
                       static_cast<double>(Height(entry.mAirport)) +
                           FlyingHeightPart(plane, kTakeoffHeightPart);
            } else {
                const GE3DPoint at = plane->mPhysicalModel.mTransformation.GetPosition();
                const GE3DPoint base = entry.mAirport->mPhysicalModel.mTransformation.GetPosition();
                const double dx = static_cast<double>(at.x) - static_cast<double>(base.x);
                const double dy = static_cast<double>(at.y) - static_cast<double>(base.y);
                // Only the ground distance counts: 3 and 0 apart gives 9 and is away, 2 and 1
                // gives 5 and is not.
                done = dx * dx + dy * dy > kTakeoffDistanceSquared;
            }
        }
        if (!done)
            return;
        queue.pop_front();
        plane->mClearanceGranted = false;
        plane->Release();
    }
}

void VHAirTrafficControl::DropDeadPlanes(VHATCAirport& entry)
{
    // Runs before the planes are sent away, so the dead ones are not given orders; those still
    // listed afterwards are released by ReleaseQueue.
    for (std::deque<VHATCItem>* const queue : {&entry.mLanding, &entry.mTakeoff}) {
        for (size_t i = 0; i < queue->size();) {
            VHComplexUnit* const plane = (*queue)[i].mPlane;
            if (!IsDead(plane)) {
                ++i;
                continue;
            }
            queue->erase(queue->begin() + static_cast<std::ptrdiff_t>(i));
            plane->Release();
        }
    }
}

void VHAirTrafficControl::SendPlanesAway(VHATCAirport& entry)
{
    // Room is measured once for all planes, so those sent to the same airport are not counted
    // against each other here; QueueRequest measures again when a request is made.
    std::vector<VHATCCandidate> candidates;
    GetCandidates(entry.mAirport, candidates);
    // The queues stay as they are while the planes are told: the entry holds every plane.
    std::vector<VHComplexUnit*> takeoffs;
    for (const VHATCItem& item : entry.mTakeoff)
        takeoffs.push_back(item.mPlane);
    std::vector<VHComplexUnit*> landings;
    for (const VHATCItem& item : entry.mLanding)
        landings.push_back(item.mPlane);
    for (VHComplexUnit* const plane : takeoffs) {
        // Planes still aboard are left alone here. Outside, the height is taken as it stands, not
        // above the airport: with a cruise altitude of 10, a plane below 3.5 is lost.
        if (!IsDead(plane) && plane->mHolder == nullptr &&
            static_cast<double>(Height(plane)) < FlyingHeightPart(plane, kLostHeightPart))
            plane->Kill(true, false, false);
    }
    for (VHComplexUnit* const plane : landings) {
        if (IsDead(plane))
            continue;
        VHComplexUnit* const chosen = ChooseCandidate(candidates, plane);
        // With no airport able to take it, a plane waiting to land is lost too.
        if (chosen == nullptr) {
            plane->Kill(true, false, false);
            continue;
        }
        plane->SetHomeBase(chosen);
        plane->StartAction(kActionRequestLanding);
        if (plane->mUnitClass != nullptr)
            plane->mUnitClass->ActionChanged(plane);
    }
}

void VHAirTrafficControl::LoseAirport(size_t index)
{
    // The entry leaves the list first, so that the planes it sends away cannot queue there again.
    VHATCAirport entry = std::move(mAirports[index]);
    mAirports.erase(mAirports.begin() + static_cast<std::ptrdiff_t>(index));
    DropDeadPlanes(entry);
    // Only the capacity goes; the used weight is left to RemoveCargoWeight. With two airports of 4
    // and planes of 6 in all, the maximum falls to 4, and non-zero requests are refused until the
    // weights fit again.
    mMaxCargoWeight -= static_cast<int32_t>(Capacity(entry.mAirport));
    SendPlanesAway(entry);
    ReleaseQueue(entry.mLanding);
    ReleaseQueue(entry.mTakeoff);
    // Last of all, since the capacity and the distances above are read from the airport.
    entry.mAirport->Release();
}

void VHAirTrafficControl::Update()
{
    for (size_t i = 0; i < mAirports.size();) {
        if (mAirports[i].mAirport->mHitPoints >= 1) {
            UpdateLandings(i);
            // Tested again because UpdateLandings can kill planes, and the list may have changed
            // by the time it returns.
            if (i < mAirports.size())
                UpdateTakeoffs(mAirports[i]);
            ++i;
        } else {
            // The index stays, as the next airport moves into the freed place.
            LoseAirport(i);
        }
    }
}

void VHAirTrafficControl::ReplaceUnits(const std::vector<VHPUnitSwap>& swaps)
{
    for (const VHPUnitSwap& swap : swaps) {
        VHComplexUnit* const oldUnit = swap.mOldUnit;
        VHComplexUnit* const newUnit = swap.mNewUnit;
        // The weights need nothing here: the new unit's creation added its weight and the old
        // unit's removal took its weight off.
        if (oldUnit == nullptr || !IsAircraft(oldUnit))
            continue;
        // A null new unit is no aircraft, so a plane without a successor is removed from the
        // queues like one that turned into something else.
        const bool renamed = IsAircraft(newUnit);
        for (VHATCAirport& entry : mAirports) {
            if (!renamed) {
                RemoveFromQueue(entry.mLanding, oldUnit);
                RemoveFromQueue(entry.mTakeoff, oldUnit);
                continue;
            }
            for (std::deque<VHATCItem>* const queue : {&entry.mLanding, &entry.mTakeoff}) {
                for (VHATCItem& item : *queue) {
                    if (item.mPlane != oldUnit)
                        continue;
                    // The new unit is referenced before the old one is released, and the item is
                    // changed in place, so the successor keeps the position in the queue and the
                    // request.
                    newUnit->Reference();
                    item.mPlane = newUnit;
                    oldUnit->Release();
                }
            }
        }
    }
}

long VHAirTrafficControl::GetChecksum() const
{
    // Unsigned arithmetic, so overflow wraps in a defined way. As a plain sum it does not show a
    // change in the order of planes or airports.
    uint32_t sum = static_cast<uint32_t>(mMaxCargoWeight) + static_cast<uint32_t>(mUsedCargoWeight);
    for (const VHATCAirport& entry : mAirports) {
        sum += IDOf(entry.mAirport);
        for (const std::deque<VHATCItem>* const queue : {&entry.mLanding, &entry.mTakeoff}) {
            for (const VHATCItem& item : *queue)
                sum += IDOf(item.mPlane) + static_cast<uint32_t>(item.mRequest);
        }
    }
    return static_cast<long>(sum);
}

void VHAirTrafficControl::Dump(std::FILE* file) const
{
    if (file == nullptr)
        return;
    std::fprintf(file, "VHAirTrafficControl::DumpOOSInformation - The max cargo weight is %ld\n",
                 static_cast<long>(mMaxCargoWeight));
    std::fprintf(file, "VHAirTrafficControl::DumpOOSInformation - The used cargo weight is %ld\n",
                 static_cast<long>(mUsedCargoWeight));
    for (size_t i = 0; i < mAirports.size(); ++i) {
        const VHATCAirport& entry = mAirports[i];
        std::fprintf(file,
                     "VHAirTrafficControl::DumpOOSInformation - The Airport %ld ID is #%08lx\n",
                     static_cast<long>(i), static_cast<unsigned long>(IDOf(entry.mAirport)));
        for (size_t j = 0; j < entry.mLanding.size(); ++j)
            std::fprintf(file,
                         "VHAirTrafficControl::DumpOOSInformation - The Landing Request %ld has a "
                         "unit ID of #%08lx with a request of %ld\n",
                         static_cast<long>(j),
                         static_cast<unsigned long>(IDOf(entry.mLanding[j].mPlane)),
                         entry.mLanding[j].mRequest);
        for (size_t j = 0; j < entry.mTakeoff.size(); ++j)
            std::fprintf(file,
                         "VHAirTrafficControl::DumpOOSInformation - The Takeoff Request %ld has a "
                         "unit ID of #%08lx with a request of %ld\n",
                         static_cast<long>(j),
                         static_cast<unsigned long>(IDOf(entry.mTakeoff[j].mPlane)),
                         entry.mTakeoff[j].mRequest);
    }
}

ESResult VHAirTrafficControl::Save(unsigned long, unsigned long, FSFile& file) const
{
    // Layout: airport count; for each airport its id, item count and items of plane id and
    // request; then the two weights. One airport with two planes takes 4 + 8 + 16 + 8 = 36 bytes.
    // Landings come first, but no mark separates the queues, because the request value tells them
    // apart on loading.
    const unsigned int airports = static_cast<unsigned int>(mAirports.size());
    ESResult result = file.Write(airports);
    for (size_t i = 0; i < mAirports.size() && result == keseOK; ++i) {
        const VHATCAirport& entry = mAirports[i];
        const unsigned int id = IDOf(entry.mAirport);
        const unsigned int items =
            static_cast<unsigned int>(entry.mLanding.size() + entry.mTakeoff.size());
        result = file.Write(id);
        if (result == keseOK)
            result = file.Write(items);
        for (const std::deque<VHATCItem>* const queue : {&entry.mLanding, &entry.mTakeoff}) {
            for (size_t j = 0; j < queue->size() && result == keseOK; ++j) {
                const unsigned int plane = IDOf((*queue)[j].mPlane);
                const unsigned int request = static_cast<unsigned int>((*queue)[j].mRequest);
                result = file.Write(plane);
                if (result == keseOK)
                    result = file.Write(request);
            }
        }
    }
    const int maxWeight = mMaxCargoWeight;
    const int usedWeight = mUsedCargoWeight;
    if (result == keseOK)
        result = file.Write(maxWeight);
    if (result == keseOK)
        result = file.Write(usedWeight);
    return result;
}

ESResult VHAirTrafficControl::Load(unsigned long, unsigned long, FSFile& file)
{
    unsigned int airports = 0;
    ESResult result = ReadValue(file, airports);
    if (result == keseOK && !CountFits(file, airports, kSavedAirportBytes))
        result = keseBadData;
    // Everything is read into locals first, so a file that fails halfway leaves the present queues
    // and weights unchanged.
    std::vector<LoadedAirport> loaded;
    for (unsigned int i = 0; i < airports && result == keseOK; ++i) {
        LoadedAirport airport{};
        unsigned int id = 0;
        unsigned int items = 0;
        result = ReadValue(file, id);
        if (result == keseOK)
            result = ReadValue(file, items);
        // Checked before the loop, so a damaged count cannot make the list grow beyond what the
        // file could hold.
        if (result == keseOK && !CountFits(file, items, kSavedItemBytes))
            result = keseBadData;
        airport.mAirportID = id;
        for (unsigned int j = 0; j < items && result == keseOK; ++j) {
            unsigned int plane = 0;
            unsigned int request = 0;
            result = ReadValue(file, plane);
            if (result == keseOK)
                result = ReadValue(file, request);
            airport.mItems.emplace_back(plane, request);
        }
        loaded.push_back(std::move(airport));
    }
    int maxWeight = 0;
    int usedWeight = 0;
    if (result == keseOK)
        result = ReadValue(file, maxWeight);
    if (result == keseOK)
        result = ReadValue(file, usedWeight);
    if (result != keseOK)
        return result;
    // Must come before the new list is stored, because it also empties mLoaded. Until
    // RepairPointers runs, the control has no airports.
    ReleaseAll();
    mLoaded = std::move(loaded);
    mMaxCargoWeight = maxWeight;
    mUsedCargoWeight = usedWeight;
    return keseOK;
}

ESResult VHAirTrafficControl::RepairPointers(unsigned long, unsigned long)
{
    std::vector<LoadedAirport> loaded;
    // Taking the list out means that a second call finds nothing to add again.
    loaded.swap(mLoaded);
    for (const LoadedAirport& saved : loaded) {
        VHComplexUnit* const airport = FindWorldUnit(saved.mAirportID);
        // An airport that cannot be found, or is already listed, is left out together with its
        // saved items.
        if (airport == nullptr || FindEntry(airport) != nullptr)
            continue;
        // Entered directly and not through AddAirport, which would add the capacity a second time
        // to the maximum that Load took from the file.
        airport->Reference();
        VHATCAirport entry;
        entry.mAirport = airport;
        for (const std::pair<uint32_t, uint32_t>& item : saved.mItems) {
            VHComplexUnit* const plane = FindWorldUnit(item.first);
            if (plane == nullptr)
                continue;
            plane->Reference();
            // Passing through the signed 32-bit type restores negative requests: 0xFFFFFFFF
            // becomes -1 and not a large positive number.
            const long request = static_cast<long>(static_cast<int32_t>(item.second));
            (request == kLandingRequest ? entry.mLanding : entry.mTakeoff)
                .push_back({plane, request});
        }
        mAirports.push_back(std::move(entry));
    }
    return keseOK;
}

VHAirTrafficControl* VHGetAirTrafficControl(VHPlayer* player, long kind, bool create)
{
    if (player == nullptr || kind < 1 || kind > 2)
        return nullptr;
    // Kinds 1 and 2 use slots 0 and 1. The reference is to the player's own slot, so the
    // assignment below stores the new control there.
    VHAirTrafficControl*& control = player->mAirTrafficControls[kind - 1];
    if (control == nullptr && create) {
        control = new VHAirTrafficControl(player, kind);
        // Gives the player the function for deleting its controls together with the first control
        // made.
        player->mAirTrafficControlDeleter = VHDeleteAirTrafficControl;
    }
    return control;
}

void VHDeleteAirTrafficControl(VHAirTrafficControl* control)
{
    // The destructor gives back the references to airports and planes; a null control is accepted.
    delete control;
}
