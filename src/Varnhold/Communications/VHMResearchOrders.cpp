/*
 * Applies production, improvement, calamity and unit-creation orders to the simulation when their
 * messages execute. An order first resolves its sender, and its unit ids where it has them, and
 * leaves without a change if they no longer resolve. The research, removal and calamity orders
 * then act on the sender's current selection rather than on the unit named in the message, which
 * gives a type to match or shows that a caster is still alive. Research and calamity casting go
 * through overridable slots, so their Execute only forwards to the function the slot holds.
 * Sounds, chat lines and panel refreshes are limited to the machine of the player concerned.
 */
#include "VHMResearchOrders.h"

#include <vector>

#include "GE3DPoint.h"
#include "GETransformation.h"
#include "SESoundManager.h"
#include "UWideString.h"
#include "VHActiveGroup.h"
#include "VHComplexUnit.h"
#include "VHGameLayerHost.h"
#include "VHMConstructionOrders.h"
#include "VHMMovementOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMap.h"
#include "VHModOverridables.h"
#include "VHPlayer.h"
#include "VHPresentationHost.h"
#include "VHSelectedGroup.h"
#include "VHSimulationHost.h"
#include "VHSoundObject.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUGLocation.h"
#include "VHUnitGoal.h"
#include "VHWorld.h"

namespace {

// Shared by queueing and removal, so a repeated removal asks for as many entries per building as a
// repeated order puts in.
constexpr long kRepeatCount = 5;
// Technology kinds that one building researches: epoch advances and the like.
constexpr long kSingleKinds[] = {0, 2, 7, 8};
constexpr int64_t kHeroAIKind = 27;
// Ambient units and resources belong to the world's own player.
constexpr int64_t kLastWorldCategory = 1;
constexpr float kHackYaw = 3.1415927f;
// The chat log's kind of a game news line.
constexpr long kChatLogNews = 0;

using ResearchFunction = void (*)(VHMResearchTechnology*);
using CastFunction = void (*)(VHMCastCalamity*);
// The function type given to Get in Execute must match the signature of the body registered here,
// because the slot is asked for the pointer by that type alone.
VHModOverridable* const sResearchSlot =
    gVHModOverridables.Add("VHMResearchTechnology::Execute", kVHOverridableSimulation,
                           &VHMResearchTechnology::ExecuteBody);
VHModOverridable* const sCastSlot = gVHModOverridables.Add(
    "VHMCastCalamity::Execute", kVHOverridableSimulation, &VHMCastCalamity::ExecuteBody);

void TellActionChanged(VHComplexUnit* unit)
{
    if (unit->mUnitClass != nullptr)
        unit->mUnitClass->ActionChanged(unit);
}

// Answers null both for an id that resolves to nothing and for a unit without hit points, so
// callers need one test. An order can name a unit that died before the order ran.
VHUnit* LiveUnit(uint32_t id)
{
    VHUnit* const unit = VHOrderUnit(id);
    return unit != nullptr && unit->mHitPoints > 0 ? unit : nullptr;
}

// A unit without a class gives -1, which VHMImproveUnit must reject before it casts the type to
// unsigned.
int64_t TypeOf(const VHUnit* unit)
{
    return unit->mUnitClass != nullptr ? unit->mUnitClass->mUnitType : -1;
}

// An acting unit of the selection with hit points left.
VHComplexUnit* LiveActing(VHComplexUnit* unit)
{
    // The last test drops a unit whose GetComplexUnit answers another object, so an order acts on
    // units that act for themselves.
    return unit != nullptr && unit->mHitPoints > 0 && unit->GetComplexUnit() == unit ? unit
                                                                                     : nullptr;
}

// The node's technology is researched by one building only: its kind says so, or it makes a hero
// while heroes are limited.
bool IsSingleResearch(const VHTechTreeNode* node)
{
    // The kind decides first: kind 7 is single whatever the node makes. Other kinds are single
    // only if they make a unit whose class has the hero AI kind.
    const long kind = node->GetKind();
    for (const long single : kSingleKinds) {
        if (kind == single)
            return true;
    }
    const VHUnitClass* const made = node->mData != nullptr && node->mData->mMakesUnit
                                        ? VHGetUnitClass(static_cast<long>(node->mData->mUnitClass))
                                        : nullptr;
    // Once the world's hero limit is lifted, a hero technology is queued like an ordinary one, in
    // every matching building.
    return made != nullptr && made->mAIKind == kHeroAIKind && gWorld != nullptr &&
           !gWorld->mHeroLimitLifted;
}

// The node lists the unit's type among its producers (the casters of a calamity).
bool NodeLists(const VHTechTreeNode* node, const VHUnit* unit)
{
    return node != nullptr && node->Contains(static_cast<long>(TypeOf(unit)));
}

// The simulation draws no numbers for the hack tool; its refusals change nothing anywhere.
bool IsHackAllowed()
{
    // Either condition is enough, and a missing world still leaves the editor as a way in.
    return (gWorld != nullptr && gWorld->mCheatCodesAllowed) || VHGameLayer().IsEditorOpen();
}

} // namespace

