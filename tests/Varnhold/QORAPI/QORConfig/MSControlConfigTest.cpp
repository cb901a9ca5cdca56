/*
 * Reads layout texts that use the plain-look and skinned control types and compares the built
 * controls with what their keys asked for. A test fills a ControlLayout, which parses the text
 * from memory into a container, then fetches components by dotted block path and inspects them.
 * The tests of good layouts assert the read first, because the lookups need the blocks to exist.
 * The last test reads texts with one defect each and compares the whole error line. Each layout
 * has its own files, parser and root container, and the raw pointers it hands out are used only
 * while it lives.
 */
#include "MSControlConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "ControlLayout.h"
#include "MSArrowButton.h"
#include "MSButton.h"
#include "MSFrame.h"
#include "MSEtchedFrameGroup.h"
#include "MSInputBox.h"
#include "MSListCtrl.h"
#include "MSScrollButtonContainer.h"
#include "MSToolButton.h"
#include "MenuBar.h"
#include "TextArea.h"
#include "MSScrollbar.h"
#include "MSSpinner.h"
#include "MSTabCtrl.h"
#include "PopupMenu.h"
#include "QORComboBox.h"
#include "QORListCtrl.h"
#include "QORScrollContainer.h"

using namespace QORAPI;

namespace {

// The blocks sit inside one Panel, hence the "Panel." prefix in the lookups; moving a block out of
// it changes its path. Most blocks set only a few keys, so the checks cover those keys plus what
// the control works out from them.
TEST(MSControlConfig, PlainLookControlsTakeCaptionsPadsFramesOrientationAndRange)
{
    ControlLayout l;
    // A failed read ends the test at this assertion, before Get walks blocks that may never have
    // been created.
    ASSERT_TRUE(l.Read("Panel : Container {\n"
                       "    SIZE 400, 300\n"
                       "    Join : MSButton {\n"
                       "        SIZE 80, 24\n"
                       "        TEXT \"Join\"\n"
                       "        HORZALIGN Left\n"
                       "        VERTALIGN Bottom\n"
                       "        INCREMENTHORZTEXTPAD 3, 5\n"
                       "        INCREMENTVERTEXTPAD 1\n"
                       "        TRANSPARENT true\n"
                       "        BUTTONFLAGS WantDefault\n"
                       "    }\n"
                       "    Caption : MSLabel {\n"
                       "        TEXT \"Players:\"\n"
                       "    }\n"
                       "    Ready : MSCheckbox {\n"
                       "        TEXT \"Ready\"\n"
                       "        CHECKED yes\n"
                       "    }\n"
                       "    Tab : MSTabButton {\n"
                       "        TEXT \"General\"\n"
                       "        LOWERAMOUNT 5\n"
                       "    }\n"
                       "    Bevel : MS3DFrame {\n"
                       "        FRAMETYPE Field\n"
                       "        UP false\n"
                       "    }\n"
                       "    Across : MSScrollbar {\n"
                       "        SIZE 200, 16\n"
                       "        VERTICAL false\n"
                       "        MINTHUMBSIZE 20\n"
                       "    }\n"
                       "    Pages : MSTabCtrl {\n"
                       "        SIZE 300, 100\n"
                       "        General : Container {\n"
                       "        }\n"
                       "        ADDSTANDARDTAB \"General\", General\n"
                       "        TRANSPARENT yes\n"
                       "    }\n"
                       "    Count : Spinner {\n"
                       "        SIZE 60, 22\n"
                       "        RANGE -5, 50\n"
                       "        VALUE 12\n"
                       "        WRAPAROUND on\n"
                       "    }\n"
                       "    Line : MSSeperator {\n"
                       "    }\n"
                       "    Name : MSInputBox {\n"
                       "        TEXT \"guest\"\n"
                       "    }\n"
                       "}\n"));
    auto* const join = l.Get<MSButton>("Panel.Join");
    // An untouched button supplies the default pads. The pad keys add to the defaults instead of
    // replacing them, so comparing against a fresh button keeps the test valid if the defaults
    // change.
    const SmartPtr<MSButton> plain(new MSButton());
    EXPECT_EQ(join->GetText().GetString(), "Join");
    // The alignment fields hold plain numbers: Left is stored as 0 and Bottom as 2.
    EXPECT_EQ(join->mHorzAlign, 0);
    EXPECT_EQ(join->mVertAlign, 2);
    // With two numbers the key raises each side by its own amount, here 3 on the left and 5 on the
    // right.
    EXPECT_EQ(join->mLeftPad, plain->mLeftPad + 3);
    EXPECT_EQ(join->mRightPad, plain->mRightPad + 5);
    // INCREMENTVERTEXTPAD was given a single number, which goes to both top and bottom.
    EXPECT_EQ(join->mTopPad, plain->mTopPad + 1);
    EXPECT_EQ(join->mBottomPad, plain->mBottomPad + 1);
    EXPECT_TRUE(join->IsTransparent());
    EXPECT_TRUE(join->HasButtonFlags(kButtonWantDefault)) << "the button keys still apply";
    EXPECT_EQ(l.Get<MSLabel>("Panel.Caption")->GetText().GetString(), "Players:");
    // CHECKED yes ends up as a button flag, not as a separate field of the checkbox.
    EXPECT_TRUE(l.Get<MSCheckbox>("Panel.Ready")->HasButtonFlags(kButtonChecked));
    EXPECT_EQ(l.Get<MSTabButton>("Panel.Tab")->mLowerAmount, 5);
    auto* const bevel = l.Get<MS3DFrame>("Panel.Bevel");
    EXPECT_EQ(bevel->GetFrameType(), MS3DFrame::kField);
    EXPECT_FALSE(bevel->IsUp());

    // The bar made vertical and turned horizontal by its key has horizontal parts only.
    auto* const across = l.Get<MSScrollbar>("Panel.Across");
    EXPECT_FALSE(across->IsVertical());
    // The field keeps the name mUpArrow in a horizontal bar, where it holds the arrow pointing
    // left. The cast is needed to reach GetDirection, and its result is asserted because it is
    // dereferenced next.
    auto* const left = dynamic_cast<MSArrowButton*>(across->mUpArrow.get());
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetDirection(), kDirectionLeft);
    EXPECT_EQ(left->GetParent(), across);
    // Turning the bar replaces its parts. Two arrows, the scroll rect and the thumb make 4
    // children; parts left over from the vertical state would raise the count.
    EXPECT_EQ(across->GetChildCount(), 4u) << "the vertical parts left the bar";
    // The down arrow serves as the right one. With SIZE 200, 16 its right edge must meet x = 200,
    // so its x is 200 less its own width.
    EXPECT_EQ(across->mDownArrow->GetX(), 200 - across->mDownArrow->GetWidth())
        << "laid out along x";
    EXPECT_EQ(across->mMinThumbSize, 20);

