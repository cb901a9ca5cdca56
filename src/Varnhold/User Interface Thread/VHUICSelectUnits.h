// The map view's left-button control: a click selects the unit under the pointer, a press dragged
// 10 pixels or more draws a rubber band and selects what lies in it on release, and a double-click
// on a living unit of the local player selects every own unit of its type in view. It builds no
// message itself: it hands the gesture to the main game form's lasso and mouse-click actions.
#pragma once

#include "GEGeometry.h"
#include "GELine.h"
#include "GERectangle.h"
#include "UIControl.h"

class VHALasso;
class VHAMouseClick;

// The drag that arms the rubber band, in window pixels.
constexpr float kVHSelectDragThreshold = 10.0f;

class VHUICSelectUnits : public UIControl
{
public:
    // Hidden, redrawn every frame, placed by nothing, at the game view's top-left corner; takes a
    // reference on each action.
    VHUICSelectUnits(unsigned long id, unsigned long formIndex, UIForm* form,
                     VHAMouseClick* mouseClick, VHALasso* lasso);
    ~VHUICSelectUnits() override;

    // Overridable (presentation): called through its slot of gVHModOverridables. A left press at
    // a window point inside the game view.
    void StartSelection(const GE2DPoint& point);
    static void StartSelectionBody(VHUICSelectUnits* control, const GE2DPoint& point);

    // Overridable (presentation), as the two below.
    void CopyData() override;
    static void CopyDataBody(VHUICSelectUnits* control);
    void DrawPolygons() override;
    bool GetTabable() const override { return false; }
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override;
    void MouseLButtonDoublePressed() override;
    void MouseMove(const GE2DPoint& point) override;
    static void MouseMoveBody(VHUICSelectUnits* control, const GE2DPoint& point);
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    // The eight lines of the band (0 to 3 shadow, 4 to 7 box) at the copied rectangle.
    void PlaceBoxLines();
    const GELine& GetBoxLine(unsigned long index) const { return mBoxLines[index]; }
    const GERectangle& GetBoxRectangle() const { return mBoxRectangle; }
    bool IsDragging() const { return mDragging != 0; }
    bool IsBoxShown() const { return mShowBox != 0; }
    const GE2DPoint& GetCurrentPoint() const { return mCurrentPoint; }

    // The rubber band as the renderer reads it from another thread: a copy of the box drawn at
    // the last frame copy (window pixels, inside the game view) while a band is armed; false
    // when none is.
    static bool GetArmedBand(GERectangle& rectangle);

    static const GEColor sSelectBoxColor;
    static const GEColor sSelectShadowColor;

protected:
    // The end of a press: the pointer free in the whole window, the control hidden and released.
    void EndPress();
    // What a control built on this one reads: the press's start, the actions, and the band
    // taken down when the drag ends.
    const GE2DPoint& GetStartPoint() const { return mStartPoint; }
    VHAMouseClick* GetMouseClick() const { return mMouseClick; }
    VHALasso* GetLasso() const { return mLasso; }
    void HideBox() { mShowBox = 0; }

private:
    // Publishes the box for the renderer while this control's band is shown, else withdraws
    // what this control published.
    void PublishBand();

    GERectangle mBoxRectangle;
    GE2DPoint mStartPoint;
    GE2DPoint mCurrentPoint;
    GELine* mBoxLines;
    VHAMouseClick* mMouseClick;
    VHALasso* mLasso;
    uint8_t mDragging = 0;
    uint8_t mShowBox = 0;
};
