#include "VHTechTreePreLoading.h"

#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHWorld.h"

VHPlayer* VHTechTreePreLoadingHost::GetPlayer(long slot)
{
    return gWorld != nullptr ? gWorld->GetPlayer(slot) : nullptr;
}

TSReadWriteLock* VHTechTreePreLoadingHost::GetWorldLock()
{
    return gWorld != nullptr ? gWorld->mLock : nullptr;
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
    return node != nullptr ? node->Get(id) : nullptr;
}

bool VHTechTreePreLoadingHost::IsTechnologyMapEmpty(VHPlayer* player)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    return tree == nullptr || tree->mPlacedNodes.empty();
}

VHTechTreeNode* VHTechTreePreLoadingHost::FindTechnology(VHPlayer* player, long id)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr)
        return nullptr;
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
