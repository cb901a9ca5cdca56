#pragma once

#include "ESResult.h"

class FSFileSpec;

// The error system's diagnostic channel: debug output filtered by "Filter.txt" in the startup folder,
// and the error log "<n>_Error.log" there, which receives verification failures and crash reports
// through ESReportMessage.

// Installs the crash reporters (abort signal, uncaught exceptions), registers ESShutdown and makes
// the log's lock. The application handle is not used.
ESResult ESInitialize(void* instance);
// Frees the lock and the filter strings and closes the error log. The flag is not used.
void ESShutdown(bool normalEnd);

// printf-style debug output (at most 1,023 bytes), passed through the filter to the platform debug
// output; a text starting with '!' always passes and is shown without the '!'.
void ESDebugOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
// True when the text may be shown; loads "Filter.txt" on first use once the startup folder is known.
bool ESFilterDebugOutput(const char* text);

// Starts the error log in the folder named by folder (0_Error.log, then 1_, 2_, 0_ again within one
// run). keseOK also when the log will not open for writing; otherwise the result of creating it.
ESResult ESBeginRecording(FSFileSpec& folder);
// Closes the error log: keseAlready when none was open, else the result of closing it.
ESResult ESEndRecording();
