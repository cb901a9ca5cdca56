// The one order world of the game interface's benchmark program: the fixture's unit classes are a
// process-wide table, so every benchmark that needs units makes them in this world (with the
// aircraft rows, for the air bases' aircraft).
#pragma once

#include "VHOrderTestSupport.h"

inline VHOrderTest::OrderWorld& VHBenchOrderWorld()
{
    static VHOrderTest::OrderWorld* const world = new VHOrderTest::OrderWorld(64, true);
    return *world;
}

// Player 1's selection of 200 soldiers in a 20 x 10 block of the one world, made once for the
// program, for every benchmark that works on a selection of that size.
inline VHSelectedGroup* VHBenchSelectedSoldiers()
{
    static VHSelectedGroup* const group = []() {
        VHOrderTest::OrderWorld& world = VHBenchOrderWorld();
        VHSelectedGroup* const selection = world.Player(1)->mSyncedSelection;
        for (long i = 0; i < 200; ++i)
            selection->AddUnit(world.Unit(VHDbDataRoot::kFixtureSoldier, 1, i % 20, i / 20), false);
        return selection;
    }();
    return group;
}
