/*
 * Keeps a button's picture in step with one of the local player's saved groups and turns clicks
 * into group messages. SetUnit is the one place that puts a new picture up, and Refresh feeds it
 * from the player's real group. Clicks also call it directly, so the button changes at once while
 * the message goes out through VHSendLocalInput. The picture exists twice: the shown members, and
 * the draw members that CopyData takes from them. DrawPolygons reads the record and group flag
 * from the draw members, so a change appears after the next CopyData.
 */
#include "VHUIBSavedGroup.h"

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "VHALocalInput.h"
#include "VHButtonObject.h"
#include "VHComplexUnit.h"
#include "VHInterfaceHelpers.h"
#include "VHMGroupMessages.h"
#include "VHMapView.h"
#include "VHPlayer.h"
#include "VHSavedGroup.h"
#include "VHSelectedGroup.h"
#include "VHUICPortrait.h"

namespace {

constexpr unsigned long kShiftMask = 1;

VHUnit* FirstSelectedUnit()
{
    VHPlayer* const local = VHLocalPlayer();
    VHSelectedGroup* const selection = local != nullptr ? local->mSyncedSelection : nullptr;
    return selection != nullptr ? selection->GetFirstUnit() : nullptr;
}

} // namespace

// The unit bitmap lives as long as the button, which is why the other methods use it without a
// null test.
VHUIBSavedGroup::VHUIBSavedGroup(const unsigned long id, GEBitmap* normal, GEBitmap* pressed,
                                 const GERectangle& rectangle, UIForm* form,
                                 const unsigned long formSlot)
    : UIButton(id, normal, nullptr, pressed, rectangle, form, formSlot, 0),
      mUnitBitmap(new GEBitmap())
{}

VHUIBSavedGroup::~VHUIBSavedGroup()
{
    // The shown and the drawn record each hold a use of their own, even when both are the same
    // record, so both are released.
    ReleasePicture();
    if (mDrawButton != nullptr)
        mDrawButton->Release();
    mUnitBitmap->Dereference();
}

void VHUIBSavedGroup::ReleasePicture()
{
    if (mUnitTexture != nullptr)
        mUnitTexture->Dereference();
    mUnitTexture = nullptr;
    if (mButton != nullptr)
        mButton->Release();
    mButton = nullptr;
}

long VHUIBSavedGroup::GetGroup() const
{
    // Slot 212 gives 256, which is 0 in 8 bits, and slot 221 gives 9. Slot 222 gives 10 and slot
    // 211 gives 255, and both become -1.
    const long group = static_cast<long>((mFormIndex + 44) & 0xFF);
    return group < kGroups ? group : -1;
}

void VHUIBSavedGroup::SetUnit(VHUnit* unit)
{
    if (unit == nullptr) {
        if (mHasGroup != 0)
            SetDirty(true);
        mHasGroup = 0;
        mShownUnitID = -1;
        ReleasePicture();
        return;
    }
    // Stored before the early return below, so the ID follows the unit even when two units share
    // one picture.
    mShownUnitID = unit->mUnitID;
    VHButtonObject* const record = VHClassVersionPicture(unit);
    // The record is held while shown, so that its texture is loaded.
    if (record != mButton) {
        // A nonzero result from Acquire means failure: the old picture goes too, and the button
        // has a group without a picture.
        if (record != nullptr && record->Acquire() != 0) {
            ReleasePicture();
        } else {
            if (mButton != nullptr)
                mButton->Release();
            mButton = record;
        }
    }
    GETexture* const texture = mButton != nullptr ? mButton->GetTexture() : nullptr;
    const float cellX = mButton != nullptr ? mButton->mUOffset : 0.0f;
    const float cellY = mButton != nullptr ? mButton->mVOffset : 0.0f;
    // The offsets are compared as well as the texture, since two pictures can lie at different
    // places in one texture. Testing mHasGroup makes a button that just gained a group redraw even
    // when it has no texture.
    if (mHasGroup != 0 && texture == mUnitTexture && cellX == mTextureCellX &&
        cellY == mTextureCellY)
        return;
    mTextureCellX = cellX;
    mTextureCellY = cellY;
    // The new reference is taken before the old one is dropped, so a texture that stays while its
    // offsets change cannot reach a count of zero in between.
    if (texture != nullptr)
        texture->Reference();
    if (mUnitTexture != nullptr)
        mUnitTexture->Dereference();
    mUnitTexture = texture;
    mHasGroup = 1;
    SetDirty(true);
}

