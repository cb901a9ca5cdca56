// The renderer's seam to the layers above it: the game user interface (movie ends, the main game
// form's panel backgrounds, a redraw of every form, the game view rectangle), the online lobby
// whose frame the graphics thread shows while it is open, and the display back end's pointer
// overlay. The application installs its implementation at start-up; the null implementation has
// no lobby, shows no overlay and posts nothing.
#pragma once

#include <cstdint>

class GE2DPoint;
class GERectangle;
class UWideString;
struct GEColor;
class UReferenceCounter;
class VHUnit;

class VHRendererHost
{
public:
    virtual ~VHRendererHost();

    // VHUserInterface::PostMovieDone: the movie ended; its completion object (may be null).
    virtual void PostMovieDone(UReferenceCounter* done);
    // VHUIFMainGame::ShowAllBackgrounds / HideAllBackgrounds, and a redraw of every form.
    virtual void ShowAllBackgrounds();
    virtual void HideAllBackgrounds();
    virtual void RedrawAllForms();
    // VHSetGameViewRectangle: the game view from a rectangle of the 1600 x 1200 design space.
    virtual void SetGameViewRectangle(const GERectangle& design);

    // The lobby: whether it is shown, its lock, its frame (32-bit pixels blue, green, red, unused;
    // rows pitch bytes apart; a serial that changes with every new frame; false when there is
    // none) and the fitting of its window to the game screen.
    virtual bool LobbyIsShown();
    virtual void LobbyLock();
    virtual void LobbyUnlock();
    virtual bool LobbyLockFrame(const uint32_t*& pixels, int& width, int& height, int& pitch,
                                uint32_t& serial);
    virtual void LobbyUnlockFrame();
    virtual void LobbyFitSurface();

    // The display back end's pointer overlay: the picture (0xAARRGGBB; null clears it) composed
    // into every presented frame at (x, y), and how many presented frames have shown it.
    virtual void SetPointerOverlay(const uint32_t* pixels, int width, int height, float x, float y,
                                   bool opaqueOnly);
    virtual unsigned long PointerOverlayFrames();

    // The game interface's scrolling of each frame with a map: by the held keys and the screen
    // edges (dt seconds), and by the ground grabbed with the pointer. The null host scrolls not.
    virtual void ScrollHeldKeys(float dt);
    virtual void ScrollEdges(float dt);
    virtual void ScrollGrabGround();

    // The scenario editor's brush highlight: true, with the brush group's rectangle of four
    // floats, while the game's form manager holds an editor whose brush shows it. The null host
    // has no editor.
    virtual bool GetBrushHighlight(float (&rectangle)[4]);
    // The main game form's UI state (17 while a cinematic runs); -1 when there is no main game
    // form, as with the null host.
    virtual long MainGameUIState();

    // A unit label: the text in the labels' font (size 16, 12, or 0 for the interface's default)
    // and colour at a window point, clipped to an area, through the scenario editor's form (with
    // the free camera) or the main game form; and the height of such a text. The null host draws
    // no labels and answers the font size (12 for the default).
    virtual void DrawLabel(const UWideString& text, int fontSize, const GEColor& color,
                           const GE2DPoint& at, const GERectangle& clip, bool editor);
    virtual float LabelHeight(const UWideString& text, int fontSize);

    // What the render-list fill reads of the interface: the main game form's selection
    // rectangle while it drags, and the scenario editor's selection rectangle while its current
    // unit tool or its trigger's unit selection drags (both false in the null host: no drag, no
    // editor).
    virtual bool GetSelectionDragRectangle(GERectangle& rectangle);
    virtual bool GetEditorDragRectangle(GERectangle& rectangle);
    // Whether the scenario editor has the unit selected (read while the free camera is on; false
    // in the null host: no editor).
    virtual bool IsSelectedInEditor(const VHUnit* unit);
};

VHRendererHost& VHRenderer();
// Installs the renderer's host; null goes back to the null implementation. The caller keeps it.
void VHSetRendererHost(VHRendererHost* host);
