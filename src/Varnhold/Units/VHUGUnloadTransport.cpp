/*
 * Sends a transport to a tile and puts its cargo ashore there, leaving the choice of tiles and the
 * unloading itself to the transport's VHUCTransport class. FindUnloadTiles settles the tiles when
 * the goal is built with cargo aboard, and for some transports again in Start. The unit then
 * steers for mTransportDestination, condition 12002 tells whether unloading can begin, and Step
 * unloads once the unit's action is UnloadTransport. The transport is a counted reference, and the
 * squared range is derived from its class, so the two change together in SetTransport. After Load
 * the goal has no transport until RepairPointers has run.
 */
#include "VHUGUnloadTransport.h"

#include "FSFile.h"
#include "UWideString.h"
#include "VHComplexUnit.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHRecordStream.h"
#include "VHSoundObject.h"
#include "VHUCTransport.h"
#include "VHUGGather.h"
#include "VHUGLocation.h"
#include "VHUnitClass.h"
#include "VHUnitGoalRepair.h"
#include "VHUnitHelpers.h"
#include "VHUnitRoles.h"
#include "VHUnitSoundParameters.h"

const char* const VHUGUnloadTransport::sData = "VHUGUnloadTransport-Data";

namespace {

// The signature shared by the Body functions and by the Get calls that fetch them. Get is told the
// type by hand, so a Body whose parameters or result change needs this type and its Get call
// changed with it.
typedef bool (*GoalFunction)(VHUGUnloadTransport*);
// The three pointers are set while the program's statics are initialized; CanUnloadAtDestination,
// FindUnloadTiles and Unload go through them and cannot be called before that.
VHModOverridable* const sCanUnloadAtDestination =
    gVHModOverridables.Add("VHUGUnloadTransport::CanUnloadAtDestination", kVHOverridableSimulation,
                           &VHUGUnloadTransport::CanUnloadAtDestinationBody);
VHModOverridable* const sFindUnloadTiles =
    gVHModOverridables.Add("VHUGUnloadTransport::FindUnloadTiles", kVHOverridableSimulation,
                           &VHUGUnloadTransport::FindUnloadTilesBody);
VHModOverridable* const sUnload = gVHModOverridables.Add(
    "VHUGUnloadTransport::Unload", kVHOverridableSimulation, &VHUGUnloadTransport::UnloadBody);

constexpr uint32_t kNoUnitID = 0xFFFFFFFFu;
// In either coordinate of the unload tile, this value makes Start return without moving the
// transport.
constexpr long kNotSet = -10000;
// The sound of cargo going ashore.
constexpr unsigned long kUnloadSound = 388;
// Saves up to this minor version kept the unload tile only.
constexpr unsigned long kUnloadTileOnlyMinor = 218;

// Null stands for three cases at once: no unit, a unit without a class, and a class that is not a
// VHUCTransport. Callers need to test only this result.
VHUCTransport* TransportClassOf(const VHComplexUnit* transport)
{
    return transport != nullptr ? dynamic_cast<VHUCTransport*>(transport->mUnitClass) : nullptr;
}

bool UnloadsAnywhere(const VHComplexUnit* transport)
{
    // The role is looked up on the first call and kept for the rest of the run.
    static const long sRole = VHUnitRoleFind("unloads_anywhere");
    return transport != nullptr && transport->mUnitClass != nullptr &&
           transport->mUnitClass->HasRole(sRole);
}

bool IsCitizen(const VHComplexUnit* unit)
{
    // Only the class may be missing here; the unit must not be null. Start keeps to this by
    // testing the cargo for empty before it passes the front unit.
    const int64_t category = unit->mUnitClass != nullptr ? unit->mUnitClass->mCategory : -1;
    return category == kVHCategoryLandCitizen || category == kVHCategoryNavalCitizen;
}

uint32_t IDOf(const VHComplexUnit* unit)
{
    return unit != nullptr ? static_cast<uint32_t>(unit->mUnitID) : kNoUnitID;
}

} // namespace

VHUGUnloadTransport::VHUGUnloadTransport(VHComplexUnit* transport, long x, long y,
                                         bool playerInitiated)
    : VHUnitGoal(kVHGoalUnloadTransport, playerInitiated), mTransportUnit(nullptr),
      mTransportDestination(0, 0), mFirstCargoTile(0, 0), mUnloadTile(x, y),
      mUnloadRangeSquared(0.0f)
{
    // The order matters: TakeRange and FindUnloadTiles both read mTransportUnit, and mUnloadTile
    // already holds (x, y) from the initializer list. Without cargo the other two tiles stay (0,
    // 0).
    VHSetCounted(mTransportUnit, transport);
    TakeRange();
    if (mTransportUnit != nullptr && !mTransportUnit->mCargo.empty())
        FindUnloadTiles();
}

