// The mixer's sample loader from any bytes: the block-alignment probe of RIFF WAVE chunks and the
// decoder. Whatever the bytes, the load either refuses them or gives at most two channels of whole
// frames with a rate, and the probe reads no byte past the end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A FLAC block of a few bytes can stand for 65535 frames; the fuzzer keeps to sizes whose
    // decoded frames fit in its memory limit (the loader's own inputs are the game's sound files).
    const bool flac =
        size >= 4 && (std::memcmp(data, "fLaC", 4) == 0 || std::memcmp(data, "OggS", 4) == 0);
    if (size > (flac ? 4096u : 65536u))
        return 0;
    // An exact copy, so that a read past the end is one past the block.
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::uint64_t channels = 1 + (size != 0 ? data[0] % 8 : 0);
    const std::uint64_t perFrame = MixerBytesPerFrame(bytes.data(), bytes.size(), channels);
    if (perFrame > 0xFFFF && perFrame != 2 * channels)
        std::abort();
    SESampleData* decoded = nullptr;
    const ESResult result = MixerDecode(bytes.data(), bytes.size(), decoded);
    if (result == keseOK) {
        if (decoded == nullptr || decoded->mChannelCount < 1 || decoded->mChannelCount > 2 ||
            decoded->mFrameCount == 0 ||
            decoded->mSamples.size() != decoded->mFrameCount * decoded->mChannelCount)
            std::abort();
        decoded->Dereference();
    } else if (decoded != nullptr || result != keseBadData) {
        std::abort();
    }
    return 0;
}
