/*
 * Reads BMP pictures in two ways. DoDecode goes through DecodeFull, which loads the whole file
 * body into memory, handles palette, 24-bit and masked pixels and yields a native image.
 * DoDecodeRaw reads the file in sequence, row by row, and keeps 4- and 8-bit pictures as palette
 * indexes. Both check the declared sizes before allocating the picture, put the rows in top-down
 * order, and turn a FileReaderException into a null result. DoGetAttrib reads just far enough to
 * report the dimensions.
 */
#include "BMPDecoder.h"

#include "FileReader.h"
#include "PlatNativeImage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace QORAPI {
namespace {

// The letters B and M, bytes 0x42 and 0x4D, taken as a little-endian number.
constexpr uint16_t kBMPMagic = 0x4D42;
constexpr int64_t kFileHeaderSize = 14;
constexpr int64_t kInfoHeaderSize = 40;

// Little-endian, from four readable bytes. Each byte is widened before the shift, since a top byte
// of 0x80 or more would not fit a signed int.
uint32_t Get32(const uint8_t* const p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Get16(const uint8_t* const p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// One channel of a 16- or 32-bit pixel, scaled from its mask's width to 0 to 255 and rounded.
struct Channel
{
    explicit Channel(const uint32_t mask) : mMask(mask)
    {
        // An empty mask has no lowest bit for the loop below to find; such a channel reads as 0.
        if (mask == 0)
            return;
        while (((mask >> mShift) & 1u) == 0)
            ++mShift;
        // For the mask 0x03E0 the shift is 5 and the range 31, the channel's largest value.
        mRange = mask >> mShift;
    }
    uint32_t Of(const uint32_t v) const
    {
        if (mMask == 0)
            return 0;
        // Adding half the range rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132, and 31
        // of 31 gives 255. With an 8-bit mask the value comes out unchanged.
        return (((v & mMask) >> mShift) * 255u + mRange / 2) / mRange;
    }
    uint32_t mMask;
    uint32_t mShift = 0;
    uint32_t mRange = 1;
};

// Bytes of one stored row, padded to a multiple of 4.
int64_t RowStride(const int64_t width, const int64_t bits)
{
    // Five pixels of 24 bits are 120 bits: (120 + 31) / 32 = 4 words, so 16 bytes for 15 of data.
    return (width * bits + 31) / 32 * 4;
}

} // namespace

// Returns null for a picture it refuses, while a failing read throws and is left to DoDecode to
// catch.
SmartPtr<RawImage32> BMPDecoder::DecodeFull()
{
    FileReader& in = *mReader;
    uint8_t header[kFileHeaderSize];
    in.ReadBytes(header, sizeof header);
    // Taken as signed, so a size of 2 GB or more turns negative and fails the length test below.
    const int64_t fileSize = static_cast<int32_t>(Get32(header + 2));
    const int64_t len = fileSize - kFileHeaderSize;
    if (Get16(header) != kBMPMagic || len <= kInfoHeaderSize)
        return SmartPtr<RawImage32>();
    // The declared size is held against what the reader has before anything is allocated, so a
    // header that claims gigabytes costs nothing.
    const uint64_t position = in.pos();
    const uint64_t total = in.length();
    // The position is compared first because the subtraction is unsigned and would wrap if the
    // position lay past the end.
    if (position > total || static_cast<uint64_t>(len) > total - position)
        return SmartPtr<RawImage32>();
    std::vector<uint8_t> buffer(static_cast<size_t>(len));
    in.ReadBytes(buffer.data(), buffer.size());
    const uint8_t* const b = buffer.data();

    // The buffer begins after the file header, so these offsets count from the info header. The
    // length test above guarantees more than 40 bytes, enough for the fixed fields.
    const int64_t infoSize = Get32(b);
    const int64_t width = static_cast<int32_t>(Get32(b + 4));
    const int64_t height = static_cast<int32_t>(Get32(b + 8));
    const int bits = Get16(b + 14);
    const uint32_t compression = Get32(b + 16);
    const int64_t colorsUsed = Get32(b + 32);
    // A negative height means rows stored from the top down. The 64-bit value lets even the
    // smallest 32-bit height be negated without overflow.
    const int64_t rows = std::llabs(height);
    if (infoSize < kInfoHeaderSize || infoSize > len || width < 1 || width > kBMPMaxSize ||
        height == 0 || rows > kBMPMaxSize)
        return SmartPtr<RawImage32>();
    // Compression 0 is uncompressed and 3 supplies its own channel masks; run-length coded
    // pictures are refused.
    const bool plain = compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 ||
                                            bits == 24 || bits == 32);
    const bool fields = compression == 3 && (bits == 16 || bits == 32);
    if (!plain && !fields)
        return SmartPtr<RawImage32>();
    if (!DecodedSizeAllowed(width, rows))
        return SmartPtr<RawImage32>();

    // A colour count of 0 stands for the full table: 256 entries at 8 bits, 16 at 4 bits, none
    // above 8 bits.
    const int64_t tableCount = colorsUsed != 0 ? colorsUsed : (bits <= 8 ? int64_t{1} << bits : 0);
    // Without masks in the file, 16-bit pixels hold five bits for each channel and 32-bit pixels
    // eight.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    if (fields) {
        // The three masks take 12 bytes after the first 40 of the header, hence 52.
        if (len < 52)
            return SmartPtr<RawImage32>();
        for (int i = 0; i < 3; ++i)
            masks[i] = Get32(b + 40 + 4 * i);
    }
    // The pixel position is worked out from the header and table sizes. Masks add 12 bytes only
    // behind a 40-byte header, since a longer one already contains them. An 8-bit picture with 256
    // colours starts at 40 + 1024 = 1064.
    const int64_t offset =
        bits <= 8 ? infoSize + 4 * tableCount
                  : infoSize + (fields && infoSize == kInfoHeaderSize ? 12 : 0) + 4 * colorsUsed;
    const int64_t stride = RowStride(width, bits);
    // Every row has to end inside the buffer, because the loops below read rows without further
    // checks.
    if (offset + stride * rows > len || (bits <= 8 && infoSize + 4 * tableCount > len))
        return SmartPtr<RawImage32>();

