// The unit panel's bar control: its part rectangles for the three layouts, the queued count and
// the bonus text in the copy and the drawing on the recording rasterizer, a bar that is not
// clickable (no frame, mouse buttons ignored), and a clickable one whose icon follows the pressed
// look and whose release buys a level through the upgrade action's message, or refuses with sound
// 520 and a chat line at most once per refusal interval.
#include "VHUIFMGStatusBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GERecordingRasterizer.h"
#include "UIBitmap.h"
#include "UIManager.h"
#include "UIStatusBar.h"
#include "UITestInput.h"
#include "UITextLabel.h"
#include "VHMResearchOrders.h"
#include "VHMainGameTestSupport.h"
#include "VHMapViewTestSupport.h"
#include "VHOrderTestSupport.h"
#include "VHSmallTables.h"
#include "VHUIFMainGame.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

using VHDbDataRoot::kFixtureSoldier;

const GERectangle kPlace = GERectangle::FromEdges(100.0f, 200.0f, 199.0f, 249.0f);
const GE2DPoint kInside(150.0f, 220.0f);
const GE2DPoint kOutside(10.0f, 10.0f);

TEST(VHUIFMGStatusBarPartsTest, PartsFollowTheLayoutFlags)
{
    // h = 49: d = 0.43 h = 21.07 per unit, 0.46 h = 22.54 otherwise; the full icon is
    // min(99, 49) - 2.125 = 46.875 and the bar starts where it ends.
    const struct
    {
        const char* mName;
        bool mPerUnit;
        bool mCompact;
        float mD;
        float mIconSize;
        float mBarLeft;
    } cases[] = {
        {"per unit", true, false, 0.43f * 49.0f, 0.43f * 49.0f, 101.0f},
        {"compact", false, true, 0.46f * 49.0f, 0.46f * 49.0f, 101.0f},
        {"full icon", false, false, 0.46f * 49.0f, 46.875f, 146.875f},
        {"per unit and compact", true, true, 0.43f * 49.0f, 0.43f * 49.0f, 101.0f},
    };
    for (const auto& c : cases) {
        const VHUIFMGStatusBar::Parts parts =
            VHUIFMGStatusBar::GetPartRectangles(kPlace, c.mPerUnit, c.mCompact);
        EXPECT_EQ(parts.mIcon, GERectangle::FromEdges(101.0f, 201.0f, 101.0f + c.mIconSize,
                                                      201.0f + c.mIconSize))
            << c.mName;
        EXPECT_EQ(parts.mBar,
                  GERectangle::FromEdges(c.mBarLeft, 200.0f + c.mD, 196.0f, 249.0f - c.mD))
            << c.mName;
        EXPECT_EQ(parts.mValue,
                  GERectangle::FromEdges(101.0f, 249.0f - c.mD + 2.0f, 198.0f, 248.0f))
            << c.mName;
        EXPECT_EQ(parts.mBonus, GERectangle::FromEdges(101.0f, 203.0f, 198.0f, 200.0f + c.mD))
            << c.mName;
    }
}

// A bar whose purchase test the case sets: with a unit the test gives (or none) and a reason.
class ScriptedBar : public VHUIFMGStatusBar
{
public:
    using VHUIFMGStatusBar::VHUIFMGStatusBar;
    bool GetCanUpgrade(VHUnit*& unit, UWideString* reason) override
    {
        unit = mUnit;
        if (!mCanBuy && reason != nullptr)
            *reason = mReason;
        return mCanBuy && mUnit != nullptr;
    }
    bool GetDisabled() override { return mDisabled; }
    VHUnit* mUnit = nullptr;
    bool mCanBuy = false;
    bool mDisabled = false;
    UWideString mReason{"Not enough gold"};
};

// A control in a form slot for the life of the object (the form's mouse capture is by slot).
class InSlot
{
public:
    InSlot(UIForm& form, UIControl& control) : mForm(form), mSlot(control.GetFormIndex())
    {
        mForm.SetControl(static_cast<unsigned long>(mSlot), &control);
    }
    ~InSlot() { mForm.SetControl(static_cast<unsigned long>(mSlot), nullptr); }
    InSlot(const InSlot&) = delete;
    InSlot& operator=(const InSlot&) = delete;

private:
    UIForm& mForm;
    uint64_t mSlot;
};

