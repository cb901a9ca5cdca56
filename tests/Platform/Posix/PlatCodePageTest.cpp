/*
 * Checks code page tables and the conversions between page bytes and wide characters built on
 * them. One group of tests reads the tables directly through PlatCodePageFind and
 * PlatCodePageDoubleByte, comparing them with generator checksums and known mappings. The
 * CodePageTest group first selects a page with Use, then converts through ToWide and ToText, which
 * follow whichever page is current. That page outlives a test body, so the fixture puts 1252 back
 * and later tests can start from it.
 */
#include "PlatCodePage.h"
#include "PlatCodePageTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Folds a value into the checksum one byte at a time, lowest byte first, so the result doesn't
// depend on the host's byte order. 0x12345678 goes in as 0x78, 0x56, 0x34, 0x12. The
// multiplication wraps modulo 2^32, which is well defined for unsigned values.
uint32_t Fnv1a(uint32_t checksum, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        checksum ^= (value >> shift) & 0xFF;
        checksum *= 0x01000193u;
    }
    return checksum;
}

struct TableExpectation
{
    uint32_t mCodePage;
    int mDoubleByteCount;
    uint32_t mChecksum;
};

// Counts and checksums that scripts/gen/codepages.py reports for its output.
const TableExpectation kExpected[] = {
    {1250, 0, 0xE65B49A0},    {1251, 0, 0x89A7A5AF},    {1252, 0, 0xE6BB9920},
    {936, 21791, 0xAEA54941}, {949, 17048, 0xEE6C2363}, {950, 13752, 0x24CA73D8},
};

// Converts in two passes: a null buffer of size 0 asks for the length, then a second call fills a
// buffer with one spare unit for the terminator. Both calls must report the same length. The spare
// unit is cut off, so results hold just the converted units; a NUL appears in them only if the
// count covered it.
std::vector<wchar_t> ToWide(const char* text, int32_t count = -1)
{
    const int32_t needed = PlatTextToWide(text, count, nullptr, 0);
    std::vector<wchar_t> units(static_cast<size_t>(needed) + 1, L'#');
    EXPECT_EQ(needed, PlatTextToWide(text, count, units.data(), needed + 1));
    units.resize(static_cast<size_t>(needed));
    return units;
}

// The same two passes in the other direction. The length excludes the terminator, which is checked
// separately before it is cut off. The count comes from the vector, so the input needs no NUL at
// its end.
std::string ToText(const std::vector<wchar_t>& units)
{
    const int32_t count = static_cast<int32_t>(units.size());
    const int32_t needed = PlatWideToText(units.data(), count, nullptr, 0);
    std::string text(static_cast<size_t>(needed) + 1, '#');
    EXPECT_EQ(needed, PlatWideToText(units.data(), count, text.data(), needed + 1));
    EXPECT_EQ('\0', text[static_cast<size_t>(needed)]);
    text.resize(static_cast<size_t>(needed));
    return text;
}

} // namespace

TEST(PlatCodePageTables, CountsAndChecksumsMatchTheGenerator)
{
    // Stops the test on a size mismatch, because the loop indexes both arrays with the same
    // number. Entry order matters too: each expected row is compared with the table at its own
    // position.
    ASSERT_EQ(std::size(kExpected), kCodePageTableCount);
    for (size_t index = 0; index < kCodePageTableCount; ++index) {
        const PlatCodePageTable& table = kCodePageTables[index];
        SCOPED_TRACE(table.mCodePage);
        EXPECT_EQ(kExpected[index].mCodePage, table.mCodePage);
        uint32_t checksum = 0x811C9DC5u;
        for (uint32_t byte = 0; byte < 256; ++byte) {
            // Zero marks an unmapped byte and is left out of the checksum. Byte 0 maps to 0, so it
            // is left out as well.
            if (table.mSingleByte[byte] != 0) {
                checksum = Fnv1a(checksum, (byte << 16) | table.mSingleByte[byte]);
            }
        }
        int count = 0;
        for (uint32_t lead = 0x81; lead <= 0xFE; ++lead) {
            for (uint32_t trail = 0; trail < 256; ++trail) {
                const uint16_t value = PlatCodePageDoubleByte(table, lead, trail);
                if (value != 0) {
                    // Puts the code in the high half and its character in the low half, so a right
                    // character under a wrong code still changes the sum. In page 936, lead 0xB0
                    // and trail 0xA1 with 0x554A give 0xB0A1554A. Order counts too: single bytes
                    // come first, then codes in ascending order.
                    checksum = Fnv1a(checksum, (((lead << 8) | trail) << 16) | value);
                    ++count;
                }
            }
        }
        EXPECT_EQ(kExpected[index].mDoubleByteCount, count);
        EXPECT_EQ(kExpected[index].mChecksum, checksum);
        // A page without two-byte codes must have a null pointer here, and a page with them must
        // not.
        EXPECT_EQ(kExpected[index].mDoubleByteCount == 0, table.mDoubleByte == nullptr);
    }
}

