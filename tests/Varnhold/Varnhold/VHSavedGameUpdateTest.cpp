// The saved-game update run on a folder with a valid, a damaged and an already converted saved
// game and a scenario: its log, the files it keeps and deletes, a second run that converts nothing
// new, and the command line that runs it and then ends the program before the loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "ESChecksum.h"
#include "FSFileSpec.h"
#include "NESynchronousCommunications.h"
#include "VHCommandLine.h"
#include "VHGameState.h"
#include "VHPersistentTestSupport.h"
#include "VHSaveLoad.h"
#include "VHSavedGameUpdate.h"
#include "VHSessionTestSupport.h"

namespace {

using namespace VHPersistentTest;

class VHSavedGameUpdateTest : public ::testing::Test
{
protected:
    VHSavedGameUpdateTest() : mVolume(gStartupVolume), mDirectory(gStartupDirectory)
    {
        mFolder.MakeFolder("data/Saved Games");
        mFolder.MakeFolder("data/Scenarios");
        FSInitialize(mFolder.GameFolder());
    }
    ~VHSavedGameUpdateTest() override
    {
        NESynchronousCommunications* const old = gCommunications;
        gCommunications = nullptr;
        delete old;
        gGameState.Clear();
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }
    void SetUp() override { ASSERT_TRUE(VHSessionTest::StartEngine()); }

    void SaveInto(const char* folder, const char* name)
    {
        FSFileSpec file;
        ASSERT_EQ(OpenSaveFile(file, false, UString(name), UString(folder)), keseOK);
        ASSERT_EQ(SaveGameToFile(file, 55), keseOK);
    }

    // The log's lines after the first, which names the time; the first is checked by its start.
    std::vector<std::string> LogLines() const
    {
        std::ifstream in(mFolder.Native(kVHConversionLogName));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        EXPECT_FALSE(lines.empty());
        if (lines.empty())
            return lines;
        EXPECT_EQ(lines[0].rfind("Saved game conversion started on ", 0), 0u) << lines[0];
        lines.erase(lines.begin());
        // The saved games come before the scenarios; a folder lists its files in no set order, so
        // the saved games' lines are compared as a set.
        const auto scenarios =
            std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find(".scn...") != std::string::npos;
            });
        std::sort(lines.begin(), scenarios);
        return lines;
    }

    std::vector<std::string> Files(const char* folder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder.Native(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    FSTestFolder mFolder;
    UString mVolume;
    UString mDirectory;
    TestGame mGame;
};

TEST_F(VHSavedGameUpdateTest, ValidFilesAreConvertedAndDeletedDamagedOnesKept)
{
    SaveInto(gSavedGamesFolder, "a.vhs");
    SaveInto(gSavedGamesFolder, "UPDATED b.vhs");
    SaveInto(gScenariosFolder, "s.scn");
    mFolder.WriteNative("data/Saved Games/x.vhs", Bytes{9, 0, 0, 0, 1, 2});
    mFolder.WriteNative(kVHConversionLogName, Bytes{'o', 'l', 'd', '\n'});

    // The keyword runs the conversion, and the program is then to end before the loop.
    EXPECT_FALSE(VHParseCommandLine("-update_saved_games"));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Beginning conversion of file a.vhs... success!",
                              "Beginning conversion of file x.vhs... failed!",
                              "Beginning conversion of file s.scn... success!",
                              "Conversion completed!",
                          }));
    EXPECT_EQ(Files("data/Saved Games"),
              (std::vector<std::string>{"UPDATED a.vhs", "UPDATED b.vhs", "x.vhs"}));
    EXPECT_EQ(Files("data/Scenarios"), (std::vector<std::string>{"UPDATED s.scn"}));
    // The converted game is a saved game that validates.
    FSFileSpec converted;
    ASSERT_EQ(OpenSaveFile(converted, true, UString("UPDATED a.vhs"), UString(gSavedGamesFolder)),
              keseOK);
    UWideString error;
    EXPECT_TRUE(VHValidateSaveGameFile(converted, error)) << error.GetText();
    converted.Close();
    ASSERT_NE(gCommunications, nullptr);
    EXPECT_TRUE(gCommunications->IsServer());

    // A second run (the world's lock was given back) converts nothing: every file left carries
    // the prefix.
    std::filesystem::remove(mFolder.Native("data/Saved Games/x.vhs"));
    VHUpdateSavedGames();
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Conversion completed!"}));
    EXPECT_EQ(Files("data/Saved Games"),
              (std::vector<std::string>{"UPDATED a.vhs", "UPDATED b.vhs"}));
}

} // namespace
