// The toolkit's base widget: a counted component with its rectangle in its parent's coordinates, a
// flag word, a control id, bookkeeping bytes for focus, painting and timers, and a side record for
// rarely used properties. Its virtual operations are the hooks through which the window feeds
// input, timers and painting down the tree and through which events climb back up.
#pragma once

#include "ComponentInit.h"
#include "Font.h"
#include "QORRectangle.h"
#include "RefCount.h"

#include <cstdint>
#include <list>
#include <set>
#include <string>

namespace QORAPI {

class BackgroundGrabber;
class ColorScheme;
class Component;
class ComponentEvent;
class Container;
class Cursor;
class Graphics;
class RootContainer;
class Window;

using ComponentList = std::list<SmartPtr<Component>>;

enum ComponentFlag : uint32_t
{
    kComponentInvisible = 0x1,
    kComponentWantFocus = 0x8,
    kComponentHasFocus = 0x10,
    kComponentParentDrag = 0x20,
    kComponentNoParentCursor = 0x40,
    kComponentDisabled = 0x80,
    kComponentGrabBG = 0x100,
    kComponentTranslucent = 0x200,
    kComponentNoInput = 0x800,
    kComponentAlwaysOnTop = 0x1000,
    kComponentClip = 0x2000,
    kComponentWantTabFocus = 0x4000,
    kComponentModalPath = 0x8000,
    kComponentPopup = 0x10000,
    kComponentDebugBG = 0x20000,
    kComponentRootVisible = 0x40000,
};

enum PaintState : uint8_t
{
    kPaintClean = 0,
    kPaintDescendant = 1,
    kPaintFull = 2,
};

class ComponentListener : public RefCount
{
public:
    virtual void HandleComponentEvent(ComponentEvent* event) = 0;
};

// Hands every event to another component's HandleComponentEvent.
class ComponentListenerComp : public ComponentListener
{
public:
    explicit ComponentListenerComp(Component* target) : mTarget(target) {}
    void HandleComponentEvent(ComponentEvent* event) override;

    Component* mTarget;
};

class ComponentExtra
{
public:
    virtual ~ComponentExtra();

