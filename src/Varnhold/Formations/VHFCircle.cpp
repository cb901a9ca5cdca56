/*
 * Spreads the units evenly around mCenter, all at its height, on a circle that grows with their
 * number and the largest unit radius. Place walks the list backwards, turning by an equal angle
 * per slot, and mFacing selects each heading; mOrientation plays no part.
 */
#include "VHFCircle.h"

#include "GEConstants.h"
#include "VHUUHeadings.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kMinimumRadius = 0.5f;

} // namespace

void VHFCircle::Place(const std::vector<VHComplexUnit*>& units, std::vector<VHFormationSlot>& slots)
{
    slots.clear();
    if (units.empty())
        return;
    // A lone unit stands on the center itself, where there is no direction to face in or out.
    if (units.size() == 1) {
        VHFormationSlot slot;
        slot.mPosition = mCenter;
        slot.mUnit = units.front();
        slot.mHeading = 0.0f;
        slots.push_back(slot);
        return;
    }
    const float count = static_cast<float>(units.size());
    const float largest = VHFormationLargestRadius(units);
    const float spacing = largest > kMinimumRadius ? largest : kMinimumRadius;
    // Makes the circumference count * spacing: 8 units of radius 2 give 16 / 6.28, about 2.55.
    float radius = count * spacing / (2.0f * kPi);
    if (radius < kMinimumRadius)
        radius = kMinimumRadius;
    const float turn = 2.0f * kPi / count;
    // With four units, units[3] stands at a quarter turn and units[0] at the full turn, straight
    // along +y.
    float direction = turn;
    // The last unit first: the first unit of the list ends at a full turn.
    for (size_t i = units.size(); i-- > 0;) {
        VHFormationSlot slot;
        // (0, r) turned by the direction (positive yaw turns toward -x).
        slot.mPosition = GE3DPoint(mCenter.x - radius * GESin(direction),
                                   mCenter.y + radius * UMCos(direction), mCenter.z);
        slot.mUnit = units[i];
        switch (mFacing) {
        case kVHCircleFacesCenter:
            slot.mHeading = VHGetHeadingBetween(&slot.mPosition, &mCenter);
            break;
        case kVHCircleFacesOut:
            slot.mHeading = VHGetHeadingBetween(&mCenter, &slot.mPosition);
            break;
        case 0: slot.mHeading = mHeading; break;
        default: slot.mHeading = 0.0f; break;
        }
        slots.push_back(slot);
        direction += turn;
    }
}
