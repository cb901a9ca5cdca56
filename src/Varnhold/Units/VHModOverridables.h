// The table of overridable functions: every function that a mod's native module may replace has a
// slot here with its key (the readable name its owner registers it by), its mangled name (the name
// a module overrides it by), its kind (0 simulation, 1 computer player, 2 presentation) and the
// pointer that callers go through, which starts at the default body. A mod stores its own body in
// the slot at load time, before play; callers never test the slot, they always call through it.
// The rows and their order come from scripts/gen/mod_overridables.txt (VHModOverridableRows.h);
// a row whose owner is not linked into the program has no default body and is not overridable.
#pragma once

#include <utility>

constexpr long kVHOverridableSimulation = 0;
constexpr long kVHOverridableComputerPlayer = 1;
constexpr long kVHOverridablePresentation = 2;

// The common pointer type of the slots; each caller converts back to the body's own type.
typedef void (*VHModFunction)();

// One generated row: the mangled name (null while the function is not built), the key, the kind.
struct VHModOverridableRow
{
    const char* mMangled;
    const char* mKey;
    long mKind;
};

struct VHModOverridable
{
    const char* mName = nullptr;
    const char* mMangled = nullptr;
    long mKind = 0;
    VHModFunction mFunction = nullptr;
    VHModFunction mDefault = nullptr;
    // A slot a lower subsystem calls through by itself (a table of its own that the mod system
    // cannot include): every body stored here is written there too, so its callers keep calling
    // one pointer and may compare it with their own body.
    void (*mMirror)(VHModFunction body) = nullptr;

    template <typename Function>
    Function Get() const
    {
        return reinterpret_cast<Function>(mFunction);
    }
};

constexpr unsigned long kVHModOverridableCapacity = 512;

class VHModOverridableTable
{
public:
    // Constant-initialised, so slots may be added from any source file's static initialisers.
    constexpr VHModOverridableTable() = default;
    // The generated rows in their order, none registered yet.
    template <unsigned long kCount>
    constexpr explicit VHModOverridableTable(const VHModOverridableRow (&rows)[kCount])
    {
        static_assert(kCount <= kVHModOverridableCapacity, "room for every generated row");
        for (unsigned long i = 0; i < kCount; ++i) {
            mEntries[i].mName = rows[i].mKey;
            mEntries[i].mMangled = rows[i].mMangled;
            mEntries[i].mKind = rows[i].mKind;
        }
        mCount = kCount;
    }

    // Registers the slot of a key: every generated row of the key (the entries of one constructor
    // or destructor share it) gets the body, and the first is answered; a key already registered
    // answers its slot, keeping the first default. A key the rows lack gets a slot of its own after
    // them, with no mangled name (no module can name it). Null when the table is full, which is a
    // verification failure.
    template <typename Function>
    VHModOverridable* Add(const char* name, long kind, Function body)
    {
        return AddFunction(name, kind, reinterpret_cast<VHModFunction>(body));
    }
    // Registers the slot of a key whose callers call through a table of their own (Add), and
    // writes every body stored in the slot there too with `mirror`.
    template <typename Function>
    VHModOverridable* AddMirrored(const char* name, long kind, Function body,
                                  void (*mirror)(VHModFunction))
    {
        VHModOverridable* const slot = Add(name, kind, body);
        if (slot != nullptr)
            SetMirror(*slot, mirror);
        return slot;
    }
    // The registered slot of a key (exact, case-sensitive), null when none.
    VHModOverridable* Find(const char* name);
    // The registered slot of a mangled name (exact bytes), null when none: how a module names it.
    VHModOverridable* FindMangled(const char* mangled);
    // Stores a body in the slot and in the other rows of its key (one function's entries).
    void Install(VHModOverridable& slot, VHModFunction body);
    // Stores a replacement body; false for an unknown name or a null body.
    bool Replace(const char* name, VHModFunction body);
    // Every slot back to its default body (mods unloaded).
    void RestoreDefaults();

    // Rows, registered or not; a row is registered when it has a default body.
    unsigned long GetCount() const { return mCount; }
    const VHModOverridable& GetEntry(unsigned long index) const { return mEntries[index]; }

private:
    VHModOverridable* AddFunction(const char* name, long kind, VHModFunction body);
    void SetMirror(VHModOverridable& slot, void (*mirror)(VHModFunction));

    VHModOverridable mEntries[kVHModOverridableCapacity] = {};
    unsigned long mCount = 0;
};

extern VHModOverridableTable gVHModOverridables;

// The slot of a member function whose own body is the member `kBase` of the same signature (the
// game's implementation, which a module's replacement may still call): the default body calls
// it, and the member that the game's callers call forwards through the slot with Call.
template <auto kBase>
struct VHModMemberSlot;

template <class C, class R, class... A, R (C::*kBase)(A...)>
struct VHModMemberSlot<kBase>
{
    typedef R (*Function)(C*, A...);
    static R Base(C* self, A... args) { return (self->*kBase)(std::forward<A>(args)...); }
    static VHModOverridable* Add(const char* name, long kind)
    {
        return gVHModOverridables.Add(name, kind, &Base);
    }
    static R Call(const VHModOverridable* slot, C* self, A... args)
    {
        return slot->Get<Function>()(self, std::forward<A>(args)...);
    }
};

template <class C, class R, class... A, R (C::*kBase)(A...) const>
struct VHModMemberSlot<kBase>
{
    typedef R (*Function)(const C*, A...);
    static R Base(const C* self, A... args) { return (self->*kBase)(std::forward<A>(args)...); }
    static VHModOverridable* Add(const char* name, long kind)
    {
        return gVHModOverridables.Add(name, kind, &Base);
    }
    static R Call(const VHModOverridable* slot, const C* self, A... args)
    {
        return slot->Get<Function>()(self, std::forward<A>(args)...);
    }
};