    auto* const pages = l.Get<MSTabCtrl>("Panel.Pages");
    // The General block alone adds no tab; ADDSTANDARDTAB turns it into a page, so exactly one tab
    // is expected.
    EXPECT_EQ(pages->GetTabBar()->GetTabCount(), 1);

    auto* const count = l.Get<MSSpinner>("Panel.Count");
    // The negative minimum shows that RANGE accepts signed numbers.
    EXPECT_EQ(count->GetMin(), -5);
    EXPECT_EQ(count->GetMax(), 50);
    EXPECT_EQ(count->GetValue(), 12);
    EXPECT_TRUE(count->mWrapAround);
    // The spinner makes its input box itself, so the cast confirms that the plain-look class was
    // used and not just some other input component.
    ASSERT_NE(dynamic_cast<MSInputBox*>(count->mSpinInput.get()), nullptr);
    // VALUE must reach the visible text as well as the stored number.
    EXPECT_EQ(count->mSpinInput->GetText().GetString(), "12");
    // The checks on x follow from SIZE 60, 22: the arrows take the last kArrowWidth units, and the
    // input box fills the space up to them.
    EXPECT_EQ(count->mUpButton->GetX(), 60 - MSSpinner::kArrowWidth);
    EXPECT_EQ(count->mSpinInput->GetX() + count->mSpinInput->GetWidth(), count->mUpButton->GetX())
        << "the input box runs up to the arrows";
    // The two arrows share the height of 22, so the lower one starts at 22 / 2 = 11.
    EXPECT_EQ(count->mDownButton->GetY(), 11);
    EXPECT_EQ(count->mUpButton->GetParent(), count);

