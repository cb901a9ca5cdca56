/*
 * Keeps the categories of native modules and scripts in one list, places them in the civilization
 * manager's table and from then on answers for them by their table number. A script's category is
 * an entry of that list whose functions are the file-local ones below, which find its powers
 * through a second list. Categories and powers have to be added before
 * VHModMakeCivilizationCategories runs, because an entry gets its number and its row is filled
 * there. Upgrade ids are turned into a category name and a level key, and back, through one shared
 * way of naming levels.
 */
#include "VHModManager.h"

#include "VHModCivilizationCategories.h"

#include <cstring>

#include "PlatText.h"
#include "VHCivilizationManager.h"
#include "VHModStrings.h"

namespace {

// The level is added to either base: level 37 is named by string 29753, level 38 by string 32818.
constexpr long kLevelNameText = 29716;
constexpr long kHighLevelNameText = 32780;
constexpr long kScriptUnitSet = 102;
// An upgrade id is the category times 64 plus the level, so 1600 is where category 25 starts and
// ids of lower categories get no names.
constexpr unsigned long kFirstNamedUpgrade = 1600;

// mPoints is the cost in whole points as the script gave it; it is divided by 100 only when the
// table row is filled.
struct Power
{
    std::string mName;
    std::string mNameKey;
    long mPoints = 0;
};

// The position in mPowers is what ties a power to its level: position 0 is level 38, position 1 is
// level 39. Reordering or removing powers would change what a bought level grants.
struct ScriptCategory
{
    std::string mModId;
    std::string mName;
    std::string mNameKey;
    std::vector<Power> mPowers;
};

// mAssigned is the number in the manager's table, -1 until the entry is placed. mScriptIndex is
// the position in sScriptCategoryList, and -1 marks a native module's category.
struct AddedCategory
{
    std::string mModId;
    std::string mName;
    VHModCivilizationCategory mRecord;
    int64_t mAssigned = -1;
    int64_t mScriptIndex = -1;
};

// In adding order, natives and scripts mixed; the scripts' categories in their own list.
std::vector<AddedCategory> sModCategoryList;
// Entries of sModCategoryList refer to this list by position, so the two have to change together.
std::vector<ScriptCategory> sScriptCategoryList;
unsigned long sGameCategoryCount = 0;

// Goes from a table number to the script's data, or null for the game's own and native categories.
// The pointer leads into the vector, so it holds only until a category is added or dropped.
const ScriptCategory* ScriptOf(const unsigned long category)
{
    for (const AddedCategory& added : sModCategoryList)
        if (added.mAssigned == static_cast<int64_t>(category) && added.mScriptIndex >= 0)
            return &sScriptCategoryList[static_cast<size_t>(added.mScriptIndex)];
    return nullptr;
}

// Runs as the entry's mMakeRecord while the table is being filled. It finds its script by the
// number, so the number has to be assigned before the call.
void MakeScriptCategory(const unsigned long number, VHCivilizationCategoryEntry& entry)
{
    const ScriptCategory* const script = ScriptOf(number);
    if (script == nullptr)
        return;
    entry.mNameID = static_cast<int32_t>(VHModFindString(script->mNameKey));
    entry.mUnitSet = kScriptUnitSet;
    // Rows of mLevels start at level 1, so the first power, level 38, goes to row 37 and a 23rd
    // would go to row 59. A power of 250 points stores 2.5.
    for (size_t k = 0; k < script->mPowers.size(); ++k) {
        float* const level = entry.mLevels[kVHModFirstPowerLevel - 1 + k];
        level[0] = 0.01f;
        level[1] = static_cast<float>(script->mPowers[k].mPoints) / 100.0f;
    }
}

// Grants the player the trait that VHModAddScriptPower declared under the same mod id and power
// name. The level is compared with 38 before the subtraction, since both are unsigned and a lower
// level would wrap round to a huge position. Without a player nothing is granted, but the level
// still counts as handled.
bool ApplyScriptLevel(const unsigned long category, VHUnitClassUpgrade*, const unsigned long level,
                      long, float, VHPlayer* const player)
{
    const ScriptCategory* const script = ScriptOf(category);
    if (script == nullptr || level < kVHModFirstPowerLevel ||
        level - kVHModFirstPowerLevel >= script->mPowers.size())
        return false;
    if (player != nullptr)
        VHModGrantPlayerTrait(player, script->mModId,
                              script->mPowers[level - kVHModFirstPowerLevel].mName);
    return true;
}

// A level without a power yields -1, which makes LevelNameID fall back to the common level texts.
long ScriptLevelNameID(const unsigned long category, const unsigned long level)
{
    const ScriptCategory* const script = ScriptOf(category);
    if (script == nullptr || level < kVHModFirstPowerLevel ||
        level - kVHModFirstPowerLevel >= script->mPowers.size())
        return -1;
    return VHModFindString(script->mPowers[level - kVHModFirstPowerLevel].mNameKey);
}

// A string of the key exists, or one is made with the text.
bool NameString(const std::string& key, const std::string& text, std::string& refusal)
{
    // A string that already has the key keeps its text, so the given text is used only for a new
    // one.
    if (VHModFindString(key) >= 0 || VHModSetTextOfKind(key, text, true) >= 0)
        return true;
    refusal = "no id is left for its name's new string \"" + key + "\"";
    return false;
}

// Drops the added categories of a mod (all script categories when `modId` is null), keeping the
// order of both lists.
void DropCategoriesOf(const std::string* const modId)
{
    std::vector<AddedCategory> kept;
    std::vector<ScriptCategory> scripts;
    for (AddedCategory& added : sModCategoryList) {
        // With a mod id both its native and its script categories go; without one, native
        // categories stay.
        const bool dropped = modId != nullptr ? added.mModId == *modId : added.mScriptIndex >= 0;
        if (dropped)
            continue;
        if (added.mScriptIndex >= 0) {
            // The script is copied from its old position before that position is overwritten with
            // the new one. When the second of three scripts is dropped, the third moves from
            // position 2 to 1, so places handed out before a drop may no longer fit.
            scripts.push_back(sScriptCategoryList[static_cast<size_t>(added.mScriptIndex)]);
            added.mScriptIndex = static_cast<int64_t>(scripts.size()) - 1;
        }
        kept.push_back(added);
    }
    sModCategoryList = std::move(kept);
    sScriptCategoryList = std::move(scripts);
}

// The category's own name for a level goes first; the common texts serve the game's categories and
// any level an added category does not name.
long LevelNameID(const unsigned long category, const unsigned long level)
{
    const long own = VHModGetCivilizationLevelNameID(category, level);
    if (own >= 0)
        return own;
    return level < kVHModFirstPowerLevel ? kLevelNameText + static_cast<long>(level)
                                         : kHighLevelNameText + static_cast<long>(level);
}

// A level that the manager does not find, or whose value is zero, is not on offer.
bool OnOffer(const unsigned long category, const unsigned long level)
{
    float value = 0.0f;
    return gCivilizationManager.GetCategoryLevel(category, level, &value, nullptr) && value != 0.0f;
}

} // namespace

