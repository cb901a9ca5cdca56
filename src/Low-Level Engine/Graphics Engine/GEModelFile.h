// Byte-level reading and writing of model records: little-endian numbers, strings in the saved
// form of UString (u32 length + 1, the bytes, a NUL) and whole blocks. A short read is bad data
// (keseBadData); the reader also tells how many bytes are left, so that counts read from a file
// can be checked against the data before anything is allocated for them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "ESResult.h"
#include "FSFileSpec.h"
#include "FSMemoryFile.h"
#include "UString.h"

// Reads and writes the fields of a model record over an FSFileSpec. Every typed read goes through
// the reader's Bytes, which uses the in-memory file directly when there is one and the general
// file interface otherwise, and reports both kinds of short read alike. Numbers are assembled byte
// by byte, so the host's byte order does not matter. The reader only refers to the file, which
// must outlive it. The writer gathers fields in memory in call order, and nothing reaches a file
// until WriteTo.
class GEModelReader
{
public:
    explicit GEModelReader(FSFileSpec& file)
        : mFile(file), mMemory(dynamic_cast<FSMemoryFile*>(&file))
    {}

    ESResult Bytes(void* destination, std::uint64_t n)
    {
        if (n == 0)
            return keseOK;
        if (mMemory != nullptr) {
            const ESResult result = mMemory->ReadInPlace(destination, n);
            return result == keseEndOfFile ? keseBadData : result;
        }
        // The general interface takes an unsigned long, which may be 32 bits wide; a request of
        // 4294967296 bytes would then be cut to 0.
        if (n > 0xFFFFFFFFull)
            return keseBadData;
        unsigned long count = 0;
        const ESResult result = mFile.Read(static_cast<unsigned char*>(destination),
                                           static_cast<unsigned long>(n), count);
        if (result == keseEndOfFile)
            return keseBadData;
        if (result != keseOK)
            return result;
        // A read may succeed with fewer bytes than asked: 10 of 12 is bad data.
        return count == n ? keseOK : keseBadData;
    }
    ESResult U32(std::uint32_t& value)
    {
        unsigned char b[4];
        const ESResult result = Bytes(b, 4);
        // The output is set on failure too, so a caller never sees an uninitialised number.
        value = result == keseOK ? DecodeU32(b) : 0;
        return result;
    }
    ESResult U16(std::uint16_t& value)
    {
        unsigned char b[2];
        const ESResult result = Bytes(b, 2);
        value = result == keseOK ? static_cast<std::uint16_t>(b[0] | (b[1] << 8)) : 0;
        return result;
    }
    ESResult F32(float& value)
    {
        unsigned char b[4];
        const ESResult result = Bytes(b, 4);
        value = result == keseOK ? DecodeF32(b) : 0.0f;
        return result;
    }
    ESResult Bool(bool& value)
    {
        unsigned char b = 0;
        const ESResult result = Bytes(&b, 1);
        // Only the lowest bit counts: 1 and 3 read as true, 2 as false.
        value = (b & 1) != 0;
        return result;
    }
    ESResult Floats(float* values, unsigned long n)
    {
        mScratch.resize(4ull * n);
        const ESResult result = Bytes(mScratch.data(), mScratch.size());
        // Values are decoded only once the whole block has arrived, so a failed read leaves the
        // caller's array untouched.
        if (result != keseOK)
            return result;
        for (unsigned long i = 0; i < n; ++i)
            values[i] = DecodeF32(mScratch.data() + 4ull * i);
        return keseOK;
    }
    ESResult String(UString& text)
    {
        std::uint32_t n = 0;
        ESResult result = U32(n);
        if (result != keseOK)
            return result;
        if (n > BytesLeft())
            return keseBadData;
        // The extra zero byte terminates the text even if the stored bytes lack their NUL or n is
        // 0. A stored "abc" has n = 4 and takes 5 bytes here.
        mScratch.assign(static_cast<size_t>(n) + 1, 0);
        result = Bytes(mScratch.data(), n);
        if (result != keseOK)
            return result;
        text = reinterpret_cast<const char*>(mScratch.data());
        return keseOK;
    }
    // A block of n bytes in the scratch buffer.
    ESResult Block(std::uint64_t n, const unsigned char*& data)
    {
        if (n > BytesLeft())
            return keseBadData;
        mScratch.resize(static_cast<size_t>(n));
        // The pointer aims into the scratch buffer, so it holds only until the next Floats, String
        // or Block call on this reader.
        data = mScratch.data();
        return Bytes(mScratch.data(), n);
    }
    std::uint64_t BytesLeft()
    {
        if (mMemory != nullptr)
            return mMemory->GetBytesLeft();
        unsigned long length = 0;
        unsigned long position = 0;
        // A failed query counts as nothing left, so String and Block refuse any nonzero size. The
        // position test keeps the unsigned subtraction below from wrapping, as with position 12
        // and length 10.
        if (mFile.GetLength(length) != keseOK || mFile.GetPosition(position) != keseOK ||
            position > length)
            return 0;
        return length - position;
    }

    static std::uint32_t DecodeU32(const unsigned char* b)
    {
        // Widening before the shift keeps a top byte of 0x80 or more out of a signed int's sign
        // bit. Bytes 1, 2, 0, 0 give 513.
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    static float DecodeF32(const unsigned char* b)
    {
        const std::uint32_t bits = DecodeU32(b);
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }

private:
    FSFileSpec& mFile;
    // The same object as mFile, or null when the file is not an in-memory one; not owned.
    FSMemoryFile* mMemory;
    std::vector<unsigned char> mScratch;
};

// Collects a record's bytes; the caller writes them in one block.
class GEModelWriter
{
public:
    void U32(std::uint64_t value)
    {
        // Keeps the low 32 bits only: 4294967297 is written as 1.
        const std::uint32_t v = static_cast<std::uint32_t>(value);
        const unsigned char b[4] = {
            static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        mBytes.insert(mBytes.end(), b, b + 4);
    }
    void U16(unsigned value)
    {
        mBytes.push_back(static_cast<unsigned char>(value));
        mBytes.push_back(static_cast<unsigned char>(value >> 8));
    }
    void F32(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Bytes(const void* data, size_t n)
    {
        const unsigned char* const p = static_cast<const unsigned char*>(data);
        mBytes.insert(mBytes.end(), p, p + n);
    }
    void String(const UString& text)
    {
        const std::uint64_t length = static_cast<std::uint64_t>(text.GetLength());
        // The stored count includes the NUL, so "abc" becomes the number 4, three letters and a
        // zero, 8 bytes in all.
        U32(length + 1);
        Bytes(text.GetText(), static_cast<size_t>(length));
        mBytes.push_back(0);
    }
    ESResult WriteTo(FSFileSpec& file) const
    {
        if (mBytes.empty())
            return keseOK;
        unsigned long count = 0;
        const ESResult result =
            file.Write(mBytes.data(), static_cast<unsigned long>(mBytes.size()), count);
        if (result != keseOK)
            return result;
        // A partial write is an error as well. The bytes stay collected afterwards, so a second
        // call would write them again.
        return count == mBytes.size() ? keseOK : keseBadData;
    }

    std::vector<unsigned char> mBytes;
};
