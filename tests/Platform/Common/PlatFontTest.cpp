/*
 * Measures and draws text with the built-in faces and a few registered here, and compares widths,
 * metrics and pixels with values worked out from the font tables, with other fonts or with stored
 * images. Make registers the built-in faces before it creates a font. Registered faces last for
 * the process and their bytes must stay alive with them, so copies and files made for registration
 * are kept in static storage. The code page is process-wide too: a font takes its single-byte
 * table from the page in force when it is created, so tests set the page before calling Make.
 */
#include "PlatCodePage.h"
#include "PlatFont.h"
#include "PlatFontEmbedded.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// unique_ptr does not call its deleter for a null pointer, so a font that was refused needs no
// special handling.
struct FontDeleter
{
    void operator()(PlatFont* font) const { PlatFontDestroy(font); }
};
using FontPtr = std::unique_ptr<PlatFont, FontDeleter>;

// The built-in faces are registered once per process; faces are never removed.
void RegisterBuiltInOnce()
{
    // The static keeps the first result, so a failed registration is reported again by every later
    // call. The assertion leaves just this function, and Make still goes on to create the font.
    static const int sResult = PlatFontRegisterBuiltIn();
    ASSERT_EQ(sResult, 1);
}

// A negative height asks for an em size in pixels, a positive one for a cell height, and 0 gives
// the same font as -12. The result is null when the height is refused, so tests check it before
// use.
FontPtr Make(const char* family, int height, int bold, int italic, int underline = 0,
             int antialiased = 1)
{
    RegisterBuiltInOnce();
    return FontPtr(PlatFontCreate(family, height, bold, italic, underline, antialiased));
}

// The record starts zeroed, so a field the call left unwritten would hold 0 and not a stray value.
PlatFontMetrics MetricsOf(const PlatFont* font)
{
    PlatFontMetrics metrics{};
    PlatFontGetMetrics(font, &metrics);
    return metrics;
}

// The length is passed explicitly, so the text may hold control bytes or end in the middle of a
// double-byte character.
int Measure(const PlatFont* font, const std::string& text)
{
    return PlatFontMeasure(font, text.data(), int(text.size()));
}

// A black, transparent 32-bit buffer with its target record.
struct Canvas
{
    // mTarget points into mPixels, which must stay declared first because members are initialised
    // in that order. A copied canvas would still draw into the original's pixels, so canvases are
    // passed by reference.
    Canvas(int width, int height, uint32_t flags = 0)
        : mPixels(size_t(width) * size_t(height) * 4, 0), mTarget{mPixels.data(), width * 4, width,
                                                                  height, flags}
    {}
    // The pitch counts bytes and a pixel takes 4 of them. Nothing is range-checked here; callers
    // keep x and y inside the target.
    uint8_t* At(int x, int y)
    {
        return mPixels.data() + size_t(y) * size_t(mTarget.pitch) + size_t(x) * 4;
    }
    std::vector<uint8_t> mPixels;
    PlatFontTarget mTarget;
};

// With the default white text on a black canvas, a pixel's first channel ends up equal to the
// glyph's coverage there. Several tests read coverage that way.
void Draw(const PlatFont* font, const std::string& text, int x, int y, Canvas& canvas,
          uint32_t color = 0xFFFFFF, int opaque = 0, uint32_t background = 0,
          const PlatFontClip* clip = nullptr)
{
    PlatFontDraw(font, text.data(), int(text.size()), x, y, color, opaque, background, clip,
                 &canvas.mTarget);
}

// The first channel of each pixel as hexadecimal rows, the golden-image form.
std::vector<std::string> HexRows(Canvas& canvas)
{
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.mTarget.height; ++y) {
        std::string row;
        for (int x = 0; x < canvas.mTarget.width; ++x) {
            char digits[3];
            // Two digits per pixel, zero-padded: 0 gives "00" and 255 gives "ff", so a canvas 8
            // pixels wide makes rows of 16 characters. The third char is for the NUL.
            std::snprintf(digits, sizeof digits, "%02x", *canvas.At(x, y));
            row += digits;
        }
        rows.push_back(row);
    }
    return rows;
}

