// The computer player's debug lines (its managers' decisions, each naming its game time): written
// to "ComputerPlayer.log" in the user folder ("Users\default\" under the startup folder), made
// again by the first line of each run, and to standard error too only when the command line's
// "-aidebug" switch asks, so that a player's console stays quiet.
#pragma once

// printf-style, at most 1,023 bytes, passed through the error system's debug-output filter.
// Without a startup folder (tools, unit tests) the line goes to standard error only when asked.
void VHCPDebugOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Whether the lines go to standard error as well as to the file (off at the start).
void VHCPSetDebugToStandardError(bool on);
// Closes the log; the next line makes it again.
void VHCPCloseDebugLog();
// Closes the log for the rest of the run: later lines go to standard error only, when asked.
void VHCPEndDebugLog();
