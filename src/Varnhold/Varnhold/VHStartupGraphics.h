// The graphics set-up of start-up phase 1 and the screen changes while the program runs: the
// texture and model managers, the screen's device, the fixed render state, the game view
// rectangle in the 1600 x 1200 design space, the renderer's main render objects and the fonts of
// the interface; and their release at shut-down.
#pragma once

#include "GERectangle.h"

class UIFont;

// The game view in the design space (bottom, left, right, top); initially 1085, 0, 1600, 35.
extern GERectangle sGameView;

// The fonts of the interface, by face (built-in texts 1 to 4) and size.
extern UIFont *gFontArial8, *gFontArial9, *gFontArial10, *gFontArial12, *gFontArial14,
    *gFontArial16, *gFontArial18, *gFontArial20, *gFontArial24, *gFontArial36, *gFontArial48,
    *gFontArial72;
extern UIFont *gFontArialBold8, *gFontArialBold9, *gFontArialBold10, *gFontArialBold12,
    *gFontArialBold14, *gFontArialBold16;
extern UIFont *gFontTimesNewRoman9, *gFontTimesNewRoman10, *gFontTimesNewRoman12,
    *gFontTimesNewRoman14;
extern UIFont *gFontCourier8, *gFontCourier10, *gFontCourier12, *gFontCourier14;
extern UIFont *gFontTahoma8, *gFontTahoma9, *gFontTahoma10, *gFontTahoma12, *gFontTahoma14,
    *gFontTahoma16, *gFontTahoma18, *gFontTahoma20, *gFontTahoma24, *gFontTahoma36, *gFontTahoma48,
    *gFontTahoma72;

// One entry of the font table: the global, its name, the face's text id, the style and the size.
struct VHFontEntry
{
    UIFont** mGlobal;
    const char* mName;
    long mFaceText;
    long mStyle;
    long mSize;
};
// The fonts in the order they are made: face 1 regular, face 1 bold, faces 2, 3 and 4, each by
// ascending size.
const VHFontEntry* VHGetFontTable(unsigned long& count);

// Sets the 3D view from a design-space rectangle; the viewport's result.
long VHSetGameViewRectangle(const GERectangle& design);
GERectangle VHGetGameViewRectangle();
// The render state every screen set-up applies, for the current screen.
void VHApplyFixedRenderState();
// A new screen set-up at another size (the flag goes to ActivateScreen), and the following of a
// window resize without making the device again.
void VHChangeGameScreen(long width, long height, bool flag);
void VHResizeGameScreen(long width, long height, bool flag);
// Makes the fonts in table order (a missing one is a failed verification), and releases them in
// the shut-down's order.
void VHCreateFonts();
void VHReleaseFonts();
