/*
 * Keeps child components in z-order, the last one topmost, and links them with the parent for
 * input, focus, timers, layout and painting. Mouse and key events go down through one mouse child
 * and one focus child, with mouse positions shifted into the child's coordinates, while
 * invalidation, cursor changes, focus requests and timer registration climb through the parent.
 * Handlers may change the list while it is being walked, so walks that call into children use held
 * references and check that a child still belongs here.
 */
#include "Container.h"

#include "Cursor.h"
#include "WindowEvent.h"
#include "Graphics.h"
#include "RootContainer.h"
#include "Window.h"
#include "WindowManager.h"

#include <algorithm>
#include <vector>

namespace QORAPI {

bool Container::mMouseWheelGoesToFocusChildDef = false;

namespace {

// The children of the moment, held, so that a handler that adds or removes children during a
// walk touches no freed child; a child that left the container meanwhile is skipped.
std::vector<SmartPtr<Component>> Snapshot(const ComponentList& children)
{
    return std::vector<SmartPtr<Component>>(children.begin(), children.end());
}

// The few children of one paint pass that need painting, held like a snapshot; the first eight
// stay on the stack, so that a partial repaint allocates nothing.
class HeldChildren
{
public:
    void Add(const SmartPtr<Component>& c)
    {
        if (mCount < kLocal)
            mLocal[mCount] = c;
        else
            mMore.push_back(c);
        ++mCount;
    }
    size_t Size() const { return mCount; }
    Component* At(const size_t i) const
    {
        return i < kLocal ? mLocal[i].get() : mMore[i - kLocal].get();
    }

private:
    static constexpr size_t kLocal = 8;
    SmartPtr<Component> mLocal[kLocal];
    std::vector<SmartPtr<Component>> mMore;
    size_t mCount = 0;
};

} // namespace

Container::Container() : mWheelToFocus(mMouseWheelGoesToFocusChildDef)
{
    mFlags |= kComponentWantFocus;
}

// Other owners may keep a child alive beyond this container, so its parent pointer and list flag
// are reset; otherwise it would go on using a destroyed parent.
Container::~Container()
{
    for (const SmartPtr<Component>& c : mChildren) {
        c->mParent = nullptr;
        c->mInChildList = false;
    }
    mLayoutManager.Clear();
}

// Children and z-order.

ComponentList::iterator Container::FindTop()
{
    return FindTop(mChildren.end());
}

// Steps down past the always-on-top children directly below pos and returns the place for an
// insertion. With A, B, T1, T2 in the list, T1 and T2 always on top, a start at the end yields T1,
// so a new child lands between B and T1.
ComponentList::iterator Container::FindTop(ComponentList::iterator pos)
{
    while (pos != mChildren.begin()) {
        ComponentList::iterator below = pos;
        --below;
        if (((*below)->mFlags & kComponentAlwaysOnTop) == 0)
            break;
        pos = below;
    }
    return pos;
}

void Container::InsertChild(Component* const c, const ComponentList::iterator pos)
{
    c->mParent = this;
    // The stored position lets a child be erased without a search, so it must be renewed whenever
    // the child is inserted again.
    c->mListPos = mChildren.insert(pos, SmartPtr<Component>(c));
    c->mInChildList = true;
}

void Container::AddChild(Component* const c)
{
    if (c == nullptr)
        return;
    // Leaving the old parent may drop the last reference to the child; this one carries it over to
    // the new list.
    const SmartPtr<Component> hold(c);
    if (c->mParent != nullptr)
        c->mParent->RemoveChild(c);
    InsertChild(c, FindTop());
    c->AddedToParent();
}

void Container::AddChildEx(Component* const c, const int index)
{
    if (c == nullptr)
        return;
    const SmartPtr<Component> hold(c);
    if (c->mParent != nullptr)
        c->mParent->RemoveChild(c);
    // The index counts from the bottom, after the child has left its old parent. A negative one
    // means the bottom, one past the end stops at the end. FindTop may still lower the place: with
    // A and an always-on-top T, index 2 ends up between them.
    ComponentList::iterator pos = mChildren.begin();
    for (int i = 0; i < index && pos != mChildren.end(); ++i)
        ++pos;
    InsertChild(c, FindTop(pos));
    c->AddedToParent();
}

void Container::RemoveChild(Component* const c)
{
    if (!IsChild(c))
        return;
    const SmartPtr<Component> hold(c);
    // A child with a grabbed background is invalidated alone and its grabber handed to the root.
    // Other children, and all children during RemoveAllChildren, cause a repaint of the whole
    // container instead.
    if (mRemovingAll || (c->mFlags & kComponentGrabBG) == 0) {
        Invalidate();
    } else {
        c->Invalidate();
        if (RootContainer* const root = GetRootContainer())
            root->AddBG(c->GetGrabBG());
    }
    // The calls above may have led to the child's removal already, and its list position would
    // then be stale.
    if (!IsChild(c))
        return;
    mChildren.erase(c->mListPos);
    c->mInChildList = false;
    if (!mRemovingAll)
        mLayoutManager.RemoveComponent(c);
    const bool wasFocus = mFocusChild == c;
    const bool wasMouse = mMouseChild == c;
    // The child is out of the list: no walk reaches it, yet it answers to this parent until the
    // hand-over of focus and mouse below is done.
    if (wasFocus)
        SetFocusToLastFocusChild();
    if (mFocusChild == c)
        mFocusChild = nullptr;
    if (wasMouse) {
        // Re-routing tells the removed child that the mouse left it; without the mouse in the
        // window nothing is routed, and the removed child must not stay the mouse child.
        MouseAt();
        if (mMouseChild == c)
            mMouseChild = nullptr;
    }
    c->mParent = nullptr;
}

void Container::RemoveAllChildren()
{
    // Held only if a reference exists already, so that this temporary one is never the only one
    // and its release cannot end the container's life.
    const SmartPtr<Component> hold(GetRefCount() > 0 ? this : nullptr);
    mRemovingAll = true;
    while (!mChildren.empty()) {
        const size_t before = mChildren.size();
        RemoveChild(mChildren.front().get());
        // If the list did not shrink, for instance because a handler added a child meanwhile, the
        // loop gives up instead of running forever.
        if (mChildren.size() >= before)
            break;
    }
    mLayoutManager.Clear();
    mRemovingAll = false;
    SetCursor(nullptr);
}

void Container::BringToTop(Component* const c)
{
    if (!IsChild(c))
        return;
    const SmartPtr<Component> hold(c);
    BackgroundGrabber* const grabber = c->GetGrabBG();
    if (grabber != nullptr) {
        c->Invalidate();
        if (RootContainer* const root = GetRootContainer())
            root->AddBG(grabber);
        if (!IsChild(c))
            return;
    }
    mChildren.erase(c->mListPos);
    // The place is looked up after the erase, so the child's old entry cannot affect it. An
    // ordinary child still stays below the always-on-top ones.
    c->mListPos = mChildren.insert(FindTop(), hold);
    if (grabber == nullptr)
        Invalidate();
}

// Makes sure that c lies above other. If the walk upward from other meets c, nothing changes; if
// not, other moves to just below c, so the order c, A, other becomes other, c, A.
void Container::EnsureOnTopOf(Component* const other, Component* const c)
{
    if (!IsChild(other) || !IsChild(c) || other == c)
        return;
    for (ComponentList::iterator it = other->mListPos; it != mChildren.end(); ++it) {
        if (it->get() == c)
            return;
    }
    const SmartPtr<Component> hold(other);
    mChildren.erase(other->mListPos);
    other->mListPos = mChildren.insert(c->mListPos, hold);
}

// Searches level by level, starting with this container itself, so a shallow match wins over a
// deeper one with the same id. Null means that no component has the id.
Component* Container::FindChildById(const int id)
{
    std::vector<Component*> queue{this};
    for (size_t i = 0; i < queue.size(); ++i) {
        Component* const c = queue[i];
        if (c->mControlId == id)
            return c;
        if (Container* const container = dynamic_cast<Container*>(c)) {
            for (const SmartPtr<Component>& child : container->mChildren)
                queue.push_back(child.get());
        }
    }
    return nullptr;
}

// Measures from the container's origin to the farthest right and bottom edges, whether or not a
// child is visible. Children spanning x 10 to 60 and 40 to 70 give a width of 70; no children give
// 0 by 0.
void Container::GetDesiredSize(int& w, int& h)
{
    w = 0;
    h = 0;
    for (const SmartPtr<Component>& c : mChildren) {
        w = std::max(w, c->mRect.x + c->mRect.width);
        h = std::max(h, c->mRect.y + c->mRect.height);
    }
}

bool Container::CanClose()
{
    for (const SmartPtr<Component>& c : Snapshot(mChildren)) {
        if (IsChild(c.get()) && !c->CanClose())
            return false;
    }
    return true;
}

void Container::EnableControlsById(const std::set<long>& ids, const bool enable)
{
    Component::EnableControlsById(ids, enable);
    for (const SmartPtr<Component>& c : Snapshot(mChildren)) {
        if (IsChild(c.get()))
            c->EnableControlsById(ids, enable);
    }
}

void Container::HandleBroadcastEvent(ComponentEvent* const event)
{
    const SmartPtr<Component> hold(GetRefCount() > 0 ? this : nullptr);
    HandleComponentEvent(event);
    for (const SmartPtr<Component>& c : Snapshot(mChildren)) {
        if (IsChild(c.get()))
            c->HandleBroadcastEvent(event);
    }
}

// Focus and keyboard.

uint8_t Container::GetNextFocusId()
{
    ++mLastFocusId;
    // Zero is reserved for children without a focus number, so the counter goes from 255 to 1.
    if (mLastFocusId == 0)
        mLastFocusId = 1;
    return mLastFocusId;
}

// Records the focus child of this level. If this container lacks focus, the request climbs to the
// parent, and GotFocus comes back down through this container to the new child. Null only clears
// the focus child. While a modal child is active, children off the modal path are refused.
void Container::SetFocusChild(Component* const c)
{
    if ((mFlags & (kComponentInvisible | kComponentDisabled)) != 0)
        return;
    const bool hasFocus = (mFlags & kComponentHasFocus) != 0;
    if (hasFocus && c == mFocusChild)
        return;
    if (c != nullptr && mModalCount >= 1 && (c->mFlags & kComponentModalPath) == 0)
        return;
    if (hasFocus && mFocusChild != nullptr) {
        const SmartPtr<Component> old(mFocusChild);
        old->LostFocus();
    }
    mFocusChild = c;
    if (c == nullptr)
        return;
    c->mFocusId = GetNextFocusId();
    if (!hasFocus && mParent != nullptr) {
        mParent->SetFocusChild(this);
        return;
    }
    mFlags |= kComponentHasFocus;
    if (mParent == nullptr) {
        if (const RootContainer* const root = dynamic_cast<const RootContainer*>(this)) {
            const Window* const window = root->GetWindow();
            const WindowManager* const manager =
                window != nullptr ? window->mWindowManager : nullptr;
            // In a window that is not the focus window the choice is remembered, but the child is
            // not told GotFocus yet.
            if (manager != nullptr && manager->GetFocusWindow() != window)
                return;
        }
    }
    const SmartPtr<Component> hold(c);
    c->GotFocus();
}

// Chooses a successor by focus number, counting back from the number of the child being dropped.
// If that is 7 and two others have 3 and 5, the distances are 4 and 2, so the one with 5 is asked
// to take focus. Children numbered 0 are passed over.
void Container::SetFocusToLastFocusChild()
{
    uint8_t reference = mLastFocusId;
    const bool dropped = mFocusChild != nullptr;
    if (dropped) {
        reference = mFocusChild->mFocusId;
        const SmartPtr<Component> old(mFocusChild);
        old->LostFocus();
        mFocusChild = nullptr;
    }
    Component* best = nullptr;
    uint8_t bestDistance = 0;
    for (const SmartPtr<Component>& c : mChildren) {
        if (c->mFocusId == 0 || (dropped && c->mFocusId == reference))
            continue;
        const int distance = static_cast<int>(reference) - static_cast<int>(c->mFocusId);
        if (bestDistance == 0 || distance < static_cast<int>(bestDistance)) {
            best = c.get();
            bestDistance = static_cast<uint8_t>(distance);
        }
    }
    if (best != nullptr) {
        const SmartPtr<Component> hold(best);
        best->RequestFocus();
    }
}

// With entering set, focus comes from outside; without it, focus moves on from the current focus
// child. An isolated container refuses entry, but Tab inside it wraps around. One that wants tab
// focus takes it itself before its children are tried.
bool Container::TabFocus(const bool forward, const bool entering)
{
    if (!WantFocus())
        return false;
    if (entering) {
        if (mIsolateTabFocus)
            return false;
        if ((mFlags & kComponentWantTabFocus) != 0) {
            mTabFocusCue = true;
            RequestFocus();
            return true;
        }
    }
    if (mChildren.empty())
        return false;
    const bool wrap = mIsolateTabFocus;
    SmartPtr<Component> candidate;
    if (entering || mFocusChild == nullptr) {
        candidate = forward ? mChildren.front() : mChildren.back();
    } else {
        candidate = mFocusChild->GetNextSibling(forward, wrap);
        if (!candidate)
            return false;
    }
    // The count bounds the walk, since wrapping siblings would circle forever if none accepted
    // focus.
    const size_t count = mChildren.size();
    for (size_t i = 0; i < count && candidate; ++i) {
        if (candidate->TabFocus(forward, true)) {
            mTabFocusCue = true;
            return true;
        }
        if (!IsChild(candidate.get()))
            return false;
        candidate = candidate->GetNextSibling(forward, wrap);
    }
    return false;
}

bool Container::KeyDown(const int key)
{
    if (mFocusChild != nullptr) {
        const SmartPtr<Component> child(mFocusChild);
        if (child->KeyDown(key))
            return true;
    }
    // Tab is handled only after the focus child declined it, so the innermost container moves
    // focus first and an outer one takes over when the inner has no further child to offer.
    if (key == 9 && !mChildren.empty())
        return TabFocus((GetKeyMod() & KeyMod_Shift) == 0, false);
    return false;
}

bool Container::KeyUp(const int key)
{
    if (mFocusChild == nullptr)
        return false;
    const SmartPtr<Component> child(mFocusChild);
    child->KeyUp(key);
    return true;
}

bool Container::KeyChar(const int ch)
{
    if (mFocusChild == nullptr)
        return false;
    const SmartPtr<Component> child(mFocusChild);
    return child->KeyChar(ch);
}

void Container::GotFocus()
{
    mFlags |= kComponentHasFocus;
    if (mFocusChild != nullptr) {
        const SmartPtr<Component> child(mFocusChild);
        child->GotFocus();
    }
}

// The focus child stays recorded, so a later GotFocus returns to the same child.
void Container::LostFocus()
{
    mFlags &= ~kComponentHasFocus;
    if (mFocusChild != nullptr) {
        const SmartPtr<Component> child(mFocusChild);
        child->LostFocus();
    }
}

// Modality.

void Container::EnterModal()
{
    // Raised first, because FindChildAt and SetFocusChild consult the count when mouse and focus
    // are taken from children off the modal path.
    ++mModalCount;
    if (mMouseChild != nullptr && (mMouseChild->mFlags & kComponentModalPath) == 0)
        MouseAt();
    if (mFocusChild != nullptr && (mFocusChild->mFlags & kComponentModalPath) == 0)
        SetFocusToLastFocusChild();
}

void Container::LeaveModal()
{
    if (mModalCount < 1)
        return;
    mModalCount = 0;
    MouseAt();
    if (mFocusChild == nullptr)
        SetFocusToLastFocusChild();
}

// Mouse.

Component* Container::FindChildAt(const int x, const int y)
{
    // Walks from the topmost child down, and the first hit decides. If that child is disabled or
    // shut out by modality the result is null, not the child beneath it, so input does not fall
    // through.
    for (ComponentList::reverse_iterator it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        Component* const c = it->get();
        if (!c->Contains(x, y) || !c->HitTest(x - c->mRect.x, y - c->mRect.y))
            continue;
        if ((c->mFlags & kComponentDisabled) != 0)
            return nullptr;
        if (mModalCount > 0 && (c->mFlags & kComponentModalPath) == 0)
            return nullptr;
        return c;
    }
    return nullptr;
}

Component* Container::FindClickChildAt(const int x, const int y)
{
    return FindChildAt(x, y);
}

void Container::MouseAt()
{
    const Window* const window = GetRootWindow();
    if (window == nullptr || !window->mMouseInside)
        return;
    int x = 0;
    int y = 0;
    GetMousePos(x, y);
    MouseMove(x, y);
}

// The old child gets MouseExit before the new one gets MouseEnter. The exit handler may remove the
// new child or route the mouse elsewhere, so found is held and checked again before it is entered.
void Container::UpdateMouseChild(const int x, const int y)
{
    Component* const found = FindChildAt(x, y);
    if (found == mMouseChild)
        return;
    const SmartPtr<Component> child(found);
    if (mMouseChild != nullptr) {
        const SmartPtr<Component> old(mMouseChild);
        old->MouseExit();
        mMouseChild = IsChild(found) ? found : nullptr;
        SetCursor(GetDefaultCursor());
    } else {
        mMouseChild = found;
    }
    if (found != nullptr && mMouseChild == found)
        found->MouseEnter(x - found->mRect.x, y - found->mRect.y);
}

void Container::MouseEnter(const int x, const int y)
{
    Component::MouseEnter(x, y);
    UpdateMouseChild(x, y);
}

void Container::MouseMove(const int x, const int y)
{
    UpdateMouseChild(x, y);
    if (mMouseChild != nullptr) {
        const SmartPtr<Component> child(mMouseChild);
        child->MouseMove(x - child->mRect.x, y - child->mRect.y);
    }
}

void Container::MouseDown(const int x, const int y, const int button)
{
    UpdateMouseChild(x, y);
    if (mMouseChild != nullptr) {
        const SmartPtr<Component> child(mMouseChild);
        child->MouseDown(x - child->mRect.x, y - child->mRect.y, button);
    }
}

void Container::MouseUp(const int x, const int y, const int button)
{
    // This is the child that had the mouse before the pointer is routed again. If the release
    // happens over a different child, the change brings exit and enter events but no MouseUp.
    Component* const pressed = mMouseChild;
    UpdateMouseChild(x, y);
    if (mMouseChild != nullptr && mMouseChild == pressed) {
        const SmartPtr<Component> child(mMouseChild);
        child->MouseUp(x - child->mRect.x, y - child->mRect.y, button);
    }
}

// Looks for no new child, so a drag stays with the current one even outside its bounds. A child at
// x 100 sees a drag to x 80 as -20.
void Container::MouseDrag(const int x, const int y)
{
    if (mMouseChild != nullptr) {
        const SmartPtr<Component> child(mMouseChild);
        child->MouseDrag(x - child->mRect.x, y - child->mRect.y);
    }
}

void Container::MouseExit()
{
    Component::MouseExit();
    if (mMouseChild != nullptr) {
        const SmartPtr<Component> child(mMouseChild);
        mMouseChild = nullptr;
        child->MouseExit();
    }
    mMouseChild = nullptr;
    mCurrentCursor = nullptr;
}

bool Container::MouseWheel(const int amount)
{
    Component* const target = mWheelToFocus ? mFocusChild : mMouseChild;
    if (target == nullptr)
        return false;
    const SmartPtr<Component> child(target);
    return child->MouseWheel(amount);
}

void Container::MouseHover(const unsigned long ms)
{
    Component::MouseHover(ms);
    if (mMouseChild != nullptr) {
        const SmartPtr<Component> child(mMouseChild);
        child->MouseHover(ms);
    }
}

bool Container::HitTest(const int x, const int y)
{
    if (!Component::HitTest(x, y))
        return false;
    // With mOnlyChildInput set, gaps between the children count as a miss, so a parent's search
    // goes on to what lies behind this container.
    if (!mOnlyChildInput)
        return true;
    for (ComponentList::reverse_iterator it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        Component* const c = it->get();
        if (c->Contains(x, y) && c->HitTest(x - c->mRect.x, y - c->mRect.y))
            return true;
    }
    return false;
}

// A focus child that was hidden or disabled loses focus without a successor being chosen here. The
// mouse is routed again only if the changed child lies under the pointer, or was the mouse child
// and can no longer take input.
void Container::ChildStateChanged(Component* const c)
{
    if (c == mFocusChild && (c->mFlags & (kComponentInvisible | kComponentDisabled)) != 0) {
        const SmartPtr<Component> old(c);
        mFocusChild = nullptr;
        old->LostFocus();
    }
    if (GetRootContainer() == nullptr)
        return;
    int x = 0;
    int y = 0;
    GetMousePos(x, y);
    if (c->Contains(x, y) ||
        (c == mMouseChild && (c->mFlags & (kComponentInvisible | kComponentDisabled)) != 0))
        UpdateMouseChild(x, y);
}

// Timers.

void Container::AddTimerChild(Component* const c)
{
    if (c == nullptr || c->mTimerByte == 0)
        return;
    mTimerChildren.insert(SmartPtr<Component>(c));
    // Bit 0 stands for timer children. The parent is told only when the byte leaves zero, so
    // further children cause no repeated registration.
    const uint8_t before = mTimerByte;
    mTimerByte |= 1;
    if (before == 0 && mParent != nullptr)
        mParent->AddTimerChild(this);
}

bool Container::TimerEvent(const int tick)
{
    const std::vector<SmartPtr<Component>> children(mTimerChildren.begin(), mTimerChildren.end());
    for (const SmartPtr<Component>& c : children) {
        if (mTimerChildren.count(c) == 0)
            continue;
        // RemoveChild does not touch the timer set, so a child that has left is noticed here by
        // its parent pointer and dropped, as is one that wants no more ticks.
        const bool keep = c->mTimerByte != 0 && c->mParent == this && c->TimerEvent(tick);
        if (!keep) {
            c->RequestTimer(false);
            mTimerChildren.erase(c);
        }
    }
    if (mTimerChildren.empty())
        mTimerByte &= static_cast<uint8_t>(~1);
    return mTimerByte != 0;
}

// Cursor.

void Container::SetCursor(Cursor* cursor)
{
    // While the mouse child carries kComponentNoParentCursor, the cursor passed in is ignored and
    // this container's default is used instead.
    if (mMouseChild != nullptr && (mMouseChild->mFlags & kComponentNoParentCursor) != 0) {
        Cursor* const own = GetDefaultCursor();
        if (own == mCurrentCursor.get())
            return;
        if (mParent != nullptr)
            mParent->SetCursor(own);
        return;
    }
    if (cursor == nullptr)
        cursor = GetDefaultCursor();
    if (cursor == mCurrentCursor.get())
        return;
    mCurrentCursor = cursor;
    if (mParent != nullptr)
        mParent->SetCursor(cursor);
}

// Painting.

bool Container::ChildInvalidated(Component* const c)
{
    if (mPaintState == kPaintFull)
        return false;
    mPaintState = kPaintDescendant;
    bool any = false;
    if (IsChild(c)) {
        // Repainting c would cover the siblings above it, so those that are visible and overlap it
        // have to be painted again too. In the order A, B, C a change to A brings in C only if the
        // two overlap. The result tells whether any sibling was invalidated.
        std::vector<SmartPtr<Component>> above;
        for (ComponentList::reverse_iterator it = mChildren.rbegin();
             it != mChildren.rend() && it->get() != c; ++it) {
            if ((*it)->IsVisible() && (*it)->Intersects(c))
                above.push_back(*it);
        }
        for (const SmartPtr<Component>& sibling : above) {
            if (IsChild(sibling.get())) {
                sibling->Invalidate();
                any = true;
            }
        }
    }
    if (mParent != nullptr)
        mParent->ChildInvalidated(this);
    return any;
}

void Container::Invalidate()
{
    Component::Invalidate();
}

void Container::MarkInvalid()
{
    if (mPaintState == kPaintFull)
        return;
    Component::MarkInvalid();
    mPaintState = kPaintFull;
    for (const SmartPtr<Component>& c : Snapshot(mChildren)) {
        if (IsChild(c.get()))
            c->MarkInvalid();
    }
}

// Paints itself first and then its dirty, visible children from bottom to top. A child without a
// color scheme of its own gets the one current on entry, so the scheme of one child does not carry
// over to the next.
void Container::Paint(Graphics& g)
{
    ColorScheme* const scheme = g.mColorScheme;
    Component::Paint(g);
    // Only the children that need painting are held for the walk.
    HeldChildren dirty;
    for (const SmartPtr<Component>& c : mChildren) {
        if (c->mPaintState != kPaintClean && c->IsVisible())
            dirty.Add(c);
    }
    for (size_t i = 0; i < dirty.Size(); ++i) {
        Component* const c = dirty.At(i);
        if (!IsChild(c))
            continue;
        // Kept in locals, because painting may move the child and the translation back has to undo
        // exactly this one.
        const int x = c->mRect.x;
        const int y = c->mRect.y;
        g.Translate(x, y);
        const bool clip = (c->mFlags & kComponentClip) != 0;
        if (clip)
            g.PushClipRect(0, 0, c->mRect.width, c->mRect.height);
        ColorScheme* const own = c->GetOwnColorScheme();
        g.mColorScheme = own != nullptr ? own : scheme;
        c->Paint(g);
        if (clip)
            g.PopClipRect();
        g.Translate(-x, -y);
    }
    g.mColorScheme = scheme;
}

// Runs opposite to Paint: the topmost child comes first and the container itself last.
void Container::PrePaint(Graphics& g)
{
    // A child whose paint state is 0 is skipped without asking it: it is not painted in this
    // cycle, so it has nothing to pre-paint (NeedsPaint answers false for it).
    HeldChildren needs;
    for (ComponentList::reverse_iterator it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        if ((*it)->mPaintState != kPaintClean && (*it)->NeedsPaint())
            needs.Add(*it);
    }
    for (size_t i = 0; i < needs.Size(); ++i) {
        Component* const c = needs.At(i);
        if (!IsChild(c))
            continue;
        const int x = c->mRect.x;
        const int y = c->mRect.y;
        g.Translate(x, y);
        c->PrePaint(g);
        g.Translate(-x, -y);
    }
    Component::PrePaint(g);
}

void Container::ClearGrabBG()
{
    Component::ClearGrabBG();
    for (const SmartPtr<Component>& c : Snapshot(mChildren)) {
        if (IsChild(c.get()))
            c->ClearGrabBG();
    }
}

void Container::NotifyRootVisibility(const bool visible)
{
    Component::NotifyRootVisibility(visible);
    mTabFocusCue = false;
    for (const SmartPtr<Component>& c : Snapshot(mChildren)) {
        // A hidden child is not told, and so passes nothing on to its own children.
        if (IsChild(c.get()) && c->IsVisible())
            c->NotifyRootVisibility(visible);
    }
}

void Container::AddedToParent()
{
    Component::AddedToParent();
    mTabFocusCue = false;
}

Component* Container::GetMouseChild()
{
    return mMouseChild;
}

// Layout.

void Container::Virtual08()
{
    Component::Virtual08();
    mLayoutManager.ExecuteInstructions(this);
}

void Container::Relayout()
{
    Virtual08();
    // Comes after the layout, so that the repaint is requested with the children in their new
    // places.
    Invalidate();
}

void Container::Fn2F6140(Component* const target, const int flags, Component* const reference,
                         const int dx, const int dy, const int dw, const int dh, const int group)
{
    AddChildLayout(
        new ChildLayoutInstruction(static_cast<uint32_t>(flags), target, reference, dx, dy, dw, dh),
        group);
}

void Container::AddChildLayout(ChildLayoutInstructionBase* const instruction, const int group)
{
    // A newly made instruction, as Fn2F6140 passes it, is not yet in the manager while Execute
    // runs, so it is held here. It must not be null.
    const SmartPtr<ChildLayoutInstructionBase> hold(instruction);
    instruction->mLayoutGroup = static_cast<uint8_t>(group);
    // Group 0 is active from the start and takes effect at once; other groups are stored switched
    // off until EnableLayoutInstructions turns them on.
    instruction->mEnabled = instruction->mLayoutGroup == 0;
    if (instruction->mEnabled)
        instruction->Execute(this);
    mLayoutManager.AddInstruction(instruction);
}

void Container::AddLayoutPoint(LayoutPoint* const point)
{
    point->mParent = this;
    mLayoutManager.AddLayoutPoint(point);
}

void Container::EnableLayoutInstructions(const int group, const bool enable)
{
    mLayoutManager.EnableInstructions(group, enable);
}

// Detaches the children without telling them: unlike RemoveAllChildren it sends no focus or mouse
// events, asks for no repaint and leaves the layout instructions alone.
void Container::DropAllChildrenAtOnce()
{
    mMouseChild = nullptr;
    mFocusChild = nullptr;
    mTimerChildren.clear();
    ComponentList children;
    // With the list moved into a local one, the container is already empty when the children are
    // released at the end.
    children.swap(mChildren);
    for (const SmartPtr<Component>& c : children) {
        c->mParent = nullptr;
        c->mInChildList = false;
    }
}

} // namespace QORAPI
