/*
 * Builds small PNG files in memory, runs them through the GEOpenFormats converters and compares
 * the results byte for byte. The PngToKxt tests go through Convert, which copies PNG strings into
 * frames and returns the success flag, output and error text together. They then read the output
 * at kTarga and kPixels, offsets that hold for the first frame only. The PngWords tests call
 * ReadPngSize and DecodePngWords directly. Failure tests fill output variables beforehand, so that
 * a refused image can be seen to leave them alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GEOpenFormats.h"
#include "VHOpenFormatFiles.h"

namespace {

// The copy goes by the string's length, so the zero bytes that PNG data is full of come along.
std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The outcome of one conversion. The readers below do not check bounds, so tests assert mOk before
// they look into mFile.
struct Converted
{
    bool mOk = false;
    std::vector<uint8_t> mFile;
    std::string mError;

    // Reads four bytes, lowest first: 0, 2, 0, 0 gives 512. The top byte is cast before its shift
    // because a byte promotes to signed int, where 0x80 or more shifted by 24 would reach the sign
    // bit.
    uint32_t U32(const size_t at) const
    {
        return mFile[at] | mFile[at + 1] << 8 | mFile[at + 2] << 16 |
               static_cast<uint32_t>(mFile[at + 3]) << 24;
    }
    uint32_t U16(const size_t at) const { return mFile[at] | mFile[at + 1] << 8; }
};

// Each call starts with an empty mFile and mError, so nothing carries over from one conversion to
// the next.
Converted Convert(const std::vector<std::string>& pngs)
{
    std::vector<std::vector<uint8_t>> frames;
    for (const std::string& png : pngs)
        frames.push_back(Bytes(png));
    Converted converted;
    converted.mOk = GEOpenFormats::PngToKxt(frames, converted.mFile, converted.mError);
    return converted;
}

// A picture whose samples are all 7, for tests that look at sizes and messages rather than
// colours. The product is computed as int before the cast, so the sides must keep it in int's
// range; 70000 by 1 gives 210000.
std::string Rgb(const int width, const int height)
{
    return VHDemoRoot::Png(width, height, 3,
                           std::vector<uint8_t>(static_cast<size_t>(width * height * 3), 7));
}

// The length 11 covers the ten characters of the keyword and the zero that separates it from the
// text. Without it the string would end before that zero.
std::string WithSurface(const std::string& png, const std::string& text)
{
    return VHDemoRoot::PngWithChunk(png, "tEXt", std::string("vh:surface\0", 11) + text);
}

// Bytes of the first frame's Targa image: the file header (14), the format byte, then the Targa
// header (18).
constexpr size_t kTarga = 15;
// 15 + 18 = 33, the first byte of pixel data in the first frame.
constexpr size_t kPixels = kTarga + 18;

TEST(PngToKxtTest, PalettesGreyAndAlphaChooseTheFramesDepth)
{
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 0, 255};
    const Converted opaque = Convert({VHDemoRoot::PalettePng(2, 1, palette, {}, {0, 1})});
    ASSERT_TRUE(opaque.mOk) << opaque.mError;
    // Byte 16 of a Targa header holds the bits per pixel, and the low bits of byte 17 hold how
    // many of them are alpha: 24 and 0 for an opaque picture, 32 and 8 for one with alpha.
    EXPECT_EQ(opaque.mFile[kTarga + 16], 24);
    EXPECT_EQ(opaque.mFile[kTarga + 17], 0);
    // The one alpha value belongs to palette entry 0, and it is enough to turn the whole frame
    // into 32 bits.
    const Converted clear = Convert({VHDemoRoot::PalettePng(2, 1, palette, {128}, {0, 1})});
    ASSERT_TRUE(clear.mOk) << clear.mError;
    EXPECT_EQ(clear.mFile[kTarga + 16], 32);
    EXPECT_EQ(clear.mFile[kTarga + 17], 8);
    // Red with alpha 128, then blue with the alpha the tRNS chunk leaves out (opaque).
    EXPECT_EQ(std::vector<uint8_t>(clear.mFile.begin() + kPixels, clear.mFile.end()),
              (std::vector<uint8_t>{0, 0, 255, 128, 255, 0, 0, 255}));

    const Converted grey = Convert({VHDemoRoot::Png(1, 1, 1, {90})});
    ASSERT_TRUE(grey.mOk) << grey.mError;
    EXPECT_EQ(grey.mFile[kTarga + 16], 24);
    // The single grey sample is repeated for blue, green and red, so grey input also ends up as 24
    // bits.
    EXPECT_EQ(std::vector<uint8_t>(grey.mFile.begin() + kPixels, grey.mFile.end()),
              (std::vector<uint8_t>{90, 90, 90}));

    const Converted rgba = Convert({VHDemoRoot::Png(1, 1, 4, {1, 2, 3, 4})});
    ASSERT_TRUE(rgba.mOk) << rgba.mError;
    EXPECT_EQ(rgba.mFile[kTarga + 16], 32);
    // Targa pixels are stored blue first: red 1, green 2, blue 3, alpha 4 become 3, 2, 1, 4.
    EXPECT_EQ(std::vector<uint8_t>(rgba.mFile.begin() + kPixels, rgba.mFile.end()),
              (std::vector<uint8_t>{3, 2, 1, 4}));
}

TEST(PngToKxtTest, RowsAreWrittenFromTheBottomUp)
{
    // Top-left red, top-right green, bottom-left blue, bottom-right white.
    const Converted file =
        Convert({VHDemoRoot::Png(2, 2, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255})});
    ASSERT_TRUE(file.mOk) << file.mError;
    EXPECT_EQ(file.mFile[0], 0);
    EXPECT_EQ(file.mFile[1], 1);
    // The frame count, followed by the surface's width and height, which come from the picture
    // itself when no surface text is given.
    EXPECT_EQ(file.U32(2), 1u);
    EXPECT_EQ(file.U32(6), 2u);
    EXPECT_EQ(file.U32(10), 2u);
    // Image type 2 is uncompressed true colour, which is why the pixels can be compared directly.
    EXPECT_EQ(file.mFile[kTarga + 2], 2);
    EXPECT_EQ(file.U16(kTarga + 12), 2u);
    // The bottom row comes first, blue then white, followed by the top row, red then green, each
    // in blue, green, red order.
    EXPECT_EQ(std::vector<uint8_t>(file.mFile.begin() + kPixels, file.mFile.end()),
              (std::vector<uint8_t>{255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0}));
}

TEST(PngToKxtTest, FramesKeepTheirSizesAndTheHeaderFrameZerosSurface)
{
    const Converted file = Convert({WithSurface(Rgb(4, 2), "512x256"), Rgb(1, 1)});
    ASSERT_TRUE(file.mOk) << file.mError;
    EXPECT_EQ(file.U32(2), 2u);
    // The header takes the surface from the text, 512 by 256, while the frame's own Targa header
    // keeps the picture's width of 4.
    EXPECT_EQ(file.U32(6), 512u);
    EXPECT_EQ(file.U32(10), 256u);
    EXPECT_EQ(file.U16(kTarga + 12), 4u);
    // The first frame has 4 * 2 * 3 = 24 pixel bytes, so the second starts at 33 + 24 = 57 with
    // its own format byte. Its Targa header follows at 58, and the file ends at 57 + 1 + 18 + 3 =
    // 79.
    const size_t second = kPixels + 4 * 2 * 3;
    EXPECT_EQ(file.mFile[second], 0);
    EXPECT_EQ(file.U16(second + 1 + 12), 1u);
    EXPECT_EQ(file.mFile.size(), second + 1 + 18 + 3);
}

// An image data chunk without data before the first one with data holds nothing; the picture is
// decoded as if it were not there.
TEST(PngToKxtTest, AnEmptyFirstImageDataChunkIsSkipped)
{
    const std::string plain = VHDemoRoot::Png(1, 1, 3, {10, 20, 30});
    const Converted file = Convert({VHDemoRoot::PngWithChunk(plain, "IDAT", "")});
    ASSERT_TRUE(file.mOk) << file.mError;
    EXPECT_EQ(file.mFile, Convert({plain}).mFile);
    // One at the very end without its check value: an image without data, refused.
    const std::string header = VHDemoRoot::PngHeaderOnly(2, 1);
    // The last 12 bytes, the size of a chunk without data, make way for an IDAT chunk of length
    // zero that breaks off after one check byte. The count of 9 is needed because the literal
    // starts with zeros.
    const Converted cut =
        Convert({header.substr(0, header.size() - 12) + std::string("\0\0\0\0IDAT\xAE", 9)});
    EXPECT_FALSE(cut.mOk);
    // rfind with position 0 tests for a prefix; the wording after it is left open.
    EXPECT_EQ(cut.mError.rfind("PNG cannot be decoded: ", 0), 0u) << cut.mError;
}

struct SurfaceCase
{
    const char* text;
    bool accepted;
};

TEST(PngToKxtTest, SurfaceTextsMustReadWidthXHeight)
{
    // An empty text and 0x0 are accepted, and 8192 is the last side allowed. 4294967296 is 2^32,
    // which would wrap to 0 in 32 bits, so it has to be refused and not read as a small number.
    const SurfaceCase cases[] = {
        {"512x512", true},
        {"", true},
        {"0x0", true},
        {"8192x8192", true},
        {"512X512", false},
        {"512x", false},
        {"x512", false},
        {"512", false},
        {"5x12x3", false},
        {"-5x5", false},
        {"4294967296x1", false},
        // Sides above the largest image the engine takes would size huge surfaces.
        {"8193x1", false},
        {"1x4000000000", false},
    };
    for (const SurfaceCase& c : cases) {
        const Converted file = Convert({WithSurface(Rgb(1, 1), c.text)});
        EXPECT_EQ(file.mOk, c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(file.mError, std::string("bad vh:surface \"") + c.text + "\"");
        }
    }
    // A later text replaces an earlier one; a text chunk of another keyword is not read.
    const Converted twice = Convert({WithSurface(WithSurface(Rgb(1, 1), "bad"), "16x16")});
    EXPECT_FALSE(twice.mOk);
    // The keyword here merely begins with vh:surface. Matching by prefix would read the text "bad"
    // and refuse the image.
    const Converted other =
        Convert({VHDemoRoot::PngWithChunk(Rgb(1, 1), "tEXt", std::string("vh:surfaces\0bad", 15))});
    EXPECT_TRUE(other.mOk) << other.mError;
}

TEST(PngToKxtTest, BadImagesAreRefusedAndLeaveTheOutput)
{
    struct Case
    {
        std::vector<std::string> frames;
        std::string message;
    };
    std::string truncated = Rgb(2, 2);
    // Removes the closing 12-byte IEND chunk and 8 bytes before it, so the image data chunk is
    // incomplete.
    truncated.resize(truncated.size() - 20);
    // The image data chunk of a small image claims about a gigabyte.
    std::string claiming = Rgb(2, 2);
    // A chunk's length stands in the four bytes before its type, highest byte first, so 0x3C in
    // the first of them claims at least 0x3C000000 bytes.
    const size_t data = claiming.find("IDAT") - 4;
    claiming[data] = 0x3C;
    // The signature and header chunk take 8 + 25 = 33 bytes, so a cut at 32 is one short. One bad
    // frame after a good one fails the whole conversion. Width 70000 gets the Targa message, while
    // 8193 and 32768 get the 8192 one.
    const Case cases[] = {
        {{}, "no frames"},
        {{claiming}, "PNG cannot be decoded: a chunk runs past the end of the file"},
        {{"hello"}, "not a PNG file"},
        {{Rgb(1, 1).substr(0, 32)}, "not a PNG file"},
        {{Rgb(1, 1), "\x89PNG\r\n\x1a\n" + std::string(40, 'x')}, "not a PNG file"},
        {{Rgb(70000, 1)}, "PNG larger than 65535 pixels (a Targa's limit)"},
        {{Rgb(8193, 1)}, "PNG larger than 8192 pixels"},
        // Refused from its header alone: nothing of the declared picture is allocated.
        {{VHDemoRoot::PngHeaderOnly(8192 * 4, 8192 * 4)}, "PNG larger than 8192 pixels"},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<uint8_t>> frames;
        for (const std::string& frame : c.frames)
            frames.push_back(Bytes(frame));
        // Convert starts with an empty output and could not show whether a failure touched it, so
        // these cases call PngToKxt directly with a marker byte.
        std::vector<uint8_t> output = {9};
        std::string error;
        EXPECT_FALSE(GEOpenFormats::PngToKxt(frames, output, error)) << c.message;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(output, std::vector<uint8_t>{9});
    }
    const Converted cut = Convert({truncated});
    EXPECT_FALSE(cut.mOk);
    EXPECT_EQ(cut.mError.rfind("PNG cannot be decoded: ", 0), 0u) << cut.mError;
    // The limit is inclusive: 8192 passes where 8193 was refused above.
    EXPECT_TRUE(Convert({Rgb(8192, 1)}).mOk);
}

} // namespace

namespace {

TEST(PngWordsTest, ImagesComeOutAsWordsWithTheirTransparency)
{
    // Words hold alpha, red, green and blue from the highest byte down, so colour 1, 2, 3 with
    // alpha 0x40 is 0x40010203. Samples of 16 bits keep their high byte without rounding: 0x1234
    // becomes 0x12 and 0x00FF becomes 0. Grey 10 with alpha 20 becomes 0x140A0A0A.
    const struct
    {
        std::string png;
        std::vector<uint32_t> words;
        uint32_t width;
        bool transparent;
    } cases[] = {
        {VHDemoRoot::PalettePng(2, 1, {1, 2, 3, 4, 5, 6}, {0x40}, {0, 1}),
         {0x40010203, 0xFF040506},
         2,
         true},
        {VHDemoRoot::PngOfSamples(2, 1, 16, 2, false, {0x1234, 0xABCD, 0xFFFF, 0, 0x8000, 0xFF}),
         {0xFF12ABFF, 0xFF008000},
         2,
         false},
        {VHDemoRoot::PngOfSamples(3, 1, 8, 4, true, {10, 20, 30, 40, 50, 60}),
         {0x140A0A0A, 0x281E1E1E, 0x3C323232},
         3,
         true},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = Bytes(c.png);
        std::vector<uint32_t> words;
        uint32_t width = 0;
        uint32_t height = 0;
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // writes it.
        bool transparent = !c.transparent;
        std::string error;
        ASSERT_TRUE(GEOpenFormats::DecodePngWords(bytes.data(), bytes.size(), words, width, height,
                                                  transparent, error))
            << error;
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, 1u);
        EXPECT_EQ(transparent, c.transparent);
    }
}

TEST(PngWordsTest, TheHeaderGivesTheSizeAndBadImagesLeaveTheOutputs)
{
    const std::vector<uint8_t> header = Bytes(VHDemoRoot::PngHeaderOnly(8192 * 4, 3));
    uint32_t width = 0;
    uint32_t height = 0;
    std::string error;
    ASSERT_TRUE(GEOpenFormats::ReadPngSize(header.data(), header.size(), width, height, error));
    // Reading the size does not apply the 8192 limit; the same header is refused below when it is
    // to be decoded.
    EXPECT_EQ(width, 8192u * 4);
    EXPECT_EQ(height, 3u);
    EXPECT_FALSE(GEOpenFormats::ReadPngSize(header.data(), 32, width, height, error));
    EXPECT_EQ(error, "not a PNG file");

    std::string claiming = Rgb(2, 2);
    claiming[claiming.find("IDAT") - 4] = 0x3C;
    const struct
    {
        std::string png;
        std::string message;
    } cases[] = {
        {VHDemoRoot::PngHeaderOnly(8192 * 4, 3), "PNG larger than 8192 pixels"},
        {claiming, "PNG cannot be decoded: a chunk runs past the end of the file"},
        {"hello", "not a PNG file"},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = Bytes(c.png);
        std::vector<uint32_t> words = {7};
        // Neither 5 nor the 7 above could come from these images, so finding them afterwards shows
        // that the failed call wrote nothing there.
        width = height = 5;
        bool transparent = true;
        EXPECT_FALSE(GEOpenFormats::DecodePngWords(bytes.data(), bytes.size(), words, width, height,
                                                   transparent, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(words, std::vector<uint32_t>{7});
        EXPECT_EQ(width, 5u);
        EXPECT_TRUE(transparent);
    }
    std::vector<uint32_t> none;
    bool transparent = false;
    // No data at all is reported as a failure as well.
    EXPECT_FALSE(
        GEOpenFormats::DecodePngWords(nullptr, 0, none, width, height, transparent, error));
}

} // namespace
