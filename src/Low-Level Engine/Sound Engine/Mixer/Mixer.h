// The "Mixer" plug-in: the one audio output device, its mixing channels, the decoded data of every
// loaded sample, the master volume and the music and movie pull sources. Its flat entries are bound
// by name through the plug-in record gPIMPluginMixer; the engine never calls them directly.
#pragma once

#include <cstdint>
#include <vector>

#include "MixerEntries.h"
#include "PIMModule.h"
#include "UReferenceCounter.h"

// The decoded frames of one loaded file, shared by every record that plays it; the last release
// deletes it.
class SESampleData : public UReferenceCounter
{
public:
    std::vector<float> mSamples; // interleaved, mChannelCount floats a frame
    std::uint64_t mFrameCount = 0;
    std::uint64_t mChannelCount = 0;  // 1 or 2
    std::uint64_t mSampleRate = 0;    // the file's own rate
    std::uint64_t mBytesPerFrame = 0; // bytes a frame of the file as stored
};

// The plug-in record that takes the place of the stand-in of the mixer type.
extern const PIMPlugin gPIMPluginMixer;

// The decoder, from the bytes of a file: keseOK and new data with one reference, or keseBadData
// when the bytes cannot be decoded or hold no frames.
ESResult MixerDecode(const unsigned char* bytes, std::uint64_t length, SESampleData*& data);
// The frames of an MP3 that are its sound, in the decoder's frames (decoded of them): with an
// encoder's "Xing" or "Info" frame first, its own silence is left out, and with the LAME extension
// of that frame also the encoder's delay and padding and the decoder's lag (MixerMp3Span.cpp).
// Any other file keeps all its frames (tagged false).
struct MixerMp3Span
{
    std::uint64_t mStart = 0;
    std::uint64_t mEnd = 0;
    bool mTagged = false;
};
MixerMp3Span MixerFindMp3Span(const unsigned char* bytes, std::uint64_t length,
                              std::uint64_t decoded);
// The bytes a frame of a RIFF WAVE file as stored (the format's block alignment); for anything
// else, or without a readable format chunk, 2 bytes a channel of the decoder.
std::uint64_t MixerBytesPerFrame(const unsigned char* bytes, std::uint64_t length,
                                 std::uint64_t decoderChannels);

// The entries, in the order of the record's table (see MixerEntries.h for what each takes).
ESResult SPIMActivateMixer();
ESResult SPIMCreateChannels(std::uint64_t count);
ESResult SPIMDeactivateMixer();
void SPIMDeleteWaveData(SESample* sample);
ESResult SPIMDestroyChannels();
ESResult SPIMDuplicateSample(const SESample* sample, SESample*& copy);
float SPIMGetCPUUsage();
std::uint64_t SPIMGetChannelCount();
void* SPIMGetDirectSoundInterface();
std::uint64_t SPIMGetHighestTimerDelay();
std::uint64_t SPIMGetMaximumChannelCount();
std::uint32_t SPIMGetOutputRate();
std::uint64_t SPIMGetSampleOffset(const SESample* sample);
ESResult SPIMGetSamplePlayBackTime(const SESample* sample, std::int64_t& total,
                                   std::uint64_t& remaining);
float SPIMGetVolume();
void SPIMInitializeMixer(GEWindow* window);
ESResult SPIMIsChannelBusyPlaying(std::int64_t channel);
ESResult SPIMLoadWaveData(const FSFileSpec& file, SESample* sample);
ESResult SPIMMixAhead();
ESResult SPIMPlayChannel(std::int64_t channel);
ESResult SPIMProcessMessage();
ESResult SPIMSetChannelSample(std::int64_t channel, SESample* sample);
ESResult SPIMSetLatency(std::uint64_t milliseconds);
void SPIMSetMovieSource(SPIMSourceFunction source, void* context);
void SPIMSetMusicSource(SPIMSourceFunction source, void* context);
void SPIMSetSampleLooping(SESample* sample, bool looping);
ESResult SPIMSetSampleOffset(SESample* sample, std::uint64_t byteOffset);
ESResult SPIMSetSamplePan(SESample* sample, float pan);
ESResult SPIMSetSamplePitch(SESample* sample, float pitch);
ESResult SPIMSetSampleVolume(SESample* sample, float volume);
ESResult SPIMSetVolume(float volume);
ESResult SPIMStopAllChannels();
ESResult SPIMStopChannel(std::int64_t channel);