// Only the functions for the record and the levels are required; a null mLevelNameID means common
// level names. The name is copied into the entry, and later code reads that copy rather than the
// module's pointer.
bool VHModAddCivilizationCategory(const std::string& modId, const VHModCivilizationCategory& record,
                                  std::string& refusal)
{
    if (record.mMakeRecord == nullptr || record.mApplyLevel == nullptr) {
        refusal = "a category has a function that makes its record and one that applies its levels";
        return false;
    }
    if (record.mNumber < 0) {
        refusal = "a category asks for a number from 0 (0: any number)";
        return false;
    }
    AddedCategory added;
    added.mModId = modId;
    added.mName = record.mName != nullptr ? record.mName : "";
    added.mRecord = record;
    sModCategoryList.push_back(added);
    return true;
}

bool VHModAddsCivilizationCategories()
{
    return !sModCategoryList.empty();
}

// Names are compared by their tag key, so two spellings with one key are the same category. A mod
// that names its own category again gets the existing place back, while a name held by another mod
// or a native category is refused.
long VHModAddScriptCategory(const std::string& modId, const std::string& name, std::string& refusal)
{
    const std::string key = VHModTagKey(name);
    for (size_t k = 0; k < sScriptCategoryList.size(); ++k) {
        const ScriptCategory& script = sScriptCategoryList[k];
        if (VHModTagKey(script.mName) != key)
            continue;
        if (script.mModId == modId)
            return static_cast<long>(k);
        refusal = "the mod " + script.mModId + " has a category of that name";
        return -1;
    }
    // Script entries are skipped because their mName is a fixed text; their real names were
    // compared in the loop above.
    for (const AddedCategory& added : sModCategoryList)
        if (added.mScriptIndex < 0 && VHModTagKey(added.mName) == key) {
            refusal = "the mod " + added.mModId + " has a category of that name";
            return -1;
        }
    ScriptCategory script;
    script.mModId = modId;
    script.mName = name;
    script.mNameKey = "civ_category_" + key;
    // The string comes before either list grows, so a refusal leaves both as they were.
    if (!NameString(script.mNameKey, name, refusal))
        return -1;
    sScriptCategoryList.push_back(script);
    AddedCategory added;
    added.mModId = modId;
    added.mName = "of a script";
    added.mRecord.mMakeRecord = &MakeScriptCategory;
    added.mRecord.mApplyLevel = &ApplyScriptLevel;
    added.mRecord.mLevelNameID = &ScriptLevelNameID;
    // mNumber stays 0, so a script's category takes whatever number is free.
    added.mScriptIndex = static_cast<int64_t>(sScriptCategoryList.size()) - 1;
    sModCategoryList.push_back(added);
    return static_cast<long>(added.mScriptIndex);
}

