/*
 * Checks which calls on a sound reach its hooks and how a descriptor's flags set its starting
 * state. RecordingSound lists the hooks in call order, so a call that is held back shows as a
 * missing entry.
 */
#include "Sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QORAPI {
namespace {

// A sound that notes its hooks.
class RecordingSound : public Sound
{
public:
    explicit RecordingSound(const SoundDescriptor& d) : Sound(d) {}
    void PlayHook() override { mCalls.push_back("play"); }
    void StopHook() override { mCalls.push_back("stop"); }
    void ResumeHook() override { mCalls.push_back("resume"); }
    void RewindHook() override { mCalls.push_back("rewind"); }
    std::vector<std::string> mCalls;
};

TEST(Sound, MutingStopsAndHoldsBackPlayingButDoesNotRestart)
{
    SmartPtr<RecordingSound> s(new RecordingSound(SoundDescriptor("click.wav")));
    s->Play();
    s->SetMuted(true);
    // None of the next three calls reaches a hook: playing is held back while muted, muting twice
    // stops only once, and unmuting does not start the sound again.
    s->Play();
    s->SetMuted(true);
    s->SetMuted(false);
    s->Resume();
    s->Rewind();
    s->Stop();
    EXPECT_EQ(s->mCalls, (std::vector<std::string>{"play", "stop", "resume", "rewind", "stop"}));
    EXPECT_FALSE(s->GetMuted());
    EXPECT_EQ(s->mName, "click.wav");
}

TEST(Sound, DescriptorsCarryTheirFlagsIntoTheSound)
{
    SoundDescriptor d("theme", kSoundMusic);
    // Two bits go in and one comes out again; the music flag from the constructor has to survive
    // both calls.
    d.SetSoundFlags(kSoundPreload | kSoundMuted, true);
    d.SetSoundFlags(kSoundPreload, false);
    EXPECT_EQ(d.mFlags, kSoundMusic | kSoundMuted);
    SmartPtr<RecordingSound> s(new RecordingSound(d));
    EXPECT_TRUE(s->GetMuted());
    s->Play();
    EXPECT_TRUE(s->mCalls.empty());
    EXPECT_EQ(SoundDescriptor().mFlags, 0);
    EXPECT_TRUE(SoundDescriptor().mName.empty());
    // The base sound plays nothing and says nothing.
    SmartPtr<Sound> silent(new Sound(SoundDescriptor("x")));
    silent->Play();
    silent->Stop();
    silent->Resume();
    EXPECT_FALSE(silent->mLooping);
}

} // namespace
} // namespace QORAPI
