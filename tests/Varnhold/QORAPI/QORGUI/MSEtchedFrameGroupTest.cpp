#include "MSEtchedFrameGroup.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "PaintRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

using Calls = std::vector<std::string>;

TEST(MSEtchedFrameGroup, WantsTwentySquareAloneAndWrapsItsContainedComponent)
{
    const SmartPtr<MSEtchedFrameGroup> alone(new MSEtchedFrameGroup());
    int w = 0, h = 0;
    alone->GetDesiredSize(w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 20);

    ControlScene scene;
    const SmartPtr<FixedFont> font(new FixedFont());
    const SmartPtr<MSEtchedFrameGroup> group(new MSEtchedFrameGroup());
    group->GetTitleLabel()->SetFont(font.get());
    group->SetLabelText("Team");
    // "Team" is 28 wide and 13 high; the label is 10 wider.
    EXPECT_EQ(group->GetTitleLabel()->GetWidth(), 38);
    const SmartPtr<Component> inside(new Component());
    inside->SetSize(100, 50);
    group->AddContainedComponent(inside.get());
    group->GetDesiredSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 50 + 13 + 20);
    scene.mWindow->AddComponent(group.get());
    group->SetPosSize(0, 0, 150, 90);
    scene.Deliver();
    EXPECT_EQ(Where(group->GetTitleLabel()), "5,0 38x13");
    // 10 in from the sides, 10 below the label, 10 above the bottom.
    EXPECT_EQ(Where(inside.get()), "10,23 130x57");

    PaintRecorder g;
    group->Paint(g);
    // The frame is moved down by half the label's height (6) and ends on the group's last row; its
    // top is broken behind the title.
    const Calls lines(g.mCalls.end() - 10, g.mCalls.end());
    EXPECT_EQ(lines,
              (Calls{"H line 0,7,5,7", "H line 43,7,149,7", "H line 149,6,149,89",
                     "H line 0,89,149,89", "H line 1,7,1,89", "S line 0,6,5,6", "S line 43,6,148,6",
                     "S line 148,6,148,88", "S line 0,88,148,88", "S line 0,6,0,88"}));
}

// A layout gives the contained component after the group joined its parent: it is placed then.
TEST(MSEtchedFrameGroup, PlacesAComponentGivenAfterItJoinedItsParent)
{
    ControlScene scene;
    const SmartPtr<FixedFont> font(new FixedFont());
    const SmartPtr<MSEtchedFrameGroup> group(new MSEtchedFrameGroup());
    group->GetTitleLabel()->SetFont(font.get());
    group->SetLabelText("Team");
    scene.mWindow->AddComponent(group.get());
    const SmartPtr<Component> inside(new Component());
    inside->SetSize(100, 50);
    group->AddContainedComponent(inside.get());
    EXPECT_EQ(inside->GetParent(), group.get());
    group->SetPosSize(0, 0, 150, 90);
    scene.Deliver();
    EXPECT_EQ(Where(inside.get()), "10,23 130x57");
    EXPECT_EQ(group->GetChildCount(), 2U) << "the title and the component, once each";
}

} // namespace
} // namespace QORAPI
