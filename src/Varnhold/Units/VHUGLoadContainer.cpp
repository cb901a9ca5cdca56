/*
 * Keeps the counted list of units still due to enter a container, picks where each one should
 * walk, and reacts to the action its script has reached. GetDestination chooses a point and stores
 * it. Step then calls the derived class's LoadUnit once IsLoadable passes, while EvaluateCondition
 * answers the script's questions from the list and from the derived class's capacity figures.
 * Units that give up are also struck from the goal the container itself is running, found through
 * ContainerLoadGoal. Saving writes unit ids, so after LoadContainer the goal has no container or
 * units until RepairPointers has run.
 */
#include "VHUGLoadContainer.h"

#include <algorithm>
#include <cmath>

#include "FSFile.h"
#include "USort.h"
#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHPlacementSearch.h"
#include "VHRecordStream.h"
#include "VHSimulationHost.h"
#include "VHSoundObject.h"
#include "VHUCTransport.h"
#include "VHUGGather.h"
#include "VHUGLocation.h"
#include "VHUULineOfFire.h"
#include "VHUnitClass.h"
#include "VHUnitGoalRepair.h"
#include "VHUnitHelpers.h"
#include "VHUnitSoundParameters.h"

namespace {

// Get casts the registered entry to this type without a check, so the signature must stay
// identical to that of EvaluateConditionBody.
typedef bool (*EvaluateConditionFunction)(VHUGLoadContainer*, VHComplexUnit*, unsigned long);
VHModOverridable* const sEvaluateCondition =
    gVHModOverridables.Add("VHUGLoadContainer::EvaluateCondition", kVHOverridableSimulation,
                           &VHUGLoadContainer::EvaluateConditionBody);

// Stands for "no unit" in saved records, and is also the value mLoadedContainerID holds when no
// load is pending.
constexpr uint32_t kNoUnitID = 0xFFFFFFFFu;
// The stand-still physics action and the two idle animations of waiting units.
constexpr int64_t kPhysicsActionStop = 3;
constexpr int64_t kAnimationWait = 7;
constexpr int64_t kAnimationWaitAlternate = 8;
// Saves up to this minor version kept one rendezvous point as two floats.
constexpr unsigned long kSingleRendezvousMinor = 220;

// Ordering by id instead of by pointer keeps the list order independent of memory addresses. Both
// arguments are dereferenced, so neither may be null.
bool UnitIDLess(const VHComplexUnit* a, const VHComplexUnit* b)
{
    return a->mUnitID < b->mUnitID;
}

uint32_t IDOf(const VHComplexUnit* unit)
{
    return unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : kNoUnitID;
}

GE3DPoint PositionOf(const VHComplexUnit* unit)
{
    GE3DPoint point;
    unit->GetPosition(point);
    return point;
}

const char* ClassName(const VHComplexUnit* unit)
{
    const char* const name =
        unit->mUnitClass != nullptr ? unit->mUnitClass->mName.GetText() : nullptr;
    return name != nullptr ? name : "";
}

uint64_t Bits(float value)
{
    return static_cast<uint64_t>(static_cast<int64_t>(VHFloatBits(value)));
}

} // namespace

// The cast is unchecked and rests on IsLoadGoal alone: a goal class that answers true there must
// derive from VHUGLoadContainer.
VHUGLoadContainer* VHAsLoadGoal(VHUnitGoal* goal)
{
    return goal != nullptr && goal->IsLoadGoal() ? static_cast<VHUGLoadContainer*>(goal) : nullptr;
}

VHUGLoadContainer::VHUGLoadContainer(unsigned char kind, VHComplexUnit* container,
                                     const std::vector<VHComplexUnit*>& units,
                                     const U2DPoint<long>& containerRendezvous,
                                     const U2DPoint<long>& unitRendezvous,
                                     float minLoadingDistanceSquared, bool playerInitiated)
    : VHUnitGoal(kind, playerInitiated), mActualDestination(0.0f, 0.0f, 0.0f), mContainer(nullptr),
      mContainerRendezvous(containerRendezvous), mLoadableUnitRendezvous(unitRendezvous),
      mMinLoadingDistanceSquared(minLoadingDistanceSquared)
{
    // mContainer is already null here, which matters because SetContainer replaces a previous
    // pointer and must not find an uninitialised one.
    SetContainer(container);
    AddUnits(units);
}

