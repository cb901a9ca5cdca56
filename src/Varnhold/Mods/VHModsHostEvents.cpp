// The mod seam's events: every test of a call site reads the event's handler list, and every
// announcement and question goes to the event's handlers.
#include "VHModManager.h"
#include "VHModCivilizationCategories.h"
#include "VHModCivilizationTags.h"
#include "VHModCivilizations.h"
#include "VHModEvents.h"
#include "VHModPremadeCivilizations.h"

#include "VHModsHost.h"

#include <cstdlib>

#include "VHComplexUnit.h"
#include "VHPlayer.h"

// Takes the event number from the caller, while the six tests that follow each have theirs fixed.
// A true answer says only that a handler is registered; none is run.
bool VHModsHost::HandlesEvent(const long event)
{
    return VHModHasHandlers(event);
}

bool VHModsHost::HandlesTechCost()
{
    return VHModHasHandlers(kVHModEventTechCost);
}

bool VHModsHost::HandlesResearchCompleted()
{
    return VHModHasHandlers(kVHModEventResearchCompleted);
}

bool VHModsHost::HandlesEpochAdvanced()
{
    return VHModHasHandlers(kVHModEventEpochAdvanced);
}

bool VHModsHost::HandlesCanConvert()
{
    return VHModHasHandlers(kVHModEventCanConvert);
}

bool VHModsHost::HandlesConversionChance()
{
    return VHModHasHandlers(kVHModEventConversionChance);
}

bool VHModsHost::HandlesUnitConverted()
{
    return VHModHasHandlers(kVHModEventUnitConverted);
}

void VHModsHost::AnnounceUnitDamaged(VHUnit* const unit, VHUnit* const attacker, const long damage)
{
    VHModAnnounceUnitDamaged(unit, attacker, damage);
}

void VHModsHost::AnnounceUnitKilled(VHComplexUnit* const unit, VHComplexUnit* const lastAttacker)
{
    VHModAnnounceUnitKilled(unit, lastAttacker);
}

// Has to be called while the unit still holds its old action, since that action is read from the
// unit here and not passed in. A null unit ends the call before the read, and nothing is
// announced.
void VHModsHost::AnnounceUnitActionChanging(VHComplexUnit* const unit, const long action)
{
    if (unit == nullptr)
        return;
    // Handlers get no negative number as the old action: a unit at -1 that is about to take action
    // 5 is announced as going from 0 to 5. The new action is passed on unchanged.
    const int64_t current = unit->GetActionID();
    VHModAnnounceUnitActionChanging(unit, current < 0 ? 0 : current, action);
}

// No previous action is passed on here; only AnnounceUnitActionChanging reads and reports one.
void VHModsHost::AnnounceUnitActionChanged(VHComplexUnit* const unit, const long action)
{
    VHModAnnounceUnitActionChanged(unit, action);
}

// The incoming cost is the starting value handed to the handlers, and their answer takes its
// place. No range is applied to it here, so a caller gets zero or a negative number just as it was
// answered.
long VHModsHost::AskTechCost(VHTechTreeNode* const node, const long resource, const long producer,
                             const long cost)
{
    return static_cast<long>(VHModAskTechCost(node, resource, producer, cost));
}

void VHModsHost::AnnounceResearchCompleted(VHPlayer* const player, const long id)
{
    VHModAnnounceResearchCompleted(player, id);
}

void VHModsHost::AnnounceEpochAdvanced(VHPlayer* const player, const long epoch)
{
    VHModAnnounceEpochAdvanced(player, epoch);
}

void VHModsHost::AnnounceShotFired(VHComplexUnit* const shooter, VHUnit* const target)
{
    VHModAnnounceShotFired(shooter, target);
}

// Works like AskTechCost: the damage goes in as the starting value, and what comes back is cast to
// long without a lower or upper limit.
long VHModsHost::AskDamageDealt(VHComplexUnit* const attacker, VHUnit* const target,
                                const long damage)
{
    return static_cast<long>(VHModAskDamageDealt(attacker, target, damage));
}

void VHModsHost::AnnounceResearchQueued(VHComplexUnit* const unit, const long id)
{
    VHModAnnounceResearchQueued(unit, id);
}

void VHModsHost::AnnounceResearchCancelled(VHComplexUnit* const unit, const long id)
{
    VHModAnnounceResearchCancelled(unit, id);
}

bool VHModsHost::AskCanConvert(VHComplexUnit* const priest, VHComplexUnit* const target,
                               bool* const protectedFlag, const bool result)
{
    // Stands in for the flag when the caller passes null, so the null pointer is not dereferenced.
    // The question is then asked with the flag false, and the local ends with the call.
    bool unused = false;
    return VHModAskCanConvert(priest, target, protectedFlag != nullptr ? *protectedFlag : unused,
                              result);
}

