/*
 * Reads and changes a player's tech tree nodes and units by id. Showing or hiding a technology and
 * converting units for a script first pass MayChange, then look up the player and the node or
 * classes, and leave a reason in `refusal` when they return false. The convert-units effect skips
 * that check and steers its classes through the player's replacements in
 * VHModCivilizationStore::sPlayers. The same replacements keep the technology of a replacing unit
 * hidden when other technologies are shown.
 */
#include "VHModManager.h"

#include "VHModPlayerTechnologies.h"

#include <vector>

#include "VHModCivilizations.h"
#include "VHModEvents.h"
#include "VHPlayer.h"
#include "VHScenarioHost.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUUConversion.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"

namespace {

constexpr long kNoTechnology = 100000;

bool MayChange(std::string& refusal)
{
    if (VHModIsOutsideSimulation()) {
        refusal = "a player's technologies or units changed from a handler that is not the "
                  "simulation's (a presentation handler, or the handler of tech_cost, can_afford "
                  "or can_convert, which the interface asks too): the players' games would differ";
        return false;
    }
    if (VHModIsInScenarioEditor()) {
        refusal = "a player's technologies or units changed in the scenario editor: they are the "
                  "scenario's";
        return false;
    }
    return true;
}

// The technology that makes the class, or -1.
long ClassTechnology(const long unitClass)
{
    VHUnitClass* const found = VHModIsUnitClass(unitClass) ? gUnitClassTable[unitClass] : nullptr;
    return found != nullptr ? static_cast<long>(found->mTechnology) : -1;
}

// A valid class number alone is not enough: the player's own list must reach that far and hold an
// entry there.
bool HasUpgradeEntry(VHPlayer* const player, const long unitClass)
{
    return VHModIsUnitClass(unitClass) &&
           static_cast<size_t>(unitClass) < player->mUpgrades.size() &&
           player->mUpgrades[static_cast<size_t>(unitClass)] != nullptr;
}

// A node of the player's tree by id, an epoch's id giving that epoch's own node.
VHTechTreeNode* ListedNode(VHTechTree& tree, const long id)
{
    if (id >= 0 && id < gEpochCount) {
        VHTechTreeEpoch* const epoch = tree.GetEpoch(id);
        return epoch != nullptr ? epoch : nullptr;
    }
    VHTechTreeNode* const node = tree.Get(id);
    // A node whose own id differs from the one asked for counts as not found.
    return node != nullptr && node->GetID() == id ? node : nullptr;
}

} // namespace

VHTechTreeNode* VHModFindTechnology(VHPlayer* const player, const long technology)
{
    if (player == nullptr || player->GetTechTree() == nullptr)
        return nullptr;
    // Ids 0 to gEpochCount - 1 belong to epochs, so a caller cannot reach an epoch's own node
    // here, while ListedNode does accept them.
    if (technology >= 0 && technology < gEpochCount)
        return nullptr;
    VHTechTreeNode* const node = player->GetTechTree()->Get(technology);
    return node != nullptr && node->GetID() == technology ? node : nullptr;
}

bool VHModGetTechnologyState(const long number, const long technology, bool& researched,
                             bool& shown)
{
    VHTechTreeNode* const node = VHModFindTechnology(VHModFindPlayer(number), technology);
    if (node == nullptr)
        return false;
    // Both outputs are written only when the node is found; `shown` goes by the node's own mark
    // alone.
    researched = node->mResearched != 0;
    shown = node->mScenEditorObsoleted == 0;
    return true;
}

bool VHModIsReplacingUnitTechnology(const long number, const long technology)
{
    const auto found = VHModCivilizationStore::sPlayers.find(number);
    if (found == VHModCivilizationStore::sPlayers.end())
        return false;
    // For example, class 7 stands in for class 3, technology 40 makes 7 and technology 20 makes 3:
    // 40 gives true and 20 gives false. If 20 made both classes it would still give false, since
    // hiding it would take away the replaced class's technology too.
    for (const VHModReplacedUnit& replaced : found->second.mReplaced) {
        const long own = ClassTechnology(replaced.mTo);
        if (own == technology && ClassTechnology(replaced.mFrom) != technology)
            return true;
    }
    return false;
}

