// The object editor's map selection: a right band hands its rectangle to the lasso's deselection
// (mode 2), a right click hands the ground point to the click action's right-click handling, a
// right release without its press does nothing, and each gesture ends with the control hidden.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIForm.h"
#include "VHALasso.h"
#include "VHAMouseClick.h"
#include "VHMapViewTestSupport.h"
#include "VHSEUICTriggerSelectUnits.h"

namespace {

// Drives the right-button gestures of a selection control and records what it hands on, through a
// lasso and a click action that only write text lines. Both write to the one log held by the
// lasso, so comparing it with a case's expected lines also shows that a band did not come with a
// click, or a click with a band.
class RecordingLasso : public VHALasso
{
public:
    void SelectInRectangle(const GERectangle& rectangle, int64_t value) override
    {
        mLog.push_back("band " + std::to_string(static_cast<long>(rectangle.left)) + "," +
                       std::to_string(static_cast<long>(rectangle.top)) + " " +
                       std::to_string(static_cast<long>(rectangle.right)) + "," +
                       std::to_string(static_cast<long>(rectangle.bottom)) + " mode " +
                       std::to_string(value));
    }
    std::vector<std::string> mLog;
};

class RecordingClick : public VHAMouseClick
{
public:
    explicit RecordingClick(std::vector<std::string>& log) : mLog(log) {}
    void Execute(float x, float y, bool valid, unsigned long modifiers, bool, float,
                 bool) override
    {
        mLog.push_back("click " + std::to_string(static_cast<long>(x)) + "," +
                       std::to_string(static_cast<long>(y)) + (valid ? " valid" : "") +
                       " modifiers " + std::to_string(modifiers));
    }
    // Refers to the lasso's log, so the lasso must outlive any use of this action.
    std::vector<std::string>& mLog;
};

TEST(VHSEUICTriggerSelectUnitsTest, TheRightButtonDeselectsByBandAndHandsAClickToTheClickAction)
{
    VHMapViewTest::FakeMapView view;
    // The click is expected at this ground point, 12,34, and not at the window point of the
    // release.
    view.mGround = GE3DPoint(12.0f, 34.0f, 0.0f);
    auto* const lasso = new RecordingLasso();
    auto* const click = new RecordingClick(lasso->mLog);
    auto form = std::make_unique<UIForm>(5);
    form->SetControlCount(4);
    VHSEUICTriggerSelectUnits control(1, 0, form.get(), click, lasso);
    struct Case
    {
        bool mPress;
        std::vector<GE2DPoint> mMoves;
        std::vector<std::string> mLog;
    };
    // Every gesture starts at 100,100. Moving to 60,150 must still give an ordered rectangle, left
    // 60 and right 100, while a move of 4 pixels to 104,100 remains a click. The last case
    // releases without a press and must log nothing.
    const Case cases[] = {
        {true, {GE2DPoint(200.0f, 180.0f)}, {"band 100,100 200,180 mode 2"}},
        {true, {GE2DPoint(60.0f, 150.0f)}, {"band 60,100 100,150 mode 2"}},
        {true, {GE2DPoint(104.0f, 100.0f)}, {"click 12,34 valid modifiers 1"}},
        {false, {}, {}},
    };
    for (const Case& c : cases) {
        lasso->mLog.clear();
        control.StartSelection(GE2DPoint(100.0f, 100.0f));
        if (c.mPress)
            control.MouseRButtonDown();
        for (const GE2DPoint& point : c.mMoves)
            control.MouseMove(point);
        control.MouseRButtonUp();
        EXPECT_EQ(lasso->mLog, c.mLog) << c.mMoves.size() << " moves";
        EXPECT_FALSE(control.IsRightButton());
        if (c.mPress) {
            EXPECT_EQ(control.GetDisplayMode(), 0);
            EXPECT_FALSE(control.IsDragging());
        } else {
            // The stray right release does not end the gesture begun by StartSelection, so a left
            // release closes it.
            control.MouseLButtonUp();
            lasso->mLog.clear();
        }
    }
    // The click action goes first, as it refers to the log inside the lasso.
    click->Dereference();
    lasso->Dereference();
}

} // namespace