    SmartPtr<RawImage32> image = CreateRawImage32(static_cast<int>(width), static_cast<int>(rows));
    const uint8_t* const table = b + infoSize;
    const Channel red(masks[0]);
    const Channel green(masks[1]);
    const Channel blue(masks[2]);
    // An index past the table gives black, so a 4-bit picture with 10 colours may contain index
    // 12. Entries are stored blue, green, red and an unused byte, and come out with red in bits 16
    // to 23.
    const auto indexed = [&](const uint32_t index) -> uint32_t {
        if (index >= tableCount)
            return 0;
        const uint8_t* const e = table + 4 * index;
        return e[0] | static_cast<uint32_t>(e[1]) << 8 | static_cast<uint32_t>(e[2]) << 16;
    };
    for (int64_t i = 0; i < rows; ++i) {
        // Positive heights store the bottom row first: of three rows, output row 0 comes from
        // stored row 2.
        const int64_t stored = height < 0 ? i : rows - 1 - i;
        const uint8_t* const row = b + offset + stored * stride;
        uint32_t* const out = image->Words() + i * width;
        switch (bits) {
        case 1:
            // The leftmost pixel is the top bit: pixel 10 is in byte 1, shifted down by 5.
            for (int64_t x = 0; x < width; ++x)
                out[x] = indexed((row[x / 8] >> (7 - x % 8)) & 1u);
            break;
        case 4:
            for (int64_t x = 0; x < width; ++x)
                out[x] = indexed(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0Fu);
            break;
        case 8:
            for (int64_t x = 0; x < width; ++x)
                out[x] = indexed(row[x]);
            break;
        case 24:
            for (int64_t x = 0; x < width; ++x) {
                const uint8_t* const p = row + 3 * x;
                out[x] =
                    p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
            }
            break;
        // Only 16 and 32 bits get here; both go through the masks, whether default or from the
        // file.
        default:
            for (int64_t x = 0; x < width; ++x) {
                const uint32_t v = bits == 16 ? Get16(row + 2 * x) : Get32(row + 4 * x);
                out[x] = blue.Of(v) | green.Of(v) << 8 | red.Of(v) << 16;
            }
            break;
        }
    }
    return image;
}

SmartPtr<NativeImage> BMPDecoder::DoDecode(DisplayContext* const context)
{
    try {
        const SmartPtr<RawImage32> raw = DecodeFull();
        if (!raw)
            return SmartPtr<NativeImage>();
        return raw->CreateNativeImage(context);
    } catch (const FileReaderException&) {
        return SmartPtr<NativeImage>();
    }
}

