// The computer player's population limit: it follows the human players' population between the
// plain limit and theirs, by the weights of behaviour rows 92 and 93.
#include "VHComputerPlayer.h"

#include "VHCPCivilizationManager.h"
#include "VHCPRounding.h"
#include "VHCPUnitManager.h"
#include "VHSmallTables.h"
#include "VHTeam.h"
#include "VHVictoryCondition.h"
#include "VHWorld.h"

namespace {

constexpr unsigned long kHumanWeightRow = 92;
constexpr unsigned long kPlainWeightRow = 93;

// Whether a team other than the player's is winning by wonders: a team that reports enough
// wonders and does not hold the player (a team without players holds nobody).
bool AnotherTeamWinsByWonders(const VHPlayer* player)
{
    if (gWorld == nullptr)
        return false;
    for (const VHTeam& team : gWorld->mTeams) {
        const VHVCWonder* const wonders = team.GetVictoryCondition();
        if (wonders == nullptr || !wonders->HasEnoughWonders())
            continue;
        if (!team.ContainsPlayer(static_cast<unsigned long>(player->mPlayerNumber)))
            return true;
    }
    return false;
}

} // namespace

void VHComputerPlayer::WorkOutPopulation()
{
    const long plain = VHPlayer::GetPopulationLimit(0);
    if (mIgnore)
        return;
    if (IsDeathmatch() || AnotherTeamWinsByWonders(this)) {
        mPopulationLimit = plain;
        return;
    }
    long humans = 0;
    if (gWorld != nullptr) {
        for (long slot = 1; slot < static_cast<long>(gWorld->mNumPlayers); ++slot) {
            const VHPlayer* const other = gWorld->GetPlayer(slot);
            if (other == nullptr || !other->IsHuman())
                continue;
            long total = other->GetTotalPopulation(true, true);
            if (total > plain)
                total = plain;
            if (total > humans)
                humans = total;
        }
    }
    const VHDTRecords::VHCPBehavior* const rows = GetBehaviors();
    const double a = rows[kHumanWeightRow].mFloatValue;
    const double b = rows[kPlainWeightRow].mFloatValue;
    // Both weights 0 leave no share to compute: the limit stays the plain one.
    if (a + b == 0.0) {
        mPopulationLimit = plain;
        return;
    }
    const int64_t target = VHCPRoundToInteger(
        (b * static_cast<double>(plain) + a * static_cast<double>(humans)) / (a + b));
    mPopulationLimit = VHCPRoundToInteger(GetPopLimitAdjustment() * static_cast<double>(target));
}

long VHComputerPlayer::GetPopulationLimit(long unused) const
{
    if (mIgnore)
        return VHPlayer::GetPopulationLimit(unused);
    if (mPopulationLimit != 0)
        return static_cast<long>(mPopulationLimit);
    if (!mActive)
        const_cast<VHComputerPlayer*>(this)->WorkOutPopulation();
    return static_cast<long>(mPopulationLimit);
}

long VHComputerPlayer::GetExtraPopulation(long unitType) const
{
    const bool citizen = unitType == kVHCPSecondCitizenClass || unitType == kVHCPFirstCitizenClass;
    if (citizen && mCivilizationManager != nullptr &&
        (mCivilizationManager->mGarrison != nullptr ||
         mCivilizationManager->mNextFortressTime != 0))
        return 50;
    return 1;
}
