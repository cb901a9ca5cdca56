// The compiler proper: row placement, gap and starting images, number and text conversion, framing.
#include "VHDTSchema.h"
#include "VHDataText.h"
#include "VHDataTextTree.h"
#include "VHDbTestPacker.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace VHDbTest;

// Checks the binary images that VHDataText::Compile makes from CSV and YAML table texts. Texts go
// through CompileOk, which reports a failed compile and hands back the image, or through
// CompileError, which hands back the message. Expected images are put together from records with
// values at fixed byte offsets, and Slice cuts single rows out for comparison. Apart from
// dbeffects and dbtechtree, the images here begin with a 4-byte row count, followed by the rows in
// index order. Rows that a text skips must equal the table's gap record.
std::vector<uint8_t> CompileOk(const char* table, const std::string& text)
{
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(VHDataText::Compile(table, text.data(), text.size(), image, error)) << error;
    return image;
}

// A text that compiles against expectation gives "(compiled)", which matches no message, so the
// comparison fails and shows what happened. The same word lets a test assert that a text does
// compile, as the euro name below does.
std::string CompileError(const char* table, const std::string& text)
{
    std::vector<uint8_t> image;
    std::string error;
    if (VHDataText::Compile(table, text.data(), text.size(), image, error)) {
        return "(compiled)";
    }
    return error;
}

// A range past the end gives an empty vector instead of reading outside the image. The expected
// records are not empty, so an image that is too short fails the comparison.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& image, size_t at, size_t size)
{
    if (at + size > image.size()) {
        return {};
    }
    return std::vector<uint8_t>(image.begin() + static_cast<long>(at),
                                image.begin() + static_cast<long>(at + size));
}

// The gap records, as the game's tables define them.
std::vector<uint8_t> ButtonGap()
{
    return Record(224, {I32(204, -1), I32(220, -1)});
}

// Covers the record alone. In the image a parent count follows each slot's record, and the tests
// append it separately.
std::vector<uint8_t> TechTreeGap()
{
    return Record(264, {I32(112, 14), I32(116, -1), I32(120, -1), I32(172, -1), I32(176, 1),
                        I32(256, 1240540)});
}

// Offsets are bytes from the start of the 1948-byte record. What is not put here is expected to be
// zero, so a changed default in the gap record needs a change here too.
std::vector<uint8_t> UnitClassGap()
{
    std::vector<Put> puts;
    for (const uint32_t at : {104u, 116u, 188u, 220u, 224u, 288u, 296u, 300u, 620u, 624u, 628u,
                              636u, 660u, 700u, 832u}) {
        puts.push_back(I32(at, -1));
    }
    for (uint32_t i = 0; i < 6; ++i)
        puts.push_back(I32(336 + 4 * i, -1)); // sounds
    for (uint32_t i = 0; i < 9; ++i)
        puts.push_back(I32(364 + 4 * i, -1)); // commands
    for (uint32_t i = 0; i < 7; ++i)
        puts.push_back(I32(588 + 4 * i, -1)); // death to heal effect
    for (uint32_t i = 0; i < 7; ++i)
        puts.push_back(I32(668 + 4 * i, -1)); // shot to shell hole effect
    for (uint32_t i = 0; i < 4; ++i)
        puts.push_back(I32(752 + 4 * i, -1)); // area effect templates
    puts.push_back(Bits(312, 0x7803B1E0u));
    for (const uint32_t at : {564u, 580u, 732u, 733u, 734u, 735u, 738u, 739u, 740u, 741u, 742u,
                              743u, 744u, 746u, 892u}) {
        puts.push_back(U8(at, 1));
    }
    puts.push_back(U8(748, 48));
    puts.push_back(I32(888, 100000));
    puts.push_back(U8(896, 252));
    puts.push_back(U8(897, 255));
    // The run at 1148 is the 200 elements of mAttributes, 800 bytes up to the record's end at
    // 1948. The five short runs cover nine words that are all ones in given rows as well.
    for (const auto& ones :
         {Ones(1148, 800), Ones(616, 4), Ones(632, 4), Ones(640, 20), Ones(664, 4), Ones(696, 4)}) {
        puts.insert(puts.end(), ones.begin(), ones.end());
    }
    return Record(1948, puts);
}

