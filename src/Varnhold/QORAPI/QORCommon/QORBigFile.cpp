#include "QORBigFile.h"

#include <cstring>

#include "FileReader.h"

namespace QORAPI {

QORBigFile::QORBigFile(const std::string& path) : mFileName(path)
{
    FileReader reader(path);
    mValid = Read(reader);
}

QORBigFile::QORBigFile(const void* memory, uint64_t length, bool takeOwnership)
    : mMemory(static_cast<const uint8_t*>(memory)), mOwnsMemory(takeOwnership)
{
    FileReader reader(memory, length);
    mValid = Read(reader);
}

QORBigFile::~QORBigFile()
{
    if (mOwnsMemory)
        delete[] mMemory;
}

bool QORBigFile::Read(FileReader& reader)
{
    if (!reader.IsOpen())
        return false;
    uint32_t count = 0;
    try {
        const int64_t fileLength = static_cast<int64_t>(reader.length());
        char magic[3];
        reader.ReadBytes(magic, 3);
        if (std::memcmp(magic, "QBF", 3) != 0)
            return false;
        if (reader.ReadLong() != 1)
            return false;
        count = reader.ReadLong();
        const uint32_t tableOffset = reader.ReadLong();
        reader.SetPos(tableOffset);
        for (uint32_t i = 0; i < count; ++i) {
            std::string name;
            reader.ReadString(name, 2);
            FilePiece piece;
            piece.mOffset = static_cast<int32_t>(reader.ReadLong());
            piece.mSize = static_cast<int32_t>(reader.ReadLong());
            // Both ends of the piece must lie inside the file, summed in 64 bits.
            if (piece.mOffset < 0 || piece.mSize < 0 || piece.mOffset + piece.mSize > fileLength)
                return false;
            mPieces[name] = piece;
        }
    } catch (const FileReaderException&) {
        return false;
    }
    return true;
}

const QORBigFile::FilePiece* QORBigFile::FindPiece(const std::string& name) const
{
    const auto found = mPieces.find(name);
    return found == mPieces.end() ? nullptr : &found->second;
}

} // namespace QORAPI
