// The registry of one prototype per tag id, through which a reader turns a chunk's tag id back into
// an object. The game registers its prototypes at start-up, after its threads run, and registers
// Shutdown with the shut-down registry. The list owns its prototypes.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "ESResult.h"
#include "TSLockable.h"

class FSPersistent;

class FSPersistentList : public TSLockable
{
public:
    // The one list, made on first use.
    static FSPersistentList* Instance();
    // Deletes the list and every prototype. The flag is not used (shut-down registry signature).
    static void Shutdown(bool normalEnd);

    // Takes ownership of the prototype: 0, or 2 (and the prototype deleted) when its tag id is taken.
    ESResult RegisterPersistent(FSPersistent* prototype);
    // A new default object for the tag, owned by the caller; null when none is registered. Takes no
    // lock: registration ends at start-up.
    FSPersistent* CreateDefaultPersistent(long tag) const;

private:
    FSPersistentList() = default;
    ~FSPersistentList() override;

    // Guards the making and deleting of the one list.
    static TSLockable& CreateSingletonLock();

    std::map<std::int64_t, FSPersistent*> mPrototypes;

    static std::atomic<FSPersistentList*> sSingleton;
};
