/*
 * Keeps the mute state as a flag bit that gates Play and leaves real playback to hooks that do
 * nothing in the base class.
 */
#include "Sound.h"

namespace QORAPI {

void SoundDescriptor::SetSoundFlags(const int flags, const bool on)
{
    if (on)
        mFlags |= flags;
    else
        mFlags &= ~static_cast<int64_t>(flags);
}

Sound::Sound(const SoundDescriptor& descriptor) : mFlags(descriptor.mFlags), mName(descriptor.mName)
{}

Sound::~Sound() = default;

void Sound::PlayHook() {}
void Sound::StopHook() {}
void Sound::ResumeHook() {}
void Sound::RewindHook() {}

void Sound::Play()
{
    if (!GetMuted())
        PlayHook();
}

void Sound::SetMuted(const bool muted)
{
    // Without this return, muting an already muted sound would call StopHook again.
    if (muted == GetMuted())
        return;
    if (muted) {
        mFlags |= kSoundMuted;
        StopHook();
    } else {
        mFlags &= ~static_cast<int64_t>(kSoundMuted);
    }
}

SoundDecoder::~SoundDecoder() = default;

} // namespace QORAPI
