// The lobby's sounds inside the game: the window manager's sound decoder makes every lobby sound
// a VHLobbySound, whose sample the game's sound manager loads from the game's sound search path
// and plays, so that the lobby never opens an audio device of its own. The lobby's music is a
// VHLobbyMusic: playing or stopping it turns the game's own music up to the preference's volume
// or down to silence. All of it runs on the lobby's window thread.
#pragma once

#include "Sound.h"

class VHLobbySound : public QORAPI::Sound
{
public:
    VHLobbySound(const QORAPI::SoundDescriptor& descriptor, long sample);
    // Unloads the sample, which stops its instances.
    ~VHLobbySound() override;

    // A new instance at volume 1, pan 0, pitch 1, not looping; only the last one is remembered.
    void PlayHook() override;
    // Stops the last instance at once.
    void StopHook() override;

    long GetSample() const { return mSample; }
    long GetInstance() const { return mInstance; }

private:
    long mSample;
    long mInstance = -1;
};

class VHLobbyMusic : public QORAPI::Sound
{
public:
    explicit VHLobbyMusic(const QORAPI::SoundDescriptor& descriptor);
    ~VHLobbyMusic() override;

    // The game's music volume back to the preference "Music Volume".
    void PlayHook() override;
    void ResumeHook() override;
    // The game's music volume to 0.
    void StopHook() override;
};

class VHLobbySoundDecoder : public QORAPI::SoundDecoder
{
public:
    ~VHLobbySoundDecoder() override;
    // A sound whose sample the game's sound manager loaded by the descriptor's name (category 0,
    // one instance); none without a sound manager.
    QORAPI::SmartPtr<QORAPI::Sound> Decode(const QORAPI::SoundDescriptor& descriptor) override;
};
