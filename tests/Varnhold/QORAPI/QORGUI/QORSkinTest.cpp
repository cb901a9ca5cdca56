/*
 * Checks the skin, which keeps prototype controls and hands out copies of them, and the built-in
 * skin, whose images paint themselves from a type and flags. The getter tests take two copies, or
 * a copy and its prototype, and compare pointers to see what is shared: images that painting
 * resizes must be separate, while fixed marks and corners may be common. Type numbers read through
 * ImageType tell which picture a part received. Further tests cover named button types, the click
 * sound, the painting calls of the images and tab switching. The skin in force is global state, so
 * tests that use it start and end by clearing it.
 */
#include "QORSkin.h"

#include "MSTabCtrl.h"
#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Calls = std::vector<std::string>;
using MSImage = QORMSSkin::MSImage;

// Puts a fresh skin in force for the test and drops it afterwards.
struct FreshSkin
{
    // Clearing the skin makes the next GetSkin supply a new built-in one, so nothing set by an
    // earlier test carries over. A test declares this object first, so it is destroyed last, after
    // the controls and skins held by the test's later variables.
    FreshSkin() { SetSkin(nullptr); }
    ~FreshSkin() { SetSkin(nullptr); }
};

uint8_t ImageType(Image* image)
{
    // The cast is unchecked: the image must come from the built-in skin and must not be null.
    return static_cast<MSImage*>(image)->GetType();
}

TEST(QORSkin, TheSkinInForceIsTheBuiltInOneUntilReplaced)
{
    FreshSkin fresh;
    QORSkin* const skin = GetSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(dynamic_cast<QORMSSkin*>(skin), nullptr);
    // A second call returns the same object, so settings made through one pointer are seen by
    // later callers.
    EXPECT_EQ(GetSkin(), skin);

    // A skinned control made before any skin block works and paints.
    const SmartPtr<QORTabCtrl> tabs(skin->GetTabCtrl());
    tabs->SetSize(120, 80);
    PaintRecorder g;
    // The control is marked invalid before it is painted directly, outside a window.
    tabs->MarkInvalid();
    tabs->Paint(g);

    SmartPtr<QORSkin> replaced(new QORSkin());
    SetSkin(replaced.get());
    EXPECT_EQ(GetSkin(), replaced.get());
}

