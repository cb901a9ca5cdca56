/*
 * Loads the unit sets so that a set's index in mSets is its table row, and answers membership by
 * row. Load makes two passes: it builds the sets and keeps their links as row numbers, then turns
 * the numbers into pointers, because a row may name a later one. The manager owns the sets, so
 * pointers from GetSet and the links between sets end with Clear or the next Load.
 */
#include "VHUnitSetManager.h"

#include <cstring>

#include "FSFileSpec.h"
#include "VHDTRecords.h"
#include "VHDbTableFile.h"
#include "VHUnitSet.h"

// ReadRecord fills the struct in one piece, so its size has to match the table row.
static_assert(sizeof(VHDTRecords::VHUnitSetRecord) == kVHUnitSetRecordBytes);

VHUnitSetManager gUnitSetManager;

VHUnitSetManager::~VHUnitSetManager()
{
    Clear();
}

void VHUnitSetManager::Clear()
{
    for (VHUnitSet* const set : mSets)
        delete set;
    mSets.clear();
}

VHUnitSet* VHUnitSetManager::GetSet(unsigned long row) const
{
    return row < mSets.size() ? mSets[row] : nullptr;
}

bool VHUnitSetManager::Contains(long type, unsigned long row) const
{
    const VHUnitSet* const set = GetSet(row);
    // A negative type would become a huge number in the cast, and a set with nothing of its own
    // would accept it.
    return set != nullptr && type >= 0 && set->Contains(static_cast<unsigned long>(type));
}

namespace {

// Whether `target` reaches `set` through included and excluded links (so that linking set to
// target would close a cycle).
bool Reaches(const VHUnitSet* target, const VHUnitSet* set, std::vector<const VHUnitSet*>& seen)
{
    if (target == nullptr)
        return false;
    if (target == set)
        return true;
    // A set already walked is not walked again, so sets shared by several links cost one visit.
    for (const VHUnitSet* const visited : seen) {
        if (visited == target)
            return false;
    }
    seen.push_back(target);
    return Reaches(target->mIncludedSet, set, seen) || Reaches(target->mExcludedSet, set, seen);
}

// The set of a link value (a row above 0 and below the row count), or null.
VHUnitSet* Linked(const std::vector<VHUnitSet*>& sets, int32_t row)
{
    return row > 0 && static_cast<size_t>(row) < sets.size() ? sets[static_cast<size_t>(row)]
                                                             : nullptr;
}

} // namespace

ESResult VHUnitSetManager::Load(FSFile* file)
{
    Clear();
    VHDbTableFile reader(file);
    ESResult result = reader.Open();
    if (result != keseOK)
        return result;
    uint32_t count = 0;
    result = reader.ReadCount(count, kVHUnitSetRecordBytes);
    if (result != keseOK)
        return result;
    std::vector<std::pair<int32_t, int32_t>> links;
    for (uint32_t i = 0; i < count; ++i) {
        VHDTRecords::VHUnitSetRecord record = {};
        result = reader.ReadRecord(&record, sizeof record);
        // Leaves the loop rather than the function, so the reader is closed and the sets read so
        // far are still linked.
        if (result != keseOK)
            break;
        // An empty row keeps its place with a null set and empty links, so later rows keep their
        // index and `links` stays in step with mSets.
        if (record.mID < 1) {
            mSets.push_back(nullptr);
            links.emplace_back(0, 0);
            continue;
        }
        VHUnitSet* const set = new VHUnitSet();
        // One byte longer than the field and zeroed, so a name that fills the field still ends.
        char name[sizeof record.mName + 1] = {};
        std::memcpy(name, record.mName, sizeof record.mName);
        set->mName = name;
        set->mShowInEditor = record.mShowInEditor != 0;
        for (const uint32_t family : record.mFamilies)
            set->AddFamily(family);
        for (const int32_t type : record.mUnitTypes) {
            if (type >= 1)
                set->AddUnitType(static_cast<unsigned long>(type));
        }
        links.emplace_back(record.mIncludedSet, record.mExcludedSet);
        mSets.push_back(set);
    }
    reader.Close();
    for (size_t i = 0; i < mSets.size(); ++i) {
        VHUnitSet* const set = mSets[i];
        if (set == nullptr)
            continue;
        std::vector<const VHUnitSet*> seen;
        VHUnitSet* const included = Linked(mSets, links[i].first);
        // Links are added one by one and tested against those already made. If rows 1 and 2
        // include each other, row 1 gets its link first and row 2's is dropped.
        if (!Reaches(included, set, seen))
            set->mIncludedSet = included;
        seen.clear();
        VHUnitSet* const excluded = Linked(mSets, links[i].second);
        if (!Reaches(excluded, set, seen))
            set->mExcludedSet = excluded;
    }
    return result;
}

ESResult VHLoadUnitSets(FSFileSpec* file)
{
    return gUnitSetManager.Load(file);
}
