// The invisible control over the game view that turns left drags into paint actions: the press
// makes the page's action and gives it the brush rectangle under the pointer, every move gives it
// the rectangles of every whole tile on the straight line from the last position, and the action
// is posted again whenever it has work. While painting the pointer is kept inside the game view.
// The elevation kind decides the level of its action and lifts or sinks the ground under a fixed
// point while the right button drags.
#pragma once

#include <cstdint>

#include "GE2DPoint.h"
#include "GEGeometry.h"
#include "UIControl.h"

class UIForm;
class UIRadioButton;
class UISlider;
class VHSEAPaint;
class VHUIFSEBrushGroup;

class VHUIFSEPaint : public UIControl
{
public:
    VHUIFSEPaint(VHUIFSEBrushGroup* group, unsigned long id, const GERectangle& rectangle,
                 UIForm* form, unsigned long order);
    ~VHUIFSEPaint() override;
    VHUIFSEPaint(const VHUIFSEPaint&) = delete;
    VHUIFSEPaint& operator=(const VHUIFSEPaint&) = delete;

    // A new paint action with one reference for the caller, or null when nothing can be painted.
    virtual VHSEAPaint* CreatePaintAction() = 0;

    // Follows the pointer every pass, then the base's copy.
    void CopyData() override;
    void DrawPolygons() override {}
    ESResult DrawTextA() override { return keseOK; }
    bool GetTabable() const override { return false; }
    void MouseLButtonDown() override;
    void MouseLButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    // The tile under the pointer becomes the last position (after the ground changed under it).
    void StoreMouseTile();
    // The whole position under a window point (and the world point): false off the map.
    bool FindTile(const GE2DPoint& window, int64_t& x, int64_t& y, GE2DPoint& world) const;
    bool HasAction() const { return mAction != nullptr; }
    bool GetTileMode() const { return mTileMode; }
    void SetTileMode(bool tileMode) { mTileMode = tileMode; }

protected:
    // The brush rectangle of the radius copy around a position; whether the action has work.
    bool PaintAt(int64_t x, int64_t y);
    // The pointer kept inside the game view, or free again in the whole window; the editor's
    // scroll region follows.
    void ClampPointer(bool clamp) const;

    VHUIFSEBrushGroup* const mGroup;
    int64_t mRadius = 0;
    VHSEAPaint* mAction = nullptr;
    int64_t mLastX = 0;
    int64_t mLastY = 0;
    bool mTileMode = false;
};

// The elevation tools, as the elevation page's buttons choose them.
class VHUIFSEPaintElevation : public VHUIFSEPaint
{
public:
    VHUIFSEPaintElevation(VHUIFSEBrushGroup* group, const GERectangle& rectangle, UIForm* form,
                          unsigned long order, UIRadioButton* hills, UIRadioButton* cliffs,
                          UISlider* hillLevel, UISlider* cliffLevel);

    // A hill, cliff or cliff path action at the level of the sliders, of the right-clicked tile
    // while the right button is down, or of the tile under the pointer while space is held.
    VHSEAPaint* CreatePaintAction() override;
    void MouseLButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void MouseRButtonDown() override;
    void MouseRButtonUp() override;

    // The level the sliders show: hill 40 - position, cliff 10 - position.
    static int8_t HillLevel(const UISlider& slider);
    static int8_t CliffLevel(const UISlider& slider);

private:
    bool Hills() const;
    bool Cliffs() const;
    // One lifting step of a right drag to the pointer's height on the drag plane.
    void Lift();

    UIRadioButton* const mHills;
    UIRadioButton* const mCliffs;
    UISlider* const mHillLevel;
    UISlider* const mCliffLevel;
    GE3DPoint mPlanePoint;
    int64_t mRightX = 0;
    int64_t mRightY = 0;
    int64_t mRightRadius = 0;
    int8_t mStartLevel = 0;
    bool mRightDrag = false;
};

// Whether the form is the form manager's top form (a page follows the pointer only then).
bool VHSEIsTopForm(const UIForm* form);
// Whether a window point lies in the game view.
bool VHSEInGameView(const GE2DPoint& point);