SmartPtr<RawImage> BMPDecoder::DoDecodeRaw()
{
    try {
        FileReader& in = *mReader;
        if (in.ReadShort() != kBMPMagic)
            return SmartPtr<RawImage>();
        in.ReadLong(); // file size
        in.ReadLong(); // reserved
        in.ReadLong(); // pixel data offset
        // Marks the start of the info header, from which the seek below skips the rest of a header
        // longer than 40 bytes.
        const uint64_t start = in.pos();
        const int64_t infoSize = in.ReadLong();
        const int64_t width = static_cast<int32_t>(in.ReadLong());
        const int64_t height = static_cast<int32_t>(in.ReadLong());
        in.ReadShort(); // planes
        const int bits = in.ReadShort();
        in.ReadLong(); // compression: this reader does not look at it
        in.ReadLong(); // image size
        in.ReadLong(); // horizontal resolution
        in.ReadLong(); // vertical resolution
        const int64_t colorsUsed = in.ReadLong();
        in.ReadLong(); // important colours
        const int64_t rows = std::llabs(height);
        // The short OS/2 header is refused: its fields end before the ones read above.
        if (infoSize < kInfoHeaderSize || width < 1 || width > kBMPMaxSize || rows > kBMPMaxSize)
            return SmartPtr<RawImage>();
        if (bits != 4 && bits != 8 && bits != 24)
            return SmartPtr<RawImage>();
        if (!DecodedSizeAllowed(width, rows))
            return SmartPtr<RawImage>();
        in.SetPos(start + static_cast<uint64_t>(infoSize));

        // The seek may land past the end, where a plain unsigned subtraction would wrap to a huge
        // count; that case gives 0.
        const auto left = [&in]() -> int64_t {
            const uint64_t p = in.pos();
            const uint64_t n = in.length();
            return p < n ? static_cast<int64_t>(n - p) : 0;
        };
        SmartPtr<Palette> palette;
        if (bits <= 8) {
            const int64_t count = colorsUsed != 0 ? colorsUsed : int64_t{1} << bits;
            // Four bytes for each entry must be there before the table is allocated.
            if (count * 4 > left())
                return SmartPtr<RawImage>();
            palette = new Palette(static_cast<int>(count));
            std::vector<uint8_t> entries(static_cast<size_t>(count) * 4);
            in.ReadBytes(entries.data(), entries.size());
            for (int64_t i = 0; i < count; ++i) {
                const uint8_t* const e = entries.data() + 4 * i;
                palette->GetColors()[i] =
                    e[0] | static_cast<uint32_t>(e[1]) << 8 | static_cast<uint32_t>(e[2]) << 16;
            }
        }
        // At 4 bits an odd width rounds up: five pixels take 3 bytes, padded to a stride of 4.
        const int64_t dataBytes = bits == 24 ? 3 * width : bits == 8 ? width : (width + 1) / 2;
        const int64_t stride = (dataBytes + 3) / 4 * 4;
        // Every row must be in the file before the picture is allocated.
        if (stride * rows > left())
            return SmartPtr<RawImage>();
        std::vector<uint8_t> row(static_cast<size_t>(stride));
        if (bits == 24) {
            SmartPtr<RawImage32> image =
                CreateRawImage32(static_cast<int>(width), static_cast<int>(rows));
            for (int64_t i = 0; i < rows; ++i) {
                in.ReadBytes(row.data(), row.size());
                // Rows are read in file order, so it is the target row that is flipped, where
                // DecodeFull picks the source row instead.
                uint32_t* const out = image->Words() + (height < 0 ? i : rows - 1 - i) * width;
                for (int64_t x = 0; x < width; ++x) {
                    const uint8_t* const p = row.data() + 3 * x;
                    out[x] =
                        p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
                }
            }
            return image;
        }
        SmartPtr<RawImage8> image =
            CreateRawImage8(static_cast<int>(width), static_cast<int>(rows), palette.get());
        for (int64_t i = 0; i < rows; ++i) {
            in.ReadBytes(row.data(), row.size());
            const int y = static_cast<int>(height < 0 ? i : rows - 1 - i);
            for (int64_t x = 0; x < width; ++x) {
                // At 4 bits the high half of a byte is the left pixel; each index is widened to a
                // byte of its own.
                const uint8_t v = bits == 8    ? row[x]
                                  : x % 2 == 0 ? static_cast<uint8_t>(row[x / 2] >> 4)
                                               : static_cast<uint8_t>(row[x / 2] & 0x0F);
                image->SetPixel(static_cast<int>(x), y, v);
            }
        }
        return image;
    } catch (const FileReaderException&) {
        return SmartPtr<RawImage>();
    }
}

bool BMPDecoder::DoGetAttrib(ImageAttributes& attributes)
{
    FileReader& in = *mReader;
    uint8_t header[kFileHeaderSize];
    in.ReadBytes(header, sizeof header);
    if (Get16(header) != kBMPMagic)
        return false;
    in.ReadLong(); // info header size
    attributes.mWidth = static_cast<int32_t>(in.ReadLong());
    const int64_t height = static_cast<int32_t>(in.ReadLong());
    // The smallest 32-bit height, -2147483648, has no positive counterpart in 32 bits and is
    // reported as 2147483647.
    attributes.mHeight = static_cast<int32_t>(std::min<int64_t>(std::llabs(height), INT32_MAX));
    return true;
}

} // namespace QORAPI
