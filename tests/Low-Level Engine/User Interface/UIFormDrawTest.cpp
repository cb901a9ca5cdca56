/*
 * Drives forms through a UIManager that draws into a recording rasterizer, then checks which areas
 * are repainted, in what order and what lands where. Changed areas wait in a form's dirty queue;
 * CopyData takes them over as the frame's areas to repaint, and the polygons and texts are drawn
 * after it. Results are read from the recorded calls, from a log kept by a background, or from the
 * form's own lists. The area splitting and the mapped pointer search use a bare form without a
 * manager, since they need no frame.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GERecordingRasterizer.h"
#include "GEText.h"
#include "UIAnchor.h"
#include "UIBackground.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UIManager.h"
#include "UITestForms.h"
#include "UITestInput.h"
#include "UITextLabel.h"

namespace {

GERectangle Edges(float left, float top, float right, float bottom)
{
    return GERectangle::FromEdges(left, top, right, bottom);
}

// Edges name the first and the last pixel, both inside: 0 to 639 by 0 to 479 is a screen of 640 x
// 480.
const GERectangle kScreen = Edges(0.0f, 0.0f, 639.0f, 479.0f);
const GERectangle kDialog = Edges(120.0f, 90.0f, 519.0f, 389.0f);

// A background that writes down the areas it is asked to repaint.
class RecordingBackground : public UIBackground
{
public:
    // The base constructor enters the background in the form's list, so the tests make one with
    // new and keep no pointer. The log is held by reference and must outlive the drawing.
    RecordingBackground(uint64_t id, UIForm* form, uint64_t priority, const GERectangle& place,
                        std::vector<std::string>& log)
        : UIBackground(id, UILayoutUtility(), form, priority, true), mLog(log)
    {
        mRectangle = place;
    }
    // It keeps the place it was given.
    void Open() override {}
    void LoadBackground() override {}
    void UnloadBackground() override {}
    void DrawBackground(const GERectangle& clip) override
    {
        // Edges are cut to whole numbers: id 1 asked to repaint (10, 10)-(19, 19) writes
        // "background 1 10,10,19,19".
        mLog.push_back("background " + std::to_string(GetBackgroundID()) + " " +
                       std::to_string(static_cast<int>(clip.left)) + "," +
                       std::to_string(static_cast<int>(clip.top)) + "," +
                       std::to_string(static_cast<int>(clip.right)) + "," +
                       std::to_string(static_cast<int>(clip.bottom)));
    }
    std::vector<std::string>& mLog;
};

// Holds a manager and one form of the screen's size that is not pushed yet, so a test can first
// give it backgrounds or controls.
class UIFormDrawTest : public testing::Test
{
protected:
    UIFormDrawTest()
    {
        mRasterizer.Activate();
        mManager.SetRasterizer(&mRasterizer, 0);
        // A queued area is repainted in two frames. The counts of frames and log lines in the
        // tests follow from this number.
        mManager.SetDirtyFrameCount(2);
        mForm.SetRectangle(kScreen);
        mForm.SetControlCount(4);
        mForm.SetEntityGroupCount(1);
        // The tests add their controls to group 0.
        mForm.GetEntityGroup(0)->Enable();
    }
    ~UIFormDrawTest() override
    {
        // Members go in reverse order, so mForm is destroyed before mManager. Popping here makes
        // the manager let go of its forms while they still exist.
        while (mManager.GetTopForm() != nullptr)
            mManager.Pop();
    }
    // One frame of the graphics thread.
    void Frame()
    {
        // The copy comes first because both drawing steps show the state it took over; a change
        // made to a form after it waits for the next copy.
        mManager.CopyData();
        mManager.DrawPolygons();
        mManager.DrawTextA();
    }

    GERecordingRasterizer mRasterizer;
    UIManager mManager;
    UIForm mForm{1};
    std::vector<std::string> mLog;
};

// The same area is added twice and a smaller one inside it once, yet one entry remains. Three
// frames are run against a count of two, so the third must paint nothing.
TEST_F(UIFormDrawTest, AChangedAreaIsQueuedOnceAndRepaintedForTheDirtyFrameCount)
{
    new RecordingBackground(1, &mForm, 1, kScreen, mLog);
    mManager.Push(&mForm);
    // Pushing a form queues all of it for repainting. Clearing leaves just the areas the test
    // adds.
    mForm.ClearDirtyRectangles();
    const GERectangle area = Edges(10.0f, 10.0f, 19.0f, 19.0f);
    mForm.AddDirtyRectangle(area);
    mForm.AddDirtyRectangle(area);
    // An area inside a fresh entry adds nothing; one that holds an entry replaces it.
    mForm.AddDirtyRectangle(Edges(12.0f, 12.0f, 15.0f, 15.0f));
    EXPECT_EQ(mForm.GetDirtyRectangles(), (std::vector<GERectangle>{area}));
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(mLog,
              (std::vector<std::string>{"background 1 10,10,19,19", "background 1 10,10,19,19"}));
    EXPECT_TRUE(mForm.GetDirtyRectangles().empty());
}

// Adding an area that has already been through a copy must neither list it twice nor leave it with
// the rest of its old count: the one entry is back at the full 2.
TEST_F(UIFormDrawTest, AnAreaQueuedAgainAfterAFrameRestartsItsCount)
{
    mManager.Push(&mForm);
    mForm.ClearDirtyRectangles();
    const GERectangle area = Edges(0.0f, 0.0f, 9.0f, 9.0f);
    mForm.AddDirtyRectangle(area);
    mManager.CopyData();
    mForm.AddDirtyRectangle(area);
    const std::vector<UIDirtyRectangle> entries = mForm.GetDirtyEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mFrames, 2);
}

// A lower priority number paints earlier and so lies underneath: 1 (id 3) comes before 5 (id 2),
// though it was made later. Id 4 starts at (300, 300), does not meet the area and stays out of the
// log.
TEST_F(UIFormDrawTest, BackgroundsRepaintInPriorityOrderOnlyWhereTheyMeetTheArea)
{
    new RecordingBackground(2, &mForm, 5, kScreen, mLog);
    new RecordingBackground(3, &mForm, 1, kScreen, mLog);
    new RecordingBackground(4, &mForm, 3, Edges(300.0f, 300.0f, 400.0f, 400.0f), mLog);
    mManager.Push(&mForm);
    mForm.ClearDirtyRectangles();
    mForm.AddDirtyRectangle(Edges(0.0f, 0.0f, 9.0f, 9.0f));
    Frame();
    EXPECT_EQ(mLog, (std::vector<std::string>{"background 3 0,0,9,9", "background 2 0,0,9,9"}));
}

// The frame's areas to repaint never overlap: an area meeting a listed one is cut into its parts
// outside it, a strip one pixel wide included.
TEST(UICopyRectanglesTest, OverlappingAreasAreSplitSoThatNoPixelIsRepaintedTwice)
{
    struct Case
    {
        const char* mWhat;
        GERectangle mListed;
        GERectangle mAdded;
        std::vector<GERectangle> mExpected;
    };
    const GERectangle e = Edges(10.0f, 10.0f, 19.0f, 19.0f);
    // In the corner case the added 10 x 10 area shares 5 x 5 pixels with the listed one. The part
    // to the right is cut first at full height, x 20 to 24 and y 15 to 24, then the part below, x
    // 15 to 19 and y 20 to 24: 50 + 25 = 75 new pixels. The order of the parts matters, as the
    // lists are compared in order.
    const std::vector<Case> cases = {
        {"inside adds nothing", e, Edges(12.0f, 12.0f, 15.0f, 15.0f), {e}},
        {"around replaces", e, Edges(0.0f, 0.0f, 29.0f, 29.0f), {Edges(0.0f, 0.0f, 29.0f, 29.0f)}},
        {"apart is appended",
         e,
         Edges(30.0f, 10.0f, 39.0f, 19.0f),
         {e, Edges(30.0f, 10.0f, 39.0f, 19.0f)}},
        {"one pixel right",
         e,
         Edges(11.0f, 12.0f, 20.0f, 15.0f),
         {e, Edges(20.0f, 12.0f, 20.0f, 15.0f)}},
        {"one pixel left",
         e,
         Edges(9.0f, 12.0f, 18.0f, 15.0f),
         {e, Edges(9.0f, 12.0f, 9.0f, 15.0f)}},
        {"one pixel above",
         e,
         Edges(12.0f, 9.0f, 15.0f, 18.0f),
         {e, Edges(12.0f, 9.0f, 15.0f, 9.0f)}},
        {"one pixel below",
         e,
         Edges(12.0f, 11.0f, 15.0f, 20.0f),
         {e, Edges(12.0f, 20.0f, 15.0f, 20.0f)}},
        {"a corner overlap",
         e,
         Edges(15.0f, 15.0f, 24.0f, 24.0f),
         {e, Edges(20.0f, 15.0f, 24.0f, 24.0f), Edges(15.0f, 20.0f, 19.0f, 24.0f)}},
    };
    for (const Case& c : cases) {
        UIForm form(1);
        form.AddCopyDirtyRectangle(c.mListed);
        form.AddCopyDirtyRectangle(c.mAdded);
        EXPECT_EQ(form.GetCopyRectangles(), c.mExpected) << c.mWhat;
        // Every pixel of both areas is covered exactly once.
        for (float y = 0.0f; y < 30.0f; y += 1.0f) {
            // The 40 x 30 grid holds the areas of all the cases, whose edges reach at most 39
            // across and 29 down. A new case beyond that needs a larger grid.
            for (float x = 0.0f; x < 40.0f; x += 1.0f) {
                const GE2DPoint p(x, y);
                const bool wanted = c.mListed.Contains(p) || c.mAdded.Contains(p);
                int covering = 0;
                for (const GERectangle& r : form.GetCopyRectangles())
                    covering += r.Contains(p) ? 1 : 0;
                // A count of 2 means a pixel painted twice, 0 a gap left by the cutting. The
                // assertion ends the test at the first wrong pixel instead of reporting up to 1200
                // of them.
                ASSERT_EQ(covering, wanted ? 1 : 0) << c.mWhat << " at " << x << "," << y;
            }
        }
    }
}

// Cutting relies on stepping one pixel past an edge. From 2^24 on a float can't hold every whole
// number, so 16777216 + 1 gives 16777216 again and a cut would not move on. Edges are therefore
// held within a bound first.
TEST(UIFormCopyAreasTest, AnyFloatAreaIsSplitToAnEndWithinBoundsAndNotANumberIsDropped)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // This is 2^22, where adding or taking away 1 is still exact in a float.
    constexpr float kBound = 4194304.0f;
    const GERectangle listed = Edges(10.0f, 10.0f, 19.0f, 19.0f);
    struct Case
    {
        const char* mWhat;
        GERectangle mAdded;
        std::vector<GERectangle> mExpected;
    };
    // In the third case the edges are first pulled in to the bound. The listed area covers x 10 to
    // 19, so the strip of rows 12 to 15 leaves x 20 to the bound and the negative bound to x 9.
    const Case cases[] = {
        {"a bottom beyond 2^24 covers the listed area",
         Edges(10.0f, 10.0f, 201.0f, 4.8e30f),
         {Edges(10.0f, 10.0f, 201.0f, kBound)}},
        {"infinite edges cover it",
         Edges(-kInfinity, -kInfinity, kInfinity, kInfinity),
         {Edges(-kBound, -kBound, kBound, kBound)}},
        {"edges beyond 2^24 each way are cut around it",
         Edges(-16777216.0f, 12.0f, 16777218.0f, 15.0f),
         {listed, Edges(20.0f, 12.0f, kBound, 15.0f), Edges(-kBound, 12.0f, 9.0f, 15.0f)}},
        {"a not-a-number edge adds nothing", Edges(12.0f, 12.0f, kNaN, 15.0f), {listed}},
        {"no edge a number adds nothing", Edges(kNaN, kNaN, kNaN, kNaN), {listed}},
    };
    for (const Case& c : cases) {
        UIForm form(1);
        form.AddCopyDirtyRectangle(listed);
        form.AddCopyDirtyRectangle(c.mAdded);
        EXPECT_EQ(form.GetCopyRectangles(), c.mExpected) << c.mWhat;
        // The dirty queue keeps the same bounded area, or nothing.
        form.AddDirtyRectangle(c.mAdded);
        for (const GERectangle& area : form.GetDirtyRectangles())
            for (const float edge : {area.left, area.top, area.right, area.bottom})
                EXPECT_TRUE(edge >= -kBound && edge <= kBound) << c.mWhat << ": " << edge;
        // The listed area went to the copy list alone, so the queue holds the added area or
        // nothing. Testing the right edge is enough because both not-a-number cases have one
        // there; a case with it in another edge would need a wider test.
        EXPECT_EQ(form.GetDirtyRectangles().size(), std::isnan(c.mAdded.right) ? 0u : 1u)
            << c.mWhat;
    }
}

// Adds a text and a way to read back the pieces it was drawn in: a text partly covered is drawn
// once for each visible piece, clipped to it.
class UIClippedTextTest : public UIFormDrawTest
{
protected:
    std::vector<GERectangle> TextPieces() const
    {
        std::vector<GERectangle> pieces;
        for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEText, clip)"))
            pieces.push_back(call->mRectangle);
        return pieces;
    }
    GEText mText;
};

// The dialog is pushed last and lies above the form, so it takes its rectangle out of the form's
// text.
TEST_F(UIClippedTextTest, TextUnderADialogIsDrawnOnlyOutsideIt)
{
    UIForm dialog(2);
    dialog.SetRectangle(kDialog);
    mManager.Push(&mForm);
    mManager.Push(&dialog);
    struct Case
    {
        const char* mWhat;
        GERectangle mArea;
        std::vector<GERectangle> mPieces;
    };
    // A piece ends on the dialog's own left edge, 120, and not on 119 as the cut repaint areas
    // would. A text wholly covered makes no draw call at all.
    const std::vector<Case> cases = {
        {"beside the dialog",
         Edges(10.0f, 10.0f, 50.0f, 20.0f),
         {Edges(10.0f, 10.0f, 50.0f, 20.0f)}},
        {"under it", Edges(130.0f, 100.0f, 200.0f, 120.0f), {}},
        {"across its left edge",
         Edges(100.0f, 100.0f, 200.0f, 120.0f),
         {Edges(100.0f, 100.0f, 120.0f, 120.0f)}},
    };
    for (const Case& c : cases) {
        mRasterizer.ClearCalls();
        EXPECT_EQ(mForm.DrawClippedText(c.mArea, &mText, nullptr), keseOK) << c.mWhat;
        EXPECT_EQ(TextPieces(), c.mPieces) << c.mWhat;
    }
    // The dialog is local and is gone before the fixture's destructor runs, so it has to leave the
    // manager here.
    mManager.Pop();
}

TEST_F(UIClippedTextTest, TextUnderThePopupIsDrawnOutsideItButThePopupsOwnTextIsNot)
{
    UIClickControl label(9, Edges(100.0f, 100.0f, 199.0f, 119.0f), &mForm, 3);
    mForm.AddControl(&label, 0);
    mManager.Push(&mForm);
    mForm.SetPopup(&label);
    mManager.CopyData();
    // The popup used for drawing is the one taken over by CopyData, so the copy must come before
    // the text is drawn.
    ASSERT_EQ(mForm.GetDrawPopup(), &label);
    mRasterizer.ClearCalls();
    mForm.DrawClippedText(Edges(150.0f, 110.0f, 250.0f, 130.0f), &mText, nullptr);
    std::vector<GERectangle> expected;
    // Expected pieces are worked out from the rectangle the label is drawn in, which need not be
    // the one it was made with.
    Edges(150.0f, 110.0f, 250.0f, 130.0f)
        .RemoveIntersectingRectangle(label.GetDrawnRectangle(), expected);
    EXPECT_EQ(TextPieces(), expected);
    mRasterizer.ClearCalls();
    // Naming the popup as the text's owner keeps the text whole; otherwise a popup would cut away
    // its own words.
    mForm.DrawClippedText(Edges(150.0f, 110.0f, 250.0f, 130.0f), &mText, &label);
    EXPECT_EQ(TextPieces(), (std::vector<GERectangle>{Edges(150.0f, 110.0f, 250.0f, 130.0f)}));
    // The label is local, so the form must drop it as popup before it goes.
    mForm.SetPopup(nullptr);
    mManager.Pop();
}

// The help text appears after the form's delay as a popup placed by the pointer, with its shadow.
TEST_F(UIFormDrawTest, TheHelpTextWaitsForItsDelayAndShowsAsAPopupWithAShadow)
{
    UITestInput input;
    UIClickControl button(1, Edges(500.0f, 440.0f, 600.0f, 470.0f), &mForm, 0);
    button.SetHelpTextID(7);
    UITextLabel label(2, Edges(0.0f, 0.0f, 79.0f, 19.0f), &mForm, 1, 0);
    GEColor grey;
    grey.red = grey.green = grey.blue = 0.5f;
    label.SetTextColor(grey);
    mForm.AddControl(&button, 0);
    mForm.AddControl(&label, 0);
    mForm.SetHelpLabel(&label);
    mForm.SetUseToolTips(true);
    label.SetDisplayMode(0);
    mManager.Push(&mForm);
    mForm.UpdateMouseLocation(GE2DPoint(590.0f, 460.0f));
    EXPECT_EQ(mForm.GetMouseOverControl(), &button);
    // No time has passed on the test clock, so this copy must not show the popup yet. The next
    // one, after exactly the delay, must.
    mManager.CopyData();
    EXPECT_EQ(mForm.GetPopup(), nullptr);
    input.mClock.AdvanceMilliseconds(mForm.GetHelpTextDelay());
    mManager.CopyData();
    ASSERT_EQ(mForm.GetPopup(), &label);
    // Near the right and bottom edges it is moved left to end inside the form and above the
    // pointer.
    EXPECT_EQ(label.GetRectangle(), Edges(559.0f, 441.0f, 638.0f, 460.0f));
    mManager.DrawPolygons();
    mManager.CopyData();
    // Drops what the earlier drawing recorded, so that the first quad below belongs to this one.
    mRasterizer.ClearCalls();
    mManager.DrawPolygons();
    const std::vector<const GERecordedCall*> quads = mRasterizer.Calls("Draw(GERhombus)");
    ASSERT_FALSE(quads.empty());
    // The shadow is drawn first, under the popup, and is the popup's rectangle moved by 3 each
    // way: 559 + 3 = 562 and 441 + 3 = 444. It may pass the form's edge, as 641 shows.
    EXPECT_EQ(quads.front()->mRectangle, Edges(562.0f, 444.0f, 641.0f, 463.0f));
    EXPECT_FLOAT_EQ(quads.front()->mVertices.at(0).mOpacity, 0.4f);
    EXPECT_FLOAT_EQ(quads.front()->mVertices.at(0).mColor.red, 0.5f);
    // Pointing at the popup itself removes it.
    mForm.UpdateMouseLocation(GE2DPoint(620.0f, 450.0f));
    EXPECT_EQ(mForm.GetPopup(), nullptr);
    mManager.Pop();
}

// Focus is given as a place counted from 0, not as an id: place 2 is the checked button b, whose
// id is 3. The unchecked button at place 1 is never landed on, in either direction.
TEST_F(UIFormDrawTest, TabWrapsAndARadioRunIsOneStopLandingOnItsCheckedButton)
{
    UIClickControl first(1, kDialog, &mForm, 0);
    UIRadioControl a(2, kDialog, &mForm, 1, false);
    UIRadioControl b(3, kDialog, &mForm, 2, true);
    UIClickControl last(4, kDialog, &mForm, 3);
    for (UIControl* const control : std::vector<UIControl*>{&first, &a, &b, &last})
        mForm.AddControl(control, 0);
    mForm.SetTabbing(true);
    struct Step
    {
        bool mForwards;
        unsigned long mFocus;
    };
    // Forwards from 0 the focus goes 2, 3 and wraps to 0; backwards it wraps to 3 at once, then
    // goes 2, 0.
    const std::vector<Step> steps = {{true, 2},  {true, 3},  {true, 0},
                                     {false, 3}, {false, 2}, {false, 0}};
    EXPECT_EQ(mForm.GetTabIndex(), 0u);
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].mForwards ? mForm.Tab() : mForm.ShiftTab();
        EXPECT_EQ(mForm.GetTabIndex(), steps[i].mFocus) << "step " << i;
    }
    // With no tabable control other than the focused one, the focus stays.
    last.SetDisplayMode(0);
    first.SetDisplayMode(0);
    // With both click controls hidden just the radio run is left, and as one stop it offers
    // nowhere else to go.
    mForm.SetTabStop(2);
    mForm.Tab();
    EXPECT_EQ(mForm.GetTabIndex(), 2u);
}

// A mapped form (designed for 320 x 240, drawn twice as large on 640 x 480) looks for the
// control under the pointer first among its mapped controls (in design coordinates), then among
// those of anchor 5 (in window coordinates), whatever their order in the group; an unmapped form
// takes the first control of the group that holds the pointer.
TEST(UIFormMappedSearchTest, MappedControlsAreSearchedBeforeThoseOfAnchorFive)
{
    UIForm form(1);
    form.SetRectangle(kScreen);
    form.SetScreenSize(640, 480);
    form.SetControlCount(2);
    form.SetEntityGroupCount(1);
    form.GetEntityGroup(0)->Enable();
    // First in the group: window (100, 100)-(299, 299), unmapped.
    UITestControl window(1, Edges(100.0f, 100.0f, 299.0f, 299.0f), &form, 0);
    window.SetMapAnchor(kUIMappingOff);
    // Second: design (50, 50)-(99, 99), window (100, 100)-(199, 199).
    UITestControl mapped(2, Edges(50.0f, 50.0f, 99.0f, 99.0f), &form, 1);
    form.AddControl(&window, 0);
    form.AddControl(&mapped, 0);
    struct Case
    {
        const char* mWhat;
        bool mMapped;
        GE2DPoint mPointer;
        const UIControl* mHit;
    };
    // Mapped, the pointer is halved for design coordinates: (150, 150) is (75, 75), inside 50 to
    // 99, while (250, 250) is (125, 125), outside. (120, 105) becomes (60, 52.5) and hits,
    // although the other control holds that window point too. Not mapped, (60, 60) is compared
    // with 50 to 99 directly.
    const Case cases[] = {
        {"both hold it: the mapped one first", true, GE2DPoint(150.0f, 150.0f), &mapped},
        {"only the unmapped one holds it", true, GE2DPoint(250.0f, 250.0f), &window},
        {"only the mapped one, in design units", true, GE2DPoint(120.0f, 105.0f), &mapped},
        {"neither", true, GE2DPoint(400.0f, 400.0f), nullptr},
        {"not mapped: the group's order", false, GE2DPoint(150.0f, 150.0f), &window},
        {"not mapped: the design rectangle as is", false, GE2DPoint(60.0f, 60.0f), &mapped},
    };
    for (const Case& c : cases) {
        // A mapped size of 0 x 0 turns the mapping off.
        form.SetMappedSize(c.mMapped ? 320 : 0, c.mMapped ? 240 : 0);
        form.UpdateMouseLocation(c.mPointer);
        EXPECT_EQ(form.GetMouseOverControl(), c.mHit) << c.mWhat;
    }
    // The controls were declared after the form and are destroyed before it, so its pointers to
    // them are cleared first.
    form.SetMouseOverControl(nullptr);
    form.SetControl(0, nullptr);
    form.SetControl(1, nullptr);
}

// When the bottom form does not fill the screen (a share below 1: here a form designed 600 high on
// a screen 1200 high at scale 1), each area it repaints is first filled black, one pixel wider and
// higher, under the form's own drawing; a form above it, or a bottom form that fills the screen,
// draws no black.
TEST_F(UIFormDrawTest, TheBottomFormsRepaintAreasAreBlackenedWhenTheScreenHasMargins)
{
    UIForm dialog(2);
    dialog.SetRectangle(kDialog);
    for (UIForm* const form : {&mForm, &dialog}) {
        form->SetDesignedHeight(600);
        form->SetScreenSize(1600, 1200);
    }
    struct Case
    {
        const char* mWhat;
        float mScale;
        size_t mBlack;
    };
    const Case cases[] = {{"margins", 1.0f, 1}, {"the form fills the screen", 0.0f, 0}};
    for (const Case& c : cases) {
        // The scale is set on the class, not on a form, so it holds for both forms. At scale 1 the
        // share is 600 / 1200 = 0.5, which leaves margins; scale 0 makes the form fill the screen.
        UIAnchor::SetScale(c.mScale, 0.0f);
        mManager.Push(&mForm);
        mManager.Push(&dialog);
        // The pushes' whole-form repaints run out.
        Frame();
        // Two frames match the dirty frame count of 2; with fewer, whole-form areas would still be
        // repainted and blackened below.
        Frame();
        mManager.AddDirtyRectangle(Edges(10.0f, 20.0f, 30.0f, 40.0f), &mForm);
        // The dialog gets an area too, to show that it adds no black quad of its own: one is
        // expected, not two.
        mManager.AddDirtyRectangle(Edges(200.0f, 200.0f, 220.0f, 210.0f), &dialog);
        mRasterizer.ClearCalls();
        mManager.CopyData();
        mManager.DrawPolygons();
        std::vector<GERectangle> black;
        for (const GERecordedCall* const quad : mRasterizer.Calls("Draw(GERhombus)")) {
            const GEColor& colour = quad->mVertices.at(0).mColor;
            if (colour.red == 0.0f && colour.green == 0.0f && colour.blue == 0.0f)
                black.push_back(quad->mRectangle);
        }
        ASSERT_EQ(black.size(), c.mBlack) << c.mWhat;
        if (c.mBlack != 0) {
            // Since 30 and 40 are the last pixels inside the area, the quad has to run to 31 and
            // 41 to cover them fully.
            EXPECT_EQ(black[0], Edges(10.0f, 20.0f, 31.0f, 41.0f)) << c.mWhat;
        }
        mManager.DrawTextA();
        // Both forms leave, the dialog first, so the next case can push them afresh under its own
        // scale.
        mManager.Pop();
        mManager.Pop();
    }
    // The scale outlives this test, so it is put back for those that run after it.
    UIAnchor::SetScale(0.0f, 0.0f);
}

} // namespace
