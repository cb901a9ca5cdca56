/*
 * Checks how a player loads, swaps and reports the buttons and sounds of its unit classes, with
 * use counts on the media objects as the measure. SetUnitClassMedia loads a class;
 * LoadUnitClassMedia and CheckButtonsPreloaded add a warning when their class was not loaded
 * before, and DumpMedia writes those warnings out. LoadAllClassMedia works from the classes loaded
 * at that moment and keeps a list that UnloadAllClassMedia empties. Loads are paired with unloads,
 * so counts return to where they began.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FSFileSpec.h"
#include "VHButtonObject.h"
#include "VHDbMediaFakes.h"
#include "VHHumanPlayer.h"
#include "VHPlayerTestSupport.h"
#include "VHUnitClass.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitTestSupport.h"

namespace {

using namespace VHDbDataRoot;
using VHUnitTest::FixtureClasses;

// The players are locals of the tests, so they are destroyed before these services, sounds and
// buttons, which they may still use while going.
class VHPlayerMediaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOld.mFileName = UString("old.tga");
        mNew.mFileName = UString("new.tga");
    }

    VHDbFake::Services mServices;
    VHDbFake::TextureManager mTextures;
    VHPlayerTest::RecordingSounds mSounds;
    VHPlayerTest::SoundTable mSoundTable;
    FixtureClasses mClasses;
    VHButtonObject mOld;
    VHButtonObject mNew;
};

TEST_F(VHPlayerMediaTest, GuardedOperationsIgnoreTypesWithoutAnUpgrade)
{
    VHHumanPlayer player(UWideString("Ann"), 1);
    // The first index past the end, one well beyond it, and 0, which is in range but holds no
    // upgrade. Together they reach both the range check and the null check.
    const unsigned long types[] = {static_cast<unsigned long>(player.mUpgrades.size()),
                                   static_cast<unsigned long>(player.mUpgrades.size()) + 7, 0};
    ASSERT_EQ(player.mUpgrades[0], nullptr);
    for (const unsigned long type : types) {
        player.SetUnitClassMedia(static_cast<long>(type), 127);
        player.LoadUnitClassButtons(static_cast<long>(type));
        player.SetClassButton(type, &mNew);
        player.SetClassDeathSound(type, gSoundObjects[2]);
        player.SwapClassButtonMedia(type, &mOld, &mNew);
        player.LoadUnitClassMedia(static_cast<long>(type));
        player.CheckButtonsPreloaded(static_cast<long>(type));
    }
    // No use was taken on the button or the sound, so the calls stopped before touching their
    // arguments.
    EXPECT_EQ(mNew.GetUseCount(), 0);
    EXPECT_EQ(gSoundObjects[2]->GetUseCount(), 0);
    // The last two calls would warn about a class that was not loaded; a type without an upgrade
    // must not get that far.
    EXPECT_TRUE(player.mMediaWarnings.empty());
}

TEST_F(VHPlayerMediaTest, OnlyAHumanWithLoadedButtonsSwapsButtonArt)
{
    VHHumanPlayer human(UWideString("Ann"), 1);
    VHPlayer computer(UWideString("Bot"), 2);
    // Stands for the use that the class's button would hold. A real swap gives it back, 1 to 0,
    // and takes one on the new button, 0 to 1.
    mOld.Acquire();
    human.SwapClassButtonMedia(kFixtureCitizen, &mOld, &mNew); // buttons never loaded
    computer.LoadUnitClassButtons(kFixtureCitizen);
    computer.SwapClassButtonMedia(kFixtureCitizen, &mOld, &mNew); // not human
    EXPECT_EQ(mOld.GetUseCount(), 1);
    EXPECT_EQ(mNew.GetUseCount(), 0);
    human.LoadUnitClassButtons(kFixtureCitizen);
    human.SwapClassButtonMedia(kFixtureCitizen, &mOld, &mNew);
    EXPECT_EQ(mOld.GetUseCount(), 0);
    EXPECT_EQ(mNew.GetUseCount(), 1);
    // A null replacement is allowed: the old button is released and nothing is acquired.
    human.SwapClassButtonMedia(kFixtureCitizen, &mNew, nullptr);
    EXPECT_EQ(mNew.GetUseCount(), 0);
    human.UnloadUnitClassButtons(kFixtureCitizen);
    computer.UnloadUnitClassButtons(kFixtureCitizen);
}

TEST_F(VHPlayerMediaTest, PreloadWarningsAreListedInTheMediaReport)
{
    VHHumanPlayer player(UWideString("Ann"), 3);
    player.LoadUnitClassMedia(kFixtureCitizen);
    player.LoadUnitClassMedia(kFixtureCitizen);
    player.CheckButtonsPreloaded(kFixtureSwordsman);
    player.SetUnitClassMedia(kFixtureHouse, 127);
    player.LoadUnitClassMedia(kFixtureHouse); // loaded: no warning
    // Two for the citizen, as repeats are kept, and one for the swordsman's buttons; the house was
    // loaded first and adds none.
    ASSERT_EQ(player.mMediaWarnings.size(), 3u);
    EXPECT_EQ(player.mMediaWarnings[0], player.mMediaWarnings[1]);

    std::FILE* const stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    FSFileSpec file;
    file.mStream = stream;
    player.DumpMedia(file);
    // The stream was just written, and C requires a reposition before it may be read.
    std::rewind(stream);
    std::string report;
    // The character is kept as an int, so a byte of 0xFF is not taken for EOF.
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
        report += static_cast<char>(c);
    // The stream is closed here by hand, so the file object must not be left holding it when it is
    // destroyed.
    file.mStream = nullptr;
    std::fclose(stream);
    const std::string citizen = "\t\tThe unit " +
                                std::string(FixtureClasses::Get(kFixtureCitizen)->mName.GetText()) +
                                " might not have been preloaded for player 3 - have a programmer "
                                "verify this.\n";
    // The whole text is compared, so it also shows that classes without loaded media get no count
    // line and that warnings keep the order in which they arose.
    const std::string expected =
        "Media Information For Player 3, The Players Name is Ann\n\n" + std::string("\t") +
        FixtureClasses::Get(kFixtureHouse)->mName.GetText() + " has a media count of 1\n" +
        "\n\n\t\tMedia that might not have been loaded correctly:\n" + citizen + citizen +
        "\t\tThe unit " + FixtureClasses::Get(kFixtureSwordsman)->mName.GetText() +
        " BUTTONS might not have been preloaded for player 3 - have a programmer verify "
        "this.\n";
    EXPECT_EQ(report, expected);
    player.UnloadUnitClassMedia(kFixtureHouse);
}

TEST_F(VHPlayerMediaTest, WholeClassLoadingFollowsTheLoadedUpgradesAndBalances)
{
    VHHumanPlayer player(UWideString("Ann"), 1);
    player.UnloadAllClassMedia(); // nothing listed: nothing happens
    // Both classes share one sound, so its count shows how many classes took a use of it.
    FixtureClasses::Get(kFixtureCitizen)->mCreationSound = gSoundObjects[6];
    FixtureClasses::Get(kFixtureSwordsman)->mCreationSound = gSoundObjects[6];
    player.SetUnitClassMedia(kFixtureSwordsman, 127);
    player.SetUnitClassMedia(kFixtureCitizen, 127);
    // Taken after the two classes are loaded, as that may use the sound too; what follows is
    // measured against it.
    const int64_t before = gSoundObjects[6]->GetUseCount();
    player.LoadAllClassMedia();
    // The swordsman was loaded first but is listed second: the list does not follow the order of
    // loading.
    EXPECT_EQ(player.mLoadedClassMedia, (std::vector<int64_t>{kFixtureCitizen, kFixtureSwordsman}));
    EXPECT_EQ(gSoundObjects[6]->GetUseCount(), before + 2);
    player.UnloadAllClassMedia();
    EXPECT_TRUE(player.mLoadedClassMedia.empty());
    EXPECT_EQ(gSoundObjects[6]->GetUseCount(), before);
    // Undoes the two SetUnitClassMedia calls, which UnloadAllClassMedia leaves in place.
    player.UnloadUnitClassMedia(kFixtureSwordsman);
    player.UnloadUnitClassMedia(kFixtureCitizen);
    player.LoadAllClassMedia(); // a fresh list: nothing is loaded any more
    EXPECT_TRUE(player.mLoadedClassMedia.empty());
}

} // namespace
