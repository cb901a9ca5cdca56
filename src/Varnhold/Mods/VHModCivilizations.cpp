/*
 * Holds the traits that mods declare and each player's record of tags, given traits and unit
 * replacements, and applies them to the player's technologies, units and looks. Script calls, file
 * tags and grants only add to a record; VHModApplyTraits then works out what follows from it and
 * notes each replacement made, so that calling it again does only what is new. Saving writes the
 * records without their technology copies. A load runs in a fixed order: VHModReadCivilizations
 * sets the old records aside, VHModKeepSavedCivilizations restores or retires them, and
 * VHModStartLoadedCivilizations makes the copies anew and applies what is missing.
 */
#include "VHModManager.h"

#include "VHModCivilizations.h"

#include <algorithm>
#include <set>

#include "VHEpochNumber.h"
#include "VHGameLayerHost.h"
#include "VHModBlock.h"
#include "VHModCivilizationCategories.h"
#include "VHModEvents.h"
#include "VHModPlayerTechnologies.h"
#include "VHModPremadeCivilizations.h"
#include "VHModLooks.h"
#include "VHModReplacements.h"
#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

// The order of declaration matters: of two traits that replace the same unit, the earlier one
// wins. Functions here hand out pointers into this vector, which adding or dropping a trait can
// make invalid.
std::vector<VHModTrait> VHModCivilizationStore::sTraits;
std::vector<VHModPremadeTag> VHModCivilizationStore::sPremadeTags;
// Keyed by player number. Looking a player up with [] creates a record, and even an empty one
// makes VHModHasCivilizationState true, so plain queries use find or count.
VHModPlayerRecords VHModCivilizationStore::sPlayers;
// Holds the running game's records from VHModReadCivilizations until VHModKeepSavedCivilizations
// settles whether the load succeeded.
VHModPlayerRecords VHModCivilizationStore::sEnded;

