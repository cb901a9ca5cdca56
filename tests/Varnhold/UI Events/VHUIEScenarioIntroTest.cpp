// The scenario intro: the sequence movie, sound, briefing with each missing part skipped in
// order; a running game's intro going straight to its briefing without Start; a scenario without
// texts or media starting at once; Start handing a campaign scenario to a local server with the
// campaign's difficulty and names; the close stopping the sound and waiting on the loop's clock.
#include "VHUIEScenarioIntro.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSPath.h"
#include "NESynchronousCommunications.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UITextLabel.h"
#include "VHCampaignFormManager.h"
#include "VHGameOptions.h"
#include "VHMLoadingMessages.h"
#include "VHUIEOptionsMenu.h"
#include "VHUIManager.h"
#include "VHUISCIFormManager.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

// A communications object that runs no game. It calls itself a server and no client, and counts
// the VHMStartLoading messages handed to it, so a test can tell from mStarts whether Start got as
// far as asking for a load.
class StartCommunications : public NESynchronousCommunications
{
public:
    StartCommunications() : NESynchronousCommunications(0) {}
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    uint64_t GetCurrentCommunicationsTick() override { return 0; }
    bool IsClient() override { return false; }
    bool IsServer() override { return true; }
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t) override
    {
        // Both routes for local input end in one handler, so a start is counted once whichever
        // route sends it. The player number 255 has no effect, as the handler ignores it.
        return ProcessLocalUserInput(message, 255);
    }
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t) override
    {
        // The type has to be read before the Dereference below, which may destroy the message.
        if (dynamic_cast<VHMStartLoading*>(message) != nullptr)
            ++mStarts;
        message->Dereference();
        return keseOK;
    }
    ESResult SearchForGame(bool) override { return keseOK; }
    void SetCurrentCommunicationsTick(uint64_t) override {}
    int mStarts = 0;
};

// The loop's services of this test: a new server is the test's communications object.
class IntroServices : public VHRecordingServices
{
public:
    void NewServer() override
    {
        mLog.push_back("new server");
        // The pointer is borrowed from the fixture's mServer member, so TearDown only sets
        // gCommunications to null and must not delete it.
        gCommunications = mServer;
    }
    void PrepareLocalServer() override { mLog.push_back("prepare"); }
    StartCommunications* mServer = nullptr;
};

// Calls to the three functions below, in order. It is a file-level variable because
// gVHIntroSoundPlayer takes plain function pointers, which have no fixture to write to. It
// outlives each test, so SetUp clears it.
std::vector<std::string> sSounds;
long PlaySound(const FSFileSpec& file)
{
    sSounds.push_back(std::string("play ") + file.GetFile().GetText());
    // A fixed id that the closing test expects back from VHIntroSoundID and again in "stop 7".
    return 7;
}
void StopSound(long id)
{
    sSounds.push_back("stop " + std::to_string(id));
}
void SetLatency(unsigned long milliseconds)
{
    sSounds.push_back("latency " + std::to_string(milliseconds));
}

