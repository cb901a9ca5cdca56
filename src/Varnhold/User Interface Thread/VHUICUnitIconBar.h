// The unit icon bar of the main game form (control 222): one icon per selected unit, or one per
// cargo unit when the selection is one unit that carries cargo, each with a health bar. Icons
// overlap when the bar is too short for them. Clicks narrow the selection, select every unit of a
// type, take a unit out of the selection, unload a cargo unit or scramble an aircraft from its air
// base; all go out as game messages through the communications object, with the down sound (a
// Shift pick sounds the up sound).
#pragma once

#include <cstdint>
#include <vector>

#include "GERectangle.h"
#include "GERhombus.h"
#include "UIControl.h"

class GEBitmap;
class VHButtonObject;
class VHComplexUnit;
class VHUnit;

class VHUICUnitIconBar : public UIControl
{
public:
    // The slot frame is the row's picture (none without one); the bar holds its own reference.
    VHUICUnitIconBar(unsigned long id, const GERectangle& rectangle, UIForm* form,
                     unsigned long formSlot, GEBitmap* slotFrame = nullptr);
    ~VHUICUnitIconBar() override;

    // The icons again from the displayed selection; called on every unit change of the panel.
    void Update();
    void SetRectangle(const GERectangle& rectangle) override;
    // One icon's size from the designed width and the height.
    void SetIconRectangle();
    static GERectangle IconRectangleOf(float designWidth, float height);
    // The right edge stops a quarter icon left of the saved-group buttons (controls 881 to 890).
    void ExtendToGroupButtons();
    // The icon under the pointer: -1 for none.
    long GetIconIndex();
    // The unit of an icon: the first selected unit's cargo in cargo mode, else the selected unit;
    // null for none.
    VHComplexUnit* GetUnit(long index) const;
    // The identifiers of the icons' units of a unit type, in icon order.
    void GetUnitIDs(long unitType, std::vector<long>& ids) const;

    void CopyData() override;
    void DrawPolygons() override;
    void MouseLButtonDown() override { CaptureMouse(); }
    void MouseLButtonUp() override;
    void MouseRButtonDown() override { CaptureMouse(); }
    void MouseRButtonUp() override;
    void MouseMove(const GE2DPoint& point) override;
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}

    unsigned long GetIconCount() const { return static_cast<unsigned long>(mIcons.size()); }
    const std::vector<float>& GetHealth() const { return mHealth; }
    const std::vector<long>& GetPendingIndices() const { return mPendingIndices; }
    const GERectangle& GetIconRectangle() const { return mIconRectangle; }
    float GetSpacing() const { return mSpacing; }
    bool IsCargoMode() const { return mCargoMode != 0; }
    bool IsShiftPicking() const { return mShiftPicking != 0; }
    // The x of each drawn icon, as the last copy placed them.
    const std::vector<float>& GetDrawnIconLefts() const { return mDrawLefts; }
    // The identifier of each icon's unit as Update found it (read without the world's lock).
    const std::vector<int64_t>& GetIconUnitIDs() const { return mIconUnitIDs; }

private:
    bool PointerInside();

    std::vector<VHButtonObject*> mIcons;
    std::vector<VHButtonObject*> mDrawIcons;
    std::vector<long> mPendingUnitIDs;
    std::vector<long> mPendingIndices;
    std::vector<long> mDrawPendingIndices;
    std::vector<float> mHealth;
    std::vector<int64_t> mIconUnitIDs;
    std::vector<float> mDrawHealth;
    std::vector<float> mDrawLefts;
    GERectangle mIconRectangle;
    GERectangle mDrawIconRectangle;
    GEBitmap* mFaceBitmap;
    GEBitmap* mSlotBitmap;
    float mSpacing = 1.0f;
    float mDrawSpacing = 1.0f;
    uint8_t mCargoMode = 0;
    uint8_t mShiftPicking = 0;
    float mDesignWidth;
    GERhombus mHealthBox;
    GERhombus mHealthBar;
    GERhombus mHealthRest;
};