namespace {

using Store = VHModCivilizationStore;

// Players whose civilization has been applied in this world. It is not part of the saved payload,
// and it decides whether a tags message takes effect on arrival or is only stored.
std::set<long> sApplied;
// Copies of records set aside by a load that the running world's trees may still point at.
std::vector<VHModTechnologyCopy> sRetired;

// The mod id must match exactly, the name only by its key, so "Iron Will" and "iron_will" are the
// same trait.
VHModTrait* FindOwnTrait(const std::string& modId, const std::string& name)
{
    const std::string key = VHModTagKey(name);
    for (VHModTrait& trait : Store::sTraits)
        if (trait.mModId == modId && VHModTagKey(trait.mName) == key)
            return &trait;
    return nullptr;
}

bool ReplacesAlready(const std::vector<VHModUnitPair>& pairs, const long from)
{
    for (const VHModUnitPair& pair : pairs)
        if (pair.first == from)
            return true;
    return false;
}

// Only the replaced unit is compared with the earlier pairs. After 5 to 9, the pair 5 to 12 is
// refused, but 7 to 9 and 9 to 12 pass.
bool CheckReplacement(const std::vector<VHModUnitPair>& earlier, const VHModUnitPair& pair,
                      std::string& refusal)
{
    if (pair.first == pair.second) {
        refusal = "a unit replaced by itself";
        return false;
    }
    if (ReplacesAlready(earlier, pair.first)) {
        refusal = "a unit the trait replaces already";
        return false;
    }
    return true;
}

bool CheckLook(const VHModLook& look, std::string& refusal)
{
    if (look.mUnit == look.mLook) {
        refusal = "a unit drawn as itself";
        return false;
    }
    // The ages are compared only when both bounds are 0 or more; a negative bound leaves that side
    // unchecked. Equal ages pass.
    if (look.mFrom >= 0 && look.mTo >= 0 && VHEpochFrom(look.mTo) < VHEpochFrom(look.mFrom)) {
        refusal = "a look's to is an age before its from";
        return false;
    }
    return true;
}

// The three script changes' first refusals.
bool MayChange(const long number, std::string& refusal)
{
    if (VHModIsOutsideSimulation()) {
        refusal = "a player's civilization changed from a handler that is not the simulation's: "
                  "the players' games would differ";
        return false;
    }
    if (VHModIsInScenarioEditor()) {
        refusal = "a player's civilization changed in the scenario editor: its players are the "
                  "scenario's";
        return false;
    }
    // Callers rely on this test when they use the result of VHModFindPlayer without checking it
    // for null.
    if (VHModFindPlayer(number) == nullptr) {
        refusal = "the game has no such player";
        return false;
    }
    return true;
}

std::string CivilizationName(VHPlayer* const player)
{
    const char* const name = player->mCivilization.GetName().GetText();
    return name != nullptr ? name : "";
}

bool ReadTexts(VHModBlockReader& reader, std::vector<std::string>& texts)
{
    const uint32_t count = reader.ReadU32();
    // Every text takes at least its count: a larger count than the bytes left is damage.
    if (!reader.IsGood() || count > reader.GetLeft() / 4)
        return false;
    texts.clear();
    for (uint32_t k = 0; k < count && reader.IsGood(); ++k)
        texts.push_back(reader.ReadText());
    // The last text read may be the one that failed, which the loop's own test would not report.
    return reader.IsGood();
}

bool ReadPairs(VHModBlockReader& reader, std::vector<VHModUnitPair>& pairs)
{
    const uint32_t count = reader.ReadU32();
    // A pair takes 8 bytes, so 40 bytes left allow at most 5 pairs, and a damaged count cannot
    // start a long loop.
    if (!reader.IsGood() || count > reader.GetLeft() / 8)
        return false;
    pairs.clear();
    for (uint32_t k = 0; k < count && reader.IsGood(); ++k) {
        // Going through int32_t brings negative numbers back: -1 is written as 0xFFFFFFFF and
        // would otherwise read as 4294967295 where long has 64 bits.
        const int32_t from = static_cast<int32_t>(reader.ReadU32());
        const int32_t to = static_cast<int32_t>(reader.ReadU32());
        pairs.emplace_back(from, to);
    }
    return reader.IsGood();
}

// Moves the records' copies to the retired ones, freed once no tree points at them.
void RetireTechnologies(VHModPlayerRecords& records)
{
    for (auto& [number, record] : records)
        for (VHModReplacedUnit& replaced : record.mReplaced) {
            if (replaced.mTechnology != nullptr)
                sRetired.push_back(std::move(replaced.mTechnology));
            for (VHModTechnologyCopy& renamed : replaced.mRenamed)
                sRetired.push_back(std::move(renamed));
            // Leaves the record plainly without copies instead of relying on what a move leaves
            // behind.
            replaced.mTechnology = nullptr;
            replaced.mRenamed.clear();
        }
}

} // namespace

// Changes only the letters A to Z and spaces, without regard to locale, so each machine gets the
// same key: "Iron Will" gives "iron_will". The key of a key is the key itself.
std::string VHModTagKey(const std::string& text)
{
    std::string key = text;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == ' ')
            c = '_';
    }
    return key;
}

// This text is what records hold and saves carry, so a trait is found again by mod and name after
// a load, not by its position. Renaming a trait cuts it off from older saves.
std::string VHModTraitKey(const VHModTrait& trait)
{
    return trait.mModId + "/" + VHModTagKey(trait.mName);
}

// The first spelling added is kept; a later one with the same key is ignored.
void VHModAddTag(std::vector<std::string>& tags, const std::string& tag)
{
    const std::string key = VHModTagKey(tag);
    for (const std::string& held : tags)
        if (VHModTagKey(held) == key)
            return;
    tags.push_back(tag);
}

const VHModTrait* VHModFindTrait(const std::string& modId, const std::string& name)
{
    return FindOwnTrait(modId, name);
}

bool VHModDeclareTrait(const std::string& modId, const std::string& name,
                       const std::vector<VHModUnitPair>& replacements,
                       const std::vector<VHModLook>& looks, const std::vector<std::string>& tags,
                       std::string& refusal)
{
    if (VHModFindTrait(modId, name) != nullptr) {
        refusal = "the mod declares a trait of that name already";
        return false;
    }
    // Grows along with the loop, so that a list which replaces the same unit twice is refused too.
    // All checks come before the trait is built, and a refusal leaves the store unchanged.
    std::vector<VHModUnitPair> earlier;
    for (const VHModUnitPair& pair : replacements) {
        if (!CheckReplacement(earlier, pair, refusal))
            return false;
        earlier.push_back(pair);
    }
    for (const VHModLook& look : looks)
        if (!CheckLook(look, refusal))
            return false;
    VHModTrait trait;
    trait.mModId = modId;
    trait.mName = name;
    trait.mReplacements = replacements;
    trait.mLooks = looks;
    for (const std::string& tag : tags)
        trait.mTagKeys.push_back(VHModTagKey(tag));
    Store::sTraits.push_back(std::move(trait));
    return true;
}

