/*
 * Holds the upgrade categories and the premade civilizations, and turns a packed upgrade id into a
 * value, a cost and an effect on a player. Load has to fill the categories before lookups can
 * succeed, and the mod host adds its own after the table's. ApplyUpgrade fetches the level's
 * value, finds the player and the category's unit set, and sends VHCBProcessUpgrade over the unit
 * types; that functor asks the mod host first and falls back on ApplyUpgradeLevel. Category
 * numbers are positions in mCategories, so the order of loading decides what an id means.
 */
#include "VHCivilizationManager.h"

#include <cstdio>
#include <cstring>

#include "USort.h"
#include "VHDbTableFile.h"
#include "VHModHost.h"
#include "VHPlayer.h"
#include "VHPlayerWorld.h"
#include "VHSmallTables.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

VHCivilizationManager gCivilizationManager;

namespace {

// The size of a row in the table, which has fewer levels than the entry in memory.
constexpr unsigned long kRowBytes = sizeof(VHDTRecords::VHCivilizationCategoryEntry);

long HalfUp(float x)
{
    // The cast cuts toward zero, so adding a half rounds half up for values from zero up: 2.4
    // gives 2 and 2.5 gives 3.
    return static_cast<long>(x + 0.5f);
}

float AtLeastOne(float x)
{
    return x > 1.0f ? x : 1.0f;
}

// max(1, half-up(x)).
long AtLeastOneHalfUp(float x)
{
    // A result of zero is lifted too: 0.3 rounds to 0 and comes back as 1.
    const long rounded = HalfUp(x);
    return rounded > 1 ? rounded : 1;
}

// Collects every id it is given.
class VHCMGetUpgrades : public VHCMUpgradeFunctor
{
public:
    // Only a reference is kept, so the vector has to outlive the functor.
    explicit VHCMGetUpgrades(std::vector<unsigned short>& ids) : mIds(ids) {}
    bool operator()(unsigned short id, unsigned long, unsigned long) override
    {
        mIds.push_back(id);
        return true;
    }

private:
    std::vector<unsigned short>& mIds;
};

// Applies one level to each unit type of a category's unit set for one player.
class VHCBProcessUpgrade : public VHUnitSetFunctor
{
public:
    VHCBProcessUpgrade(VHPlayer* player, unsigned long category, unsigned long level, float value)
        : mPlayer(player), mCategory(category), mLevel(level), mValue(value)
    {}
    bool Execute(long unitType) override
    {
        // A unit type without a class, or without an upgrade record for this player, is passed
        // over with the same answer as a processed one.
        if (VHGetUnitClass(unitType) == nullptr)
            return true;
        VHUnitClassUpgrade* const upgrade = mPlayer->GetUnitClassUpgrade(unitType);
        if (upgrade == nullptr)
            return true;
        float value = mValue;
        // Level 2 raises hit points, and the game variant enlarges the share per unit type: 0.1
        // with a factor of 0.5 becomes 0.15. Without a variant the value stays as it is.
        if (mLevel == 2) {
            const VHGameVariant* const variant = VHPlayerWorldGameVariant();
            value *= 1.0f + (variant != nullptr ? variant->GetFactor(unitType) : 0.0f);
        }
        // A category that a mod added applies its own levels.
        if (!VHMod().ApplyCivilizationLevel(mCategory, upgrade, mLevel, unitType, value, mPlayer))
            VHCivilizationManager::ApplyUpgradeLevel(upgrade, mLevel, unitType, value, mPlayer);
        return true;
    }

private:
    VHPlayer* mPlayer;
    unsigned long mCategory;
    unsigned long mLevel;
    float mValue;
};

} // namespace

VHCivilizationManager::VHCivilizationManager()
{
    // GetCategoryNameID can read slots that hold no category, so they have to start as zeros.
    std::memset(mCategories, 0, sizeof mCategories);
}

VHCivilizationManager::~VHCivilizationManager() = default;

void VHCivilizationManager::Clear()
{
    std::memset(mCategories, 0, sizeof mCategories);
    mCategoryCount = 0;
    mPremade.clear();
    mEras.clear();
    // Load sets this again, to 37 when no mod adds categories.
    mLevelCount = kVHCivilizationMaxLevels;
}

bool VHCivilizationManager::AddCategory(const VHCivilizationCategoryEntry& entry)
{
    if (mCategoryCount >= static_cast<int64_t>(kVHCivilizationCategories)) {
        char line[200];
        // The precision in the format stops at the label's 100 bytes, as the array need not end in
        // a null character.
        std::snprintf(line, sizeof line,
                      "civilization category %d (\"%.100s\") left out: at most %lu categories",
                      static_cast<int>(entry.mDatabaseID), entry.label, kVHCivilizationCategories);
        VHMod().Log(line);
        return false;
    }
    mCategories[mCategoryCount++] = entry;
    return true;
}

