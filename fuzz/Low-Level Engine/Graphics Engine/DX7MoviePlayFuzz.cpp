// The movie player above the decoder on any bytes after a first byte of choices: a movie opened
// from memory, its frame surface made on a recording rasterizer's render surface as the player
// makes it, every frame the decoder gives converted into it, and its sound fed through the
// player's ring and mixed out at the step of a mixer rate the first byte picks. The player's own
// thread paces these steps by the clock; here they run one after another, so that an input always
// takes the same path. Frames fill the surface exactly, the ring never holds more than its size
// and every mixed sample is a number.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "DX7Movie.h"
#include "DX7MovieDecoder.h"
#include "GERecordingRasterizer.h"

namespace {

// Enough of a movie to reach its decoders, few enough to keep one input quick.
constexpr int kLargestFrames = 24;
constexpr int kLargestBlocks = 96;
// The stereo frames mixed after each sound block.
constexpr uint64_t kMixFrames = 256;

void ActivateRasterizer()
{
    static GERecordingRasterizer* const sRasterizer = [] {
        GERecordingRasterizer* const rasterizer = new GERecordingRasterizer();
        if (rasterizer->Activate() != keseOK ||
            rasterizer->ActivateRenderingSurface(0, nullptr, nullptr, 64, 48) != keseOK)
            std::abort();
        return rasterizer;
    }();
    (void)sRasterizer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ActivateRasterizer();
    std::string error;
    DX7MovieDecoder* const decoder = DX7MovieDecoder::OpenMemory(data + 1, size - 1, error);
    if (decoder == nullptr)
        return 0;
    // A movie of no decoder plays nothing by itself: its frame surface and ring are driven here.
    DX7Movie* const movie = new DX7Movie(nullptr, UString("fuzz.mpg"), 0, nullptr, false);
    const unsigned long width = decoder->GetWidth();
    const unsigned long height = decoder->GetHeight();
    decoder->SetAudioEnabled(false);
    if (movie->CreateFrameBuffer(width, height) == keseOK) {
        DX7MovieVideoFrame frame;
        for (int index = 0; index < kLargestFrames && decoder->NextVideoFrame(frame); ++index) {
            if (frame.mBGRA.size() != width * height * 4)
                std::abort();
            movie->DecodedFrame(frame.mBGRA.data(), width * 4);
        }
    }
    static const double kMixerRates[] = {48000.0, 44100.0, 22050.0, 8000.0};
    const unsigned long rate = decoder->GetSampleRate();
    movie->SetSoundStep(rate != 0 ? static_cast<double>(rate) / kMixerRates[data[0] % 4] : 1.0);
    decoder->SetAudioEnabled(true);
    DX7MovieAudioBlock block;
    std::vector<float> out(2 * kMixFrames);
    for (int index = 0; index < kLargestBlocks && decoder->NextAudioBlock(block); ++index) {
        movie->DecodedSamples(block.mSamples.data(), block.mSamples.size() / 2);
        if (movie->GetAvailableSamples() > kDX7MovieRingSize)
            std::abort();
        std::fill(out.begin(), out.end(), 0.0f);
        DX7Movie::MixSound(movie, out.data(), kMixFrames);
        for (const float sample : out)
            if (!std::isfinite(sample))
                std::abort();
    }
    movie->Stop();
    movie->Dereference();
    delete decoder;
    return 0;
}