TEST(VHDataTextCompileTest, ButtonsRowAndRowsDirective)
{
    const std::vector<uint8_t> one = CompileOk("dbButtons", "label,mID\nok,5\n");
    // Four bytes of count and one 224-byte record. The table name matches without regard to case:
    // dbButtons here, dbbuttons in the tests below.
    ASSERT_EQ(one.size(), 228u);
    EXPECT_EQ(Read32(one, 0), 1u);
    EXPECT_EQ(Slice(one, 4, 224), Record(224, {Txt(0, "ok"), I32(204, 5)}));

    // The directive sets a minimum of three rows. The only record takes row 0, so rows 1 and 2 are
    // filled with the gap record.
    const std::vector<uint8_t> three = CompileOk("dbButtons", "#rows 3\nlabel,mID\nok,5\n");
    ASSERT_EQ(three.size(), 4u + 3 * 224u);
    EXPECT_EQ(Read32(three, 0), 3u);
    EXPECT_EQ(Slice(three, 4, 224), Record(224, {Txt(0, "ok"), I32(204, 5)}));
    EXPECT_EQ(Slice(three, 4 + 224, 224), ButtonGap());
    EXPECT_EQ(Slice(three, 4 + 448, 224), ButtonGap());
}

TEST(VHDataTextCompileTest, HeaderOnlyTables)
{
    EXPECT_EQ(CompileOk("dbbuttons", "label\n"), std::vector<uint8_t>(4, 0));
    std::vector<uint8_t> expected;
    Append32(expected, 3);
    for (int i = 0; i < 3; ++i) {
        Append(expected, ButtonGap());
    }
    EXPECT_EQ(CompileOk("dbbuttons", "#rows 3\nlabel\n"), expected);
}

TEST(VHDataTextCompileTest, GapRowsTakeTheTablesGapRecord)
{
    struct GapCase
    {
        const char* table;
        const char* text;
        std::vector<uint8_t> gap;
    };
    // Each text asks for one row and gives none, so row 0 is a gap. CSV needs a header line even
    // then, and the row column serves as one.
    const GapCase cases[] = {
        {"dbbuttons", "#rows 1\nrow\n", ButtonGap()},
        {"dbuiback", "#rows 1\nrow\n",
         Record(308, {F32(224, 1.0f), U32(232, 0xFFFFFFFFu), U32(236, 0xFFFFFFFFu), I32(284, 1)})},
        {"dbuicontrols", "#rows 1\nrow\n",
         Record(860, {F32(600, 1.0f), F32(604, 1.0f), F32(608, 1.0f), I32(652, -1),
                      U32(664, 0xFFFFFFFFu), I32(704, -1), I32(708, -1)})},
        {"dbobjects", "rows: 1\n", UnitClassGap()},
        {"dbworld", "#rows 1\nrow\n", Record(28, {})},
    };
    for (const GapCase& c : cases) {
        const std::vector<uint8_t> image = CompileOk(c.table, c.text);
        EXPECT_EQ(Read32(image, 0), 1u) << c.table;
        EXPECT_EQ(Slice(image, 4, c.gap.size()), c.gap) << c.table;
        // The exact size shows that nothing follows the row, which the slice alone would not
        // reveal.
        EXPECT_EQ(image.size(), 4 + c.gap.size()) << c.table;
    }
    // No count in dbeffects: three rows are 204 bytes, the gap rows with their -1 references.
    const std::vector<uint8_t> effects = CompileOk("dbeffects", "row,mKind\n2,7\n");
    // Three rows of 68 bytes with no count in front, so row 0 starts at byte 0 and the given row 2
    // at byte 136.
    ASSERT_EQ(effects.size(), 204u);
    std::vector<Put> minusOnes;
    for (uint32_t at = 20; at <= 56; at += 4) {
        minusOnes.push_back(I32(at, -1));
    }
    EXPECT_EQ(Slice(effects, 0, 68), Record(68, minusOnes));
    EXPECT_EQ(Slice(effects, 136, 68), Record(68, {I32(32, 7)}));
    // Lead strings of gap rows are empty.
    std::vector<uint8_t> terrain;
    // Two rows, as the only record is row 1. A lead string stands ahead of its record as a length
    // and its bytes without a NUL, so gap row 0 has just the length 0.
    Append32(terrain, 2);
    Append32(terrain, 0);
    Append(terrain, Record(204, {I32(104, -1)}));
    AppendString(terrain, "t.tga");
    Append(terrain, Record(204, {I32(104, 4)}));
    EXPECT_EQ(CompileOk("dbterrain", "row,mTextureName,mID\n1,t.tga,4\n"), terrain);
    const std::vector<uint8_t> graphics =
        CompileOk("dbgraphics", "records:\n- row: 1\n  label: x\n");
    std::vector<uint8_t> graphicsExpected;
    Append32(graphicsExpected, 2);
    // Both rows have 33 zero words ahead of the 716-byte record, the given one too, because it
    // sets nothing but label.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 33; ++i) {
            Append32(graphicsExpected, 0);
        }
        Append(graphicsExpected,
               Record(716, row == 0 ? std::vector<Put>{} : std::vector<Put>{Txt(0, "x")}));
    }
    EXPECT_EQ(graphics, graphicsExpected);
}

