/*
 * Writes and reads a text with its count in front, passing failures on as ESResult codes. Saving
 * sends the count and then the bytes; loading reads the count and fills a buffer in steps until
 * that many bytes are in. The caller owns the buffer it receives and must free it with delete[];
 * after a failed read it is freed here.
 */
#include "UStringLoad.h"

#include <cstring>

#include "FSFile.h"

namespace {

// Bytes asked of the file at a time while a saved text is read.
constexpr unsigned long kLoadChunk = 64 * 1024;

} // namespace

ESResult UStringSaveBytes(FSFile& file, const char* text, unsigned long bytes)
{
    const unsigned int stored = static_cast<unsigned int>(bytes + 1);
    ESResult result = file.Write(stored);
    if (result != keseOK)
        return result;
    unsigned long count = 0;
    // The text is NUL-terminated, so its bytes and the NUL go out in one write.
    result = file.Write(text, bytes + 1, count);
    if (result != keseOK)
        return result;
    return count == bytes + 1 ? keseOK : keseBadData;
}

ESResult UStringLoadBytes(FSFile& file, char*& text, unsigned long& count)
{
    text = nullptr;
    count = 0;
    unsigned int stored = 0;
    ESResult result = file.Read(stored);
    if (result != keseOK)
        return result;
    if (stored == 0)
        return keseOK;

    const unsigned long wanted = stored;
    unsigned long allocation = (wanted < kLoadChunk ? wanted : kLoadChunk) + 1;
    char* buffer = new char[allocation];
    unsigned long got = 0;
    while (got < wanted) {
        // True once the buffer is full but for the spare byte kept for the NUL. A stored count of
        // 100000 starts with 65537 bytes and, with 65536 read, grows to 65536 + 34464 + 1 =
        // 100001.
        if (got + 1 >= allocation) {
            const unsigned long left = wanted - got;
            const unsigned long grown = got + (left < kLoadChunk ? left : kLoadChunk) + 1;
            char* const larger = new char[grown];
            std::memcpy(larger, buffer, got);
            delete[] buffer;
            buffer = larger;
            allocation = grown;
        }
        const unsigned long ask = allocation - 1 - got;
        unsigned long moved = 0;
        result = file.Read(buffer + got, ask, moved);
        if (result == keseEndOfFile || (result == keseOK && moved == 0))
            result = keseBadData;
        if (result != keseOK) {
            delete[] buffer;
            return result;
        }
        got += moved > ask ? ask : moved;
    }
    // The count includes the saved NUL, so a saved "abc" comes back with count 4 and two NULs at
    // its end.
    buffer[wanted] = 0;
    text = buffer;
    count = wanted;
    return keseOK;
}
