/*
 * Keeps a whole-number value and a thumb position in step, converting between them with two scales
 * derived from the track and the range. Setting a value moves the thumb to it, while dragging
 * places the thumb first and derives the value from its position. Both ways end in ChangeRange,
 * which stores the value and fires the trigger. Drawing uses the thumb rectangle saved by
 * CopyData, so a move shows after the next copy.
 */
#include "UISlider.h"

#include <algorithm>
#include <cmath>

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GETextureCoordinate.h"
#include "UIAnchor.h"
#include "UIForm.h"
#include "UIManager.h"

namespace {

// Whole pixels below a coordinate; one outside the 32-bit range (or not a number) becomes the
// smallest 32-bit integer, as every floor of the layout does.
int64_t Floor(const float value)
{
    return UIFloor32(static_cast<double>(value));
}

// A picture of the shared thumb cell: its texture and texture coordinates, scaled so that the
// cell's 20 design pixels cover `side` pixels.
GEBitmap* MakeThumb(const UIForm* form, const float side)
{
    // The slider gets a bitmap of its own because its location and scale are changed per slider,
    // which must not disturb the shared cell. Without a manager or image there is no thumb
    // picture, and the slider still works.
    const UIManager* const manager = form != nullptr ? form->GetManager() : nullptr;
    const GEBitmap* const source =
        manager != nullptr ? manager->GetControlImage(kUISliderThumbImage) : nullptr;
    if (source == nullptr)
        return nullptr;
    GEBitmap* const thumb = new GEBitmap();
    const unsigned long screen = manager->GetScreen();
    thumb->SetTexture(source->GetTexture(screen), screen);
    thumb->mWidth = source->mWidth;
    thumb->mHeight = source->mHeight;
    GETextureCoordinate t0, t1, t2, t3;
    source->GetTextureCoordinatesPerVertex(t0, t1, t2, t3);
    thumb->SetTextureCoordinates(t0, t1, t2, t3);
    // A side of 30 gives 1.5 times the source's scale.
    thumb->mScaleX = side * source->mScaleX * 0.05f;
    thumb->mScaleY = side * source->mScaleY * 0.05f;
    return thumb;
}

} // namespace

UISlider::UISlider(const unsigned long id, const GERectangle& rectangle,
                   const unsigned long vertical, UIForm* const form, const unsigned long formIndex,
                   const unsigned long borderThickness)
    : UIControl(kUIKindSlider, id, rectangle, form, formIndex, borderThickness),
      mVertical(vertical != 0 ? 1 : 0)
{
    // The thumb is a square as wide as the slider is thick, so the size across the axis is also
    // its length along it.
    if (mVertical != 0)
        ComputeTrack(rectangle.top, rectangle.bottom, rectangle.right - rectangle.left);
    else
        ComputeTrack(rectangle.left, rectangle.right, rectangle.bottom - rectangle.top);
    const float side = ThumbSide();
    mThumbRectangle = GERectangle::FromEdges(rectangle.left, rectangle.top, rectangle.left + side,
                                             rectangle.top + side);
    mCopyThumbRectangle = mThumbRectangle;
    mThumb = MakeThumb(form, side);
}

UISlider::~UISlider()
{
    // Gives up the reference held since MakeThumb created the bitmap.
    if (mThumb != nullptr)
        mThumb->Dereference();
}

float UISlider::ThumbSide() const
{
    return mVertical != 0 ? mRectangle.right - mRectangle.left : mRectangle.bottom - mRectangle.top;
}

void UISlider::ComputeTrack(const float start, const float end, const float side)
{
    // mThumbLimit is the furthest position of the thumb's leading edge, not of its far edge. A
    // track from 20 to 180 with a side of 20 gives start 20, end 181 and limit 161.
    mTrackStart = Floor(start);
    mTrackEnd = Floor(end) + 1;
    mThumbLimit = Floor(static_cast<float>(mTrackEnd) - side);
}

void UISlider::ComputeScales()
{
    const float track = static_cast<float>(mThumbLimit - mTrackStart);
    // An empty range or a thumb that fills the track leaves nothing to convert, and zero scales
    // avoid the division by zero.
    if (mRangeSize == 0 || track == 0.0f) {
        mPixelsPerUnit = 0.0f;
        mUnitsPerPixel = 0.0f;
        return;
    }
    // With a track from 20 to 161 and a range of 0 to 10 this is 14.1 pixels per unit, and about
    // 0.071 units per pixel.
    mPixelsPerUnit = track / static_cast<float>(mRangeSize);
    mUnitsPerPixel = static_cast<float>(mRangeSize) / track;
}

