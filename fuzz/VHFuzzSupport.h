// Shared helpers of the fuzz targets: a reader that takes the input apart piece by piece, memory
// files over input bytes, and a scratch folder of the process for targets that need real files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "PlatPath.h"

namespace VHFuzz {

// Takes bytes off the front of an input; past its end every read gives zeros.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    size_t Left() const { return mSize - mAt; }
    bool AtEnd() const { return mAt == mSize; }

    uint8_t U8() { return mAt < mSize ? mData[mAt++] : 0; }
    uint16_t U16()
    {
        const uint16_t low = U8();
        return static_cast<uint16_t>(low | (U8() << 8));
    }
    uint32_t U32()
    {
        const uint32_t low = U16();
        return low | (static_cast<uint32_t>(U16()) << 16);
    }
    // Up to n bytes (fewer at the end).
    std::vector<uint8_t> Bytes(size_t n)
    {
        const size_t take = n < Left() ? n : Left();
        std::vector<uint8_t> bytes(mData + mAt, mData + mAt + take);
        mAt += take;
        return bytes;
    }
    std::vector<uint8_t> Rest() { return Bytes(Left()); }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;
};

// A memory file over a copy of the bytes (the caller deletes it).
inline FSMemoryFile* MemoryFile(const uint8_t* data, size_t size)
{
    unsigned char* const block = new unsigned char[size == 0 ? 1 : size];
    if (size != 0)
        std::memcpy(block, data, size);
    return new FSMemoryFile(block, static_cast<unsigned long>(size), 1024, true);
}

// One temporary folder per process (removed at exit), with its game form.
class Scratch
{
public:
    static Scratch& Get()
    {
        static Scratch scratch;
        return scratch;
    }

    // Native and game-form paths of a name inside the folder.
    std::string Native(const std::string& name) const { return mNative + "/" + name; }
    std::string Game(const std::string& name) const { return mGame + "\\" + name; }
    const std::string& NativeRoot() const { return mNative; }

    void Write(const std::string& name, const uint8_t* data, size_t size) const
    {
        FILE* const file = std::fopen(Native(name).c_str(), "wb");
        if (file == nullptr)
            std::abort();
        if (size != 0 && std::fwrite(data, 1, size, file) != size)
            std::abort();
        std::fclose(file);
    }

private:
    Scratch()
    {
        char pattern[] = "/tmp/vh-fuzz-XXXXXX";
        const char* const made = mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        mNative = made;
        char buffer[kPlatMaxPath + 1] = {};
        PlatPathFromNative(mNative.c_str(), buffer, sizeof buffer);
        mGame = buffer;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mNative, ignored);
    }

    std::string mNative;
    std::string mGame;
};

} // namespace VHFuzz
