#include "QORSkin.h"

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
    FreshSkin() { SetSkin(nullptr); }
    ~FreshSkin() { SetSkin(nullptr); }
};

uint8_t ImageType(Image* image)
{
    return static_cast<MSImage*>(image)->GetType();
}

TEST(QORSkin, TheSkinInForceIsTheBuiltInOneUntilReplaced)
{
    FreshSkin fresh;
    QORSkin* const skin = GetSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(dynamic_cast<QORMSSkin*>(skin), nullptr);
    EXPECT_EQ(GetSkin(), skin);

    // A skinned control made before any skin block works and paints.
    const SmartPtr<QORTabCtrl> tabs(skin->GetTabCtrl());
    tabs->SetSize(120, 80);
    PaintRecorder g;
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
    EXPECT_EQ(ImageType(static_cast<QORSimpleButton*>(horz->mUpArrow.get())
                            ->GetImage(QORSimpleButton::kNormal)),
              3);
    EXPECT_EQ(ImageType(static_cast<QORSimpleButton*>(horz->mDownArrow.get())
                            ->GetImage(QORSimpleButton::kNormal)),
              4);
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
    EXPECT_EQ(box->GetCornerImage(), skin->GetScrollContainerPrototype()->GetCornerImage());
    ASSERT_NE(box->mVertScrollbar, nullptr);
    ASSERT_NE(box->mHorzScrollbar, nullptr);
    EXPECT_TRUE(box->mVertScrollbar->IsVertical());

    const SmartPtr<QORTabCtrl> tabs(skin->GetTabCtrl());
    EXPECT_EQ(tabs->GetSkin(), skin);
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
    EXPECT_EQ(box->GetFrame().GetImage()->GetWidth(), 90);
    EXPECT_EQ(skin->GetScrollContainerPrototype()->GetFrame().GetImage()->GetWidth(), 0);
}

TEST(QORSkin, SimpleButtonTypesAreFoundWithoutRegardToCase)
{
    SmartPtr<QORSkin> skin(new QORSkin());
    SmartPtr<QORSimpleButton> type(new QORSimpleButton());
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
    EXPECT_FALSE(skin->CopySimpleButtonType(GUIString("Cancel"), c.get()));
    EXPECT_FALSE(c->HasButtonFlags(kButtonRepeatFire));
}

TEST(QORSkin, TheClickSoundReachesTheCloseAndDropDownButtonsOnly)
{
    FreshSkin fresh;
    QORSkin* const skin = GetSkin();
    SmartPtr<Sound> click(new Sound(SoundDescriptor()));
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
        uint16_t value;
        int w, h;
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<MSImage> image(new MSImage(c.w, c.h, c.value));
        PaintRecorder g;
        image->Paint(g);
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
    SmartPtr<MSImage>(new MSImage(30, 20, 0x00E))->Paint(plain);
    SmartPtr<MSImage>(new MSImage(30, 20, 0x80E))->Paint(checked);
    EXPECT_EQ(plain.mCalls, checked.mCalls);
}

TEST(QORMSSkin, ADuplicatedImageKeepsTypeAndFlagsAndResizesAlone)
{
    SmartPtr<MSImage> image(new MSImage(15, 15, 0x406));
    const SmartPtr<Image> copy = image->Duplicate();
    MSImage* const ms = dynamic_cast<MSImage*>(copy.get());
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->GetType(), 6);
    EXPECT_EQ(ms->GetFlags(), MSImage::kDisabled);
    copy->SetSize(40, 30);
    EXPECT_EQ(image->GetWidth(), 15);
    EXPECT_EQ(copy->GetWidth(), 40);
}

} // namespace
} // namespace QORAPI
