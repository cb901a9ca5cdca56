// PNG images as engine texture files: stb_image decodes each frame; the importer reads the
// chunks for transparency and for the surface size text "vh:surface", and writes every frame as
// an uncompressed Targa image, bottom row first.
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

void AppendFrame(const std::vector<uint8_t>& png, const bool first, uint32_t surface[2],
                 std::vector<uint8_t>& out)
{
    if (png.size() < 33 || std::memcmp(png.data(), kSignature, 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        throw Failure{"not a PNG file"};
    const uint8_t colourType = png[25];
    bool transparent = false;
    bool imageData = false;
    bool emptyImageData = false;
    bool overrun = false;
    std::string surfaceText;
    for (size_t at = 8; png.size() - at >= 8;) {
        const uint32_t length = BigEndian(png.data() + at);
        const uint8_t* const type = png.data() + at + 4;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        if (length > png.size() - at - 8) {
            overrun = true;
            break;
        }
        const char* const chunk = reinterpret_cast<const char*>(type + 4);
        if (std::memcmp(type, "tRNS", 4) == 0)
            transparent = true;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            emptyImageData = emptyImageData || (!imageData && length == 0);
            imageData = imageData || length != 0;
        }
        if (std::memcmp(type, "tEXt", 4) == 0) {
            const void* const nul = std::memchr(chunk, '\0', length);
            if (nul != nullptr) {
                const size_t keyword = static_cast<size_t>(static_cast<const char*>(nul) - chunk);
                if (keyword == 10 && std::memcmp(chunk, "vh:surface", 10) == 0)
                    surfaceText.assign(chunk + keyword + 1, length - keyword - 1);
            }
        }
        if (png.size() - at - 8 - length < 4)
            break;
        at += 12 + static_cast<size_t>(length);
    }
    // The sides are checked in the header before anything is decoded, so that a damaged or hostile
    // header never makes the decoder allocate a huge picture.
    const uint32_t declaredWidth = BigEndian(png.data() + 16);
    const uint32_t declaredHeight = BigEndian(png.data() + 20);
    if (declaredWidth > 65535 || declaredHeight > 65535)
        throw Failure{"PNG larger than 65535 pixels (a Targa's limit)"};
    if (declaredWidth > kMaximumImageSide || declaredHeight > kMaximumImageSide)
        throw Failure{"PNG larger than 8192 pixels"};

    // The decoder would make room for a damaged chunk's whole length (up to gigabytes) before it
    // finds that the file ends; such an image cannot be decoded anyway.
    if (overrun)
        throw Failure{"PNG cannot be decoded: a chunk runs past the end of the file"};

    const bool alpha = colourType == 4 || colourType == 6 || transparent;
    const int channels = alpha ? 4 : 3;
    int width = 0;
    int height = 0;
    int stored = 0;
    // The decoder copies an empty image data chunk that comes before any data into a buffer it
    // has not yet made; such chunks hold nothing and are left out of a copy of the image.
    const std::vector<uint8_t> cleaned = emptyImageData ? WithoutEmptyImageData(png) : png;
    const std::vector<uint8_t>& decoded = emptyImageData ? cleaned : png;
    Picture picture;
    picture.mPixels = stbi_load_from_memory(decoded.data(), static_cast<int>(decoded.size()),
                                            &width, &height, &stored, channels);
    if (picture.mPixels == nullptr)
        throw Failure{std::string("PNG cannot be decoded: ") + stbi_failure_reason()};
    if (width > 65535 || height > 65535)
        throw Failure{"PNG larger than 65535 pixels (a Targa's limit)"};
    if (width > static_cast<int>(kMaximumImageSide) || height > static_cast<int>(kMaximumImageSide))
        throw Failure{"PNG larger than 8192 pixels"};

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

} // namespace

bool PngToKxt(const std::vector<std::vector<uint8_t>>& frames, std::vector<uint8_t>& output,
              std::string& error)
{
    return RunConversion([&] { Convert(frames, output); }, error);
}

} // namespace GEOpenFormats
