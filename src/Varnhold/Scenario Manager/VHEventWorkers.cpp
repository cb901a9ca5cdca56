// The database events' workers that change a player's looks and units: a technology's button, a
// class's model, the tech tree's background media and the conversion of a class's units to
// another class. Each runs inside the simulation for the player whose technology fired the event.
#include <vector>

#include "VHButtonObject.h"
#include "VHComplexUnit.h"
#include "VHEvent.h"
#include "VHGraphicObject.h"
#include "VHMedia.h"
#include "VHModHost.h"
#include "VHMResearchOrders.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayerClassModel.h"
#include "VHPresentationHost.h"
#include "VHSMObject.h"
#include "VHSavedGroup.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUUConversion.h"
#include "VHUUUnitSearch.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHWorld.h"

namespace {

// The conversion of one class's units to another by an event is overridable: it calls its body
// through its slot.
typedef ESResult (*VHConvertEventUnitsFunction)(long, const VHEventEffect&);
VHModOverridable* const sConvertEventUnitsSlot = gVHModOverridables.Add(
    "VHConvertEventUnits", kVHOverridableSimulation, &VHConvertEventUnitsBody);

// The class a technology makes, null when it makes none.
VHUnitClass* NodeClass(const VHTechTreeNode& node)
{
    return node.mData != nullptr && node.mData->mMakesUnit
               ? VHGetUnitClass(static_cast<long>(node.mData->mUnitClass))
               : nullptr;
}

} // namespace

ESResult VHSetEventButton(VHPlayer* player, const VHEventEffect& effect)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    VHTechTreeNode* const node = tree != nullptr ? tree->Get(effect.mTechnology) : nullptr;
    VHButtonObject* const button =
        effect.mButton >= 0 ? VHButtonObject::Get(static_cast<unsigned long>(effect.mButton))
                            : nullptr;
    if (node == nullptr || button == nullptr)
        return kVHEventBad;
    node->SetButton(static_cast<unsigned long>(effect.mButton));
    const VHUnitClass* const unitClass = NodeClass(*node);
    if (unitClass == nullptr)
        return kVHEventDone;
    player->SetClassButton(static_cast<unsigned long>(unitClass->mUnitType), button);
    // Only the local player's saved-group buttons show the class's new button.
    if (gLoadingSavedGame.load() || !VHIsLocalPlayer(player))
        return kVHEventDone;
    for (long k = 0; k < VHPlayer::kSavedGroups; ++k) {
        const VHSavedGroup* const group = player->GetSavedGroup(k);
        const VHComplexUnit* const first = group != nullptr ? group->GetFirstUnit() : nullptr;
        if (first != nullptr && first->mUnitClass == unitClass)
            VHPresentation().RefreshSavedGroup(k + 1);
    }
    return kVHEventDone;
}

ESResult VHSetEventUnitModel(VHPlayer* player, long technology, const VHEventEffect& effect)
{
    VHUnitClass* const unitClass = VHGetUnitClass(effect.mUnitClass);
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    VHUnitClassUpgrade* const upgrade = unitClass != nullptr && player != nullptr
                                            ? player->GetUnitClassUpgrade(effect.mUnitClass)
                                            : nullptr;
    VHGraphicObject* media = effect.mMediaIndex >= 0
                                 ? dynamic_cast<VHGraphicObject*>(
                                       VHMedia::Get(static_cast<unsigned long>(effect.mMediaIndex)))
                                 : nullptr;
    if (upgrade == nullptr || media == nullptr ||
        !VHTechTree::IsLatestEffect(tree, technology, effect.mUnitClass, effect.mKind))
        return kVHEventBad;
    const VHTechTreeNode* const node = tree != nullptr ? tree->Get(technology) : nullptr;
    const long epoch = node != nullptr ? node->GetEpochID() : 0;
    if (VHGraphicObject* const look = VHMod().GetPlayerLook(player, effect.mUnitClass, epoch))
        media = look;
    VHChangeClassModel(*player, static_cast<unsigned long>(effect.mUnitClass), media);
    VHMod().SetLookScale(player, effect.mUnitClass);
    return kVHEventDone;
}

ESResult VHSetEventTechTreeMedia(VHPlayer* player, const VHEventEffect& effect)
{
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr)
        return kVHEventDone;
    tree->mBackgroundMedia = effect.mMediaIndex;
    // The background is shown only on the player's own machine.
    if (VHIsLocalPlayer(player))
        VHPresentation().UpdateBackgroundMedia();
    return kVHEventDone;
}

ESResult VHConvertEventUnits(long playerIndex, const VHEventEffect& effect)
{
    return sConvertEventUnitsSlot->Get<VHConvertEventUnitsFunction>()(playerIndex, effect);
}

ESResult VHConvertEventUnitsBody(long playerIndex, const VHEventEffect& effect)
{
    VHPlayer* const player = gWorld != nullptr && playerIndex >= 0 &&
                                     static_cast<uint64_t>(playerIndex) < gWorld->mNumPlayers
                                 ? gWorld->GetPlayer(playerIndex)
                                 : nullptr;
    VHUnitClass* const from = VHGetUnitClass(effect.mUnitClass);
    VHUnitClass* const to = VHGetUnitClass(effect.mNewUnitClass);
    if (player == nullptr || from == nullptr || to == nullptr)
        return kVHEventBad;
    VHUnitClassUpgrade* const fromUpgrade = player->GetUnitClassUpgrade(effect.mUnitClass);
    VHUnitClassUpgrade* const toUpgrade = player->GetUnitClassUpgrade(effect.mNewUnitClass);
    if (fromUpgrade != nullptr && toUpgrade != nullptr)
        fromUpgrade->CopyUpgradeLevels(toUpgrade);
    VHReplaceQueuedTechnology(player, from, static_cast<long>(to->mTechnology));
    VHUnitList units;
    if (VHGetPlayerUnitsOfType(effect.mUnitClass, playerIndex, units) == 0)
        return kVHEventNothing;
    player->MoveQueuedImprovements(static_cast<unsigned long>(effect.mUnitClass),
                                   static_cast<unsigned long>(effect.mNewUnitClass));
    // A replaced unit leaves the world, so the ids are taken first and each unit is found again.
    std::vector<uint64_t> ids;
    for (const VHUnit* const unit : units)
        ids.push_back(unit->mUnitID);
    for (const uint64_t id : ids) {
        VHUnit* const unit = VHSMFindUnit(id);
        VHComplexUnit* const complex = unit != nullptr ? unit->mComplexUnit : nullptr;
        // A part of a multi-part unit is not replaced on its own.
        if (complex == nullptr || complex->mHitPoints <= 0 || complex->mLinkedPart != nullptr)
            continue;
        VHReplaceUnit(complex, static_cast<unsigned long>(playerIndex), to);
    }
    return kVHEventDone;
}
