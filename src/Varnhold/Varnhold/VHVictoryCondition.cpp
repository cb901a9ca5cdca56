/*
 * Decides whether a team has won by wonders and how long is left until it does. Nothing is cached:
 * each query counts the members' wonders in gWorld again, collects their time stamps, sorts them
 * and measures the wait from the n-th oldest. GetVictoryState is that countdown reduced to met or
 * unmet, so both follow the same rule.
 */
#include "VHVictoryCondition.h"

#include <vector>

#include "FSFile.h"
#include "USort.h"
#include "VHDbTableFile.h"
#include "VHPlayer.h"
#include "VHSimulationHost.h"
#include "VHSmallTables.h"
#include "VHTeam.h"
#include "VHWorld.h"

namespace {

// The bound is checked on the full 64-bit value, before the cast to long could change it. Callers
// skip a null result.
VHPlayer* MemberPlayer(uint64_t slot)
{
    if (gWorld == nullptr || slot >= static_cast<uint64_t>(kRTSWorldPlayerSlots))
        return nullptr;
    return gWorld->GetPlayer(static_cast<long>(slot));
}

int64_t WonderDelay()
{
    const VHDTRecords::VHWorldTableEntry* const entry = gWorldTable.GetEntry(kVHWonderDelayEntry);
    return entry != nullptr ? static_cast<int64_t>(entry->mLongValue) : 0;
}

// Oldest first; wonders of one moment go by slot.
bool EarlierWonder(const VHVCWonderEntry& a, const VHVCWonderEntry& b)
{
    if (a.mTime != b.mTime)
        return a.mTime < b.mTime;
    // The tie-break makes the deciding player independent of the order of the team's member list.
    return a.mSlot < b.mSlot;
}

} // namespace

unsigned long VHVictoryCondition::CountTeamWonders() const
{
    unsigned long count = 0;
    for (const uint64_t slot : mTeam->mPlayers) {
        if (const VHPlayer* const player = MemberPlayer(slot))
            count += player->GetNumWonderUnits();
    }
    return count;
}

// Refusing a needed count of 0 also keeps the index needed - 1 in GetWonderCountdown from
// wrapping.
bool VHVictoryCondition::HasEnoughWonders() const
{
    if (gWorld == nullptr || mTeam == nullptr)
        return false;
    const uint64_t needed = gWorld->mNumberOfWondersToWin;
    return needed > 0 && CountTeamWonders() >= needed;
}

VHPlayer* VHVictoryCondition::GetWonderCountdown(unsigned long& seconds) const
{
    seconds = 0;
    if (!HasEnoughWonders())
        return nullptr;
    const uint64_t needed = gWorld->mNumberOfWondersToWin;
    std::vector<VHVCWonderEntry> entries;
    for (const uint64_t slot : mTeam->mPlayers) {
        const VHPlayer* const player = MemberPlayer(slot);
        if (player == nullptr)
            continue;
        const unsigned long count = player->GetNumWonderUnits();
        // Capping each member at the needed count still leaves enough entries for the index below:
        // with 3 needed and members owning 5 and 1, 3 + 1 = 4 are collected.
        for (unsigned long k = 0; k < count && k < needed; ++k) {
            VHVCWonderEntry entry;
            entry.mSlot = static_cast<int64_t>(slot);
            entry.mTime = player->GetWonderTime(static_cast<long>(k));
            entries.push_back(entry);
        }
    }
    USort(entries.begin(), entries.end(), EarlierWonder);
    const VHVCWonderEntry& deciding = entries[needed - 1];
    // A time stamp ahead of the clock (a damaged save) counts as a wonder just built, not as one
    // held for ever.
    const int64_t now = static_cast<int64_t>(VHSimulation().GetGameTime());
    // Whole seconds, rounded down: built at 35500 and now 95000 gives 59, so a delay of 60 leaves
    // 1 second.
    const uint64_t elapsed =
        deciding.mTime < now ? static_cast<uint64_t>(now - deciding.mTime) / 1000 : 0;
    const int64_t delay = WonderDelay();
    if (delay > 0 && elapsed < static_cast<uint64_t>(delay))
        seconds = static_cast<unsigned long>(static_cast<uint64_t>(delay) - elapsed);
    return MemberPlayer(static_cast<uint64_t>(deciding.mSlot));
}

long VHVCWonder::GetVictoryState() const
{
    if (gWorld == nullptr || gWorld->mInCinematic)
        return 0;
    unsigned long seconds = 0;
    // A null player also comes with 0 seconds, so the pointer must be tested too; && makes the
    // call fill seconds before they are compared.
    return GetWonderCountdown(seconds) != nullptr && seconds == 0 ? 1 : 0;
}

ESResult VHVCWonder::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    if (major != 0 || minor > kVHLastMinorWithWonderList)
        return keseOK;
    // A count that the bytes left cannot hold is damage, not a reason to read on.
    unsigned int count = 0;
    ESResult result = VHDbReadItemCount(file, 4, count);
    if (result != keseOK)
        return result;
    for (unsigned int i = 0; i < count; ++i) {
        unsigned int dropped = 0;
        result = file.Read(dropped);
        if (result != keseOK)
            return result;
    }
    return keseOK;
}
