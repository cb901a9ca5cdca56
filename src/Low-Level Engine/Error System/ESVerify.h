#pragma once

#include <cstdint>
#include <cstdio>

// Consistency checks, crash reports and the last native error number.
//
// ESVerify reports a failed check on the debug output, standard error and the error log, writes the
// call stack and stops the program. ESQuietVerify is the variant that leaves no trace and goes on.
// None of this needs the file system: until the error log records, reports go to the debug output and
// standard error only.

// Reports "<file> (<line>) : Verification failure (<expression>)" and aborts. Returns only when another
// verification is already being reported (from this thread or another one).
void ESVerify(const char* file, unsigned long line, const char* expression);

// Formats its text and returns: nothing is shown or recorded, the program goes on.
void ESQuietVerify(const char* file, unsigned long line, const char* expression);

// The reporting half of ESVerify: sends text plus a line feed to every channel and aborts.
[[noreturn]] void ESShowVerification(const char* text);

// True once a verification has failed; never cleared.
bool ESInVerify();

// The usual way to write a check: ES_VERIFY(theResult == keseOK).
#define ES_VERIFY(expression)                                                                      \
    ((expression) ? (void)0 : ESVerify(__FILE__, static_cast<unsigned long>(__LINE__), #expression))
#define ES_QUIET_VERIFY(expression)                                                                \
    ((expression) ? (void)0                                                                        \
                  : ESQuietVerify(__FILE__, static_cast<unsigned long>(__LINE__), #expression))

// printf-style line into the error log, flushed at once; nothing happens while no log is recording.
void ESReportMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The error log's open stream becomes the sink of ESReportMessage (the error log sets it when it
// starts recording). ESClearLogSink detaches it and returns only once no write is still using it, so
// the caller may close the stream afterwards. Neither may be called from a signal handler.
void ESSetLogSink(std::FILE* stream);
void ESClearLogSink();

// Crash reports.
void ESRecordAbortStack(
    const char* reason);               // "abort (<reason>), the call stack:" and one line per frame
void ESRecordAbort(int signal);        // SIGABRT handler
[[noreturn]] void ESRecordTerminate(); // std::terminate handler: stack report, then abort

// The last native (platform) error number. Lower layers record it after a failed platform call,
// before answering keseFailed. Recording 0 keeps the previous number.
void ESRecordNativeError(std::uint32_t number);
std::uint32_t ESGetNativeError();

// A hook kept for callers that ask for a stack dump of a given depth: does nothing.
unsigned long ESDumpStack(unsigned long depth);
