/*
 * Reads layout texts through ControlLayout and checks that each block turns into the matching
 * component with its keys applied. Components are fetched by their dotted block path and expected
 * type, then inspected through their own getters or members. The first tests use valid layouts,
 * grouped by kind of control; the last one runs a table of small faulty layouts and compares the
 * error text. Keys that refer to another component, such as SCROLLAREA or ADDTAB, are written
 * after the block they name.
 */
#include "ControlConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "BrowserComponent.h"
#include "Button.h"
#include "ComboBox.h"
#include "Dialog.h"
#include "ImageComponent.h"
#include "InputBox.h"
#include "Label.h"
#include "ListArea.h"
#include "MSArrowButton.h"
#include "ControlLayout.h"
#include "MSScrollContainer.h"
#include "MultiListArea.h"
#include "PopupMenu.h"
#include "QORFrame.h"
#include "QORScrollContainer.h"
#include "QORSimpleButton.h"
#include "QORTabCtrl.h"
#include "ScreenContainer.h"
#include "Splitter.h"
#include "TabCtrl.h"
#include "Table.h"
#include "TextArea.h"
#include "TreeArea.h"

using namespace QORAPI;

namespace {

TEST(ControlConfig, EveryControlTypeBuildsItsComponentWithItsKeysApplied)
{
    ControlLayout l;
    // One dialog holds a block for each simple control, so a single read covers them all. The
    // dialog's own keys come last, because DEFAULTBUTTON Submit names a block inside it.
    ASSERT_TRUE(l.Read("Login : Dialog {\n"
                       "    SIZE 300, 200\n"
                       "    Submit : Button {\n"
                       "        BUTTONFLAGS EndDialog | WantDefault\n"
                       "        CONTROLID Ok\n"
                       "        CLICKSOUND \"lobby_click\", Preload\n"
                       "    }\n"
                       "    Remember : ImageButton {\n"
                       "        NORMALIMAGE \"skin/check.png\", 12, 12\n"
                       "        CHECKEDIMAGE \"skin/checked.png\", 12, 12\n"
                       "        CHECKED yes\n"
                       "    }\n"
                       "    Up : MSArrowButton {\n"
                       "        DIRECTION Left\n"
                       "    }\n"
                       "    Caption : Label {\n"
                       "        TEXT \"Name:\"\n"
                       "        HORZALIGN Right\n"
                       "        VERTALIGN Center\n"
                       "    }\n"
                       "    Name : InputBox {\n"
                       "        TEXT \"guest\"\n"
                       "        MAXCHARS 16\n"
                       "    }\n"
                       "    Server : ComboBox {\n"
                       "        LISTBOXSIZE 150, 80\n"
                       "        NOTYPE true\n"
                       "    }\n"
                       "    Skinned : QORSimpleButton {\n"
                       "        BUTTONSTATE 3, \"skin/over.png\"\n"
                       "        SCALEIMAGE on\n"
                       "    }\n"
                       "    Picture : ImageComponent {\n"
                       "        IMAGE \"skin/logo.png\", 40, 30\n"
                       "        TILE true\n"
                       "    }\n"
                       "    ALLOWDRAG false\n"
                       "    KEEPINROOT no\n"
                       "    ENDONESCAPE Cancel\n"
                       "    DEFAULTBUTTON Submit\n"
                       "}\n"));
    Dialog* const dialog = l.Get<Dialog>("Login");
    Button* const submit = l.Get<Button>("Login.Submit");
    EXPECT_FALSE(dialog->mAllowDrag);
    EXPECT_FALSE(dialog->mKeepInRoot);
    EXPECT_TRUE(dialog->mEndOnEscape);
    // Control ids may be written as names: Cancel stands for 100002 here, and Ok for 100001 in the
    // CONTROLID of Submit.
    EXPECT_EQ(dialog->mEscapeResult, 100002);
    // The name in the layout has to lead to the very button object that the Submit block created,
    // not merely to an equal one.
    EXPECT_EQ(dialog->GetDefaultButton(), submit);
    // The mask limits the comparison to the two flags the layout sets, so a flag the button
    // carries by default cannot break the test.
    EXPECT_EQ(submit->GetButtonFlags() & (kButtonEndDialog | kButtonWantDefault),
              kButtonEndDialog | kButtonWantDefault);
    EXPECT_EQ(submit->GetControlId(), 100001);
    EXPECT_NE(submit->GetClickSound(), nullptr);
    ImageButton* const remember = l.Get<ImageButton>("Login.Remember");
    EXPECT_NE(remember->GetImage(kImageButtonNormal), nullptr);
    EXPECT_NE(remember->GetImage(kImageButtonChecked), nullptr);
    // An image the layout does not mention stays null, which shows that the normal and checked
    // images went into their own slots.
    EXPECT_EQ(remember->GetImage(kImageButtonOver), nullptr);
    EXPECT_TRUE(remember->IsChecked());
    EXPECT_EQ(l.Get<MSArrowButton>("Login.Up")->GetDirection(), kDirectionLeft);
    Label* const caption = l.Get<Label>("Login.Caption");
    EXPECT_EQ(caption->GetText().GetString(), "Name:");
    InputBox* const name = l.Get<InputBox>("Login.Name");
    EXPECT_EQ(name->GetText().GetString(), "guest");
    // Only checks that the block gives a ComboBox; LISTBOXSIZE and NOTYPE are covered as far as
    // the read accepts them.
    EXPECT_NE(l.Get<ComboBox>("Login.Server"), nullptr);
    QORSimpleButton* const skinned = l.Get<QORSimpleButton>("Login.Skinned");
    // BUTTONSTATE takes a state number, and 3 is the hover state, so its image must land in kOver
    // while kNormal stays empty.
    EXPECT_NE(skinned->GetImage(QORSimpleButton::kOver), nullptr);
    EXPECT_EQ(skinned->GetImage(QORSimpleButton::kNormal), nullptr);
    EXPECT_TRUE(skinned->GetScaleImage());
    ImageComponent* const picture = l.Get<ImageComponent>("Login.Picture");
    // The image must exist before its size means anything. The block has no SIZE key, so the width
    // of 40 comes from the IMAGE line.
    ASSERT_NE(picture->GetImage(), nullptr);
    EXPECT_EQ(picture->GetWidth(), 40);
}

TEST(ControlConfig, ListsTabsAndScreensTakeTheirRowsColumnsTabsAndScreens)
{
    ControlLayout l;
    // The order inside the blocks matters to the reader of such a layout: NUMCOLUMNS comes before
    // COLUMNWIDTH, whose column must lie inside the list, and each tab or screen block comes
    // before the line that adds it.
    ASSERT_TRUE(l.Read("Players : MultiListArea {\n"
                       "    NUMCOLUMNS 3\n"
                       "    COLUMNWIDTH 1, 40\n"
                       "    LISTFLAGS FullRowSelect | MultiSelect\n"
                       "}\n"
                       "RoomBox : MSScrollContainer {\n"
                       "    Rooms : ListArea {\n"
                       "        STRINGS \"Lobby\", \"Veterans\"\n"
                       "    }\n"
                       "    SCROLLAREA Rooms\n"
                       "    DRAW3DFRAME false\n"
                       "}\n"
                       "News : TextArea {\n"
                       "    TEXTFLAGS WordWrap\n"
                       "    MAXLINES 50\n"
                       "}\n"
                       "Pages : TabCtrl {\n"
                       "    ChatTab : Button {\n"
                       "        SIZE 60, 20\n"
                       "    }\n"
                       "    Chat : Container {\n"
                       "    }\n"
                       "    ADDTAB ChatTab, Chat\n"
                       "}\n"
                       "Right : ScreenContainer {\n"
                       "    SIZE 200, 100\n"
                       "    Games : Container {\n"
                       "    }\n"
                       "    Friends : Container {\n"
                       "    }\n"
                       "    ADDSCREEN Games\n"
                       "    ADDSCREEN Friends\n"
                       "    SHOWSCREEN Friends\n"
                       "}\n"));
    MultiListArea* const players = l.Get<MultiListArea>("Players");
    EXPECT_EQ(players->GetNumColumns(), 3);
    // The column in COLUMNWIDTH is the same index that GetColumnWidth takes, with no shift between
    // layout and code.
    EXPECT_EQ(players->GetColumnWidth(1), 40);
    EXPECT_TRUE(players->HasListFlags(kListFullRowSelect));
    EXPECT_TRUE(players->HasListFlags(kListMultiSelect));
    // A flag that is not listed must stay off, so the two checks above cannot pass merely because
    // every bit is set.
    EXPECT_FALSE(players->HasListFlags(kListToggleSel));
    ListArea* const rooms = l.Get<ListArea>("RoomBox.Rooms");
    EXPECT_EQ(rooms->GetItemCount(), 2);
    // RoomBox is fetched as a Scroller, the type that carries the scroll area. Its area must be
    // the list declared inside the block.
    EXPECT_EQ(l.Get<Scroller>("RoomBox")->GetScrollArea(), rooms);
    // The tab's button moves into the tab bar; its page stays a child of the control.
    TabCtrl* const pages = l.Get<TabCtrl>("Pages");
    // The dotted path still finds the button although its parent is now the tab bar, so lookup
    // follows the layout's names and not the component tree. The cast gives null if the button was
    // not moved, and the assertion then stops before the pointer is used.
    TabBar* const bar = dynamic_cast<TabBar*>(l.Get<Button>("Pages.ChatTab")->GetParent());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetTabCount(), 1);
    EXPECT_EQ(l.Get<Component>("Pages.Chat")->GetParent(), pages);
    ScreenContainer* const right = l.Get<ScreenContainer>("Right");
    Component* const games = l.Get<Component>("Right.Games");
    Component* const friends = l.Get<Component>("Right.Friends");
    // SHOWSCREEN selects one of the added screens and hides the other: Friends becomes current and
    // visible, while Games, added first, is no longer shown.
    EXPECT_EQ(right->GetCurScreen(), friends);
    EXPECT_FALSE(games->IsVisible());
    EXPECT_TRUE(friends->IsVisible());
}