VHUGLoadContainer::VHUGLoadContainer(unsigned char kind, VHComplexUnit* container,
                                     std::vector<VHComplexUnit*>& units, bool playerInitiated)
    : VHUnitGoal(kind, playerInitiated), mActualDestination(0.0f, 0.0f, 0.0f), mContainer(nullptr),
      mContainerRendezvous(0, 0), mLoadableUnitRendezvous(0, 0), mMinLoadingDistanceSquared(0.0f)
{
    SetContainer(container);
    // Nulls go first because UnitIDLess reads the id of every entry. Sorting then puts repeats
    // side by side, the only place std::unique finds them: ids 9, null, 4, 9 become 4, 9.
    units.erase(std::remove(units.begin(), units.end(), nullptr), units.end());
    USort(units.begin(), units.end(), &UnitIDLess);
    units.erase(std::unique(units.begin(), units.end()), units.end());
    AddUnits(units);
}

VHUGLoadContainer::VHUGLoadContainer(unsigned char kind, bool playerInitiated)
    : VHUnitGoal(kind, playerInitiated), mActualDestination(0.0f, 0.0f, 0.0f), mContainer(nullptr),
      mContainerRendezvous(0, 0), mLoadableUnitRendezvous(0, 0), mMinLoadingDistanceSquared(0.0f)
{}

VHUGLoadContainer::~VHUGLoadContainer()
{
    ClearUnits();
    VHReleaseCounted(mContainer);
}

void VHUGLoadContainer::SetContainer(VHComplexUnit* container)
{
    VHSetCounted(mContainer, container);
}

void VHUGLoadContainer::AddUnit(VHComplexUnit* unit)
{
    // Skipping repeats keeps one reference per listed unit, matched by the single Release in
    // RemoveUnitAt or ClearUnits.
    if (unit == nullptr || HasUnit(unit))
        return;
    unit->Reference();
    mLoadableUnits.push_back(unit);
}

void VHUGLoadContainer::AddUnits(const std::vector<VHComplexUnit*>& units)
{
    for (VHComplexUnit* const unit : units)
        AddUnit(unit);
}

void VHUGLoadContainer::AddCreatedUnit(VHComplexUnit* unit)
{
    AddUnit(unit);
}

void VHUGLoadContainer::RemoveUnitAt(size_t position)
{
    if (position >= mLoadableUnits.size())
        return;
    // The unit leaves the list before its reference is dropped, so the list never holds a pointer
    // whose last reference may just have gone.
    VHComplexUnit* const unit = mLoadableUnits[position];
    mLoadableUnits.erase(mLoadableUnits.begin() + static_cast<std::ptrdiff_t>(position));
    unit->Release();
}

void VHUGLoadContainer::RemoveUnit(VHComplexUnit* unit)
{
    // Removal goes through the virtual RemoveUnitAt, so a derived class can act on it; ClearUnits
    // does not take that route. A unit that is not listed is ignored.
    const auto found = std::find(mLoadableUnits.begin(), mLoadableUnits.end(), unit);
    if (found != mLoadableUnits.end())
        RemoveUnitAt(static_cast<size_t>(found - mLoadableUnits.begin()));
}

void VHUGLoadContainer::ClearUnits()
{
    // The list is emptied by the swap before the first Release, so anything a release sets off
    // sees an empty list and cannot disturb this loop.
    std::vector<VHComplexUnit*> units;
    units.swap(mLoadableUnits);
    for (VHComplexUnit* const unit : units)
        unit->Release();
}

void VHUGLoadContainer::ClearUnitsIfFull()
{
    if (GetFreeCapacity() == 0)
        ClearUnits();
}

bool VHUGLoadContainer::HasUnit(const VHComplexUnit* unit) const
{
    return std::find(mLoadableUnits.begin(), mLoadableUnits.end(), unit) != mLoadableUnits.end();
}

