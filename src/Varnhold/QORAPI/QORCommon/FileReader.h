// Reads little-endian integers, raw bytes, length-prefixed strings and UTF-16 wide strings from a
// file (a C stream on a game path) or from a block of memory, with one interface: the file-side
// twin of ReadBuffer. A read that cannot be satisfied throws FileReaderException with a fixed text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace QORAPI {

class FileReaderException : public std::runtime_error
{
public:
    explicit FileReaderException(const char* message) : std::runtime_error(message) {}
};

class FileReader
{
public:
    FileReader() = default;
    explicit FileReader(const std::string& path) { Open(path); }
    FileReader(const void* memory, uint64_t length) { Open(memory, length); }
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Byte mode ("rb"); an empty path opens nothing. True when a file is open.
    bool Open(const std::string& path);
    // Text mode ("r"): each CR-LF pair reads as one LF.
    bool OpenText(const std::string& path);
    // Reads the block, which it does not own; returns the close result of what was open.
    int Open(const void* memory, uint64_t length);
    int Close();
    bool IsOpen() const { return mFile != nullptr || mData != nullptr; }

    uint64_t pos();
    uint64_t length();
    void SetPos(uint64_t position);
    // At most count bytes; the number copied.
    uint64_t ReadMaxBytes(void* buffer, uint64_t count);
    void ReadBytes(void* buffer, uint64_t count);
    // The next byte as 0 to 255, or -1 at the end or with nothing open.
    int TryReadByte();
    void SkipBytes(uint64_t count);
    // Turns a file reader into a memory reader over the whole file, keeping the position.
    void ReadIntoMemory();
    uint8_t ReadByte();
    uint16_t ReadShort();
    uint32_t ReadLong();
    uint64_t ReadLength(uint8_t fieldSize);
    void ReadRawString(std::string& text, uint64_t count);
    void ReadString(std::string& text, uint8_t fieldSize);
    void ReadRawWString(std::wstring& text, uint64_t count);
    void ReadWString(std::wstring& text, uint8_t fieldSize);
    void Rewind();
    bool EndOfFile();

private:
    bool OpenWithMode(const std::string& path, const char* mode);

    FILE* mFile = nullptr;
    const uint8_t* mData = nullptr;
    uint64_t mLength = 0;
    uint64_t mPosition = 0;
    bool mOwnsData = false;
    bool mLengthKnown = false;
};

} // namespace QORAPI
