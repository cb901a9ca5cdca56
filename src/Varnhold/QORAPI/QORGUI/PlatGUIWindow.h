// The toolkit's window on this platform: not a platform window but a rectangle on the platform
// window manager's shared surface, which composes it into the game's frame. It keeps its rectangle,
// visibility, stacking, focus, capture and cursor with that manager, turns surface positions into
// client positions for mouse events, repaints its root into its offscreen image, learns within a
// tick that the pointer has left it, and follows the surface's size and scale. Clipboard is the
// toolkit's access to the platform's text clipboard.
#pragma once

#include "GUIString.h"
#include "QORRectangle.h"
#include "Window.h"

namespace QORAPI {

class PlatWindowManager;

class PlatGUIWindow : public Window
{
public:
    PlatGUIWindow() = default;
    ~PlatGUIWindow() override;

    SmartPtr<Font> PlatformGetFont(const FontDescriptor& descriptor) override;
    void TimerEvent(unsigned elapsed) override;
    void PlatformSetTitle() override;
    void PlatformSetIcon() override;
    void PlatformSetCursor(Cursor* cursor) override;
    void PlatformShowNativeCursor(bool show) override;
    void PlatformShow(bool show) override;
    void PlatformMinimize(bool minimize) override;
    void PlatformSetTopMost(bool topMost) override;
    void PlatformClose() override;
    void Create(const QORRectangle& rect) override;
    void SetPosSize(int x, int y, int w, int h) override;
    void GetRect(QORRectangle& r, bool client) override;
    void PlatformSetFocus() override;
    void PlatformSetMouseCapture(bool capture) override;
    bool PlatformIsVisible() override;

    // The client area in logical surface coordinates: the whole rectangle for a top-level or
    // borderless window, inside the frame and caption otherwise.
    void GetClientRect(QORRectangle& r) const;
    bool HasFrame() const;
    // The surface changed size: a top-level window fills it again.
    void FollowSurface();
    // The GUI scale changed: a new offscreen image at the new scale, all of it invalid.
    void Rescale();
    // Repaints what is invalid into the offscreen image.
    void OnPaint();
    // A mouse event at the surface position, in client coordinates.
    void QueueMouse(int kind, int x, int y, int modifiers, int button);
    PlatWindowManager* GetPlatManager() const;

    QORRectangle mRect;
    bool mShown = false;
    bool mTopMost = false;
    bool mRegistered = false;
    bool mMinimizeOnAltTab = false;
    bool mForwardKeys = false;
};

class Clipboard
{
public:
    // The clipboard's text; empty when it holds none.
    static GUIString Get();
    static void Set(const GUIString& text);
};

} // namespace QORAPI
