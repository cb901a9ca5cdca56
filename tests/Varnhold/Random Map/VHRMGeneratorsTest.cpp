// The list of maps: the scripts of the mods' and the game's folders (a mod's script hides the
// game's of the same name whatever the letter case), sorted by display name and followed by the
// table maps; the exact and the letter-case-blind look-ups.
#include <gtest/gtest.h>

#include <string>

#include "FSFileSpec.h"
#include "VHDbDataRoot.h"
#include "VHModHost.h"
#include "VHRandomMap.h"
#include "VHRandomMapRoot.h"

namespace {

// A mod system with one running mod: the data root generator's mod folder.
class OneModHost : public VHModHost
{
public:
    explicit OneModHost(std::string folder) : mFolder(std::move(folder)) {}
    std::vector<std::string> GetDataFolders() override { return {mFolder}; }
    long FindString(const char*) override { return -1; }
    std::string mFolder;
};

class VHRMGeneratorsTest : public testing::Test
{
protected:
    VHRMGeneratorsTest() : mVolume(gStartupVolume), mDirectory(gStartupDirectory)
    {
        for (const auto& [name, text] : VHRandomMapRoot::Scripts())
            mRoot.Write(std::string("Data/") + VHRandomMapRoot::kScriptsFolder + name + ".rmv",
                        text);
        for (const auto& [name, text] : VHRandomMapRoot::ModScripts())
            mRoot.Write(std::string(VHRandomMapRoot::kModDataFolder) +
                            VHRandomMapRoot::kScriptsFolder + name + ".rmv",
                        text);
        // A script that names no linked-in generator, and one that names none at all.
        mRoot.Write("Data/Random Map Scripts/Elsewhere.rmv", "UseMapGenerator \"Other\"\n");
        mRoot.Write("Data/Random Map Scripts/Nameless.rmv", "PercentLand 0.5\n");
        FSInitialize(mRoot.GameFolder());
    }
    ~VHRMGeneratorsTest() override
    {
        VHSetModHost(nullptr);
        VHClearRandomMapGenerators();
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (unsigned long i = 0; i < VHRMGetNumberOfGenerators(); ++i)
            names.push_back(VHRMGetGeneratorName(i).GetText());
        return names;
    }

    VHDbDataRoot::Folder mRoot;
    UString mVolume;
    UString mDirectory;
};

} // namespace

TEST_F(VHRMGeneratorsTest, TheGamesScriptsAreListedByDisplayNameBeforeTheTableMaps)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(VHRandomMap::Initialize(UWideString(mRoot.GameFolder().GetText())), keseOK);
    const std::string debug = testing::internal::GetCapturedStderr();
    EXPECT_NE(debug.find("VHRandomMap::Initialize: Default random map generator detected.\n"),
              std::string::npos)
        << debug;
    VHRMAddGenerator(UWideString("map0"));
    VHRMAddGenerator(UWideString(VHRandomMap::kStandInMapName));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Highlands", "Islands", "Rivers", "Settlers",
                                                 "map0", "Demo Lands"}));
    const VHRMGenerator* const highlands = VHRMGetGenerator(0);
    ASSERT_NE(highlands, nullptr);
    EXPECT_STREQ(highlands->mPlugInName.GetText(), "Default");
    // Its text id names no text: it is shown by its name.
    EXPECT_STREQ(VHRMGetGeneratorDisplayName(0).GetText(), "Highlands");
    // The default options take the first table map, which the stand-in makes.
    EXPECT_STREQ(VHRMGetDefaultGeneratorName().GetText(), "map0");
}

TEST_F(VHRMGeneratorsTest, AModsScriptHidesTheGamesOfTheSameNameInAnyLetterCase)
{
    OneModHost host(std::string(mRoot.GameFolder().GetText()) + "Mods\\Highland Mod\\Data\\");
    VHSetModHost(&host);
    VHRandomMap::Initialize(UWideString(mRoot.GameFolder().GetText()));
    EXPECT_EQ(Names(), (std::vector<std::string>{"HIGHLANDS", "Islands", "Rivers", "Settlers"}));
}

TEST_F(VHRMGeneratorsTest, TheFindIsExactWhileTheMakingAcceptsAnyCase)
{
    VHRandomMap::Initialize(UWideString(mRoot.GameFolder().GetText()));
    VHRMAddGenerator(UWideString("Demo Lands"));
    unsigned long index = 99;
    EXPECT_EQ(VHRMFindGenerator(UWideString("Islands"), index), keseOK);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(VHRMFindGenerator(UWideString("islands"), index), keseNotFound);
    EXPECT_EQ(VHRMFindGeneratorIgnoringCase(UWideString("islands"), index), keseOK);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(VHRMFindGeneratorIgnoringCase(UWideString("DEMO LANDS"), index), keseOK);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(VHRMFindGenerator(UWideString("Nowhere"), index), keseNotFound);
    EXPECT_STREQ(VHRMGetGeneratorDisplayName(UWideString("Nowhere")).GetText(), "Nowhere");
    EXPECT_STREQ(VHRMGetGeneratorName(99).GetText(), "");
    // A table map of a script's name in other letter case is not added twice.
    VHRMAddGenerator(UWideString("RIVERS"));
    EXPECT_EQ(VHRMGetNumberOfGenerators(), 5u);
    VHClearRandomMapGenerators();
    EXPECT_EQ(VHRMFindGenerator(UWideString("Islands"), index), keseNotFound);
}

TEST_F(VHRMGeneratorsTest, ScriptsOfOneDisplayNameKeepTheOrderTheyWereFound)
{
    VHClearRandomMapGenerators();
    VHRMAddGenerator(UWideString("table"));
    VHRMAddScriptGenerator({UWideString("b"), UWideString("Zeta"), UString("Default")});
    VHRMAddScriptGenerator({UWideString("a"), UWideString("Alpha"), UString("Default")});
    VHRMAddScriptGenerator({UWideString("c"), UWideString("Alpha"), UString("Default")});
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c", "b", "table"}));
    EXPECT_STREQ(VHRMGetGeneratorDisplayName(UWideString("b")).GetText(), "Zeta");
}
