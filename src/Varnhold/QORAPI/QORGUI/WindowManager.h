// The owner of the toolkit's windows on the GUI thread. This is the part that the component tree
// calls: the queue that events are posted to and delivered from, the broadcast subscribers, the
// default colour scheme, the default window and the window that last got the input focus.
#pragma once

#include "RefCount.h"

#include <list>
#include <string>
#include <vector>

namespace QORAPI {

class ColorScheme;
class Component;
class ComponentEvent;
class Font;
class Window;
class WindowEventBase;

class WindowManager
{
public:
    // Becomes the default window manager.
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Queues the event (holding a reference) for the next ProcessEvents.
    void PostEvent(WindowEventBase* event, bool wake);
    // Delivers the events queued so far, oldest first; returns how many.
    int ProcessEvents();
    size_t GetQueuedCount() const { return mQueue.size(); }

    void SubscribeToBroadcast(Component* c, bool on);
    // Hands the event to every subscriber's HandleComponentEvent, in subscription order.
    void BroadcastEvent(ComponentEvent* event);

    ColorScheme* GetDefaultColorScheme() const { return mDefaultColorScheme.get(); }
    void SetDefaultColorScheme(ColorScheme* scheme);
    Font* GetDefaultFont() const { return mDefaultFont.get(); }
    Font* GetNamedFont(const std::string& name) const;
    Font* GetDefaultFontMod(int style, int size) const;
    void SetDefaultFont(Font* font) { mDefaultFont = font; }

    Window* GetDefaultWindow() const { return mDefaultWindow; }
    void SetDefaultWindow(Window* w) { mDefaultWindow = w; }
    // The window that last got the input focus.
    Window* GetFocusWindow() const { return mFocusWindow; }
    void NotifyGotFocus(Window* w) { mFocusWindow = w; }

    static WindowManager* mDefaultWindowManager;

private:
    std::vector<SmartPtr<WindowEventBase>> mQueue;
    std::list<Component*> mBroadcastList;
    SmartPtr<ColorScheme> mDefaultColorScheme;
    SmartPtr<Font> mDefaultFont;
    Window* mDefaultWindow = nullptr;
    Window* mFocusWindow = nullptr;
};

} // namespace QORAPI
