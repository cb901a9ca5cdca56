// The frame around one persistent object's data in a saved game: a 16-byte header (u32 major
// version, u32 minor version, i32 tag id, u32 data size N below 2^31) and N bytes of data, either
// the bytes the object's Save wrote or, when that is not longer, those bytes packed as a "PK01"
// block. Chunks follow each other with no gap; the size is the only way to the next one.
//
// A chunk object serves one chunk. Writing: SavePersistentToChunk, then SaveChunkToFile. Reading:
// LoadChunkFromFile, then LoadPersistentFromChunk; or LoadChunkHeader / SkipChunk to pass it by.
#pragma once

#include <atomic>
#include <cstdint>

#include "ESResult.h"
#include "UString.h"

class FSDebugFile;
class FSFile;
class FSMemoryFile;
class FSPersistent;

// Chunks of this size or larger are refused.
constexpr std::uint64_t kfsLargestChunk = 0x80000000ull;

class FSChunk
{
public:
    FSChunk();
    virtual ~FSChunk();

    FSChunk(const FSChunk&) = delete;
    FSChunk& operator=(const FSChunk&) = delete;

    // Saves the object into the chunk's own memory file and packs it. 0 at once when the chunk
    // already holds data; the object's Save result; keseAlreadyCompressed when its data begins with
    // the "PK01" magic (it would be read back as a packed block).
    ESResult SavePersistentToChunk(unsigned long major, unsigned long minor, FSPersistent* object);
    // The header, then the data.
    ESResult SaveChunkToFile(FSFile& file);
    ESResult SaveChunkHeader(FSFile& file);

    // 9 for a size of 2^31 or more.
    ESResult LoadChunkHeader(FSFile& file);
    // Reads the header if needed and the data, and unpacks it: 0 at once when the chunk already
    // holds data; 9 when packed data does not unpack to its announced length; keseEndOfFile when
    // the file holds fewer bytes than the size.
    ESResult LoadChunkFromFile(FSFile& file);
    // A new object of the chunk's kind, loaded from its data: 2 without data, 3 when no prototype
    // is registered for the tag. The caller owns object, also when Load fails.
    ESResult LoadPersistentFromChunk(FSPersistent*& object);
    // Moves the file past the chunk's data without reading it into memory.
    ESResult SkipChunk(FSFile& file);
    // True with the size when the header was read from a file.
    bool GetChunkSize(unsigned long& size) const;

    std::int64_t GetTagID() const { return mTagID; }
    unsigned long GetMajorVersion() const { return static_cast<unsigned long>(mMajorVersion); }
    unsigned long GetMinorVersion() const { return static_cast<unsigned long>(mMinorVersion); }
    FSMemoryFile* GetData() const { return mData; }

    // While a debug text file is set, every chunk object is saved and loaded through it. Clear it
    // before the debug file is destroyed.
    static void SetDebugFile(FSDebugFile* file);
    static void ClearDebugFile();
    // The data file, or the debug file with the data file as its delegate.
    FSFile* BuildFileToUse();

    static std::atomic<FSDebugFile*> sDebugFile;
    static const UString sChunkSizeStringID;
    static const UString sMajorVersionStringID;
    static const UString sMinorVersionStringID;
    static const UString sTagStringID;

private:
    // Reads the header unless it was read already: 9 for a size of 2^31 or more.
    ESResult ReadHeaderOnce(FSFile& file);

    FSMemoryFile* mData;
    std::int64_t mTagID;
    std::uint64_t mSize;
    std::uint64_t mMajorVersion;
    std::uint64_t mMinorVersion;
    bool mDataConsumed;
    bool mHeaderRead;
};
