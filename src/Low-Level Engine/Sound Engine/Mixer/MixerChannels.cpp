// The channel table and the records bound to it.
#include <algorithm>

#include "MixerState.h"
#include "SESample.h"

namespace {

// Ties sample records to mixer channels and keeps the values that MixerMix reads in step with the
// sample's settings. The link runs both ways, through the channel's mSample and the sample's
// mChannel, and the setters trust it only when both sides agree. The helpers take no lock
// themselves, so callers must hold mLock, which also keeps MixerMix out while a channel changes. A
// sample is bound first, then played; stopping unbinds it again.
typedef std::lock_guard<std::recursive_mutex> Hold;

// The pointer leads into the vector, so it is good only until the table is resized or cleared; use
// it under the lock.
MixerChannel* ChannelAt(const std::int64_t index)
{
    std::vector<MixerChannel>& channels = MixerGetState().mChannels;
    if (index < 0 || static_cast<std::uint64_t>(index) >= channels.size())
        return nullptr;
    return &channels[static_cast<std::size_t>(index)];
}

} // namespace

// The sample's back link has to go first, since the assignment drops the only pointer to it. The
// channel holds no reference to the data, so none is released here.
void MixerClearChannel(MixerChannel& channel)
{
    if (channel.mSample != nullptr)
        channel.mSample->mChannel = -1;
    channel = MixerChannel();
}

// Pan only lowers the far side: volume 0.8 with pan 0.5 gives left 0.4 and right 0.8, while pan 0
// leaves both at 0.8. Needs a bound sample.
void MixerApplyGains(MixerChannel& channel)
{
    const SESample& sample = *channel.mSample;
    const float p = std::clamp(sample.mPan, -1.0f, 1.0f);
    const float v = sample.mVolume;
    channel.mLeftGain = v * (p > 0.0f ? 1.0f - p : 1.0f);
    channel.mRightGain = v * (p < 0.0f ? 1.0f + p : 1.0f);
}

// The step is in source frames per output frame: 22050 Hz data at pitch 1 on a 44100 Hz output
// gives 0.5. With a step of 0, MixerMix ends the channel on its next pass.
void MixerApplyStep(MixerChannel& channel)
{
    const std::uint32_t rate = MixerOutputRate();
    if (channel.mData == nullptr || rate == 0) {
        channel.mStep = 0.0;
        return;
    }
    channel.mStep = static_cast<double>(channel.mSample->mPitch) *
                    static_cast<double>(channel.mData->mSampleRate) / static_cast<double>(rate);
}

MixerChannel* MixerBoundChannel(const SESample* sample)
{
    if (sample == nullptr)
        return nullptr;
    MixerChannel* const channel = ChannelAt(sample->mChannel);
    return channel != nullptr && channel->mSample == sample ? channel : nullptr;
}

// A request above the limit is cut without an error: 100 with a limit of 32 makes 32 channels.
// SPIMActivateMixer fills an empty table itself, so a call after it gets keseAlready unless the
// table was destroyed in between.
ESResult SPIMCreateChannels(const std::uint64_t count)
{
    MixerState& state = MixerGetState();
    Hold hold(state.mLock);
    if (!state.mChannels.empty())
        return keseAlready;
    state.mChannels.resize(std::min(count, state.mMaximumChannelCount));
    return keseOK;
}

ESResult SPIMDestroyChannels()
{
    MixerState& state = MixerGetState();
    Hold hold(state.mLock);
    // Clearing each channel first resets mChannel in the bound samples, which would otherwise keep
    // an index into a table that is gone.
    for (MixerChannel& channel : state.mChannels)
        MixerClearChannel(channel);
    state.mChannels.clear();
    return keseOK;
}

std::uint64_t SPIMGetChannelCount()
{
    MixerState& state = MixerGetState();
    Hold hold(state.mLock);
    return state.mChannels.size();
}

std::uint64_t SPIMGetMaximumChannelCount()
{
    return MixerGetState().mMaximumChannelCount;
}