bool VHUGLoadContainer::IsLoadable(VHComplexUnit* unit)
{
    if (unit == nullptr || mContainer == nullptr || !HasUnit(unit))
        return false;
    const GE3DPoint& a = mContainer->mPhysicalModel.mTransformation.GetPosition();
    const GE3DPoint& b = unit->mPhysicalModel.mTransformation.GetPosition();
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // Both sides are squares, so no root is needed, and height is ignored. With a limit of 9, an
    // offset of (2, 2) gives 8 and passes, (3, 0) gives exactly 9 and still passes, and (3, 1)
    // gives 10 and fails.
    if (dx * dx + dy * dy > mMinLoadingDistanceSquared)
        return false;
    return !VHIsLineBlocked(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY),
                            static_cast<long>(mContainer->mTileX),
                            static_cast<long>(mContainer->mTileY), nullptr, nullptr, nullptr);
}

// Looks at what the container is doing now, so the result is null as soon as it turns to some
// other kind of goal. Callers must test for that.
VHUGLoadContainer* VHUGLoadContainer::ContainerLoadGoal() const
{
    return mContainer != nullptr ? VHAsLoadGoal(mContainer->mActiveGoal) : nullptr;
}

void VHUGLoadContainer::SendIdle(VHComplexUnit* unit)
{
    // The action is started before the class is told, so ActionChanged finds the unit already
    // idle.
    unit->StartAction(kVHActionIdle);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

void VHUGLoadContainer::PlayContainerSound(VHComplexUnit* container, unsigned long entry)
{
    if (container == nullptr || container->mUnitClass == nullptr || entry >= gSoundObjects.size())
        return;
    VHPlayUnitSound(*container->mUnitClass, container, gSoundObjects[entry]);
}

void VHUGLoadContainer::GetDestination(VHComplexUnit* unit, GE3DPoint& point)
{
    const U2DPoint<long>& tile =
        unit == mContainer ? mContainerRendezvous : mLoadableUnitRendezvous;
    // Worked out up front because it serves three cases: the container's own target, the hint for
    // the boarding search, and the fallback when no free tile is found.
    const GE3DPoint rendezvous = VHGetTileLocation(tile.mX, tile.mY);
    VHUCTransport* const transport =
        mContainer != nullptr ? dynamic_cast<VHUCTransport*>(mContainer->mUnitClass) : nullptr;
    if (unit == mContainer || mContainer == nullptr || unit == nullptr) {
        point = rendezvous;
    } else if (transport != nullptr && IsLoadable(unit) && transport->CanLoad(mContainer, unit)) {
        unit->GetPosition(point);
    } else if (transport != nullptr) {
        transport->FindBoardingLocation(unit, mContainer, rendezvous, point);
    } else {
        // A container that is not a transport is approached on the tiles around it, and the
        // rendezvous tile is used if none can be picked.
        VHTileList tiles;
        VHGetTilesAroundUnit(unit, mContainer, 1, false, false, tiles);
        if (!VHPickTileNear(tiles, unit, mContainer, false, point))
            point = rendezvous;
    }
    // GetGoalLocation returns this stored point, and the save record and the synch checksum
    // include it. Calling GetDestination therefore changes simulation state and is no mere query.
    mActualDestination = point;
}

void VHUGLoadContainer::GetGoalLocation(GE3DPoint& point)
{
    point = mActualDestination;
}

bool VHUGLoadContainer::IsLoadGoal()
{
    return true;
}

long VHUGLoadContainer::GetMaxPathAttempts()
{
    return 6;
}

long VHUGLoadContainer::GetStartAction()
{
    return kVHActionPrepareToMove;
}

bool VHUGLoadContainer::Suits(VHUnit*)
{
    return true;
}

void VHUGLoadContainer::Step(VHComplexUnit* unit)
{
    if (unit == nullptr)
        return;
    switch (unit->GetActionID()) {
    case kVHActionReacquireGoal:
    case kVHActionWaitForPassengers:
    case kVHActionWaitForTransport:
        unit->mPhysicsAction = kPhysicsActionStop;
        // A new animation is chosen only if neither waiting one is playing. Without this test
        // every step would restart the animation and draw another random number from the
        // simulation. A draw of 0.5 or more selects 8, a lower one 7.
        if (unit->mAnimation != kAnimationWait && unit->mAnimation != kAnimationWaitAlternate)
            unit->SetAnimation(VHSimulation().GetRandom() >= 0.5 ? kAnimationWaitAlternate
                                                                 : kAnimationWait,
                               false);
        break;
    case kVHActionLoadIntoContainer:
        // Range and line are tested again at this moment, since either unit may have moved after
        // the script chose to load.
        if (IsLoadable(unit))
            LoadUnit(unit);
        break;
    case kVHActionBumpExtraLoadableUnits: ClearUnitsIfFull(); break;
    case kVHActionCannotReachContainer:
        // The unit is dropped from the container's list as well as from this copy, otherwise the
        // container would go on expecting it. If both are the same goal, the second removal finds
        // nothing.
        if (VHUGLoadContainer* const shared = ContainerLoadGoal())
            shared->RemoveUnit(unit);
        RemoveUnit(unit);
        break;
    default: break;
    }
}

void VHUGLoadContainer::Abandon(VHComplexUnit* unit)
{
    // A unit with mTransport set is already aboard something, so its entry in the container's list
    // is left alone. The container abandoning its own copy changes no list here either.
    if (unit == nullptr || unit == mContainer || unit->mTransport != nullptr)
        return;
    if (VHUGLoadContainer* const shared = ContainerLoadGoal())
        shared->RemoveUnit(unit);
}

double VHUGLoadContainer::RendezvousDistanceSquared(VHComplexUnit* unit) const
{
    const U2DPoint<long>& tile =
        unit == mContainer ? mContainerRendezvous : mLoadableUnitRendezvous;
    const GE3DPoint position = PositionOf(unit);
    // The tile's whole-number corner is the reference, not its centre. For tile (10, 20), a unit
    // at (10.5, 20.5) gives 0.25 + 0.25 = 0.5, which the conditions count as reached; at (11.5,
    // 20.5) it gives 2.5, which they do not.
    const double dx = static_cast<double>(position.x) - static_cast<double>(tile.mX);
    const double dy = static_cast<double>(position.y) - static_cast<double>(tile.mY);
    return dx * dx + dy * dy;
}

bool VHUGLoadContainer::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    // Callers come through the registered entry instead of calling the body directly, so a
    // replacement installed there takes effect.
    return sEvaluateCondition->Get<EvaluateConditionFunction>()(this, unit, condition);
}