void UISlider::PlaceThumb(const float position)
{
    const float side = ThumbSide();
    if (mVertical != 0)
        mThumbRectangle = GERectangle::FromEdges(mRectangle.left, position, mRectangle.left + side,
                                                 position + side);
    else
        mThumbRectangle = GERectangle::FromEdges(position, mRectangle.top, position + side,
                                                 mRectangle.top + side);
}

void UISlider::SetRange(const unsigned long minimum, const unsigned long maximum)
{
    if (static_cast<int64_t>(minimum) == mMinimum && static_cast<int64_t>(maximum) == mMaximum)
        return;
    // The new bounds are stored before the value is checked, since SetCurrentRangeValue clamps to
    // them. A value of 8 with a new range of 0 to 5 becomes 5 and fires the trigger.
    mMinimum = static_cast<int64_t>(minimum);
    mMaximum = static_cast<int64_t>(maximum);
    mRangeSize = mMaximum - mMinimum;
    ComputeScales();
    const int64_t value = static_cast<int64_t>(mCurrentValue);
    if (value < mMinimum)
        SetCurrentRangeValue(static_cast<long>(mMinimum));
    else if (value > mMaximum)
        SetCurrentRangeValue(static_cast<long>(mMaximum));
}

void UISlider::SetCurrentRangeValue(const long value)
{
    // std::clamp needs its lower bound not above its upper one; a maximum below the minimum
    // therefore leaves the minimum as the one possible value.
    const int64_t clamped = std::clamp<int64_t>(value, mMinimum, std::max(mMinimum, mMaximum));
    if (clamped == static_cast<int64_t>(mCurrentValue))
        return;
    SetDirty(true);
    // The trigger fires before the thumb is placed, so a handler sees the new value with the
    // previous thumb rectangle.
    ChangeRange(static_cast<unsigned long>(clamped));
    float position;
    // The ends are set exactly, so that rounding cannot leave the thumb a pixel short. Between
    // them the position is rounded down: value 3 at 14.1 pixels per unit from 20 gives 62.3 and so
    // 62.
    if (clamped == mMinimum)
        position = static_cast<float>(mTrackStart);
    else if (clamped == mMaximum)
        position = static_cast<float>(mThumbLimit);
    else
        position = std::floor(static_cast<float>(clamped - mMinimum) * mPixelsPerUnit +
                              static_cast<float>(mTrackStart));
    PlaceThumb(position);
}

void UISlider::ChangeRange(const unsigned long value)
{
    mCurrentValue = value;
    FireTriggerEvent(kUITriggerValueChanged);
}

void UISlider::IncrementByPageSize()
{
    // The last page is cut short: value 8 with page size 5 and maximum 10 goes to 10. A page size
    // of 0 changes nothing.
    SetCurrentRangeValue(
        static_cast<long>(std::min(static_cast<int64_t>(mCurrentValue) + mPageSize, mMaximum)));
}

void UISlider::DecrementByPageSize()
{
    SetCurrentRangeValue(
        static_cast<long>(std::max(static_cast<int64_t>(mCurrentValue) - mPageSize, mMinimum)));
}

void UISlider::GetLocFromRange(const long value, GE2DPoint& point) const
{
    // The value is not clamped, so one outside the range gives a point beyond the track.
    const float along = std::floor(static_cast<float>(value - mMinimum) * mPixelsPerUnit +
                                   static_cast<float>(mTrackStart));
    point = mVertical != 0 ? GE2DPoint(mRectangle.left, along) : GE2DPoint(along, mRectangle.top);
}

long UISlider::GetRangeFromLoc(const GE2DPoint& point) const
{
    const int64_t p = Floor(Along(point));
    // The limit is tested first, because the product of floats could fall just under the maximum
    // and be rounded down to one less.
    if (p == mThumbLimit)
        return static_cast<long>(mMaximum);
    if (p == mTrackStart)
        return static_cast<long>(mMinimum);
    return static_cast<long>(
        Floor(static_cast<float>(p - mTrackStart) * mUnitsPerPixel + static_cast<float>(mMinimum)));
}

