// Helpers of the area effect tests: the unit sets and area-effect rows of the fixture's synthetic
// data root loaded into gUnitSetManager and gAEManager, and emptied again at the end.
#pragma once

#include <gtest/gtest.h>

#include "VHAEManager.h"
#include "VHAreaEffect.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHUnitSetManager.h"
#include "VHUnitTestSupport.h"

namespace VHAETest {

class AreaEffectTables
{
public:
    explicit AreaEffectTables(VHUnitTest::FixtureClasses& classes)
    {
        classes.mRoot.WriteAreaEffects();
        FSFileSpec* file = nullptr;
        EXPECT_EQ(VHDbFindFile(classes.mPath, kDbUnitSetFile, file), keseOK);
        EXPECT_EQ(VHLoadUnitSets(file), keseOK);
        delete file;
        file = nullptr;
        EXPECT_EQ(VHDbFindFile(classes.mPath, kDbAreaEffectFile, file), keseOK);
        EXPECT_EQ(VHLoadAreaEffects(file), keseOK);
        delete file;
    }
    ~AreaEffectTables()
    {
        gAEManager.Clear();
        gUnitSetManager.Clear();
    }
    AreaEffectTables(const AreaEffectTables&) = delete;
    AreaEffectTables& operator=(const AreaEffectTables&) = delete;
};

// Gives the units of a type of a player the templates (up to four, the rest none) at an area-effect
// scale, and remakes the effects of the unit.
inline void GiveEffects(VHComplexUnit* unit, std::initializer_list<long> rows, float scale = 1.0f)
{
    VHUnitClassUpgrade* const upgrade = unit->mPlayerUnitClass;
    size_t slot = 0;
    for (const long row : rows)
        upgrade->mAreaEffectTemplate[slot++] = row;
    while (slot < 4)
        upgrade->mAreaEffectTemplate[slot++] = 0;
    upgrade->mAreaEffect = scale;
    unit->MakeAreaEffects();
}

} // namespace VHAETest
