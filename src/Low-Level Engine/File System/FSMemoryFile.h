// A file whose bytes live in a heap buffer that grows with every write beyond its end. It serves the
// whole FSFile interface, so whatever loads or saves through FSFile can work in memory: archive
// members, saved-game chunks and compiled tables are memory files. It can pack and unpack its
// contents in place as a "PK01" block, copy itself to disk and give a standard I/O stream over a
// temporary copy of itself.
//
// The memory file always owns its buffer (allocated with array new). The open flag is set by the
// constructors and Open and cleared by Close, Compress and Decompress: reading works either way,
// writing only while open. The name parts are labels only (by default the startup folder).
#pragma once

#include <cstdint>
#include <cstring>

#include "FSFileSpec.h"
#include "UString.h"

class FSMemoryFile : public FSFileSpec
{
public:
    // blocks x step bytes, empty, open. A step of 0 or 1 becomes 1.
    FSMemoryFile(unsigned long step, bool doubling, unsigned long blocks);
    // Adopts buffer (allocated with array new, no longer the caller's): all length bytes are data.
    FSMemoryFile(unsigned char* buffer, unsigned long length, unsigned long step, bool doubling);
    ~FSMemoryFile() override;

    FSMemoryFile(const FSMemoryFile&) = delete;
    FSMemoryFile& operator=(const FSMemoryFile&) = delete;

    ESResult Create() override; // keseBadData without a buffer, else keseOK
    ESResult Close() override;
    // Writes the data to the disk file named by destination (a full game-form path). The data goes
    // to a temporary file beside it first, which then replaces it, so a failure leaves an existing
    // destination as it was. keseAlready when failIfExists and the destination exists.
    ESResult Copy(const UString& destination, bool failIfExists, bool keepReadOnly) override;
    ESResult Delete() override; // drops the buffer; touches no disk file
    bool GetIsOpen() const override;
    ESResult Open(unsigned long mode) override;

    // All or nothing: keseEndOfFile with count 0 when fewer than n bytes are left. The typed reads
    // and writes and the char forms are the disk file's, which go through these two.
    ESResult Read(unsigned char* destination, unsigned long n, unsigned long& count) override;
    ESResult Write(const unsigned char* source, unsigned long n, unsigned long& count) override;
    using FSFileSpec::Read;
    using FSFileSpec::Write;

    ESResult DeleteDirectory() override; // keseBadData
    // A standard I/O stream in mStream over a temporary copy of the data, deleted by Close.
    ESResult FOpen(const char* mode) override;
    ESResult GetFirstFile(FSFileSpec& out) override;                         // keseBadData
    ESResult GetFirstFile(const UString& pattern, FSFileSpec& out) override; // keseBadData
    ESResult GetLength(unsigned long& length) override;
    ESResult GetNextFile(FSFileSpec& out) override;        // keseBadData
    ESResult GetParentDirectory(FSFileSpec& out) override; // does nothing
    // The position; -1 when not open or without a buffer. Always keseOK.
    ESResult GetPosition(unsigned long& position) override;
    bool IsDirectory() override;                                    // false
    ESResult Lock() override;                                       // keseBadData
    ESResult SetLength(unsigned long length, bool unused) override; // keseBadData
    // From the start (0), back from the end (1: a positive offset counts backwards) or forward from
    // the current position (2); keseOutOfRange outside the data, keseBadData for another origin.
    ESResult SetPosition(long offset, unsigned long origin, bool allowBeyond) override;
    ESResult Unlock() override; // keseBadData
    virtual void CloseSearchHandle();

    // Shrinks the buffer to the data; the position goes back to 0.
    ESResult Compact();
    // Grows the allocation by n bytes, keeping data and position.
    void IncreaseFileSize(unsigned long n);
    // Packs the data in place as a "PK01" block when that makes it smaller (dictionary 1024, 2048 or
    // 4096); length receives the length kept. Closes the file.
    ESResult Compress(unsigned long dictionarySize, unsigned long& length);
    // Unpacks "PK01" data in place; other data stays. keseBadData when the stream does not produce
    // exactly the size the block declares. Closes the file on success.
    ESResult Decompress(unsigned long& length);

