// The computer player's wall manager, least form: it holds its place in the civilization manager
// and plans no walls yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ESResult.h"
#include "U2DPoint.h"
#include "VHCPBlockIO.h"

struct VHPUnitSwap;
class FSFile;
class VHCPBlockReader;
class VHCPBlockWriter;
class VHComputerPlayer;
class VHComplexUnit;

class VHCPWallManager
{
public:
    explicit VHCPWallManager(VHComputerPlayer* player);
    virtual ~VHCPWallManager();

    void AddGates(VHComplexUnit* unit);
    // A wall of the class from one tile to another; the least form plans none.
    void BuildWall(const U2DPoint<long>& from, const U2DPoint<long>& to, long classId, bool flag);
    void Reset() {}
    // The player's land buildings and wall pieces gained and lost; the least form keeps none.
    void UnitAdded(VHComplexUnit* unit);
    void UnitLost(VHComplexUnit* unit, bool flag);
    virtual void Update(unsigned long now);
    // The least form holds no wall or gate units to swap.
    virtual void UnitsSwapped(const std::vector<VHPUnitSwap>& swaps);

    // ---- Its block of the saved game (the version pair is the saved game's). Load reads all
    // or nothing; Restore, once every unit is loaded, has nothing to repair in this form.
    // The planned gate's tile (s32 x, s32 y).
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    // The same block written to and read from the buffer of the whole saved block (VHCPBlockIO.h);
    // the first pass of a read only checks the bytes.
    void Save(unsigned long major, unsigned long minor, VHCPBlockWriter& out) const;
    void Read(unsigned long major, unsigned long minor, VHCPBlockReader& in, bool apply);
    long Restore(unsigned long, unsigned long) { return 0; }
    // The bytes of the block: the planned gate's x and y.
    static constexpr size_t kSavedBytes = 2 * sizeof(int32_t);
    // The block written at `at` and read from bytes known to hold it, for a section that makes
    // or takes room for it with others; each gives the place behind it.
    unsigned char* SaveAt(unsigned char* at) const
    {
        VHCPPutU32At(at, mPlannedGate.mX);
        VHCPPutU32At(at + sizeof(int32_t), mPlannedGate.mY);
        return at + kSavedBytes;
    }
    const unsigned char* ReadAt(const unsigned char* at)
    {
        mPlannedGate = U2DPoint<long>(VHCPS32At(at), VHCPS32At(at + sizeof(int32_t)));
        return at + kSavedBytes;
    }

    VHComputerPlayer* mPlayer;
    // The tile of the gate the manager plans; (0, 0) while none is planned.
    U2DPoint<long> mPlannedGate;
};
