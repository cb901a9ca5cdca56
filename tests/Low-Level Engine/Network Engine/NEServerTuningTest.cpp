// The host's tuning rules on the tuning state alone, against a host that answers what each case
// sets and records what tuning orders.
#include <gtest/gtest.h>

#include <vector>

#include "NEServerTuning.h"

namespace {

// Drives NEServerTuning by hand, one call for each turn of the host, with no network or clock
// behind it. FakeTuningHost answers tuning's questions from plain fields that a test sets, and
// keeps a list or count of the resends, boots, reports and interval changes it is ordered to make.
// TuneForSlowNetwork returns whether the host may go on to a new turn, TuneForSlowCPU sets the
// tick rate, and ReportLaggers passes on the machines the other two have named. Several tests
// preset the tuning state and its counters to start in the middle of an escalation.
class FakeTuningHost : public NEServerTuningHost
{
public:
    uint8_t NumberOfOutstandingResponses(unsigned long) override { return mOutstanding; }
    void ResendMessage(unsigned long number) override { mResent.push_back(number); }
    // 255 means no slot, here and in the method below. With the silent slots {2, 5} a walk gives
    // 2, then 5, then 255.
    uint8_t WhoHasNotResponded(unsigned long) override
    {
        return mSilentSlots.empty() ? 255 : mSilentSlots.front();
    }
    // Takes the first listed slot above the given one, so mSilentSlots has to be in ascending
    // order for a walk to reach them all.
    uint8_t WhoHasNotRespondedNext(uint8_t slot, unsigned long) override
    {
        for (const uint8_t silent : mSilentSlots)
            if (silent > slot)
                return silent;
        return 255;
    }
    unsigned long GetHighestResponseTime() override { return mHighestResponseTime; }
    uint16_t GetHighestCPU() override { return mHighestCpu; }
    uint8_t GetSlowestClientCPU() override { return mSlowestCpuSlot; }
    void BootAllLaggers(unsigned long number) override { mBootedLaggersOf.push_back(number); }
    void BootTheSlowestResponder() override { ++mSlowestBooted; }
    void ReportLaggers(std::vector<uint8_t>& slots, bool urgent) override
    {
        // Stores a copy, so a test can still compare the report after tuning has changed its own
        // list.
        mReports.push_back(slots);
        mUrgent.push_back(urgent);
    }
    void SendIntervalChanged() override { ++mIntervalChanges; }

