/*
 * Plays a movie file on a thread of its own and hands its pictures to the screen's render surface
 * and its sound to the mixer. Construction opens a decoder and starts the player thread, which
 * converts due frames into a system-memory surface and puts samples into a ring. RenderFrame, on
 * the caller's side, waits for a new frame and copies that surface to the target, while the mixer
 * pulls samples through MixSound. One lock guards the surface, another the ring. The player thread
 * owns a reference to the movie until its last step, and Stop waits for the playback to end.
 */
#include "DX7Movie.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "DX7MovieDecoder.h"
#include "ESErrorLog.h"
#include "ESVerify.h"
#include "FSFileSpec.h"
#include "GERasterizer.h"
#include "GEScreen.h"
#include "GESurface.h"
#include "PlatFile.h"
#include "PlatPath.h"
#include "PlatTime.h"
#include "SEMixer.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UMFastMath.h"

// Held by a player thread for its whole playback, so movies play one after another. It is shared
// by all movies and must exist before the first player thread starts.
TSCriticalSection* DX7Movie::sMovieCriticalSection = nullptr;

namespace {

// The engine's floating-point precision and rounding mode.
constexpr unsigned long kStandardPrecision = 0x10000;
constexpr unsigned long kStandardRounding = 0;
// The longest decoding step of one pass, in seconds.
constexpr double kLongestStep = 0.1;
// The samples of one MPEG audio frame: the sound is decoded this far ahead.
constexpr double kAudioLeadSamples = 1152.0;
// The longest game path in characters.
constexpr size_t kLongestPath = 259;

} // namespace

// Packs 8-bit channels into the surface's layout, with alpha, where there is one, fully set. The
// low bits of each channel are cut, not rounded. For format 2, r = 0xAB, g = 0xCD, b = 0xEF gives
// 0xF000 | 0xA00 | 0xC0 | 0xE = 0xFACE. Formats not listed are packed as 5-6-5. The 16-bit results
// sit in the low half, which DecodedFrame relies on when it narrows them.
uint32_t DX7Movie::ConvertPixel(const unsigned long format, const uint32_t r, const uint32_t g,
                                const uint32_t b)
{
    switch (format) {
    case 0:
    case 1: return 0xFF000000u | r << 16 | g << 8 | b;
    case 2: return 0xF000u | (r >> 4) << 8 | (g & 0xF0u) | (b >> 4);
    case 3:
    case 5: return 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    case 4:
    case 6: return (r >> 3) << 11 | (g >> 3) << 6 | (b >> 3) << 1 | 1u;
    default: return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    }
}

// Every constructor calls this before Initialize, whose thread enters the lock at once. The
// once_flag keeps movies constructed on different threads from making it twice.
void DX7Movie::MakeMovieLock()
{
    static std::once_flag made;
    std::call_once(made, [] {
        if (TSScheduler::CreateCriticalSection(sMovieCriticalSection) != keseOK)
            ESVerify(__FILE__, __LINE__,
                     "TSScheduler::CreateCriticalSection(sMovieCriticalSection) == keseOK");
    });
}

// Swaps the extension for .mpg: "Movies\Intro.avi" becomes "Movies\Intro.mpg". A dot followed by a
// backslash belongs to a directory, so "Data.1\Intro" stays as it is, as does a name without a dot
// or one whose new form would pass the length limit.
std::string DX7Movie::GetMoviePath(const std::string& path)
{
    std::string result = path.substr(0, std::min(path.size(), kLongestPath));
    const size_t dot = result.rfind('.');
    if (dot != std::string::npos && result.find('\\', dot) == std::string::npos &&
        dot + 4 <= kLongestPath)
        result = result.substr(0, dot) + ".mpg";
    return result;
}

