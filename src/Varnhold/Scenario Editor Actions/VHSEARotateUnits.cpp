/*
 * Keeps one yaw and, when the posted action runs, turns the selected units to it.
 */
#include "VHSEARotateUnits.h"

#include "VHComplexUnit.h"
#include "VHSESelection.h"
#include "VHSEServices.h"
#include "VHUnitClass.h"

void VHSEARotateUnits::Rotate(const float yaw)
{
    mYaw = yaw;
    VHSEGame().PostAction(this);
}

void VHSEARotateUnits::Virtual4()
{
    // The editor may have gone between Rotate and this run, so the selection is checked before it
    // is used.
    mSelection = VHSESelection::Live(mSelection);
    if (mSelection == nullptr)
        return;
    for (VHUnit* const unit : mSelection->GetUnits()) {
        VHComplexUnit* const complex = unit != nullptr ? unit->GetComplexUnit() : nullptr;
        if (complex == nullptr || complex->mUnitClass == nullptr ||
            complex->mUnitClass->mAngularAcceleration <= 0.0f)
            continue;
        // Working on a copy of the current transformation keeps the unit's position while its
        // orientation is replaced.
        GETransformation placement = complex->mPhysicalModel.mTransformation;
        placement.SetOrientationYPR(mYaw, 0.0f, 0.0f);
        complex->SetTransformation(placement, true);
    }
}
