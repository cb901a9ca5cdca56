// The image files of every surface: TGA and JPEG images and the JPEG-with-alpha block are read
// and written, BMP images written. The pixels pass through 32-bit 0xAARRGGBB rows, which the
// surface's pixel format packs and unpacks (GEPixelFormat.h).
#include "GESurface.h"

#include <cstring>
#include <vector>

#include "FSFileSpec.h"
#include "GEImageFile.h"
#include "GEJPEGCodec.h"
#include "GEPixelFormat.h"
#include "GESurfacePixels.h"
#include "GETargaImage.h"

namespace {

constexpr size_t kTargaHeaderSize = 18;
constexpr uint8_t kTargaTrueColour = 2;
// Both streams of a JPEG-with-alpha block are encoded at this quality too, so alpha values as well
// as colours can come back slightly changed after a save and a load.
constexpr int kJPEGQuality = 80;

// The size follows the bit depth alone: 16 gives 2, 24 gives 3 and every other depth 4.
// StorePixels and FetchPixels step along a row by it.
unsigned long BytesPerPixel(GESurface& surface)
{
    return GESurfaceBytesPerPixel(surface.GetPixelDepth());
}

// The image's colour rows as blue, green, red triples, bottom row first (TGA and BMP order), each
// row padded with zeros to rowBytes.
std::vector<uint8_t> BottomUpRows(const std::vector<uint32_t>& pixels, const unsigned long width,
                                  const unsigned long height, const unsigned long rowBytes)
{
    std::vector<uint8_t> rows(static_cast<size_t>(rowBytes) * height, 0);
    for (unsigned long y = 0; y < height; ++y) {
        // Row y of the image lands at row height - 1 - y of the buffer: with a height of 4, the
        // top row becomes row 3, the last one written to the file. The low byte of 0xAARRGGBB is
        // blue, so shifts of 0, 8 and 16 give the blue, green, red order, and the alpha is
        // dropped. rowBytes must be at least width * 3, or one row would run into the next.
        uint8_t* row = rows.data() + static_cast<size_t>(height - 1 - y) * rowBytes;
        for (unsigned long x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
            *row++ = static_cast<uint8_t>(pixel);
            *row++ = static_cast<uint8_t>(pixel >> 8);
            *row++ = static_cast<uint8_t>(pixel >> 16);
        }
    }
    return rows;
}

// RGB triples, or the alpha in all three, of the pixels.
std::vector<uint8_t> Triples(const std::vector<uint32_t>& pixels, const bool alpha)
{
    std::vector<uint8_t> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        // The encoder is given three bytes for each pixel in both uses, so the alpha is repeated
        // and LoadJPG2 reads back the first of the three. The pixel 0x80336699 gives 33 66 99 as
        // colour and 80 80 80 as alpha.
        rgb[3 * i] = static_cast<uint8_t>(alpha ? p >> 24 : p >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(alpha ? p >> 24 : p >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(p >> (alpha ? 24 : 0));
    }
    return rgb;
}

// Reads the JPEG stream that starts at the file's position and ends at end (or the file's end),
// decodes it and leaves the file just past the bytes the decoder took.
ESResult ReadJPEG(FSFileSpec& file, std::vector<uint8_t>& rgb, unsigned long& width,
                  unsigned long& height)
{
    unsigned long start = 0;
    std::vector<uint8_t> bytes;
    // The length of the stream is not stored ahead of it, so everything the file has left is
    // loaded and the decoder tells how much of it belonged to the image.
    ESResult result = GEReadRest(file, start, bytes);
    if (result != keseOK)
        return result;
    unsigned long components = 0;
    size_t consumed = 0;
    result = GEDecodeJPEG(bytes.data(), bytes.size(), rgb, width, height, components, consumed);
    if (result != keseOK)
        return result;
    // Moves back over what was read beyond the image: a stream that began at 100 and took 5000
    // bytes leaves the file at 5100, where data that follows the image can be read.
    return file.SetPosition(static_cast<long>(start + consumed), kfsoStart, false);
}

// The two offsets of a JPEG-with-alpha block at the file's position, checked against the file.
ESResult ReadBlockOffsets(FSFileSpec& file, unsigned long& start, unsigned long& alpha,
                          unsigned long& end)
{
    // The position has to be taken before the offsets are read, because the block begins at the
    // offsets themselves and the callers subtract start + 8 to get the stream sizes.
    ESResult result = file.GetPosition(start);
    unsigned long length = 0;
    if (result == keseOK)
        result = file.GetLength(length);
    uint8_t offsets[8];
    if (result == keseOK)
        result = GEReadExactly(file, offsets, sizeof offsets);
    if (result != keseOK)
        return result;
    alpha = GEReadU32(offsets);
    end = GEReadU32(offsets + 4);
    // Both offsets count from the beginning of the file, not of the block. The order start + 8 <=
    // alpha <= end <= length keeps the callers' subtractions from wrapping below zero and their
    // buffers within the size of the file. A block at 100 with 500 bytes of colour and 200 of
    // alpha holds 608 and 808.
    if (alpha < start + 8 || end < alpha || end > length)
        return keseBadData;
    return keseOK;
}

} // namespace

// The format byte alone picks the reader; the content is not probed. Bitmaps and unknown formats
// are refused before the file is opened or read.
ESResult GESurface::Load(FSFileSpec& file, const unsigned char format)
{
    switch (format) {
    case kgeImageTarga: return LoadTGA(file);
    case kgeImageJPEG: return LoadJPG(file);
    case kgeImageJPEGWithAlpha: return LoadJPG2(file);
    default: return keseBadData;
    }
}

// Unlike Load, this accepts bitmaps. A Targa image saved this way gets the two trailing zero
// bytes, since the trailer argument is left at its default; a caller that must do without them
// calls SaveAsTGA itself.
ESResult GESurface::Save(FSFileSpec& file, const unsigned char format)
{
    switch (format) {
    case kgeImageTarga: return SaveAsTGA(file);
    case kgeImageBitmap: return SaveAsBMP(file);
    case kgeImageJPEG: return SaveAsJPG(file);
    case kgeImageJPEGWithAlpha: return SaveAsJPG2(file);
    default: return keseBadData;
    }
}

ESResult GESurface::LoadBMP(FSFileSpec&)
{
    return keseBadData;
}

// The surface must be locked, and width and height must not exceed its own, since nothing is
// clipped here; the loaders check both before they call. The source rows are packed at the image's
// width, while the surface's rows are GetBytesPerRow apart, so the two are indexed separately.
void GESurface::StorePixels(const uint32_t* const pixels, const unsigned long width,
                            const unsigned long height, const bool keepColour)
{
    uint8_t* const memory = static_cast<uint8_t*>(GetMemoryAddress());
    if (memory == nullptr)
        return;
    const unsigned long format = GetPixelFormat();
    const unsigned long bytes = BytesPerPixel(*this);
    const unsigned long pitch = GetBytesPerRow();
    // Read once from the description. For such a surface the alpha byte is forced to 0xFF before
    // packing, so 0x40112233 is stored as 0xFF112233 would be.
    const bool opaque = GetSurfaceDescription().mOpaque != 0;
    for (unsigned long y = 0; y < height; ++y) {
        uint8_t* at = memory + static_cast<size_t>(y) * pitch;
        for (unsigned long x = 0; x < width; ++x, at += bytes) {
            uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
            if (opaque)
                pixel |= 0xFF000000u;
            unsigned long red = (pixel >> 16) & 0xFF;
            unsigned long green = (pixel >> 8) & 0xFF;
            unsigned long blue = pixel & 0xFF;
            if (keepColour) {
                const uint32_t old = GEReadSurfacePixel(at, bytes);
                red = GEUnpackRed(format, old);
                green = GEUnpackGreen(format, old);
                blue = GEUnpackBlue(format, old);
            }
            GEWriteSurfacePixel(at, bytes, GEPackColor(format, red, green, blue, pixel >> 24));
        }
    }
}

// The surface must be locked, and pixels must have room for GetWidth() * GetHeight() values, as
// the whole surface is read and the result is packed without gaps between rows.
void GESurface::FetchPixels(uint32_t* const pixels, const bool withAlpha)
{
    const uint8_t* const memory = static_cast<const uint8_t*>(GetMemoryAddress());
    const unsigned long width = GetWidth();
    const unsigned long height = GetHeight();
    // Without an address the caller still gets a defined image: every value is 0, black with an
    // alpha of 0, even when withAlpha is false.
    if (memory == nullptr) {
        std::memset(pixels, 0, sizeof(uint32_t) * width * height);
        return;
    }
    const unsigned long format = GetPixelFormat();
    const unsigned long bytes = BytesPerPixel(*this);
    const unsigned long pitch = GetBytesPerRow();
    for (unsigned long y = 0; y < height; ++y) {
        const uint8_t* at = memory + static_cast<size_t>(y) * pitch;
        for (unsigned long x = 0; x < width; ++x, at += bytes) {
            const uint32_t pixel = GEReadSurfacePixel(at, bytes);
            // Formats that save no alpha pass false and get 0xFF whatever the surface holds;
            // SaveAsJPG2 passes true, because it writes the alpha as a second image.
            const uint32_t alpha = withAlpha ? GEUnpackAlpha(format, pixel) : 0xFF;
            pixels[static_cast<size_t>(y) * width + x] =
                alpha << 24 | GEUnpackRed(format, pixel) << 16 | GEUnpackGreen(format, pixel) << 8 |
                GEUnpackBlue(format, pixel);
        }
    }
}

// The image is read and decoded in full before the surface is locked, so a failure up to then
// leaves the pixels untouched. Each step runs only while result is keseOK, which keeps the first
// failure and still reaches GEEndFileUse, as every path after a successful GEBeginFileUse must.
ESResult GESurface::LoadTGA(FSFileSpec& file)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaRead, opened);
    if (result != keseOK)
        return result;
    std::vector<uint8_t> bytes(kTargaHeaderSize);
    result = GEReadExactly(file, bytes.data(), kTargaHeaderSize);
    if (result == keseOK) {
        // An uncompressed image has a known size; a run-length one takes what the file has left.
        const unsigned long width = bytes[12] | static_cast<unsigned long>(bytes[13]) << 8;
        const unsigned long height = bytes[14] | static_cast<unsigned long>(bytes[15]) << 8;
        // Byte 0 is the length of the identification field between the header and the pixels. An
        // image of 64 by 32 at 24 bits with no such field has a body of 64 * 32 * 3 = 6144 bytes.
        const unsigned long body = bytes[0] + width * height * (bytes[16] / 8);
        // Nothing is read for an image the surface cannot hold, the decoder would refuse or the
        // file is too short for.
        unsigned long position = 0;
        unsigned long length = 0;
        // If either query fails, both values become 0, so no bytes count as left and an
        // uncompressed image with a body is refused below. The same reset keeps length - position
        // from wrapping when the position lies past the end.
        if (file.GetPosition(position) != keseOK || file.GetLength(length) != keseOK ||
            position > length)
            position = length = 0;
        if ((bytes[16] != 24 && bytes[16] != 32) || width > GetWidth() || height > GetHeight() ||
            (bytes[2] == kTargaTrueColour && body > length - position))
            result = keseBadData;
        else if (bytes[2] == kTargaTrueColour) {
            // Exactly the body is read, so an open file already stands just past the image and the
            // step back further down has nothing to do.
            bytes.resize(kTargaHeaderSize + body);
            result = GEReadExactly(file, bytes.data() + kTargaHeaderSize, body);
        } else {
            unsigned long start = 0;
            std::vector<uint8_t> rest;
            result = GEReadRest(file, start, rest);
            bytes.insert(bytes.end(), rest.begin(), rest.end());
        }
    }
    unsigned long width = 0;
    unsigned long height = 0;
    std::vector<uint32_t> pixels;
    size_t consumed = 0;
    if (result == keseOK)
        result = GEDecodeTarga(bytes.data(), bytes.size(), width, height, pixels, &consumed);
    // Only a run-length image can leave bytes over, since its reader took the whole rest of the
    // file. Stepping back by the surplus puts an open file just past the image, where the next
    // image of a texture file may begin.
    if (result == keseOK && consumed < bytes.size())
        result = GESkipBack(file, bytes.size() - consumed);
    if (result == keseOK && (width > GetWidth() || height > GetHeight()))
        result = keseBadData;
    if (result == keseOK)
        result = Lock();
    if (result == keseOK) {
        StorePixels(pixels.data(), width, height, false);
        result = Unlock();
    }
    return GEEndFileUse(file, opened, result);
}