void UISlider::MouseLButtonDown()
{
    CaptureMouse();
    const GE2DPoint& pointer = GetMouseLocation();
    if (mThumbRectangle.Contains(pointer)) {
        mDragging = 1;
        const float leading = mVertical != 0 ? mThumbRectangle.top : mThumbRectangle.left;
        // Remembers where on the thumb it was grabbed, so that it does not jump to the pointer: a
        // press at 70 on a thumb starting at 62 stores 8. A press off the thumb leaves mDragging
        // at 0 and pages on release.
        mGrabOffset = Floor(Along(pointer)) - Floor(leading);
    }
    ButtonDown();
}

void UISlider::MouseMove(const GE2DPoint& point)
{
    // A track shorter than the thumb puts the limit before the start, bounds that std::clamp must
    // not be given.
    if (mDragging == 0 || mThumbLimit < mTrackStart)
        return;
    // With the grab offset of 8, a pointer at 100 puts the thumb at 92; from start 20 at 0.071
    // units per pixel that is 5.1, so the value is 5.
    const int64_t p = std::clamp(Floor(Along(point)) - mGrabOffset, mTrackStart, mThumbLimit);
    PlaceThumb(static_cast<float>(p));
    int64_t value;
    if (p == mThumbLimit)
        value = mMaximum;
    else if (p == mTrackStart)
        value = mMinimum;
    else
        value = Floor(static_cast<float>(p - mTrackStart) * mUnitsPerPixel +
                      static_cast<float>(mMinimum));
    // SetCurrentRangeValue would move the thumb back to the pixel of the whole value; calling
    // ChangeRange directly lets it follow the pointer smoothly.
    ChangeRange(static_cast<unsigned long>(value));
    SetDirty(true);
}

void UISlider::MouseLButtonUp()
{
    ReleaseCapturedMouse();
    ButtonUp();
}

void UISlider::ButtonUp()
{
    // The end of a drag must not page as well.
    if (mDragging != 0) {
        mDragging = 0;
        return;
    }
    const GE2DPoint& pointer = GetMouseLocation();
    if (!mRectangle.Contains(pointer))
        return;
    const float leading = mVertical != 0 ? mThumbRectangle.top : mThumbRectangle.left;
    // A release before the thumb's leading edge pages back; one at or after that edge pages
    // forward.
    if (Along(pointer) < leading)
        DecrementByPageSize();
    else
        IncrementByPageSize();
}

void UISlider::SetLocation(const GE2DPoint& point)
{
    // The order matters: the base call comes before mRectangle is read, the scales need the new
    // track, and the thumb needs the new scales. The value stays, so no trigger fires.
    UIControl::SetLocation(point);
    if (mVertical != 0)
        ComputeTrack(point.y, mRectangle.bottom, mRectangle.right - mRectangle.left);
    else
        ComputeTrack(point.x, mRectangle.right, mRectangle.bottom - mRectangle.top);
    ComputeScales();
    PlaceThumb(std::floor(static_cast<float>(static_cast<int64_t>(mCurrentValue) - mMinimum) *
                              mPixelsPerUnit +
                          static_cast<float>(mTrackStart)));
    const UIManager* const manager = mForm != nullptr ? mForm->GetManager() : nullptr;
    const GEBitmap* const source =
        manager != nullptr ? manager->GetControlImage(kUISliderThumbImage) : nullptr;
    if (mThumb != nullptr && source != nullptr) {
        // The scale is taken from the shared image again, not from the thumb's current scale, so
        // repeated calls do not add up.
        mThumb->mScaleX = ThumbSide() * source->mScaleX * 0.05f;
        mThumb->mScaleY = ThumbSide() * source->mScaleY * 0.05f;
    }
}

void UISlider::CopyData()
{
    UIControl::CopyData();
    mCopyThumbRectangle = mThumbRectangle;
}

void UISlider::DrawPolygons()
{
    UIControl::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (mThumb == nullptr || rasterizer == nullptr)
        return;
    // The location comes from the copied rectangle, so a drag that moves the thumb after CopyData
    // does not affect this draw.
    mThumb->mLocation = GE2DPoint(mCopyThumbRectangle.left, mCopyThumbRectangle.top);
    mThumb->ComputeRotation();
    rasterizer->Draw(mThumb, GetScreenIndex());
}
