// The GIF fixtures: a small GIF writer with an LZW encoder of variable code size that keeps
// coding at 12 bits once its table is full (no clear code), and raw code packing for damaged
// image data.
#include "VHGUIFixtures.h"

#include "VHFixtureBytes.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <utility>

namespace VHGUIFixtures {
namespace {

using Bytes = std::vector<uint8_t>;

// Codes packed least significant bit first.
class CodeWriter
{
public:
    void Put(const int code, const int size)
    {
        mBuffer |= static_cast<uint32_t>(code) << mBits;
        mBits += size;
        while (mBits >= 8) {
            mBytes.push_back(static_cast<uint8_t>(mBuffer));
            mBuffer >>= 8;
            mBits -= 8;
        }
    }
    Bytes Finish()
    {
        if (mBits > 0)
            mBytes.push_back(static_cast<uint8_t>(mBuffer));
        mBits = 0;
        mBuffer = 0;
        return mBytes;
    }

private:
    Bytes mBytes;
    uint32_t mBuffer = 0;
    int mBits = 0;
};

// With clearWhenFull a clear code starts a new table where it would reach code 4095, as common
// encoders do; without, coding goes on at 12 bits with the full table.
Bytes Lzw(const Bytes& indexes, const int minimumCodeSize, const bool clearWhenFull = false)
{
    const int clear = 1 << minimumCodeSize;
    int next = clear + 2;
    int size = minimumCodeSize + 1;
    std::map<std::pair<int, uint8_t>, int> table;
    CodeWriter out;
    out.Put(clear, size);
    int prefix = -1;
    const auto emit = [&](const int code) { out.Put(code, size); };
    for (const uint8_t c : indexes) {
        if (prefix < 0) {
            prefix = c;
            continue;
        }
        const auto found = table.find({prefix, c});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (clearWhenFull && next >= 4095) {
            out.Put(clear, size);
            table.clear();
            next = clear + 2;
            size = minimumCodeSize + 1;
        } else if (next < 4096) {
            table[{prefix, c}] = next++;
            if (next > (1 << size) && size < 12)
                ++size;
        }
        prefix = c;
    }
    if (prefix >= 0)
        emit(prefix);
    out.Put(clear + 1, size);
    return out.Finish();
}

// The image data: the minimum code size, the data in sub-blocks of 255 bytes, the terminator.
Bytes DataBlocks(const int minimumCodeSize, const Bytes& data)
{
    Bytes b{static_cast<uint8_t>(minimumCodeSize)};
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        b.push_back(static_cast<uint8_t>(n));
        b.insert(b.end(), data.begin() + static_cast<ptrdiff_t>(at),
                 data.begin() + static_cast<ptrdiff_t>(at + n));
    }
    b.push_back(0);
    return b;
}

void PutColors(Bytes& b, const std::vector<uint32_t>& colors)
{
    for (const uint32_t c : colors) {
        b.push_back(static_cast<uint8_t>(c >> 16));
        b.push_back(static_cast<uint8_t>(c >> 8));
        b.push_back(static_cast<uint8_t>(c));
    }
}

// The exponent e of a table of colors.size() == 1 << (e + 1) entries.
uint8_t TableBits(const std::vector<uint32_t>& colors)
{
    uint8_t e = 0;
    while ((2u << e) < colors.size())
        ++e;
    return e;
}

Bytes Header(const char* signature, const uint16_t width, const uint16_t height,
             const std::vector<uint32_t>& global)
{
    Bytes b(signature, signature + 6);
    Put16(b, width);
    Put16(b, height);
    b.push_back(global.empty() ? 0 : static_cast<uint8_t>(0x80 | TableBits(global)));
    b.push_back(0);
    b.push_back(0);
    PutColors(b, global);
    return b;
}

void Netscape(Bytes& b, const uint16_t loops)
{
    const char* const id = "NETSCAPE2.0";
    b.insert(b.end(), {0x21, 0xFF, 11});
    b.insert(b.end(), id, id + 11);
    b.insert(b.end(), {3, 1});
    Put16(b, loops);
    b.push_back(0);
}

void Control(Bytes& b, const uint8_t packed, const uint16_t delay, const uint8_t transparent)
{
    b.insert(b.end(), {0x21, 0xF9, 4, packed});
    Put16(b, delay);
    b.push_back(transparent);
    b.push_back(0);
}

struct Descriptor
{
    uint16_t mLeft = 0;
    uint16_t mTop = 0;
    uint16_t mWidth = 0;
    uint16_t mHeight = 0;
    bool mInterlaced = false;
    std::vector<uint32_t> mLocal;
};

void ImageHead(Bytes& b, const Descriptor& d)
{
    b.push_back(0x2C);
    Put16(b, d.mLeft);
    Put16(b, d.mTop);
    Put16(b, d.mWidth);
    Put16(b, d.mHeight);
    uint8_t packed = d.mInterlaced ? 0x40 : 0;
    if (!d.mLocal.empty())
        packed = static_cast<uint8_t>(packed | 0x80 | TableBits(d.mLocal));
    b.push_back(packed);
    PutColors(b, d.mLocal);
}

void Image(Bytes& b, const Descriptor& d, const Bytes& indexes, const int minimumCodeSize = 2,
           const bool clearWhenFull = false)
{
    ImageHead(b, d);
    const Bytes data = DataBlocks(minimumCodeSize, Lzw(indexes, minimumCodeSize, clearWhenFull));
    b.insert(b.end(), data.begin(), data.end());
}

const std::vector<uint32_t> kFour = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

} // namespace