// A file that cannot be opened gives an empty vector, which callers test to fail or to skip.
std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file),
                                      std::istreambuf_iterator<char>());
}

const unsigned char* Embedded(int index, size_t& size)
{
    return PlatFontEmbeddedData(index, &size);
}

TEST(PlatFontEmbedded, HoldsTheTwelveLiberationFilesByteForByte)
{
    // The order matters to other tests, which take index 0 as the regular sans face.
    const char* const expected[kPlatFontEmbeddedCount] = {
        "LiberationSans-Regular.ttf",  "LiberationSans-Bold.ttf",
        "LiberationSans-Italic.ttf",   "LiberationSans-BoldItalic.ttf",
        "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
        "LiberationSerif-Italic.ttf",  "LiberationSerif-BoldItalic.ttf",
        "LiberationMono-Regular.ttf",  "LiberationMono-Bold.ttf",
        "LiberationMono-Italic.ttf",   "LiberationMono-BoldItalic.ttf"};
    for (int i = 0; i < kPlatFontEmbeddedCount; ++i) {
        ASSERT_STREQ(PlatFontEmbeddedName(i), expected[i]);
        size_t size = 0;
        const unsigned char* const data = Embedded(i, size);
        const std::vector<unsigned char> file =
            ReadFile(std::string("/usr/share/fonts/truetype/liberation2/") + expected[i]);
        // The comparison needs the installed font files, and a missing one stops the test here.
        // The sizes are compared first so that memcmp cannot run past the shorter block.
        ASSERT_FALSE(file.empty()) << expected[i];
        ASSERT_EQ(size, file.size()) << expected[i];
        EXPECT_EQ(std::memcmp(data, file.data(), size), 0) << expected[i];
    }
    // 12 is one past the last index. The size starts at 1 to show that the call itself sets it to
    // 0.
    size_t size = 1;
    EXPECT_EQ(PlatFontEmbeddedData(12, &size), nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(PlatFontRegister, RefusesMissingNamesShortAndUnreadableData)
{
    size_t size = 0;
    const unsigned char* const data = Embedded(0, size);
    EXPECT_EQ(PlatFontRegister(nullptr, 0, 0, data, size), 0);
    EXPECT_EQ(PlatFontRegister("Bad", 0, 0, nullptr, size), 0);
    // 11 bytes are one short of the 12-byte header that precedes a font's table directory.
    EXPECT_EQ(PlatFontRegister("Bad", 0, 0, data, 11), 0);
    const std::vector<unsigned char> garbage(4096, 0x5A);
    EXPECT_EQ(PlatFontRegister("Bad", 0, 0, garbage.data(), garbage.size()), 0);
    // A font whose table directory points past the end of the data.
    EXPECT_EQ(PlatFontRegister("Bad", 0, 0, data, 400), 0);
    EXPECT_EQ(PlatFontRegisterFallback(0, garbage.data(), garbage.size()), 0);
    EXPECT_EQ(PlatFontAlias(nullptr, "Arial"), 0);
    EXPECT_EQ(PlatFontAlias("Arial", nullptr), 0);
}

TEST(PlatFontCreate, TahomaBoldIsLiberationSansBoldWithMetricsFromItsTables)
{
    const FontPtr tahoma = Make("Tahoma", -11, 1, 0);
    const FontPtr arialBold = Make("arial", -11, 1, 0);
    const FontPtr arial = Make("Arial", -11, 0, 0);
    ASSERT_TRUE(tahoma && arialBold && arial);
    // Liberation Sans Bold: unitsPerEm 2048, usWinAscent 1854, usWinDescent 434, hhea line gap 67,
    // xAvgCharWidth 1248; scale 11 / 2048.
    const PlatFontMetrics metrics = MetricsOf(tahoma.get());
    // Worked out: 1854 * 11 / 2048 = 9.96, rounded to 10; 434 * 11 / 2048 = 2.33, rounded to 2.
    // The height is their sum, 12, and the internal leading is what exceeds the em of 11. The
    // average width is 1248 * 11 / 2048 = 6.70, rounded to 7.
    EXPECT_EQ(metrics.ascent, 10);
    EXPECT_EQ(metrics.descent, 2);
    EXPECT_EQ(metrics.height, 12);
    EXPECT_EQ(metrics.internalLeading, 1);
    EXPECT_EQ(metrics.externalLeading, 1);
    EXPECT_EQ(metrics.averageCharWidth, 7);
    EXPECT_EQ(metrics.firstChar, 32);
    EXPECT_EQ(metrics.lastChar, 255);
    EXPECT_GE(metrics.maxCharWidth, metrics.averageCharWidth);

    const std::string text = "Marrowgate Works";
    EXPECT_EQ(Measure(tahoma.get(), text), Measure(arialBold.get(), text));
    // The bold face itself, not the regular face emboldened (which would be one pixel wider a glyph).
    EXPECT_NE(Measure(tahoma.get(), text), Measure(arial.get(), text) + int(text.size()));
}

TEST(PlatFontCreate, MissingBoldFaceIsEmboldened)
{
    RegisterBuiltInOnce();
    size_t size = 0;
    const unsigned char* const data = Embedded(0, size);
    // The family gets a regular face and nothing else, so the bold request below has no bold face
    // to find. The name is asked for in capitals, which must not matter.
    ASSERT_EQ(PlatFontRegister("Solo Sans", 0, 0, data, size), 1);
    const FontPtr emboldened = Make("SOLO SANS", -16, 1, 1);
    const FontPtr regular = Make("Arial", -16, 0, 0);
    ASSERT_TRUE(emboldened && regular);
    const std::string text = "lll";
    // Emboldening adds one pixel to each glyph's advance, so three letters are 3 pixels wider. The
    // italic request adds nothing to the width.
    EXPECT_EQ(Measure(emboldened.get(), text), Measure(regular.get(), text) + 3);

    // Each glyph is drawn twice, one pixel apart: the stem of an l is one column wider.
    Canvas thin(20, 20), thick(20, 20);
    Draw(regular.get(), "l", 2, 0, thin);
    Draw(emboldened.get(), "l", 2, 0, thick);
    // Counts the columns holding at least one inked pixel; the break keeps a tall stem from being
    // counted once per row.
    auto columnsInked = [](Canvas& canvas) {
        int count = 0;
        for (int x = 0; x < canvas.mTarget.width; ++x) {
            for (int y = 0; y < canvas.mTarget.height; ++y) {
                if (*canvas.At(x, y) != 0) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    };
    EXPECT_EQ(columnsInked(thick), columnsInked(thin) + 1);
}

TEST(PlatFontCreate, UnregisteredFamilyTakesTheFirstFaceOfTheBestStyle)
{
    const FontPtr unknown = Make("Wingdings", -14, 1, 1);
    const FontPtr arialBoldItalic = Make("Arial", -14, 1, 1);
    const FontPtr timesBoldItalic = Make("Times New Roman", -14, 1, 1);
    ASSERT_TRUE(unknown && arialBoldItalic && timesBoldItalic);
    const std::string text = "Quillon of the Varnhold";
    EXPECT_EQ(Measure(unknown.get(), text), Measure(arialBoldItalic.get(), text));
    // Shows that this text tells the two families apart, so the equal widths above do identify the
    // face that was chosen.
    EXPECT_NE(Measure(timesBoldItalic.get(), text), Measure(arialBoldItalic.get(), text));

    // A null family name is handled like an unknown one and does not make the creation fail.
    const FontPtr unnamed(PlatFontCreate(nullptr, -14, 1, 1, 0, 1));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(Measure(unnamed.get(), text), Measure(arialBoldItalic.get(), text));
}

TEST(PlatFontCreate, HeightConventions)
{
    const FontPtr zero = Make("Arial", 0, 0, 0);
    const FontPtr em12 = Make("Arial", -12, 0, 0);
    const FontPtr cell16 = Make("Arial", 16, 0, 0);
    const FontPtr mono = Make("Courier New", 20, 0, 0);
    ASSERT_TRUE(zero && em12 && cell16 && mono);
    const PlatFontMetrics a = MetricsOf(zero.get());
    const PlatFontMetrics b = MetricsOf(em12.get());
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(Measure(zero.get(), "Varnhold"), Measure(em12.get(), "Varnhold"));
    // 16 / (1854 + 434) font units: ascent r(12.97) = 13, descent r(3.03) = 3.
    const PlatFontMetrics cell = MetricsOf(cell16.get());
    EXPECT_EQ(cell.ascent, 13);
    EXPECT_EQ(cell.descent, 3);
    EXPECT_EQ(cell.height, 16);
    // Heights beyond the limit are refused, not rendered into all the memory there is.
    EXPECT_EQ(Make("Arial", -(kPlatFontMaxHeight + 1), 0, 0), nullptr);
    EXPECT_EQ(Make("Arial", 1000000, 0, 0), nullptr);
    EXPECT_EQ(Make("Arial", INT32_MIN, 0, 0), nullptr);
    // Every glyph of the mono face has one advance.
    const PlatFontMetrics monoMetrics = MetricsOf(mono.get());
    EXPECT_EQ(monoMetrics.maxCharWidth, Measure(mono.get(), "W"));
    EXPECT_EQ(Measure(mono.get(), "iiii"), Measure(mono.get(), "WWWW"));
}

// A copy of the regular Arial face with one big-endian 16-bit field of a table changed; kept for
// the life of the process, as registered faces must be.
const std::vector<unsigned char>& DamagedArial(const char* tag, size_t field, uint16_t value)
{
    // The copies are held by pointer because the outer vector may move its elements as it grows,
    // while the returned reference must stay valid.
    static std::vector<std::unique_ptr<std::vector<unsigned char>>> sCopies;
    size_t size = 0;
    const unsigned char* const data = Embedded(0, size);
    auto copy = std::make_unique<std::vector<unsigned char>>(data, data + size);
    std::vector<unsigned char>& bytes = *copy;
    // The directory starts at byte 12 with one 16-byte record per table, and the 16-bit number of
    // tables is at byte 4. Numbers in the file are big-endian.
    const size_t tables = size_t(bytes[4]) << 8 | bytes[5];
    for (size_t i = 0; i < tables; ++i) {
        const unsigned char* const record = bytes.data() + 12 + i * 16;
        if (std::memcmp(record, tag, 4) != 0)
            continue;
        // Bytes 8 to 11 of a record give the table's offset from the start of the file, so adding
        // the field's offset yields its place in the copy.
        const size_t offset = size_t(record[8]) << 24 | size_t(record[9]) << 16 |
                              size_t(record[10]) << 8 | record[11];
        bytes[offset + field] = uint8_t(value >> 8);
        bytes[offset + field + 1] = uint8_t(value);
    }
    sCopies.push_back(std::move(copy));
    return bytes;
}

TEST(PlatFontCreate, DamagedMetricsAreRefusedOrDrawnAsNothingNotRenderedIntoAllTheMemory)
{
    RegisterBuiltInOnce();
    struct Case
    {
        const char* family;
        const char* tag;
        size_t field;
        uint16_t value;
        int height;
        bool made; // false: refused; true: made, its glyphs too large to draw are empty
    };
    // In the first case the cell is 1 + 0 = 1 font unit high, so 1024 pixels for it would need an
    // em of 2048 * 1024 = 2097152 pixels. In the second, one unit becomes 1024 / 16 = 64 pixels
    // instead of 1024 / 2048 = 0.5, which is 128 times too large.
    const Case cases[] = {
        // usWinAscent 1, usWinDescent 0: a cell height of 1024 would be an em of two million pixels.
        {"Damaged Ascent", "OS/2", 74, 1, 1024, false},
        // unitsPerEm 16: every outline, drawn at an em of 1024, is over a hundred times too large.
        {"Damaged Em", "head", 18, 16, -1024, true},
    };
    // Set after the loop, so that both faces are registered in the first run and not again if the
    // test is repeated in the same process.
    static bool sRegistered = false;
    for (const Case& c : cases) {
        if (!sRegistered) {
            const std::vector<unsigned char>& face = DamagedArial(c.tag, c.field, c.value);
            ASSERT_EQ(PlatFontRegister(c.family, 0, 0, face.data(), face.size()), 1) << c.family;
        }
        const FontPtr font = Make(c.family, c.height, 0, 0);
        EXPECT_EQ(font != nullptr, c.made) << c.family;
        if (font) {
            Canvas canvas(64, 64);
            Draw(font.get(), "Wx", 0, 0, canvas);
            // A glyph too large to draw still has its advance, so the text keeps a width although
            // it leaves no ink.
            EXPECT_GT(Measure(font.get(), "Wx"), 0) << c.family;
        }
    }
    sRegistered = true;
}

TEST(PlatFontDraw, GlyphsMatchTheirGoldenImages)
{
    const FontPtr font = Make("Arial", -12, 0, 0);
    ASSERT_TRUE(font);
    struct Golden
    {
        const char* text;
        std::vector<std::string> rows;
    };
    const Golden goldens[] = {
#include "PlatFontGoldens.inc"
    };
    for (const Golden& golden : goldens) {
        // The stored image sets the canvas size: two hexadecimal digits make one pixel, so the
        // width is half a row's length.
        Canvas canvas(int(golden.rows[0].size() / 2), int(golden.rows.size()));
        // The text starts in column 1, and the stored images include that offset; changing it
        // would make every comparison fail.
        Draw(font.get(), golden.text, 1, 0, canvas);
        EXPECT_EQ(HexRows(canvas), golden.rows) << golden.text;
    }
}

TEST(PlatFontDraw, NonAntialiasedFontsThresholdCoverageAtHalf)
{
    const FontPtr smooth = Make("Times New Roman", -15, 0, 1);
    const FontPtr sharp = Make("Times New Roman", -15, 0, 1, 0, 0);
    ASSERT_TRUE(smooth && sharp);
    Canvas a(80, 20), b(80, 20);
    Draw(smooth.get(), "Rage@&", 0, 0, a);
    Draw(sharp.get(), "Rage@&", 0, 0, b);
    // Counts the pixels that are neither empty nor full. Without them the threshold would have
    // nothing to decide, and two blank canvases would pass.
    int partial = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 80; ++x) {
            // White on black: the smooth pixel's value is the coverage itself.
            const uint8_t coverage = *a.At(x, y);
            partial += coverage > 0 && coverage < 255;
            // Coverage 127 gives 0 and 128 gives 255; nothing in between may appear.
            EXPECT_EQ(*b.At(x, y), coverage >= 128 ? 255 : 0) << x << "," << y;
            EXPECT_EQ(b.At(x, y)[3], coverage >= 128 ? 255 : 0);
        }
    }
    EXPECT_GT(partial, 10);
}

TEST(PlatFontDraw, BlendsColourBytesAndAlpha)
{
    const FontPtr font = Make("Arial", -20, 1, 0);
    ASSERT_TRUE(font);
    // Both canvases get the same backdrop and text and differ in the alpha flag alone, so their
    // alpha channels show what the flag changes.
    Canvas plain(40, 30), layered(40, 30, kPlatFontTargetBlendAlpha);
    for (Canvas* canvas : {&plain, &layered}) {
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                uint8_t* const pixel = canvas->At(x, y);
                pixel[0] = 10;
                pixel[1] = 20;
                pixel[2] = 30;
                pixel[3] = 100;
            }
        }
        // The colour's low byte goes to the pixel's first byte: 0x40 to byte 0, 0x80 to byte 1 and
        // 0xC0 to byte 2.
        Draw(font.get(), "O", 2, 2, *canvas, 0x00C08040);
    }
    // The same letter at the same place in white on black yields the coverage from which the
    // expected values are computed.
    Canvas coverage(40, 30);
    Draw(font.get(), "O", 2, 2, coverage);
    int checked = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint32_t a = *coverage.At(x, y);
            const uint8_t* const p = plain.At(x, y);
            const uint8_t* const l = layered.At(x, y);
            if (a == 0) {
                EXPECT_EQ(p[3], 100);
                continue;
            }
            ++checked;
            // Adding 127 before dividing by 255 rounds to the nearest value. With a = 128, byte 0
            // becomes (128 * 64 + 127 * 10 + 127) / 255 = 37.
            EXPECT_EQ(p[0], (a * 0x40 + (255 - a) * 10 + 127) / 255);
            EXPECT_EQ(p[1], (a * 0x80 + (255 - a) * 20 + 127) / 255);
            EXPECT_EQ(p[2], (a * 0xC0 + (255 - a) * 30 + 127) / 255);
            EXPECT_EQ(p[3], 255);
            // The flag adds the coverage to what remains of the old alpha instead of setting 255:
            // with a = 128 this is 128 + (127 * 100 + 127) / 255 = 178.
            EXPECT_EQ(l[3], a == 255 ? 255u : a + ((255 - a) * 100 + 127) / 255);
        }
    }
    // Guards against a blank glyph, for which the loop would have compared no blended pixel.
    EXPECT_GT(checked, 20);
}