ESResult SPIMSetChannelSample(const std::int64_t index, SESample* sample)
{
    MixerState& state = MixerGetState();
    Hold hold(state.mLock);
    MixerChannel* const channel = ChannelAt(index);
    if (channel == nullptr)
        return keseOutOfRange;
    // A playing channel refuses a null sample too; it has to be stopped or reach its end first.
    if (channel->mSample != nullptr && channel->mPlaying)
        return keseBusy;
    if (sample == nullptr) {
        MixerClearChannel(*channel);
        return keseOK;
    }
    if (sample->mChannel == index)
        return keseOK;
    // Only a link confirmed from both sides blocks the call; an outdated index in the sample does
    // not.
    if (sample->mChannel != -1 && MixerBoundChannel(sample) != nullptr)
        return 13;
    // Unbinds an idle earlier sample and resets position and playing state before the new link is
    // made.
    MixerClearChannel(*channel);
    channel->mSample = sample;
    channel->mData = sample->mData;
    sample->mChannel = index;
    channel->mLooping = sample->mLooping;
    // Both helpers read mSample, and the step needs mData as well, so they come after the binding.
    MixerApplyGains(*channel);
    MixerApplyStep(*channel);
    return keseOK;
}

ESResult SPIMPlayChannel(const std::int64_t index)
{
    MixerState& state = MixerGetState();
    Hold hold(state.mLock);
    MixerChannel* const channel = ChannelAt(index);
    if (channel == nullptr)
        return keseOutOfRange;
    if (channel->mSample == nullptr)
        return keseNotFound;
    if (channel->mPlaying)
        return keseAlready;
    // Play starts from the first frame, so an offset set before this call is lost; set it
    // afterwards.
    channel->mPosition = 0.0;
    channel->mPlaying = true;
    return keseOK;
}

// Stopping also unbinds, even if the channel was idle, so SPIMSetChannelSample is needed before it
// can play again.
ESResult SPIMStopChannel(const std::int64_t index)
{
    MixerState& state = MixerGetState();
    Hold hold(state.mLock);
    MixerChannel* const channel = ChannelAt(index);
    if (channel == nullptr)
        return keseOutOfRange;
    if (channel->mSample == nullptr)
        return keseAlready;
    MixerClearChannel(*channel);
    return keseOK;
}

ESResult SPIMStopAllChannels()
{
    MixerState& state = MixerGetState();
    std::uint64_t count = 0;
    {
        Hold hold(state.mLock);
        count = state.mChannels.size();
    }
    ESResult result = keseOK;
    // The lock is free between channels, so mixing can run in the middle of the loop. The result
    // is that of the last channel alone.
    for (std::uint64_t i = 0; i < count; ++i)
        result = SPIMStopChannel(static_cast<std::int64_t>(i));
    return result;
}

ESResult SPIMIsChannelBusyPlaying(const std::int64_t index)
{
    MixerState& state = MixerGetState();
    Hold hold(state.mLock);
    const MixerChannel* const channel = ChannelAt(index);
    if (channel == nullptr)
        return keseOutOfRange;
    // A channel that cannot advance counts as ended (see MixerMix).
    const bool advances =
        channel->mData != nullptr && channel->mData->mFrameCount != 0 && channel->mStep > 0.0;
    return channel->mSample != nullptr && channel->mPlaying && advances ? keseBusy : 6;
}

// The record keeps the flag for later bindings, while the channel's copy takes effect at the next
// mix. The sample must not be null.
void SPIMSetSampleLooping(SESample* sample, const bool looping)
{
    Hold hold(MixerGetState().mLock);
    sample->mLooping = looping;
    if (MixerChannel* const channel = MixerBoundChannel(sample))
        channel->mLooping = looping;
}

ESResult SPIMSetSamplePan(SESample* sample, const float pan)
{
    Hold hold(MixerGetState().mLock);
    sample->mPan = pan;
    if (MixerChannel* const channel = MixerBoundChannel(sample))
        MixerApplyGains(*channel);
    return keseOK;
}

