// The rows of a ListArea: the row base with its default behaviour, text rows (a text with an
// optional icon), component rows (a component shown, painted and fed the mouse by its row), the
// click event a list fires for its rows and the tool tip that shows a row wider than its list.
#pragma once

#include "Component.h"
#include "Font.h"
#include "GUIString.h"
#include "Image.h"
#include "RefCount.h"
#include "WindowEvent.h"

#include <cstdint>

namespace QORAPI {

class Container;
class Graphics;
class ListArea;

class ListItem : public RefCount
{
public:
    ListItem();
    ~ListItem() override;

    // The row's top-left is at (0, 0) of the graphics.
    virtual void Paint(Graphics& g, ListArea* list);
    virtual void CalcDimensions(ListArea* list);
    // The list's viewport on insertion and refresh, none on removal.
    virtual void SetViewport(ListArea* list, Container* viewport);
    virtual int Compare(const ListItem* other, ListArea* list) const;
    // y relative to the row's top.
    virtual bool CanSelect(ListArea* list, int x, int y);
    virtual void SetPos(int x, int y);
    // In the list's content coordinates.
    virtual bool Contains(int x, int y);
    // x in the list's content coordinates, y relative to the row's top.
    virtual void MouseEnter(ListArea* list, int x, int y);
    virtual void MouseExit(ListArea* list);
    virtual void MouseMove(ListArea* list, int x, int y);
    virtual void MouseDrag(ListArea* list, int x, int y);
    virtual void MouseDown(ListArea* list, int x, int y, int button);
    virtual void MouseUp(ListArea* list, int x, int y, int button);

    int Bottom() const { return mTop + mHeight; }

    uint8_t mSelected = 0;
    uint8_t mSelectable = 1;
    int32_t mTop = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

class TextListItem : public ListItem
{
public:
    explicit TextListItem(const GUIString& text);
    ~TextListItem() override;

    void Paint(Graphics& g, ListArea* list) override;
    void CalcDimensions(ListArea* list) override;
    // Letter case ignored; other is taken as a text row.
    int Compare(const ListItem* other, ListArea* list) const override;

    GUIString mText;
    // -1: the first size calculation takes the list's text colour.
    int64_t mColor = -1;
    SmartPtr<Font> mFont;
    SmartPtr<Image> mIcon;
};

class ComponentListItem : public ListItem
{
public:
    ComponentListItem(Component* component, bool fillRow);
    ~ComponentListItem() override;

    void Paint(Graphics& g, ListArea* list) override;
    void CalcDimensions(ListArea* list) override;
    // The component takes the viewport as parent without joining its children.
    void SetViewport(ListArea* list, Container* viewport) override;
    void SetPos(int x, int y) override;
    bool Contains(int x, int y) override;
    void MouseEnter(ListArea* list, int x, int y) override;
    void MouseExit(ListArea* list) override;
    void MouseMove(ListArea* list, int x, int y) override;
    void MouseDrag(ListArea* list, int x, int y) override;
    void MouseDown(ListArea* list, int x, int y, int button) override;
    void MouseUp(ListArea* list, int x, int y, int button) override;
    void CheckInvalid(ListArea*) {}

    SmartPtr<Component> mComponent;
    uint8_t mFillRow;
};

// Kind 23 (button down) or 24 (button up) over a row, from the list.
class ListItemClickedEvent : public ComponentEvent
{
public:
    ListItemClickedEvent(ListArea* list, int kind, int button, bool doubleClick, ListItem* item,
                         int x, int y);
    ~ListItemClickedEvent() override;

    // Whether the row is the list's selected item now.
    bool IsSelectedItem() const;

    int32_t mButton;
    uint8_t mDoubleClick;
    SmartPtr<ListItem> mItem;
    int32_t mX;
    int32_t mY;
};

class ListAreaToolTip : public Component
{
public:
    explicit ListAreaToolTip(ListArea* list);
    ~ListAreaToolTip() override;

    void Paint(Graphics& g) override;
    // Shows the row in full over the list; null hides the tip.
    void DoTip(ListItem* row);
    void EndTip();
    bool IsOpen() const { return GetParent() != nullptr; }

    ListArea* mListArea;
    SmartPtr<ListItem> mShownItem;
};

} // namespace QORAPI
