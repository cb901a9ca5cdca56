/*
 * Adds two screens to a container and checks that both start hidden, that a shown screen hides the
 * previous one, and that a resize reaches hidden screens too.
 */
#include "ScreenContainer.h"

#include "ControlScene.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// A screen container that counts its repaint requests.
class CountingScreens : public ScreenContainer
{
public:
    // Counts first and then forwards, so the container still repaints as usual.
    void Invalidate() override
    {
        ++mRepaints;
        ScreenContainer::Invalidate();
    }
    int mRepaints = 0;
};

TEST(ScreenContainer, ShowsOneScreenAtATimeAtItsOwnSize)
{
    ControlScene scene;
    const SmartPtr<CountingScreens> screens(new CountingScreens());
    scene.mWindow->AddComponent(screens.get());
    screens->SetPosSize(0, 0, 300, 200);
    const SmartPtr<Component> login(new Component());
    const SmartPtr<Component> lan(new Component());
    screens->AddScreen(login.get());
    screens->AddScreen(lan.get());
    EXPECT_FALSE(login->IsVisible());
    EXPECT_FALSE(lan->IsVisible());
    screens->SetSize(320, 240);
    // This screen is still hidden here, so it already has the right size when it is shown later.
    EXPECT_EQ(lan->GetRect(), QORRectangle(0, 0, 320, 240));
    screens->ShowScreen(login.get(), false);
    EXPECT_TRUE(login->IsVisible());
    // Taken after the first show, so any further request must come from showing the same screen
    // again.
    const int repaints = screens->mRepaints;
    screens->ShowScreen(login.get(), false);
    EXPECT_EQ(screens->mRepaints, repaints) << "the shown screen again does nothing";
    screens->ShowScreen(lan.get(), false);
    EXPECT_FALSE(login->IsVisible());
    EXPECT_TRUE(lan->IsVisible());
    EXPECT_EQ(screens->GetCurScreen(), lan.get());
}

} // namespace
} // namespace QORAPI