// Answers null with the reason in error when the file is missing or its path cannot be converted.
// Playing later judges the movie by that text, so a failure found here must leave one.
DX7MovieDecoder* DX7Movie::OpenDecoder(const std::string& filename, std::string& error)
{
    const std::string path = GetMoviePath(filename);
    char native[kPlatMaxPath + 1] = {};
    if (PlatPathGetAttributes(path.c_str()) == static_cast<uint32_t>(-1)) {
        error = "the file does not exist";
        return nullptr;
    }
    if (PlatPathToNative(path.c_str(), native, sizeof native) == 0) {
        error = "the path has no native form";
        return nullptr;
    }
    return DX7MovieDecoder::OpenFile(native, error);
}

DX7Movie::DX7Movie(const FSFileSpec& file, const unsigned long screen) : mFilename(FilenameOf(file))
{
    MakeMovieLock();
    Initialize(OpenDecoder(mFilename, mOpenError), screen, false);
}

DX7Movie::DX7Movie(const FSFileSpec& file, const unsigned long screen,
                   const GERectangle& destination, const bool looping)
    : mDestinationRectangle(destination), mFilename(FilenameOf(file)), mHasDestination(true)
{
    MakeMovieLock();
    Initialize(OpenDecoder(mFilename, mOpenError), screen, looping);
}

// Takes over the decoder, which is deleted by Initialize or at the end of playback; the caller
// must not delete it. A null destination means the picture is fitted to the whole target.
DX7Movie::DX7Movie(DX7MovieDecoder* const decoder, const UString& filename,
                   const unsigned long screen, const GERectangle* const destination,
                   const bool looping)
{
    MakeMovieLock();
    mFilename = filename.GetText() != nullptr ? filename.GetText() : "";
    if (destination != nullptr) {
        mDestinationRectangle = *destination;
        mHasDestination = true;
    }
    // Set before Initialize, which would otherwise blame the missing rasterizer.
    if (decoder == nullptr)
        mOpenError = "no decoder";
    Initialize(decoder, screen, looping);
}

DX7Movie* DX7Movie::Create(const FSFileSpec& file, const unsigned long screen)
{
    return Playing(new DX7Movie(file, screen));
}

DX7Movie* DX7Movie::Create(const FSFileSpec& file, const unsigned long screen,
                           const GERectangle& destination, const bool looping)
{
    return Playing(new DX7Movie(file, screen, destination, looping));
}

// Turns a movie that could not be opened into null. Such a movie has no player thread and hence no
// thread reference, so the one dropped here is the creator's.
DX7Movie* DX7Movie::Playing(DX7Movie* const movie)
{
    if (movie->mOpenError.empty())
        return movie;
    ESReportMessage("Movie %s cannot be played: %s", movie->mFilename.c_str(),
                    movie->mOpenError.c_str());
    movie->Dereference();
    return nullptr;
}

std::string DX7Movie::FilenameOf(const FSFileSpec& file)
{
    const UString path = file.GetFullPath();
    const std::string text = path.GetText() != nullptr ? path.GetText() : "";
    return text.substr(0, std::min(text.size(), kLongestPath));
}

