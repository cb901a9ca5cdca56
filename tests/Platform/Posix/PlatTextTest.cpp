/*
 * Checks the ASCII string helpers and the multibyte functions, whose results depend on the active
 * code page. The multibyte tests start on a single-byte page and call Use to switch, mostly to
 * page 936, where a lead byte and the byte after it form one character. Most of them work on short
 * strings mixing one-byte and two-byte characters, so that counts in bytes and in characters
 * differ and a limit can fall inside a character.
 */
#include "PlatText.h"
#include "PlatCodePageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kHanzi[] = "\xB0\xA1"; // U+554A in page 936

} // namespace

using MbsTest = CodePageTest;

TEST(PlatAsciiHelpers, CompareIgnoringAsciiCase)
{
    EXPECT_EQ(0, PlatStrICmp("Hello", "hELLO"));
    EXPECT_LT(PlatStrICmp("abc", "ABD"), 0);
    // The exact difference shows that letters are compared in lower case: '_' is 95 and 'a' is 97,
    // giving -2, while upper case would give a positive result.
    EXPECT_EQ('_' - 'a', PlatStrICmp("_", "A"));
    EXPECT_GT(PlatStrICmp("abc", "ab"), 0);
    EXPECT_EQ(0, PlatStrNICmp("abcX", "ABCy", 3));
    // The comparison ends at the terminator even though the limit allows more characters.
    EXPECT_EQ(0, PlatStrNICmp("ab", "AB", 10));
    EXPECT_NE(0, PlatStrNICmp("ab", "abc", 10));
    EXPECT_EQ(0, PlatStrNICmp("x", "y", 0));
}

TEST(PlatAsciiHelpers, IToAWritesDigitsInEveryBase)
{
    const struct
    {
        // Only base 10 writes a minus sign. Other bases show the 32-bit pattern as unsigned, so
        // -255 in base 16 is ffffff01. Bases below 2 or above 36 give an empty text.
        int32_t mValue;
        int mBase;
        const char* mText;
    } cases[] = {
        {-255, 10, "-255"},
        {-255, 16, "ffffff01"},
        {-1, 16, "ffffffff"},
        {0, 10, "0"},
        {255, 2, "11111111"},
        {35, 36, "z"},
        {-2147483647 - 1, 10, "-2147483648"},
        {123, 1, ""},
        {123, 37, ""},
        {2147483647, 10, "2147483647"},
        {-8, 8, "37777777770"},
    };
    for (const auto& testCase : cases) {
        // Base 2 can need 32 digits and a terminator, which fits in 40. The '#' filling would show
        // up if the terminator were missing.
        char buffer[40];
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(buffer, PlatIToA(testCase.mValue, buffer, testCase.mBase));
        EXPECT_STREQ(testCase.mText, buffer) << testCase.mValue << " base " << testCase.mBase;
    }
}

TEST(PlatAsciiHelpers, StrDupCopiesOrPassesNull)
{
    EXPECT_EQ(nullptr, PlatStrDup(nullptr));
    char* const copy = PlatStrDup("text");
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("text", copy);
    // The caller owns the copy and releases it with free, so it has to come from malloc.
    std::free(copy);
}

TEST_F(MbsTest, LengthCountsTwoByteCharactersOnlyInDoubleBytePages)
{
    const std::string text = std::string("a") + kHanzi + "b";
    EXPECT_EQ(4u, PlatMbsLen(text.c_str()));
    Use(936);
    EXPECT_EQ(3u, PlatMbsLen(text.c_str()));
    // A lead byte just before the NUL is one character.
    EXPECT_EQ(2u, PlatMbsLen("a\xB0"));
    const char leadAtEnd[] = "\xB0";
    // The step is 1 and not 2, otherwise it would jump over the terminator and out of the string.
    EXPECT_EQ(leadAtEnd + 1, PlatMbsInc(leadAtEnd));
    // Stepping from the terminator itself still moves on, so a loop must test for it before each
    // step.
    EXPECT_EQ(leadAtEnd + 2, PlatMbsInc(leadAtEnd + 1));
    // 0x80 and 0xFF are never lead bytes.
    EXPECT_EQ(4u, PlatMbsLen("\x80"
                             "a\xFF"
                             "a"));
}