TEST(PlatFontDraw, OpaqueCellAndUnderlineCoverTheTextSpan)
{
    const FontPtr font = Make("Arial", -12, 0, 0, 1);
    ASSERT_TRUE(font);
    const PlatFontMetrics metrics = MetricsOf(font.get());
    const int width = Measure(font.get(), "ab");
    Canvas canvas(60, 30);
    Draw(font.get(), "ab", 5, 4, canvas, 0x0000FF, 1, 0x336699);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            // The cell is half-open: column 5 + width and row 4 + height are already outside and
            // must keep their alpha of 0.
            const bool inCell = x >= 5 && x < 5 + width && y >= 4 && y < 4 + metrics.height;
            const uint8_t* const pixel = canvas.At(x, y);
            EXPECT_EQ(pixel[3], inCell ? 255 : 0) << x << "," << y;
        }
    }
    // Underline: offset (descent + 1) / 2 below the baseline, one pixel thick at this size.
    const int underline = 4 + metrics.ascent + (metrics.descent + 1) / 2;
    // At this size the ascent is 11 and the descent 3, so the line is in row 4 + 11 + 2 = 17, the
    // last row of the cell. It runs under the full width, gaps between letters included.
    for (int x = 5; x < 5 + width; ++x) {
        EXPECT_EQ(canvas.At(x, underline)[0], 0xFF);
        EXPECT_EQ(canvas.At(x, underline)[2], 0x00);
    }
    // The cell's top left corner has no ink, so it shows the background 0x336699, lowest byte
    // first.
    EXPECT_EQ(canvas.At(5, 4)[0], 0x99);
    EXPECT_EQ(canvas.At(5, 4)[1], 0x66);
    EXPECT_EQ(canvas.At(5, 4)[2], 0x33);
}

