// The manager enabling: every job switched off, the jobs the player's situation allows listed by
// its combat state, and the first few of that list switched on.
#include "VHComputerPlayer.h"

#include <vector>

#include "VHCPCivilizationManager.h"
#include "VHCPCombatManager.h"
#include "VHCPDefenseCommander.h"
#include "VHCPExplorationManager.h"
#include "VHCPResearchManager.h"
#include "VHCPResourceManager.h"
#include "VHCPUnitManager.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

// Sizes the switch array and bounds the job numbers, which are indices into it.
constexpr long kJobs = 10;
constexpr int64_t kEveryJobLevel = 5;
constexpr long kFood = 2;
constexpr long kWood = 3;
constexpr long kStone = 4;
constexpr long kGold = 5;
constexpr long kIron = 6;

// The jobs of a combat state in the order they are tested: the priority list and the extra list.
struct JobOrder
{
    // Entries are indices into the switches array of EnableManagers. The order of mPriority
    // matters because the list is cut at a limit, while mExtra is shuffled before use.
    long mPriority[6];
    long mExtra[3];
};
// The row is the combat state, 0 to 2. Each row names nine different jobs; job 5 appears in none.
constexpr JobOrder kJobOrders[3] = {
    {{3, 1, 0, 6, 4, 7}, {9, 2, 8}},
    {{0, 2, 1, 3, 4, 9}, {6, 7, 8}},
    {{8, 6, 4, 3, 1, 9}, {2, 0, 7}},
};

} // namespace

bool VHComputerPlayer::Fn2EC67() const
{
    // At this resource level EnableManagers skips the stock tests, the combat state and the limit.
    return gWorld != nullptr && gWorld->mGameOptions.mStartingResources == kEveryJobLevel;
}

void VHComputerPlayer::EnableManagers(unsigned long now)
{
    const int64_t time = static_cast<int64_t>(now);
    // A time already past counts as 0 left, so an overdue attack is treated as imminent.
    const int64_t toAttack = mNextAttackTime > time ? mNextAttackTime - time : 0;
    const int64_t epochTime =
        mCivilizationManager != nullptr ? mCivilizationManager->mNextEpochAdvanceTime : 0;
    const int64_t toEpoch = epochTime > time ? epochTime - time : 0;
    // The windows are in seconds and the times in milliseconds. With a window of 30, an attack
    // exactly 30000 away is imminent, but an epoch advance exactly at its window is not yet near.
    const bool attackImminent = toAttack <= mTuning.mAttackImminentWindow * 1000;
    const bool epochNear = toEpoch < mTuning.mEpochAdvanceWindow * 1000;

    // A job whose manager is absent keeps a null entry, which both loops over the switches skip.
    bool* switches[kJobs] = {};
    bool spare = false;
    if (mCivilizationManager != nullptr) {
        switches[0] = &mCivilizationManager->mSOLResearchEnabled;
        switches[1] = &mCivilizationManager->GetResourceManager()->mSettlementEnabled;
        switches[2] = &mCivilizationManager->GetResearchManager()->mResearchEnabled;
        switches[3] = &mCivilizationManager->GetUnitManager()->mProductionEnabled;
        switches[4] = &mCivilizationManager->mCountsEnabled;
        switches[9] = &mCivilizationManager->mMoraleEnabled;
    }
    // Job 5 points to a local flag, so switching it has no effect outside this call.
    switches[5] = &spare;
    if (mCombatManager != nullptr) {
        switches[6] = &mCombatManager->GetDefenseCommander()->mEnabled;
        switches[8] = &mCombatManager->mImprovementEnabled;
    }
    if (mExplorationManager != nullptr)
        switches[7] = &mExplorationManager->mEnabled;
    // Clearing comes before any choice, so a job enabled by an earlier call stays on only if it is
    // chosen again.
    for (bool* const s : switches) {
        if (s != nullptr)
            *s = false;
    }

    std::vector<long> priority;
    size_t allowed = 0;
    if (Fn2EC67()) {
        for (long job = 0; job < kJobs; ++job)
            priority.push_back(job);
        allowed = kJobs;
    } else {
        const int64_t* const stock = mResources;
        const auto qualifies = [&](long job) {
            switch (job) {
            // Job 0 depends on timing alone: an epoch advance must be near and no attack imminent.
            case 0: return !attackImminent && epochNear;
            case 1: return stock[kWood] >= mTuning.mThresholdManager1;
            case 2: return stock[kGold] >= mTuning.mThresholdManager2;
            case 3: return !attackImminent && stock[kFood] >= mTuning.mThresholdManager3;
            case 4:
                return stock[kWood] >= mTuning.mThresholdManager4And9 &&
                       stock[kStone] >= mTuning.mThresholdManager4And9;
            case 6:
                // Being attacked qualifies this job even when the stocks are below the threshold.
                return (stock[kFood] >= mTuning.mThresholdManager6 &&
                        stock[kGold] >= mTuning.mThresholdManager6 &&
                        stock[kIron] >= mTuning.mThresholdManager6) ||
                       mBuildingAttacked || mCitizenAttacked;
            case 7:
                return stock[kFood] >= mTuning.mThresholdManager7 &&
                       stock[kGold] >= mTuning.mThresholdManager7 &&
                       stock[kIron] >= mTuning.mThresholdManager7;
            case 8: return stock[kGold] >= mTuning.mThresholdManager8;
            case 9: return stock[kWood] >= mTuning.mThresholdManager4And9;
            default: return false;
            }
        };
        std::vector<long> extra;
        // Any other combat state leaves both lists empty, so every job stays off.
        if (mCombatState >= 0 && mCombatState <= 2) {
            const JobOrder& order = kJobOrders[mCombatState];
            for (const long job : order.mPriority) {
                if (qualifies(job))
                    priority.push_back(job);
            }
            for (const long job : order.mExtra) {
                if (qualifies(job))
                    extra.push_back(job);
            }
        }
        // The limit is one more than the tuned number: 3 allows 4 jobs, and -1 or less allows
        // none.
        allowed = mTuning.mManagersPerUpdate + 1 > 0
                      ? static_cast<size_t>(mTuning.mManagersPerUpdate + 1)
                      : 0;
        // The extra jobs only supplement a priority list. If no priority job qualifies they are
        // dropped, and nothing is drawn or enabled.
        if (!priority.empty() && !extra.empty()) {
            // The shuffle draws from the simulation's generator, one draw per statement.
            for (size_t i = 1; i < extra.size(); ++i) {
                // Each entry swaps with a random one at or before it, including itself. A draw
                // outside that range leaves the entry in place.
                const long j = VHSimulation().GetRandom(0L, static_cast<long>(i));
                if (j < 0 || static_cast<size_t>(j) > i)
                    continue;
                const long kept = extra[i];
                extra[i] = extra[static_cast<size_t>(j)];
                extra[static_cast<size_t>(j)] = kept;
            }
            priority.insert(priority.end(), extra.begin(), extra.end());
        }
    }
    // With a limit of 4, two priority jobs and three extra ones, both priority jobs and the first
    // two shuffled extras run. A chosen job with a null switch still uses up its place.
    const size_t count = priority.size() < allowed ? priority.size() : allowed;
    for (size_t k = 0; k < count; ++k) {
        bool* const s = switches[priority[k]];
        if (s != nullptr)
            *s = true;
    }
}
