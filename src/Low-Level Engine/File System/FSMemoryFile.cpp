/*
 * Keeps a file's contents in one heap buffer and offers the usual file calls on it, so reads and
 * writes become memory copies at a moving position. The position stays within the data length and
 * the data length within the allocated size; the bounds checks rely on this order. Closing drops
 * only the open flag and any temporary stream, so the bytes can still be saved, unpacked or
 * reopened. Save and Load move the buffer through another file object behind a length prefix,
 * while FOpen hands out a temporary disk copy for standard I/O.
 */
#include "FSMemoryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ESVerify.h"
#include "PlatError.h"
#include "PlatFile.h"
#include "PlatPath.h"
#include "UDataCompression.h"

namespace {

// Loads of unknown honesty grow their buffer in steps of at most this much, so that a length
// field that lies costs no more memory than the bytes really there.
constexpr unsigned long kLoadChunk = 1ul << 20;

ESResult RecordFailure()
{
    ESRecordNativeError(PlatGetLastError());
    return keseFailed;
}

// Writes all bytes to a stream; false when it falls short.
bool WriteAll(std::FILE* stream, const unsigned char* bytes, std::uint64_t length)
{
    // The zero case comes first because an empty buffer may be null, and it then counts as written
    // without calling fwrite.
    return length == 0 || std::fwrite(bytes, 1, length, stream) == length;
}

// The folder part of a game-form path (up to and including its last separator), or empty.
UString FolderOf(const UString& path)
{
    for (long i = path.GetLength() - 1; i >= 0; --i) {
        const char c = path[static_cast<int>(i)];
        if (c == '\\' || c == '/') {
            return path.GetSubstring(0, static_cast<unsigned long>(i) + 1);
        }
    }
    return UString("");
}

// Replaces the file named destination by the file named source (both game form).
bool ReplaceFile(const char* source, const char* destination)
{
    char nativeSource[4096];
    char nativeDestination[4096];
    if (PlatPathToNative(source, nativeSource, sizeof nativeSource) == 0 ||
        PlatPathToNative(destination, nativeDestination, sizeof nativeDestination) == 0) {
        return false;
    }
    // On POSIX systems rename puts the new file in place of an existing one in a single step, so a
    // reader sees either the old contents or the complete new ones.
    return std::rename(nativeSource, nativeDestination) == 0;
}

} // namespace

// Starts open and empty with room for blocks times step bytes: step 512 and 4 blocks reserve 2048.
// A step of 0 is raised to 1 so that growth and Open have a non-zero size to work with. With 0
// blocks the buffer is still non-null, which is what Write tests, and the first write grows it.
FSMemoryFile::FSMemoryFile(unsigned long step, bool doubling, unsigned long blocks)
    : mTemporaryFileName(""), mBuffer(nullptr), mDataLength(0), mPosition(0), mAllocatedSize(0),
      mGrowStep(step <= 1 ? 1 : step), mDoubling(doubling)
{
    mAllocatedSize = static_cast<std::uint64_t>(blocks) * mGrowStep;
    mBuffer = new unsigned char[mAllocatedSize];
    mIsOpen = true;
}

// Takes ownership of buffer, which must come from new[] because it is released with delete[]. The
// whole array counts as data and the position is 0, so writing starts by overwriting it and growth
// begins only past its end.
FSMemoryFile::FSMemoryFile(unsigned char* buffer, unsigned long length, unsigned long step,
                           bool doubling)
    : mTemporaryFileName(""), mBuffer(buffer), mDataLength(length), mPosition(0),
      mAllocatedSize(length), mGrowStep(step <= 1 ? 1 : step), mDoubling(doubling)
{
    mIsOpen = true;
}

FSMemoryFile::~FSMemoryFile()
{
    mIsOpen = false;
    EndTemporaryStream();
    FreeBuffer();
}

void FSMemoryFile::FreeBuffer()
{
    delete[] mBuffer;
    mBuffer = nullptr;
    mDataLength = 0;
    mPosition = 0;
    mAllocatedSize = 0;
}

// Takes buffer (exactly length bytes, all data) in place of the current one; position 0.
void FSMemoryFile::ReplaceBuffer(unsigned char* buffer, std::uint64_t length)
{
    // The new array must be separate and already filled, since the old bytes are gone after this
    // line.
    delete[] mBuffer;
    mBuffer = buffer;
    mDataLength = length;
    mAllocatedSize = length;
    mPosition = 0;
}