    // The Line block is empty, so the height of 6 comes from the control and not from a key.
    EXPECT_EQ(l.Get<MSSeperator>("Panel.Line")->GetHeight(), 6);
    EXPECT_EQ(l.Get<MSInputBox>("Panel.Name")->GetText().GetString(), "guest");
}

// Columns can be filled through the list control or through its header block, and this layout uses
// both ways on one list. The group box half checks that a contained component follows the frame
// when the frame is resized later.
TEST(MSControlConfig, ListControlHeaderAndGroupBoxTakeTheirColumnsAndTitle)
{
    ControlLayout l;
    // NUMCOLUMNS stands before the column keys because a column index is checked against the
    // count: 0 to 2 are valid here. Likewise, Ping is defined before SETCOLUMN names it.
    ASSERT_TRUE(l.Read("List : MSListCtrl {\n"
                       "    HEADERHEIGHT 22\n"
                       "    NUMCOLUMNS 3\n"
                       "    SETSTANDARDCOLUMN 0, \"Name\", 120\n"
                       "    Ping : Label {\n"
                       "    }\n"
                       "    SETCOLUMN 2, Ping, 40\n"
                       "    DYNAMICSIZECOLUMN 1\n"
                       "    LISTFLAGS SelOver | ToggleSel\n"
                       "    MODIFY HEADER {\n"
                       "        SETSTANDARDCOLUMN 1, \"Rank\"\n"
                       "    }\n"
                       "}\n"
                       "Group : MSEtchedFrameGroup {\n"
                       "    TITLE \"Options\"\n"
                       "    Inner : Component {\n"
                       "        SIZE 50, 30\n"
                       "    }\n"
                       "    CONTAINEDCOMPONENT Inner\n"
                       "    POSSIZE 0, 0, 200, 120\n"
                       "}\n"))
        << l.mTop->GetErrorText();
    MSListCtrl* const list = l.Get<MSListCtrl>("List");
    EXPECT_EQ(list->GetHeaderHeight(), 22);
    MultiListArea* const area = list->GetListArea();
    ASSERT_EQ(area->GetNumColumns(), 3);
    // Column widths are kept by the list area, while the header holds the column components. One
    // SETSTANDARDCOLUMN or SETCOLUMN line therefore has to reach both objects.
    EXPECT_EQ(area->GetColumnWidth(0), 120);
    EXPECT_EQ(area->GetColumnWidth(2), 40);
    // Column 1 got no width of its own; it is the one marked as dynamic in size.
    EXPECT_EQ(area->mDynamicSizeColumn, 1);
    // Flags joined with | must all be applied, so each one is tested separately.
    EXPECT_TRUE(area->HasListFlags(kListSelOver));
    EXPECT_TRUE(area->HasListFlags(kListToggleSel));
    const auto& columns = list->GetHeader()->mColumns;
    ASSERT_EQ(columns.size(), 3U);
    // The header stores bare components, so the cast is needed to read the caption of the button
    // that SETSTANDARDCOLUMN made.
    MSButtonBase* const name = dynamic_cast<MSButtonBase*>(columns[0].mComponent);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText().GetString(), "Name");
    // This column was set inside MODIFY HEADER with a caption and no width, and it still gets a
    // real header button.
    EXPECT_NE(dynamic_cast<MSHeaderButton*>(columns[1].mComponent), nullptr);
    // SETCOLUMN puts the named component itself into the header. Comparing pointers rules out a
    // copy or a wrapping button.
    EXPECT_EQ(columns[2].mComponent, l.Get<Component>("List.Ping"));

    MSEtchedFrameGroup* const group = l.Get<MSEtchedFrameGroup>("Group");
    EXPECT_EQ(group->GetTitleLabel()->GetText().GetString(), "Options");
    // The group had joined its parent before the key: the component is placed inside the frame
    // all the same, 10 in from the sides.
    Component* const inner = l.Get<Component>("Group.Inner");
    EXPECT_EQ(inner->GetParent(), group);
    EXPECT_EQ(inner->GetX(), 10);
    // The width comes from the frame: 200 - 10 - 10 = 180. The 50 in Inner's own SIZE is
    // overridden.
    EXPECT_EQ(inner->GetWidth(), 180);
}

