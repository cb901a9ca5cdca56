#include "TreeArea.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "Graphics.h"
#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A tree at (10, 10), 100 wide, on the fixed font (rows 13 high); its view starts at (12, 12)
// and shows five rows. Its events go to the recording listener.
struct TreeScene : ControlScene
{
    explicit TreeScene(const int height = 4 + 5 * 13)
    {
        mFont = new FixedFont();
        mTree = new TreeArea();
        mTree->mFont = mFont;
        mWindow->AddComponent(mTree.get());
        mTree->SetPosSize(10, 10, 100, height);
        mTree->AddListener(mListener.get());
        Deliver();
    }
    TreeItem* Add(TreeItem* parent, const std::string& text, const int pos = -1)
    {
        return mTree->InsertString(parent, GUIString(text), nullptr, pos);
    }
    // The rows as the list holds them, each text indented by one space per level.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (const SmartPtr<ListItem>& row : mTree->mItems) {
            const auto* const node = static_cast<const TreeItem*>(row.get());
            rows.push_back(
                std::string(static_cast<size_t>(node->mIndent / kTreeIndentStep - 1), ' ') +
                ListArea::TextOf(node->mItem.get()).GetString());
        }
        return rows;
    }
    static std::vector<std::string> Children(const TreeItem* node)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            EXPECT_EQ(node->GetChild(i)->mChildIndex, i);
            EXPECT_EQ(node->GetChild(i)->mParent, node);
            texts.push_back(ListArea::TextOf(node->GetChild(i)->mItem.get()).GetString());
        }
        return texts;
    }
    size_t Opened() const { return Count(ComponentEvent_TreeItemOpened); }
    // A click at x of the row (row coordinates), the list at offset 0.
    void ClickRow(const int row, const int x) { Click(12 + x, 12 + row * 13 + 6); }

    SmartPtr<Font> mFont;
    SmartPtr<TreeArea> mTree;
};

TEST(TreeArea, SortedInsertionPutsEqualItemsNewestFirst)
{
    TreeScene s;
    s.mTree->SetSortType(kListSortAscending);
    TreeItem* const firstB = s.Add(nullptr, "b");
    s.Add(nullptr, "A");
    TreeItem* const secondB = s.Add(nullptr, "B", 0);
    EXPECT_EQ(TreeScene::Children(s.mTree->GetRoot()), (std::vector<std::string>{"A", "B", "b"}));
    EXPECT_EQ(s.mTree->GetRoot()->GetChild(1), secondB);
    EXPECT_EQ(s.mTree->GetRoot()->GetChild(2), firstB);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"A", "B", "b"}));

    s.mTree->SetSortType(kListSortDescending);
    s.Add(nullptr, "c");
    s.Add(nullptr, "a");
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"c", "A", "B", "b", "a"}));
}

TEST(TreeArea, RowsFollowOpeningAndClosingInDepthFirstOrder)
{
    TreeScene s(4 + 20 * 13);
    TreeItem* const a = s.Add(nullptr, "a");
    TreeItem* const b = s.Add(nullptr, "b");
    TreeItem* const a1 = s.Add(a, "a1");
    s.Add(a, "a2");
    s.Add(a1, "a1x");
    // Children of closed parents have no rows; a grandchild opened inside a closed branch only
    // remembers it.
    s.mTree->OpenItem(a1, false);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"a", "b"}));

    s.mTree->OpenItem(a, false);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"a", " a1", "  a1x", " a2", "b"}));
    // A new child of an open node appears below its previous sibling's subtree.
    s.Add(a, "a3");
    s.Add(a, "a0", 0);
    s.Add(b, "b1");
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"a", " a0", " a1", "  a1x", " a2", " a3", "b"}));

    // Closed without closing descendants, a1 stays open for the next opening.
    s.mTree->CloseItem(a, false, false);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"a", "b"}));
    s.mTree->OpenItem(a, false);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"a", " a0", " a1", "  a1x", " a2", " a3", "b"}));
    s.mTree->CloseItem(a, true, false);
    s.mTree->OpenItem(a, false);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"a", " a0", " a1", " a2", " a3", "b"}));
    EXPECT_FALSE(a1->mOpen);
    // Tops follow the rows.
    for (int i = 0; i < s.mTree->GetItemCount(); ++i)
        EXPECT_EQ(s.mTree->GetItem(i)->mTop, i * 13);
}

TEST(TreeArea, OpeningScrollsTheSubtreeIntoViewKeepingTheNodesRow)
{
    struct Case
    {
        int children;
        int offset;
    };
    // Eight top rows, five visible; the last node opens with two children (all fit below it
    // once the view moves down by five rows) or with nine (the node's row stops at the top).
    for (const Case c : {Case{2, 5 * 13}, Case{9, 7 * 13}}) {
        TreeScene s;
        TreeItem* last = nullptr;
        for (int i = 0; i < 8; ++i)
            last = s.Add(nullptr, "n" + std::to_string(i));
        for (int i = 0; i < c.children; ++i)
            s.Add(last, "c" + std::to_string(i));
        s.mTree->OpenItem(last, false);
        EXPECT_EQ(s.mTree->mVertOffset, c.offset) << c.children;
        EXPECT_GE(last->mTop, s.mTree->mVertOffset);
    }
}

