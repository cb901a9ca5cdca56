/*
 * Owns two lists, the calamity classes indexed by table row and the active calamities, and drives
 * each calamity through its class. A create call finds the class and units, lets the class make
 * the calamity, and passes it to AddCalamity, which starts it; Update then ticks it until the
 * class reports it finished, and it is stopped and deleted. Calamities use their class up to the
 * end, so they must go before the classes do. Calamities from a saved game wait in a separate
 * pending list until RestorePending moves them to the active one.
 */
#include "VHCalamityManager.h"

#include <algorithm>

#include "ESVerify.h"
#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHCalamityKinds.h"
#include "VHDTRecords.h"
#include "VHDbTableFile.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHWorld.h"

VHClassRegistry<VHCalamityClassFactory> gCalamityClasses;

namespace {

VHCalamityManager* sManager = nullptr;

VHUnit* FindUnit(uint64_t id)
{
    if (gWorld == nullptr)
        return nullptr;
    // The cast also gives null when the id belongs to a world object that is not a VHUnit.
    return dynamic_cast<VHUnit*>(gWorld->GetUnit(static_cast<unsigned long>(id)));
}

// Whether a caster id names no caster (-1 as a 32-bit value).
bool IsNoCaster(uint64_t id)
{
    // Only the low 32 bits count, so both 0xFFFFFFFF and a 64-bit -1 mean no caster.
    return static_cast<uint32_t>(id) == 0xFFFFFFFFu;
}

VHTile* MapTile(int64_t x, int64_t y)
{
    VHMap* const map = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    // The upper limits keep the casts below from wrapping where long has 32 bits: an x of
    // 0x100000000 would otherwise turn into column 0.
    if (map == nullptr || x < 0 || y < 0 || x > 0x7FFFFFFF || y > 0x7FFFFFFF)
        return nullptr;
    return map->GetTileAtLocation(static_cast<long>(x), static_cast<long>(y));
}

// The most cracks an earthquake opens: every crack is drawn and placed in the tick that opens them.
constexpr int64_t kMaxQuakeCracks = 64;

// What makes a row's parameters unusable, or null: a radius or search range no map is large
// enough for (the tile lists and placement searches grow with it), or more cracks than a quake
// opens. Such a row makes no class.
const char* ParameterProblem(const VHCalamityData& record)
{
    const auto withinMap = [](const int64_t value) {
        // Both ends are allowed: 0 and kRTSMapMaxSide pass, -1 and kRTSMapMaxSide + 1 do not.
        return value >= 0 && value <= kRTSMapMaxSide;
    };
    switch (record.mClassEnum) {
    case kVHCalamityEarthquake:
        // 64 cracks are accepted, 65 refuse the row.
        return record.mIntParam6 > kMaxQuakeCracks ? "the crack count (mIntParam6)" : nullptr;
    case kVHCalamityLeprosy:
        return withinMap(record.mIntParam1) ? nullptr : "the radius (mIntParam1)";
    case kVHCalamityTimeWarp:
    case kVHCalamityTeleport:
        return withinMap(record.mIntParam1) ? nullptr : "the search range (mIntParam1)";
    default: return nullptr;
    }
}

// Deletes calamities after stopping them all, in list order; the number deleted.
size_t StopAndDelete(std::vector<VHCalamity*>& calamities)
{
    // Two passes, so that each Stop runs while all the calamities of the list still exist. The
    // entries are left null; the callers clear the list afterwards.
    for (VHCalamity* const calamity : calamities) {
        if (calamity != nullptr && calamity->GetClass() != nullptr)
            calamity->GetClass()->Stop(calamity);
    }
    size_t deleted = 0;
    for (VHCalamity*& calamity : calamities) {
        delete calamity;
        calamity = nullptr;
        ++deleted;
    }
    return deleted;
}

} // namespace

ESResult VHLoadCalamityClasses(FSFileSpec* file)
{
    return VHCalamityManager::Get().LoadCalamityClasses(file);
}