// Finds or makes the trait that stands for a single tag of a mod and returns its name, by which
// replacements and looks can then be added. The search asks for mIsTag, so a declared trait that
// lists the same tag is not taken. Tag "Iron Will" of mod "m" gives "tag iron_will of m".
std::string VHModTagTrait(const std::string& modId, const std::string& tag)
{
    const std::string key = VHModTagKey(tag);
    for (const VHModTrait& trait : Store::sTraits)
        if (trait.mIsTag && trait.mModId == modId && !trait.mTagKeys.empty() &&
            trait.mTagKeys.front() == key)
            return trait.mName;
    VHModTrait trait;
    trait.mModId = modId;
    trait.mName = "tag " + key + " of " + modId;
    trait.mTagKeys.push_back(key);
    trait.mIsTag = true;
    Store::sTraits.push_back(trait);
    return trait.mName;
}

bool VHModAddTraitReplacement(const std::string& modId, const std::string& traitName,
                              const long from, const long to, std::string& refusal)
{
    VHModTrait* const trait = FindOwnTrait(modId, traitName);
    if (trait == nullptr) {
        refusal = "no trait of that name";
        return false;
    }
    if (!CheckReplacement(trait->mReplacements, {from, to}, refusal))
        return false;
    // Changes the declaration only. Players who have the trait get the pair the next time
    // VHModApplyTraits runs for them, and a unit class that does not exist is skipped there.
    trait->mReplacements.emplace_back(from, to);
    return true;
}

bool VHModAddTraitLook(const std::string& modId, const std::string& traitName,
                       const VHModLook& look, std::string& refusal)
{
    VHModTrait* const trait = FindOwnTrait(modId, traitName);
    if (trait == nullptr) {
        refusal = "no trait of that name";
        return false;
    }
    if (!CheckLook(look, refusal))
        return false;
    trait->mLooks.push_back(look);
    return true;
}

void VHModAddPremadeTag(const std::string& modId, const std::string& fileName,
                        const std::string& tag)
{
    Store::sPremadeTags.push_back({modId, VHModTagKey(fileName), tag});
}

void VHModGetPremadeTags(const std::string& fileName, std::vector<std::string>& tags)
{
    tags.clear();
    // The file name is itself the first tag, so a premade civilization has a tag even when no mod
    // adds one. Repeats, also between mods, fall out in VHModAddTag.
    VHModAddTag(tags, fileName);
    const std::string key = VHModTagKey(fileName);
    for (const VHModPremadeTag& premade : Store::sPremadeTags)
        if (premade.mCivilization == key)
            VHModAddTag(tags, premade.mTag);
}

bool VHModUsesCivilizationTags()
{
    return !Store::sTraits.empty() || !Store::sPremadeTags.empty();
}

// Players' records are not touched. A key of a dropped trait stays in mTraitKeys and matches
// nothing until the trait is declared again, and replacements already made remain.
void VHModDropCivilizations(const std::string& modId)
{
    std::erase_if(Store::sTraits, [&](const VHModTrait& trait) { return trait.mModId == modId; });
    std::erase_if(Store::sPremadeTags,
                  [&](const VHModPremadeTag& tag) { return tag.mModId == modId; });
    VHModDropCivilizationCategories(modId);
    VHModDropCivilizationDeclarations(modId);
}

void VHModDropScriptCivilizations()
{
    Store::sTraits.clear();
    Store::sPremadeTags.clear();
    VHModDropScriptCivilizationCategories();
    VHModDropScriptCivilizationDeclarations();
}

