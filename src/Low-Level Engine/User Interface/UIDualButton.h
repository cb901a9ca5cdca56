// A button that also answers the right mouse button: 1013 when it goes down with it, 1014 when it
// is clicked with it.
#pragma once

#include "UIButton.h"

class UIDualButton : public UIButton
{
public:
    using UIButton::UIButton;

    void MouseRButtonDown() override;
    void MouseRButtonUp() override;
};
