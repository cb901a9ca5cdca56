#pragma once

#include "VHAction.h"

// The Space key: the camera goes to the local player's next alert that has a place.
class VHAPlayerEvent : public VHAction
{
public:
    void Virtual4() override;
    void Virtual8() override {}
};
