/*
 * Holds the chat log to its size and turns it into a saved block and back. Both load functions end
 * in VHLoadChatLogLines, which fills a whole entry before VHAddChatLogLine appends it, so loaded
 * lines are trimmed just as new ones are. Texts go through ReadText, so that a damaged length is
 * refused before a buffer is sized from it.
 */
#include "VHPChatLog.h"

#include <vector>

#include "FSFile.h"
#include "VHPersistentReading.h"

namespace {

// The least bytes of one saved line: kind, two empty texts' lengths, colour, display value.
constexpr unsigned long kLeastLineBytes = 4 + 4 + 12 + 4 + 4;

// A text as a wide string saves itself (u32 bytes + 1, the bytes, a NUL); its length is checked
// against the bytes left before the text is read.
ESResult ReadText(FSFile& file, UWideString& text)
{
    unsigned int stored = 0;
    ESResult result = file.Read(stored);
    if (result != keseOK)
        return result;
    text = UWideString();
    if (stored == 0)
        return keseOK;
    if (!VHPCountFits(file, stored, 1))
        return keseBadData;
    // One zeroed byte more than stored, so the text ends even if the file's bytes lack their NUL:
    // a stored length of 4 gets a buffer of 5.
    std::vector<char> bytes(static_cast<size_t>(stored) + 1, 0);
    unsigned long count = 0;
    result = file.Read(bytes.data(), stored, count);
    // A read may succeed with fewer bytes than asked for; that counts as bad data too.
    if (result == keseOK && count != stored)
        result = keseBadData;
    if (result != keseOK)
        return result;
    text = UWideString(bytes.data());
    return keseOK;
}

} // namespace

void VHAddChatLogLine(std::deque<VHChatLogEntry>& log, const VHChatLogEntry& entry)
{
    log.push_back(entry);
    // A loop, so a log that is already too long also shrinks to the limit.
    while (log.size() > kVHChatLogLines)
        log.pop_front();
}

ESResult VHSaveChatLog(const std::deque<VHChatLogEntry>& log, FSFile& file)
{
    ESResult result = file.Write(static_cast<unsigned int>(log.size()));
    for (const VHChatLogEntry& entry : log) {
        if (result == keseOK)
            result = file.Write(static_cast<unsigned int>(entry.mKind));
        if (result == keseOK)
            result = entry.mSender.Save(file);
        if (result == keseOK)
            result = entry.mColor.Save(file);
        if (result == keseOK)
            result = entry.mText.Save(file);
        if (result == keseOK)
            result = file.Write(static_cast<unsigned int>(entry.mDisplayValue));
    }
    return result;
}

ESResult VHLoadChatLog(FSFile& file, std::deque<VHChatLogEntry>& log)
{
    log.clear();
    unsigned int count = 0;
    const ESResult result = file.Read(count);
    if (result != keseOK)
        return result;
    return VHLoadChatLogLines(file, count, log);
}

ESResult VHLoadChatLogLines(FSFile& file, uint32_t count, std::deque<VHChatLogEntry>& log)
{
    log.clear();
    // A line takes at least 28 bytes, so a count of 100 needs 2800 bytes left.
    if (!VHPCountFits(file, count, kLeastLineBytes))
        return keseBadData;
    // A count above the log's size is accepted: of 50 lines the first 10 drop out again and the
    // last 40 stay.
    for (uint32_t i = 0; i < count; ++i) {
        VHChatLogEntry entry;
        unsigned int kind = 0;
        unsigned int display = 0;
        ESResult result = file.Read(kind);
        if (result == keseOK)
            result = ReadText(file, entry.mSender);
        if (result == keseOK)
            result = entry.mColor.Load(file);
        if (result == keseOK)
            result = ReadText(file, entry.mText);
        if (result == keseOK)
            result = file.Read(display);
        if (result != keseOK)
            return result;
        entry.mKind = kind;
        entry.mDisplayValue = display;
        VHAddChatLogLine(log, entry);
    }
    return keseOK;
}
