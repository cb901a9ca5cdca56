// A movie playing on one screen of the active rasterizer. A player thread of its own decodes the
// file (DX7MovieDecoder), converts each due video frame into a system-memory surface of the
// render surface's pixel format, and feeds the sound into the mixer's movie source through a
// ring of interleaved stereo samples, stepped from the movie's rate to the mixer's. The graphics
// thread shows the newest frame with RenderFrame, letterboxed into the render surface or
// stretched into a given rectangle. Movies play one after another, never two at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "GEMovie.h"
#include "GERectangle.h"

class DX7MovieDecoder;
class FSFileSpec;
class GERasterizer;
class GESurface;
class TSCriticalSection;
class TSEvent;
class TSThread;

// The floats of the audio ring (interleaved left and right).
constexpr unsigned long kDX7MovieRingSize = 65536;

class DX7Movie : public GEMovie
{
public:
    // The movie of the file on the screen: not looping, filling the render surface.
    DX7Movie(const FSFileSpec& file, unsigned long screen);
    DX7Movie(const FSFileSpec& file, unsigned long screen, const GERectangle& destination,
             bool looping);
    // A movie of an opened decoder (the movie takes it over), named filename.
    DX7Movie(DX7MovieDecoder* decoder, const UString& filename, unsigned long screen,
             const GERectangle* destination, bool looping);
    ~DX7Movie() override;
    DX7Movie(const DX7Movie&) = delete;
    DX7Movie& operator=(const DX7Movie&) = delete;

    // A playing movie of the file, or null with the reason on the error log when the file is
    // missing or no playable movie (the caller holds one reference).
    static DX7Movie* Create(const FSFileSpec& file, unsigned long screen);
    static DX7Movie* Create(const FSFileSpec& file, unsigned long screen,
                            const GERectangle& destination, bool looping);
    // The path the player opens: the name's extension replaced by ".mpg" when its last dot lies
    // in the file name and the result fits a game path.
    static std::string GetMoviePath(const std::string& path);

    UString GetFilename() const override { return UString(mFilename.c_str()); }
    bool GetIsLooping() const override { return mLooping; }
    bool GetIsPlaying() const override { return mPlaying.load(); }
    bool GetIsReady() const override { return mReady.load(); }
    bool GetJustStarted() const override { return mJustStarted.load(); }
    // Waits for a new frame or the end, then copies the frame into the render surface: the copy's
    // result, keseOK when nothing was drawn, kGEMovieEnded once the player has finished.
    ESResult RenderFrame() override;
    // Asks the player to stop and waits until it has finished; any number of calls return.
    void Stop() override;
    // Why the file could not be opened; empty when it plays.
    const std::string& GetOpenError() const { return mOpenError; }

    // The mixer's movie source: adds count stereo frames of the ring's sound into out.
    static void MixSound(void* movie, float* out, uint64_t count);
    bool ShouldStop() const { return mStopRequested.load() || mEnded.load(); }
    // Creates the frame surface on the screen as the player does: keseOK, or the failure (the
    // movie is then marked ended).
    ESResult CreateFrameBuffer(unsigned long width, unsigned long height);
    // Appends count stereo frames to the ring as the player does; what does not fit is dropped.
    void DecodedSamples(const float* samples, uint64_t count);
    // Converts a BGRA frame (stride bytes a row) into the frame surface and signals it.
    void DecodedFrame(const uint8_t* bgra, unsigned long stride);
    // An 8-bit red, green and blue in a surface pixel format (opaque where it has alpha; formats
    // outside the table as RGB 565).
    static uint32_t ConvertPixel(unsigned long format, uint32_t red, uint32_t green, uint32_t blue);
    // The ring's step: movie rate / mixer rate.
    void SetSoundStep(double step) { mStep = step; }
    double GetSoundStep() const { return mStep; }
    // The floats waiting in the ring.
    unsigned long GetAvailableSamples() const;

private:
    struct PlayParameter
    {
        DX7Movie* mMovie;
        bool mLooping;
    };

    // The movie when it opened; else null, its reason on the error log and the movie released.
    static DX7Movie* Playing(DX7Movie* movie);
    // The file spec's full path, at most 259 characters.
    static std::string FilenameOf(const FSFileSpec& file);
    // Creates the lock that plays movies one after another, once.
    static void MakeMovieLock();
    void Initialize(DX7MovieDecoder* decoder, unsigned long screen, bool looping);
    static DX7MovieDecoder* OpenDecoder(const std::string& filename, std::string& error);
    static unsigned long PlayMovie(void* parameter);
    // The player thread's body between opening and closing the decoder.
    void Play(bool looping);
    // Decodes up to the movie time: the newest due frame is converted, the sound is kept one
    // audio frame ahead. False once the movie has nothing more to give.
    bool DecodeUntil(double time);

    PlayParameter mPlayMovieParameter{this, false};
    TSCriticalSection* mFrameAccess = nullptr;
    TSThread* mThread = nullptr;
    TSEvent* mFrameReadyEvent = nullptr;
    // Manual reset: set for good once the player has finished.
    TSEvent* mMovieStopped = nullptr;
    GESurface* mFrameSurface = nullptr;
    GERectangle mSourceRectangle;
    GERectangle mDestinationRectangle;
    std::string mFilename;
    std::string mOpenError;
    GERasterizer* mRasterizer = nullptr;
    unsigned long mScreen = 0;
    DX7MovieDecoder* mDecoder = nullptr;
    std::atomic<bool> mPlaying{false};
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mEnded{false};
    std::atomic<bool> mReady{false};
    std::atomic<bool> mJustStarted{true};
    bool mHasDestination = false;
    bool mLooping = false;
    TSCriticalSection* mSoundAccess = nullptr;
    std::vector<float> mRing;
    unsigned long mReadPosition = 0;
    unsigned long mAvailable = 0;
    double mFraction = 0.0;
    double mStep = 0.0;
    // The player's decoding state: the frame decoded ahead of its time, the sound's lead and how
    // far the sound has been decoded.
    std::vector<uint8_t> mPendingFrame;
    double mPendingTime = 0.0;
    bool mHasPending = false;
    bool mVideoEnded = false;
    bool mAudioEnabled = false;
    bool mAudioEnded = true;
    double mAudioLead = 0.0;
    double mAudioTime = 0.0;

    static TSCriticalSection* sMovieCriticalSection;
};