    SmartPtr<ColorScheme> mColorScheme;
    SmartPtr<ComponentListener> mListener;
    SmartPtr<Cursor> mDefaultCursor;
    BackgroundGrabber* mGrabber = nullptr;
};

class Component : public RefCount
{
public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Slots 1 to 42, in this order.
    virtual void PositionChanged();
    // The size-changed hook: called by the size setters only when the size really changed.
    virtual void Virtual08();
    virtual void GetDesiredSize(int& w, int& h);
    virtual bool NeedsPaint();
    virtual void PrePaint(Graphics& g);
    virtual void Paint(Graphics& g);
    virtual void InitComponent(ComponentInit& init);
    virtual bool HitTest(int x, int y);
    virtual void MouseEnter(int x, int y);
    virtual void MouseExit();
    virtual void MouseDown(int x, int y, int button);
    virtual void MouseUp(int x, int y, int button);
    virtual void MouseMove(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual bool MouseWheel(int amount);
    virtual void MouseHover(unsigned long ms);
    virtual bool TimerEvent(int tick);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual bool KeyChar(int ch);
    virtual bool KeyDown(int key);
    virtual bool KeyUp(int key);
    virtual bool CanClose();
    virtual void InvalidateRect(QORRectangle& r);
    virtual void Invalidate();
    virtual void MarkInvalid();
    virtual void AddedToParent();
    virtual void ClearGrabBG();
    virtual void EnabledChanged(bool enabled);
    virtual void SetCursor(Cursor* cursor);
    virtual void HandleComponentEvent(ComponentEvent* event);
    virtual void HandleBroadcastEvent(ComponentEvent* event);
    virtual void NotifyRootVisibility(bool visible);
    virtual bool TabFocus(bool forward, bool entering);
    virtual void EnableControlsById(const std::set<long>& ids, bool enable);
    virtual void SetEnabled(bool enabled);
    virtual void SetVisible(bool visible);
    virtual Component* GetMouseChild();
    virtual int GetMinWidth();
    virtual int GetMinHeight();
    virtual int GetMaxWidth();
    virtual int GetMaxHeight();

    // Geometry.
    void SetPos(int x, int y);
    void SetSize(int w, int h);
    void SetPosSize(int x, int y, int w, int h);
    void SetSizeAtLeast(int w, int h);
    void SetDesiredSize(int dw, int dh);
    void SetDesiredWidth(int dw);
    void SetDesiredHeight(int dh);
    // The point is in the parent's coordinates.
    bool Contains(int x, int y) const;
    bool Intersects(const Component* other) const;
    void LocalToRoot(int& x, int& y) const;
    void RootToChild(int& x, int& y) const;
    void GetMousePos(int& x, int& y) const;
    int GetX() const { return mRect.x; }
    int GetY() const { return mRect.y; }
    int GetWidth() const { return mRect.width; }
    int GetHeight() const { return mRect.height; }
    const QORRectangle& GetRect() const { return mRect; }

    // Tree and window.
    Container* GetParent() const { return mParent; }
    RootContainer* GetRootContainer() const;
    Window* GetRootWindow() const;
    // The root window, or the default window for a tree that is not under one.
    Window* GetRoot() const;
    Component* GetNextSibling(bool forward, bool wrap) const;
    // Makes the container the parent without joining its children (a control shown inline by a
    // page, a list row's component in the list's viewport, painted and fed the mouse by its
    // row); null detaches. A child of a container's list keeps its parent.
    void SetLayoutParent(Container* parent);
    void EnsureOnTopOf(Component* other);

    // Flags and state.
    void SetComponentFlags(uint32_t bits, bool on);
    uint32_t GetComponentFlags() const { return mFlags; }
    bool HasComponentFlags(const uint32_t bits) const { return (mFlags & bits) != 0; }
    bool IsVisible() const { return (mFlags & kComponentInvisible) == 0; }
    bool IsEnabled() const { return (mFlags & kComponentDisabled) == 0; }
    bool IsRootVisible() const { return (mFlags & kComponentRootVisible) != 0; }
    bool WantFocus() const;
    // The parent is modal and this component lies off the modal path.
    bool IsLockedOut() const;
    void RequestFocus();
    void RequestTimer(bool on);
    void SetTranslucentColor(int color, int level);
    bool CheckGrabBG();
    BackgroundGrabber* GetGrabBG() const;
    int GetControlId() const { return mControlId; }
    void SetControlId(const int id) { mControlId = id; }
    uint8_t GetFocusId() const { return mFocusId; }
    uint8_t GetPaintState() const { return mPaintState; }
    uint8_t GetTimerByte() const { return mTimerByte; }

    // Resources.
    ColorScheme* GetOwnColorScheme() const;
    void SetColorScheme(ColorScheme* scheme);
    ColorScheme* GetColorScheme() const;
    Cursor* GetDefaultCursor() const;
    void SetDefaultCursor(Cursor* cursor);
    void AddListener(ComponentListener* listener);
    ComponentListener* GetListener() const;
    Font* GetDefaultFont() const;
    Font* GetNamedFont(const std::string& name) const;
    Font* GetDefaultFontMod(int style, int size) const;
    SmartPtr<Font> GetFont(const FontDescriptor& descriptor) const;
    Font* GetFontMod(Font* font, int style, int size) const;
    int GetKeyMod() const;
    bool CheckDoubleClick(int button) const;
    void SubscribeToBroadcast(bool on);

    // Events.
    void FireEvent(int type, bool immediate);
    void FireBroadcastEvent(ComponentEvent* event, bool immediate);
    void DeliverEvent(ComponentEvent* event, bool immediate);
    void BubbleEvent(ComponentEvent* event);
    void BroadcastEventDown(ComponentEvent* event);

protected:
    void AllocateExtraStuff();
    // Creates the grabber when GrabBG or Translucent is set; null otherwise.
    BackgroundGrabber* EnsureGrabber();
    bool HasGrabBits() const { return (mFlags & (kComponentGrabBG | kComponentTranslucent)) != 0; }
    // Queues the background under the component with the root container for restoring.
    void QueueGrabbedBackground();

    friend class Container;
    friend class ChildLayoutManager;

    Container* mParent = nullptr;
    ComponentList::iterator mListPos;
    QORRectangle mRect;
    uint32_t mFlags = 0;
    int32_t mControlId = 0;
    uint8_t mFocusId = 0;
    uint8_t mPaintState = kPaintClean;
    uint8_t mTimerByte = 0;
    ComponentExtra* mExtra = nullptr;
    // Set while mListPos names a node of the parent's child list (a layout point has a parent
    // but no node).
    bool mInChildList = false;
};

} // namespace QORAPI
