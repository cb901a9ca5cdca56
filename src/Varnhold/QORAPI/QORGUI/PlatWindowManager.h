// The window manager of the toolkit's platform half. No toolkit window is a platform window: this
// manager pumps the game window's input and turns it into toolkit events for the right window
// (focus, capture, caption drags, double clicks, wheel, keys and text), keeps the stacking order
// and focus of its platform windows, follows the size and scale of the game's drawing surface,
// and after every pass composes every shown window, with the frames and captions it draws itself,
// into one 32-bit frame that the renderer reads under LockFrame. Events the lobby does not take
// go on to the game through the forward callback.
#pragma once

#include "PlatInput.h"
#include "WindowManager.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

struct PlatFont;

namespace QORAPI {

class PlatGUIWindow;

// Stacking layers from the bottom.
enum PlatWindowLayer : int32_t
{
    kLayerTopLevel = 0,
    kLayerChild = 1,
    kLayerTopMost = 2,
    kLayerPopup = 3,
};

// Frame and caption geometry of a framed window, in logical pixels.
constexpr int kFrameBorder = 3;
constexpr int kCaptionHeight = 18;
constexpr int kFrameTop = kFrameBorder + kCaptionHeight;

// The colours the composer draws frames in (0xRRGGBB).
constexpr uint32_t kFrameFace = 0xD4D0C8;
constexpr uint32_t kFrameDark = 0x404040;
constexpr uint32_t kFrameLight = 0xFFFFFF;
constexpr uint32_t kFrameShadow = 0x808080;
constexpr uint32_t kCaptionActive = 0x0A246A;
constexpr uint32_t kCaptionInactive = 0x808080;

class PlatWindowManager : public WindowManager
{
public:
    PlatWindowManager();
    ~PlatWindowManager() override;

    void GetNextEvent() override;
    bool SetScreenResolutionHook(int w, int h) override;
    void GetScreenResolutionHook(int& w, int& h) override;
    void Signal() override;
    void GetScreenRect(QORRectangle& r) override;
    void GetSystemColorScheme() override;

    // From any thread: applied at once on the GUI thread, else at the start of the next pass.
    void SetSurfaceSize(int w, int h, float scale);
    // From the renderer's thread: the last composed frame, held until UnlockFrame; false (and
    // nothing held) before the first composition or with an empty surface.
    bool LockFrame(const unsigned*& pixels, int& width, int& height, int& pitchBytes,
                   unsigned& serial);
    void UnlockFrame();
    void SetEventForward(void (*forward)(const PlatInputEvent&)) { mEventForward = forward; }
    void SetKeyFilter(bool (*filter)(const PlatInputEvent&)) { mKeyFilter = filter; }

    // The platform windows' side.
    void AddPlatWindow(PlatGUIWindow* w);
    void RemovePlatWindow(PlatGUIWindow* w);
    void SetFocusWindow(PlatGUIWindow* w);
    void BringToFront(PlatGUIWindow* w);
    // The topmost shown window whose rectangle holds the logical surface point; null when none.
    PlatGUIWindow* WindowFromPoint(int x, int y) const;
    PlatGUIWindow* GetFocusPlatWindow() const { return mFocus; }
    PlatGUIWindow* GetDragWindow() const { return mDragWindow; }
    const std::vector<PlatGUIWindow*>& GetPlatWindows() const { return mPlatWindows; }

    void HandlePlatEvent(const PlatInputEvent& e);
    void PaintAndComposite();
    void Composite();
    PlatFont* GetCaptionFont();
    // The event's client position in logical surface coordinates.
    void ScaleToSurface(const PlatInputEvent& e, int& x, int& y);
    void ApplySurfaceSize(int w, int h, float scale);

    int GetLogicalWidth() const { return mLogicalWidth; }
    int GetLogicalHeight() const { return mLogicalHeight; }
    int GetSurfaceWidth() const { return mSurfaceWidth; }
    int GetSurfaceHeight() const { return mSurfaceHeight; }
    static int LayerOf(const PlatGUIWindow* w);

    PlatGUIWindow* mCapture = nullptr;
    bool mAppActive = true;
    bool mDirty = true;
    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    bool mLastMouseValid = false;
    PlatWindow* mLastPlatWindow = nullptr;

protected:
    // 0 until the first composition; never 0 again.
    uint32_t mFrameSerial = 0;

private:
    void HandleKey(const PlatInputEvent& e);
    void HandleMouse(const PlatInputEvent& e);
    void Forward(const PlatInputEvent& e);
    void QueueInput(PlatGUIWindow* w, int64_t type);
    // The topmost shown window that does not host a popup.
    PlatGUIWindow* TopmostShown() const;
    bool IsRegistered(const PlatGUIWindow* w) const;
    void DestroyCaptionFont();

    std::mutex mFrameMutex;
    std::vector<uint32_t> mFrame;
    int32_t mFrameWidth = 0;
    int32_t mFrameHeight = 0;
    int32_t mPendingWidth = 0;
    int32_t mPendingHeight = 0;
    float mPendingScale = 1.0f;
    int32_t mLogicalWidth = 800;
    int32_t mLogicalHeight = 600;
    int32_t mSurfaceWidth = 800;
    int32_t mSurfaceHeight = 600;
    float mCaptionFontScale = 1.0f;
    std::atomic<int32_t> mSignalCount{0};
    void (*mEventForward)(const PlatInputEvent&) = nullptr;
    bool (*mKeyFilter)(const PlatInputEvent&) = nullptr;
    std::vector<PlatGUIWindow*> mPlatWindows;
    PlatGUIWindow* mFocus = nullptr;
    PlatGUIWindow* mDragWindow = nullptr;
    int32_t mDragOffsetX = 0;
    int32_t mDragOffsetY = 0;
    uint32_t mLastPass = 0;
    PlatFont* mCaptionFont = nullptr;
};

} // namespace QORAPI
