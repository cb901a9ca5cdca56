// Memory files for the saved forms of the graphics engine's tests.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "FSMemoryFile.h"

// An empty memory file open for writing.
inline std::unique_ptr<FSMemoryFile> GENewWriteFile()
{
    return std::make_unique<FSMemoryFile>(1000, true, 1);
}

// The bytes written so far.
inline std::vector<unsigned char> GEBytesOf(const FSMemoryFile& file)
{
    return std::vector<unsigned char>(file.GetData(), file.GetData() + file.GetDataLength());
}

// A memory file holding the bytes, positioned at the start.
inline std::unique_ptr<FSMemoryFile> GEReadFile(const std::vector<unsigned char>& bytes)
{
    unsigned char* const buffer = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    if (!bytes.empty())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return std::make_unique<FSMemoryFile>(buffer, static_cast<unsigned long>(bytes.size()), 1000,
                                          true);
}
