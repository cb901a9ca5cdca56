/*
 * Formats a debug line, filters it, and writes it to a log file opened on first use and, when
 * switched on, to standard error. One mutex guards the file pointer and the tried flag, so
 * opening, writing and closing cannot overlap. The standard error switch is atomic because it is
 * read outside that lock.
 */
#include "VHCPDebugLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "ESErrorLog.h"
#include "FSFileSpec.h"
#include "PlatMessage.h"

namespace {

constexpr std::size_t kDebugTextSize = 1024;

std::mutex gLogMutex;
FSFileSpec* gLogFile = nullptr;
bool gLogTried = false;
std::atomic<bool> gToStandardError{false};

// Opens the log once per run, with the user folder made if missing; null when it cannot be.
FILE* OpenLog()
{
    if (gLogFile != nullptr)
        return gLogFile->mStream;
    // The flag is set only once the startup folder is known, so earlier lines do not use up the
    // one attempt.
    if (gLogTried || gStartupVolume.IsEmpty() || gStartupDirectory.IsEmpty())
        return nullptr;
    gLogTried = true;
    const UString folder = gStartupVolume + gStartupDirectory;
    FSFileSpec(folder + "Users\\").CreateDirectory();
    FSFileSpec(folder + "Users\\default\\").CreateDirectory();
    FSFileSpec* const file = new FSFileSpec(folder + "Users\\default\\ComputerPlayer.log");
    if (file->FOpen("w") != keseOK || file->mStream == nullptr) {
        delete file;
        return nullptr;
    }
    gLogFile = file;
    return file->mStream;
}

} // namespace

void VHCPDebugOut(const char* const format, ...)
{
    char text[kDebugTextSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (!ESFilterDebugOutput(text))
        return;
    // The filter sees a leading '!', but the output leaves it out.
    const char* const shown = text[0] == '!' ? text + 1 : text;
    {
        const std::lock_guard<std::mutex> hold(gLogMutex);
        FILE* const log = OpenLog();
        if (log != nullptr) {
            std::fputs(shown, log);
            std::fflush(log);
        }
    }
    if (gToStandardError.load())
        PlatDebugOutput(shown);
}

void VHCPSetDebugToStandardError(const bool on)
{
    gToStandardError.store(on);
}

namespace {

void CloseLog(const bool reopen)
{
    const std::lock_guard<std::mutex> hold(gLogMutex);
    if (gLogFile != nullptr) {
        gLogFile->Close();
        delete gLogFile;
        gLogFile = nullptr;
    }
    // With no file held, a set flag makes OpenLog return null from now on; a clear one lets the
    // next line open the file again, which empties it.
    gLogTried = !reopen;
}

} // namespace

void VHCPCloseDebugLog()
{
    CloseLog(true);
}

void VHCPEndDebugLog()
{
    CloseLog(false);
}
