// The in-game message list of the main game form: white lines on a see-through list whose click
// never keeps the mouse from the map (only a drag on its scroll bar holds the capture).
#pragma once

#include "UILBString.h"

class VHUIFMGErrorLog : public UILBString
{
public:
    VHUIFMGErrorLog(unsigned long id, GEFont* font, const GERectangle& rectangle, UIForm* form,
                    unsigned long formIndex, unsigned long borderThickness);

    void MouseLButtonDown() override;
};
