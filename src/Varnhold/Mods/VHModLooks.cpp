/*
 * Finds which look of a player's traits redraws a unit class in an epoch and carries it out on
 * that player's own class state. VHModFindPlayerLook makes the choice for the asking and the
 * applying functions alike, so they agree on the winner. Applying goes button, model, scale,
 * because the scale is worked out from the graphic the class shows by then. Traits and player
 * records come from the shared civilization store, and several entry points return at once when it
 * holds no traits.
 */
#include "VHModManager.h"

#include "VHModLooks.h"

#include "VHButtonObject.h"
#include "VHEpochNumber.h"
#include "VHModPlayerTechnologies.h"
#include "VHModReplacements.h"
#include "VHPlayer.h"
#include "VHPlayerClassModel.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"

namespace {

using Store = VHModCivilizationStore;

// A player without a stored record gets one shared empty record, so callers need no test for
// absence.
const VHModPlayerCivilization& RecordOf(const long number)
{
    static const VHModPlayerCivilization kNone;
    const auto found = Store::sPlayers.find(number);
    return found != Store::sPlayers.end() ? found->second : kNone;
}

// The class check stays first because it guards the table index. LookModel and VHModApplyLooks
// index by mLook unchecked, relying on this test having passed.
bool HasGraphic(const long unitClass)
{
    return VHModIsUnitClass(unitClass) && gUnitClassTable[unitClass]->mGraphic != nullptr;
}

// Without an age list the two bounds are inclusive and a negative one is open: with mFrom = -1 and
// VHEpochFrom(mTo) = 5, epoch number 5 applies and 6 does not. With a list the bounds are ignored.
bool AppliesIn(const VHModLook& look, const long epochNumber)
{
    if (look.mAges.empty())
        return (look.mFrom < 0 || epochNumber >= VHEpochFrom(look.mFrom)) &&
               (look.mTo < 0 || VHEpochFrom(look.mTo) >= epochNumber);
    for (const long age : look.mAges)
        if (VHEpochNumber(age) == epochNumber)
            return true;
    return false;
}

// A valid class can still lie beyond the player's own upgrade list, hence the separate size test.
// Callers must expect null.
VHUnitClassUpgrade* ClassState(VHPlayer* const player, const long unitClass)
{
    if (player == nullptr || !VHModIsUnitClass(unitClass) ||
        static_cast<size_t>(unitClass) >= player->mUpgrades.size())
        return nullptr;
    return player->mUpgrades[static_cast<size_t>(unitClass)];
}

// Needs a player and a look that VHModFindPlayerLook returned, since neither is checked here. Each
// call writes a log line.
VHGraphicObject* LookModel(VHPlayer* const player, const VHModLook& look, const long epoch)
{
    const char* const civilization = player->mCivilization.GetName().GetText();
    gModManager.Log("player %ld (%s) draws unit %ld as unit %ld in age %ld",
                    static_cast<long>(player->mPlayerNumber),
                    civilization != nullptr ? civilization : "", look.mUnit, look.mLook, epoch);
    return gUnitClassTable[look.mLook]->mGraphic;
}

} // namespace

const VHModLook* VHModFindPlayerLook(const long number, const long unitClass, const long epoch)
{
    if (Store::sTraits.empty())
        return nullptr;
    const long epochNumber = VHEpochNumber(epoch);
    // A look without a graphic or outside its epochs is passed over rather than ending the search,
    // so a later one can still win. The result points into the trait's own list.
    for (const VHModTrait* const trait : VHModPlayerTraits(number, RecordOf(number)))
        for (const VHModLook& look : trait->mLooks)
            if (look.mUnit == unitClass && HasGraphic(look.mLook) && AppliesIn(look, epochNumber))
                return &look;
    return nullptr;
}

VHGraphicObject* VHModGetPlayerLook(VHPlayer* const player, const long unitClass, const long epoch)
{
    if (player == nullptr)
        return nullptr;
    const VHModLook* const look =
        VHModFindPlayerLook(static_cast<long>(player->mPlayerNumber), unitClass, epoch);
    return look != nullptr ? LookModel(player, *look, epoch) : nullptr;
}

