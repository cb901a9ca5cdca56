// The four edge offsets of a form, control or background, each with the type that says how it is
// measured in a reference rectangle R: 0 from R's top or left, 1 right of (below) the centre, 2
// left of (above) the centre, 3 from R's right or bottom, 4 a fraction of R, 5 the size from the
// opposite (left or top) edge, and horizontally 6, 7 and 8 a fraction of the widest 4:3 area of R
// placed at the left, centred or at the right. A new layout covers the whole of R.
#pragma once

#include <cstdint>

#include "GERectangle.h"

constexpr unsigned long kUIOffsetFromStart = 0;
constexpr unsigned long kUIOffsetAfterCentre = 1;
constexpr unsigned long kUIOffsetBeforeCentre = 2;
constexpr unsigned long kUIOffsetFromEnd = 3;
constexpr unsigned long kUIOffsetFraction = 4;
constexpr unsigned long kUIOffsetSize = 5;
constexpr unsigned long kUIOffsetLeftArea = 6;
constexpr unsigned long kUIOffsetCentredArea = 7;
constexpr unsigned long kUIOffsetRightArea = 8;

class UILayoutUtility
{
public:
    UILayoutUtility() = default;

    // The four offsets and their types from a table row (of a form, control or background).
    template <typename Row>
    void SetFromRow(const Row& row)
    {
        mLeftOffset = row.mLeftOffset;
        mRightOffset = row.mRightOffset;
        mTopOffset = row.mTopOffset;
        mBottomOffset = row.mBottomOffset;
        mLeftOffsetType = row.mLeftOffsetType;
        mRightOffsetType = row.mRightOffsetType;
        mTopOffsetType = row.mTopOffsetType;
        mBottomOffsetType = row.mBottomOffsetType;
    }

    // The four edges in R, rounded to whole pixels; with `exclusive` right and bottom are then one
    // pixel less.
    void CalculateRectangle(const GERectangle& reference, GERectangle& out, bool exclusive) const;
    float GetVerticalPoint(const GERectangle& reference, unsigned long type, float offset) const;
    float GetHorizontalPoint(const GERectangle& reference, unsigned long type, float offset) const;
    // min(width, (height + 1) x 4/3 - 1): the width of the widest 4:3 area of R.
    static float GetDesignWidth(const GERectangle& reference);

    // Shift one edge by `pixels`, `size` being the reference's extent in pixels (for fractions).
    void OffsetLeft(long pixels, unsigned long size);
    void OffsetRight(long pixels, unsigned long size);
    void OffsetTop(long pixels, unsigned long size);
    void OffsetBottom(long pixels, unsigned long size);

    // Whether the layout is still the new one (all offsets 0, types 0, 3, 0, 3).
    bool IsDefault() const;

    float mLeftOffset = 0.0f;
    float mRightOffset = 0.0f;
    float mTopOffset = 0.0f;
    float mBottomOffset = 0.0f;
    uint64_t mLeftOffsetType = kUIOffsetFromStart;
    uint64_t mRightOffsetType = kUIOffsetFromEnd;
    uint64_t mTopOffsetType = kUIOffsetFromStart;
    uint64_t mBottomOffsetType = kUIOffsetFromEnd;
};