// Closes the stream before deleting its file, as an open file cannot be deleted on every platform.
// Nothing is read back into the buffer, so changes made through the stream are lost here. Clearing
// both members makes repeated calls harmless.
void FSMemoryFile::EndTemporaryStream()
{
    if (mStream != nullptr) {
        std::fclose(mStream);
        mStream = nullptr;
    }
    if (!mTemporaryFileName.IsEmpty()) {
        PlatDeleteFile(mTemporaryFileName.GetText());
        mTemporaryFileName = "";
    }
}

ESResult FSMemoryFile::Create()
{
    return mBuffer == nullptr ? keseBadData : keseOK;
}

// The temporary stream ends even when the file is already closed and keseNotOpen is returned.
// Buffer, length and position are kept; a later Open goes back to position 0 with the same data.
ESResult FSMemoryFile::Close()
{
    EndTemporaryStream();
    if (!mIsOpen) {
        return keseNotOpen;
    }
    mIsOpen = false;
    return keseOK;
}

// Writes a temporary file first and renames it over the destination, so a failed write leaves an
// existing destination untouched. The existence test runs before the open test: with failIfExists
// set, an existing destination gives keseAlready even on a closed file.
ESResult FSMemoryFile::Copy(const UString& destination, bool failIfExists, bool)
{
    if (failIfExists) {
        std::FILE* const probe = PlatFOpen(destination.GetText(), "r");
        if (probe != nullptr) {
            std::fclose(probe);
            return keseAlready;
        }
    }
    if (!mIsOpen) {
        return keseNotOpen;
    }
    if (mBuffer == nullptr) {
        return keseBadData;
    }
    const std::uint32_t attributes = PlatPathGetAttributes(destination.GetText());
    // Invalid attributes, as for a destination that does not exist yet, let the copy go on.
    if (attributes != kPlatAttributesInvalid &&
        (attributes & (kPlatAttributeReadOnly | kPlatAttributeDirectory)) != 0) {
        return keseFailed; // a read-only file or a folder is not replaced
    }
    Compact();

    // The temporary file goes into the destination's own folder because rename generally cannot
    // move a file between volumes.
    const UString folder = FolderOf(destination);
    char temporary[kPlatMaxPath + 4] = {};
    if (PlatCreateTempFile(folder.IsEmpty() ? nullptr : folder.GetText(), "VH_", temporary) == 0) {
        return keseFailed;
    }
    std::FILE* const stream = PlatFOpen(temporary, "wb");
    bool written = stream != nullptr && WriteAll(stream, mBuffer, mDataLength);
    // fclose flushes what stdio still holds, so a full disk may show up only here; its result has
    // to count before the rename.
    if (stream != nullptr && std::fclose(stream) != 0) {
        written = false;
    }
    if (!written || !ReplaceFile(temporary, destination.GetText())) {
        PlatDeleteFile(temporary);
        mPosition = 0;
        return keseFailed;
    }
    mPosition = 0;
    return keseOK;
}

// Discards the data as well as the open flag. Writes are then refused until Open allocates a fresh
// buffer of one growth step.
ESResult FSMemoryFile::Delete()
{
    FreeBuffer();
    mIsOpen = false;
    return keseOK;
}

bool FSMemoryFile::GetIsOpen() const
{
    return true;
}

// The mode is ignored. A file that is already open keeps its position, while reopening a closed
// one rewinds to the start.
ESResult FSMemoryFile::Open(unsigned long)
{
    if (mIsOpen) {
        return keseOK;
    }
    if (mBuffer == nullptr) {
        mBuffer = new unsigned char[mGrowStep];
        mAllocatedSize = mGrowStep;
        mDataLength = 0;
    }
    mPosition = 0;
    mIsOpen = true;
    return keseOK;
}

ESResult FSMemoryFile::Read(unsigned char* destination, unsigned long n, unsigned long& count)
{
    count = 0;
    if (mBuffer == nullptr) {
        return keseNotOpen;
    }
    // Reads are all or nothing: with 10 bytes of data and position 8, asking for 3 returns
    // keseEndOfFile, copies nothing and leaves the position at 8. Subtracting avoids the overflow
    // that position plus n could cause.
    if (n > mDataLength - mPosition) {
        return keseEndOfFile;
    }
    if (n > 0) {
        std::memcpy(destination, mBuffer + mPosition, n);
    }
    mPosition += n;
    count = n;
    return keseOK;
}

