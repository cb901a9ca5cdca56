// The Player effects that end a player's game, set its diplomacy and set its resources, variables,
// tributes, statistics, difficulty and population cap.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "VHComputerPlayer.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHSMEffect.h"
#include "VHSMPlayerValues.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHWorld.h"

namespace {

typedef void (*SetPlayerAttributeFunction)(VHSMEffect*, long, unsigned long, long, long);
VHModOverridable* const sSetPlayerAttribute =
    gVHModOverridables.Add("VHSMEffect::SetPlayerAttribute", kVHOverridableSimulation,
                           &VHSMEffect::SetPlayerAttributeBody);

using namespace VHSMPlayerValue;

// The player actions built here.
enum PlayerAction : uint64_t
{
    kVictory = 0,
    kDefeat = 2,
    kDiplomacy = 3,
    kSetAttribute = 4
};
// The amount modes, and the results of a game.
enum Amount : long
{
    kToExactly = 0,
    kToDecrease = 2
};
enum Result : long
{
    kWon = 1,
    kLost = 2
};

// The statistics of tribute sent and received.
constexpr long kTributeSentStatistic = 17;
constexpr long kTributeReceivedStatistic = 18;
constexpr long kHardest = 2;
// The selector of the single player of a slot: 6 + the slot.
constexpr uint64_t kFirstSlotSelector = 6;

VHPlayer* PlayerOfSlot(long slot)
{
    if (gWorld == nullptr || slot < 0 || static_cast<uint64_t>(slot) >= gWorld->mNumPlayers)
        return nullptr;
    return gWorld->GetPlayer(slot);
}

// The value set or changed by the signed amount.
int64_t Changed(int64_t value, long mode, long amount)
{
    return mode == kToExactly ? amount : value + amount;
}

void EndGame(long slot, bool victory)
{
    VHPlayer* const player = PlayerOfSlot(slot);
    if (slot == 0 || player == nullptr)
        return;
    if (!player->mOutOfGame) {
        player->SetGameResult(victory ? kWon : kLost);
        gWorld->RemovePlayerFromGame(victory, static_cast<unsigned long>(slot));
    }
    if (VHComputerPlayer* const computer = dynamic_cast<VHComputerPlayer*>(player))
        computer->SetActive(false);
}

void SetDiplomacy(long slot, uint64_t others, uint64_t stance)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (PlayerOfSlot(slot) == nullptr || manager == nullptr)
        return;
    std::vector<long> counterparts;
    manager->ChoosePlayer(others, &counterparts, false);
    for (const long other : counterparts)
        if (other != slot)
            gWorld->SetDiplomaticStance(static_cast<unsigned long>(slot), other,
                                        static_cast<long>(stance));
}

} // namespace

void VHSMEffect::SetPlayerAttribute(long slot, unsigned long attribute, long mode, long amount)
{
    sSetPlayerAttribute->Get<SetPlayerAttributeFunction>()(this, slot, attribute, mode, amount);
}

void VHSMEffect::SetPlayerAttributeBody(VHSMEffect* effect, long slot, unsigned long attribute,
                                        long mode, long amount)
{
    VHPlayer* const player = PlayerOfSlot(slot);
    if (effect == nullptr || player == nullptr)
        return;
    if (attribute == kAnyResource) {
        const long drawn = VHSimulation().GetRandom(static_cast<long>(kFirstResource),
                                                    static_cast<long>(kLastResource));
        effect->SetPlayerAttribute(slot, static_cast<unsigned long>(drawn), mode, amount);
        return;
    }
    if (attribute == kAllResources) {
        for (unsigned long resource = kFirstResource; resource <= kLastResource; ++resource)
            effect->SetPlayerAttribute(slot, resource, mode, amount);
        return;
    }
    const long signedAmount = mode == kToDecrease ? -amount : amount;
    if (attribute <= kLastResource) {
        int64_t& stock = player->mResources[kValueResources[attribute - kFirstResource]];
        stock = Changed(stock, mode, signedAmount);
    } else if (attribute == kPopulationCap) {
        const int64_t base = VHPlayerWorldPopulationLimit();
        player->mPopulationLimitBonus =
            mode == kToExactly ? signedAmount - base : player->mPopulationLimitBonus + signedAmount;
        // A saved game applies the cap again from this copy.
        VHSMEffect replay;
        replay.Copy(*effect);
        replay.mPlayers = kFirstSlotSelector + static_cast<uint64_t>(slot);
        replay.mAmountMode = static_cast<uint64_t>(kToExactly);
        replay.mAmount = static_cast<uint64_t>(base + player->mPopulationLimitBonus);
        if (VHScenarioManager* const manager = VHGetScenarioManager())
            manager->AddV134Effect(replay);
    } else if (attribute == kDifficultyLevel) {
        if (VHComputerPlayer* const computer = dynamic_cast<VHComputerPlayer*>(player))
            computer->mDifficulty = std::clamp<int64_t>(
                Changed(computer->mDifficulty, mode, signedAmount), 0, kHardest);
    } else if (attribute >= kFirstVariable && attribute < kFirstTribute) {
        int64_t& variable = player->mReserved[attribute - kFirstVariable];
        variable = Changed(variable, mode, signedAmount);
    } else if (attribute >= kFirstTribute && attribute < kFirstStatistic) {
        const unsigned long k = attribute - kFirstTribute;
        int64_t& tribute = player->mTributes[k % 2][kTributeResources[k / 2] - 2];
        tribute = Changed(tribute, mode, signedAmount);
        const long statistic = k % 2 == 0 ? kTributeSentStatistic : kTributeReceivedStatistic;
        if (mode == kToExactly)
            player->mStatistics.Set(statistic, signedAmount);
        else
            player->mStatistics.Reset(statistic, signedAmount);
    } else if (attribute >= kFirstStatistic) {
        const unsigned long statistic = attribute - (kFirstStatistic - 1);
        if (statistic >= kVHStatisticCount)
            return;
        if (mode == kToExactly)
            player->mStatistics.Set(static_cast<long>(statistic), signedAmount);
        else
            player->mStatistics.Reset(static_cast<long>(statistic), signedAmount);
    }
}

void VHSMEffect::ExecutePlayerAction(long slot)
{
    switch (mPlayerAction) {
    case kVictory: EndGame(slot, true); break;
    case kDefeat: EndGame(slot, false); break;
    case kDiplomacy: SetDiplomacy(slot, mOtherPlayers, mDiplomacyStance); break;
    case kSetAttribute:
        SetPlayerAttribute(slot, static_cast<unsigned long>(mPlayerAttribute),
                           static_cast<long>(mAmountMode),
                           static_cast<long>(static_cast<int32_t>(mAmount)));
        break;
    default: break;
    }
}