    // u32 length, then the data (compacted first when open).
    ESResult Save(FSFile& target);
    // The first n bytes of the buffer, no prefix.
    ESResult Save(FSFile& target, unsigned long n);
    // Replaces the data by a u32 length and that many bytes from source. keseEndOfFile when the
    // source holds fewer bytes; no buffer is left behind after an error of the byte read.
    ESResult Load(FSFile& source);
    ESResult Load(FSFile& source, unsigned long n);

    // Values read and written in place, for the saved records' streams that know they hold a
    // memory file: the same bytes, positions and results as the typed Read and Write of the file
    // interface, without two calls through it for every value.
    ESResult ReadInPlace(void* destination, std::uint64_t n)
    {
        if (mBuffer == nullptr)
            return keseNotOpen;
        if (n > mDataLength - mPosition)
            return keseEndOfFile;
        std::memcpy(destination, mBuffer + mPosition, n);
        mPosition += n;
        return keseOK;
    }
    ESResult WriteInPlace(const void* source, std::uint64_t n)
    {
        if (mBuffer == nullptr || !mIsOpen)
            return keseNotOpen;
        if (mPosition + n > mAllocatedSize)
            EnsureRoom(n);
        std::memcpy(mBuffer + mPosition, source, n);
        mPosition += n;
        if (mPosition > mDataLength)
            mDataLength = mPosition;
        return keseOK;
    }
    // Room in the buffer for n bytes from the position on, grown as a write of n bytes would
    // grow it, for a writer that puts its bytes there itself and then passes over them
    // (PassInPlace). room receives the bytes the buffer holds from the position on, at least n;
    // the pointer is good until the buffer next grows. Null when the file takes no writes.
    unsigned char* WriteRoom(std::uint64_t n, std::uint64_t& room)
    {
        if (mBuffer == nullptr || !mIsOpen)
            return nullptr;
        if (mPosition + n > mAllocatedSize)
            EnsureRoom(n);
        room = mAllocatedSize - mPosition;
        return mBuffer + mPosition;
    }
    // The data from the position on, for a reader that takes the bytes in place and then passes
    // over those it took (PassInPlace). left receives their number. Null when the file is not
    // open, has no buffer or stands beyond its data.
    const unsigned char* ReadRoom(std::uint64_t& left) const
    {
        if (mBuffer == nullptr || !mIsOpen || mPosition > mDataLength)
            return nullptr;
        left = mDataLength - mPosition;
        return mBuffer + mPosition;
    }
    // Moves the position over n bytes taken in place (within the data) or put in place (within
    // the room WriteRoom gave), as a read or write of them would: the data grows to the position.
    void PassInPlace(std::uint64_t n)
    {
        mPosition += n;
        if (mPosition > mDataLength)
            mDataLength = mPosition;
    }
    // The bytes a count read here may claim: those after the position, or the whole data when
    // the file is closed (it then tells no position).
    std::uint64_t GetBytesLeft() const
    {
        if (!mIsOpen || mBuffer == nullptr)
            return mDataLength;
        return mPosition >= mDataLength ? 0 : mDataLength - mPosition;
    }

    // The data, for readers that work on the bytes in place.
    const unsigned char* GetData() const { return mBuffer; }
    unsigned long GetDataLength() const { return static_cast<unsigned long>(mDataLength); }
    unsigned long GetAllocatedSize() const { return static_cast<unsigned long>(mAllocatedSize); }

private:
    void FreeBuffer();
    void ReplaceBuffer(unsigned char* buffer, std::uint64_t length);
    void EnsureRoom(std::uint64_t n);
    void EndTemporaryStream();
    ESResult ReadBytesFrom(FSFile& source, unsigned long n);

    UString mTemporaryFileName;
    unsigned char* mBuffer;
    std::uint64_t mDataLength;
    std::uint64_t mPosition;
    std::uint64_t mAllocatedSize;
    std::uint64_t mGrowStep;
    bool mDoubling;
};
