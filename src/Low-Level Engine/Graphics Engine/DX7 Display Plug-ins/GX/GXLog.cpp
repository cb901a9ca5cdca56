/*
 * Builds a printf-style line in a fixed buffer through one shared helper, so the test entry point
 * yields the same text that the logging call sends out.
 */
#include "GXLog.h"

#include "PlatMessage.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kTextLimit = 1022; // bytes written by the formatting, terminator included

void FormatLine(char (&line)[1024], const char* const format, va_list arguments)
{
    // Text that is too long is cut at 1021 characters, which puts the newline at index 1021 and
    // the terminator at 1022, still inside the 1024 bytes.
    std::vsnprintf(line, kTextLimit, format, arguments);
    const size_t length = std::strlen(line);
    line[length] = '\n';
    line[length + 1] = '\0';
}

} // namespace

void GXFormatLogLine(char (&line)[1024], const char* const format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatLine(line, format, arguments);
    va_end(arguments);
}

void GXLog(const char* const format, ...)
{
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    FormatLine(line, format, arguments);
    va_end(arguments);
    PlatDebugOutput(line);
    if (std::getenv("VH_GX_LOG") != nullptr)
        std::fputs(line, stderr);
}
