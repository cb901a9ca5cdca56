// The editor's turn of the selected units: every selected acting unit whose class can turn
// (positive angular acceleration) faces the stored yaw, upright (pitch and roll 0). The command
// control owns one and posts it again for each turn.
#pragma once

#include "VHAction.h"

class VHSESelection;

class VHSEARotateUnits : public VHAction
{
public:
    explicit VHSEARotateUnits(VHSESelection* selection) : mSelection(selection) {}

    void Virtual4() override;
    void Virtual8() override {}
    // Stores the yaw (radians) and posts the action.
    void Rotate(float yaw);
    float GetYaw() const { return mYaw; }

private:
    // Forgotten (null) once the editor that owned it is gone.
    VHSESelection* mSelection;
    float mYaw = 0.0f;
};
