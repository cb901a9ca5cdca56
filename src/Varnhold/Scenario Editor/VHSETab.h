// A sub-page tab of the players page: a text-only radio button whose control id names its text
// and the sub-page it shows ("Player Page 1", "Player Page 2", "AI Settings", "Tech Tree",
// "Options"). Checking it shows that sub-page, then checks the button.
#pragma once

#include "GE2DPoint.h"
#include "UIRadioButton.h"

class GEFont;

// The players page's row of the editor's tabs.
constexpr unsigned long kVHSEPlayersRow = 5;

class VHSETab : public UIRadioButton
{
public:
    VHSETab(unsigned long id, const GE2DPoint& position, GEFont* font, UIForm* form,
            unsigned long formIndex, bool checked);

    void Check() override;

    // The sub-page of a tab's control id, -1 for an id of no tab.
    static long GetSubPage(unsigned long id);
};
