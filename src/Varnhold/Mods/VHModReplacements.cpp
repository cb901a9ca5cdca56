/*
 * Carries out a unit replacement in one player's tech tree by giving nodes altered copies of their
 * data, so the data they had before stays unchanged. The technology that made the old class gets a
 * copy that makes the new one, then the upgrades into the old class get copies with a new name.
 * Nodes hold raw pointers to these copies, so whoever receives a copy must keep it for as long as
 * the node uses it. Made buttons sit in one map for all players, and attribute effects on a
 * replaced class are repeated for its replacement.
 */
#include "VHModManager.h"

#include "VHModReplacements.h"

#include <map>
#include <utility>

#include "UResourceFile.h"
#include "VHButtonObject.h"
#include "VHModCivilizations.h"
#include "VHModJoin.h"
#include "VHModPlayerTechnologies.h"
#include "VHModStrings.h"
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
    // Checked first, because the class is used as an index into gUnitClassTable next.
    if (!VHModIsUnitClass(unitClass))
        return nullptr;
    VHTechTreeNode* const node =
        VHModFindTechnology(player, static_cast<long>(gUnitClassTable[unitClass]->mTechnology));
    // The data's own class is compared too, since a replaced node keeps its id but makes another
    // class: once 10 has become 20, a lookup for 10 reaches the same node and gives null.
    if (node == nullptr || node->mData == nullptr || !node->mData->mMakesUnit ||
        node->mData->mUnitClass != unitClass)
        return nullptr;
    return node;
}

// The effect type that converts units, and the events no technology is renamed by.
constexpr long kConvertUnitsEffect = 19;
constexpr int64_t kNoUpgradeEvents[] = {2001, 2002};

// Whether the technology's researched event converts units into `from` and into no other class.
bool IsUpgradeInto(const RTSTechTreeNodeData& data, const long from)
{
    const int64_t event = data.mResearchedEvent;
    if (event < 0 || event == kNoUpgradeEvents[0] || event == kNoUpgradeEvents[1] ||
        !VHScenario().HasEvent(static_cast<long>(event)))
        return false;
    std::vector<VHScenarioEffect> effects;
    VHScenario().GetEventEffects(static_cast<long>(event), effects);
    bool converts = false;
    for (const VHScenarioEffect& effect : effects) {
        if (effect.mType != kConvertUnitsEffect)
            continue;
        // One conversion into another class rules the technology out: with effects into 5 and then
        // 7, a search for 5 ends here. An event without conversions gives false through
        // `converts`.
        if (effect.mNewUnitClass != from)
            return false;
        converts = true;
    }
    return converts;
}

// The text id an upgrade into `to` is named by: the text of its upgrade key when there is one,
// else the upgrade text, declared under that key as an interface text (the name is what the
// player reads; the simulation never reads it). -1 when to has no name or no id is left.
long UpgradeNameID(const long to)
{
    const long nameID = static_cast<long>(gUnitClassTable[to]->mNameStringID);
    if (nameID <= 0)
        return -1;
    const std::string key = VHModUpgradeKey(nameID, to);
    const long known = VHModFindString(key);
    // A string already under the key is reused, so a second call for the same class declares
    // nothing new.
    return known >= 0 ? known : VHModSetInterfaceText(key, VHModUpgradeText(nameID));
}

} // namespace

std::string VHModUpgradeKey(const long nameStringID, const long type)
{
    std::string key = nameStringID > 0 ? VHModGetStringKey(nameStringID) : std::string();
    // With no name id, or a name that has no key, the class number stands in: type 412 gives
    // "unit_412_upgrade".
    if (key.empty())
        key = "unit_" + std::to_string(type);
    return key + "_upgrade";
}

std::string VHModUpgradeText(const long nameStringID)
{
    std::string name;
    if (nameStringID > 0) {
        UWideString text;
        if (gResource != nullptr)
            gResource->GetString(nameStringID, text);
        else
            UResourceFile().GetString(nameStringID, text);
        name = VHModScriptText(text.GetText() != nullptr ? text.GetText() : "");
    }
    const std::string format = VHModScriptText(VHModGameString("mod_upgrade_to").c_str());
    // A text equal to its own key counts as no text, and the built-in format takes its place.
    return VHModFilledText(format == "mod_upgrade_to" ? std::string("Upgrade to %s") : format,
                           name);
}

