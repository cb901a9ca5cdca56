#include "ESErrorLog.h"

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

#include <execinfo.h>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "PlatMessage.h"
#include "TSCriticalSection.h"
#include "TSScheduler.h"
#include "UShutdown.h"
#include "UString.h"

namespace {

constexpr std::size_t kDebugTextSize = 1024; // 1,023 bytes of text and the terminator
constexpr std::size_t kFilterLineSize = 1024;
constexpr int kExclusionMode = 1;
constexpr int kInclusionMode = 0;
constexpr unsigned kLogNames = 3; // 0_Error.log, 1_Error.log, 2_Error.log

// Starting and ending the error log.
TSCriticalSection* gLock = nullptr;
FSFileSpec* gRecordingFile = nullptr;
std::atomic<bool> gRecording{false};
unsigned gRecordingSuffix = 0;

// The debug-output filter. It is read once, by the first thread that asks after the startup folder
// is known; gFiltersLoaded publishes the finished list, which is only read from then on.
std::mutex gFilterLoadMutex;
std::vector<UString> gFilters;
std::atomic<int> gFilterMode{kExclusionMode};
std::atomic<bool> gErrorSystemFiltersInitialized{false};
// Set while this thread reads "Filter.txt", so debug output from the file layer during the read
// neither waits for itself nor reads the file again.
thread_local bool tReadingFilters = false;

// Holds gLock when there is one (the log may be started before ESInitialize in tools and tests).
class LogLock
{
public:
    LogLock() : mLock(gLock)
    {
        if (mLock != nullptr) {
            mLock->Enter();
        }
    }
    ~LogLock()
    {
        if (mLock != nullptr) {
            mLock->Leave();
        }
    }
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

private:
    TSCriticalSection* const mLock;
};

void AddFilterLine(const char* line, int& mode)
{
    if (gFilters.empty()) {
        if (std::strcmp(line, "-") == 0) {
            mode = kExclusionMode;
            return;
        }
        if (std::strcmp(line, "+") == 0) {
            mode = kInclusionMode;
            return;
        }
        if (std::strcmp(line, "OutputToDebugger") == 0) {
            return;
        }
        gFilters.emplace_back(line); // an empty first line too
        return;
    }
    if (line[0] != '\0') {
        gFilters.emplace_back(line);
    }
}

void ReadFilterFile()
{
    FSFileSpec filter;
    filter.SetFile(UString("Filter.txt"));
    if (filter.FOpen("r") != keseOK || filter.mStream == nullptr) {
        return;
    }
    int mode = gFilterMode.load();
    char line[kFilterLineSize];
    while (std::fgets(line, sizeof line, filter.mStream) != nullptr) {
        std::size_t length = std::strlen(line);
        if (length == 0) {
            continue;
        }
        if (line[length - 1] == '\n') {
            line[--length] = '\0';
        }
        AddFilterLine(line, mode);
    }
    filter.Close();
    gFilterMode.store(mode);
}

void LoadFiltersOnce()
{
    if (gErrorSystemFiltersInitialized.load(std::memory_order_acquire) || tReadingFilters) {
        return;
    }
    std::lock_guard<std::mutex> guard(gFilterLoadMutex);
    if (gErrorSystemFiltersInitialized.load(std::memory_order_relaxed)) {
        return;
    }
    if (gStartupVolume.IsEmpty() || gStartupDirectory.IsEmpty()) {
        return; // the file system has not named the startup folder yet
    }
    tReadingFilters = true;
    ReadFilterFile();
    tReadingFilters = false;
    gErrorSystemFiltersInitialized.store(true, std::memory_order_release);
}

bool AnyFilterOccursIn(const char* text)
{
    for (const UString& filter : gFilters) {
        if (std::strstr(text, filter.GetText()) != nullptr) {
            return true;
        }
    }
    return false;
}

// Detaches the log sink and closes the log; the caller holds the log's lock.
ESResult CloseRecordingLocked()
{
    ESClearLogSink();
    const ESResult theResult = gRecordingFile->Close();
    if (theResult != keseOK) {
        ESDebugOut("!::ESReport: error closing error log file.\n");
    }
    gRecording.store(false);
    return theResult;
}

} // namespace

ESResult ESInitialize(void* /*instance*/)
{
    std::signal(SIGABRT, ESRecordAbort);
    std::set_terminate(ESRecordTerminate);
    // The first capture of a stack may load the unwinder; do it now, not inside the signal handler.
    void* frame[1];
    backtrace(frame, 1);
    URegisterShutdown(ESShutdown);
    if (gLock == nullptr) {
        const ESResult theResult = TSScheduler::CreateCriticalSection(gLock);
        if (theResult != keseOK && !ESInVerify()) {
            ESVerify(__FILE__, __LINE__, "theResult == keseOK");
        }
        return theResult;
    }
    return keseOK;
}

void ESShutdown(bool /*normalEnd*/)
{
    ESEndRecording();
    TSCriticalSection* const lock = gLock;
    gLock = nullptr;
    if (lock != nullptr) {
        TSScheduler::DestroyCriticalSection(lock);
    }
    {
        std::lock_guard<std::mutex> guard(gFilterLoadMutex);
        gFilters.clear();
    }
    delete gRecordingFile;
    gRecordingFile = nullptr;
}

void ESDebugOut(const char* format, ...)
{
    char text[kDebugTextSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (!ESFilterDebugOutput(text)) {
        return;
    }
    PlatDebugOutput(text[0] == '!' ? text + 1 : text);
}

bool ESFilterDebugOutput(const char* text)
{
    LoadFiltersOnce();
    if (text == nullptr) {
        text = "";
    }
    if (text[0] == '!') {
        return true;
    }
    const bool exclusion = gFilterMode.load() == kExclusionMode;
    if (!gErrorSystemFiltersInitialized.load(std::memory_order_acquire) || gFilters.empty()) {
        return exclusion;
    }
    const bool occurs = AnyFilterOccursIn(text);
    return exclusion ? !occurs : occurs;
}

ESResult ESBeginRecording(FSFileSpec& folder)
{
    LogLock lock;
    if (gRecordingFile == nullptr) {
        gRecordingFile = new FSFileSpec(folder);
    }
    if (gRecording.load()) {
        CloseRecordingLocked(); // a new log replaces the open one
    }
    UString name;
    sprintf(name, "%ld_%s", static_cast<long>(gRecordingSuffix), "Error.log");
    gRecordingSuffix = (gRecordingSuffix + 1) % kLogNames;

    *gRecordingFile = folder;
    gRecordingFile->SetFile(name);
    const ESResult theResult = gRecordingFile->Create();
    if (theResult != keseOK && theResult != keseAlready) {
        return theResult;
    }
    gRecording.store(true);
    if (gRecordingFile->FOpen("w") == keseOK && gRecordingFile->mStream != nullptr) {
        ESSetLogSink(gRecordingFile->mStream);
    } else {
        ESDebugOut("!::ESReport: error opening error log with write access.\n");
        gRecording.store(false);
    }
    return keseOK;
}

ESResult ESEndRecording()
{
    LogLock lock;
    if (!gRecording.load() || gRecordingFile == nullptr) {
        return keseAlready;
    }
    return CloseRecordingLocked();
}
