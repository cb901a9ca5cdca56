/*
 * Supplies the default behaviour of a widget in a parent-linked tree: requests such as
 * invalidation, cursor changes and events climb through mParent, while the virtual hooks hold
 * neutral answers for subclasses to override. Flag bits decide whether a component is seen, hit or
 * focused, and mPaintState keeps repeated invalidations from climbing again. Rarely used
 * properties live in mExtra, allocated on first need, so its readers must cope with null. Setters
 * change the state first, then call the hook, then tell the parent, then invalidate. Fonts,
 * colours and modifiers are looked up through the root window or the default one, but events need
 * a real root window that is open.
 */
#include "Component.h"

#include "BackgroundGrabber.h"
#include "Container.h"
#include "Cursor.h"
#include "Graphics.h"
#include "RootContainer.h"
#include "Window.h"
#include "WindowEvent.h"
#include "WindowManager.h"

#include <algorithm>

namespace QORAPI {

void ComponentListenerComp::HandleComponentEvent(ComponentEvent* const event)
{
    // A null target swallows the event. The target is a plain pointer, so this listener does not
    // keep it alive.
    if (mTarget != nullptr)
        mTarget->HandleComponentEvent(event);
}

ComponentExtra::~ComponentExtra()
{
    // The grabber is a raw owning pointer, unlike the smart pointers beside it, and must be
    // deleted by hand.
    delete mGrabber;
}

Component::Component() = default;

Component::~Component()
{
    if (WindowManager::mDefaultWindowManager != nullptr)
        WindowManager::mDefaultWindowManager->SubscribeToBroadcast(this, false);
    delete mExtra;
}

void Component::PositionChanged() {}

// A grabber sized for the old rectangle must hear of the new size. An override that skips this
// base version leaves the grabber uninformed.
void Component::Virtual08()
{
    if (BackgroundGrabber* const grabber = EnsureGrabber())
        grabber->SizeChanged(this);
}

void Component::GetDesiredSize(int& w, int& h)
{
    w = 20;
    h = 20;
}

bool Component::NeedsPaint()
{
    if (mPaintState == kPaintClean)
        return false;
    if (IsVisible())
        return true;
    // A hidden component still needs a paint pass while its grabber has background to restore;
    // otherwise its old image would stay on screen.
    BackgroundGrabber* const grabber = EnsureGrabber();
    return grabber != nullptr && grabber->HasRestore();
}

void Component::PrePaint(Graphics& g)
{
    if (BackgroundGrabber* const grabber = EnsureGrabber())
        grabber->PrePaint(this, g);
}

void Component::Paint(Graphics& g)
{
    // Cleared before the grabber paints, so an Invalidate made during that painting marks the
    // component again instead of being lost.
    mPaintState = kPaintClean;
    if (BackgroundGrabber* const grabber = EnsureGrabber())
        grabber->Paint(this, g);
}

void Component::InitComponent(ComponentInit&) {}

bool Component::HitTest(int, int)
{
    // The point is ignored; only the flags count. A disabled component is still hit, since
    // kComponentDisabled is not tested.
    return (mFlags & (kComponentInvisible | kComponentNoInput)) == 0;
}

void Component::MouseEnter(int, int)
{
    // Without a side record the current cursor is left as it is. With one that has no default
    // cursor, null is passed up the tree.
    if (mExtra != nullptr)
        SetCursor(mExtra->mDefaultCursor.get());
}

void Component::MouseExit() {}
void Component::MouseDown(int, int, int) {}
void Component::MouseUp(int, int, int) {}
void Component::MouseMove(int, int) {}
void Component::MouseDrag(int, int) {}

bool Component::MouseWheel(int)
{
    return false;
}

void Component::MouseHover(unsigned long) {}

bool Component::TimerEvent(int)
{
    return true;
}

void Component::GotFocus()
{
    mFlags |= kComponentHasFocus;
}

void Component::LostFocus()
{
    mFlags &= ~kComponentHasFocus;
}

bool Component::KeyChar(int)
{
    return false;
}

bool Component::KeyDown(int)
{
    return false;
}

bool Component::KeyUp(int)
{
    return false;
}

bool Component::CanClose()
{
    return true;
}

// Shifts the caller's rectangle in place from local to parent coordinates and passes it up. For a
// child at (10, 5), a rectangle starting at (0, 0) reaches the parent starting at (10, 5). The
// caller's copy is changed, so pass a temporary.
void Component::InvalidateRect(QORRectangle& r)
{
    if (mParent == nullptr)
        return;
    r.x += mRect.x;
    r.y += mRect.y;
    mParent->InvalidateRect(r);
}

void Component::Invalidate()
{
    // A full mark means the parents were already told, so the climb is skipped. kPaintDescendant
    // does not stop it, because this component's own area has not been reported yet.
    if (mPaintState == kPaintFull)
        return;
    QORRectangle r(0, 0, mRect.width, mRect.height);
    InvalidateRect(r);
    if (mParent != nullptr)
        mParent->ChildInvalidated(this);
    MarkInvalid();
}

// Marks this component without telling the parent, which Invalidate does before calling here.
void Component::MarkInvalid()
{
    mPaintState = kPaintFull;
    QueueGrabbedBackground();
}

void Component::QueueGrabbedBackground()
{
    BackgroundGrabber* const grabber = EnsureGrabber();
    if (grabber == nullptr)
        return;
    // The grabber is marked even when the tree has no root container; only the queueing needs one.
    grabber->Invalidate(this);
    if (RootContainer* const root = GetRootContainer())
        root->AddBG(grabber);
}

// Settles state gathered while the component had no parent: focus, timers, root visibility and
// painting.
void Component::AddedToParent()
{
    Container* const parent = mParent;
    // A parentless component can take the focus flag directly through GotFocus. Once it joins a
    // container, that claim is either handed to the container or dropped, if it may not hold focus
    // here.
    if ((mFlags & kComponentHasFocus) != 0) {
        if ((mFlags & kComponentWantFocus) != 0 &&
            (mFlags & (kComponentInvisible | kComponentDisabled)) == 0 && !IsLockedOut())
            parent->SetFocusChild(this);
        else
            LostFocus();
    }
    // RequestTimer could not register without a parent, so a pending request is passed on now.
    if (mTimerByte != 0 && mParent != nullptr)
        mParent->AddTimerChild(this);
    if (mParent != nullptr && mParent->IsRootVisible() && IsVisible())
        NotifyRootVisibility(true);
    // Reset first, since a mark left from before would make Invalidate return early and the new
    // parent would never hear of the area.
    mPaintState = kPaintClean;
    Invalidate();
}

void Component::ClearGrabBG()
{
    if (BackgroundGrabber* const grabber = EnsureGrabber())
        grabber->Clear();
}

void Component::EnabledChanged(bool) {}

void Component::SetCursor(Cursor* const cursor)
{
    if (mParent != nullptr)
        mParent->SetCursor(cursor);
}

void Component::HandleComponentEvent(ComponentEvent* const event)
{
    BubbleEvent(event);
}

// Treats a broadcast like an ordinary event, but the default handler ends in BubbleEvent, which
// refuses broadcasts, so it does not climb from here.
void Component::HandleBroadcastEvent(ComponentEvent* const event)
{
    HandleComponentEvent(event);
}

void Component::NotifyRootVisibility(const bool visible)
{
    SetComponentFlags(kComponentRootVisible, visible);
}

bool Component::TabFocus(bool, const bool entering)
{
    if (!entering)
        return false;
    // Both focus bits must be set. With kComponentWantFocus alone the masked value is 0x8, not
    // 0x4008, so Tab passes over the component though RequestFocus still accepts it.
    if ((mFlags & (kComponentWantFocus | kComponentWantTabFocus)) !=
            (kComponentWantFocus | kComponentWantTabFocus) ||
        (mFlags & (kComponentInvisible | kComponentDisabled)) != 0)
        return false;
    if (IsLockedOut())
        return false;
    // A component that already has focus reports success without asking for it again.
    if ((mFlags & kComponentHasFocus) == 0) {
        if (mParent != nullptr)
            mParent->SetFocusChild(this);
        else
            GotFocus();
    }
    return true;
}

void Component::EnableControlsById(const std::set<long>& ids, const bool enable)
{
    // Id 0 means no id, so such a component is skipped even if the set contains 0.
    if (mControlId != 0 && ids.count(mControlId) != 0)
        SetEnabled(enable);
}

void Component::SetEnabled(const bool enabled)
{
    if (enabled == IsEnabled())
        return;
    SetComponentFlags(kComponentDisabled, !enabled);
    // The hook or the parent may drop the last reference, so one is held until the end. A
    // component with a count of zero is not held, because releasing that temporary reference would
    // destroy it.
    const SmartPtr<Component> hold(GetRefCount() > 0 ? this : nullptr);
    EnabledChanged(enabled);
    if (mParent != nullptr)
        mParent->ChildStateChanged(this);
    Invalidate();
}

void Component::SetVisible(const bool visible)
{
    if (visible == IsVisible())
        return;
    SetComponentFlags(kComponentInvisible, !visible);
    // Forces the Invalidate below to run in full. When hiding, the parent must repaint the area
    // even if this component was already marked.
    mPaintState = kPaintClean;
    const SmartPtr<Component> hold(GetRefCount() > 0 ? this : nullptr);
    if (mParent != nullptr)
        mParent->ChildStateChanged(this);
    Invalidate();
    NotifyRootVisibility(visible);
}

Component* Component::GetMouseChild()
{
    return nullptr;
}

int Component::GetMinWidth()
{
    return 0;
}

int Component::GetMinHeight()
{
    return 0;
}

// These limits are only reported; SetSize does not apply them.
int Component::GetMaxWidth()
{
    return 0xFFFF;
}

int Component::GetMaxHeight()
{
    return 0xFFFF;
}

// Calls the hook even when the position is unchanged, and does not invalidate.
void Component::SetPos(const int x, const int y)
{
    mRect.x = x;
    mRect.y = y;
    PositionChanged();
}

void Component::SetSize(int w, int h)
{
    // Negative sizes become 0, so a width of -5 is stored as 0. The comparison follows the
    // clamping, so asking for -5 again does not call the hook a second time.
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == mRect.width && h == mRect.height)
        return;
    mRect.width = w;
    mRect.height = h;
    Virtual08();
}

