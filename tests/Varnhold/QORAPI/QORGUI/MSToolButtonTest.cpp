#include "MSToolButton.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// A tool button at (10, 10) in the scene's window; its corner and edge pixels read back from the
// composed frame.
struct ToolScene : ControlScene
{
    ToolScene()
    {
        mFont = new FixedFont();
        mGui.mManager->SetNamedFont("MSButton", mFont.get());
        mButton = new MSToolButton(GUIString("Cut"));
        mButton->SetFont(mFont.get());
        mButton->SetPosSize(10, 10, 40, 20);
        mWindow->AddComponent(mButton.get());
        mGui.Pass();
    }
    // Top-left corner, bottom-right corner and the middle of the left half, as colour words.
    std::vector<uint32_t> Edges()
    {
        mGui.Pass();
        return {mGui.Pixel(10, 10) & 0xFFFFFFu, mGui.Pixel(49, 29) & 0xFFFFFFu,
                mGui.Pixel(30, 12) & 0xFFFFFFu};
    }

    SmartPtr<Font> mFont;
    SmartPtr<MSToolButton> mButton;
};

TEST(MSToolButton, AnEdgeShowsOnlyUnderTheMouseRaisedOrWhilePressedSunken)
{
    ToolScene s;
    const uint32_t face = kToolButtonFace;
    const uint32_t light = kToolButtonLight;
    const uint32_t shadow = kToolButtonShadow;
    EXPECT_EQ(s.Edges(), (std::vector<uint32_t>{face, face, face})) << "idle: flat";
    s.Mouse(kInputMouseMove, 30, 20);
    s.Deliver();
    EXPECT_EQ(s.Edges(), (std::vector<uint32_t>{light, shadow, face})) << "under the mouse";
    s.Mouse(kInputMouseDown, 30, 20, 0);
    s.Deliver();
    EXPECT_EQ(s.Edges(), (std::vector<uint32_t>{shadow, light, face})) << "pressed";
    s.Mouse(kInputMouseUp, 30, 20, 0);
    s.Mouse(kInputMouseMove, 300, 300);
    s.Deliver();
    EXPECT_EQ(s.Edges(), (std::vector<uint32_t>{face, face, face})) << "left";
}

TEST(MSToolButton, IsTenWiderAndFourHigherThanItsDesiredSize)
{
    ControlScene scene;
    const SmartPtr<Font> font(new FixedFont());
    scene.mGui.mManager->SetNamedFont("MSButton", font.get());
    const SmartPtr<MSToolButton> button(new MSToolButton(GUIString("Cut")));
    int w = 0;
    int h = 0;
    button->GetDesiredSize(w, h);
    EXPECT_EQ(button->GetWidth(), w + 10);
    EXPECT_EQ(button->GetHeight(), h + 4);
    EXPECT_EQ(button->mHorzAlign, 0);
    EXPECT_EQ(button->mFocusRectStyle, 0);
    EXPECT_EQ(button->mLeftPad, 3);
    EXPECT_TRUE(button->HasButtonFlags(kButtonInvalidateOnMouseOver));
}

} // namespace
} // namespace QORAPI