TEST(ControlConfig, TreesMenusSplittersAndSkinnedFramesTakeTheirKeys)
{
    ControlLayout l;
    // The splitter's blocks come before the keys that place them. In the Frame block, BORDERS
    // comes before SIZE because the size expression uses HORZPAD, VERTPAD and LEFTPAD, which are
    // made from those border widths.
    ASSERT_TRUE(l.Read("Page : Splitter {\n"
                       "    SIZE 400, 300\n"
                       "    Rooms : TreeArea {\n"
                       "        LISTSORTTYPE DESCENDING\n"
                       "        LISTFLAGS FullRowSelect\n"
                       "    }\n"
                       "    Chat : Container {\n"
                       "    }\n"
                       "    Bar : Container {\n"
                       "        Grip : Component {\n"
                       "            SIZE 10, 10\n"
                       "        }\n"
                       "    }\n"
                       "    Max : Button {\n"
                       "    }\n"
                       "    ADDQUADRANT Rooms, Left\n"
                       "    ADDQUADRANT Chat, Right\n"
                       "    ADDCOMPLEXSPLITTER Bar, LeftRight, Grip\n"
                       "    ADDINVISIBLESPLITTER UpDown, 6\n"
                       "    MINLEFTRIGHT 50, 60\n"
                       "    SPLITTERPERCENTAGES 25, 40\n"
                       "    REGISTERMAXBUTTON Max, Left\n"
                       "}\n"
                       "Menu : PopupMenu {\n"
                       "    ADDITEM \"Whisper\", 7\n"
                       "    ADDSEPERATOR\n"
                       "    ADDITEM \"Leave\", Cancel\n"
                       "}\n"
                       "Frame : QORFrameComponent {\n"
                       "    IMAGE \"skin/frame.png\", 30, 30\n"
                       "    BORDERS 3, 4, 5, 6\n"
                       "    SIZE 100 + HORZPAD, VERTPAD * 10 + LEFTPAD\n"
                       "}\n"
                       "Box : QORScrollContainer {\n"
                       "    FRAME \"skin/box.png\", 20, 20, 2\n"
                       "}\n"
                       "Tabs : QORTabCtrl {\n"
                       "    FRAME \"skin/tabs.png\", 20, 20, 1, 2, 3, 4\n"
                       "    TRANSPARENT yes\n"
                       "    One : Container {\n"
                       "    }\n"
                       "    ADDSTANDARDTAB \"One\", One\n"
                       "}\n"))
        << l.mTop->GetErrorText();
    // LISTSORTTYPE is written in capitals here and still gives the descending order.
    auto* const tree = l.Get<TreeArea>("Page.Rooms");
    EXPECT_EQ(tree->GetTreeSortType(), kListSortDescending);
    auto* const page = l.Get<Splitter>("Page");
    // The count is asserted because the next checks index the list. Quadrants keep the order of
    // their ADDQUADRANT lines, so Rooms is first and Chat second.
    ASSERT_EQ(page->mQuadrants.size(), 2u);
    EXPECT_EQ(page->mQuadrants[0].mComponent, tree);
    EXPECT_EQ(page->mQuadrants[1].mPosition, Splitter::kRight);
    ASSERT_EQ(page->mSplitters.size(), 2u);
    EXPECT_EQ(page->mSplitters[0].mType, Splitter::kLeftRight);
    // The grab is looked up inside the bar, not beside it: the key says only Grip, while the full
    // path is Page.Bar.Grip.
    EXPECT_EQ(page->mSplitters[0].mGrab.get(), l.Get<Component>("Page.Bar.Grip"));
    EXPECT_EQ(page->mSplitters[1].mType, Splitter::kUpDown);
    // No block stands for this bar; the splitter makes it itself. For an up-down splitter the
    // given size of 6 is the bar's height.
    EXPECT_EQ(page->mSplitters[1].mBar->GetHeight(), 6);
    EXPECT_EQ(page->mMinLeft, 50);
    EXPECT_EQ(page->mMinRight, 60);
    // The whole numbers 25 and 40 are stored as percentages, not as fractions of one, and such
    // values compare exactly as floating point.
    EXPECT_EQ(page->mPercentX, 25.0);
    EXPECT_EQ(page->mPercentY, 40.0);
    // The Max block sets no CONTROLID, so this id is assigned by REGISTERMAXBUTTON according to
    // the named quadrant.
    EXPECT_EQ(l.Get<Button>("Page.Max")->GetControlId(), 100006) << "the left quadrant's button";

    auto* const menu = l.Get<PopupMenu>("Menu");
    // The separator counts as a row of its own, so "Leave" sits at index 2 and the menu has three
    // items.
    ASSERT_EQ(menu->GetItemCount(), 3);
    auto* const whisper = dynamic_cast<MenuItem*>(menu->GetItem(0));
    auto* const leave = dynamic_cast<MenuItem*>(menu->GetItem(2));
    ASSERT_NE(whisper, nullptr);
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(whisper->mId, 7);
    // A menu entry takes either a number or a known name as its id. Cancel gives the same 100002
    // that ENDONESCAPE uses in a dialog.
    EXPECT_EQ(leave->mId, 100002);
    EXPECT_EQ(dynamic_cast<MenuItem*>(menu->GetItem(1)), nullptr) << "a separator row";

    auto* const frame = l.Get<QORFrameComponent>("Frame");
    EXPECT_NE(frame->GetFrame().GetImage(), nullptr);
    EXPECT_EQ(frame->GetFrameLeft(), 3);
    EXPECT_EQ(frame->GetFrameBottom(), 6);
    // BORDERS 3, 4, 5, 6 are left, top, right and bottom. HORZPAD is therefore 3 + 5 = 8 and the
    // width 100 + 8 = 108. VERTPAD is 4 + 6 = 10, so the height is 10 * 10 + 3 = 103 with LEFTPAD
    // added.
    EXPECT_EQ(frame->GetWidth(), 108) << "HORZPAD is left + right";
    EXPECT_EQ(frame->GetHeight(), 103) << "VERTPAD is top + bottom";

    const QORFrame& box = l.Get<QORScrollContainer>("Box")->GetFrame();
    EXPECT_EQ(box.mLeft, 2);
    EXPECT_EQ(box.mBottom, 2) << "one width serves all four borders";
    auto* const tabs = l.Get<QORTabCtrl>("Tabs");
    // With four widths the order is again left, top, right, bottom, so 1, 2, 3, 4 gives 2 at the
    // top and 3 at the right.
    EXPECT_EQ(tabs->GetFrame().mTop, 2);
    EXPECT_EQ(tabs->GetFrame().mRight, 3);
    EXPECT_TRUE(tabs->IsTransparent());
    // ADDSTANDARDTAB takes a caption and a page instead of a button block, so the tab counted here
    // has a button that the layout never declares.
    EXPECT_EQ(tabs->GetTabBar()->GetTabCount(), 1);
}

