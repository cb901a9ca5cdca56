// How the difficulty and the game type shape a computer player: its modifiers, its attack times,
// its costs and the technologies it gets free.
#include "VHComputerPlayer.h"

#include "VHCPCivilizationManager.h"
#include "VHCPResourceManager.h"
#include "VHCPRounding.h"
#include "VHEpochNumber.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHWorld.h"

namespace {

// The mStartingResources value that IsDeathmatch tests for. That test selects the deathmatch
// modifiers in the attack, epoch and catch-up timing below.
constexpr int64_t kDeathmatchLevel = 4;
constexpr long kTechnologyKindNeverProduced = 5;
// Food and iron are the two ends of the inclusive resource loop in PayImprovement, so indices 2 to
// 6 are visited.
constexpr long kFood = 2;
constexpr long kIron = 6;

// The difficulty's value of an easy, medium and hard triple; other difficulties take `other`.
template <typename T>
T ByDifficulty(int64_t difficulty, T easy, T medium, T hard, T other)
{
    if (difficulty == 0)
        return easy;
    if (difficulty == 1)
        return medium;
    if (difficulty == 2)
        return hard;
    return other;
}

// The number of epochs the game spans.
long GameEpochCount()
{
    // With no world the span counts as one epoch, so the per-epoch terms of the attack times are
    // still added once.
    if (gWorld == nullptr)
        return 1;
    // Both end epochs count: a game from epoch 3 to epoch 5 spans 3.
    return static_cast<long>(gWorld->mGameOptions.mEndingEpoch -
                             gWorld->mGameOptions.mStartingEpoch + 1);
}

// Raised to the minimum first, then lowered to the maximum: the maximum wins a crossed pair.
int64_t Clamp(int64_t value, int64_t low, int64_t high)
{
    // For example, value 5 with low 10 and high 8 is raised to 10 and then lowered to 8.
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    return value;
}

bool IsEpochAdvance(long id)
{
    // Ids from 0 up to gEpochCount - 1 are epoch advances. CanAfford, Pay and CanProduce all rely
    // on this one range to exempt them.
    return id >= 0 && id < gEpochCount;
}

} // namespace

double VHComputerPlayer::GetAttackDelayModifier() const
{
    // Medium and any difficulty outside 0 to 2 leave the delay unscaled.
    return ByDifficulty(mDifficulty, VHCPPercentModifier(mTuning.mAttackDelayModifierEasy), 1.0,
                        VHCPPercentModifier(mTuning.mAttackDelayModifierHard), 1.0);
}

double VHComputerPlayer::GetAttackFrequencyModifier() const
{
    return ByDifficulty(mDifficulty, VHCPPercentModifier(mTuning.mAttackFrequencyModifierEasy), 1.0,
                        VHCPPercentModifier(mTuning.mAttackFrequencyModifierHard), 1.0);
}

double VHComputerPlayer::GetAttackGroupModifier() const
{
    // The medium value is also the fallback for a difficulty outside 0 to 2, unlike the attack
    // delay and frequency modifiers, which fall back to 1.0.
    const double medium = VHCPPercentModifier(mTuning.mAttackGroupModifierMedium);
    return ByDifficulty(mDifficulty, VHCPPercentModifier(mTuning.mAttackGroupModifierEasy), medium,
                        VHCPPercentModifier(mTuning.mAttackGroupModifierHard), medium);
}

double VHComputerPlayer::GetResearchFrequencyModifier() const
{
    return ByDifficulty(mDifficulty, VHCPPercentModifier(mTuning.mResearchFrequencyModifierEasy),
                        1.0, VHCPPercentModifier(mTuning.mResearchFrequencyModifierHard), 1.0);
}

double VHComputerPlayer::GetEpochFrequencyModifier() const
{
    // In a deathmatch one modifier replaces the whole difficulty triple, so difficulty has no
    // effect on this value.
    if (IsDeathmatch())
        return mEpochModifierDeathmatch;
    return ByDifficulty(mDifficulty, VHCPPercentModifier(mTuning.mEpochFrequencyModifierEasy), 1.0,
                        VHCPPercentModifier(mTuning.mEpochFrequencyModifierHard), 1.0);
}

double VHComputerPlayer::GetUnitCostModifier() const
{
    // The medium percentage is scaled here by the float constant 0.01f, which is not exactly 0.01.
    // ScaleCost rounds the product, so a change of precision could move a price by one.
    const double medium = static_cast<double>(mTuning.mUnitCostPercentMedium * 0.01f);
    return ByDifficulty(mDifficulty, VHCPPercentModifier(mTuning.mUnitCostPercentEasy), medium,
                        VHCPPercentModifier(mTuning.mUnitCostPercentHard), medium);
}

