/*
 * Exercises the debug output filter, the recorded error logs and the abort report inside child
 * processes, which answer through their exit code and standard error. A typical body makes a
 * temporary folder, starts the file system in it with StartIn, calls the functions under test and
 * leaves through ExitWith. Filter cases pack their answers into the exit code as bits. Log cases
 * read the files back in the child and exit with 0 when the contents match.
 */
#include "ESErrorLog.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "File System/FSTestFolder.h"
#include "UShutdown.h"

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The filter is read once per process and the log names cycle per process, so every case runs in a
// child process of its own, with its own temporary startup folder.

namespace {

std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Leaves without running exit handlers or static destructors, so a shutdown registered with the
// process cannot change the outcome. _exit does not flush stdio either, hence the flush by hand.
void ExitWith(int code)
{
    std::fflush(stderr);
    _exit(code);
}

void StartIn(const FSTestFolder& folder)
{
    FSInitialize(UString(folder.mGame.c_str()));
}

// Writes Filter.txt, starts the file system there and answers which texts pass, one bit each.
int FilterBits(const std::string& filterFile, const std::vector<std::string>& texts)
{
    FSTestFolder folder;
    // The file must be there before the first query that follows StartIn, because that query loads
    // the filter for the rest of the process.
    folder.WriteNative("Filter.txt",
                       std::vector<unsigned char>(filterFile.begin(), filterFile.end()));
    StartIn(folder);
    int bits = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (ESFilterDebugOutput(texts[i].c_str())) {
            // Text 0 sets the lowest bit, so texts 1 and 2 passing gives 0b110, or 6. The result
            // becomes an exit code, of which the parent sees eight bits, so a case can hold at
            // most eight texts.
            bits |= 1 << i;
        }
    }
    return bits;
}

class ESErrorLogTest : public testing::Test
{
protected:
    // The threadsafe style runs the test program afresh for each child instead of only forking, so
    // no filter or log state is carried over from the parent.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

TEST_F(ESErrorLogTest, WithoutFilterFileEverythingIsShownAndBangIsRemoved)
{
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            StartIn(folder);
            ESDebugOut("hello %d\n", 1);
            ESDebugOut("!bang\n");
            ExitWith(0);
        },
        testing::ExitedWithCode(0),
        AllOf(HasSubstr("hello 1\n"), HasSubstr("bang\n"), Not(HasSubstr("!bang"))));
}

// A first line of "-" hides the texts that contain a listed string and "+" shows only those;
// without a mode line the strings hide. A leading "!" passes in either mode. In the first case
// "Loading map" is hidden while "Saving" and "!Loading" pass, which gives 0b110.
TEST_F(ESErrorLogTest, FilterFileCases)
{
    struct Case
    {
        const char* file;
        std::vector<std::string> texts;
        int shown; // bit i: texts[i] passes
    };
    const Case cases[] = {
        {"-\nLoading\n", {"Loading map\n", "Saving\n", "!Loading\n"}, 0b110},
        {"+\nNet\n", {"Net up\n", "Map\n", "!Alert\n"}, 0b101},
        {"Net\n+\n", {"a+b\n", "Map\n", "Net\n"}, 0b010}, // a later "+" is a filter string
        {"\nNet\n", {"Map\n", "\n", "!x"}, 0b100},        // empty first line matches everything
        {"-\r\nLoading\r\n", {"Loading\n", "Map\n", "x\r"}, 0b110}, // text mode: CR LF reads as LF
        {"Net\rX\n", {"Net\n", "a Net\rX b"}, 0b01},                // a lone CR stays in the line
        {"OutputToDebugger\n+\nNet\n", {"Net\n", "Map\n"}, 0b01}, // ignored before the first string
        {"Net\nOutputToDebugger\n", {"OutputToDebugger on\n", "Map\n"}, 0b10},
        {"+\n", {"Map\n", "!Map\n"}, 0b10}, // inclusion with no strings
        {"-\n\nLoad\n",
         {"Loading\n", "Map\n", "!x"},
         0b100}, // an empty line after a mode line is a string
        {"-\nLoad\n\nNet\n",
         {"Loading\n", "Map\n", "Net\n"},
         0b010}, // later empty lines are skipped
        {"", {"Map\n"}, 0b1},
    };
    for (const Case& c : cases) {
        // FilterBits runs in the child, so each case loads its own filter. The file text is added
        // to the message to tell which case failed.
        EXPECT_EXIT(ExitWith(FilterBits(c.file, c.texts)), testing::ExitedWithCode(c.shown), "")
            << c.file;
    }
}

