// The object editor's map selection: the game's selection gesture with a second, right-button
// mode and without the game's ownership rules. A left click or band selects (every class, every
// owner), a double click selects every unit of the clicked unit's class in view whoever owns it;
// a right band deselects what lies in it and a right click hands the ground point to the click
// action's right-click handling.
#pragma once

#include "VHUICSelectUnits.h"

class VHSEUICTriggerSelectUnits : public VHUICSelectUnits
{
public:
    VHSEUICTriggerSelectUnits(unsigned long id, unsigned long formIndex, UIForm* form,
                              VHAMouseClick* mouseClick, VHALasso* lasso)
        : VHUICSelectUnits(id, formIndex, form, mouseClick, lasso)
    {}

    void MouseLButtonUp() override;
    void MouseLButtonDoublePressed() override;
    void MouseRButtonDown() override;
    void MouseRButtonUp() override;

    bool IsRightButton() const { return mRightButton; }
    // The click and band actions the gestures hand over to.
    VHAMouseClick* GetClickAction() const { return GetMouseClick(); }
    VHALasso* GetBandAction() const { return GetLasso(); }

private:
    bool mRightButton = false;
};