double VHComputerPlayer::GetPopLimitAdjustment() const
{
    const double medium = VHCPPercentModifier(mTuning.mPopLimitAdjustmentMedium);
    return ByDifficulty(mDifficulty, VHCPPercentModifier(mTuning.mPopLimitAdjustmentEasy), medium,
                        VHCPPercentModifier(mTuning.mPopLimitAdjustmentHard), medium);
}

double VHComputerPlayer::GetDMAttackFrequencyModifier() const
{
    // These members are used directly as factors, without the percentage conversion applied to the
    // tuning values.
    return ByDifficulty(mDifficulty, static_cast<double>(mDMAttackFrequencyModifierEasy),
                        static_cast<double>(mDMAttackFrequencyModifierMedium),
                        static_cast<double>(mDMAttackFrequencyModifierHard), 1.0);
}

double VHComputerPlayer::GetDMInitialAttackModifier() const
{
    return ByDifficulty(mDifficulty, static_cast<double>(mDMInitialAttackModifierEasy),
                        static_cast<double>(mDMInitialAttackModifierMedium),
                        static_cast<double>(mDMInitialAttackModifierHard), 1.0);
}

bool VHComputerPlayer::IsDeathmatch() const
{
    // Without a world the answer is false, so callers fall back to the ordinary difficulty
    // modifiers. A scenario game is excluded even at the deathmatch resource level.
    return gWorld != nullptr && gWorld->mGameOptions.mStartingResources == kDeathmatchLevel &&
           !gWorld->mGameOptions.mScenarioGame;
}

// Draws a random number of minutes, adds a share per epoch, scales by difficulty and clamps.
// mInitialized selects the tuning set: the repeat-attack values once it is set, the initial-delay
// values before. Each branch makes exactly one draw, so the simulation's generator advances
// equally either way.
void VHComputerPlayer::SetNextAttackTime(unsigned long now)
{
    const long epochs = GameEpochCount();
    int64_t minutes = 0;
    if (mInitialized) {
        const long drawn =
            VHSimulation().GetRandom(static_cast<long>(mTuning.mAttackFrequencyMinMinutes),
                                     static_cast<long>(mTuning.mAttackFrequencyMaxMinutes));
        const int64_t perEpoch = VHCPRoundToInteger(
            static_cast<double>(mTuning.mAttackFrequencyPerEpoch) * static_cast<double>(epochs));
        const double modifier =
            IsDeathmatch() ? GetDMAttackFrequencyModifier() : GetAttackFrequencyModifier();
        // A draw of 10 minutes, 2 per epoch over 3 epochs and a modifier of 1.5 give (10 + 6) *
        // 1.5 = 24 minutes.
        minutes = VHCPRoundToInteger(static_cast<double>(drawn + perEpoch) * modifier);
        // Clamping follows the modifier, so no difficulty can push the interval past the tuned
        // limits.
        minutes = Clamp(minutes, mTuning.mAttackFrequencyMin, mTuning.mAttackFrequencyMax);
        mAttackTimeRescheduled = true;
    } else {
        const long drawn =
            VHSimulation().GetRandom(static_cast<long>(mTuning.mInitialAttackDelayMinMinutes),
                                     static_cast<long>(mTuning.mInitialAttackDelayMaxMinutes));
        const int64_t delay = drawn + mTuning.mInitialAttackDelayPerEpoch * epochs;
        const double modifier =
            IsDeathmatch() ? GetDMInitialAttackModifier() : GetAttackDelayModifier();
        minutes = VHCPRoundToInteger(static_cast<double>(delay) * modifier);
        minutes = Clamp(minutes, mTuning.mInitialAttackDelayMin, mTuning.mInitialAttackDelayMax);
    }
    // Minutes become milliseconds, the unit of now: 24 minutes puts the attack 1,440,000 after it.
    mNextAttackTime = static_cast<int64_t>(now) + minutes * 60000;
}

// The unit cost modifier applies only to a cheating player; others pay the full cost. A cost of
// 150 at 0.8 becomes 120, and a negative result becomes 0.
long VHComputerPlayer::ScaleCost(long cost) const
{
    int64_t scaled = cost;
    if (mCheat)
        scaled = VHCPRoundToInteger(static_cast<double>(cost) * GetUnitCostModifier());
    return scaled < 0 ? 0 : static_cast<long>(scaled);
}

bool VHComputerPlayer::CanAfford(VHTechTreeNode* node, long producer, long count)
{
    // An epoch advance is affordable whatever the stock, as Pay charges nothing for one. Without a
    // technology tree the ordinary check decides.
    if (mTechTree != nullptr && node != nullptr && IsEpochAdvance(node->mNodeID))
        return true;
    return VHPlayer::CanAfford(node, producer, count);
}

void VHComputerPlayer::Pay(VHTechTreeNode* node, long producer, float factor)
{
    // Returning before the base call is what makes the advance free.
    if (node != nullptr && IsEpochAdvance(node->mNodeID))
        return;
    VHPlayer::Pay(node, producer, factor);
}