VHUGUnloadTransport::VHUGUnloadTransport(bool playerInitiated)
    : VHUnitGoal(kVHGoalUnloadTransport, playerInitiated), mTransportUnit(nullptr),
      mTransportDestination(0, 0), mFirstCargoTile(0, 0), mUnloadTile(0, 0),
      mUnloadRangeSquared(0.0f)
{}

VHUGUnloadTransport::~VHUGUnloadTransport()
{
    VHReleaseCounted(mTransportUnit);
}

void VHUGUnloadTransport::TakeRange()
{
    const float range = mTransportUnit != nullptr && mTransportUnit->mUnitClass != nullptr
                            ? mTransportUnit->mUnitClass->mUnloadRange
                            : 0.0f;
    // Kept squared so that IsInUnloadRange needs no square root: a range of 5 is stored as 25. A
    // transport without a class gets 0, which only the unload tile itself satisfies.
    mUnloadRangeSquared = range * range;
}

void VHUGUnloadTransport::SetTransport(VHComplexUnit* transport)
{
    // A goal whose transport has gone has nothing to release.
    VHSetCounted(mTransportUnit, transport);
    TakeRange();
}

void VHUGUnloadTransport::GetDestination(VHComplexUnit*, GE3DPoint& point)
{
    // This is where the transport steers, which may differ from the unload tile that
    // GetGoalLocation reports. The unit passed in is ignored.
    point = VHGetTileLocation(mTransportDestination.mX, mTransportDestination.mY);
}

void VHUGUnloadTransport::GetGoalLocation(GE3DPoint& point)
{
    point = VHGetTileLocation(mUnloadTile.mX, mUnloadTile.mY);
}

VHUnitGoal* VHUGUnloadTransport::Clone()
{
    // The copy goes through the full constructor, so it takes its own reference and, with cargo
    // aboard, finds its tiles again from the present unload tile instead of copying them.
    return new VHUGUnloadTransport(mTransportUnit, mUnloadTile.mX, mUnloadTile.mY,
                                   mPlayerInitiated);
}

long VHUGUnloadTransport::GetMaxPathAttempts()
{
    return 9;
}

long VHUGUnloadTransport::GetStartAction()
{
    return kVHActionPrepareToMove;
}

// Does nothing, because the transport comes from the constructor, SetTransport or RepairPointers
// and not from the unit that owns the goal.
void VHUGUnloadTransport::SetOwner(VHComplexUnit*) {}

bool VHUGUnloadTransport::Suits(VHUnit* unit)
{
    // The unit is not compared with the transport here; Start and Step make that test and ignore
    // other units.
    return unit != nullptr && mTransportUnit != nullptr;
}

bool VHUGUnloadTransport::CanUnloadAtDestination()
{
    return sCanUnloadAtDestination->Get<GoalFunction>()(this);
}

bool VHUGUnloadTransport::CanUnloadAtDestinationBody(VHUGUnloadTransport* goal)
{
    VHUCTransport* const transport = TransportClassOf(goal->mTransportUnit);
    return transport != nullptr &&
           transport->CanUnloadAt(goal->mTransportUnit, goal->mUnloadTile.mX, goal->mUnloadTile.mY);
}

bool VHUGUnloadTransport::FindUnloadTiles()
{
    return sFindUnloadTiles->Get<GoalFunction>()(this);
}

bool VHUGUnloadTransport::FindUnloadTilesBody(VHUGUnloadTransport* goal)
{
    if (!goal->CanUnloadAtDestination())
        return false;
    VHUCTransport* const transport = TransportClassOf(goal->mTransportUnit);
    // Starts as the present unload tile, so that tile stays as it is if the class writes no
    // correction. A separate variable also keeps the input tile unchanged while the class works on
    // it.
    U2DPoint<long> corrected = goal->mUnloadTile;
    transport->FindUnloadTiles(goal->mTransportUnit, goal->mUnloadTile, goal->mTransportDestination,
                               goal->mFirstCargoTile, corrected);
    goal->mUnloadTile = corrected;
    return true;
}

bool VHUGUnloadTransport::IsInUnloadRange() const
{
    if (mTransportUnit == nullptr)
        return false;
    if (UnloadsAnywhere(mTransportUnit))
        return true;
    // Measured to the unload tile, not to the tile steered for. With a range of 5 and the unload
    // tile at (13, 14), a transport at (10, 10) gives 9 + 16 = 25 and is in range, while one at
    // (9, 10) gives 16 + 16 = 32 and is not.
    const double dx = static_cast<double>(mTransportUnit->mTileX - mUnloadTile.mX);
    const double dy = static_cast<double>(mTransportUnit->mTileY - mUnloadTile.mY);
    return dx * dx + dy * dy <= static_cast<double>(mUnloadRangeSquared);
}

