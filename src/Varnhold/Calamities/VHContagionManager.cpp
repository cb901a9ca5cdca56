/*
 * Owns the contagion helpers from creation to deletion and carries them through saving and
 * loading. A load takes two steps: Load fills the helper list and a parallel list of calamity
 * indices, then RestorePointers, once the calamities exist, pairs the two by position. That second
 * step connects each helper to its calamity and rules, drops those without a calamity and rebuilds
 * the id counter. The index list also marks a load as unfinished for as long as it has entries.
 */
#include "VHContagionManager.h"

#include <algorithm>

#include "FSFile.h"
#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHContagionHelper.h"
#include "VHDbTableFile.h"

namespace {

// The least bytes of one saved helper: its calamity's index, its unit count, its id and its time
// since the last spread.
constexpr uint64_t kHelperRecordBytes = 16;

} // namespace

VHContagionManager::~VHContagionManager()
{
    DestroyHelpers();
}

void VHContagionManager::DestroyHelpers()
{
    for (VHContagionHelper* const helper : mHelpers)
        delete helper;
    mHelpers.clear();
}

int64_t VHContagionManager::CreateContagionHelper(VHContagionFunctor* functor, VHCalamity* calamity,
                                                  VHUnit* first)
{
    VHContagionHelper* const helper = new VHContagionHelper(functor, calamity);
    // The counter moves before it is used, so the first helper of a fresh manager gets id 1. The
    // helper has its id before the first unit is infected.
    const int64_t id = ++mUniqueNumber;
    helper->SetHelperID(id);
    if (first != nullptr)
        helper->AddUnit(first, true);
    mHelpers.push_back(helper);
    return id;
}

bool VHContagionManager::DestroyContagionHelper(int64_t id)
{
    // Pending indices belong to helpers by position. Erasing a helper now would shift the later
    // ones, and RestorePointers would give them the wrong calamities.
    if (!mPendingCalamityIndices.empty())
        return true;
    for (std::size_t i = 0; i < mHelpers.size(); ++i) {
        if (mHelpers[i]->GetHelperID() == id) {
            VHContagionHelper* const helper = mHelpers[i];
            // The helper leaves the list before it is deleted, because its destructor cures units
            // through the rules and the list must not hold a dying helper meanwhile.
            mHelpers.erase(mHelpers.begin() + static_cast<std::ptrdiff_t>(i));
            delete helper;
            break;
        }
    }
    return true;
}

VHContagionHelper* VHContagionManager::GetContagionHelper(int64_t id) const
{
    for (VHContagionHelper* const helper : mHelpers) {
        if (helper->GetHelperID() == id)
            return helper;
    }
    return nullptr;
}

void VHContagionManager::SwapUnit(VHUnit* oldUnit, VHUnit* replacement)
{
    for (VHContagionHelper* const helper : mHelpers)
        helper->SwapUnit(oldUnit, replacement);
}

ESResult VHContagionManager::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    ESResult result = file.Write(static_cast<unsigned int>(mHelpers.size()));
    for (std::size_t i = 0; result == keseOK && i < mHelpers.size(); ++i) {
        int64_t index = -1;
        // A pointer means nothing after a load, so the calamity is stored as its position, which
        // RestorePointers looks up in the loaded list.
        if (!VHCalamityManager::Get().GetCalamityIndex(mHelpers[i]->GetCalamity(), index))
            return keseBadData;
        result = file.Write(static_cast<unsigned int>(index));
        if (result == keseOK)
            result = mHelpers[i]->Save(major, minor, file);
    }
    return result;
}

ESResult VHContagionManager::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    DestroyHelpers();
    mPendingCalamityIndices.clear();
    unsigned int count = 0;
    // The count is checked against the smallest possible record: with 160 bytes left, at most 10
    // helpers are accepted.
    ESResult result = VHDbReadItemCount(file, kHelperRecordBytes, count);
    for (unsigned int i = 0; result == keseOK && i < count; ++i) {
        unsigned int index = 0;
        result = file.Read(index);
        // Stopping before the helper is made keeps the helper list and the index list equally
        // long.
        if (result != keseOK)
            break;
        VHContagionHelper* const helper = new VHContagionHelper();
        result = helper->Load(major, minor, file);
        // A helper read only in part is kept with the others, so that the pointer repair (or the
        // next load) disposes of all of them alike.
        mHelpers.push_back(helper);
        mPendingCalamityIndices.push_back(index);
    }
    return result;
}

ESResult VHContagionManager::RestorePointers(std::vector<VHCalamity*>& loaded)
{
    // The counter becomes the highest id among the surviving helpers: ids 3 and 7 leave it at 7,
    // so the next helper gets 8.
    mUniqueNumber = 0;
    std::vector<VHContagionHelper*> kept;
    std::vector<VHContagionHelper*> doomed;
    for (std::size_t i = 0; i < mHelpers.size(); ++i) {
        VHContagionHelper* const helper = mHelpers[i];
        // A helper without a saved index gets one past the end of any list, so it counts as having
        // no calamity.
        const uint64_t index =
            i < mPendingCalamityIndices.size() ? mPendingCalamityIndices[i] : UINT64_MAX;
        VHCalamity* const calamity = GetCalamity(loaded, index);
        if (calamity == nullptr) {
            doomed.push_back(helper);
            continue;
        }
        // Calamity and rules come before the helper's own restore, since the units that rejoin
        // there are marked with the flag of the calamity's class.
        helper->SetCalamity(calamity);
        helper->SetFunctor(calamity->GetClass() != nullptr
                               ? calamity->GetClass()->GetContagionFunctor()
                               : nullptr);
        helper->RestorePointers();
        mUniqueNumber = std::max(mUniqueNumber, helper->GetHelperID());
        kept.push_back(helper);
    }
    mPendingCalamityIndices.clear();
    // The doomed helpers go by identity: a damaged file may give two helpers one id, and the
    // helper that survived must not be taken for the one that did not.
    mHelpers.swap(kept);
    for (VHContagionHelper* const helper : doomed)
        delete helper;
    return keseOK;
}

VHCalamity* VHContagionManager::GetCalamity(const std::vector<VHCalamity*>& calamities,
                                            uint64_t index)
{
    return index < calamities.size() ? calamities[index] : nullptr;
}

void VHContagionManager::DumpOutOfSynch(std::FILE* file) const
{
    std::fprintf(file, "\nOUT OF SYNCH DUMP:  Contangion Manager Dump\n");
    std::fprintf(file, "\nOUT OF SYNCH DUMP:  Contangion Manager Help list size %zu\n",
                 mHelpers.size());
    for (const VHContagionHelper* const helper : mHelpers)
        helper->DumpOutOfSynch(file);
    std::fprintf(file, "OUT OF SYNCH DUMP:  VHContagionManager-Unique Number is %ld\n",
                 static_cast<long>(mUniqueNumber));
}

int64_t VHContagionManager::GetOutOfSynchChecksum() const
{
    int64_t sum = 0;
    for (const VHContagionHelper* const helper : mHelpers)
        sum += helper->GetOutOfSynchChecksum();
    // Adding the counter reveals machines that created different numbers of helpers even when
    // their remaining helpers agree.
    return sum + mUniqueNumber;
}
