#include "WindowManager.h"

#include "Component.h"
#include "Graphics.h"
#include "WindowEvent.h"

namespace QORAPI {

WindowManager* WindowManager::mDefaultWindowManager = nullptr;

WindowManager::WindowManager() : mDefaultColorScheme(new ColorScheme())
{
    RegisterStandardDecoders(mDecoder);
    mDefaultWindowManager = this;
}

WindowManager::~WindowManager()
{
    if (mDefaultWindowManager == this)
        mDefaultWindowManager = nullptr;
}

void WindowManager::PostEvent(WindowEventBase* const event, bool)
{
    if (event != nullptr)
        mQueue.emplace_back(event);
}

int WindowManager::ProcessEvents()
{
    std::vector<SmartPtr<WindowEventBase>> events;
    events.swap(mQueue);
    for (const SmartPtr<WindowEventBase>& event : events)
        event->Deliver();
    return static_cast<int>(events.size());
}

void WindowManager::SubscribeToBroadcast(Component* const c, const bool on)
{
    for (auto it = mBroadcastList.begin(); it != mBroadcastList.end(); ++it) {
        if (*it == c) {
            if (!on)
                mBroadcastList.erase(it);
            return;
        }
    }
    if (on)
        mBroadcastList.push_back(c);
}

void WindowManager::BroadcastEvent(ComponentEvent* const event)
{
    // A handler may subscribe, unsubscribe or release components: the walk holds each subscriber
    // of the moment and skips those that left the list meanwhile.
    const SmartPtr<ComponentEvent> hold(event);
    std::vector<SmartPtr<Component>> subscribers(mBroadcastList.begin(), mBroadcastList.end());
    for (const SmartPtr<Component>& c : subscribers) {
        bool still = false;
        for (Component* const s : mBroadcastList)
            still = still || s == c.get();
        if (still)
            c->HandleComponentEvent(event);
    }
}

void WindowManager::SetDefaultColorScheme(ColorScheme* const scheme)
{
    mDefaultColorScheme = scheme;
}

} // namespace QORAPI
