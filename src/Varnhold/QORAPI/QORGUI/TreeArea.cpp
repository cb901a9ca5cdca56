/*
 * Shows a hierarchy of nodes as the flat rows of a ListArea. The nodes hang below a root that has
 * no row itself; a node's children have rows while it is open and is itself the root or a row.
 * Opening a node inserts the rows of its open descendants and closing deletes them, while the
 * nodes stay in mChildren. Structure and rows therefore have to change together and in a fixed
 * order, because row ranges are found through the parent links and child indexes. Mouse events
 * reach the row's node first, which handles toggling and passes the rest to the item it wraps.
 */
#include "TreeArea.h"

#include "Graphics.h"

#include <algorithm>

namespace QORAPI {

namespace {

TreeArea* AsTree(ListArea* const list)
{
    // Null when the list is not a tree; the callers then do nothing.
    return dynamic_cast<TreeArea*>(list);
}

// The first even value at or above v.
int EvenUp(const int v)
{
    return (v & 1) != 0 ? v + 1 : v;
}

// Sets every second pixel, both ends included: from 3 to 8 gives 4, 6 and 8. It uses the current
// colour, so SetColor comes first.
void DottedColumn(Graphics& g, const int x, const int from, const int to)
{
    for (int y = EvenUp(from); y <= to; y += 2)
        g.SetPixel(x, y, g.GetColor());
}

} // namespace

// TreeItem.

TreeItem::TreeItem() = default;

TreeItem::~TreeItem()
{
    // A child may outlive this node through another reference, so its parent pointer must not be
    // left behind.
    for (const SmartPtr<TreeItem>& child : mChildren)
        child->mParent = nullptr;
    mChildren.clear();
    mItem = nullptr;
}

// Keeps mChildIndex equal to the place in mChildren, which sibling lookup and removal depend on.
// After an insertion the children before it are unaffected, hence the start index.
void TreeItem::Renumber(const size_t from)
{
    for (size_t i = from; i < mChildren.size(); ++i)
        mChildren[i]->mChildIndex = static_cast<int32_t>(i);
}

void TreeItem::CalcDimensions(ListArea* const list)
{
    if (!mItem) {
        mWidth = mIndent;
        mHeight = 0;
        return;
    }
    mItem->CalcDimensions(list);
    mWidth = mIndent + mItem->mWidth;
    mHeight = mItem->mHeight;
}

void TreeItem::SetViewport(ListArea* const list, Container* const viewport)
{
    if (mItem)
        mItem->SetViewport(list, viewport);
}

int TreeItem::Compare(const ListItem* const other, ListArea* const list) const
{
    // Rows are compared by their wrapped items; the cast requires that the other row is a TreeItem
    // too. A node without an item compares equal to anything.
    const auto* const node = static_cast<const TreeItem*>(other);
    if (!mItem || !node->mItem)
        return 0;
    return mItem->Compare(node->mItem.get(), list);
}

bool TreeItem::CanSelect(ListArea*, const int x, int)
{
    // The strip left of the indent belongs to lines and box, so a click there does not select.
    return mSelectable != 0 && x >= mIndent;
}

void TreeItem::SetPos(int, const int y)
{
    mTop = y;
    if (mItem)
        mItem->SetPos(mIndent, y);
}

bool TreeItem::ContainsPoint(const int x, const int y)
{
    if (x < mIndent || !mItem)
        return false;
    // SetPos gave the item the row's position in the list, while y counts from the top of the row,
    // so mTop is added.
    return mItem->Contains(x - mIndent, y + mTop);
}

// Keeps the tree's one hovered item in step with the mouse, sending exit and enter as it changes.
// A call that ends a hover does not begin another one, since wasSet was taken beforehand; the next
// call enters the new item.
void TreeItem::UpdateMouseItem(TreeArea* const tree, const int x, const int y)
{
    const bool wasSet = tree->mMouseTreeItem != nullptr;
    ListItem* const own = mItem.get();
    if (tree->mMouseTreeItem != nullptr &&
        (tree->mMouseTreeItem != own || !own->Contains(x, y + mTop))) {
        tree->mMouseTreeItem->MouseExit(tree);
        tree->SetCursor(nullptr);
        tree->mMouseTreeItem = nullptr;
    }
    if (!wasSet && own != nullptr && own->Contains(x, y + mTop)) {
        tree->mMouseTreeItem = own;
        own->MouseEnter(tree, x, y);
    }
}

ListItem* TreeItem::GetMouseItem(ListArea* const list, int& x, int& y)
{
    TreeArea* const tree = AsTree(list);
    if (tree == nullptr)
        return nullptr;
    UpdateMouseItem(tree, x, y);
    // Shifted after the hover update, which expects x in the row's coordinates; the caller gets x
    // relative to the wrapped item.
    x -= mIndent;
    return tree->mMouseTreeItem;
}

void TreeItem::MouseEnter(ListArea* const list, const int x, const int y)
{
    if (TreeArea* const tree = AsTree(list))
        UpdateMouseItem(tree, x, y);
}

void TreeItem::MouseExit(ListArea* const list)
{
    TreeArea* const tree = AsTree(list);
    if (tree == nullptr)
        return;
    if (tree->mMouseTreeItem != nullptr)
        tree->mMouseTreeItem->MouseExit(list);
    tree->ListArea::NotifyMouseItemGone();
}

void TreeItem::MouseMove(ListArea* const list, const int x, const int y)
{
    TreeArea* const tree = AsTree(list);
    if (tree == nullptr)
        return;
    UpdateMouseItem(tree, x, y);
    if (tree->mMouseTreeItem != nullptr)
        tree->mMouseTreeItem->MouseMove(list, x - mIndent, y);
}

void TreeItem::MouseDrag(ListArea* const list, const int x, const int y)
{
    // The hover is not updated here, so a drag stays with its item even after the mouse has left
    // it.
    TreeArea* const tree = AsTree(list);
    if (tree != nullptr && tree->mMouseTreeItem != nullptr)
        tree->mMouseTreeItem->MouseDrag(list, x - mIndent, y);
}

void TreeItem::MouseDown(ListArea* const list, const int x, const int y, const int button)
{
    TreeArea* const tree = AsTree(list);
    if (tree == nullptr)
        return;
    // The strip around the box toggles: with an indent of 20 that is x 7 to 19. Elsewhere a double
    // click toggles if the flag is set. A click that toggles is not passed on to the item.
    if (button == 0 &&
        ((x > mIndent - 14 && x < mIndent) ||
         (tree->HasTreeFlags(TreeFlag_DoubleClickToggles) && tree->CheckDoubleClick(0)))) {
        ToggleOpen(tree, tree->HasTreeFlags(TreeFlag_CloseDescendants), true);
        return;
    }
    UpdateMouseItem(tree, x, y);
    if (tree->mMouseTreeItem != nullptr)
        tree->mMouseTreeItem->MouseDown(list, x - mIndent, y, button);
}

void TreeItem::MouseUp(ListArea* const list, const int x, const int y, const int button)
{
    TreeArea* const tree = AsTree(list);
    if (tree == nullptr)
        return;
    UpdateMouseItem(tree, x, y);
    if (tree->mMouseTreeItem != nullptr)
        tree->mMouseTreeItem->MouseUp(list, x - mIndent, y, button);
}

void TreeItem::Paint(Graphics& g, ListArea* const list)
{
    TreeArea* const tree = AsTree(list);
    if (tree == nullptr)
        return;
    const bool hasBox = tree->HasTreeFlags(TreeFlag_Boxes) && !mChildren.empty();
    const int boxTop = BoxTop();
    // The middle of the box, which is 9 wide and starts at mIndent - 14; lines and the plus sign
    // share this column.
    const int lineX = mIndent - 10;
    const int lineY = boxTop + 4;
    if (tree->HasTreeFlags(TreeFlag_Lines)) {
        g.SetColor(kSystemColorBase + kColor3DShadow);
        // The upper half of the connector, left out on the very first row because nothing lies
        // above it.
        if (mTop != 0)
            DottedColumn(g, lineX, 0, hasBox ? boxTop : boxTop + 4);
        // The lower half is drawn when a sibling follows, so the line ends at the last child.
        if (mParent == nullptr || !IsLastChild())
            DottedColumn(g, lineX, hasBox ? boxTop + 8 : boxTop + 4, mHeight - 1);
        for (int x = EvenUp(hasBox ? mIndent - 6 : mIndent - 8); x <= mIndent - 1; x += 2)
            g.SetPixel(x, lineY, g.GetColor());
        // An ancestor with a later sibling needs its line carried through this row, or it would be
        // interrupted by the rows of its branch.
        for (const TreeItem* a = mParent; a != nullptr && a->mIndent >= 1; a = a->mParent) {
            if (a->mParent == nullptr || !a->IsLastChild())
                DottedColumn(g, a->mIndent - 10, 0, mHeight - 1);
        }
    }
    if (hasBox) {
        g.SetColor(kSystemColorBase + kColor3DShadow);
        g.DrawRect(mIndent - 14, boxTop, 9, 9);
        g.SetColor(kSystemColorBase + kColorText);
        g.DrawLine(mIndent - 12, lineY, mIndent - 8, lineY);
        // The horizontal stroke alone is a minus; a closed node gets the vertical one as well,
        // making a plus.
        if (!mOpen)
            g.DrawLine(lineX, boxTop + 2, lineX, boxTop + 6);
    }
    if (mItem) {
        g.Translate(mIndent, 0);
        // Selection is kept on the row's node, so the item is told before it paints. The
        // translation is undone afterwards for whoever paints next.
        mItem->mSelected = mSelected;
        mItem->Paint(g, list);
        g.Translate(-mIndent, 0);
    }
}

TreeItem* TreeItem::GetChild(const int i) const
{
    // An index out of range gives null, including the -1 of a removed node; callers use this to
    // detect the end.
    return i >= 0 && i < GetChildCount() ? mChildren[static_cast<size_t>(i)].get() : nullptr;
}

// Finds the first node after this whole branch by climbing until some level has a next sibling.
// With A holding A1 and A2, and B after A, the search from A2 finds no sibling, moves up to A and
// returns B.
TreeItem* TreeItem::GetNextNonChild() const
{
    for (const TreeItem* node = this; node->mParent != nullptr; node = node->mParent) {
        if (TreeItem* const next = node->mParent->GetChild(node->mChildIndex + 1))
            return next;
    }
    return nullptr;
}

int TreeItem::GetNextNonChildPos(const TreeArea* const tree) const
{
    const TreeItem* const next = GetNextNonChild();
    return next != nullptr ? tree->GetItemPos(next) : -1;
}

bool TreeItem::IsLastChild() const
{
    return mParent != nullptr && mChildIndex >= mParent->GetChildCount() - 1;
}

// Without sorting the requested position stands; otherwise it is ignored and a binary search finds
// the first place not ordered before the child. Ascending keys 1, 3, 3, 5 and a new 3 give 1,
// ahead of its equals. The children have to be sorted already.
int TreeItem::GetInsertPos(TreeArea* const tree, const TreeItem* const child, const int pos) const
{
    const ListSortType type = tree->mTreeSortType;
    if (type == kListSortNone)
        return pos;
    const ListArea::SortFunc f = tree->GetSortFunc();
    size_t lo = 0;
    size_t hi = mChildren.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const int c = f(tree, mChildren[mid].get(), child);
        if (type == kListSortAscending ? c < 0 : c > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return static_cast<int>(lo);
}

void TreeItem::InsertChild(TreeArea* const tree, TreeItem* const child, int pos)
{
    if (tree == nullptr || child == nullptr)
        return;
    // Holds the child for the whole call, in case the caller has no counted reference to it.
    const SmartPtr<TreeItem> keep(child);
    pos = GetInsertPos(tree, child, pos);
    if (mParent != nullptr)
        child->mIndent = mIndent + kTreeIndentStep;
    else
        child->mIndent =
            tree->HasTreeFlags(TreeFlag_Lines | TreeFlag_Boxes) ? kTreeIndentStep : 0;
    const int count = GetChildCount();
    // A position outside the range, such as -1, means the end.
    if (pos < 0 || pos > count)
        pos = count;
    mChildren.insert(mChildren.begin() + pos, keep);
    child->mParent = this;
    Renumber(static_cast<size_t>(pos));
    // Children of a closed or hidden node get no row now; SetOpen adds them later.
    if (!IsShown(tree))
        return;
    // The new row goes directly above the node that follows in tree order, or at the end if there
    // is none. Looking it up this way skips the open descendants of earlier siblings.
    const TreeItem* const following =
        pos + 1 < GetChildCount() ? mChildren[static_cast<size_t>(pos) + 1].get()
                                  : GetNextNonChild();
    int row = following != nullptr ? tree->GetItemPos(following) : -1;
    if (row < 0)
        row = tree->GetItemCount();
    tree->InsertItem(child, row);
}

void TreeItem::InsertChildren(TreeArea* const tree, int row)
{
    // Works backwards and inserts at the same row, so earlier children push later ones down: B at
    // row 5, then A at row 5, leaves A at 5 and B at 6. Open grandchildren go in at row + 1, right
    // below their parent.
    for (size_t i = mChildren.size(); i-- > 0;) {
        TreeItem* const child = mChildren[i].get();
        tree->InsertItem(child, row);
        if (child->mOpen)
            child->InsertChildren(tree, row + 1);
    }
}

void TreeItem::DeleteDescendantRows(TreeArea* const tree)
{
    if (mChildren.empty())
        return;
    // The branch is one unbroken run of rows from the first child to the next node outside it. If
    // the first child has no row, there is nothing to delete.
    const int first = tree->GetItemPos(mChildren.front().get());
    if (first < 0)
        return;
    tree->DeleteRange(first, GetNextNonChildPos(tree));
}

void TreeItem::SetOpen(TreeArea* const tree, const bool open, const bool closeDescendants,
                       const bool notify)
{
    if (tree == nullptr || open == mOpen)
        return;
    // Set before the rows are handled because IsShown tests it. A node without children changes
    // its state but sends no event.
    mOpen = open;
    if (mChildren.empty())
        return;
    if (open) {
        // A node inside a closed branch only remembers that it is open; its rows come with the
        // branch.
        if (!IsShown(tree))
            return Notify(tree, notify);
        // For the root this is -1, so its children start at row 0.
        const int own = tree->GetItemPos(this);
        tree->BeginUpdate();
        InsertChildren(tree, own + 1);
        tree->EndUpdate();
        const TreeItem* const next = GetNextNonChild();
        const ListItem* const nextRow = next != nullptr && tree->GetItemPos(next) >= 0 ? next
                                                                                        : nullptr;
        const int bottom = nextRow != nullptr ? nextRow->mTop : tree->mScrollHeight;
        const int visible = tree->VisibleHeight();
        if (bottom > tree->mVertOffset + visible)
            tree->SetVertOffset(std::min(own >= 0 ? mTop : 0, bottom - visible));
    } else {
        DeleteDescendantRows(tree);
        // CloseAll changes flags and no rows, so the rows have to be gone first. Without it,
        // nested nodes that were open reappear when this one is opened again.
        if (closeDescendants)
            CloseAll();
    }
    Notify(tree, notify);
}

void TreeItem::Notify(TreeArea* const tree, const bool notify)
{
    if (!notify)
        return;
    const SmartPtr<ComponentEvent> event(new TreeItemOpenedEvent(tree, this));
    tree->DeliverEvent(event.get(), false);
}

bool TreeItem::IsShown(const TreeArea* const tree) const
{
    // Tells whether the node's children have rows, not the node itself. The root has no row, so it
    // is recognised by its missing parent.
    return mOpen && (mParent == nullptr || tree->GetItemPos(this) >= 0);
}

void TreeItem::ToggleOpen(TreeArea* const tree, const bool closeDescendants, const bool notify)
{
    SetOpen(tree, !mOpen, closeDescendants, notify);
}

void TreeItem::CloseAll()
{
    mOpen = false;
    for (const SmartPtr<TreeItem>& child : mChildren)
        child->CloseAll();
}

void TreeItem::RemoveChild(TreeArea* const tree, TreeItem* const child)
{
    // A node that is no longer (or never was) at its recorded place is left alone, so a second
    // removal neither erases a sibling nor reads past the children.
    if (tree == nullptr || child == nullptr || child->mParent != this ||
        GetChild(child->mChildIndex) != child)
        return;
    // Erasing may drop the last reference, yet the child is still used after that.
    const SmartPtr<TreeItem> keep(child);
    tree->BeginUpdate();
    // Rows go before the links: finding the end of the child's branch needs its parent and its
    // index, which are reset below.
    if (child->mOpen) {
        child->mOpen = false;
        child->DeleteDescendantRows(tree);
    }
    if (mOpen)
        tree->RemoveItem(child);
    mChildren.erase(mChildren.begin() + child->mChildIndex);
    child->mParent = nullptr;
    child->mChildIndex = -1;
    Renumber(0);
    // Losing the last child also removes this node's box, so a repaint is needed.
    if (mChildren.empty())
        tree->Invalidate();
    tree->EndUpdate();
}

void TreeItem::RemoveFromParent(TreeArea* const tree)
{
    if (mParent != nullptr)
        mParent->RemoveChild(tree, this);
}

void TreeItem::RemoveAllChildren(TreeArea* const tree)
{
    if (tree == nullptr)
        return;
    tree->BeginUpdate();
    if (mOpen) {
        mOpen = false;
        // Has to come before the children are dropped, since the first of them locates the rows.
        DeleteDescendantRows(tree);
    }
    while (!mChildren.empty()) {
        mChildren.back()->mParent = nullptr;
        mChildren.back()->mChildIndex = -1;
        mChildren.pop_back();
    }
    tree->Invalidate();
    tree->EndUpdate();
}

// Reorders the nodes but not their rows, so a visible branch has to be rebuilt by the caller, as
// TreeArea::Sort does. Equal items keep their order. Any type but ascending sorts descending here;
// the unsorted type is turned away by that caller.
void TreeItem::Sort(TreeArea* const tree, const bool recursive)
{
    if (tree == nullptr || mChildren.empty())
        return;
    const ListArea::SortFunc f = tree->GetSortFunc();
    const bool ascending = tree->mTreeSortType == kListSortAscending;
    std::stable_sort(mChildren.begin(), mChildren.end(),
              [tree, f, ascending](const SmartPtr<TreeItem>& a, const SmartPtr<TreeItem>& b) {
                  const int c = f(tree, a.get(), b.get());
                  return ascending ? c < 0 : c > 0;
              });
    Renumber(0);
    if (recursive) {
        for (const SmartPtr<TreeItem>& child : mChildren)
            child->Sort(tree, true);
    }
}

// TreeArea.

TreeArea::TreeArea() : mRoot(new TreeItem())
{
    // An open root makes the top-level nodes appear as rows as soon as they are inserted.
    mRoot->mOpen = true;
    SetListFlags(kListFullRowSelect | kListHilightIcons, false);
    SetListFlags(kListItemWidthCheckOnSel, true);
}

TreeArea::~TreeArea()
{
    // The rows are cleared while the nodes are still held by the root.
    Clear(false);
    mMouseTreeItem = nullptr;
    mRoot = nullptr;
}

void TreeArea::MouseDown(const int x, const int y, const int button)
{
    ListArea::MouseDown(x, y, button);
}

void TreeArea::HandleComponentEvent(ComponentEvent* const event)
{
    if (event != nullptr && event->mEventType == ComponentEvent_ButtonPressed &&
        event->mComponent && event->mComponent->GetControlId() == kTreeToggleButtonId) {
        // The button does not carry its node, so the row is found from the button's vertical
        // position. The event counts as handled even if no node is there.
        auto* const node = dynamic_cast<TreeItem*>(FindItemAt(event->mComponent->GetY()));
        if (node != nullptr)
            node->ToggleOpen(this, HasTreeFlags(TreeFlag_CloseDescendants), true);
        return;
    }
    ListArea::HandleComponentEvent(event);
}

void TreeArea::NotifyMouseItemGone()
{
    ListArea::NotifyMouseItemGone();
    // The hovered item may go away together with its row, so the pointer is dropped.
    mMouseTreeItem = nullptr;
}

// Wraps the item in a new node; a null parent means the top level. The node copies the item's
// mSelectable because CanSelect asks the node. The returned pointer is not counted: the parent's
// mChildren keeps the node alive.
TreeItem* TreeArea::InsertTreeItem(TreeItem* parent, ListItem* const item, const int pos)
{
    const SmartPtr<ListItem> keepItem(item);
    if (parent == nullptr)
        parent = mRoot.get();
    const SmartPtr<TreeItem> node(new TreeItem());
    node->mItem = item;
    if (item != nullptr)
        node->mSelectable = item->mSelectable;
    parent->InsertChild(this, node.get(), pos);
    return node.get();
}

TreeItem* TreeArea::InsertString(TreeItem* const parent, const GUIString& text, Image* const image,
                                 const int pos)
{
    const SmartPtr<TextListItem> item(new TextListItem(text));
    item->mFont = mFont;
    item->mColor = GetTextColor();
    item->mIcon = image;
    return InsertTreeItem(parent, item.get(), pos);
}

void TreeArea::RemoveTreeItem(TreeItem* const node)
{
    if (node != nullptr)
        node->RemoveFromParent(this);
}

void TreeArea::RemoveAllItems(TreeItem* const node)
{
    if (node != nullptr)
        node->RemoveAllChildren(this);
    else
        ClearTree(true);
}

void TreeArea::ClearTree(bool)
{
    // Rows and hover go first, so neither refers to a node that is released below. The root itself
    // stays and is open for the next insertion.
    Clear(true);
    mMouseTreeItem = nullptr;
    while (!mRoot->mChildren.empty()) {
        mRoot->mChildren.back()->mParent = nullptr;
        mRoot->mChildren.back()->mChildIndex = -1;
        mRoot->mChildren.pop_back();
    }
    mRoot->mOpen = true;
}

void TreeArea::OpenItem(TreeItem* const node, const bool notify)
{
    if (node != nullptr)
        node->SetOpen(this, true, false, notify);
}

void TreeArea::CloseItem(TreeItem* const node, const bool closeDescendants, const bool notify)
{
    if (node != nullptr)
        node->SetOpen(this, false, closeDescendants, notify);
}

void TreeArea::ToggleItem(TreeItem* const node, const bool closeDescendants, const bool notify)
{
    if (node != nullptr)
        node->ToggleOpen(this, closeDescendants, notify);
}

void TreeArea::SetSortType(const ListSortType type)
{
    if (type == mTreeSortType)
        return;
    mTreeSortType = type;
    Sort();
}

// Sorts one node's children, or the whole tree for null, and rebuilds the rows affected. Which
// nodes are open is preserved.
void TreeArea::Sort(TreeItem* const node, const bool recursive)
{
    if (mTreeSortType == kListSortNone)
        return;
    if (node != nullptr) {
        // There are no visible rows to rebuild, so reordering the children is enough.
        if (!node->mOpen || GetItemPos(node) < 0) {
            node->Sort(this, recursive);
            return;
        }
        // The branch is closed before sorting because its rows are located through the first
        // child, which sorting may change. Neither call notifies, as the node ends up open as
        // before.
        node->SetOpen(this, false, false, false);
        node->Sort(this, recursive);
        node->SetOpen(this, true, false, false);
        return;
    }
    Clear(false);
    mMouseTreeItem = nullptr;
    mRoot->Sort(this, recursive);
    BeginUpdate();
    // Adds the top-level nodes from row 0 and descends into those that are open.
    mRoot->InsertChildren(this, 0);
    EndUpdate();
}

// Takes several flags at once and changes nothing but the bits. Nodes get their indent in
// InsertChild, so line and box flags should be set before the tree is filled.
void TreeArea::SetTreeFlags(const int flags, const bool on)
{
    if (on)
        mTreeFlags |= flags;
    else
        mTreeFlags &= ~flags;
}

// Sent for closing as well as opening; the node's mOpen tells which, as it is set before the event
// goes out.
TreeItemOpenedEvent::TreeItemOpenedEvent(TreeArea* const tree, TreeItem* const node)
    : ComponentEvent(tree, ComponentEvent_TreeItemOpened), mItem(node)
{}

TreeItemOpenedEvent::~TreeItemOpenedEvent() = default;

} // namespace QORAPI
