// Movie decoding of any bytes: an opened movie has a playable video size and stream counts that
// hold what it plays, every frame it gives has the size's pixels, every sound block whole stereo
// pairs at non-decreasing times; a refused one says why.
#include <cstdlib>
#include <string>

#include "DX7MovieDecoder.h"

namespace {

// Enough of a movie to reach its decoders, few enough to keep one input quick.
constexpr int kLargestFrames = 24;
constexpr int kLargestBlocks = 96;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    DX7MovieDecoder* const decoder = DX7MovieDecoder::OpenMemory(data, size, error);
    if (decoder == nullptr) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const unsigned long width = decoder->GetWidth();
    const unsigned long height = decoder->GetHeight();
    if (width == 0 || height == 0 || width > kDX7MovieLargestEdge ||
        height > kDX7MovieLargestEdge || decoder->GetVideoStreamCount() == 0 ||
        (decoder->GetSampleRate() != 0 && decoder->GetAudioStreamCount() == 0))
        std::abort();
    // Frames first, then sound, so that one queue at a time fills.
    decoder->SetAudioEnabled(false);
    DX7MovieVideoFrame frame;
    double last = -1.0;
    for (int index = 0; index < kLargestFrames && decoder->NextVideoFrame(frame); ++index) {
        if (frame.mBGRA.size() != width * height * 4 || frame.mTime < last)
            std::abort();
        last = frame.mTime;
    }
    decoder->SetAudioEnabled(true);
    DX7MovieAudioBlock block;
    last = -1.0;
    for (int index = 0; index < kLargestBlocks && decoder->NextAudioBlock(block); ++index) {
        if (block.mSamples.empty() || block.mSamples.size() % 2 != 0 || block.mTime < last)
            std::abort();
        last = block.mTime;
    }
    delete decoder;
    return 0;
}
