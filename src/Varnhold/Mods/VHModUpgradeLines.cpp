// Upgrade lines: the checks that refuse a line before anything is written, the rows the line writes
// in the five tables (every read and write through LineTables, which keeps the first failure's
// text), and vh.upgrade_line, which reads the script's units, epoch and costs.
//
// Tech-tree rows move when rows are added before them or moved between groups, so they are
// addressed by serial across the steps; rows of the other four tables are only appended.
#include "VHModManager.h"

#include "VHModUpgradeLines.h"

#include <algorithm>
#include <map>
#include <vector>

#include "lua.hpp"

#include "VHModDatabase.h"
#include "VHModReplacements.h"
#include "VHModScript.h"
#include "VHModScriptCivilizations.h"
#include "VHModScriptData.h"
#include "VHModStrings.h"

namespace {

using VHModData::Format;
using VHModData::kRefused;

// The two arrays run in parallel with the costs of a line: entry k of mCosts is named
// kCostNames[k] in a script and stored in kCostFields[k]. Gold is entry 3, so gold = 115 ends in
// mCost5. A change of order in one array has to be made in the other.
const char* const kCostFields[kVHModLineCosts] = {"mCost2", "mCost3", "mCost4", "mCost5", "mCost6"};
const char* const kCostNames[kVHModLineCosts] = {"food", "wood", "stone", "gold", "iron"};
// This is a value of mKind in dbtechtree; the three constants after it are values of mKind in
// dbeffects.
constexpr long kUpgradeKind = 7;
constexpr long kGainTechnologyEffect = 8;
constexpr long kLoseTechnologyEffect = 9;
constexpr long kConvertUnitsEffect = 19;
// Where an upgrade's own button goes: below the button of the technology that trains the unit.
constexpr long kUpgradeButtonOffset = 16;
const char kCall[] = "vh.upgrade_line(old, new, { epoch = ..., cost = { ... } })";

// Old unit type -> the folder of the mod whose line last made an upgrade for it.
std::map<long, std::string> sUpgradeLineMods;

// The working set of one line: the five tables and the first failure's text.
class LineTables
{
public:
    // Stops at the first table that can't be had and passes on the database's text. The other
    // methods use the pointers without a null test, so nothing else may be called until this has
    // returned true.
    bool Fetch(std::string& error)
    {
        const char* const names[] = {"dbtechtree", "dbobjects", "dbevents", "dbeffects",
                                     "dbbuttons"};
        // The slots stand in the order of the names above, and Table(k) uses that order too.
        VHModTable** const slots[] = {&mTechTree, &mObjects, &mEvents, &mEffects, &mButtons};
        for (size_t k = 0; k < 5; ++k) {
            *slots[k] = gModDatabase.GetTable(names[k], error);
            if (*slots[k] == nullptr)
                return false;
        }
        return true;
    }
    // Gives the five tables by number, so that the caller can copy them all and put them all back
    // in a loop. k must be 0 to 4.
    VHModTable* Table(const size_t k) const
    {
        VHModTable* const tables[] = {mTechTree, mObjects, mEvents, mEffects, mButtons};
        return tables[k];
    }

    // A field as a whole number (truncated); 0 with the failure recorded.
    long Get(const VHModTable& table, const long row, const char* const field, const long index = 0)
    {
        // A row of -1 from a failed search lands here, so callers may pass search results straight
        // on: the failure is recorded and the 0 returned keeps the code going until the next test
        // of mError.
        if (!Exists(table, row)) {
            Record(table, field, "");
            return 0;
        }
        VHModValue value;
        std::string reason;
        if (!table.Get(static_cast<size_t>(row), field, index, value, reason) ||
            value.mKind != VHModValue::kNumber) {
            Record(table, field, reason.empty() ? "not a number" : reason);
            return 0;
        }
        // The fraction is dropped toward zero: 2.9 reads as 2.
        return static_cast<long>(value.mNumber);
    }
    bool Set(VHModTable& table, const long row, const char* const field, const double number,
             const long index = 0)
    {
        return Write(table, row, field, VHModValue::Number(number), index);
    }
    bool SetText(VHModTable& table, const long row, const char* const field,
                 const std::string& text)
    {
        return Write(table, row, field, VHModValue::Text(text), 0);
    }
    long Count(const VHModTable& table, const long row, const char* const field)
    {
        // A missing row and an unknown field both come out as -1, are recorded, and are returned
        // as 0, so loops over the count simply do nothing.
        const long count =
            Exists(table, row) ? table.GetFieldCount(static_cast<size_t>(row), field) : -1;
        if (count < 0)
            Record(table, field, Exists(table, row) ? "no field " + std::string(field) : "");
        return count < 0 ? 0 : count;
    }
    // Takes a signed row because the searches answer -1 for none; the sign is tested before the
    // cast, which would turn -1 into a huge index.
    static bool Exists(const VHModTable& table, const long row)
    {
        return row >= 0 && static_cast<size_t>(row) < table.mRows.size();
    }
    bool IsHead(const long row) const { return VHModData::IsEpochRow(*mTechTree, row); }
    long Serial(const long row) const
    {
        // 0 stands for no row. Row answers -1 for a serial below 1, so a serial taken from a
        // missing row can't turn into a real row later.
        return Exists(*mTechTree, row)
                   ? static_cast<long>(mTechTree->mRows[static_cast<size_t>(row)].mSerial)
                   : 0;
    }
    // The way back from a serial to the place the row has now. The result holds until the next row
    // is added to or moved within the tech tree, after which it has to be asked for again.
    long Row(const long serial) const
    {
        return serial > 0 ? mTechTree->FindRowBySerial(static_cast<uint64_t>(serial)) : -1;
    }

