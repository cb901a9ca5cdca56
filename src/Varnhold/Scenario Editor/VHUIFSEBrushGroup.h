// The brush of the elevation and terrain pages: the "Brush Size" label over five radio buttons
// (Tiny to Huge, radius 0 to 4) and the rectangle of tiles the brush covers under the pointer,
// which the renderer outlines on the ground while the group is active. One group lives as long as
// the editor form and is shared by both pages, so its radius survives tab changes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "GE2DPoint.h"
#include "GERectangle.h"
#include "UIRadioButton.h"

class UIControl;
class UIForm;
class UITextLabel;
class VHUIFSEBrushGroup;

constexpr unsigned long kVHSEBrushSizeLabelID = 7;
constexpr unsigned long kVHSEFirstBrushID = 2;
constexpr unsigned long kVHSEBrushCount = 5;
constexpr unsigned char kVHSEElevationGroup = 2;
constexpr unsigned char kVHSETerrainGroup = 3;

// One brush size: checking it sets the group's radius.
class VHUIFSERBBrush : public UIRadioButton
{
public:
    VHUIFSERBBrush(VHUIFSEBrushGroup* group, long radius, unsigned long id,
                   const GERectangle& rectangle, UIForm* form, unsigned long formIndex,
                   bool checked);
    void Check() override;

private:
    VHUIFSEBrushGroup* const mGroup;
    const long mRadius;
};

class VHUIFSEBrushGroup
{
public:
    // The label and the buttons one under the other from the origin, in groups 2 and 3 of the
    // form, their slots from the counter; Tiny checked.
    VHUIFSEBrushGroup(unsigned long& order, const GE2DPoint& origin, UIForm* editor);
    ~VHUIFSEBrushGroup();
    VHUIFSEBrushGroup(const VHUIFSEBrushGroup&) = delete;
    VHUIFSEBrushGroup& operator=(const VHUIFSEBrushGroup&) = delete;

    // The rectangle around the world point (x, y) for the radius: with the tile mode from
    // trunc(x + 0.5 - r - 1) to trunc(x + 0.5 + r), otherwise from trunc(x - r) to trunc(x + r),
    // and likewise in y.
    void SetHighlight(float x, float y, bool tileMode);
    // The trigger screen's area, shown as the highlight.
    void SetPaintArea(const GERectangle& area);
    void SetActive(bool active) { mActive.store(active); }
    bool IsActive() const { return mActive.load(); }
    // The highlight in the renderer's order (top, left, right, bottom): false while inactive.
    // The graphics thread reads it.
    bool GetHighlight(float (&rectangle)[4]) const;
    const GERectangle& GetHighlightRectangle() const { return mHighlight; }
    unsigned long GetRadius() const { return mRadius; }
    void SetRadius(unsigned long radius) { mRadius = radius > 4 ? 4 : radius; }
    bool GetTileMode() const { return mTileMode; }
    VHUIFSERBBrush* GetButton(unsigned long index) const
    {
        return index < mButtons.size() ? mButtons[index] : nullptr;
    }

private:
    UIForm* const mForm;
    // Written on the user-interface thread, read by the graphics thread while active.
    GERectangle mHighlight;
    std::array<VHUIFSERBBrush*, kVHSEBrushCount> mButtons{};
    UITextLabel* mLabel = nullptr;
    std::vector<UIControl*> mControls;
    unsigned long mRadius = 0;
    std::atomic<bool> mActive{false};
    bool mTileMode = false;
};