TEST(VHDataTextCompileTest, ExplicitRowsSkipAheadButNeverBack)
{
    const std::vector<uint8_t> image =
        CompileOk("dbobjects", "records:\n- row: 5\n  mName: five\n- mName: six\n");
    // Rows 0 to 4 are gaps, the first record takes row 5, and the second, which names no row,
    // takes the next index 6. That makes seven rows.
    ASSERT_EQ(Read32(image, 0), 7u);
    ASSERT_EQ(image.size(), 4 + 7 * 1948u);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(Slice(image, 4 + row * 1948, 1948), UnitClassGap()) << row;
    }
    std::vector<Put> base;
    // These nine words stay all ones even in a given row that does not name them.
    for (const uint32_t word : {616u, 632u, 640u, 644u, 648u, 652u, 656u, 664u, 696u}) {
        base.push_back(U32(word, 0xFFFFFFFFu));
    }
    std::vector<Put> six = base;
    six.push_back(Txt(0, "six"));
    // A given row that omits a field writes 0 there, whatever the gap record holds.
    EXPECT_EQ(Slice(image, 4 + 6 * 1948, 1948), Record(1948, six));
    // An empty record {} still takes a row, 6 here, so the record after it cannot ask for 6. The
    // item number counts records from 0, while the row number is the index in the table.
    EXPECT_EQ(CompileError("dbobjects", "records:\n- row: 5\n- {}\n- row: 6\n"),
              "dbobjects item 2: row 6 is not after the previous row (6)");
    // A null row value means the next index; a minimum below the rows given changes nothing.
    EXPECT_EQ(Read32(CompileOk("dbobjects", "rows: 1\nrecords:\n- row: ~\n- row:\n"), 0), 2u);
}

