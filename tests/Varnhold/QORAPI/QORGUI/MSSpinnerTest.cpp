#include "MSSpinner.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "MSArrowButton.h"
#include "MSInputBox.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

// The manager's label and input box fonts are the fixed font (7 pixels a character).
struct FontScene : ControlScene
{
    FontScene()
    {
        mFont = new FixedFont();
        mGui.mManager->SetNamedFont("Label", mFont.get());
        mGui.mManager->SetNamedFont("InputBox", mFont.get());
    }
    SmartPtr<Font> mFont;
};

TEST(MSSpinner, TheDesiredWidthCountsTheDigitsOfTheRange)
{
    FontScene scene;
    struct Case
    {
        int mMin;
        int mMax;
        int mCharacters;
    };
    const Case cases[] = {{-50, 1000, 5}, {0, 9, 1}, {0, 1000, 4}, {-5, 9, 2}, {10, 99999, 5}};
    for (const Case& k : cases) {
        const SmartPtr<MSSpinner> spinner(new MSSpinner(GUIString("Rate:"), k.mMin, k.mMax));
        EXPECT_EQ(spinner->DesiredCharacters(), k.mCharacters) << k.mMin << ".." << k.mMax;
        // "Rate:" is 35 wide; each character 7; 25 more; the input box's 22 stays 22.
        EXPECT_EQ(spinner->GetWidth(), 35 + 7 * k.mCharacters + 25) << k.mMin << ".." << k.mMax;
        EXPECT_EQ(spinner->GetHeight(), 22) << k.mMin << ".." << k.mMax;
    }
}

// An input box whose desired height the test chooses.
class TallInput : public MSInputBox
{
public:
    explicit TallInput(const int h) : mH(h) {}
    void GetDesiredSize(int& w, int& h) override
    {
        w = 100;
        h = mH;
    }
    int mH;
};

TEST(MSSpinner, TheDesiredHeightIsRaisedToTwoBelowAMultipleOfFour)
{
    FontScene scene;
    const int cases[][2] = {{20, 22}, {22, 22}, {23, 26}, {26, 26}, {1, 2}};
    for (const auto& k : cases) {
        MSSpinner spinner;
        spinner.mSpinInput = new TallInput(k[0]);
        int w = 0;
        int h = 0;
        spinner.GetDesiredSize(w, h);
        EXPECT_EQ(h, k[1]) << k[0];
    }
}

TEST(MSSpinner, TheArrowsStackAtTheRightAndTheInputFillsTheRowAfterTheLabel)
{
    FontScene scene;
    const SmartPtr<MSSpinner> spinner(new MSSpinner(GUIString("Rate:"), 0, 100));
    scene.mWindow->AddComponent(spinner.get());
    spinner->SetPosSize(10, 10, 120, 31);
    scene.Deliver();
    EXPECT_EQ(spinner->mUpButton->GetRect(), QORRectangle(107, 0, 13, 15));
    EXPECT_EQ(spinner->mDownButton->GetRect(), QORRectangle(107, 16, 13, 15));
    EXPECT_EQ(spinner->GetLabel()->GetRect(), QORRectangle(0, 0, 35, 31));
    EXPECT_EQ(spinner->mSpinInput->GetRect().x, 37);
    EXPECT_EQ(spinner->mSpinInput->GetRect().width, 107 - 37);
    EXPECT_EQ(spinner->mSpinInput->GetRect().height, 31);
    EXPECT_NE(dynamic_cast<MSArrowButton*>(spinner->mUpButton.get()), nullptr);
    EXPECT_TRUE(spinner->mUpButton->HasComponentFlags(kComponentWantFocus));
    EXPECT_FALSE(spinner->mDownButton->HasComponentFlags(kComponentWantTabFocus));
    // The input box takes digits only.
    EXPECT_EQ(spinner->mSpinInput->mInputFilter, &InputBox::NumericFilter);
}

} // namespace
} // namespace QORAPI
