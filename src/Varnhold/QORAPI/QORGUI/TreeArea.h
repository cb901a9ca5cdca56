// The tree list: a list whose rows are nodes of a tree. Every node wraps a content row, is
// indented by its depth and shows its children as rows below it while it is open. Only the rows
// of open branches are in the list, so selection, scrolling and keys stay the list's own; the
// tree adds indentation, dotted lines, open and close boxes, sorted children, the routing of the
// mouse to the content rows and the opened-or-closed event (kind 26).
#pragma once

#include "ListArea.h"
#include "ListItem.h"
#include "WindowEvent.h"

#include <cstdint>
#include <vector>

namespace QORAPI {

class TreeArea;

enum TreeFlag : int32_t
{
    TreeFlag_Lines = 0x1,
    TreeFlag_Boxes = 0x2,
    TreeFlag_CloseDescendants = 0x4,
    TreeFlag_DoubleClickToggles = 0x8,
};

// The control id of a button inside a content row that opens and closes its row.
constexpr int kTreeToggleButtonId = 100003;
// Pixels each level is indented by.
constexpr int kTreeIndentStep = 15;

class TreeItem : public ListItem
{
public:
    TreeItem();
    ~TreeItem() override;

    void Paint(Graphics& g, ListArea* list) override;
    void CalcDimensions(ListArea* list) override;
    void SetViewport(ListArea* list, Container* viewport) override;
    int Compare(const ListItem* other, ListArea* list) const override;
    bool CanSelect(ListArea* list, int x, int y) override;
    void SetPos(int x, int y) override;
    void MouseEnter(ListArea* list, int x, int y) override;
    void MouseExit(ListArea* list) override;
    void MouseMove(ListArea* list, int x, int y) override;
    void MouseDrag(ListArea* list, int x, int y) override;
    void MouseDown(ListArea* list, int x, int y, int button) override;
    void MouseUp(ListArea* list, int x, int y, int button) override;

    void SetOpen(TreeArea* tree, bool open, bool closeDescendants, bool notify);
    void ToggleOpen(TreeArea* tree, bool closeDescendants, bool notify);
    void InsertChild(TreeArea* tree, TreeItem* child, int pos);
    int GetInsertPos(TreeArea* tree, const TreeItem* child, int pos) const;
    // Does nothing unless child is this node's child at its recorded index.
    void RemoveChild(TreeArea* tree, TreeItem* child);
    void RemoveFromParent(TreeArea* tree);
    void RemoveAllChildren(TreeArea* tree);
    // Clears the open flag here and below; rows are not touched.
    void CloseAll();
    // The rows of all children and their open descendants, in display order from row.
    void InsertChildren(TreeArea* tree, int row);
    TreeItem* GetChild(int i) const;
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    // The first node after this node's subtree in display order.
    TreeItem* GetNextNonChild() const;
    int GetNextNonChildPos(const TreeArea* tree) const;
    bool IsLastChild() const;
    // x in content coordinates, y relative to the row.
    bool ContainsPoint(int x, int y);
    ListItem* GetMouseItem(ListArea* list, int& x, int& y);
    void Sort(TreeArea* tree, bool recursive);
    // The top of the box column: (row height - 8) / 2.
    int BoxTop() const { return (mHeight - 8) / 2; }

    TreeItem* mParent = nullptr;
    int32_t mIndent = 0;
    int32_t mChildIndex = -1;
    bool mOpen = false;
    SmartPtr<ListItem> mItem;
    std::vector<SmartPtr<TreeItem>> mChildren;

private:
    void Renumber(size_t from);
    // The rows from the first child's row up to the next non-child's row (or the end).
    void DeleteDescendantRows(TreeArea* tree);
    void UpdateMouseItem(TreeArea* tree, int x, int y);
    void Notify(TreeArea* tree, bool notify);
    // Open, and the root or a row: its children have rows.
    bool IsShown(const TreeArea* tree) const;
};

class TreeArea : public ListArea
{
public:
    TreeArea();
    ~TreeArea() override;

    void MouseDown(int x, int y, int button) override;
    void HandleComponentEvent(ComponentEvent* event) override;
    void NotifyMouseItemGone() override;
    // Tree rows are ordered by their nodes only.
    bool Sort() override { return false; }

    TreeItem* InsertTreeItem(TreeItem* parent, ListItem* item, int pos);
    TreeItem* InsertString(TreeItem* parent, const GUIString& text, Image* image, int pos);
    void RemoveTreeItem(TreeItem* node);
    void RemoveAllItems(TreeItem* node);
    void ClearTree(bool unused = true);
    void OpenItem(TreeItem* node, bool notify);
    void CloseItem(TreeItem* node, bool closeDescendants, bool notify);
    void ToggleItem(TreeItem* node, bool closeDescendants, bool notify);
    // The layout key "LISTSORTTYPE"; existing children keep their order until Sort.
    void SetSortType(ListSortType type);
    ListSortType GetTreeSortType() const { return mTreeSortType; }
    void Sort(TreeItem* node, bool recursive);
    void SetTreeFlags(int flags, bool on);
    bool HasTreeFlags(const int flags) const { return (mTreeFlags & flags) != 0; }
    TreeItem* GetRoot() const { return mRoot.get(); }

    SmartPtr<TreeItem> mRoot;
    int32_t mTreeFlags = TreeFlag_Lines | TreeFlag_Boxes;
    ListItem* mMouseTreeItem = nullptr;
    ListSortType mTreeSortType = kListSortNone;
};

// Kind 26: a node was opened or closed; read its mOpen to tell which.
class TreeItemOpenedEvent : public ComponentEvent
{
public:
    TreeItemOpenedEvent(TreeArea* tree, TreeItem* node);
    ~TreeItemOpenedEvent() override;

    SmartPtr<TreeItem> mItem;
};

} // namespace QORAPI