bool VHIsLocalPlayer(const VHPlayer* player)
{
    // The sign is tested before the cast, since a negative player number would turn into a huge
    // unsigned one.
    return player != nullptr && gWorld != nullptr && player->mPlayerNumber >= 0 &&
           static_cast<uint64_t>(player->mPlayerNumber) == gWorld->mLocalPlayer;
}

void VHPlayLocalSound(unsigned long soundObject)
{
    // The index is checked against the table before Get is called; an index past the end plays
    // nothing, as does a negative sample id.
    const VHSoundObject* const sound =
        soundObject < VHSoundObject::GetCount() ? VHSoundObject::Get(soundObject) : nullptr;
    if (sound != nullptr && gSoundManager != nullptr && sound->GetSampleId() >= 0)
        gSoundManager->Play(static_cast<unsigned long>(sound->GetSampleId()), sound->mVolume, 0.0f,
                            1.0f, false, nullptr);
}

void VHMResearchTechnology::Execute()
{
    sResearchSlot->Get<ResearchFunction>()(this);
}

// Collects the finished buildings that can take the technology, then queues it in all of them or
// in one. The clicked building need not be in the selection: it only supplies the type the
// selected ones are matched against.
void VHMResearchTechnology::ExecuteBody(VHMResearchTechnology* message)
{
    VHPlayer* const sender = message->GetSender();
    VHUnit* const producer = LiveUnit(message->mTargetID);
    if (sender == nullptr || producer == nullptr || producer->mUnitClass == nullptr)
        return;
    const VHTechTreeNode* const node = VHOrderTechnology(sender, message->mTechnology);
    if (node == nullptr)
        return;
    const int64_t producerType = TypeOf(producer);
    std::vector<VHComplexUnit*> buildings;
    for (VHComplexUnit* const unit : VHOrderOwnSelection(sender)) {
        VHComplexUnit* const acting = LiveActing(unit);
        // Buildings still under construction are passed over, so they neither receive entries nor
        // count as idle below.
        if (acting == nullptr || acting->mUnitClass == nullptr || !acting->mIsComplete)
            continue;
        // A building matches by having the same type or by sharing research with it, so differing
        // types can serve one order.
        if (acting->mUnitClass->mUnitType == producerType ||
            acting->mUnitClass->SharesResearch(static_cast<long>(producerType)))
            buildings.push_back(acting);
    }
    if (buildings.empty())
        return;
    // Technology numbers from 0 up to, but not including, gEpochCount are the epochs; the queue is
    // told so separately.
    const bool isEpoch = message->mTechnology >= 0 && message->mTechnology < gEpochCount;
    if (!IsSingleResearch(node)) {
        // With mRepeat 1 and three matching buildings this makes fifteen QueueResearch calls, five
        // per building; any other mRepeat makes three.
        const long times = message->mRepeat == 1 ? kRepeatCount : 1;
        for (VHComplexUnit* const building : buildings) {
            for (long k = 0; k < times; ++k)
                building->QueueResearch(message->mTechnology, isEpoch);
        }
        return;
    }
    // The first match is the fallback, used when no building is idle.
    VHComplexUnit* chosen = buildings.front();
    for (VHComplexUnit* const building : buildings) {
        // The sum equals kVHNoProductionItem for a building with no current item and an empty
        // queue. With no item but two entries waiting it is two higher, so that building is not
        // taken as idle. The first idle one in selection order wins.
        const int64_t load =
            building->mProductionItem + static_cast<int64_t>(building->mProductionQueue.size());
        if (load == kVHNoProductionItem) {
            chosen = building;
            break;
        }
    }
    chosen->QueueResearch(message->mTechnology, isEpoch);
}

void VHMRemoveTechnology::Execute()
{
    VHPlayer* const sender = GetSender();
    VHUnit* const producer = LiveUnit(mTargetID);
    if (sender == nullptr || producer == nullptr)
        return;
    // Matching here is by exact type; buildings that merely share research are left alone, unlike
    // when queueing.
    const int64_t producerType = TypeOf(producer);
    for (VHComplexUnit* const unit : VHOrderOwnSelection(sender)) {
        VHComplexUnit* const acting = LiveActing(unit);
        if (acting == nullptr || TypeOf(acting) != producerType)
            continue;
        // The repeat flag is tested first, so a message with both flags set removes entries and
        // does not switch manufacturing.
        if (mRepeat == 1) {
            for (long k = 0; k < kRepeatCount; ++k)
                acting->RemoveResearch(mTechnology, 0);
        } else if (mToggleJIT == 1) {
            acting->ToggleJITManufacturing();
        } else {
            acting->RemoveResearch(mTechnology, 0);
        }
        // The display is refreshed only where the sender plays; other machines run the same order
        // without touching their panels.
        if (VHIsLocalPlayer(sender))
            VHPresentation().UpdateJITManufacturing();
    }
}

