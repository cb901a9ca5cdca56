// A save request served on a machine writes the running game into the saved-games folder under
// the name it carries, trims the autosaves when it is an autosave, and answers its request id
// in every case; a name that is not a bare saved-game name writes nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "VHGameState.h"
#include "VHMSessionMessages.h"
#include "VHPersistentTestSupport.h"
#include "VHPreferences.h"
#include "VHSaveLoad.h"

namespace {

using VHPersistentTest::TestGame;

class VHSaveRequestFileTest : public ::testing::Test
{
protected:
    VHSaveRequestFileTest()
        : mVolume(gStartupVolume), mDirectory(gStartupDirectory), mKept(*gAutoSaveCount)
    {
        mFolder.MakeFolder("data/Saved Games");
        FSInitialize(mFolder.GameFolder());
        gLoadSaveErrorMessage = UWideString();
    }
    ~VHSaveRequestFileTest() override
    {
        *gAutoSaveCount = mKept;
        gGameState.Clear();
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }
    bool Saved(const std::string& name)
    {
        return std::filesystem::exists(mFolder.Native("data/Saved Games/" + name));
    }

    FSTestFolder mFolder;
    UString mVolume;
    UString mDirectory;
    long mKept;
};

TEST_F(VHSaveRequestFileTest, ARequestSavesUnderItsNameAndAnswersItsId)
{
    TestGame game;
    VHMLoadOrSaveGame request(UWideString("Quick.vhs"), 55, 0, true, 17, 0);
    EXPECT_EQ(17, request.LoadOrSave());
    EXPECT_TRUE(Saved("Quick.vhs"));
    FSFileSpec file;
    ASSERT_EQ(OpenSaveFile(file, true, UString("Quick.vhs"), UString(gSavedGamesFolder)), keseOK);
    UWideString error;
    EXPECT_TRUE(VHValidateSaveGameFile(file, error)) << error.GetText();
}

TEST_F(VHSaveRequestFileTest, ARefusedNameWritesNothingButStillAnswers)
{
    TestGame game;
    for (const char* const name : {"..\\Escaped.vhs", "../Escaped.vhs", "Escaped.scn", "C:x.vhs"}) {
        VHMLoadOrSaveGame request(UWideString(name), 55, 0, true, 23, 0);
        EXPECT_EQ(23, request.LoadOrSave()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(mFolder.Native("data/Escaped.vhs")));
    EXPECT_FALSE(Saved("Escaped.scn"));
    EXPECT_EQ(gLoadSaveErrorMessage, "The file name was refused.");
}

TEST_F(VHSaveRequestFileTest, AnAutosaveTrimsTheAutosavesToTheNewest)
{
    TestGame game;
    const std::time_t start = 1700000000;
    for (int i = 0; i < 5; ++i) {
        const std::string name =
            "data/Saved Games/AutoSave 2020.01.0" + std::to_string(i + 1) + " - 10h.00m.00s.vhs";
        mFolder.WriteNative(name, std::vector<unsigned char>{1});
        struct timespec times[2] = {{start + i, 0}, {start + i, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, mFolder.Native(name).c_str(), times, 0), 0);
    }
    *gAutoSaveCount = 3;
    const std::string newest = "AutoSave 2030.01.01 - 10h.00m.00s.vhs";
    VHMLoadOrSaveGame request(UWideString(newest.c_str()), 55, 0, true, 5, 1);
    EXPECT_EQ(5, request.LoadOrSave());
    EXPECT_TRUE(Saved(newest));
    int left = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(mFolder.Native("data/Saved Games"))) {
        left += entry.path().filename().string().rfind("AutoSave", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(3, left);
    EXPECT_TRUE(Saved("AutoSave 2020.01.05 - 10h.00m.00s.vhs"));
    EXPECT_FALSE(Saved("AutoSave 2020.01.02 - 10h.00m.00s.vhs"));
}

} // namespace
