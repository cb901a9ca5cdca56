/*
 * Pins UWideString, whose text is stored as bytes but counted, indexed and searched in characters
 * of the current code page. In a double-byte page the character length and the byte length
 * therefore differ, and the tests check both. Two byte forms are covered: the saved one, with one
 * NUL at its end, and the network one, with two. Damaged input of either form must be refused and
 * leave the string empty.
 */
#include "UWideString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "File System/FSVectorFile.h"
#include "PlatCodePage.h"

namespace {

// A double-byte character of code page 936.
const char kDoubleByte[] = "\xC4\xE3";

// Switches to page 936 for the length of a scope. The destructor also runs when a failed ASSERT
// leaves the test early, so later tests do not inherit the page. It sets 1252 outright and does
// not restore whatever page was set before.
class DoubleBytePage
{
public:
    DoubleBytePage() { PlatSetCodePage(936); }
    ~DoubleBytePage() { PlatSetCodePage(1252); }
};

} // namespace

TEST(UWideStringTest, ConstructionCountsAndAllocation)
{
    EXPECT_EQ(UWideString().GetAllocation(), 256u);
    // A size given in characters reserves two bytes for each and two more for the end: 10 * 2 + 2
    // = 22. Built from "abc" the same sum gives 8.
    EXPECT_EQ(UWideString(10ul).GetAllocation(), 22u);
    const UWideString abc("abc");
    EXPECT_EQ(abc.GetAllocation(), 8u);
    EXPECT_EQ(abc.GetLength(), 3);
    EXPECT_EQ(abc.GetByteLength(), 3);
    const UWideString copy(abc);
    EXPECT_EQ(copy.GetAllocation(), 8u);
    EXPECT_TRUE(copy == "abc");
}

TEST(UWideStringTest, AssignmentAllocationRule)
{
    // Assignment counts real bytes, 3 + 2 for the end, and not two per character as construction
    // does. A buffer far too large is given up for a smaller one.
    UWideString big(1000ul); // 2002 bytes: more than one step too large for "abc" (need 5)
    big = "abc";
    EXPECT_EQ(big.GetAllocation(), 256u);
    EXPECT_TRUE(big == "abc");

    UWideString fitting; // 256 bytes, need 5: same step, reused
    fitting = "abc";
    EXPECT_EQ(fitting.GetAllocation(), 256u);

    UWideString small(1ul); // 4 bytes
    small = "abcdef";       // need 8
    EXPECT_EQ(small.GetAllocation(), 8u);

    UWideString kept(100ul);
    // An empty text only sets the length to 0; the 202 bytes stay.
    kept = UWideString("");
    EXPECT_EQ(kept.GetAllocation(), 202u);
    EXPECT_EQ(kept.GetByteLength(), 0);
}

TEST(UWideStringTest, AppendAndJoinGrow)
{
    UWideString s("ab");
    // Appending enlarges the buffer when needed, where a UString would cut the text.
    s += "cdefghijklmnop";
    EXPECT_TRUE(s == "abcdefghijklmnop");
    EXPECT_EQ(s.GetLength(), 16);
    // The source is the string's own buffer, so its text must still be there when a larger one
    // takes over.
    s += s;
    EXPECT_EQ(s.GetByteLength(), 32);
    const UWideString joined = UWideString("x") + "y";
    EXPECT_TRUE(joined == "xy");
}

TEST(UWideStringTest, InsertString)
{
    struct Case
    {
        unsigned long at;
        bool cut;
        const char* result;
    };
    // The flag drops what followed the insertion point, so "bc" goes in the second case. A
    // position past the end appends.
    const Case cases[] = {
        {1, false, "aXYbc"}, {1, true, "aXY"}, {10, false, "abcXY"}, {0, false, "XYabc"}};
    for (const Case& c : cases) {
        UWideString s("abc");
        s.InsertString("XY", c.at, c.cut);
        EXPECT_STREQ(s.GetText(), c.result) << c.at << c.cut;
        EXPECT_EQ(s.GetLength(), static_cast<long>(std::string(c.result).size()));
    }
}

TEST(UWideStringTest, CharactersOfADoubleBytePage)
{
    DoubleBytePage page;
    const std::string text = std::string("a") + kDoubleByte + "b";
    // Three characters in four bytes, since the middle one takes two.
    const UWideString s(text.c_str());
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetByteLength(), 4);
    // The index counts characters, but the result is a single byte: for a double-byte character,
    // its first. Index 2 is thus 'b', although it lies at byte 3.
    EXPECT_EQ(s[1], kDoubleByte[0]);
    EXPECT_EQ(s[2], 'b');
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s.Find("b", 0), 2u);
    EXPECT_EQ(s.Find(kDoubleByte, 0), 1u);
    // First and last character, both included: the double-byte one and 'b', together 3 bytes.
    const UWideString piece = s.GetIndexedSubstring(1, 2);
    EXPECT_EQ(piece.GetLength(), 2);
    EXPECT_EQ(piece.GetByteLength(), 3);

    UWideString one(kDoubleByte);
    EXPECT_EQ(one.GetLength(), 1);
    EXPECT_EQ(one.GetByteLength(), 2);
    FSVectorFile file;
    EXPECT_EQ(one.Save(file), keseOK);
    // The saved count is in bytes, two for the character and one for the NUL.
    EXPECT_EQ(file.mBytes, (std::vector<unsigned char>{0x03, 0, 0, 0, 0xC4, 0xE3, 0}));
}

