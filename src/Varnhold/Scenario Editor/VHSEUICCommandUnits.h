// The unit page's right-button control: the game's command gesture without its command. A right
// press dragged past 2 % of the window's width turns the editor's selected units towards the
// pointer (whatever units they are); a short right click deletes the unit under the pointer, and
// over empty ground does nothing. Both go to the page's tools, never to the world directly.
#pragma once

#include "VHUICCommandUnits.h"

class VHSEUnit;

// The control's id on the editor form.
constexpr unsigned long kVHSECommandUnitsID = 1015;

class VHSEUICCommandUnits : public VHUICCommandUnits
{
public:
    VHSEUICCommandUnits(unsigned long formIndex, UIForm* form, VHSEUnit* page);

    // The game's start, then every selection may be turned.
    void StartCommand(const GE2DPoint& point) override;
    // The game's drag; while it sets a facing, the selection turns to each new angle.
    void MouseMove(const GE2DPoint& point) override;
    // A click that set no facing deletes the unit under the pointer; the gesture ends.
    void MouseRButtonUp() override;

private:
    VHSEUnit* const mPage;
    GE2DPoint mPointer;
    float mTurnedTo = 0.0f;
    bool mTurned = false;
};
