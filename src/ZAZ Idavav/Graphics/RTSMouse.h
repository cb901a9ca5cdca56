// The game's mouse pointer. The pointer is shown in one of three ways, chosen per frame: as the
// platform's system cursor built from the pointer picture (the normal case), as the display back
// end's pointer overlay, or drawn into the frame by the renderer itself with save-under and
// restore. RTSMouse holds the pointer pictures of kinds 0 to 9, the position and its clip
// rectangle, the current kind and the optional overlay picture laid over it (a plus sign and the
// like); VHMouse adds the game's kinds 10 to 23.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "GE2DPoint.h"
#include "GEColor.h"
#include "GERectangle.h"

class GEScreen;
class GESurface;
class TSCriticalSection;
struct PlatCursor;

constexpr unsigned long kRTSMousePointerKinds = 10;
// The scratch picture the pointer and its overlay are composed in.
constexpr unsigned long kRTSMouseScratchKind = 9;
constexpr unsigned long kRTSMouseSaveUnderSide = 192;
constexpr unsigned long kRTSMousePictureSide = 32;

// The platform's cursor calls, through a table so that tests count what is made and shown.
struct RTSCursorFunctions
{
    PlatCursor* (*mCreate)(const uint32_t* pixels, int32_t width, int32_t height, int32_t hotX,
                           int32_t hotY);
    void (*mDestroy)(PlatCursor* cursor);
    void (*mSet)(PlatCursor* cursor);
    PlatCursor* (*mGetCurrent)();
    void (*mShow)(int show);
    int (*mIsShown)();
};
// Installs the cursor calls; null goes back to the platform's.
void RTSSetCursorFunctions(const RTSCursorFunctions* functions);

// The pointer scale: the mouse-scale preference x 0.01 when it is not 0, else windowHeight / 768,
// held to 0.25 .. 6.
float RTSGetPointerScale(float windowHeight);
// The scale of the game window's height (768 without a window).
float RTSGetGameWindowPointerScale();

// The picture as 0xAARRGGBB pixels, 0 where it shows the transparency colour; false without a
// surface or when it cannot be locked.
bool RTSGetPointerPixels(GESurface* surface, std::vector<uint32_t>& pixels, int& width,
                         int& height);
// Whether the system cursor shows the pointer.
bool RTSMouseOnSystemPointer();
// Hands the shown picture to the back end's pointer overlay at (x, y) (useShown), or clears it.
void RTSMouseDrawOwnPointer(bool useShown, float x, float y);

// Where the pointer was drawn in a target surface and the pixels that were under it.
struct RTSSaveUnder
{
    GERectangle mRectangle;
    GESurface* mSurface = nullptr;
};

// Who draws the renderer's own pointer into the window: the graphics thread's frames while they
// run, else the mouse-pointer thread. The two share the save-under, so only one draws at a time.
enum class RTSPointerOwner : uint8_t
{
    kPointerThread,
    kFrames,
};

class RTSMouse
{
public:
    RTSMouse();
    virtual ~RTSMouse();
    RTSMouse(const RTSMouse&) = delete;
    RTSMouse& operator=(const RTSMouse&) = delete;

    // Loads kinds 0 to 9 (the first failure is the result) and makes the save-under surfaces;
    // then the next restore of a previous save-under does nothing and the system cursors are
    // rebuilt.
    virtual ESResult Load(GEScreen* screen);
    virtual void Release();
    // The picture of a kind; null for a kind without one.
    virtual GESurface* GetPointerSurface(unsigned long kind);

    // From the input mouse: the wheel and, unless frozen, the position in game-window pixels. The
    // caller holds the input lock and has refreshed the input mouse.
    void Update();
    // Keeps the position inside the clip rectangle (right and bottom exclusive).
    void ClampPosition();

    // The renderer's own pointer: BeginFrame takes the frame lock and the frame's picture; then
    // SaveUnder, Draw and RestoreUnder on a target surface; EndFrame lets go.
    void BeginFrame();
    void SaveUnder(GESurface* target, const GE2DPoint& offset);
    void Draw(GESurface* target, const GE2DPoint& offset);
    void RestoreUnder(GESurface* target, const GE2DPoint& offset, bool current);
    void EndFrame();