// The position is stored before the size hook runs, so that hook sees the final rectangle.
void Component::SetPosSize(const int x, const int y, const int w, const int h)
{
    SetPos(x, y);
    SetSize(w, h);
}

// Grows each side separately and never shrinks one: 50 by 10 with a minimum of 30 by 20 becomes 50
// by 20.
void Component::SetSizeAtLeast(const int w, const int h)
{
    if (mRect.width >= w && mRect.height >= h)
        return;
    SetSize(std::max(w, mRect.width), std::max(h, mRect.height));
}

// The arguments are added to the desired size, not used as the size: with the default 20 by 20,
// passing 4 and 2 gives 24 by 22.
void Component::SetDesiredSize(const int dw, const int dh)
{
    int w = 0;
    int h = 0;
    GetDesiredSize(w, h);
    SetSize(w + dw, h + dh);
}

void Component::SetDesiredWidth(const int dw)
{
    int w = 0;
    int h = 0;
    GetDesiredSize(w, h);
    SetSize(w + dw, mRect.height);
}

void Component::SetDesiredHeight(const int dh)
{
    int w = 0;
    int h = 0;
    GetDesiredSize(w, h);
    SetSize(mRect.width, h + dh);
}

// The right and bottom edges lie outside: with x 10 and width 20, 10 to 29 are inside and 30 is
// not, so adjacent siblings never both contain a point.
bool Component::Contains(const int x, const int y) const
{
    return x >= mRect.x && x < mRect.x + mRect.width && y >= mRect.y && y < mRect.y + mRect.height;
}

