// A registry of factories by numeric id, through which mods and the game supply classes (message
// builders, movement models, calamity kinds). A mod's entry, made with Register, comes ahead of the
// game's own, made with RegisterOwn; ids below 256 have direct slots, higher ids a list kept in the
// order of registration, so a lookup never depends on the address or hash of anything.
#pragma once

#include <utility>
#include <vector>

template <class Factory>
class VHClassRegistry
{
public:
    static constexpr unsigned long kDirectSlots = 256;

    // A mod's factory for inId; it replaces the mod's earlier one and wins over the game's own.
    void Register(unsigned long inId, Factory inFactory) { Store(mMod, inId, inFactory); }
    // The game's own factory for inId.
    void RegisterOwn(unsigned long inId, Factory inFactory) { Store(mOwn, inId, inFactory); }
    // Forgets the mod's factory for inId (the game's own stays).
    void Unregister(unsigned long inId) { Store(mMod, inId, nullptr); }
    // Forgets every mod's factory.
    void UnregisterAll() { mMod = Layer(); }

    // The mod's factory for inId, else the game's own, else null.
    Factory Find(unsigned long inId) const
    {
        const Factory modFactory = Lookup(mMod, inId);
        return modFactory != nullptr ? modFactory : Lookup(mOwn, inId);
    }

private:
    struct Layer
    {
        Factory mDirect[kDirectSlots] = {};
        std::vector<std::pair<unsigned long, Factory>> mListed;
    };

    static void Store(Layer& ioLayer, unsigned long inId, Factory inFactory)
    {
        if (inId < kDirectSlots) {
            ioLayer.mDirect[inId] = inFactory;
            return;
        }
        for (auto& entry : ioLayer.mListed) {
            if (entry.first == inId) {
                entry.second = inFactory;
                return;
            }
        }
        if (inFactory != nullptr) {
            ioLayer.mListed.emplace_back(inId, inFactory);
        }
    }
    static Factory Lookup(const Layer& inLayer, unsigned long inId)
    {
        if (inId < kDirectSlots) {
            return inLayer.mDirect[inId];
        }
        for (const auto& entry : inLayer.mListed) {
            if (entry.first == inId) {
                return entry.second;
            }
        }
        return nullptr;
    }

    Layer mMod;
    Layer mOwn;
};
