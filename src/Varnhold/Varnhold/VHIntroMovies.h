// The intro movies, played full-window on the main thread between start-up phase 1 and phase 2,
// each skippable with Escape, Space or the first mouse button; then the screen takes the game's
// own window size and video mode. No engine thread runs yet, so the movie loop drives the display
// and the input devices itself, through the intro screen below.
#pragma once

// In play order, each searched on gDataPath.
constexpr const char* kVHIntroMovies[] = {"Movies\\Calder.mpg", "Movies\\MGWI.mpg",
                                          "Movies\\Varnhold.mpg"};

// What the movie loop asks of the display and the input devices. The headless form clears and
// presents nothing, has no window to raise and no key that is pressed, and leaves the screen
// change to the graphics set-up.
class VHIntroScreen
{
public:
    virtual ~VHIntroScreen();
    // The display device's back surface.
    virtual void GetBackSurfaceSize(long& width, long& height);
    // The rectangle from (0, 0) to width and height is cleared to black.
    virtual void Clear(long width, long height);
    // ShowScene: the drawn frame is presented.
    virtual void Present();
    virtual void RestoreAllSurfaces();
    virtual void SetWaitForVSync(bool wait);
    virtual void RaiseWindow();
    // The mouse and keyboard devices.
    virtual void ResumeInput();
    virtual void SuspendInput();
    // Refreshes the devices and answers whether Escape (keyboard entity 1), Space (keyboard
    // entity 57) or the first mouse button (mouse entity 3) was just pressed.
    virtual bool SkipJustPressed();
    // VHChangeGameScreen(width, height, false): the game's window size and video mode.
    virtual void ChangeGameScreen(long width, long height);
};

VHIntroScreen& VHGetIntroScreen();
// Installs the display's intro screen; null goes back to the headless form. The caller keeps it.
void VHSetIntroScreen(VHIntroScreen* screen);
