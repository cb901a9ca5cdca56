#include "ESVerify.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <dlfcn.h>
#include <execinfo.h>

#include "PlatMessage.h"

namespace {

constexpr std::size_t kVerifyTextSize = 1024; // 1,023 bytes of text and the terminator
constexpr std::size_t kVerifyLineSize = 1100; // the text, its line feed and the terminator
constexpr int kMaximumStackFrames = 62;

// Set by the first failed verification; a second one (nested or from another thread) stays silent.
std::atomic<bool> gInVerify{false};
std::atomic<std::uint32_t> gNativeError{0};

// The error log's stream while it records. Writers announce themselves in gLogWriters before they
// read the sink, so ESClearLogSink can wait for them without any lock: the abort-signal handler
// writes through here and must never wait.
std::atomic<std::FILE*> gLogSink{nullptr};
std::atomic<int> gLogWriters{0};

const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

void FormatVerification(char (&text)[kVerifyTextSize], const char* kind, const char* file,
                        unsigned long line, const char* expression)
{
    std::snprintf(text, sizeof text, "%s (%ld) : %s (%s)", TextOrEmpty(file),
                  static_cast<long>(line), kind, TextOrEmpty(expression));
}

// Module name and value of one return address: the image's file name and the offset into it, or
// "?" and the absolute address.
void WriteStackFrame(void* address)
{
    const char* module = "?";
    unsigned long long value = reinterpret_cast<std::uintptr_t>(address);
    Dl_info info;
    if (dladdr(address, &info) != 0 && info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
        const char* slash = std::strrchr(info.dli_fname, '/');
        module = slash != nullptr ? slash + 1 : info.dli_fname;
        value -= reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    }
    std::fprintf(stderr, "  %s+0x%llx\n", module, value);
    ESReportMessage("  %s+0x%llx\n", module, value);
}

} // namespace

void ESVerify(const char* file, unsigned long line, const char* expression)
{
    if (gInVerify.exchange(true)) {
        return;
    }
    char text[kVerifyTextSize];
    FormatVerification(text, "Verification failure", file, line, expression);
    ESShowVerification(text);
}

void ESQuietVerify(const char* file, unsigned long line, const char* expression)
{
    char text[kVerifyTextSize];
    FormatVerification(text, "Quiet verification failure", file, line, expression);
}

void ESShowVerification(const char* text)
{
    char line[kVerifyLineSize];
    std::snprintf(line, sizeof line, "%s\n", TextOrEmpty(text));
    PlatDebugOutput(line);
    std::fputs(line, stderr);
    std::fflush(stderr);
    ESReportMessage("%s", line);
    std::abort();
}

bool ESInVerify()
{
    return gInVerify.load();
}

void ESReportMessage(const char* format, ...)
{
    gLogWriters.fetch_add(1);
    std::FILE* const stream = gLogSink.load();
    if (stream != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        std::vfprintf(stream, format, arguments);
        va_end(arguments);
        std::fflush(stream);
    }
    gLogWriters.fetch_sub(1);
}

void ESSetLogSink(std::FILE* stream)
{
    gLogSink.store(stream);
}

void ESClearLogSink()
{
    gLogSink.store(nullptr);
    while (gLogWriters.load() != 0) {
        std::this_thread::yield();
    }
}

void ESRecordAbortStack(const char* reason)
{
    void* frames[kMaximumStackFrames];
    const int count = backtrace(frames, kMaximumStackFrames);
    std::fprintf(stderr, "abort (%s), the call stack:\n", TextOrEmpty(reason));
    ESReportMessage("abort (%s), the call stack:\n", TextOrEmpty(reason));
    for (int i = 0; i < count; ++i) {
        WriteStackFrame(frames[i]);
    }
    std::fflush(stderr);
}

void ESRecordAbort(int /*signal*/)
{
    ESRecordAbortStack("SIGABRT");
}

void ESRecordTerminate()
{
    ESRecordAbortStack("std::terminate: an uncaught exception");
    std::abort();
}

void ESRecordNativeError(std::uint32_t number)
{
    if (number != 0) {
        gNativeError.store(number);
    }
}

std::uint32_t ESGetNativeError()
{
    return gNativeError.load();
}

unsigned long ESDumpStack(unsigned long depth)
{
    return depth;
}
