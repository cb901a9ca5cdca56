// The lobby's sounds inside the game: each descriptor becomes a sample of the game's sound manager,
// loaded once with category 0 and one instance, played at volume 1, pan 0, pitch 1 without
// looping and unloaded with the sound; the lobby's music turns the game's music volume down to 0
// and back up to the preference, not to what it was before.
#include "VHLobbySound.h"

#include "SESoundManager.h"
#include "UString.h"
#include "VHPreferences.h"
#include "VHUIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the game's sound manager and writes each call down as text, so a test can compare
// the whole sequence at once.
class RecordingSoundManager : public SESoundManager
{
public:
    // Installs itself as the global manager. The destructor sets the global to null and does not
    // restore an earlier one, so no manager exists once the scope ends.
    RecordingSoundManager() { gSoundManager = this; }
    ~RecordingSoundManager() override { gSoundManager = nullptr; }

    long Load(const UString& name, unsigned long category, unsigned long maxInstances) override
    {
        mCalls.push_back("load " + std::string(name.GetText()) + " " + std::to_string(category) +
                         " " + std::to_string(maxInstances));
        // Only "missing.wav" fails to load, with -1. Other names get sample 40.
        return std::string(name.GetText()) == "missing.wav" ? -1 : 40;
    }
    ESResult Unload(unsigned long sample) override
    {
        mCalls.push_back("unload " + std::to_string(sample));
        return keseOK;
    }
    long Play(unsigned long sample, float volume, float pan, float pitch, bool looping,
              char*) override
    {
        char text[96];
        std::snprintf(text, sizeof text, "play %lu %.2f %.2f %.2f %d", sample, volume, pan, pitch,
                      looping ? 1 : 0);
        mCalls.push_back(text);
        // Raised before it is returned, so from a start of 6 the first play gives 7 and the second
        // 8.
        return ++mInstance;
    }
    std::vector<std::string> mCalls;
    long mInstance = 6;
};

TEST(VHLobbySoundTest, ALobbySoundLoadsPlaysAndUnloadsItsSampleThroughTheGamesSoundManager)
{
    RecordingSoundManager manager;
    VHLobbySoundDecoder decoder;
    {
        // The inner scope releases the sound while the manager still exists, which puts the unload
        // into the list compared below.
        QORAPI::SmartPtr<QORAPI::Sound> sound =
            decoder.DecodeDescriptor(QORAPI::SoundDescriptor("click.wav", 0));
        ASSERT_NE(sound.get(), nullptr);
        auto* const lobby = dynamic_cast<VHLobbySound*>(sound.get());
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(lobby->GetSample(), 40);
        EXPECT_EQ(lobby->GetInstance(), -1);
        sound->Play();
        sound->Play();
        EXPECT_EQ(lobby->GetInstance(), 8); // the last instance only
        // Stopping only forgets the instance: no call reaches the manager, so the expected list
        // shows none. A second stop finds -1 and changes nothing.
        sound->Stop();
        EXPECT_EQ(lobby->GetInstance(), -1);
        sound->Stop();
    }
    EXPECT_EQ(manager.mCalls,
              (std::vector<std::string>{"load click.wav 0 1", "play 40 1.00 0.00 1.00 0",
                                        "play 40 1.00 0.00 1.00 0", "unload 40"}));
}

TEST(VHLobbySoundTest, AMissingSampleOrAMissingSoundManagerPlaysNothing)
{
    {
        RecordingSoundManager manager;
        VHLobbySoundDecoder decoder;
        QORAPI::SmartPtr<QORAPI::Sound> sound =
            decoder.DecodeDescriptor(QORAPI::SoundDescriptor("missing.wav", 0));
        ASSERT_NE(sound.get(), nullptr);
        sound->Play();
        // Releasing the sound must not unload a sample that was never loaded, so the load attempt
        // stays the only call.
        sound = nullptr;
        EXPECT_EQ(manager.mCalls, (std::vector<std::string>{"load missing.wav 0 1"}));
    }
    // The manager above is gone by now. In that case the decoder returns no sound at all, whereas
    // a missing sample still gives a silent one.
    VHLobbySoundDecoder decoder;
    EXPECT_EQ(decoder.DecodeDescriptor(QORAPI::SoundDescriptor("click.wav", 0)).get(), nullptr);
}

// Kept at file scope because the volume hook is a plain function pointer and cannot carry a
// reference to a local list.
std::vector<float> sVolumes;

void RecordVolume(UIManager*, const float volume)
{
    sVolumes.push_back(volume);
}

TEST(VHLobbySoundTest, TheLobbyMusicTurnsTheGamesMusicDownAndBackToThePreference)
{
    VHUIManager interface(nullptr, 1, 0, UString("db\\"));
    gUIManager = &interface;
    // The hook and the preference are shared by the whole program, so both are saved here and put
    // back at the end.
    auto* const previous = UIManager::sSetMusicVolume;
    UIManager::sSetMusicVolume = &RecordVolume;
    const float preference = gGamePreferences.mSettings.mMusicVolume;
    gGamePreferences.mSettings.mMusicVolume = 0.4f;
    sVolumes.clear();

    // Creating the music reports no volume. The four recorded values belong to the four calls that
    // follow.
    const QORAPI::SmartPtr<QORAPI::Sound> music(new VHLobbyMusic(QORAPI::SoundDescriptor("", 2)));
    music->Stop();
    music->Play();
    music->Stop();
    // Changed while the music is stopped. Resuming must give 0.7, which shows that the preference
    // is read at that moment and the earlier 0.4 is not restored.
    gGamePreferences.mSettings.mMusicVolume = 0.7f;
    music->Resume();
    EXPECT_EQ(sVolumes, (std::vector<float>{0.0f, 0.4f, 0.0f, 0.7f}));

    // Without the game's form manager the music changes nothing.
    gUIManager = nullptr;
    sVolumes.clear();
    music->Play();
    music->Stop();
    EXPECT_TRUE(sVolumes.empty());

    gGamePreferences.mSettings.mMusicVolume = preference;
    UIManager::sSetMusicVolume = previous;
}

} // namespace
