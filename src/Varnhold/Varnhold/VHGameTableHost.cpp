/*
 * Answers each question from the live globals at the moment it is asked and caches nothing, so
 * answers can change when a world starts. Without a world there are no players and the difficulty
 * is 0.
 */
#include "VHGameTableHost.h"

#include "VHPlayer.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

bool VHGameTableHost::HasPlayer(unsigned long index)
{
    return gWorld != nullptr && gWorld->GetPlayer(static_cast<long>(index)) != nullptr;
}

bool VHGameTableHost::IsHumanPlayer(unsigned long index)
{
    const VHPlayer* const player =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(index)) : nullptr;
    return player != nullptr && player->IsHuman();
}

bool VHGameTableHost::HasUnitSet(unsigned long id)
{
    return gUnitSetManager.GetSet(id) != nullptr;
}

bool VHGameTableHost::UnitSetContains(unsigned long id, unsigned long unitClass)
{
    // The manager takes the unit class first and the set id second, the reverse of this method's
    // order.
    return gUnitSetManager.Contains(static_cast<long>(unitClass), id);
}

// Null for an index outside the table or before the table exists. The three class questions below
// accept that null and answer false, -1 or null.
VHUnitClass* VHGameTableHost::GetUnitClass(long index)
{
    if (gUnitClassTable == nullptr || index < 0 ||
        static_cast<unsigned long>(index) >= gUnitClassTableSize)
        return nullptr;
    return gUnitClassTable[index];
}

bool VHGameTableHost::UnitClassCanBeAttacked(VHUnitClass* unitClass)
{
    return unitClass != nullptr && unitClass->CanBeAttacked();
}

long VHGameTableHost::GetUnitClassFamily(VHUnitClass* unitClass)
{
    return unitClass != nullptr ? static_cast<long>(unitClass->mFamily) : -1;
}

VHButtonObject* VHGameTableHost::GetUnitClassButton(VHUnitClass* unitClass)
{
    return unitClass != nullptr ? unitClass->mButton : nullptr;
}

long VHGameTableHost::GetDifficultyLevel()
{
    return gWorld != nullptr ? static_cast<long>(gWorld->mGameOptions.mDifficultyLevel) : 0;
}

void VHGameTableHost::SetGameSpeed(float speed)
{
    if (mGameSpeed != nullptr)
        *mGameSpeed = speed;
}