bool VHUGLoadContainer::EvaluateConditionBody(VHUGLoadContainer* goal, VHComplexUnit* unit,
                                              unsigned long condition)
{
    VHComplexUnit* const container = goal->mContainer;
    switch (condition) {
    case kVHConditionContainerIsFull: return goal->GetFreeCapacity() <= 0;
    case kVHConditionContainerIsDead: return container == nullptr || container->mHitPoints <= 0;
    case kVHConditionContainerIsIdle:
        return container != nullptr && container->mHitPoints > 0 &&
               container->GetActionID() == kVHActionIdle;
    case kVHConditionNoMoreLoadableUnitsToPickUp:
        return goal->GetFreeCapacity() == 0 || goal->mLoadableUnits.empty();
    case kVHConditionExtraLoadableUnitsBumped: return goal->GetRemainingLoad() == 0;
    case kVHConditionHaveReachedRendezvousPoint:
        return unit != nullptr && goal->RendezvousDistanceSquared(unit) <= 1.0;
    // Not a plain negation of the case above: with a null unit both answer false.
    case kVHConditionHaveNotReachedRendezvousPoint:
        return unit != nullptr && goal->RendezvousDistanceSquared(unit) > 1.0;
    case kVHConditionMoreLoadableUnitsToPickUp:
        return goal->GetFreeCapacity() > 0 && !goal->mLoadableUnits.empty();
    // True when the container is missing, when it has moved on to another goal, or when its list
    // no longer names this unit.
    case kVHConditionContainerHasLostGoal: {
        const VHUGLoadContainer* const shared = goal->ContainerLoadGoal();
        return shared == nullptr || !shared->HasUnit(unit);
    }
    case kVHConditionContainerHasNoMoreWaypoints:
        return container != nullptr && container->mHitPoints > 0 && container->mWaypoints.empty();
    // The qualified name calls the base version directly. An unqualified call would dispatch back
    // to this class and recurse without end.
    default: return goal->VHUnitGoal::EvaluateCondition(unit, condition);
    }
}

