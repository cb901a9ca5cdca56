// Loading: a file's bytes decoded whole into float frames of at most two channels at the file's
// own rate, so that playing needs no decoding and no resampling.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "FSMemoryFile.h"
#include "MixerState.h"
#include "PlatFile.h"
#include "SESample.h"
#include "miniaudio.h"

namespace {

constexpr ma_uint64 kBlockFrames = 4096;
// The most channels a RIFF WAVE file may have to be loaded (the mixer keeps at most two).
constexpr unsigned kMaxWaveChannels = 8;

std::uint32_t Read32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The whole file: true with its bytes.
bool ReadBytes(const FSFileSpec& file, std::vector<unsigned char>& bytes)
{
    if (const FSMemoryFile* const memory = dynamic_cast<const FSMemoryFile*>(&file)) {
        unsigned long length = 0;
        if (const_cast<FSMemoryFile*>(memory)->GetLength(length) != keseOK)
            return false;
        const unsigned char* const data = memory->GetData();
        bytes.assign(data, data + (data != nullptr ? length : 0));
        return true;
    }
    std::FILE* const stream = PlatFOpen(file.GetFullPath().GetText(), "rb");
    if (stream == nullptr)
        return false;
    bool ok = std::fseek(stream, 0, SEEK_END) == 0;
    const long length = ok ? std::ftell(stream) : -1;
    ok = ok && length >= 1 && std::fseek(stream, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(length));
        ok = std::fread(bytes.data(), 1, bytes.size(), stream) > 0;
        bytes.resize(ok ? bytes.size() : 0);
    }
    std::fclose(stream);
    return ok;
}

} // namespace

std::uint64_t MixerBytesPerFrame(const unsigned char* bytes, const std::uint64_t length,
                                 const std::uint64_t decoderChannels)
{
    const std::uint64_t fallback = 2 * decoderChannels;
    if (length < 12 || Read32(bytes) != Read32(reinterpret_cast<const unsigned char*>("RIFF")) ||
        Read32(bytes + 8) != Read32(reinterpret_cast<const unsigned char*>("WAVE")))
        return fallback;
    std::uint64_t offset = 12;
    while (offset + 8 <= length) {
        const std::uint32_t size = Read32(bytes + offset + 4);
        if (Read32(bytes + offset) == Read32(reinterpret_cast<const unsigned char*>("fmt "))) {
            if (offset + 22 <= length)
                return static_cast<std::uint64_t>(bytes[offset + 20]) |
                       static_cast<std::uint64_t>(bytes[offset + 21]) << 8;
        }
        offset += 8 + static_cast<std::uint64_t>(size) + (size & 1);
    }
    return fallback;
}

namespace {

std::uint32_t Read16(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}

// The format tags of MS-ADPCM and of the extensible format, whose sub-format GUID begins with the
// tag it stands for.
constexpr std::uint32_t kWaveFormatMsAdpcm = 2;
constexpr std::uint32_t kWaveFormatExtensible = 0xFFFE;
// MS-ADPCM's predictors: the decoder's table has seven coefficient pairs.
constexpr unsigned kMsAdpcmPredictors = 7;
// An MS-ADPCM block header: predictor, delta and two samples, per channel.
constexpr std::uint64_t kMsAdpcmHeaderBytes = 7;

// Whether every MS-ADPCM block of the sample data names a predictor the decoder has: the decoder
// indexes its coefficient table with the header's byte unchecked. A block shorter than its header
// is refused too (the decoder then reads the following blocks as samples).
bool MsAdpcmBlocksFit(const unsigned char* bytes, const std::uint64_t length,
                      const std::uint64_t data, const std::uint64_t size, const unsigned channels,
                      const std::uint32_t blockAlign)
{
    if (channels == 0 || blockAlign < kMsAdpcmHeaderBytes * channels)
        return false;
    const std::uint64_t end = data + std::min<std::uint64_t>(size, length - data);
    for (std::uint64_t block = data; block < end; block += blockAlign) {
        for (unsigned channel = 0; channel < channels && block + channel < length; ++channel) {
            if (bytes[block + channel] >= kMsAdpcmPredictors)
                return false;
        }
    }
    return true;
}

} // namespace

