/*
 * Builds V shapes that point forward: an apex, then units placed in turn on the left and right
 * arm, each one step further back. The constructor works out the steps for a radius of 1; Place
 * scales them by the largest unit radius, rotates them by mOrientation and adds them up from
 * mCenter.
 */
#include "VHFWedge.h"

#include "GEConstants.h"

VHFWedge::VHFWedge(long type, float spacing, float angle, long perWedge)
    : VHFormation(type), mSpacing(spacing), mAngle(angle), mPerWedge(perWedge)
{
    // The angle is the full opening between the arms, so each arm leans by half of it.
    const float half = angle * 0.5f;
    const float sine = GESin(half);
    const float cosine = UMCos(half);
    mLeftStep = GEVector(-spacing * sine, -spacing * cosine, 0.0f);
    mRightStep = GEVector(spacing * sine, -spacing * cosine, 0.0f);
    const float byCount = spacing * static_cast<float>(perWedge) * 0.5f;
    mWedgeDistance = byCount;
    // Guards the division. The smaller distance wins: at spacing 1, 45 degrees and 21 units, 2.41
    // by angle beats 10.5 by count.
    if (angle != 0.0f && sine != 0.0f) {
        // s / tan(a/2) = s cos / sin.
        const float byAngle = spacing * cosine / sine;
        if (byAngle < byCount)
            mWedgeDistance = byAngle;
    }
}

void VHFWedge::Place(const std::vector<VHComplexUnit*>& units, std::vector<VHFormationSlot>& slots)
{
    slots.clear();
    if (units.empty())
        return;
    const float radius = VHFormationLargestRadius(units);
    GEVector left;
    GEVector right;
    GEVector apexStep;
    mOrientation.Apply(GEVector(mLeftStep.x * radius, mLeftStep.y * radius, 0.0f), left);
    mOrientation.Apply(GEVector(mRightStep.x * radius, mRightStep.y * radius, 0.0f), right);
    mOrientation.Apply(GEVector(0.0f, -mWedgeDistance * radius, 0.0f), apexStep);
    const auto add = [&slots, this](const GE3DPoint& point, VHComplexUnit* unit) {
        VHFormationSlot slot;
        slot.mPosition = point;
        slot.mUnit = unit;
        slot.mHeading = mHeading;
        slots.push_back(slot);
    };
    const auto step = [](GE3DPoint& point, const GEVector& by) {
        point = GE3DPoint(point.x + by.x, point.y + by.y, point.z + by.z);
    };
    GE3DPoint apex = mCenter;
    GE3DPoint leftArm = apex;
    GE3DPoint rightArm = apex;
    // Keeps the remainder below from dividing by zero; with 1, each unit is an apex and the wedges
    // become a column.
    const long perWedge = mPerWedge > 0 ? mPerWedge : 1;
    size_t i = 0;
    while (i < units.size()) {
        // With 21 per wedge, units 0, 21 and 42 are apexes, and the 20 between them make ten
        // pairs.
        if (static_cast<long>(i) % perWedge == 0) {
            if (i != 0)
                step(apex, apexStep);
            leftArm = apex;
            rightArm = apex;
            add(apex, units[i]);
            ++i;
            continue;
        }
        step(leftArm, left);
        add(leftArm, units[i]);
        ++i;
        if (i < units.size()) {
            step(rightArm, right);
            add(rightArm, units[i]);
            ++i;
        }
    }
}