bool Component::Intersects(const Component* const other) const
{
    return mRect.Intersects(other->mRect);
}

// Adds every offset, including the topmost component's own. For a child at (10, 5) in a parent at
// (100, 50) under a root at (0, 0), local (1, 2) becomes (111, 57).
void Component::LocalToRoot(int& x, int& y) const
{
    for (const Component* c = this; c != nullptr; c = c->mParent) {
        x += c->mRect.x;
        y += c->mRect.y;
    }
}

void Component::RootToChild(int& x, int& y) const
{
    for (const Component* c = this; c != nullptr; c = c->mParent) {
        x -= c->mRect.x;
        y -= c->mRect.y;
    }
}

// Converts the window's last mouse position to local coordinates; the result may be negative or
// beyond the size when the mouse is elsewhere. Without a root window it starts from (0, 0).
void Component::GetMousePos(int& x, int& y) const
{
    x = 0;
    y = 0;
    if (const Window* const window = GetRootWindow()) {
        x = window->mMouseX;
        y = window->mMouseY;
    }
    RootToChild(x, y);
}

RootContainer* Component::GetRootContainer() const
{
    const Component* top = this;
    while (top->mParent != nullptr)
        top = top->mParent;
    // Null when the topmost component is not a root container, as in a detached tree.
    return dynamic_cast<RootContainer*>(const_cast<Component*>(top));
}

