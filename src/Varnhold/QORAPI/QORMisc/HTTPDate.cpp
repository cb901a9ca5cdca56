#include "HTTPDate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace QORAPI {

namespace {

const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar; January and February
// count as months 11 and 12 of the year before.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int64_t& month, int64_t& day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

void Skip(const char*& p, const char* set)
{
    while (*p != '\0' && std::strchr(set, *p) != nullptr)
        ++p;
}

// Adds every character up to the next stop character as a decimal digit; false at the text's end.
// The value stays within a billion either way, which no date field reaches, so that a long run
// of characters cannot overflow it.
bool ReadNumber(const char*& p, const char* stops, int64_t& value)
{
    constexpr int64_t kLimit = 1000000000;
    value = 0;
    while (*p != '\0' && std::strchr(stops, *p) == nullptr) {
        value = std::clamp<int64_t>(value * 10 + (*p - '0'), -kLimit, kLimit);
        ++p;
    }
    return *p != '\0';
}

int MonthIndex(const char* p)
{
    for (int i = 0; i < 12; ++i) {
        const char* const name = kMonthNames[i];
        const bool capitalised = p[0] == name[0] && p[1] == name[1] && p[2] == name[2];
        const bool upper =
            p[0] == name[0] && p[1] == name[1] - 'a' + 'A' && p[2] == name[2] - 'a' + 'A';
        if (capitalised || upper)
            return i;
    }
    return -1;
}

} // namespace

int64_t ParseInternetDateTime(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    Skip(p, " ");
    while (*p != '\0' && *p != ' ')
        ++p;
    if (*p == '\0')
        return 0;
    Skip(p, " ");
    int64_t day = 0;
    bool haveDay = false;
    if (IsDigit(*p)) {
        if (!ReadNumber(p, "- ", day))
            return 0;
        haveDay = true;
        Skip(p, "- ");
    }
    if (std::strlen(p) < 3)
        return 0;
    const int month = MonthIndex(p);
    if (month < 0)
        return 0;
    p += 3;
    Skip(p, "- ");
    if (!haveDay) {
        if (!ReadNumber(p, "- ", day))
            return 0;
        Skip(p, "- ");
    }
    int64_t year = 0;
    bool haveYear = false;
    if (std::strlen(p) < 3 || p[2] != ':') {
        if (!ReadNumber(p, " ", year) && year == 0)
            return 0;
        haveYear = true;
    }
    Skip(p, " ");
    if (std::strlen(p) < 8 || !IsDigit(p[0]) || !IsDigit(p[1]) || p[2] != ':' || !IsDigit(p[3]) ||
        !IsDigit(p[4]) || p[5] != ':' || !IsDigit(p[6]) || !IsDigit(p[7]))
        return 0;
    const int64_t hours = (p[0] - '0') * 10 + (p[1] - '0');
    const int64_t minutes = (p[3] - '0') * 10 + (p[4] - '0');
    const int64_t seconds = (p[6] - '0') * 10 + (p[7] - '0');
    p += 8;
    Skip(p, " ");
    if (!haveYear && !ReadNumber(p, " ", year) && year == 0)
        return 0;
    if (year < 100)
        year += 1900;
    return DaysFromCivil(year, month + 1, day) * 86400 + hours * 3600 + minutes * 60 + seconds;
}

std::string MakeInternetDateTime(int64_t time)
{
    int64_t days = time / 86400;
    int64_t rest = time % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
    CivilFromDays(days, year, month, day);
    // 1970-01-01 was a Thursday.
    int64_t weekDay = (days + 4) % 7;
    if (weekDay < 0)
        weekDay += 7;
    char out[64];
    std::snprintf(out, sizeof(out), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDayNames[weekDay],
                  static_cast<int>(day), kMonthNames[(month - 1) % 12], static_cast<int>(year),
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return out;
}

} // namespace QORAPI