VHCalamityManager& VHCalamityManager::Get()
{
    if (sManager == nullptr)
        sManager = new VHCalamityManager();
    return *sManager;
}

void VHCalamityManager::Delete()
{
    // The destructor resets sManager, which is what makes Exists false and lets Get build a new
    // manager.
    delete sManager;
}

bool VHCalamityManager::Exists()
{
    return sManager != nullptr;
}

VHCalamityManager::~VHCalamityManager()
{
    // Pending calamities were never handed to the active list, so they are deleted without a Stop.
    for (VHCalamity* const calamity : mPending)
        delete calamity;
    // The lists are freed, not their elements (DestroyCalamityClasses runs first).
    if (sManager == this)
        sManager = nullptr;
}

ESResult VHCalamityManager::LoadCalamityClasses(FSFileSpec* spec)
{
    // The factories must be registered before the rows are read, because each row looks up its
    // factory by selector.
    VHRegisterCalamityKinds();
    FSFile* const file = spec;
    if (file == nullptr)
        return keseBadData;
    ESResult result = file->Open(kfsaRead);
    if (result != keseOK)
        return result;
    unsigned int count = 0;
    result = file->Read(count);
    if (result != keseOK) {
        file->Close();
        return result;
    }
    // A damaged or foreign table's count never sizes the list beyond the records present.
    uint64_t remaining = 0;
    // With 1000 bytes left, for example, at most 4 records of 236 bytes fit, so a count of 500
    // becomes 4. When the remaining size cannot be told, the count stands as read.
    if (VHDbRemainingBytes(file, remaining) && count > remaining / kVHCalamityRecordBytes)
        count = static_cast<unsigned int>(remaining / kVHCalamityRecordBytes);
    // Classes past the new end are deleted here because the resize would only drop their pointers.
    // Those at lower indexes stay until their row is read and replaces them.
    for (size_t i = count; i < mClasses.size(); ++i)
        delete mClasses[i];
    mClasses.resize(count, nullptr);
    bool refused = false;
    for (unsigned int i = 0; i < count; ++i) {
        VHCalamityData record = {};
        unsigned long moved = 0;
        result = file->Read(reinterpret_cast<unsigned char*>(&record), sizeof record, moved);
        // A short read counts as a failure even when Read itself reports success.
        if (result == keseOK && moved != sizeof record)
            result = keseBadData;
        if (result != keseOK) {
            // A record that could not be read makes no class, and neither do those behind it.
            for (size_t j = i; j < mClasses.size(); ++j) {
                delete mClasses[j];
                // The slots stay in the list as null, so its size still equals the row count and
                // lookups of these rows give null.
                mClasses[j] = nullptr;
            }
            break;
        }
        VHCalamityClass* made = nullptr;
        const char* const problem = ParameterProblem(record);
        if (problem != nullptr) {
            ESReportMessage("dbcalamity: row %u (id %d) refused: %s is out of range\n", i,
                            static_cast<int>(record.mID), problem);
            // A refused row leaves its slot null and reading goes on, so the later rows keep their
            // indexes.
            refused = true;
        } else if (record.mID >= 0) {
            // A negative or unregistered selector gives no class but is not an error; the slot
            // just stays null, as for a row with a negative id.
            const VHCalamityClassFactory factory =
                record.mClassEnum >= 0
                    ? gCalamityClasses.Find(static_cast<unsigned long>(record.mClassEnum))
                    : nullptr;
            made = factory != nullptr ? factory() : nullptr;
            if (made != nullptr)
                made->Initialize(&record);
        }
        delete mClasses[i];
        mClasses[i] = made;
    }
    file->Close();
    // A read error is returned as it is. Refused rows turn a successful load into keseBadData, yet
    // the classes made from the other rows remain in place.
    return result == keseOK && refused ? keseBadData : result;
}

