// A bitmap background that shows its whole picture: once loaded, its source rectangle is the
// texture's whole size, whatever the rectangle it was made with (the main screen's title
// picture, made before its file's size is known).
#pragma once

#include "UIBitmapBackground.h"

class VHUIBWholePicture : public UIBitmapBackground
{
public:
    using UIBitmapBackground::UIBitmapBackground;

    void LoadBackground() override;
};

// The main screen's title picture on form 12 (background 1000, "textures\mainmenu_logo" placed
// at the top of the screen's 4:3 middle), when the form exists and the texture path holds the
// picture's ".png" file; nothing otherwise.
class UIManager;
void VHAddMainMenuTitle(UIManager& manager);
