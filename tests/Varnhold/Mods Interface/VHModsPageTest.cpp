// The Mods page host's start-again without a game window or a user interface (headless): the
// new instance is asked for all the same, and the mods log says whether it started.
#include "VHModManager.h"

#include "VHModsPage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "PlatPath.h"

namespace {

int sStarts = 0;
int sAnswer = 1;

int CountedStart()
{
    ++sStarts;
    return sAnswer;
}

TEST(VHModsPageTest, WithoutAWindowTheRestartStillStartsAgainAndLogsWhetherItDid)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vh-mods-page-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    char game[1024];
    ASSERT_GT(PlatPathFromNative(folder.c_str(), game, sizeof game), 0u);
    VHModManager manager;
    manager.mRoot = std::string(game) + "\\";
    VHModsPage page(manager);
    int (*const saved)() = VHModsPage::sStartAgain;
    VHModsPage::sStartAgain = &CountedStart;
    sStarts = 0;
    sAnswer = 1;
    page.RestartGame();
    sAnswer = 0;
    page.RestartGame();
    VHModsPage::sStartAgain = saved;
    EXPECT_EQ(sStarts, 2);
    std::ifstream log(folder / "mods.log", std::ios::binary);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(), "the game starts again\r\nthe game could not be started again\r\n");
    std::filesystem::remove_all(folder);
}

} // namespace