void VHCalamityManager::DestroyCalamityClasses(bool)
{
    const size_t active = mActive.size();
    // Calamities go first, since stopping them calls into the classes deleted below.
    const size_t deleted = StopAndDelete(mActive);
    mActive.clear();
    ES_VERIFY(deleted == active && "theNumCalamitiesDeleted == theNumActiveCalamities");
    const size_t classes = mClasses.size();
    size_t classesDeleted = 0;
    for (VHCalamityClass*& calamityClass : mClasses) {
        delete calamityClass;
        calamityClass = nullptr;
        ++classesDeleted;
    }
    mClasses.clear();
    ES_VERIFY(classesDeleted == classes && "theNumCalamityClassesDeleted == theNumCalamityClasses");
}

bool VHCalamityManager::CreateGlobalCalamity(uint64_t classIndex, uint64_t casterID,
                                             uint64_t player)
{
    // The cast fails for an index without a class as well as for a class of another target kind.
    VHGlobalCalamityClass* const calamityClass =
        dynamic_cast<VHGlobalCalamityClass*>(GetCalamityClass(classIndex));
    if (calamityClass == nullptr)
        return false;
    // A global calamity needs a real caster; the no-caster id gets no exception here, unlike in
    // the two functions below.
    VHUnit* const caster = FindUnit(casterID);
    if (caster == nullptr)
        return false;
    VHCalamity* const calamity = new VHCalamity(calamityClass, caster);
    calamityClass->Reset(calamity);
    // Set before AddCalamity, so that the class's Start already sees the player number.
    calamity->mPlayerNumber = static_cast<int64_t>(player);
    AddCalamity(calamity);
    // True means the calamity was made and handed over; AddCalamity may already have deleted it if
    // its class did not start it.
    return true;
}

bool VHCalamityManager::CreateLocationCalamity(uint64_t classIndex, uint64_t casterID,
                                               int64_t tileX, int64_t tileY, uint64_t player)
{
    VHLocationCalamityClass* const calamityClass =
        dynamic_cast<VHLocationCalamityClass*>(GetCalamityClass(classIndex));
    if (calamityClass == nullptr)
        return false;
    VHTile* const tile = MapTile(tileX, tileY);
    if (tile == nullptr)
        return false;
    VHUnit* const caster = FindUnit(casterID);
    // No caster at all is accepted, but an id that should name a caster and finds no unit refuses
    // the cast.
    if (!IsNoCaster(casterID) && caster == nullptr)
        return false;
    // Aims at the middle of the tile, at the tile's elevation: tile (10, 4) gives the point (10.5,
    // 4.5).
    const GE3DPoint point(static_cast<float>(tileX) + 0.5f, static_cast<float>(tileY) + 0.5f,
                          tile->mElevation);
    VHCalamity* const calamity = calamityClass->CreateCalamity(point, caster);
    calamity->mPlayerNumber = static_cast<int64_t>(player);
    AddCalamity(calamity);
    return true;
}

bool VHCalamityManager::CreateUnitCalamity(uint64_t classIndex, uint64_t casterID,
                                           uint64_t targetID, uint64_t player)
{
    VHUnitCalamityClass* const calamityClass =
        dynamic_cast<VHUnitCalamityClass*>(GetCalamityClass(classIndex));
    if (calamityClass == nullptr)
        return false;
    // The target has no "none" value: without a unit there is nothing to aim at.
    VHUnit* const target = FindUnit(targetID);
    if (target == nullptr)
        return false;
    VHUnit* const caster = FindUnit(casterID);
    if (!IsNoCaster(casterID) && caster == nullptr)
        return false;
    VHCalamity* const calamity = calamityClass->CreateCalamity(target, caster);
    calamity->mPlayerNumber = static_cast<int64_t>(player);
    AddCalamity(calamity);
    return true;
}

void VHCalamityManager::AddCalamity(VHCalamity* calamity)
{
    if (calamity == nullptr)
        return;
    // Takes ownership either way, so the caller must not use the pointer afterwards unless it
    // knows the calamity was kept. One that does not start is deleted without a Stop.
    if (calamity->GetClass() != nullptr && calamity->GetClass()->Start(calamity))
        mActive.push_back(calamity);
    else
        delete calamity;
}