// The category is the place that VHModAddScriptCategory returned. The power joins the list last,
// after its string and its trait exist, so a refused power takes up no level.
bool VHModAddScriptPower(const long category, const std::string& name, const long cost,
                         const std::vector<VHModUnitPair>& replacements,
                         const std::vector<VHModLook>& looks, std::string& refusal)
{
    if (category < 0 || static_cast<size_t>(category) >= sScriptCategoryList.size()) {
        refusal = "no such category";
        return false;
    }
    ScriptCategory& script = sScriptCategoryList[static_cast<size_t>(category)];
    if (script.mPowers.size() >= kVHModMostPowers) {
        refusal = "the category has all the powers it has room for";
        return false;
    }
    if (cost < kVHModLeastPowerCost || cost > kVHModMostPowerCost) {
        refusal = "a power costs 1 to 100000 points";
        return false;
    }
    Power power;
    power.mName = name;
    power.mNameKey = "civ_power_" + VHModTagKey(name);
    power.mPoints = cost;
    if (!NameString(power.mNameKey, name, refusal) ||
        !VHModDeclareTrait(script.mModId, name, replacements, looks, {}, refusal))
        return false;
    script.mPowers.push_back(power);
    return true;
}

std::string VHModScriptCategoryMod(const long category)
{
    return category >= 0 && static_cast<size_t>(category) < sScriptCategoryList.size()
               ? sScriptCategoryList[static_cast<size_t>(category)].mModId
               : std::string();
}

void VHModDropCivilizationCategories(const std::string& modId)
{
    DropCategoriesOf(&modId);
}

void VHModDropScriptCivilizationCategories()
{
    DropCategoriesOf(nullptr);
}

void VHModMakeCivilizationCategories(const long lastDatabaseID, const long lastIndex)
{
    // Read before the first row is added: numbers below this count are the game's own, which
    // VHModIsFixedCategory relies on.
    sGameCategoryCount = static_cast<unsigned long>(gCivilizationManager.GetCategoryCount());
    std::vector<bool> placed(sModCategoryList.size(), false);
    long databaseID = lastDatabaseID;
    long index = lastIndex;
    // Each round places one entry at the current end of the table. With 40 rows and entries asking
    // for 0, 41 and 40, the third gets 40, the second 41 and the first 42. With entries asking for
    // 42 and 0, the second gets 40, and the first, the only one left, gets 41 and a log line.
    for (size_t round = 0; round < sModCategoryList.size(); ++round) {
        const auto count = static_cast<int64_t>(gCivilizationManager.GetCategoryCount());
        // The one asking for the next number, else one asking for none, else the first left.
        size_t chosen = sModCategoryList.size();
        for (const bool anyNumber : {false, true})
            for (size_t k = 0; chosen == sModCategoryList.size() && k < placed.size(); ++k)
                if (!placed[k] && sModCategoryList[k].mRecord.mNumber == (anyNumber ? 0 : count))
                    chosen = k;
        for (size_t k = 0; chosen == sModCategoryList.size() && k < placed.size(); ++k)
            if (!placed[k])
                chosen = k;
        placed[chosen] = true;
        AddedCategory& added = sModCategoryList[chosen];
        if (count >= static_cast<int64_t>(kVHCivilizationCategories)) {
            gModManager.Log("%s: its civilization category %s is not added: the table's %lu are "
                            "taken",
                            added.mModId.c_str(), added.mName.c_str(), kVHCivilizationCategories);
            // The entry keeps its place in the list without a row, and no database id or index is
            // used up for it.
            continue;
        }
        if (added.mRecord.mNumber != 0 && added.mRecord.mNumber != count)
            gModManager.Log("%s: its civilization category %s is not number %lu, as it asks: it "
                            "is number %lu",
                            added.mModId.c_str(), added.mName.c_str(),
                            static_cast<unsigned long>(added.mRecord.mNumber),
                            static_cast<unsigned long>(count));
        VHCivilizationCategoryEntry entry;
        // Fields that the record function leaves alone are zero in the table.
        std::memset(&entry, 0, sizeof entry);
        entry.mDatabaseID = static_cast<int32_t>(++databaseID);
        entry.mIndex = static_cast<int32_t>(++index);
        // Has to come before mMakeRecord: MakeScriptCategory looks its script up by this number
        // and would otherwise leave the row without name and powers.
        added.mAssigned = count;
        added.mRecord.mMakeRecord(static_cast<unsigned long>(count), entry);
        gCivilizationManager.AddCategory(entry);
    }
}

