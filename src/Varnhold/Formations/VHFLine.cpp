/*
 * Lays the units out in rows going back from mCenter, in list order. The constructor tabulates the
 * column offsets of one row, GetOffset looks them up, and Place scales them by the largest unit
 * radius, rotates them by mOrientation and adds mCenter. Center, orientation and heading must
 * therefore be set before Place.
 */
#include "VHFLine.h"

namespace {

// Offsets from the middle outward, alternating left and right: for an odd count 0, -1, +1, -2,
// +2, ...; for an even count -1/2, +1/2, -3/2, +3/2, ... (in spacings).
float MiddleOutOffset(long column, bool evenCount)
{
    if (evenCount) {
        // Columns 2 and 3 both give (2 * 1 + 1) * 0.5 = 1.5, the first to the left and the second
        // to the right.
        const float half = static_cast<float>(2 * (column / 2) + 1) * 0.5f;
        return column % 2 == 0 ? -half : half;
    }
    const float step = static_cast<float>((column + 1) / 2);
    return column % 2 == 1 ? -step : step;
}

} // namespace

VHFLine::VHFLine(long type, float spacing, float rowShift, long perRow, long rowGap)
    : VHFormation(type), mSpacing(spacing), mRowShift(rowShift), mPerRow(perRow),
      mRowStep(rowGap + 1)
{
    // Five per row at spacing 2 gives 0, -2, +2, -4, +4. A row length of 0 leaves the table empty.
    for (long column = 0; column < perRow; ++column)
        mOffsets.push_back(MiddleOutOffset(column, perRow % 2 == 0) * spacing);
}

float VHFLine::GetOffset(long column) const
{
    if (column >= 0 && static_cast<size_t>(column) < mOffsets.size())
        return mOffsets[static_cast<size_t>(column)];
    // A line without a row length (0: one endless row) lays its columns out the odd way.
    return MiddleOutOffset(column, false) * mSpacing;
}

void VHFLine::Place(const std::vector<VHComplexUnit*>& units, std::vector<VHFormationSlot>& slots)
{
    slots.clear();
    const float radius = VHFormationLargestRadius(units);
    // Rows count from 1 for the parity and gap tests, while depth counts from 0 so that the first
    // row is level with the center. Both must advance together.
    long row = 1;
    long depth = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        const long index = static_cast<long>(i);
        long column = 0;
        if (mPerRow > 0)
            column = index % mPerRow;
        else if (mPerRow == 0)
            column = index;
        float sideways = radius * GetOffset(column);
        if (row % 2 == 0)
            sideways += mRowShift;
        const float back = static_cast<float>(depth) * mSpacing * radius;
        GEVector offset;
        mOrientation.Apply(GEVector(sideways, -back, 0.0f), offset);
        VHFormationSlot slot;
        slot.mPosition =
            GE3DPoint(mCenter.x + offset.x, mCenter.y + offset.y, mCenter.z + offset.z);
        slot.mUnit = units[i];
        slot.mHeading = mHeading;
        slots.push_back(slot);
        if (mPerRow > 0 && column == mPerRow - 1) {
            // Every row-step-th row stays empty.
            const long advance = mRowStep > 0 && (row + 1) % mRowStep == 0 ? 2 : 1;
            row += advance;
            depth += advance;
        }
    }
}
