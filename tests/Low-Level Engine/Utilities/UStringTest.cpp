/*
 * Pins the behaviour of UString from outside: how many bytes it allocates, where text is cut or
 * grown, how searches report a miss, and the exact bytes it saves. An allocation counts bytes
 * including the terminating NUL, so many expected numbers are a text's length plus one. Saving and
 * loading run against FSVectorFile, a file in memory whose position, limits and errors the tests
 * set by hand. Several tests hand a string its own text as the source, which must stay readable
 * until the result is built.
 */
#include "UString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "File System/FSVectorFile.h"

namespace {

// Turns the tokens into std::string so that whole lists can be compared and printed at once.
std::vector<std::string> Texts(const std::vector<UString>& tokens)
{
    std::vector<std::string> texts;
    for (const UString& token : tokens)
        texts.emplace_back(token.GetText());
    return texts;
}

} // namespace

TEST(UStringTest, ConstructionSetsAllocation)
{
    EXPECT_EQ(UString().GetAllocation(), 256u);
    // Even a request for 0 bytes leaves room for the NUL. The ul suffix selects the constructor
    // taking a size, since a plain 0 could also be a null pointer.
    EXPECT_EQ(UString(0ul).GetAllocation(), 1u);
    EXPECT_EQ(UString(10ul).GetAllocation(), 10u);
    const UString abc("abc");
    EXPECT_EQ(abc.GetAllocation(), 4u);
    EXPECT_EQ(abc.GetLength(), 3);
    // Assigning "x" keeps the temporary's 100 bytes, and the copy takes the same allocation rather
    // than the 2 bytes the text needs.
    const UString copy(UString(100ul) = "x");
    EXPECT_EQ(copy.GetAllocation(), 100u);
    EXPECT_STREQ(copy.GetText(), "x");
}

TEST(UStringTest, AppendingNeverGrowsButJoiningDoes)
{
    UString s;
    const std::string chunk(100, 'a');
    // 500 characters are offered to 256 bytes: two chunks fit, the third is cut at 255 characters
    // and the rest add nothing.
    for (int i = 0; i < 5; ++i)
        s += chunk.c_str();
    EXPECT_EQ(s.GetLength(), 255);
    EXPECT_EQ(s.GetAllocation(), 256u);
    s += "more";
    EXPECT_EQ(s.GetLength(), 255);

    UString a(std::string(200, 'a').c_str());
    UString b(std::string(200, 'b').c_str());
    // The sum gets a buffer of its own that fits both texts, unlike += above.
    const UString joined = a + b;
    EXPECT_EQ(joined.GetLength(), 400);
    EXPECT_EQ(std::string(joined.GetText()), std::string(200, 'a') + std::string(200, 'b'));

    UString self("ab");
    UString roomy(10ul);
    // The text is moved into 10 bytes first, because += does not grow and "abab" needs 5.
    // Appending a string to itself also overwrites the NUL that marks the end of the source, so
    // its length must be settled beforehand.
    roomy = self;
    roomy += roomy;
    EXPECT_STREQ(roomy.GetText(), "abab");
}

TEST(UStringTest, AssignmentKeepsLargerAllocation)
{
    UString large(1000ul);
    // A smaller text leaves the 1000 bytes in place.
    large = UString("short");
    EXPECT_EQ(large.GetAllocation(), 1000u);
    EXPECT_STREQ(large.GetText(), "short");

    UString small(4ul);
    small = "abc"; // bytes (3) >= allocation - 1: replaced by exactly 4 bytes
    EXPECT_EQ(small.GetAllocation(), 4u);
    // Needs 8 + 1 bytes where 4 are allocated, so the buffer is replaced by one of exactly 9.
    small = "abcdefgh";
    EXPECT_EQ(small.GetAllocation(), 9u);
    EXPECT_STREQ(small.GetText(), "abcdefgh");
    small = small.GetText() + 2; // a source inside its own buffer
    EXPECT_STREQ(small.GetText(), "cdefgh");
}