// The arrow-button scroller takes its area and conditions, and its buttons are placed by layout
// instructions naming them.
TEST(MSControlConfig, ButtonScrollerToolButtonAndMenuBarAreBuilt)
{
    // Three unrelated top-level blocks share one read, so their paths have no common prefix.
    ControlLayout l;
    ASSERT_TRUE(l.Read("Pane : MSScrollButtonContainer {\n"
                       "    Text : TextArea {\n"
                       "    }\n"
                       "    SCROLLAREA Text\n"
                       "    BUTTONCONDITIONS DISABLE, PARTIALCONDITIONAL\n"
                       "    LAYOUT UPBUTTON, SameRight | SameTop, Parent\n"
                       "}\n"
                       "Tool : MSToolButton {\n"
                       "    TEXT \"Kick\"\n"
                       "}\n"
                       "Menu : MenuBar {\n"
                       "}\n"))
        << l.mTop->GetErrorText();
    MSScrollButtonContainer* const pane = l.Get<MSScrollButtonContainer>("Pane");
    // SCROLLAREA refers to a block by name, and the control must hold that very component.
    EXPECT_EQ(pane->GetScrollArea(), l.Get<ScrollArea>("Pane.Text"));
    // The first condition is for the horizontal buttons, the second for the vertical ones. The key
    // uses two different values so that a swap would show.
    EXPECT_EQ(pane->mHorzCondition, kScrollButtonDisable);
    EXPECT_EQ(pane->mVertCondition, kScrollButtonPartialConditional);
    // The pane has no SIZE key, so it is sized here; the LAYOUT instruction must then place the
    // button against the new size.
    pane->SetSize(200, 100);
    Button* const up = pane->GetButton(kDirectionUp);
    // SameRight with Parent puts the button's right edge at the pane's width of 200, and SameTop
    // puts its y at 0.
    EXPECT_EQ(up->GetX() + up->GetWidth(), 200);
    EXPECT_EQ(up->GetY(), 0);
    EXPECT_EQ(l.Get<MSToolButton>("Tool")->GetText().GetString(), "Kick");
    EXPECT_NE(l.Get<MenuBar>("Menu"), nullptr);
}

// The skinned types a layout may name itself; their parts come from a skin later.
TEST(MSControlConfig, SkinnedComboScrollBarAndListControlTakeTheirKeys)
{
    ControlLayout l;
    ASSERT_TRUE(l.Read("Combo : QORComboBox {\n"
                       "    DRAWFRAME false\n"
                       "    BUTTONINFRAME false\n"
                       "    FRAME \"skin/combo.png\", 20, 20, 1, 2, 3, 4\n"
                       "    MAXCHARS 12\n"
                       "}\n"
                       "Bar : QORScrollbar {\n"
                       "    TRANSPARENT true\n"
                       "    MINTHUMBSIZE 6\n"
                       "}\n"
                       "List : QORListCtrl {\n"
                       "    HEADERHEIGHT 18\n"
                       "    CORNER \"skin/corner.png\", 8, 8\n"
                       "}\n"))
        << l.mTop->GetErrorText();
    // Of the four numbers that end the FRAME line, 1, 2, 3, 4, the second is the top inset and the
    // fourth the bottom one. Distinct values expose a mix-up in their order.
    EXPECT_EQ(l.Get<QORComboBox>("Combo")->GetFrame().mTop, 2);
    EXPECT_EQ(l.Get<QORComboBox>("Combo")->GetFrame().mBottom, 4);
    QORScrollbar* const bar = l.Get<QORScrollbar>("Bar");
    ASSERT_NE(bar->mScrollRect, nullptr);
    // typeid demands the exact class; a dynamic_cast would also accept a class derived from
    // Button. The assertion before it guards the dereference.
    EXPECT_EQ(typeid(*bar->mScrollRect), typeid(Button)) << "a plain button is the track";
    EXPECT_EQ(bar->mMinThumbSize, 6);
    // HEADERHEIGHT works before a skin supplies the list and header, unlike NUMCOLUMNS, which is
    // refused in that state.
    EXPECT_EQ(l.Get<QORListCtrl>("List")->GetHeaderHeight(), 18);
}

