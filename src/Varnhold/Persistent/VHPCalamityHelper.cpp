/*
 * Saves the running calamities with the contagion state and brings them back in two steps. Load
 * only builds objects that carry saved unit ids; RepairPointers later looks those ids up in
 * gWorld, drops calamities whose units are gone and offers the rest to the calamity manager.
 * mLoaded links the steps: without a successful Load the repair does nothing. Until the manager's
 * restore has taken place, Reset can still free the calamities and withdraw them.
 */
#include "VHPCalamityHelper.h"

#include "ESVerify.h"
#include "FSFile.h"
#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHContagionManager.h"
#include "VHDbTableFile.h"
#include "VHUnit.h"
#include "VHWorld.h"

namespace {

// The smallest saved calamity: the rectangle, two points, an empty list and the fixed fields.
constexpr uint64_t kMinimumCalamityBytes =
    16 + 12 + 12 + 4 + 4 + 4 + 16 + 8 + 4 + 4 + 4 + 8 + 8 + 4 + 5;

// Null can mean the id -1, no world, or an id that names no VHUnit, so a caller that must tell "no
// unit" from "lost unit" compares the id with -1 itself.
VHUnit* FindUnit(int64_t id)
{
    if (gWorld == nullptr || id == -1)
        return nullptr;
    return dynamic_cast<VHUnit*>(gWorld->GetUnit(static_cast<unsigned long>(id)));
}

} // namespace

VHPCalamityHelper::VHPCalamityHelper() : FSPersistent(kVHPCalamityHelperTag) {}

VHPCalamityHelper::~VHPCalamityHelper()
{
    Reset();
}

void VHPCalamityHelper::Reset()
{
    for (VHCalamity*& calamity : mCalamities)
        delete calamity;
    mCalamities.clear();
    mContagion.reset();
    mLoaded = false;
    // Reset also runs from the destructor, when there may be no manager to ask.
    if (VHCalamityManager::Exists())
        VHCalamityManager::Get().DropPendingRestore(this);
}

ESResult VHPCalamityHelper::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    std::vector<VHCalamity*>* active = nullptr;
    VHCalamityManager& manager = VHCalamityManager::Get();
    manager.GetCalamities(active);
    ES_VERIFY(active != nullptr && "theTempActiveCalamities");
    ESResult result = file.Write(static_cast<int>(active->size()));
    for (size_t i = 0; result == keseOK && i < active->size(); ++i) {
        VHCalamity* const calamity = (*active)[i];
        int64_t index = 0;
        // The index is not written here; the lookup only checks that the manager knows the class.
        ES_VERIFY(manager.GetCalamityClassIndex(calamity->GetClass(), index));
        VHUnit* target = nullptr;
        // The id is taken from the live target just before writing; -1 means none, which FindUnit
        // turns back into null.
        calamity->mTargetUnitID =
            calamity->GetTargetUnit(target) ? static_cast<int64_t>(target->mUnitID) : -1;
        result = calamity->Save(major, minor, file);
    }
    // The contagion manager; a world without one saves it empty.
    if (result == keseOK) {
        // Load reads a contagion record after the calamities in every case, so one has to be
        // written here too.
        VHContagionManager* const contagion =
            gWorld != nullptr ? gWorld->GetContagionManager() : nullptr;
        if (contagion != nullptr)
            result = contagion->Save(major, minor, file);
        else
            result = VHContagionManager().Save(major, minor, file);
    }
    return result;
}

ESResult VHPCalamityHelper::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    Reset();
    int count = 0;
    ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    if (count < 0)
        return keseBadData;
    uint64_t remaining = 0;
    // The minimum adds up to 113 bytes, so a count of 10 needs 1130 bytes and is refused when 1000
    // are left. The check is skipped when the remaining size cannot be found.
    if (VHDbRemainingBytes(&file, remaining) &&
        static_cast<uint64_t>(count) * kMinimumCalamityBytes > remaining)
        return keseBadData;
    // Set even for a count of 0, so that the repair still hands over the contagion manager.
    mLoaded = true;
    for (int i = 0; i < count; ++i) {
        VHCalamity* const calamity = new VHCalamity();
        result = calamity->Load(major, minor, file);
        if (result != keseOK) {
            // This one is not in the list yet, so Reset would not free it.
            delete calamity;
            Reset();
            return result;
        }
        mCalamities.push_back(calamity);
    }
    mContagion = std::make_unique<VHContagionManager>();
    result = mContagion->Load(major, minor, file);
    if (result != keseOK)
        Reset();
    return result;
}

ESResult VHPCalamityHelper::RepairPointers(unsigned long major, unsigned long minor)
{
    if (!mLoaded)
        return keseOK;
    for (VHCalamity*& calamity : mCalamities) {
        if (calamity == nullptr)
            continue;
        ESResult result = keseOK;
        VHUnit* caster = nullptr;
        if (calamity->GetClass() == nullptr) {
            result = keseNotFound;
        } else {
            caster = FindUnit(calamity->mCasterUnitID);
            if (caster == nullptr && calamity->mCasterUnitID != -1)
                result = keseBadData;
        }
        VHUnit* target = nullptr;
        if (result == keseOK && calamity->mHasTargetUnit) {
            // Unlike the caster, an id of -1 also drops the calamity here, because mHasTargetUnit
            // demands a unit.
            target = FindUnit(calamity->mTargetUnitID);
            if (target == nullptr)
                result = keseNotFound;
        }
        if (result != keseOK) {
            // The saved ids no longer name units: the calamity is dropped. Its media were never
            // loaded, so none are given back.
            calamity->SetClass(nullptr);
            delete calamity;
            // The slot becomes null instead of being erased, which keeps the positions of the
            // others in the list passed on below.
            calamity = nullptr;
            continue;
        }
        calamity->SetCasterUnit(caster);
        if (target != nullptr)
            calamity->SetTargetUnit(target);
        calamity->GetClass()->LoadMedia(VHCalamityClass::GetMediaPlayer(caster), true);
        calamity->PlaySound();
    }
    // The helpers take their calamities (those of dropped calamities go) before the calamity
    // manager takes the calamities over.
    if (mContagion != nullptr) {
        mContagion->RestorePointers(mCalamities);
        // Without a world the contagion manager stays with this helper and is freed by Reset.
        if (gWorld != nullptr)
            gWorld->AdoptContagionManager(mContagion.release());
    }
    VHCalamityManager::Get().SetPendingRestore(this, major, minor, mCalamities);
    return keseOK;
}