void VHUGLoadContainer::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit, VHComplexUnit*)
{
    if (oldUnit == nullptr)
        return;
    // The goal follows a replacement only if the player stays the same. A listed unit that changes
    // owner or vanishes is just removed, while a container in that position is kept as it was.
    const bool sameOwner = newUnit != nullptr && oldUnit->mPlayer == newUnit->mPlayer;
    if (oldUnit == mContainer && sameOwner)
        SetContainer(newUnit);
    if (HasUnit(oldUnit)) {
        // The new unit joins at the end of the list, not in the old one's place, so the order can
        // change.
        if (sameOwner)
            AddUnit(newUnit);
        RemoveUnit(oldUnit);
    }
}

ESResult VHUGLoadContainer::SaveContainer(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    // The field is written even without a container, as 0xFFFFFFFF, so the fields after it keep
    // their positions. Order and widths here must match the newer branch of LoadContainer.
    out.U32(IDOf(mContainer));
    out.U32(mLoadableUnits.size());
    for (const VHComplexUnit* const unit : mLoadableUnits)
        out.U32(IDOf(unit));
    out.Float(mMinLoadingDistanceSquared);
    out.Float(mActualDestination.x);
    out.Float(mActualDestination.y);
    out.Float(mActualDestination.z);
    out.I32(mContainerRendezvous.mX);
    out.I32(mContainerRendezvous.mY);
    out.I32(mLoadableUnitRendezvous.mX);
    out.I32(mLoadableUnitRendezvous.mY);
    return out.Result();
}

ESResult VHUGLoadContainer::LoadContainer(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    // Loading replaces the contents, so units and ids from before are dropped first.
    ClearUnits();
    mLoadedUnitIDs.clear();
    VHRecordReader in(file);
    mLoadedContainerID = in.U32();
    const uint32_t count = in.Count(sizeof(uint32_t));
    // The Ok test ends the loop at the first failed read instead of running on to the stored
    // count.
    for (uint32_t i = 0; i < count && in.Ok(); ++i)
        mLoadedUnitIDs.push_back(in.U32());
    mMinLoadingDistanceSquared = in.Float();
    // Minor 221 and later store the destination first and then two tiles. Older saves have the
    // single point first and the destination after it, so the reads cannot be shared.
    if (VHRecordAtLeast(major, minor, kSingleRendezvousMinor + 1)) {
        mActualDestination.x = in.Float();
        mActualDestination.y = in.Float();
        mActualDestination.z = in.Float();
        mContainerRendezvous.mX = in.I32();
        mContainerRendezvous.mY = in.I32();
        mLoadableUnitRendezvous.mX = in.I32();
        mLoadableUnitRendezvous.mY = in.I32();
    } else {
        const float x = in.Float();
        const float y = in.Float();
        // Both rendezvous tiles take the same old point: (12.7, 5.2) becomes tile (12, 5).
        // Rounding down also treats negatives evenly, -0.5 giving -1 where a bare cast would give
        // 0.
        const U2DPoint<long> tile(static_cast<long>(std::floor(x)),
                                  static_cast<long>(std::floor(y)));
        mContainerRendezvous = tile;
        mLoadableUnitRendezvous = tile;
        mActualDestination.x = in.Float();
        mActualDestination.y = in.Float();
        mActualDestination.z = in.Float();
    }
    return in.Result();
}

ESResult VHUGLoadContainer::RepairPointers(unsigned long major, unsigned long minor)
{
    ESResult result = VHUnitGoal::RepairPointers(major, minor);
    if (result != keseOK)
        return result;
    VHComplexUnit* const container = VHGoalComplexUnitOfID(mLoadedContainerID);
    mLoadedContainerID = kNoUnitID;
    // Set before the null test, so a failed lookup also clears any earlier container. The pending
    // ids are dropped on both paths and cannot be applied twice.
    SetContainer(container);
    if (container == nullptr) {
        mLoadedUnitIDs.clear();
        return keseNotFound;
    }
    // A passenger whose id finds no unit comes back null and AddUnit skips it, so only a missing
    // container makes the repair fail.
    for (const uint32_t id : mLoadedUnitIDs)
        AddUnit(VHGoalComplexUnitOfID(id));
    mLoadedUnitIDs.clear();
    return keseOK;
}