void VHCalamityManager::Update(float elapsedMs)
{
    // The flags are cleared before the calamities are advanced, so a flag set during this tick
    // lasts until the next Update.
    if (gWorld != nullptr) {
        for (unsigned long p = 1; p < gWorld->mNumPlayers && p < kRTSWorldPlayerSlots; ++p)
            SetCameraShaken(p, false);
    }
    for (auto at = mActive.begin(); at != mActive.end();) {
        VHCalamity* const calamity = *at;
        // A calamity without a class cannot be advanced and is removed as finished.
        const long result = calamity->GetClass() != nullptr
                                ? calamity->GetClass()->Update(calamity, elapsedMs)
                                : kVHCalamityFinished;
        // Erasing invalidates the iterator, so the walk goes on from the position DestroyCalamity
        // returns; advancing as well would skip a calamity.
        if (result == kVHCalamityFinished)
            at = DestroyCalamity(at);
        else
            ++at;
    }
}

std::vector<VHCalamity*>::iterator
VHCalamityManager::DestroyCalamity(std::vector<VHCalamity*>::iterator at)
{
    VHCalamity* const calamity = *at;
    if (calamity->GetClass() != nullptr)
        calamity->GetClass()->Stop(calamity);
    delete calamity;
    return mActive.erase(at);
}

void VHCalamityManager::DestroyCalamities()
{
    const size_t active = mActive.size();
    const size_t deleted = StopAndDelete(mActive);
    mActive.clear();
    ES_VERIFY(deleted == active && "theNumCalamitiesDeleted == theNumActiveCalamities");
}

void VHCalamityManager::Restore(uint64_t major, uint64_t minor, std::vector<VHCalamity*>& loaded)
{
    DestroyCalamities();
    // Games saved as 0.29 or earlier lose their fire, plague and leprosy calamities; 0.30 or 1.0
    // keeps them.
    const bool dropContagious = major == 0 && minor <= 29;
    for (VHCalamity*& calamity : loaded) {
        if (calamity == nullptr)
            continue;
        // Without a class the kind is -1, which matches none of the dropped kinds, so the calamity
        // is kept here and removed by the next Update.
        const int64_t kind =
            calamity->GetClass() != nullptr ? calamity->GetClass()->mClassEnum : -1;
        if (dropContagious &&
            (kind == kVHCalamityFire || kind == kVHCalamityPlague || kind == kVHCalamityLeprosy))
            delete calamity;
        else
            mActive.push_back(calamity);
        // The caller's entry is emptied whether the calamity was kept or deleted, so it cannot be
        // freed twice. Kept ones are not started again.
        calamity = nullptr;
    }
}

VHCalamityClass* VHCalamityManager::GetCalamityClass(const VHCalamityEnum& index) const
{
    // The cast selects the uint64_t overload; without it this function would call itself
    // endlessly.
    return GetCalamityClass(static_cast<uint64_t>(index));
}

VHCalamityClass* VHCalamityManager::GetCalamityClass(uint64_t index) const
{
    return index < mClasses.size() ? mClasses[static_cast<size_t>(index)] : nullptr;
}

bool VHCalamityManager::GetCalamityIndex(VHCalamity* calamity, int64_t& index) const
{
    for (size_t i = 0; i < mActive.size(); ++i) {
        if (mActive[i] == calamity) {
            index = static_cast<int64_t>(i);
            return true;
        }
    }
    // The output is left untouched when nothing matches, so callers must test the result before
    // using it.
    return false;
}

bool VHCalamityManager::GetCalamityClassIndex(VHCalamityClass* calamityClass, int64_t& index) const
{
    for (size_t i = 0; i < mClasses.size(); ++i) {
        if (mClasses[i] == calamityClass) {
            index = static_cast<int64_t>(i);
            return true;
        }
    }
    return false;
}

bool VHCalamityManager::GetCalamityType(VHCalamityEnum index, int64_t& kind) const
{
    VHCalamityClass* const calamityClass = GetCalamityClass(index);
    if (calamityClass == nullptr)
        return false;
    kind = calamityClass->GetTargetKind();
    return true;
}

