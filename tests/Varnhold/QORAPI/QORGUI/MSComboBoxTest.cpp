/*
 * Checks how a combo box lays out its input box and arrow, and how its drop-down list is set up.
 * The arrow's visibility and the frame are chosen first, then SetSize places the parts, whose
 * positions are read back as text. Painting goes to a recorder to see whether a frame is drawn.
 */
#include "MSComboBox.h"

#include "MSScrollContainer.h"
#include "PaintRecorder.h"

#include <gtest/gtest.h>

namespace QORAPI {
namespace {

TEST(MSComboBox, PlacesTheInputAndArrowInsideItsFieldFrame)
{
    // The frame costs 2 pixels at the arrow's sides: 120 - 2 - 16 = 102 for its x and 22 - 4 = 18
    // for its height. Without a frame the arrow starts at 104, and a hidden arrow leaves the input
    // 118.
    const struct
    {
        const char* name;
        bool frame;
        bool arrowShown;
        const char* input;
        const char* arrow;
    } cases[] = {
        {"framed", true, true, "0,0 102x22", "102,2 16x18"},
        {"no frame", false, true, "0,0 104x22", "104,0 16x22"},
        {"hidden arrow", true, false, "0,0 118x22", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<MSComboBox> combo(new MSComboBox());
        ASSERT_NE(combo->mButton.get(), nullptr);
        EXPECT_EQ(combo->mButton->GetWidth(), 16);
        EXPECT_FALSE(combo->mButton->HasButtonFlags(kButtonRepeatFire));
        combo->mButton->SetVisible(c.arrowShown);
        combo->SetDrawFrame(c.frame);
        combo->SetSize(120, 22);
        EXPECT_EQ(Where(combo->mInputBox.get()), c.input);
        if (c.arrow != nullptr) {
            EXPECT_EQ(Where(combo->mButton.get()), c.arrow);
        }
        PaintRecorder g;
        combo->Paint(g);
        // Only the field frame paints here: the parts are children.
        EXPECT_EQ(!g.mCalls.empty(), c.frame);
    }
    int w = 0, h = 0;
    MSComboBox().GetDesiredSize(w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 22);
}

TEST(MSComboBox, TheListHighlightsUnderThePointerInAFlatOutlinedContainer)
{
    const SmartPtr<MSComboBox> combo(new MSComboBox());
    ASSERT_NE(combo->mListArea.get(), nullptr);
    EXPECT_TRUE(combo->mListArea->HasListFlags(kListSelOver));
    auto* const box = dynamic_cast<MSScrollContainer*>(combo->mListBox.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetScrollArea(), combo->mListArea.get());
    box->SetSize(100, 60);
    PaintRecorder g;
    box->Paint(g);
    ASSERT_FALSE(g.mCalls.empty());
    // The outline must be the last call, so that nothing the container paints lies over it.
    EXPECT_EQ(g.mCalls.back(), "D rect 0,0,100,60");
}

} // namespace
} // namespace QORAPI