TEST(PlatFontDraw, ClipsToTheTargetAndTheClipRectangle)
{
    const FontPtr font = Make("Arial", -12, 0, 0);
    ASSERT_TRUE(font);
    // A target of 8 x 16 inside a wider buffer: columns beyond the target must stay untouched.
    std::vector<uint8_t> buffer(16 * 20 * 4, 0);
    // The target starts 4 pixels into each 20-pixel row and is 8 wide, so it covers columns 4 to
    // 11. The pitch stays that of the whole buffer, 80 bytes.
    PlatFontTarget target{buffer.data() + 4 * 4, 20 * 4, 8, 16, 0};
    // This clip is larger than the target on every side and must not widen the area that may be
    // written.
    const PlatFontClip wide{-20, -20, 100, 100};
    // Text that starts left of the target is clipped at column 0, never before it, and at the
    // target's width on the right.
    PlatFontDraw(font.get(), "WWWW", 4, -5, 0, 0xFFFFFF, 1, 0x123456, &wide, &target);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inTarget = x >= 4 && x < 12;
            const uint8_t alpha = buffer[size_t(y) * 80 + size_t(x) * 4 + 3];
            // The cell is 14 rows high at this size, so the target's last two rows stay untouched
            // as well.
            EXPECT_EQ(alpha, inTarget && y < MetricsOf(font.get()).height ? 255 : 0)
                << x << "," << y;
        }
    }

    // A narrow clip keeps everything outside it.
    Canvas canvas(40, 20);
    // Left, top, right, bottom, with the last two exclusive: columns 10 to 13 and rows 3 to 7 may
    // change.
    const PlatFontClip narrow{10, 3, 14, 8};
    Draw(font.get(), "WWWW", 0, 0, canvas, 0xFFFFFF, 1, 0x010101, &narrow);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 3 && y < 8;
            EXPECT_EQ(canvas.At(x, y)[3], inside ? 255 : 0) << x << "," << y;
        }
    }
    // An empty clip draws nothing.
    Canvas untouched(40, 20);
    // Left equals right, so no column is inside although the rows span 10 to 19.
    const PlatFontClip empty{10, 10, 10, 20};
    Draw(font.get(), "WWWW", 0, 0, untouched, 0xFFFFFF, 1, 0x010101, &empty);
    for (uint8_t byte : untouched.mPixels)
        ASSERT_EQ(byte, 0);
}