TEST_F(MbsTest, CountsAndSteps)
{
    Use(936);
    // Six bytes and four characters, which start at bytes 0, 1, 3 and 4.
    const std::string text = std::string("a") + kHanzi + "b" + kHanzi;
    const char* const start = text.c_str();
    EXPECT_EQ(0u, PlatMbsNBCnt(start, 0));
    // Two characters, "a" and the two-byte one, take 1 + 2 = 3 bytes; a count past the end stops
    // at 6.
    EXPECT_EQ(3u, PlatMbsNBCnt(start, 2));
    EXPECT_EQ(6u, PlatMbsNBCnt(start, 10));
    EXPECT_EQ(0u, PlatMbsNCCnt(start, 0));
    EXPECT_EQ(2u, PlatMbsNCCnt(start, 2)); // the two-byte character starting at byte 1 counts
    EXPECT_EQ(3u, PlatMbsNCCnt(start, 4));
    EXPECT_EQ(4u, PlatMbsNCCnt(start, 100));
    EXPECT_EQ(start + 3, PlatMbsNInc(start, 2));
    // Stops at the terminator when fewer characters are left than asked for.
    EXPECT_EQ(start + 6, PlatMbsNInc(start, 9));
    EXPECT_EQ(nullptr, PlatMbsNInc(static_cast<const char*>(nullptr), 1));
    EXPECT_EQ(start + 1, PlatMbsInc(start));
    EXPECT_EQ(start + 3, PlatMbsInc(start + 1));
}

TEST_F(MbsTest, DecFindsTheStartOfThePreviousCharacter)
{
    Use(936);
    const std::string text = std::string("a") + kHanzi + "b";
    const char* const start = text.c_str();
    EXPECT_EQ(nullptr, PlatMbsDec(start, start));
    EXPECT_EQ(start, PlatMbsDec(start, start + 1));
    // The byte before position 3 is 0xA1, which is also a possible lead byte in page 936, so it
    // cannot be judged alone; the characters have to be followed from the start.
    EXPECT_EQ(start + 1, PlatMbsDec(start, start + 3));
    EXPECT_EQ(start + 3, PlatMbsDec(start, start + 4));
    // A position inside the two-byte character: the lead byte is taken alone.
    EXPECT_EQ(start + 1, PlatMbsDec(start, start + 2));
}

TEST_F(MbsTest, ComparesByCharacterCodes)
{
    EXPECT_EQ(-1, PlatMbsICmp("abc", "ABD"));
    EXPECT_EQ(0, PlatMbsICmp("abc", "ABC"));
    EXPECT_EQ(1, PlatMbsICmp("abcd", "ABC"));
    EXPECT_EQ(-1, PlatMbsCmp("ABC", "abc"));
    // Bytes compare as unsigned values: 0xE9 is above 'e', although it would be negative as a
    // signed char.
    EXPECT_EQ(1, PlatMbsCmp("\xE9", "e"));
    Use(936);
    // A two-byte character counts with both bytes, as 0xB0A1, and so sorts after any one-byte
    // character.
    EXPECT_EQ(1, PlatMbsICmp(kHanzi, "z"));
    EXPECT_EQ(-1, PlatMbsICmp("z", kHanzi));
    EXPECT_EQ(0, PlatMbsNCmp("abX", "abY", 2));
    EXPECT_EQ(-1, PlatMbsNCmp("abX", "abY", 3));
    EXPECT_EQ(1, PlatMbsNCmp("ab", "AB", 2));
    EXPECT_EQ(0, PlatMbsNBCmp("abX", "abY", 2));
    EXPECT_EQ(-1, PlatMbsNBCmp("abX", "abY", 3));
    EXPECT_EQ(0, PlatMbsNBICmp("ABx", "aby", 2));
}

TEST_F(MbsTest, ByteLimitThroughATwoByteCharacterComparesOnlyLeadBytes)
{
    Use(936);
    // Both strings: 'a', then a two-byte character with the same lead byte and different trails.
    EXPECT_EQ(0, PlatMbsNBICmp("a\xB0\xA1", "A\xB0\xA2", 2));
    EXPECT_EQ(-1, PlatMbsNBICmp("a\xB0\xA1", "A\xB0\xA2", 3));
    EXPECT_EQ(-1, PlatMbsNBICmp("a\xB0\xA1", "A\xB1\xA1", 2));
    // A one-byte character against a cut two-byte one: first bytes, upper-cased.
    EXPECT_EQ(-1, PlatMbsNBICmp("aa", "A\xB0\xA1", 2));
}