// Each text is a fresh layout with one fault. The whole message is compared, so rewording an error
// or adding a line to a text means updating its row.
TEST(MSControlConfig, PlainLookKeyDefectsNameFileAndLine)
{
    const LayoutDefect cases[] = {
        {"X : MS3DFrame {\n    FRAMETYPE Groove\n}\n",
         "lobby/main.cfg:3: Unknown frame type: Groove"},
        {"X : MSButton {\n    VERTALIGN Middle\n}\n",
         "lobby/main.cfg:3: Unknown alignment: Middle"},
        {"X : MSButton {\n    INCREMENTHORZTEXTPAD 0, 300\n}\n",
         "lobby/main.cfg:3: INCREMENTHORZTEXTPAD leaves a pad outside 0 to 255: 308"},
        {"X : MSLabel {\n    INCREMENTVERTEXTPAD -100\n}\n",
         "lobby/main.cfg:3: INCREMENTVERTEXTPAD leaves a pad outside 0 to 255: -100"},
        {"X : MSTabButton {\n    LOWERAMOUNT -1\n}\n",
         "lobby/main.cfg:3: LOWERAMOUNT outside 0 to 255: -1"},
        {"X : MSScrollbar {\n    MINTHUMBSIZE 300\n}\n",
         "lobby/main.cfg:3: MINTHUMBSIZE outside 0 to 255: 300"},
        {"X : MSTabCtrl {\n    B : Button {\n    }\n    ADDSTANDARDTAB \"B\", B\n}\n",
         "lobby/main.cfg:5: ADDSTANDARDTAB needs a container as the page"},
        {"X : Spinner {\n    RANGE 10, 1\n}\n",
         "lobby/main.cfg:3: RANGE with its minimum above its maximum: 10, 1"},
        {"L : MSListCtrl {\n    NUMCOLUMNS 65\n}\n",
         "lobby/main.cfg:3: NUMCOLUMNS outside 1 to 64: 65"},
        {"L : MSListCtrl {\n    HEADERHEIGHT -1\n}\n",
         "lobby/main.cfg:3: HEADERHEIGHT outside 0 to 1000: -1"},
        {"L : MSListCtrl {\n    NUMCOLUMNS 2\n    SETSTANDARDCOLUMN 2, \"x\", 10\n}\n",
         "lobby/main.cfg:4: Column outside the list: 2"},
        {"L : MSListCtrl {\n    NUMCOLUMNS 2\n    SETCOLUMN 1, Nobody, 10\n}\n",
         "lobby/main.cfg:4: Unknown component: Nobody (in L)"},
        {"L : MSListCtrl {\n    LISTFLAGS SelOver | Sideways\n}\n",
         "lobby/main.cfg:3: Unknown list flag: Sideways"},
        {"L : MSListCtrl {\n    MODIFY HEADER {\n        SETSTANDARDCOLUMN 64, \"x\"\n    }\n}\n",
         "lobby/main.cfg:4: Column outside 0 to 63: 64"},
        {"G : MSEtchedFrameGroup {\n    TITLE 12\n}\n",
         "lobby/main.cfg:3: Expected a quoted string, found: 12"},
        {"S : MSScrollButtonContainer {\n    BUTTONCONDITIONS ENABLE, Sometimes\n}\n",
         "lobby/main.cfg:3: Unknown scroll button condition: Sometimes"},
        // A skinned list control has no list before its skin gives one.
        {"Q : QORListCtrl {\n    NUMCOLUMNS 2\n}\n",
         "lobby/main.cfg:3: NUMCOLUMNS on a list control without its list and header"},
        {"Q : QORComboBox {\n    BUTTONINFRAME maybe\n}\n",
         "lobby/main.cfg:3: Expected true or false, found: maybe"},
        // A key of a sibling look is unknown here.
        {"X : MSButton {\n    LOWERAMOUNT 2\n}\n",
         "lobby/main.cfg:3: Unknown key: LOWERAMOUNT (in X : MSButton)"},
    };
    ExpectLayoutDefects(cases);
}

} // namespace
