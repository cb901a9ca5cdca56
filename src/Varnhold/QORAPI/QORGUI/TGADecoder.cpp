/*
 * Decodes Truevision TGA data into a 32-bit image. TGA_ReadHeader parses and filters the header,
 * and DoDecodeRaw then loads the colour map, checks that the remaining data could fill the picture
 * and only then allocates it. Pixel bytes come through BlockInput, which reads ahead of the shared
 * reader and hands the surplus back when it is destroyed. Pixels are stored in file order first,
 * and bottom-up pictures are turned over at the end.
 */
#include "TGADecoder.h"

#include "FileReader.h"

#include <algorithm>
#include <vector>

namespace QORAPI {
namespace {

constexpr uint8_t kDescriptorTopFirst = 0x20;

// The reader's bytes in blocks, so that run-length data does not cost a call per byte. At the
// end the reader is left just after the last byte used.
class BlockInput
{
public:
    explicit BlockInput(FileReader& in) : mIn(in) {}
    ~BlockInput() { Rewind(); }
    BlockInput(const BlockInput&) = delete;
    BlockInput& operator=(const BlockInput&) = delete;

    // Returns a pointer to the next n bytes and steps past them. The pointer leads into mBuffer,
    // which the next refill replaces, so use the bytes before calling Take again.
    const uint8_t* Take(const size_t n)
    {
        if (mEnd - mNext < static_cast<ptrdiff_t>(n))
            Fill(n);
        const uint8_t* const p = mNext;
        mNext += n;
        return p;
    }

private:
    void Fill(const size_t n)
    {
        // Unused bytes move to the front of the new block, so a value that straddles two blocks is
        // still contiguous. A request larger than a block gets a buffer of its own size.
        const size_t kept = static_cast<size_t>(mEnd - mNext);
        // Blocks of up to 64 KB, never more than the reader still holds.
        const uint64_t position = mIn.pos();
        const uint64_t total = mIn.length();
        const uint64_t left = position < total ? total - position : 0;
        std::vector<uint8_t> next(std::max<size_t>(n, kept + std::min<uint64_t>(left, 1 << 16)));
        std::copy(mNext, mEnd, next.begin());
        const uint64_t got = mIn.ReadMaxBytes(next.data() + kept, next.size() - kept);
        mBuffer.swap(next);
        mNext = mBuffer.data();
        mEnd = mNext + kept + got;
        // On short data the reader goes back to the first byte not yet taken before the throw.
        // Rewind also empties the buffer, so the destructor does not move the reader a second
        // time.
        if (static_cast<size_t>(mEnd - mNext) < n) {
            Rewind();
            throw FileReaderException("Attempt to read past end of file.");
        }
    }
    // Gives back what was read ahead.
    void Rewind()
    {
        if (mEnd != mNext) {
            mIn.SetPos(mIn.pos() - static_cast<uint64_t>(mEnd - mNext));
            mEnd = mNext;
        }
    }

