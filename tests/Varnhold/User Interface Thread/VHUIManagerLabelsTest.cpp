// The unit labels through the game's form manager on the recording rasterizer: drawn by the form
// that owns the game view (the scenario editor's or the main game form's), centred on their point
// without a box, clipped to the area given, and not at all without that form or a font; their
// height is their font's line.
#include <gtest/gtest.h>

#include "GEFont.h"
#include "GERecordingRasterizer.h"
#include "GEText.h"
#include "UIFontTable.h"
#include "UIForm.h"
#include "VHUIManager.h"

namespace {

// Each test works on one manager and recording rasterizer, and reads the result back either from
// the recorded calls or as a plain height. The constructor activates the rasterizer, registers the
// faces, makes the font and hands the manager to both forms. Neither form is known to the manager
// as the main game form or the editor until a case sets it. DrawUnitLabel then picks one of them
// by its last argument, and Drawn() lists the text draws that came of it.
class VHUIManagerLabelsTest : public ::testing::Test
{
protected:
    VHUIManagerLabelsTest() : mManager(&mRasterizer, 1, 0, UString("db\\"))
    {
        mRasterizer.Activate();
        UIFontTable::RegisterFaces();
        mFont = new GEFont(UString("Tahoma"), 12, 0, 0);
        mMain.SetManager(&mManager);
        mEditor.SetManager(&mManager);
    }
    // The fixture holds a counted reference to the font, so it gives that back rather than
    // deleting the object.
    ~VHUIManagerLabelsTest() override { mFont->Dereference(); }

    std::vector<const GERecordedCall*> Drawn() const
    {
        return mRasterizer.Calls("Draw(GEText, clip)");
    }

    // The order of these members matters: the manager is built with the rasterizer's address, and
    // the forms, declared last, are destroyed before the manager they point to.
    GERecordingRasterizer mRasterizer;
    VHUIManager mManager;
    UIForm mMain{1};
    UIForm mEditor{2};
    GEFont* mFont = nullptr;
};

TEST_F(VHUIManagerLabelsTest, ALabelIsDrawnByTheFormOfTheGameViewCentredAndClipped)
{
    const GEColor teal{0.0f, 0.5f, 0.5f};
    const GE2DPoint at(200.0f, 150.0f);
    const GERectangle clip = GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 342.0f);
    const struct
    {
        const char* mWhat;
        bool mMainForm;
        bool mEditorForm;
        bool mEditor;
        bool mFont;
        // The last flag alone selects the form, with no falling back to the other: the second row
        // has a main game form but asks for the editor's, and nothing is drawn.
        bool mDrawn;
    } cases[] = {
        {"the main game form's label", true, false, false, true, true},
        {"the free camera's label without an editor", true, false, true, true, false},
        {"the free camera's label through the editor", false, true, true, true, true},
        {"no main game form", false, true, false, true, false},
        {"no font", true, true, false, false, false},
    };
    for (const auto& c : cases) {
        // Both forms are set in every round, to null where the row has none, because the manager
        // keeps them from the case before.
        mManager.SetMainGameForm(c.mMainForm ? &mMain : nullptr);
        mManager.SetScenarioEditor(c.mEditorForm ? &mEditor : nullptr);
        mRasterizer.ClearCalls();
        mManager.DrawUnitLabel(UWideString(" Barracks"), c.mFont ? mFont : nullptr, teal, at, clip,
                               c.mEditor);
        const std::vector<const GERecordedCall*> drawn = Drawn();
        // This has to be an assertion that stops the test, since the first element is read below.
        ASSERT_EQ(drawn.size(), c.mDrawn ? 1u : 0u) << c.mWhat;
        if (!c.mDrawn)
            continue;
        const GERecordedCall& call = *drawn[0];
        EXPECT_EQ(call.mText, " Barracks") << c.mWhat;
        EXPECT_EQ(call.mFont, mFont);
        EXPECT_EQ(call.mLocation.x, at.x);
        EXPECT_EQ(call.mLocation.y, at.y);
        EXPECT_EQ(call.mColor.green, teal.green);
        EXPECT_EQ(call.mColor.blue, teal.blue);
        EXPECT_EQ(call.mAlignment, kGETextCentred);
        EXPECT_EQ(call.mTransparentBackground, 1u);
        EXPECT_EQ(call.mRectangle, clip);
    }
}

TEST_F(VHUIManagerLabelsTest, ALabelsHeightIsItsFontsLine)
{
    ASSERT_NE(mFont->mPlatformFont, nullptr) << "Tahoma is one of the platform's faces";
    const float height = VHUIManager::UnitLabelHeight(UWideString("Knight"), mFont);
    // The bounds are loose because the line height comes from the face; only a missing font has an
    // exact answer, zero.
    EXPECT_GT(height, 10.0f);
    EXPECT_LT(height, 24.0f);
    EXPECT_EQ(VHUIManager::UnitLabelHeight(UWideString("Knight"), nullptr), 0.0f);
}

} // namespace