    // The first technology (not a group head) of the id; -1 for none or an id below 1.
    long FindTechnology(const long id)
    {
        // An mTechnology of 0 means that the unit has no technology, so it must not match a row
        // whose mID could not be read and came back as 0.
        if (id < 1)
            return -1;
        for (size_t k = 0; k < mTechTree->mRows.size(); ++k)
            if (!IsHead(static_cast<long>(k)) && Get(*mTechTree, static_cast<long>(k), "mID") == id)
                return static_cast<long>(k);
        return -1;
    }
    // The first row of dbobjects of the unit type; -1 for none.
    long FindUnit(const long type)
    {
        // Passes over the whole table and returns the first match, so when several rows share a
        // unit type the earliest one stands for it. Parents of technologies are unit types as
        // well, which is why buildings are looked up here too.
        for (size_t k = 0; k < mObjects->mRows.size(); ++k)
            if (Get(*mObjects, static_cast<long>(k), "mUnitType") == type)
                return static_cast<long>(k);
        return -1;
    }
    std::vector<long> Parents(const long technology)
    {
        std::vector<long> parents;
        const long count = Count(*mTechTree, technology, "parents");
        for (long k = 0; k < count; ++k)
            parents.push_back(Get(*mTechTree, technology, "parents", k));
        return parents;
    }
    // The id of the epoch a technology is in.
    long EpochOf(const long technology)
    {
        if (!Exists(*mTechTree, technology))
            return -1;
        return Get(*mTechTree,
                   static_cast<long>(mTechTree->FindGroupHead(static_cast<size_t>(technology))),
                   "mID");
    }
    // The epoch's place in the chain from the first epoch; -1 off the chain.
    long GetEpochPlace(const long epoch)
    {
        // The chain is walked once per LineTables and then kept. That holds because a line adds
        // technologies but no epochs, and changes no mNextEpoch.
        if (!mPlacesMade) {
            mPlacesMade = true;
            std::map<long, long> next;
            for (size_t k = 0; k < mTechTree->mRows.size(); ++k)
                if (IsHead(static_cast<long>(k)))
                    next[Get(*mTechTree, static_cast<long>(k), "mID")] =
                        Get(*mTechTree, static_cast<long>(k), "mNextEpoch");
            // With no first epoch named by the database, the walk starts from the id in the first
            // row of the tree.
            long id = gModDatabase.GetFirstEpoch();
            if (id < 0)
                id = Get(*mTechTree, 0, "mID");
            // If epoch 10 leads to 11 and 11 to 12, they get places 0, 1 and 2. The walk ends at
            // an id that is no epoch, or at one that already has a place, so a chain that loops
            // back ends as well.
            for (long place = 0; next.count(id) != 0 && mPlaces.count(id) == 0; ++place) {
                mPlaces[id] = place;
                id = next[id];
            }
        }
        const auto found = mPlaces.find(epoch);
        return found != mPlaces.end() ? found->second : -1;
    }
    // The rows of dbeffects of kind 19 that the technology's researched event lists.
    std::vector<long> GetConversions(const long technology)
    {
        std::vector<long> conversions;
        // 0 means no event here, and likewise no effect in the list below. Both fields hold row
        // numbers of their tables, not ids.
        const long event = Get(*mTechTree, technology, "mResearchedEvent");
        if (event == 0 || !Exists(*mEvents, event))
            return conversions;
        const long count = Count(*mEvents, event, "effects");
        for (long k = 0; k < count; ++k) {
            const long effect = Get(*mEvents, event, "effects", k);
            if (effect != 0 && Exists(*mEffects, effect) &&
                Get(*mEffects, effect, "mKind") == kConvertUnitsEffect)
                conversions.push_back(effect);
        }
        return conversions;
    }
    // The first standing technology with a conversion whose `field` is the unit type; -1 for none.
    long FindUpgrade(const long type, const char* const field)
    {
        // The field chooses the direction: "mNewUnitClass" finds the upgrade that turns units into
        // the type, "mUnitClass" the one that turns the type into something else. Technologies
        // with mObsoletedByDefault set are passed over, so an upgrade that an earlier line
        // replaced is not found again.
        for (size_t k = 0; k < mTechTree->mRows.size(); ++k) {
            const long row = static_cast<long>(k);
            if (IsHead(row) || Get(*mTechTree, row, "mObsoletedByDefault") != 0)
                continue;
            for (const long conversion : GetConversions(row))
                if (Get(*mEffects, conversion, field) == type)
                    return row;
        }
        return -1;
    }
    // A copy of the technology in the epoch's group with a free id of that epoch; its serial, 0
    // when it could not be made.
    long CopyTechnology(const long sourceSerial, const long epochSerial, const std::string& label)
    {
        const long source = Row(sourceSerial);
        if (!Exists(*mTechTree, source) || Row(epochSerial) < 0) {
            Record(*mTechTree, "label", "");
            return 0;
        }
        // The new row can shift the rows after it, so the epoch's row is looked up by serial only
        // after this call.
        size_t copy = mTechTree->AddRow(static_cast<size_t>(source), -1);
        const size_t epoch = static_cast<size_t>(Row(epochSerial));
        // The move gives the copy a new row number, which replaces the one from AddRow.
        if (mTechTree->FindGroupHead(copy) != epoch)
            copy = mTechTree->MoveToGroup(copy, epoch);
        mTechTree->SetOwnMark(copy, false);
        const long row = static_cast<long>(copy);
        // Taken once the row is in its final group, and returned in place of the row number, since
        // the next copy may move this row.
        const long serial = Serial(row);
        // Asked for after the move, with the epoch's head looked up once more because the move may
        // have shifted it. The id replaces the one copied from the source, which would otherwise
        // stand twice in the table.
        const long id = mTechTree->FindFreeTechnologyID(static_cast<size_t>(Row(epochSerial)));
        Set(*mTechTree, row, "mID", static_cast<double>(id));
        SetText(*mTechTree, row, "label", label);
        return serial;
    }
    // A copy of a dbbuttons row at the table's end; its row, -1 when none was made.
    long AddButton(const long source, const long position, const long hotKey,
                   const std::string& label)
    {
        if (!Exists(*mButtons, source)) {
            Record(*mButtons, "mPosition", "");
            return -1;
        }
        // A copy keeps the other fields of the source, and buttons that other rows point to stay
        // as they were.
        const long row = static_cast<long>(mButtons->AddRow(static_cast<size_t>(source), -1));
        SetText(*mButtons, row, "label", label);
        Set(*mButtons, row, "mPosition", static_cast<double>(position));
        Set(*mButtons, row, "mHotKey", static_cast<double>(hotKey));
        return row;
    }
    long AddEffect(const long kind, const long technology, const long unitClass,
                   const long newUnitClass)
    {
        if (mEffects->mRows.empty()) {
            Record(*mEffects, "mKind", "");
            return -1;
        }
        // The first row serves as a mould. The fields below are reset to 0 or -1 so that its own
        // effect does not leak into the new one, then the four that matter are written.
        const long row = static_cast<long>(mEffects->AddRow(0, -1));
        for (const char* const field :
             {"mValue", "mOffset", "mFactor", "mAreaEffect", "mTerrainType"})
            Set(*mEffects, row, field, 0);
        for (const char* const field : {"mUnitSet", "mMediaIndex", "mAttribute", "mSoundID"})
            Set(*mEffects, row, field, -1);
        Set(*mEffects, row, "mKind", static_cast<double>(kind));
        Set(*mEffects, row, "mTechnology", static_cast<double>(technology));
        Set(*mEffects, row, "mUnitClass", static_cast<double>(unitClass));
        Set(*mEffects, row, "mNewUnitClass", static_cast<double>(newUnitClass));
        return row;
    }
    // The technology in the research list of the building of that type, once.
    void AddResearch(const long buildingType, const long technology)
    {
        const long building = FindUnit(buildingType);
        if (building < 0)
            return;
        // mNumAttributes says how many entries are in use, while the field count says how many the
        // row can hold. The search for a duplicate stays below both.
        const long count = Get(*mObjects, building, "mNumAttributes");
        const long room = Count(*mObjects, building, "mAttributes");
        for (long k = 0; k < count && k < room; ++k)
            if (Get(*mObjects, building, "mAttributes", k) == technology)
                return;
        // With 3 entries in use, indexes 0 to 2 are taken: the technology goes to index 3 and the
        // number in use becomes 4. A list without room makes Set refuse, which is recorded;
        // PlanLine tests for the room beforehand.
        Set(*mObjects, building, "mAttributes", static_cast<double>(technology), count);
        Set(*mObjects, building, "mNumAttributes", static_cast<double>(count + 1));
    }
    void Record(const VHModTable& table, const char* const field, const std::string& reason)
    {
        // Later failures often follow from the first, since a failed read gives 0, so the first
        // text is the one kept. The table and field names make the text non-empty even when the
        // reason is empty, and callers rely on that when they test mError.
        if (mError.empty())
            mError = table.mTableName + " " + field + ": " + reason;
    }

