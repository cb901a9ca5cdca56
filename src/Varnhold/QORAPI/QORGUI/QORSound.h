// The toolkit's own software mixer: sounds from PCM data (8-bit unsigned or 16-bit signed, mono
// or stereo, any rate), mixed with sample-and-hold resampling and saturation into the buffers of
// output channels by one mixing thread. The output device behind a channel is a set of hooks
// that this platform does not implement, and the lobby never starts the mixer: its sounds play
// through the game's decoder instead.
#pragma once

#include "CriticalSection.h"
#include "FileReader.h"
#include "RefCount.h"
#include "Sound.h"
#include "Thread.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace QORAPI {

enum QORSoundFormat : int32_t
{
    kSound16Bit = 1,
    kSoundStereo = 2,
};

class QORSoundDataBase : public RefCount
{
public:
    // The next block of PCM bytes (n its length), or null at the end.
    virtual const uint8_t* GetData(int& n) = 0;
    virtual void Rewind() = 0;
};

// PCM bytes of a file or a memory block, from a start offset for a length.
class QORSoundData : public QORSoundDataBase
{
public:
    explicit QORSoundData(const std::string& path);
    QORSoundData(const void* memory, uint64_t length);

    void SetDataPos(int start, int length);
    const uint8_t* GetData(int& n) override;
    void Rewind() override;

private:
    FileReader mReader;
    bool mMemory;
    const uint8_t* mBase = nullptr;
    int32_t mDataStart = 0;
    int32_t mDataLength = 0;
    uint8_t mBlock[1024];
};

// Mixes a block of source frames into a destination buffer, adding with saturation; reports the
// source bytes consumed and the destination bytes produced.
void QORSoundMixBlock(const uint8_t* source, int sourceBytes, int sourceRate, int sourceFormat,
                      uint8_t* destination, int destinationBytes, int destinationRate,
                      int destinationFormat, int& sourceUsed, int& destinationMade);

class QORSound : public Sound
{
public:
    QORSound(QORSoundDataBase* data, int rate, int format, const SoundDescriptor& descriptor);

    void PlayHook() override;
    void StopHook() override;
    void ResumeHook() override;
    void RewindHook() override;

    // Mixes the sound into the buffer until it is full or the sound ends its last pass.
    void Mix(uint8_t* buffer, int bytes, int outputRate, int outputFormat);
    void RewindPrv(bool resetPasses);

    bool IsPlaying() const { return mPlaying; }
    int GetPassesDone() const { return mPassesDone; }

private:
    SmartPtr<QORSoundDataBase> mData;
    const uint8_t* mBlock = nullptr;
    int32_t mBlockLeft = 0;
    int32_t mRate;
    int32_t mFormat;
    int32_t mPlayLimit = 1;
    int32_t mPassesDone = 0;
    bool mPlaying = false;
};

// One output stream of the device: the sounds mixed into it and its buffers.
class QORSoundChannel : public RefCount
{
public:
    QORSoundChannel() = default;
    ~QORSoundChannel() override;

    virtual bool OpenHook();
    virtual void StopDeviceHook();
    virtual bool NeedPlaySilence();
    // Queues buffer i; the device sets its free byte back to 1 once played.
    virtual void PlayBufferHook(int i);
    // The device sets the buffer bytes, output rate and format and allocates each buffer.
    virtual void BuffersChangedHook();
    virtual void SetVolumeHook(unsigned char volume);
    virtual void CheckFreeBuffers();

    bool Open() { return OpenHook(); }
    void SetBuffers(int count, int milliseconds);
    void SetVolume(unsigned char volume) { SetVolumeHook(volume); }
    void SetIsMusic() { mMusic = true; }
    void Stop();
    // True when the channel is idle again.
    bool Reset();
    bool PlaySounds(int i);
    // False exactly when a buffer was free and nothing was mixed.
    bool PlaySounds();
    void AddSound(QORSound* sound) { mSounds.insert(SmartPtr<QORSound>(sound)); }
    bool HasSound(QORSound* sound) const;
    int GetNumSounds() const { return static_cast<int>(mSounds.size()); }
    void ClearSilentFlags();
    bool AllBuffersFree() const;
    bool AllBuffersFreeOrSilent() const;

    std::set<SmartPtr<QORSound>> mSounds;
    bool mStopping = false;
    bool mMusic = false;
    int32_t mBufferCount = 0;
    std::vector<std::vector<uint8_t>> mBuffers;
    std::vector<uint8_t> mFree;
    std::vector<uint8_t> mSilent;
    int32_t mBufferMilliseconds = 0;
    int32_t mBufferBytes = 0;
    int32_t mOutputRate = 0;
    int32_t mOutputFormat = 0;

private:
    void FillSilence(int i);
};

using QORSoundChannelFactory = QORSoundChannel* (*)();

class QORSoundThread : public Thread
{
public:
    // Opens up to gMaxSoundChannels channels of the factory; the second becomes the music channel.
    QORSoundThread();
    ~QORSoundThread() override;

    static void Init(QORSoundChannelFactory factory, int maxChannels);
    static void Destroy();
    static void WakeUp();
    static void AddSound(QORSound* sound);
    static void RemoveSound(QORSound* sound);

    void AddSoundPrv(QORSound* sound);
    void RemoveSoundPrv(QORSound* sound);
    bool PutSoundInChannel(QORSound* sound, std::set<SmartPtr<QORSoundChannel>>& channels);
    // One mixing pass over the active channels, then the draining ones.
    void PlaySounds();
    void StopSounds();

    CriticalSection mLock;
    std::set<SmartPtr<QORSoundChannel>> mIdle;
    std::set<SmartPtr<QORSoundChannel>> mActive;
    std::set<SmartPtr<QORSoundChannel>> mDraining;
    bool mHasMusicChannel = false;
    int32_t mChannelCount = 0;

    static QORSoundChannelFactory mChannelFactory;

protected:
    void ThreadFunc() override;
};

extern QORSoundThread* gQORSoundThread;
extern int32_t gMaxSoundChannels;

} // namespace QORAPI
