/*
 * Checks how a combo box places its edit field and button, paints its frame and reports its
 * desired size. A table of frame settings drives the layout test, which reads positions back as
 * text through Where. The second test uses a box without a frame image, whose list and button are
 * filled in by hand.
 */
#include "QORComboBox.h"

#include "PaintRecorder.h"
#include "QORSimpleButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

TEST(QORComboBox, PlacesItsEditFieldAndButtonByTheFrameSettings)
{
    const struct
    {
        const char* name;
        bool drawFrame;
        bool buttonInFrame;
        int margin;
        const char* input;
        const char* button;
        std::vector<std::string> frame;
    } cases[] = {
        {"inside the frame", true, true, 4, "0,0 102x22", "102,2 16x18", {"0,0"}},
        {"beside the frame", true, false, 4, "0,0 102x22", "104,0 16x22", {"0,0"}},
        {"no frame", false, true, 2, "0,0 104x22", "104,0 16x22", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintRecorder g;
        const SmartPtr<NotedImage> image(new NotedImage(0, 0, g));
        const SmartPtr<QORComboBox> combo(new QORComboBox());
        EXPECT_TRUE(combo->mListArea->HasListFlags(kListSelOver));
        EXPECT_EQ(combo->mButton.get(), nullptr);
        combo->SetFrame(QORFrame(image.get(), 2));
        combo->SetDrawFrame(c.drawFrame);
        combo->SetButtonInFrame(c.buttonInFrame);
        combo->mButton = new QORSimpleButton();
        combo->mButton->SetSize(16, 10);
        // Frame, flags and button are all set before the size, since the positions are read
        // straight after it. With a border of 2 and the button inside, the button starts at 120 -
        // 2 - 16 = 102 and is 22 - 2 - 2 = 18 high, so its own height of 10 does not count.
        combo->SetSize(120, 22);
        EXPECT_EQ(combo->mInputBox->mLeftMargin, c.margin);
        EXPECT_EQ(Where(combo->mInputBox.get()), c.input);
        EXPECT_EQ(Where(combo->mButton.get()), c.button);
        combo->Paint(g);
        // The combo box's frame holds its own copy of the image, sized to the part it covers.
        auto* const own = static_cast<NotedImage*>(combo->GetFrame().GetImage());
        EXPECT_NE(own, image.get());
        EXPECT_EQ(own->mDraws, c.frame);
        if (!c.frame.empty()) {
            EXPECT_EQ(own->GetWidth(), c.buttonInFrame ? 120 : 104);
        }
    }
}

TEST(QORComboBox, WantsTheListsWidthAndTheEditFieldsHeight)
{
    const SmartPtr<QORComboBox> combo(new QORComboBox());
    int w = 0, h = 0;
    combo->GetDesiredSize(w, h);
    int iw = 0, ih = 0;
    combo->mInputBox->GetDesiredSize(iw, ih);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, ih + 2);
    combo->mListArea->InsertString("abc", -1);
    combo->mListArea->mScrollWidth = 60;
    combo->mButton = new QORSimpleButton();
    combo->mButton->SetSize(16, 16);
    combo->GetDesiredSize(w, h);
    // The list's scroll width now decides: 60 + 10 + 16 = 86, below the 100 that the empty list
    // gave.
    EXPECT_EQ(w, 60 + 10 + 16);
    const SmartPtr<QORComboBox> copy(combo->Duplicate());
    EXPECT_EQ(copy->mButton.get(), nullptr);
}

} // namespace
} // namespace QORAPI