    VHModTable* mTechTree = nullptr;
    VHModTable* mObjects = nullptr;
    VHModTable* mEvents = nullptr;
    VHModTable* mEffects = nullptr;
    VHModTable* mButtons = nullptr;
    std::string mError;

private:
    bool Write(VHModTable& table, const long row, const char* const field, const VHModValue& value,
               const long index)
    {
        std::string reason;
        if (!Exists(table, row)) {
            Record(table, field, "");
            return false;
        }
        if (table.Set(static_cast<size_t>(row), field, index, value, reason))
            return true;
        Record(table, field, reason);
        return false;
    }

    std::map<long, long> mPlaces;
    // Set before the walk, so a table without a usable chain is not walked again at each call.
    bool mPlacesMade = false;
};

// The string id that names an upgrade into the new unit: the string of its upgrade key when
// there is one, else a new string of that key with the upgrade text; 0 when no id is left.
long UpgradeNameID(const long nameStringID, const long newType)
{
    // The key is made from the name's string id and the new unit's type, so a second line into the
    // same unit finds the string of the first instead of using up another id.
    const std::string key = VHModUpgradeKey(nameStringID, newType);
    const long known = VHModFindString(key);
    if (known >= 0)
        return known;
    const long made = VHModSetTextOfKind(key, VHModUpgradeText(nameStringID), true);
    return made >= 0 ? made : 0;
}

// The checks that find the rows a line is made from; false with the refusal.
struct LinePlan
{
    // The technologies here are row numbers, good only until the first row is added to the tech
    // tree. WriteLine therefore reads what it needs from them before it makes a copy, and goes on
    // with serials and ids.
    long mOldTech = -1;
    long mNewTech = -1; // -1 when the line makes the new unit's technology
    // The upgrade that turns another unit into the old one, the step before this line; -1 when
    // there is none. It can supply the cost, the button and the id that the new upgrade builds on.
    long mOwnUpgrade = -1;
    // The upgrade whose build time and button serve as a model: the own upgrade when there is one,
    // else a similar one from the same building, else -1.
    long mTemplate = -1;
    // Unit types of the buildings that research the old technology, not row numbers, so they stay
    // good while rows move.
    std::vector<long> mParents;
};

// Reads the tables and writes nothing, so a refusal here needs no undoing. Reads that fail give 0
// and let the checks run on; the recorded failure is turned into a refusal at the end.
bool PlanLine(LineTables& t, const VHModUpgradeLine& line, LinePlan& plan, std::string& error)
{
    VHModTable& objects = *t.mObjects;
    VHModTable& tree = *t.mTechTree;
    if (!t.Exists(objects, line.mOldUnit) || !t.Exists(objects, line.mNewUnit) ||
        !t.IsHead(line.mEpoch)) {
        error = "the line names a unit or an epoch that is not there";
        return false;
    }
    if (line.mOldUnit == line.mNewUnit) {
        error = "the old unit and the new one are the same unit";
        return false;
    }
    const std::string oldName = objects.GetRowName(static_cast<size_t>(line.mOldUnit));
    plan.mOldTech = t.FindTechnology(t.Get(objects, line.mOldUnit, "mTechnology"));
    if (plan.mOldTech < 0) {
        error = "the old unit, " + oldName + ", has no technology that trains it";
        return false;
    }
    // Places in the chain are compared, not ids. An epoch off the chain has place -1 and is
    // refused as too early whenever the old technology's epoch is on it; the same epoch as the old
    // unit's passes.
    const long linePlace = t.GetEpochPlace(t.Get(tree, line.mEpoch, "mID"));
    if (linePlace < t.GetEpochPlace(t.EpochOf(plan.mOldTech))) {
        error = "the upgrade's epoch comes before " + oldName + "'s own";
        return false;
    }
    plan.mNewTech = t.FindTechnology(t.Get(objects, line.mNewUnit, "mTechnology"));
    // Two units can share one technology. Writing to it as the new unit's would change what the
    // old unit is trained by, so it counts as none and WriteLine makes a copy.
    if (plan.mNewTech == plan.mOldTech)
        plan.mNewTech = -1;
    const long oldType = t.Get(objects, line.mOldUnit, "mUnitType");
    plan.mOwnUpgrade = t.FindUpgrade(oldType, "mNewUnitClass");
    plan.mParents = t.Parents(plan.mOldTech);
    plan.mTemplate = plan.mOwnUpgrade;
    // Without an own upgrade, the model is an upgrade with conversions that has the old
    // technology's first parent among its parents.
    if (plan.mTemplate < 0 && !plan.mParents.empty()) {
        long best = 0;
        for (size_t k = 0; k < tree.mRows.size(); ++k) {
            const long row = static_cast<long>(k);
            if (t.IsHead(row) || t.Get(tree, row, "mKind") != kUpgradeKind ||
                t.GetConversions(row).empty())
                continue;
            const std::vector<long> parents = t.Parents(row);
            if (std::find(parents.begin(), parents.end(), plan.mParents[0]) == parents.end())
                continue;
            const long place = t.GetEpochPlace(t.EpochOf(row));
            // Takes the latest epoch that is not after the line's: with candidates at places 1, 3
            // and 5 and the line at 4, the one at 3 wins. On a tie the first row stays.
            if (place <= linePlace && (plan.mTemplate < 0 || place > best)) {
                plan.mTemplate = row;
                best = place;
            }
        }
    }
    // Past this test, a line without costs has an own upgrade, and WriteLine reads that row for
    // the costs without testing it again.
    if (!line.mHasCost && plan.mOwnUpgrade < 0) {
        error = "no upgrade turns another unit into " + oldName +
                " to take the cost from: give cost = { ... }";
        return false;
    }
    for (const long parent : plan.mParents) {
        const long building = t.FindUnit(parent);
        if (building < 0)
            continue;
        // A line can add two entries to each building: the upgrade and the new unit's technology.
        // With room for 12, a list of 10 passes and one of 11 is refused, even if the new unit's
        // technology is already in it.
        if (t.Get(objects, building, "mNumAttributes") + 2 >
            t.Count(objects, building, "mAttributes")) {
            error = "the research list of " + objects.GetRowName(static_cast<size_t>(building)) +
                    " has no room for the line";
            return false;
        }
    }
    // A value that could not be read was taken as 0 in the checks above, so their result counts
    // only when nothing was recorded.
    if (!t.mError.empty()) {
        error = t.mError;
        return false;
    }
    return true;
}

// The writes of a planned line; false when one failed (its text in t.mError). `said` gets the
// log lines for when the line stands.
bool WriteLine(LineTables& t, const VHMod& mod, const VHModUpgradeLine& line, const LinePlan& plan,
               long& upgradeSerial, std::vector<std::string>& said)
{
    // Works in steps, each ending with a test of mError, so that later steps don't build on ids or
    // rows that were never made. It undoes nothing itself: on false the caller puts the tables
    // back.
    VHModTable& objects = *t.mObjects;
    VHModTable& tree = *t.mTechTree;
    const std::string oldName = objects.GetRowName(static_cast<size_t>(line.mOldUnit));
    const std::string newName = objects.GetRowName(static_cast<size_t>(line.mNewUnit));
    const long oldType = t.Get(objects, line.mOldUnit, "mUnitType");
    const long newType = t.Get(objects, line.mNewUnit, "mUnitType");

    // The upgrade it replaces stands no longer.
    const long replaced = t.FindUpgrade(oldType, "mUnitClass");
    // The search runs before the new upgrade exists, so it can't find the line's own conversion.
    // Setting mObsoletedByDefault hides the found technology from later searches by FindUpgrade.
    if (replaced >= 0) {
        t.Set(tree, replaced, "mObsoletedByDefault", 1);
        // The map knows only upgrades made by lines; a type without an entry has its upgrade
        // credited to the game in the log.
        const auto holder = sUpgradeLineMods.find(oldType);
        said.push_back(
            Format("%s: vh.upgrade_line: %s -> %s replaces %s's upgrade \"%s\"",
                   mod.mFolder.c_str(), oldName.c_str(), newName.c_str(),
                   holder != sUpgradeLineMods.end() ? holder->second.c_str() : "the game",
                   tree.GetRowName(static_cast<size_t>(replaced)).c_str()));
    }

    // What the line takes from the old technology, the template and the own upgrade.
    const long oldSerial = t.Serial(plan.mOldTech);
    const long oldID = t.Get(tree, plan.mOldTech, "mID");
    const long oldHotKey = t.Get(tree, plan.mOldTech, "mHotKey");
    const long oldButton = t.Get(tree, plan.mOldTech, "mButton");
    const long oldPosition = t.Get(*t.mButtons, oldButton, "mPosition");
    const long oldButtonHotKey = t.Get(*t.mButtons, oldButton, "mHotKey");
    const long epochSerial = t.Serial(line.mEpoch);
    // Copied out now because the row numbers in the plan go stale with the first copy below. Costs
    // given by the script are used alone and are not mixed with those of the own upgrade.
    long costs[kVHModLineCosts] = {};
    for (size_t k = 0; k < kVHModLineCosts; ++k)
        costs[k] = line.mHasCost ? static_cast<long>(line.mCosts[k])
                                 : t.Get(tree, plan.mOwnUpgrade, kCostFields[k]);
    const bool hasTemplate = plan.mTemplate >= 0;
    const long buildTime = hasTemplate ? t.Get(tree, plan.mTemplate, "mBuildTime") : 0;
    const long templateButton = hasTemplate ? t.Get(tree, plan.mTemplate, "mButton") : oldButton;
    const bool hasOwn = plan.mOwnUpgrade >= 0;
    const long ownID = hasOwn ? t.Get(tree, plan.mOwnUpgrade, "mID") : 0;
    const long ownButton = hasOwn ? t.Get(tree, plan.mOwnUpgrade, "mButton") : -1;
    long newSerial = plan.mNewTech >= 0 ? t.Serial(plan.mNewTech) : 0;
    if (!t.mError.empty())
        return false;

    // The new unit's technology: a copy of the old one when it has none of its own.
    if (plan.mNewTech < 0) {
        newSerial = t.CopyTechnology(oldSerial, epochSerial, newName);
        const long copy = t.Row(newSerial);
        t.Set(tree, copy, "mUnitClass", static_cast<double>(newType));
        // The unit is tied to the copy by id, and the id is read back from the row because
        // CopyTechnology chose it.
        t.Set(objects, line.mNewUnit, "mTechnology", static_cast<double>(t.Get(tree, copy, "mID")));
    }
    long newTech = t.Row(newSerial);
    t.Set(tree, newTech, "mObsoletedByDefault", 0);
    t.Set(tree, newTech, "mHotKey", static_cast<double>(oldHotKey));
    const long newID = t.Get(tree, newTech, "mID");
    const long current = t.Get(tree, newTech, "mButton");
    // The new unit's button is a copy of its present one, or of the old unit's when it has none,
    // put at the old unit's position with its hot key. The new unit thus appears where the old one
    // was.
    const long newButton =
        t.AddButton(current > 0 && t.Exists(*t.mButtons, current) ? current : oldButton,
                    oldPosition, oldButtonHotKey, newName);
    t.Set(tree, newTech, "mButton", static_cast<double>(newButton));
    if (!t.mError.empty())
        return false;

    // The upgrade technology.
    const std::string label = newName + " Upgrade";
    // Starting from the old technology gives the upgrade its epoch group and every field not set
    // below; the settings then take away what made it train a unit. This copy can move the new
    // unit's technology, which is fetched again by serial further down.
    upgradeSerial = t.CopyTechnology(oldSerial, epochSerial, label);
    const long upgrade = t.Row(upgradeSerial);
    const std::pair<const char*, double> settings[] = {
        {"mKind", kUpgradeKind},  {"mMakesUnit", 0},     {"mUnitClass", 0},
        {"mHotKey", -1},          {"mObsoleteEvent", 0}, {"mObsoletedByDefault", 0},
        {"mCountsTowardEpoch", 0}};
    for (const auto& [field, value] : settings)
        t.Set(tree, upgrade, field, value);
    // Tested before the name is set, because UpgradeNameID may make a new string and should not do
    // so for a line that has already failed.
    if (!t.mError.empty())
        return false;
    t.Set(tree, upgrade, "mNameID",
          static_cast<double>(
              UpgradeNameID(t.Get(objects, line.mNewUnit, "mNameStringID"), newType)));
    for (size_t k = 0; k < kVHModLineCosts; ++k)
        t.Set(tree, upgrade, kCostFields[k], static_cast<double>(costs[k]));
    // Without a model, the upgrade keeps the build time copied from the old technology.
    if (hasTemplate)
        t.Set(tree, upgrade, "mBuildTime", static_cast<double>(buildTime));
    // The copied prerequisites are those of the old unit's technology, so they are cleared. The
    // own list below carries the one link the upgrade has: the id of the own upgrade, or nothing.
    for (const char* const field :
         {"mPrerequisite1", "mPrerequisite2", "mPrerequisite3", "mPrerequisite4"})
        t.Set(tree, upgrade, field, 0);
    if (t.Exists(tree, upgrade))
        tree.SetOwnList(static_cast<size_t>(upgrade),
                        hasOwn ? std::vector<int64_t>{ownID} : std::vector<int64_t>());
    const long upgradeButton =
        hasOwn ? ownButton
               : t.AddButton(templateButton, oldPosition + kUpgradeButtonOffset, -1, label);
    t.Set(tree, upgrade, "mButton", static_cast<double>(upgradeButton));
    const long upgradeID = t.Get(tree, upgrade, "mID");
    if (!t.mError.empty())
        return false;

    // The event of its research and its three effects.
    const long gain = t.AddEffect(kGainTechnologyEffect, newID, 0, 0);
    const long lose = t.AddEffect(kLoseTechnologyEffect, oldID, 0, 0);
    const long convert = t.AddEffect(kConvertUnitsEffect, newID, oldType, newType);
    if (!t.mError.empty())
        return false;
    if (t.mEvents->mRows.empty()) {
        t.Record(*t.mEvents, "label", "");
        return false;
    }
    // The event is a copy of the first row, whose label and list of effects are then replaced.
    const long event = static_cast<long>(t.mEvents->AddRow(0, -1));
    t.SetText(*t.mEvents, event, "label", label + " Researched");
    std::string reason;
    // SetList is called on the table directly, not through Set of LineTables, so its failure has
    // to be put into mError here, without overwriting an earlier one.
    if (!t.mEvents->SetList(
            static_cast<size_t>(event), "effects",
            {static_cast<double>(gain), static_cast<double>(lose), static_cast<double>(convert)},
            reason) &&
        t.mError.empty())
        t.mError = "dbevents effects: " + reason;
    t.Set(tree, upgrade, "mResearchedEvent", static_cast<double>(event));

    // The new unit's technology comes with the upgrade, in the buildings of the old one.
    newTech = t.Row(newSerial);
    for (const char* const field :
         {"mPrerequisite1", "mPrerequisite2", "mPrerequisite3", "mPrerequisite4"})
        t.Set(tree, newTech, field, 0);
    // Links the new unit's technology to the upgrade by id, in place of the prerequisites just
    // cleared. With an own upgrade the chain reads: own upgrade, this upgrade, new unit's
    // technology.
    if (t.Exists(tree, newTech))
        tree.SetOwnList(static_cast<size_t>(newTech), {upgradeID});
    for (const long parent : plan.mParents) {
        t.AddResearch(parent, upgradeID);
        t.AddResearch(parent, newID);
    }
    if (!t.mError.empty())
        return false;
    said.push_back(Format("%s: vh.upgrade_line: %s -> %s, upgrade %ld (%s), event %ld",
                          mod.mFolder.c_str(), oldName.c_str(), newName.c_str(), upgradeID,
                          label.c_str(), event));
    return true;
}

// vh.upgrade_line's cost table on the top of the stack.
bool ReadCosts(lua_State* const state, VHModUpgradeLine& line, std::string& refusal)
{
    // Called with the value of the cost option on top of the stack, and leaves it there whether it
    // succeeds or refuses.
    if (!lua_istable(state, -1)) {
        refusal = Format("%s: cost is a table, { food = 115, gold = 115 }", kCall);
        return false;
    }
    // Set even for an empty table, which counts as a cost given: nothing is then taken from the
    // own upgrade.
    line.mHasCost = true;
    const int table = lua_absindex(state, -1);
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        size_t kind = kVHModLineCosts;
        // The type is tested first because lua_tostring changes a number key into a string in
        // place, which would confuse lua_next.
        if (lua_type(state, -2) == LUA_TSTRING) {
            const std::string key = lua_tostring(state, -2);
            for (size_t k = 0; k < kVHModLineCosts; ++k)
                if (key == kCostNames[k])
                    kind = k;
        }
        int whole = 0;
        // Only real numbers count; a string such as "115" leaves whole at 0 and is refused.
        const lua_Integer number =
            lua_type(state, -1) == LUA_TNUMBER ? lua_tointegerx(state, -1, &whole) : 0;
        // Removes the value and leaves the key, which lua_next needs for the next step. A refusal
        // pops the key as well.
        lua_pop(state, 1);
        if (kind == kVHModLineCosts || whole == 0 || number < 0) {
            lua_pop(state, 1);
            refusal =
                Format("%s: a cost is food, wood, stone, gold or iron = a whole number", kCall);
            return false;
        }
        line.mCosts[kind] = number;
    }
    return true;
}