TEST(TreeArea, TheOpenedEventComesOnlyWhenSomethingChanged)
{
    TreeScene s;
    TreeItem* const leaf = s.Add(nullptr, "leaf");
    TreeItem* const node = s.Add(nullptr, "node");
    s.Add(node, "child");
    s.mTree->OpenItem(leaf, true);
    s.Deliver();
    EXPECT_EQ(s.Opened(), 0U);
    s.mTree->OpenItem(node, true);
    s.mTree->OpenItem(node, true);
    s.Deliver();
    EXPECT_EQ(s.Opened(), 1U);
    s.mTree->ToggleItem(node, false, false);
    s.Deliver();
    EXPECT_EQ(s.Opened(), 1U);
    EXPECT_FALSE(node->mOpen);
    s.mTree->ToggleItem(node, false, true);
    s.Deliver();
    EXPECT_EQ(s.Opened(), 2U);
}

TEST(TreeArea, OnlyClicksInsideTheBoxColumnToggle)
{
    struct Case
    {
        int x;
        bool toggles;
    };
    // The first row's node is indented by 15: its box column is 1 .. 14.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{9, true},
                         Case{14, true}, Case{15, false}, Case{20, false}}) {
        TreeScene s;
        TreeItem* const node = s.Add(nullptr, "node");
        s.Add(node, "child");
        s.ClickRow(0, c.x);
        EXPECT_EQ(node->mOpen, c.toggles) << c.x;
        EXPECT_EQ(s.Opened(), c.toggles ? 1U : 0U) << c.x;
        // A click on the lines or the box never selects.
        EXPECT_EQ(s.mTree->GetSelItem() == node, c.x >= 15 && c.x <= node->mWidth) << c.x;
    }
}

TEST(TreeArea, WithoutLinesAndBoxesTopLevelRowsAreNotIndentedAndNeverToggle)
{
    TreeScene s;
    s.mTree->SetTreeFlags(TreeFlag_Lines | TreeFlag_Boxes, false);
    TreeItem* const node = s.Add(nullptr, "node");
    TreeItem* const child = s.Add(node, "child");
    EXPECT_EQ(node->mIndent, 0);
    EXPECT_EQ(child->mIndent, 15);
    for (int x = 0; x < 20; ++x)
        s.ClickRow(0, x);
    EXPECT_FALSE(node->mOpen);
}

TEST(TreeArea, ADoubleClickTogglesOnlyWithItsFlag)
{
    for (const bool flag : {false, true}) {
        TreeScene s;
        s.mTree->SetTreeFlags(TreeFlag_DoubleClickToggles, flag);
        TreeItem* const node = s.Add(nullptr, "node");
        s.Add(node, "child");
        s.ClickRow(0, 30);
        s.Mouse(kInputMouseDoubleClick, 42, 18, 0);
        s.Mouse(kInputMouseUp, 42, 18, 0);
        s.Deliver();
        EXPECT_EQ(node->mOpen, flag);
    }
}

TEST(TreeArea, TheToggleButtonIdOpensAndClosesTheRowAtItsPosition)
{
    TreeScene s;
    s.Add(nullptr, "a");
    TreeItem* const b = s.Add(nullptr, "b");
    s.Add(b, "b1");
    const SmartPtr<Component> button(new Component());
    button->SetControlId(kTreeToggleButtonId);
    button->SetPosSize(20, b->mTop + 2, 10, 10);
    const SmartPtr<ComponentEvent> press(new ComponentEvent(button.get(), 15));
    s.mTree->HandleComponentEvent(press.get());
    EXPECT_TRUE(b->mOpen);
    // No row there: nothing happens and nothing is passed on.
    button->SetPosSize(20, 500, 10, 10);
    s.mTree->HandleComponentEvent(press.get());
    EXPECT_TRUE(b->mOpen);
    button->SetPosSize(20, b->mTop, 10, 10);
    button->SetControlId(7);
    s.mTree->HandleComponentEvent(press.get());
    EXPECT_TRUE(b->mOpen);
    s.Deliver();
    EXPECT_EQ(s.Opened(), 1U);
}