// The count is not reset here, so loading a second time without Clear would append the rows after
// the old ones.
ESResult VHCivilizationManager::Load(FSFile* file)
{
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    uint32_t count = 0;
    result = reader.ReadCount(count, kRowBytes);
    int32_t lastDatabaseID = 0;
    int32_t lastIndex = 0;
    for (uint32_t i = 0; result == keseOK && i < count; ++i) {
        VHCivilizationCategoryEntry entry;
        // The record read fills only the first kRowBytes; zeroing first gives the levels beyond
        // the row a value and cost of 0.
        std::memset(&entry, 0, sizeof entry);
        result = reader.ReadRecord(&entry, kRowBytes);
        // A category's number is its place among the accepted rows, not its mIndex: rows of index
        // 1, 0 and 2 give categories 0 and 1. Skipped and refused rows do not count as the last
        // one handed to the mod host.
        if (result == keseOK && entry.mIndex > 0 && AddCategory(entry)) {
            lastDatabaseID = entry.mDatabaseID;
            lastIndex = entry.mIndex;
        }
    }
    reader.Close();
    // The mods' categories come after the game's; their levels reach past the file's 37.
    VHMod().MakeCivilizationCategories(lastDatabaseID, lastIndex);
    // Sets the highest level that lookups accept and that ForEachUpgrade visits. This and the mod
    // step run after a failed read as well, whose result is still returned.
    mLevelCount = VHMod().AddsCivilizationCategories() ? kVHCivilizationMaxLevels
                                                       : kVHCivilizationTableLevels;
    return result;
}

ESResult VHCivilizationManager::LoadPremadeCivilizations(FSFile* file)
{
    // Emptied before the file is opened, so a failed open leaves both lists empty.
    mPremade.clear();
    mEras.clear();
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    uint32_t count = 0;
    result = reader.ReadCount(count, sizeof(VHCivilizationEntry));
    std::vector<VHCivilizationEntry> rows;
    for (uint32_t i = 0; result == keseOK && i < count; ++i) {
        VHCivilizationEntry entry;
        std::memset(&entry, 0, sizeof entry);
        result = reader.ReadRecord(&entry, sizeof entry);
        if (result == keseOK)
            rows.push_back(entry);
    }
    reader.Close();
    // Rows read before a failure are still sorted and listed below, and the failure is returned at
    // the end.
    if (rows.empty())
        return result;
    // The civilizations that scripts declared get their checksums.
    VHMod().MakeDeclaredCivilizations(rows);
    // By index, rows of equal index in file order, so that every machine lists them alike.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Row positions are sorted, not the rows, because the position breaks ties. No two elements
    // then compare equal, so the order does not depend on how USort treats equals: indexes 5, 2, 5
    // give positions 1, 0, 2.
    USort(order.begin(), order.end(), [&rows](size_t a, size_t b) {
        return rows[a].mIndex != rows[b].mIndex ? rows[a].mIndex < rows[b].mIndex : a < b;
    });
    for (const size_t i : order) {
        mPremade.push_back(rows[i]);
        bool known = false;
        for (const int64_t era : mEras)
            known = known || era == rows[i].mEraNameID;
        if (!known)
            mEras.push_back(rows[i].mEraNameID);
    }
    return result;
}

bool VHCivilizationManager::GetCategory(unsigned long category, VHCivilizationCategoryEntry** out)
{
    if (category >= static_cast<unsigned long>(mCategoryCount))
        return false;
    // The pointer leads into the manager's own array: writing through it changes later lookups,
    // and Clear zeroes what it points to.
    if (out != nullptr)
        *out = &mCategories[category];
    return true;
}

bool VHCivilizationManager::GetCategoryNameID(unsigned long category, long* out) const
{
    // Checked against the 35 slots and not the count, so an unused slot answers true with name id
    // 0.
    if (category >= kVHCivilizationCategories)
        return false;
    if (out != nullptr)
        *out = mCategories[category].mNameID;
    return true;
}

bool VHCivilizationManager::GetCategoryLevel(unsigned long category, unsigned long level,
                                             float* value, float* cost) const
{
    // Level 0 would index before the array, and a six-bit level can reach 63 while the array holds
    // 60, so both ends are refused. The outputs are then left untouched.
    if (category >= static_cast<unsigned long>(mCategoryCount) || level == 0 ||
        level > static_cast<unsigned long>(mLevelCount))
        return false;
    if (value != nullptr)
        *value = mCategories[category].mLevels[level - 1][0];
    if (cost != nullptr)
        *cost = mCategories[category].mLevels[level - 1][1];
    return true;
}