// Builds an intro form with two labels over a temporary game folder. It replaces the globals for
// data path, interface manager, game options, communications and sound player, and TearDown has to
// undo every one of them because they outlive the test.
class VHUIEScenarioIntroTest : public VHUserInterfaceTest
{
protected:
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        mIntroServices.mServer = &mServer;
        // Installed after the base's SetUp, so that these services are the ones in force during
        // the test.
        VHSetUserInterfaceServices(&mIntroServices);
        for (const char* folder : {"Movies", "Sounds", "Scenarios"})
            mFolder.MakeFolder(folder);
        FSFileSpec data;
        FSGetVolumeAndDirectory(mFolder.GameFolder(), data);
        mPath = new FSPath();
        mPath->AddDirectory(data, true);
        mSavedPath = gDataPath;
        gDataPath = mPath;
        mManager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
        gUIManager = mManager;
        mForm = new UIForm(kVHScenarioIntroForm);
        mManager->AddForm(mForm);
        mForm->SetControlCount(10);
        mForm->SetEntityGroupCount(1);
        // The ids double as the control slots in the form. The text label must stay first, since
        // Shown reads mLabels[0].
        for (const unsigned long id : {kVHSIETextLabel, kVHSIEPageTitle}) {
            mLabels.push_back(std::make_unique<UITextLabel>(
                id, GERectangle::FromEdges(0, 0, 100, 20), mForm, id, 0));
            mForm->SetControl(id, mLabels.back().get());
        }
        sSounds.clear();
        gVHIntroSoundPlayer = {&PlaySound, &StopSound, &SetLatency};
        mSavedOptions = gGameOptions;
        gGameOptions = &mOptions;
        // This manager is one object shared by all tests in the process, so what an earlier test
        // left in it is emptied before the next begins.
        VHUISCIFormManager& intro = VHUISCIFormManager::Get();
        intro.DeleteObjects();
        intro.Clear();
        intro.mTexts = {};
    }
    void TearDown() override
    {
        gGameOptions = mSavedOptions;
        gCommunications = nullptr;
        gVHIntroSoundPlayer = {};
        VHUISCIFormManager::Get().DeleteObjects();
        VHUISCIFormManager::Get().Clear();
        VHCampaignFormManager::Get().Reset();
        // The labels belong to mLabels. The slots are emptied while form and labels both still
        // exist, so the form holds no pointer to a label when the manager is deleted.
        for (unsigned long slot = 0; slot < mForm->GetControlCount(); ++slot)
            mForm->SetControl(slot, nullptr);
        gUIManager = nullptr;
        delete mManager;
        mLabels.clear();
        gDataPath = mSavedPath;
        mPath->Dereference();
        // Messages left in the thread's queue would otherwise turn up in the next test's Run.
        // Draining really processes them, at a point where gUIManager and gCommunications are
        // already null.
        Drain();
        VHUserInterfaceTest::TearDown();
    }
    // The movie and sound names are set whatever the flags say, so a missing part here means a
    // missing file, not an empty name. A false flag removes nothing: a caller that goes from true
    // to false has to delete the file itself.
    void SetMedia(bool movie, bool sound, bool briefing)
    {
        VHUISCIFormManager& intro = VHUISCIFormManager::Get();
        intro.mTexts[kVHSCIMovie] = UWideString("Intro.bik");
        intro.mTexts[kVHSCISound] = UWideString("Speech");
        if (movie)
            mFolder.WriteNative("Movies/Intro.mpg", {0, 0, 1, 0xBA});
        if (sound)
            mFolder.WriteNative("Sounds/Speech.mp3", {0xFF, 0xFB});
        if (briefing)
            intro.mTexts[kVHSCIBriefing] = UWideString("Hold the bridge.");
    }
    // Runs the posted events and the movie's end in order, naming each step.
    std::vector<std::string> Run()
    {
        std::vector<std::string> steps;
        TSThread* const thread = TSScheduler::GetCurrentThread();
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        // The length is checked first, so Receive is not called on an empty queue. Events posted
        // while another is processed are picked up by the same loop, which therefore follows the
        // chain to its end.
        while (thread->GetQueueLength() > 0 && thread->Receive(id, first, second) == keseOK) {
            if (id == kVHUIMPostEvent) {
                auto* const event = reinterpret_cast<UIEvent*>(first);
                steps.push_back(dynamic_cast<VHUINamedEvent*>(event)->GetClassName());
                // As the interface thread runs a posted event: no form, the posted form as its
                // entity.
                event->ProcessEvent(nullptr, reinterpret_cast<UIEntity*>(second));
                // Gives up the reference that came with the message, once the event has run.
                event->Dereference();
            } else if (id == kVHUIMPlayMovie) {
                steps.push_back("movie");
                // The file spec comes with the message and is the receiver's to delete. No movie
                // is played.
                delete reinterpret_cast<FSFileSpec*>(first);
                // The movie ends: its done event is posted without a form.
                auto* const done = reinterpret_cast<UIEvent*>(second);
                // The done event is run directly instead of being queued, so its class name does
                // not appear among the steps: "movie" is followed at once by whatever the event
                // posts.
                done->ProcessEvent(nullptr, nullptr);
                done->Dereference();
            }
        }
        return steps;
    }
    void Drain() { Run(); }
    std::string Shown() const
    {
        // A label without text can return null, from which a std::string must not be built.
        return mLabels[0]->GetText().GetText() != nullptr ? mLabels[0]->GetText().GetText() : "";
    }

    IntroServices mIntroServices;
    StartCommunications mServer;
    FSTestFolder mFolder;
    FSPath* mPath = nullptr;
    FSPath* mSavedPath = nullptr;
    VHUIManager* mManager = nullptr;
    UIForm* mForm = nullptr;
    std::vector<std::unique_ptr<UITextLabel>> mLabels;
    VHGameOptions mOptions;
    VHGameOptions* mSavedOptions = nullptr;
};