TEST(PlatCodePageTables, SingleBytePagesFillTheUndefinedBytesWithTheirOwnNumber)
{
    const struct
    {
        uint32_t mCodePage;
        std::vector<uint32_t> mUndefined;
    } cases[] = {
        {1250, {0x81, 0x83, 0x88, 0x90, 0x98}},
        {1251, {0x98}},
        {1252, {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    };
    for (const auto& testCase : cases) {
        const PlatCodePageTable* const table = PlatCodePageFind(testCase.mCodePage);
        ASSERT_NE(nullptr, table);
        for (const uint32_t byte : testCase.mUndefined) {
            EXPECT_EQ(byte, table->mSingleByte[byte]) << testCase.mCodePage << " byte " << byte;
        }
        // Starts at 1 because byte 0 legitimately maps to 0, the value that otherwise means
        // unmapped.
        for (uint32_t byte = 1; byte < 256; ++byte) {
            EXPECT_NE(0, table->mSingleByte[byte]) << testCase.mCodePage << " byte " << byte;
        }
    }
    EXPECT_EQ(0x20AC, kCodePageTables[2].mSingleByte[0x80]);
    EXPECT_EQ(0x0402, PlatCodePageFind(1251)->mSingleByte[0x80]);
    EXPECT_EQ(0x0160, PlatCodePageFind(1250)->mSingleByte[0x8A]);
}

TEST(PlatCodePageTables, DoubleBytePagesMapOnlyAsciiAsSingleBytes)
{
    for (const uint32_t codePage : {936u, 949u, 950u}) {
        const PlatCodePageTable* const table = PlatCodePageFind(codePage);
        ASSERT_NE(nullptr, table);
        for (uint32_t byte = 0; byte < 0x80; ++byte) {
            EXPECT_EQ(byte, table->mSingleByte[byte]);
        }
        // Byte 0x80 is left out of this range because page 936 maps it to 0x20AC, while 949 and
        // 950 leave it unmapped.
        for (uint32_t byte = 0x81; byte < 256; ++byte) {
            EXPECT_EQ(0, table->mSingleByte[byte]) << codePage << " byte " << byte;
        }
        EXPECT_EQ(codePage == 936 ? 0x20AC : 0, table->mSingleByte[0x80]);
    }
    EXPECT_EQ(0x554A, PlatCodePageDoubleByte(*PlatCodePageFind(936), 0xB0, 0xA1));
    EXPECT_EQ(0xAC00, PlatCodePageDoubleByte(*PlatCodePageFind(949), 0xB0, 0xA1));
    EXPECT_EQ(0x4E00, PlatCodePageDoubleByte(*PlatCodePageFind(950), 0xA4, 0x40));
    EXPECT_EQ(0, PlatCodePageDoubleByte(*PlatCodePageFind(936), 0xB0, 0x00));
    // A single-byte page has no double-byte table, so the lookup has to answer 0 without reading
    // one.
    EXPECT_EQ(0, PlatCodePageDoubleByte(*PlatCodePageFind(1252), 0xB0, 0xA1));
}

TEST_F(CodePageTest, SetCodePageFallsBackTo1252)
{
    EXPECT_EQ(1252u, PlatGetCodePage());
    Use(936);
    EXPECT_EQ(936u, PlatGetCodePage());
    // Page 932 has no table, so selecting it must give 1252 and not keep the 936 set before.
    Use(932);
    EXPECT_EQ(1252u, PlatGetCodePage());
    Use(1251);
    EXPECT_EQ(1251u, PlatGetCodePage());
}

TEST(PlatCodePageOfLanguage, MapsPrimaryLanguageAndSublanguage)
{
    // The low 10 bits of a language number are the primary language, the bits above them the
    // sublanguage. 0x041A and 0x0C1A share primary 0x1A, but sublanguage 1 gives 1250 and
    // sublanguage 3 gives 1251, so the primary part alone can't decide. The last rows expect 1252
    // for languages without a page of their own here.
    const struct
    {
        uint32_t mLanguage;
        uint32_t mCodePage;
    } cases[] = {
        {0x0419, 1251}, {0x0402, 1251}, {0x0450, 1251}, {0x0405, 1250}, {0x0415, 1250},
        {0x0424, 1250}, {0x0804, 936},  {0x1004, 936},  {0x0404, 950},  {0x0C04, 950},
        {0x0412, 949},  {0x041A, 1250}, {0x0C1A, 1251}, {0x1C1A, 1251}, {0x201A, 1251},
        {0x101A, 1250}, {0x0411, 1252}, {0x0409, 1252}, {0x0407, 1252},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(testCase.mCodePage, PlatCodePageOfLanguage(testCase.mLanguage))
            << std::hex << testCase.mLanguage;
    }
}

TEST_F(CodePageTest, TextToWideReadsTwoByteCharactersOnlyInDoubleBytePages)
{
    Use(936);
    // The literal is split because a hex escape takes every hex digit that follows; joined, the
    // "a" would become part of \xA1.
    EXPECT_EQ(std::vector<wchar_t>({0x554A, L'a'}), ToWide("\xB0\xA1"
                                                           "a"));
    Use(1252);
    EXPECT_EQ(std::vector<wchar_t>({0xB0, 0xA1, L'a'}), ToWide("\xB0\xA1"
                                                               "a"));
    Use(949);
    EXPECT_EQ(std::vector<wchar_t>({L'?'}), ToWide("\x80"));
    // A lead byte that is the last byte of the count, and an unmapped two-byte code.
    EXPECT_EQ(std::vector<wchar_t>({L'x', L'?'}), ToWide("x\xB0\xA1", 2));
    // The unmapped pair gives one question mark, not two: the trail byte is consumed along with
    // its lead.
    EXPECT_EQ(std::vector<wchar_t>({L'?'}), ToWide("\x81\x20"));
    // An explicit count that includes the NUL converts it.
    EXPECT_EQ(std::vector<wchar_t>({L'a', 0}), ToWide("a", 2));
    EXPECT_EQ(0, PlatTextToWide(nullptr, -1, nullptr, 0));
}

TEST_F(CodePageTest, TextToWideStopsWhenTheBufferIsFull)
{
    wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
    // A full buffer gets no terminator. Two units fit, the result is 2, and the marker in
    // buffer[2] must survive. With size 4, "abc" leaves room and the NUL lands in buffer[3].
    EXPECT_EQ(2, PlatTextToWide("abcd", -1, buffer, 2));
    EXPECT_EQ(L'a', buffer[0]);
    EXPECT_EQ(L'b', buffer[1]);
    EXPECT_EQ(L'#', buffer[2]);
    EXPECT_EQ(3, PlatTextToWide("abc", -1, buffer, 4));
    EXPECT_EQ(0, buffer[3]);
}

TEST_F(CodePageTest, WideToTextUsesTheReverseMapOfTheCurrentPage)
{
    EXPECT_EQ("\x80", ToText({0x20AC}));
    EXPECT_EQ("?", ToText({0x4E00}));
    Use(936);
    EXPECT_EQ("\x80", ToText({0x20AC}));
    EXPECT_EQ("\xB0\xA1"
              "a",
              ToText({0x554A, L'a'}));
    Use(1251);
    EXPECT_EQ("\xC0", ToText({0x0410}));
    Use(1250);
    // Undefined bytes of a single-byte page map to their own number, so 0x81 also has to convert
    // back to byte 0x81.
    EXPECT_EQ("\x81", ToText({0x81}));
}

TEST_F(CodePageTest, WideToTextTakesTheLowerOfTwoCodesInPage950)
{
    Use(950);
    const PlatCodePageTable& table = *PlatCodePageFind(950);
    int duplicates = 0;
    // Indexed by character, with 0 meaning not seen yet. The table's values are 16 bits wide, so
    // 0x10000 entries cover them all. Codes are visited in ascending order, so the first one
    // stored for a character is its lowest.
    std::vector<uint32_t> firstCode(0x10000, 0);
    for (uint32_t lead = 0x81; lead <= 0xFE; ++lead) {
        for (uint32_t trail = 0; trail < 256; ++trail) {
            const uint16_t value = PlatCodePageDoubleByte(table, lead, trail);
            if (value == 0) {
                continue;
            }
            if (firstCode[value] == 0) {
                firstCode[value] = (lead << 8) | trail;
                continue;
            }
            ++duplicates;
            const std::string text = ToText({static_cast<wchar_t>(value)});
            ASSERT_EQ(2u, text.size());
            // The casts to unsigned char stop sign extension. Where char is signed, byte 0xA1
            // would otherwise widen to 0xFFFFFFA1 and spoil the rebuilt code.
            EXPECT_EQ(firstCode[value],
                      (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 8) |
                          static_cast<unsigned char>(text[1]));
        }
    }
    EXPECT_EQ(10, duplicates);
}

TEST_F(CodePageTest, EveryDoubleByteCodeRoundTrips)
{
    for (const uint32_t codePage : {936u, 949u, 950u}) {
        Use(codePage);
        const PlatCodePageTable& table = *PlatCodePageFind(codePage);
        for (uint32_t lead = 0x81; lead <= 0xFE; ++lead) {
            for (uint32_t trail = 0x40; trail < 256; ++trail) {
                const uint16_t value = PlatCodePageDoubleByte(table, lead, trail);
                if (value == 0) {
                    continue;
                }
                const char bytes[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
                ASSERT_EQ(std::vector<wchar_t>({value}), ToWide(bytes));
                // Page 950 gives some characters two codes, and the reverse map returns the lower
                // one, so the higher code can't come back unchanged. Its forward direction is
                // still checked above.
                if (codePage != 950) {
                    ASSERT_EQ(std::string(bytes), ToText({value})) << codePage;
                }
            }
        }
    }
}

TEST_F(CodePageTest, WideToTextTurnsSurrogatesIntoOneQuestionMark)
{
    // These two units encode 0x1F600: 0x10000 + 0x3D * 0x400 + 0x200. The pair counts as one
    // character and gives one question mark. A high surrogate followed by an ordinary letter must
    // not swallow that letter.
    EXPECT_EQ("?", ToText({0xD83D, 0xDE00}));
    EXPECT_EQ("?", ToText({0xDC00}));
    EXPECT_EQ("?a", ToText({0xD800, L'a'}));
    // A pair cut by the count is a lone high surrogate.
    const wchar_t pair[] = {0xD83D, 0xDE00, 0};
    char buffer[4] = {};
    EXPECT_EQ(1, PlatWideToText(pair, 1, buffer, 4));
    EXPECT_STREQ("?", buffer);
    // Values outside 16 bits are never in a page.
    EXPECT_EQ("?", ToText({0x1F600}));
}

TEST_F(CodePageTest, WideToTextStopsBeforeACharacterThatDoesNotFit)
{
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(3, PlatWideToText(L"abc", -1, buffer, 3));
    EXPECT_EQ(0, std::memcmp(buffer, "abc#", 4));
    Use(936);
    char cut[3] = {'#', '#', '#'};
    const wchar_t text[] = {L'a', 0x554A, 0};
    // After 'a' one byte is left, too few for the two-byte character. Conversion stops there
    // instead of writing half of it, and the free byte takes the terminator. The size query below
    // reports the full 1 + 2 = 3 bytes.
    EXPECT_EQ(1, PlatWideToText(text, -1, cut, 2));
    EXPECT_EQ('a', cut[0]);
    EXPECT_EQ(0, cut[1]);
    EXPECT_EQ(3, PlatWideToText(text, -1, nullptr, 0));
    EXPECT_EQ(0, PlatWideToText(nullptr, -1, nullptr, 0));
}

TEST_F(CodePageTest, ReverseMapsAreBuiltOnceAcrossThreads)
{
    Use(949);
    std::vector<std::thread> threads;
    std::vector<std::string> results(8);
    for (size_t index = 0; index < results.size(); ++index) {
        // The vector has its final size before the first thread starts, and each thread writes
        // only its own element, so the results need no lock. The index is captured by value
        // because the loop changes it. The page chosen by the main thread must apply in the
        // workers too.
        threads.emplace_back([&results, index] { results[index] = ToText({0xAC00}); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& result : results) {
        EXPECT_EQ("\xB0\xA1", result);
    }
}