bool VHUGUnloadTransport::Unload()
{
    return sUnload->Get<GoalFunction>()(this);
}

bool VHUGUnloadTransport::UnloadBody(VHUGUnloadTransport* goal)
{
    VHComplexUnit* const transport = goal->mTransportUnit;
    VHUCTransport* const transportClass = TransportClassOf(transport);
    if (transportClass == nullptr)
        return false;
    // The cargo is counted before and after, so the sound plays only when something has left the
    // transport. The index test keeps a sound table with fewer than 389 entries from being read
    // past its end.
    const size_t before = transport->mCargo.size();
    transportClass->UnloadAt(transport, goal->mUnloadTile.mX, goal->mUnloadTile.mY);
    if (transport->mCargo.size() != before && kUnloadSound < gSoundObjects.size())
        VHPlayUnitSound(*transportClass, transport, gSoundObjects[kUnloadSound]);
    // True means that the class was asked to unload, even if no cargo went ashore.
    return true;
}

void VHUGUnloadTransport::Step(VHComplexUnit* unit)
{
    if (unit != nullptr && unit == mTransportUnit &&
        unit->GetActionID() == kVHActionUnloadTransport)
        Unload();
}

void VHUGUnloadTransport::Start(VHComplexUnit* unit)
{
    // The test for empty cargo also protects the front() call below, which needs at least one
    // element.
    if (mUnloadTile.mX == kNotSet || mUnloadTile.mY == kNotSet || unit == nullptr ||
        unit != mTransportUnit || unit->mCargo.empty())
        return;
    const bool human = unit->mPlayer != nullptr && unit->mPlayer->IsHuman();
    // A transport without a human player and with a citizen first in its cargo has its tiles found
    // again as it sets off. Other transports leave with the tiles they already have.
    if (!human && IsCitizen(unit->mCargo.front())) {
        FindUnloadTiles();
        TakeRange();
    }
    unit->StartAction(kVHActionPrepareToMove);
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

bool VHUGUnloadTransport::EvaluateCondition(VHComplexUnit* unit, unsigned long condition)
{
    switch (condition) {
    case kVHConditionGoalIsUnloadTransport: return true;
    // Whether unloading can begin now. The answer concerns mTransportUnit; the unit passed in is
    // not consulted. Range and cargo are tested first, so front() below has an element. A class
    // with the unloads_anywhere role then passes at once, and for others the class judges the
    // first cargo unit against the three tiles.
    case 12002: {
        VHComplexUnit* const transport = mTransportUnit;
        if (transport == nullptr || !IsInUnloadRange() || transport->mCargo.empty())
            return false;
        if (UnloadsAnywhere(transport))
            return true;
        VHUCTransport* const transportClass = TransportClassOf(transport);
        return transportClass != nullptr &&
               transportClass->CanUnloadNear(transport, transport->mCargo.front(),
                                             mTransportDestination, mFirstCargoTile, mUnloadTile);
    }
    default: return VHUnitGoal::EvaluateCondition(unit, condition);
    }
}

void VHUGUnloadTransport::ReplaceUnit(VHComplexUnit* oldUnit, VHComplexUnit* newUnit,
                                      VHComplexUnit*)
{
    if (oldUnit == nullptr || oldUnit != mTransportUnit)
        return;
    // A replacement of the same player takes over the trip: the three tiles stay, and only the
    // transport and its range change.
    if (newUnit != nullptr && newUnit->mPlayer == oldUnit->mPlayer) {
        SetTransport(newUnit);
        return;
    }
    // With no replacement, or one of another player, the trip ends. The old transport is set idle
    // if it still has hit points, and the goal keeps its reference to it.
    if (oldUnit->mHitPoints > 0) {
        oldUnit->StartAction(kVHActionIdle);
        if (oldUnit->mUnitClass != nullptr)
            oldUnit->mUnitClass->ActionChanged(oldUnit);
    }
}

ESResult VHUGUnloadTransport::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Save(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordWriter out(file);
    // The order has to match Load, with the unload tile ahead of the other two because shorter
    // records end after it. The squared range is not written, since SetTransport derives it again
    // from the class.
    out.U32(IDOf(mTransportUnit));
    out.I32(mUnloadTile.mX);
    out.I32(mUnloadTile.mY);
    out.I32(mFirstCargoTile.mX);
    out.I32(mFirstCargoTile.mY);
    out.I32(mTransportDestination.mX);
    out.I32(mTransportDestination.mY);
    return out.Result();
}

ESResult VHUGUnloadTransport::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = VHUnitGoal::Load(major, minor, file);
    if (result != keseOK)
        return result;
    VHRecordReader in(file);
    mLoadedTransportID = in.U32();
    mUnloadTile.mX = in.I32();
    mUnloadTile.mY = in.I32();
    // A record of minor version 218 ends here, and reading on would take the following data for
    // tiles. RepairPointers fills in the two missing tiles.
    if (!VHRecordAtLeast(major, minor, kUnloadTileOnlyMinor + 1))
        return in.Result();
    mFirstCargoTile.mX = in.I32();
    mFirstCargoTile.mY = in.I32();
    mTransportDestination.mX = in.I32();
    mTransportDestination.mY = in.I32();
    return in.Result();
}