// The browser shows its page in the scroller the layout gives.
TEST(ControlConfig, BrowserTakesItsScrollerTransparencyAndFontSize)
{
    ControlLayout l;
    // The Pane block is nested in the browser and stands before SCROLLER, which refers to it by
    // its short name.
    ASSERT_TRUE(l.Read("Web : BrowserComponent {\n"
                       "    TRANSPARENT true\n"
                       "    FONTSIZE large\n"
                       "    Pane : MSScrollContainer {\n"
                       "    }\n"
                       "    SCROLLER Pane\n"
                       "}\n"))
        << l.mTop->GetErrorText();
    BrowserComponent* const web = l.Get<BrowserComponent>("Web");
    EXPECT_TRUE(web->IsTransparent());
    // The size is kept as an index into the known sizes rather than in points; "large" gives 3,
    // and a word outside the known names is an error.
    EXPECT_EQ(web->mFontSizeIndex, 3);
    Scroller* const pane = l.Get<Scroller>("Web.Pane");
    EXPECT_EQ(web->GetScroller(), pane);
    // The link runs both ways: the browser knows its scroller, and the scroller scrolls the
    // browser's page view rather than the browser itself. Setting only one side would leave the
    // page outside the scrolled area.
    EXPECT_EQ(pane->GetScrollArea(), web->GetPageView());
}

