/*
 * Fits the turn interval to the slowest answer and the tick rate to the highest CPU load.
 * TuneForSlowNetwork runs a small state machine before a turn: it measures and lets the turn go,
 * or holds it while answers are missing, resending and at last booting. Interval changes go
 * through SetSendInterval, which keeps the ticks per turn in step, while TuneForSlowCPU changes
 * the other factor, the tick rate. Both collect slots in mLaggers, which ReportLaggers hands over
 * and empties. Only the interval is atomic, so the rest of the state needs one calling thread at a
 * time.
 */
#include "NEServerTuning.h"

namespace {

constexpr unsigned long kLowestStepDownInterval = 351;
constexpr unsigned long kMostIntervalRaises = 20;
constexpr unsigned long kResendsBeforeBooting = 11;
constexpr unsigned long kSlowCpuReportLevel = 15;

bool HasStarted(const uint8_t gameState)
{
    return gameState == kneGameRunning || gameState == kneGamePaused;
}

} // namespace

// The first tick rate comes from an integer division: 5 ticks and a base interval of 200 ms give 5
// * (1000 / 200) = 25.
NEServerTuning::NEServerTuning(const unsigned long baseSendInterval,
                               const uint8_t firstTicksPerTurn, const unsigned long maxTickRate,
                               const unsigned long minTickRate, const float cpuFactor,
                               const unsigned long maxSendInterval, const unsigned long stepUp,
                               const unsigned long stepDown)
    : mBaseSendInterval(baseSendInterval), mMaxSendInterval(maxSendInterval),
      mSendIntervalStepUp(stepUp), mSendIntervalStepDown(stepDown), mMaxTickRate(maxTickRate),
      mMinTickRate(minTickRate), mCpuFactor(cpuFactor), mSendInterval(baseSendInterval),
      mTicksPerTurn(firstTicksPerTurn),
      mTickRate(static_cast<uint8_t>(firstTicksPerTurn *
                                     (baseSendInterval == 0 ? 0 : 1000 / baseSendInterval)))
{}

uint8_t NEServerTuning::TicksPerTurn(const uint8_t tickRate, const unsigned long interval)
{
    // A rate of 25 at 200 ms gives 25 / 5 = 5 ticks. An interval of kneNone makes the quotient
    // huge, so it ends at the cap.
    const float ticks =
        static_cast<float>(tickRate) / (1000.0f / static_cast<float>(interval == 0 ? 1 : interval));
    // The cap comes before the cast, as converting a float beyond the range of uint8_t is
    // undefined.
    if (!(ticks < 255.0f))
        return kneMostTicksPerTurn;
    return static_cast<uint8_t>(ticks);
}

void NEServerTuning::SetSendInterval(NEServerTuningHost& host, const unsigned long interval)
{
    mSendInterval.store(interval);
    mTicksPerTurn = TicksPerTurn(mTickRate, interval);
    // Told last, so that a thread woken by it finds the new interval.
    host.SendIntervalChanged();
}

void NEServerTuning::CollectLaggers(NEServerTuningHost& host, const uint64_t lastTurn)
{
    // Appends without looking for duplicates: a slot that lags over several calls is listed again
    // until the list is reported.
    for (uint8_t slot = host.WhoHasNotResponded(lastTurn); slot != 255;
         slot = host.WhoHasNotRespondedNext(slot, lastTurn))
        mLaggers.push_back(slot);
}

bool NEServerTuning::MeasureTurn(NEServerTuningHost& host, const uint64_t lastTurn)
{
    if (host.NumberOfOutstandingResponses(lastTurn) != 0) {
        ++mUnansweredTurns;
        ++mUnansweredSinceMeasure;
        // The second miss in a row starts the resends of state 2. mUnansweredSinceMeasure counts
        // on through those rounds until a measurement succeeds.
        if (mUnansweredTurns == 2) {
            mUnansweredTurns = 0;
            mNetworkTuningState = 2;
        }
        return false;
    }
    mUnansweredTurns = 0;
    const unsigned long highest = host.GetHighestResponseTime();
    mHighestResponseTime = highest;
    const unsigned long interval = mSendInterval.load();
    // With interval 200, step 50 and longest interval 1000, an answer time of 260 sets 310. One of
    // 1100 sets 1000 and lists the laggers, or picks state 5 once 20 raises have been counted.
    if (highest > interval) {
        if (highest + mSendIntervalStepUp <= mMaxSendInterval) {
            SetSendInterval(host, highest + mSendIntervalStepUp);
        } else if (mIntervalRaises < kMostIntervalRaises) {
            ++mIntervalRaises;
            SetSendInterval(host, mMaxSendInterval);
            CollectLaggers(host, lastTurn);
        } else {
            mNetworkTuningState = 5;
            mIntervalRaises = 0;
        }
    } else if (mUnansweredSinceMeasure >= 10) {
        if (interval + mSendIntervalStepUp <= mMaxSendInterval) {
            SetSendInterval(host, interval + mSendIntervalStepUp);
            CollectLaggers(host, lastTurn);
        } else {
            mNetworkTuningState = 5;
        }
    } else if (interval >= mSendIntervalStepDown + kLowestStepDownInterval) {
        // With a step of 10, an interval of 361 goes down to 351 and 360 stays. Each step down
        // takes back one counted raise.
        if (mIntervalRaises > 0)
            --mIntervalRaises;
        SetSendInterval(host, interval - mSendIntervalStepDown);
    }
    // The turn is sent even when state 5 has just been chosen; the next call acts on that.
    mUnansweredSinceMeasure = 0;
    return true;
}