class VHUIFMGStatusBarTest : public testing::Test
{
protected:
    VHUIFMGStatusBarTest()
    {
        VHStartThreadSystemOnce();
        mRasterizer.Activate();
        mManager.SetRasterizer(&mRasterizer, 0);
        mForm.SetControlCount(40);
        mManager.Push(&mForm);
        mSavedTable = gWorldTable.mEntries;
        gWorldTable.mEntries.assign(76, VHDTRecords::VHWorldTableEntry{});
        gWorldTable.mEntries[75].mLongValue = 3000;
        mInput.mClock.SetMilliseconds(10000);
        mUI = new VHUserInterface();
        gUserInterface = mUI;
    }
    ~VHUIFMGStatusBarTest() override
    {
        gUserInterface = nullptr;
        delete mUI;
        gWorldTable.mEntries = mSavedTable;
        mComms.Clear();
        mWorld.Player(1)->mSyncedSelection->Clear();
    }
    // The pointer at a point, then one handler.
    void At(const GE2DPoint& point) { mForm.SetMouseLocation(point); }
    std::vector<uint8_t> Sent()
    {
        mUI->ProcessActions();
        std::vector<uint8_t> types;
        for (NEMessage* const message : mComms.mMessages)
            types.push_back(message->mMessageType);
        return types;
    }

    VHOrderTest::OrderWorld mWorld;
    VHMapViewTest::FakeMapView mView;
    VHMapViewTest::RecordingCommunications mComms;
    VHMainGameTest::PlacementSounds mSounds;
    UITestInput mInput;
    GERecordingRasterizer mRasterizer;
    UIManager mManager;
    UIForm mForm{11};
    VHUserInterface* mUI = nullptr;
    std::vector<VHDTRecords::VHWorldTableEntry> mSavedTable;
};

TEST_F(VHUIFMGStatusBarTest, TheCountShowsFromOneAndAnEmptyBonusIsNotDrawn)
{
    ScriptedBar bar(30, 30, kPlace, &mForm, false, true, false);
    EXPECT_EQ(bar.GetValue()->GetText(), UWideString("888"));
    EXPECT_EQ(bar.GetBonus()->GetText(), UWideString("888"));
    const struct
    {
        int64_t mQueued;
        const char* mBonus;
        bool mCountShown;
        size_t mClippedTexts;
    } cases[] = {
        // The value text and the bonus; the count as a third text.
        {0, "+ 5", false, 2},
        {1, "+ 5", true, 3},
        {12, "", true, 2},
        {0, "", false, 1},
    };
    for (const auto& c : cases) {
        bar.SetQueuedCount(c.mQueued);
        bar.GetValue()->SetText(UWideString("10/20"), true);
        bar.GetBonus()->SetText(UWideString(c.mBonus), true);
        bar.CopyData();
        EXPECT_EQ(bar.GetCountShown(), c.mCountShown) << c.mQueued << " " << c.mBonus;
        if (c.mCountShown) {
            EXPECT_EQ(bar.GetCountText().mText, UWideString(std::to_string(c.mQueued).c_str()));
        }
        mRasterizer.ClearCalls();
        bar.DrawTextA();
        EXPECT_EQ(mRasterizer.Calls("Draw(GEText, clip)").size() +
                      mRasterizer.Calls("Draw(GEText)").size(),
                  c.mClippedTexts)
            << c.mQueued << " " << c.mBonus;
    }
}

TEST_F(VHUIFMGStatusBarTest, ABarThatIsNotClickableHasNoFrameAndIgnoresTheButtons)
{
    ScriptedBar bar(30, 30, kPlace, &mForm, false, false, false);
    bar.mCanBuy = true;
    bar.mUnit = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    bar.CopyData();
    EXPECT_FALSE(bar.GetDrawFrame());
    mRasterizer.ClearCalls();
    bar.DrawPolygons();
    // The bar's background and its fill only: no frame quad of the button.
    const size_t unframed = mRasterizer.Calls("Draw(GERhombus)").size();
    At(kInside);
    bar.MouseLButtonDown();
    bar.MouseLButtonUp();
    bar.MouseRButtonDown();
    bar.MouseRButtonUp();
    EXPECT_FALSE(bar.GetPressed());
    EXPECT_TRUE(mSounds.Played().empty());
    EXPECT_TRUE(Sent().empty());

    bar.SetClickable(true);
    bar.CopyData();
    EXPECT_TRUE(bar.GetDrawFrame());
    mRasterizer.ClearCalls();
    bar.DrawPolygons();
    EXPECT_GT(mRasterizer.Calls("Draw(GERhombus)").size(), unframed);
}