TEST_F(ESErrorLogTest, LongFilterLinesArriveInPieces)
{
    // The line is cut after 1023 bytes, which leaves two strings: 1023 times "a", and "Tail". With
    // no mode line both of them hide, and each text contains one, so no bit is set. Kept whole,
    // the line would match neither text and the result would be 0b11.
    const std::string longLine = std::string(1023, 'a') + "Tail\n";
    EXPECT_EXIT(ExitWith(FilterBits(longLine, {"xxTailxx", std::string(1024, 'a')})),
                testing::ExitedWithCode(0b00), "");
}

// The three answers cover the time before the folder is known, the first load and a later change
// of the file. Were the file read again, its empty first line would match everything and hide
// "Net", so the last answer shows that the loaded filter stays.
TEST_F(ESErrorLogTest, FilterIsReadOnceTheStartupFolderIsKnown)
{
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            folder.WriteNative("Filter.txt", {'+', '\n', 'N', 'e', 't', '\n'});
            const bool before = ESFilterDebugOutput("Map\n"); // nothing to read yet: all pass
            StartIn(folder);
            const bool after = ESFilterDebugOutput("Map\n");
            folder.WriteNative("Filter.txt", {'\n'}); // never read again
            const bool later = ESFilterDebugOutput("Net\n");
            ExitWith(before && !after && later ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ESErrorLogTest, ThreadsArrivingTogetherSeeTheWholeFilter)
{
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            std::string file = "+\n";
            for (int i = 0; i < 2000; ++i) {
                // The filler makes loading take long enough for the threads to overlap with it.
                file += "Filler" + std::to_string(i) + "\n";
            }
            file += "Net\n"; // the last line decides
            folder.WriteNative("Filter.txt", std::vector<unsigned char>(file.begin(), file.end()));
            StartIn(folder);
            std::atomic<int> wrong{0};
            std::vector<std::thread> threads;
            for (int i = 0; i < 8; ++i) {
                threads.emplace_back([&wrong] {
                    // A thread that sees a half-loaded list misses the last string and hides "Net
                    // up"; one that sees no filter at all lets "Map" through. Either counts as
                    // wrong.
                    if (!ESFilterDebugOutput("Net up\n") || ESFilterDebugOutput("Map\n")) {
                        ++wrong;
                    }
                });
            }
            for (std::thread& thread : threads) {
                // All threads must be joined before the count is read; it becomes the exit code,
                // from 0 to 8.
                thread.join();
            }
            ExitWith(wrong.load());
        },
        testing::ExitedWithCode(0), "");
}

// The limit covers the whole formatted text, not the argument: "<" and 1022 times "z" make 1023
// bytes, and the closing ">" is lost with the rest.
TEST_F(ESErrorLogTest, DebugOutputIsCutAt1023Bytes)
{
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            StartIn(folder);
            const std::string text(3000, 'z');
            ESDebugOut("<%s>", text.c_str());
            ExitWith(0);
        },
        testing::ExitedWithCode(0),
        AllOf(HasSubstr("<" + std::string(1022, 'z')), Not(HasSubstr(std::string(1023, 'z')))));
}