TEST_F(MbsTest, NCpyCopiesWholeCharactersAndPadsWithNul)
{
    Use(936);
    const std::string source = std::string("a") + kHanzi + "b";
    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    // The limit counts characters: two of them write three bytes and leave the fourth alone.
    PlatMbsNCpy(buffer, source.c_str(), 2);
    EXPECT_EQ(0, std::memcmp(buffer, "a\xB0\xA1#", 4)); // exactly n characters: no NUL
    std::memset(buffer, '#', sizeof(buffer));
    PlatMbsNCpy(buffer, "ab", 5);
    // "ab" and three NULs make up the five characters asked for; the sixth byte is untouched.
    EXPECT_EQ(0, std::memcmp(buffer, "ab\0\0\0#", 6));
}

TEST_F(MbsTest, NBCatAppendsOnlyWholeCharactersWithinTheLimit)
{
    Use(936);
    char buffer[16] = "x";
    const std::string source = std::string("a") + kHanzi + "b";
    // The limit is in bytes of the source. After "a" one byte is left, too little for the two-byte
    // character, so it is dropped whole.
    PlatMbsNBCat(buffer, source.c_str(), 2);
    EXPECT_STREQ("xa", buffer);
    PlatMbsNBCat(buffer, source.c_str(), 3);
    EXPECT_EQ(std::string("xaa") + kHanzi, buffer);
    PlatMbsNBCat(buffer, "zz", 0);
    EXPECT_EQ(std::string("xaa") + kHanzi, buffer);
}

TEST_F(MbsTest, ChrFindsCharacterCodes)
{
    Use(936);
    const std::string text = std::string("a\xB0\xA1") + "b";
    const char* const start = text.c_str();
    // The code is the lead byte times 256 plus the trail byte.
    EXPECT_EQ(start + 1, PlatMbsChr(start, 0xB0A1));
    EXPECT_EQ(start + 3, PlatMbsChr(start, 'b'));
    EXPECT_EQ(nullptr, PlatMbsChr(start, 0xA1)); // the trail byte is not a character
    // Code 0 finds the terminator, as strchr does.
    EXPECT_EQ(start + text.size(), PlatMbsChr(start, 0));
    EXPECT_EQ(nullptr, PlatMbsChr(start, 'z'));
}

TEST_F(MbsTest, CaseChangesLeaveTwoByteCharactersAlone)
{
    Use(936);
    // 0xC1 0x41 is a two-byte character whose trail byte is 'A'.
    char text[] = "aB\xC1\x41z";
    // Both calls change the array in place, so the second starts from the result of the first.
    EXPECT_STREQ("AB\xC1\x41Z", PlatMbsUpr(text));
    EXPECT_STREQ("ab\xC1\x41z", PlatMbsLwr(text));
    Use(1252);
    char single[] = "aB\xC1\x41z";
    // In page 1252 the 'A' is a character of its own and changes. 0xC1 stays, as only ASCII
    // letters are converted.
    EXPECT_STREQ("ab\xC1"
                 "az",
                 PlatMbsLwr(single));
}

TEST_F(MbsTest, CharacterClasses)
{
    for (const uint32_t code : {0x20u, 0x09u, 0x0Au, 0x0Du}) {
        EXPECT_TRUE(PlatIsMbcSpace(code));
    }
    EXPECT_FALSE(PlatIsMbcSpace(0x0E));
    EXPECT_TRUE(PlatIsMbcDigit('0'));
    EXPECT_FALSE(PlatIsMbcDigit('a'));
    EXPECT_FALSE(PlatIsMbbLead(0xB0));
    Use(949);
    EXPECT_TRUE(PlatIsMbbLead(0xB0));
    EXPECT_FALSE(PlatIsMbbLead(0x80));
    EXPECT_FALSE(PlatIsMbbLead(0xFF));
    // A value above 0xFF must not be cut down to its low byte, 0xB0, which is a lead byte here.
    EXPECT_FALSE(PlatIsMbbLead(0x1B0));
}
