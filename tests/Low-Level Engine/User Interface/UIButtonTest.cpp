// The push button and its kinds through the form's real routing: the mouse and keyboard tables
// with the triggers they fire, the faces of the three states and the text's placement, the down
// and up sounds, the blinking fade on a driven clock, the dual button's right button, the
// scalable button's three slices and the scroll button's repeat.
#include "UIButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "GEBitmap.h"
#include "GEMemoryRasterizer.h"
#include "GEText.h"
#include "GETexture.h"
#include "UIBlinkingButton.h"
#include "UIDualButton.h"
#include "UIScalableButton.h"
#include "UIScrollButton.h"
#include "UISlider.h"
#include "UITestControlForm.h"

namespace {

// Both edges are inclusive, so the button is 100 by 30 pixels. kOn lies inside it and kOff well
// outside.
const GERectangle kPlace = GERectangle::FromEdges(100.0f, 100.0f, 199.0f, 129.0f);
const GE2DPoint kOn(150.0f, 115.0f);
const GE2DPoint kOff(300.0f, 300.0f);

class UIButtonTest : public UIControlFormTest
{
protected:
    UIButtonTest()
    {
        for (GEBitmap*& face : mFaces)
            face = new GEBitmap();
    }
    // Drops just the fixture's own reference. This runs before the base fixture is destroyed, when
    // buttons from Make can still exist; they hold references of their own, so their faces stay
    // alive until they go.
    ~UIButtonTest() override
    {
        for (GEBitmap* const face : mFaces)
            face->Dereference();
    }

    // Without a focused face the button gets null for it and shows the normal face when it has the
    // focus. Make keeps the button beyond this call and writes its triggers to the log under the
    // name b.
    UIButton& MakeButton(bool focusedFace = true)
    {
        return Make<UIButton>("b", 1, mFaces[0], focusedFace ? mFaces[1] : nullptr, mFaces[2],
                              kPlace, &mForm, 2, 2);
    }
    // The face the copy chose: 0 normal, 1 focused, 2 pressed, -1 none.
    int Face(const UIButton& button) const
    {
        // Compares addresses, so the three faces have to be separate objects. The current face is
        // chosen by CopyData, and before a copy this tells nothing about the button's present
        // state.
        for (int face = 0; face < 3; ++face)
            if (button.GetCurrentBitmap() == mFaces[face])
                return face;
        return -1;
    }