TEST(UStringTest, ComparesBytesUnsigned)
{
    EXPECT_TRUE(UString("abc") < UString("abd"));
    EXPECT_TRUE(UString("ab") < UString("abc"));
    // Where char is signed, 0xC0 is negative and would sort before 'z'; compared as unsigned it
    // comes after.
    EXPECT_TRUE(UString("z") < UString("\xC0"));
    EXPECT_TRUE(UString("abc") == "abc");
    EXPECT_TRUE(UString("abc") != "abd");
    EXPECT_TRUE(UString("b") >= "a");
    EXPECT_TRUE(UString("a") <= "a");
    EXPECT_TRUE(UString("b") > UString("a"));
}

TEST(UStringTest, IndexOutsideTextIsZero)
{
    const UString s("ab");
    EXPECT_EQ(s[0], 'a');
    EXPECT_EQ(s[1], 'b');
    // Index 2 is just past the text. Negative and far indexes give 0 as well, so a caller may look
    // one step beyond either end.
    EXPECT_EQ(s[2], 0);
    EXPECT_EQ(s[-1], 0);
    EXPECT_EQ(s[1000], 0);
}

TEST(UStringTest, FindAndFindBackwards)
{
    const UString s("abcb");
    EXPECT_EQ(s.Find("b", 0), 1u);
    EXPECT_EQ(s.Find("b", 2), 3u);
    // A miss is reported as the length of the text, here 4, and not as -1. A start beyond the end
    // counts as a miss too, while an empty search text matches right at the start position.
    EXPECT_EQ(s.Find("x", 0), 4u);
    EXPECT_EQ(s.Find("abcbx", 0), 4u);
    EXPECT_EQ(s.Find("b", 10), 4u);
    EXPECT_EQ(s.Find("", 2), 2u);
    // A match must begin before the given position: from 4 the "b" at 3 is found, from 3 only the
    // one at 1. Position 0 therefore finds nothing, and a position past the end is accepted.
    EXPECT_EQ(s.FindBackwards("b", 4), 3u);
    EXPECT_EQ(s.FindBackwards("b", 3), 1u);
    EXPECT_EQ(s.FindBackwards("cb", 100), 2u);
    EXPECT_EQ(s.FindBackwards("x", 4), 4u);
    EXPECT_EQ(s.FindBackwards("a", 0), 4u);
}

TEST(UStringTest, Substrings)
{
    const UString s("abcd");
    // Both arguments are indexes and the last one is included: 1 to 2 gives two characters. An end
    // past the text is cut, and an end before the start gives an empty text.
    EXPECT_STREQ(s.GetIndexedSubstring(1, 2).GetText(), "bc");
    EXPECT_EQ(s.GetIndexedSubstring(1, 2).GetAllocation(), 3u);
    EXPECT_STREQ(s.GetIndexedSubstring(2, 100).GetText(), "cd");
    EXPECT_STREQ(s.GetIndexedSubstring(3, 1).GetText(), "");
    EXPECT_STREQ(s.GetSubstring(2, 10).GetText(), "cd");
    // The second argument here is a count, and the allocation follows the count asked for, 10 + 1,
    // though only two characters were there.
    EXPECT_EQ(s.GetSubstring(2, 10).GetAllocation(), 11u);
    EXPECT_STREQ(s.GetSubstring(4, 1).GetText(), "");
    // The largest count yields an empty text and not the whole one; one more byte for the NUL
    // would wrap that count to 0.
    EXPECT_STREQ(s.GetSubstring(0, ~0ul).GetText(), "");
}

