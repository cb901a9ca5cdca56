/*
 * Rates units for deletion, a higher score meaning an earlier choice. CanKill must be asked first,
 * since GetKillScore and the Score methods use the unit and its class without null checks.
 * GetKillScore then sends citizens to a scale around 10000 and other units to one built on negated
 * influence, so citizens normally come before soldiers whenever their allowance is open. The
 * static surplus methods compare the citizens a player has or has requested with its tuned share,
 * independently of any scoring object.
 */
#include "VHAIFOUnitsToKillScoring.h"

#include <cmath>

#include "VHCPCivilizationManager.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitGoal.h"

namespace {

constexpr int64_t kIdleAction = 5000;
constexpr int64_t kWaitForOpenPositionAction = 4026;
constexpr int64_t kUnloadTransportAction = 12001;
constexpr int64_t kSuicideKind = 39;

// The gather bonus by the resource kind of the gathered object (kinds 2 to 6).
long GatherBonus(int64_t kind)
{
    switch (kind) {
    case 2: return 10;
    case 3: return 40;
    case 4: return 30;
    case 5: return 15;
    case 6: return 20;
    default: return 0;
    }
}

// Moves a score up whatever its sign, because the added part is an absolute value: -10 with factor
// 0.5 becomes -5, and 10 becomes 15.
double Raised(double score, double factor)
{
    return score + std::fabs(score * factor);
}

uint8_t GoalKind(const VHComplexUnit* unit)
{
    return unit->mCurrentGoal != nullptr ? unit->mCurrentGoal->GetKind() : 0;
}

} // namespace

VHAIFOUnitsToKillScoringBase::VHAIFOUnitsToKillScoringBase(VHComputerPlayer* player, long citizens,
                                                           long transports, long others)
    : mCitizenAllowance(citizens), mTransportAllowance(transports), mOtherAllowance(others),
      mPlayer(player)
{}

long VHAIFOUnitsToKillScoringBase::ScoreCitizen(VHComplexUnit* unit)
{
    const int64_t action = unit->GetActionID();
    // Idleness outranks the goal, so an idle citizen gets 10070 even if it still has a gather or
    // build goal.
    if (action == kIdleAction)
        return 10070;
    const uint8_t goal = GoalKind(unit);
    if (goal == kVHGoalGather) {
        if (action == kWaitForOpenPositionAction)
            return 10060;
        // Gathering gives 10000 to 10040, below the 10060 of a citizen waiting for a place; with
        // no known resource the bonus is 0.
        const VHUnit* const gathered = unit->mGatheredResource;
        return 10000 + (gathered != nullptr ? GatherBonus(gathered->mResourceType) : 0);
    }
    return goal == kVHGoalBuildRepair ? 9950 : 10000;
}

long VHAIFOUnitsToKillScoringBase::ScoreMilitary(VHComplexUnit* unit)
{
    VHUnitClass* const unitClass = unit->mUnitClass;
    int64_t influence = unitClass->mInfluence;
    // A class that can attack never counts as worthless: its influence of 0 becomes 1, so it
    // scores below a harmless unit of influence 0.
    if (influence == 0 && unitClass->mAttack >= 1)
        influence = 1;
    double score = -static_cast<double>(influence);
    if (GoalKind(unit) == kVHGoalExplore && score != 0.0)
        score = Raised(score, 0.5);
    const VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    const VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(unitClass->mTechnology)) : nullptr;
    // The raises build on each other: influence 10 gives -10, exploring makes it -5, obsolescence
    // -1.75, and health under 0.2 then -0.525, which rounds up to 0.
    if (node != nullptr && node->GetIsObsolete() && score < 0.0)
        score = Raised(score, 0.65);
    if (unitClass->mHitPoints >= 1) {
        const double health =
            static_cast<double>(unit->mHitPoints) / static_cast<double>(unitClass->mHitPoints);
        if (health < 0.5)
            score = Raised(score, health < 0.2 ? 0.7 : 0.35);
    }
    return static_cast<long>(std::ceil(score));
}

long VHAIFOUnitsToKillScoringBase::ScoreTransport(VHComplexUnit* unit)
{
    const int64_t action = unit->GetActionID();
    long score = 10000;
    if (action == kIdleAction)
        score = 10200;
    else if (action == kUnloadTransportAction)
        score = 10500;
    else if (unit->mAIDetached)
        score = 10100;
    // Each carried unit adds one point, so cargo mainly orders transports that are in the same
    // state.
    return score + static_cast<long>(unit->mCargo.size());
}

long VHAIFOUnitsToKillScoringBase::GetCitizenSurplus(VHComputerPlayer* player, float& fraction,
                                                     long& count)
{
    fraction = 0.0f;
    count = 0;
    const long limit = player != nullptr ? player->GetPopulationLimit(0) : 0;
    if (limit < 1)
        return 0;
    VHCPUGatherCitizenUnitsCount citizens(true, true, false);
    if (player->GetCivilizationManager() != nullptr)
        player->GetCivilizationManager()->GetUnitManager()->GatherUnits(citizens);
    const int64_t n = citizens.mExisting + citizens.mRequested;
    fraction = static_cast<float>(n) / static_cast<float>(limit);
    count = static_cast<long>(std::ceil(fraction * static_cast<float>(limit)));
    // The wanted number is rounded up: with a limit of 50 and a share of 0.25 it is 13, so 20
    // citizens leave a surplus of 7. The result is negative when citizens are lacking.
    const long wanted = static_cast<long>(
        std::ceil(player->mTuning.mCitizenPercentage * static_cast<float>(limit)));
    return static_cast<long>(n) - wanted;
}

long VHAIFOUnitsToKillScoringBase::GetCitizensToKill(VHComputerPlayer* player)
{
    float fraction = 0.0f;
    long count = 0;
    return GetCitizenSurplus(player, fraction, count);
}

// Refuses units whose deletion would free no population and those aboard a transport; the
// allowances are only read here, so the caller must lower them.
bool VHAIFOUnitsToKillForMilitary::CanKill(VHComplexUnit* unit)
{
    if (unit == nullptr || unit->mUnitClass == nullptr || unit->mHitPoints <= 0 ||
        unit->mUnitClass->GetPopulationCost() <= 0 || unit->mTransport != nullptr)
        return false;
    if (VHCPIsCitizenClass(unit->mUnitClass))
        return mCitizenAllowance > 0;
    if (unit->mUnitClass->IsTransport() || unit->mUnitClass->mAIKind == kSuicideKind)
        return false;
    return mOtherAllowance > 0;
}

long VHAIFOUnitsToKillForMilitary::GetKillScore(VHComplexUnit* unit)
{
    if (VHCPIsCitizenClass(unit->mUnitClass))
        return ScoreCitizen(unit);
    if (unit->mUnitClass->IsTransport() || unit->mUnitClass->mAIKind == kSuicideKind)
        return 0;
    return ScoreMilitary(unit);
}
