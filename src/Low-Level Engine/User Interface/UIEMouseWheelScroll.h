// The default wheel handler of every form: the control under the pointer gets the wheel's step.
#pragma once

#include "UIEvent.h"

class UIEMouseWheelScroll : public UIEvent
{
public:
    ESResult ProcessEvent(UIForm* form, UIEntity* entity) override;
};