TEST(VHDataTextCompileTest, RowLimitsBoundWhatOneLineCanAskFor)
{
    // The limit has to apply before rows are made: row 2147483647 would mean 2147483648 records of
    // 224 bytes, or 448 GiB, from one short line.
    EXPECT_EQ(CompileError("dbbuttons", "row,label\n2147483647,x\n"),
              "dbbuttons item 0: row 2147483647 is past the table's limit of 65536 rows");
    // The largest unsigned 32-bit value still reads as a row count, so it is the limit that
    // refuses it and not the number reader.
    EXPECT_EQ(CompileError("dbbuttons", "#rows 4294967295\nlabel\n"),
              "dbbuttons: rows: 4294967295 is past the table's limit of 65536 rows");
    EXPECT_EQ(CompileError("dbobjects", "records:\n- row: 40000\n"),
              "dbobjects item 0: row 40000 is past the table's limit of 32768 rows");
    EXPECT_EQ(CompileError("dbtechtree", "epochs:\n- epoch: {}\n  slots: 100000\n"),
              "dbtechtree epoch 0: slots: 100000 is past the table's limit of 65536 rows");
    // The tech tree's limit counts the node rows of all epochs together.
    EXPECT_EQ(CompileError("dbtechtree",
                           "epochs:\n- epoch: {}\n  slots: 65000\n- epoch: {}\n  slots: 1000\n"),
              "dbtechtree epoch 1: 1000 rows are past the table's limit of 65536 rows");
    // The limit itself is reachable.
    const std::vector<uint8_t> full = CompileOk("dbworld", "#rows 65536\nrow\n65535\n");
    // Row indexes start at 0, so row 65535 is the last one allowed and makes exactly 65536 rows.
    EXPECT_EQ(Read32(full, 0), 65536u);
    EXPECT_EQ(full.size(), 4 + 65536u * 28u);
}

TEST(VHDataTextCompileTest, TechTreeSlotsFillWithGapRecords)
{
    // Node a takes slot 0, d asks for slot 3, and slots: 5 adds one more at the end, so slots 1, 2
    // and 4 are gaps.
    const char* text = "epochs:\n"
                       "- epoch:\n"
                       "    label: First\n"
                       "  slots: 5\n"
                       "  nodes:\n"
                       "  - label: a\n"
                       "    parents: [0]\n"
                       "  - row: 3\n"
                       "    label: d\n";
    const std::vector<uint8_t> image = CompileOk("dbtechtree", text);
    std::vector<uint8_t> expected;
    // An epoch starts with its slot count, then its own record and parent count, then the slots. A
    // slot is a 264-byte record, a parent count and the parents as 4-byte numbers.
    Append32(expected, 5);
    Append(expected, Record(264, {Txt(0, "First")}));
    Append32(expected, 0);
    Append(expected, Record(264, {Txt(0, "a")}));
    // Node a has one parent, and the word after this count is that parent's number, 0.
    Append32(expected, 1);
    Append32(expected, 0);
    for (int i = 0; i < 2; ++i) {
        Append(expected, TechTreeGap());
        Append32(expected, 0);
    }
    Append(expected, Record(264, {Txt(0, "d")}));
    Append32(expected, 0);
    Append(expected, TechTreeGap());
    Append32(expected, 0);
    EXPECT_EQ(image, expected);
    // No epochs: an empty image.
    EXPECT_EQ(CompileOk("dbtechtree", "epochs: []\n"), std::vector<uint8_t>{});
}

