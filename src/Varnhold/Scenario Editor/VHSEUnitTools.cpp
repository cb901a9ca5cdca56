/*
 * Records each tool request as a line of text and changes nothing in the world. The only state
 * besides the log is the list of carried ids, which PickUp fills and PutDown and CancelMove empty.
 */
#include "VHSEUnitTools.h"

namespace {

// Cuts the fraction off toward zero, so 300.9 is logged as 300. Angles are multiplied by 100 first
// to keep two decimals: 0.785 radians gives 78.
std::string Number(const float value)
{
    return std::to_string(static_cast<long>(value));
}

std::string At(const GE2DPoint& point)
{
    return Number(point.x) + "," + Number(point.y);
}

// Puts a space before each id, so callers add none after their verb: ids 4 and 5 give "delete 4
// 5", and an empty list leaves just "delete".
std::string Units(const std::vector<long>& ids)
{
    std::string text;
    for (const long id : ids)
        text += " " + std::to_string(id);
    return text;
}

} // namespace

void VHSEUnitToolStandIn::PlaceUnit(const long unitType, const long player, const GE2DPoint& point,
                                    const float angle)
{
    mLog.push_back("place " + std::to_string(unitType) + " by " + std::to_string(player) + " at " +
                   At(point) + " turned " + Number(angle * 100.0f));
}

void VHSEUnitToolStandIn::PlaceWall(const GE2DPoint& from, const GE2DPoint& to, const long player,
                                    const long technology)
{
    mLog.push_back("wall " + std::to_string(technology) + " by " + std::to_string(player) +
                   " from " + At(from) + " to " + At(to));
}

void VHSEUnitToolStandIn::PlaceGate(const long x, const long y, const long player,
                                    const long technology, const long orientation)
{
    mLog.push_back("gate " + std::to_string(technology) + " by " + std::to_string(player) + " at " +
                   std::to_string(x) + "," + std::to_string(y) + " facing " +
                   std::to_string(orientation));
}

// Adds the id without looking for it in the list, so a unit picked up twice is listed twice.
void VHSEUnitToolStandIn::PickUp(const long unitID)
{
    mCarried.push_back(unitID);
    mLog.push_back("pick up " + std::to_string(unitID));
}

void VHSEUnitToolStandIn::PutDown(const GE2DPoint& point)
{
    // The line must be built before the list is cleared, or it would name no units.
    mLog.push_back("put down" + Units(mCarried) + " at " + At(point));
    mCarried.clear();
}

void VHSEUnitToolStandIn::CancelMove()
{
    mLog.push_back("delete carried" + Units(mCarried));
    mCarried.clear();
}

void VHSEUnitToolStandIn::RotateUnits(const std::vector<long>& unitIDs, const float yaw)
{
    mLog.push_back("turn" + Units(unitIDs) + " to " + Number(yaw * 100.0f));
}

void VHSEUnitToolStandIn::DeleteUnits(const std::vector<long>& unitIDs)
{
    mLog.push_back("delete" + Units(unitIDs));
}
