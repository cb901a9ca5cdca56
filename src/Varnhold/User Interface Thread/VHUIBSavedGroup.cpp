#include "VHUIBSavedGroup.h"

#include "VHALocalInput.h"
#include "VHComplexUnit.h"
#include "VHMGroupMessages.h"
#include "VHMapView.h"
#include "VHPlayer.h"
#include "VHSavedGroup.h"
#include "VHSelectedGroup.h"

namespace {

constexpr unsigned long kShiftMask = 1;

VHUnit* FirstSelectedUnit()
{
    VHPlayer* const local = VHLocalPlayer();
    VHSelectedGroup* const selection = local != nullptr ? local->mSyncedSelection : nullptr;
    return selection != nullptr ? selection->GetFirstUnit() : nullptr;
}

} // namespace

VHUIBSavedGroup::VHUIBSavedGroup(const unsigned long id, GEBitmap* normal, GEBitmap* pressed,
                                 const GERectangle& rectangle, UIForm* form,
                                 const unsigned long formSlot)
    : UIButton(id, normal, nullptr, pressed, rectangle, form, formSlot, 0)
{}

long VHUIBSavedGroup::GetGroup() const
{
    const long group = static_cast<long>((mFormIndex + 44) & 0xFF);
    return group < kGroups ? group : -1;
}

void VHUIBSavedGroup::SetUnit(VHUnit* unit)
{
    const uint8_t hasGroup = unit != nullptr ? 1 : 0;
    if (hasGroup != mHasGroup)
        SetDirty(true);
    mHasGroup = hasGroup;
}

void VHUIBSavedGroup::Refresh()
{
    VHPlayer* const local = VHLocalPlayer();
    const long group = GetGroup();
    VHSavedGroup* const saved =
        local != nullptr && group >= 0 ? local->GetSavedGroup(group) : nullptr;
    SetUnit(saved != nullptr ? saved->GetFirstUnit() : nullptr);
}

void VHUIBSavedGroup::MouseLButtonUp()
{
    const long group = GetGroup();
    if (VHLocalPlayer() != nullptr && group >= 0) {
        const uint8_t index = static_cast<uint8_t>(group);
        NEMessage* message = nullptr;
        if ((VHMapViewServices().GetModifiers() & kShiftMask) != 0) {
            message = new VHMSavedGroupAddSelection(index);
            if (mHasGroup == 0)
                SetUnit(FirstSelectedUnit());
        } else if (mHasGroup != 0) {
            message = new VHMSavedGroupSelect(index, 0);
        } else {
            message = new VHMSavedGroupCreate(index);
            SetUnit(FirstSelectedUnit());
        }
        VHSendLocalInput(VHLocalInput(message));
    }
    UIButton::MouseLButtonUp();
}

void VHUIBSavedGroup::MouseLButtonDoublePressed()
{
    const long group = GetGroup();
    if (VHLocalPlayer() != nullptr && group >= 0 && mHasGroup != 0)
        VHSendLocalInput(VHLocalInput(new VHMSavedGroupSelect(static_cast<uint8_t>(group), 1)));
    ReleaseCapturedMouse();
}

void VHUIBSavedGroup::MouseRButtonUp()
{
    const long group = GetGroup();
    if (group >= 0 && mHasGroup != 0) {
        SetUnit(nullptr);
        VHSendLocalInput(VHLocalInput(new VHMSavedGroupClear(static_cast<uint8_t>(group))));
    }
    UIButton::MouseLButtonUp();
}
