// Writes the encodings of FileReader to a file: little-endian integers, bytes, length-prefixed
// strings and UTF-16 wide strings. A failed write throws FileWriterException with a fixed text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace QORAPI {

class FileWriterException : public std::runtime_error
{
public:
    explicit FileWriterException(const char* message) : std::runtime_error(message) {}
};

class FileWriter
{
public:
    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Creates or empties the file ("wb"); with force a read-only file is made writable first.
    bool Open(const std::string& path, bool force = false);
    int Close();
    bool IsOpen() const { return mFile != nullptr; }

    uint64_t pos();
    void SetPos(uint64_t position);
    void WriteBytes(const void* data, uint64_t count);
    void WriteByte(uint8_t value);
    void WriteShort(uint16_t value);
    void WriteLong(uint32_t value);
    void WriteLength(uint64_t value, uint8_t fieldSize);
    void WriteRawString(const std::string& text);
    void WriteString(const std::string& text, uint8_t fieldSize);
    void WriteRawWString(const std::wstring& text);
    void WriteWString(const std::wstring& text, uint8_t fieldSize);

private:
    FILE* mFile = nullptr;
};

} // namespace QORAPI