    uint8_t mOutstanding = 0;
    std::vector<uint8_t> mSilentSlots;
    unsigned long mHighestResponseTime = 0;
    uint16_t mHighestCpu = 0;
    uint8_t mSlowestCpuSlot = 255;
    std::vector<unsigned long> mResent;
    std::vector<unsigned long> mBootedLaggersOf;
    int mSlowestBooted = 0;
    std::vector<std::vector<uint8_t>> mReports;
    std::vector<bool> mUrgent;
    int mIntervalChanges = 0;
};

// The game's settings: 350 ms turns of 60 ticks, rates 10 to 60, threshold 80 %, up to 1000 ms.
NEServerTuning GameTuning()
{
    // The factor 1.25 is the 80 % threshold turned over, 1 / 0.8. The last two values are the
    // steps of the interval: up by 50 (an answer time of 400 gives 450) and down by 10 (400 gives
    // 390).
    return NEServerTuning(350, 60, 60, 10, 1.25f, 1000, 50, 10);
}

// One answered turn: the interval, the slowest answer and the unanswered count before the call,
// then the interval and the number of named laggers expected after it.
struct IntervalCase
{
    unsigned long mInterval;
    unsigned long mHighestResponseTime;
    unsigned long mUnansweredSinceMeasure;
    unsigned long mExpectedInterval;
    size_t mExpectedLaggers;
};

class NEServerTuningIntervalTest : public testing::TestWithParam<IntervalCase>
{};

TEST_P(NEServerTuningIntervalTest, AnsweredTurnMovesTheIntervalByTheRules)
{
    const IntervalCase& c = GetParam();
    FakeTuningHost host;
    host.mHighestResponseTime = c.mHighestResponseTime;
    // Slot 3 is silent in every case, but only the cases that expect one lagger may name it.
    // mOutstanding stays 0, so the turn itself counts as answered.
    host.mSilentSlots = {3};
    NEServerTuning tuning = GameTuning();
    tuning.mSendInterval = c.mInterval;
    tuning.mNetworkTuningState = 1;
    tuning.mUnansweredSinceMeasure = c.mUnansweredSinceMeasure;
    EXPECT_TRUE(tuning.TuneForSlowNetwork(host, 7, kneGameRunning));
    EXPECT_EQ(c.mExpectedInterval, tuning.mSendInterval.load());
    EXPECT_EQ(c.mExpectedLaggers, tuning.mLaggers.size());
    EXPECT_EQ(0u, tuning.mUnansweredSinceMeasure);
    // A new interval is announced to the host exactly once and the ticks per turn follow from it;
    // an interval that stays the same must not be announced.
    if (c.mExpectedInterval != c.mInterval) {
        EXPECT_EQ(1, host.mIntervalChanges);
        EXPECT_EQ(NEServerTuning::TicksPerTurn(tuning.mTickRate, c.mExpectedInterval),
                  tuning.mTicksPerTurn);
    } else {
        EXPECT_EQ(0, host.mIntervalChanges);
    }
}

// A step down that would pass 351 is not taken at all: 360 - 10 = 350 leaves 360, while 361 - 10 =
// 351 is allowed. Upwards, 980 + 50 = 1030 is cut to 1000.
INSTANTIATE_TEST_SUITE_P(
    Steps, NEServerTuningIntervalTest,
    testing::Values(
        // Fast answers shrink the interval by 10, 20 or 100 ms, never below 351 ms.
        IntervalCase{400, 0, 0, 390, 0}, IntervalCase{360, 0, 0, 360, 0},
        IntervalCase{361, 0, 0, 351, 0}, IntervalCase{600, 0, 0, 580, 0},
        IntervalCase{1200, 0, 0, 1100, 0},
        // Slow answers lengthen it to the answer time plus the step up...
        IntervalCase{350, 400, 0, 450, 0},
        // ... or to the maximum, naming the machines that lag.
        IntervalCase{350, 980, 0, 1000, 1},
        // Ten turns found unanswered since the last measurement add one step up.
        IntervalCase{350, 100, 10, 400, 1}));

struct RateCase
{
    uint16_t mHighestCpu;
    float mCpuFactor;
    uint8_t mExpectedRate;
    unsigned long mExpectedSlowCounter;
};

class NEServerTuningRateTest : public testing::TestWithParam<RateCase>
{};

TEST_P(NEServerTuningRateTest, RateFollowsTheHighestLoadWithinItsCaps)
{
    const RateCase& c = GetParam();
    FakeTuningHost host;
    host.mHighestCpu = c.mHighestCpu;
    NEServerTuning tuning = GameTuning();
    tuning.mCpuFactor = c.mCpuFactor;
    // Starting at 1 lets the cases show all three movements: down to 0 at the highest rate,
    // unchanged between the caps, and up by 2 to 3 at the lowest rate.
    tuning.mSlowCpuCounter = 1;
    tuning.TuneForSlowCPU(host);
    EXPECT_EQ(c.mExpectedRate, tuning.mTickRate);
    EXPECT_EQ(c.mExpectedSlowCounter, tuning.mSlowCpuCounter);
    EXPECT_EQ(NEServerTuning::TicksPerTurn(c.mExpectedRate, 350), tuning.mTicksPerTurn);
}

// The rate is 1000 / (load x factor). A load of 1 gives 1000 / 1.25 = 800, cut to 60; 100 gives
// exactly the lowest rate, 10; and 400 gives 2.5, raised to 10.
INSTANTIATE_TEST_SUITE_P(Caps, NEServerTuningRateTest,
                         testing::Values(
                             // A load of 0 counts as 1: 800 ticks per second, capped at 60.
                             RateCase{0, 1.25f, 60, 0}, RateCase{1, 1.25f, 60, 0},
                             // 1000 / (25 x 1) = 40 lies between the caps.
                             RateCase{25, 1.0f, 40, 1},
                             // 10 or below pins the rate at the lowest and counts a slow CPU.
                             RateCase{100, 1.0f, 10, 3}, RateCase{400, 1.0f, 10, 3}));

TEST(NEServerTuningTest, TicksPerTurnIsNeverTheStagingValue)
{
    // The result is rate x interval / 1000, so 120 x 350 / 1000 = 42. From 255 upwards it is held
    // at 254, as with 255 x 1000 / 1000 = 255 and 200 x 2000 / 1000 = 400.
    EXPECT_EQ(42, NEServerTuning::TicksPerTurn(120, 350));
    EXPECT_EQ(60, NEServerTuning::TicksPerTurn(60, 1000));
    EXPECT_EQ(254, NEServerTuning::TicksPerTurn(255, 1000));
    EXPECT_EQ(254, NEServerTuning::TicksPerTurn(200, 2000));
    EXPECT_EQ(254, NEServerTuning::TicksPerTurn(60, kneNone));
}

TEST(NEServerTuningTest, SlowCpuCounterNamesTheSlowestMachineAtFifteen)
{
    FakeTuningHost host;
    host.mHighestCpu = 500;
    host.mSlowestCpuSlot = 2;
    NEServerTuning tuning = GameTuning();
    // A load of 500 keeps the rate at its lowest, so each call adds 2 to the counter. Seven calls
    // reach 14, still below 15; the eighth passes it, names slot 2 and sets the counter back to 0.
    for (int i = 0; i < 7; ++i)
        tuning.TuneForSlowCPU(host);
    EXPECT_TRUE(tuning.mLaggers.empty());
    tuning.TuneForSlowCPU(host);
    EXPECT_EQ(std::vector<uint8_t>{2}, tuning.mLaggers);
    EXPECT_EQ(0u, tuning.mSlowCpuCounter);
}

// Turns until the first boot when the last turn is never answered.
int TurnsUntilBoot(const uint8_t gameState, FakeTuningHost& host, NEServerTuning& tuning)
{
    // One answer, that of slot 1, stays outstanding and nothing in the loop clears it, so every
    // call sees the same unanswered turn.
    host.mOutstanding = 1;
    host.mSilentSlots = {1};
    for (int turn = 1; turn <= 100; ++turn) {
        // False holds the next turn back for as long as this one lacks an answer.
        EXPECT_FALSE(tuning.TuneForSlowNetwork(host, 9, gameState)) << "turn " << turn;
        tuning.ReportLaggers(host);
        if (!host.mBootedLaggersOf.empty())
            return turn;
    }
    // 0 stands for no boot within 100 turns, a result that neither caller accepts.
    return 0;
}

TEST(NEServerTuningTest, UnansweredTurnInAnIdleGameBootsOnTheFirstEscalation)
{
    FakeTuningHost host;
    NEServerTuning tuning = GameTuning();
    EXPECT_EQ(14, TurnsUntilBoot(kneGameIdle, host, tuning));
    EXPECT_EQ(std::vector<unsigned long>{9}, host.mBootedLaggersOf);
    // Resent once at the first hold of the resend state, then on every third hold.
    EXPECT_EQ(4u, host.mResent.size());
    EXPECT_EQ(350u, tuning.mSendInterval.load());
    EXPECT_EQ(0u, tuning.mTuningRestarts);
}

TEST(NEServerTuningTest, StartedGameReportsUrgentlyFirstAndBootsOnTheSecondEscalation)
{
    FakeTuningHost host;
    NEServerTuning tuning = GameTuning();
    // The first escalation ends without a boot when the game has started, so it takes 29 turns
    // instead of the 14 of an idle game.
    EXPECT_EQ(29, TurnsUntilBoot(kneGameRunning, host, tuning));
    ASSERT_FALSE(host.mReports.empty());
    EXPECT_EQ(std::vector<uint8_t>{1}, host.mReports.front());
    // One urgent report anywhere in the list is enough; its place is not checked.
    bool anyUrgent = false;
    for (const bool urgent : host.mUrgent)
        anyUrgent = anyUrgent || urgent;
    EXPECT_TRUE(anyUrgent);
    // The holds raised the interval to the maximum; the boot brought it back to the base.
    EXPECT_EQ(350u, tuning.mSendInterval.load());
}

TEST(NEServerTuningTest, AnswerDuringTheEscalationSendsAgainAndForgetsIt)
{
    FakeTuningHost host;
    NEServerTuning tuning = GameTuning();
    host.mOutstanding = 1;
    host.mSilentSlots = {1};
    // Five unanswered turns lead into state 3, well short of the 29 after which a running game
    // boots.
    for (int turn = 0; turn < 5; ++turn)
        EXPECT_FALSE(tuning.TuneForSlowNetwork(host, 4, kneGameRunning));
    EXPECT_EQ(3, tuning.mNetworkTuningState);
    host.mOutstanding = 0;
    host.mSilentSlots.clear();
    EXPECT_TRUE(tuning.TuneForSlowNetwork(host, 4, kneGameRunning));
    // State and counters all go back to 0, so the next silent turn starts its escalation from the
    // beginning.
    EXPECT_EQ(0, tuning.mNetworkTuningState);
    EXPECT_EQ(0u, tuning.mResends);
    EXPECT_EQ(0u, tuning.mTuningRestarts);
}

TEST(NEServerTuningTest, LaggersAreReportedWhileTheyLagAndOnceMoreWhenTheyStop)
{
    FakeTuningHost host;
    NEServerTuning tuning = GameTuning();
    tuning.mLaggers = {2, 5};
    tuning.mUrgentLaggerReport = true;
    // The first call reports the two slots and uses the list up. The second sends an empty list,
    // which tells that nobody lags any more, and the third has nothing new to say and sends no
    // report.
    tuning.ReportLaggers(host);
    tuning.ReportLaggers(host);
    tuning.ReportLaggers(host);
    ASSERT_EQ(2u, host.mReports.size());
    EXPECT_EQ((std::vector<uint8_t>{2, 5}), host.mReports[0]);
    EXPECT_TRUE(host.mUrgent[0]);
    EXPECT_TRUE(host.mReports[1].empty());
    EXPECT_FALSE(host.mUrgent[1]);
}

TEST(NEServerTuningTest, IntervalAtTheMaximumWithTwentyRaisesBootsTheSlowestResponder)
{
    FakeTuningHost host;
    // 5000 + 50 is far above the limit of 1000, so the interval can only go to its maximum.
    // Together with the 20 raises already counted, this leads tuning into state 5.
    host.mHighestResponseTime = 5000;
    NEServerTuning tuning = GameTuning();
    tuning.mNetworkTuningState = 1;
    tuning.mIntervalRaises = 20;
    tuning.mTuningRestarts = 2;
    EXPECT_TRUE(tuning.TuneForSlowNetwork(host, 3, kneGameRunning));
    EXPECT_EQ(5, tuning.mNetworkTuningState);
    EXPECT_EQ(0u, tuning.mIntervalRaises);
    // Nothing is outstanding in this test, so the false comes from state 5 itself: it boots the
    // slowest responder, holds the turn back and returns the interval to its base.
    EXPECT_FALSE(tuning.TuneForSlowNetwork(host, 3, kneGameRunning));
    EXPECT_EQ(1, host.mSlowestBooted);
    EXPECT_EQ(350u, tuning.mSendInterval.load());
}

} // namespace
