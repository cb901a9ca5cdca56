/*
 * Pins down the behaviour of GUIStringData, the counted body of 16-bit length that holds one
 * character per cell and a zero after the last. Most tests run a table of cases, each on a fresh
 * body, and compare the text, length or position that comes out. Together they fix what happens at
 * the edges: null and empty input, positions outside the text, a source that is its own target,
 * and texts beyond the length limit.
 */
#include "GUIStringData.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

namespace QORAPI {
namespace {

// Bodies are counted: each test holds its own through a SmartPtr.
SmartPtr<GUIStringData> Text(const char* text)
{
    return SmartPtr<GUIStringData>(new GUIStringData(text));
}

std::string Narrow(const GUIStringData& body)
{
    return body.GetString();
}

class GUIStringDataTest : public testing::Test
{
protected:
    // Case mapping follows the process-wide C locale, which other code in the process may have
    // changed, so every test starts from the same one.
    void SetUp() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(GUIStringDataTest, EveryConstructorAllocatesLengthPlusOneCellsAndKeepsTheTerminator)
{
    const wchar_t wide[] = {0x4E2D, L'a', 0};
    // The zero in the middle shows that the counted constructor goes by its count and does not
    // stop at a terminator.
    const char bytes[] = {'a', '\0', 'b'};
    const SmartPtr<GUIStringData> source = Text("abcdef");
    struct Case
    {
        const char* name;
        std::function<GUIStringData*()> make;
        std::u32string cells;
    };
    // Bytes become cells one for one, so 0xE9 turns into U+00E9. The part case takes 3 characters
    // from position 2 of "abcdef", which gives "cde".
    const Case cases[] = {
        {"reserve", [] { return new GUIStringData(static_cast<unsigned short>(5)); }, U""},
        {"copy", [&] { return new GUIStringData(*source); }, U"abcdef"},
        {"part", [&] { return new GUIStringData(source.get(), 2, 3); }, U"cde"},
        {"bytes", [] { return new GUIStringData("\xE9\x41"); }, U"\u00E9A"},
        {"counted bytes", [&] { return new GUIStringData(bytes, 3); }, std::u32string(U"a\0b", 3)},
        {"wide", [&] { return new GUIStringData(wide); }, U"\u4E2Da"},
        {"counted wide", [&] { return new GUIStringData(wide, 1); }, U"\u4E2D"},
        {"string", [] { return new GUIStringData(std::string("xy")); }, U"xy"},
        {"wstring", [] { return new GUIStringData(std::wstring(L"xyz")); }, U"xyz"},
        {"null bytes", [] { return new GUIStringData(static_cast<const char*>(nullptr)); }, U""},
    };
    for (const Case& c : cases) {
        // The case returns a bare new body; the SmartPtr takes it over and frees it at the end of
        // the round.
        const SmartPtr<GUIStringData> body(c.make());
        ASSERT_EQ(body->GetLength(), c.cells.size()) << c.name;
        EXPECT_EQ(
            std::u32string(reinterpret_cast<const char32_t*>(body->GetChars()), body->GetLength()),
            c.cells)
            << c.name;
        EXPECT_EQ(body->GetAt(body->GetLength()), 0u) << c.name;
        // Reserving 5 gives 6 cells while the length stays 0. The other bodies fit their text
        // exactly: "abcdef" has length 6 and capacity 7.
        EXPECT_EQ(body->GetCapacity(), std::string(c.name) == "reserve" ? 6 : body->GetLength() + 1)
            << c.name;
    }
}

TEST_F(GUIStringDataTest, BytesComeBackAsTheyWentInAndCellsAbove255AreQuestionMarks)
{
    const SmartPtr<GUIStringData> body = Text("\xE9\x41");
    EXPECT_EQ(body->GetString(), "\xE9\x41");
    const SmartPtr<GUIStringData> wide(new GUIStringData(L"a\u4E2D"));
    EXPECT_EQ(wide->GetString(), "a?");
    EXPECT_EQ(wide->GetWString(), L"a\u4E2D");
    // Only the low 16 bits are kept: 65536 + 65 is stored as 65, the letter A.
    wide->setAt(0, 65536 + 65);
    EXPECT_EQ(wide->GetAt(0), 65u);
    // Position 2 is the terminator of this two-character text. The write must be ignored, or the
    // text would lose its closing zero.
    wide->setAt(2, 'x');
    EXPECT_EQ(wide->GetWString(), L"A\u4E2D");
}

TEST_F(GUIStringDataTest, MutationsFollowTheirPositions)
{
    struct Case
    {
        const char* name;
        std::function<void(GUIStringData&)> change;
        const char* result;
    };
    const SmartPtr<GUIStringData> xy = Text("XY");
    // A count of 0 makes erase run to the end. Fill keeps the characters before its position and
    // ends the text after the last one it writes, so filling 2 from position 1 turns "abcdef" into
    // "azz". Positions outside the text change nothing, and assigning from itself must survive
    // source and target being the same cells.
    const Case cases[] = {
        {"erase to the end", [](GUIStringData& s) { s.erase(2, 0); }, "ab"},
        {"erase past the end", [](GUIStringData& s) { s.erase(2, 100); }, "ab"},
        {"erase a middle", [](GUIStringData& s) { s.erase(1, 2); }, "adef"},
        {"erase beyond the length", [](GUIStringData& s) { s.erase(7, 1); }, "abcdef"},
        {"erase at a negative position", [](GUIStringData& s) { s.erase(-1, 1); }, "abcdef"},
        {"insert at the end", [&](GUIStringData& s) { s.insert(6, xy.get()); }, "abcdefXY"},
        {"insert at the front", [&](GUIStringData& s) { s.insert(0, xy.get()); }, "XYabcdef"},
        {"insert beyond the length", [&](GUIStringData& s) { s.insert(7, xy.get()); }, "abcdef"},
        {"fill from the length", [](GUIStringData& s) { s.Fill('z', 6, 3); }, "abcdefzzz"},
        {"fill shortens", [](GUIStringData& s) { s.Fill('z', 1, 2); }, "azz"},
        {"assign a part", [&](GUIStringData& s) { s.assign(xy.get(), 1, 1); }, "Y"},
        {"assign from itself", [](GUIStringData& s) { s.assign(&s, 2, 3); }, "cde"},
        {"assign bytes", [](GUIStringData& s) { s.AssignStr("0123456789", 8); }, "01234567"},
        {"assign wide", [](GUIStringData& s) { s.AssignWStr(L"uv", 2); }, "uv"},
        {"upper", [](GUIStringData& s) { s.toUpper(); }, "ABCDEF"},
    };
    for (const Case& c : cases) {
        const SmartPtr<GUIStringData> body = Text("abcdef");
        c.change(*body);
        EXPECT_EQ(Narrow(*body), c.result) << c.name;
        EXPECT_EQ(body->GetAt(body->GetLength()), 0u) << c.name;
        // The capacity may exceed what the text needs, because a body that was shortened need not
        // give cells back.
        EXPECT_GE(body->GetCapacity(), body->GetLength() + 1) << c.name;
    }
}

TEST_F(GUIStringDataTest, CaseMappingLeavesCodesAbove255Alone)
{
    const SmartPtr<GUIStringData> body(new GUIStringData(L"a\u4E2D\u00E9"));
    body->toUpper();
    EXPECT_EQ(body->GetAt(0), static_cast<uint32_t>('A'));
    EXPECT_EQ(body->GetAt(1), 0x4E2Du);
    // The "C" locale maps no letter above 127.
    EXPECT_EQ(body->GetAt(2), 0xE9u);
    body->toLowerCase();
    EXPECT_EQ(body->GetAt(0), static_cast<uint32_t>('a'));
    const SmartPtr<GUIStringData> other(new GUIStringData(L"A\u4E2D\u00E9"));
    EXPECT_EQ(body->CompareNoCase(other.get()), 0);
}

// The result is the plain difference of the first unequal codes, not just a sign: "abc" against
// "ABC" gives 97 - 65 = 32. If one text is the start of the other, the shorter one sorts first
// with -1 or 1.
TEST_F(GUIStringDataTest, ComparisonsReturnTheFirstDifferenceOrTheLengthOrder)
{
    struct Case
    {
        const char* a;
        const char* b;
        int compare;
        int noCase;
    };
    const Case cases[] = {
        {"abc", "abd", -1, -1}, {"ab", "abc", -1, -1}, {"abc", "ab", 1, 1},
        {"abc", "abc", 0, 0},   {"abc", "ABC", 32, 0}, {"b", "a", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.a)->Compare(Text(c.b).get()), c.compare) << c.a << " " << c.b;
        EXPECT_EQ(Text(c.a)->CompareNoCase(Text(c.b).get()), c.noCase) << c.a << " " << c.b;
    }
    const SmartPtr<GUIStringData> high(new GUIStringData(L"\u4E2D"));
    EXPECT_EQ(high->Compare(Text("a").get()), 0x4E2D - 'a');
}

TEST_F(GUIStringDataTest, ComparisonsWithBytesStartAtTheirIndex)
{
    struct Case
    {
        const char* text;
        const char* bytes;
        int start;
        int noCase;
        int compare;
    };
    // The bytes are compared with the rest of the text from the start index. "abc" against "AB"
    // gives 1 without case because the text is longer, but 32 with case because the first letters
    // already differ. A start equal to the length leaves an empty rest, which equals ""; a start
    // beyond it or below 0 gives -1.
    const Case cases[] = {
        {"abc", "ABC", 0, 0, 'a' - 'A'},
        {"abc", "AB", 0, 1, 'a' - 'A'},
        {"abc", "ABCD", 0, -1, 'a' - 'A'},
        {"abc", "c", 2, 0, 0},
        {"1", "1", 0, 0, 0},
        {"1", "10", 0, -1, -1},
        {"abc", "", 3, 0, 0},
        {"abc", "x", 5, -1, -1},
        {"abc", "b", -1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.text)->CompareNoCase(c.bytes, c.start), c.noCase)
            << c.text << " " << c.bytes << " " << c.start;
        EXPECT_EQ(Text(c.text)->compare(c.bytes, c.start), c.compare)
            << c.text << " " << c.bytes << " " << c.start;
    }
}

TEST_F(GUIStringDataTest, ToIntReadsAnOptionalMinusAndDigitsAfterSpaces)
{
    struct Case
    {
        const char* text;
        unsigned short start;
        int value;
    };
    // A plus sign is not accepted, so "+5" reads as 0. Reading ends at the first character that is
    // no digit, and 4294967297, which is 2 to the power 32 plus 1, wraps to 1. A start beyond the
    // text gives 0.
    const Case cases[] = {{"  -42x", 0, -42}, {"+5", 0, 0},         {"", 0, 0},  {"x17", 1, 17},
                          {"\t\n 9", 0, 9},   {"4294967297", 0, 1}, {"-", 0, 0}, {"12", 5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.text)->ToInt(c.start), c.value) << c.text;
}

// Forward searches from a start outside the text find nothing. For rFind, -1 means from the end
// and any other start is the last position where a match may begin: "bc" in "abcbc" from 2 is
// found at 1, not 3. An empty pattern matches at the start position itself, yet is not found in an
// empty text. The temporary bodies live until the end of each statement, so the bare pointers stay
// valid during the call.
TEST_F(GUIStringDataTest, SearchesFindTheFirstOrLastOccurrence)
{
    EXPECT_EQ(Text("abc")->find('c', 5), -1);
    EXPECT_EQ(Text("abc")->find('c', 0), 2);
    EXPECT_EQ(Text("abc")->find('c', -1), -1);
    EXPECT_EQ(Text("abc")->find(Text("").get(), 1), 1);
    EXPECT_EQ(Text("")->find(Text("").get(), 0), -1);
    EXPECT_EQ(Text("abcbc")->find(Text("bc").get(), 2), 3);
    EXPECT_EQ(Text("abcb")->find(Text("bcd").get(), 0), -1);
    EXPECT_EQ(Text("aBcBC")->findNoCase(Text("bc").get(), 0), 1);
    EXPECT_EQ(Text("abca")->rFind('a', -1), 3);
    EXPECT_EQ(Text("abca")->rFind('a', 2), 0);
    EXPECT_EQ(Text("abca")->rFind('a', -2), -1);
    EXPECT_EQ(Text("")->rFind('a', -1), -1);
    EXPECT_EQ(Text("abcbc")->rFind(Text("bc").get(), -1), 3);
    EXPECT_EQ(Text("abcbc")->rFind(Text("bc").get(), 2), 1);
    EXPECT_EQ(Text("abc")->rFind(Text("").get(), -1), 3);
    EXPECT_EQ(Text("abc")->rFind(Text("").get(), 1), 1);
    EXPECT_EQ(Text("ab")->rFind(Text("abc").get(), -1), -1);
    EXPECT_EQ(Text("abcb")->findOneOf(Text("xc").get(), 0), 2);
    EXPECT_EQ(Text("abcb")->findOneOf(Text("").get(), 0), -1);
    EXPECT_EQ(Text("abcb")->findOneOf(Text("bx").get(), 2), 3);
}

TEST_F(GUIStringDataTest, TheEmptyBodyIsOneBodyForTheWholeProcess)
{
    GUIStringData* const empty = GetEmptyGUIStringData();
    EXPECT_EQ(empty, GetEmptyGUIStringData());
    EXPECT_EQ(empty->GetLength(), 0);
    EXPECT_EQ(empty->GetAt(0), 0u);
    // The test takes no reference, so the count of at least 1 is the process's own hold on the
    // body.
    EXPECT_GE(empty->GetRefCount(), 1);
}

// Lengths and capacities are 16-bit: longer texts and the largest reserve are cut at 65,534
// characters, and growing past that limit cuts instead of writing past the cells.
TEST_F(GUIStringDataTest, TextsBeyond65534CharactersAreCutAndNothingWritesPastTheBody)
{
    const std::string longText(70000, 'x');
    const SmartPtr<GUIStringData> cut(new GUIStringData(longText));
    EXPECT_EQ(cut->GetLength(), kGUIStringMaxLength);
    EXPECT_EQ(cut->GetCapacity(), kGUIStringMaxLength + 1);
    // A length of 65,535 would need 65,536 cells, one more than a 16-bit capacity can express, so
    // the reserve is cut by one character.
    const SmartPtr<GUIStringData> reserve(new GUIStringData(static_cast<unsigned short>(65535)));
    EXPECT_EQ(reserve->GetCapacity(), kGUIStringMaxLength + 1);
    reserve->Fill('y', 0, 65535);
    EXPECT_EQ(reserve->GetLength(), kGUIStringMaxLength);
    EXPECT_EQ(reserve->GetAt(kGUIStringMaxLength), 0u);

    const SmartPtr<GUIStringData> grown = Text("ab");
    // The inserted text is shortened, not the tail: between "a" and "b" there is room for 65,534 -
    // 2 = 65,532 of the x characters, and "b" stays last.
    grown->insert(1, cut.get());
    EXPECT_EQ(grown->GetLength(), kGUIStringMaxLength);
    EXPECT_EQ(grown->GetAt(0), static_cast<uint32_t>('a'));
    EXPECT_EQ(grown->GetAt(kGUIStringMaxLength - 1), static_cast<uint32_t>('b'));
    grown->AssignStr(longText.c_str(), static_cast<int>(longText.size()));
    EXPECT_EQ(grown->GetLength(), kGUIStringMaxLength);
    const std::wstring wide(70000, L'w');
    grown->AssignWStr(wide.c_str(), static_cast<int>(wide.size()));
    EXPECT_EQ(grown->GetLength(), kGUIStringMaxLength);
    // Position 60,000 plus 10,000 would end at 70,000, so only 5,534 characters are filled before
    // the limit.
    grown->Fill('z', 60000, 10000);
    EXPECT_EQ(grown->GetLength(), kGUIStringMaxLength);
    EXPECT_EQ(grown->GetAt(kGUIStringMaxLength), 0u);
}

} // namespace
} // namespace QORAPI
