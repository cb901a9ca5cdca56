// The one order world of the game interface's benchmark program: the fixture's unit classes are a
// process-wide table, so every benchmark that needs units makes them in this world.
#pragma once

#include "VHOrderTestSupport.h"

inline VHOrderTest::OrderWorld& VHBenchOrderWorld()
{
    static VHOrderTest::OrderWorld* const world = new VHOrderTest::OrderWorld(64);
    return *world;
}
