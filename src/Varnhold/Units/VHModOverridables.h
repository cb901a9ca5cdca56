// The table of overridable functions: every function that a mod's native module may replace has a
// slot here with its name, its kind (0 simulation, 1 computer player, 2 presentation) and the
// pointer that callers go through, which starts at the default body. A mod stores its own body in
// the slot at load time, before play; callers never test the slot, they always call through it.
#pragma once

constexpr long kVHOverridableSimulation = 0;
constexpr long kVHOverridableComputerPlayer = 1;
constexpr long kVHOverridablePresentation = 2;

// The common pointer type of the slots; each caller converts back to the body's own type.
typedef void (*VHModFunction)();

struct VHModOverridable
{
    const char* mName = nullptr;
    long mKind = 0;
    VHModFunction mFunction = nullptr;
    VHModFunction mDefault = nullptr;

    template <typename Function>
    Function Get() const
    {
        return reinterpret_cast<Function>(mFunction);
    }
};

constexpr unsigned long kVHModOverridableCapacity = 256;

class VHModOverridableTable
{
public:
    // Constant-initialised, so slots may be added from any source file's static initialisers.
    constexpr VHModOverridableTable() = default;

    // Adds a slot (a name already present answers its slot, keeping the first default); null when
    // the table is full, which is a verification failure.
    template <typename Function>
    VHModOverridable* Add(const char* name, long kind, Function body)
    {
        return AddFunction(name, kind, reinterpret_cast<VHModFunction>(body));
    }
    // The slot of a name (exact, case-sensitive), null when none.
    VHModOverridable* Find(const char* name);
    // Stores a replacement body; false for an unknown name or a null body.
    bool Replace(const char* name, VHModFunction body);
    // Every slot back to its default body (mods unloaded).
    void RestoreDefaults();

    unsigned long GetCount() const { return mCount; }
    const VHModOverridable& GetEntry(unsigned long index) const { return mEntries[index]; }

private:
    VHModOverridable* AddFunction(const char* name, long kind, VHModFunction body);

    VHModOverridable mEntries[kVHModOverridableCapacity] = {};
    unsigned long mCount = 0;
};

extern VHModOverridableTable gVHModOverridables;
