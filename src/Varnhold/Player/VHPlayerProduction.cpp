// What production asks of a player: its heroes in production, and the payment and refund of a
// tech-tree node's cost, resource by resource.
#include "VHPlayer.h"
#include "VHTechTreeNode.h"

long VHPlayer::GetHeroCount(bool inProduction, bool) const
{
    return static_cast<long>(mHeroCount + (inProduction ? mHeroesInProduction : 0));
}

bool VHPlayer::CanAfford(VHTechTreeNode* node, long producer, float multiplier) const
{
    if (node == nullptr)
        return false;
    for (long resource = 0; resource < kVHResourceCount; ++resource) {
        if (node->GetCost(resource, producer, multiplier) > mResources[resource])
            return false;
    }
    return true;
}

void VHPlayer::Pay(VHTechTreeNode* node, long producer, float multiplier)
{
    if (node == nullptr)
        return;
    for (long resource = 0; resource < kVHResourceCount; ++resource) {
        const long cost = node->GetCost(resource, producer, multiplier);
        if (cost > 0)
            TakeResource(resource, cost);
    }
}

void VHPlayer::RefundTechnology(VHTechTreeNode* node, long producer, float multiplier)
{
    if (node == nullptr)
        return;
    for (long resource = 0; resource < kVHResourceCount; ++resource) {
        const long cost = node->GetCost(resource, producer, multiplier);
        if (cost > 0)
            AddResource(resource, cost);
    }
}