ESResult SPIMSetSampleVolume(SESample* sample, const float volume)
{
    Hold hold(MixerGetState().mLock);
    sample->mVolume = volume;
    if (MixerChannel* const channel = MixerBoundChannel(sample))
        MixerApplyGains(*channel);
    return keseOK;
}

ESResult SPIMSetSamplePitch(SESample* sample, const float pitch)
{
    Hold hold(MixerGetState().mLock);
    sample->mPitch = pitch;
    if (MixerChannel* const channel = MixerBoundChannel(sample))
        MixerApplyStep(*channel);
    return keseOK;
}

ESResult SPIMSetSampleOffset(SESample* sample, const std::uint64_t byteOffset)
{
    Hold hold(MixerGetState().mLock);
    MixerChannel* const channel = MixerBoundChannel(sample);
    // Offsets count in the file's own frame size, not in decoded floats, and a partial frame is
    // dropped: byte 4410 at 4 bytes per frame is frame 1102, read back as 4408. Without a binding
    // nothing is stored.
    if (channel != nullptr && channel->mData != nullptr && channel->mData->mBytesPerFrame != 0)
        channel->mPosition = static_cast<double>(byteOffset / channel->mData->mBytesPerFrame);
    return keseOK;
}

std::uint64_t SPIMGetSampleOffset(const SESample* sample)
{
    Hold hold(MixerGetState().mLock);
    const MixerChannel* const channel = MixerBoundChannel(sample);
    if (channel == nullptr || channel->mData == nullptr)
        return 0;
    return static_cast<std::uint64_t>(channel->mPosition) * channel->mData->mBytesPerFrame;
}

ESResult SPIMGetSamplePlayBackTime(const SESample* sample, std::int64_t& total,
                                   std::uint64_t& remaining)
{
    Hold hold(MixerGetState().mLock);
    total = 0;
    remaining = 0;
    const MixerChannel* const channel = MixerBoundChannel(sample);
    if (channel == nullptr || channel->mData == nullptr || channel->mData->mSampleRate == 0)
        return keseFailed;
    const double rate = static_cast<double>(channel->mData->mSampleRate);
    // Times are in milliseconds at the data's own rate, pitch left out: 44100 frames at 22050 Hz
    // are 2000 in total, and at position 11025 there remain 1500.
    total =
        static_cast<std::int64_t>(static_cast<double>(channel->mData->mFrameCount) * 1000.0 / rate);
    const std::int64_t left = total - static_cast<std::int64_t>(channel->mPosition * 1000.0 / rate);
    // The mix can leave the position past the last frame, which would make the difference
    // negative.
    remaining = left > 0 ? static_cast<std::uint64_t>(left) : 0;
    return keseOK;
}

void SPIMDeleteWaveData(SESample* sample)
{
    Hold hold(MixerGetState().mLock);
    // The channel's data pointer is uncounted, so it must be cleared before the sample's reference
    // is given up.
    if (MixerChannel* const channel = MixerBoundChannel(sample))
        MixerClearChannel(*channel);
    if (sample->mData != nullptr)
        sample->mData->Dereference();
    sample->mData = nullptr;
}

// The copy shares the decoded data through an added reference and starts unbound; the caller owns
// the new record.
ESResult SPIMDuplicateSample(const SESample* sample, SESample*& copy)
{
    copy = new SESample();
    copy->mName = sample->mName;
    copy->mMixer = sample->mMixer;
    copy->mPan = sample->mPan;
    copy->mPitch = sample->mPitch;
    copy->mVolume = sample->mVolume;
    copy->mByteLength = sample->mByteLength;
    copy->mFrameCount = sample->mFrameCount;
    copy->mBytesPerFrame = sample->mBytesPerFrame;
    copy->mSampleRate = sample->mSampleRate;
    copy->mLooping = sample->mLooping;
    copy->mChannel = -1;
    copy->mData = sample->mData;
    if (copy->mData != nullptr)
        copy->mData->Reference();
    return keseOK;
}