TEST(QORSkin, GettersHandOutIndependentWorkingCopies)
{
    FreshSkin fresh;
    QORSkin* const skin = GetSkin();

    const SmartPtr<QORSimpleButton> close(skin->GetCloseButton());
    EXPECT_EQ(close->GetImage(QORSimpleButton::kNormal)->GetWidth(), 16);
    EXPECT_EQ(ImageType(close->GetImage(QORSimpleButton::kPressed)), 17);
    const SmartPtr<QORSimpleButton> other(skin->GetCloseButton());
    EXPECT_NE(close.get(), other.get());

    // Relies on the directions being consecutive values from left to down. The image type is 3
    // plus the direction, so direction 0 gives type 3 and direction 2 gives type 5.
    for (int d = kDirectionLeft; d <= kDirectionDown; ++d) {
        const SmartPtr<QORSimpleButton> arrow(skin->GetArrowButton(static_cast<Direction>(d)));
        EXPECT_NE(arrow.get(), skin->GetArrowPrototype(static_cast<Direction>(d)));
        EXPECT_EQ(ImageType(arrow->GetImage(QORSimpleButton::kNormal)), 3 + d);
        EXPECT_EQ(static_cast<MSImage*>(arrow->GetImage(QORSimpleButton::kDisabled))->GetFlags(),
                  MSImage::kDisabled);
        EXPECT_EQ(arrow->GetWidth(), 15);
    }

    const SmartPtr<QORScrollbar> horz(skin->GetScrollbar(false));
    EXPECT_FALSE(horz->IsVertical());
    // The arrow members keep their names in both orientations. In a horizontal bar the up arrow
    // shows type 3 and the down arrow type 4; in the vertical bar below, the up arrow shows type
    // 5.
    EXPECT_EQ(ImageType(static_cast<QORSimpleButton*>(horz->mUpArrow.get())
                            ->GetImage(QORSimpleButton::kNormal)),
              3);
    EXPECT_EQ(ImageType(static_cast<QORSimpleButton*>(horz->mDownArrow.get())
                            ->GetImage(QORSimpleButton::kNormal)),
              4);
    // The thickness of a bar follows its arrow button, which is 15 here.
    EXPECT_EQ(horz->GetHeight(), horz->mUpArrow->GetHeight());
    EXPECT_EQ(horz->GetHeight(), 15);
    ASSERT_NE(dynamic_cast<QORSimpleButton*>(horz->mThumb.get()), nullptr);
    const SmartPtr<QORScrollbar> vert(skin->GetScrollbar(true));
    EXPECT_EQ(vert->GetWidth(), 15);
    EXPECT_EQ(ImageType(static_cast<QORSimpleButton*>(vert->mUpArrow.get())
                            ->GetImage(QORSimpleButton::kNormal)),
              5);

    const SmartPtr<QORScrollContainer> box(skin->GetScrollContainer());
    EXPECT_NE(box.get(), skin->GetScrollContainerPrototype());
    EXPECT_EQ(box->GetFrame().mLeft, 2);
    EXPECT_EQ(ImageType(box->GetFrame().GetImage()), 2);
    EXPECT_NE(box->GetFrame().GetImage(),
              skin->GetScrollContainerPrototype()->GetFrame().GetImage());
    // The corner image is shared with the prototype, unlike the frame image compared just above.
    EXPECT_EQ(box->GetCornerImage(), skin->GetScrollContainerPrototype()->GetCornerImage());
    ASSERT_NE(box->mVertScrollbar, nullptr);
    ASSERT_NE(box->mHorzScrollbar, nullptr);
    EXPECT_TRUE(box->mVertScrollbar->IsVertical());

    const SmartPtr<QORTabCtrl> tabs(skin->GetTabCtrl());
    EXPECT_EQ(tabs->GetSkin(), skin);
    // The prototype itself holds no skin; the getter gives it to the copy it hands out.
    EXPECT_EQ(skin->GetTabCtrlPrototype()->GetSkin(), nullptr);
    EXPECT_EQ(ImageType(tabs->GetFrame().GetImage()), 15);
    ASSERT_NE(tabs->GetLeftArrow(), nullptr);
    EXPECT_NE(tabs->GetBack(), nullptr);

    const SmartPtr<QORFrameComponent> popup(skin->GetPopupBack());
    const SmartPtr<QORFrameComponent> popup2(skin->GetPopupBack());
    EXPECT_EQ(ImageType(popup->GetFrame().GetImage()), 10);
    EXPECT_NE(popup->GetFrame().GetImage(), popup2->GetFrame().GetImage());
    const SmartPtr<QORFrameComponent> dialog(skin->GetDialogBack());
    EXPECT_NE(dialog->GetFrame().GetImage(), nullptr);

    // A copy painted at its size leaves the prototype's image as it was.
    box->SetSize(90, 70);
    PaintRecorder g;
    box->Paint(g);
    // The frame image was stretched to the box's 90, while the prototype's image still has width
    // 0. Sharing it would make every later copy start from the last painted size.
    EXPECT_EQ(box->GetFrame().GetImage()->GetWidth(), 90);
    EXPECT_EQ(skin->GetScrollContainerPrototype()->GetFrame().GetImage()->GetWidth(), 0);
}

TEST(QORSkin, SimpleButtonTypesAreFoundWithoutRegardToCase)
{
    SmartPtr<QORSkin> skin(new QORSkin());
    SmartPtr<QORSimpleButton> type(new QORSimpleButton());
    // Two flags are set at once, and both must arrive on the target button below.
    type->SetButtonFlags(kButtonRepeatFire | kButtonEndDialog, true);
    PaintRecorder g;
    SmartPtr<NotedImage> image(new NotedImage(3, 3, g));
    type->SetImage(QORSimpleButton::kNormal, image.get());
    skin->AddSimpleButtonType(GUIString("OK"), type.get());

    SmartPtr<QORSimpleButton> b(new QORSimpleButton());
    EXPECT_TRUE(skin->CopySimpleButtonType(GUIString("ok"), b.get()));
    EXPECT_TRUE(b->HasButtonFlags(kButtonRepeatFire));
    EXPECT_TRUE(b->HasButtonFlags(kButtonEndDialog));
    // Only the button attributes: the images stay the button's own.
    EXPECT_EQ(b->GetImage(QORSimpleButton::kNormal), nullptr);

    SmartPtr<QORSimpleButton> c(new QORSimpleButton());
    // An unknown name returns false and leaves the button's flags as they were.
    EXPECT_FALSE(skin->CopySimpleButtonType(GUIString("Cancel"), c.get()));
    EXPECT_FALSE(c->HasButtonFlags(kButtonRepeatFire));
}

