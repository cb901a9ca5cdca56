/*
 * Tests what a failed verification writes and how it ends the process, along with the log sink,
 * the stack reports and the error numbers. Calls that abort run in child processes whose standard
 * error is matched, while calls that return run in the test itself with standard error captured.
 * The fixture gives each test a temporary folder for one log file, which a test opens and sets as
 * the sink itself.
 */
#include "ESVerify.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ESResult.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

namespace {

class ESVerifyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // A writable array, because mkdtemp puts the real name in place of the X characters.
        char pattern[] = "/tmp/esverify-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override
    {
        // The log goes first, since rmdir removes only an empty folder. Tests that wrote no log
        // simply have this call fail.
        std::remove(LogPath().c_str());
        rmdir(mFolder.c_str());
    }
    std::string LogPath() const { return mFolder + "/log.txt"; }
    std::string ReadLog() const
    {
        std::ifstream in(LogPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string mFolder;
};

// The abort handler that ESInitialize installs, so the stack report shows in the child process.
void VerifyWithCrashReporter(const char* file, unsigned long line, const char* expression)
{
    std::signal(SIGABRT, ESRecordAbort);
    ESVerify(file, line, expression);
}

// An abort handler that fails a verification while the first one is still being reported. Exit
// code 3 can be reached only if that inner call returns.
void SecondVerifyThenExit(int)
{
    ESVerify("second.cpp", 2, "second");
    _exit(3);
}

} // namespace

TEST_F(ESVerifyTest, FailureReportsLocationAndStackThenAborts)
{
    EXPECT_DEATH(VerifyWithCrashReporter("UThing.cpp", 42, "theResult == keseOK"),
                 AllOf(HasSubstr("UThing.cpp (42) : Verification failure (theResult == keseOK)\n"),
                       HasSubstr("abort (SIGABRT), the call stack:\n"), HasSubstr("  ")));
}

TEST_F(ESVerifyTest, FailureReachesStandardErrorTwiceBeforeAnyLogExists)
{
    // The platform debug output of this system is standard error too.
    EXPECT_DEATH(ESVerify("a.cpp", 7, "x"), "a.cpp \\(7\\) : Verification failure \\(x\\)\n"
                                            "a.cpp \\(7\\) : Verification failure \\(x\\)\n");
}

TEST_F(ESVerifyTest, FailureIsWrittenToTheLogSinkWithTheStack)
{
    // The child must write to this test's folder, so it is forked rather than run afresh.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string path = LogPath();
    EXPECT_DEATH(
        {
            std::FILE* const log = std::fopen(path.c_str(), "w");
            ESSetLogSink(log);
            VerifyWithCrashReporter("b.cpp", 9, "count > 0");
        },
        "Verification failure");
    // The child never closes the log, so the text found here had to be flushed before the process
    // died.
    const std::string log = ReadLog();
    EXPECT_THAT(log, HasSubstr("b.cpp (9) : Verification failure (count > 0)\n"));
    EXPECT_THAT(log, HasSubstr("abort (SIGABRT), the call stack:\n"));
    EXPECT_LT(log.find("Verification failure"), log.find("abort (SIGABRT)"));
}

TEST_F(ESVerifyTest, LongTextIsCutAt1023Bytes)
{
    const std::string file(2000, 'f');
    // The cut falls inside the file name, so line number and expression are lost, yet the line
    // still ends in a newline, added after the 1023 bytes.
    const std::string expected = file.substr(0, 1023) + "\n";
    EXPECT_DEATH(ESVerify(file.c_str(), 1, "x"),
                 AllOf(HasSubstr(expected), Not(HasSubstr(file.substr(0, 1024)))));
}

TEST_F(ESVerifyTest, SecondVerificationDuringReportingIsSilent)
{
    EXPECT_EXIT(
        {
            std::signal(SIGABRT, SecondVerifyThenExit);
            ESVerify("first.cpp", 1, "first");
        },
        testing::ExitedWithCode(3),
        AllOf(HasSubstr("Verification failure (first)"), Not(HasSubstr("second"))));
}

// The macro hands over the expression as written, so the message shows the names and not their
// values. The pattern leaves the line number open so that edits above do not break it.
TEST_F(ESVerifyTest, MacroPassesQuietlyAndReportsTheExpressionText)
{
    const ESResult theResult = keseOK;
    ES_VERIFY(theResult == keseOK);
    EXPECT_DEATH(
        {
            const ESResult failed = keseBadData;
            ES_VERIFY(failed == keseOK);
        },
        "ESVerifyTest.cpp \\([0-9]+\\) : Verification failure \\(failed == keseOK\\)");
}

TEST_F(ESVerifyTest, QuietVerifyLeavesNoTraceAndGoesOn)
{
    std::FILE* const log = std::fopen(LogPath().c_str(), "w");
    ASSERT_NE(log, nullptr);
    ESSetLogSink(log);
    testing::internal::CaptureStderr();
    ESQuietVerify("c.cpp", 3, "quiet");
    const std::string error = testing::internal::GetCapturedStderr();
    // The sink is cleared before the file is closed, so that it never points to a closed file.
    // Closing also flushes, so the empty log below cannot be due to text still in a buffer.
    ESClearLogSink();
    std::fclose(log);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadLog(), "");
    EXPECT_FALSE(ESInVerify());
}

