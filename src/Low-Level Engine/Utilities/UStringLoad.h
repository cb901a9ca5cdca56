// The saved form shared by UString and UWideString: u32 N = bytes + 1, the bytes, a NUL.
#pragma once

#include "ESResult.h"

class FSFile;

// Writes the saved form of `bytes` bytes of text: keseOK, keseBadData for a short write, or the
// file's own failure code.
ESResult UStringSaveBytes(FSFile& file, const char* text, unsigned long bytes);

// Reads a saved form. On keseOK, `text` is a new[] buffer of count + 1 bytes holding the count
// bytes read and a NUL after them (null with count 0 for a stored count of 0). The buffer grows
// only as bytes actually arrive, so a damaged count cannot make it allocate more than the file
// holds. A short file gives keseBadData; a failing read gives its own code; `text` is then null.
ESResult UStringLoadBytes(FSFile& file, char*& text, unsigned long& count);