ESResult VHUGUnloadTransport::RepairPointers(unsigned long major, unsigned long minor)
{
    ESResult result = VHUnitGoal::RepairPointers(major, minor);
    if (result != keseOK)
        return result;
    VHComplexUnit* const transport = VHGoalComplexUnitOfID(mLoadedTransportID);
    mLoadedTransportID = kNoUnitID;
    // A transport that cannot be found is no error here: the goal stays without one, Suits then
    // refuses every unit, and Start and Step do nothing.
    if (transport == nullptr)
        return keseOK;
    SetTransport(transport);
    if (!VHRecordAtLeast(major, minor, kUnloadTileOnlyMinor + 1)) {
        // Only the unload tile was in the record, so it serves for all three.
        mFirstCargoTile = mUnloadTile;
        mTransportDestination = mUnloadTile;
    }
    return keseOK;
}

void VHUGUnloadTransport::DumpOutOfSynch(std::FILE* file)
{
    const char* const prefix = "OUT OF SYNCH DUMP:  VHUGUnloadTransport - ";
    std::fprintf(file, "%sTransport ID #%08lx\n", prefix,
                 static_cast<unsigned long>(IDOf(mTransportUnit)));
    std::fprintf(file, "%sTransport Destination (%ld, %ld)\n", prefix, mTransportDestination.mX,
                 mTransportDestination.mY);
    std::fprintf(file, "%sFirst Cargo Tile (%ld, %ld)\n", prefix, mFirstCargoTile.mX,
                 mFirstCargoTile.mY);
    std::fprintf(file, "%sUnload Tile (%ld, %ld)\n", prefix, mUnloadTile.mX, mUnloadTile.mY);
    std::fprintf(file, "%sUnload Range Squared %6.6f\n", prefix,
                 static_cast<double>(mUnloadRangeSquared));
    VHUnitGoal::DumpOutOfSynch(file);
}

int64_t VHUGUnloadTransport::GetOutOfSynchChecksum()
{
    uint64_t sum = mTransportUnit != nullptr ? IDOf(mTransportUnit) : 0u;
    // The sum is unsigned, so large totals wrap around instead of overflowing a signed type. A
    // coordinate of -1 simply takes 1 off the sum.
    for (const long value : {mTransportDestination.mX, mTransportDestination.mY, mFirstCargoTile.mX,
                             mFirstCargoTile.mY, mUnloadTile.mX, mUnloadTile.mY})
        sum += static_cast<uint64_t>(value);
    // The range goes in through VHFloatBits because a plain cast to an integer would drop its
    // fraction.
    sum += static_cast<uint64_t>(static_cast<int64_t>(VHFloatBits(mUnloadRangeSquared)));
    sum += static_cast<uint64_t>(VHUnitGoal::GetOutOfSynchChecksum());
    return static_cast<int64_t>(sum);
}

void VHUGUnloadTransport::GetDebugLine(UWideString& text)
{
    text += "unloadtransport";
    // Only the low 24 bits of the id are shown, so a goal without a transport prints 16777215.
    VHAppendFormatted(text, " (transport id %ld, pointx %ld pointy %ld):",
                      static_cast<long>(IDOf(mTransportUnit) & 0xFFFFFF), mUnloadTile.mX,
                      mUnloadTile.mY);
}

void VHUGUnloadTransport::GetDebugText(UWideString& text)
{
    const char* name = mTransportUnit != nullptr && mTransportUnit->mUnitClass != nullptr
                           ? mTransportUnit->mUnitClass->mName.GetText()
                           : nullptr;
    // A null name is replaced by an empty string, because %s must not be given a null pointer.
    VHAppendFormatted(text,
                      "UnLoad Transport\n Transport:%s  at(%ld,%ld):", name != nullptr ? name : "",
                      mUnloadTile.mX, mUnloadTile.mY);
}
