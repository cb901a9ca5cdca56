/*
 * Keeps a land transport's work within one continent: loading and unloading compare continent IDs
 * before or after the base's own checks. For a pickup it finds the nearest passenger, draws a tile
 * line to it and picks a tile by the two speeds. Heavy damage empties the cargo, and the tick
 * update adds the wheels.
 */
#include "VHUCLandTransport.h"

#include "VHAIContinentManager.h"
#include "VHComplexUnit.h"
#include "VHUUTileGeometry.h"

namespace {

U2DPoint<long> UnitTile(const VHUnit* unit)
{
    return U2DPoint<long>(static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY));
}

uint16_t ContinentAt(long x, long y)
{
    // Without a manager every tile reports 0, so the continent comparisons here all succeed.
    return gContinentManager != nullptr ? gContinentManager->GetContinentID(x, y) : 0;
}

} // namespace

VHUCLandTransport::~VHUCLandTransport() = default;

void VHUCLandTransport::BadlyHurt(VHUnit* unit)
{
    VHComplexUnit* const transport = unit != nullptr ? unit->mComplexUnit : nullptr;
    if (transport == nullptr)
        return;
    // The cargo is copied first, so that mCargo may change during unloading without upsetting the
    // loop.
    std::vector<VHComplexUnit*> cargo;
    for (VHComplexUnit* const held : transport->mCargo) {
        if (held != nullptr)
            cargo.push_back(held);
    }
    for (VHComplexUnit* const held : cargo)
        transport->UnloadCargoNow(held);
}

void VHUCLandTransport::Update(VHComplexUnit* unit)
{
    VHUCTransport::Update(unit);
    if (unit != nullptr)
        unit->UpdateWheels();
}

void VHUCLandTransport::FindRendezvousTiles(const std::vector<VHComplexUnit*>& units,
                                            VHComplexUnit* transport, U2DPoint<long>& transportTile,
                                            U2DPoint<long>& passengerTile)
{
    if (transport == nullptr)
        return;
    const U2DPoint<long> start = UnitTile(transport);
    U2DPoint<long> nearest = start;
    const long index = FindGatheringTile(units, start, nearest);
    // An index at or past the end of the list means that no passenger was found.
    VHComplexUnit* const passenger =
        index < static_cast<long>(units.size()) ? units[static_cast<size_t>(index)] : nullptr;
    if (passenger == nullptr) {
        transportTile = start;
        passengerTile = start;
        return;
    }
    VHTileList line;
    VHGetTileLine(start.mX, start.mY, nearest.mX, nearest.mY, line, true, true);
    if (line.empty())
        line.push_back(start);
    // Both should arrive at about the same time: the meeting tile divides the line by the two
    // speeds. Without speeds the transport's own tile serves; a passenger that does not move is
    // met at its own end of the line.
    const double n = static_cast<double>(line.size());
    const double vt = static_cast<double>(mMaxVelocity);
    const double vp = passenger->mUnitClass != nullptr
                          ? static_cast<double>(passenger->mUnitClass->mMaxVelocity)
                          : 0.0;
    long at = 0;
    // The transport's share of the line is its share of the summed speed. For 10 tiles and speeds
    // of 2 and 3, the share is 10 * 2 / 5 = 4, so tile 4 of 0 to 9 is chosen. The test also
    // prevents a division by zero.
    if (vt + vp > 0.0) {
        const double share = n * vt / (vt + vp);
        at = share > 0.0 ? static_cast<long>(share) : 0;
    }
    // A passenger with speed 0 gives a share equal to the line's length, one past the last index;
    // for 10 tiles, 10 becomes 9.
    if (at > static_cast<long>(line.size()) - 1)
        at = static_cast<long>(line.size()) - 1;
    U2DPoint<long> meeting = line[static_cast<size_t>(at)];
    // One variable is passed for both tiles, so transport and passenger are sent to the same one.
    FindMeetingTiles(transport, passenger, meeting, meeting);
    transportTile = meeting;
    passengerTile = meeting;
}

bool VHUCLandTransport::HasRoom(VHComplexUnit*, VHComplexUnit*)
{
    return true;
}

bool VHUCLandTransport::CanCarry(VHComplexUnit* transport, VHComplexUnit* passenger)
{
    // Off-map units are refused before their coordinates are used for the continent lookup.
    if (!VHUCTransport::CanCarry(transport, passenger) || transport == nullptr ||
        transport->mTileX == kRTSOffMap || passenger->mTileX == kRTSOffMap)
        return false;
    return ContinentAt(static_cast<long>(transport->mTileX),
                       static_cast<long>(transport->mTileY)) ==
           ContinentAt(static_cast<long>(passenger->mTileX), static_cast<long>(passenger->mTileY));
}

bool VHUCLandTransport::CanUnloadAt(VHComplexUnit* transport, long x, long y)
{
    // With no transport there is no continent to compare, and the base alone decides.
    if (transport != nullptr &&
        ContinentAt(x, y) !=
            ContinentAt(static_cast<long>(transport->mTileX), static_cast<long>(transport->mTileY)))
        return false;
    return VHUCTransport::CanUnloadAt(transport, x, y);
}

bool VHUCLandTransport::FindBoardingLocation(VHComplexUnit* passenger, VHComplexUnit* transport,
                                             const GE3DPoint& point, GE3DPoint& out)
{
    return VHUCTransport::FindBoardingLocation(passenger, transport, point, out);
}

void VHUCLandTransport::UnloadAt(VHComplexUnit* transport, long x, long y)
{
    VHUCTransport::UnloadAt(transport, x, y);
}
