// The headless screens' bare main game form, which is no form of the stack, follows the stack as
// the forms table's form does in a window: a form pushed over the game deactivates it in the
// next pass (back to normal play, the cursor kind held), and the empty stack activates it again,
// once each.
#include "VHHeadlessScreens.h"

#include <gtest/gtest.h>

#include "UIForm.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

class VHHeadlessScreensTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        mMenu = new UIForm(28);
        mManager->AddForm(mMenu);
    }
    void TearDown() override
    {
        gUIManager = nullptr;
        delete mManager;
        VHUserInterfaceTest::TearDown();
    }

    VHUIManager* mManager = nullptr;
    UIForm* mMenu = nullptr;
};

TEST_F(VHHeadlessScreensTest, TheBareMainGameFormIsDeactivatedUnderAPushedFormAndActivatedAfter)
{
    VHHeadlessScreens screens;
    screens.ShowMainScreen(false);
    VHUIFMainGame* const game = screens.GetMainGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->GetIsOpen());
    EXPECT_EQ(mManager->GetTopForm(), nullptr);
    ASSERT_TRUE(game->SetUIState(11));
    // Nothing covers the game: a pass leaves it as it is.
    screens.Pass();
    EXPECT_EQ(game->GetUIState(), 11);
    EXPECT_FALSE(game->GetCursorKindHeld());

    mManager->Push(mMenu);
    screens.Pass();
    EXPECT_EQ(game->GetUIState(), 0);
    EXPECT_TRUE(game->GetCursorKindHeld());
    // Covered still: not deactivated again.
    ASSERT_TRUE(game->SetUIState(11));
    screens.Pass();
    EXPECT_EQ(game->GetUIState(), 11);

    mManager->Pop();
    screens.Pass();
    EXPECT_FALSE(game->GetCursorKindHeld());
    EXPECT_EQ(game->GetUIState(), 11);
    // A second pass over the empty stack changes nothing; a second cover deactivates again.
    screens.Pass();
    EXPECT_FALSE(game->GetCursorKindHeld());
    mManager->Push(mMenu);
    screens.Pass();
    EXPECT_TRUE(game->GetCursorKindHeld());
    mManager->Pop();
    screens.Pass();
    EXPECT_FALSE(game->GetCursorKindHeld());
    game->Close();
    EXPECT_FALSE(gGameScreenActive.load());
}

} // namespace
