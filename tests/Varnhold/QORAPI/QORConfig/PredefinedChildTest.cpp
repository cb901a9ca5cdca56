/*
 * Checks that MODIFY and layout references can reach the parts a control creates for itself, such
 * as a scrollbar's arrows or a list's header. Most tests read a text through ControlLayout, then
 * compare the configured part with the one the control's own accessor returns. A table drives the
 * main test, one control and part per row, and the defect test compares exact error lines. The
 * last test calls the name and lookup functions directly, without a layout.
 */
#include "PredefinedChild.h"

#include <gtest/gtest.h>

#include <string>

#include "BrowserComponent.h"
#include "ChildLayout.h"
#include "ControlLayout.h"
#include "Label.h"
#include "MSEtchedFrameGroup.h"
#include "MSListCtrl.h"
#include "MSScrollContainer.h"
#include "MSScrollbar.h"
#include "MSTabCtrl.h"
#include "Table.h"

using namespace QORAPI;

namespace {

// One row of the part table: the control to build, the part to modify and an independent way to
// fetch that part.
struct PartCase
{
    // Type name as written in a layout; it decides the class of the owner passed to mGet.
    const char* mType;
    // Part name placed after MODIFY, and also used as the last step of the lookup path.
    const char* mPart;
    // Reads the part straight from the control, bypassing the configuration. The lambdas capture
    // nothing, so they convert to this plain function pointer.
    Component* (*mGet)(Component* owner);
};

// Every predefined part of every class that has one: MODIFY reaches the very component the
// control made (written in another case than the table's), and the block's lookup finds it.
TEST(PredefinedChild, ModifyReachesEachPartTheControlMadeItself)
{
    // The static_casts in the rows are unchecked, so a new row must cast to a class that its mType
    // really builds.
    const PartCase cases[] = {
        {"MSScrollbar", "UpArrow",
         [](Component* o) -> Component* { return static_cast<Scrollbar*>(o)->mUpArrow.get(); }},
        {"MSScrollbar", "downarrow",
         [](Component* o) -> Component* { return static_cast<Scrollbar*>(o)->mDownArrow.get(); }},
        {"MSScrollbar", "ScrollRect",
         [](Component* o) -> Component* { return static_cast<Scrollbar*>(o)->mScrollRect.get(); }},
        {"MSScrollbar", "Thumb",
         [](Component* o) -> Component* { return static_cast<Scrollbar*>(o)->mThumb.get(); }},
        {"MSTabCtrl", "ContainerLayout",
         [](Component* o) -> Component* { return static_cast<TabCtrl*>(o)->GetContainerLayout(); }},
        {"MSScrollContainer", "HorzScrollbar",
         [](Component* o) -> Component* {
             return static_cast<ScrollbarScroller*>(o)->mHorzScrollbar.get();
         }},
        {"MSScrollContainer", "VertScrollbar",
         [](Component* o) -> Component* {
             return static_cast<ScrollbarScroller*>(o)->mVertScrollbar.get();
         }},
        {"MSListCtrl", "VertScrollbar",
         [](Component* o) -> Component* {
             // The list control has the same scrollbar part as the scroll container, reached
             // through the shared ScrollbarScroller base.
             return static_cast<ScrollbarScroller*>(o)->mVertScrollbar.get();
         }},
        {"MSListCtrl", "Header",
         [](Component* o) -> Component* { return static_cast<MSListCtrl*>(o)->GetHeader(); }},
        {"MSListCtrl", "MultiListArea",
         [](Component* o) -> Component* { return static_cast<MSListCtrl*>(o)->GetListArea(); }},
        {"MSEtchedFrameGroup", "Label",
         [](Component* o) -> Component* {
             return static_cast<MSEtchedFrameGroup*>(o)->GetTitleLabel();
         }},
        {"MSScrollButtonContainer", "LeftButton",
         [](Component* o) -> Component* {
             return static_cast<ButtonScroller*>(o)->GetButton(kDirectionLeft);
         }},
        {"MSScrollButtonContainer", "DOWNBUTTON",
         [](Component* o) -> Component* {
             return static_cast<ButtonScroller*>(o)->GetButton(kDirectionDown);
         }},
        {"BrowserComponent", "HtmlView",
         [](Component* o) -> Component* {
             return static_cast<BrowserComponent*>(o)->GetPageView();
         }},
    };
    for (const PartCase& c : cases) {
        ControlLayout l;
        // For the first row this reads Owner : MSScrollbar { MODIFY UpArrow { VISIBLE false POS 3,
        // 4 } }. The two keys must suit every part class in the table, so a key such as TEXT would
        // not do.
        ASSERT_TRUE(l.Read(std::string("Owner : ") + c.mType + " {\n    MODIFY " + c.mPart +
                           " {\n        VISIBLE false\n        POS 3, 4\n    }\n}\n"))
            << c.mType << " " << c.mPart << ": " << l.mTop->GetErrorText();
        Component* const owner = l.Get<Component>("Owner");
        // Get only records a failed lookup and still returns null, so the test must stop here
        // before mGet dereferences the owner.
        ASSERT_NE(owner, nullptr);
        Component* const part = c.mGet(owner);
        ASSERT_NE(part, nullptr) << c.mPart;
        EXPECT_FALSE(part->IsVisible()) << c.mType << " " << c.mPart;
        EXPECT_EQ(part->GetX(), 3) << c.mPart;
        EXPECT_EQ(part->GetY(), 4) << c.mPart;
        // The path is looked up in the row's own spelling, for instance Owner.downarrow, and must
        // give the same object and not an equal one.
        EXPECT_EQ(l.Get<Component>(std::string("Owner.") + c.mPart), part) << c.mPart;
        // The part keeps its place in the control; the read does not move it.
        EXPECT_NE(part->GetParent(), l.mRoot.get()) << c.mPart;
    }
}

// A part reads the keys of its own class, and a second MODIFY reaches the same configuration.
TEST(PredefinedChild, PartsReadTheKeysOfTheirClassAndServeAsLayoutReferences)
{
    ControlLayout l;
    // LABEL and label name the same part. The Note block refers to CONTAINERLAYOUT although no
    // MODIFY has touched it, so the reference has to be resolved from the control itself.
    ASSERT_TRUE(l.Read("Box : MSEtchedFrameGroup {\n"
                       "    MODIFY LABEL {\n"
                       "        TEXT \"Players\"\n"
                       "    }\n"
                       "    MODIFY label {\n"
                       "        VISIBLE false\n"
                       "    }\n"
                       "}\n"
                       "Tabs : MSTabCtrl {\n"
                       "    Note : Label {\n"
                       "        SIZE 30, 10\n"
                       "    }\n"
                       // The page area is a reference before any MODIFY of it.
                       "    LAYOUT Note, SameLeft | Below, CONTAINERLAYOUT, 2, 5\n"
                       "}\n"))
        << l.mTop->GetErrorText();
    Label* const title = l.Get<MSEtchedFrameGroup>("Box")->GetTitleLabel();
    // TEXT from the first block and VISIBLE from the second must both show on the one title label.
    EXPECT_EQ(title->GetText().GetString(), "Players");
    EXPECT_FALSE(title->IsVisible());
    // One child configuration after two MODIFY blocks proves that the second reused the first,
    // despite the different case.
    EXPECT_EQ(l.mTop->GetChildMap().at("Box")->GetChildMap().size(), 1U);
    MSTabCtrl* const tabs = l.Get<MSTabCtrl>("Tabs");
    // The control is sized after the read, so the layout instruction has to be applied to the page
    // area's new position and size.
    tabs->SetSize(200, 100);
    const Component* const area = tabs->GetContainerLayout();
    Component* const note = l.Get<Component>("Tabs.Note");
    // The offsets 2 and 5 end the LAYOUT line: Note starts 2 right of the area's left edge and 5
    // below its bottom edge.
    EXPECT_EQ(note->GetX(), area->GetX() + 2);
    EXPECT_EQ(note->GetY(), area->GetY() + area->GetHeight() + 5);
}

// Part names are resolved against the owner's class, so a name valid for one control is an error
// in another.
TEST(PredefinedChild, DefectsNameFileAndLine)
{
    const LayoutDefect cases[] = {
        // A part of another class is not there.
        {"Bar : MSScrollbar {\n    MODIFY LABEL {\n    }\n}\n",
         "lobby/main.cfg:3: MODIFY of an unknown block: LABEL (in Bar)"},
        {"Tabs : Container {\n    MODIFY CONTAINERLAYOUT {\n    }\n}\n",
         "lobby/main.cfg:3: MODIFY of an unknown block: CONTAINERLAYOUT (in Tabs)"},
        // A key of another class in a part's block.
        {"Bar : MSScrollbar {\n    MODIFY THUMB {\n        TEXT \"x\"\n    }\n}\n",
         "lobby/main.cfg:4: Unknown key: TEXT (in THUMB : Component)"},
        // A part's name is taken; a block of that name would hide it.
        {"Bar : MSScrollbar {\n    MODIFY UPARROW {\n    }\n    UPARROW : Button {\n    }\n}\n",
         "lobby/main.cfg:5: Block defined twice: UPARROW (use MODIFY to change it)"},
        {"List : MSListCtrl {\n    LAYOUT HEADR, SameWidth, Parent\n}\n",
         "lobby/main.cfg:3: Unknown component: HEADR (in List)"},
    };
    ExpectLayoutDefects(cases);
}

TEST(PredefinedChild, NamesFollowTheOwnersClass)
{
    const SmartPtr<MSListCtrl> list(new MSListCtrl());
    // The comparison covers order as well as content: the scrollbars come first, then the list
    // control's header and area, all in upper case.
    EXPECT_EQ(
        PredefinedChildNames(list.get()),
        (std::vector<std::string>{"HORZSCROLLBAR", "VERTSCROLLBAR", "HEADER", "MULTILISTAREA"}));
    // A component without parts gives an empty list, not an error.
    const SmartPtr<Component> plain(new Component());
    EXPECT_TRUE(PredefinedChildNames(plain.get()).empty());
    PredefinedChild part;
    // A null owner is accepted and simply finds nothing.
    EXPECT_FALSE(FindPredefinedChild(nullptr, "THUMB", part));
}

} // namespace