double VHModsHost::AskConversionChance(VHComplexUnit* const priest, VHComplexUnit* const target,
                                       const double chance)
{
    return VHModAskConversionChance(priest, target, chance);
}

void VHModsHost::AnnounceUnitConverted(VHComplexUnit* const oldUnit, VHComplexUnit* const newUnit)
{
    VHModAnnounceUnitConverted(oldUnit, newUnit);
}

// The arguments change places on the way: factor goes before count, and a fixed 0 fills the third
// place. The kind shrinks to a yes or no, true for 1 alone. With count 3, factor 0.5 and kind 1
// the question gets 0, 0.5, 3, true; kind 0 or 2 would give false in the same place.
bool VHModsHost::AskCanAfford(VHPlayer* const player, VHTechTreeNode* const node, const long count,
                              const float factor, const long kind, const bool answer)
{
    return VHModAskCanAfford(player, node, 0, factor, count, kind == 1, answer);
}

bool VHModsHost::AskPayment(VHPlayer* const player, VHTechTreeNode* const node,
                            const long unitClass, const float factor)
{
    return VHModAskPayment(player, node, unitClass, factor);
}

void VHModsHost::AnnounceUnitPlaced(VHUnit* const unit)
{
    VHModAnnounceUnitPlaced(unit);
}

void VHModsHost::AnnounceUnitCompleted(VHComplexUnit* const unit)
{
    VHModAnnounceUnitCompleted(unit);
}

void VHModsHost::AnnounceUnitRemoved(VHUnit* const unit)
{
    VHModAnnounceUnitRemoved(unit);
}

void VHModsHost::AnnounceProjectileHit(VHComplexUnit* const projectile)
{
    VHModAnnounceProjectileHit(projectile);
}

void VHModsHost::AnnounceCargoLoaded(VHComplexUnit* const carrier, VHComplexUnit* const unit)
{
    VHModAnnounceCargoLoaded(carrier, unit);
}

void VHModsHost::AnnounceCargoUnloaded(VHComplexUnit* const carrier, VHComplexUnit* const unit)
{
    VHModAnnounceCargoUnloaded(carrier, unit);
}

void VHModsHost::AnnounceCivilizationApplied(VHPlayer* const player)
{
    VHModAnnounceCivilizationApplied(player);
}

void VHModsHost::AnnounceTriggerFired(const long trigger)
{
    VHModAnnounceTriggerFired(trigger);
}

// The list is both input and output: it arrives with the names gathered so far and is handed on to
// be extended. The environment variable is looked up once, on the first call, so setting it later
// in the run has no effect. Only its presence counts, so a value of "0" also switches the test on.
void VHModsHost::AddComputerCivilizations(const long epoch, std::vector<std::string>& names)
{
    // A program test has the computer players choose among the mods' civilizations alone, so that
    // their choice falls on a script's.
    static const bool sModsOnly = std::getenv("VH_TEST_MOD_COMPUTER_CIVILIZATIONS") != nullptr;
    // The clearing has to come before the mods add their names; after it, their names would be
    // lost too.
    if (sModsOnly)
        names.clear();
    VHModAddComputerCivilizations(epoch, names);
}

// Does what AnnounceCivilizationApplied does, but first records the tags of the premade file the
// computer player took. If the player or the file is null, neither step happens and no
// announcement goes out.
void VHModsHost::ComputerCivilizationApplied(VHPlayer* const player, const char* const file)
{
    if (player == nullptr || file == nullptr)
        return;
    // The tags are stored before the announcement, so handlers run with the player's file tags
    // already in place. They are stored even if the lookup gave an empty list. When no mod uses
    // tags, the lookup is skipped and the announcement still follows.
    if (VHModUsesCivilizationTags()) {
        std::vector<std::string> tags;
        VHModGetPremadeTags(file, tags);
        VHModSetPlayerFileTags(static_cast<long>(player->mPlayerNumber), tags);
    }
    VHModAnnounceCivilizationApplied(player);
}

bool VHModsHost::AddsCivilizationCategories()
{
    return VHModAddsCivilizationCategories();
}

void VHModsHost::MakeCivilizationCategories(const long lastDatabaseID, const long lastIndex)
{
    VHModMakeCivilizationCategories(lastDatabaseID, lastIndex);
}

