/*
 * Checks where a tab control places its frame and back, and which settings survive Duplicate. The
 * first test has a back and loses it on turning transparent; the second turns transparent before
 * the frame is set, so both orders are covered. Positions are compared as text, x,y and then width
 * x height.
 */
#include "QORTabCtrl.h"

#include "MSFrame.h"
#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

bool IsChildOf(const Container* parent, const Component* c)
{
    return c != nullptr && c->GetParent() == parent;
}

TEST(QORTabCtrl, TheFrameCoversThePageAreaAndTheBackSitsInsideItsWidths)
{
    PaintRecorder g;
    SmartPtr<NotedImage> image(new NotedImage(4, 4, g));
    SmartPtr<QORTabCtrl> tabs(new QORTabCtrl());
    SmartPtr<Button> tab(new Button());
    tab->SetSize(50, 20);
    tabs->AddTab(tab.get(), nullptr);
    tabs->SetFrame(QORFrame(image.get(), 3, 4, 5, 6));
    tabs->SetSize(200, 100);
    ASSERT_NE(tabs->GetFrameComponent(), nullptr);
    // The shown image is the control's own copy.
    EXPECT_NE(tabs->GetFrameComponent()->GetImage(), image.get());
    EXPECT_EQ(tabs->GetFrameComponent()->GetImage(), tabs->GetFrame().GetImage());
    // The frame starts one pixel above the bottom of the 20-high tab, 20 - 1 = 19, and takes the
    // remaining height, 100 - 19 = 81.
    EXPECT_EQ(Where(tabs->GetFrameComponent()), "0,19 200x81");
    ASSERT_NE(dynamic_cast<MSDlgBack*>(tabs->GetBack()), nullptr);
    // The widths run left, top, right, bottom: x is 3, y 19 + 4 = 23, width 200 - 3 - 5 = 192,
    // height 81 - 4 - 6 = 71.
    EXPECT_EQ(Where(tabs->GetBack()), "3,23 192x71");

    tabs->SetTransparent(true);
    EXPECT_EQ(tabs->GetBack(), nullptr);
    EXPECT_TRUE(IsChildOf(tabs.get(), tabs->GetFrameComponent()));
}

TEST(QORTabCtrl, ATransparentControlGetsNoBackAndDuplicatesKeepTheirSettings)
{
    PaintRecorder g;
    SmartPtr<NotedImage> image(new NotedImage(4, 4, g));
    SmartPtr<QORTabCtrl> clear(new QORTabCtrl());
    clear->SetTransparent(true);
    clear->SetFrame(QORFrame(image.get(), 2));
    EXPECT_EQ(clear->GetBack(), nullptr);

    SmartPtr<QORTabCtrl> prototype(new QORTabCtrl());
    prototype->SetTabVertOffset(1);
    prototype->SetTabOverlap(9);
    prototype->SetFrame(QORFrame(image.get(), 2));
    const SmartPtr<QORTabCtrl> copy(prototype->Duplicate());
    EXPECT_EQ(copy->GetTabBar()->GetTabOverlap(), 9);
    EXPECT_FALSE(copy->IsTransparent());
    ASSERT_NE(copy->GetBack(), nullptr);
    // A duplicate has its own frame image, not the prototype's.
    EXPECT_NE(copy->GetFrame().GetImage(), prototype->GetFrame().GetImage());
    EXPECT_EQ(copy->GetFrame().mLeft, 2);

    const SmartPtr<QORTabCtrl> clearCopy(clear->Duplicate());
    EXPECT_TRUE(clearCopy->IsTransparent());
    EXPECT_EQ(clearCopy->GetBack(), nullptr);
}

} // namespace
} // namespace QORAPI
