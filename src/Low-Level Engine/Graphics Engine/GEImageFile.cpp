/*
 * Wraps file access for the image code so that partial reads, short writes and files that are
 * already open are handled alike. GEBeginFileUse and GEEndFileUse bracket an operation, and the
 * opened flag passed between them makes sure that only a file opened here is closed here.
 */
#include "GEImageFile.h"

#include "FSFile.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"

ESResult GEBeginFileUse(FSFileSpec& file, const unsigned long mode, bool& opened)
{
    opened = false;
    if (file.GetIsOpen()) {
        if (dynamic_cast<FSMemoryFile*>(&file) != nullptr)
            return keseOK;
        const bool allowed = mode == kfsaRead ? file.IsReadable() : file.IsWritable();
        return allowed ? keseOK : keseBadData;
    }
    const ESResult result = file.Open(mode);
    opened = result == keseOK;
    return result;
}

ESResult GEEndFileUse(FSFileSpec& file, const bool opened, const ESResult result)
{
    if (!opened)
        return result;
    const ESResult closed = file.Close();
    return result != keseOK ? result : closed;
}

ESResult GEReadExactly(FSFileSpec& file, uint8_t* const destination, const unsigned long n)
{
    unsigned long done = 0;
    while (done < n) {
        unsigned long count = 0;
        const ESResult result = file.Read(destination + done, n - done, count);
        // A successful read of zero bytes counts as the end too, or the loop would never finish.
        if (result == keseEndOfFile || (result == keseOK && count == 0))
            return keseBadData;
        if (result != keseOK)
            return result;
        done += count;
    }
    return keseOK;
}

ESResult GEReadRest(FSFileSpec& file, unsigned long& start, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    unsigned long length = 0;
    ESResult result = file.GetPosition(start);
    if (result == keseOK)
        result = file.GetLength(length);
    if (result != keseOK)
        return result;
    // Keeps the unsigned subtraction below from wrapping; a position equal to the length gives an
    // empty result and keseOK.
    if (start > length)
        return keseBadData;
    bytes.resize(length - start);
    return GEReadExactly(file, bytes.data(), static_cast<unsigned long>(bytes.size()));
}

ESResult GESkipBack(FSFileSpec& file, const unsigned long n)
{
    unsigned long position = 0;
    const ESResult result = file.GetPosition(position);
    if (result != keseOK)
        return result;
    return file.SetPosition(static_cast<long>(position - n), kfsoStart, false);
}

ESResult GEWriteAll(FSFileSpec& file, const uint8_t* const source, const unsigned long n)
{
    unsigned long count = 0;
    // Nothing is written for n = 0, and count stays 0, so the check below succeeds.
    const ESResult result = n == 0 ? keseOK : file.Write(source, n, count);
    if (result != keseOK)
        return result;
    // Unlike in GEReadExactly, a partial transfer is not continued: 60 of 100 bytes gives
    // keseFailed.
    return count == n ? keseOK : keseFailed;
}