// Each case holds one defect and the full message it must give, so file, line and wording are all
// pinned. The cases cover unknown words, numbers outside their range, components of the wrong
// kind, keys of another control type, and components that belong to some other block. A new key
// with a limit or a reference needs a case here as well.
TEST(ControlConfig, ControlKeyDefectsNameFileAndLine)
{
    const LayoutDefect cases[] = {
        {"W : BrowserComponent {\n    FONTSIZE Huge\n}\n",
         "lobby/main.cfg:3: Unknown font size: Huge"},
        {"W : BrowserComponent {\n    B : Button {\n    }\n    SCROLLER B\n}\n",
         "lobby/main.cfg:5: SCROLLER needs a scroll container"},
        {"X : ListArea {\n    LISTFLAGS ToggleSel | Shuffled\n}\n",
         "lobby/main.cfg:3: Unknown list flag: Shuffled"},
        {"X : Button {\n    BUTTONFLAGS Sticky\n}\n",
         "lobby/main.cfg:3: Unknown button flag: Sticky"},
        {"X : TextArea {\n    TEXTFLAGS Blink\n}\n", "lobby/main.cfg:3: Unknown text flag: Blink"},
        {"X : MSArrowButton {\n    DIRECTION Sideways\n}\n",
         "lobby/main.cfg:3: Unknown direction: Sideways"},
        // A key of another class is unknown here, also one of a derived class.
        {"X : Button {\n    DIRECTION Up\n}\n",
         "lobby/main.cfg:3: Unknown key: DIRECTION (in X : Button)"},
        {"X : Button {\n    CLICKSOUND \"click\", Loop\n}\n",
         "lobby/main.cfg:3: Unknown sound flag: Loop"},
        {"X : Label {\n    HORZALIGN Middle\n}\n", "lobby/main.cfg:3: Unknown alignment: Middle"},
        {"X : InputBox {\n    PASSWORDCHAR \"**\"\n}\n",
         "lobby/main.cfg:3: PASSWORDCHAR takes one character: **"},
        {"X : InputBox {\n    CHARWIDTH 0x7FFFFFFF\n}\n",
         "lobby/main.cfg:3: CHARWIDTH outside 0 to 1000: 2147483647"},
        {"X : Dialog {\n    L : Label {\n    }\n    DEFAULTBUTTON L\n}\n",
         "lobby/main.cfg:5: DEFAULTBUTTON needs a button"},
        {"X : Dialog {\n    DEFAULTBUTTON Nobody\n}\n",
         "lobby/main.cfg:3: Unknown component: Nobody (in X)"},
        {"X : Dialog {\n    ENDONESCAPE Maybe\n}\n", "lobby/main.cfg:3: Invalid control id: Maybe"},
        {"X : MultiListArea {\n    COLUMNWIDTH 2, 10\n}\n",
         "lobby/main.cfg:3: Column outside the list: 2"},
        {"X : MultiListArea {\n    NUMCOLUMNS 0\n}\n",
         "lobby/main.cfg:3: NUMCOLUMNS outside 1 to 64: 0"},
        {"X : TabCtrl {\n    P : Container {\n    }\n    ADDTAB P\n}\n",
         "lobby/main.cfg:5: ADDTAB needs a button first"},
        {"X : ScreenContainer {\n}\nY : Container {\n    Z : Container {\n    }\n}\n"
         "MODIFY X {\n    MAPCOMPONENT Z, \"Y.Z\"\n    SHOWSCREEN Z\n}\n",
         "lobby/main.cfg:10: SHOWSCREEN of a component that is no screen here"},
        {"X : QORScrollContainer {\n    B : Button {\n    }\n    SCROLLAREA B\n}\n",
         "lobby/main.cfg:5: SCROLLAREA needs a scroll area of this block"},
        {"L : ListArea {\n}\nX : MSScrollContainer {\n    MAPCOMPONENT L, \"L\"\n"
         "    SCROLLAREA L\n}\n",
         "lobby/main.cfg:6: SCROLLAREA needs a scroll area of this block"},
        {"X : QORSimpleButton {\n    BUTTONSTATE 4, \"a.png\"\n}\n",
         "lobby/main.cfg:3: BUTTONSTATE outside 0 to 3: 4"},
        {"X : RectangleComponent3D {\n    THICKNESS 1000000\n}\n",
         "lobby/main.cfg:3: THICKNESS outside 0 to 255: 1000000"},
        {"X : PlainAsDialog {\n    ALLOWDRAG no\n}\n",
         "lobby/main.cfg:3: Key not usable for the component of X : PlainAsDialog"},
        {"X : ImageComponent {\n    IMAGE \"a.png\", 1\n}\n", "lobby/main.cfg:3: Missing ','"},
        {"X : TreeArea {\n    LISTSORTTYPE Sideways\n}\n",
         "lobby/main.cfg:3: Unknown sort type: Sideways"},
        {"X : PopupMenu {\n    ADDITEM \"Kick\", KickUser\n}\n",
         "lobby/main.cfg:3: Invalid control id: KickUser"},
        {"X : Splitter {\n    SPLITTERPERCENTAGES 50, 150\n}\n",
         "lobby/main.cfg:3: SPLITTERPERCENTAGES outside 0 to 100: 150"},
        {"X : Splitter {\n    MINLEFTRIGHT -1, 0\n}\n",
         "lobby/main.cfg:3: MINLEFTRIGHT outside 0 to 100000: -1"},
        {"P : Container {\n}\nX : Splitter {\n    MAPCOMPONENT P, \"P\"\n    ADDQUADRANT P, "
         "Left\n}\n",
         "lobby/main.cfg:6: ADDQUADRANT needs a block of this splitter"},
        {"X : Splitter {\n    C : Container {\n    }\n    ADDQUADRANT C, Middle\n}\n",
         "lobby/main.cfg:5: Unknown quadrant: Middle"},
        {"X : Splitter {\n    ADDINVISIBLESPLITTER Diagonal\n}\n",
         "lobby/main.cfg:3: Unknown splitter type: Diagonal"},
        {"X : Splitter {\n    ADDINVISIBLESPLITTER UpDown, 100000\n}\n",
         "lobby/main.cfg:3: ADDINVISIBLESPLITTER size outside 0 to 1000: 100000"},
        {"X : Splitter {\n    L : Label {\n    }\n    REGISTERMAXBUTTON L, Top\n}\n",
         "lobby/main.cfg:5: REGISTERMAXBUTTON needs a button"},
        {"X : Splitter {\n    B : Component {\n    }\n    ADDCOMPLEXSPLITTER B, UpDown\n}\n",
         "lobby/main.cfg:5: ADDCOMPLEXSPLITTER needs a container block of this splitter as the "
         "bar"},
        {"X : Splitter {\n    B : Container {\n    }\n    G : Component {\n    }\n"
         "    ADDCOMPLEXSPLITTER B, UpDown, G\n}\n",
         "lobby/main.cfg:7: ADDCOMPLEXSPLITTER needs a block of the bar as the grab: G"},
        {"X : QORScrollContainer {\n    FRAME \"box.png\", 8, 8\n}\n",
         "lobby/main.cfg:3: FRAME of a plain image needs its border widths"},
        {"X : QORTabCtrl {\n    FRAME \"tabs.png\", 8, 8, 1, 2, -3, 4\n}\n",
         "lobby/main.cfg:3: FRAME width outside 0 to 100000: -3"},
        {"X : QORFrameComponent {\n    BORDERS 1, 1, -1, 1\n}\n",
         "lobby/main.cfg:3: BORDERS width outside 0 to 100000: -1"},
        {"X : QORFrameComponent {\n    BORDERS 0x7FFFFFFF, 0, 0x7FFFFFFF, 0\n}\n",
         "lobby/main.cfg:3: BORDERS width outside 0 to 100000: 2147483647"},
        {"X : Component {\n    WIDTH HORZPAD\n}\n",
         "lobby/main.cfg:3: Unknown name in expression: HORZPAD"},
    };
    // The range cases also keep later arithmetic small. Two borders of 0x7FFFFFFF would overflow
    // an int when added for HORZPAD, whereas the limit of 100000 each keeps the sum at 200000 or
    // less. HORZPAD itself is known only to controls with a frame, so a plain Component reports it
    // as an unknown name.
    ExpectLayoutDefects(cases);
}

} // namespace
