#include <algorithm>
#include <cmath>
#include <cstring>

#include "MixerState.h"
#include "MixerTestPump.h"
#include "SESample.h"

namespace {

// Adds one channel's frames into out; a non-looping channel that reaches its end stops.
void MixChannel(MixerChannel& channel, float* out, const std::uint64_t frames)
{
    const SESampleData& data = *channel.mData;
    const std::uint64_t frameCount = data.mFrameCount;
    const std::uint64_t stride = data.mChannelCount;
    const bool stereo = stride >= 2;
    const float* const s = data.mSamples.data();
    const double end = static_cast<double>(frameCount);
    double position = channel.mPosition;
    for (std::uint64_t j = 0; j < frames; ++j) {
        if (position >= end) {
            if (!channel.mLooping) {
                channel.mPlaying = false;
                break;
            }
            position = std::fmod(position, end);
        }
        const std::uint64_t k = static_cast<std::uint64_t>(position);
        std::uint64_t k1 = k + 1;
        if (k1 >= frameCount)
            k1 = channel.mLooping ? 0 : k;
        const float t = static_cast<float>(position - static_cast<double>(k));
        const float* const a = s + k * stride;
        const float* const b = s + k1 * stride;
        const float left = static_cast<float>(a[0] + static_cast<double>(b[0] - a[0]) * t);
        const float right =
            stereo ? static_cast<float>(a[1] + static_cast<double>(b[1] - a[1]) * t) : left;
        out[2 * j] += left * channel.mLeftGain;
        out[2 * j + 1] += right * channel.mRightGain;
        position += channel.mStep;
    }
    channel.mPosition = position;
}

} // namespace

void MixerMix(float* out, const std::uint64_t frames)
{
    MixerState& state = MixerGetState();
    std::memset(out, 0, sizeof(float) * 2 * frames);
    std::lock_guard<std::recursive_mutex> hold(state.mLock);
    for (MixerChannel& channel : state.mChannels) {
        if (!channel.mPlaying)
            continue;
        // A channel that can never reach an end (no data, no frames, no step) ends at once, so
        // that its sample does not hold the channel for ever.
        if (channel.mData == nullptr || channel.mData->mFrameCount == 0 || !(channel.mStep > 0.0)) {
            channel.mPlaying = false;
            continue;
        }
        MixChannel(channel, out, frames);
    }
    const bool sources = state.mMusicSource != nullptr || state.mMovieSource != nullptr;
    if (sources) {
        if (state.mMusicBuffer.size() < 2 * frames)
            state.mMusicBuffer.resize(2 * frames);
        std::fill(state.mMusicBuffer.begin(), state.mMusicBuffer.begin() + 2 * frames, 0.0f);
        if (state.mMusicSource != nullptr)
            state.mMusicSource(state.mMusicContext, state.mMusicBuffer.data(), frames);
        if (state.mMovieSource != nullptr)
            state.mMovieSource(state.mMovieContext, state.mMusicBuffer.data(), frames);
    }
    const float volume = state.mVolume;
    for (std::uint64_t i = 0; i < 2 * frames; ++i) {
        float v = out[i] * volume;
        if (sources)
            v += state.mMusicBuffer[i];
        out[i] = std::clamp(v, -1.0f, 1.0f);
    }
}

void MixerTestHoldDevice(const std::uint32_t outputRate)
{
    MixerState& state = MixerGetState();
    std::lock_guard<std::recursive_mutex> hold(state.mLock);
    state.mHeldRate = outputRate;
    for (MixerChannel& channel : state.mChannels)
        if (channel.mSample != nullptr)
            MixerApplyStep(channel);
}

void MixerTestPump(float* out, const std::uint64_t frames)
{
    MixerMix(out, frames);
}
