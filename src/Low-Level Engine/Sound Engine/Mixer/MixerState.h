// The mixer plug-in's private state: the channel table, the sources and the device, under one
// recursive lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Mixer.h"
#include "MixerEntries.h"

struct SESample;

// One mixing channel; all fields zero is a free channel.
struct MixerChannel
{
    SESample* mSample = nullptr;
    SESampleData* mData = nullptr; // the bound record holds the reference
    double mPosition = 0.0;        // read position in frames
    double mStep = 0.0;            // frames advanced per output frame
    float mLeftGain = 0.0f;
    float mRightGain = 0.0f;
    bool mPlaying = false;
    bool mLooping = false;
};

struct MixerState
{
    std::recursive_mutex mLock;
    std::vector<MixerChannel> mChannels;
    bool mActive = false;
    std::uint64_t mMaximumChannelCount = 0;
    float mVolume = 1.0f;
    SPIMSourceFunction mMusicSource = nullptr;
    void* mMusicContext = nullptr;
    SPIMSourceFunction mMovieSource = nullptr;
    void* mMovieContext = nullptr;
    std::vector<float> mMusicBuffer;
    std::uint32_t mDeviceRate = 0; // the running device's rate
    // Tests: the device is held and this is the output rate. The device's callback reads it
    // without the lock, on the device's thread.
    std::atomic<std::uint32_t> mHeldRate = 0;
};

MixerState& MixerGetState();
// The rate samples are stepped against: the held rate, else the device's while active, else 0.
std::uint32_t MixerOutputRate();
// The mixing callback: frames interleaved stereo floats into out.
void MixerMix(float* out, std::uint64_t frames);
// Clears channel i: its record is unbound, the channel free. Under the lock.
void MixerClearChannel(MixerChannel& channel);
// Gains and step of a channel from its record.
void MixerApplyGains(MixerChannel& channel);
void MixerApplyStep(MixerChannel& channel);
// The channel a record is bound to, or null. Under the lock.
MixerChannel* MixerBoundChannel(const SESample* sample);
