// The media that a campaign packs for its scenarios, read from the scenario files through the
// scenario host the program installs: the scenario's own sound and picture under their prefixed
// names, the sounds of its "Play Sound" and "Send Dialogue" effects under the campaign's sound
// folder, each once; a missing file refuses the save and writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestDataPath.h"
#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSArchive.h"
#include "FSChunk.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "FSPath.h"
#include "FSPersistentList.h"
#include "VHApplicationGameLayer.h"
#include "VHCampaign.h"
#include "VHCampaignEditorBehavior.h"
#include "VHPSaveGameHeader.h"
#include "VHPersistentRegistry.h"
#include "VHSMEffect.h"
#include "VHSMMediaStrings.h"
#include "VHSMScenarioHost.h"
#include "VHScenarioManager.h"

namespace {

// One media effect for a test scenario: the action number and the file name as the editor would
// hold it, with or without an extension.
struct Effect
{
    uint64_t mAction;
    const char* mFile;
};

// Sets up a game data folder on disk, writes scenario files into it and reads back the archive
// that the campaign editor saves.
class VHSMCampaignMediaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The campaign code reads scenarios through the installed host, so this comes before any
        // save.
        VHInstallScenario();
        VHRegisterPersistents();
        mFolder.MakeFolder("data/Scenarios");
        mFolder.MakeFolder("data/Sounds");
        mFolder.MakeFolder("data/Campaigns");
        // Small dummy files: their presence and names matter here, not their content. The speech
        // file has an upper-case extension, while the scenario below asks for "speech.mp3".
        for (const char* const file : {"Sounds/intro.wav", "Sounds/horn.wav", "Sounds/speech.MP3",
                                       "Sounds/drums.mp3", "Scenarios/map.jpg"})
            mFolder.WriteNative(std::string("data/") + file, {7, 7, 7});
        // The path can be set only once the folder exists, hence the optional filled here and not
        // in a constructor.
        mPath.emplace(mFolder.Game("data\\"));
        mEditor.SetDataFolder(mFolder.Game("data\\"));
        mEditor.New();
    }
    void TearDown() override
    {
        // The data path ends first and the scenario host last, the reverse of the order in
        // SetUp().
        mPath.reset();
        FSPersistentList::Shutdown(true);
        VHRemoveScenario();
    }

    // A scenario file: the saved-game header with the media texts, then the trigger system's
    // chunk holding the effects.
    void WriteScenario(const char* name, const char* sound, const char* picture,
                       const std::vector<Effect>& effects)
    {
        VHScenarioManager manager;
        for (const Effect& made : effects) {
            VHSMEffect* const effect = manager.NewEffect();
            effect->mType = kVHSMEffectMedia;
            effect->mMediaAction = made.mAction;
            effect->mFileName = UWideString(made.mFile);
        }
        VHPSaveGameHeader header;
        header.mGameName = UString(name);
        header.mMajorVersion = kVHSaveGameMajorVersion;
        header.mMinorVersion = gSaveGameMinorVersion;
        // The header lists the chunks that follow the block, so this tag must match the one given
        // to the holder below.
        header.mChunkIDs = {kVHPScenarioManagerTag};
        header.mScenarioTexts[kVHSMSound] = UWideString(sound);
        header.mScenarioTexts[kVHSMPicture] = UWideString(picture);
        FSMemoryFile memory(4096, true, 1);
        ASSERT_EQ(header.Save(kVHSaveGameMajorVersion, gSaveGameMinorVersion, memory), keseOK);
        // The holder works on the address of the local manager, so the manager must outlive it.
        VHPScenarioManagerHolder holder(kVHPScenarioManagerTag, &manager, false);
        FSChunk chunk;
        ASSERT_EQ(
            chunk.SavePersistentToChunk(kVHSaveGameMajorVersion, gSaveGameMinorVersion, &holder),
            keseOK);
        // Written to the same memory file right after the header, so both end up in one block.
        ASSERT_EQ(chunk.SaveChunkToFile(memory), keseOK);
        // The file holds the block's length, then the block.
        const unsigned long length = memory.GetDataLength();
        // The length is written lowest byte first: 0x1234 bytes give 34 12 00 00. It counts the
        // block without these four bytes.
        std::vector<unsigned char> bytes = {
            static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
            static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
        bytes.insert(bytes.end(), memory.GetData(), memory.GetData() + length);
        mFolder.WriteNative(std::string("data/Scenarios/") + name + ".scn", bytes);
    }

    // Lists the member names of the saved archive. The list is also empty when the archive cannot
    // be opened, which the refusal test uses to show that nothing was written.
    std::vector<std::string> Members() const
    {
        FSArchive archive(FSFileSpec(mFolder.Game("data\\Campaigns\\Crusade.kxa")));
        std::vector<std::string> members;
        if (archive.Open() != keseOK)
            return members;
        for (const auto& entry : archive.GetFAT())
            members.emplace_back(entry.first.GetText());
        archive.Close();
        return members;
    }

    // Declared first and so destroyed last, after the path and the editor that point into it.
    FSTestFolder mFolder;
    std::optional<FSTestDataPath> mPath;
    VHCampaignEditorBehavior mEditor;
};