bool VHCivilizationManager::LookupLevel(unsigned short id, float* value, float* cost) const
{
    unsigned long category = 0;
    unsigned long level = 0;
    // Id 200 is 3 * 64 + 8, so category 3, level 8.
    SplitAttribute(id, &category, &level);
    return GetCategoryLevel(category, level, value, cost);
}

long VHCivilizationManager::GetExtraCost(unsigned short id) const
{
    const unsigned long category = id >> 6;
    return category < static_cast<unsigned long>(mCategoryCount) ? mCategories[category].mCost : 0;
}

long VHCivilizationManager::CountInCategory(unsigned short id,
                                            const std::vector<unsigned short>* list) const
{
    long count = 0;
    // Only the category part is compared, and duplicates count each time: 130 and 140 are levels 2
    // and 12 of category 2 and count together. A null list gives 0.
    if (list != nullptr)
        for (const unsigned short other : *list)
            count += (other >> 6) == (id >> 6) ? 1 : 0;
    return count;
}

bool VHCivilizationManager::ForEachUpgradeOfCategory(unsigned long category,
                                                     VHCMUpgradeFunctor& functor) const
{
    if (category >= kVHCivilizationCategories)
        return false;
    for (unsigned long level = 1; level <= static_cast<unsigned long>(mLevelCount); ++level)
        if (!functor(MakeUpgrade(category, level), category, level))
            return false;
    return true;
}

bool VHCivilizationManager::ForEachUpgrade(VHCMUpgradeFunctor& functor) const
{
    // Slots without a category are visited too: at 37 levels that makes 35 * 37 = 1295 ids,
    // however many categories are loaded. LookupLevel tells which of them have a category.
    for (unsigned long category = 0; category < kVHCivilizationCategories; ++category)
        if (!ForEachUpgradeOfCategory(category, functor))
            return false;
    return true;
}

std::vector<unsigned short> VHCivilizationManager::GetUpgrades() const
{
    std::vector<unsigned short> ids;
    VHCMGetUpgrades collect(ids);
    ForEachUpgrade(collect);
    return ids;
}

void VHCivilizationManager::GetCivilizationsOfType(std::vector<VHCivilizationEntry>& out,
                                                   long era) const
{
    out.clear();
    for (const VHCivilizationEntry& entry : mPremade)
        if (entry.mEraNameID == era)
            out.push_back(entry);
}

long VHCivilizationManager::PremadeChecksum(const UWideString& name,
                                            const std::vector<unsigned short>& ids)
{
    long checksum = static_cast<long>(ids.size());
    // A character counts by its low eight bits as a signed number, so code 233 adds -23. The name
    // "Ab" with ids 66 and 130 gives 2 + 65 + 98 + 66 + 130 = 361. Being a sum, it is the same for
    // the ids in another order.
    for (long i = 0; i < name.GetLength(); ++i)
        checksum += static_cast<int8_t>(name[static_cast<int>(i)]);
    for (const unsigned short id : ids)
        checksum += id;
    return checksum;
}

bool VHCivilizationManager::MatchesPremadeCivilization(const UWideString& fileName,
                                                       const UWideString& name,
                                                       const std::vector<unsigned short>& ids,
                                                       long* nameID) const
{
    for (const VHCivilizationEntry& entry : mPremade) {
        // The extra zero byte ends a name that fills the whole field, which strcmp needs.
        char file[sizeof entry.mFileName + 1] = {};
        std::memcpy(file, entry.mFileName, sizeof entry.mFileName);
        if (std::strcmp(file, fileName.GetText()) != 0)
            continue;
        // The first entry with the file name decides, and its name id is handed out even when the
        // checksum then differs.
        if (nameID != nullptr)
            *nameID = entry.mNameID;
        return entry.mChecksum == PremadeChecksum(name, ids);
    }
    if (nameID != nullptr)
        *nameID = 0;
    return false;
}

bool VHCivilizationManager::ApplyUpgrade(unsigned short id, long player) const
{
    float value = 0.0f;
    // This check also keeps id >> 6 within the loaded categories, where it indexes mCategories
    // further down.
    if (!LookupLevel(id, &value, nullptr))
        return false;
    VHPlayer* const owner = gWorld != nullptr ? gWorld->GetPlayer(player) : nullptr;
    // A missing world or player is no failure, so callers that stop at false, such as Reapply,
    // carry on.
    if (owner == nullptr)
        return true;
    // A mod's level that belongs to the player rather than to its unit classes (a script's power)
    // is asked once with no unit class, so that it takes effect whatever the unit set holds.
    VHMod().ApplyCivilizationLevel(static_cast<unsigned long>(id >> 6), nullptr, id & 63u, -1,
                                   value, owner);
    const VHUnitSet* const set =
        gUnitSetManager.GetSet(static_cast<unsigned long>(mCategories[id >> 6].mUnitSet));
    if (set == nullptr)
        return true;
    VHCBProcessUpgrade process(owner, static_cast<unsigned long>(id >> 6), id & 63u, value);
    set->ForEach(&process);
    return true;
}

