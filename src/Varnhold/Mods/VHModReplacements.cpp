#include "VHModManager.h"

#include "VHModReplacements.h"

#include <map>
#include <utility>

#include "VHButtonObject.h"
#include "VHModCivilizations.h"
#include "VHModPlayerTechnologies.h"
#include "VHPlayer.h"
#include "VHScenarioHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"

namespace {

using ButtonPair = std::pair<const VHButtonObject*, const VHButtonObject*>;

// Looked up by pair only, never walked: the map's pointer order cannot reach the game.
std::map<ButtonPair, std::unique_ptr<VHButtonObject>> sButtons;

// The player's node of the technology that makes the class, when its data makes that class.
VHTechTreeNode* MakingNode(VHPlayer* const player, const long unitClass)
{
    if (!VHModIsUnitClass(unitClass))
        return nullptr;
    VHTechTreeNode* const node =
        VHModFindTechnology(player, static_cast<long>(gUnitClassTable[unitClass]->mTechnology));
    if (node == nullptr || node->mData == nullptr || !node->mData->mMakesUnit ||
        node->mData->mUnitClass != unitClass)
        return nullptr;
    return node;
}

} // namespace

VHModTechnologyCopy VHModCopyTechnologyData(const RTSTechTreeNodeData& base,
                                            const RTSTechTreeNodeData& source)
{
    VHModTechnologyCopy copy = std::make_shared<RTSTechTreeNodeData>(base);
    copy->mClassCosts = source.mClassCosts;
    return copy;
}

VHModTechnologyCopy VHModReplaceTechnology(VHPlayer* const player, const long from, const long to)
{
    VHTechTreeNode* const fromNode = MakingNode(player, from);
    if (fromNode == nullptr)
        return nullptr;
    VHTechTreeNode* toNode = MakingNode(player, to);
    if (toNode == fromNode)
        toNode = nullptr;
    const RTSTechTreeNodeData& base = *fromNode->mData;
    VHModTechnologyCopy copy =
        VHModCopyTechnologyData(base, toNode != nullptr ? *toNode->mData : base);
    copy->mUnitClass = to;
    if (toNode != nullptr) {
        const RTSTechTreeNodeData& own = *toNode->mData;
        for (long slot = 0; slot < kVHResourceSlots; ++slot)
            copy->mCosts[slot] = own.mCosts[slot];
        copy->mCostResource = own.mCostResource;
        copy->mBuildTime = own.mBuildTime;
        copy->mNameID = own.mNameID;
    }
    // The node keeps its id, place, prerequisites, events and button position.
    fromNode->mData = copy.get();
    if (toNode != nullptr) {
        if (fromNode->mButton != nullptr && toNode->mButton != nullptr) {
            VHButtonObject* const made = VHModReplacingButton(toNode->mButton, fromNode->mButton);
            for (const long listed : copy->mProducers)
                if (listed >= 0)
                    player->SwapClassButtonMedia(static_cast<unsigned long>(listed),
                                                 fromNode->mButton, made);
            fromNode->mButton = made;
        }
        if (toNode->mScenEditorObsoleted == 0)
            toNode->SetScenEditorObsoleted(true, false);
    }
    return copy;
}

VHButtonObject* VHModReplacingButton(VHButtonObject* const look, VHButtonObject* const base)
{
    if (look == nullptr || base == nullptr)
        return nullptr;
    std::unique_ptr<VHButtonObject>& made = sButtons[ButtonPair(look, base)];
    if (made == nullptr) {
        made = std::make_unique<VHButtonObject>();
        made->mFileName = look->mFileName;
        made->mRow = look->mRow;
        made->mColumn = look->mColumn;
        made->mID = look->mID;
        made->mUOffset = look->mUOffset;
        made->mVOffset = look->mVOffset;
        made->mPosition = base->mPosition;
        made->mHotKey = base->mHotKey;
    }
    return made.get();
}

bool VHModIsMadeButton(const VHButtonObject* const look, const VHButtonObject* const shown)
{
    for (const auto& [pair, made] : sButtons)
        if (pair.first == look && made.get() == shown)
            return true;
    return false;
}

void VHModRemakeTechnologies(VHPlayer* const player, VHModPlayerCivilization& record)
{
    for (VHModReplacedUnit& replaced : record.mReplaced) {
        replaced.mRenamed.clear();
        replaced.mTechnology = VHModReplaceTechnology(player, replaced.mFrom, replaced.mTo);
    }
}

void VHModApplyEventAttributeToo(VHPlayer* const player, const unsigned long effect)
{
    VHScenarioEffect row;
    if (player == nullptr || !VHScenario().GetEffect(effect, row) || row.mAttribute == 23 ||
        row.mAttribute == 38 || row.mAttribute == 39)
        return;
    const auto found =
        VHModCivilizationStore::sPlayers.find(static_cast<long>(player->mPlayerNumber));
    if (found == VHModCivilizationStore::sPlayers.end())
        return;
    const VHUnitSet* const set =
        row.mUnitClass == -1 && row.mUnitSet >= 0
            ? gUnitSetManager.GetSet(static_cast<unsigned long>(row.mUnitSet))
            : nullptr;
    if (row.mUnitClass == -1 && set == nullptr)
        return;
    // A copy: the effect may change nothing of the records, but it runs the mods' handlers.
    const std::vector<VHModReplacedUnit> replaced = found->second.mReplaced;
    for (const VHModReplacedUnit& entry : replaced) {
        if (entry.mFrom < 0 || entry.mTo < 0)
            continue;
        const bool reaches = set == nullptr
                                 ? entry.mFrom == row.mUnitClass
                                 : set->Contains(static_cast<unsigned long>(entry.mFrom)) &&
                                       !set->Contains(static_cast<unsigned long>(entry.mTo));
        if (reaches)
            VHScenario().ApplyAttributeToClass(effect, player, entry.mTo);
    }
}