Window* Component::GetRootWindow() const
{
    const RootContainer* const root = GetRootContainer();
    return root != nullptr ? root->GetWindow() : nullptr;
}

Window* Component::GetRoot() const
{
    Window* const window = GetRootWindow();
    return window != nullptr ? window : Window::GetDefaultWindow();
}

// Steps from this component's own node in the parent's list. With wrap, an only child gets itself
// back, so a loop over siblings must stop on meeting its start.
Component* Component::GetNextSibling(const bool forward, const bool wrap) const
{
    if (mParent == nullptr)
        return nullptr;
    const ComponentList& list = mParent->GetChildren();
    ComponentList::const_iterator it = mListPos;
    if (forward) {
        ++it;
        if (it == list.end())
            return wrap ? list.front().get() : nullptr;
        return it->get();
    }
    if (it == list.begin())
        return wrap ? list.back().get() : nullptr;
    --it;
    return it->get();
}

void Component::EnsureOnTopOf(Component* const other)
{
    if (mParent != nullptr)
        mParent->EnsureOnTopOf(other, this);
}

void Component::SetComponentFlags(const uint32_t bits, const bool on)
{
    if (on)
        mFlags |= bits;
    else
        mFlags &= ~bits;
}

bool Component::IsLockedOut() const
{
    return mParent != nullptr && mParent->GetModalCount() > 0 &&
           (mFlags & kComponentModalPath) == 0;
}

bool Component::WantFocus() const
{
    return (mFlags & kComponentWantFocus) != 0 &&
           (mFlags & (kComponentInvisible | kComponentDisabled)) == 0 && !IsLockedOut();
}

void Component::RequestFocus()
{
    if ((mFlags & kComponentWantFocus) == 0 ||
        (mFlags & (kComponentInvisible | kComponentHasFocus | kComponentDisabled)) != 0 ||
        IsLockedOut())
        return;
    if (mParent != nullptr)
        mParent->SetFocusChild(this);
    else
        GotFocus();
}

// Bit 2 is this method's own; the other bits of the byte are kept.
void Component::RequestTimer(const bool on)
{
    const uint8_t before = mTimerByte;
    if (on)
        mTimerByte |= 2;
    else
        mTimerByte &= static_cast<uint8_t>(~2);
    // The parent is told only when the byte changes between zero and nonzero, in either direction.
    // Going 0 to 2 or 2 to 0 calls it; going 1 to 3 does not.
    if ((before == 0) != (mTimerByte == 0) && mParent != nullptr)
        mParent->AddTimerChild(this);
}