std::vector<VHModTechnologyCopy> VHModRenameUpgrades(VHPlayer* const player, const long from,
                                                     const long to)
{
    std::vector<VHModTechnologyCopy> renamed;
    VHTechTree* const tree = player != nullptr ? player->GetTechTree() : nullptr;
    if (tree == nullptr || !VHModIsUnitClass(from) || !VHModIsUnitClass(to))
        return renamed;
    std::vector<long> ids;
    tree->GetNodeIDs(ids);
    // -2 means the name was not looked up yet, -1 that there is none. The lookup waits for the
    // first matching upgrade, so no text is declared when the player has nothing to rename.
    long nameID = -2;
    for (const long id : ids) {
        VHTechTreeNode* const node = VHModFindTechnology(player, id);
        if (node == nullptr || node->mData == nullptr || !IsUpgradeInto(*node->mData, from))
            continue;
        if (nameID == -2)
            nameID = UpgradeNameID(to);
        // The name depends on `to` alone, so a failure holds for the remaining nodes as well and
        // the list stays empty.
        if (nameID < 0)
            break;
        VHModTechnologyCopy copy = VHModCopyTechnologyData(*node->mData, *node->mData);
        copy->mNameID = nameID;
        // Moving the shared pointer into the list leaves the data where it is, so the node's raw
        // pointer stays valid while the list's entry lives.
        node->mData = copy.get();
        renamed.push_back(std::move(copy));
    }
    return renamed;
}

VHModTechnologyCopy VHModCopyTechnologyData(const RTSTechTreeNodeData& base,
                                            const RTSTechTreeNodeData& source)
{
    // The whole of the base is copied and then only the per-producer costs are overwritten.
    // Passing the same data twice gives a plain copy, as the renaming does.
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
    // Both lookups give one node only when `from` equals `to`. Without this the node would be made
    // obsolete by its own replacement.
    if (toNode == fromNode)
        toNode = nullptr;
    const RTSTechTreeNodeData& base = *fromNode->mData;
    VHModTechnologyCopy copy =
        VHModCopyTechnologyData(base, toNode != nullptr ? *toNode->mData : base);
    copy->mUnitClass = to;
    // When no technology of the player makes `to`, the copy keeps the costs, build time and name
    // of the old technology, and only the class it makes changes.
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
        // A new button needs both the art and the place, so the node keeps its old button if
        // either is missing.
        if (fromNode->mButton != nullptr && toNode->mButton != nullptr) {
            VHButtonObject* const made = VHModReplacingButton(toNode->mButton, fromNode->mButton);
            // The producers' button media are swapped while fromNode still holds the old button,
            // which the call needs as the one to replace. Negative entries are empty slots and are
            // skipped.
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
    // The first lookup of a pair adds an empty entry, which is filled here. Entries are never
    // erased, so the returned pointer stays valid and the map keeps ownership.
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
    // The order of the walk has no effect on the result, which is only whether a matching entry
    // exists.
    for (const auto& [pair, made] : sButtons)
        if (pair.first == look && made.get() == shown)
            return true;
    return false;
}

void VHModRemakeTechnologies(VHPlayer* const player, VHModPlayerCivilization& record)
{
    for (VHModReplacedUnit& replaced : record.mReplaced) {
        // The record takes ownership of the new copies here. Assigning releases the ones it held,
        // so the tree must be fresh and no node may still point at them.
        replaced.mTechnology = VHModReplaceTechnology(player, replaced.mFrom, replaced.mTo);
        replaced.mRenamed = VHModRenameUpgrades(player, replaced.mFrom, replaced.mTo);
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
    // A set is looked up only when the row names no single class. From here on a null set means
    // that the row is about mUnitClass.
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
        // For a set, the replacing class must be outside it, or it would get the effect twice.
        // With 10 replaced by 20, a set holding only 10 passes the effect on to 20, while a set
        // holding both does not.
        const bool reaches = set == nullptr
                                 ? entry.mFrom == row.mUnitClass
                                 : set->Contains(static_cast<unsigned long>(entry.mFrom)) &&
                                       !set->Contains(static_cast<unsigned long>(entry.mTo));
        if (reaches)
            VHScenario().ApplyAttributeToClass(effect, player, entry.mTo);
    }
}
