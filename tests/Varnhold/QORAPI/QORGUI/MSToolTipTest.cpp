#include "MSToolTip.h"

#include "ControlScene.h"
#include "FixedFont.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

TEST(MSToolTip, APaleCentredLabelSixWiderAndFourHigherThanItsText)
{
    ControlScene scene;
    const SmartPtr<Font> font(new FixedFont());
    scene.mGui.mManager->SetNamedFont("MSButton", font.get());
    const SmartPtr<MSToolTip> tip(new MSToolTip(GUIString("Save")));
    EXPECT_EQ(tip->GetWidth(), 28 + 6);
    EXPECT_EQ(tip->GetHeight(), 13 + 4);
    EXPECT_EQ(tip->mHorzAlign, kAlignCenter);
    EXPECT_EQ(tip->mVertAlign, kVertAlignCenter);
    EXPECT_EQ(tip->mBackground.mColor, static_cast<int>(kToolTipBackColor));
    EXPECT_TRUE(tip->HasComponentFlags(kComponentGrabBG));
}

} // namespace
} // namespace QORAPI
