#include "WindowManager.h"

#include "Component.h"
#include "Container.h"
#include "Graphics.h"
#include "PlatGUIPlatform.h"
#include "PlatThread.h"
#include "RootContainer.h"
#include "Window.h"
#include "WindowEvent.h"

#include <algorithm>
#include <mutex>

namespace QORAPI {

WindowManager* WindowManager::mDefaultWindowManager = nullptr;
uint32_t WindowManager::mThreadId = 0;

namespace {

// Guards mDefaultWindowManager between a poster on another thread and a destructor.
std::mutex& DefaultManagerMutex()
{
    static std::mutex sMutex;
    return sMutex;
}

constexpr uint32_t kTickMs = 50;

} // namespace

WindowManager::WindowManager() : mDefaultColorScheme(new ColorScheme())
{
    mThreadId = PlatCurrentThreadId();
    RegisterStandardDecoders(mDecoder);
    {
        const std::lock_guard<std::mutex> lock(DefaultManagerMutex());
        mDefaultWindowManager = this;
    }
    mLastTick = PlatGUINow();
}

WindowManager::~WindowManager()
{
    Unpublish();
    CloseAllWindows();
    // Whatever is left goes without being performed; windows that someone still holds no longer
    // name this manager.
    mEventQueue.clear();
    mTimerEvents.clear();
    mTimerRemovals.clear();
    for (const SmartPtr<Window>& w : mWindows)
        w->mWindowManager = nullptr;
    mWindows.clear();
}

void WindowManager::Unpublish()
{
    const std::lock_guard<std::mutex> lock(DefaultManagerMutex());
    if (mDefaultWindowManager == this)
        mDefaultWindowManager = nullptr;
}

void WindowManager::GetNextEvent()
{
    PlatGUI().mSleep(20);
}

bool WindowManager::SetScreenResolutionHook(int, int)
{
    return false;
}

void WindowManager::GetScreenResolutionHook(int&, int&) {}

void WindowManager::Signal() {}

bool WindowManager::AddWindow(Window* const w)
{
    AutoCrit lock(mMutex);
    if (mWindows.empty())
        mDefaultWindow = w;
    if (mWindows.insert(SmartPtr<Window>(w)).second)
        ++mWindowCount;
    return true;
}

bool WindowManager::RemoveWindow(Window* const w)
{
    AutoCrit lock(mMutex);
    const SmartPtr<Window> hold(w);
    if (mWindows.erase(hold) == 0)
        return false;
    --mWindowCount;
    if (mWindows.empty())
        mExitLevel = 0;
    mDefaultWindow = mWindows.empty() ? nullptr : mWindows.begin()->get();
    for (auto it = mEventQueue.begin(); it != mEventQueue.end();) {
        if ((*it)->mWindow == w)
            it = mEventQueue.erase(it);
        else
            ++it;
    }
    if (w == mDialogWindow) {
        mExitCode = -1;
        --mExitLevel;
    }
    if (mSparePopupWindow.get() == w)
        mSparePopupWindow = nullptr;
    if (mFocusWindow == w)
        mFocusWindow = nullptr;
    if (mPopupOwner == w)
        mPopupOwner = nullptr;
    return true;
}

bool WindowManager::HasWindow(Window* const w)
{
    AutoCrit lock(mMutex);
    return mWindows.count(SmartPtr<Window>(w)) != 0;
}

void WindowManager::GetScreenRect(QORRectangle&) {}

void WindowManager::GetSystemColorScheme() {}

void WindowManager::PostEvent(WindowEventBase* const event, const bool signal)
{
    if (event == nullptr)
        return;
    int depth = 0;
    {
        AutoCrit lock(mMutex);
        mEventQueue.emplace_back(event);
        depth = mLoopDepth;
    }
    if (signal || depth < 1)
        Signal();
}

bool WindowManager::PostToDefault(WindowEventBase* const event, const bool signal)
{
    const SmartPtr<WindowEventBase> hold(event);
    // The destructor clears the default under the same lock before anything else, so a manager
    // seen here lives until the post is done.
    const std::lock_guard<std::mutex> lock(DefaultManagerMutex());
    if (mDefaultWindowManager == nullptr || event == nullptr)
        return false;
    mDefaultWindowManager->PostEvent(event, signal);
    return true;
}

WindowEventBase* WindowManager::PeekNextEvent()
{
    AutoCrit lock(mMutex);
    return mEventQueue.empty() ? nullptr : mEventQueue.front().get();
}

size_t WindowManager::GetQueuedCount()
{
    AutoCrit lock(mMutex);
    return mEventQueue.size();
}

WindowManager* WindowManager::HoldSelf()
{
    // A manager that nobody counts (one on the stack) is not counted here either.
    return GetRefCount() > 0 ? this : nullptr;
}

int WindowManager::MessageLoop()
{
    if (mWindowCount < 1)
        return -1;
    const SmartPtr<WindowManager> hold(HoldSelf());
    // The depth changes under the queue's lock: a poster on another thread reads it there to
    // decide whether the loop must be woken.
    {
        AutoCrit lock(mMutex);
        mExitLevel = ++mLoopDepth;
    }
    while (mExitLevel >= mLoopDepth)
        GetNextEvent();
    {
        AutoCrit lock(mMutex);
        --mLoopDepth;
    }
    return mExitCode;
}

void WindowManager::ExitMessageLoop()
{
    --mExitLevel;
}

std::vector<SmartPtr<Window>> WindowManager::WindowSnapshot()
{
    AutoCrit lock(mMutex);
    return std::vector<SmartPtr<Window>>(mWindows.begin(), mWindows.end());
}

void WindowManager::TimerTick(const uint32_t now)
{
    const uint32_t elapsed = now - mLastTick;
    mLastTick = now;
    PopupFocusCheck();
    for (const SmartPtr<Window>& w : WindowSnapshot())
        w->TimerEvent(std::min<uint32_t>(elapsed, 1000));
    if (!mTimerEvents.empty()) {
        mInTimerDispatch = true;
        const std::vector<SmartPtr<WindowEventBase>> events(mTimerEvents.begin(),
                                                            mTimerEvents.end());
        for (const SmartPtr<WindowEventBase>& e : events)
            e->Deliver();
        mInTimerDispatch = false;
    }
    for (const SmartPtr<WindowEventBase>& e : mTimerRemovals)
        mTimerEvents.erase(e);
    mTimerRemovals.clear();
}

int WindowManager::ProcessEvents()
{
    const SmartPtr<WindowManager> hold(HoldSelf());
    const uint32_t now = PlatGUINow();
    if (now - mLastTick >= kTickMs)
        TimerTick(now);
    int delivered = 0;
    while (mExitLevel >= mLoopDepth) {
        SmartPtr<WindowEventBase> event;
        {
            AutoCrit lock(mMutex);
            if (mEventQueue.empty())
                break;
            event = std::move(mEventQueue.front());
            mEventQueue.pop_front();
        }
        DeliverEvent(event.get());
        ++delivered;
    }
    for (const SmartPtr<Window>& w : WindowSnapshot())
        w->IdleUpdate();
    return delivered;
}

void WindowManager::DeliverEvent(WindowEventBase* const event)
{
    Window* const w = event->mWindow;
    const SmartPtr<Window> holdWindow(w);
    switch (event->mType) {
    case kInputSize: {
        if (w != nullptr && w == mPopupOwner && mPopupOpen) {
            EndPopup(nullptr);
            event->Deliver();
            return;
        }
        {
            AutoCrit lock(mMutex);
            SizeEvent* const current = dynamic_cast<SizeEvent*>(event);
            SizeEvent* const next =
                mEventQueue.empty() ? nullptr : dynamic_cast<SizeEvent*>(mEventQueue.front().get());
            if (current != nullptr && next != nullptr && next->mWindow == w &&
                next->mType == kInputSize) {
                if (next->mX == -1)
                    next->mX = current->mX;
                if (next->mY == -1)
                    next->mY = current->mY;
                if (next->mWidth == -1)
                    next->mWidth = current->mWidth;
                if (next->mHeight == -1)
                    next->mHeight = current->mHeight;
                return;
            }
        }
        event->Deliver();
        return;
    }
    case kInputMouseMove: {
        {
            AutoCrit lock(mMutex);
            const WindowEventBase* const next =
                mEventQueue.empty() ? nullptr : mEventQueue.front().get();
            if (next != nullptr && next->mType == kInputMouseMove && next->mWindow == w)
                return;
        }
        MouseEvent* const mouse = dynamic_cast<MouseEvent*>(event);
        if (mouse != nullptr && mPopupOpen) {
            FindMouseWindow(mouse);
            if ((mPopupFlags & PopupFlag_CloseOnMouseMove) != 0)
                EndPopup(nullptr);
        }
        const SmartPtr<Window> target(event->mWindow);
        event->Deliver();
        return;
    }
    case kInputMouseDown:
    case kInputMouseDoubleClick:
    case kInputMouseDownCheckDouble: {
        MouseEvent* const mouse = dynamic_cast<MouseEvent*>(event);
        if (mouse == nullptr)
            return;
        if (mPopupOpen && CheckPopupClick(mouse))
            return;
        Window* const target = mouse->mWindow;
        const SmartPtr<Window> holdTarget(target);
        if (target == nullptr)
            return;
        if (target != mFocusWindow && !target->mIsPopup && !NotModalWindow(target))
            target->PlatformSetFocus();
        if (mouse->mButton == 0)
            target->PlatformSetMouseCapture(true);
        if (target->mMouseInside)
            target->HandleMouseEvent(mouse);
        return;
    }
    case kInputMouseUp: {
        MouseEvent* const mouse = dynamic_cast<MouseEvent*>(event);
        if (mouse == nullptr)
            return;
        if (mPopupOpen)
            FindMouseWindow(mouse);
        Window* const target = mouse->mWindow;
        const SmartPtr<Window> holdTarget(target);
        if (target == nullptr)
            return;
        if (mouse->mButton == 0)
            target->PlatformSetMouseCapture(false);
        target->HandleMouseEvent(mouse);
        return;
    }
    case kInputMouseWheel: {
        MouseEvent* const mouse = dynamic_cast<MouseEvent*>(event);
        if (mouse == nullptr)
            return;
        if (mPopupOpen) {
            FindMouseWindow(mouse);
            if ((mPopupFlags & PopupFlag_NoCapture) == 0 && !mPopups.empty()) {
                const SmartPtr<Component> popup(mPopups.back());
                popup->MouseWheel(mouse->mButton);
                return;
            }
        }
        const SmartPtr<Window> target(mouse->mWindow);
        event->Deliver();
        return;
    }
    case kInputKeyDown:
    case kInputKeyUp:
    case kInputKeyChar: {
        if (mPopupOpen) {
            const KeyEvent* const key = dynamic_cast<const KeyEvent*>(event);
            if (event->mType == kInputKeyDown && key != nullptr &&
                ((mPopupFlags & PopupFlag_CloseOnKey) != 0 ||
                 ((mPopupFlags & PopupFlag_CloseOnEscape) != 0 && key->mKey == 27))) {
                EndPopup(nullptr);
                return;
            }
            if ((mPopupFlags & PopupFlag_TakeKeyboard) != 0) {
                if (Window* const host = GetPopupWindow())
                    event->mWindow = host;
            }
        }
        const SmartPtr<Window> target(event->mWindow);
        event->Deliver();
        return;
    }
    case kInputGotFocus:
        mFocusWindow = w;
        event->Deliver();
        if (mDialogWindow != nullptr && mDialogWindow != w && mDialogWindow->mState == kWindowOpen)
            mDialogWindow->PlatformSetFocus();
        return;
    case kInputLostFocus:
        mFocusWindow = nullptr;
        event->Deliver();
        return;
    case kInputMouseExit: event->Deliver(); return;
    case kInputClose:
        if (w == nullptr)
            return;
        if (mPopupOpen && (w == mPopupOwner || w->mIsPopup))
            EndPopup(nullptr);
        if (w == mFocusWindow)
            mFocusWindow = nullptr;
        w->PlatformClose();
        if (w->mCloseEvent) {
            const SmartPtr<WindowEventBase> closeEvent(w->mCloseEvent);
            closeEvent->mWindow = w;
            closeEvent->Deliver();
        }
        RemoveWindow(w);
        return;
    default: event->Deliver(); return;
    }
}

void WindowManager::AddTimerEvent(WindowEventBase* const event)
{
    if (event != nullptr)
        mTimerEvents.insert(SmartPtr<WindowEventBase>(event));
}

void WindowManager::RemoveTimerEvent(WindowEventBase* const event)
{
    const SmartPtr<WindowEventBase> hold(event);
    if (mInTimerDispatch)
        mTimerRemovals.insert(hold);
    else
        mTimerEvents.erase(hold);
}

void WindowManager::RemoveAllTimerEvents()
{
    if (mInTimerDispatch)
        mTimerRemovals.insert(mTimerEvents.begin(), mTimerEvents.end());
    else
        mTimerEvents.clear();
}

void WindowManager::SubscribeToBroadcast(Component* const c, const bool on)
{
    if (mBroadcastDepth > 0) {
        if (on)
            mBroadcastLeft.erase(c);
        else
            mBroadcastLeft.insert(c);
    }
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

void WindowManager::ClearSubscriptions()
{
    if (mBroadcastDepth > 0)
        mBroadcastLeft.insert(mBroadcastList.begin(), mBroadcastList.end());
    mBroadcastList.clear();
}

void WindowManager::BroadcastEvent(ComponentEvent* const event)
{
    // A handler may subscribe, unsubscribe or release components: the walk holds each subscriber
    // of the moment and skips those that left the list meanwhile (SubscribeToBroadcast notes them
    // while a walk runs, so that a walk stays linear in the number of subscribers).
    // The outermost walk reuses the storage of the last one.
    const SmartPtr<ComponentEvent> hold(event);
    std::vector<SmartPtr<Component>> subscribers;
    if (mBroadcastDepth == 0)
        subscribers.swap(mBroadcastScratch);
    subscribers.assign(mBroadcastList.begin(), mBroadcastList.end());
    ++mBroadcastDepth;
    for (const SmartPtr<Component>& c : subscribers) {
        if (mBroadcastLeft.empty() || mBroadcastLeft.count(c.get()) == 0)
            c->HandleComponentEvent(event);
    }
    const bool outermost = --mBroadcastDepth == 0;
    if (outermost)
        mBroadcastLeft.clear();
    subscribers.clear();
    if (outermost && subscribers.capacity() > mBroadcastScratch.capacity())
        mBroadcastScratch.swap(subscribers);
}

void WindowManager::CloseAllWindows()
{
    bool any = false;
    {
        AutoCrit lock(mMutex);
        const std::vector<SmartPtr<Window>> windows(mWindows.begin(), mWindows.end());
        any = !windows.empty();
        for (const SmartPtr<Window>& w : windows)
            w->Close();
    }
    if (any)
        ProcessEvents();
}

void WindowManager::SetScreenResolution(const int w, const int h)
{
    int cw = 0;
    int ch = 0;
    GetScreenResolutionHook(cw, ch);
    if (cw == w || ch == h)
        return;
    if (SetScreenResolutionHook(w, h)) {
        mSavedScreenWidth = cw;
        mSavedScreenHeight = ch;
    }
}

void WindowManager::RestoreScreenResolution()
{
    for (const SmartPtr<Window>& w : WindowSnapshot()) {
        if (w->mState == kWindowOpen && w->mMinimizeOnRestore)
            w->Minimize(true);
    }
    if (mSavedScreenWidth != 0 || mSavedScreenHeight != 0) {
        int cw = 0;
        int ch = 0;
        GetScreenResolutionHook(cw, ch);
        if (cw != mSavedScreenWidth && ch != mSavedScreenHeight)
            SetScreenResolutionHook(mSavedScreenWidth, mSavedScreenHeight);
    }
    mSavedScreenWidth = 0;
    mSavedScreenHeight = 0;
}

void WindowManager::SetDefaultColorScheme(ColorScheme* const scheme)
{
    mDefaultColorScheme = scheme;
}

void WindowManager::SetDefaultIcon(NativeIcon* const icon)
{
    mDefaultIcon = icon;
}

// Dialogs and modality.

void WindowManager::ClearModalPath(Component* const c)
{
    if (c == nullptr)
        return;
    c->SetComponentFlags(kComponentModalPath, false);
    for (Container* p = c->GetParent(); p != nullptr; p = p->GetParent()) {
        p->SetComponentFlags(kComponentModalPath, false);
        p->LeaveModal();
    }
}

void WindowManager::SetModalPath(Component* const c)
{
    if (c == nullptr)
        return;
    c->SetComponentFlags(kComponentModalPath, true);
    for (Container* p = c->GetParent(); p != nullptr; p = p->GetParent()) {
        p->SetComponentFlags(kComponentModalPath, true);
        p->EnterModal();
    }
}

int WindowManager::DoDialog(Window* const w, Component* const c)
{
    const SmartPtr<Window> savedWindow(mDialogWindow);
    const SmartPtr<Component> savedComponent(mDialogComponent);
    mExitCode = 0;
    ClearModalPath(savedComponent.get());
    const SmartPtr<Window> holdWindow(w);
    SmartPtr<Component> component(c);
    if (!component && w != nullptr)
        component = w->GetRootContainer();
    mDialogWindow = w;
    mDialogComponent = component.get();
    CalcModality();
    if (w != nullptr)
        w->PlatformSetFocus();
    if (component)
        component->RequestFocus();
    if (mWindowCount > 0) {
        const SmartPtr<WindowManager> hold(HoldSelf());
        mExitLevel = ++mLoopDepth;
        while (mExitLevel >= mLoopDepth)
            GetNextEvent();
        --mLoopDepth;
    }
    ClearModalPath(mDialogComponent);
    mDialogWindow = savedWindow.get();
    mDialogComponent = savedComponent.get();
    CalcModality();
    return mExitCode;
}

void WindowManager::EndDialog(const int result, Window* const w, Component* const c)
{
    if (mDialogWindow == nullptr && mDialogComponent == nullptr)
        return;
    if ((w == nullptr || w == mDialogWindow) && (c == nullptr || c == mDialogComponent)) {
        mExitCode = result;
        --mExitLevel;
    }
}

bool WindowManager::NotModalWindow(const Window* const w) const
{
    return mDialogWindow != nullptr && w != mDialogWindow;
}

bool WindowManager::CheckModalValid()
{
    if (mDialogWindow == nullptr)
        return true;
    if (mDialogWindow->mState != kWindowOpen || !mDialogWindow->PlatformIsVisible())
        return false;
    if (mDialogComponent != nullptr) {
        if (!mDialogComponent->IsVisible())
            return false;
        if (mDialogComponent->GetRootContainer() != mDialogWindow->GetRootContainer())
            return false;
    }
    return true;
}

void WindowManager::CalcModality()
{
    ClearModalPath(mPopupKeep.get());
    ClearModalPath(mDialogComponent);
    mPopupOpen = !mPopups.empty();
    for (Component* const p : mPopups)
        p->SetComponentFlags(kComponentModalPath | kComponentPopup, true);
    const bool popupModal = mPopupOpen && (mPopupFlags & PopupFlag_Modal) != 0;
    const bool modal = mDialogComponent != nullptr || popupModal;
    if (mDialogComponent != nullptr && !popupModal)
        SetModalPath(mDialogComponent);
    if (!mPopupOpen)
        mPopupAnchor = nullptr;
    if (mPopupKeep) {
        if (mPopupOpen)
            SetModalPath(mPopupKeep.get());
        else
            mPopupKeep = nullptr;
    }
    for (const SmartPtr<Window>& w : WindowSnapshot()) {
        const bool dialogRoot =
            !mPopupOpen && w.get() == mDialogWindow && mDialogComponent == w->GetRootContainer();
        w->SetModal(dialogRoot ? false : modal);
    }
}

// Popups.

Window* WindowManager::HostOf(Component* const popup)
{
    RootContainer* const root = popup != nullptr ? popup->GetRootContainer() : nullptr;
    return root != nullptr ? root->GetWindow() : nullptr;
}

Window* WindowManager::GetPopupWindow() const
{
    return mPopups.empty() ? nullptr : HostOf(mPopups.front());
}

void WindowManager::DoPopup(const PopupParams& p)
{
    if (mInDoPopup || mInEndPopup || p.mPopup == nullptr || p.mWindow == nullptr)
        return;
    const bool topLevel = (p.mFlags & PopupFlag_Nested) == 0 || !mPopupOpen;
    Window* const owner = p.mWindow;
    if (topLevel ? mFocusWindow != owner : mFocusWindow != mPopupOwner)
        return;
    const SmartPtr<Window> holdOwner(owner);
    const SmartPtr<Component> popup(p.mPopup);
    mInDoPopup = true;
    if (topLevel)
        EndPopup(nullptr);
    const int x = p.mX == -1 ? owner->mMouseX : p.mX;
    const int y = p.mY == -1 ? owner->mMouseY : p.mY;
    popup->SetPos(x, y);
    mPopupFocusLost = false;
    if (topLevel) {
        mPopupFlags = p.mFlags;
        mPopupOwner = owner;
        mPopupKeep = p.mExempt;
    }
    mPopups.push_back(popup.get());
    const bool ownWindow = (p.mFlags & PopupFlag_OwnWindow) != 0 ||
                           ((p.mFlags & PopupFlag_InWindow) == 0 && mPopupsInOwnWindow);
    if ((p.mFlags & PopupFlag_AdjustPosition) != 0)
        AdjustPopupPosition(owner, popup.get(), ownWindow, p.mAvoidRect);
    Window* host = owner;
    SmartPtr<Window> made;
    if (ownWindow) {
        QORRectangle client;
        owner->GetRect(client, true);
        const QORRectangle r(client.x + popup->GetX(), client.y + popup->GetY(), popup->GetWidth(),
                             popup->GetHeight());
        if (mSparePopupWindow) {
            const SmartPtr<Window> spare(mSparePopupWindow);
            mSparePopupWindow = nullptr;
            if (spare->mParent == owner && spare->mState == kWindowOpen) {
                spare->SetPosSize(r.x, r.y, r.width, r.height);
                spare->mIsPopup = true;
                spare->Show(true);
                made = spare;
            } else {
                spare->Close();
            }
        }
        if (!made) {
            made = CreateNativeWindow();
            made->mStyle = kWindowStyleBorderless;
            made->SetParent(owner);
            made->mIsPopup = true;
            made->Create(r);
        }
        made->mIsPopup = true;
        host = made.get();
        if ((p.mFlags & PopupFlag_TakeKeyboard) != 0) {
            owner->PlatformSetFocus();
            owner->GetRootContainer()->LostFocus();
        }
        popup->SetPos(0, 0);
    } else {
        popup->SetComponentFlags(kComponentGrabBG, true);
        if ((p.mFlags & PopupFlag_NoCapture) != 0)
            popup->SetComponentFlags(kComponentNoInput, true);
    }
    mPopupAnchor = p.mAnchor;
    if (p.mAnchor != nullptr && popup->GetOwnColorScheme() == nullptr)
        popup->SetColorScheme(p.mAnchor->GetColorScheme());
    popup->SetComponentFlags(kComponentAlwaysOnTop, true);
    host->AddComponent(popup.get());
    if ((p.mFlags & PopupFlag_TakeKeyboard) != 0)
        popup->RequestFocus();
    mInDoPopup = false;
    CalcModality();
}

void WindowManager::AdjustPopupPosition(Window* const owner, Component* const popup,
                                        const bool screenBounds, const QORRectangle& avoid)
{
    if (owner == nullptr || popup == nullptr)
        return;
    QORRectangle bounds;
    if (screenBounds) {
        GetScreenRect(bounds);
        QORRectangle client;
        owner->GetRect(client, true);
        bounds.x -= client.x;
        bounds.y -= client.y;
    } else {
        bounds = owner->GetRootContainer()->GetRect();
    }
    int x = popup->GetX();
    int y = popup->GetY();
    const int w = popup->GetWidth();
    const int h = popup->GetHeight();
    const bool avoidSet = avoid.width > 0 && avoid.height > 0;
    if (x + w > bounds.x + bounds.width) {
        x = bounds.x + bounds.width - w;
        if (avoidSet && x <= avoid.x + avoid.width && x + w >= avoid.x)
            x = avoid.x - w;
    } else if (x < bounds.x) {
        x = bounds.x;
        if (avoidSet && x <= avoid.x + avoid.width && x + w >= avoid.x)
            x = avoid.x + avoid.width;
    }
    if (y + h > bounds.y + bounds.height) {
        y = bounds.y + bounds.height - h;
        if (avoidSet && y <= avoid.y + avoid.height && y + h >= avoid.y)
            y = avoid.y - h;
    } else if (y < bounds.y) {
        y = bounds.y;
        if (avoidSet && y <= avoid.y + avoid.height && y + h >= avoid.y)
            y = avoid.y + avoid.height;
    }
    if (x != popup->GetX() || y != popup->GetY())
        popup->SetPos(x, y);
}

void WindowManager::EndPopup(Component* const c)
{
    if (!mPopupOpen || (c != nullptr && !c->HasComponentFlags(kComponentPopup)))
        return;
    const bool wasInEnd = mInEndPopup;
    mInEndPopup = true;
    // Newest first: up to and including c, or all of them when c is null or not in the list.
    const bool listed =
        c != nullptr && std::find(mPopups.begin(), mPopups.end(), c) != mPopups.end();
    while (!mPopups.empty() && mPopupOpen) {
        Component* const newest = mPopups.back();
        CloseNewestPopup();
        if (listed && newest == c)
            break;
    }
    mInEndPopup = wasInEnd;
}

void WindowManager::CloseNewestPopup()
{
    mPopupFocusLost = false;
    const SmartPtr<Component> popup(mPopups.back());
    const SmartPtr<Window> host(HostOf(popup.get()));
    const SmartPtr<Window> owner(mPopupOwner);
    mPopups.pop_back();
    const int flags = mPopupFlags;
    if ((flags & PopupFlag_NotifyClose) != 0)
        popup->FireEvent(ComponentEvent_PopupClosed, false);
    const bool last = mPopups.empty();
    if (last)
        mPopupOwner = nullptr;
    popup->SetComponentFlags(kComponentModalPath | kComponentPopup, false);
    if (!host || host == owner) {
        if (popup->GetParent() != nullptr)
            popup->GetParent()->RemoveChild(popup.get());
    } else {
        host->mIsPopup = false;
        if (last)
            mSparePopupWindow = host;
        host->GetRootContainer()->RemoveAllChildren();
        if (mSparePopupWindow == host) {
            if (!mInDoPopup)
                host->Show(false);
        } else {
            host->Close();
        }
    }
    if (last && (flags & PopupFlag_TakeKeyboard) != 0 && owner && mFocusWindow == owner.get())
        owner->GetRootContainer()->GotFocus();
    CalcModality();
}

void WindowManager::CheckEndPopup(Component* const c)
{
    if (!mPopupOpen || c == nullptr || !mPopupAnchor)
        return;
    for (const Component* a = mPopupAnchor.get(); a != nullptr; a = a->GetParent()) {
        if (a == c) {
            EndPopup(nullptr);
            return;
        }
    }
}

void WindowManager::FindMouseWindow(MouseEvent* const e)
{
    if ((mPopupFlags & PopupFlag_NoCapture) == 0 || e->mWindow == nullptr ||
        !e->mWindow->mIsPopup || mPopupOwner == nullptr)
        return;
    QORRectangle from;
    e->mWindow->GetRect(from, true);
    QORRectangle owner;
    mPopupOwner->GetRect(owner, true);
    const int sx = e->mX + from.x;
    const int sy = e->mY + from.y;
    if (sx >= owner.x && sy >= owner.y && sx < owner.x + owner.width &&
        sy < owner.y + owner.height) {
        e->mWindow = mPopupOwner;
        e->mX = sx - owner.x;
        e->mY = sy - owner.y;
    }
}

bool WindowManager::CheckPopupClick(MouseEvent* const e)
{
    FindMouseWindow(e);
    Window* const w = e->mWindow;
    if (w == nullptr)
        return false;
    const int b = e->mButton;
    const int bit = b == 0   ? PopupFlag_CloseOnLeftClick
                    : b == 1 ? PopupFlag_CloseOnMiddleClick
                    : b == 2 ? PopupFlag_CloseOnRightClick
                             : 0;
    if ((mPopupFlags & bit) != 0) {
        bool inside = false;
        Container* level = w->GetRootContainer();
        int x = e->mX;
        int y = e->mY;
        while (level != nullptr) {
            x -= level->GetX();
            y -= level->GetY();
            Component* const child = level->FindClickChildAt(x, y);
            if (child == nullptr)
                break;
            if (child == mPopupKeep.get() || child->HasComponentFlags(kComponentPopup)) {
                inside = true;
                break;
            }
            level = mPopupKeep ? dynamic_cast<Container*>(child) : nullptr;
        }
        if (!inside) {
            const int flags = mPopupFlags;
            EndPopup(nullptr);
            if ((flags & PopupFlag_ConsumeOutsideClick) != 0)
                return true;
        }
    }
    if (w->mIsPopup && mPopupOwner != nullptr)
        mPopupOwner->PlatformSetFocus();
    return false;
}

void WindowManager::PopupFocusCheck()
{
    if (mPopupOpen && (mPopupFlags & PopupFlag_CloseOnFocusLoss) != 0 &&
        mFocusWindow != mPopupOwner) {
        if (mFocusWindow != nullptr && mFocusWindow->mIsPopup) {
            mPopupFocusLost = false;
            if (mPopupOwner != nullptr)
                mPopupOwner->PlatformSetFocus();
        } else if (!mPopupFocusLost) {
            mPopupFocusLost = true;
        } else {
            EndPopup(nullptr);
        }
        return;
    }
    mPopupFocusLost = false;
}
} // namespace QORAPI
