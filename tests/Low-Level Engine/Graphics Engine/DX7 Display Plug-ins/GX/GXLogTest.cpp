/*
 * Checks how log lines are cut and ended, when they are echoed to standard error, and which level
 * a setting selects.
 */
#include "GXCore.h"
#include "GXLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(GXLog, CutsALongMessageTo1021CharactersAndEndsItWithANewline)
{
    const std::string text(1500, 'x');
    char line[1024];
    GXFormatLogLine(line, "%s", text.c_str());
    // 1021 characters and the newline make 1022, and the terminating null brings the use to 1023
    // of the 1024 bytes.
    EXPECT_EQ(std::strlen(line), 1022u);
    EXPECT_EQ(line[1021], '\n');
    EXPECT_EQ(std::string(line, 1021), std::string(1021, 'x'));
}

TEST(GXLog, EchoesToStandardErrorWhenVH_GX_LOGIsSetEvenToTheEmptyString)
{
    unsetenv("VH_GX_LOG");
    testing::internal::CaptureStderr();
    GXLog("GX: once %d", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GX: once 1\n");
    setenv("VH_GX_LOG", "", 1);
    testing::internal::CaptureStderr();
    GXLog("GX: twice %d", 2);
    // The line appears twice because the echo comes on top of the usual output; being set is what
    // counts, not the value.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GX: twice 2\nGX: twice 2\n");
    unsetenv("VH_GX_LOG");
}

TEST(GXLog, TheLogValueSelectsTheImplementationsLevelCaseSensitively)
{
    const struct
    {
        const char* value;
        WGPULoggingType level;
    } cases[] = {
        {"debug", WGPULoggingType_Verbose}, {"info", WGPULoggingType_Info},
        {"Debug", WGPULoggingType_Warning}, {"", WGPULoggingType_Warning},
        {"1", WGPULoggingType_Warning},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GXLogThreshold(c.value), c.level) << c.value;
}

} // namespace
