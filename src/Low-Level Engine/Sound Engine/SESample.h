// One playable copy of a loaded sound: the sound manager allocates and owns it, the mixer plug-in
// fills it when it loads a file and reads it while the copy is bound to a mixing channel.
#pragma once

#include <cstdint>

#include "UString.h"

class SEMixer;
class SESampleData;

struct SESample
{
    UString mName;                 // the file name, set by loading
    SESampleData* mData = nullptr; // counted: the decoded frames, shared by duplicates
    SEMixer* mMixer = nullptr;     // the engine mixer that loaded it
    float mPan = 0.0f;             // -1 full left to 1 full right
    float mPitch = 1.0f;           // play-back rate factor
    float mVolume = 1.0f;          // 0 to 1
    std::int64_t mChannel = -1;    // the channel it is bound to, -1 for none
    std::uint64_t mByteLength = 0; // bytes of the file it was loaded from
    std::uint64_t mFrameCount = 0; // copies of the data's numbers
    std::uint64_t mBytesPerFrame = 0;
    std::uint64_t mSampleRate = 0;
    bool mLooping = false; // loop when played
};