    FileReader& mIn;
    std::vector<uint8_t> mBuffer;
    const uint8_t* mNext = nullptr;
    const uint8_t* mEnd = nullptr;
};

// Widens a 1-5-5-5 word to 32 bits. Each five-bit channel lands in the top bits of its byte and
// the low three stay zero, so 0xFFFF gives 0xFFF8F8F8 and 0x7FFF gives 0x00F8F8F8.
uint32_t From16(const uint32_t v)
{
    const uint32_t r = (v >> 10) & 0x1F;
    const uint32_t g = (v >> 5) & 0x1F;
    const uint32_t b = v & 0x1F;
    return ((v & 0x8000) != 0 ? 0xFF000000u : 0) | r << 19 | g << 11 | b << 3;
}

[[noreturn]] void Refuse()
{
    throw FileReaderException("");
}

} // namespace

void TGA_ReadHeader(FileReader& in, TGAHeader& h)
{
    uint8_t b[18];
    in.ReadBytes(b, sizeof b);
    h.mIdLength = b[0];
    h.mColorMapType = b[1];
    h.mImageType = b[2];
    // Two-byte fields are little-endian and kept signed: bytes 0x40 0x01 give 320, while values
    // from 0x8000 up turn negative and have to be caught by the caller.
    h.mColorMapFirst = static_cast<int16_t>(b[3] | b[4] << 8);
    h.mColorMapLength = static_cast<int16_t>(b[5] | b[6] << 8);
    h.mColorMapEntryBits = b[7];
    h.mWidth = static_cast<int16_t>(b[12] | b[13] << 8);
    h.mHeight = static_cast<int16_t>(b[14] | b[15] << 8);
    h.mPixelBits = b[16];
    h.mDescriptor = b[17];
    const uint8_t type = h.mImageType;
    if (type != 1 && type != 2 && type != 9 && type != 10)
        Refuse();
    if (h.mColorMapType > 1)
        Refuse();
    // Together with the depth test below, this leaves two cases: a colour map with 8-bit pixels,
    // or no map with 16, 24 or 32 bits. The pixel conversion relies on it, since one-byte pixels
    // are looked up in the table.
    if (h.mColorMapType == 1) {
        const uint8_t e = h.mColorMapEntryBits;
        if (h.mColorMapLength > 256 || (e != 16 && e != 24 && e != 32) || h.mPixelBits > 8)
            Refuse();
    } else if (h.mPixelBits < 16) {
        Refuse();
    }
    const uint8_t d = h.mPixelBits;
    if (d != 8 && d != 16 && d != 24 && d != 32)
        Refuse();
    in.SkipBytes(h.mIdLength);
}

SmartPtr<RawImage> TGADecoder::DoDecodeRaw()
{
    FileReader& in = *mReader;
    TGAHeader h;
    TGA_ReadHeader(in, h);
    // Sizes that are negative as signed 16-bit values are outside what this decoder takes.
    if (h.mWidth < 0 || h.mHeight < 0 || !DecodedSizeAllowed(h.mWidth, h.mHeight))
        Refuse();

    // The table has all 256 entries and starts zeroed, so a pixel index beyond the stored map
    // reads 0 instead of running out of bounds.
    uint32_t table[256] = {};
    if (h.mColorMapType == 1) {
        if (h.mColorMapLength < 1)
            return SmartPtr<RawImage>();
        for (int i = 0; i < h.mColorMapLength; ++i) {
            if (h.mColorMapEntryBits == 32) {
                table[i] = in.ReadLong();
            } else if (h.mColorMapEntryBits == 24) {
                uint8_t e[3];
                in.ReadBytes(e, 3);
                table[i] = 0xFF000000u | e[2] << 16 | e[1] << 8 | e[0];
            } else {
                table[i] = From16(in.ReadShort());
            }
        }
    }

    const int64_t width = h.mWidth;
    const int64_t height = h.mHeight;
    const int64_t count = width * height;
    const size_t bytes = h.mPixelBits / 8u;
    const bool runs = h.mImageType == 9 || h.mImageType == 10;
    // No picture larger than the data could fill is allocated: a packet of a header byte and one
    // pixel value gives at most 128 pixels.
    const uint64_t position = in.pos();
    const uint64_t total = in.length();
    const uint64_t left = position < total ? total - position : 0;
    // An upper bound, with the +1 covering a partial last packet. With 10 bytes left and 24-bit
    // pixels, 10 / 4 + 1 = 3 packets allow 384 pixels. Data that passes here can still run short,
    // and Take then throws.
    const uint64_t fillable = runs ? (left / (1 + bytes) + 1) * 128 : left / bytes;
    if (static_cast<uint64_t>(count) > fillable)
        throw FileReaderException("Attempt to read past end of file.");

    SmartPtr<RawImage32> image =
        CreateRawImage32(static_cast<int>(width), static_cast<int>(height));
    uint32_t* const out = image->Words();
    const auto value = [&](const uint8_t* p) -> uint32_t {
        switch (bytes) {
        case 1: return table[p[0]];
        case 2: return From16(p[0] | p[1] << 8);
        case 3: return 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
        default: return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
        }
    };
    {
        // The inner scope ends the read-ahead, so the reader stands just after the pixel data once
        // the block is left.
        BlockInput input(in);
        int64_t done = 0;
        if (!runs) {
            const uint8_t* const p = input.Take(static_cast<size_t>(count) * bytes);
            for (int64_t i = 0; i < count; ++i)
                out[i] = value(p + i * bytes);
        } else {
            while (done < count) {
                const uint8_t packet = *input.Take(1);
                // The low seven bits hold the length less one: 0x83 repeats one value four times,
                // 0x03 is followed by four separate values. Packets may run across row ends, and
                // one that would pass the end of the picture is cut to the pixels still missing,
                // which keeps the writes inside the image.
                const int64_t n = std::min<int64_t>((packet & 0x7F) + 1, count - done);
                if ((packet & 0x80) != 0) {
                    const uint32_t v = value(input.Take(bytes));
                    std::fill(out + done, out + done + n, v);
                } else {
                    const uint8_t* const p = input.Take(static_cast<size_t>(n) * bytes);
                    for (int64_t i = 0; i < n; ++i)
                        out[done + i] = value(p + i * bytes);
                }
                done += n;
            }
        }
    }
    bool transparent = false;
    for (int64_t i = 0; i < count && !transparent; ++i)
        transparent = (out[i] & 0x80000000u) != 0;
    image->SetTransparency(transparent);
    // With the bit clear the first stored row is the bottom one. Rows are swapped in pairs from
    // the outside in: for a height of 5, rows 0 and 4, then 1 and 3, while row 2 stays.
    if ((h.mDescriptor & kDescriptorTopFirst) == 0) {
        for (int64_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(out + top * width, out + (top + 1) * width, out + bottom * width);
    }
    return image;
}

// Reads only the header, so no pixel data is needed. A refused header leaves by exception, not by
// a false result.
bool TGADecoder::DoGetAttrib(ImageAttributes& attributes)
{
    TGAHeader h;
    TGA_ReadHeader(*mReader, h);
    attributes.mWidth = h.mWidth;
    attributes.mHeight = h.mHeight;
    return true;
}

} // namespace QORAPI