void VHCalamityManager::LoadMedia(VHPlayer* player, const VHCalamityEnum& index)
{
    if (VHCalamityClass* const calamityClass = GetCalamityClass(index))
        calamityClass->LoadMedia(player, false);
}

void VHCalamityManager::UnloadMedia(VHPlayer* player, const VHCalamityEnum& index)
{
    if (VHCalamityClass* const calamityClass = GetCalamityClass(index))
        calamityClass->UnloadMedia(player);
}

void VHCalamityManager::DumpOutOfSynch(std::FILE* file)
{
    std::fputs("OUT OF SYNCH DUMP:  ************************** CALAMITY MANAGER DUMP "
               "**************************\n\n",
               file);
    // The entries need no null test: AddCalamity and Restore, which fill the list, both leave out
    // null.
    for (VHCalamity* const calamity : mActive)
        calamity->DumpOutOfSynch(file);
}

int64_t VHCalamityManager::GetOutOfSynchChecksum()
{
    // A plain sum, so the order of the list does not matter; with no active calamity it is 0.
    int64_t sum = 0;
    for (VHCalamity* const calamity : mActive)
        sum += calamity->GetOutOfSynchChecksum();
    return sum;
}

void VHCalamityManager::SetPendingRestore(const void* owner, uint64_t major, uint64_t minor,
                                          std::vector<VHCalamity*>& calamities)
{
    // Calamities still waiting from an earlier owner are deleted first, which leaves mPending
    // empty for the swap.
    DropPendingRestore(mPendingOwner);
    mPending.swap(calamities);
    calamities.clear();
    mPendingOwner = owner;
    mPendingMajor = major;
    mPendingMinor = minor;
}

void VHCalamityManager::RestorePending()
{
    if (mPendingOwner == nullptr)
        return;
    std::vector<VHCalamity*> loaded;
    // The pending state is emptied before Restore runs, so these calamities have one owner at a
    // time and a later drop by the same chunk does nothing.
    loaded.swap(mPending);
    mPendingOwner = nullptr;
    Restore(mPendingMajor, mPendingMinor, loaded);
}

void VHCalamityManager::DropPendingRestore(const void* owner)
{
    // Only the current owner may drop the list: a chunk whose calamities were taken over or
    // replaced has no effect.
    if (owner == nullptr || owner != mPendingOwner)
        return;
    for (VHCalamity*& calamity : mPending)
        delete calamity;
    mPending.clear();
    mPendingOwner = nullptr;
}

bool VHCalamityManager::GetCameraShaken(unsigned long player) const
{
    return player < mCameraShaken.size() && mCameraShaken[player] != 0;
}

void VHCalamityManager::SetCameraShaken(unsigned long player, bool shaken)
{
    // The list grows on demand: setting player 5 in an empty list makes 6 entries, the others
    // unshaken.
    if (player >= mCameraShaken.size())
        mCameraShaken.resize(player + 1, 0);
    mCameraShaken[player] = shaken ? 1 : 0;
}

void VHCalamityManager::SetCalamityClass(uint64_t index, VHCalamityClass* calamityClass)
{
    if (index >= mClasses.size())
        mClasses.resize(static_cast<size_t>(index) + 1, nullptr);
    // The class that held the index is deleted, so no live calamity may still refer to it.
    delete mClasses[static_cast<size_t>(index)];
    mClasses[static_cast<size_t>(index)] = calamityClass;
}

VHUnit* VHCreateCalamityUnit(VHCalamity* calamity, int64_t unitClass, GETransformation& where,
                             int64_t player)
{
    VHUnitClass* const found = VHGetUnitClass(static_cast<long>(unitClass));
    if (found == nullptr)
        return nullptr;
    // A player of -1 takes the calamity's own number: with mPlayerNumber 3 the unit goes to player
    // 3. Other values are used as given.
    const int64_t owner = player == -1 && calamity != nullptr ? calamity->mPlayerNumber : player;
    return found->CreateUnitAt(where, static_cast<unsigned long>(owner), false, nullptr);
}
