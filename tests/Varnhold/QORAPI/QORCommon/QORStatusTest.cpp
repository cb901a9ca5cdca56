/*
 * Checks the text that QORStatusToString gives for status values, from a hand-picked table and
 * from the library's own list of constants. A named value yields the spelling of its constant, and
 * others yield text built around their number. Such built text lives in storage that belongs to
 * the calling thread, which the last test checks by keeping a pointer while another thread
 * converts.
 */
#include "QORStatus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

using namespace QORAPI;

namespace {

// A status value and the exact text expected for it. Values are given as plain numbers, so a
// constant whose number changes by mistake is noticed.
struct StatusCase
{
    QORStatus mValue;
    const char* mText;
};

// Every family: named values at both ends, the holes between and around them, and plain numbers.
const StatusCase kStatusCases[] = {
    {0, "QS_Success"},
    {10004, "QS_WSAEINTR"},
    {10035, "QS_WSAEWOULDBLOCK"},
    {10061, "QS_WSAECONNREFUSED"},
    {10071, "QS_WSAEREMOTE"},
    {10093, "QS_WSANOTINITIALISED"},
    {10101, "QS_WSAEDISCON"},
    {10072, "10072"},
    {9999, "9999"},
    {100000, "QS_Pending"},
    {100001, "QS_TimedOut"},
    {100002, "QS_Killed"},
    {100004, "QS_None"},
    {100005, "QS_AwaitingCompletion"},
    {100023, "QS_RecvMsg_InvalidLengthFieldSize"},
    {100057, "QS_ServerReq_TryNextServer"},
    {100067, "QS_GetCert_InvalidLoginReply"},
    {100068, "100068"},
    {100069, "QS_GetCert_UnexpectedLoginChallenge"},
    {100095, "QS_HTTP_TooManyRedirects"},
    {100110, "QS_GameSpySupport_ConnError"},
    {100111, "100111"},
    {-1, "QS_CommServ_Failure"},
    {-20, "QS_CommServ_StatusCommon_BannedAddress"},
    {-21, "-21"},
    {-1199, "QS_DirServ_FailureStart"},
    {-1224, "QS_DirServ_MultiGetFailedAllRequests"},
    {-1499, "QS_AuthServ_FailureStart"},
    {-1501, "-1501"},
    {-1513, "QS_AuthServ_SetCUDError"},
    {-1902, "QS_EventServ_InvalidDataType"},
    {-2500, "QS_RoutingServG2_BlankNamesNotAllowed"},
    {-2532, "QS_RoutingServG2_MustBeModerator"},
    {-2533, "-2533"},
    {-2534, "QS_RoutingServG2_MustBeSelf"},
    {-2546, "QS_RoutingServG2_SubscriptionDoesNotExist"},
    {-2547, "QS_RoutingServG2_SubscriptionDoesNotExists"},
    {-2552, "QS_RoutingServG2_JoinCanceled"},
    {-2617, "QS_ProfileServ_RemoveNewsLettersFailed"},
    {-2800, "QS_DBProxyServ_DBError"},
    {-2805, "-2805"},
    {-2814, "QS_DBProxyServ_OutOfDate"},
    {-2817, "QS_DBProxyServ_DataAlreadyExists"},
    {-2899, "-2899"},
    {-2900, "QS_DBProxyServ_GameSpecificErrorStart"},
    {-2901, "DBProxyServ_GameSpecificError-2901"},
    {-2903, "QS_DBProxyServ_GameSpecificWarriorNameDoesNotExist"},
    {-2950, "DBProxyServ_GameSpecificError-2950"},
    {-2999, "QS_DBProxyServ_GameSpecificErrorEnd"},
    {-3000, "-3000"},
};

} // namespace

// The range from -2900 to -2999 has a rule of its own: -2900, -2903 and -2999 have names, while
// unnamed values inside it, such as -2901, get a prefix before the number. Just outside it, -2899
// and -3000 print as bare numbers.
TEST(QORStatusTest, EveryFamilyPrintsItsNameOrItsNumber)
{
    for (const StatusCase& c : kStatusCases)
        EXPECT_STREQ(QORStatusToString(c.mValue), c.mText) << c.mValue;
}

TEST(QORStatusTest, EveryNameIsTheConstantsOwnSpellingAndUnique)
{
    // Collects the names seen so far, since inserting one a second time reports false.
    std::set<std::string> names;
// The #name form turns the constant's identifier into text, so the expected spelling cannot drift
// from the declaration. The value argument is not used.
#define QOR_STATUS_CHECK(name, value)                                                              \
    EXPECT_STREQ(QORStatusToString(name), #name);                                                  \
    EXPECT_TRUE(names.insert(#name).second) << #name;
    // Expands the check once for each entry of the list. The total checked afterwards is fixed, so
    // adding or removing a constant means updating that number too.
    QOR_STATUS_LIST(QOR_STATUS_CHECK)
#undef QOR_STATUS_CHECK
    EXPECT_EQ(names.size(), 306u);
}

// Unnamed values are printed into a buffer of the calling thread: another thread's conversion
// never changes a text this thread holds.
TEST(QORStatusTest, UnnamedTextsOfTwoThreadsDoNotOverwriteEachOther)
{
    // Keeps the returned pointer and not a copy, so an overwritten buffer would show in the final
    // comparison.
    const char* const mine = QORStatusToString(123456);
    std::thread other([] {
        for (int i = 0; i < 1000; ++i)
            QORStatusToString(-3000 - i);
    });
    // Joining first ensures that the other thread's thousand conversions, -3000 down to -3999, are
    // over before the text is compared.
    other.join();
    EXPECT_STREQ(mine, "123456");
}
