/*
 * Covers the string helpers: case mapping, comparison without case, conversion between narrow and
 * wide text, and the shared empty strings. The comparison function and the StringLessNoCase
 * functor have to agree, since the functor orders map keys.
 */
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <map>

using namespace QORAPI;

TEST(StringUtilTest, CaseMappingKeepsHighBytes)
{
    // 0xE9 and 0xC9 are a small and capital pair in Latin-1, yet neither is mapped.
    EXPECT_EQ(StringToUpperCase("ab\xE9z"), "AB\xE9Z");
    EXPECT_EQ(StringToLowerCase("AB\xC9Z"), "ab\xC9z");
    EXPECT_EQ(StringToUpperCase(""), "");
    std::wstring wide = L"abc";
    WStringToUpperCaseInPlace(wide);
    EXPECT_EQ(wide, L"ABC");
}

TEST(StringUtilTest, CompareNoCaseTable)
{
    struct Case
    {
        const char* mA;
        const char* mB;
        int mResult;
    };
    // Results are exactly -1, 0 or 1. Bytes compare as signed, so 0xE9 counts as -23 and sorts
    // before A.
    const Case cases[] = {
        {"abc", "ABC", 0}, {"abc", "abd", -1}, {"abc", "ab", 1}, {"ab", "abc", -1},
        {"", "", 0},       {"\xE9", "A", -1},  {"a_", "A[", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mA << " " << c.mB);
        EXPECT_EQ(StringCompareNoCase(c.mA, c.mB), c.mResult);
        EXPECT_EQ(StringLessNoCase()(c.mA, c.mB), c.mResult < 0);
    }
    EXPECT_EQ(WStringCompareNoCase(L"abc", L"ABC"), 0);
    EXPECT_EQ(WStringCompareNoCase(L"ab", L"ABC"), -1);
    // Cut to 16 bits this character would be 0 and sort before Z.
    EXPECT_EQ(WStringCompareNoCase(std::wstring(1, static_cast<wchar_t>(0x10000)), L"Z"), 1);
    std::map<std::string, int, StringLessNoCase> names;
    names["Room"] = 1;
    EXPECT_EQ(names.count("ROOM"), 1u);
}

TEST(StringUtilTest, ConversionsStopAtAnEmbeddedNulUnlessExact)
{
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(StringToWString(withNul), L"a");
    // Passing 0 converts the full length, embedded NUL included.
    EXPECT_EQ(StringToWString(withNul, 0), std::wstring(L"a\0b", 3));
    EXPECT_EQ(WStringToString(std::wstring(L"x\0y", 3)), "x");
    EXPECT_EQ(WStringToString(std::wstring(L"x\0y", 3), 0), std::string("x\0y", 3));
    EXPECT_EQ(StringToWString(""), L"");
    EXPECT_EQ(WStringToString(L"plain"), "plain");
    // Characters the code page cannot map become one "?" each.
    EXPECT_EQ(WStringToString(std::wstring(2, static_cast<wchar_t>(0x4E2D))), "??");
}

TEST(StringUtilTest, EmptyStringsAreShared)
{
    EXPECT_EQ(&GetEmptyStr(), &GetEmptyStr());
    EXPECT_EQ(&GetEmptyWStr(), &GetEmptyWStr());
    EXPECT_TRUE(GetEmptyStr().empty());
}