bool NEServerTuning::TuneForSlowNetwork(NEServerTuningHost& host, const uint64_t lastTurn,
                                        const uint8_t gameState)
{
    const unsigned long interval = mSendInterval.load();
    // Replaces the constructor's first step: 450 goes down by 10, 600 by 20 and 1000 by 100.
    mSendIntervalStepDown = interval <= 499 ? 10 : (interval <= 999 ? 20 : 100);
    const bool outstanding = host.NumberOfOutstandingResponses(lastTurn) != 0;
    switch (mNetworkTuningState) {
    case 0:
        ++mTuningRestarts;
        mNetworkTuningState = 1;
        if (mTuningRestarts == 2)
            return false;
        return MeasureTurn(host, lastTurn);
    case 1: return MeasureTurn(host, lastTurn);
    case 2:
        if (outstanding) {
            host.ResendMessage(lastTurn);
            ++mResends;
            mNetworkTuningState = 3;
            return false;
        }
        break;
    case 3:
        if (outstanding) {
            // mResends is 1 on arrival from state 2, so the message goes out again at 3, 6 and 9;
            // the tenth call without all answers makes it 11 and moves to state 4.
            if (mResends % 3 == 0) {
                mUrgentLaggerReport = true;
                host.ResendMessage(lastTurn);
            }
            if (++mResends == kResendsBeforeBooting) {
                mResends = 0;
                mNetworkTuningState = 4;
            }
            if (interval + mSendIntervalStepUp <= mMaxSendInterval) {
                ++mIntervalRaises;
                SetSendInterval(host, mMaxSendInterval);
            }
            CollectLaggers(host, lastTurn);
            return false;
        }
        break;
    case 4:
    case 5: {
        const bool bootLaggers = mNetworkTuningState == 4;
        mNetworkTuningState = 0;
        // A started game gets one more round: the first visit only marks the report urgent, and
        // state 0 then raises mTuningRestarts to 2, so a second visit boots. Before the start the
        // first visit boots.
        if (mTuningRestarts <= 1 && HasStarted(gameState)) {
            mUrgentLaggerReport = true;
            return false;
        }
        if (bootLaggers)
            host.BootAllLaggers(lastTurn);
        else
            host.BootTheSlowestResponder();
        SetSendInterval(host, mBaseSendInterval);
        mTuningRestarts = 0;
        return false;
    }
    default: mNetworkTuningState = 0; return false;
    }
    // Reached from states 2 and 3 once the missing answers are in: the escalation is forgotten and
    // the turn goes out.
    mNetworkTuningState = 0;
    mResends = 0;
    mTuningRestarts = 0;
    return true;
}

void NEServerTuning::TuneForSlowCPU(NEServerTuningHost& host)
{
    uint16_t highest = host.GetHighestCPU();
    if (highest <= 1)
        highest = 1;
    const float rate = 1000.0f / (static_cast<float>(highest) * mCpuFactor);
    // A load of 20 with factor 2 gives 1000 / 40 = 25. The limits are compared one higher because
    // the cast truncates: 25.9 still becomes 25.
    if (rate >= static_cast<float>(mMaxTickRate) + 1.0f) {
        mTickRate = static_cast<uint8_t>(mMaxTickRate > 255 ? 255 : mMaxTickRate);
        if (mSlowCpuCounter > 0)
            --mSlowCpuCounter;
    } else if (rate < static_cast<float>(mMinTickRate) + 1.0f) {
        mTickRate = static_cast<uint8_t>(mMinTickRate > 255 ? 255 : mMinTickRate);
        // Gains 2 at the lowest rate and loses 1 at the highest, so from 0 the eighth call in a
        // row at the lowest reaches 16 and names a slot.
        mSlowCpuCounter += 2;
    } else {
        mTickRate = static_cast<uint8_t>(rate);
    }
    if (mSlowCpuCounter >= kSlowCpuReportLevel) {
        mSlowCpuCounter = 0;
        const uint8_t slowest = host.GetSlowestClientCPU();
        if (slowest != 255)
            mLaggers.push_back(slowest);
    }
    mTicksPerTurn = TicksPerTurn(mTickRate, mSendInterval.load());
}

void NEServerTuning::ReportLaggers(NEServerTuningHost& host)
{
    if (!mLaggers.empty()) {
        host.ReportLaggers(mLaggers, mUrgentLaggerReport);
        mLaggersReported = true;
        mLaggers.clear();
        mUrgentLaggerReport = false;
    } else if (mLaggersReported) {
        host.ReportLaggers(mLaggers, mUrgentLaggerReport);
        mLaggersReported = false;
        mUrgentLaggerReport = false;
    }
}
