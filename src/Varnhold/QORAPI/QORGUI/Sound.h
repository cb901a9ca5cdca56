// The toolkit's sounds as controls and lobby screens see them: a descriptor (a resource name and
// flags), a counted Sound whose hooks the sound engine behind it overrides (the base plays
// nothing), and the decoder the game installs on the window manager to make them.
#pragma once

#include "RefCount.h"

#include <cstdint>
#include <string>

namespace QORAPI {

enum SoundFlags : int64_t
{
    kSoundPreload = 1,
    kSoundMusic = 2,
    kSoundMuted = 4,
};

struct SoundDescriptor
{
    SoundDescriptor() = default;
    SoundDescriptor(const std::string& name, long flags) : mFlags(flags), mName(name) {}
    SoundDescriptor(const char* name) : mName(name != nullptr ? name : "") {}

    // Sets or clears the given bits.
    void SetSoundFlags(int flags, bool on);

    int64_t mFlags = 0;
    std::string mName;
};

class Sound : public RefCount
{
public:
    explicit Sound(const SoundDescriptor& descriptor);
    ~Sound() override;

    virtual void PlayHook();
    virtual void StopHook();
    virtual void ResumeHook();
    virtual void RewindHook();

    // Nothing while muted.
    void Play();
    void Stop() { StopHook(); }
    void Resume() { ResumeHook(); }
    void Rewind() { RewindHook(); }
    bool GetMuted() const { return (mFlags & kSoundMuted) != 0; }
    // Muting stops the sound; unmuting does not start it again.
    void SetMuted(bool muted);

    int64_t mFlags;
    std::string mName;
    bool mLooping = false;
};

class SoundDecoder : public RefCount
{
public:
    ~SoundDecoder() override;

    virtual SmartPtr<Sound> Decode(const SoundDescriptor& descriptor) = 0;
    SmartPtr<Sound> DecodeDescriptor(const SoundDescriptor& descriptor)
    {
        return Decode(descriptor);
    }
};

} // namespace QORAPI