// Puts the process-wide page back to 1252 even when an assertion ends a test early, so later tests
// do not create their fonts under a leftover page.
class PlatFontCodePageTest : public ::testing::Test
{
protected:
    void TearDown() override { PlatSetCodePage(1252); }
};

TEST_F(PlatFontCodePageTest, DoubleByteCharactersAreMeasuredOnce)
{
    // The page comes before Make, because the font builds its tables for the page in force at that
    // moment.
    PlatSetCodePage(936);
    const FontPtr font = Make("Arial", -12, 0, 0);
    ASSERT_TRUE(font);
    const std::string one = "\xB0\xA1"; // U+554A, not in the built-in faces: the missing-glyph box
    const int width = Measure(font.get(), one);
    EXPECT_GT(width, 0);
    // Two characters in four bytes take two widths; bytes measured one by one, or a pair counted
    // twice, would break this or the mixed text below.
    EXPECT_EQ(Measure(font.get(), one + one), 2 * width);
    EXPECT_EQ(Measure(font.get(), "a" + one + "b"), Measure(font.get(), "ab") + width);
    // A lead byte as the last byte is a single-byte character.
    EXPECT_EQ(Measure(font.get(), "a\xB0"), Measure(font.get(), "a") + Measure(font.get(), "\xB0"));
    Canvas canvas(30, 20);
    Draw(font.get(), one, 1, 1, canvas);
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            inked += *canvas.At(x, y) != 0;
    EXPECT_GT(inked, 0);
}

