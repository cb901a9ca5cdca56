// The editor's rubber band: the game's rectangle selection builds its message as for a player,
// and this action applies it to the editor's own selection (every player's units of the message's
// rectangle and class) instead of sending it.
#pragma once

#include "VHALasso.h"

class VHSESelection;

class VHSEALasso : public VHALasso
{
public:
    explicit VHSEALasso(VHSESelection& selection) : mSelection(selection) {}

    // Applies the waiting message (if any) to the selection and forgets it.
    void Virtual4() override;
    // Deselects at once every selected unit inside the rectangle, then posts itself.
    void SelectInRectangle(const GERectangle& rectangle, int64_t value) override;

private:
    VHSESelection& mSelection;
};