bool VHModShowTechnology(const long number, const long technology, const bool show,
                         std::string& refusal)
{
    if (!MayChange(refusal))
        return false;
    VHPlayer* const player = VHModFindPlayer(number);
    VHTechTreeNode* const node = VHModFindTechnology(player, technology);
    if (node == nullptr) {
        refusal = player != nullptr ? "the player has no technology of that id"
                                    : "the game has no such player";
        return false;
    }
    if (show && VHModIsReplacingUnitTechnology(number, technology)) {
        refusal = "the technology of a unit the player has in place of another, which that one's "
                  "technology makes";
        return false;
    }
    VHTechTree& tree = *player->GetTechTree();
    std::vector<long> ids;
    tree.GetNodeIDs(ids);
    // The nodes whose mark may change: those hidden now when showing, shown now when hiding.
    std::vector<VHTechTreeNode*> listed;
    // Gathered before any mark changes; afterwards nothing would tell the nodes this call changed
    // from those that were already so.
    for (const long id : ids)
        if (VHTechTreeNode* const other = ListedNode(tree, id))
            if ((other->mScenEditorObsoleted != 0) == show)
                listed.push_back(other);
    // This also marks linked nodes, which is why each listed node is looked at again below.
    node->SetScenEditorObsoleted(!show, true);
    for (VHTechTreeNode* const other : listed) {
        // The mark is as it was before: still hidden when showing, or still shown when hiding.
        if ((other->mScenEditorObsoleted != 0) == show)
            continue;
        if (!show) {
            // A technology hidden just now may still be queued for its unit class, so the queue
            // gets kNoTechnology in its place.
            if (other->mData != nullptr && other->mData->mMakesUnit)
                if (VHUnitClass* const unitClass =
                        VHModIsUnitClass(static_cast<long>(other->mData->mUnitClass))
                            ? gUnitClassTable[other->mData->mUnitClass]
                            : nullptr)
                    VHReplaceQueuedTechnology(player, unitClass, kNoTechnology);
            continue;
        }
        // Showing a linked technology can bring back that of a replacing unit; it is hidden again,
        // with false so that the mark stays on this node.
        if (VHModIsReplacingUnitTechnology(number, other->GetID())) {
            other->SetScenEditorObsoleted(true, false);
            continue;
        }
        // Prerequisites the player has researched already are set again, so that a node shown late
        // counts them.
        if (other->mData != nullptr)
            for (const long prerequisite : other->mData->mPrerequisites) {
                const VHTechTreeNode* const before = tree.Get(prerequisite);
                if (before != nullptr && before->mResearched != 0)
                    tree.SetPrerequisite(other->GetID(), prerequisite);
            }
        // The flag is set with the request, so hiding and showing the node again does not ask for
        // the same media twice.
        if (other->NeedsUnitMedia() && other->mUnitMediaLoaded == 0 && other->mData != nullptr) {
            player->SetUnitClassMedia(static_cast<long>(other->mData->mUnitClass), 127);
            other->mUnitMediaLoaded = 1;
        }
    }
    tree.UpdateInterface(false);
    return true;
}

bool VHModConvertUnits(const long number, const long from, const long to, std::string& refusal)
{
    if (!MayChange(refusal))
        return false;
    VHPlayer* const player = VHModFindPlayer(number);
    if (player == nullptr) {
        refusal = "the game has no such player";
        return false;
    }
    if (!HasUpgradeEntry(player, from) || !HasUpgradeEntry(player, to)) {
        refusal = "no unit class of that number";
        return false;
    }
    // Tested after the class checks, so a bad number is refused even when both are the same; equal
    // classes succeed with nothing to do.
    if (from == to)
        return true;
    // The result is not passed on: true says that the conversion was requested, not that the
    // player had units to convert.
    VHScenario().ConvertUnits(number, from, to, ClassTechnology(to));
    return true;
}

unsigned long VHModConvertEventUnits(VHPlayer* const player, const long from, const long to)
{
    if (player == nullptr)
        return keseNotFound;
    const long number = static_cast<long>(player->mPlayerNumber);
    const VHModReplacedUnit* intoTo = nullptr;
    const VHModReplacedUnit* ofFrom = nullptr;
    const auto found = VHModCivilizationStore::sPlayers.find(number);
    if (found != VHModCivilizationStore::sPlayers.end())
        for (const VHModReplacedUnit& replaced : found->second.mReplaced) {
            // The first matching replacement counts for each of the two classes.
            if (replaced.mFrom == to && intoTo == nullptr)
                intoTo = &replaced;
            if (replaced.mFrom == from && ofFrom == nullptr)
                ofFrom = &replaced;
        }
    // For example, with 5 replaced by 9 and 3 replaced by 7, an effect from 3 to 5 has target 9:
    // the first run turns 3 into 9 and the second turns 7 into 9.
    const long target = intoTo != nullptr ? intoTo->mTo : to;
    const ESResult first = VHScenario().ConvertUnits(number, from, target, ClassTechnology(target));
    // mFrom equals `to` here, so the replacing class is queued under the technology of the class
    // the effect names.
    if (intoTo != nullptr && VHModIsUnitClass(intoTo->mTo))
        VHReplaceQueuedTechnology(player, gUnitClassTable[intoTo->mTo],
                                  ClassTechnology(intoTo->mFrom));
    // Without a replacement for `from` there is no second run, nor when that replacement is the
    // target itself, which would convert a class into itself.
    if (ofFrom == nullptr || ofFrom->mTo == target)
        return first;
    // The player's units of the class it builds in place of `from` convert as well.
    const ESResult second =
        VHScenario().ConvertUnits(number, ofFrom->mTo, target, ClassTechnology(target));
    // When neither run succeeds, the caller gets the first run's result.
    return second == keseOK ? keseOK : first;
}