VHPlayer* VHModFindPlayer(const long number)
{
    // Negative numbers are turned away before the cast to unsigned. Player 0 is accepted here,
    // though the loops over all players start at 1.
    if (gWorld == nullptr || number < 0 || static_cast<uint64_t>(number) >= gWorld->mNumPlayers)
        return nullptr;
    return gWorld->GetPlayer(number);
}

bool VHModHasPlayer(const long number)
{
    return VHModFindPlayer(number) != nullptr;
}

bool VHModIsUnitClass(const long unitClass)
{
    // The table itself is tested before it is indexed, and an entry within its size may still be
    // null.
    return unitClass >= 0 && gUnitClassTable != nullptr &&
           static_cast<unsigned long>(unitClass) < gUnitClassTableSize &&
           gUnitClassTable[unitClass] != nullptr;
}

bool VHModGetPlayerTags(const long number, std::vector<std::string>& tags)
{
    tags.clear();
    if (VHModFindPlayer(number) == nullptr)
        return false;
    // A player without a record is no error: the list is empty and the result true. False means
    // only that there is no such player.
    const auto found = Store::sPlayers.find(number);
    if (found == Store::sPlayers.end())
        return true;
    // File tags come first, so their spelling and place win when a script adds the same tag.
    for (const std::string& tag : found->second.mFileTags)
        VHModAddTag(tags, tag);
    for (const std::string& tag : found->second.mScriptTags)
        VHModAddTag(tags, tag);
    return true;
}

bool VHModPlayerHasTag(const long number, const std::string& tag)
{
    std::vector<std::string> tags;
    VHModGetPlayerTags(number, tags);
    const std::string key = VHModTagKey(tag);
    for (const std::string& held : tags)
        if (VHModTagKey(held) == key)
            return true;
    return false;
}

void VHModSetPlayerFileTags(const long number, const std::vector<std::string>& tags)
{
    if (VHModFindPlayer(number) == nullptr)
        return;
    VHModPlayerCivilization& record = Store::sPlayers[number];
    // Replaces only the tags from the file; script tags and given traits stay. Replacements that
    // an earlier tag brought are not undone.
    record.mFileTags.clear();
    for (const std::string& tag : tags)
        VHModAddTag(record.mFileTags, tag);
}

bool VHModAddPlayerTag(const long number, const std::string& tag, std::string& refusal)
{
    if (!MayChange(number, refusal))
        return false;
    VHModAddTag(Store::sPlayers[number].mScriptTags, tag);
    VHModApplyTraits(VHModFindPlayer(number), true);
    return true;
}

bool VHModGivePlayerTrait(const long number, const std::string& modId, const std::string& name,
                          std::string& refusal)
{
    if (!MayChange(number, refusal))
        return false;
    const VHModTrait* trait = VHModFindTrait(modId, name);
    if (trait == nullptr) {
        // The calling mod's own trait has precedence. Only without one are all mods searched, and
        // then a name that two of them declare is refused, since picking either would depend on
        // the order of declaration.
        const std::string key = VHModTagKey(name);
        for (const VHModTrait& other : Store::sTraits) {
            if (VHModTagKey(other.mName) != key)
                continue;
            if (trait != nullptr) {
                refusal = "mods " + trait->mModId + " and " + other.mModId +
                          " each declare a trait of that name";
                return false;
            }
            trait = &other;
        }
    }
    if (trait == nullptr) {
        refusal = "no trait of that name";
        return false;
    }
    VHModPlayerCivilization& record = Store::sPlayers[number];
    const std::string key = VHModTraitKey(*trait);
    if (std::find(record.mTraitKeys.begin(), record.mTraitKeys.end(), key) ==
        record.mTraitKeys.end())
        record.mTraitKeys.push_back(key);
    // Runs even when the player already had the trait, so pairs added to its declaration since
    // then take effect.
    VHModApplyTraits(VHModFindPlayer(number), true);
    return true;
}

bool VHModGivePlayerResource(const long number, const long kind, const long amount,
                             std::string& refusal)
{
    if (!MayChange(number, refusal))
        return false;
    if (kind < 0 || kind >= kVHResourceCount) {
        refusal = "a resource kind is 0 to 6";
        return false;
    }
    // Amounts below 1 are refused, so this call can give but not take away.
    if (amount < 1 || amount > 1000000) {
        refusal = "an amount given is 1 to 1000000";
        return false;
    }
    VHModFindPlayer(number)->AddResource(kind, amount);
    return true;
}