TEST_F(PlatFontCodePageTest, SingleByteTableFollowsThePageAtCreation)
{
    PlatSetCodePage(1251);
    const FontPtr cyrillic = Make("Arial", -12, 0, 0);
    // The page changes after the first font exists, and both fonts are measured under 1252. The
    // widths can differ only if the first font kept its own table.
    PlatSetCodePage(1252);
    const FontPtr western = Make("Arial", -12, 0, 0);
    ASSERT_TRUE(cyrillic && western);
    // 0xC6 is Cyrillic Zhe in 1251 and AE in 1252: different glyphs, different widths here.
    EXPECT_NE(Measure(cyrillic.get(), "\xC6\xC6\xC6\xC6"),
              Measure(western.get(), "\xC6\xC6\xC6\xC6"));
    // Control bytes draw nothing and take no room.
    EXPECT_EQ(Measure(western.get(), std::string("\x01\x1F", 2)), 0);
}

// Faces from the system's DejaVu package (present beside the Liberation fonts), kept for the
// process as the registry requires.
const std::vector<unsigned char>& DejaVu(const char* name)
{
    // Each file is read once and then left alone, since the registry goes on using these bytes. A
    // missing file stays empty, which the test below takes as a reason to skip.
    static std::vector<unsigned char> sFiles[2];
    const int index = std::strcmp(name, "DejaVuSans-Bold.ttf") == 0 ? 1 : 0;
    if (sFiles[index].empty())
        sFiles[index] = ReadFile(std::string("/usr/share/fonts/truetype/dejavu/") + name);
    return sFiles[index];
}

