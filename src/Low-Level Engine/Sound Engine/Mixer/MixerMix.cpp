#include <algorithm>
#include <cmath>
#include <cstring>

#include "MixerState.h"
#include "MixerTestPump.h"
#include "SESample.h"

namespace {

// One interpolated frame at position: k and k1 the neighbouring frames, t the fraction.
template <bool kStereo>
inline void AddFrame(const float* s, const std::uint64_t stride, const std::uint64_t k,
                     const std::uint64_t k1, const float t, const float leftGain,
                     const float rightGain, float* out)
{
    const float* const a = s + k * stride;
    const float* const b = s + k1 * stride;
    const float left = static_cast<float>(a[0] + static_cast<double>(b[0] - a[0]) * t);
    const float right =
        kStereo ? static_cast<float>(a[1] + static_cast<double>(b[1] - a[1]) * t) : left;
    out[0] += left * leftGain;
    out[1] += right * rightGain;
}

// count frames that all lie before the last frame, so that k + 1 is always inside the data and
// no end test is needed; the same arithmetic as the general path.
template <bool kStereo>
double MixRun(const float* s, const std::uint64_t stride, double position, const double step,
              const float leftGain, const float rightGain, float* out, const std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t k = static_cast<std::uint64_t>(position);
        const float t = static_cast<float>(position - static_cast<double>(k));
        AddFrame<kStereo>(s, stride, k, k + 1, t, leftGain, rightGain, out + 2 * i);
        position += step;
    }
    return position;
}

// Adds one channel's frames into out; a non-looping channel that reaches its end stops.
void MixChannel(MixerChannel& channel, float* out, const std::uint64_t frames)
{
    const SESampleData& data = *channel.mData;
    const std::uint64_t frameCount = data.mFrameCount;
    const std::uint64_t stride = data.mChannelCount;
    const bool stereo = stride >= 2;
    const float* const s = data.mSamples.data();
    const double end = static_cast<double>(frameCount);
    const double step = channel.mStep;
    double position = channel.mPosition;
    std::uint64_t j = 0;
    while (j < frames) {
        if (position >= end) {
            if (!channel.mLooping) {
                channel.mPlaying = false;
                break;
            }
            position = std::fmod(position, end);
        }
        // The frames that stay a whole step clear of the last frame go the fast way.
        const double room = (end - 1.0 - position) / step - 1.0;
        const double left = static_cast<double>(frames - j);
        if (room >= 1.0) {
            const std::uint64_t run = static_cast<std::uint64_t>(room < left ? room : left);
            position = stereo ? MixRun<true>(s, stride, position, step, channel.mLeftGain,
                                             channel.mRightGain, out + 2 * j, run)
                              : MixRun<false>(s, stride, position, step, channel.mLeftGain,
                                              channel.mRightGain, out + 2 * j, run);
            j += run;
            continue;
        }
        const std::uint64_t k = static_cast<std::uint64_t>(position);
        std::uint64_t k1 = k + 1;
        if (k1 >= frameCount)
            k1 = channel.mLooping ? 0 : k;
        const float t = static_cast<float>(position - static_cast<double>(k));
        if (stereo)
            AddFrame<true>(s, stride, k, k1, t, channel.mLeftGain, channel.mRightGain, out + 2 * j);
        else
            AddFrame<false>(s, stride, k, k1, t, channel.mLeftGain, channel.mRightGain,
                            out + 2 * j);
        position += step;
        ++j;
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
