#include "MSTabCtrl.h"

#include "PaintRecorder.h"
#include "MSArrowButton.h"
#include "MSFrame.h"

#include <gtest/gtest.h>

#include <string>

namespace QORAPI {
namespace {

TEST(MSTabCtrl, PagesSitOnABevelledPanelOverThePageArea)
{
    SmartPtr<MSTabCtrl> tabs(new MSTabCtrl());
    ASSERT_NE(dynamic_cast<MSDlgBack*>(tabs->GetBack()), nullptr);
    ASSERT_NE(dynamic_cast<MS3DFrame*>(tabs->GetPageFrame()), nullptr);
    auto* const left = dynamic_cast<MSArrowButton*>(tabs->GetLeftArrow());
    auto* const right = dynamic_cast<MSArrowButton*>(tabs->GetRightArrow());
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->GetDirection(), kDirectionLeft);
    EXPECT_EQ(right->GetDirection(), kDirectionRight);
    EXPECT_EQ(Where(left), "0,0 15x15");

    SmartPtr<Button> tab(new Button());
    tab->SetSize(60, 22);
    SmartPtr<Container> page(new Container());
    tabs->AddTab(tab.get(), page.get());
    tabs->SetSize(300, 200);
    EXPECT_EQ(Where(tabs->GetContainerLayout()), "0,21 300x179");
    EXPECT_EQ(Where(tabs->GetBack()), "0,21 300x179");
    EXPECT_EQ(Where(tabs->GetPageFrame()), "0,21 300x179");
    tabs->SetSize(250, 120);
    EXPECT_EQ(Where(tabs->GetPageFrame()), "0,21 250x99");

    // The back lies below the frame, and the page above both.
    const ComponentList& children = tabs->GetChildren();
    int back = -1, frame = -1, shown = -1, i = 0;
    for (const SmartPtr<Component>& c : children) {
        if (c.get() == tabs->GetBack())
            back = i;
        if (c.get() == tabs->GetPageFrame())
            frame = i;
        if (c.get() == page.get())
            shown = i;
        ++i;
    }
    EXPECT_LT(back, frame);
    EXPECT_LT(frame, shown);
}

} // namespace
} // namespace QORAPI
