// PNG images as engine texture files: stb_image decodes each frame; the importer reads the
// chunks for transparency and for the surface size text "vh:surface", and writes every frame as
// an uncompressed Targa image, bottom row first. The same checks and decoder also give one image
// as pixel words in memory.
#include <algorithm>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb_image.h>

#include "GEOpenFormats.h"

namespace GEOpenFormats {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t BigEndian(const uint8_t* const p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

void PutU32(std::vector<uint8_t>& out, const uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, const uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// One or more ASCII digits with a value below 2^32.
bool ReadSide(const std::string& text, uint32_t& side)
{
    if (text.empty())
        return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > 0xFFFFFFFFull)
            return false;
    }
    side = static_cast<uint32_t>(value);
    return true;
}

// The image with its chunks of type IDAT and length 0 left out; everything else as it stands.
std::vector<uint8_t> WithoutEmptyImageData(const std::vector<uint8_t>& png)
{
    std::vector<uint8_t> copy(png.begin(), png.begin() + 8);
    size_t at = 8;
    while (png.size() - at >= 12) {
        const uint32_t length = BigEndian(png.data() + at);
        if (length > png.size() - at - 12)
            break;
        if (length != 0 || std::memcmp(png.data() + at + 4, "IDAT", 4) != 0)
            copy.insert(copy.end(), png.begin() + static_cast<std::ptrdiff_t>(at),
                        png.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        at += 12 + static_cast<size_t>(length);
    }
    // What is left is less than a whole chunk: kept unless it is an empty image data chunk that
    // lacks its check value.
    const bool emptyTail = png.size() - at >= 8 && BigEndian(png.data() + at) == 0 &&
                           std::memcmp(png.data() + at + 4, "IDAT", 4) == 0;
    if (!emptyTail)
        copy.insert(copy.end(), png.begin() + static_cast<std::ptrdiff_t>(at), png.end());
    return copy;
}

// The decoded picture, freed by stb_image.
struct Picture
{
    stbi_uc* mPixels = nullptr;
    ~Picture()
    {
        if (mPixels != nullptr)
            stbi_image_free(mPixels);
    }
};

// What the chunks of a PNG stream say, read before anything is decoded.
struct ChunkScan
{
    uint8_t mColourType = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mTransparent = false;
    bool mEmptyImageData = false;
    std::string mSurfaceText;
};

// The signature and header chunk, then every chunk up to IEND. The sides are checked before
// anything is decoded, so that a damaged or hostile header never makes the decoder allocate a
// huge picture; a chunk that runs past the end is refused, as the decoder would make room for its
// whole length (up to gigabytes) before it finds that the file ends.
ChunkScan ScanChunks(const uint8_t* const data, const size_t size, const bool headerOnly)
{
    if (data == nullptr || size < 33 || std::memcmp(data, kSignature, 8) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        throw Failure{"not a PNG file"};
    ChunkScan scan;
    scan.mColourType = data[25];
    scan.mWidth = BigEndian(data + 16);
    scan.mHeight = BigEndian(data + 20);
    if (headerOnly)
        return scan;
    bool imageData = false;
    bool overrun = false;
    for (size_t at = 8; size - at >= 8;) {
        const uint32_t length = BigEndian(data + at);
        const uint8_t* const type = data + at + 4;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        if (length > size - at - 8) {
            overrun = true;
            break;
        }
        const char* const chunk = reinterpret_cast<const char*>(type + 4);
        if (std::memcmp(type, "tRNS", 4) == 0)
            scan.mTransparent = true;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            scan.mEmptyImageData = scan.mEmptyImageData || (!imageData && length == 0);
            imageData = imageData || length != 0;
        }
        if (std::memcmp(type, "tEXt", 4) == 0) {
            const void* const nul = std::memchr(chunk, '\0', length);
            if (nul != nullptr) {
                const size_t keyword = static_cast<size_t>(static_cast<const char*>(nul) - chunk);
                if (keyword == 10 && std::memcmp(chunk, "vh:surface", 10) == 0)
                    scan.mSurfaceText.assign(chunk + keyword + 1, length - keyword - 1);
            }
        }
        if (size - at - 8 - length < 4)
            break;
        at += 12 + static_cast<size_t>(length);
    }
    if (scan.mWidth > 65535 || scan.mHeight > 65535)
        throw Failure{"PNG larger than 65535 pixels (a Targa's limit)"};
    if (scan.mWidth > kMaximumImageSide || scan.mHeight > kMaximumImageSide)
        throw Failure{"PNG larger than 8192 pixels"};
    if (overrun)
        throw Failure{"PNG cannot be decoded: a chunk runs past the end of the file"};
    return scan;
}

// Decodes with that many channels per pixel; the sides are checked again on what came out.
void DecodePicture(const uint8_t* const data, const size_t size, const ChunkScan& scan,
                   const int channels, Picture& picture, int& width, int& height)
{
    if (size > 0x7FFFFFFF)
        throw Failure{"PNG cannot be decoded: the file is too large"};
    // The decoder copies an empty image data chunk that comes before any data into a buffer it
    // has not yet made; such chunks hold nothing and are left out of a copy of the image.
    std::vector<uint8_t> cleaned;
    if (scan.mEmptyImageData)
        cleaned = WithoutEmptyImageData(std::vector<uint8_t>(data, data + size));
    const uint8_t* const decoded = scan.mEmptyImageData ? cleaned.data() : data;
    const size_t decodedSize = scan.mEmptyImageData ? cleaned.size() : size;
    int stored = 0;
    picture.mPixels = stbi_load_from_memory(decoded, static_cast<int>(decodedSize), &width, &height,
                                            &stored, channels);
    if (picture.mPixels == nullptr)
        throw Failure{std::string("PNG cannot be decoded: ") + stbi_failure_reason()};
    if (width > 65535 || height > 65535)
        throw Failure{"PNG larger than 65535 pixels (a Targa's limit)"};
    if (width > static_cast<int>(kMaximumImageSide) || height > static_cast<int>(kMaximumImageSide))
        throw Failure{"PNG larger than 8192 pixels"};
}

void AppendFrame(const std::vector<uint8_t>& png, const bool first, uint32_t surface[2],
                 std::vector<uint8_t>& out)
{
    const ChunkScan scan = ScanChunks(png.data(), png.size(), false);
    const uint8_t colourType = scan.mColourType;
    const bool transparent = scan.mTransparent;
    const std::string& surfaceText = scan.mSurfaceText;

    const bool alpha = colourType == 4 || colourType == 6 || transparent;
    const int channels = alpha ? 4 : 3;
    int width = 0;
    int height = 0;
    Picture picture;
    DecodePicture(png.data(), png.size(), scan, channels, picture, width, height);

    if (first) {
        surface[0] = static_cast<uint32_t>(width);
        surface[1] = static_cast<uint32_t>(height);
        if (!surfaceText.empty()) {
            const size_t x = surfaceText.find('x');
            uint32_t w = 0;
            uint32_t h = 0;
            if (x == std::string::npos || !ReadSide(surfaceText.substr(0, x), w) ||
                !ReadSide(surfaceText.substr(x + 1), h) || w > kMaximumImageSide ||
                h > kMaximumImageSide)
                throw Failure{"bad vh:surface \"" + surfaceText + "\""};
            surface[0] = w;
            surface[1] = h;
        }
    }

    out.push_back(0); // the frame's image format: Targa
    const uint8_t header[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.insert(out.end(), header, header + 12);
    PutU16(out, static_cast<uint32_t>(width));
    PutU16(out, static_cast<uint32_t>(height));
    out.push_back(alpha ? 32 : 24);
    out.push_back(alpha ? 8 : 0);
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    const size_t start = out.size();
    out.resize(start + row * static_cast<size_t>(height));
    uint8_t* q = out.data() + start;
    for (int y = height - 1; y >= 0; --y) {
        const stbi_uc* p = picture.mPixels + static_cast<size_t>(y) * row;
        const stbi_uc* const end = p + row;
        if (alpha) {
            for (; p != end; p += 4, q += 4) {
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
                q[3] = p[3];
            }
        } else {
            for (; p != end; p += 3, q += 3) {
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        }
    }
}

void Convert(const std::vector<std::vector<uint8_t>>& frames, std::vector<uint8_t>& output)
{
    if (frames.empty())
        throw Failure{"no frames"};
    uint32_t surface[2] = {0, 0};
    std::vector<uint8_t> file(14, 0);
    for (size_t f = 0; f < frames.size(); ++f)
        AppendFrame(frames[f], f == 0, surface, file);
    std::vector<uint8_t> header;
    header.push_back(0);
    header.push_back(1);
    PutU32(header, static_cast<uint32_t>(frames.size()));
    PutU32(header, surface[0]);
    PutU32(header, surface[1]);
    std::copy(header.begin(), header.end(), file.begin());
    output.swap(file);
}

void DecodeWords(const uint8_t* const data, const size_t size, std::vector<uint32_t>& words,
                 uint32_t& width, uint32_t& height, bool& transparent)
{
    const ChunkScan scan = ScanChunks(data, size, false);
    int w = 0;
    int h = 0;
    Picture picture;
    DecodePicture(data, size, scan, 4, picture, w, h);
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    const stbi_uc* p = picture.mPixels;
    for (uint32_t& word : out) {
        word = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
               static_cast<uint32_t>(p[1]) << 8 | p[2];
        p += 4;
    }
    words.swap(out);
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    transparent = (scan.mColourType & 4) != 0 || scan.mTransparent;
}

} // namespace

bool ReadPngSize(const uint8_t* const data, const size_t size, uint32_t& width, uint32_t& height,
                 std::string& error)
{
    return RunConversion(
        [&] {
            const ChunkScan scan = ScanChunks(data, size, true);
            width = scan.mWidth;
            height = scan.mHeight;
        },
        error);
}

bool DecodePngWords(const uint8_t* const data, const size_t size, std::vector<uint32_t>& words,
                    uint32_t& width, uint32_t& height, bool& transparent, std::string& error)
{
    return RunConversion([&] { DecodeWords(data, size, words, width, height, transparent); },
                         error);
}

bool PngToKxt(const std::vector<std::vector<uint8_t>>& frames, std::vector<uint8_t>& output,
              std::string& error)
{
    return RunConversion([&] { Convert(frames, output); }, error);
}

} // namespace GEOpenFormats