TEST_F(VHUIEScenarioIntroTest, MovieThenSoundThenBriefingEachSkippedWhenMissing)
{
    // Steps and sound calls are recorded in separate lists, so a row fixes the order within each
    // list but not between them. Without a sound file even the latency call is absent.
    const struct
    {
        bool mMovie, mSound;
        std::vector<std::string> mSteps;
        std::vector<std::string> mSounds;
    } rows[] = {
        {true,
         true,
         {"VHUIESIEMovie", "movie", "VHUIESIEBriefing"},
         {"latency 500", "play Speech.mp3"}},
        {false,
         true,
         {"VHUIESIEMovie", "VHUIESIESoundOver", "VHUIESIEBriefing"},
         {"latency 500", "play Speech.mp3"}},
        {true, false, {"VHUIESIEMovie", "movie", "VHUIESIEBriefing"}, {}},
        {false, false, {"VHUIESIEMovie", "VHUIESIESoundOver", "VHUIESIEBriefing"}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.mMovie) + std::to_string(row.mSound));
        // Files from the row before would make a missing part look present. Removing a file that
        // does not exist is no error.
        std::filesystem::remove(mFolder.Native("Movies/Intro.mpg"));
        std::filesystem::remove(mFolder.Native("Sounds/Speech.mp3"));
        sSounds.clear();
        SetMedia(row.mMovie, row.mSound, true);
        // Processed directly from the stack, so the open event is not among the steps and must not
        // be dereferenced.
        VHUIESIEOpen open;
        open.ProcessEvent(mForm, nullptr);
        EXPECT_EQ(Run(), row.mSteps);
        EXPECT_EQ(sSounds, row.mSounds);
        EXPECT_EQ(Shown(), "Hold the bridge.");
        EXPECT_EQ(mForm->GetControl(kVHSIEPageTitle)->GetDisplayMode(), 1u);
        // The buttons come back after the movie.
        EXPECT_FALSE(mForm->GetEntityGroup(0)->GetDisabled());
        // Ends this row's intro before the next one opens. Sound calls made by the close are
        // dropped by the clear at the start of the next row.
        VHUIESIEClose close;
        close.ProcessEvent(mForm, nullptr);
    }
}

TEST_F(VHUIEScenarioIntroTest, ARunningGamesIntroShowsItsBriefingWithoutStart)
{
    // The movie file exists, so the absence of a "movie" step comes from mInGame and not from a
    // missing file.
    SetMedia(true, false, true);
    VHUISCIFormManager::Get().mInGame = true;
    VHUIESIEOpen open;
    open.ProcessEvent(mForm, nullptr);
    EXPECT_EQ(Run(), (std::vector<std::string>{"VHUIESIEBriefing"}));
    EXPECT_EQ(Shown(), "Hold the bridge.");
    EXPECT_EQ(mServer.mStarts, 0);
}