uint8_t GifNoiseIndex(const int x, const int y)
{
    uint32_t v = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return static_cast<uint8_t>(v);
}

uint32_t GifNoiseColor(const int index)
{
    return static_cast<uint32_t>(index) << 16 | static_cast<uint32_t>(255 - index) << 8 |
           static_cast<uint32_t>(index * 7 & 0xFF);
}

std::vector<uint8_t> GifOfIndexes(const int width, const int height,
                                  const std::vector<uint8_t>& indexes,
                                  const std::vector<uint32_t>& colors)
{
    Bytes b = Header("GIF89a", static_cast<uint16_t>(width), static_cast<uint16_t>(height), colors);
    const int bits = TableBits(colors) + 1;
    Image(b,
          Descriptor{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height), false, {}},
          indexes, bits < 2 ? 2 : bits, true);
    b.push_back(0x3B);
    return b;
}

void AddGIFFixtures(std::vector<Fixture>& all)
{
    const auto add = [&all](const char* name, Bytes bytes) {
        all.push_back({name, std::move(bytes)});
    };
    // 2 x 2, red green / blue black, as 89a and as lower-case 87a; "GIX" is not a GIF.
    const Bytes square = {1, 2, 3, 0};
    for (const char* signature : {"GIF89a", "gif87a", "GIX89a"}) {
        Bytes b = Header(signature, 2, 2, kFour);
        Image(b, Descriptor{0, 0, 2, 2, false, {}}, square);
        b.push_back(0x3B);
        std::string name = signature;
        for (char& c : name)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        add((name + (signature[0] == 'g' ? "-lower" : "") + ".gif").c_str(), b);
    }
    {
        // 8,200 frames of one pixel: only the first 8,192 are kept.
        Bytes b = Header("GIF89a", 1, 1, kFour);
        for (int i = 0; i < 8200; ++i)
            Image(b, Descriptor{0, 0, 1, 1, false, {}}, Bytes{static_cast<uint8_t>(i & 3)});
        b.push_back(0x3B);
        add("gif-many-frames.gif", b);
    }
    {
        // A minimum code size of 11: literals beyond a byte, which no picture can have.
        Bytes b = Header("GIF89a", 2, 2, kFour);
        ImageHead(b, Descriptor{0, 0, 2, 2, false, {}});
        b.insert(b.end(), {11, 3, 0xFF, 0x07, 0x08, 0, 0x3B});
        add("gif-code-size-11.gif", b);
    }
    {
        // Decoded rows 0 to 7 of a 1 x 8 interlaced picture carry the indexes 0 to 7.
        const std::vector<uint32_t> eight = {0x000000, 0x100000, 0x200000, 0x300000,
                                             0x400000, 0x500000, 0x600000, 0x700000};
        Bytes b = Header("GIF89a", 1, 8, eight);
        Image(b, Descriptor{0, 0, 1, 8, true, {}}, Bytes{0, 1, 2, 3, 4, 5, 6, 7}, 3);
        b.push_back(0x3B);
        add("gif-interlaced.gif", b);
    }
    {
        // Two frames, looping 3 times: the first 2 x 2 of 120 ms, disposal 2, index 0
        // transparent; the second 1 x 1 at (1, 1) of 50 ms with the user-input bit (disposal 0),
        // no transparency, its own 16-colour table.
        Bytes b = Header("GIF89a", 2, 2, kFour);
        Netscape(b, 3);
        Control(b, 2 << 2 | 1, 12, 0);
        Image(b, Descriptor{0, 0, 2, 2, false, {}}, square);
        Control(b, 0x10 | 3 << 2, 5, 7);
        std::vector<uint32_t> sixteen(16);
        for (size_t i = 0; i < sixteen.size(); ++i)
            sixteen[i] = 0x010101u * static_cast<uint32_t>(i * 16);
        Image(b, Descriptor{1, 1, 1, 1, false, sixteen}, Bytes{9}, 4);
        b.push_back(0x3B);
        add("gif-two-frames.gif", b);
        // Cut inside the second frame's data: the first frame stays.
        add("gif-cut.gif", Bytes(b.begin(), b.end() - 4));
    }
    {
        // A disposal field of 5 and a delay of 0 (loop count 1), then a loop count of 0 that
        // comes after it.
        Bytes b = Header("GIF89a", 2, 2, kFour);
        Control(b, 5 << 2, 0, 0);
        Image(b, Descriptor{0, 0, 2, 2, false, {}}, square);
        b.push_back(0x3B);
        add("gif-delay0.gif", b);
        Bytes forever = Header("GIF89a", 2, 2, kFour);
        Control(forever, 0, 0, 0);
        Netscape(forever, 0);
        Image(forever, Descriptor{0, 0, 2, 2, false, {}}, square);
        forever.push_back(0x3B);
        add("gif-delay0-forever.gif", forever);
    }
    {
        // 128 x 128 of noise over 256 colours: the string table fills and coding goes on at
        // 12 bits without a clear code.
        std::vector<uint32_t> colors(256);
        for (int i = 0; i < 256; ++i)
            colors[static_cast<size_t>(i)] = GifNoiseColor(i);
        Bytes indexes;
        for (int y = 0; y < kGifNoiseSide; ++y)
            for (int x = 0; x < kGifNoiseSide; ++x)
                indexes.push_back(GifNoiseIndex(x, y));
        Bytes b = Header("GIF89a", kGifNoiseSide, kGifNoiseSide, colors);
        Image(b, Descriptor{0, 0, kGifNoiseSide, kGifNoiseSide, false, {}}, indexes, 8);
        b.push_back(0x3B);
        add("gif-full-table.gif", b);
    }
    {
        // A 3001 x 3000 descriptor, alone and after a good frame.
        Bytes big;
        ImageHead(big, Descriptor{0, 0, 3001, 3000, false, {}});
        big.insert(big.end(), {2, 1, 0x44, 0, 0x3B});
        Bytes alone = Header("GIF89a", 2, 2, kFour);
        alone.insert(alone.end(), big.begin(), big.end());
        add("gif-too-big.gif", alone);
        Bytes after = Header("GIF89a", 2, 2, kFour);
        Image(after, Descriptor{0, 0, 2, 2, false, {}}, square);
        after.insert(after.end(), big.begin(), big.end());
        add("gif-too-big-second.gif", after);
        // A screen past the animation cap.
        Bytes screen = Header("GIF89a", 65535, 65535, kFour);
        Image(screen, Descriptor{0, 0, 2, 2, false, {}}, square);
        screen.push_back(0x3B);
        add("gif-huge-screen.gif", screen);
    }
    {
        // Pixel 0 is index 1, then a clear code and at once the next free code: the data ends
        // there, the rest of the picture stays 0; the block loop then reads the trailer.
        Bytes b = Header("GIF89a", 2, 2, kFour);
        ImageHead(b, Descriptor{0, 0, 2, 2, false, {}});
        CodeWriter codes;
        codes.Put(4, 3);
        codes.Put(1, 3);
        codes.Put(4, 3);
        codes.Put(6, 3);
        codes.Put(2, 3);
        codes.Put(5, 3);
        const Bytes data = DataBlocks(2, codes.Finish());
        b.insert(b.end(), data.begin(), data.end());
        b.push_back(0x3B);
        add("gif-clear-then-free.gif", b);
    }
}

} // namespace VHGUIFixtures