// Grows the allocation so that n more bytes fit at the position.
void FSMemoryFile::EnsureRoom(std::uint64_t n)
{
    // The extra room is always at least n, which is enough because the position never exceeds the
    // allocation. With doubling, 100 allocated bytes and a write of 150 at position 100 add 300,
    // giving 400; without it, a step of 64 and a write of 100 add 164.
    if (mPosition + n <= mAllocatedSize) {
        return;
    }
    std::uint64_t extra;
    if (mDoubling) {
        extra = mAllocatedSize < n ? 2 * n : mAllocatedSize;
    } else {
        extra = mGrowStep < n ? mGrowStep + n : mGrowStep;
    }
    unsigned char* const grown = new unsigned char[mAllocatedSize + extra];
    if (mAllocatedSize > 0) {
        std::memcpy(grown, mBuffer, mAllocatedSize);
    }
    delete[] mBuffer;
    mBuffer = grown;
    mAllocatedSize += extra;
}

ESResult FSMemoryFile::Write(const unsigned char* source, unsigned long n, unsigned long& count)
{
    count = 0;
    if (mBuffer == nullptr || !mIsOpen) {
        return keseNotOpen;
    }
    EnsureRoom(n);
    if (n > 0) {
        std::memcpy(mBuffer + mPosition, source, n);
    }
    mPosition += n;
    // Overwriting in the middle keeps the length: 3 bytes at position 4 of 10 move the position to
    // 7 and the length stays 10.
    if (mPosition > mDataLength) {
        mDataLength = mPosition;
    }
    count = n;
    return keseOK;
}

ESResult FSMemoryFile::DeleteDirectory()
{
    return keseBadData;
}
ESResult FSMemoryFile::GetFirstFile(FSFileSpec&)
{
    return keseBadData;
}
ESResult FSMemoryFile::GetFirstFile(const UString&, FSFileSpec&)
{
    return keseBadData;
}
ESResult FSMemoryFile::GetNextFile(FSFileSpec&)
{
    return keseBadData;
}
ESResult FSMemoryFile::GetParentDirectory(FSFileSpec&)
{
    return keseOK;
}
bool FSMemoryFile::IsDirectory()
{
    return false;
}
ESResult FSMemoryFile::Lock()
{
    return keseBadData;
}
ESResult FSMemoryFile::SetLength(unsigned long, bool)
{
    return keseBadData;
}
ESResult FSMemoryFile::Unlock()
{
    return keseBadData;
}
// Has nothing to release, because both GetFirstFile forms refuse and no search is ever begun.
void FSMemoryFile::CloseSearchHandle() {}

// Writes the data to a temporary file and reopens that file in the caller's mode as mStream. A
// stream from an earlier call is ended first. Without a buffer the stream is still opened on an
// empty file, but the result is keseBadData, so a result other than keseOK does not prove that
// mStream is null.
ESResult FSMemoryFile::FOpen(const char* mode)
{
    EndTemporaryStream();
    // Has to precede Compact, which refuses to work on a closed file.
    mIsOpen = true;
    char folder[256] = {};
    char name[kPlatMaxPath + 4] = {};
    const std::size_t folderLength = PlatGetTempDirectory(folder, sizeof folder);
    if (folderLength == 0 || folderLength >= sizeof folder ||
        PlatCreateTempFile(folder, "VH_", name) == 0) {
        return RecordFailure();
    }
    mTemporaryFileName = name;
    std::FILE* const copy = PlatFOpen(name, "w+b");
    if (copy == nullptr) {
        // The native error is recorded before the cleanup, whose own system calls could replace
        // it.
        const ESResult failure = RecordFailure();
        PlatDeleteFile(name);
        mTemporaryFileName = "";
        mIsOpen = false;
        return failure;
    }
    ESResult interim = keseBadData;
    if (mBuffer != nullptr) {
        Compact();
        interim = WriteAll(copy, mBuffer, mDataLength) ? keseOK : keseBadData;
    }
    std::fclose(copy);
    mStream = PlatFOpen(name, mode);
    if (mStream == nullptr) {
        const ESResult failure = RecordFailure();
        PlatDeleteFile(name);
        mTemporaryFileName = "";
        mIsOpen = false;
        return failure;
    }
    return interim;
}

ESResult FSMemoryFile::GetLength(unsigned long& length)
{
    length = static_cast<unsigned long>(mDataLength);
    return keseOK;
}

// A closed or bufferless file reports the largest unsigned long, still with keseOK, so callers
// must check the value and not just the result.
ESResult FSMemoryFile::GetPosition(unsigned long& position)
{
    position = !mIsOpen || mBuffer == nullptr ? static_cast<unsigned long>(-1)
                                              : static_cast<unsigned long>(mPosition);
    return keseOK;
}

