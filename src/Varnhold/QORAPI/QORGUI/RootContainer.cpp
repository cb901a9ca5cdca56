#include "RootContainer.h"

#include "BackgroundGrabber.h"
#include "Cursor.h"
#include "Graphics.h"
#include "Window.h"

namespace QORAPI {

RootContainer::RootContainer(Window* const window) : mWindow(window)
{
    SetDefaultCursor(Cursor::GetStandardCursor(kCursorArrow));
    SetComponentFlags(kComponentWantFocus | kComponentRootVisible, true);
    SetIsolateTabFocus(true);
}

void RootContainer::InvalidateRect(QORRectangle& r)
{
    mInvalidRect.DoUnion(r);
}

void RootContainer::Virtual08()
{
    Container::Virtual08();
    mInvalidRect = mRect;
}

void RootContainer::AddBG(BackgroundGrabber* const grabber)
{
    if (grabber == nullptr || !grabber->HasRestore())
        return;
    BGStruct entry;
    entry.x = grabber->mX;
    entry.y = grabber->mY;
    entry.clip = grabber->mClip;
    entry.image = grabber->mImage;
    mBackgrounds[grabber->mGrabOrder] = entry;
    grabber->Clear();
}

void RootContainer::PrePaint(Graphics& g)
{
    Container::PrePaint(g);
    std::map<int64_t, BGStruct> queued;
    queued.swap(mBackgrounds);
    for (auto it = queued.rbegin(); it != queued.rend(); ++it) {
        const BGStruct& entry = it->second;
        if (!entry.image)
            continue;
        QORRectangle r(entry.x, entry.y, entry.image->GetWidth(), entry.image->GetHeight());
        r.DoIntersect(entry.clip);
        if (r.width < 1 || r.height < 1)
            continue;
        g.PushClipRect(r.x, r.y, r.width, r.height);
        g.DrawImage(entry.image.get(), entry.x, entry.y);
        g.PopClipRect();
    }
}

void RootContainer::Paint(Graphics& g)
{
    g.mColorScheme = GetColorScheme();
    g.PushClipRect(mInvalidRect.x, mInvalidRect.y, mInvalidRect.width, mInvalidRect.height);
    Container::Paint(g);
    g.PopClipRect();
    mInvalidRect = QORRectangle();
}

bool RootContainer::KeyDown(const int key)
{
    Container::KeyDown(key);
    return true;
}

bool RootContainer::KeyUp(const int key)
{
    Container::KeyUp(key);
    return true;
}

bool RootContainer::KeyChar(const int ch)
{
    Container::KeyChar(ch);
    return true;
}

void RootContainer::MouseDown(const int x, const int y, const int button)
{
    Container::MouseDown(x, y, button);
    if (button != 0)
        return;
    Component* target = mMouseChild;
    if (mWindow != nullptr && mWindow->mIsPopup && target != nullptr)
        target = target->GetMouseChild();
    if (target != nullptr && target->HasComponentFlags(kComponentParentDrag)) {
        mDragging = true;
        mDragStartX = x;
        mDragStartY = y;
    }
}

void RootContainer::MouseDrag(const int x, const int y)
{
    if (mDragging) {
        if (x == mDragStartX && y == mDragStartY)
            return;
        if (mWindow == nullptr)
            return;
        QORRectangle rect;
        mWindow->GetRect(rect, false);
        mWindow->SetPosSize(x - mDragStartX + mRect.x + rect.x, y - mDragStartY + mRect.y + rect.y,
                            -1, -1);
        return;
    }
    Container::MouseDrag(x, y);
    MoveCursorComponent(x, y);
}

void RootContainer::MouseUp(const int x, const int y, const int button)
{
    Container::MouseUp(x, y, button);
    if (button == 0)
        mDragging = false;
}

void RootContainer::MouseMove(const int x, const int y)
{
    Container::MouseMove(x, y);
    MoveCursorComponent(x, y);
}

void RootContainer::MouseExit()
{
    Container::MouseExit();
    mDragging = false;
    if (mCursorComponent != nullptr)
        RemoveChild(mCursorComponent);
}

void RootContainer::MoveCursorComponent(const int x, const int y)
{
    if (mCursorComponent == nullptr)
        return;
    int hotX = 0;
    int hotY = 0;
    if (Cursor* const cursor = mCurrentCursor.get())
        cursor->GetComponent(hotX, hotY);
    const SmartPtr<Component> hold(mCursorComponent);
    mCursorComponent->Invalidate();
    mCursorComponent->SetPos(x - hotX, y - hotY);
    QORRectangle r(x - hotX, y - hotY, mCursorComponent->GetWidth(), mCursorComponent->GetHeight());
    InvalidateRect(r);
}

void RootContainer::SetCursor(Cursor* const requested)
{
    Container::SetCursor(requested);
    Cursor* const cursor = requested != nullptr ? requested : GetDefaultCursor();
    int hotX = 0;
    int hotY = 0;
    Component* const component = cursor != nullptr ? cursor->GetComponent(hotX, hotY) : nullptr;
    if (component == mCursorComponent)
        return;
    if (mCursorComponent != nullptr)
        RemoveChild(mCursorComponent);
    mCursorComponent = component;
    if (component == nullptr)
        return;
    const SmartPtr<Component> hold(component);
    if (Container* const parent = component->GetParent())
        parent->RemoveChild(component);
    if (BackgroundGrabber* const grabber = component->GetGrabBG()) {
        grabber->Clear();
        grabber->mImage = nullptr;
    }
    component->SetComponentFlags(kComponentAlwaysOnTop | kComponentNoInput | kComponentGrabBG,
                                 true);
    component->SetVisible(true);
    const int mouseX = mWindow != nullptr ? mWindow->mMouseX : 0;
    const int mouseY = mWindow != nullptr ? mWindow->mMouseY : 0;
    component->SetPos(mouseX - hotX, mouseY - hotY);
    AddChild(component);
    if (!mChildren.empty() && mChildren.back().get() != component)
        EnsureOnTopOf(mChildren.back().get(), component);
}

void RootContainer::RemoveChild(Component* const c)
{
    if (c != nullptr && c == mCursorComponent)
        mCursorComponent = nullptr;
    Container::RemoveChild(c);
}

} // namespace QORAPI
