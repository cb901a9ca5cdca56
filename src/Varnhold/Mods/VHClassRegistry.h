// A registry of factories by numeric id, one per family of classes (message builders, movement
// models, calamity kinds, effects), through which the game and the mods' native modules supply
// classes. Entries form one list: a mod's entry, made with Register, goes to its head and the
// game's own, made with RegisterOwn, to its end, so the newest mod entry for an id wins over older
// ones and over the game's. Ids below 256 have a direct slot that always holds the first entry of
// the list with that id, so a lookup is one array read; higher ids walk the list. Each entry names
// the mod that made it, so that a mod left out takes its classes with it (DropMod), and every
// registry a mod has registered into joins one chain, in which the mods checksum finds them
// (AddModToChecksum). Nothing depends on the address or hash of anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PlatText.h"

class VHClassRegistryBase
{
public:
    typedef void (*AnyFactory)();
    static constexpr unsigned long kDirectSlots = 256;

    // Removes the mod's entries (Id without regard to case) from every registry a mod registered
    // into; the game's own entries stay.
    static void DropMod(const std::string& inModID)
    {
        if (inModID.empty())
            return;
        for (VHClassRegistryBase* registry = sFirstUsed; registry != nullptr;
             registry = registry->mNextUsed) {
            registry->RemoveIf([&inModID](const Entry& entry) {
                return !entry.mOwn && SameID(entry.mModID, inModID);
            });
        }
    }

    // Mixes the mod's registrations into the mods checksum: for each of its entries, the place of
    // the entry's registry in the chain and the entry's id.
    static void AddModToChecksum(const std::string& inModID, uint32_t& ioChecksum)
    {
        uint32_t count = 0;
        for (const VHClassRegistryBase* registry = sFirstUsed; registry != nullptr;
             registry = registry->mNextUsed)
            ++count;
        uint32_t tag = count;
        for (const VHClassRegistryBase* registry = sFirstUsed; registry != nullptr;
             registry = registry->mNextUsed) {
            --tag;
            for (const Entry& entry : registry->mEntries) {
                if (entry.mOwn || !SameID(entry.mModID, inModID))
                    continue;
                ioChecksum = ioChecksum * 31 + tag;
                ioChecksum = ioChecksum * 31 + static_cast<uint32_t>(entry.mID);
            }
        }
    }

    // Recomputes the slot of an id below 256 from the list.
    void Refind(const unsigned long inId)
    {
        if (inId >= kDirectSlots)
            return;
        mDirect[inId] = nullptr;
        for (const Entry& entry : mEntries) {
            if (entry.mID == inId) {
                mDirect[inId] = entry.mFactory;
                return;
            }
        }
    }

    // A native module's factory, of the family's own type, under the module's mod Id.
    void RegisterFromModule(const std::string& inModID, const unsigned long inId,
                            const AnyFactory inFactory, const char* const inName)
    {
        AddMod(inModID, inId, inFactory, inName);
    }

    // Whether a mod registered here; the registry's place is fixed from then on.
    bool IsUsed() const { return mUsed; }

protected:
    struct Entry
    {
        unsigned long mID = 0;
        const char* mName = nullptr;
        AnyFactory mFactory = nullptr;
        std::string mModID;
        bool mOwn = false;
    };

    VHClassRegistryBase() = default;
    // A copy holds the same entries; its place in the chain is its own (a copy starts outside it,
    // an assignment keeps the target's).
    VHClassRegistryBase(const VHClassRegistryBase& other) : mEntries(other.mEntries)
    {
        for (unsigned long id = 0; id < kDirectSlots; ++id)
            mDirect[id] = other.mDirect[id];
    }
    VHClassRegistryBase& operator=(const VHClassRegistryBase& other)
    {
        if (this != &other) {
            mEntries = other.mEntries;
            for (unsigned long id = 0; id < kDirectSlots; ++id)
                mDirect[id] = other.mDirect[id];
        }
        return *this;
    }
    // A registry that a test made on the stack leaves the chain with its end.
    ~VHClassRegistryBase()
    {
        for (VHClassRegistryBase** link = &sFirstUsed; *link != nullptr;
             link = &(*link)->mNextUsed) {
            if (*link == this) {
                *link = mNextUsed;
                break;
            }
        }
    }

