#include "FSChunk.h"

#include <vector>

#include "FSDebugFile.h"
#include "FSMemoryFile.h"
#include "FSPersistent.h"
#include "FSPersistentList.h"

std::atomic<FSDebugFile*> FSChunk::sDebugFile{nullptr};
const UString FSChunk::sChunkSizeStringID("FSChunk-ChunkSize");
const UString FSChunk::sMajorVersionStringID("FSChunk-MajorVersion");
const UString FSChunk::sMinorVersionStringID("FSChunk-MinorVersion");
const UString FSChunk::sTagStringID("FSChunk-TagID");

namespace {

// Chunk data is packed with the largest dictionary.
constexpr unsigned long kChunkDictionary = 4096;
// Skipping through a file that cannot seek reads it in pieces of this size.
constexpr unsigned long kSkipPiece = 65536;

} // namespace

FSChunk::FSChunk()
    : mData(nullptr), mTagID(0), mSize(0), mMajorVersion(0), mMinorVersion(0), mDataConsumed(false),
      mHeaderRead(false)
{}

FSChunk::~FSChunk()
{
    delete mData;
}

void FSChunk::SetDebugFile(FSDebugFile* file)
{
    sDebugFile.store(file);
}

void FSChunk::ClearDebugFile()
{
    FSDebugFile* const file = sDebugFile.exchange(nullptr);
    if (file != nullptr) {
        file->SetDelegate(nullptr);
    }
}

FSFile* FSChunk::BuildFileToUse()
{
    FSDebugFile* const debug = sDebugFile.load();
    if (debug == nullptr) {
        return mData;
    }
    debug->SetDelegate(mData);
    return debug;
}

ESResult FSChunk::SavePersistentToChunk(unsigned long major, unsigned long minor,
                                        FSPersistent* object)
{
    if (mData != nullptr) {
        return keseOK;
    }
    mData = new FSMemoryFile(1000, true, 1);
    ESResult result = object->Save(major, minor, *BuildFileToUse());
    if (result != keseOK) {
        return result;
    }
    unsigned long length = 0;
    result = mData->Compress(kChunkDictionary, length);
    if (result != keseOK) {
        return result;
    }
    mMajorVersion = major;
    mMinorVersion = minor;
    mTagID = object->GetTagID();
    mSize = length;
    return keseOK;
}

ESResult FSChunk::SaveChunkHeader(FSFile& file)
{
    ESResult result = file.Write(static_cast<unsigned int>(mMajorVersion));
    if (result == keseOK) {
        result = file.Write(static_cast<unsigned int>(mMinorVersion));
    }
    if (result == keseOK) {
        result = file.Write(static_cast<int>(mTagID));
    }
    if (result == keseOK) {
        result = file.Write(static_cast<unsigned int>(mSize));
    }
    return result;
}

ESResult FSChunk::SaveChunkToFile(FSFile& file)
{
    if (mData == nullptr) {
        return keseBadData; // nothing was saved into the chunk
    }
    const ESResult result = SaveChunkHeader(file);
    if (result != keseOK) {
        return result;
    }
    return mData->Save(file, static_cast<unsigned long>(mSize));
}

ESResult FSChunk::LoadChunkHeader(FSFile& file)
{
    unsigned int major = 0;
    unsigned int minor = 0;
    int tag = 0;
    unsigned int size = 0;
    ESResult result = file.Read(major);
    if (result == keseOK) {
        result = file.Read(minor);
    }
    if (result == keseOK) {
        result = file.Read(tag);
    }
    if (result == keseOK) {
        result = file.Read(size);
    }
    if (result != keseOK) {
        return result;
    }
    mMajorVersion = major;
    mMinorVersion = minor;
    mTagID = tag;
    mSize = size;
    mHeaderRead = true;
    return mSize >= kfsLargestChunk ? keseBadData : keseOK;
}

ESResult FSChunk::ReadHeaderOnce(FSFile& file)
{
    if (!mHeaderRead) {
        return LoadChunkHeader(file);
    }
    return mSize >= kfsLargestChunk ? keseBadData : keseOK;
}

ESResult FSChunk::LoadChunkFromFile(FSFile& file)
{
    ESResult result = ReadHeaderOnce(file);
    if (result != keseOK) {
        return result;
    }
    if (mData != nullptr) {
        return keseOK;
    }
    // The buffer grows with the bytes that really arrive, up to exactly the size.
    mData = new FSMemoryFile(static_cast<unsigned long>(mSize), false, 0);
    result = mData->Load(file, static_cast<unsigned long>(mSize));
    if (result != keseOK) {
        return result;
    }
    // The data has left the file, also when it does not unpack: skipping the chunk now must not
    // pass over the next one.
    mDataConsumed = true;
    unsigned long length = 0;
    result = mData->Decompress(length);
    if (result != keseOK) {
        return result;
    }
    mSize = length;
    return keseOK;
}

ESResult FSChunk::LoadPersistentFromChunk(FSPersistent*& object)
{
    if (mData == nullptr) {
        return keseAlready;
    }
    object = FSPersistentList::Instance()->CreateDefaultPersistent(static_cast<long>(mTagID));
    if (object == nullptr) {
        return keseNotFound;
    }
    return object->Load(static_cast<unsigned long>(mMajorVersion),
                        static_cast<unsigned long>(mMinorVersion), *BuildFileToUse());
}

ESResult FSChunk::SkipChunk(FSFile& file)
{
    ESResult result = ReadHeaderOnce(file);
    if (result != keseOK || mDataConsumed) {
        return result;
    }
    FSFileSpec* const location = dynamic_cast<FSFileSpec*>(&file);
    unsigned long length = 0;
    unsigned long position = 0;
    if (location != nullptr && location->GetLength(length) == keseOK &&
        location->GetPosition(position) == keseOK && position <= length) {
        // A file that knows its size is moved past the data.
        if (mSize > length - position) {
            return keseEndOfFile;
        }
        result = location->SetPosition(static_cast<long>(mSize), kfsoCurrent, false);
    } else {
        std::vector<unsigned char> piece(mSize < kSkipPiece ? mSize : kSkipPiece);
        std::uint64_t left = mSize;
        while (result == keseOK && left > 0) {
            const unsigned long want =
                static_cast<unsigned long>(left < piece.size() ? left : piece.size());
            unsigned long count = 0;
            result = file.Read(piece.data(), want, count);
            if (result == keseOK && count == 0) {
                result = keseEndOfFile;
            }
            left -= count < want ? count : want;
        }
    }
    if (result == keseOK) {
        mDataConsumed = true;
    }
    return result;
}

bool FSChunk::GetChunkSize(unsigned long& size) const
{
    if (!mHeaderRead) {
        return false;
    }
    size = static_cast<unsigned long>(mSize);
    return true;
}