TEST(VHDataTextCompileTest, NumberSpellings)
{
    struct FloatCase
    {
        const char* text;
        uint32_t bits;
    };
    // Bits are compared, not floats, because -0 equals 0 and a NaN equals nothing. Hex gives the
    // stored bits and not a whole number, so 0x3F800000 is 1.0. 1e-45 rounds to the smallest float
    // above zero, whose bits are 1.
    const FloatCase floats[] = {
        {"1", 0x3F800000u},
        {"1.5e3", 0x44BB8000u},
        {".5", 0x3F000000u},
        {"5.", 0x40A00000u},
        {"-0", 0x80000000u},
        {"INF", 0x7F800000u},
        {"-Infinity", 0xFF800000u},
        {"+.inf", 0x7F800000u},
        {".NaN", 0x7FC00000u},
        {"0x3F800000", 0x3F800000u},
        {" 2 ", 0x40000000u},
        {"+0.1", 0x3DCCCCCDu},
        {"3.4028235e38", 0x7F7FFFFFu},
        {"0e5", 0x00000000u},
        {"1e-45", 0x00000001u},
    };
    for (const FloatCase& c : floats) {
        const std::vector<uint8_t> image =
            CompileOk("dbworld", std::string("mFloatValue\n") + c.text + "\n");
        ASSERT_EQ(image.size(), 32u) << c.text;
        EXPECT_EQ(Read32(image, 4), c.bits) << c.text;
    }
    struct IntCase
    {
        const char* table;
        const char* column;
        const char* text;
        uint32_t offset;
        uint32_t width;
        uint32_t value;
    };
    // Hex sets the bits of the field, so 0x80000000 fits mID although decimal 2147483648 is out of
    // range there. Leading zeros do not mean octal: 0012 is 12. Blanks and tabs around a number
    // are skipped, and the byte field mBreeds also takes true and false as 1 and 0.
    const IntCase ints[] = {
        {"dbbuttons", "mID", "-2147483648", 204, 4, 0x80000000u},
        {"dbbuttons", "mID", "0x80000000", 204, 4, 0x80000000u},
        {"dbbuttons", "mID", "0xFFFFFFFF", 204, 4, 0xFFFFFFFFu},
        {"dbbuttons", "mID", "+7", 204, 4, 7},
        {"dbbuttons", "mID", "\t0012 ", 204, 4, 12},
        {"dbworld", "mLongValue2", "4294967295", 20, 4, 0xFFFFFFFFu},
        {"dbworld", "mLongValue2", "-0", 20, 4, 0},
        {"dbanimals", "mBreeds", "true", 120, 1, 1},
        {"dbanimals", "mBreeds", "false", 120, 1, 0},
        {"dbanimals", "mBreeds", "255", 120, 1, 255},
        {"dbanimals", "mBreeds", "0xFF", 120, 1, 255},
    };
    for (const IntCase& c : ints) {
        // The quotes belong to the CSV cell and not to its text, so the tab and the blank still
        // reach the number reader.
        const std::vector<uint8_t> image =
            CompileOk(c.table, std::string(c.column) + "\n\"" + c.text + "\"\n");
        const uint32_t size = FindTable(c.table)->record->size;
        ASSERT_EQ(image.size(), 4u + size) << c.text;
        uint32_t value = 0;
        for (uint32_t i = 0; i < c.width; ++i) {
            // Joins the bytes from the lowest up, whatever the host's byte order. With a width of
            // 1 a single byte counts: mBreeds at offset 120 is image[124].
            value |= static_cast<uint32_t>(image[4 + c.offset + i]) << (8 * i);
        }
        EXPECT_EQ(value, c.value) << c.text;
    }
    // 0x100 is 256, one more than a byte holds. Hex is refused here and not cut down to the
    // field's width.
    EXPECT_EQ(CompileError("dbanimals", "mBreeds\n0x100\n"),
              "dbanimals row 0: mBreeds: '0x100' does not fit the field");
}

// Plain cells take a short path, any other spelling the full reading; a table mixing both compiles to
// the image of its plainest spelling, gaps, leads and row counts included.
TEST(VHDataTextCompileTest, PlainAndOtherSpellingsGiveOneImage)
{
    struct Pair
    {
        const char* table;
        const char* plain;
        const char* other;
    };
    // In the first pair the empty row cell of the last line means the next index, 4 after 3, and
    // 0x10 is 16. In the second, 0xFFFFFFF9 is the bit pattern of -7 and 15e-1 is 1.5.
    const Pair pairs[] = {
        {"dbterrain", "row,mTextureName,mID\n1,t.tga,4\n3,u.tga,16\n4,v.tga,5\n",
         "row,mTextureName,mID\n\"1\",t.tga,4\n3,\"u.\"\"tga\",0x10\n,v.tga, 5\n"},
        {"dbeffects", "row,mUnitClass,mValue\n2,-7,1.5\n5,12,2\n",
         "row,mUnitClass,mValue\n0x2,0xFFFFFFF9,15e-1\n+5,0xC,2.\n"},
        {"dbworld", "mFloatValue,mLongValue2\n1.25,7\n-0.5,8\n0,9\n",
         "mFloatValue,mLongValue2\n125e-2,+7\n-.5, 8\n0e1,0x9\n"},
    };
    for (const Pair& pair : pairs) {
        std::string plain = pair.plain;
        // The other spelling quotes this cell and doubles the quote inside it, so its text holds
        // one quote character. The plain text gets the same character here, which is ordinary data
        // in a cell that does not begin with a quote.
        if (std::string(pair.table) == "dbterrain") {
            plain.replace(plain.find("u.tga"), 5, "u.\"tga");
        }
        EXPECT_EQ(CompileOk(pair.table, plain), CompileOk(pair.table, pair.other)) << pair.other;
    }
}