// Rounds 0 to 3 write to names 0, 1, 2 and 0 again. The last round replaces the contents of the
// first, so 0_Error.log holds only "log 3".
TEST_F(ESErrorLogTest, RecordingCyclesThroughThreeLogNames)
{
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            StartIn(folder);
            FSFileSpec start;
            for (int i = 0; i < 4; ++i) {
                if (ESBeginRecording(start) != keseOK) {
                    // Codes from 10 mean that beginning failed and codes from 20 that ending
                    // failed; the last digit is the round.
                    ExitWith(10 + i);
                }
                ESReportMessage("log %d\n", i);
                if (ESEndRecording() != keseOK) {
                    ExitWith(20 + i);
                }
            }
            const bool names = Text(folder.ReadNative("0_Error.log")) == "log 3\n" &&
                               Text(folder.ReadNative("1_Error.log")) == "log 1\n" &&
                               Text(folder.ReadNative("2_Error.log")) == "log 2\n";
            ExitWith(names ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The second begin moves on to the next name, and a message goes only to the log that is open at
// the time.
TEST_F(ESErrorLogTest, BeginningAgainClosesTheOpenLog)
{
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            StartIn(folder);
            FSFileSpec start;
            ESBeginRecording(start);
            ESReportMessage("first\n");
            ESBeginRecording(start);
            ESReportMessage("second\n");
            ESEndRecording();
            const bool ok = Text(folder.ReadNative("0_Error.log")) == "first\n" &&
                            Text(folder.ReadNative("1_Error.log")) == "second\n";
            ExitWith(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// With no log open the message is dropped, and it does not fall back to standard error either.
TEST_F(ESErrorLogTest, EndingWithoutALogAnswersAlready)
{
    EXPECT_EXIT(
        {
            const ESResult theResult = ESEndRecording();
            ESReportMessage("nowhere\n");
            ExitWith(theResult == keseAlready ? 0 : 1);
        },
        testing::ExitedWithCode(0), Not(HasSubstr("nowhere")));
}

// A folder under the log's name makes the opening fail. Beginning still answers keseOK and the
// trouble shows only on standard error, without the "!" that lets it past the filter. That no log
// is open can be told from the keseAlready on ending.
TEST_F(ESErrorLogTest, LogThatWillNotOpenForWritingIsReportedAndSkipped)
{
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            folder.MakeFolder("0_Error.log"); // exists, but cannot be written as a file
            StartIn(folder);
            FSFileSpec start;
            const ESResult theResult = ESBeginRecording(start);
            const ESResult ended = ESEndRecording();
            ExitWith(theResult == keseOK && ended == keseAlready ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        AllOf(HasSubstr("::ESReport: error opening error log with write access.\n"),
              Not(HasSubstr("!::ESReport"))));
}

// Here the log file cannot even be created, and that result, unlike a failure to open, is returned
// to the caller.
TEST_F(ESErrorLogTest, FolderThatCannotHoldTheLogReturnsTheCreateResult)
{
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            StartIn(folder);
            FSFileSpec missing;
            missing.SetDirectory(missing.GetDirectory() + "NOWHERE\\");
            const ESResult theResult = ESBeginRecording(missing);
            ExitWith(theResult != keseOK && ESEndRecording() == keseAlready ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// The handler is set after ESInitialize so that it replaces the one installed there. It is a
// lambda without captures, as a signal handler has to be a plain function, and therefore reaches
// the folder through a static pointer.
TEST_F(ESErrorLogTest, VerificationFailureAndStackReachTheLog)
{
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            ESInitialize(nullptr);
            StartIn(folder);
            FSFileSpec start;
            ESBeginRecording(start);
            // Read the log back from the abort handler, after the stack report was written.
            static FSTestFolder* sFolder = &folder;
            std::signal(SIGABRT, [](int signal) {
                // Writes the stack report that the replaced handler would have written, so it has
                // to come before the log is read.
                ESRecordAbort(signal);
                const std::string log = Text(sFolder->ReadNative("0_Error.log"));
                // Position 0 requires the failure line to open the log, with the stack somewhere
                // after it.
                const bool ok = log.find("x.cpp (5) : Verification failure (broken)\n") == 0 &&
                                log.find("abort (SIGABRT), the call stack:\n") != std::string::npos;
                // Leaving from the handler keeps abort from killing the child, so the parent sees
                // a normal exit code.
                ExitWith(ok ? 0 : 1);
            });
            ESVerify("x.cpp", 5, "broken");
        },
        testing::ExitedWithCode(0), "Verification failure \\(broken\\)");
}

TEST_F(ESErrorLogTest, InitializeInstallsTheCrashReporterAndRegistersShutdown)
{
    EXPECT_DEATH(
        {
            ESInitialize(nullptr);
            std::abort();
        },
        "abort \\(SIGABRT\\), the call stack:\n");
    // Nothing here calls ESShutdown directly: the log is closed only if ESInitialize registered it
    // with UShutdown, and then ending the recording finds none open.
    EXPECT_EXIT(
        {
            FSTestFolder folder;
            ESInitialize(nullptr);
            StartIn(folder);
            FSFileSpec start;
            ESBeginRecording(start);
            UShutdown(true, false); // runs ESShutdown, which closes the log
            ExitWith(ESEndRecording() == keseAlready ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
