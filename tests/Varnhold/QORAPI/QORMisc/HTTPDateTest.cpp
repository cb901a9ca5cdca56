/*
 * Checks the conversion between HTTP date texts and seconds since 1970 in both directions. Parsing
 * is held against times that Utc works out through the C library, so those expected values do not
 * come from the code under test. Formatting is compared with strftime and then parsed back, which
 * ties the two functions to each other.
 */
#include "HTTPDate.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

using QORAPI::MakeInternetDateTime;
using QORAPI::ParseInternetDateTime;

namespace {

// The month is 1 to 12 here, while tm_mon counts from 0 and tm_year from 1900, so 6 November 1994
// becomes 94, 10, 6. timegm reads the parts as UTC; mktime would shift the result by the machine's
// time zone.
int64_t Utc(int year, int month, int day, int hour, int minute, int second)
{
    std::tm parts = {};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return static_cast<int64_t>(timegm(&parts));
}

TEST(HTTPDateTest, TheThreeFormsNameOneInstant)
{
    const int64_t expected = Utc(1994, 11, 6, 8, 49, 37);
    EXPECT_EQ(ParseInternetDateTime("Sun, 06 Nov 1994 08:49:37 GMT"), expected);
    EXPECT_EQ(ParseInternetDateTime("Sunday, 06-Nov-94 08:49:37 GMT"), expected);
    EXPECT_EQ(ParseInternetDateTime("Sun Nov  6 08:49:37 1994"), expected);
    EXPECT_EQ(ParseInternetDateTime("Sun, 06 NOV 1994 08:49:37 GMT"), expected);
}

struct Case
{
    const char* mText;
    int64_t mExpected;
};

TEST(HTTPDateTest, ReadsFieldsWithoutRangeChecks)
{
    const Case cases[] = {
        // A day past the month's end runs on into the next month.
        {"Fri, 31 Feb 1995 00:00:00 GMT", Utc(1995, 3, 3, 0, 0, 0)},
        // Two-digit years are of the 1900s.
        {"Thursday, 05-Jan-05 12:00:00 GMT", Utc(1905, 1, 5, 12, 0, 0)},
        {"Mon, 29 Feb 2016 23:59:59 GMT", Utc(2016, 2, 29, 23, 59, 59)},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mText);
        EXPECT_EQ(ParseInternetDateTime(c.mText), c.mExpected);
    }
}

// Zero is the answer for text that cannot be read and also the true value of 1 January 1970, so a
// caller cannot tell the two apart. The month's case matters: "NOV" is read, "nov" is refused.
TEST(HTTPDateTest, MalformedTextsGiveZero)
{
    const char* const texts[] = {
        "",
        "Sun,",
        "Sun, 06 nov 1994 08:49:37 GMT",
        "Sun, 06 Nov 1994 8:49:37 GMT",
        "Sun, 06 Nov 1994 08-49-37 GMT",
        "Sun, 06 Xyz 1994 08:49:37 GMT",
        "Sun, 06 Nov",
        "Sun, 06",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseInternetDateTime(text), 0);
    }
    EXPECT_EQ(ParseInternetDateTime(nullptr), 0);
}

TEST(HTTPDateTest, EndlessNumbersDoNotOverflow)
{
    // Under the undefined-behaviour checker an overflow would end the test.
    const std::string digits(40, '9');
    // Where char is signed these bytes are negative, so arithmetic on them can run towards the
    // lower limit as the nines run towards the upper one.
    const std::string noise(40, '\xF8');
    for (const std::string& field : {digits, noise}) {
        EXPECT_NE(ParseInternetDateTime(("Sun, " + field + " Nov 1994 08:49:37 GMT").c_str()),
                  784111777);
        EXPECT_NE(ParseInternetDateTime(("Sun, 06 Nov " + field + " 08:49:37 GMT").c_str()),
                  784111777);
    }
}

TEST(HTTPDateTest, FormatsRFC1123AndReadsItBack)
{
    // 03:14:08 on 19 January 2038 is 2147483648, one more than a signed 32-bit number holds, so a
    // narrowed time would show here.
    const int64_t times[] = {0, 784111777, Utc(2000, 2, 29, 1, 2, 3), Utc(2038, 1, 19, 3, 14, 8),
                             Utc(2099, 12, 31, 23, 59, 59)};
    for (const int64_t time : times) {
        const std::string text = MakeInternetDateTime(time);
        SCOPED_TRACE(text);
        EXPECT_EQ(text.size(), 29u);
        EXPECT_EQ(ParseInternetDateTime(text.c_str()), time);
        char expected[64];
        const time_t seconds = static_cast<time_t>(time);
        std::tm parts = {};
        gmtime_r(&seconds, &parts);
        std::strftime(expected, sizeof(expected), "%a, %d %b %Y %H:%M:%S GMT", &parts);
        EXPECT_EQ(text, expected);
    }
    EXPECT_EQ(MakeInternetDateTime(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(MakeInternetDateTime(0), "Thu, 01 Jan 1970 00:00:00 GMT");
}

} // namespace