// vh.upgrade_line(old, new, { epoch = ..., cost = { ... } })
int UpgradeLineBody(lua_State* const state, std::string& refusal)
{
    if (!VHModData::FirstRun("vh.upgrade_line", refusal))
        return kRefused;
    VHModUpgradeLine line;
    long oldRow = -1;
    long newRow = -1;
    if (!VHModData::ScriptUnitRow(state, 1, kCall, oldRow, refusal) ||
        !VHModData::ScriptUnitRow(state, 2, kCall, newRow, refusal))
        return kRefused;
    line.mOldUnit = oldRow;
    line.mNewUnit = newRow;
    bool hasEpoch = false;
    const bool read = VHModCivScript::EachOption(state, 3, [&](const std::string& key) {
        if (key == "cost")
            return ReadCosts(state, line, refusal);
        if (key != "epoch") {
            refusal = Format("%s: no option %s (epoch, cost)", kCall, key.c_str());
            return false;
        }
        long row = -1;
        if (!VHModData::TestEpoch(state, -1, row, refusal))
            return false;
        // TestEpoch can succeed without yielding a row, so that case is refused separately.
        if (row < 0) {
            refusal = Format("%s: %s: %s", kCall, "epoch", VHModData::kEpochGiven);
            return false;
        }
        line.mEpoch = row;
        hasEpoch = true;
        return true;
    });
    if (!read)
        return kRefused;
    if (!hasEpoch) {
        refusal = Format("%s: the upgrade's epoch is given", kCall);
        return kRefused;
    }
    const VHMod* const mod = VHModScriptRunningMod();
    VHModTable* const objects = VHModData::KindTable(0, refusal);
    if (mod == nullptr || objects == nullptr)
        return kRefused;
    // The names are taken before the line is made, so the refusal text can use them whatever
    // happens to the tables.
    const std::string oldName = objects->GetRowName(static_cast<size_t>(oldRow));
    const std::string newName = objects->GetRowName(static_cast<size_t>(newRow));
    long upgrade = -1;
    std::string why;
    if (!VHModAddUpgradeLine(*mod, line, upgrade, why)) {
        refusal = Format("vh.upgrade_line(\"%s\", \"%s\"): %s", oldName.c_str(), newName.c_str(),
                         why.c_str());
        return kRefused;
    }
    VHModTable* const tree = VHModData::TechTree(refusal);
    if (tree == nullptr)
        return kRefused;
    // The script gets the upgrade by serial, so later moves of tech-tree rows don't make its
    // handle point to another row.
    VHModData::PushRow(state, tree, tree->mRows[static_cast<size_t>(upgrade)].mSerial);
    return 1;
}