// Offsets are never negative, whatever the origin. From kfsoEnd the distance counts backwards:
// offset 10 in 100 bytes gives position 90. Moves past the data are refused in all cases, which
// keeps the subtraction in Read from wrapping.
ESResult FSMemoryFile::SetPosition(long offset, unsigned long origin, bool)
{
    if (offset < 0) {
        return keseOutOfRange;
    }
    const std::uint64_t distance = static_cast<std::uint64_t>(offset);
    switch (origin) {
    case kfsoStart:
        if (distance > mDataLength) {
            return keseOutOfRange;
        }
        mPosition = distance;
        return keseOK;
    case kfsoEnd:
        if (distance > mDataLength) {
            return keseOutOfRange;
        }
        mPosition = mDataLength - distance;
        return keseOK;
    case kfsoCurrent:
        if (distance > mDataLength - mPosition) {
            return keseOutOfRange;
        }
        mPosition += distance;
        return keseOK;
    default: return keseBadData;
    }
}

// Trims the allocation to the data length and rewinds to 0, even when there was nothing to trim.
// Callers lose their position, and pointers into the old buffer may no longer be valid.
ESResult FSMemoryFile::Compact()
{
    if (!mIsOpen) {
        return keseNotOpen;
    }
    if (mBuffer == nullptr) {
        return keseBadData;
    }
    if (mAllocatedSize > mDataLength) {
        unsigned char* const exact = new unsigned char[mDataLength];
        if (mDataLength > 0) {
            std::memcpy(exact, mBuffer, mDataLength);
        }
        ReplaceBuffer(exact, mDataLength);
    }
    mPosition = 0;
    return keseOK;
}

// Adds n bytes of capacity only; the data length and the position stay as they are.
void FSMemoryFile::IncreaseFileSize(unsigned long n)
{
    unsigned char* const grown = new unsigned char[mAllocatedSize + n];
    if (mBuffer != nullptr && mAllocatedSize > 0) {
        std::memcpy(grown, mBuffer, mAllocatedSize);
    }
    delete[] mBuffer;
    mBuffer = grown;
    mAllocatedSize += n;
}

// Packs the data in place and closes the file on success. Data that is too short or does not fit
// in its own size when packed stays raw, which also counts as success, with length set to the raw
// size. Decompress tells the two forms apart by the block itself.
ESResult FSMemoryFile::Compress(unsigned long dictionarySize, unsigned long& length)
{
    length = 0;
    if (!mIsOpen) {
        return keseNotOpen;
    }
    if (mBuffer == nullptr) {
        return keseBadData;
    }
    Compact();
    const unsigned long n = static_cast<unsigned long>(mDataLength);
    if (n < kUDCHeaderSize + 1) {
        Close();
        length = n;
        return keseOK;
    }
    // The output gets no more room than the input, so keseNoRoom means that packing would not save
    // space.
    unsigned char* scratch = new unsigned char[n];
    unsigned long packed = 0;
    ESResult result;
    {
        UDataCompression codec;
        result = codec.Compress(reinterpret_cast<const char*>(mBuffer), n,
                                reinterpret_cast<char*>(scratch), n, packed, dictionarySize);
    }
    if (result == keseNoRoom) {
        delete[] scratch;
        Close();
        length = n;
        return keseOK;
    }
    if (result != keseOK) {
        delete[] scratch;
        return result;
    }
    unsigned char* const exact = new unsigned char[packed];
    std::memcpy(exact, scratch, packed);
    delete[] scratch;
    ReplaceBuffer(exact, packed);
    Close();
    length = packed;
    return keseOK;
}

// Works on a closed file too, as Compress leaves it closed. Data not recognised as compressed is
// left alone and reported at its present length. The old buffer is replaced only after a complete
// unpack, so damaged input leaves it intact.
ESResult FSMemoryFile::Decompress(unsigned long& length)
{
    length = 0;
    const unsigned long n = static_cast<unsigned long>(mDataLength);
    const char* const data = reinterpret_cast<const char*>(mBuffer);
    if (mBuffer == nullptr || !UDataCompression::GetIsCompressed(data, n)) {
        length = n;
        return keseOK;
    }
    unsigned long declared = 0;
    UDataCompression::GetDecompressedSize(data, n, declared);
    // A block cannot expand beyond what its stream can code: a larger size is damage, not a reason
    // to allocate.
    if (declared > UDataCompression::GetLargestDecompressedSize(n)) {
        return keseBadData;
    }
    unsigned char* const expanded = new unsigned char[declared];
    unsigned long produced = 0;
    ESResult result;
    {
        UDataCompression codec;
        result = codec.Decompress(data, n, reinterpret_cast<char*>(expanded), declared, produced);
    }
    // The output buffer has exactly the declared size, so running out of room or producing fewer
    // bytes both mean that the header and the stream disagree.
    if (result == keseNoRoom || (result == keseOK && produced != declared)) {
        result = keseBadData;
    }
    if (result != keseOK) {
        delete[] expanded;
        return result;
    }
    ReplaceBuffer(expanded, declared);
    Close();
    length = declared;
    return keseOK;
}