    // The game's own entry for an id is one: registering it again replaces it, and a null
    // factory removes it (the registries are filled again whenever their family is installed).
    void AddOwn(const unsigned long inId, const AnyFactory inFactory, const char* const inName)
    {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
            if (!it->mOwn || it->mID != inId)
                continue;
            if (inFactory == nullptr) {
                mEntries.erase(it);
            } else {
                it->mFactory = inFactory;
                it->mName = inName;
            }
            Refind(inId);
            return;
        }
        if (inFactory == nullptr)
            return;
        Entry entry;
        entry.mID = inId;
        entry.mName = inName;
        entry.mFactory = inFactory;
        entry.mOwn = true;
        mEntries.push_back(entry);
        Refind(inId);
    }
    // A mod's entry for an id replaces that mod's earlier one and goes to the head; a null
    // factory only removes the earlier one.
    void AddMod(const std::string& inModID, const unsigned long inId, const AnyFactory inFactory,
                const char* const inName)
    {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
            if (!it->mOwn && it->mID == inId && SameID(it->mModID, inModID)) {
                mEntries.erase(it);
                break;
            }
        }
        if (inFactory == nullptr) {
            Refind(inId);
            return;
        }
        Entry entry;
        entry.mID = inId;
        entry.mName = inName;
        entry.mFactory = inFactory;
        entry.mModID = inModID;
        mEntries.insert(mEntries.begin(), entry);
        Refind(inId);
        if (!inModID.empty() && !mUsed) {
            mUsed = true;
            mNextUsed = sFirstUsed;
            sFirstUsed = this;
        }
    }
    template <class Test>
    void RemoveIf(const Test& inTest)
    {
        std::vector<Entry> kept;
        std::vector<unsigned long> removed;
        for (const Entry& entry : mEntries) {
            if (inTest(entry))
                removed.push_back(entry.mID);
            else
                kept.push_back(entry);
        }
        mEntries.swap(kept);
        for (const unsigned long id : removed)
            Refind(id);
    }
    AnyFactory FindAny(const unsigned long inId) const
    {
        if (inId < kDirectSlots)
            return mDirect[inId];
        for (const Entry& entry : mEntries)
            if (entry.mID == inId)
                return entry.mFactory;
        return nullptr;
    }

private:
    static bool SameID(const std::string& a, const std::string& b)
    {
        return PlatStrICmp(a.c_str(), b.c_str()) == 0;
    }

    std::vector<Entry> mEntries;
    AnyFactory mDirect[kDirectSlots] = {};
    VHClassRegistryBase* mNextUsed = nullptr;
    bool mUsed = false;
    static inline VHClassRegistryBase* sFirstUsed = nullptr;
};

template <class Factory>
class VHClassRegistry : public VHClassRegistryBase
{
public:
    // A mod's factory for inId, ahead of every earlier entry for it; a non-empty mod Id makes the
    // entry that mod's and joins the registry to the chain.
    void Register(const std::string& inModID, unsigned long inId, Factory inFactory,
                  const char* inName = nullptr)
    {
        AddMod(inModID, inId, reinterpret_cast<AnyFactory>(inFactory), inName);
    }
    // A factory of no named mod (the game's tests and its own late additions) ahead of the rest.
    void Register(unsigned long inId, Factory inFactory)
    {
        AddMod(std::string(), inId, reinterpret_cast<AnyFactory>(inFactory), nullptr);
    }
    // The game's own factory for inId, behind every mod's.
    void RegisterOwn(unsigned long inId, Factory inFactory, const char* inName = nullptr)
    {
        AddOwn(inId, reinterpret_cast<AnyFactory>(inFactory), inName);
    }
    // Forgets every mod's factory for inId (the game's own stays).
    void Unregister(unsigned long inId)
    {
        RemoveIf([inId](const Entry& entry) { return !entry.mOwn && entry.mID == inId; });
    }
    // Forgets every mod's factory.
    void UnregisterAll()
    {
        RemoveIf([](const Entry& entry) { return !entry.mOwn; });
    }

    // The newest mod's factory for inId, else the game's own, else null.
    Factory Find(unsigned long inId) const { return reinterpret_cast<Factory>(FindAny(inId)); }
};

// The game's own registrations that the mod system makes as it starts, before any native module
// registers: the builders of the mod messages 253 and 252 while a simulation mod runs. The
// effect families and the computer player's attack subgroups lie above the mod system and
// register their own classes as the program installs them (VHRegisterEffectClasses,
// VHRegisterAttackSubGroupClasses); since a mod's entry always stands ahead of the game's, the
// order of the two makes no difference to what is found.
void VHRegisterGameClasses();