TEST(QORSkin, TheClickSoundReachesTheCloseAndDropDownButtonsOnly)
{
    FreshSkin fresh;
    QORSkin* const skin = GetSkin();
    SmartPtr<Sound> click(new Sound(SoundDescriptor()));
    // The sound is set before the copies are taken, since they are what the test inspects. The
    // arrow button is the counterexample: its copy must have no click sound.
    skin->SetButtonClickSound(click.get());
    const SmartPtr<QORSimpleButton> close(skin->GetCloseButton());
    const SmartPtr<QORSimpleButton> drop(skin->GetComboButton());
    const SmartPtr<QORSimpleButton> arrow(skin->GetArrowButton(kDirectionUp));
    EXPECT_EQ(close->GetClickSound(), click.get());
    EXPECT_EQ(drop->GetClickSound(), click.get());
    EXPECT_EQ(arrow->GetClickSound(), nullptr);
}

TEST(QORMSSkin, ImagesPaintTheirPartByTypeAndFlags)
{
    const struct
    {
        const char* name;
        // The low byte is the type and the bits above it are flags. 0x307 is type 7 with 0x100 for
        // pressed and 0x200 for default; 0x808 is type 8 with 0x800 for checked.
        uint16_t value;
        int w, h;
        // The calls are compared in order, since later ones draw over earlier ones. Fills and
        // rectangles list position and size, lines their two end points, so on a 10 x 8 image the
        // last column is x = 9 and the last row y = 7.
        Calls expected;
    } cases[] = {
        {"default push button",
         0x207,
         10,
         8,
         {"F fill 0,0,10,8", "D rect 0,0,10,8", "H rect 1,1,8,6", "D line 8,1,8,6",
          "D line 1,6,8,6", "S line 2,5,7,5", "S line 7,5,7,2"}},
        {"pressed default push button",
         0x307,
         10,
         8,
         {"F fill 0,0,10,8", "D rect 0,0,10,8", "S rect 1,1,8,6"}},
        {"push button",
         0x007,
         10,
         8,
         {"F fill 0,0,10,8", "H rect 0,0,10,8", "D line 9,0,9,7", "D line 0,7,9,7",
          "S line 1,6,8,6", "S line 8,6,8,1"}},
        {"scroll track", 0x00B, 10, 8, {"s fill 0,0,10,8"}},
        {"corner", 0x00C, 10, 8, {"F fill 0,0,10,8"}},
        {"outline", 0x010, 10, 8, {"D rect 0,0,10,8"}},
        {"sunken field frame",
         0x102,
         10,
         8,
         {"D rect 0,0,10,8", "H line 9,0,9,7", "H line 0,7,9,7", "S line 1,1,8,1", "S line 1,1,1,6",
          "F line 8,1,8,6", "F line 1,6,8,6"}},
        {"tab ignores its flags",
         0x90E,
         10,
         8,
         {"F fill 0,2,10,6", "F line 2,1,9,1", "F line 1,2,9,2", "H line 0,2,0,7", "H pixel 1,1",
          "H line 2,0,8,0", "S line 8,2,8,7", "D pixel 8,1", "D line 9,2,9,7"}},
        {"checked check box", 0x808, 13, 13, {}},
        {"type past the table", 0x012, 10, 8, {}},
        {"type 255", 0x1FF, 10, 8, {}},
    };
    // Types 18 and 255 have no painter and must draw nothing, whatever their flags.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<MSImage> image(new MSImage(c.w, c.h, c.value));
        PaintRecorder g;
        image->Paint(g);
        // The empty list in this row is not what is expected. The calls are compared with those of
        // the shared check painter instead, and the loop moves on before the general comparison.
        if (c.value == 0x808) {
            // The check box painter's own sequence, with its mark.
            PaintRecorder direct;
            MSGraphicsUtil::DrawCheck(direct, 0, 0, 13, 13, false, true);
            EXPECT_EQ(g.mCalls, direct.mCalls);
            continue;
        }
        EXPECT_EQ(g.mCalls, c.expected);
    }
    // The tab looks the same checked or not.
    PaintRecorder plain, checked;
    // The two values differ only in 0x800, the checked flag.
    SmartPtr<MSImage>(new MSImage(30, 20, 0x00E))->Paint(plain);
    SmartPtr<MSImage>(new MSImage(30, 20, 0x80E))->Paint(checked);
    EXPECT_EQ(plain.mCalls, checked.mCalls);
}