void VHCivilizationManager::ApplyUpgradeLevel(VHUnitClassUpgrade* upgrade, unsigned long level,
                                              long unitType, float v, VHPlayer* player)
{
    (void)unitType;
    // Shares are taken of the class's own figures and not of the upgraded ones, so additive levels
    // do not compound: two of 0.1 on 100 hit points add 20, not 21.
    const VHUnitClass* const c = upgrade->GetUnitClass();
    int64_t* const times = upgrade->mGatherTime;
    switch (level) {
    case 1:
        // The test keeps a unit without attack at zero, since AtLeastOne would give it 1. An
        // attack of 4 at 0.1 yields 0.4 and so gains 1.
        if (c->mAttack != 0)
            upgrade->mAttack += AtLeastOne(v * static_cast<float>(c->mAttack));
        break;
    case 2: upgrade->mHitPoints += HalfUp(v * static_cast<float>(c->mHitPoints)); break;
    // Times are subtracted, as a smaller one is the improvement: 20 at 0.1 drops by 2.
    case 3: upgrade->mReloadTime -= HalfUp(v * static_cast<float>(c->mReloadTime)); break;
    case 4:
        // The class and the upgrade have separate armor counts, so the loop ends at the smaller.
        for (unsigned long k = 0; k < kVHUnitClassArmors && k < kVHUpgradeArmors; ++k)
            upgrade->mArmor[k] +=
                static_cast<float>(AtLeastOneHalfUp(v * static_cast<float>(c->mArmor[k])));
        break;
    case 5:
        upgrade->SetRange(upgrade->mRange + AtLeastOne(v * c->mRange));
        upgrade->mLineOfSight += AtLeastOne(v * c->mLineOfSight);
        break;
    case 6: upgrade->SetMaxVelocity(upgrade->mMaxVelocity + v * c->mMaxVelocity); break;
    case 7: upgrade->mFlightTime += AtLeastOneHalfUp(v * static_cast<float>(c->mFlightTime)); break;
    case 8: upgrade->mAreaEffect += v * c->mAreaEffect; break;
    case 9:
        // Levels 9 and 17 share place 4 of the gathering times: this one serves classes outside
        // category 22 and level 17 those inside it, so no class gets both.
        if (c->mCategory != 22) {
            times[4] -= HalfUp(v * static_cast<float>(c->mGatherTime[4]));
            times[5] -= HalfUp(v * static_cast<float>(c->mGatherTime[5]));
        }
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: {
        // Wood, gold, farming, stone and iron, by their places among the gathering times.
        static const unsigned long kTimeOfLevel[] = {0, 2, 6, 1, 3};
        // Level 12, for example, picks entry 2 and so gathering time 6.
        const unsigned long k = kTimeOfLevel[level - 10];
        times[k] -= HalfUp(v * static_cast<float>(c->mGatherTime[k]));
        break;
    }
    // A product, so repeated upgrades do compound: two of 0.1 leave 0.9 * 0.9 = 0.81 of the
    // factor.
    case 15: upgrade->mUpgradeFactor1 *= 1.0f - v; break;
    // Levels 16, 20 and 21 change the player and not the unit class, and do so once per unit type
    // that reaches this function.
    case 16: player->mConversionFactor *= v; break;
    case 17:
        if (c->mCategory == 22)
            times[4] -= HalfUp(v * static_cast<float>(c->mGatherTime[4]));
        break;
    case 18:
        upgrade->mRepairRate += AtLeastOneHalfUp(v * static_cast<float>(c->mRepairRate));
        break;
    case 20: player->mElevationBonus += v; break;
    case 21:
        // With a limit of 200 and a value of 0.1 the bonus grows by 20.
        player->mPopulationLimitBonus +=
            HalfUp(v * static_cast<float>(player->GetPopulationLimit(0)));
        break;
    case 23: upgrade->mUpgradeCostFactor *= 1.0f - v; break;
    default:
        // 19 (the area-effect range) waits for the area effects; 22 and 24 up change nothing.
        break;
    }
}

// Passing the pointer on as an FSFile needs the full definition of FSFileSpec, not just its
// forward declaration.
ESResult VHCivilizationManagerLoad(FSFileSpec* file)
{
    return gCivilizationManager.Load(file);
}

ESResult VHCivilizationManagerLoadPremade(FSFileSpec* file)
{
    return gCivilizationManager.LoadPremadeCivilizations(file);
}
