// The function types of the mixer plug-in's entries ("SPIM..."), as the engine's mixer binds them
// by name. Channels are named by index, samples by their records.
#pragma once

#include <cstdint>

#include "ESResult.h"

// Gives a typed signature to each mixer entry, for calling it through a pointer. A pointer bound
// by name gets no check from the compiler, so a type here must change together with its function.
// In use, a record is filled by loading, bound to a channel index and then played by that index.
class FSFileSpec;
class GEWindow;
struct SESample;

// A pull source (music, movie sound): adds frames interleaved stereo floats into the buffer.
typedef void (*SPIMSourceFunction)(void* context, float* buffer, std::uint64_t frames);

typedef ESResult (*SPIMActivateMixerFunction)();
typedef ESResult (*SPIMCreateChannelsFunction)(std::uint64_t count);
typedef ESResult (*SPIMDeactivateMixerFunction)();
// Releases the data only; the record itself stays with the caller.
typedef void (*SPIMDeleteWaveDataFunction)(SESample* sample);
typedef ESResult (*SPIMDestroyChannelsFunction)();
typedef ESResult (*SPIMDuplicateSampleFunction)(const SESample* sample, SESample*& copy);
typedef std::uint64_t (*SPIMGetChannelCountFunction)();
typedef float (*SPIMGetCPUUsageFunction)();
typedef void* (*SPIMGetDirectSoundInterfaceFunction)();
typedef std::uint64_t (*SPIMGetHighestTimerDelayFunction)();
typedef std::uint64_t (*SPIMGetMaximumChannelCountFunction)();
// Both results are in milliseconds, and both are 0 when the call fails.
typedef ESResult (*SPIMGetSamplePlayBackTimeFunction)(const SESample* sample, std::int64_t& total,
                                                      std::uint64_t& remaining);
typedef std::uint64_t (*SPIMGetSampleOffsetFunction)(const SESample* sample);
typedef float (*SPIMGetVolumeFunction)();
typedef void (*SPIMInitializeMixerFunction)(GEWindow* window);
// The answer is a result code, not a truth value: keseBusy means still playing.
typedef ESResult (*SPIMIsChannelBusyPlayingFunction)(std::int64_t channel);
typedef ESResult (*SPIMLoadWaveDataFunction)(const FSFileSpec& file, SESample* sample);
typedef ESResult (*SPIMMixAheadFunction)();
typedef ESResult (*SPIMPlayChannelFunction)(std::int64_t channel);
typedef ESResult (*SPIMProcessMessageFunction)();
// A null sample unbinds an idle channel.
typedef ESResult (*SPIMSetChannelSampleFunction)(std::int64_t channel, SESample* sample);
typedef ESResult (*SPIMSetLatencyFunction)(std::uint64_t milliseconds);
typedef void (*SPIMSetSampleLoopingFunction)(SESample* sample, bool looping);
typedef ESResult (*SPIMSetSampleOffsetFunction)(SESample* sample, std::uint64_t byteOffset);
// Shared by the pan, volume and pitch setters, which have the same signature.
typedef ESResult (*SPIMSetSampleFloatFunction)(SESample* sample, float value);
typedef ESResult (*SPIMSetVolumeFunction)(float volume);
typedef ESResult (*SPIMStopAllChannelsFunction)();
typedef ESResult (*SPIMStopChannelFunction)(std::int64_t channel);
// Gives 0 while the mixer is inactive, unless a held rate is set.
typedef std::uint32_t (*SPIMGetOutputRateFunction)();
typedef void (*SPIMSetSourceFunction)(SPIMSourceFunction source, void* context);