bool VHModReplacePlayerUnit(const long number, const long from, const long to, std::string& refusal)
{
    if (!MayChange(number, refusal))
        return false;
    // The numbers are checked at once so that the script hears of a wrong one; pairs in traits are
    // checked only when applied.
    if (!VHModIsUnitClass(from) || !VHModIsUnitClass(to)) {
        refusal = "no unit class of that number";
        return false;
    }
    VHModPlayerCivilization& record = Store::sPlayers[number];
    if (!CheckReplacement(record.mReplacements, {from, to}, refusal))
        return false;
    record.mReplacements.emplace_back(from, to);
    VHModApplyTraits(VHModFindPlayer(number), true);
    return true;
}

void VHModGrantPlayerTrait(VHPlayer* const player, const std::string& modId,
                           const std::string& name)
{
    const VHModTrait* const trait = VHModFindTrait(modId, name);
    if (trait == nullptr || player == nullptr)
        return;
    VHModPlayerCivilization& record = Store::sPlayers[static_cast<long>(player->mPlayerNumber)];
    const std::string key = VHModTraitKey(*trait);
    if (std::find(record.mTraitKeys.begin(), record.mTraitKeys.end(), key) !=
        record.mTraitKeys.end())
        return;
    record.mTraitKeys.push_back(key);
    // While a saved game loads or in the scenario editor, the key just waits in the record for a
    // later VHModApplyTraits.
    if (!VHGameLayer().IsLoadingSavedGame() && !VHModIsInScenarioEditor())
        VHModApplyTraits(player, true);
}

std::vector<const VHModTrait*> VHModPlayerTraits(const long number,
                                                 const VHModPlayerCivilization& record)
{
    std::vector<std::string> tags;
    VHModGetPlayerTags(number, tags);
    std::vector<std::string> keys;
    for (const std::string& tag : tags)
        keys.push_back(VHModTagKey(tag));
    std::vector<const VHModTrait*> traits;
    for (const VHModTrait& trait : Store::sTraits) {
        // A trait applies if it was given to the player or if any one of its tags is held. It is
        // listed once even when both are true, and the result keeps the order of declaration.
        bool applies = std::find(record.mTraitKeys.begin(), record.mTraitKeys.end(),
                                 VHModTraitKey(trait)) != record.mTraitKeys.end();
        for (size_t k = 0; !applies && k < trait.mTagKeys.size(); ++k)
            applies = std::find(keys.begin(), keys.end(), trait.mTagKeys[k]) != keys.end();
        if (applies)
            traits.push_back(&trait);
    }
    return traits;
}

void VHModApplyTraits(VHPlayer* const player, const bool convert)
{
    if (player == nullptr)
        return;
    const long number = static_cast<long>(player->mPlayerNumber);
    VHModPlayerCivilization& record = Store::sPlayers[number];
    // The player's own pairs come before those of traits, and the first pair for a unit wins: with
    // 5 to 9 here and 5 to 12 in a trait, unit 5 becomes 9.
    std::vector<VHModUnitPair> candidates = record.mReplacements;
    for (const VHModTrait* const trait : VHModPlayerTraits(number, record))
        candidates.insert(candidates.end(), trait->mReplacements.begin(),
                          trait->mReplacements.end());
    for (const VHModUnitPair& pair : candidates) {
        if (!VHModIsUnitClass(pair.first) || !VHModIsUnitClass(pair.second))
            continue;
        // The record of replacements made is what lets this function run again and again. It also
        // stops a second pair for the same unit within one run, since each success is added to it
        // below.
        bool applied = false;
        for (const VHModReplacedUnit& replaced : record.mReplaced)
            applied = applied || replaced.mFrom == pair.first;
        if (applied)
            continue;
        VHModReplacedUnit replaced;
        replaced.mFrom = pair.first;
        replaced.mTo = pair.second;
        replaced.mTechnology = VHModReplaceTechnology(player, pair.first, pair.second);
        replaced.mRenamed = VHModRenameUpgrades(player, pair.first, pair.second);
        // The record has to keep the copies, because the player's tree may point at them. They are
        // not moved into it, as the log line still looks at mTechnology.
        record.mReplaced.push_back(replaced);
        gModManager.Log("player %ld (%s) has unit %ld in place of unit %ld%s", number,
                        CivilizationName(player).c_str(), pair.second, pair.first,
                        replaced.mTechnology == nullptr ? " (no technology of the player makes it)"
                                                        : "");
        // The player's units of the replaced class become the replacing class; a refusal (a
        // class the player has no entry for) converts nothing.
        std::string refusal;
        if (convert)
            VHModConvertUnits(number, pair.first, pair.second, refusal);
    }
    // Looks, unlike replacements, are worked out on each call, because they depend on the current
    // epoch.
    if (!Store::sTraits.empty() && player->GetTechTree() != nullptr)
        VHModApplyLooks(player, record, player->GetTechTree()->GetCurrentEpoch());
}

