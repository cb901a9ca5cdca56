// A tab button of the scenario editor: checking it selects its page. A click travels to the
// user-interface loop as a tab change (run there with the graphics paused and the world's write
// lock held); CheckDirect selects the page at once.
#pragma once

#include "UIRadioButton.h"

class VHUIFScenarioEditor;

class VHUIFSEMainButton : public UIRadioButton
{
public:
    VHUIFSEMainButton(VHUIFScenarioEditor* editor, unsigned long row, unsigned char tabID,
                      const GERectangle& rectangle, unsigned long formIndex);

    void Check() override;
    void CheckDirect();

    unsigned long GetRow() const { return mRow; }
    unsigned char GetTabID() const { return mTabID; }

private:
    VHUIFScenarioEditor* const mEditor;
    const unsigned long mRow;
    const unsigned char mTabID;
};
