/*
 * Splits one right-button gesture in two: while the base class reports a facing, each new angle
 * goes to the page as a turn; a release without a facing deletes the picked unit instead.
 * StartCommand has to come first, since it resets the state MouseMove compares against.
 */
#include "VHSEUICCommandUnits.h"

#include "VHSEServices.h"
#include "VHSEUnit.h"
#include "VHSEUnitTools.h"
#include "VHUnit.h"

VHSEUICCommandUnits::VHSEUICCommandUnits(const unsigned long formIndex, UIForm* const form,
                                         VHSEUnit* const page)
    : VHUICCommandUnits(kVHSECommandUnitsID, formIndex, form, nullptr), mPage(page)
{
}

void VHSEUICCommandUnits::StartCommand(const GE2DPoint& point)
{
    mPointer = point;
    // Without this reset, a new gesture whose first angle equals the last one posted would not
    // turn the selection.
    mTurned = false;
    VHUICCommandUnits::StartCommand(point);
    SetCanFace(true);
}

void VHSEUICCommandUnits::MouseMove(const GE2DPoint& point)
{
    mPointer = point;
    VHUICCommandUnits::MouseMove(point);
    if (!IsFacingSet() || mPage == nullptr)
        return;
    // One rotation for each new angle: a pointer held still posts nothing more.
    const float angle = GetFacingAngle();
    if (mTurned && angle == mTurnedTo)
        return;
    mTurned = true;
    mTurnedTo = angle;
    mPage->Rotate(angle);
}

void VHSEUICCommandUnits::MouseRButtonUp()
{
    if (!IsFacingSet() && mPage != nullptr) {
        // The release brings no point of its own, so the pick uses the one stored by the last
        // press or move.
        if (VHUnit* const unit = VHSEGame().PickUnit(mPointer)) {
            mPage->GetTools().DeleteUnits({static_cast<long>(unit->mUnitID)});
            unit->Release();
        }
    }
    SetDisplayMode(0);
    ReleaseCapturedMouse();
}
