// Entity groups: enabling and disabling controls and hot keys together, on and below the top
// form, removal, and the group index of a control checked against the form's groups.
#include "UIEntityGroup.h"

#include <gtest/gtest.h>

#include "UIHotKey.h"
#include "UIManager.h"
#include "UITestControls.h"

namespace {

const GERectangle kPlace = GERectangle::FromEdges(0.0f, 0.0f, 9.0f, 9.0f);

class UIEntityGroupTest : public testing::Test
{
protected:
    UIEntityGroupTest()
    {
        mForm.SetControlCount(3);
        mForm.SetEntityGroupCount(2);
        mManager.Push(&mForm);
        // Opening queues the whole form; the tests watch the areas queued after it.
        mForm.ClearDirtyRectangles();
        mForm.AddControl(&mFirst, 1);
        mForm.AddControl(&mSecond, 1);
        mGroup = mForm.GetEntityGroup(1);
        mGroup->AddEntity(&mHotKey);
    }

    UIManager mManager;
    UIForm mForm{5};
    UITestControl mFirst{1, kPlace, &mForm, 0};
    UITestControl mSecond{2, kPlace, &mForm, 2};
    UIHotKey mHotKey;
    UIEntityGroup* mGroup = nullptr;
};

TEST_F(UIEntityGroupTest, DisablingHidesTheControlsOfTheTopFormAndTheHotKeys)
{
    EXPECT_TRUE(mGroup->GetDisabled());
    // The focus moves on to a control of another, enabled group.
    UITestControl elsewhere(3, kPlace, &mForm, 1);
    mForm.AddControl(&elsewhere, 0);
    mForm.GetEntityGroup(0)->Enable();
    mForm.SetTabbingOn(true);
    mForm.SetTabIndex(2);
    mFirst.CopyData();
    mGroup->Disable();
    EXPECT_FALSE(mHotKey.GetEnabled());
    EXPECT_EQ(mFirst.mCalls, (std::vector<std::string>{"hide"}));
    EXPECT_EQ(mSecond.mCalls, (std::vector<std::string>{"hide"}));
    EXPECT_TRUE(mFirst.GetDirty());
    // Both controls share one place, queued once.
    EXPECT_EQ(mForm.GetDirtyRectangles(), (std::vector<GERectangle>{kPlace}));
    EXPECT_EQ(mForm.GetTabIndex(), 1u);
    mFirst.CopyData();
    mGroup->Enable();
    EXPECT_FALSE(mGroup->GetDisabled());
    EXPECT_TRUE(mHotKey.GetEnabled());
    EXPECT_TRUE(mFirst.GetDirty());
}

TEST_F(UIEntityGroupTest, DisablingBelowTheTopFormHidesNothingOnTheScreen)
{
    UIForm top(6);
    mManager.Push(&top);
    mGroup->Disable();
    EXPECT_TRUE(mFirst.mCalls.empty());
    EXPECT_TRUE(mForm.GetDirtyRectangles().empty());
    EXPECT_TRUE(mForm.GetEntityGroupById(1)->GetDisabled());
}

TEST_F(UIEntityGroupTest, RemovingAnEntityThatIsNotThereChangesNothing)
{
    UITestControl stranger(3, kPlace, &mForm, 1);
    EXPECT_EQ(mGroup->RemoveEntity(&stranger), keseNotFound);
    EXPECT_EQ(mGroup->GetEntities().size(), 3u);
    EXPECT_EQ(mGroup->RemoveEntity(&mFirst), keseOK);
    EXPECT_EQ(mGroup->GetEntities().size(), 2u);
    // The form now finds no group for the control and answers its first group.
    EXPECT_EQ(mForm.GetEntityGroupById(1), mForm.GetEntityGroup(0));
}

TEST_F(UIEntityGroupTest, AGroupIndexPastTheFormsGroupsIsRefused)
{
    UITestControl late(4, kPlace, &mForm, 1);
    EXPECT_EQ(mForm.AddControl(&late, 2), keseOutOfRange);
    EXPECT_EQ(mForm.GetControl(1), nullptr);
    EXPECT_EQ(mForm.AddControl(&late, 0), keseOK);
    EXPECT_EQ(mForm.GetControl(1), &late);
    UITestControl outside(5, kPlace, &mForm, 3);
    EXPECT_EQ(mForm.AddControl(&outside, 0), keseOutOfRange);
}

} // namespace
