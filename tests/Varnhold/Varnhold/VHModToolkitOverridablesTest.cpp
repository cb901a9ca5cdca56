#include "VHModToolkitOverridables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GERectangle.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "VHApplicationGameLayer.h"
#include "VHModOverridables.h"

namespace {

// What the mod's bodies were called for, in order: the slot's letter and the label.
std::vector<std::pair<char, const UITextLabel*>> sModCalls;

void ModComputeTextLabelRect(UITextLabel* const label)
{
    sModCalls.emplace_back('r', label);
}

void ModCheckScrollBar(UITextLabel* const label)
{
    sModCalls.emplace_back('s', label);
}

typedef void (*TextLabelFunction)(UITextLabel*);

TEST(VHModToolkitOverridablesTest, TheTextLabelSlotsAreListedAsPresentationFunctions)
{
    struct Case
    {
        const char* mName;
        TextLabelFunction mDefault;
    };
    const Case cases[] = {
        {"UITextLabel::ComputeTextLabelRect", &UITextLabel::ComputeTextLabelRectBody},
        {"UITextLabel::CheckScrollBar", &UITextLabel::CheckScrollBarBody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        const VHModOverridable* const slot = gVHModOverridables.Find(c.mName);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->mKind, kVHOverridablePresentation);
        EXPECT_EQ(reinterpret_cast<TextLabelFunction>(slot->mDefault), c.mDefault);
    }
}

// Through the game layer the program installs: a mod's bodies stored in the table are the ones a
// label calls, and the label is back on its own bodies once the table's defaults are restored.
TEST(VHModToolkitOverridablesTest, AModsBodiesReachTheLabelUntilTheDefaultsAreRestored)
{
    VHInstallApplicationGameLayer();
    UIForm form(1);
    UITextLabel label(1, GERectangle::FromEdges(0.0f, 0.0f, 99.0f, 19.0f), &form, 0, 0);
    sModCalls.clear();

    ASSERT_TRUE(
        gVHModOverridables.Replace("UITextLabel::ComputeTextLabelRect",
                                   reinterpret_cast<VHModFunction>(&ModComputeTextLabelRect)));
    ASSERT_TRUE(gVHModOverridables.Replace("UITextLabel::CheckScrollBar",
                                           reinterpret_cast<VHModFunction>(&ModCheckScrollBar)));
    label.CheckScrollBar();
    label.SetFitRectToText(true);
    const std::vector<std::pair<char, const UITextLabel*>> expected = {{'s', &label},
                                                                       {'r', &label}};
    EXPECT_EQ(sModCalls, expected);

    gVHModOverridables.RestoreDefaults();
    sModCalls.clear();
    label.CheckScrollBar();
    label.SetFitRectToText(false);
    EXPECT_TRUE(sModCalls.empty());
}

} // namespace
