// A slider: a track with a square thumb holding a whole-number value in a range. The thumb is
// dragged, or a click on the track pages by the page size on release; every change of value fires
// trigger 1000. Scroll bars hold one between their two arrow buttons.
#pragma once

#include <cstdint>

#include "UIControl.h"

class GEBitmap;

class UISlider : public UIControl
{
public:
    UISlider(unsigned long id, const GERectangle& rectangle, unsigned long vertical, UIForm* form,
             unsigned long formIndex, unsigned long borderThickness);
    ~UISlider() override;

    // Nothing when both ends are unchanged; a value outside the new range is moved into it.
    void SetRange(unsigned long minimum, unsigned long maximum);
    // Clamps into the range; an unchanged value does nothing, else the thumb follows it.
    void SetCurrentRangeValue(long value);
    void IncrementByPageSize();
    void DecrementByPageSize();
    void GetLocFromRange(long value, GE2DPoint& point) const;
    long GetRangeFromLoc(const GE2DPoint& point) const;

    void CopyData() override;
    void DrawPolygons() override;
    bool GetTabable() const override { return false; }
    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void SetLocation(const GE2DPoint& point) override;
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    virtual void ButtonDown() {}
    virtual void ButtonUp();
    // Stores the value and fires trigger 1000; no clamping, the thumb stays.
    virtual void ChangeRange(unsigned long value);

    uint64_t GetCurrentValue() const { return mCurrentValue; }
    int64_t GetMinimum() const { return mMinimum; }
    int64_t GetMaximum() const { return mMaximum; }
    int64_t GetPageSize() const { return mPageSize; }
    void SetPageSize(int64_t size) { mPageSize = size; }
    int64_t GetTrackStart() const { return mTrackStart; }
    int64_t GetTrackEnd() const { return mTrackEnd; }
    int64_t GetThumbLimit() const { return mThumbLimit; }
    float GetPixelsPerUnit() const { return mPixelsPerUnit; }
    const GERectangle& GetThumbRectangle() const { return mThumbRectangle; }
    bool GetDragging() const { return mDragging != 0; }
    bool GetVertical() const { return mVertical != 0; }

    // The value (the slider-change handler reads it).
    uint64_t mCurrentValue = 0;

private:
    void ComputeTrack(float start, float end, float side);
    void ComputeScales();
    // The thumb's leading edge at `position` along the axis.
    void PlaceThumb(float position);
    float Along(const GE2DPoint& point) const { return mVertical != 0 ? point.y : point.x; }
    float ThumbSide() const;

    GERectangle mThumbRectangle;
    GERectangle mCopyThumbRectangle;
    GEBitmap* mThumb = nullptr;
    uint64_t mVertical;
    float mPixelsPerUnit = 0.0f;
    float mUnitsPerPixel = 0.0f;
    int64_t mPageSize = 0;
    int64_t mRangeSize = 0;
    int64_t mMinimum = 0;
    int64_t mMaximum = 0;
    int64_t mTrackStart = 0;
    int64_t mTrackEnd = 0;
    int64_t mThumbLimit = 0;
    int64_t mGrabOffset = 0;
    uint8_t mDragging = 0;
};
