// The one object that knows every calamity class of the game database and every calamity alive in
// the world: it builds the classes from the calamity table, creates, advances, ends and restores
// calamities, and adds them to the out-of-sync dump and checksum. Made on first use (Get).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "ESResult.h"
#include "GETransformation.h"
#include "VHClassRegistry.h"

class FSFileSpec;
class VHCalamity;
class VHCalamityClass;
class VHPlayer;
class VHUnit;

// A calamity class index: the row of the calamity table.
typedef uint32_t VHCalamityEnum;

// The size of one calamity table record.
constexpr unsigned long kVHCalamityRecordBytes = 236;

// A factory of calamity classes by class selector; mods register theirs ahead of the built-in
// kinds, which register as the game's own.
typedef VHCalamityClass* (*VHCalamityClassFactory)();
extern VHClassRegistry<VHCalamityClassFactory> gCalamityClasses;
// The database start-up's calamity table reader: the manager's LoadCalamityClasses.
ESResult VHLoadCalamityClasses(FSFileSpec* file);

class VHCalamityManager
{
public:
    // The manager, made on first use.
    static VHCalamityManager& Get();
    // Deletes the manager (a later Get makes a fresh one).
    static void Delete();
    static bool Exists();

    VHCalamityManager() = default;
    virtual ~VHCalamityManager();
    VHCalamityManager(const VHCalamityManager&) = delete;
    VHCalamityManager& operator=(const VHCalamityManager&) = delete;

    // Builds the classes from the calamity table ("db\dbcalamity.dat").
    ESResult LoadCalamityClasses(FSFileSpec* file);
    // Destroys every calamity, then every class.
    void DestroyCalamityClasses(bool flag);

    bool CreateGlobalCalamity(uint64_t classIndex, uint64_t casterID, uint64_t player);
    bool CreateLocationCalamity(uint64_t classIndex, uint64_t casterID, int64_t tileX,
                                int64_t tileY, uint64_t player);
    bool CreateUnitCalamity(uint64_t classIndex, uint64_t casterID, uint64_t targetID,
                            uint64_t player);
    // Starts a calamity made elsewhere; kept when its class starts it, else deleted.
    void AddCalamity(VHCalamity* calamity);

    // One game tick of every active calamity.
    void Update(float elapsedMs);
    // Stops, deletes and removes one active calamity; the position of the next.
    std::vector<VHCalamity*>::iterator DestroyCalamity(std::vector<VHCalamity*>::iterator at);
    void DestroyCalamities();
    // Takes over the calamities a saved game loaded (the caller's entries are taken or deleted).
    void Restore(uint64_t major, uint64_t minor, std::vector<VHCalamity*>& loaded);

    void GetCalamities(std::vector<VHCalamity*>*& out) { out = &mActive; }
    const std::vector<VHCalamity*>& GetCalamities() const { return mActive; }
    VHCalamityClass* GetCalamityClass(const VHCalamityEnum& index) const;
    VHCalamityClass* GetCalamityClass(uint64_t index) const;
    unsigned long GetCalamityClassCount() const
    {
        return static_cast<unsigned long>(mClasses.size());
    }
    bool GetCalamityIndex(VHCalamity* calamity, int64_t& index) const;
    bool GetCalamityClassIndex(VHCalamityClass* calamityClass, int64_t& index) const;
    bool GetCalamityType(VHCalamityEnum index, int64_t& kind) const;

    void LoadMedia(VHPlayer* player, const VHCalamityEnum& index);
    void UnloadMedia(VHPlayer* player, const VHCalamityEnum& index);

    virtual void DumpOutOfSynch(std::FILE* file);
    virtual int64_t GetOutOfSynchChecksum();

    // The per-tick camera-shake flag of a player (cleared by Update for players 1 up), with which
    // earthquakes shake a player's camera at most once per tick.
    bool GetCameraShaken(unsigned long player) const;
    void SetCameraShaken(unsigned long player, bool shaken);

    // The calamities a saved game's chunk restored, waiting for the world to start that game:
    // the chunk hands them over (the manager owns them from then on; `owner` names the chunk),
    // the world's start takes them over (Restore), and a chunk dropped before that takes its
    // calamities back to nothing (they are deleted).
    void SetPendingRestore(const void* owner, uint64_t major, uint64_t minor,
                           std::vector<VHCalamity*>& calamities);
    void RestorePending();
    void DropPendingRestore(const void* owner);
    bool HasPendingRestore() const { return mPendingOwner != nullptr; }

    // The game variant (a position of gGameVariants) whose factors the kinds read.
    long GetGameVariant() const { return mGameVariant; }
    void SetGameVariant(long variant) { mGameVariant = variant; }

    // Test support: puts a class at an index (the manager owns it; the list grows as needed).
    void SetCalamityClass(uint64_t index, VHCalamityClass* calamityClass);

private:
    std::vector<VHCalamityClass*> mClasses;
    std::vector<VHCalamity*> mActive;
    std::vector<uint8_t> mCameraShaken;
    std::vector<VHCalamity*> mPending;
    const void* mPendingOwner = nullptr;
    uint64_t mPendingMajor = 0;
    uint64_t mPendingMinor = 0;
    long mGameVariant = 0;
};

// A unit of a unit class for a calamity (a storm, a volcano): the class's CreateUnitAt at `where`
// for `player` (the calamity's player number when -1); null without such a class.
VHUnit* VHCreateCalamityUnit(VHCalamity* calamity, int64_t unitClass, GETransformation& where,
                             int64_t player);
