// The lag and loss simulator: delays, their order, losses both ways and stopping the lag thread.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "NELagLossSimulator.h"
#include "NETestSession.h"
#include "TMTime.h"

namespace {

// A driven millisecond clock: the counter the engine's clocks read.
class NELagLossSimulatorTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(NETestStartEngine()); }

    // userData is the fixture passed to the simulator's constructor. With lag on this runs on the
    // lag thread while the test body waits, so the vectors change only under the record's lock.
    static void Received(NEMessage* message, void* userData)
    {
        NELagLossSimulatorTest* const self = static_cast<NELagLossSimulatorTest*>(userData);
        {
            const std::lock_guard<std::mutex> hold(self->mRecord.mLock);
            self->mReceived.push_back(static_cast<NETestInputMessage*>(message)->mValue);
            // A driven clock records 0, which keeps both vectors the same length, so one index
            // fits a value and its arrival time.
            self->mReceivedAt.push_back(self->mRealClock ? TMGetTime() : 0);
        }
        // The callback gives up the message's reference, and only after its value has been read,
        // since this may free it.
        message->Dereference();
        // Comes after the lock's scope has closed, so a waiting test can take the lock as soon as
        // it wakes.
        self->mRecord.Notify();
    }
    static long Sent(NEMessage* message, void* userData)
    {
        NELagLossSimulatorTest* const self = static_cast<NELagLossSimulatorTest*>(userData);
        {
            const std::lock_guard<std::mutex> hold(self->mRecord.mLock);
            self->mSent.push_back(static_cast<NETestInputMessage*>(message)->mValue);
        }
        message->Dereference();
        // A result other than 0 lets the tests tell a message that got here from one that was
        // dropped or null.
        return 5;
    }
    size_t ReceivedCount()
    {
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        return mReceived.size();
    }

    NETestRecorder mRecord;
    std::vector<uint32_t> mReceived;
    std::vector<uint32_t> mReceivedAt;
    std::vector<uint32_t> mSent;
    // Set to false before the simulator is created, because Received reads it from the lag thread.
    bool mRealClock = true;
};

TEST_F(NELagLossSimulatorTest, WithoutLagMessagesPassOnTheCallersThread)
{
    NELagLossSimulator simulator(Received, Sent, this);
    simulator.Process(new NETestInputMessage(1));
    EXPECT_EQ(std::vector<uint32_t>{1}, mReceived);
    EXPECT_EQ(5, simulator.Send(new NETestInputMessage(2)));
    EXPECT_EQ(std::vector<uint32_t>{2}, mSent);
    // The callbacks read through the message pointer, so null has to return 0 without reaching
    // them.
    EXPECT_EQ(0, simulator.Process(nullptr));
    EXPECT_EQ(0, simulator.Send(nullptr));
}

TEST_F(NELagLossSimulatorTest, FixedLagDeliversAfterThatLong)
{
    NELagLossSimulator simulator(Received, Sent, this);
    simulator.EnableLag(200, 200);
    const uint32_t sent = TMGetTime();
    simulator.Process(new NETestInputMessage(7));
    ASSERT_TRUE(mRecord.WaitFor([this]() { return mReceived.size() == 1; }, 10000));
    // Unsigned subtraction gives the right delay even if the millisecond counter wraps between the
    // two readings.
    const uint32_t delay = mReceivedAt[0] - sent;
    EXPECT_GE(delay, 199u);
    EXPECT_LT(delay, 3000u);
    simulator.DisableLag(false);
}

TEST_F(NELagLossSimulatorTest, EqualDueTimesKeepTheirArrivalOrder)
{
    mRealClock = false;
    // All five messages arrive at 1000 with a lag of exactly 30, so they share the due time 1030
    // and only arrival order can separate them.
    NETestDrivenClock clock(1000);
    NELagLossSimulator simulator(Received, Sent, this);
    simulator.EnableLag(30, 30);
    for (uint32_t value = 1; value <= 5; ++value)
        simulator.Process(new NETestInputMessage(value));
    clock.Set(5000);
    // Arrives at 5000 and is due at 5030, which the clock never reaches: the final
    // DisableLag(true) is what delivers it.
    simulator.Process(new NETestInputMessage(6));
    ASSERT_TRUE(mRecord.WaitFor([this]() { return mReceived.size() >= 5; }, 10000));
    simulator.DisableLag(true);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5, 6}), mReceived);
}

