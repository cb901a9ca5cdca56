/*
 * Decides which unit classes a computer player may build, send exploring or draw a favourite line
 * from. Each Screen method is a chain of refusals that ends in a list or domain test, and it reads
 * the player's current technology tree and unit counts, so an answer can change as the game goes
 * on. The explorer screener narrows the buildable one, while the favourite screener makes its own
 * epoch, domain and technology checks before it asks the domain test that fits the class. Both
 * main paths share StandingProducer for the building that makes the class.
 */
#include "VHAIFOUnitScreeners.h"

#include <algorithm>
#include <iterator>

#include "VHCPCivilizationManager.h"
#include "VHCPUnitCounters.h"
#include "VHCPUnitManager.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitSetManager.h"

namespace {

constexpr long kTrainableCategories[] = {3,  4,  5,  7,  8,  10, 13, 14, 15,
                                         16, 17, 18, 21, 23, 31, 32, 33, 34};
constexpr long kExplorerKinds[] = {0,  2,  4,  5,  6,  7,  8,  9,  11, 12, 17, 18, 19, 21,
                                   22, 23, 24, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
constexpr int64_t kExcludedFamily = 22;
constexpr int64_t kNavalBuildingCategory = 21;
constexpr int64_t kTransportCategory = 33;
constexpr unsigned long kSpecialSet = 129;
constexpr long kExploreAction = 11002;
constexpr long kKind5 = 5;

template <size_t N>
bool Listed(const long (&list)[N], int64_t value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// Type 0 counts as no class, so it gives null just like a negative type or one past the end of the
// table.
VHUnitClass* ClassOf(int64_t type)
{
    return type > 0 && static_cast<unsigned long>(type) < gUnitClassTableSize
               ? gUnitClassTable[type]
               : nullptr;
}

// The producing building of a technology (its first producer, else its default one) when that
// building has a node in the player's tree, and, if the node is obsolete, the player still holds
// one of it; null otherwise.
VHUnitClass* StandingProducer(VHComputerPlayer* player, const VHTechTreeNode& node)
{
    VHTechTree* const tree = player->GetTechTree();
    // Only the front producer is looked at: if that one fails the tests below, the technology's
    // other producers and its default class are not tried.
    const int64_t producerType = !node.mData->mProducers.empty() ? node.mData->mProducers.front()
                                                                 : node.mData->mDefaultUnitClass;
    VHUnitClass* const producer = ClassOf(producerType);
    VHTechTreeNode* const producerNode =
        producer != nullptr ? tree->Get(static_cast<long>(producer->mTechnology)) : nullptr;
    if (producerNode == nullptr)
        return nullptr;
    VHCPCivilizationManager* const civilization = player->GetCivilizationManager();
    VHCPUnitManager* const units =
        civilization != nullptr ? civilization->GetUnitManager() : nullptr;
    // An obsolete building can no longer be counted on as a future one, so at least one must be
    // held; without a unit manager the count is taken as none.
    if (producerNode->GetIsObsolete() &&
        (units == nullptr || units->GetCount(static_cast<long>(producerType)) < 1))
        return nullptr;
    return producer;
}

} // namespace

VHCPUnitDomain VHCPDomainOf(const VHUnitClass* unitClass)
{
    // A null class has no flags and therefore comes out as land. The tests run in order, so flags
    // 5 (1 and 4 together) give air, not sea.
    const uint8_t flags = unitClass != nullptr ? unitClass->mPathFlags : 0;
    if ((flags & 1) != 0)
        return VHCPUnitDomain::kAir;
    if ((flags & 4) != 0)
        return VHCPUnitDomain::kSea;
    if ((flags & 8) != 0)
        return VHCPUnitDomain::kSpace;
    return VHCPUnitDomain::kLand;
}

bool VHAIFOFavoriteUnitScreener::Screen(VHUnitClass* unitClass)
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (unitClass == nullptr || tree == nullptr)
        return false;
    // The window includes both ends: with mEpoch 6 and mSpan 2, classes of epochs 4, 5 and 6 pass.
    if (unitClass->mEpoch > mEpoch || unitClass->mEpoch < mEpoch - mSpan)
        return false;
    // Written as a negated comparison so that a velocity that is not a number is refused as well
    // as zero.
    if (!(unitClass->mMaxVelocity > 0.0f) || unitClass->mAttack < 1 ||
        VHCPIsCitizenClass(unitClass))
        return false;
    const VHCPUnitDomain domain = VHCPDomainOf(unitClass);
    // The four switches start out false, so a screener on which the caller sets none of them
    // refuses every class.
    const bool switchedOn = domain == VHCPUnitDomain::kAir     ? mAir
                            : domain == VHCPUnitDomain::kSea   ? mSea
                            : domain == VHCPUnitDomain::kSpace ? mSpace
                                                               : mLand;
    if (!switchedOn)
        return false;
    // A technology the scenario editor took out of the game counts as hidden.
    VHTechTreeNode* const node = VHCPTechnologyOf(mPlayer, unitClass);
    if (node == nullptr || node->mData == nullptr || node->GetIsObsolete() ||
        node->mScenEditorObsoleted != 0)
        return false;
    // Only the existence of a producer matters here; unlike the buildable screener, this one does
    // not go on to ask for a carrier.
    if (StandingProducer(mPlayer, *node) == nullptr)
        return false;
    // The domain was worked out once above and now selects the matching test; land leaves the
    // switch and is handled by the final return.
    switch (domain) {
    case VHCPUnitDomain::kAir: return VHCPUSFavoriteUnitsScreen::IsFavoriteAir(unitClass);
    case VHCPUnitDomain::kSea: return VHCPUSFavoriteUnitsScreen::IsFavoriteSea(unitClass);
    case VHCPUnitDomain::kSpace: return VHCPUSFavoriteUnitsScreen::IsFavoriteSpace(unitClass);
    case VHCPUnitDomain::kLand: break;
    }
    return VHCPUSFavoriteUnitsScreen::IsFavoriteLand(unitClass);
}

bool VHCPInUnitSet(const VHUnitClass* unitClass, unsigned long set)
{
    return unitClass != nullptr &&
           gUnitSetManager.Contains(static_cast<long>(unitClass->mUnitType), set);
}

bool VHCPMadeByKind5Technology(const VHUnitClass* unitClass)
{
    if (unitClass == nullptr)
        return false;
    // Looks the technology up in the global tree, not in a player's, so the answer is the same for
    // every player. A technology without data counts as not of kind 5.
    const RTSTechTreeNodeData* const data =
        gTechTree.GetData(static_cast<long>(unitClass->mTechnology));
    return data != nullptr && data->mKind == kKind5;
}

bool VHAIFOCurrentlyBuildableUnitScreener::Screen(VHUnitClass* unitClass)
{
    VHTechTree* const tree = mPlayer != nullptr ? mPlayer->GetTechTree() : nullptr;
    if (unitClass == nullptr || tree == nullptr)
        return false;
    // 1. The epoch is reached, the class moves and fights or carries.
    if (tree->GetCurrentEpoch() < unitClass->mEpoch || !(unitClass->mMaxVelocity > 0.0f) ||
        !(unitClass->mIsAttackUnit || unitClass->mIsDefenseUnit || unitClass->IsTransport()))
        return false;
    // 2. Its technology stands in the player's tree and is not obsolete.
    VHTechTreeNode* const node = tree->Get(static_cast<long>(unitClass->mTechnology));
    if (node == nullptr || node->mData == nullptr || node->GetIsObsolete())
        return false;
    // 3. Its producing building has a node in the tree; an obsolete one must still stand.
    VHUnitClass* const producer = StandingProducer(mPlayer, *node);
    if (producer == nullptr)
        return false;
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    VHCPUnitManager* const units =
        civilization != nullptr ? civilization->GetUnitManager() : nullptr;
    // 4. An aircraft of a carrier needs a carrier, standing or requested.
    if (producer->mCategory == kNavalBuildingCategory && producer->mAirTrafficType != 0) {
        // Counts carriers already there and those requested, so that aircraft can be planned while
        // the first carrier is still on order.
        VHCPUGatheAircraftCarriersCount carriers(true, true, false);
        if (units != nullptr)
            units->GatherUnits(carriers);
        // Without a unit manager both counts keep their initial values, as no gathering takes
        // place.
        if (carriers.mExisting + carriers.mRequested < 1)
            return false;
    }
    // 5. A trainable category, not of the excluded family.
    return Listed(kTrainableCategories, unitClass->mCategory) &&
           unitClass->mFamily != kExcludedFamily;
}

bool VHAIFOAcceptableComputerPlayerExplorerUnitScreener::Screen(VHUnitClass* unitClass)
{
    // The base test has to come first: it refuses a null class and a player without a tree, which
    // the lines below use without checking.
    if (!VHAIFOCurrentlyBuildableUnitScreener::Screen(unitClass) || VHCPIsCitizenClass(unitClass))
        return false;
    const long epoch = mPlayer->GetTechTree()->GetCurrentEpoch();
    // In epoch 5 a class of epoch 4 still passes and one of epoch 3 does not. The base test has
    // already refused classes later than the current epoch.
    return unitClass->mEpoch >= epoch - 1 && unitClass->GetPopulationCost() <= 1 &&
           unitClass->FindAction(kExploreAction) != nullptr &&
           !VHCPMadeByKind5Technology(unitClass) && !(unitClass->mHealThreshold > 0.0f) &&
           !VHCPInUnitSet(unitClass, kSpecialSet) && unitClass->mCategory != kTransportCategory &&
           unitClass->mAIKind < 40 && Listed(kExplorerKinds, unitClass->mAIKind);
}

bool VHCPUSFavoriteUnitsScreen::IsFavoriteCandidate(VHUnitClass* unitClass)
{
    // Conversion must be exactly zero, so a class with any conversion rate is no candidate, and
    // transports are refused even when they have an attack.
    return unitClass != nullptr && unitClass->mMaxVelocity > 0.0f && unitClass->mAttack >= 1 &&
           unitClass->mAIKind != 3 && unitClass->mAIKind != 27 &&
           !VHCPInUnitSet(unitClass, kSpecialSet) && !VHCPMadeByKind5Technology(unitClass) &&
           unitClass->mConversionRate == 0.0f && !unitClass->IsTransport() &&
           unitClass->mFamily != kExcludedFamily;
}

bool VHCPUSFavoriteUnitsScreen::IsFavoriteAir(VHUnitClass* unitClass)
{
    // Air differs from sea and space in two ways: kind 13 is allowed here, and ammo type 7 is
    // refused.
    constexpr long kRefused[] = {16, 20, 28, 30};
    return IsFavoriteCandidate(unitClass) && !unitClass->IsPriest() && unitClass->mAmmoType != 7 &&
           !Listed(kRefused, unitClass->mAIKind) && !VHCPInUnitSet(unitClass, 117);
}

bool VHCPUSFavoriteUnitsScreen::IsFavoriteSea(VHUnitClass* unitClass)
{
    constexpr long kRefused[] = {13, 16, 20, 28, 30};
    return IsFavoriteCandidate(unitClass) && !unitClass->IsPriest() &&
           !Listed(kRefused, unitClass->mAIKind) && !VHCPInUnitSet(unitClass, 116);
}

bool VHCPUSFavoriteUnitsScreen::IsFavoriteSpace(VHUnitClass* unitClass)
{
    // The same kinds are refused as at sea; only the unit set differs, 152 in place of 116.
    constexpr long kRefused[] = {13, 16, 20, 28, 30};
    return IsFavoriteCandidate(unitClass) && !unitClass->IsPriest() &&
           !Listed(kRefused, unitClass->mAIKind) && !VHCPInUnitSet(unitClass, 152);
}

bool VHCPUSFavoriteUnitsScreen::IsFavoriteLand(VHUnitClass* unitClass)
{
    // Land refuses kind 1 as well, and it has no priest test, unlike the other three domains.
    constexpr long kRefused[] = {1, 13, 16, 20, 28, 30};
    if (!IsFavoriteCandidate(unitClass) || Listed(kRefused, unitClass->mAIKind) ||
        VHCPInUnitSet(unitClass, 115))
        return false;
    // Set 117 counts only against a land class that flies over; one that does not fly over passes
    // even as a member.
    return !unitClass->FliesOver() || !VHCPInUnitSet(unitClass, 117);
}
