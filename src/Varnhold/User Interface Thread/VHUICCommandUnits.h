// The map view's right-button control: a click commands the displayed selection to the point or
// unit under the press; a press dragged past 2 % of the window's width sets the facing the units
// end their move in, shown while dragging as an arrow lying on the ground at the press point. The
// order itself is the main game form's mouse-click action's.
#pragma once

#include "GEGeometry.h"
#include "UIControl.h"

class GEModel;
class GETexture;
class VHAMouseClick;

// The share of the window's width that a drag must exceed to set a facing.
constexpr float kVHFacingDragShare = 0.02f;

class VHUICCommandUnits : public UIControl
{
public:
    // Hidden, redrawn every frame, placed by nothing, at the game view's top-left corner; takes a
    // reference on the action and builds the facing arrow.
    VHUICCommandUnits(unsigned long id, unsigned long formIndex, UIForm* form,
                      VHAMouseClick* mouseClick);
    ~VHUICCommandUnits() override;

    // Overridable (presentation): called through its slot of gVHModOverridables. A right press
    // at a window point inside the game view.
    virtual void StartCommand(const GE2DPoint& point);
    static void StartCommandBody(VHUICCommandUnits* control, const GE2DPoint& point);

    void CopyData() override;
    void DrawPolygons() override;
    bool GetTabable() const override { return false; }
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseLButtonDoublePressed() override {}
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override;
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    // The flat arrow "Unit Direction Model": half a tile wide, half a tile long along +y from its
    // point of rotation; null without a model manager. One reference for the caller.
    static GEModel* CreateDirectionModel();

    bool CanFace() const { return mCanFace != 0; }
    bool IsFacingSet() const { return mFacingSet != 0; }
    float GetFacingAngle() const { return mFacingAngle; }
    const GE3DPoint& GetWorldPoint() const { return mWorldPoint; }
    GEModel* GetDirectionModel() const { return mDirectionModel; }

protected:
    // Whether the gesture may turn into a facing drag (the start decides it from the selection).
    void SetCanFace(bool canFace) { mCanFace = canFace ? 1 : 0; }

private:
    GE2DPoint mPressPoint;
    GE3DPoint mWorldPoint;
    float mFacingAngle = 0.0f;
    uint8_t mCanFace = 0;
    uint8_t mFacingSet = 0;
    VHAMouseClick* mMouseClick;
    GEModel* mDirectionModel = nullptr;
    GETexture* mArrowTexture = nullptr;
    float mDrawAngle = 0.0f;
    uint8_t mDrawFacing = 0;
};
