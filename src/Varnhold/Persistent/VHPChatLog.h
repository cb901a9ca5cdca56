// The chat log's block of a saved game: the last lines of the game's chat as the chat log form
// keeps them (newest last), written inside the world's chunk. A line's kind 2 is shown on screen
// but never logged; its display value goes with the line to the main game form's chat display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "ESResult.h"
#include "GEColor.h"
#include "UWideString.h"

class FSFile;

struct VHChatLogEntry
{
    GEColor mColor{1.0f, 1.0f, 1.0f};
    // Empty for a line of the game itself.
    UWideString mSender;
    UWideString mText;
    uint32_t mKind = 0;
    uint32_t mDisplayValue = 0;
};

// The kind of a line that is shown but not logged.
constexpr uint32_t kVHChatLineShownOnly = 2;
// The log keeps this many lines; a new one drops the oldest.
constexpr size_t kVHChatLogLines = 40;

// Appends a line and drops the oldest beyond the log's size.
void VHAddChatLogLine(std::deque<VHChatLogEntry>& log, const VHChatLogEntry& entry);

// The block: u32 count, then per line u32 kind, the sender as a wide string saves itself,
// three f32 of the colour, the text, u32 display value (little-endian).
ESResult VHSaveChatLog(const std::deque<VHChatLogEntry>& log, FSFile& file);
// Reads a block into `log` (emptied first), each line added as VHAddChatLogLine adds it. A count
// or a text length that the bytes left cannot hold fails with keseBadData before anything is
// sized from it; the first failing read ends the load with its code, the lines read before it
// kept and no part of a line added.
ESResult VHLoadChatLog(FSFile& file, std::deque<VHChatLogEntry>& log);
// The same after the count has been read.
ESResult VHLoadChatLogLines(FSFile& file, uint32_t count, std::deque<VHChatLogEntry>& log);
