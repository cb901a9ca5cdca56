/*
 * Checks the registry that maps a class number to a factory, where a mod's entry hides the game's
 * own until it is dropped. Entries are made and looked up on one registry, while dropping a mod
 * and adding it to a checksum are static calls that walk the chain of all living registries. Each
 * test therefore builds its registries locally, and the checksum test has to allow for others on
 * the chain.
 */
#include "VHClassRegistry.h"

#include <gtest/gtest.h>

namespace {

typedef int (*Factory)();
// The three factories are only compared by address and never called. Their different results keep
// a linker that merges equal functions from giving two of them one address.
int Own()
{
    return 1;
}
int Mod()
{
    return 2;
}
int OtherMod()
{
    return 3;
}

TEST(VHClassRegistryTest, AModsFactoryComesAheadOfTheGamesOwnUntilDropped)
{
    // The numbers lie on both sides of 256 and far beyond it. With 255 the neighbour asked for at
    // the end is 256, so an entry must not leak across that border.
    for (const unsigned long id : {0ul, 90ul, 255ul, 256ul, 70000ul}) {
        VHClassRegistry<Factory> registry;
        EXPECT_EQ(registry.Find(id), nullptr) << id;
        registry.RegisterOwn(id, Own);
        EXPECT_EQ(registry.Find(id), Own) << id;
        registry.Register(id, Mod);
        EXPECT_EQ(registry.Find(id), Mod) << id;
        registry.Register(id, OtherMod);
        EXPECT_EQ(registry.Find(id), OtherMod) << id;
        // One call takes away both entries registered without a mod's name, not just the newer
        // one.
        registry.Unregister(id);
        EXPECT_EQ(registry.Find(id), Own) << id;
        EXPECT_EQ(registry.Find(id + 1), nullptr) << id;
    }
}

TEST(VHClassRegistryTest, UnregisterAllLeavesOnlyTheGamesOwn)
{
    VHClassRegistry<Factory> registry;
    registry.RegisterOwn(7, Own);
    registry.Register(7, Mod);
    registry.Register(8, Mod);
    registry.Register(300, Mod);
    registry.UnregisterAll();
    EXPECT_EQ(registry.Find(7), Own);
    EXPECT_EQ(registry.Find(8), nullptr);
    EXPECT_EQ(registry.Find(300), nullptr);
}

TEST(VHClassRegistryTest, DroppingAModBringsBackWhatCameBefore)
{
    for (const unsigned long id : {4ul, 255ul, 300ul}) {
        VHClassRegistry<Factory> registry;
        // Number 300 gets no entry of the game's own, so after both mods are dropped it finds
        // nothing, where the others find Own.
        if (id != 300)
            registry.RegisterOwn(id, Own);
        registry.Register("mod.first", id, Mod, "first");
        registry.Register("mod.second", id, OtherMod, "second");
        EXPECT_EQ(registry.Find(id), OtherMod) << id;
        // The ID is matched without regard to case.
        VHClassRegistryBase::DropMod("MOD.SECOND");
        EXPECT_EQ(registry.Find(id), Mod) << id;
        VHClassRegistryBase::DropMod("mod.first");
        EXPECT_EQ(registry.Find(id), id == 300 ? nullptr : Own) << id;
        // The game's own entries have no mod and are never dropped.
        VHClassRegistryBase::DropMod("");
        EXPECT_EQ(registry.Find(id), id == 300 ? nullptr : Own) << id;
    }
}

TEST(VHClassRegistryTest, TheChecksumFoldsEachRegistrationWithItsRegistrysPlace)
{
    VHClassRegistry<Factory> first;
    VHClassRegistry<Factory> second;
    first.RegisterOwn(1, Own);
    EXPECT_FALSE(first.IsUsed());
    first.Register("mod.a", 9, Mod);
    second.Register("mod.a", 300, Mod);
    second.Register("mod.b", 2, Mod);
    EXPECT_TRUE(first.IsUsed());

    uint32_t none = 77;
    VHClassRegistryBase::AddModToChecksum("mod.c", none);
    // A mod without registrations leaves the value as it was.
    EXPECT_EQ(none, 77u);
    // The chain holds second (tag 1), then first (tag 0), before any registry of other tests that
    // are still alive; so the expected value counts the registries the chain holds.
    uint32_t tags = 0;
    uint32_t h = 5;
    VHClassRegistryBase::AddModToChecksum("MOD.A", h);
    for (uint32_t count = 2; count < 64 && tags == 0; ++count) {
        // With two registries on the chain: 5 * 31 + 1 = 156, * 31 + 300 = 5136, * 31 + 0 =
        // 159216, * 31 + 9 = 4935705. The entry of mod.b in the second registry has no part in it.
        uint32_t expected = 5;
        expected = expected * 31 + (count - 1);
        expected = expected * 31 + 300;
        expected = expected * 31 + (count - 2);
        expected = expected * 31 + 9;
        if (expected == h)
            tags = count;
    }
    EXPECT_NE(tags, 0u);
    VHClassRegistryBase::DropMod("mod.a");
    VHClassRegistryBase::DropMod("mod.b");
    uint32_t dropped = 5;
    VHClassRegistryBase::AddModToChecksum("mod.a", dropped);
    EXPECT_EQ(dropped, 5u);
}

} // namespace