bool VHComputerPlayer::CanProduce(long technology, long producer, long count, bool checkCost,
                                  long heroKind, UWideString* reason)
{
    // This answer comes before the base check, so producer, count, cost and hero kind are not
    // consulted for an advance and reason stays untouched.
    if (IsEpochAdvance(technology))
        return true;
    if (!VHPlayer::CanProduce(technology, producer, count, checkCost, heroKind, reason))
        return false;
    // The base class's consent is not enough: the technology must also be found in this player's
    // tree and not be of the excluded kind.
    const VHTechTreeNode* const node = mTechTree != nullptr ? mTechTree->Get(technology) : nullptr;
    return node != nullptr && node->GetKind() != kTechnologyKindNeverProduced;
}

// Passes the scaled price of the improvement to the resource manager's Earn, one resource at a
// time, then runs the base payment. The base payment runs even when the class, node or upgrade
// table is absent; only the Earn calls are skipped.
void VHComputerPlayer::PayImprovement(VHUnitClass* unitClass, long type)
{
    // The sign test must precede the unsigned cast, and both must precede the table access,
    // because each later operand relies on the earlier ones.
    const bool known = unitClass != nullptr && unitClass->mUnitType >= 0 &&
                       static_cast<unsigned long>(unitClass->mUnitType) < gUnitClassTableSize &&
                       gUnitClassTable[unitClass->mUnitType] != nullptr;
    VHTechTreeNode* const node = known && mTechTree != nullptr
                                     ? mTechTree->Get(static_cast<long>(unitClass->mTechnology))
                                     : nullptr;
    if (node != nullptr && unitClass->mUpgradeTable != nullptr && type >= 0 &&
        type < static_cast<long>(kVHUpgradeSlots) && mCivilizationManager != nullptr) {
        const float factor = unitClass->mUpgradeTable->mSteps[type].mCost;
        // The level is read before the base payment runs. At level 0 every price below is 0.
        const long level =
            GetImprovementLevel(static_cast<unsigned long>(unitClass->mUnitType), type);
        for (long r = kFood; r <= kIron; ++r) {
            const double price = static_cast<double>(node->GetCost(r, 0, 1.0f)) *
                                 static_cast<double>(factor) * static_cast<double>(level);
            // Rounding happens before scaling, and again inside ScaleCost for a cheating player. A
            // cost of 100, factor 0.5 and level 2 give 100, then 80 at a modifier of 0.8.
            const long amount = ScaleCost(static_cast<long>(VHCPRoundToInteger(price)));
            mCivilizationManager->GetResourceManager()->Earn(r, amount);
        }
    }
    VHPlayer::PayImprovement(unitClass, type);
}

// Brings this player's next epoch advance forward when the other player is in a later epoch. An
// advance already due sooner is kept.
void VHComputerPlayer::CatchUpEpoch(VHPlayer* other)
{
    if (other == nullptr)
        return;
    const long otherEpoch =
        other->GetTechTree() != nullptr ? other->GetTechTree()->GetCurrentEpoch() : 0;
    const long ownEpoch = mTechTree != nullptr ? mTechTree->GetCurrentEpoch() : 0;
    // One to two minutes, used unmodified when the other player is in the epoch that
    // VHEpochFrom(9) gives.
    int64_t low = 60000;
    int64_t high = 120000;
    if (otherEpoch != VHEpochFrom(9)) {
        low = VHCPMinutesToMs(mCatchUpEpochMinMinutes);
        high = VHCPMinutesToMs(mCatchUpEpochMaxMinutes);
        // Only the upper bound is scaled; the lower one stays as tuned. Deathmatch takes
        // precedence over difficulty, and medium changes nothing.
        if (IsDeathmatch())
            high = VHCPRoundToInteger(static_cast<double>(high) *
                                      static_cast<double>(mEpochModifierDeathmatch));
        else if (mDifficulty == 0)
            high = VHCPRoundToInteger(static_cast<double>(high) *
                                      static_cast<double>(mCatchUpEpochModifierEasy));
        else if (mDifficulty == 2)
            high = VHCPRoundToInteger(static_cast<double>(high) *
                                      static_cast<double>(mCatchUpEpochModifierHard));
    }
    // The draw comes before the early return, so the generator advances even when no catch-up is
    // needed. Moving it below would shift every later draw in that case.
    const long delay = VHSimulation().GetRandom(static_cast<long>(low), static_cast<long>(high));
    if (otherEpoch <= ownEpoch || mCivilizationManager == nullptr)
        return;
    const int64_t now = static_cast<int64_t>(GetNow());
    const int64_t at = now + delay;
    const int64_t next = mCivilizationManager->mNextEpochAdvanceTime;
    // With now at 100000 and a delay of 80000, at is 180000: a pending time of 150000 stays, while
    // 90000 (already past) or 200000 (too late) is replaced.
    if (next <= now || next > at)
        mCivilizationManager->SetNextEpochAdvanceTime(at, true);
}