// The header's descriptor byte 17 stays 0, which means bottom row first and left to right, the
// order BottomUpRows delivers. The image is always written uncompressed at 24 bits, so the
// surface's alpha is not kept.
ESResult GESurface::SaveAsTGA(FSFileSpec& file, const bool trailer)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaWrite, opened);
    if (result != keseOK)
        return result;
    const unsigned long width = GetWidth();
    const unsigned long height = GetHeight();
    uint8_t header[kTargaHeaderSize] = {};
    header[2] = kTargaTrueColour;
    // The sides are stored as 16-bit values, low byte first: a width of 640 is 0x0280 and gives
    // 0x80, then 0x02.
    header[12] = static_cast<uint8_t>(width);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height);
    header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = 24;
    result = GEWriteAll(file, header, sizeof header);
    // A surface that cannot be locked writes nothing more and answers the lock's error.
    if (result == keseOK)
        result = Lock();
    if (result == keseOK) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        FetchPixels(pixels.data(), false);
        // The pixels are copied out and the surface is unlocked before any of them are written, so
        // the lock is not held during file access. An unlock error is reported only when the write
        // itself succeeded.
        const ESResult unlocked = Unlock();
        const std::vector<uint8_t> rows = BottomUpRows(pixels, width, height, width * 3);
        result = GEWriteAll(file, rows.data(), rows.size());
        if (result == keseOK)
            result = unlocked;
    }
    if (result == keseOK && trailer) {
        const uint8_t zeros[2] = {0, 0};
        result = GEWriteAll(file, zeros, sizeof zeros);
    }
    return GEEndFileUse(file, opened, result);
}

