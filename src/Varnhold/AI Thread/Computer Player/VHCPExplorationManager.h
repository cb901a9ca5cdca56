// The computer player's exploration manager: it keeps a small corps of explorers. It counts the
// land, sea and air explorers the player has and has asked for, asks the personnel office for
// another one (the buildable explorer class of the domain with the best speed) while the
// player's tuning wants more, takes over each explorer when its request is filled, hands an
// outdated explorer back when its successor comes, and keeps every idle explorer exploring.
// Simulation thread, inside the computer player's turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "ESResult.h"
#include "VHCPBlockIO.h"

struct VHPUnitSwap;
class FSFile;
class VHComplexUnit;
class VHComputerPlayer;
class VHCPPersonnelRequest;
class VHUnitClass;

// The explorer kinds of RequestExplorer.
enum VHCPExplorerKind : long
{
    kVHCPLandExplorer = 0,
    kVHCPSeaExplorer = 1,
    kVHCPAirExplorer = 2,
    kVHCPSpaceExplorer = 3
};

// The technologies that open the sea and the air to explorers.
constexpr long kVHCPSeaExplorerTechnology = 2023;
constexpr long kVHCPAirExplorerTechnology = 10008;
// The time between two updates of the manager.
constexpr unsigned long kVHCPExplorationInterval = 30000;
// The action an explorer starts with its goal, and those an outdated explorer falls back to.
constexpr long kVHCPExploreAction = 11002;
constexpr long kVHCPRetiredFlyerAction = 1008;
constexpr long kVHCPRetiredAction = 5000;

// A vector of unit ids in a file: a u32 count and each id as u32 (the high half is not written).
// Each stops at the first failing write or read and returns its code; a count that the bytes
// left cannot hold is damaged data (keseBadData) and reads nothing. The name does not reach the
// file.
ESResult FSSaveVector(FSFile& file, const std::vector<uint64_t>& values, const char* name);
ESResult FSLoadVector(FSFile& file, std::vector<uint64_t>& values, const char* name);

class VHCPExplorationManager
{
public:
    explicit VHCPExplorationManager(VHComputerPlayer* player);
    // Releases every explorer request through the personnel office.
    virtual ~VHCPExplorationManager();
    VHCPExplorationManager(const VHCPExplorationManager&) = delete;
    VHCPExplorationManager& operator=(const VHCPExplorationManager&) = delete;

    virtual bool IsExplorer(uint64_t unitID) const;
    virtual void Update(unsigned long now);
    // Its own body, which the member reaches through its overridable slot.
    void UpdateBase(unsigned long now);
    virtual void UnitRemoved(VHComplexUnit* unit, bool flag);
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);
    // Asks the office for one explorer of the kind: the buildable explorer class of the kind
    // with the highest positive speed for the player (the first met on a tie).
    void RequestExplorer(long kind);
    // The class of RequestExplorer among the screened lines (walked in key order), or -1; the
    // continent the request is for (the largest sea for a sea explorer, else 0).
    static long ChooseExplorerClass(VHComputerPlayer* player,
                                    const std::map<long, std::vector<long>>& lines, long kind,
                                    uint16_t& continent);
    // The explorers of the kind the player has (current classes only) and has asked for.
    long CountExplorers(long kind);
    // Whether the class is of the player's current epoch or the one before.
    bool IsCurrent(const VHUnitClass* unitClass) const;

    // ---- Its block of the saved game (the version pair is the saved game's): the explorers (a
    // u32 count and the ids), one more u32 in blocks of minor 32 or less, the two switches, the
    // requests (a u32 count and their ids). Read all or nothing; each count is bounded by the
    // bytes left. Restore, once the office is loaded, turns the request ids into requests.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    // The first pass of a read of the computer player's block: passes over the block's bytes.
    static void Check(unsigned long major, unsigned long minor, VHCPBlockReader& in);
    long Restore(unsigned long major, unsigned long minor);
    static bool HasSpareValue(unsigned long major, unsigned long minor)
    {
        return major == 0 && minor <= 32;
    }
    static constexpr uint32_t kMostEntries = 1u << 16;

    std::vector<uint64_t> mExplorers;
    std::vector<VHCPPersonnelRequest*> mExplorerRequests; // counted
    VHComputerPlayer* mPlayer;
    unsigned long mNextUpdateTime = 0;
    bool mReserved = false;
    bool mEnabled = false;
    // Between Read and Restore: the saved ids of the requests.
    std::vector<int64_t> mSavedRequests;

private:
    // Drops the null and emptied requests; the filled ones are taken over when `take`.
    void ServeRequests(bool take);
    void TakeExplorer(VHCPPersonnelRequest* request);
    // The first explorer of an outdated class goes back to the office.
    void RetireOutdatedExplorer();
    void KeepExploring();
    void DropRequest(size_t index);
};
