// The component that holds other components: one ordered child list that is both the painting
// order and the z-order (first = bottom), mouse routing to the child under the pointer, keyboard
// input to the focus child, tab navigation, timer ticks, cursor requests, modality, and the child
// layout instructions that run whenever its size changes.
#pragma once

#include "ChildLayout.h"
#include "Component.h"

#include <cstdint>
#include <set>

namespace QORAPI {

class Container : public Component
{
public:
    Container();
    ~Container() override;

    // Slots 43 to 50, in this order.
    virtual Component* FindChildAt(int x, int y);
    virtual Component* FindClickChildAt(int x, int y);
    virtual void SetFocusChild(Component* c);
    virtual void AddTimerChild(Component* c);
    virtual void ChildStateChanged(Component* c);
    virtual bool ChildInvalidated(Component* c);
    virtual void RemoveChild(Component* c);
    virtual Component* FindChildById(int id);

    void Virtual08() override;
    void GetDesiredSize(int& w, int& h) override;
    void PrePaint(Graphics& g) override;
    void Paint(Graphics& g) override;
    bool HitTest(int x, int y) override;
    void MouseEnter(int x, int y) override;
    void MouseExit() override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseDrag(int x, int y) override;
    bool MouseWheel(int amount) override;
    void MouseHover(unsigned long ms) override;
    bool TimerEvent(int tick) override;
    void GotFocus() override;
    void LostFocus() override;
    bool KeyChar(int ch) override;
    bool KeyDown(int key) override;
    bool KeyUp(int key) override;
    bool CanClose() override;
    void Invalidate() override;
    void MarkInvalid() override;
    void AddedToParent() override;
    void ClearGrabBG() override;
    void SetCursor(Cursor* cursor) override;
    void HandleBroadcastEvent(ComponentEvent* event) override;
    void NotifyRootVisibility(bool visible) override;
    bool TabFocus(bool forward, bool entering) override;
    void EnableControlsById(const std::set<long>& ids, bool enable) override;
    Component* GetMouseChild() override;

    // Children and z-order.
    void AddChild(Component* c);
    // Inserts at position index counted from the bottom (past the end: the top position).
    void AddChildEx(Component* c, int index);
    void RemoveAllChildren();
    void BringToTop(Component* c);
    // Keeps c above other; both must be children.
    void EnsureOnTopOf(Component* other, Component* c);
    const ComponentList& GetChildren() const { return mChildren; }
    size_t GetChildCount() const { return mChildren.size(); }

    // Focus.
    uint8_t GetNextFocusId();
    void SetFocusToLastFocusChild();
    Component* GetFocusChild() const { return mFocusChild; }
    bool GetTabFocusCue() const { return mTabFocusCue; }
    // Keyboard navigation makes painters show focus cues (buttons set it on space and arrows).
    void SetTabFocusCue(const bool on) { mTabFocusCue = on; }

    // Modality.
    void EnterModal();
    void LeaveModal();
    int GetModalCount() const { return mModalCount; }

    // Mouse.
    void MouseAt();
    void UpdateMouseChild(int x, int y);

    Cursor* GetCurrentCursor() const { return mCurrentCursor.get(); }

    // Layout.
    void Fn2F6140(Component* target, int flags, Component* reference, int dx, int dy, int dw,
                  int dh, int group);
    void AddChildLayout(ChildLayoutInstructionBase* instruction, int group);
    void AddLayoutPoint(LayoutPoint* point);
    void EnableLayoutInstructions(int group, bool enable);
    void Relayout();
    ChildLayoutManager& GetLayoutManager() { return mLayoutManager; }

    void SetIsolateTabFocus(const bool on) { mIsolateTabFocus = on; }
    void SetOnlyChildInput(const bool on) { mOnlyChildInput = on; }
    void SetWheelToFocus(const bool on) { mWheelToFocus = on; }

    // The wheel default that new containers copy.
    static bool mMouseWheelGoesToFocusChildDef;

protected:
    // Empties the child list at once: no removal calls reach the children, the mouse, focus and
    // timer children are forgotten (a scrolled table rebuilding its rows uses it).
    void DropAllChildrenAtOnce();
    ComponentList::iterator FindTop();
    // The position above which c would sit, walking down from just below pos over AlwaysOnTop.
    ComponentList::iterator FindTop(ComponentList::iterator pos);
    void InsertChild(Component* c, ComponentList::iterator pos);
    bool IsChild(const Component* c) const
    {
        return c != nullptr && c->mParent == this && c->mInChildList;
    }

    Component* mMouseChild = nullptr;
    Component* mFocusChild = nullptr;
    ComponentList mChildren;
    std::set<SmartPtr<Component>> mTimerChildren;
    ChildLayoutManager mLayoutManager;
    uint8_t mLastFocusId = 0;
    SmartPtr<Cursor> mCurrentCursor;
    bool mWheelToFocus;
    bool mIsolateTabFocus = false;
    bool mTabFocusCue = false;
    bool mOnlyChildInput = false;
    bool mRemovingAll = false;
    int32_t mModalCount = 0;
};

} // namespace QORAPI
