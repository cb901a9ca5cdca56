// A full-screen picture background laid out over the current screen whenever its form opens (the
// civilization builder's backdrop, made before the screen's size is known).
#pragma once

#include "UIBFull.h"

class VHUIBBackdrop : public UIBFull
{
public:
    using UIBFull::UIBFull;

    // Lays the background out over the current screen, then loads its picture.
    void Open() override;
};

// The civilization builder's backdrop on form 7 (background 1001, "textures\VHBackground" in a
// grid of 3 x 2 cells, or one picture when its ".png" file is there, stretched over the whole
// screen), when the form exists; nothing otherwise.
class UIManager;
void VHAddBackdrop(UIManager& manager);
