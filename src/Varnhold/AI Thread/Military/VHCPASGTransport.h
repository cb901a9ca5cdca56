// The transport part that the sea and air transport subgroups carry beside their main base: the
// land subgroup they carry (counted) and the loading phase. The owning subgroup implements the
// cargo operations; its saved form follows the subgroup's own. Simulation thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ESResult.h"

class FSFile;
class VHCPASGLand;
class VHCPAttackSubGroup;
class VHCPILocation;

// The loading phases.
constexpr int64_t kVHCPTransportIdle = 0;
constexpr int64_t kVHCPTransportLoading = 1;
constexpr int64_t kVHCPTransportUnloaded = 2;

class VHCPASGTransport
{
public:
    explicit VHCPASGTransport(VHCPAttackSubGroup* owner) : mOwner(owner) {}
    VHCPASGTransport(const VHCPASGTransport&) = delete;
    VHCPASGTransport& operator=(const VHCPASGTransport&) = delete;
    virtual ~VHCPASGTransport();

    // The units carried by all members together, and the members' summed class capacity.
    virtual long CountCargo() const = 0;
    virtual long GetCargoCapacity() const = 0;
    virtual bool Virtual0C() { return true; }
    // The part's saved form: the carried land subgroup's id (u32, 0 for none), then the phase
    // (i32). The id stays apart until Restore finds the land subgroup among the commander's.
    virtual ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    virtual void StartLoading() = 0;
    virtual long Restore(unsigned long major, unsigned long minor);
    virtual ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    // Binds the land subgroup (letting the old one go first) with a reference taken.
    virtual void SetLand(VHCPASGLand* land);
    virtual void UnloadAt(const VHCPILocation& location) = 0;

    // Lets the land subgroup go: it drops this transport when it is its own, and the reference
    // goes.
    void ReleaseLand();

    static constexpr size_t kSavedBytes = 2 * sizeof(uint32_t);

    VHCPASGLand* mLand = nullptr; // counted
    VHCPAttackSubGroup* mOwner;
    int64_t mLoadPhase = kVHCPTransportIdle;
    // Between Load and Restore: the saved land subgroup's id (0 none).
    uint32_t mSavedLand = 0;
};
