/*
 * Tests the shutdown registry, which runs its functions in reverse order of registration and
 * empties as it goes, along with the system type and language queries. The recording functions
 * append a letter and a sign to gCalls, + for a normal end and - otherwise, so one string shows
 * both the order and the argument passed.
 */
#include "UShutdown.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::string gCalls;

void RecordA(bool normalEnd)
{
    gCalls += normalEnd ? "A+" : "A-";
}
void RecordB(bool normalEnd)
{
    gCalls += normalEnd ? "B+" : "B-";
}
void RecordC(bool normalEnd)
{
    gCalls += normalEnd ? "C+" : "C-";
}
void RegistersC(bool normalEnd)
{
    gCalls += normalEnd ? "R+" : "R-";
    URegisterShutdown(RecordC);
}

} // namespace

// UShutdown runs every function registered in the process, so each case runs in a child process of
// its own where only the test's functions are registered.
class UShutdownTest : public testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

namespace {

// Expectations that fail in the child don't reach the parent, so the verdict travels as the exit
// status. _exit skips exit handlers and static destructors, which keeps them from affecting that
// status.
void ExitWith(bool passed)
{
    std::fflush(stderr);
    _exit(passed ? 0 : 1);
}

} // namespace

TEST_F(UShutdownTest, RunsLastRegisteredFirstAndReturns)
{
    EXPECT_EXIT(
        {
            gCalls.clear();
            const bool registered = URegisterShutdown(RecordA) == keseOK;
            URegisterShutdown(RecordB);
            URegisterShutdown(RecordC);
            const bool before = UShutdownInProgress();
            UShutdown(true, false);
            const bool ran = gCalls == "C+B+A+" && UShutdownInProgress();
            gCalls.clear();
            UShutdown(false, false); // the registry was emptied
            ExitWith(registered && !before && ran && gCalls.empty());
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(UShutdownTest, FunctionRegisteredDuringShutdownRunsNext)
{
    EXPECT_EXIT(
        {
            gCalls.clear();
            URegisterShutdown(RecordA);
            URegisterShutdown(RegistersC);
            URegisterShutdown(RecordB);
            UShutdown(false, false);
            ExitWith(gCalls == "B-R-C-A-");
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(UShutdownTest, ExitProcessEndsWithStatusZeroOrAbort)
{
    EXPECT_EXIT(
        {
            URegisterShutdown(RecordA);
            UShutdown(true, true);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(UShutdown(false, true), testing::KilledBySignal(SIGABRT), "");
}

TEST_F(UShutdownTest, OSTypeFromVersion)
{
    struct Case
    {
        std::uint32_t version;
        unsigned long type;
    };
    // With the top bit set and a low byte of 4, the second byte decides: 9 gives type 1 and 10
    // gives type 2.
    const Case cases[] = {
        {0x0A00000A, 3}, // this platform
        {0x00000005, 3}, {0x00000004, 4}, {0x80000003, 4}, {0x80000004, 1},
        {0x80000904, 1}, {0x80000A04, 2}, {0x80000005, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UOSTypeFromVersion(c.version), c.type) << std::hex << c.version;
    }
    EXPECT_EQ(UGetOSType(), 3u);
}

TEST_F(UShutdownTest, OSLanguageComesFromTheEnvironment)
{
    const char* const previous = getenv("LC_ALL");
    // The value is copied because setenv may invalidate the pointer from getenv. An unset variable
    // is remembered through the null pointer, so it is unset again and not left empty.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(UGetOSLanguage(), 1031);
    if (previous != nullptr) {
        setenv("LC_ALL", saved.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}