void VHModApplyLooks(VHPlayer* const player, const VHModPlayerCivilization& record,
                     const long epoch)
{
    if (player == nullptr)
        return;
    const long number = static_cast<long>(player->mPlayerNumber);
    for (const VHModTrait* const trait : VHModPlayerTraits(number, record))
        for (const VHModLook& visited : trait->mLooks) {
            const long unitClass = visited.mUnit;
            VHUnitClassUpgrade* const state = ClassState(player, unitClass);
            if (state == nullptr)
                continue;
            // The visited look only names the class; the winner is searched afresh from the stored
            // record. Two looks of one class for different ages therefore both lead to the same
            // winner, and the second visit finds its graphic already in place.
            const VHModLook* const look = VHModFindPlayerLook(number, unitClass, epoch);
            if (look == nullptr)
                continue;
            // Done before the graphic test, so the button is brought up to date even when the
            // model already matches.
            VHModSetLookButton(player, unitClass, look->mLook);
            if (state->mGraphic == gUnitClassTable[look->mLook]->mGraphic)
                continue;
            VHChangeClassModel(*player, static_cast<unsigned long>(unitClass),
                               LookModel(player, *look, epoch));
            // Has to follow the model change: it reads the graphic from the class state.
            VHModSetLookScale(player, unitClass);
        }
}

void VHModApplyEpochLooks(VHPlayer* const player, const long epoch)
{
    if (player == nullptr || Store::sTraits.empty())
        return;
    VHModApplyLooks(player, RecordOf(static_cast<long>(player->mPlayerNumber)), epoch);
}

void VHModSetLookButton(VHPlayer* const player, const long unitClass, const long lookClass)
{
    if (!VHModIsUnitClass(unitClass) || !VHModIsUnitClass(lookClass))
        return;
    VHTechTreeNode* const node =
        VHModFindTechnology(player, static_cast<long>(gUnitClassTable[unitClass]->mTechnology));
    VHButtonObject* const lookButton = gUnitClassTable[lookClass]->mButton;
    if (node == nullptr || node->mData == nullptr || node->mButton == nullptr ||
        lookButton == nullptr || VHModIsMadeButton(lookButton, node->mButton))
        return;
    VHButtonObject* const made = VHModReplacingButton(lookButton, node->mButton);
    // The producers are switched while the node still holds the old button, which is what the swap
    // looks for. Assigning node->mButton first would lose it. Negative producer entries are
    // skipped.
    for (const long listed : node->mData->mProducers)
        if (listed >= 0)
            player->SwapClassButtonMedia(static_cast<unsigned long>(listed), node->mButton, made);
    node->mButton = made;
    player->SetClassButton(static_cast<unsigned long>(unitClass), made);
}

void VHModSetLookScale(VHPlayer* const player, const long unitClass)
{
    VHUnitClassUpgrade* const state = ClassState(player, unitClass);
    if (Store::sTraits.empty() || state == nullptr)
        return;
    long scaleClass =
        VHModLookClassOf(static_cast<long>(player->mPlayerNumber), unitClass, state->mGraphic);
    // The class's own graphic again after a look: its own scale.
    if (scaleClass < 0 && state->mGraphic == gUnitClassTable[unitClass]->mGraphic &&
        state->mScale != gUnitClassTable[unitClass]->mScale)
        scaleClass = unitClass;
    // Still -1 when the graphic is neither a look's nor the class's own, or when the class already
    // has its own scale; the scale then stays as it is.
    if (scaleClass >= 0)
        state->mScale = gUnitClassTable[scaleClass]->mScale;
}

long VHModLookClassOf(const long number, const long unitClass, const VHGraphicObject* const graphic)
{
    // Without this, a look class that has no graphic would match a null one. Epochs are not tested
    // below, so a look still shown after its ages have passed is recognised too.
    if (graphic == nullptr)
        return -1;
    for (const VHModTrait* const trait : VHModPlayerTraits(number, RecordOf(number)))
        for (const VHModLook& look : trait->mLooks)
            if (look.mUnit == unitClass && VHModIsUnitClass(look.mLook) &&
                gUnitClassTable[look.mLook]->mGraphic == graphic)
                return look.mLook;
    return -1;
}

void VHModApplyLookButton(VHPlayer* const player, const long technology)
{
    if (Store::sTraits.empty() || player == nullptr || player->GetTechTree() == nullptr)
        return;
    const VHTechTreeNode* const node = VHModFindTechnology(player, technology);
    if (node == nullptr || node->mData == nullptr || !node->mData->mMakesUnit)
        return;
    const long unitClass = static_cast<long>(node->mData->mUnitClass);
    if (!VHModIsUnitClass(unitClass))
        return;
    // The epoch asked for is the technology's own place in the tree, not the one the player has
    // reached.
    const VHModLook* const look =
        VHModFindPlayerLook(static_cast<long>(player->mPlayerNumber), unitClass,
                            player->GetTechTree()->GetEpochOf(technology));
    if (look != nullptr)
        VHModSetLookButton(player, unitClass, look->mLook);
}