TEST_F(VHUIEScenarioIntroTest, WithoutMediaTheCampaignScenarioStartsAtOnceOnALocalServer)
{
    mFolder.WriteNative("Scenarios/vhn1ve1s_First.scn", {1, 2, 3});
    VHUISCIFormManager& intro = VHUISCIFormManager::Get();
    FSFileSpec* scenario = nullptr;
    ASSERT_EQ(gDataPath->FindFile(UString("Scenarios\\vhn1ve1s_First.scn"), scenario), keseOK);
    intro.SetScenarioFile(scenario);
    intro.mCampaign = true;
    VHCampaignFormManager& campaign = VHCampaignFormManager::Get();
    // Each value differs from the others, so a value copied into the wrong option shows up below.
    campaign.mCampaignName = UWideString("Trial");
    campaign.mSelectedScenario = UWideString("First");
    campaign.mRequiredCiv = UWideString("Romans");
    campaign.mDifficulty = 2;
    campaign.mChecksum = 99;

    VHUIESIEOpen open;
    open.ProcessEvent(mForm, nullptr);
    // The start happens inside the open event itself: nothing is left in the queue, yet mStarts is
    // already 1.
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(mServer.mStarts, 1);
    // The entry before the last is wanted, so anything more logged after "new server" breaks this
    // check. The size test keeps the unsigned subtraction from wrapping when there are fewer than
    // two entries.
    EXPECT_EQ(mIntroServices.mLog.size() >= 2 ? mIntroServices.mLog[mIntroServices.mLog.size() - 2]
                                              : std::string(),
              "new server");
    EXPECT_EQ(mOptions.mGameType, kVHGameCampaignScenario);
    EXPECT_EQ(mOptions.mDifficultyLevel, 2u);
    EXPECT_STREQ(mOptions.mCampaignName.GetText(), "Trial");
    EXPECT_STREQ(mOptions.mCampaignScenarioName.GetText(), "First");
    EXPECT_STREQ(mOptions.mCampaignCivilizationName.GetText(), "Romans");
    // The campaign's checksum, 99, is what arrives in mCampaignScenario.
    EXPECT_EQ(mOptions.mCampaignScenario, 99u);
    // The file name with its extension, but without the Scenarios folder it was found under.
    EXPECT_STREQ(mOptions.mMapType.GetText(), "vhn1ve1s_First.scn");
    EXPECT_FALSE(mOptions.mMultiplayer);
}

TEST_F(VHUIEScenarioIntroTest, StartWithoutAScenarioFileDoesNothing)
{
    VHUIESIEStart start;
    start.ProcessEvent(mForm, nullptr);
    EXPECT_EQ(mServer.mStarts, 0);
    // The game type is still the one the options began with, so Start returned before filling them
    // in.
    EXPECT_EQ(mOptions.mGameType, kVHGameRandomMap);
}

TEST_F(VHUIEScenarioIntroTest, ClosingStopsTheSoundRestoresLatencyAndWaitsOnTheClock)
{
    SetMedia(false, true, true);
    VHUIESIEOpen open;
    open.ProcessEvent(mForm, nullptr);
    Run();
    ASSERT_EQ(VHIntroSoundID(), 7);
    // Taken just before the close, so that only the close's own wait is measured.
    const unsigned long slept = mIntroServices.mSleeps;
    VHUIESIEClose close;
    close.ProcessEvent(mForm, nullptr);
    // The sound is stopped before the latency goes from 500 back to 200.
    EXPECT_EQ(sSounds, (std::vector<std::string>{"latency 500", "play Speech.mp3", "stop 7",
                                                 "latency 200"}));
    EXPECT_EQ(VHIntroSoundID(), -1);
    // The sleeps counted by the services must rise by exactly the wait's milliseconds, which shows
    // that the wait goes through them.
    EXPECT_EQ(mIntroServices.mSleeps - slept, kVHSIECloseWaitMs);
}

} // namespace
