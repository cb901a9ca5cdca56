/*
 * Checks the checksum, the performance timers, the opening of addresses and the debug dump. Timer
 * totals, the browse opener and its callback are shared by the whole process, so tests start the
 * timing afresh, clear their records and take their functions out again at the end.
 */
#include "QORUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QORAPI;

TEST(QORUtilitiesTest, CRC16OfCatalogueTexts)
{
    CRC16 crc(0, 0);
    crc.Put("123456789", 9);
    EXPECT_EQ(crc.Get(), 0xFEE8);
    // Returns to the starting value, so the next result does not depend on the digits before it.
    crc.Reset();
    crc.Put("abc", 3);
    EXPECT_EQ(crc.Get(), 0xCADB);
    EXPECT_EQ(gCRC16Table[1], 0x8005);
    CRC16 withXor(0, 0xFFFF);
    withXor.Put("123456789", 9);
    // The second constructor argument is XORed into the result: 0xFEE8 becomes 0x0117.
    EXPECT_EQ(withXor.Get(), 0xFEE8 ^ 0xFFFF);
}

TEST(QORUtilitiesTest, NamedTimersAreInertAndNestedOnesCountTheOuterSpan)
{
    PerfTimer::GlobalStart();
    {
        PerfTimer named("named");
        named.Start();
        named.Stop();
    }
    PerfTimer::GlobalStop();
    // A timer with a name adds nothing, so the total is exactly zero and not just small.
    EXPECT_EQ(PerfTimer::GetCountedTime(), 0.0);

    PerfTimer::GlobalStart();
    {
        PerfTimer outer;
        {
            // Its span lies within that of outer, so it must not be added on top; counted time may
            // not exceed elapsed time.
            PerfTimer inner;
        }
        outer.Stop();
        // Stopping again must not count the span twice.
        outer.Stop();
    }
    PerfTimer::GlobalStop();
    EXPECT_GE(PerfTimer::GetCountedTime(), 0.0);
    EXPECT_LE(PerfTimer::GetCountedTime(), PerfTimer::GetElapsedTime());
    EXPECT_LE(PerfTimer::GetPercentTime(), 1.0);
}

namespace {

// Globals, because the opener and the callback are plain function pointers that cannot capture a
// test's locals.
std::vector<std::string> gOpened;
std::vector<std::string> gHooked;

int RecordOpen(const char* address)
{
    gOpened.push_back(address);
    return 1;
}

void RecordHook(const char* address, void* user)
{
    // The plus sign records that the user pointer arrived with the call.
    gHooked.push_back(std::string(address) + (user != nullptr ? "+" : ""));
}

} // namespace

// Addresses come from downloaded pages: only web and mail addresses reach the system's opener.
TEST(QORUtilitiesTest, BrowseOpensOnlyWebAndMailAddresses)
{
    gOpened.clear();
    gHooked.clear();
    SetBrowseOpener(&RecordOpen);
    int user = 0;
    SetPreBrowseCallback(&RecordHook, &user);
    struct Case
    {
        const char* mAddress;
        bool mOpened;
    };
    const Case cases[] = {{"http://example.invalid/", true},
                          {"HTTPS://example.invalid/", true},
                          {"mailto:someone@example.invalid", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"/usr/bin/xterm", false},
                          {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mAddress);
        EXPECT_EQ(Browse(c.mAddress), c.mOpened);
    }
    // The scheme is matched without regard to case, and the address is handed on in its original
    // spelling.
    EXPECT_EQ(gOpened,
              (std::vector<std::string>{"http://example.invalid/", "HTTPS://example.invalid/",
                                        "mailto:someone@example.invalid"}));
    // The callback runs before the decision, so it sees the refused addresses as well, even the
    // empty one.
    EXPECT_EQ(gHooked.size(), std::size(cases));
    EXPECT_EQ(gHooked.front(), "http://example.invalid/+");
    // The callback holds a pointer to the local user, so it must be removed before this test
    // returns.
    SetPreBrowseCallback(nullptr, nullptr);
    SetBrowseOpener(nullptr);
}

TEST(QORUtilitiesTest, DebugStackDumpDoesNothing)
{
    // There is no dump file name, and asking for a dump reports failure.
    EXPECT_TRUE(QORDebug::GetStackFileName().empty());
    EXPECT_FALSE(QORDebug::DumpStackToFile(nullptr));
}