void VHUIBSavedGroup::CopyData()
{
    mDrawHasGroup = mHasGroup;
    if (mDrawButton != mButton) {
        // When the record cannot be acquired nothing is drawn for it, and as the two pointers
        // still differ, the next CopyData tries again.
        if (mButton != nullptr && mButton->Acquire() != 0) {
            if (mDrawButton != nullptr)
                mDrawButton->Release();
            mDrawButton = nullptr;
        } else {
            if (mDrawButton != nullptr)
                mDrawButton->Release();
            mDrawButton = mButton;
        }
    }
    if (mDrawHasGroup != 0 && mDrawButton != nullptr)
        mDrawButton->SetFaceBitmap(mUnitBitmap, mRectangle, GetScreenIndex());
    UIButton::CopyData();
}

void VHUIBSavedGroup::DrawPolygons()
{
    // Calls the UIControl version and draws the face last by itself, so that the picture can go in
    // between.
    UIControl::DrawPolygons();
    GERasterizer* const rasterizer = GetRasterizer();
    if (rasterizer != nullptr && mDrawHasGroup != 0 && mDrawButton != nullptr &&
        mUnitBitmap->GetTexture(GetScreenIndex()) != nullptr) {
        mUnitBitmap->mLocation = mBitmapLocation;
        mUnitBitmap->ComputeRotation();
        rasterizer->Draw(mUnitBitmap, GetScreenIndex());
    }
    DrawFace();
}

void VHUIBSavedGroup::Refresh()
{
    VHPlayer* const local = VHLocalPlayer();
    const long group = GetGroup();
    VHSavedGroup* const saved =
        local != nullptr && group >= 0 ? local->GetSavedGroup(group) : nullptr;
    // No player, no valid slot and an empty group all arrive as null, which clears the button.
    SetUnit(saved != nullptr ? saved->GetFirstUnit() : nullptr);
}

void VHUIBSavedGroup::MouseLButtonUp()
{
    const long group = GetGroup();
    if (VHLocalPlayer() != nullptr && group >= 0) {
        const uint8_t index = static_cast<uint8_t>(group);
        NEMessage* message = nullptr;
        // Shift is tested first, so a shift click on an empty button sends the add message, not
        // the create message. A group that already has a picture keeps it.
        if ((VHMapViewServices().GetModifiers() & kShiftMask) != 0) {
            message = new VHMSavedGroupAddSelection(index);
            if (mHasGroup == 0)
                SetUnit(FirstSelectedUnit());
        } else if (mHasGroup != 0) {
            message = new VHMSavedGroupSelect(index, 0);
        } else {
            message = new VHMSavedGroupCreate(index);
            // With nothing selected this passes null and the button stays empty, though the create
            // message is still sent.
            SetUnit(FirstSelectedUnit());
        }
        VHPlayInterfaceSound(kVHInterfaceDownSound);
        VHSendLocalInput(VHLocalInput(message));
    }
    UIButton::MouseLButtonUp();
}

void VHUIBSavedGroup::MouseLButtonDoublePressed()
{
    const long group = GetGroup();
    if (VHLocalPlayer() != nullptr && group >= 0) {
        if (mHasGroup != 0)
            VHSendLocalInput(
                VHLocalInput(new VHMSavedGroupSelect(static_cast<uint8_t>(group), 1)));
        VHPlayInterfaceSound(kVHInterfaceDownSound);
    }
    ReleaseCapturedMouse();
}

void VHUIBSavedGroup::MouseRButtonUp()
{
    const long group = GetGroup();
    if (group >= 0 && mHasGroup != 0) {
        // Clears the button ahead of the message, which also stops a second right click from
        // sending another clear.
        SetUnit(nullptr);
        VHSendLocalInput(VHLocalInput(new VHMSavedGroupClear(static_cast<uint8_t>(group))));
    }
    // The base version is named on purpose: this class's own left release would see the now empty
    // button and send a create or add message.
    UIButton::MouseLButtonUp();
    VHPlayInterfaceSound(kVHInterfaceUpSound);
}