TEST_F(VHUIFMGStatusBarTest, ThePressedLookMovesTheIconAndAReleaseBuysALevel)
{
    ScriptedBar bar(30, 30, kPlace, &mForm, false, true, false);
    const InSlot slot(mForm, bar);
    VHComplexUnit* const soldier = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    bar.mUnit = soldier;
    bar.mCanBuy = true;
    bar.SetCategory(9);
    // The right click works on the first unit of the local player's selection.
    mWorld.Player(1)->mSyncedSelection->AddUnit(soldier, false);
    const GERectangle home = bar.GetIcon()->GetRectangle();
    At(kInside);
    bar.MouseLButtonDown();
    EXPECT_TRUE(bar.GetPressed());
    EXPECT_FLOAT_EQ(bar.GetIcon()->GetRectangle().left, home.left + 1.0f);
    EXPECT_FLOAT_EQ(bar.GetIcon()->GetRectangle().top, home.top + 1.0f);
    // Leaving with the mouse held takes the look off; coming back puts it on again.
    ASSERT_TRUE(bar.GetHasMouseCapture());
    bar.MouseMove(kOutside);
    EXPECT_FALSE(bar.GetPressed());
    EXPECT_EQ(bar.GetIcon()->GetRectangle(), home);
    bar.MouseMove(kInside);
    EXPECT_TRUE(bar.GetPressed());
    // The purchase test turning false while held still brings the icon home.
    bar.mCanBuy = false;
    bar.mDisabled = true;
    bar.MouseLButtonUp();
    EXPECT_FALSE(bar.GetPressed());
    EXPECT_EQ(bar.GetIcon()->GetRectangle(), home);
    EXPECT_TRUE(Sent().empty());

    bar.mCanBuy = true;
    bar.mDisabled = false;
    bar.MouseLButtonDown();
    bar.MouseLButtonUp();
    EXPECT_EQ(bar.GetIcon()->GetRectangle(), home);
    EXPECT_EQ(mSounds.Played(), std::vector<std::string>{"sound519"});
    ASSERT_EQ(Sent(), std::vector<uint8_t>{kVHMImproveUnit});
    const auto* const order = static_cast<VHMUnitTechnologyOrder*>(mComms.mMessages[0]);
    EXPECT_EQ(order->mTargetID, static_cast<uint32_t>(soldier->mUnitID));
    EXPECT_EQ(order->mTechnology, 9);

    // A right click takes a level back.
    mComms.Clear();
    bar.MouseRButtonDown();
    bar.MouseRButtonUp();
    EXPECT_EQ(Sent(), std::vector<uint8_t>{kVHMRemoveImprovement});
    EXPECT_FALSE(bar.GetPressed());
    EXPECT_EQ(bar.GetButtonState(), kUIButtonNormal);
}

TEST_F(VHUIFMGStatusBarTest, RefusalsSoundEachTimeButWriteOneChatLinePerInterval)
{
    ScriptedBar bar(30, 30, kPlace, &mForm, false, true, false);
    bar.mUnit = mWorld.Unit(kFixtureSoldier, 1, 2, 2);
    At(kInside);
    const struct
    {
        unsigned long mAt;
        bool mDisabled;
        size_t mSounds;
        size_t mLines;
    } steps[] = {
        {10000, false, 1, 1}, // the first refusal writes its reason
        {12000, false, 2, 1}, // within the 3000 ms of row 75: sound only
        {13001, false, 3, 2}, // past the interval: a line again
        {20000, true, 3, 2},  // a disabled button neither sounds nor writes
    };
    for (const auto& s : steps) {
        mInput.mClock.SetMilliseconds(s.mAt);
        bar.mDisabled = s.mDisabled;
        bar.MouseLButtonDown();
        bar.MouseLButtonUp();
        EXPECT_EQ(mSounds.Played().size(), s.mSounds) << s.mAt;
        EXPECT_EQ(mSounds.mServices.mLines.size(), s.mLines) << s.mAt;
        EXPECT_EQ(bar.GetButtonState(), kUIButtonNormal) << s.mAt;
    }
    EXPECT_EQ(mSounds.Played(), std::vector<std::string>(3, "sound520"));
    EXPECT_EQ(mSounds.mServices.mLines[0], UWideString("Not enough gold"));
    EXPECT_TRUE(Sent().empty());
}

} // namespace