    GEBitmap* mFaces[3] = {};
};

// One step of a mouse or keyboard table.
enum class Act
{
    LeftDown,
    LeftUp,
    Move,
    SpaceDown,
    SpaceUp,
    EnterDown,
    EnterUp
};

// Key steps carry a point too, because the mouse position goes along with the key. Most of them
// use kOff, so that the mouse has no part in the result.
struct Step
{
    Act act;
    GE2DPoint point;
    // 0 is at rest, 1 is focused and 2 is pressed.
    uint64_t state; // the button state after the step
};

struct ButtonCase
{
    // Shown in failure messages only. No name function is passed to the suite, so spaces and
    // commas are allowed here.
    const char* name;
    // With the tab stop the button keeps the focus and falls back to state 1 when let go; without
    // it the button falls back to 0 and does not hear the keys.
    bool tabbing;
    std::vector<Step> steps;
    // The button's name and the trigger, in order: 1007 when it is pressed and 1008 when it is
    // released while still pressed.
    std::vector<std::string> log;
};

class UIButtonTableTest : public UIButtonTest, public testing::WithParamInterface<ButtonCase>
{};

TEST_P(UIButtonTableTest, AnswersTheMouseAndKeysThroughTheForm)
{
    const ButtonCase& c = GetParam();
    UIButton& button = MakeButton();
    mForm.SetTabbing(c.tabbing);
    for (size_t index = 0; index < c.steps.size(); ++index) {
        const Step& step = c.steps[index];
        switch (step.act) {
        case Act::LeftDown: Left(true, step.point); break;
        case Act::LeftUp: Left(false, step.point); break;
        case Act::Move: Pass(step.point); break;
        case Act::SpaceDown: Key(57, true, step.point); break;
        case Act::SpaceUp: Key(57, false, step.point); break;
        case Act::EnterDown: Key(28, true, step.point); break;
        case Act::EnterUp: Key(28, false, step.point); break;
        }
        // Checked after every step, since a wrong state in the middle can still end in the right
        // log.
        EXPECT_EQ(button.GetButtonState(), step.state) << c.name << " step " << index;
    }
    EXPECT_EQ(TakeLog(), c.log) << c.name;
    // Each table ends with the button let go, so a capture left over here would keep sending input
    // to it.
    EXPECT_EQ(mForm.GetMouseCaptured(), nullptr);
    EXPECT_EQ(mForm.GetKeyboardCaptured(), nullptr);
}

// Sliding off a held button and back on restores state 2 without a second 1007, so the first case
// logs one press and one click. Letting go outside logs no 1008. Pressing space while the mouse
// holds the button adds no 1007 either, because the button is down already.
INSTANTIATE_TEST_SUITE_P(
    Table, UIButtonTableTest,
    testing::Values(
        ButtonCase{"press, off, back, release",
                   false,
                   {{Act::LeftDown, kOn, 2},
                    {Act::Move, kOff, 0},
                    {Act::Move, kOn, 2},
                    {Act::LeftUp, kOn, 0}},
                   {"b 1007", "b 1008"}},
        ButtonCase{"press, off, release off",
                   false,
                   {{Act::LeftDown, kOn, 2}, {Act::Move, kOff, 0}, {Act::LeftUp, kOff, 0}},
                   {"b 1007"}},
        ButtonCase{"released off with the tab stop",
                   true,
                   {{Act::LeftDown, kOn, 2}, {Act::Move, kOff, 1}, {Act::LeftUp, kOff, 1}},
                   {"b 1007"}},
        ButtonCase{"space",
                   true,
                   {{Act::SpaceDown, kOff, 2}, {Act::SpaceUp, kOff, 1}},
                   {"b 1007", "b 1008"}},
        ButtonCase{"enter",
                   true,
                   {{Act::EnterDown, kOff, 2}, {Act::EnterUp, kOff, 1}},
                   {"b 1007", "b 1008"}},
        // The key's release clicks; the mouse's later release over the button clicks again.
        ButtonCase{"space while the mouse holds it",
                   true,
                   {{Act::LeftDown, kOn, 2},
                    {Act::SpaceDown, kOn, 2},
                    {Act::SpaceUp, kOn, 1},
                    {Act::LeftUp, kOn, 1}},
                   {"b 1007", "b 1008", "b 1008"}},
        ButtonCase{"keys without the focus",
                   false,
                   {{Act::SpaceDown, kOff, 0}, {Act::SpaceUp, kOff, 0}},
                   {}}));

TEST_F(UIButtonTest, TheCopyChoosesTheFaceOfEachStateAndTheFocusColour)
{
    struct Case
    {
        bool focusedFace;
        uint64_t state;
        int face;
        bool focusColour;
    };
    // The fifth case is the odd one: focused with no focused face, the button shows its normal
    // face, yet its text still takes the focus colour.
    const Case cases[] = {{true, 0, 0, false},  {true, 1, 1, true},  {true, 2, 2, true},
                          {false, 0, 0, false}, {false, 1, 0, true}, {false, 2, 2, true}};
    for (const Case& c : cases) {
        // A fresh button for each case starts at state 0 and gives its face references back at the
        // end of the pass, which the count after the loop relies on.
        UIButton button(1, mFaces[0], c.focusedFace ? mFaces[1] : nullptr, mFaces[2], kPlace,
                        &mForm, 2, 2);
        button.SetText(UWideString("OK"), Font());
        if (c.state == 1)
            button.TabbedTo();
        else if (c.state == 2)
            button.MouseOver();
        ASSERT_EQ(button.GetButtonState(), c.state);
        button.CopyData();
        EXPECT_EQ(Face(button), c.face) << c.state << " " << c.focusedFace;
        const GEColor& colour = button.GetDrawnText()->mColor;
        // The focus colour differs from the normal white by having no blue, so this channel tells
        // the two apart.
        EXPECT_EQ(colour.blue, c.focusColour ? 0.0f : 1.0f) << c.state;
        EXPECT_EQ(colour.red, 1.0f);
        // The face is drawn at the inner corner.
        EXPECT_EQ(button.GetBitmapLocation(), GE2DPoint(102.0f, 102.0f));
    }
    // Without a pressed face the normal face is pressed.
    UIButton plain(1, mFaces[0], nullptr, nullptr, kPlace, &mForm, 2, 0);
    EXPECT_EQ(plain.GetPressedBitmap(), mFaces[0]);
    // One reference is the fixture's and two are the button's, which holds the same face as normal
    // and as pressed.
    EXPECT_EQ(mFaces[0]->GetReferenceCount(), 3);
}

TEST_F(UIButtonTest, TheTextIsCentredUnlessWiderAndMovesDownRightWhenPressed)
{
    struct Case
    {
        const char* text;
        bool pressed;
    };
    const Case cases[] = {{"OK", false}, {"OK", true}, {"A much too long caption", false}};
    for (const Case& c : cases) {
        UIButton button(1, mFaces[0], nullptr, mFaces[2], kPlace, &mForm, 2, 2);
        button.SetText(UWideString(c.text), Font());
        if (c.pressed)
            button.MouseOver();
        button.CopyData();
        const float width = static_cast<float>(Width(std::strlen(c.text)));
        const float height = static_cast<float>(Font()->mHeight);
        // The text rectangle is the control inset by its border of 2.
        const float shift = c.pressed ? 1.0f : 0.0f;
        // A distance between edges, not a count of pixels: 197 less 102 is 95.
        const float inner = 199.0f - 2.0f - 102.0f;
        // A caption 15 wide would start at 102 + (95 - 15) / 2 = 142, or at 143 when pressed. One
        // wider than 95 starts at the left edge instead, so that its beginning stays readable and
        // its end is clipped.
        const float left = width < inner ? 102.0f + shift + (inner - width) / 2.0f : 102.0f + shift;
        const float top = 102.0f + shift + (127.0f - 102.0f - height) / 2.0f;
        EXPECT_FLOAT_EQ(button.GetDrawnTextRectangle().left, left) << c.text;
        EXPECT_FLOAT_EQ(button.GetDrawnTextRectangle().top, top) << c.text;
        EXPECT_TRUE(button.GetDrawText());
    }
    // No font: no text.
    UIButton bare(1, mFaces[0], nullptr, mFaces[2], kPlace, &mForm, 2, 2);
    bare.SetText(UWideString("OK"), nullptr);
    bare.CopyData();
    EXPECT_FALSE(bare.GetDrawText());
}

TEST_F(UIButtonTest, TheTextIsDrawnClippedToItsRectangle)
{
    UIButton& button = MakeButton();
    button.SetText(UWideString("OK"), Font());
    mManager.CopyData();
    // The copy comes first because drawing works from what it chose. Clearing the record after it
    // leaves just the calls of the two drawing passes.
    mRasterizer.ClearCalls();
    mManager.DrawPolygons();
    mManager.DrawTextA();
    const GERecordedCall& text = mRasterizer.Last("Draw(GEText, clip)");
    EXPECT_EQ(text.mText, "OK");
    EXPECT_EQ(text.mRectangle, button.GetDrawnTextRectangle());
    EXPECT_EQ(text.mLocation,
              GE2DPoint(button.GetDrawnTextRectangle().left, button.GetDrawnTextRectangle().top));
    // The polygon pass draws the face once; the text does not add a second draw of it.
    EXPECT_EQ(mRasterizer.Calls("Draw(GEBitmap)").size(), 1u);
}

TEST_F(UIButtonTest, PressAndReleasePlayTheirSoundsAndTheSoundsAreUnloadedAtTheEnd)
{
    mSounds.mSamples["down.wav"] = 4;
    mSounds.mSamples["up.wav"] = 5;
    {
        UIButton& button = MakeButton();
        button.SetButtonDownSound(UString("down.wav"));
        button.SetButtonUpSound(UString("up.wav"));
        // A name with no sample leaves the button with -1 for its sound instead of keeping the
        // earlier one, so the good name has to be set again below.
        button.SetButtonUpSound(UString("missing.wav"));
        EXPECT_EQ(button.GetButtonUpSound(), -1);
        button.SetButtonUpSound(UString("up.wav"));
        // Forgets the calls made while the sounds were being set, so that just the two plays are
        // compared.
        mSounds.mCalls.clear();
        Left(true, kOn);
        Left(false, kOn);
        EXPECT_EQ(mSounds.mCalls, (std::vector<std::string>{"Play 4 1.000000", "Play 5 1.000000"}));
        mSounds.mCalls.clear();
    }
    // Destroys the button, after which the reference above is dead; the inner block keeps it from
    // being used here. Each of its two sounds must be unloaded exactly once.
    Clear();
    EXPECT_EQ(mSounds.mCalls, (std::vector<std::string>{"Unload 4", "Unload 5"}));
}

TEST_F(UIButtonTest, ABlinkingButtonFadesInAndOutOverItsPeriod)
{
    struct RateCase
    {
        unsigned long rate;
        uint64_t period;
    };
    for (const RateCase& c :
         {RateCase{10, 50}, RateCase{0, 250}, RateCase{9000, 5000}, RateCase{400, 400}}) {
        UIBlinkingButton button(1, mFaces[0], nullptr, mFaces[2], kPlace, &mForm, 2, 2, c.rate);
        EXPECT_EQ(button.GetBlinkPeriod(), c.period) << c.rate;
    }
    UIBlinkingButton& button =
        Make<UIBlinkingButton>("k", 1, mFaces[0], nullptr, mFaces[2], kPlace, &mForm, 2, 2, 400);
    button.SetBorderOpacity(0.5f);
    // CopyData writes the fade into the face itself, so it is read back from there; one corner
    // stands for all four. The border's opacity of 0.5 must not show in it.
    const auto opacity = [&]() {
        float o0, o1, o2, o3;
        mFaces[0]->GetOpacityPerVertex(o0, o1, o2, o3);
        return o0;
    };
    // Not blinking: full opacity.
    button.CopyData();
    EXPECT_FLOAT_EQ(opacity(), 1.0f);
    button.SetIsBlinking(true);
    const float half = std::acos(-1.0f) / 2.0f;
    struct FadeCase
    {
        // Added to the clock before the copy, so the steps add up to 0, 100, 300, 400, 500 and 700
        // ms.
        unsigned long advance;
        float x; // the fade's progress: k = cos(pi/2 - x pi/2)
    };
    // Fading in over the first 400 ms, out over the next.
    const FadeCase fades[] = {{0, 0.0f},   {100, 0.25f}, {200, 0.75f},
                              {100, 1.0f}, {100, 0.75f}, {200, 0.25f}};
    // At 100 ms x is 0.25 and the opacity about 0.38; at 300 ms x is 0.75 and it is about 0.92.
    // After the peak at 400 ms x runs back down, so 500 ms gives 0.75 again.
    for (const FadeCase& f : fades) {
        mInput.mClock.AdvanceMilliseconds(f.advance);
        button.CopyData();
        EXPECT_NEAR(opacity(), std::cos(half - f.x * half), 1e-4) << f.advance;
        // The button has to stay dirty while it blinks, or it would not be drawn again as the fade
        // moves on.
        EXPECT_TRUE(button.GetDirty());
    }
    // Held down it shows at full opacity.
    button.MouseOver();
    button.CopyData();
    EXPECT_FLOAT_EQ(opacity(), 1.0f);
    button.SetIsBlinking(false);
    // The press has to end as well, because a held button shows at full opacity whether it blinks
    // or not.
    button.ButtonUp();
    button.CopyData();
    EXPECT_FLOAT_EQ(opacity(), 1.0f);
    EXPECT_FALSE(button.GetDirty());
}

TEST_F(UIButtonTest, TheDualButtonAnswersTheRightButton)
{
    Make<UIDualButton>("d", 1, mFaces[0], nullptr, mFaces[2], kPlace, &mForm, 2, 2);
    Right(true, kOn);
    Right(false, kOn);
    Right(true, kOn);
    Right(false, kOff);
    Left(true, kOn);
    Left(false, kOn);
    // The second right press is let go outside and so gives 1013 without a 1014. The left button
    // keeps its usual 1007 and 1008.
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"d 1013", "d 1014", "d 1013", "d 1007", "d 1008"}));
}