void VHMImproveUnit::Execute()
{
    VHPlayer* const sender = GetSender();
    VHUnit* const unit = LiveUnit(mTargetID);
    // The unit must belong to the sender, as the purchase is made for its type and not through the
    // selection.
    if (sender == nullptr || unit == nullptr || unit->mPlayer != sender)
        return;
    const int64_t type = TypeOf(unit);
    if (type < 0)
        return;
    UWideString reason;
    // CanBuy decides and also fills in the reason for a refusal, which is used further down.
    if (sender->CanBuy(static_cast<long>(type), mTechnology, &reason)) {
        sender->QueueImprovement(static_cast<unsigned long>(type),
                                 static_cast<unsigned long>(mTechnology), false, false);
        return;
    }
    // From here on nothing simulated changes, so leaving early on other machines keeps them in
    // step with the sender's.
    if (!VHIsLocalPlayer(sender))
        return;
    VHPlayLocalSound(kVHSoundRefusal);
    if (reason.GetLength() > 0)
        VHPresentation().AddChatLogText(reason, kChatLogNews);
}

void VHMRemoveImprovement::Execute()
{
    VHPlayer* const sender = GetSender();
    VHUnit* const unit = LiveUnit(mTargetID);
    if (sender == nullptr || unit == nullptr)
        return;
    const int64_t type = TypeOf(unit);
    for (VHComplexUnit* const selected : VHOrderOwnSelection(sender)) {
        VHComplexUnit* const acting = LiveActing(selected);
        if (acting == nullptr || TypeOf(acting) != type)
            continue;
        // Counted anew for each unit, because the removal in the previous pass may have taken the
        // last entry. With three matching units and one entry queued, the first pass sees true and
        // the later ones can see false.
        const bool queued =
            sender->CountQueuedImprovements(static_cast<unsigned long>(type), mTechnology) != 0;
        sender->RemoveQueuedImprovement(static_cast<long>(type), mTechnology, queued);
    }
}

void VHMCastCalamity::Execute()
{
    sCastSlot->Get<CastFunction>()(this);
}

void VHMCastCalamity::ExecuteBody(VHMCastCalamity* message)
{
    VHPlayer* const sender = message->GetSender();
    // The named caster only has to be alive for the order to go ahead; the units that cast are
    // picked from the selection below.
    VHComplexUnit* const caster = LiveActing(VHOrderActingUnit(message->mCasterID));
    if (sender == nullptr || caster == nullptr)
        return;
    // The casters are the sender's own units, so the group is the sender's.
    VHActiveGroup* const group = new VHActiveGroup(sender);
    // A null target is allowed and leaves the tile as the aim.
    VHUnit* const target =
        message->mTargetID == -1 ? nullptr : VHOrderUnit(static_cast<uint32_t>(message->mTargetID));
    const VHTechTreeNode* const node = VHOrderTechnology(sender, message->mTechnology);
    const long calamity =
        node != nullptr && node->mData != nullptr ? static_cast<long>(node->mData->mCalamity) : 0;
    VHCalamityClassInfo info;
    // The class is asked for only when the node exists. Without one the selection stays empty and
    // the loop does not run, so the default contents of info are never acted on.
    const bool hasClass = node != nullptr && VHSimulation().GetCalamityClass(calamity, info);
    const int64_t cost = info.mCost;
    const long x = message->mTileX;
    const long y = message->mTileY;
    const bool massCast = message->mTechnology == kVHTechnologyMassCast;
    const std::vector<VHComplexUnit*> selection =
        hasClass ? VHOrderOwnSelection(sender) : std::vector<VHComplexUnit*>();
    for (VHComplexUnit* const unit : selection) {
        if (unit == nullptr || unit->mHitPoints < 1 || !NodeLists(node, unit))
            continue;
        // The mass cast skips this power test; an ordinary caster short of the cost gives way to
        // the next selected unit.
        if (!massCast && unit->mPower < cost)
            continue;
        GE3DPoint point(0.0f, 0.0f, 0.0f);
        // Zero means the cast is possible, and any other answer passes the unit over. The mass
        // cast is tested without the target, although the goal created below still receives it.
        if (VHSimulation().CanCastCalamityAt(calamity, unit, point, static_cast<unsigned long>(x),
                                             static_cast<unsigned long>(y), true,
                                             massCast ? nullptr : target) != 0)
            continue;
        VHUnitGoal* const goal =
            VHSimulation().CreateCastCalamityGoal(unit, target, x, y, message->mTechnology, true);
        if (goal != nullptr) {
            // The unit gets its goal before its action starts, and its class is told last, when
            // both are in place.
            unit->SetGoal(goal, false, 0);
            unit->StartAction(kVHActionPrepareToMove);
            TellActionChanged(unit);
            group->AddMember(unit, true);
        }
        // An ordinary calamity stops at the first unit that passed the tests, so one order does
        // not set off several casts.
        if (!massCast)
            break;
    }
    // The group is handed to the sender's list here, even with no members. The early return above
    // comes before the allocation, so no path drops the group.
    sender->mActiveGroups.push_back(group);
}