int UpgradeLine(lua_State* const state)
{
    // This raises a Lua error for a missing or wrong third argument, and is done here, where no
    // C++ object with a destructor is alive to be skipped.
    luaL_checktype(state, 3, LUA_TTABLE);
    return VHModData::Run(state, &UpgradeLineBody);
}

} // namespace

bool VHModAddUpgradeLine(const VHMod& mod, const VHModUpgradeLine& line, long& upgradeRow,
                         std::string& error)
{
    // Stays -1 on each path that returns false; the row is filled in only after everything was
    // written.
    upgradeRow = -1;
    LineTables t;
    if (!t.Fetch(error))
        return false;
    LinePlan plan;
    if (!PlanLine(t, line, plan, error))
        return false;
    // A line that fails part-way leaves no row of it behind: the five tables are put back whole.
    std::vector<VHModTable> saved;
    for (size_t k = 0; k < 5; ++k)
        saved.push_back(*t.Table(k));
    long upgradeSerial = 0;
    std::vector<std::string> said;
    if (!WriteLine(t, mod, line, plan, upgradeSerial, said)) {
        // The contents are assigned back into the same table objects, so pointers to the tables
        // held elsewhere stay good.
        for (size_t k = 0; k < 5; ++k)
            *t.Table(k) = std::move(saved[k]);
        error = t.mError;
        return false;
    }
    // Noted only once the line stands, so a failed line is not named as holder. A later line for
    // the same old unit type takes over the entry.
    sUpgradeLineMods[t.Get(*t.mObjects, line.mOldUnit, "mUnitType")] = mod.mFolder;
    // The messages were held back until now, so the log does not report a replacement that was
    // undone.
    for (const std::string& text : said)
        gModManager.Log("%s", text.c_str());
    upgradeRow = t.Row(upgradeSerial);
    return true;
}

void VHModDropUpgradeLines()
{
    // After this, upgrades that are replaced are credited to the game until new lines are made.
    sUpgradeLineMods.clear();
}

void VHModScriptAddUpgradeLine(lua_State* const state)
{
    // Expects the vh table on top of the stack. The pushed function puts it at -2, and
    // lua_setfield pops the function, leaving the stack as it was.
    lua_pushcfunction(state, &UpgradeLine);
    lua_setfield(state, -2, "upgrade_line");
}
