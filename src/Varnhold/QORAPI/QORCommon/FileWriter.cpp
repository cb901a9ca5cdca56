#include "FileWriter.h"

#include <vector>

#include "PlatFile.h"
#include "QORFile.h"
#include "UTF16.h"

namespace QORAPI {

FileWriter::~FileWriter()
{
    Close();
}

bool FileWriter::Open(const std::string& path, bool force)
{
    Close();
    if (path.empty())
        return false;
    mFile = PlatFOpen(path.c_str(), "wb");
    if (mFile == nullptr && force) {
        QORFile(path).SetReadOnly(false);
        mFile = PlatFOpen(path.c_str(), "wb");
    }
    return mFile != nullptr;
}

int FileWriter::Close()
{
    if (mFile == nullptr)
        return 0;
    const int result = std::fclose(mFile);
    mFile = nullptr;
    return result;
}

uint64_t FileWriter::pos()
{
    if (mFile == nullptr)
        return 0;
    const long position = std::ftell(mFile);
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

void FileWriter::SetPos(uint64_t position)
{
    if (mFile != nullptr && std::fseek(mFile, static_cast<long>(position), SEEK_SET) != 0)
        throw FileWriterException("Attempt to setpos past end of file.");
}

void FileWriter::WriteBytes(const void* data, uint64_t count)
{
    if (mFile == nullptr)
        throw FileWriterException("NULL File.");
    if (count != 0 && std::fwrite(data, 1, count, mFile) != count)
        throw FileWriterException("fwrite failed (disk full)");
}

void FileWriter::WriteByte(uint8_t value)
{
    WriteBytes(&value, 1);
}

void FileWriter::WriteShort(uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    WriteBytes(bytes, 2);
}

void FileWriter::WriteLong(uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    WriteBytes(bytes, 4);
}

void FileWriter::WriteLength(uint64_t value, uint8_t fieldSize)
{
    switch (fieldSize) {
    case 1: WriteByte(static_cast<uint8_t>(value)); break;
    case 2: WriteShort(static_cast<uint16_t>(value)); break;
    case 4: WriteLong(static_cast<uint32_t>(value)); break;
    default: break;
    }
}

void FileWriter::WriteRawString(const std::string& text)
{
    WriteBytes(text.data(), text.size());
}

void FileWriter::WriteString(const std::string& text, uint8_t fieldSize)
{
    WriteLength(text.size(), fieldSize);
    WriteRawString(text);
}

void FileWriter::WriteRawWString(const std::wstring& text)
{
    const std::vector<uint16_t> units = WStringToUTF16(text);
    std::vector<uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (const uint16_t unit : units) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    WriteBytes(bytes.data(), bytes.size());
}

void FileWriter::WriteWString(const std::wstring& text, uint8_t fieldSize)
{
    WriteLength(WStringToUTF16(text).size(), fieldSize);
    WriteRawWString(text);
}

} // namespace QORAPI
