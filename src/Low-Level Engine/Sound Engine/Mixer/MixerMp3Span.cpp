// The sound of an MP3 inside what its decoder gives. An encoder such as LAME (or FFmpeg's
// libmp3lame) writes a first frame of silence, the "Xing" or "Info" frame, which holds the file's
// frame count and, in its LAME extension, the samples the encoder put in front of the sound (its
// delay) and after it (the padding to whole frames). The decoder hands that first frame out as
// silence, and every MP3 decoder lags its input by 529 samples; FFmpeg drops all of this, so a
// sound trimmed here starts and ends where FFmpeg's decode of the file does.
#include "Mixer.h"

namespace {

// The samples by which the layer 3 synthesis lags its input (the filter bank's delay plus one).
constexpr std::uint64_t kDecoderDelay = 529;
// How far the ID3 tags in front of the first frame may reach.
constexpr int kMostTags = 8;

std::uint32_t ReadBigEndian32(const unsigned char* const p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// The offset of the first byte after the ID3v2 tags at the file's start (0 without one).
std::uint64_t SkipId3Tags(const unsigned char* const bytes, const std::uint64_t length)
{
    std::uint64_t offset = 0;
    for (int tag = 0; tag < kMostTags && offset + 10 <= length; ++tag) {
        const unsigned char* const p = bytes + offset;
        if (p[0] != 'I' || p[1] != 'D' || p[2] != '3' || ((p[6] | p[7] | p[8] | p[9]) & 0x80))
            break;
        const std::uint64_t size = static_cast<std::uint64_t>(p[6]) << 21 |
                                   static_cast<std::uint64_t>(p[7]) << 14 |
                                   static_cast<std::uint64_t>(p[8]) << 7 | p[9];
        // A footer (flag 0x10) adds 10 bytes.
        offset += 10 + size + ((p[5] & 0x10) != 0 ? 10 : 0);
    }
    return offset;
}

} // namespace

MixerMp3Span MixerFindMp3Span(const unsigned char* const bytes, const std::uint64_t length,
                              const std::uint64_t decoded)
{
    MixerMp3Span span;
    span.mEnd = decoded;
    const std::uint64_t frame = SkipId3Tags(bytes, length);
    if (frame + 4 > length)
        return span;
    const unsigned char* const h = bytes + frame;
    const unsigned version = (h[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const unsigned layer = (h[1] >> 1) & 3;   // 1 layer 3
    const unsigned bitrate = h[2] >> 4;
    const unsigned rate = (h[2] >> 2) & 3;
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer != 1 || bitrate == 0 ||
        bitrate == 15 || rate == 3)
        return span;
    const bool mono = (h[3] >> 6) == 3;
    const std::uint64_t side = version == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const std::uint64_t perFrame = version == 3 ? 1152 : 576;
    std::uint64_t p = frame + 4 + side;
    if (p + 8 > length)
        return span;
    const std::uint32_t tag = ReadBigEndian32(bytes + p);
    if (tag != ReadBigEndian32(reinterpret_cast<const unsigned char*>("Xing")) &&
        tag != ReadBigEndian32(reinterpret_cast<const unsigned char*>("Info")))
        return span;
    const std::uint32_t flags = ReadBigEndian32(bytes + p + 4);
    p += 8;
    std::uint64_t frames = 0;
    if ((flags & 1) != 0) {
        if (p + 4 > length)
            return span;
        frames = ReadBigEndian32(bytes + p);
        p += 4;
    }
    p += ((flags & 2) != 0 ? 4 : 0) + ((flags & 4) != 0 ? 100 : 0) + ((flags & 8) != 0 ? 4 : 0);
    // The tag frame itself is silence, whatever follows.
    std::uint64_t start = perFrame;
    std::uint64_t end = decoded;
    // The LAME extension: a 9-byte encoder name, then 12 bytes of settings, then the delay and the
    // padding in 12 bits each. Only the encoders that write them this way are believed.
    if (p + 24 <= length) {
        const std::uint32_t name = ReadBigEndian32(bytes + p);
        if (name == ReadBigEndian32(reinterpret_cast<const unsigned char*>("LAME")) ||
            name == ReadBigEndian32(reinterpret_cast<const unsigned char*>("Lavf")) ||
            name == ReadBigEndian32(reinterpret_cast<const unsigned char*>("Lavc"))) {
            const unsigned char* const d = bytes + p + 21;
            const std::uint64_t delay = static_cast<std::uint64_t>(d[0]) << 4 | d[1] >> 4;
            const std::uint64_t padding = static_cast<std::uint64_t>(d[1] & 0x0F) << 8 | d[2];
            start += delay + kDecoderDelay;
            if (frames != 0 && frames * perFrame + kDecoderDelay >= padding)
                end = perFrame + frames * perFrame + kDecoderDelay - padding;
        }
    }
    span.mStart = start < decoded ? start : decoded;
    span.mEnd = end < decoded ? end : decoded;
    if (span.mEnd < span.mStart)
        span.mEnd = span.mStart;
    span.mTagged = true;
    return span;
}
