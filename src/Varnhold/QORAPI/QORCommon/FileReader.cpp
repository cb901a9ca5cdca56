#include "FileReader.h"

#include <cstring>

#include "PlatFile.h"
#include "UTF16.h"

namespace QORAPI {
namespace {

const char* const kNullFile = "NULL File.";
const char* const kPastEndOfMemory = "Attempt to read past end of mem buffer.";
const char* const kPastEndOfFile = "Attempt to read past end of file.";

} // namespace

FileReader::~FileReader()
{
    Close();
}

bool FileReader::OpenWithMode(const std::string& path, const char* mode)
{
    Close();
    if (path.empty())
        return false;
    mFile = PlatFOpen(path.c_str(), mode);
    return mFile != nullptr;
}

bool FileReader::Open(const std::string& path)
{
    return OpenWithMode(path, "rb");
}

bool FileReader::OpenText(const std::string& path)
{
    return OpenWithMode(path, "r");
}

int FileReader::Open(const void* memory, uint64_t length)
{
    const int result = Close();
    mData = static_cast<const uint8_t*>(memory);
    mLength = length;
    mPosition = 0;
    mLengthKnown = true;
    return result;
}

int FileReader::Close()
{
    int result = 0;
    if (mOwnsData)
        delete[] mData;
    mData = nullptr;
    mOwnsData = false;
    if (mFile != nullptr)
        result = std::fclose(mFile);
    mFile = nullptr;
    mLength = 0;
    mPosition = 0;
    mLengthKnown = false;
    return result;
}

uint64_t FileReader::pos()
{
    if (mData != nullptr)
        return mPosition;
    if (mFile != nullptr) {
        const long position = std::ftell(mFile);
        return position < 0 ? 0 : static_cast<uint64_t>(position);
    }
    return 0;
}

uint64_t FileReader::length()
{
    if (mFile != nullptr && !mLengthKnown) {
        const uint64_t position = pos();
        std::fseek(mFile, 0, SEEK_END);
        const long end = std::ftell(mFile);
        mLength = end < 0 ? 0 : static_cast<uint64_t>(end);
        mLengthKnown = true;
        std::fseek(mFile, static_cast<long>(position), SEEK_SET);
    }
    return mLength;
}

void FileReader::SetPos(uint64_t position)
{
    if (mData != nullptr) {
        if (position >= mLength)
            throw FileReaderException("Attempt to setpos past end of mem buffer.");
        mPosition = position;
    } else if (mFile != nullptr) {
        if (std::fseek(mFile, static_cast<long>(position), SEEK_SET) != 0)
            throw FileReaderException("Attempt to setpos past end of file.");
    }
}

uint64_t FileReader::ReadMaxBytes(void* buffer, uint64_t count)
{
    if (mData != nullptr) {
        const uint64_t left = mLength - mPosition;
        const uint64_t n = count < left ? count : left;
        if (n != 0)
            std::memcpy(buffer, mData + mPosition, n);
        mPosition += n;
        return n;
    }
    if (mFile != nullptr)
        return std::fread(buffer, 1, count, mFile);
    throw FileReaderException(kNullFile);
}

void FileReader::ReadBytes(void* buffer, uint64_t count)
{
    if (mData != nullptr) {
        if (count > mLength - mPosition)
            throw FileReaderException(kPastEndOfMemory);
        if (count != 0)
            std::memcpy(buffer, mData + mPosition, count);
        mPosition += count;
        return;
    }
    if (mFile == nullptr)
        throw FileReaderException(kNullFile);
    if (std::fread(buffer, 1, count, mFile) != count)
        throw FileReaderException(kPastEndOfFile);
}

int FileReader::TryReadByte()
{
    if (mData != nullptr) {
        if (mPosition >= mLength)
            return -1;
        return mData[mPosition++];
    }
    if (mFile != nullptr) {
        const int c = std::fgetc(mFile);
        return c == EOF ? -1 : c;
    }
    return -1;
}

void FileReader::SkipBytes(uint64_t count)
{
    if (mData != nullptr) {
        if (count > mLength - mPosition)
            throw FileReaderException(kPastEndOfMemory);
        mPosition += count;
        return;
    }
    if (mFile == nullptr)
        throw FileReaderException(kNullFile);
    if (std::fseek(mFile, static_cast<long>(count), SEEK_CUR) != 0)
        throw FileReaderException(kPastEndOfFile);
}

void FileReader::ReadIntoMemory()
{
    if (mFile == nullptr)
        return;
    const uint64_t size = length();
    if (size == 0)
        return;
    const uint64_t position = pos();
    uint8_t* const block = new uint8_t[size];
    std::fseek(mFile, 0, SEEK_SET);
    const uint64_t read = std::fread(block, 1, size, mFile);
    Close();
    mData = block;
    mOwnsData = true;
    mLength = read;
    mLengthKnown = true;
    mPosition = 0;
    if (position < mLength)
        mPosition = position;
}

uint8_t FileReader::ReadByte()
{
    uint8_t value = 0;
    ReadBytes(&value, 1);
    return value;
}

uint16_t FileReader::ReadShort()
{
    uint8_t bytes[2];
    ReadBytes(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t FileReader::ReadLong()
{
    uint8_t bytes[4];
    ReadBytes(bytes, 4);
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

uint64_t FileReader::ReadLength(uint8_t fieldSize)
{
    switch (fieldSize) {
    case 1: return ReadByte();
    case 2: return ReadShort();
    case 4: return ReadLong();
    default: return 0;
    }
}

void FileReader::ReadRawString(std::string& text, uint64_t count)
{
    // Read in pieces, so that a damaged length reads to the end and throws rather than
    // allocating what it claims.
    text.clear();
    char piece[4096];
    while (count > 0) {
        const uint64_t n = count < sizeof(piece) ? count : sizeof(piece);
        ReadBytes(piece, n);
        text.append(piece, n);
        count -= n;
    }
}

void FileReader::ReadString(std::string& text, uint8_t fieldSize)
{
    ReadRawString(text, ReadLength(fieldSize));
}

void FileReader::ReadRawWString(std::wstring& text, uint64_t count)
{
    text.clear();
    for (uint64_t i = 0; i < count; ++i)
        AppendUTF16Unit(text, ReadShort());
}

void FileReader::ReadWString(std::wstring& text, uint8_t fieldSize)
{
    ReadRawWString(text, ReadLength(fieldSize));
}

void FileReader::Rewind()
{
    if (mData != nullptr)
        mPosition = 0;
    else if (mFile != nullptr)
        std::rewind(mFile);
}

bool FileReader::EndOfFile()
{
    if (mData != nullptr)
        return mPosition >= mLength;
    if (mFile != nullptr)
        return std::feof(mFile) != 0;
    return true;
}

} // namespace QORAPI
