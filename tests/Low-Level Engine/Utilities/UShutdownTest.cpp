#include "UShutdown.h"

#include <csignal>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string gCalls;

void RecordA(bool normalEnd) { gCalls += normalEnd ? "A+" : "A-"; }
void RecordB(bool normalEnd) { gCalls += normalEnd ? "B+" : "B-"; }
void RecordC(bool normalEnd) { gCalls += normalEnd ? "C+" : "C-"; }
void RegistersC(bool normalEnd)
{
    gCalls += normalEnd ? "R+" : "R-";
    URegisterShutdown(RecordC);
}

}  // namespace

TEST(UShutdownTest, RunsLastRegisteredFirstAndReturns)
{
    gCalls.clear();
    EXPECT_EQ(URegisterShutdown(RecordA), keseOK);
    URegisterShutdown(RecordB);
    URegisterShutdown(RecordC);
    UShutdown(true, false);
    EXPECT_EQ(gCalls, "C+B+A+");
    EXPECT_TRUE(UShutdownInProgress());

    gCalls.clear();
    UShutdown(false, false);  // the registry was emptied
    EXPECT_EQ(gCalls, "");
}

TEST(UShutdownTest, FunctionRegisteredDuringShutdownRunsNext)
{
    gCalls.clear();
    URegisterShutdown(RecordA);
    URegisterShutdown(RegistersC);
    URegisterShutdown(RecordB);
    UShutdown(false, false);
    EXPECT_EQ(gCalls, "B-R-C-A-");
}

TEST(UShutdownTest, ExitProcessEndsWithStatusZeroOrAbort)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(UShutdown(true, true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(UShutdown(false, true), testing::KilledBySignal(SIGABRT), "");
}

TEST(UShutdownTest, OSTypeFromVersion)
{
    struct Case {
        std::uint32_t version;
        unsigned long type;
    };
    const Case cases[] = {
        {0x0A00000A, 3},  // this platform
        {0x00000005, 3}, {0x00000004, 4}, {0x80000003, 4}, {0x80000004, 1},
        {0x80000904, 1}, {0x80000A04, 2}, {0x80000005, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UOSTypeFromVersion(c.version), c.type) << std::hex << c.version;
    }
    EXPECT_EQ(UGetOSType(), 3u);
}

TEST(UShutdownTest, OSLanguageComesFromTheEnvironment)
{
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(UGetOSLanguage(), 1031);
    unsetenv("LC_ALL");
}