bool VHModsHost::ApplyCivilizationLevel(const unsigned long category,
                                        VHUnitClassUpgrade* const upgrade,
                                        const unsigned long level, const long unitClass,
                                        const float value, VHPlayer* const player)
{
    return VHModApplyCivilizationLevel(category, upgrade, level, unitClass, value, player);
}

long VHModsHost::GetCivilizationLevelNameID(const unsigned long category, const unsigned long level)
{
    return VHModGetCivilizationLevelNameID(category, level);
}

void VHModsHost::MakeDeclaredCivilizations(std::vector<VHDTRecords::VHCivilizationEntry>& entries)
{
    VHModMakeDeclaredCivilizations(entries);
}

// The builder's tags change only on success. After a null file or a failed load they stay as they
// were, and the caller gets false.
bool VHModsHost::LoadDeclaredCivilization(const char* const file, UWideString& name,
                                          std::vector<unsigned short>& upgrades)
{
    if (file == nullptr || !VHModLoadDeclaredCivilization(file, name, upgrades))
        return false;
    // A declared civilization has no file, so no tags of a file's own.
    VHModSetBuilderTags({});
    return true;
}

// Counterpart of WriteCivilizationBlock. The block yields tags and upgrades by name: the tags
// become the builder's, and the names are then looked up to give the ids the caller works with. No
// result is returned, so a caller cannot tell from this call whether the read succeeded.
void VHModsHost::ReadCivilizationBlock(FSFile& file, std::vector<unsigned short>& ids)
{
    std::vector<std::string> tags;
    std::vector<VHModNamedUpgrade> named;
    VHModReadCivilizationFileBlock(file, tags, named);
    VHModSetBuilderTags(tags);
    VHModFindNamedUpgrades(named, ids);
}

// The tags come from the builder's shared list, not from an argument, so that list must already be
// set by StartBuilderTags, ReadCivilizationBlock or LoadDeclaredCivilization. The ids are turned
// into names before they are written, which ReadCivilizationBlock reverses.
ESResult VHModsHost::WriteCivilizationBlock(FSFile& file, const std::vector<unsigned short>& named)
{
    return VHModWriteCivilizationFileBlock(file, VHModGetBuilderTags(), VHModNameUpgrades(named));
}

void VHModsHost::SplitNamedUpgrades(std::vector<unsigned short>& ids,
                                    std::vector<unsigned short>& named)
{
    VHModSplitNamedUpgrades(ids, named);
}

// VHModIsFixedCategory is asked only when the mods do add categories; otherwise the first test
// already gives true.
bool VHModsHost::IsFixedCivilizationCategory(const unsigned long category)
{
    // Without categories of the mods every category is the game's, made or not.
    return !VHModAddsCivilizationCategories() || VHModIsFixedCategory(category);
}

// The builder's tags are set even when no mod uses tags. The list is then empty and replaces what
// an earlier builder session left, which would otherwise reach the next WriteCivilizationBlock.
void VHModsHost::StartBuilderTags(const long player)
{
    std::vector<std::string> tags;
    if (VHModUsesCivilizationTags())
        VHModGetPlayerTags(player, tags);
    VHModSetBuilderTags(tags);
}

void VHModsHost::AnnouncePlayersCreated()
{
    VHModAnnouncePlayersCreated();
}

void VHModsHost::AnnouncePlayerTick()
{
    VHModAnnouncePlayerTick();
}

float VHModsHost::AskUnitOpacity(const VHUnit* const unit, const float opacity)
{
    return VHModAskUnitOpacity(unit, opacity);
}

void VHModsHost::AnnounceCommandButtons(void* const mainGroup, const VHUnit* const unit)
{
    VHModAnnounceCommandButtons(mainGroup, unit);
}

// One entry for four page events, told apart by the event number. The form, counter and place
// matter only for the page being made; the other three use the page alone, and another event
// number does nothing.
void VHModsHost::AnnounceEditorGamePage(const long event, void* const page, void* const form,
                                        uint64_t* const counter, void* const place)
{
    // Takes the counter's place when the caller has none, so the page-made event then starts from
    // 0 and the null pointer is not read.
    uint64_t none = 0;
    switch (event) {
    case kVHModEventEditorGamePageMade:
        VHModAnnounceEditorGamePageMade(page, form, counter != nullptr ? *counter : none, place);
        break;
    case kVHModEventEditorGamePageLoaded: VHModAnnounceEditorGamePageLoaded(page); break;
    case kVHModEventEditorGamePageSaved: VHModAnnounceEditorGamePageSaved(page); break;
    case kVHModEventEditorGamePageClosed: VHModAnnounceEditorGamePageClosed(page); break;
    default: break;
    }
}