TEST_F(VHSMCampaignMediaTest, ASavedCampaignPacksEachScenarioMediaAndEffectSoundOnce)
{
    // Names without an extension find their files: "horn" is horn.wav and "map" is map.jpg. Action
    // 1 is not one of the sound actions, so "notasound" is neither packed nor reported missing.
    WriteScenario("Siege", "intro", "map",
                  {{0, "horn"}, {kVHSMMediaSendDialogue, "speech.mp3"}, {1, "notasound"}});
    // Shares the intro and the horn with Siege, to show that each is packed once. The empty
    // picture name asks for no file.
    WriteScenario("Relief", "intro", "", {{0, "horn"}, {kVHSMMediaSendDialogue, "drums"}});
    mEditor.Reset();
    // The name decides the archive's file name, Crusade.kxa, and the folder for the effect sounds.
    mEditor.GetCampaign().SetName(UWideString("Crusade"));
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Siege")));
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Relief")));
    UWideString error;
    ASSERT_TRUE(mEditor.Save(error)) << error.GetText();
    // Eight members: the scenario list, one picture, two scenarios, three effect sounds and the
    // shared intro. The names are in lower case and sorted, and the intro carries the prefix
    // instead of lying in the crusade folder.
    EXPECT_EQ(Members(), (std::vector<std::string>{
                             "campaigns\\vhn1ve1s_scenariolist.txt", "scenarios\\vhn1ve1s_map.jpg",
                             "scenarios\\vhn1ve1s_relief.scn", "scenarios\\vhn1ve1s_siege.scn",
                             "sounds\\crusade\\drums.mp3", "sounds\\crusade\\horn.wav",
                             "sounds\\crusade\\speech.mp3", "sounds\\vhn1ve1s_intro.wav"}));
    // Only the archive is left in the campaigns folder.
    size_t entries = 0;
    // Counts whatever is not the archive, so a working file left behind by the save would show.
    for (const auto& entry : std::filesystem::directory_iterator(mFolder.Native("data/Campaigns")))
        entries += entry.path().filename() == "Crusade.kxa" ? 0 : 1;
    EXPECT_EQ(entries, 0u);
}

TEST_F(VHSMCampaignMediaTest, AMissingFileOrAnUnreadableScenarioRefusesTheSave)
{
    // Each expected text is a part of the message. The first case reports both missing files in
    // one go and leaves out the horn, which exists; the second shows that a scenario's own sound
    // is reported with .wav added; the third repeats a name with parent steps as it was written.
    const struct
    {
        const char* mSound;
        std::vector<Effect> mEffects;
        const char* mExpected;
    } cases[] = {
        {"intro",
         {{0, "horn"}, {0, "gone"}, {kVHSMMediaSendDialogue, "lost.wav"}},
         "The files below are used in the scenario Scenarios\\Siege.scn, but do not exist.  "
         "Please fix this error in the scenario editor and try again.\n\n"
         "Sounds\\gone\nSounds\\lost.wav\n"},
        {"quiet", {}, "quiet.wav\n"},
        {"intro", {{0, "..\\..\\secret"}}, "Sounds\\..\\..\\secret\n"},
    };
    for (const auto& test : cases) {
        // Overwrites Siege.scn from the round before.
        WriteScenario("Siege", test.mSound, "map", test.mEffects);
        // Starts a new campaign, so the scenario added in the last round is not in it twice.
        mEditor.New();
        mEditor.GetCampaign().SetName(UWideString("Crusade"));
        ASSERT_TRUE(mEditor.AddScenario(UWideString("Siege")));
        UWideString error;
        EXPECT_FALSE(mEditor.Save(error));
        EXPECT_NE(std::string(error.GetText()).find(test.mExpected), std::string::npos)
            << error.GetText();
        EXPECT_TRUE(Members().empty());
    }
    // A scenario file that is no scenario.
    mFolder.WriteNative("data/Scenarios/Siege.scn", {1, 2, 3});
    // Three bytes do not even fill the four-byte length at the start of a scenario file.
    mEditor.New();
    mEditor.GetCampaign().SetName(UWideString("Crusade"));
    // Adding the scenario still succeeds; the unreadable content comes to light in Save().
    ASSERT_TRUE(mEditor.AddScenario(UWideString("Siege")));
    UWideString error;
    EXPECT_FALSE(mEditor.Save(error));
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with this text.
    EXPECT_EQ(std::string(error.GetText())
                  .rfind("The campaign Crusade has a scenario "
                         "Scenarios\\Siege.scn which differs",
                         0),
              0u)
        << error.GetText();
    EXPECT_TRUE(Members().empty());
}

} // namespace