void VHModApplyCivilizationTraits(VHPlayer* const player)
{
    if (player == nullptr)
        return;
    const long number = static_cast<long>(player->mPlayerNumber);
    // Uses count so that asking creates no record. Without traits or a record there is nothing to
    // apply, and the log stays silent.
    if (Store::sTraits.empty() && Store::sPlayers.count(number) == 0)
        return;
    std::vector<std::string> tags;
    VHModGetPlayerTags(number, tags);
    const std::string joined = tags.empty() ? std::string("none") : VHModJoinList(tags);
    gModManager.Log("player %ld has the civilization %s, its tags: %s", number,
                    CivilizationName(player).c_str(), joined.c_str());
    VHModApplyTraits(player, true);
}

void VHModApplyStandingTraits()
{
    if ((Store::sPlayers.empty() && Store::sTraits.empty()) || gWorld == nullptr ||
        gWorld->mNumPlayers < 2)
        return;
    // Passes false for convert, so technologies and looks are brought up to date while existing
    // units keep their class.
    for (uint64_t number = 1; number < gWorld->mNumPlayers; ++number)
        if (VHPlayer* const player = VHModFindPlayer(static_cast<long>(number)))
            VHModApplyTraits(player, false);
}

void VHModNoteCivilizationApplied(const long number)
{
    sApplied.insert(number);
}

bool VHModIsCivilizationApplied(const long number)
{
    return sApplied.count(number) != 0;
}

bool VHModHasAppliedReplacements()
{
    for (const auto& [number, record] : Store::sPlayers)
        if (!record.mReplaced.empty())
            return true;
    return false;
}

bool VHModKeepsCivilizations()
{
    for (const VHMod& mod : gModManager.mRunning)
        if (mod.mSimulation)
            return true;
    return false;
}

bool VHModHasCivilizationState()
{
    return !Store::sPlayers.empty();
}

void VHModPutTexts(std::vector<uint8_t>& output, const std::vector<std::string>& texts)
{
    VHModAppendU32(output, static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts)
        VHModAppendText(output, text);
}

void VHModPutPairs(std::vector<uint8_t>& output, const std::vector<VHModUnitPair>& pairs)
{
    VHModAppendU32(output, static_cast<uint32_t>(pairs.size()));
    for (const VHModUnitPair& pair : pairs) {
        // Keeps the low 32 bits; ReadPairs restores the sign.
        VHModAppendU32(output, static_cast<uint32_t>(pair.first));
        VHModAppendU32(output, static_cast<uint32_t>(pair.second));
    }
}

std::vector<uint8_t> VHModCivilizationPayload()
{
    std::vector<uint8_t> payload;
    VHModAppendU32(payload, static_cast<uint32_t>(Store::sPlayers.size()));
    // The order of the fields must match VHModReadCivilizations. A record with nothing in it takes
    // 4 bytes for the number and 4 for each of five counts, which is the 24 that the reader checks
    // against.
    for (const auto& [number, record] : Store::sPlayers) {
        VHModAppendU32(payload, static_cast<uint32_t>(number));
        VHModPutTexts(payload, record.mFileTags);
        VHModPutTexts(payload, record.mScriptTags);
        VHModPutTexts(payload, record.mTraitKeys);
        VHModPutPairs(payload, record.mReplacements);
        // Only the unit numbers of a replacement made are saved. Its technology copies belong to
        // the running world and are made again after a load.
        std::vector<VHModUnitPair> applied;
        for (const VHModReplacedUnit& replaced : record.mReplaced)
            applied.emplace_back(replaced.mFrom, replaced.mTo);
        VHModPutPairs(payload, applied);
    }
    return payload;
}