TEST_F(ESVerifyTest, ReportMessageWritesOnlyWhileASinkIsSet)
{
    ESReportMessage("before %d\n", 1);
    std::FILE* const log = std::fopen(LogPath().c_str(), "w");
    ASSERT_NE(log, nullptr);
    ESSetLogSink(log);
    ESReportMessage("line %d of %s\n", 2, "log");
    // Read through a second stream while the log is still open, so buffered text would be missing
    // here.
    EXPECT_EQ(ReadLog(), "line 2 of log\n"); // flushed at once
    ESClearLogSink();
    ESReportMessage("after\n");
    std::fclose(log);
    EXPECT_EQ(ReadLog(), "line 2 of log\n");
}

TEST_F(ESVerifyTest, StackReportNamesModulesAndOffsets)
{
    testing::internal::CaptureStderr();
    ESRecordAbortStack("test");
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_THAT(error, testing::StartsWith("abort (test), the call stack:\n"));
    // A frame is a line indented by two spaces that ends in a module name, a plus sign and a
    // hexadecimal offset.
    EXPECT_THAT(error, testing::ContainsRegex("\n  [^\n]+\\+0x[0-9a-f]+\n"));
}

// An exception that leaves a thread's function calls std::terminate. The terminate handler writes
// the first report, and the abort that follows raises SIGABRT, whose handler writes the second.
TEST_F(ESVerifyTest, TerminateHandlerWritesTwoReports)
{
    EXPECT_DEATH(
        {
            std::signal(SIGABRT, ESRecordAbort);
            std::set_terminate(ESRecordTerminate);
            std::thread([] { throw 1; }).join();
        },
        AllOf(HasSubstr("abort (std::terminate: an uncaught exception), the call stack:\n"),
              HasSubstr("abort (SIGABRT), the call stack:\n")));
}

// Recording 0 is no change, so a call that succeeds does not wipe out the number of an earlier
// failure.
TEST(ESNativeErrorTest, ZeroKeepsThePreviousNumber)
{
    ESRecordNativeError(5);
    EXPECT_EQ(ESGetNativeError(), 5u);
    ESRecordNativeError(0);
    EXPECT_EQ(ESGetNativeError(), 5u);
    ESRecordNativeError(32);
    EXPECT_EQ(ESGetNativeError(), 32u);
}

TEST(ESResultTest, CodesHaveTheirFixedNumbers)
{
    const ESResult codes[] = {
        keseOK,          keseFailed,      keseAlready,       keseNotFound,
        keseNotOpen,     keseBusy,        keseNoMore,        keseBadData,
        keseOutOfRange,  kesePathTooLong, keseNotWritable,   keseNotReadable,
        keseTimeout,     keseEndOfFile,   keseNotCompressed, keseAlreadyCompressed,
        keseCodecFailed, keseNoRoom};
    // Paired with the codes by position. The numbers have gaps, such as 6, 8 and 11 to 13, so an
    // enumerator added or moved without an explicit value would shift those after it and fail
    // here.
    const ESResult numbers[] = {0, 1, 2, 3, 4, 5, 7, 9, 10, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    for (std::size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
        EXPECT_EQ(codes[i], numbers[i]) << i;
    }
}
