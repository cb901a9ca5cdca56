/*
 * Runs both mouse buttons through one press, drag and release path, with mRightButton telling the
 * release which action to take. A release after a drag goes to the lasso with the band's box, and
 * one without a drag goes to the click action if the pointer is inside the view. The flag has to
 * be set before the press and last until the release has chosen its action.
 */
#include "VHSEUICTriggerSelectUnits.h"

#include <cmath>

#include "VHALasso.h"
#include "VHAMouseClick.h"
#include "VHComplexUnit.h"
#include "VHMapView.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

// The keyboard's modifier state the game's control would read: the editor always adds.
constexpr unsigned long kVHSEModifiers = 1;

} // namespace

void VHSEUICTriggerSelectUnits::MouseRButtonDown()
{
    mRightButton = true;
    MouseLButtonDown();
}

void VHSEUICTriggerSelectUnits::MouseRButtonUp()
{
    // A right release with no right press before it is ignored, so it cannot end a left gesture.
    if (!mRightButton)
        return;
    MouseLButtonUp();
    mRightButton = false;
}

void VHSEUICTriggerSelectUnits::MouseLButtonUp()
{
    VHMapView& view = VHMapViewServices();
    const GE2DPoint pointer = GetForm() != nullptr ? GetMouseLocation() : view.GetPointer();
    GE3DPoint ground;
    view.PointUnitOrTile(pointer, false, ground);
    if (IsDragging()) {
        HideBox();
        const GE2DPoint& start = GetStartPoint();
        const GE2DPoint& end = GetCurrentPoint();
        // A band may be dragged in any direction, so the edges are sorted first: from (300, 200)
        // to (100, 250) gives left 100, top 200, right 300, bottom 250.
        const GERectangle box = GERectangle::FromEdges(
            std::fmin(start.x, end.x), std::fmin(start.y, end.y), std::fmax(start.x, end.x),
            std::fmax(start.y, end.y));
        if (VHALasso* const lasso = GetLasso()) {
            if (mRightButton)
                lasso->SelectInRectangle(box, 2);
            else
                lasso->SelectUnits(box, kVHSEModifiers, gUnitClassTableSize - 1, 0);
        }
    } else if (view.GetViewRectangle().Contains(pointer)) {
        if (VHAMouseClick* const click = GetMouseClick()) {
            if (mRightButton)
                click->Execute(ground.x, ground.y, true, kVHSEModifiers, false, 0.0f, false);
            else
                click->SelectAtMouse(kVHSEModifiers);
        }
    }
    EndPress();
    // Cleared here too, so that the next left release selects again.
    mRightButton = false;
}

void VHSEUICTriggerSelectUnits::MouseLButtonDoublePressed()
{
    VHMapView& view = VHMapViewServices();
    VHUnit* const unit = view.PickUnit(view.GetPointer(), false);
    // Every acting unit counts, whoever owns it.
    if (dynamic_cast<VHComplexUnit*>(unit) != nullptr && unit->GetUnitClass() != nullptr &&
        GetLasso() != nullptr)
        GetLasso()->SelectUnits(view.GetFrameViewRectangle(), kVHSEModifiers,
                                static_cast<uint64_t>(unit->GetUnitClass()->mUnitType),
                                static_cast<int64_t>(unit->mUnitID));
    if (unit != nullptr)
        unit->Dereference();
    EndPress();
}
