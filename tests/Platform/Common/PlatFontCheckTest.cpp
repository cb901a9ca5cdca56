#include "PlatFontCheck.h"

#include "PlatFont.h"
#include "PlatFontEmbedded.h"
#include "VHTestPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

uint32_t U16(const Bytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) << 8 | bytes[at + 1];
}
uint32_t U32(const Bytes& bytes, size_t at)
{
    return U16(bytes, at) << 16 | U16(bytes, at + 2);
}
void Put16(Bytes& bytes, size_t at, uint32_t value)
{
    bytes[at] = uint8_t(value >> 8);
    bytes[at + 1] = uint8_t(value);
}
void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    Put16(bytes, at, value >> 16);
    Put16(bytes, at + 2, value & 0xFFFF);
}

// The table directory record of a tag: its position in the directory.
size_t Record(const Bytes& font, const char* tag)
{
    for (size_t i = 0; i < U16(font, 4); ++i) {
        if (std::memcmp(font.data() + 12 + 16 * i, tag, 4) == 0)
            return 12 + 16 * i;
    }
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
size_t Table(const Bytes& font, const char* tag)
{
    return U32(font, Record(font, tag) + 8);
}

// The regular Liberation Sans face the program carries (long glyph locations, a format 4
// character map as its last Unicode one).
Bytes Arial()
{
    size_t size = 0;
    const unsigned char* const data = PlatFontEmbeddedData(0, &size);
    return Bytes(data, data + size);
}

// Where glyph g's outline starts in the file, and its length.
size_t GlyphAt(const Bytes& font, uint32_t glyph)
{
    return Table(font, "glyf") + U32(font, Table(font, "loca") + 4 * glyph);
}
size_t GlyphLength(const Bytes& font, uint32_t glyph)
{
    const size_t loca = Table(font, "loca");
    return U32(font, loca + 4 * glyph + 4) - U32(font, loca + 4 * glyph);
}

// The first glyph with contours, and the first composite glyph.
uint32_t FirstGlyph(const Bytes& font, bool composite)
{
    for (uint32_t glyph = 0;; ++glyph) {
        if (GlyphLength(font, glyph) == 0)
            continue;
        const int16_t contours = int16_t(U16(font, GlyphAt(font, glyph)));
        if (composite ? contours < 0 : contours > 1)
            return glyph;
    }
}

// The character map the reader uses: the format 4 subtable of the last record.
size_t CharacterMap(const Bytes& font)
{
    const size_t cmap = Table(font, "cmap");
    return cmap + U32(font, cmap + 4 + 8 * (U16(font, cmap + 2) - 1) + 4);
}

std::vector<unsigned char> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Damage
{
    const char* mName;
    std::function<void(Bytes&)> mChange;
    const char* mFault;
};

// Each damaged copy of the face: what the check says of it. The reader would follow every one of
// these outside the font's bytes, round a composite glyph for ever or draw far outside the box.
TEST(PlatFontCheck, RefusesEveryOffsetCountAndLengthTheReaderWouldFollowOutOfTheFont)
{
    const Damage damages[] = {
        {"directory", [](Bytes& f) { Put16(f, 4, 0xFFFF); }, "its table directory runs past"},
        // A collection whose version the reader would read as a negative number.
        {"collection version",
         [](Bytes& f) {
             const Bytes header{'t', 't', 'c', 'f', 0x80, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 16};
             f.insert(f.begin(), header.begin(), header.end());
         },
         "its collection header is damaged"},
        {"kern table outside", [](Bytes& f) { Put32(f, Record(f, "kern") + 8, 0x80000000); },
         "a table lies outside the file"},
        {"table outside", [](Bytes& f) { Put32(f, Record(f, "hmtx") + 8, uint32_t(f.size()) - 4); },
         "a table lies outside the file"},
        {"no outlines", [](Bytes& f) { std::memcpy(f.data() + Record(f, "glyf"), "glyx", 4); },
         "it has no TrueType outlines"},
        {"no glyphs", [](Bytes& f) { Put16(f, Table(f, "maxp") + 4, 0); }, "it has no glyphs"},
        {"more glyphs than locations", [](Bytes& f) { Put16(f, Table(f, "maxp") + 4, 0xFFFF); },
         "its hmtx table is shorter than its glyph count"},
        {"no metrics", [](Bytes& f) { Put16(f, Table(f, "hhea") + 34, 0); },
         "its hhea table gives no horizontal metrics"},
        {"short metrics", [](Bytes& f) { Put32(f, Record(f, "hmtx") + 12, 8); },
         "its hmtx table is shorter than its glyph count"},
        {"location format", [](Bytes& f) { Put16(f, Table(f, "head") + 50, 2); },
         "unknown glyph location format"},
        {"short locations", [](Bytes& f) { Put32(f, Record(f, "loca") + 12, 64); },
         "its loca table is shorter than its glyph count"},
        {"location outside",
         [](Bytes& f) { Put32(f, Table(f, "loca") + 8, U32(f, Record(f, "glyf") + 12) + 64); },
         "its loca table points outside the glyf table"},
        {"locations backwards",
         [](Bytes& f) { Put32(f, Table(f, "loca") + 8, U32(f, Table(f, "loca") + 4) - 1); },
         "its loca table points outside the glyf table"},
        {"character map outside",
         [](Bytes& f) {
             const size_t cmap = Table(f, "cmap");
             Put32(f, cmap + 4 + 8 * (U16(f, cmap + 2) - 1) + 4, 0x7FFFFFF0);
         },
         "its character map lies outside the cmap table"},
        {"character map format", [](Bytes& f) { Put16(f, CharacterMap(f), 8); },
         "a format the reader does not know"},
        {"segment count", [](Bytes& f) { Put16(f, CharacterMap(f) + 6, 0xFFFE); },
         "its character map's segments run past the table"},
        {"search fields", [](Bytes& f) { Put16(f, CharacterMap(f) + 12, 0xFFFE); },
         "its character map's search fields lead outside the segments"},
        {"glyph index array",
         [](Bytes& f) {
             const size_t map = CharacterMap(f);
             const uint32_t segments = U16(f, map + 6) / 2;
             Put16(f, map + 16 + 6 * segments, 0xFFF0); // the first segment's range offset
         },
         "its character map's glyph index array runs past the table"},
        {"contours out of order",
         [](Bytes& f) { Put16(f, GlyphAt(f, FirstGlyph(f, false)) + 10, 0xFFFE); },
         "a glyph's contours end out of order"},
        {"instructions",
         [](Bytes& f) {
             const size_t g = GlyphAt(f, FirstGlyph(f, false));
             Put16(f, g + 10 + 2 * U16(f, g), 0xFFFF);
         },
         "a glyph's instructions run past its bytes"},
        {"outline outside its box",
         [](Bytes& f) {
             const size_t g = GlyphAt(f, FirstGlyph(f, false));
             for (size_t field = 2; field < 10; field += 2)
                 Put16(f, g + field, 0);
         },
         "a glyph's outline lies far outside its box"},
        {"composite of itself",
         [](Bytes& f) {
             const uint32_t glyph = FirstGlyph(f, true);
             Put16(f, GlyphAt(f, glyph) + 12, glyph);
         },
         "its composite glyphs refer to each other"},
        {"component past its glyph",
         [](Bytes& f) {
             const uint32_t glyph = FirstGlyph(f, true);
             Put16(f, GlyphAt(f, glyph) + 10, 0x0023); // offsets as words, more components
             Put32(f, Table(f, "loca") + 4 * glyph + 4, U32(f, Table(f, "loca") + 4 * glyph) + 14);
         },
         "a composite glyph's components run past its bytes"},
    };
    for (const Damage& damage : damages) {
        Bytes font = Arial();
        damage.mChange(font);
        const char* const fault = PlatFontCheck(font.data(), font.size());
        ASSERT_NE(fault, nullptr) << damage.mName;
        EXPECT_NE(std::string(fault).find(damage.mFault), std::string::npos)
            << damage.mName << ": " << fault;
        EXPECT_EQ(PlatFontRegister("Damaged", 0, 0, font.data(), font.size()), 0) << damage.mName;
        EXPECT_EQ(PlatFontRegisterFallback(0, font.data(), font.size()), 0) << damage.mName;
    }
}

// The font of the fuzz regression (its first byte is the fuzz target's flags): a 344-byte font
// whose glyph 'A' lies 128 KiB past its end.
TEST(PlatFontCheck, RefusesTheFontWhoseGlyphLiesPastItsEnd)
{
    const Bytes input =
        ReadFile(std::string(VH_SOURCE_DIR) +
                 "/fuzz/Platform/Common/regressions/font_file/glyph-offset-outside.input");
    ASSERT_EQ(input.size(), 345u);
    const Bytes font(input.begin() + 1, input.end());
    const char* const fault = PlatFontCheck(font.data(), font.size());
    ASSERT_NE(fault, nullptr);
    EXPECT_STREQ(fault, "its loca table points outside the glyf table");
    EXPECT_EQ(PlatFontRegisterFallback(0, font.data(), font.size()), 0);
}

TEST(PlatFontCheck, PassesTheBuiltInFacesAndTheMachinesTrueTypeFonts)
{
    for (int i = 0; i < kPlatFontEmbeddedCount; ++i) {
        size_t size = 0;
        const unsigned char* const data = PlatFontEmbeddedData(i, &size);
        EXPECT_EQ(PlatFontCheck(data, size), nullptr) << i;
    }
    const std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const Bytes font = ReadFile(entry.path().string());
        const char* const fault = PlatFontCheck(font.data(), font.size());
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << fault;
    }
}