ESResult GESurface::SaveAsBMP(FSFileSpec& file)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaWrite, opened);
    if (result != keseOK)
        return result;
    const unsigned long width = GetWidth();
    const unsigned long height = GetHeight();
    // Rows padded to the next multiple of four bytes.
    const unsigned long rowBytes = width * 3 + width % 4;
    uint8_t header[54] = {};
    header[0] = 'B';
    header[1] = 'M';
    // The total is the 54 header bytes, the padded rows and the 2 trailing bytes: 5 by 2 pixels
    // give 2 * 16 + 56 = 88. The trailer written at the end must stay in step with this sum.
    GEWriteU32(header + 2, static_cast<uint32_t>(height * rowBytes + 56));
    GEWriteU32(header + 10, 54);
    GEWriteU32(header + 14, 40);
    GEWriteU32(header + 18, static_cast<uint32_t>(width));
    // A positive height tells readers of the format that the bottom row comes first, which matches
    // BottomUpRows.
    GEWriteU32(header + 22, static_cast<uint32_t>(height));
    header[26] = 1;
    header[28] = 24;
    GEWriteU32(header + 38, 2834);
    GEWriteU32(header + 42, 2834);
    result = GEWriteAll(file, header, sizeof header);
    if (result == keseOK)
        result = Lock();
    if (result == keseOK) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        FetchPixels(pixels.data(), false);
        const ESResult unlocked = Unlock();
        // The padding works because 3 * width + width % 4 differs from 4 * width by a multiple of
        // four: a width of 5 gives 15 + 1 = 16, 6 gives 18 + 2 = 20, and 8 gives 24 with no
        // padding.
        const std::vector<uint8_t> rows = BottomUpRows(pixels, width, height, rowBytes);
        result = GEWriteAll(file, rows.data(), rows.size());
        if (result == keseOK)
            result = unlocked;
        if (result == keseOK) {
            const uint8_t trailer[2] = {0, 0};
            result = GEWriteAll(file, trailer, sizeof trailer);
        }
    }
    return GEEndFileUse(file, opened, result);
}

