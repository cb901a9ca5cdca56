#include "LobbySounds.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LobbyHarness.h"
#include "WindowManager.h"

using namespace QORAPI;
using namespace LobbyTest;

namespace {

// The sounds a recording decoder makes count their plays by name.
std::map<std::string, int> gPlays;

class RecordingSound : public Sound
{
public:
    explicit RecordingSound(const SoundDescriptor& descriptor) : Sound(descriptor) {}
    void PlayHook() override { ++gPlays[mName]; }
};

class RecordingDecoder : public SoundDecoder
{
public:
    SmartPtr<Sound> Decode(const SoundDescriptor& descriptor) override
    {
        return SmartPtr<Sound>(new RecordingSound(descriptor));
    }
};

const char* const kNames[LobbySound_Count] = {"click",   "logon", "chat",
                                              "whisper", "alert", "staging"};

// The lobby with a player's preferences (every sound on) and each kind's sound decoded through
// the recording decoder of its window manager.
class LobbySoundsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gPlays.clear();
        ASSERT_TRUE(mLobby.Open());
        mLobby.mGui.mManager->SetSoundDecoder(new RecordingDecoder());
        LobbySetCurrentUser(GUIString("alice"));
        LobbyRestoreDefaults();
        for (int kind = 0; kind < LobbySound_Count; ++kind)
            ASSERT_TRUE(LobbyLoadSound(static_cast<LobbySoundKind>(kind), kNames[kind]));
    }
    // Plays every kind once, the click as the buttons do (directly on its sound).
    void PlayAll()
    {
        LobbyGetSound(LobbySound_Click)->Play();
        for (int kind = LobbySound_Logon; kind < LobbySound_Count; ++kind)
            LobbyPlaySound(static_cast<LobbySoundKind>(kind));
    }
    LobbyHarness mLobby;
};

} // namespace

TEST_F(LobbySoundsTest, EachSoundFollowsItsOptionAndTheClickIsMutedWithTheLobbySounds)
{
    struct Case
    {
        const char* mOff;
        void (*mSet)(bool);
        std::map<std::string, int> mPlayed;
    };
    const Case cases[] = {
        {"nothing",
         nullptr,
         {{"click", 1}, {"logon", 1}, {"chat", 1}, {"whisper", 1}, {"alert", 1}, {"staging", 1}}},
        {"lobby sounds",
         &LobbySetLobbySoundEffects,
         {{"chat", 1}, {"whisper", 1}, {"alert", 1}, {"staging", 1}}},
        {"chat sounds", &LobbySetChatSoundEffects, {{"click", 1}, {"logon", 1}, {"staging", 1}}},
        {"staging sounds",
         &LobbySetStagingSoundEffects,
         {{"click", 1}, {"logon", 1}, {"chat", 1}, {"whisper", 1}, {"alert", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mOff);
        LobbyRestoreDefaults();
        if (c.mSet != nullptr)
            c.mSet(false);
        LobbyApplySoundOptions();
        gPlays.clear();
        PlayAll();
        EXPECT_EQ(gPlays, c.mPlayed);
    }
    // Turned on again, the click sounds again.
    LobbySetLobbySoundEffects(true);
    LobbyApplySoundOptions();
    gPlays.clear();
    LobbyGetSound(LobbySound_Click)->Play();
    EXPECT_EQ(gPlays["click"], 1);
}

TEST_F(LobbySoundsTest, TheMusicFollowsItsOptionAndTheLogonSoundIsTheOneTheLobbyStops)
{
    LobbyGlobal_LobbyMusic_Sound = new RecordingSound(SoundDescriptor("music"));
    LobbySetLobbyMusic(false);
    LobbyApplySoundOptions();
    EXPECT_EQ(gPlays["music"], 0);
    LobbySetLobbyMusic(true);
    LobbyApplySoundOptions();
    EXPECT_EQ(gPlays["music"], 1);
    EXPECT_EQ(LobbyGetSound(LobbySound_Logon), LobbyGlobal_LogonSound_Sound.get());
    // A suspended lobby plays nothing.
    LobbySuspend();
    EXPECT_FALSE(LobbyPlaySound(LobbySound_Chat));
    LobbyResume();
    EXPECT_TRUE(LobbyPlaySound(LobbySound_Chat));
    // The shutdown lets every sound of the lobby's own holders go (the logon sound's holder is the
    // catalogue's, which resets it).
    LobbyShutdown();
    for (int kind = LobbySound_Chat; kind < LobbySound_Count; ++kind)
        EXPECT_EQ(LobbyGetSound(static_cast<LobbySoundKind>(kind)), nullptr) << kind;
    EXPECT_EQ(LobbyGetSound(LobbySound_Click), nullptr);
}