    // The hand-over of the own pointer, under the frame lock. The frames take it before the
    // first frame they draw: a pointer the pointer thread left on its surface is put back to what
    // was under it, so that no second, frozen pointer stays in the picture. They hand it back
    // when they stop (each frame erased its own pointer after showing it): the pointer thread then
    // draws it afresh and restores nothing first.
    void TakePointerForFrames();
    void HandPointerToThread();
    RTSPointerOwner GetPointerOwner() const { return mOwner.load(); }
    // The pointer thread's pass: takes the frame lock and the frame's picture as BeginFrame does
    // and returns true while the pointer thread owns the pointer; false (nothing taken) while the
    // frames own it.
    bool BeginThreadFrame();
    // Where the pointer thread's pass left the pointer drawn (null: nowhere), within its frame.
    void SetThreadDrawn(GESurface* target, const GE2DPoint& offset);

    // Chooses and shows the system cursor; the user-interface thread calls it once per pass.
    void UpdateSystemPointer();

    // False when the save-under surfaces could not be made: the renderer's own pointer is then
    // left undrawn (the system cursor and the overlay still work).
    bool CanDrawOwnPointer() const { return mUnderA.mSurface != nullptr && mUnderB.mSurface; }

    TSCriticalSection& GetInputLock() const { return *mInputLock; }
    TSCriticalSection& GetRenderLock() const { return *mRenderLock; }
    const RTSSaveUnder& GetCurrentUnder() const { return *mUnderCurrent; }

    GE2DPoint mPosition;
    GE2DPoint mFramePosition;
    GERectangle mClipRect;
    unsigned long mKind = 0;
    unsigned long mOverlayKind = 8;
    bool mOverlayShown = false;
    bool mFrozen = false;
    // The next restore of the previous save-under does nothing: it holds nothing drawn (after a
    // load or a hand-over). A restore of the save-under the same frame made always restores.
    bool mSkipRestore = true;
    int64_t mWheel = 0;

    // The picture files of kinds 0 to 9, found on the screen's search path.
    static const char* const sPointerFiles[kRTSMousePointerKinds];
    // The colour key of the pointer pictures: pure blue.
    static const GEColor sTransparencyColor;
    // Raised by every Load.
    static std::atomic<unsigned long> sPointerGeneration;

protected:
    // Makes the 32 x 32 picture when missing and loads the Targa file found on the screen's
    // search path into it (keseNotFound when there is none).
    static ESResult LoadPointer(const char* file, GEScreen* screen, GESurface** surface);
    static void ReleaseSurface(GESurface*& surface);

private:
    // Copies the saved pixels of the record back onto the target at its place moved by offset.
    static void PutBack(const RTSSaveUnder& record, GESurface* target, const GE2DPoint& offset);

    RTSSaveUnder mUnderA;
    RTSSaveUnder mUnderB;
    GESurface* mPointerSurfaces[kRTSMousePointerKinds] = {};
    GESurface* mFrameSurface = nullptr;
    TSCriticalSection* mRenderLock = nullptr;
    TSCriticalSection* mInputLock = nullptr;
    RTSSaveUnder* mUnderCurrent = &mUnderA;
    RTSSaveUnder* mUnderPrevious = &mUnderB;
    bool mInFrame = false;
    std::atomic<RTSPointerOwner> mOwner{RTSPointerOwner::kPointerThread};
    // The surface and offset of the pointer the pointer thread left drawn (null: none).
    GESurface* mThreadTarget = nullptr;
    GE2DPoint mThreadOffset;
};

// Holds a mouse's input lock (when there is a mouse) for a scope: the input devices' state, which
// the graphics thread reads and refreshes under that lock, is changed on the interface thread only
// while it is held.
class RTSMouseInputHold
{
public:
    explicit RTSMouseInputHold(const RTSMouse* mouse);
    ~RTSMouseInputHold();
    RTSMouseInputHold(const RTSMouseInputHold&) = delete;
    RTSMouseInputHold& operator=(const RTSMouseInputHold&) = delete;

private:
    TSCriticalSection* mLock;
};