TEST(QORMSSkin, ADuplicatedImageKeepsTypeAndFlagsAndResizesAlone)
{
    SmartPtr<MSImage> image(new MSImage(15, 15, 0x406));
    const SmartPtr<Image> copy = image->Duplicate();
    // The duplicate must be the same derived class, or its type and flags would be lost along with
    // its way of painting.
    MSImage* const ms = dynamic_cast<MSImage*>(copy.get());
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->GetType(), 6);
    EXPECT_EQ(ms->GetFlags(), MSImage::kDisabled);
    // Only the copy grows to 40; the source keeps its 15.
    copy->SetSize(40, 30);
    EXPECT_EQ(image->GetWidth(), 15);
    EXPECT_EQ(copy->GetWidth(), 40);
}

TEST(QORSkin, ButtonGettersHandOutIndependentCopiesOfTheMSPrototypes)
{
    FreshSkin fresh;
    QORSkin* const skin = GetSkin();
    const struct
    {
        const char* name;
        // A pointer to the getter lets one loop body cover all four kinds; it is called twice on
        // the same skin to get two copies.
        QORButton* (QORSkin::*get)();
        uint8_t type;
        bool checkedStates;
        bool scaled;
        bool radio;
    } cases[] = {
        {"push", &QORSkin::GetPushButton, 7, false, true, false},
        {"check box", &QORSkin::GetCheckbox, 8, true, false, false},
        {"radio", &QORSkin::GetRadioButton, 9, true, false, true},
        {"tab", &QORSkin::GetTabButton, 14, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<QORButton> a((skin->*c.get)());
        const SmartPtr<QORButton> b((skin->*c.get)());
        ASSERT_NE(a.get(), b.get());
        const QORButton::ButtonState* normal = a->GetState(QORButton::kNormal, false);
        ASSERT_NE(normal->mImage.get(), nullptr);
        EXPECT_EQ(ImageType(normal->mImage.get()), c.type);
        EXPECT_EQ(a->GetScaleImage(), c.scaled);
        EXPECT_EQ(a->HasButtonFlags(kButtonRadio), c.radio);
        // Only kinds that can be checked have an image for the checked normal state, and that
        // image must carry the checked flag. The others are not asked, because the image pointer
        // is used without a test.
        if (c.checkedStates) {
            EXPECT_EQ(static_cast<MSImage*>(a->GetState(QORButton::kNormal, true)->mImage.get())
                              ->GetFlags() &
                          MSImage::kChecked,
                      MSImage::kChecked);
        }
        // Stretched images are each copy's own; fixed-size marks are shared.
        if (c.scaled)
            EXPECT_NE(normal->mImage.get(), b->GetState(QORButton::kNormal, false)->mImage.get());
        else
            EXPECT_EQ(normal->mImage.get(), b->GetState(QORButton::kNormal, false)->mImage.get());
        // A copy takes its own text and paints at its size.
        a->SetText("OK", false);
        // The text set on the first copy must not show up on the second.
        EXPECT_NE(b->GetText(), a->GetText());
        a->SetSize(60, 22);
        PaintRecorder g;
        a->Paint(g);
        EXPECT_FALSE(g.mCalls.empty());
    }
    const SmartPtr<QORButton> push(skin->GetPushButton());
    // The push button alone is checked for taking part as a default button, with its own image for
    // that state, again of type 7.
    EXPECT_TRUE(push->HasButtonFlags(kButtonWantDefault));
    EXPECT_FALSE(push->HasButtonFlags(kButtonInvalidateOnMouseOver));
    EXPECT_EQ(ImageType(push->GetState(QORButton::kDefault, false)->mImage.get()), 7);
    const SmartPtr<QORHeaderButton> header(skin->GetHeaderButton());
    EXPECT_EQ(ImageType(header->GetState(QORButton::kPressed, false)->mImage.get()), 13);
    // A heading must not take the keyboard focus when it is clicked.
    EXPECT_FALSE(header->HasComponentFlags(kComponentWantFocus));
}

TEST(QORSkin, ButtonTypesAreFoundWithoutRegardToCaseAndTakeTheClickSound)
{
    SmartPtr<QORSkin> skin(new QORSkin());
    SmartPtr<QORButton> type(new QORButton());
    // Four different values, so a padding copied to the wrong side would be noticed.
    type->SetTextPadding(1, 2, 3, 4);
    type->SetButtonFlags(kButtonEndDialog, true);
    skin->AddButtonType(GUIString("OK"), type.get());
    SmartPtr<QORButton> b(new QORButton());
    EXPECT_TRUE(skin->CopyButtonType(GUIString("ok"), b.get()));
    EXPECT_EQ(b->mTextPadLeft, 1);
    EXPECT_EQ(b->mTextPadBottom, 4);
    EXPECT_TRUE(b->HasButtonFlags(kButtonEndDialog));
    SmartPtr<QORButton> c(new QORButton());
    EXPECT_FALSE(skin->CopyButtonType(GUIString("Cancel"), c.get()));
    // The failed lookup leaves the left padding at 8, the value a new button has, rather than the
    // 1 of the registered type.
    EXPECT_EQ(c->mTextPadLeft, 8);

    SmartPtr<Sound> click(new Sound(SoundDescriptor()));
    SmartPtr<QORButton> radio(new QORButton());
    // The skin marks the button it is given as a radio button itself. It also keeps that same
    // object, as the click sound reaching it further down shows.
    skin->SetRadioButton(radio.get());
    EXPECT_TRUE(radio->HasButtonFlags(kButtonRadio));
    SmartPtr<QORSimpleButton> simple(new QORSimpleButton());
    skin->AddSimpleButtonType(GUIString("Arrow"), simple.get());
    // Here the sound is set after the buttons are registered, and must still reach them. Named
    // button types and the radio button receive it; named simple button types do not.
    skin->SetButtonClickSound(click.get());
    EXPECT_EQ(type->GetClickSound(), click.get());
    EXPECT_EQ(radio->GetClickSound(), click.get());
    EXPECT_EQ(simple->GetClickSound(), nullptr);
}

TEST(QORSkin, StandardTabsOfBothLooksSwitchAndStayCheckedWhenPressedAgain)
{
    FreshSkin fresh;
    const SmartPtr<QORTabCtrl> skinned(GetSkin()->GetTabCtrl());
    // Null instead of a skin: the control must still be able to build its standard tabs.
    const SmartPtr<QORTabCtrl> bare(new QORTabCtrl(nullptr));
    const SmartPtr<MSTabCtrl> plain(new MSTabCtrl());
    for (TabCtrl* const tabs :
         {static_cast<TabCtrl*>(skinned.get()), static_cast<TabCtrl*>(bare.get()),
          static_cast<TabCtrl*>(plain.get())}) {
        SmartPtr<Container> one(new Container());
        SmartPtr<Container> two(new Container());
        // AddStandardTab is called on the derived classes, so the shared loop has to find out
        // which of the two kinds it holds. Everything after this works through the common base.
        if (auto* const q = dynamic_cast<QORTabCtrl*>(tabs)) {
            q->AddStandardTab("One", one.get());
            q->AddStandardTab("Two", two.get());
        } else {
            static_cast<MSTabCtrl*>(tabs)->AddStandardTab("One", one.get());
            static_cast<MSTabCtrl*>(tabs)->AddStandardTab("Two", two.get());
        }
        tabs->SetSize(200, 120);
        // The tabs are added first, so that index 0 exists when it is made current.
        tabs->SetCurTab(0, false);
        Button* const first = tabs->GetTabBar()->GetTab(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetText(), GUIString("One"));
        EXPECT_TRUE(first->IsChecked());
        // Pressing the current tab again keeps it the current, checked tab.
        first->Fn2F3440();
        // Choosing the tab that is already current must not uncheck it, even right after the press
        // above.
        tabs->GetTabBar()->SetCurTab(0, false);
        EXPECT_TRUE(first->IsChecked());
        // Switching by name moves the check mark: the first tab loses it and the second gains it,
        // so one tab stays checked.
        tabs->SetCurTabByName("Two", false);
        EXPECT_FALSE(first->IsChecked());
        EXPECT_TRUE(tabs->GetTabBar()->GetTab(1)->IsChecked());
    }
}

TEST(QORSkin, CompositeGettersHandOutSkinnedCopiesWithTheirParts)
{
    FreshSkin fresh;
    QORSkin* const skin = GetSkin();

    const SmartPtr<QORInputBox> input(skin->GetInputBox());
    const SmartPtr<QORInputBox> input2(skin->GetInputBox());
    EXPECT_EQ(ImageType(input->GetFrame().GetImage()), 2);
    EXPECT_EQ(input->GetFrame().mLeft, 2);
    // Both boxes resize their frame image when painted, so they must not hold the same one.
    EXPECT_NE(input->GetFrame().GetImage(), input2->GetFrame().GetImage());

    const SmartPtr<QORComboBox> combo(skin->GetComboBox());
    ASSERT_NE(combo->mButton.get(), nullptr);
    // Holding the mouse on the drop-down button must not fire it again and again, which would
    // reopen and close the list.
    EXPECT_FALSE(combo->mButton->HasButtonFlags(kButtonRepeatFire));
    EXPECT_EQ(ImageType(static_cast<QORSimpleButton*>(combo->mButton.get())
                            ->GetImage(QORSimpleButton::kNormal)),
              6);
    auto* const drop = dynamic_cast<QORScrollContainer*>(combo->mListBox.get());
    ASSERT_NE(drop, nullptr);
    // The drop-down container scrolls the combo box's own list area, so items added to that list
    // appear in the container.
    EXPECT_EQ(drop->GetScrollArea(), combo->mListArea.get());
    EXPECT_EQ(ImageType(drop->GetFrame().GetImage()), 16);
    // The list's outline has type 16 and border width 0, so it takes no room from the list area.
    // The combo box itself keeps the sunken frame of type 2.
    EXPECT_EQ(drop->GetFrame().mLeft, 0);
    // The drop-down never offers a horizontal bar, and shows the vertical one only under a
    // condition.
    EXPECT_EQ(drop->mHorzCondition, kScrollbarDisable);
    EXPECT_EQ(drop->mVertCondition, kScrollbarConditional);
    EXPECT_EQ(ImageType(combo->GetFrame().GetImage()), 2);
    combo->SetSize(120, 22);
    // The button sits inside the frame: 120 - 2 - 16 = 102 across, and 22 - 2 - 2 = 18 high.
    EXPECT_EQ(Where(combo->mButton.get()), "102,2 16x18");

    const SmartPtr<QORListCtrl> list(skin->GetListCtrl());
    ASSERT_NE(list->GetListArea(), nullptr);
    ASSERT_NE(list->GetHeader(), nullptr);
    // Area and header point at each other. Both links are checked, since columns are set through
    // the list but concern the two of them.
    EXPECT_EQ(list->GetListArea()->mHeader, list->GetHeader());
    EXPECT_EQ(list->GetHeader()->mListArea, list->GetListArea());
    EXPECT_EQ(ImageType(list->GetFrame().GetImage()), 2);
    EXPECT_EQ(list->GetCornerImage(), skin->GetScrollContainerPrototype()->GetCornerImage());
    ASSERT_NE(list->mVertScrollbar, nullptr);
    // Setting the first column gives the header band its height and creates a heading from the
    // skin's header button.
    list->SetStandarColumnHeader(0, "Name", 90);
    EXPECT_GT(list->GetHeaderHeight(), 0);
    auto* const heading =
        dynamic_cast<QORHeaderButton*>(list->GetHeader()->mColumns.at(0).mComponent);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->GetText(), GUIString("Name"));
    const SmartPtr<QORListCtrl> list2(skin->GetListCtrl());
    // Two lists from one skin must not share an area, or rows added to one would appear in the
    // other.
    EXPECT_NE(list2->GetListArea(), list->GetListArea());
    list->SetSize(200, 100);
    PaintRecorder g;
    // Nothing is compared after this; the paint only has to run through with header, area and bars
    // in place.
    list->Paint(g);
}

} // namespace
} // namespace QORAPI