TEST_F(UIButtonTest, TheScalableButtonDrawsTwoCapsAndAStretchedMiddle)
{
    GESurfaceDescription description;
    description.mWidth = 40;
    description.mHeight = 20;
    GESurface* const surface = new GEMemorySurface(description);
    GETexture* const texture = new GETexture(surface, nullptr);
    // The texture holds the surface from here on, so the test's own reference can go.
    surface->Dereference();
    mFaces[0]->SetTexture(texture, 0);
    const GERectangle source = GERectangle::FromEdges(9.0f, 0.0f, 30.0f, 19.0f);
    UIScalableButton& button =
        Make<UIScalableButton>("s", 1, mFaces[0], nullptr, nullptr, source, source, source,
                               GERectangle::FromEdges(110.0f, 100.0f, 289.0f, 119.0f),
                               GERectangle::FromEdges(100.0f, 100.0f, 299.0f, 119.0f), &mForm, 2);
    button.CopyData();
    mRasterizer.ClearCalls();
    button.DrawPolygons();
    const auto draws = mRasterizer.Calls("Draw(GEBitmap)");
    ASSERT_EQ(draws.size(), 3u);
    // Each slice spans its pixels from half a pixel before its first to half after its last.
    const auto span = [](const GERecordedCall* call) {
        return std::pair<float, float>(call->mVertices.at(0).mPoint.x + 0.5f,
                                       call->mVertices.at(1).mPoint.x + 0.5f);
    };
    // The caps keep their width in pixels. The texture is 40 wide and the source runs from 9 to
    // 30, leaving pixels 0 to 9 for a left cap of 10 and 31 to 39 for a right cap of 9. The middle
    // is drawn last and stretched over the 181 pixels between them.
    EXPECT_EQ(span(draws[0]), (std::pair<float, float>(100.0f, 110.0f)));
    EXPECT_EQ(span(draws[1]), (std::pair<float, float>(291.0f, 300.0f)));
    EXPECT_EQ(span(draws[2]), (std::pair<float, float>(110.0f, 291.0f)));
    // The face belongs to the fixture and outlives this test, so the texture is taken off it
    // before the test's reference goes.
    mFaces[0]->SetTexture(nullptr, 0);
    texture->Dereference();
}

