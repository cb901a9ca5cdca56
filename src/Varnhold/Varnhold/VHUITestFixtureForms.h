// The user-interface test fixture's view of the game's form manager.
#pragma once

#include <cstdint>

struct PlatWindow;

// Makes the view of `gUIManager` the fixture's forms (after the form manager is made).
void VHInstallUITestForms();

// The pixel of a picture area of that size that the mouse reads as the point x, y of a game view
// of that size (a point of the mouse is its pixel over the area's side less one, times the view's
// side, cut to a whole pixel).
void VHGameViewToPicture(long areaWidth, long areaHeight, unsigned long viewWidth,
                         unsigned long viewHeight, long x, long y, long& pictureX, long& pictureY);
// The client point of the window for the point x, y of the game view drawn in its picture area.
void VHGameViewToWindow(PlatWindow* window, unsigned long viewWidth, unsigned long viewHeight,
                        long x, long y, int32_t& windowX, int32_t& windowY);
