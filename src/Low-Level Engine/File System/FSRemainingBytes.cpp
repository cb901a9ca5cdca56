#include "FSRemainingBytes.h"

#include <cstring>

#include "FSFile.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"

bool FSRemainingBytes(FSFile* const file, uint64_t& remaining)
{
    FSFileSpec* const spec = dynamic_cast<FSFileSpec*>(file);
    if (spec == nullptr)
        return false;
    unsigned long length = 0;
    unsigned long position = 0;
    if (spec->GetLength(length) != keseOK || spec->GetPosition(position) != keseOK)
        return false;
    // A closed memory file (a saved-game chunk after unpacking) still reads but tells no
    // position: its whole length bounds what is left.
    if (position == static_cast<unsigned long>(-1)) {
        const FSMemoryFile* const memory = dynamic_cast<const FSMemoryFile*>(spec);
        if (memory == nullptr)
            return false;
        remaining = memory->GetDataLength();
        return true;
    }
    remaining = position >= length ? 0 : length - position;
    return true;
}

ESResult FSReadTrailingWord(FSFile& file, unsigned int& value, bool& present)
{
    present = false;
    // Byte by byte: a file may refuse a read longer than what it holds without moving a byte, and
    // only a word missing whole is an earlier build's end.
    unsigned char bytes[sizeof value] = {};
    ESResult result = file.Read(bytes[0]);
    if (result == keseEndOfFile)
        return keseOK;
    for (size_t i = 1; result == keseOK && i < sizeof bytes; ++i)
        result = file.Read(bytes[i]);
    if (result == keseEndOfFile)
        return keseBadData;
    if (result != keseOK)
        return result;
    std::memcpy(&value, bytes, sizeof value);
    present = true;
    return keseOK;
}