TEST(UStringTest, Tokenize)
{
    struct Case
    {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    };
    // Each character of the delimiter text separates on its own, and a run of them leaves no empty
    // tokens. Without delimiters the whole text is one token.
    const Case cases[] = {
        {" a,b ,, c", " ,", {"a", "b", "c"}},
        {"whole text", "", {"whole text"}},
        {"", " ", {}},
        {",,,", ",", {}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards: the tokens replace the list's content and are not
        // added to it.
        std::vector<UString> tokens{UString("stale")};
        EXPECT_TRUE(UString(c.text).Tokenize(UString(c.delimiters), tokens));
        EXPECT_EQ(Texts(tokens), c.tokens) << c.text;
    }
}

TEST(UStringTest, NestedTokenize)
{
    struct Case
    {
        const char* text;
        const char* delimiters;
        const char* brackets;
        std::vector<std::string> tokens;
    };
    // A bracket pair around a whole token is removed, but one that opens inside a token stays, as
    // in "f(a, b)". Of nested pairs only the outer one goes. A pair that never closes yields no
    // token. When both brackets are the same character, the first opens and the next closes.
    const Case cases[] = {
        {"f(a, b) g", " ,", "()", {"f(a, b)", "g"}},
        {"(a b) c", " ,", "()", {"a b", "c"}},
        {"((a) b)", " ,", "()", {"(a) b"}},
        {"(a b", " ,", "()", {}},
        {"() x", " ,", "()", {"x"}},
        {"a-\"b-c\"-d", "-", "\"\"", {"a", "b-c", "d"}},
        // A command line: the quoted text inside a piece keeps it whole, quotes and all; an empty
        // pair alone yields nothing; a quote never closed swallows the rest.
        {"-loadgame \"name-with-dash\" -x", "-", "\"\"", {"loadgame \"name-with-dash\" ", "x"}},
        {"-a \"\"-\"\"", "-", "\"\"", {"a \"\""}},
        {"-a-\"b-c", "-", "\"\"", {"a"}},
    };
    for (const Case& c : cases) {
        std::vector<UString> tokens;
        EXPECT_TRUE(
            UString(c.text).NestedTokenize(UString(c.delimiters), UString(c.brackets), tokens));
        EXPECT_EQ(Texts(tokens), c.tokens) << c.text;
    }
}

TEST(UStringTest, CopyRange)
{
    UString s;
    // Takes 5 bytes from source position 6 to position 0. With true as the last argument the
    // default 256 bytes shrink to the 6 needed.
    s.Copy(UString("hello world"), 6, 5, 0, true);
    EXPECT_STREQ(s.GetText(), "world");
    EXPECT_EQ(s.GetAllocation(), 6u);

    UString t("abcdef");
    // The text ends after the copied bytes, so "ef" is dropped.
    t.Copy(UString("XY"), 0, 2, 2, false);
    EXPECT_STREQ(t.GetText(), "abXY");

    UString u("abc");
    u.Copy(UString("XY"), 5, 2, 0, false); // source position outside: nothing happens
    EXPECT_STREQ(u.GetText(), "abc");

    UString v("ab");                // allocation 3
    v.Copy("WXYZ", 0, 4, 1, false); // at most allocation - position bytes; grows for the NUL
    EXPECT_STREQ(v.GetText(), "aWX");
    EXPECT_EQ(v.GetAllocation(), 4u);

    UString w("abcdef"); // allocation 7: the UString form cuts at the allocation
    // From position 3 there are 4 of the 7 bytes left and the NUL takes one, so three digits are
    // copied. The form taking a char pointer, used above, grows by a byte for the NUL instead.
    w.Copy(UString("123456789"), 0, 9, 3, false);
    EXPECT_STREQ(w.GetText(), "abc123");
}

TEST(UStringTest, SprintfGrowsWhenNeeded)
{
    UString s(4ul);
    EXPECT_EQ(sprintf(s, "%s-%d", "value", 42), 8);
    EXPECT_STREQ(s.GetText(), "value-42");
    EXPECT_GE(s.GetAllocation(), 9u);
    // The string is both target and argument, so its old text must survive until formatting is
    // finished.
    EXPECT_EQ(sprintf(s, "[%s]", s.GetText()), 10);
    EXPECT_STREQ(s.GetText(), "[value-42]");
    s.Compact();
    EXPECT_EQ(s.GetAllocation(), 11u);
}

TEST(UStringTest, SavedFormByteForByte)
{
    FSVectorFile file;
    EXPECT_EQ(UString("abc").Save(file), keseOK);
    // Four bytes of count, lowest byte first, then the text with its NUL. The count includes the
    // NUL, so "abc" gives 4 and an empty text gives 1.
    EXPECT_EQ(file.mBytes, (std::vector<unsigned char>{0x04, 0, 0, 0, 'a', 'b', 'c', 0}));
    EXPECT_EQ(UString("abc").GetBytesUsedToSave(), 8u);

    FSVectorFile empty;
    EXPECT_EQ(UString().Save(empty), keseOK);
    EXPECT_EQ(empty.mBytes, (std::vector<unsigned char>{0x01, 0, 0, 0, 0}));
}

TEST(UStringTest, ShortWriteIsBadData)
{
    FSVectorFile file;
    // Two bytes fewer than the 8 the saved form needs. A short write turns into keseBadData,
    // whereas an error the file itself reports is passed on unchanged.
    file.mWriteLimit = 6;
    EXPECT_EQ(UString("abc").Save(file), keseBadData);
    FSVectorFile failing;
    failing.mFailWith = keseNotWritable;
    EXPECT_EQ(UString("abc").Save(failing), keseNotWritable);
}

TEST(UStringTest, LoadRoundTripAndFailures)
{
    FSVectorFile file;
    ASSERT_EQ(UString("round trip").Save(file), keseOK);
    file.mPosition = 0;
    UString loaded("old");
    EXPECT_EQ(loaded.Load(file), keseOK);
    EXPECT_STREQ(loaded.GetText(), "round trip");
    // One byte above the saved count of 11, which already includes the NUL.
    EXPECT_EQ(loaded.GetAllocation(), 12u);

    // Save writes a count of at least 1, but a count of 0 still loads, as an empty text.
    FSVectorFile zero(std::vector<unsigned char>{0, 0, 0, 0});
    UString fromZero("old");
    EXPECT_EQ(fromZero.Load(zero), keseOK);
    EXPECT_STREQ(fromZero.GetText(), "");

    FSVectorFile shortFile(std::vector<unsigned char>{0x04, 0, 0, 0, 'a', 'b'});
    UString fromShort("old");
    EXPECT_EQ(fromShort.Load(shortFile), keseBadData);
    // After a failed load the string is empty; neither the old text nor the part that was read
    // remains.
    EXPECT_STREQ(fromShort.GetText(), "");

    // A file that reads all or nothing reports the missing end as the end of file: still bad data.
    FSVectorFile allOrNothing(std::vector<unsigned char>{0x04, 0, 0, 0, 'a', 'b'});
    allOrNothing.mAllOrNothing = true;
    UString fromAllOrNothing("old");
    EXPECT_EQ(fromAllOrNothing.Load(allOrNothing), keseBadData);
    EXPECT_STREQ(fromAllOrNothing.GetText(), "");

    FSVectorFile failing;
    failing.mFailWith = keseNotReadable;
    UString fromFailing("old");
    EXPECT_EQ(fromFailing.Load(failing), keseNotReadable);
    EXPECT_STREQ(fromFailing.GetText(), "");
}

TEST(UStringTest, LoadRefusesACountBeyondTheFile)
{
    // A damaged count of nearly 4 GiB over a file of a few bytes: refused. The text is read in
    // pieces into a buffer that grows only as bytes arrive, so no read (and no buffer) is sized
    // by the damaged count.
    FSVectorFile damaged(std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'});
    UString s("old");
    EXPECT_EQ(s.Load(damaged), keseBadData);
    EXPECT_STREQ(s.GetText(), "");
    EXPECT_LE(damaged.mLargestRead, 64u * 1024u);

    // A long text still loads whole across several reads, also from an all-or-nothing file.
    const std::string longText(200000, 'q');
    // The string that has just refused the damaged file is reused, so a failed load must leave it
    // fit for another.
    for (const bool allOrNothing : {false, true}) {
        FSVectorFile file;
        ASSERT_EQ(UString(longText.c_str()).Save(file), keseOK);
        file.mPosition = 0;
        file.mAllOrNothing = allOrNothing;
        EXPECT_EQ(s.Load(file), keseOK);
        EXPECT_EQ(s.GetLength(), 200000);
        // 200000 characters, the NUL and the one extra byte that loading adds.
        EXPECT_EQ(s.GetAllocation(), 200002u);
    }
}