// Whether a RIFF WAVE file's chunk list holds together: every chunk before the sample data ends
// inside the file, its format names 1 to 8 channels, and MS-ADPCM sample data has whole blocks
// with predictors the decoder has. The decoder's chunk walk can loop for ever on a chunk that
// claims more bytes than the file has and trusts the blocks' header fields, so such a file is
// refused before it gets there. Other files pass.
static bool MixerWaveChunksFit(const unsigned char* bytes, const std::uint64_t length)
{
    if (length < 12 || Read32(bytes) != Read32(reinterpret_cast<const unsigned char*>("RIFF")) ||
        Read32(bytes + 8) != Read32(reinterpret_cast<const unsigned char*>("WAVE")))
        return true;
    std::uint32_t format = 0;
    unsigned channels = 0;
    std::uint32_t blockAlign = 0;
    std::uint64_t offset = 12;
    while (offset + 8 <= length) {
        const std::uint32_t size = Read32(bytes + offset + 4);
        const std::uint64_t end = offset + 8 + static_cast<std::uint64_t>(size);
        const std::uint32_t id = Read32(bytes + offset);
        if (id == Read32(reinterpret_cast<const unsigned char*>("data")))
            return format != kWaveFormatMsAdpcm ||
                   MsAdpcmBlocksFit(bytes, length, offset + 8, size, channels, blockAlign);
        // The decoder fails on a channel count beyond its own limit and then frees a pointer it
        // never allocated; no game sound has more than a few channels.
        if (id == Read32(reinterpret_cast<const unsigned char*>("fmt ")) && offset + 12 <= length) {
            format = Read16(bytes + offset + 8);
            channels = Read16(bytes + offset + 10);
            if (channels == 0 || channels > kMaxWaveChannels)
                return false;
            blockAlign = offset + 22 <= length ? Read16(bytes + offset + 20) : 0;
            if (format == kWaveFormatExtensible)
                format = size >= 40 && offset + 34 <= length ? Read16(bytes + offset + 32) : 0;
        }
        if (end > length)
            return false;
        offset = end + (size & 1);
    }
    return true;
}

ESResult MixerDecode(const unsigned char* bytes, const std::uint64_t length, SESampleData*& data)
{
    data = nullptr;
    if (!MixerWaveChunksFit(bytes, length))
        return keseBadData;
    ma_decoder_config config = ma_decoder_config_init(ma_format_f32, 0, 0);
    ma_decoder decoder;
    if (ma_decoder_init_memory(bytes, static_cast<size_t>(length), &config, &decoder) != MA_SUCCESS)
        return keseBadData;
    const std::uint64_t channels = decoder.outputChannels;
    SESampleData* const decoded = new SESampleData();
    decoded->mChannelCount = channels < 2 ? channels : 2;
    decoded->mSampleRate = decoder.outputSampleRate;
    decoded->mBytesPerFrame = MixerBytesPerFrame(bytes, length, channels);
    if (channels != 0) {
        std::vector<float> block(static_cast<std::size_t>(kBlockFrames * channels));
        for (;;) {
            ma_uint64 read = 0;
            const ma_result result =
                ma_decoder_read_pcm_frames(&decoder, block.data(), kBlockFrames, &read);
            for (ma_uint64 f = 0; f < read; ++f)
                decoded->mSamples.insert(decoded->mSamples.end(), block.data() + f * channels,
                                         block.data() + f * channels + decoded->mChannelCount);
            if (read < kBlockFrames || result != MA_SUCCESS)
                break;
        }
    }
    ma_decoder_uninit(&decoder);
    decoded->mFrameCount =
        decoded->mChannelCount != 0 ? decoded->mSamples.size() / decoded->mChannelCount : 0;
    const MixerMp3Span span = MixerFindMp3Span(bytes, length, decoded->mFrameCount);
    if (span.mTagged) {
        // Only the sound itself plays: no encoder's silence in front of it or after it.
        std::vector<float>& samples = decoded->mSamples;
        const std::uint64_t width = decoded->mChannelCount;
        samples.erase(samples.begin() + static_cast<std::ptrdiff_t>(span.mEnd * width),
                      samples.end());
        samples.erase(samples.begin(),
                      samples.begin() + static_cast<std::ptrdiff_t>(span.mStart * width));
        decoded->mFrameCount = span.mEnd - span.mStart;
    }
    if (decoded->mFrameCount == 0) {
        decoded->Dereference();
        return keseBadData;
    }
    data = decoded;
    return keseOK;
}

ESResult SPIMLoadWaveData(const FSFileSpec& file, SESample* sample)
{
    std::vector<unsigned char> bytes;
    if (!ReadBytes(file, bytes) || bytes.empty())
        return keseFailed;
    SESampleData* data = nullptr;
    const ESResult decoded = MixerDecode(bytes.data(), bytes.size(), data);
    if (decoded != keseOK)
        return decoded;
    std::lock_guard<std::recursive_mutex> hold(MixerGetState().mLock);
    if (sample->mData != nullptr)
        sample->mData->Dereference();
    sample->mName = file.GetFile();
    sample->mData = data;
    sample->mByteLength = bytes.size();
    sample->mBytesPerFrame = data->mBytesPerFrame;
    sample->mFrameCount = data->mFrameCount;
    sample->mSampleRate = data->mSampleRate;
    return keseOK;
}