TEST_F(UIButtonTest, AHeldScrollButtonStepsAtOnceAfterHalfASecondAndEveryTenth)
{
    UISlider slider(9, GERectangle::FromEdges(0.0f, 20.0f, 19.0f, 200.0f), 1, &mForm, 3, 0);
    slider.SetRange(0, 1000);
    UIScrollButton& button = Make<UIScrollButton>("u", 1, mFaces[0], mFaces[2],
                                                  GE2DPoint(100.0f, 100.0f), &mForm, &slider, 0, 2);
    // Only a corner is passed in; the button finds its size of 20 by 20 itself.
    EXPECT_EQ(button.GetRectangle(), GERectangle::FromEdges(100.0f, 100.0f, 119.0f, 119.0f));
    EXPECT_FALSE(button.GetTabable());
    std::vector<uint64_t> values;
    // ButtonDown stands for both the press and each update while held. The first call steps at
    // once, and later ones step only when enough time has passed on the clock.
    button.ButtonDown();
    values.push_back(slider.GetCurrentValue());
    // A second of held updates every 10 ms.
    for (int tick = 0; tick < 100; ++tick) {
        mInput.mClock.AdvanceMilliseconds(10);
        button.ButtonDown();
        // Samples at 490, 500, 600 and 1000 ms. The first two lie on either side of the
        // half-second wait, and from 600 to 1000 ms four more steps take the value from 3 to 7.
        if ((tick + 1) % 100 == 0 || (tick + 1) == 49 || (tick + 1) == 50 || (tick + 1) == 60)
            values.push_back(slider.GetCurrentValue());
    }
    // 0 ms: 1; 490 ms: still 1; 500 ms: 2; 600 ms: 3; 1000 ms: 7.
    EXPECT_EQ(values, (std::vector<uint64_t>{1, 1, 2, 3, 7}));
    // Letting go ends the repeat, so the next press steps at once, from 7 to 8, with the clock
    // standing still.
    button.ButtonUp();
    button.ButtonDown();
    EXPECT_EQ(slider.GetCurrentValue(), 8u);
}

} // namespace
