/*
 * Answers the pre-loading host's queries by looking up the global world, the global unit-class
 * table or a player's tech tree, and passes media requests on to the player or node concerned. The
 * class keeps no state of its own. A missing world, table, player, tree or node ends in a neutral
 * answer (null, 0, -1, an empty map or no action), so callers can chain the lookups. The world's
 * lock is only handed out; the bodies here do not take it.
 */
#include "VHTechTreePreLoading.h"

#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

VHPlayer* VHTechTreePreLoadingHost::GetPlayer(long slot)
{
    // Valid slots run from 0 to kRTSWorldPlayerSlots - 1; any other slot gives null without asking
    // the world.
    if (gWorld == nullptr || slot < 0 || static_cast<unsigned long>(slot) >= kRTSWorldPlayerSlots)
        return nullptr;
    return gWorld->GetPlayer(slot);
}

TSReadWriteLock* VHTechTreePreLoadingHost::GetWorldLock()
{
    return gWorld != nullptr ? gWorld->mLock : nullptr;
}

unsigned long VHTechTreePreLoadingHost::GetUnitClassCount()
{
    // Without a table the count is 0 whatever gUnitClassTableSize holds, so a loop over the
    // classes does not start.
    return gUnitClassTable != nullptr ? gUnitClassTableSize : 0;
}

VHUnitClass* VHTechTreePreLoadingHost::GetUnitClass(unsigned long index)
{
    return gUnitClassTable != nullptr && index < gUnitClassTableSize ? gUnitClassTable[index]
                                                                     : nullptr;
}

long VHTechTreePreLoadingHost::GetUnitClassType(VHUnitClass* unitClass)
{
    return unitClass != nullptr ? static_cast<long>(unitClass->mUnitType) : -1;
}

void VHTechTreePreLoadingHost::SetUnitClassMedia(VHPlayer* player, long index, long mask)
{
    if (player != nullptr)
        player->SetUnitClassMedia(index, mask);
}

void VHTechTreePreLoadingHost::LoadUnitClassButtons(VHPlayer* player, long index)
{
    if (player != nullptr)
        player->LoadUnitClassButtons(index);
}

void VHTechTreePreLoadingHost::UnloadUnitClassMedia(VHPlayer* player, long index)
{
    if (player != nullptr)
        player->UnloadUnitClassMedia(index);
}

void VHTechTreePreLoadingHost::UnloadUnitClassButtons(VHPlayer* player, long index)
{
    if (player != nullptr)
        player->UnloadUnitClassButtons(index);
}

VHTechTreeNode* VHTechTreePreLoadingHost::GetEpochNode(VHPlayer* player, long epoch, long id)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    VHTechTreeEpoch* const node = tree != nullptr ? tree->GetEpoch(epoch) : nullptr;
    // The id is looked up inside one epoch, unlike FindTechnology, which searches the placed nodes
    // of the whole tree.
    return node != nullptr ? node->Get(id) : nullptr;
}

bool VHTechTreePreLoadingHost::IsTechnologyMapEmpty(VHPlayer* player)
{
    // A missing player or tree also counts as empty, so true does not prove that a tree exists.
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    return tree == nullptr || tree->mPlacedNodes.empty();
}

VHTechTreeNode* VHTechTreePreLoadingHost::FindTechnology(VHPlayer* player, long id)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr)
        return nullptr;
    // Using find keeps an unknown id from adding an entry to the map.
    const auto placed = tree->mPlacedNodes.find(id);
    return placed != tree->mPlacedNodes.end() ? placed->second : nullptr;
}

long VHTechTreePreLoadingHost::GetTechnologyID(VHTechTreeNode* node)
{
    return node != nullptr ? node->GetID() : -1;
}

void VHTechTreePreLoadingHost::LoadTechnologyMedia(VHPlayer* player, VHTechTreeNode* node,
                                                   bool load)
{
    if (node == nullptr)
        return;
    if (load)
        node->LoadMedia(player);
    else
        node->UnloadMedia(player);
}