ESResult GESurface::LoadJPG(FSFileSpec& file)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaRead, opened);
    if (result != keseOK)
        return result;
    std::vector<uint8_t> rgb;
    unsigned long width = 0;
    unsigned long height = 0;
    result = ReadJPEG(file, rgb, width, height);
    // The size is known only after decoding, and it must be checked before the lock because
    // StorePixels does not clip. By now the file already stands past the image, so a too large
    // image is still skipped in an open file.
    if (result == keseOK && (width > GetWidth() || height > GetHeight()))
        result = keseBadData;
    if (result == keseOK)
        result = Lock();
    if (result == keseOK) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        // The decoder delivers three bytes per pixel without alpha, so every pixel is made fully
        // opaque.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | static_cast<uint32_t>(rgb[3 * i]) << 16 |
                        static_cast<uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        StorePixels(pixels.data(), width, height, false);
        result = Unlock();
    }
    return GEEndFileUse(file, opened, result);
}

ESResult GESurface::LoadJPG2(FSFileSpec& file)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaRead, opened);
    if (result != keseOK)
        return result;
    unsigned long start = 0;
    unsigned long alphaOffset = 0;
    unsigned long end = 0;
    result = ReadBlockOffsets(file, start, alphaOffset, end);
    std::vector<uint8_t> block;
    if (result == keseOK) {
        // The 8 offset bytes are already read, so this is the size of both streams together: 808 -
        // 100 - 8 = 700 in a block from 100 to 808. Reading all of it leaves an open file at the
        // block's end, however many bytes the decoders use.
        block.resize(end - start - 8);
        result = GEReadExactly(file, block.data(), block.size());
    }
    std::vector<uint8_t> rgb;
    std::vector<uint8_t> alpha;
    unsigned long width = 0;
    unsigned long height = 0;
    unsigned long alphaWidth = 0;
    unsigned long alphaHeight = 0;
    unsigned long components = 0;
    size_t consumed = 0;
    // Where the alpha stream begins within block. The value means something only when the offsets
    // were read and checked, and it is used only then.
    const size_t colourSize = alphaOffset - start - 8;
    if (result == keseOK)
        result = GEDecodeJPEG(block.data(), colourSize, rgb, width, height, components, consumed);
    if (result == keseOK)
        result = GEDecodeJPEG(block.data() + colourSize, block.size() - colourSize, alpha,
                              alphaWidth, alphaHeight, components, consumed);
    // The two images are separate JPEG streams that could differ in size; the loop below uses one
    // index for both, so they must match before any pixel is combined.
    if (result == keseOK && (alphaWidth != width || alphaHeight != height || width > GetWidth() ||
                             height > GetHeight()))
        result = keseBadData;
    if (result == keseOK)
        result = Lock();
    if (result == keseOK) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>(alpha[3 * i]) << 24 |
                        static_cast<uint32_t>(rgb[3 * i]) << 16 |
                        static_cast<uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        StorePixels(pixels.data(), width, height, false);
        result = Unlock();
    }
    return GEEndFileUse(file, opened, result);
}

