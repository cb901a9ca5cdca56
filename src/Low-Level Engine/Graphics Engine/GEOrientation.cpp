/*
 * Wraps the three angles independently of each other and loads and saves them in one shared order:
 * yaw, pitch, roll.
 */
#include "GEOrientation.h"

#include <cmath>

#include "GEValueFile.h"

namespace {

void Wrap(float& angle)
{
    if (!std::isfinite(angle))
        return; // no number of turns brings it into range
    // For example 3.5 becomes 3.5 - 6.2831855, about -2.783.
    while (angle > 3.1415927f)
        angle -= 6.2831855f;
    while (angle < -3.1415927f)
        angle += 6.2831855f;
}

} // namespace

void GEOrientation::Normalize()
{
    Wrap(mYaw);
    Wrap(mPitch);
    Wrap(mRoll);
}

ESResult GEOrientation::Load(FSFile& file)
{
    // Angles arrive as stored; wrapping them is left to Normalize.
    return GELoadFloats(file, {&mYaw, &mPitch, &mRoll});
}

ESResult GEOrientation::Save(FSFile& file) const
{
    return GESaveFloats(file, {mYaw, mPitch, mRoll});
}
