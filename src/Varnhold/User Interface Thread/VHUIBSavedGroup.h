// A saved-group button of the main game form: creates, adds to, selects, centres on and clears
// the local player's saved group of its form slot. The form keeps its ten buttons in slots 212 to
// 221, which serve groups 0 to 9; a button in any other slot names no group and sends nothing.
// A left click or a double click sounds the down sound, a right click the up sound. A button
// with a group shows the picture of the group's first unit under its face.
#pragma once

#include <cstdint>

#include "UIButton.h"

class GEBitmap;
class GETexture;
class VHButtonObject;
class VHUnit;

class VHUIBSavedGroup : public UIButton
{
public:
    static constexpr unsigned long kFirstSlot = 212;
    static constexpr long kGroups = 10;

    VHUIBSavedGroup(unsigned long id, GEBitmap* normal, GEBitmap* pressed,
                    const GERectangle& rectangle, UIForm* form, unsigned long formSlot);
    ~VHUIBSavedGroup() override;

    // The group of the button's slot, (slot + 44) in 8 bits; -1 outside groups 0 to 9.
    long GetGroup() const;
    // The local player's group shows its first unit; an empty group shows none.
    void Refresh();
    // The button shows the picture of the unit's class version (one reference held on its
    // texture), or no group for none.
    void SetUnit(VHUnit* unit);
    bool HasGroup() const { return mHasGroup != 0; }
    // The unit whose picture the button shows, -1 without a group.
    int64_t GetShownUnitID() const { return mShownUnitID; }
    GETexture* GetUnitTexture() const { return mUnitTexture; }
    const GEBitmap* GetUnitBitmap() const { return mUnitBitmap; }

    // The picture as the next frame draws it: its record held for drawing and fitted to the
    // button; then the button's copy.
    void CopyData() override;
    // With a group, the picture at the face's place, then the button over it.
    void DrawPolygons() override;
    void MouseLButtonUp() override;
    void MouseLButtonDoublePressed() override;
    void MouseRButtonDown() override { ButtonDown(); }
    void MouseRButtonUp() override;

private:
    // Gives back the shown texture and record (none afterwards).
    void ReleasePicture();

    GEBitmap* mUnitBitmap;
    GETexture* mUnitTexture = nullptr;
    // The shown picture's record, one use held, and the copy the frame draws, one use held.
    VHButtonObject* mButton = nullptr;
    VHButtonObject* mDrawButton = nullptr;
    float mTextureCellX = 0.0f;
    float mTextureCellY = 0.0f;
    int64_t mShownUnitID = -1;
    uint8_t mHasGroup = 0;
    uint8_t mDrawHasGroup = 0;
};