ESResult GESurface::SaveAsJPG(FSFileSpec& file)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaWrite, opened);
    if (result != keseOK)
        return result;
    const unsigned long width = GetWidth();
    const unsigned long height = GetHeight();
    // A surface that cannot be locked is written as a black image of its size.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    ESResult unlocked = keseOK;
    if (Lock() == keseOK) {
        FetchPixels(pixels.data(), false);
        unlocked = Unlock();
    }
    std::vector<uint8_t> stream;
    // The whole stream is built in memory first, so a failed encoding writes nothing to the file.
    result = GEEncodeJPEG(Triples(pixels, false).data(), width, height, kJPEGQuality, stream);
    if (result == keseOK)
        result = GEWriteAll(file, stream.data(), stream.size());
    if (result == keseOK)
        result = unlocked;
    return GEEndFileUse(file, opened, result);
}

ESResult GESurface::SaveAsJPG2(FSFileSpec& file)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaWrite, opened);
    if (result != keseOK)
        return result;
    const unsigned long width = GetWidth();
    const unsigned long height = GetHeight();
    // The zeros stand when the surface cannot be locked: the block is then written with black
    // colour and an alpha of 0 throughout, and the failed lock is not reported.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    ESResult unlocked = keseOK;
    if (Lock() == keseOK) {
        FetchPixels(pixels.data(), true);
        unlocked = Unlock();
    }
    unsigned long start = 0;
    // The stored offsets count from the beginning of the file, so the block is tied to the place
    // where it is written; copied to another position, it would no longer pass ReadBlockOffsets or
    // would point at other bytes.
    result = file.GetPosition(start);
    std::vector<uint8_t> colour;
    std::vector<uint8_t> alpha;
    if (result == keseOK)
        result = GEEncodeJPEG(Triples(pixels, false).data(), width, height, kJPEGQuality, colour);
    if (result == keseOK)
        result = GEEncodeJPEG(Triples(pixels, true).data(), width, height, kJPEGQuality, alpha);
    if (result == keseOK) {
        uint8_t offsets[8];
        // Both streams are encoded before anything is written because the offsets, which come
        // first, need their sizes. With start 100, 500 colour bytes and 200 alpha bytes, the
        // offsets are 608 and 808.
        const unsigned long alphaOffset = start + 8 + static_cast<unsigned long>(colour.size());
        GEWriteU32(offsets, static_cast<uint32_t>(alphaOffset));
        GEWriteU32(offsets + 4, static_cast<uint32_t>(alphaOffset + alpha.size()));
        result = GEWriteAll(file, offsets, sizeof offsets);
    }
    if (result == keseOK)
        result = GEWriteAll(file, colour.data(), colour.size());
    if (result == keseOK)
        result = GEWriteAll(file, alpha.data(), alpha.size());
    if (result == keseOK)
        result = unlocked;
    return GEEndFileUse(file, opened, result);
}

