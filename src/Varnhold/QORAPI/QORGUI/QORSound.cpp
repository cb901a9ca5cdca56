/*
 * Mixes PCM sounds into the buffers of output channels from one thread. Playing a sound puts it
 * into a channel; a mixing pass then has the channel silence a free buffer, let its sounds add
 * themselves from their data blocks, and queue the result through a device hook. Channels move
 * between an idle, an active and a draining set as sounds arrive and buffers run out, and once the
 * thread runs those moves happen under mLock. Init has to come before the first sound is played,
 * otherwise the sound reaches no channel. Stopping a sound mostly just clears its playing flag,
 * and a later pass drops it.
 */
#include "QORSound.h"

#include <algorithm>
#include <cstring>

namespace QORAPI {

QORSoundThread* gQORSoundThread = nullptr;
int32_t gMaxSoundChannels = 2;
QORSoundChannelFactory QORSoundThread::mChannelFactory = nullptr;

namespace {

// Bytes of one sample for all speakers: 1 for 8-bit mono, 2 for 8-bit stereo or 16-bit mono, 4 for
// 16-bit stereo.
int FrameBytes(const int format)
{
    return ((format & kSound16Bit) != 0 ? 2 : 1) * ((format & kSoundStereo) != 0 ? 2 : 1);
}

// One sample on the 16-bit signed scale.
int SampleAt(const uint8_t* const p, const bool sixteen)
{
    if (sixteen)
        return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
    // Unsigned 8-bit samples are centred on 128, so 128 gives 0, 0 gives -32768 and 255 gives
    // 32512.
    return p[0] * 256 - 32768;
}

// Adds to what the buffer already holds, so the buffer must start out as silence. A sum beyond the
// range is clamped, because wrapping round would turn a loud peak into one of the opposite sign:
// 30000 + 10000 is stored as 32767.
void AddSample(uint8_t* const p, const bool sixteen, const int value)
{
    if (sixteen) {
        const int old = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
        const int sum = std::clamp(old + value, -32768, 32767);
        p[0] = static_cast<uint8_t>(sum & 0xFF);
        p[1] = static_cast<uint8_t>((sum >> 8) & 0xFF);
    } else {
        // The stored byte already carries the 128 offset, so only the signed high part is added:
        // silence 128 plus -32768 >> 8 = -128 gives 0.
        p[0] = static_cast<uint8_t>(std::clamp(p[0] + (value >> 8), 0, 255));
    }
}

} // namespace

// Until SetDataPos narrows it, the whole file counts as sample data, capped at INT32_MAX bytes.
QORSoundData::QORSoundData(const std::string& path) : mMemory(false)
{
    mReader.Open(path);
    mDataLength = static_cast<int32_t>(std::min<uint64_t>(mReader.length(), INT32_MAX));
}

// GetData hands out pointers into this memory, so it must stay valid for as long as blocks from it
// are in use.
QORSoundData::QORSoundData(const void* const memory, const uint64_t length)
    : mMemory(true), mBase(static_cast<const uint8_t*>(memory))
{
    mReader.Open(memory, length);
    mDataLength = static_cast<int32_t>(std::min<uint64_t>(length, INT32_MAX));
}

// Start 100 and length 1000 select bytes 100 to 1099. The reader moves to the new start at once,
// except when the length is 0, where Rewind does nothing.
void QORSoundData::SetDataPos(const int start, const int length)
{
    mDataStart = start;
    mDataLength = length;
    Rewind();
}

const uint8_t* QORSoundData::GetData(int& n)
{
    n = 0;
    if (!mReader.IsOpen())
        return nullptr;
    // Widened to 64 bits because the sum of two 32-bit values could overflow. With start 100,
    // length 1000 and the reader at 900, 200 bytes are left.
    const int64_t left =
        static_cast<int64_t>(mDataStart) + mDataLength - static_cast<int64_t>(mReader.pos());
    if (left <= 0)
        return nullptr;
    try {
        if (mMemory) {
            // The block of memory is handed out in place, as far as it reaches.
            const uint64_t position = mReader.pos();
            const int64_t there =
                static_cast<int64_t>(mReader.length() - std::min(position, mReader.length()));
            const int64_t count = std::min(left, there);
            if (count <= 0)
                return nullptr;
            // Moves the reader past the block, so the following call finds nothing left and
            // reports the end.
            mReader.SkipBytes(static_cast<uint64_t>(count));
            n = static_cast<int>(count);
            return mBase + position;
        }
        // The next call overwrites mBlock, so a caller has to use up one block before asking for
        // another. A range of 2500 bytes comes as 1024, 1024 and 452; 1024 is a multiple of each
        // frame size, so full blocks do not split a frame.
        n = static_cast<int>(mReader.ReadMaxBytes(
            mBlock, static_cast<uint64_t>(std::min<int64_t>(left, sizeof mBlock))));
        return n > 0 ? mBlock : nullptr;
    } catch (const FileReaderException&) {
        n = 0;
        return nullptr;
    }
}

void QORSoundData::Rewind()
{
    if (mDataLength == 0)
        return;
    try {
        mReader.SetPos(static_cast<uint64_t>(std::max(mDataStart, 0)));
    } catch (const FileReaderException&) {
    }
}

void QORSoundMixBlock(const uint8_t* const source, const int sourceBytes, const int sourceRate,
                      const int sourceFormat, uint8_t* const destination,
                      const int destinationBytes, const int destinationRate,
                      const int destinationFormat, int& sourceUsed, int& destinationMade)
{
    const int sourceFrame = FrameBytes(sourceFormat);
    const int destinationFrame = FrameBytes(destinationFormat);
    const bool source16 = (sourceFormat & kSound16Bit) != 0;
    const bool sourceStereo = (sourceFormat & kSoundStereo) != 0;
    const bool destination16 = (destinationFormat & kSound16Bit) != 0;
    const bool destinationStereo = (destinationFormat & kSoundStereo) != 0;
    // Starts one source step short of the destination rate, so the first pass of the loop finds a
    // frame due at once. From 22050 to 44100, step goes 22050, 44100 (load frame 0, back to 0),
    // 22050 (hold), 44100 (load frame 1), so each source frame is written twice.
    int64_t step = static_cast<int64_t>(destinationRate) - sourceRate;
    int s = 0;
    int d = 0;
    int left = 0;
    int right = 0;
    // The held value fills destination frames until the next source frame is due; the block
    // ends when a frame is due that it does not hold, so its last frame is held as long as the
    // others.
    while (d + destinationFrame <= destinationBytes) {
        step += sourceRate;
        if (step >= destinationRate) {
            if (s + sourceFrame > sourceBytes)
                break;
            left = SampleAt(source + s, source16);
            right = sourceStereo ? SampleAt(source + s + (source16 ? 2 : 1), source16) : left;
            // A mono destination takes the average of both sides; for a mono source right equals
            // left, so the value is unchanged.
            if (!destinationStereo)
                left = (left + right) >> 1;
            // When the source rate is the higher one, several frames can fall due for one
            // destination frame; the surplus is skipped, but not beyond the end of the block.
            while (step >= destinationRate && s + sourceFrame <= sourceBytes) {
                step -= destinationRate;
                s += sourceFrame;
            }
        }
        uint8_t* const out = destination + d;
        AddSample(out, destination16, left);
        if (destinationStereo)
            AddSample(out + (destination16 ? 2 : 1), destination16, right);
        d += destinationFrame;
    }
    sourceUsed = s;
    destinationMade = d;
}

QORSound::QORSound(QORSoundDataBase* const data, const int rate, const int format,
                   const SoundDescriptor& descriptor)
    : Sound(descriptor), mData(data), mRate(rate), mFormat(format)
{}

void QORSound::PlayHook()
{
    // A sound that is already playing is taken out first, so it restarts from the beginning.
    if (mPlaying)
        Stop();
    RewindHook();
    // 0 means no limit on passes; Mix then rewinds at the end of the data instead of ending the
    // sound.
    mPlayLimit = mLooping ? 0 : 1;
    // Set before the sound is added, because a mixing pass erases sounds that are not playing.
    mPlaying = true;
    QORSoundThread::AddSound(this);
}

void QORSound::StopHook()
{
    if (!mPlaying)
        return;
    // Cleared first: when the channel has other sounds, RemoveSound leaves this one in place and
    // relies on the flag to have the next mix drop it.
    mPlaying = false;
    QORSoundThread::RemoveSound(this);
}

// Does not rewind, so the sound goes on from its held block with its pass count and limit
// unchanged.
void QORSound::ResumeHook()
{
    mPlaying = true;
    QORSoundThread::AddSound(this);
}

void QORSound::RewindHook()
{
    RewindPrv(true);
}

void QORSound::RewindPrv(const bool resetPasses)
{
    // The held pointer may refer to the data source's own block, which later reads overwrite, so
    // it is forgotten together with the position.
    mBlock = nullptr;
    mBlockLeft = 0;
    if (mData)
        mData->Rewind();
    if (resetPasses)
        mPassesDone = 0;
}

// Keeps the unread rest of a block in mBlock and mBlockLeft between calls, so the next buffer
// continues where this one ended. When the sound ends part way, the rest of the buffer keeps what
// it held: silence or other sounds.
void QORSound::Mix(uint8_t* buffer, int bytes, const int outputRate, const int outputFormat)
{
    if (!mData || mRate <= 0 || outputRate <= 0)
        return;
    const int sourceFrame = FrameBytes(mFormat);
    const int outputFrame = FrameBytes(outputFormat);
    // Data that yields nothing after a rewind ends the sound rather than spinning.
    bool emptySinceRewind = false;
    while (bytes >= outputFrame) {
        while (mBlockLeft < sourceFrame) {
            int n = 0;
            const uint8_t* const block = mData->GetData(n);
            // A block shorter than one frame counts as the end of the data, since no sample can be
            // read from it.
            if (block != nullptr && n >= sourceFrame) {
                mBlock = block;
                mBlockLeft = n;
                emptySinceRewind = false;
                continue;
            }
            // A limit of 1 ends the sound at the first end of data. With limit 0 the test stops
            // early and passes are not counted.
            if (mPlayLimit > 0 && ++mPassesDone >= mPlayLimit) {
                mPlaying = false;
                return;
            }
            if (emptySinceRewind) {
                mPlaying = false;
                return;
            }
            mBlock = nullptr;
            mBlockLeft = 0;
            mData->Rewind();
            emptySinceRewind = true;
        }
        int used = 0;
        int made = 0;
        QORSoundMixBlock(mBlock, mBlockLeft, mRate, mFormat, buffer, bytes, outputRate,
                         outputFormat, used, made);
        mBlock += used;
        mBlockLeft -= used;
        buffer += made;
        bytes -= made;
        // Without progress the loop would repeat forever on the same block, so the block is
        // dropped and another is fetched.
        if (used == 0 && made == 0)
            mBlockLeft = 0;
    }
}

QORSoundChannel::~QORSoundChannel() = default;

// The default refuses to open, so a channel class that does not override this contributes no
// channel to the thread.
bool QORSoundChannel::OpenHook()
{
    return false;
}

void QORSoundChannel::StopDeviceHook() {}

bool QORSoundChannel::NeedPlaySilence()
{
    return false;
}

void QORSoundChannel::PlayBufferHook(int) {}

void QORSoundChannel::BuffersChangedHook() {}

void QORSoundChannel::SetVolumeHook(unsigned char) {}

void QORSoundChannel::CheckFreeBuffers() {}

void QORSoundChannel::SetBuffers(const int count, const int milliseconds)
{
    mBufferCount = std::max(count, 0);
    mBufferMilliseconds = milliseconds;
    mBuffers.assign(static_cast<size_t>(mBufferCount), std::vector<uint8_t>());
    mFree.assign(static_cast<size_t>(mBufferCount), 1);
    mSilent.assign(static_cast<size_t>(mBufferCount), 0);
    // Called last because the device code sizes the buffers from the count and duration set above;
    // until it does, they are empty and nothing can be mixed into them.
    BuffersChangedHook();
}

void QORSoundChannel::FillSilence(const int i)
{
    std::vector<uint8_t>& buffer = mBuffers[static_cast<size_t>(i)];
    const size_t n = std::min(buffer.size(), static_cast<size_t>(std::max(mBufferBytes, 0)));
    // Silence is 0 for signed 16-bit samples but the midpoint 0x80 for unsigned 8-bit ones.
    std::memset(buffer.data(), (mOutputFormat & kSound16Bit) != 0 ? 0 : 0x80, n);
}

// Returns whether a sound was mixed. If none was, the buffer stays free and is not queued, which
// is how the callers notice that the channel has run dry. A sound that ends inside Mix still
// counts, so its tail is played, and it is erased at the next buffer.
bool QORSoundChannel::PlaySounds(const int i)
{
    if (i < 0 || i >= mBufferCount)
        return false;
    FillSilence(i);
    std::vector<uint8_t>& buffer = mBuffers[static_cast<size_t>(i)];
    const int bytes =
        static_cast<int>(std::min(buffer.size(), static_cast<size_t>(std::max(mBufferBytes, 0))));
    bool mixed = false;
    for (auto it = mSounds.begin(); it != mSounds.end();) {
        if (mStopping || !(*it)->IsPlaying()) {
            it = mSounds.erase(it);
            continue;
        }
        (*it)->Mix(buffer.data(), bytes, mOutputRate, mOutputFormat);
        mixed = true;
        ++it;
    }
    if (mixed) {
        mFree[static_cast<size_t>(i)] = 0;
        PlayBufferHook(i);
    }
    return mixed;
}

bool QORSoundChannel::PlaySounds()
{
    CheckFreeBuffers();
    bool anyFree = false;
    bool anyMixed = false;
    for (int i = 0; i < mBufferCount; ++i) {
        if (mFree[static_cast<size_t>(i)] == 0)
            continue;
        anyFree = true;
        // The call stands first so that it runs for each free buffer; the other order would skip
        // it once something had been mixed.
        anyMixed = PlaySounds(i) || anyMixed;
    }
    return !(anyFree && !anyMixed);
}

// Leaves mStopping set, so mixes drop the channel's sounds until Reset clears it. The buffers are
// marked free here without waiting for the device to report them played.
void QORSoundChannel::Stop()
{
    mStopping = true;
    mSounds.clear();
    StopDeviceHook();
    std::fill(mFree.begin(), mFree.end(), 1);
    std::fill(mSilent.begin(), mSilent.end(), 0);
}

// Run on draining channels in each pass until it returns true. A device that needs silence keeps
// getting silent buffers while real sound is still queued: with buffer 0 playing and buffer 1
// free, buffer 1 is queued silent, and once buffer 0 is free the device is stopped. Other devices
// just wait until their buffers are free.
bool QORSoundChannel::Reset()
{
    CheckFreeBuffers();
    if (NeedPlaySilence()) {
        if (AllBuffersFreeOrSilent()) {
            Stop();
            // Stop has just set the flag, which would make the channel drop the next sound it is
            // given.
            mStopping = false;
            return true;
        }
        for (int i = 0; i < mBufferCount; ++i) {
            if (mFree[static_cast<size_t>(i)] == 0)
                continue;
            FillSilence(i);
            mFree[static_cast<size_t>(i)] = 0;
            mSilent[static_cast<size_t>(i)] = 1;
            PlayBufferHook(i);
        }
        return false;
    }
    if (AllBuffersFree()) {
        mSounds.clear();
        mStopping = false;
        return true;
    }
    return false;
}

bool QORSoundChannel::HasSound(QORSound* const sound) const
{
    return mSounds.count(SmartPtr<QORSound>(sound)) != 0;
}

void QORSoundChannel::ClearSilentFlags()
{
    std::fill(mSilent.begin(), mSilent.end(), 0);
}

bool QORSoundChannel::AllBuffersFree() const
{
    return std::all_of(mFree.begin(), mFree.end(), [](const uint8_t f) { return f != 0; });
}

// A queued buffer of silence does not count as pending, so a channel need not wait for its own
// filler to play out.
bool QORSoundChannel::AllBuffersFreeOrSilent() const
{
    for (size_t i = 0; i < mFree.size(); ++i)
        if (mFree[i] == 0 && mSilent[i] == 0)
            return false;
    return true;
}

QORSoundThread::QORSoundThread()
{
    std::vector<SmartPtr<QORSoundChannel>> opened;
    for (int i = 0; i < gMaxSoundChannels && mChannelFactory != nullptr; ++i) {
        SmartPtr<QORSoundChannel> channel(mChannelFactory());
        if (!channel || !channel->Open())
            break;
        if (opened.size() == 1) {
            channel->SetIsMusic();
            mHasMusicChannel = true;
        }
        opened.push_back(channel);
        mIdle.insert(channel);
    }
    // Buffer lengths depend on how many channels opened, so they are set after the loop. A lone
    // channel gets two buffers of 200 ms; with three, the lengths are 100, 500 and 100 ms.
    mChannelCount = static_cast<int32_t>(opened.size());
    for (const SmartPtr<QORSoundChannel>& channel : opened) {
        if (opened.size() == 1) {
            channel->SetBuffers(2, 200);
            SetPriority(1);
        } else {
            channel->SetBuffers(2, channel->mMusic ? 500 : 100);
        }
    }
}

QORSoundThread::~QORSoundThread() = default;

void QORSoundThread::Init(const QORSoundChannelFactory factory, const int maxChannels)
{
    // Both values must be in place before the thread object is made, because its constructor reads
    // them to open the channels.
    gMaxSoundChannels = maxChannels;
    mChannelFactory = factory;
    gQORSoundThread = new QORSoundThread();
    gQORSoundThread->SetPriority(1);
    gQORSoundThread->Start();
}

void QORSoundThread::Destroy()
{
    if (gQORSoundThread == nullptr)
        return;
    gQORSoundThread->Stop(true);
    delete gQORSoundThread;
    // With the pointer null, later AddSound, RemoveSound and WakeUp calls do nothing.
    gQORSoundThread = nullptr;
}

void QORSoundThread::WakeUp()
{
    if (gQORSoundThread != nullptr)
        gQORSoundThread->Signal();
}

void QORSoundThread::AddSound(QORSound* const sound)
{
    if (gQORSoundThread != nullptr)
        gQORSoundThread->AddSoundPrv(sound);
}

void QORSoundThread::RemoveSound(QORSound* const sound)
{
    if (gQORSoundThread != nullptr)
        gQORSoundThread->RemoveSoundPrv(sound);
}

// Expects the caller to hold mLock. With a music channel present, a sound only goes to a channel
// of its own kind, and false is returned when the set has none; otherwise the first channel in the
// set takes it.
bool QORSoundThread::PutSoundInChannel(QORSound* const sound,
                                       std::set<SmartPtr<QORSoundChannel>>& channels)
{
    if (channels.empty())
        return false;
    SmartPtr<QORSoundChannel> candidate;
    if (!mHasMusicChannel) {
        candidate = *channels.begin();
    } else {
        const bool music = (sound->mFlags & kSoundMusic) != 0;
        for (const SmartPtr<QORSoundChannel>& c : channels) {
            if (c->mMusic == music) {
                candidate = c;
                break;
            }
        }
    }
    if (!candidate)
        return false;
    // An active channel is already in the right set; one from the idle or draining set has to move
    // to mActive, or the mixing pass would not visit it.
    if (&channels == &mActive) {
        candidate->AddSound(sound);
        return true;
    }
    channels.erase(candidate);
    mActive.insert(candidate);
    // Silent marks left from draining would make a buffer that is reused for real sound look
    // finished.
    candidate->ClearSilentFlags();
    candidate->AddSound(sound);
    return true;
}

// Prefers an idle channel, then one that is draining, and shares an active one last. Only the idle
// case signals the mixer, so a newly started channel need not wait for the next timed pass.
void QORSoundThread::AddSoundPrv(QORSound* const sound)
{
    AutoCrit lock(mLock);
    if (PutSoundInChannel(sound, mIdle)) {
        lock.Leave();
        Signal();
        return;
    }
    if (!PutSoundInChannel(sound, mDraining))
        PutSoundInChannel(sound, mActive);
}

void QORSoundThread::RemoveSoundPrv(QORSound* const sound)
{
    AutoCrit lock(mLock);
    for (const SmartPtr<QORSoundChannel>& c : mActive) {
        if (!c->HasSound(sound))
            continue;
        // Only a channel's sole sound stops the device output; stopping it with others present
        // would cut them off as well.
        if (c->GetNumSounds() == 1)
            c->Stop();
        return;
    }
}

void QORSoundThread::PlaySounds()
{
    AutoCrit lock(mLock);
    // Channels to move are collected first, because erasing from a set while looping over it would
    // invalidate the iterator.
    std::vector<SmartPtr<QORSoundChannel>> drained;
    for (const SmartPtr<QORSoundChannel>& c : mActive) {
        c->CheckFreeBuffers();
        bool hadFree = false;
        bool mixed = false;
        for (int i = 0; i < c->mBufferCount; ++i) {
            if (c->mFree[static_cast<size_t>(i)] == 0)
                continue;
            hadFree = true;
            mixed = c->PlaySounds(i) || mixed;
        }
        // A channel with all buffers still queued proves nothing; it has run dry only if a buffer
        // was free and no sound filled it.
        if (hadFree && !mixed)
            drained.push_back(c);
    }
    for (const SmartPtr<QORSoundChannel>& c : drained) {
        mActive.erase(c);
        mDraining.insert(c);
    }
    std::vector<SmartPtr<QORSoundChannel>> idle;
    // Comes after the move above, so a channel that was stopped and has its buffers free can
    // become idle within the same pass.
    for (const SmartPtr<QORSoundChannel>& c : mDraining)
        if (c->Reset())
            idle.push_back(c);
    for (const SmartPtr<QORSoundChannel>& c : idle) {
        mDraining.erase(c);
        mIdle.insert(c);
    }
}

// The channels stay in mActive; a following PlaySounds pass moves them on.
void QORSoundThread::StopSounds()
{
    AutoCrit lock(mLock);
    for (const SmartPtr<QORSoundChannel>& c : mActive)
        c->Stop();
}

void QORSoundThread::ThreadFunc()
{
    while (!IsStopped()) {
        mSignal.Wait(50);
        PlaySounds();
    }
    StopSounds();
    // Goes on with mixing passes until the stopped channels have left mActive. The lock's scope
    // ends before the wait, so other threads can take it meanwhile.
    for (;;) {
        {
            AutoCrit lock(mLock);
            if (mActive.empty())
                break;
        }
        mSignal.Wait(50);
        PlaySounds();
    }
}

} // namespace QORAPI