// Writes the length as an unsigned int and then the bytes, the layout that the one-argument Load
// reads back. An open file is compacted first and so rewinds.
ESResult FSMemoryFile::Save(FSFile& target)
{
    if (mIsOpen && mBuffer != nullptr) {
        Compact();
    }
    const unsigned int length = static_cast<unsigned int>(mDataLength);
    const ESResult prefix = target.Write(length);
    if (prefix != keseOK) {
        return prefix;
    }
    return Save(target, length);
}

ESResult FSMemoryFile::Save(FSFile& target, unsigned long n)
{
    unsigned long count = 0;
    if (n > mAllocatedSize) {
        return keseOutOfRange;
    }
    if (n == 0) {
        return target.Write(mBuffer, 0, count);
    }
    const ESResult result = target.Write(mBuffer, n, count);
    // Turns a short write that the target reported as successful into a failure.
    if (result == keseOK && count != n) {
        return keseFailed;
    }
    return result;
}

ESResult FSMemoryFile::Load(FSFile& source)
{
    unsigned int n = 0;
    const ESResult result = source.Read(n);
    if (result != keseOK) {
        return result;
    }
    return Load(source, n);
}

// The old contents are dropped before reading, so a failed load leaves an empty, closed file and
// not the previous data.
ESResult FSMemoryFile::Load(FSFile& source, unsigned long n)
{
    Delete();
    const ESResult result = ReadBytesFrom(source, n);
    if (result != keseOK) {
        Delete();
        return result;
    }
    mIsOpen = true;
    mPosition = 0;
    return keseOK;
}

// Reads exactly n bytes of source into a new buffer. When the source can tell how much it holds, a
// shorter source is refused before anything is allocated; otherwise the buffer grows with what
// really arrives.
ESResult FSMemoryFile::ReadBytesFrom(FSFile& source, unsigned long n)
{
    FSFileSpec* const location = dynamic_cast<FSFileSpec*>(&source);
    unsigned long total = 0;
    unsigned long at = 0;
    bool known = false;
    // A position beyond the total, such as the largest value reported for a closed file, makes the
    // size count as unknown and selects growth in steps.
    if (location != nullptr && location->GetLength(total) == keseOK &&
        location->GetPosition(at) == keseOK && at <= total) {
        if (n > total - at) {
            return keseEndOfFile;
        }
        known = true;
    }
    std::uint64_t capacity = known || n <= kLoadChunk ? n : kLoadChunk;
    mBuffer = new unsigned char[capacity];
    mAllocatedSize = capacity;
    std::uint64_t filled = 0;
    while (filled < n) {
        if (filled == capacity) {
            // Doubles up to n: for 3 MiB from a source of unknown size the capacity goes from 1 to
            // 2 to 3 MiB, each step only after the previous room has been filled.
            const std::uint64_t grown = capacity * 2 < n ? capacity * 2 : n;
            unsigned char* const larger = new unsigned char[grown];
            std::memcpy(larger, mBuffer, filled);
            delete[] mBuffer;
            mBuffer = larger;
            mAllocatedSize = capacity = grown;
        }
        const std::uint64_t want =
            (capacity - filled) < kLoadChunk ? capacity - filled : kLoadChunk;
        unsigned long count = 0;
        const ESResult result =
            source.Read(mBuffer + filled, static_cast<unsigned long>(want), count);
        if (result != keseOK) {
            return result;
        }
        // A count of 0 would loop forever, and one above the request would push filled past the
        // capacity.
        if (count == 0 || count > want) {
            return keseEndOfFile;
        }
        filled += count;
    }
    // The length is set only once all n bytes have arrived; on the earlier returns Load frees the
    // partly filled buffer.
    mDataLength = n;
    return keseOK;
}