void DX7Movie::Initialize(DX7MovieDecoder* const decoder, const unsigned long screen,
                          const bool looping)
{
    mScreen = screen;
    mLooping = looping;
    // The thread gets the address of this member and may read it after Initialize has returned, so
    // it cannot be a local.
    mPlayMovieParameter = PlayParameter{this, looping};
    mRasterizer = GERasterizer::sActiveRasterizer;
    mRing.assign(kDX7MovieRingSize, 0.0f);
    if (TSScheduler::CreateCriticalSection(mFrameAccess) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateCriticalSection(this->mFrameAccess) == keseOK");
    if (TSScheduler::CreateCriticalSection(mSoundAccess) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateCriticalSection(this->mSoundAccess) == keseOK");
    if (TSScheduler::CreateEvent(mFrameReadyEvent, false) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateEvent(this->mFrameReadyEvent, false) == keseOK");
    // Manual reset, so that every wait for the end returns once the player has finished.
    if (TSScheduler::CreateEvent(mMovieStopped, true) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateEvent(this->mMovieStopped, true) == keseOK");
    mMovieStopped->Clear();
    // No thread will run to signal the events, so both are set here; otherwise RenderFrame or Stop
    // could wait forever. With mJustStarted cleared, RenderFrame answers kGEMovieEnded.
    if (decoder == nullptr || mRasterizer == nullptr) {
        // Nothing to play: the movie has ended before it began.
        delete decoder;
        if (mOpenError.empty())
            mOpenError = "no rasterizer is active";
        mJustStarted = false;
        mEnded = true;
        mFrameReadyEvent->Set();
        mMovieStopped->Set();
        return;
    }
    mDecoder = decoder;
    // The player thread's reference.
    Reference();
    if (TSScheduler::CreateThread(mThread, &DX7Movie::PlayMovie,
                                  static_cast<void*>(&mPlayMovieParameter), 0, false) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateThread(this->mThread, DX7Movie::PlayMovie, "
                 "(void*)&(this->mPlayMovieParameter)) == keseOK");
}

// Cannot run during playback, because the player thread still holds its reference then. It may run
// on that thread, when PlayMovie drops the last one.
DX7Movie::~DX7Movie()
{
    TSScheduler::DestroyEvent(mFrameReadyEvent);
    TSScheduler::DestroyEvent(mMovieStopped);
    TSScheduler::DestroyThread(mThread);
    TSScheduler::DestroyCriticalSection(mFrameAccess);
    TSScheduler::DestroyCriticalSection(mSoundAccess);
    if (mFrameSurface != nullptr)
        mFrameSurface->Dereference();
    delete mDecoder;
}

unsigned long DX7Movie::PlayMovie(void* const parameter)
{
    const PlayParameter play = *static_cast<PlayParameter*>(parameter);
    DX7Movie* const movie = play.mMovie;
    // A movie started while another plays waits here with mJustStarted still untouched, and a
    // RenderFrame on it waits as well until its turn comes.
    sMovieCriticalSection->Enter();
    if (TSThread* const self = TSScheduler::GetCurrentThread())
        self->SetPriority(0);
    UMSetFloatingPointPrecision(kStandardPrecision);
    movie->Play(play.mLooping);
    delete movie->mDecoder;
    movie->mDecoder = nullptr;
    movie->mJustStarted = false;
    // A RenderFrame waiting since the start returns also when the file did not play.
    movie->mFrameReadyEvent->Set();
    sMovieCriticalSection->Leave();
    // Set before the reference is dropped, because the event belongs to the movie and may be gone
    // afterwards.
    movie->mMovieStopped->Set();
    // Last: this may delete the movie.
    movie->Dereference();
    return 0;
}

// Runs the whole playback on the player thread: prepares surface and sound, then advances a movie
// clock and decodes up to it until the streams end or Stop is called. A movie without usable sound
// still plays its pictures.
void DX7Movie::Play(const bool looping)
{
    if (CreateFrameBuffer(mDecoder->GetWidth(), mDecoder->GetHeight()) != keseOK)
        return;
    mDecoder->SetLoop(looping);
    SEMixer* const mixer = SEMixer::sActiveMixer;
    const uint32_t outputRate =
        mixer != nullptr && mixer->mGetOutputRate != nullptr ? mixer->mGetOutputRate() : 0;
    const unsigned long sampleRate = mDecoder->GetSampleRate();
    mAudioEnabled = mixer != nullptr && outputRate != 0 && mDecoder->GetAudioStreamCount() > 0 &&
                    sampleRate > 0;
    mDecoder->SetAudioEnabled(mAudioEnabled);
    bool registered = false;
    if (mAudioEnabled) {
        // At 44100 samples a second the lead is 1152 / 44100, about 0.026 seconds.
        mAudioLead = kAudioLeadSamples / static_cast<double>(sampleRate);
        mAudioEnded = false;
        {
            TSCriticalSectionLock hold(*mSoundAccess);
            // Source frames consumed per output frame: 22050 Hz sound on a 44100 Hz mixer gives
            // 0.5, so each source frame spans two output frames. Set before the mixer learns of
            // the movie, as MixSound uses it from its first call.
            mStep = static_cast<double>(sampleRate) / static_cast<double>(outputRate);
        }
        if (mixer->mSetMovieSource != nullptr) {
            mixer->mSetMovieSource(&DX7Movie::MixSound, this);
            registered = true;
        }
    }
    // Raised before mJustStarted is cleared; in the other order RenderFrame could find both false
    // and report the movie as ended.
    mPlaying = true;
    mJustStarted = false;
    const uint64_t frequency = std::max<uint64_t>(PlatCounterFrequency(), 1);
    uint64_t last = PlatCounterTicks();
    double time = 0.0;
    // Stop may have been called while this thread was still waiting for its turn; then nothing is
    // decoded.
    if (!mStopRequested) {
        while (!mEnded) {
            if (UMGetFloatingPointPrecision() != kStandardPrecision)
                UMSetFloatingPointPrecision(kStandardPrecision);
            if (UMGetFloatingPointRoundingMode() != kStandardRounding)
                UMSetFloatingPointRoundingMode(kStandardRounding);
            const uint64_t now = PlatCounterTicks();
            const double elapsed = static_cast<double>(now - last) / static_cast<double>(frequency);
            last = now;
            // The clock advances by real time, but at most 0.1 seconds a pass. After a stall of 2
            // seconds the movie goes on 0.1 seconds later instead of racing through the missed
            // part.
            time += std::min(elapsed, kLongestStep);
            // A movie whose streams gave out ends; a looping one ends only when a whole pass
            // gave nothing.
            if (!DecodeUntil(time))
                mEnded = true;
            PlatSleep(1);
            if (mStopRequested)
                break;
        }
    }
    // The mixer was given a plain pointer without a reference, so it is taken back before
    // PlayMovie can drop the last one.
    if (registered)
        mixer->mSetMovieSource(nullptr, nullptr);
    {
        // Flag and surface change together under the lock, so a RenderFrame that gets it next sees
        // mPlaying false and does not touch the released surface.
        TSCriticalSectionLock hold(*mFrameAccess);
        mPlaying = false;
        mFrameReadyEvent->Set();
        if (mFrameSurface != nullptr)
            mFrameSurface->Dereference();
        mFrameSurface = nullptr;
    }
    PlatSleep(100);
}

// Brings picture and sound up to the movie time given, in seconds, and answers false once both
// have run out. Disabled sound counts as run out.
bool DX7Movie::DecodeUntil(const double time)
{
    std::vector<uint8_t> due;
    bool haveDue = false;
    for (;;) {
        if (!mHasPending) {
            DX7MovieVideoFrame frame;
            if (mVideoEnded || !mDecoder->NextVideoFrame(frame)) {
                mVideoEnded = true;
                break;
            }
            mPendingFrame.swap(frame.mBGRA);
            mPendingTime = frame.mTime;
            mHasPending = true;
        }
        // A frame ahead of the clock stays pending for a later pass. With frames at 0.00, 0.04 and
        // 0.08 and a time of 0.05, the first two are due, the one at 0.04 is drawn and the one at
        // 0.08 is kept.
        if (mPendingTime > time)
            break;
        // Only the newest due frame is shown.
        due.swap(mPendingFrame);
        haveDue = true;
        mHasPending = false;
    }
    if (haveDue)
        DecodedFrame(due.data(), mDecoder->GetWidth() * 4);
    const double sampleRate = static_cast<double>(mDecoder->GetSampleRate());
    while (mAudioEnabled && !mAudioEnded && mAudioTime < time + mAudioLead) {
        DX7MovieAudioBlock block;
        if (!mDecoder->NextAudioBlock(block)) {
            mAudioEnded = true;
            break;
        }
        const uint64_t frames = block.mSamples.size() / 2;
        DecodedSamples(block.mSamples.data(), frames);
        // The end of the block, not its start, so the loop stops once the decoded sound reaches
        // past time plus lead.
        mAudioTime = block.mTime + static_cast<double>(frames) / sampleRate;
    }
    return !(mVideoEnded && !mHasPending && (!mAudioEnabled || mAudioEnded));
}

// Makes the surface in the render surface's own pixel format, so the conversion is done once per
// decoded frame. On failure mEnded is set and Play returns without ever raising mPlaying.
ESResult DX7Movie::CreateFrameBuffer(const unsigned long width, const unsigned long height)
{
    GEScreen* const device = mRasterizer != nullptr ? mRasterizer->GetScreen(mScreen) : nullptr;
    GESurface* const render =
        mRasterizer != nullptr ? mRasterizer->GetRenderSurface(mScreen) : nullptr;
    if (device == nullptr || render == nullptr || width == 0 || height == 0) {
        mEnded = true;
        return keseFailed;
    }
    GESurfaceDescription description;
    description.mType = kgeSurfaceSystemMemory;
    description.mPixelFormat = render->GetPixelFormat();
    description.mBitDepth = render->GetPixelDepth();
    description.mWidth = width;
    description.mHeight = height;
    description.m3DRenderable = 0;
    GESurface* surface = nullptr;
    const ESResult theResult = device->CreateSurface(description, &surface);
    if (theResult != keseOK || surface == nullptr) {
        mEnded = true;
        return theResult != keseOK ? theResult : keseFailed;
    }
    TSCriticalSectionLock hold(*mFrameAccess);
    if (mFrameSurface != nullptr)
        mFrameSurface->Dereference();
    mFrameSurface = surface;
    mSourceRectangle =
        GERectangle::FromEdges(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    if (!mHasDestination)
        mDestinationRectangle = mSourceRectangle;
    return keseOK;
}

// The source is rows of four bytes in the order blue, green, red, alpha, hence the reversed
// indices below. Rows of the surface are stepped by its own pitch, which may be wider than the
// pixels.
void DX7Movie::DecodedFrame(const uint8_t* const bgra, const unsigned long stride)
{
    TSCriticalSectionLock hold(*mFrameAccess);
    if (mFrameSurface == nullptr || mFrameSurface->Lock() != keseOK)
        return;
    const unsigned long width = static_cast<unsigned long>(mSourceRectangle.GetWidth());
    const unsigned long height = static_cast<unsigned long>(mSourceRectangle.GetHeight());
    const unsigned long format = mFrameSurface->GetPixelFormat();
    const unsigned long pitch = mFrameSurface->GetBytesPerRow();
    const unsigned long depth = mFrameSurface->GetPixelDepth();
    // The pixels of 16 and 32 bits; a surface of another depth is left as it is.
    if (depth != 16 && depth != 32) {
        mFrameSurface->Unlock();
        return;
    }
    const bool wide = depth == 32;
    uint8_t* row = static_cast<uint8_t*>(mFrameSurface->GetMemoryAddress());
    for (unsigned long y = 0; y < height; ++y, row += pitch) {
        const uint8_t* source = bgra + y * stride;
        for (unsigned long x = 0; x < width; ++x, source += 4) {
            const uint32_t pixel = ConvertPixel(format, source[2], source[1], source[0]);
            if (wide) {
                std::memcpy(row + x * 4, &pixel, 4);
            } else {
                const uint16_t small = static_cast<uint16_t>(pixel);
                std::memcpy(row + x * 2, &small, 2);
            }
        }
    }
    mReady = true;
    // A RenderFrame woken here still needs mFrameAccess, so it cannot copy the surface before it
    // is unlocked.
    mFrameReadyEvent->Set();
    mFrameSurface->Unlock();
}

// Takes count stereo frames, that is 2 * count floats. mAvailable counts single floats, and the
// write position follows from it: with the read position 2 before the end and 4 floats waiting,
// the next goes to index 2. What does not fit into a full ring is dropped.
void DX7Movie::DecodedSamples(const float* const samples, const uint64_t count)
{
    TSCriticalSectionLock hold(*mSoundAccess);
    for (uint64_t index = 0; index < 2 * count && mAvailable < kDX7MovieRingSize; ++index) {
        mRing[(mReadPosition + mAvailable) % kDX7MovieRingSize] = samples[index];
        ++mAvailable;
    }
}

unsigned long DX7Movie::GetAvailableSamples() const
{
    TSCriticalSectionLock hold(*mSoundAccess);
    return mAvailable;
}

// Called by the mixer to add count stereo frames to out, resampled by linear interpolation. With a
// step of 0.5 and neighbouring samples 0.2 and 0.6 it adds 0.2, then 0.4, then moves on to 0.6.
// When the ring runs low it stops early and leaves the rest of out as it was.
void DX7Movie::MixSound(void* const context, float* const out, const uint64_t count)
{
    DX7Movie* const movie = static_cast<DX7Movie*>(context);
    TSCriticalSectionLock hold(*movie->mSoundAccess);
    const std::vector<float>& ring = movie->mRing;
    // Interpolation needs two whole stereo frames, four floats, so the last frame stays until more
    // sound arrives.
    for (uint64_t index = 0; index < count && movie->mAvailable > 3; ++index) {
        const unsigned long p = movie->mReadPosition;
        const unsigned long q = (p + 2) % kDX7MovieRingSize;
        const double f = movie->mFraction;
        out[2 * index] += static_cast<float>((ring[q] - ring[p]) * f + ring[p]);
        out[2 * index + 1] += static_cast<float>((ring[q + 1] - ring[p + 1]) * f + ring[p + 1]);
        movie->mFraction += movie->mStep;
        // A step above 1 can pass several source frames for one output frame, hence a loop.
        while (movie->mFraction >= 1.0 && movie->mAvailable > 1) {
            movie->mFraction -= 1.0;
            movie->mReadPosition = (movie->mReadPosition + 2) % kDX7MovieRingSize;
            movie->mAvailable -= 2;
        }
    }
}

// Blocks until the player has a new frame or has finished, so a caller's drawing loop is held to
// the movie's frame rate. A movie that ends during the wait gives keseOK, and the next call
// kGEMovieEnded.
ESResult DX7Movie::RenderFrame()
{
    if (!mJustStarted && !mPlaying)
        return kGEMovieEnded;
    // A new frame, or the end of the player.
    TSEvent* const events[2] = {mFrameReadyEvent, mMovieStopped};
    TSEvent::WaitAny(events, 2, ktsWaitForever);
    TSCriticalSectionLock hold(*mFrameAccess);
    if (!mPlaying || mFrameSurface == nullptr)
        return keseOK;
    GESurface* const target = mRasterizer->GetRenderSurface(mScreen);
    if (target == nullptr)
        return keseOK;
    GESurface* const frame = mFrameSurface;
    frame->Reference();
    GERectangle destination = mDestinationRectangle;
    if (!mHasDestination) {
        const double width = static_cast<double>(target->GetWidth());
        const double height = static_cast<double>(target->GetHeight());
        const double frameWidth = mSourceRectangle.GetWidth();
        const double frameHeight = mSourceRectangle.GetHeight();
        // The largest scale that keeps the proportions and fits. A 320 x 240 frame on 1280 x 720
        // gets min(4, 3) = 3, so it is 960 wide and spans 160 to 1120. The clear below blackens
        // the bars at the sides; a destination given by the caller is used as it is, without
        // clearing.
        const double scale = frameWidth > 0.0 && frameHeight > 0.0
                                 ? std::min(width / frameWidth, height / frameHeight)
                                 : 1.0;
        const double left =
            static_cast<double>(static_cast<long>((width - scale * frameWidth) / 2));
        const double top =
            static_cast<double>(static_cast<long>((height - scale * frameHeight) / 2));
        destination = GERectangle::FromEdges(static_cast<float>(left), static_cast<float>(top),
                                             static_cast<float>(width - left),
                                             static_cast<float>(height - top));
        target->Clear(GEColor{0.0f, 0.0f, 0.0f}, 1.0f);
    }
    const ESResult theResult = frame->CopyTo(target, mSourceRectangle, destination, false);
    frame->Dereference();
    return theResult;
}

// Returns at once if the movie never started or has already ended. It must not be called on the
// player thread, which sets the awaited event itself. A movie still queued behind another is
// waited for until its own turn has come and passed.
void DX7Movie::Stop()
{
    mStopRequested = true;
    mMovieStopped->Wait(ktsWaitForever);
}