void VHMHackANewUnit::Execute()
{
    VHPlayer* const sender = GetSender();
    if (sender == nullptr || gWorld == nullptr || !IsHackAllowed())
        return;
    // A row outside the table falls back to the sender's hack class, and that value gets the same
    // range test before it is used as an index.
    int64_t row = mClassIndex;
    if (row < 0 || static_cast<uint64_t>(row) >= gUnitClassTableSize)
        row = sender->mHackUnitClass;
    if (row < 0 || static_cast<uint64_t>(row) >= gUnitClassTableSize || gUnitClassTable == nullptr)
        return;
    VHUnitClass* const unitClass = gUnitClassTable[row];
    if (unitClass == nullptr)
        return;
    unsigned long index = mPlayerIndex;
    // Categories 0 and 1 go to player 0 whatever player the message names.
    if (unitClass->mCategory <= kLastWorldCategory && unitClass->mCategory >= 0)
        index = 0;
    if (index >= gWorld->mNumPlayers || gWorld->GetPlayer(static_cast<long>(index)) == nullptr)
        return;
    VHPlayer* const owner = gWorld->GetPlayer(static_cast<long>(index));
    VHMap* const map = gWorld->GetMap();
    VHUnit* made = nullptr;
    if (unitClass->IsLandBuilding()) {
        // Integer halving gives the reach from the centre: tile size 5 gives h = 2, so a centre at
        // x 10.5 spans tiles 8 to 12. All four corners must lie on the map, and the building is
        // created from the lower corner.
        const long h = static_cast<long>(unitClass->mTileSize) / 2;
        const long x0 = static_cast<long>(mX - static_cast<float>(h));
        const long y0 = static_cast<long>(mY - static_cast<float>(h));
        const long x1 = static_cast<long>(mX + static_cast<float>(h));
        const long y1 = static_cast<long>(mY + static_cast<float>(h));
        if (map == nullptr || map->GetTileAtLocation(x0, y0) == nullptr ||
            map->GetTileAtLocation(x1, y0) == nullptr ||
            map->GetTileAtLocation(x0, y1) == nullptr || map->GetTileAtLocation(x1, y1) == nullptr)
            return;
        made = unitClass->CreateUnit(x0, y0, index, false, nullptr);
        VHComplexUnit* const acting = made != nullptr ? made->GetComplexUnit() : nullptr;
        if (acting != nullptr)
            acting->SetBuilt(1, 0, 1);
    } else {
        float z = 0.0f;
        // The signs are tested before the casts because truncation would turn -0.5 into tile 0.
        // Off the map the height stays 0 and the mesh is not sampled.
        if (map != nullptr && mX >= 0.0f && mY >= 0.0f &&
            map->GetTileAtLocation(static_cast<long>(mX), static_cast<long>(mY)) != nullptr)
            z = map->mTerrainMesh.GetMeshZ(mX, mY);
        GETransformation placement;
        placement.SetOrientationYPR(kHackYaw, 0.0f, 0.0f);
        placement.SetPosition(GE3DPoint(mX, mY, z));
        made = unitClass->CreateUnitAt(placement, index, false, nullptr);
        VHComplexUnit* const acting = made != nullptr ? made->GetComplexUnit() : nullptr;
        // The unit starts ready to act, with no reload to wait for and with the power its owner's
        // upgraded values give, or the class's own when there are none.
        if (acting != nullptr) {
            acting->mReloadTimer = 0;
            const VHUnitClassUpgrade* const values = VHGetPlayerUnitClass(owner, unitClass);
            acting->mPower = values != nullptr ? values->mPower : unitClass->mPower;
        }
    }
    // Heard only on the owner's machine, which need not be the sender's.
    if (made != nullptr && VHIsLocalPlayer(owner) && unitClass->mCreationSound != nullptr &&
        unitClass->mCreationSound->GetSampleId() >= 0 && gSoundManager != nullptr)
        gSoundManager->Play(static_cast<unsigned long>(unitClass->mCreationSound->GetSampleId()),
                            unitClass->mCreationSound->mVolume, 0.0f, 1.0f, false, nullptr);
}