// Needs no surface, so a caller can learn the size before creating one. Bitmaps and unknown
// formats give keseBadData and leave the three outputs as they were.
ESResult GESurface::GetImageFileAttributes(FSFileSpec& file, const unsigned char format,
                                           unsigned long& width, unsigned long& height,
                                           unsigned long& depth)
{
    switch (format) {
    case kgeImageTarga: return GetTGAFileAttributes(file, width, height, depth);
    case kgeImageJPEG: return GetJPGFileAttributes(file, width, height, depth);
    case kgeImageJPEGWithAlpha: return GetJPG2FileAttributes(file, width, height, depth);
    default: return keseBadData;
    }
}

ESResult GESurface::GetTGAFileAttributes(FSFileSpec& file, unsigned long& width,
                                         unsigned long& height, unsigned long& depth)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaRead, opened);
    if (result != keseOK)
        return result;
    // Only the header is read, so an open file is left just after these 18 bytes and not after the
    // image. The fields are reported as recorded; whether the type and depth can be loaded is
    // decided by LoadTGA. On a failed read the outputs keep their values.
    uint8_t header[kTargaHeaderSize];
    result = GEReadExactly(file, header, sizeof header);
    if (result == keseOK) {
        width = header[12] | static_cast<unsigned long>(header[13]) << 8;
        height = header[14] | static_cast<unsigned long>(header[15]) << 8;
        depth = header[16];
    }
    return GEEndFileUse(file, opened, result);
}

ESResult GESurface::GetBMPFileAttributes(FSFileSpec&, unsigned long&, unsigned long&,
                                         unsigned long&)
{
    return keseBadData;
}

ESResult GESurface::GetJPGFileAttributes(FSFileSpec& file, unsigned long& width,
                                         unsigned long& height, unsigned long& depth)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaRead, opened);
    if (result != keseOK)
        return result;
    unsigned long start = 0;
    std::vector<uint8_t> bytes;
    result = GEReadRest(file, start, bytes);
    unsigned long components = 0;
    if (result == keseOK)
        result = GEReadJPEGHeader(bytes.data(), bytes.size(), width, height, components);
    // Eight bits for each component: three components give 24 and a single one gives 8.
    if (result == keseOK)
        depth = 8 * components;
    return GEEndFileUse(file, opened, result);
}

ESResult GESurface::GetJPG2FileAttributes(FSFileSpec& file, unsigned long& width,
                                          unsigned long& height, unsigned long& depth)
{
    bool opened = false;
    ESResult result = GEBeginFileUse(file, kfsaRead, opened);
    if (result != keseOK)
        return result;
    unsigned long start = 0;
    unsigned long alphaOffset = 0;
    unsigned long end = 0;
    result = ReadBlockOffsets(file, start, alphaOffset, end);
    // The size is computed only from checked offsets, as the subtraction would otherwise wrap to a
    // huge allocation. Only the colour stream is read, since its header gives the size of the
    // image; an open file is left where the alpha stream begins.
    std::vector<uint8_t> bytes(result == keseOK ? alphaOffset - start - 8 : 0);
    if (result == keseOK)
        result = GEReadExactly(file, bytes.data(), bytes.size());
    unsigned long components = 0;
    if (result == keseOK)
        result = GEReadJPEGHeader(bytes.data(), bytes.size(), width, height, components);
    // Three colour components and the separate alpha, eight bits each, whatever count the colour
    // stream's header names.
    if (result == keseOK)
        depth = 32;
    return GEEndFileUse(file, opened, result);
}