void VHModWriteCivilizations(std::vector<uint8_t>& output)
{
    const std::vector<uint8_t> payload = VHModCivilizationPayload();
    VHModAppendU32(output, static_cast<uint32_t>(payload.size()));
    output.insert(output.end(), payload.begin(), payload.end());
}

void VHModReadCivilizations(const std::vector<uint8_t>& payload)
{
    // The old records are set aside and not destroyed, because the running world's trees may still
    // point at their copies and the load may yet fail. An empty or damaged payload leaves no
    // records.
    std::swap(Store::sPlayers, Store::sEnded);
    Store::sPlayers.clear();
    if (payload.size() < 4)
        return;
    VHModBlockReader reader(payload);
    const uint32_t count = reader.ReadU32();
    // Collects the records apart from the store, so that damage in any one of them means none is
    // taken over.
    VHModPlayerRecords read;
    // A record takes at least 24 bytes: a larger count than the bytes left is damage.
    bool good = reader.IsGood() && count <= reader.GetLeft() / 24;
    for (uint32_t k = 0; good && k < count; ++k) {
        const long number = static_cast<long>(static_cast<int32_t>(reader.ReadU32()));
        VHModPlayerCivilization record;
        std::vector<VHModUnitPair> applied;
        good = reader.IsGood() && ReadTexts(reader, record.mFileTags) &&
               ReadTexts(reader, record.mScriptTags) && ReadTexts(reader, record.mTraitKeys) &&
               ReadPairs(reader, record.mReplacements) && ReadPairs(reader, applied);
        if (!good)
            break;
        // The pairs count as made although their copies are still missing, so VHModApplyTraits
        // will pass over them; VHModStartLoadedCivilizations has to remake the copies first.
        for (const VHModUnitPair& pair : applied) {
            VHModReplacedUnit replaced;
            replaced.mFrom = pair.first;
            replaced.mTo = pair.second;
            record.mReplaced.push_back(replaced);
        }
        read[number] = std::move(record);
    }
    if (good)
        Store::sPlayers = std::move(read);
}

void VHModKeepSavedCivilizations(const bool loaded)
{
    // Expects VHModReadCivilizations to have run just before: on a failed load whatever is in
    // sEnded becomes the players' records.
    if (!loaded) {
        // The running game goes on with its own records and the copies its trees point at.
        Store::sPlayers = std::move(Store::sEnded);
        Store::sEnded.clear();
        return;
    }
    // The load succeeded, but the old world's trees may still exist, so the copies are kept in
    // sRetired until the new world starts or the old one is cleared.
    RetireTechnologies(Store::sEnded);
    Store::sEnded.clear();
}

void VHModStartLoadedCivilizations()
{
    if (!VHModIsInScenarioEditor() && (!Store::sPlayers.empty() || !Store::sTraits.empty()) &&
        gWorld != nullptr && gWorld->mNumPlayers >= 2)
        for (uint64_t number = 1; number < gWorld->mNumPlayers; ++number)
            if (VHPlayer* const player = VHModFindPlayer(static_cast<long>(number))) {
                const auto found = Store::sPlayers.find(static_cast<long>(number));
                // Remaking comes before applying, which skips the saved pairs and adds only what
                // the running mods declare beyond them.
                if (found != Store::sPlayers.end())
                    VHModRemakeTechnologies(player, found->second);
                VHModApplyTraits(player, false);
            }
    // The world that pointed at the retired copies was cleared before this one started.
    sRetired.clear();
}

// The declared traits and premade tags stay, as they belong to the mods and not to the world.
// sEnded is left alone too, so records set aside by a load outlast the clearing.
void VHModClearCivilizations()
{
    // Called once the world is cleared: no tree points at a copy any more.
    Store::sPlayers.clear();
    sRetired.clear();
    // In the next world, tags messages are again only stored until VHModNoteCivilizationApplied is
    // called for the player.
    sApplied.clear();
}