void Component::SetTranslucentColor(const int color, const int level)
{
    // Must be set first: without a grab bit EnsureGrabber returns null, and the next line would
    // dereference it.
    mFlags |= kComponentTranslucent;
    EnsureGrabber()->SetTranslucentColor(color, level);
}

// Not a pure query: it creates the grabber when a grab bit is set. GetGrabBG looks without
// creating.
bool Component::CheckGrabBG()
{
    return EnsureGrabber() != nullptr;
}

BackgroundGrabber* Component::GetGrabBG() const
{
    return mExtra != nullptr ? mExtra->mGrabber : nullptr;
}

void Component::AllocateExtraStuff()
{
    if (mExtra == nullptr)
        mExtra = new ComponentExtra();
}

BackgroundGrabber* Component::EnsureGrabber()
{
    // The bits decide, not the pointer: once both are cleared this returns null even though an
    // earlier grabber still exists.
    if (!HasGrabBits())
        return nullptr;
    AllocateExtraStuff();
    if (mExtra->mGrabber == nullptr)
        mExtra->mGrabber = new BackgroundGrabber();
    return mExtra->mGrabber;
}

ColorScheme* Component::GetOwnColorScheme() const
{
    return mExtra != nullptr ? mExtra->mColorScheme.get() : nullptr;
}

void Component::SetColorScheme(ColorScheme* const scheme)
{
    // Also keeps a null scheme from allocating a side record for a component that has none.
    if (scheme == GetOwnColorScheme())
        return;
    AllocateExtraStuff();
    mExtra->mColorScheme = scheme;
}

// The nearest scheme on the way up wins, starting with this component's own, so setting one on a
// container colours the descendants that have none.
ColorScheme* Component::GetColorScheme() const
{
    for (const Component* c = this; c != nullptr; c = c->mParent) {
        if (ColorScheme* const own = c->GetOwnColorScheme())
            return own;
    }
    const Window* const root = GetRoot();
    WindowManager* const manager =
        root != nullptr ? root->mWindowManager : WindowManager::mDefaultWindowManager;
    return manager != nullptr ? manager->GetDefaultColorScheme() : nullptr;
}

Cursor* Component::GetDefaultCursor() const
{
    return mExtra != nullptr ? mExtra->mDefaultCursor.get() : nullptr;
}

void Component::SetDefaultCursor(Cursor* const cursor)
{
    if (cursor == GetDefaultCursor())
        return;
    AllocateExtraStuff();
    mExtra->mDefaultCursor = cursor;
}

void Component::AddListener(ComponentListener* const listener)
{
    AllocateExtraStuff();
    mExtra->mListener = listener;
}

ComponentListener* Component::GetListener() const
{
    return mExtra != nullptr ? mExtra->mListener.get() : nullptr;
}

namespace {

// Lets the font lookups treat a missing window and a missing manager alike.
WindowManager* ManagerOf(const Window* const window)
{
    return window != nullptr ? window->mWindowManager : nullptr;
}

} // namespace

Font* Component::GetDefaultFont() const
{
    WindowManager* const manager = ManagerOf(GetRoot());
    return manager != nullptr ? manager->GetDefaultFont() : nullptr;
}

Font* Component::GetNamedFont(const std::string& name) const
{
    WindowManager* const manager = ManagerOf(GetRoot());
    return manager != nullptr ? manager->GetNamedFont(name) : nullptr;
}

Font* Component::GetDefaultFontMod(const int style, const int size) const
{
    WindowManager* const manager = ManagerOf(GetRoot());
    return manager != nullptr ? manager->GetDefaultFontMod(style, size) : nullptr;
}

void Component::SetLayoutParent(Container* const parent)
{
    // A listed child's parent must stay the container whose list holds its node, so the call is
    // ignored for it.
    if (!mInChildList)
        mParent = parent;
}