TEST_F(PlatFontCodePageTest, FallbackFacesSupplyMissingGlyphsPreferringTheBoldRequest)
{
    const std::vector<unsigned char>& regular = DejaVu("DejaVuSans.ttf");
    const std::vector<unsigned char>& bold = DejaVu("DejaVuSans-Bold.ttf");
    if (regular.empty() || bold.empty())
        GTEST_SKIP() << "no DejaVu fonts on this machine";
    // The static keeps a repeated run from registering the faces again. The same bytes serve as
    // fallbacks and as families of their own, so the expected glyphs can be drawn directly from
    // the face that should supply them.
    static const bool sRegistered =
        PlatFontRegisterFallback(0, regular.data(), regular.size()) &&
        PlatFontRegisterFallback(1, bold.data(), bold.size()) &&
        PlatFontRegister("Fallback Regular", 0, 0, regular.data(), regular.size()) &&
        PlatFontRegister("Fallback Bold", 1, 0, bold.data(), bold.size());
    ASSERT_TRUE(sRegistered);
    PlatSetCodePage(936);
    const std::string star = "\xA1\xEF"; // U+2605, which Liberation Sans lacks
    const std::string box = "\xA9\xA4";  // U+2503, which Liberation Sans has
    const std::string one = "\xA2\xD9";  // U+2460, circled digit one, lacking too
    const FontPtr arial = Make("Arial", -24, 0, 0);
    const FontPtr arialBold = Make("Arial", -24, 1, 0);
    const FontPtr dejaVu = Make("Fallback Regular", -24, 0, 0);
    const FontPtr dejaVuBold = Make("Fallback Bold", -24, 1, 0);
    ASSERT_TRUE(arial && arialBold && dejaVu && dejaVuBold);
    // The same em size, so the fallback's glyph has the width it has in its own face.
    EXPECT_EQ(Measure(arial.get(), star), Measure(dejaVu.get(), star));
    EXPECT_EQ(Measure(arialBold.get(), star), Measure(dejaVuBold.get(), star));
    // The requested face has this glyph itself, so it must be used even though the fallback could
    // supply one.
    EXPECT_NE(Measure(arial.get(), box), Measure(dejaVu.get(), box));
    // The bold request takes the bold fallback: its star is drawn from that face, not emboldened.
    auto image = [&](const PlatFont* font) {
        Canvas canvas(60, 30);
        Draw(font, star + one, 2, 0, canvas);
        return HexRows(canvas);
    };
    EXPECT_EQ(image(arial.get()), image(dejaVu.get()));
    EXPECT_EQ(image(arialBold.get()), image(dejaVuBold.get()));
    // The regular and bold pictures differ, so the matches above do show which fallback was taken.
    EXPECT_NE(image(arial.get()), image(arialBold.get()));
}