TEST(TreeArea, SortTypeAppliesToExistingChildrenOnlyOnARecursiveSortWhichRebuildsTheRows)
{
    TreeScene s(4 + 20 * 13);
    TreeItem* const c = s.Add(nullptr, "c");
    s.Add(nullptr, "a");
    s.Add(c, "z");
    s.Add(c, "y");
    s.mTree->OpenItem(c, false);
    s.mTree->SetSortType(kListSortAscending);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"c", " z", " y", "a"}));
    s.mTree->SetSelItem(3, false);
    s.Deliver();
    const size_t selChanges = s.Count(ComponentEvent_ListSelChanged);

    // A node's own sort rebuilds only its rows.
    s.mTree->Sort(c, false);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"c", " y", " z", "a"}));
    s.mTree->Sort(nullptr, true);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"a", "c", " y", " z"}));
    EXPECT_EQ(TreeScene::Children(s.mTree->GetRoot()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(s.mTree->GetSelItem(), nullptr);
    s.Deliver();
    EXPECT_EQ(s.Count(ComponentEvent_ListSelChanged), selChanges);
    for (int i = 0; i < s.mTree->GetItemCount(); ++i)
        EXPECT_EQ(s.mTree->GetItem(i)->mTop, i * 13);
}

TEST(TreeArea, ClearTreeLeavesAnOpenRootForNewItems)
{
    TreeScene s;
    TreeItem* const a = s.Add(nullptr, "a");
    s.Add(a, "a1");
    s.mTree->OpenItem(a, false);
    s.mTree->RemoveAllItems(nullptr);
    EXPECT_EQ(s.mTree->GetItemCount(), 0);
    EXPECT_EQ(s.mTree->GetRoot()->GetChildCount(), 0);
    EXPECT_TRUE(s.mTree->GetRoot()->mOpen);
    s.Add(nullptr, "new");
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"new"}));
}

TEST(TreeArea, RemovingAChildDropsItsRowsAndASecondRemovalDoesNothing)
{
    TreeScene s(4 + 20 * 13);
    TreeItem* const server = s.Add(nullptr, "server");
    const SmartPtr<TreeItem> first(s.Add(server, "r1"));
    s.Add(first.get(), "r1x");
    s.Add(server, "r2");
    s.Add(server, "r3");
    s.Add(nullptr, "other");
    s.mTree->OpenItem(server, false);
    s.mTree->OpenItem(first.get(), false);
    EXPECT_EQ(s.Rows(),
              (std::vector<std::string>{"server", " r1", "  r1x", " r2", " r3", "other"}));

    s.mTree->RemoveTreeItem(first.get());
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"server", " r2", " r3", "other"}));
    EXPECT_EQ(first->mParent, nullptr);
    EXPECT_EQ(first->mChildIndex, -1);
    EXPECT_FALSE(first->mOpen);
    // Removing the room again must not take its former place's new holder.
    s.mTree->RemoveTreeItem(first.get());
    server->RemoveChild(s.mTree.get(), first.get());
    EXPECT_EQ(TreeScene::Children(server), (std::vector<std::string>{"r2", "r3"}));
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"server", " r2", " r3", "other"}));
    // A node of another parent is not this one's to remove.
    s.mTree->GetRoot()->RemoveChild(s.mTree.get(), server->GetChild(0));
    EXPECT_EQ(TreeScene::Children(server), (std::vector<std::string>{"r2", "r3"}));

    s.mTree->RemoveAllItems(server);
    EXPECT_EQ(s.Rows(), (std::vector<std::string>{"server", "other"}));
    EXPECT_FALSE(server->mOpen);
}

TEST(TreeArea, ContainsPointIsTheContentItemsRightOfTheIndent)
{
    TreeScene s;
    s.Add(nullptr, "a");
    TreeItem* const b = s.Add(nullptr, "bb");
    EXPECT_FALSE(b->ContainsPoint(14, 3));
    EXPECT_TRUE(b->ContainsPoint(15, 3));
    EXPECT_EQ(b->mWidth, 15 + 2 * 7 + 2);
}

TEST(TreeArea, LinesAndBoxesMatchTheirPicture)
{
    TreeScene s;
    TreeItem* const a = s.Add(nullptr, "a");
    s.Add(a, "a1");
    TreeItem* const b = s.Add(nullptr, "b");
    s.Add(b, "b1");
    s.mTree->OpenItem(a, false);
    // The rows painted as the list paints them, without the text (the fixed font draws none);
    // S marks the shadow colour, T the text colour. Rows: a open, a1, b closed; boxTop = 2.
    ArtTarget target(34, 39);
    for (const SmartPtr<ListItem>& row : s.mTree->mItems) {
        target.G().Translate(0, row->mTop);
        row->Paint(target.G(), s.mTree.get());
        target.G().Translate(0, -row->mTop);
    }
    const std::vector<std::string> expected = {
        "..................................", // a
        "..................................", ".SSSSSSSSS........................",
        ".S.......S........................", ".S.......S........................",
        ".S.......S........................", ".S.TTTTT.SS.S.S...................",
        ".S.......S........................", ".S.......S........................",
        ".S.......S........................", ".SSSSSSSSS........................",
        "..................................", ".....S............................",
        ".....S..............S.............", // a1
        "..................................", ".....S..............S.............",
        "..................................", ".....S..............S.............",
        "..................................", ".....S..............S.S.S.S.S.....",
        "..................................", ".....S............................",
        "..................................", ".....S............................",
        "..................................", ".....S............................",
        ".....S............................", // b
        "..................................", ".SSSSSSSSS........................",
        ".S.......S........................", ".S...T...S........................",
        ".S...T...S........................", ".S.TTTTT.SS.S.S...................",
        ".S...T...S........................", ".S...T...S........................",
        ".S.......S........................", ".SSSSSSSSS........................",
        "..................................", "..................................",
    };
    EXPECT_EQ(target.Art(), expected);
}

} // namespace
} // namespace QORAPI