SmartPtr<Font> Component::GetFont(const FontDescriptor& descriptor) const
{
    Window* const window = GetRoot();
    return window != nullptr ? window->GetFont(descriptor) : nullptr;
}

Font* Component::GetFontMod(Font* const font, const int style, const int size) const
{
    if (font == nullptr)
        return nullptr;
    FontDescriptor descriptor = font->GetDescriptor();
    // The style replaces the old one entirely, while a size below 1 keeps the font's own.
    descriptor.mStyle = style;
    if (size >= 1)
        descriptor.mSize = size;
    // The window's font cache keeps the reference, so the pointer stays valid.
    return GetFont(descriptor).get();
}

int Component::GetKeyMod() const
{
    const Window* const window = GetRoot();
    return window != nullptr ? window->mModifiers : 0;
}

bool Component::CheckDoubleClick(const int button) const
{
    const Window* const window = GetRoot();
    return window != nullptr && window->CheckDoubleClick(button);
}

void Component::SubscribeToBroadcast(const bool on)
{
    WindowManager* manager = ManagerOf(GetRoot());
    if (manager == nullptr)
        manager = WindowManager::mDefaultWindowManager;
    if (manager != nullptr)
        manager->SubscribeToBroadcast(this, on);
}

// The new event is handed straight to DeliverEvent, whose reference also frees it when it cannot
// be delivered.
void Component::FireEvent(const int type, const bool immediate)
{
    DeliverEvent(new ComponentEvent(this, type), immediate);
}

void Component::FireBroadcastEvent(ComponentEvent* const event, const bool immediate)
{
    // Set before delivery, because DeliverEvent chooses the route by this flag.
    event->mIsBroadcast = true;
    DeliverEvent(event, immediate);
}

void Component::DeliverEvent(ComponentEvent* const event, const bool immediate)
{
    // Taken before any return, so a dropped event is released and one handled at once outlives its
    // handlers.
    const SmartPtr<ComponentEvent> hold(event);
    // Uses GetRootWindow, not GetRoot: a detached component must not send through the default
    // window. Its events are dropped, as are those of a window that is not open, queued ones
    // included.
    Window* const window = GetRootWindow();
    if (window == nullptr || window->mState != kWindowOpen)
        return;
    // A source that is already set is kept, so an event can be sent on through another component.
    if (event->mControl == nullptr)
        event->SetComponent(this);
    if (!immediate) {
        window->QueueEvent(event);
        return;
    }
    if (event->mIsBroadcast) {
        if (window->mWindowManager != nullptr)
            window->mWindowManager->BroadcastEvent(event);
    } else {
        BubbleEvent(event);
    }
}

// Offers the event to this component's listener, or else to the parent's virtual handler, whose
// base version calls back here one level up. The loop itself repeats only when crossing into the
// owner window's tree.
void Component::BubbleEvent(ComponentEvent* const event)
{
    Component* current = this;
    while (current != nullptr) {
        if (event->mIsBroadcast)
            return;
        if (ComponentListener* const listener = current->GetListener()) {
            const SmartPtr<ComponentListener> hold(listener);
            listener->HandleComponentEvent(event);
            // A listener ends the climb, whatever it does with the event; the parents see nothing
            // unless it passes the event on.
            return;
        }
        if (current->mParent != nullptr) {
            current->mParent->HandleComponentEvent(event);
            return;
        }
        // The top of a tree: continue in the owner window's tree.
        Window* window = nullptr;
        if (RootContainer* const root = dynamic_cast<RootContainer*>(current))
            window = root->GetWindow();
        else
            window = Window::GetDefaultWindow();
        if (window == nullptr || window->mParent == nullptr)
            return;
        current = window->mParent->GetRootContainer();
    }
}

void Component::BroadcastEventDown(ComponentEvent* const event)
{
    const SmartPtr<ComponentEvent> hold(event);
    // Set before handling, so the default handler cannot send the event back up the tree.
    event->mIsBroadcast = true;
    HandleBroadcastEvent(event);
}

} // namespace QORAPI