// Text of a known byte length: the bytes, characters and allocation are those of the same bytes
// made into a terminated text, in a single-byte and a double-byte page.
TEST(UWideStringTest, ConstructionFromKnownByteLength)
{
    struct Case
    {
        int mPage;
        std::string mText;
        unsigned long mBytes;
        std::string mExpected;
        long mCharacters;
    };
    const std::string pair(kDoubleByte);
    // The expected length depends on the page: the same four bytes are 4 characters in 1252 and 3
    // in 936. In the longer texts the pair follows 7 or 15 plain letters, so its two bytes fall
    // into different groups of eight.
    const std::vector<Case> cases = {
        {1252, "abcdef", 3, "abc", 3},
        {1252, "abcdef", 0, "", 0},
        {1252, std::string("ab\0cd", 5), 5, "ab", 2},     // stops at a NUL
        {1252, "a" + pair + "b", 4, "a" + pair + "b", 4}, // high bytes are single characters
        {936, "a" + pair + "b", 4, "a" + pair + "b", 3},
        {936, "a" + pair + "b", 3, "a" + pair, 2},
        {936, pair + pair, 3, pair + pair.substr(0, 1), 2}, // a lone lead byte at the end
        {936, pair + pair, 4, pair + pair, 2},
        // Longer texts, read eight bytes at a time up to a NUL or a high byte.
        {1252, "abcdefghijklmnopq", 12, "abcdefghijkl", 12},
        {1252, std::string("abcdefghij\0klmnopq", 18), 18, "abcdefghij", 10},
        {936, "abcdefg" + pair + "xyz", 12, "abcdefg" + pair + "xyz", 11},
        {936, "abcdefghijklmno" + pair, 17, "abcdefghijklmno" + pair, 16},
        {936, "abcdefghijklmno" + pair, 16, "abcdefghijklmno" + pair.substr(0, 1), 16},
    };
    for (const Case& c : cases) {
        // Must come before the strings are made, because the page decides how their bytes are
        // counted.
        PlatSetCodePage(c.mPage);
        const UWideString known(c.mText.c_str(), c.mBytes);
        const UWideString terminated(c.mExpected.c_str());
        EXPECT_EQ(std::string(known.GetText()), c.mExpected) << c.mPage << " " << c.mBytes;
        EXPECT_EQ(known.GetLength(), c.mCharacters) << c.mPage << " " << c.mBytes;
        EXPECT_EQ(known.GetLength(), terminated.GetLength()) << c.mPage << " " << c.mBytes;
        EXPECT_EQ(known.GetByteLength(), terminated.GetByteLength());
        EXPECT_EQ(known.GetAllocation(), terminated.GetAllocation());
        EXPECT_TRUE(known == terminated);
    }
    PlatSetCodePage(1252);
    // A null pointer gives an empty string even with a byte count of 10.
    const UWideString none(nullptr, 10);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.GetLength(), 0);
}

TEST(UWideStringTest, FindAndSubstring)
{
    const UWideString s("abcb");
    EXPECT_EQ(s.Find("b", 0), 1u);
    EXPECT_EQ(s.Find("b", 2), 3u);
    // As with UString, a miss returns the length of the text.
    EXPECT_EQ(s.Find("x", 0), 4u);
    EXPECT_EQ(s.Find("abcbx", 0), 4u);
    const UWideString piece = UWideString("abcd").GetIndexedSubstring(1, 2);
    EXPECT_STREQ(piece.GetText(), "bc");
    EXPECT_EQ(piece.GetLength(), 2);
    EXPECT_EQ(piece.GetByteLength(), 2);
    EXPECT_STREQ(UWideString("abcd").GetIndexedSubstring(2, 1).GetText(), "");
}

TEST(UWideStringTest, TokenizeByCharacters)
{
    DoubleBytePage page;
    // The delimiter is the double-byte character; its first byte alone is no delimiter.
    const std::string text = std::string("ab") + kDoubleByte + "cd" + kDoubleByte + kDoubleByte;
    std::vector<UWideString> tokens;
    EXPECT_TRUE(UWideString(text.c_str()).Tokenize(UWideString(kDoubleByte), tokens));
    // Two delimiters in a row at the end add no empty tokens. The ASSERT guards the indexing
    // below.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_STREQ(tokens[0].GetText(), "ab");
    EXPECT_STREQ(tokens[1].GetText(), "cd");
}

