/*
 * Turns four edge offsets, each with a type that says what it is measured from, into a rectangle
 * within a reference rectangle. CalculateRectangle resolves the edges through GetHorizontalPoint
 * and GetVerticalPoint; a size is resolved by finding the left or top edge first. The Offset
 * methods change one stored offset in the unit and direction of its type, and the next calculation
 * picks that up.
 */
#include "UILayoutUtility.h"

#include <algorithm>

namespace {

// An edge offset moved by `pixels` by the rule of its type.
void Shift(float& offset, const uint64_t type, const long pixels, const unsigned long size)
{
    // Positive pixels move the edge right or down. Types measured backwards therefore subtract: an
    // offset of 10 from the end, moved by 3, becomes 7. The area types fall under the default and
    // stay unchanged.
    switch (type) {
    case kUIOffsetFromStart:
    case kUIOffsetAfterCentre:
    case kUIOffsetSize: offset += static_cast<float>(pixels); break;
    case kUIOffsetBeforeCentre:
    case kUIOffsetFromEnd: offset -= static_cast<float>(pixels); break;
    case kUIOffsetFraction:
        // A reference of one pixel or none has no fractions to move by.
        if (size > 1)
            offset += static_cast<float>(pixels) / static_cast<float>(size - 1);
        break;
    default: break;
    }
}

} // namespace

// The widest 4:3 part of the reference. Edges are inclusive, so 1 is added to get a pixel count
// and taken off again: edges 0 to 1919 and 0 to 1079 give 1080 * 4 / 3 - 1 = 1439. A narrower
// reference keeps its own width.
float UILayoutUtility::GetDesignWidth(const GERectangle& reference)
{
    const float width = reference.right - reference.left;
    const float height = reference.bottom - reference.top;
    return std::min(width, (height + 1.0f) * 4.0f / 3.0f - 1.0f);
}

float UILayoutUtility::GetHorizontalPoint(const GERectangle& reference, const unsigned long type,
                                          const float offset) const
{
    const float width = reference.right - reference.left;
    switch (type) {
    case kUIOffsetFromStart: return reference.left + offset;
    case kUIOffsetAfterCentre: return reference.left + width / 2.0f + offset;
    case kUIOffsetBeforeCentre: return reference.left + width / 2.0f - offset;
    case kUIOffsetFromEnd: return reference.right - offset;
    case kUIOffsetFraction: return reference.left + offset * width;
    case kUIOffsetSize:
        // The size from the left edge; a left edge measured the same way refers to itself.
        if (mLeftOffsetType == kUIOffsetSize)
            return 0.0f;
        // Recurses once at most, as the left type is known not to be a size here. A left edge 20
        // from a start of 0 and a size of 100 give 120.
        return offset + GetHorizontalPoint(reference, static_cast<unsigned long>(mLeftOffsetType),
                                           mLeftOffset);
    case kUIOffsetLeftArea:
    case kUIOffsetCentredArea:
    case kUIOffsetRightArea: {
        const float design = GetDesignWidth(reference);
        if (width > design) {
            // `edge` anchors the design area at the same fraction of the reference as of itself.
            // With a width of 1919 and a design width of 1439, offset 0.5 gives 719.5 in the left
            // area, 959.5 in the centred one and 1199.5 in the right one.
            const float edge = type == kUIOffsetLeftArea      ? 0.0f
                               : type == kUIOffsetCentredArea ? 0.5f
                                                              : 1.0f;
            return reference.left + edge * width + (offset - edge) * design;
        }
        // Without spare width the three area types all act as a plain fraction.
        return reference.left + offset * width;
    }
    default: return 0.0f;
    }
}

// Mirrors the horizontal rules with the top edge as the base of a size. The area types exist only
// horizontally and give 0 here, like an unknown type.
float UILayoutUtility::GetVerticalPoint(const GERectangle& reference, const unsigned long type,
                                        const float offset) const
{
    const float height = reference.bottom - reference.top;
    switch (type) {
    case kUIOffsetFromStart: return reference.top + offset;
    case kUIOffsetAfterCentre: return reference.top + height / 2.0f + offset;
    case kUIOffsetBeforeCentre: return reference.top + height / 2.0f - offset;
    case kUIOffsetFromEnd: return reference.bottom - offset;
    case kUIOffsetFraction: return reference.top + offset * height;
    case kUIOffsetSize:
        if (mTopOffsetType == kUIOffsetSize)
            return 0.0f;
        return offset +
               GetVerticalPoint(reference, static_cast<unsigned long>(mTopOffsetType), mTopOffset);
    default: return 0.0f;
    }
}

void UILayoutUtility::CalculateRectangle(const GERectangle& reference, GERectangle& out,
                                         const bool exclusive) const
{
    out.top = GetVerticalPoint(reference, static_cast<unsigned long>(mTopOffsetType), mTopOffset);
    out.left =
        GetHorizontalPoint(reference, static_cast<unsigned long>(mLeftOffsetType), mLeftOffset);
    out.right =
        GetHorizontalPoint(reference, static_cast<unsigned long>(mRightOffsetType), mRightOffset);
    out.bottom =
        GetVerticalPoint(reference, static_cast<unsigned long>(mBottomOffsetType), mBottomOffset);
    out.RoundToNearest();
    // Exclusive edges are turned into the last pixel inside, after rounding: a right edge of 119.6
    // becomes 120 and then 119.
    if (exclusive) {
        out.right -= 1.0f;
        out.bottom -= 1.0f;
    }
}

// `size` matters only for a fraction. When the right edge is stored as a size, it follows the left
// one, so this moves both.
void UILayoutUtility::OffsetLeft(const long pixels, const unsigned long size)
{
    Shift(mLeftOffset, mLeftOffsetType, pixels, size);
}

void UILayoutUtility::OffsetRight(const long pixels, const unsigned long size)
{
    Shift(mRightOffset, mRightOffsetType, pixels, size);
}

void UILayoutUtility::OffsetTop(const long pixels, const unsigned long size)
{
    Shift(mTopOffset, mTopOffsetType, pixels, size);
}

// When the bottom edge is stored as a size, this changes the height and leaves the top in place.
void UILayoutUtility::OffsetBottom(const long pixels, const unsigned long size)
{
    Shift(mBottomOffset, mBottomOffsetType, pixels, size);
}

// True for the layout that fills the whole reference. Types count as well as values: fractions 0
// and 1 cover the same area but are not the default.
bool UILayoutUtility::IsDefault() const
{
    return mLeftOffset == 0.0f && mRightOffset == 0.0f && mTopOffset == 0.0f &&
           mBottomOffset == 0.0f && mLeftOffsetType == kUIOffsetFromStart &&
           mRightOffsetType == kUIOffsetFromEnd && mTopOffsetType == kUIOffsetFromStart &&
           mBottomOffsetType == kUIOffsetFromEnd;
}
