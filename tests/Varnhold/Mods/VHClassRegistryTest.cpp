#include "VHClassRegistry.h"

#include <gtest/gtest.h>

namespace {

typedef int (*Factory)();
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
    for (const unsigned long id : {0ul, 90ul, 255ul, 256ul, 70000ul}) {
        VHClassRegistry<Factory> registry;
        EXPECT_EQ(registry.Find(id), nullptr) << id;
        registry.RegisterOwn(id, Own);
        EXPECT_EQ(registry.Find(id), Own) << id;
        registry.Register(id, Mod);
        EXPECT_EQ(registry.Find(id), Mod) << id;
        registry.Register(id, OtherMod);
        EXPECT_EQ(registry.Find(id), OtherMod) << id;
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

} // namespace