TEST_F(NELagLossSimulatorTest, MessageAlreadyDueIsDeliveredAtOnce)
{
    mRealClock = false;
    NETestDrivenClock clock(1000);
    NELagLossSimulator simulator(Received, Sent, this);
    simulator.EnableLag(60000, 60000);
    // Due at 61000, so it is overdue once the clock reads 62000; the second message is then due at
    // 122000 and stays in the list.
    simulator.Process(new NETestInputMessage(1));
    // A minute passes on the clock; the next arrival makes the thread look at the list again.
    clock.Set(62000);
    simulator.Process(new NETestInputMessage(2));
    ASSERT_TRUE(mRecord.WaitFor([this]() { return mReceived.size() == 1; }, 10000));
    EXPECT_EQ(1u, mReceived[0]);
    EXPECT_EQ(1u, simulator.GetLaggedCount());
    simulator.DisableLag(false);
}

TEST_F(NELagLossSimulatorTest, DisablingDeliversOrKeepsTheWaitingMessages)
{
    NELagLossSimulator simulator(Received, Sent, this);
    simulator.EnableLag(60000, 60000);
    simulator.Process(new NETestInputMessage(1));
    simulator.Process(new NETestInputMessage(2));
    simulator.DisableLag(false);
    EXPECT_EQ(0u, ReceivedCount());
    EXPECT_EQ(2u, simulator.GetLaggedCount());
    simulator.EnableLag(60000, 60000);
    // Delivers both messages although their minute has not passed; they were kept through the
    // earlier stop and the restart.
    simulator.DisableLag(true);
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), mReceived);
    EXPECT_EQ(0u, simulator.GetLaggedCount());
    // Messages still held at destruction are released, not delivered.
    simulator.EnableLag(60000, 60000);
    simulator.Process(new NETestInputMessage(3));
}

TEST_F(NELagLossSimulatorTest, LossPercentagesDropTheirShareBothWays)
{
    NELagLossSimulator simulator(Received, Sent, this);
    simulator.mReceiveLossOn = true;
    simulator.mSendLossOn = true;
    // No lag is enabled here, so the counts can be read right after the loops. The checks expect
    // 100 percent to drop all 500 messages and 1 percent to drop none.
    simulator.mReceiveLossPercent = 100.0f;
    simulator.mSendLossPercent = 1.0f;
    for (uint32_t value = 0; value < 500; ++value) {
        simulator.Process(new NETestInputMessage(value));
        simulator.Send(new NETestInputMessage(value));
    }
    EXPECT_TRUE(mReceived.empty());
    EXPECT_EQ(500u, mSent.size());
    mSent.clear();
    simulator.mReceiveLossPercent = 1.0f;
    simulator.mSendLossPercent = 100.0f;
    for (uint32_t value = 0; value < 500; ++value) {
        simulator.Process(new NETestInputMessage(value));
        // A lost message returns 0, not the 5 that Sent would give.
        EXPECT_EQ(0, simulator.Send(new NETestInputMessage(value)));
    }
    EXPECT_EQ(500u, mReceived.size());
    EXPECT_TRUE(mSent.empty());
    // In between, roughly the share asked for.
    mReceived.clear();
    simulator.mReceiveLossPercent = 50.0f;
    for (uint32_t value = 0; value < 1000; ++value)
        simulator.Process(new NETestInputMessage(value));
    // For independent draws the mean is 500 and the standard deviation about 16, so bounds 150
    // away practically never fail by chance.
    EXPECT_GT(mReceived.size(), 350u);
    EXPECT_LT(mReceived.size(), 650u);
}

} // namespace
