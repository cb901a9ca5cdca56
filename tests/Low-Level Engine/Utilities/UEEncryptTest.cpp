/*
 * Checks that UEEncryptUString and UEDecryptUString are inverse, and which damaged forms the
 * decoder refuses. The scrambled form is all hex digits: two length fields of 8, then 8 for each
 * group of four text bytes, then a checksum of 8. Scrambled supplies good forms, and the tests
 * edit them at fixed offsets, so groups start at 16 and the checksum takes the last 8 digits. Any
 * change to that layout breaks these offsets.
 */
#include "UEEncrypt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

std::string Scrambled(const char* text)
{
    UString out;
    UEEncryptUString(UString(text), out);
    return out.GetText();
}

} // namespace

TEST(UEEncryptTest, RoundTripsOfTextsOfEveryPadding)
{
    // The lengths leave 0, 3, 2 and 1 bytes of padding in the first four cases, and the trailing
    // spaces must not be mistaken for padding.
    const char* const texts[] = {
        "", "a", "ab", "abc", "abcd", "Hello", "Campaign password 7", "trailing   "};
    for (const char* text : texts) {
        const std::string scrambled = Scrambled(text);
        const std::size_t padded = (std::strlen(text) + 3) / 4 * 4;
        // For "Hello", 5 bytes are padded to 8, which gives 24 + 16 = 40 digits.
        EXPECT_EQ(scrambled.size(), 24 + 2 * padded) << text;
        for (const char c : scrambled) {
            ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))
                << scrambled;
        }
        // The old content shows that decoding replaces the text, which matters most for the empty
        // case.
        UString decoded("junk");
        EXPECT_TRUE(UEDecryptUString(UString(scrambled.c_str()), decoded)) << text;
        EXPECT_STREQ(decoded.GetText(), text);
    }
}

TEST(UEEncryptTest, TheScrambledFormDoesNotShowTheText)
{
    const std::string scrambled = Scrambled("AAAAAAAA");
    // Both groups hold the same word; neither shows the bytes 0x41.
    EXPECT_EQ(scrambled.substr(16, 8), scrambled.substr(24, 8));
    EXPECT_EQ(scrambled.find("41414141"), std::string::npos);
}

TEST(UEEncryptTest, HighBytesSurvive)
{
    // Bytes from 0x80 up are negative where char is signed, so a sign extension while packing a
    // group would spoil its neighbours.
    const char text[] = "\x80\xFF\xE9t\xC4";
    UString decoded;
    EXPECT_TRUE(UEDecryptUString(UString(Scrambled(text).c_str()), decoded));
    EXPECT_STREQ(decoded.GetText(), text);
}

TEST(UEEncryptTest, LowerCaseDigitsAreAccepted)
{
    std::string scrambled = Scrambled("Varnhold");
    for (char& c : scrambled) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    UString decoded;
    EXPECT_TRUE(UEDecryptUString(UString(scrambled.c_str()), decoded));
    EXPECT_STREQ(decoded.GetText(), "Varnhold");
}

TEST(UEEncryptTest, AnyChangedDigitOfAGroupFailsTheChecksum)
{
    const std::string scrambled = Scrambled("Hello world");
    // Covers the group digits only: 11 characters are padded to 12, so positions 16 to 39 are
    // changed, one at a time.
    for (std::size_t position = 16; position + 8 < scrambled.size(); ++position) {
        std::string damaged = scrambled;
        damaged[position] = damaged[position] == '0' ? '1' : '0';
        UString decoded;
        EXPECT_FALSE(UEDecryptUString(UString(damaged.c_str()), decoded)) << position;
    }
}

TEST(UEEncryptTest, MalformedFormsAreRefusedWithAnEmptyText)
{
    const std::string good = Scrambled("Hello"); // n = 5, p = 8: 40 characters
    const std::string wrongPadding =
        Scrambled("Hello").substr(0, 8) + Scrambled("Hi").substr(0, 8) + good.substr(16);
    std::string notHex = good;
    notHex[20] = 'G';
    std::string badChecksum = good;
    // 'x' is not a hex digit, so this counts as malformed and empties the text; a checksum of
    // valid digits that merely mismatches does not.
    badChecksum[good.size() - 1] = 'x';
    const std::string cases[] = {
        "",
        good.substr(0, 23),              // shorter than the smallest form
        good.substr(0, good.size() - 1), // cut inside the checksum
        good.substr(0, 30),              // fewer group fields than p announces
        wrongPadding,                    // p (4) below n (5)
        notHex,
        badChecksum,
        Scrambled("abc").substr(0, 8) + std::string("ZZZZZZZZ") + good.substr(16),
    };
    for (const std::string& damaged : cases) {
        UString decoded("previous");
        EXPECT_FALSE(UEDecryptUString(UString(damaged.c_str()), decoded)) << damaged;
        EXPECT_STREQ(decoded.GetText(), "") << damaged;
    }
}

TEST(UEEncryptTest, AnAbsurdLengthDoesNotRunAway)
{
    // Length fields of all F digits claim a text of gigabytes: refused, nothing is read past the end.
    UString huge;
    UEEncryptUString(UString("x"), huge);
    std::string form = huge.GetText();
    const std::string padded(8, 'F');
    // The groups and checksum of "x" stay in place, so the refusal comes from the two length
    // fields alone.
    form = padded + padded + form.substr(16);
    UString decoded("previous");
    EXPECT_FALSE(UEDecryptUString(UString(form.c_str()), decoded));
    EXPECT_STREQ(decoded.GetText(), "");
}

TEST(UEEncryptTest, ABadChecksumStillDecodesTheText)
{
    std::string scrambled = Scrambled("Hello");
    const std::size_t last = scrambled.size() - 8;
    // The first checksum digit becomes another valid digit, so the form stays well made. The
    // caller gets false together with the decoded text, and must test the result before using the
    // text.
    scrambled[last] = scrambled[last] == '0' ? '1' : '0';
    UString decoded;
    EXPECT_FALSE(UEDecryptUString(UString(scrambled.c_str()), decoded));
    EXPECT_STREQ(decoded.GetText(), "Hello");
}
