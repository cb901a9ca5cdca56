#include "VHCPBlockIO.h"

#include <algorithm>
#include <typeinfo>

#include "FSMemoryFile.h"

void VHCPBlockWriter::Grow(size_t n)
{
    if (mMemory != nullptr) {
        // The file's position stays at the block's start until Finish.
        std::uint64_t room = 0;
        mData = mMemory->WriteRoom(mSize + n, room);
        mCapacity = static_cast<size_t>(room);
        return;
    }
    const size_t wanted = std::max(mSize + n, mCapacity * 2);
    if (mData == mRoom) {
        mSpill.resize(wanted);
        std::memcpy(mSpill.data(), mRoom, mSize);
    } else {
        mSpill.resize(wanted);
    }
    mData = mSpill.data();
    mCapacity = mSpill.size();
}

void VHCPCopyBytes(unsigned char* to, const unsigned char* from, size_t n)
{
    std::memcpy(to, from, n);
}

ESResult VHCPBlockWriter::WriteTo(FSFile& file) const
{
    if (mSize == 0)
        return keseOK;
    // A memory file takes the bytes in place, without the checks of a write of any file.
    if (typeid(file) == typeid(FSMemoryFile))
        return static_cast<FSMemoryFile&>(file).WriteInPlace(mData, mSize);
    unsigned long written = 0;
    const ESResult result = file.Write(mData, static_cast<unsigned long>(mSize), written);
    if (result == keseOK && written != mSize)
        return keseBadData;
    return result;
}

bool VHCPBlockReader::Pull(uint64_t n)
{
    // A memory file holds no more than its data, and the second pass reads only what the first
    // one pulled.
    if (mMemory != nullptr || mStart != nullptr) {
        mResult = keseBadData;
        return false;
    }
    constexpr uint64_t kPiece = 4096;
    const size_t at = static_cast<size_t>(mAt - mPulled.data());
    uint64_t pending = n - static_cast<uint64_t>(mEnd - mAt);
    while (pending > 0) {
        const uint64_t piece = std::min(pending, kPiece);
        const size_t from = mPulled.size();
        mPulled.resize(from + static_cast<size_t>(piece));
        unsigned long read = 0;
        ESResult result =
            mFile.Read(mPulled.data() + from, static_cast<unsigned long>(piece), read);
        if (result == keseOK && read != piece)
            result = keseEndOfFile;
        if (result != keseOK) {
            mPulled.resize(from);
            mResult = result == keseEndOfFile ? keseBadData : result;
            mAt = mPulled.data() + at;
            mEnd = mPulled.data() + mPulled.size();
            return false;
        }
        pending -= piece;
    }
    mAt = mPulled.data() + at;
    mEnd = mPulled.data() + mPulled.size();
    return true;
}

void VHCPBlockReader::SkipLists(long lists, uint32_t most, size_t entryBytes)
{
    if (mResult != keseOK)
        return;
    if (mMemory == nullptr && mStart == nullptr) {
        // The entries are pulled from the file as they are passed over.
        for (long i = 0; i < lists && mResult == keseOK; ++i)
            Skip(static_cast<uint64_t>(Count(most, entryBytes)) * entryBytes);
        return;
    }
    // All bytes are at hand. Most lists are empty: when every count is 0 the lists are passed
    // over at once.
    const size_t countBytes = static_cast<size_t>(lists) * sizeof(uint32_t);
    if (lists > 0 && countBytes <= Left() && VHCPNoEntries(mAt, static_cast<size_t>(lists))) {
        mAt += countBytes;
        return;
    }
    // Else they are walked with a cursor of its own, as Count and Skip would walk them.
    const unsigned char* at = mAt;
    for (long i = 0; i < lists; ++i) {
        uint32_t count;
        if (static_cast<size_t>(mEnd - at) < sizeof count) {
            mAt = at;
            mResult = keseBadData;
            return;
        }
        std::memcpy(&count, at, sizeof count);
        at += sizeof count;
        // Most lists are empty: the next count's place is then known without waiting for this
        // one's value.
        if (count == 0)
            continue;
        const uint64_t bytes = static_cast<uint64_t>(count) * entryBytes;
        if (count > most || bytes > static_cast<uint64_t>(mEnd - at)) {
            mAt = at;
            mResult = keseBadData;
            return;
        }
        at += bytes;
    }
    mAt = at;
}

void VHCPBlockReader::RewindPulled()
{
    mStart = mPulled.data();
    mAt = mStart;
    mEnd = mStart + mPulled.size();
    // An empty block leaves no bytes; the second pass still knows it has read them all.
    if (mStart == nullptr) {
        static const unsigned char kNothing = 0;
        mStart = &kNothing;
        mAt = mStart;
        mEnd = mStart;
    }
}
