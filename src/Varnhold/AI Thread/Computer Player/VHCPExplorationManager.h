// The computer player's exploration manager, least form: while the player explores and its own
// switch (job 7) is on, it keeps one explorer out: when none of the player's units explores, the
// first idle military unit (unit order) whose class has the explore action gets an explore goal.
#pragma once

#include <cstddef>
#include <vector>

#include "ESResult.h"
#include "VHCPBlockIO.h"

struct VHPUnitSwap;
class FSFile;
class VHComplexUnit;
class VHComputerPlayer;

class VHCPExplorationManager
{
public:
    explicit VHCPExplorationManager(VHComputerPlayer* player);
    virtual ~VHCPExplorationManager();

    virtual void Update(unsigned long now);
    virtual void UnitRemoved(VHComplexUnit* unit, bool flag);
    // The least form keeps no explorer list: a swapped explorer keeps its goal on its own.
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);

    // ---- Its block of the saved game (the version pair is the saved game's). Load reads all
    // or nothing; Restore, once every unit is loaded, has nothing to repair in this form.
    // Its switch; a block of minor 32 or less holds one more u32 behind it, read and dropped.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // The same block written to and read from the buffer of the whole saved block (VHCPBlockIO.h);
    // the first pass of a read only checks the bytes.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    long Restore(unsigned long, unsigned long) { return 0; }
    static bool HasSpareValue(unsigned long major, unsigned long minor)
    {
        return major == 0 && minor <= 32;
    }
    // The bytes of the block in a layout: the switch, and the dropped value where one is held.
    static size_t SavedBytes(unsigned long major, unsigned long minor)
    {
        return HasSpareValue(major, minor) ? 5 : 1;
    }

    VHComputerPlayer* mPlayer;
    bool mEnabled = false;
};

// Inline, so the computer player's block takes the switch without a call.
inline void VHCPExplorationManager::Save(unsigned long major, unsigned long minor,
                                         VHCPBlockWriter& out) const
{
    const bool spare = HasSpareValue(major, minor);
    unsigned char* const at = out.Room(spare ? 5 : 1);
    VHCPPutFlagAt(at, mEnabled);
    if (spare)
        VHCPPutU32At(at + 1, 0);
}

inline void VHCPExplorationManager::Read(unsigned long major, unsigned long minor,
                                         VHCPBlockReader& in, bool apply)
{
    const unsigned char* const at = in.Bytes(SavedBytes(major, minor));
    if (apply && at != nullptr)
        mEnabled = VHCPFlagAt(at);
}
