// The GX layer's diagnostic line: formatted into a 1024-byte buffer (at most 1021 characters),
// ended with a newline and written to the platform's debug output; with VH_GX_LOG set (to
// anything, read at every call) the line also goes to standard error.
#pragma once

void GXLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The line GXLog writes for a format and its arguments (newline included); for tests.
void GXFormatLogLine(char (&line)[1024], const char* format, ...)
    __attribute__((format(printf, 2, 3)));