void VHUGLoadContainer::DumpOutOfSynch(std::FILE* file)
{
    const char* const prefix = "OUT OF SYNCH DUMP:  VHUGLoadContainer - ";
    std::fprintf(file, "%sActual Destination X: %6.6f\n", prefix,
                 static_cast<double>(mActualDestination.x));
    std::fprintf(file, "%sActual Destination Y: %6.6f\n", prefix,
                 static_cast<double>(mActualDestination.y));
    std::fprintf(file, "%sActual Destination Z: %6.6f\n", prefix,
                 static_cast<double>(mActualDestination.z));
    std::fprintf(file, "%sLoadable Unit List Size is %ld\n", prefix,
                 static_cast<long>(mLoadableUnits.size()));
    std::fprintf(file, "%sContainer Unit ID is #%08lx\n", prefix,
                 static_cast<unsigned long>(IDOf(mContainer)));
    std::fprintf(file, "%sContainer Rendevous Tile X is %ld\n", prefix, mContainerRendezvous.mX);
    std::fprintf(file, "%sContainer Rendevous Tile Y is %ld\n", prefix, mContainerRendezvous.mY);
    std::fprintf(file, "%sLoadable Unit Rendevous Tile X is %ld\n", prefix,
                 mLoadableUnitRendezvous.mX);
    std::fprintf(file, "%sLoadable Unit Rendevous Tile Y is %ld\n", prefix,
                 mLoadableUnitRendezvous.mY);
    std::fprintf(file, "%sMinimum Loading Distance Squared is %6.6f\n", prefix,
                 static_cast<double>(mMinLoadingDistanceSquared));
    VHUnitGoal::DumpOutOfSynch(file);
}

int64_t VHUGLoadContainer::GetOutOfSynchChecksum()
{
    // The sum is unsigned so that overflow wraps in a defined way, including for negative tile
    // coordinates. Of the passengers only their number counts, not their ids, and a missing
    // container adds 0 instead of the no-unit id.
    uint64_t sum = static_cast<uint64_t>(mLoadableUnits.size());
    sum += Bits(mActualDestination.x) + Bits(mActualDestination.y) + Bits(mActualDestination.z);
    sum += mContainer != nullptr ? IDOf(mContainer) : 0u;
    sum += static_cast<uint64_t>(mContainerRendezvous.mX) +
           static_cast<uint64_t>(mContainerRendezvous.mY) +
           static_cast<uint64_t>(mLoadableUnitRendezvous.mX) +
           static_cast<uint64_t>(mLoadableUnitRendezvous.mY);
    sum += Bits(mMinLoadingDistanceSquared);
    sum += static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum());
    return static_cast<int64_t>(sum);
}

void VHUGLoadContainer::AppendContainerText(UWideString& text)
{
    text += "Load Container.\n";
    if (mContainer != nullptr)
        VHAppendFormatted(text, "Container: %s, (%ld,%ld)\n", ClassName(mContainer),
                          static_cast<long>(mContainer->mTileX),
                          static_cast<long>(mContainer->mTileY));
    VHAppendFormatted(text, "Passengers: %ld\n", static_cast<long>(mLoadableUnits.size()));
    for (const VHComplexUnit* const unit : mLoadableUnits)
        VHAppendFormatted(text, "%s at %ld,%ld\n", ClassName(unit), static_cast<long>(unit->mTileX),
                          static_cast<long>(unit->mTileY));
    // The last figure is the squared limit as stored, so 9.0000 means a distance of 3.
    VHAppendFormatted(text,
                      "ContainerRendezvous:(%ld,%ld)\nLoadableUnitRendezvous:(%ld,%ld)\n"
                      "MinLoadingDistance:%.4f\n",
                      mContainerRendezvous.mX, mContainerRendezvous.mY, mLoadableUnitRendezvous.mX,
                      mLoadableUnitRendezvous.mY, static_cast<double>(mMinLoadingDistanceSquared));
}

void VHUGLoadContainer::GetDebugText(UWideString& text)
{
    AppendContainerText(text);
}
