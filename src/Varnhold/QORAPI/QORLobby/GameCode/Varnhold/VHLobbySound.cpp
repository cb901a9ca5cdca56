/*
 * Connects the lobby's sound objects to the game's audio. The decoder loads a sample and wraps it
 * in a VHLobbySound, which owns the sample until its destructor unloads it; VHLobbyMusic has no
 * sample and only moves the game's music volume.
 */
#include "VHLobbySound.h"

#include "SESoundManager.h"
#include "UString.h"
#include "VHPreferences.h"
#include "VHUIManager.h"

VHLobbySound::VHLobbySound(const QORAPI::SoundDescriptor& descriptor, const long sample)
    : Sound(descriptor), mSample(sample)
{}

VHLobbySound::~VHLobbySound()
{
    // The sound manager may be gone before the lobby's last sound is, and a negative sample has
    // nothing to unload.
    if (gSoundManager != nullptr && mSample >= 0)
        gSoundManager->Unload(static_cast<unsigned long>(mSample));
}

void VHLobbySound::PlayHook()
{
    if (gSoundManager == nullptr)
        return;
    // A sample that did not load plays nothing: the sound manager knows no id -1.
    mInstance = mSample >= 0 ? gSoundManager->Play(static_cast<unsigned long>(mSample), 1.0f, 0.0f,
                                                   1.0f, false, nullptr)
                             : -1;
}

void VHLobbySound::StopHook()
{
    if (gSoundManager != nullptr && mInstance >= 0)
        gSoundManager->Stop(static_cast<unsigned long>(mInstance), false);
    // Forgotten even without a sound manager, so a second stop does not reach for an old instance.
    mInstance = -1;
}

VHLobbyMusic::VHLobbyMusic(const QORAPI::SoundDescriptor& descriptor) : Sound(descriptor) {}

VHLobbyMusic::~VHLobbyMusic() = default;

void VHLobbyMusic::PlayHook()
{
    if (gUIManager != nullptr)
        gUIManager->SetMusicVolume(gGamePreferences.mSettings.mMusicVolume);
}

void VHLobbyMusic::ResumeHook()
{
    PlayHook();
}

void VHLobbyMusic::StopHook()
{
    if (gUIManager != nullptr)
        gUIManager->SetMusicVolume(0.0f);
}

VHLobbySoundDecoder::~VHLobbySoundDecoder() = default;

QORAPI::SmartPtr<QORAPI::Sound>
VHLobbySoundDecoder::Decode(const QORAPI::SoundDescriptor& descriptor)
{
    if (gSoundManager == nullptr)
        return nullptr;
    // A negative result still makes a sound object, which then stays silent.
    const long sample = gSoundManager->Load(UString(descriptor.mName.c_str()), 0, 1);
    return new VHLobbySound(descriptor, sample);
}
