// The main game form's status controls: the indicators of the players the game waits for, the
// outcome text, the beat control every third tick, and a form that lacks status controls,
// which reports them once when it opens and refreshes the rest without them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UITextLabel.h"
#include "VHMSessionMessages.h"
#include "VHUIFMainGame.h"

namespace {

class VHUIFMainGameStatusTest : public ::testing::Test
{
protected:
    // The form with a text label in every slot up to 253, except the left-out ones.
    void Build(const std::vector<unsigned long>& leftOut = {})
    {
        mForm = std::make_unique<VHUIFMainGame>(11);
        mForm->SetControlCount(254);
        for (unsigned long slot = 0; slot < 254; ++slot) {
            bool skip = false;
            for (const unsigned long missing : leftOut)
                skip = skip || missing == slot;
            if (skip)
                continue;
            mLabels.push_back(std::make_unique<UITextLabel>(
                slot, GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 10.0f), mForm.get(), slot, 0));
            mForm->SetControl(slot, mLabels.back().get());
        }
    }

    void TearDown() override { gLagStatus = 0; }

    UITextLabel* Label(unsigned long slot)
    {
        return dynamic_cast<UITextLabel*>(mForm->GetControl(slot));
    }

    // The labels outlive the form, which does not own them.
    std::vector<std::unique_ptr<UITextLabel>> mLabels;
    std::unique_ptr<VHUIFMainGame> mForm;
};

TEST_F(VHUIFMainGameStatusTest, TheIndicatorsShowThePlayersTheGameWaitsFor)
{
    Build();
    struct Case
    {
        uint16_t mLag;
        std::vector<unsigned long> mShown;
    };
    const Case cases[] = {
        {0x0000, {}},
        {0x0001, {252}},
        {0x0080, {245}},
        {0x0005, {252, 250}},
        // Bits past the eighth player show nothing.
        {0xFF00, {}},
        {0x00FF, {245, 246, 247, 248, 249, 250, 251, 252}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mLag);
        gLagStatus = c.mLag;
        mForm->RefreshStatus();
        for (unsigned long slot = 245; slot <= 252; ++slot) {
            bool shown = false;
            for (const unsigned long s : c.mShown)
                shown = shown || s == slot;
            EXPECT_EQ(Label(slot)->GetDisplayMode(), shown ? 1u : 0u) << slot;
        }
    }
}

TEST_F(VHUIFMainGameStatusTest, TheOutcomeTextShowsVictoryOrDefeatAndAnUnpausedRefreshHidesIt)
{
    Build();
    mForm->SetPauseText(true);
    EXPECT_TRUE(Label(13)->GetText() == "You are Victorious!");
    EXPECT_EQ(Label(13)->GetDisplayMode(), 1u);
    mForm->SetPauseText(false);
    EXPECT_TRUE(Label(13)->GetText() == "You have been Defeated!");
    mForm->RefreshStatus();
    EXPECT_EQ(Label(13)->GetDisplayMode(), 0u);
}

TEST_F(VHUIFMainGameStatusTest, TheBeatControlIsMarkedDirtyEveryThirdTick)
{
    Build();
    Label(26)->SetDirty(false);
    for (int tick = 1; tick <= 2; ++tick) {
        mForm->AddStatusTicks(1);
        mForm->RefreshStatus();
        EXPECT_FALSE(Label(26)->GetDirty()) << tick;
    }
    mForm->AddStatusTicks(1);
    mForm->RefreshStatus();
    EXPECT_TRUE(Label(26)->GetDirty());
    Label(26)->SetDirty(false);
    mForm->RefreshStatus();
    EXPECT_FALSE(Label(26)->GetDirty());
}

TEST_F(VHUIFMainGameStatusTest, MissingStatusControlsAreReportedOnceAndNotCrashedOn)
{
    Build({13, 26, 245, 252});
    testing::internal::CaptureStderr();
    mForm->Open();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mForm->GetMissingStatusControls(), (std::vector<unsigned long>{13, 26, 245, 252}));
    EXPECT_NE(report.find("13, 26, 245, 252"), std::string::npos) << report;
    gLagStatus = 0x00FF;
    testing::internal::CaptureStderr();
    mForm->AddStatusTicks(3);
    mForm->RefreshStatus();
    mForm->SetPauseText(true);
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(Label(246)->GetDisplayMode(), 1u);
    mForm->Close();
}

TEST_F(VHUIFMainGameStatusTest, AFormWithEveryStatusControlReportsNothing)
{
    Build();
    testing::internal::CaptureStderr();
    mForm->Open();
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
    EXPECT_TRUE(mForm->GetMissingStatusControls().empty());
    mForm->Close();
}

} // namespace