// Short decimals are read by one exact division; the bits are those the standard library's reading
// to the nearest float gives.
TEST(VHDataTextCompileTest, ShortDecimalsReadAsTheStandardLibraryReadsThem)
{
    uint32_t digits = 1;
    for (int i = 0; i < 40000; ++i) {
        // Numbers below 10000000 are also below 16777216, so a float holds them exactly before any
        // division. The unsigned product wraps in a defined way, and the fixed start gives the
        // same numbers on each run.
        digits = (digits * 1103515245u + 12345u) % 10000000u;
        const std::string number = std::to_string(i < 1000 ? static_cast<uint32_t>(i) : digits);
        // Tries the point after each digit: 123 gives 1.23, 12.3 and, once the position reaches
        // the length, 123 without a point.
        for (size_t point = 1; point <= number.size(); ++point) {
            std::string text = number;
            if (point < number.size()) {
                text.insert(point, ".");
            }
            float expected = 0;
            std::from_chars(text.data(), text.data() + text.size(), expected);
            uint32_t expectedBits = 0;
            std::memcpy(&expectedBits, &expected, 4);
            uint32_t bits = 0;
            std::string message;
            ASSERT_TRUE(VHDataTextInternal::ParseFloatBits(text, bits, message)) << text;
            ASSERT_EQ(bits, expectedBits) << text;
            // A minus sign may change the top bit only, also for 0, which becomes 0x80000000.
            ASSERT_TRUE(VHDataTextInternal::ParseFloatBits("-" + text, bits, message)) << text;
            ASSERT_EQ(bits, expectedBits | 0x80000000u) << text;
        }
    }
}

TEST(VHDataTextCompileTest, TextFieldsTakeTheirWidthLessOne)
{
    const std::string name99(99, 'n');
    const std::vector<uint8_t> image =
        CompileOk("dbobjects", "records:\n- mName: " + name99 + "\n");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 4)), name99);
    EXPECT_EQ(CompileError("dbobjects", "records:\n- mName: " + name99 + "n\n"),
              "dbobjects row 0: mName: 100 bytes, the field holds 99 (+ NUL)");
    std::string euros;
    // 99 euro signs are 297 bytes of UTF-8 but 99 bytes of CP-1252. The field's limit applies
    // after the conversion, so they fit.
    for (int i = 0; i < 99; ++i) {
        euros += "\xE2\x82\xAC";
    }
    EXPECT_EQ(CompileError("dbobjects", "records:\n- mName: " + euros + "\n"), "(compiled)");
    EXPECT_EQ(
        CompileError("dbobjects", "records:\n- mAIScriptName: " + std::string(52, 'a') + "\n"),
        "dbobjects row 0: mAIScriptName: 52 bytes, the field holds 51 (+ NUL)");
    EXPECT_EQ(CompileError("dbobjects", "records:\n- mName: \"\\U0001F600\"\n"),
              "dbobjects row 0: mName: character U+1F600 has no CP-1252 byte");
    // Lead strings have no limit.
    const std::string longLead(5000, 'f');
    const std::vector<uint8_t> sounds = CompileOk("dbsounds", "mSampleName\n" + longLead + "\n");
    EXPECT_EQ(Read32(sounds, 4), 5000u);
    EXPECT_EQ(sounds.size(), 4u + 4u + 5000u + 132u);
}

