// The mod system's host in the program's place: installed, it starts the mod manager on the data
// root at the first data path, and answers the window title and the mod log through it.
#include "VHModManager.h"

#include "VHModDatabase.h"
#include "VHModsHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "VHDataRootMods.h"
#include "VHModTestSupport.h"
#include "VHTestProbes.h"

namespace {

TEST_F(VHModRoot, TheInstalledHostStartsTheModsAtTheFirstDataPathAndLogsThroughTheManager)
{
    for (const auto& [name, text] : VHDataRootMods::ModFiles())
        Write(name, text);
    ::setenv("VH_DATA_ROOT", mRoot.mNative.c_str(), 1);
    VHInstallMods();
    EXPECT_EQ(typeid(VHMod()), typeid(VHModsHost));
    std::string title;
    EXPECT_FALSE(VHMod().GetWindowTitle(title)) << "no mod runs before the first data path";
    VHMod().AddDataDirectories(nullptr);
    VHMod().AddDataDirectories(nullptr);
    EXPECT_TRUE(gModManager.mStarted);
    ASSERT_TRUE(VHMod().GetWindowTitle(title));
    EXPECT_EQ(title, "Varnhold with A") << "the cosmetic C's title does not apply";
    VHMod().Log("a line with %s that is no format");
    const std::vector<std::string> log = LogLines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_NE(std::find(log.begin(), log.end(), "  on   C (c 0.1, cosmetic)"), log.end());
    const auto titleLine = std::find(
        log.begin(), log.end(), "WindowTitle = Varnhold with A: A's (the game's own replaced)");
    ASSERT_NE(titleLine, log.end());
    ASSERT_NE(titleLine + 1, log.end());
    EXPECT_EQ(titleLine[1], "WindowTitle = Varnhold in colour of C not taken: a cosmetic mod's");
    EXPECT_EQ(log.back(), "a line with %s that is no format");
    // The test fixture's export names the schema's tables.
    ASSERT_TRUE(static_cast<bool>(gVHTestModTables.mTableName));
    EXPECT_STREQ(gVHTestModTables.mTableName(0), "dbaiunittargeting");
    EXPECT_STREQ(gVHTestModTables.mTableName(35), "dbworld");
    EXPECT_EQ(gVHTestModTables.mTableName(36), nullptr);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(gVHTestModTables.mFindFile("db\\dbworld.dat", bytes)) << "no data path";
    VHRemoveMods();
    gModDatabase.Reset();
    EXPECT_EQ(typeid(VHMod()), typeid(VHModHost));
    EXPECT_FALSE(static_cast<bool>(gVHTestModTables.mTableName));
    ::unsetenv("VH_DATA_ROOT");
}

} // namespace