// A character map naming glyphs beyond the glyph count: the face is read (its tables hold the
// glyphs it says it has), and those characters get the missing-glyph shape instead of metrics
// read past the tables.
TEST(PlatFontCheck, CharactersMappedBeyondTheGlyphCountDrawTheMissingGlyph)
{
    static const Bytes sFont = [] {
        Bytes font = Arial();
        Put16(font, Table(font, "maxp") + 4, 30); // 'A' and after are glyph 36 and on
        return font;
    }();
    ASSERT_EQ(PlatFontCheck(sFont.data(), sFont.size()), nullptr);
    ASSERT_EQ(PlatFontRegister("Thirty Glyphs", 0, 0, sFont.data(), sFont.size()), 1);
    PlatFont* const font = PlatFontCreate("Thirty Glyphs", -16, 0, 0, 0, 1);
    ASSERT_NE(font, nullptr);
    // Glyph 0 of Liberation Sans, the missing-glyph box, is 12 pixels wide at this size.
    const int missing = PlatFontMeasure(font, "\x7f", 1);
    EXPECT_GT(missing, 0);
    EXPECT_EQ(PlatFontMeasure(font, "A", 1), missing);
    EXPECT_EQ(PlatFontMeasure(font, "Zz", 2), 2 * missing);
    std::vector<uint8_t> pixels(64 * 32 * 4, 0);
    const PlatFontTarget target{pixels.data(), 64 * 4, 64, 32, 0};
    PlatFontDraw(font, "AZ", 2, 0, 0, 0xFFFFFF, 0, 0, nullptr, &target);
    PlatFontDestroy(font);
}

} // namespace