TEST(VHDataTextCompileTest, ArraysPadWithZeros)
{
    const std::vector<uint8_t> image =
        CompileOk("dbterrain", "mTextureName,mFirst[0],mFirst[1]\nt,4,5\n");
    // Skips the row count, the length of the lead string and its single byte.
    const size_t record = 4 + 4 + 1;
    EXPECT_EQ(Read32(image, record + 140), 4u);
    EXPECT_EQ(Read32(image, record + 144), 5u);
    EXPECT_EQ(Read32(image, record + 148), 0u);
    // The numbers 1 to 200 fill the field, and the last one, at 1148 + 796 = 1944, is the final
    // word of the record.
    std::string list = "1";
    for (int i = 1; i < 200; ++i) {
        list += ", " + std::to_string(i + 1);
    }
    const std::vector<uint8_t> objects =
        CompileOk("dbobjects", "records:\n- mAttributes: [" + list + "]\n");
    EXPECT_EQ(Read32(objects, 4 + 1148 + 199 * 4), 200u);
    // Elements are counted whatever their value, so a 201st is refused even though it is 0.
    EXPECT_EQ(CompileError("dbobjects", "records:\n- mAttributes: [" + list + ", 0]\n"),
              "dbobjects row 0: mAttributes has 201 elements, the field has 200");
}

TEST(VHDataTextCompileTest, FailureLeavesTheCallersImageAlone)
{
    std::vector<uint8_t> image = {1, 2, 3};
    std::string error;
    const std::string text = "label,mID\nok,x\n";
    EXPECT_FALSE(VHDataText::Compile("dbbuttons", text.data(), text.size(), image, error));
    EXPECT_EQ(error, "dbbuttons row 0: mID: 'x' is not an integer");
    EXPECT_EQ(image, (std::vector<uint8_t>{1, 2, 3}));
    const std::string good = "label\nok\n";
    EXPECT_TRUE(VHDataText::Compile("dbbuttons", good.data(), good.size(), image, error));
    // Success replaces the old contents instead of adding to them: 228 bytes, not 231.
    EXPECT_EQ(image.size(), 228u);
    // A null table name is answered like an unknown one, with nothing before the colon.
    EXPECT_FALSE(VHDataText::Compile(nullptr, good.data(), good.size(), image, error));
    EXPECT_EQ(error, ": not a db table with a text form");
}

TEST(VHDataTextCompileTest, ThreadsCompileAtOnce)
{
    // The first conversion of non-ASCII text builds the shared code page map; several threads may do so.
    const std::string text = "label,mFileName\n\xC3\xA9t\xC3\xA9,\xE2\x82\xAC\n";
    const std::vector<uint8_t> expected = CompileOk("dbbuttons", text);
    // Sized before the threads start and not resized afterwards, because each thread holds a
    // reference to its own element.
    std::vector<std::vector<uint8_t>> images(8);
    std::vector<std::thread> threads;
    for (auto& image : images) {
        threads.emplace_back([&text, &image]() {
            std::string error;
            for (int i = 0; i < 50; ++i) {
                VHDataText::Compile("dbbuttons", text.data(), text.size(), image, error);
            }
        });
    }
    // The threads must end before the images are read and before the locals they refer to go away.
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& image : images) {
        EXPECT_EQ(image, expected);
    }
    // In CP-1252 the accented e is the byte 0xE9 and the euro sign 0x80. label begins the record,
    // and mFileName stands 100 bytes into it.
    EXPECT_EQ(expected.at(4), 0xE9);
    EXPECT_EQ(expected.at(4 + 100), 0x80);
}

} // namespace
