// The editor's click on the map: the game's click builds its selection message as for a player,
// but this action applies it to the editor's own selection on the user-interface thread instead
// of sending it. The right click only clears the selection (empty ground) or deselects the acting
// unit it hits when that unit is selected.
#pragma once

#include "VHAMouseClick.h"

class VHSESelection;

class VHSEAMouseClick : public VHAMouseClick
{
public:
    explicit VHSEAMouseClick(VHSESelection& selection) : mSelection(selection) {}

    // Applies the waiting message (if any) to the selection and forgets it.
    void Virtual4() override;
    void Execute(float x, float y, bool valid, unsigned long modifiers, bool useFacing,
                 float facing, bool dragged) override;

private:
    VHSESelection& mSelection;
};