// True for the game's own categories and for an added one that got the number it asked for; one
// that asked for 42 and became 41 is not fixed.
bool VHModIsFixedCategory(const unsigned long category)
{
    if (category < sGameCategoryCount)
        return true;
    for (const AddedCategory& added : sModCategoryList)
        if (added.mAssigned == static_cast<int64_t>(category))
            return added.mRecord.mNumber == added.mAssigned;
    return false;
}

bool VHModApplyCivilizationLevel(const unsigned long category, VHUnitClassUpgrade* const upgrade,
                                 const unsigned long level, const long unitClass, const float value,
                                 VHPlayer* const player)
{
    // A native category's levels are applied per unit class only; a script's powers belong to
    // the player and take effect on the first call, the one without a unit class.
    for (const AddedCategory& added : sModCategoryList)
        if (added.mAssigned == static_cast<int64_t>(category))
            return (upgrade != nullptr || added.mScriptIndex >= 0) &&
                   added.mRecord.mApplyLevel(category, upgrade, level, unitClass, value, player);
    return false;
}

long VHModGetCivilizationLevelNameID(const unsigned long category, const unsigned long level)
{
    for (const AddedCategory& added : sModCategoryList)
        if (added.mAssigned == static_cast<int64_t>(category) &&
            added.mRecord.mLevelNameID != nullptr)
            return added.mRecord.mLevelNameID(category, level);
    return -1;
}

std::string VHModCategoryName(const unsigned long category)
{
    for (const AddedCategory& added : sModCategoryList)
        if (added.mAssigned == static_cast<int64_t>(category))
            return added.mScriptIndex >= 0
                       ? sScriptCategoryList[static_cast<size_t>(added.mScriptIndex)].mName
                       : added.mName;
    VHCivilizationCategoryEntry* entry = nullptr;
    if (!gCivilizationManager.GetCategory(category, &entry))
        return std::string();
    // The label may fill its whole field without a closing zero, so the length is bounded by the
    // field's size.
    return std::string(entry->label, strnlen(entry->label, sizeof entry->label));
}

bool VHModGetUpgradeName(const unsigned short id, std::string& category, std::string& levelKey)
{
    // Id 1638 gives category 25 and, as the remainder, level 38.
    const unsigned long number = id / 64u;
    if (id < kFirstNamedUpgrade ||
        number >= static_cast<unsigned long>(gCivilizationManager.GetCategoryCount()))
        return false;
    category = VHModCategoryName(number);
    levelKey = VHModGetStringKey(LevelNameID(number, id % 64u));
    return !category.empty() && !levelKey.empty();
}

// The reverse of VHModGetUpgradeName: the key is resolved to a string id once and compared with
// each level's name id. Category names match regardless of case, and if several categories share
// the name, the first with a matching level on offer wins. On failure id is left unchanged.
bool VHModFindUpgrade(const std::string& category, const std::string& levelKey, unsigned short& id)
{
    const long wanted = VHModFindString(levelKey);
    const auto count = static_cast<unsigned long>(gCivilizationManager.GetCategoryCount());
    if (wanted < 0 || count == 0)
        return false;
    const auto levels = static_cast<unsigned long>(gCivilizationManager.GetLevelCount());
    for (unsigned long number = 0; number < count; ++number) {
        if (PlatStrICmp(VHModCategoryName(number).c_str(), category.c_str()) != 0)
            continue;
        for (unsigned long level = 1; level <= levels; ++level)
            if (OnOffer(number, level) && LevelNameID(number, level) == wanted) {
                id = VHCivilizationManager::MakeUpgrade(number, level);
                return true;
            }
    }
    return false;
}

void VHModLogCivilizationCategories()
{
    const auto count = static_cast<unsigned long>(gCivilizationManager.GetCategoryCount());
    if (gModManager.mRunning.empty() || count == 0)
        return;
    const auto levels = static_cast<unsigned long>(gCivilizationManager.GetLevelCount());
    for (unsigned long number = 0; number < count; ++number) {
        std::string list;
        for (unsigned long level = 1; level <= levels; ++level) {
            if (!OnOffer(number, level))
                continue;
            // A level whose name has no string key is left out of the list, as the list shows the
            // keys that VHModFindUpgrade accepts.
            const std::string key = VHModGetStringKey(LevelNameID(number, level));
            if (!key.empty())
                list += (list.empty() ? "" : ", ") + key;
        }
        gModManager.Log("civilization category %lu \"%s\": %s", number,
                        VHModCategoryName(number).c_str(),
                        list.empty() ? "no level on offer" : list.c_str());
    }
}