TEST(UWideStringTest, ComparisonsAreByteOrder)
{
    EXPECT_TRUE(UWideString("abc") < UWideString("abd"));
    EXPECT_TRUE(UWideString("ab") < "abc");
    // The high byte counts as 0xC0 and not as a negative char, so it sorts after 'z'.
    EXPECT_TRUE(UWideString("z") < "\xC0");
    EXPECT_TRUE(UWideString("abc") == UWideString("abc"));
    EXPECT_TRUE(UWideString("abc") != "ab");
}

TEST(UWideStringTest, SavedFormAndLoad)
{
    FSVectorFile file;
    EXPECT_EQ(UWideString("abc").Save(file), keseOK);
    EXPECT_EQ(file.mBytes, (std::vector<unsigned char>{0x04, 0, 0, 0, 'a', 'b', 'c', 0}));
    EXPECT_EQ(UWideString("abc").GetBytesUsedToSave(), 8u);
    file.mPosition = 0;
    UWideString loaded;
    EXPECT_EQ(loaded.Load(file), keseOK);
    EXPECT_TRUE(loaded == "abc");
    // The default buffer is large enough and is kept.
    EXPECT_EQ(loaded.GetAllocation(), 256u);

    FSVectorFile shortFile(std::vector<unsigned char>{0x04, 0, 0, 0, 'a', 'b'});
    UWideString fromShort("old");
    EXPECT_EQ(fromShort.Load(shortFile), keseBadData);
    EXPECT_EQ(fromShort.GetByteLength(), 0);

    // The count reads as 0xFFFFFFFE with one byte behind it. Two more bytes for the end would wrap
    // it to 0 in 32 bits, so a size worked out that way would look small.
    FSVectorFile damaged(std::vector<unsigned char>{0xFE, 0xFF, 0xFF, 0xFF, 'a'});
    EXPECT_EQ(fromShort.Load(damaged), keseBadData);
    EXPECT_EQ(fromShort.GetByteLength(), 0);
}

TEST(UWideStringTest, NetworkFormByteForByte)
{
    const UWideString abc("abc");
    // 4 bytes of count, 3 of text and 2 for the end. The count of 5 covers the text and both end
    // bytes but not itself.
    EXPECT_EQ(abc.GetExportSize(), 9u);
    std::vector<unsigned char> buffer(abc.GetExportSize());
    abc.Export(buffer.data());
    EXPECT_EQ(buffer, (std::vector<unsigned char>{0x05, 0, 0, 0, 'a', 'b', 'c', 0, 0}));

    UWideString imported;
    // Receives how many bytes of the buffer the string took up, count included.
    unsigned int consumed = 0;
    EXPECT_EQ(imported.Import(buffer.data(), buffer.size(), consumed), keseOK);
    EXPECT_EQ(consumed, 9u);
    EXPECT_TRUE(imported == "abc");
    EXPECT_EQ(imported.GetLength(), 3);

    std::vector<unsigned char> empty(6);
    UWideString().Export(empty.data());
    EXPECT_EQ(empty, (std::vector<unsigned char>{0x02, 0, 0, 0, 0, 0}));
}

TEST(UWideStringTest, ImportRefusesFormsOutsideTheBuffer)
{
    struct Case
    {
        std::vector<unsigned char> bytes;
        const char* why;
    };
    // A count must cover at least the two end bytes and stay within the buffer: 5 needs 4 + 5 = 9
    // bytes, but the first case has only 8.
    const Case cases[] = {
        {{0x05, 0, 0, 0, 'a', 'b', 'c', 0}, "count runs one byte past the buffer"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 'a', 0, 0}, "huge count"},
        {{0x01, 0, 0, 0, 0, 0}, "count below the terminator"},
        {{0x02, 0, 0}, "shorter than the count itself"},
    };
    for (const Case& c : cases) {
        UWideString s("old");
        // A value no case expects, so the check shows that a refusal really sets it to 0.
        unsigned int consumed = 77;
        EXPECT_EQ(s.Import(c.bytes.data(), c.bytes.size(), consumed), keseBadData) << c.why;
        EXPECT_EQ(consumed, 0u) << c.why;
        EXPECT_EQ(s.GetByteLength(), 0) << c.why;
    }
}

TEST(UWideStringTest, SprintfAndCopyString)
{
    // Starts with 4 bytes, too few for the nine characters, so formatting has to enlarge the
    // buffer.
    UWideString s(1ul);
    EXPECT_EQ(sprintf(s, "%d apples", 12), 9);
    EXPECT_TRUE(s == "12 apples");
    EXPECT_EQ(s.GetLength(), 9);
    UWideString t;
    // The count is an upper limit: 3 cuts the text, while 10 simply takes all of "xy".
    t.CopyString("abcdef", 3);
    EXPECT_TRUE(t == "abc");
    t.CopyString(UWideString("xy"), 10);
    EXPECT_TRUE(t == "xy");
}