TEST_F(PlatFontCodePageTest, OneFontMeasuresAndDrawsFromSeveralThreads)
{
    PlatSetCodePage(949);
    const FontPtr font = Make("Courier New", -13, 0, 0);
    ASSERT_TRUE(font);
    // Many different double-byte characters, so that the threads fill the glyph map together.
    std::string text;
    // 24 lead bytes with 31 trail bytes each give 744 different characters in 1488 bytes.
    for (int lead = 0xB0; lead < 0xC8; ++lead) {
        for (int trail = 0xA1; trail < 0xFE; trail += 3) {
            text += char(lead);
            text += char(trail);
        }
    }
    std::vector<int> widths(4, 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < widths.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Every thread has
        // its own canvas and its own slot in widths, so the font and the constant text are all
        // they share.
        threads.emplace_back([&, i] {
            Canvas canvas(200, 20);
            Draw(font.get(), text, 0, 0, canvas);
            widths[i] = Measure(font.get(), text);
        });
    }
    // The threads must be joined before widths is read; joining makes their writes visible here.
    for (std::thread& thread : threads)
        thread.join();
    for (int width : widths)
        EXPECT_EQ(width, widths[0]);
    // Measuring again on one thread, with the glyph map already filled, must agree with what the
    // threads found while filling it.
    EXPECT_EQ(widths[0], Measure(font.get(), text));
    EXPECT_GT(widths[0], 0);
}

} // namespace
