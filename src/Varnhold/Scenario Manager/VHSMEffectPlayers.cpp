// The Player effects that end a player's game, set its diplomacy, set its resources, variables,
// tributes, statistics, difficulty and population cap, grant and withdraw technologies, award
// civilization points, fade the local screen, reveal or hide the map and flare the minimap.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "VHComplexUnit.h"
#include "VHComputerPlayer.h"
#include "VHEpochNumber.h"
#include "VHMap.h"
#include "VHUnitClass.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHSMArea.h"
#include "VHSMObject.h"
#include "VHSMPresentation.h"
#include "VHSMEffect.h"
#include "VHSMPlayerValues.h"
#include "VHScenarioManager.h"
#include "VHSimulationHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUUConversion.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

namespace {

// Matches the static SetPlayerAttributeBody, which takes the effect as an explicit first argument.
// SetPlayerAttribute casts the registered function to this type, so the two signatures must change
// together.
typedef void (*SetPlayerAttributeFunction)(VHSMEffect*, long, unsigned long, long, long);
// Registers the default body under a name. Calls reach it through SetPlayerAttribute, which asks
// this entry for the function to run, so a replacement is also used for the body's own nested
// calls.
VHModOverridable* const sSetPlayerAttribute =
    gVHModOverridables.Add("VHSMEffect::SetPlayerAttribute", kVHOverridableSimulation,
                           &VHSMEffect::SetPlayerAttributeBody);

using namespace VHSMPlayerValue;

// The player actions built here.
enum PlayerAction : uint64_t
{
    // These numbers are compared with the effect's stored mPlayerAction, so renumbering them would
    // change what existing effects do.
    kVictory = 0,
    kScriptCamera = 1,
    kDefeat = 2,
    kDiplomacy = 3,
    kSetAttribute = 4,
    kModifyTechTree = 5,
    kAwardCivPoints = 6,
    kFadeIn = 7,
    kFadeOut = 8,
    kVisibilityOn = 9,
    kVisibilityOff = 10,
    kMiniMapFlare = 11
};
// The amount modes, and the results of a game.
enum Amount : long
{
    kToExactly = 0,
    // Any mode other than these two adds the amount as it stands, so mode 1 is an increase.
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
// Upper end of the difficulty range; levels are held between 0 and 2.
constexpr long kHardest = 2;
// The selector of the single player of a slot: 6 + the slot.
constexpr uint64_t kFirstSlotSelector = 6;
// How long the local screen takes to fade (ms).
constexpr unsigned long kFadeTime = 3000;
// The priority of media loaded for a granted technology's unit class.
constexpr long kMediaPriority = 127;
// What a withdrawn technology's queued productions are replaced with.
constexpr long kNoReplacement = 100000;
// The technology kind of wonders.
constexpr long kWonderKind = 4;
// The alert kind of a minimap flare.
constexpr long kFlareAlert = 3;

bool IsLocal(long slot)
{
    return gWorld != nullptr && static_cast<uint64_t>(slot) == gWorld->mLocalPlayer;
}

// Null without a world, for a negative slot and for a slot at or past the player count: with 4
// players only slots 0 to 3 pass. A non-null result therefore also proves that gWorld is set,
// which callers rely on when they use it unchecked.
VHPlayer* PlayerOfSlot(long slot)
{
    if (gWorld == nullptr || slot < 0 || static_cast<uint64_t>(slot) >= gWorld->mNumPlayers)
        return nullptr;
    return gWorld->GetPlayer(slot);
}

// The value set or changed by the signed amount.
int64_t Changed(int64_t value, long mode, long amount)
{
    // The amount must already carry its sign: the caller negates it for a decrease, and this only
    // chooses between replacing and adding.
    return mode == kToExactly ? amount : value + amount;
}

// Victory and defeat share this path. Slot 0 is left alone, as is a slot without a player.
void EndGame(long slot, bool victory)
{
    VHPlayer* const player = PlayerOfSlot(slot);
    if (slot == 0 || player == nullptr)
        return;
    // A player already out of the game keeps its result and is not removed a second time, but a
    // computer player is still switched off below.
    if (!player->mOutOfGame) {
        player->SetGameResult(victory ? kWon : kLost);
        gWorld->RemovePlayerFromGame(victory, static_cast<unsigned long>(slot));
    }
    // The cast gives null for a player that is not a computer player, so others skip this step.
    if (VHComputerPlayer* const computer = dynamic_cast<VHComputerPlayer*>(player))
        computer->SetActive(false);
}

// Sets the stance in one direction, from the slot toward each counterpart; the opposite stance is
// not touched here.
void SetDiplomacy(long slot, uint64_t others, uint64_t stance)
{
    VHScenarioManager* const manager = VHGetScenarioManager();
    if (PlayerOfSlot(slot) == nullptr || manager == nullptr)
        return;
    std::vector<long> counterparts;
    manager->ChoosePlayer(others, &counterparts, false);
    // The selector may include the slot's own player, which must not get a stance toward itself.
    for (const long other : counterparts)
        if (other != slot)
            gWorld->SetDiplomaticStance(static_cast<unsigned long>(slot), other,
                                        static_cast<long>(stance));
}

// Ids below gEpochCount are epochs and only widen the tree and become available. Other ids are
// cleared of their epoch limits and then researched.
void GrantTechnology(VHPlayer& player, VHTechTree& tree, long technology)
{
    if (technology >= 0 && technology < gEpochCount) {
        // An epoch: the tree reaches it.
        const long number = VHEpochNumber(technology);
        // An id without an epoch number (a negative result) is used as the number itself.
        const long epoch = number >= 0 ? number : technology;
        // The range only grows: granting epoch 8 to a tree that ends at 5 moves the end to 8,
        // while granting 3 leaves it at 5. The start is kept.
        if (tree.GetEndEpoch() < epoch)
            tree.ResetEpochRange(tree.GetStartEpoch(), epoch);
        if (VHTechTreeNode* const node = tree.Get(epoch))
            node->MakeAvailable();
        return;
    }
    VHTechTreeNode* const node = tree.Get(technology);
    if (node == nullptr)
        return;
    node->MakeAvailable();
    // From epoch 0 to gEpochCount, one past the last epoch id, so that no epoch makes the granted
    // technology too early or obsolete.
    node->mEpoch = 0;
    node->mObsoleteEpoch = gEpochCount;
    node->SetScenEditorObsoleted(false, false);
    node->SetObsolete(false, false);
    // The flag keeps a repeated grant from loading the same media again.
    if (node->NeedsUnitMedia() && node->mUnitMediaLoaded == 0) {
        player.SetUnitClassMedia(node->GetUnitClass(0), kMediaPriority);
        node->mUnitMediaLoaded = 1;
    }
    // A granted wonder is offered at once: the tree's wait of epochs before wonders ends.
    if (node->GetKind() == kWonderKind)
        tree.mLaterTechDelay = 0;
    // Comes last, once the node is available and no longer marked obsolete.
    tree.Research(technology, nullptr);
}

void WithdrawTechnology(VHPlayer& player, VHTechTree& tree, long technology)
{
    // Queued productions are replaced before the node goes obsolete. A node without a unit class
    // has none to replace and goes straight to MakeObsolete.
    if (const VHTechTreeNode* const node = tree.Get(technology))
        if (VHUnitClass* const unitClass = VHGetUnitClass(node->GetUnitClass(0)))
            VHReplaceQueuedTechnology(&player, unitClass, kNoReplacement);
    tree.MakeObsolete(technology);
}

// The flare's tile: the centre of the spot area, or the tile of the spot object's first unit (its
// container's when it is carried); false for none.
bool FlarePoint(const VHSMEffect& effect, U2DPoint<long>& point)
{
    const VHMap* const map = gWorld->GetMap();
    if (effect.mUseSpotArea) {
        VHSMArea* const area = VHSMResolveArea(effect.mSpotArea);
        if (area == nullptr || area->IsUnset() || area->IsOffMap())
            return false;
        point = area->GetCenterTile();
    } else {
        VHSMObject* const object =
            effect.mSpotObject != 0 ? VHSMResolveObject(effect.mSpotObject) : nullptr;
        if (object == nullptr)
            return false;
        // Refreshes the unit list before its first entry is read.
        object->Evaluate(false);
        const VHUnit* unit = object->mUnits.empty() ? nullptr : VHSMFindUnit(object->mUnits.front());
        // A carried unit is swapped for its container, whose tile is used instead; only one level
        // is climbed.
        if (unit != nullptr && unit->mComplexUnit != nullptr &&
            unit->mComplexUnit->mTransport != nullptr)
            unit = unit->mComplexUnit->mTransport;
        if (unit == nullptr)
            return false;
        point = U2DPoint<long>{static_cast<long>(unit->mTileX), static_cast<long>(unit->mTileY)};
    }
    // Also turns down a tile the map does not have. The point may already be written by then, so
    // callers must use it only on true.
    return map != nullptr && map->GetTile(point.mX, point.mY) != nullptr;
}

// The unit type of the camera's path points.
constexpr int64_t kCameraPointType = 359;
// The script camera's zoom per step of its setting, from the closest (-1).
constexpr float kZoomStep = 0.02f;
// Passed when the effect sets no zoom, together with a false zoom flag.
constexpr float kKeptZoom = -1.1f;
// Marks an end of the camera move that has no point, including one given by a unit instead.
const GE3DPoint kNoPoint(-10000.0f, 0.0f, 0.0f);

// The centre of an area that is set and on the map, at the tile's height; false for none.
bool AreaCentre(uint64_t index, GE3DPoint& point)
{
    VHSMArea* const area = VHSMResolveArea(index);
    const VHMap* const map = gWorld->GetMap();
    if (area == nullptr || area->IsUnset() || area->IsOffMap() || map == nullptr)
        return false;
    const U2DPoint<long> tile = area->GetCenterTile();
    if (map->GetTile(tile.mX, tile.mY) == nullptr)
        return false;
    // Half a tile is added to reach the middle: tile (10, 20) gives (10.5, 20.5). The output is
    // written only on success.
    point = GE3DPoint(static_cast<float>(tile.mX) + 0.5f, static_cast<float>(tile.mY) + 0.5f,
                      VHSMTileHeight(tile.mX, tile.mY));
    return true;
}

// The first unit of a refreshed object; null for object 0 or an empty list.
VHUnit* FirstUnit(uint64_t index)
{
    VHSMObject* const object = index != 0 ? VHSMResolveObject(index) : nullptr;
    if (object == nullptr)
        return nullptr;
    object->Evaluate(false);
    return object->mUnits.empty() ? nullptr : VHSMFindUnit(object->mUnits.front());
}

// The camera's path through the object's units, when every one is a camera point.
bool CameraPath(const VHSMEffect& effect, std::vector<VHUnit*>& units)
{
    // A path needs both ends of the move to name the same object, not 0, with no area in use;
    // otherwise the effect is a plain move between two ends.
    if (effect.mUseArea || effect.mUseSpotArea || effect.mAIObject == 0 ||
        effect.mAIObject != effect.mSpotObject)
        return false;
    VHSMObject* const object = VHSMResolveObject(effect.mAIObject);
    if (object == nullptr)
        return false;
    object->Evaluate(false);
    // One unit that is missing or of another type rejects the whole path, and the list may then
    // hold the units before it. An object with no units still counts as a path, an empty one.
    for (const uint64_t id : object->mUnits) {
        VHUnit* const unit = VHSMFindUnit(id);
        if (unit == nullptr || unit->mUnitClass == nullptr ||
            unit->mUnitClass->mUnitType != kCameraPointType)
            return false;
        units.push_back(unit);
    }
    return true;
}

// Script-Camera: the objects are refreshed on every machine (a refresh may draw); only the local
// player's camera moves.
void ScriptCamera(const VHSMEffect& effect, long slot)
{
    const float time = static_cast<float>(effect.mValue1);
    const bool zoomed = effect.mValue2 != 0;
    // Setting 1 gives -1.0, 6 gives -0.9, 51 gives 0 and 101 gives 1.0. Setting 0 means no zoom,
    // and the result is then not used.
    const float zoom = (static_cast<float>(effect.mValue2) - 1.0f) * kZoomStep - 1.0f;
    std::vector<VHUnit*> units;
    if (CameraPath(effect, units)) {
        // Tested only after CameraPath has refreshed the object. Testing it first would skip the
        // refresh's random draws on the other machines and let their simulations drift apart.
        if (!IsLocal(slot))
            return;
        // One time per point, the first being 0 when there are several: three points with time 5
        // give 0, 5, 5, while a single point keeps 5.
        std::vector<float> times(units.size(), time);
        if (units.size() > 1)
            times.front() = 0.0f;
        // A path's zoom does not go below 0: settings 1 to 51 all give 0, and 76 gives 0.5. Here
        // -1 stands for no zoom.
        VHSMPresentation().PlayCameraPath(units, times, zoomed ? std::max(0.0f, zoom) : -1.0f);
        return;
    }
    GE3DPoint eye = kNoPoint;
    GE3DPoint look = kNoPoint;
    VHUnit* eyeUnit = nullptr;
    VHUnit* lookUnit = nullptr;
    // Each end is settled on its own, so an area at one end can go with a unit at the other. The
    // spot fields give the eye, the AI fields the point looked at.
    if (effect.mUseSpotArea) {
        if (!AreaCentre(effect.mSpotArea, eye))
            eye = kNoPoint;
    } else {
        eyeUnit = FirstUnit(effect.mSpotObject);
    }
    if (effect.mUseArea) {
        if (!AreaCentre(effect.mAIArea, look))
            look = kNoPoint;
    } else {
        lookUnit = FirstUnit(effect.mAIObject);
    }
    // Both ends are resolved by now, so machines where the slot is not local have done the same
    // refreshes.
    if (IsLocal(slot))
        VHSMPresentation().MoveScriptCamera(eyeUnit, eye, effect.mOptionA, time, lookUnit, look,
                                            effect.mOptionB, zoomed, zoomed ? zoom : kKeptZoom);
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
    // One resource is drawn from the simulation's random numbers for this slot, then set through
    // the overridable entry. A slot without a player has returned already and draws nothing.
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
    // With a stock of 200 and an amount of 50, mode 0 gives 50, mode 1 gives 250 and mode 2 gives
    // 150.
    const long signedAmount = mode == kToDecrease ? -amount : amount;
    if (attribute <= kLastResource) {
        int64_t& stock = player->mResources[kValueResources[attribute - kFirstResource]];
        stock = Changed(stock, mode, signedAmount);
    } else if (attribute == kPopulationCap) {
        // The cap is kept as a bonus over the world's limit. With a limit of 200, setting exactly
        // 250 stores a bonus of 50, and a later decrease by 20 stores 30.
        const int64_t base = VHPlayerWorldPopulationLimit();
        player->mPopulationLimitBonus =
            mode == kToExactly ? signedAmount - base : player->mPopulationLimitBonus + signedAmount;
        // A saved game applies the cap again from this copy.
        VHSMEffect replay;
        // The copy is rewritten as an exact setting for this one player. The original may be
        // relative or name several players, and applying a relative change again would count it
        // twice.
        replay.Copy(*effect);
        // Slot 3 becomes selector 9.
        replay.mPlayers = kFirstSlotSelector + static_cast<uint64_t>(slot);
        replay.mAmountMode = static_cast<uint64_t>(kToExactly);
        // The resulting total, not the bonus: limit 200 with bonus 30 is recorded as 230.
        replay.mAmount = static_cast<uint64_t>(base + player->mPopulationLimitBonus);
        if (VHScenarioManager* const manager = VHGetScenarioManager())
            manager->AddV134Effect(replay);
    } else if (attribute == kDifficultyLevel) {
        // Other players have no difficulty and are skipped. The result is clamped in every mode:
        // level 1 raised by 5 ends at 2.
        if (VHComputerPlayer* const computer = dynamic_cast<VHComputerPlayer*>(player))
            computer->mDifficulty = std::clamp<int64_t>(
                Changed(computer->mDifficulty, mode, signedAmount), 0, kHardest);
    } else if (attribute >= kFirstVariable && attribute < kFirstTribute) {
        int64_t& variable = player->mReserved[attribute - kFirstVariable];
        variable = Changed(variable, mode, signedAmount);
    } else if (attribute >= kFirstTribute && attribute < kFirstStatistic) {
        // Tribute attributes come in pairs per resource, sent (even) before received (odd). For k
        // = 5 that is row 1, received, of the third entry in kTributeResources, whose resource
        // number is lowered by 2 to index the row.
        const unsigned long k = attribute - kFirstTribute;
        int64_t& tribute = player->mTributes[k % 2][kTributeResources[k / 2] - 2];
        tribute = Changed(tribute, mode, signedAmount);
        const long statistic = k % 2 == 0 ? kTributeSentStatistic : kTributeReceivedStatistic;
        if (mode == kToExactly)
            player->mStatistics.Set(statistic, signedAmount);
        else
            player->mStatistics.Reset(statistic, signedAmount);
    } else if (attribute >= kFirstStatistic) {
        // The first statistic attribute maps to statistic 1, so statistic 0 cannot be reached
        // here. Numbers past the table are ignored.
        const unsigned long statistic = attribute - (kFirstStatistic - 1);
        if (statistic >= kVHStatisticCount)
            return;
        if (mode == kToExactly)
            player->mStatistics.Set(static_cast<long>(statistic), signedAmount);
        else
            player->mStatistics.Reset(static_cast<long>(statistic), signedAmount);
    }
}

// Runs the effect for one slot. The handlers check the slot themselves, and an unknown action does
// nothing.
void VHSMEffect::ExecutePlayerAction(long slot)
{
    switch (mPlayerAction) {
    case kVictory: EndGame(slot, true); break;
    case kScriptCamera: ScriptCamera(*this, slot); break;
    case kDefeat: EndGame(slot, false); break;
    case kDiplomacy: SetDiplomacy(slot, mOtherPlayers, mDiplomacyStance); break;
    case kSetAttribute:
        // The amount is stored unsigned; going through 32 bits brings back its sign, so 4294967295
        // becomes -1.
        SetPlayerAttribute(slot, static_cast<unsigned long>(mPlayerAttribute),
                           static_cast<long>(mAmountMode),
                           static_cast<long>(static_cast<int32_t>(mAmount)));
        break;
    case kModifyTechTree: {
        VHPlayer* const player = PlayerOfSlot(slot);
        VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
        // Without a tree nothing is changed, and nothing is recorded for a saved game either.
        if (tree == nullptr)
            break;
        if (mGrantTechnology)
            GrantTechnology(*player, *tree, static_cast<long>(mTechnology));
        else
            WithdrawTechnology(*player, *tree, static_cast<long>(mTechnology));
        // A saved game grants and withdraws again from this copy.
        if (VHScenarioManager* const manager = VHGetScenarioManager())
            manager->AddV134Effect(*this);
        break;
    }
    case kAwardCivPoints:
        if (VHPlayer* const player = PlayerOfSlot(slot)) {
            player->mCivilization.AddPoints(static_cast<long>(static_cast<int32_t>(mCivPoints)));
            VHSMPresentation().SetCivBuilderBlinking();
            VHSMPresentation().PlayNoticeSound();
        }
        break;
    case kFadeIn:
        if (IsLocal(slot))
            VHSMPresentation().PostFadeIn(kFadeTime);
        break;
    case kFadeOut:
        // IsLocal has already checked gWorld, so the order of the two tests matters. The fade out
        // is posted only during a cinematic, unlike the fade in.
        if (IsLocal(slot) && gWorld->mInCinematic)
            VHSMPresentation().PostFadeOut(kFadeTime);
        break;
    case kVisibilityOn:
    case kVisibilityOff:
        if (VHPlayer* const player = PlayerOfSlot(slot)) {
            // The flag is set on every machine; only the slot's own screen needs its minimap
            // redrawn.
            player->mWorldVisible = mPlayerAction == kVisibilityOn;
            if (IsLocal(slot))
                VHSMPresentation().RedrawMiniMap();
        }
        break;
    case kMiniMapFlare: {
        VHPlayer* const player = PlayerOfSlot(slot);
        U2DPoint<long> point;
        // Not limited to the local player: FlarePoint may refresh an object, which has to happen
        // on all machines alike.
        if (player != nullptr && FlarePoint(*this, point))
            player->mEvents.AddEvent(point, kFlareAlert, player, -1, true);
        break;
    }
    default: break;
    }
}
