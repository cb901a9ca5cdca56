// A small FSFile over a byte vector for tests: raw reads behave like a disk file (a short read is
// keseOK with fewer bytes, nothing left is keseEndOfFile); writes may be capped to test short writes.
#pragma once

#include <cstring>
#include <vector>

#include "ESResult.h"
#include "FSFile.h"
#include "UString.h"

// Serves the FSFile interface from a byte vector with one position shared by reads and writes. The
// typed overloads go through ReadValue and WriteValue to the raw unsigned char versions, where the
// failure, limit and end-of-data rules are applied. Tests steer and inspect it through the public
// fields. Open, Close and Create leave bytes and position alone, so reading back what was written
// needs mPosition set back first.
class FSVectorFile : public FSFile
{
public:
    FSVectorFile() = default;
    explicit FSVectorFile(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}

    std::vector<unsigned char> mBytes;
    unsigned long mPosition = 0;
    // A total over all writes, not a cap for each one: every raw write takes its count off.
    unsigned long mWriteLimit = ~0ul; // bytes that may still be written
    // A failing operation moves no bytes and leaves the position and the write limit as they were.
    ESResult mFailWith = keseOK;      // returned by every raw operation when not keseOK
    bool mAllOrNothing = false;       // reads like a memory file: a read past the end moves nothing
    unsigned long mLargestRead = 0;   // the most bytes one raw read asked for

    ESResult Create() override { return keseOK; }
    ESResult Close() override { return keseOK; }
    // Copying is refused, so code under test that tries it gets an error.
    ESResult Copy(const UString&, bool, bool) override { return keseBadData; }
    ESResult Delete() override { return keseOK; }
    // Volume, directory and file name share the one string mName, so the last setter called
    // decides what all the getters return.
    void GetDirectory(UString& d) const override { d = mName; }
    const UString& GetDirectory() const override { return mName; }
    void GetFile(UString& f) const override { f = mName; }
    const UString& GetFile() const override { return mName; }
    bool GetIsOpen() const override { return true; }
    void GetVolume(UString& v) const override { v = mName; }
    const UString& GetVolume() const override { return mName; }
    ESResult Open(unsigned long) override { return keseOK; }

    ESResult Read(unsigned char* destination, unsigned long n, unsigned long& count) override
    {
        count = 0;
        // Noted before the checks below, so a request that fails or meets the end of the data
        // counts too.
        mLargestRead = n > mLargestRead ? n : mLargestRead;
        if (mFailWith != keseOK)
            return mFailWith;
        // Comes before the subtraction below, which would wrap around for a position past the end.
        if (mPosition >= mBytes.size())
            return keseEndOfFile;
        const unsigned long left = mBytes.size() - mPosition;
        // With 5 bytes and position 2, a request for 4 fails here with a count of 0 and the
        // position still 2; without the flag it would deliver 3 bytes and keseOK.
        if (mAllOrNothing && n > left)
            return keseEndOfFile;
        count = n < left ? n : left;
        std::memcpy(destination, mBytes.data() + mPosition, count);
        mPosition += count;
        return keseOK;
    }
    ESResult Read(char* destination, unsigned long n, unsigned long& count) override
    {
        // The cast selects the unsigned char overload; without it this method would call itself.
        return Read(reinterpret_cast<unsigned char*>(destination), n, count);
    }
    ESResult Read(unsigned int& v) override { return ReadValue(&v, sizeof v); }
    ESResult Read(int& v) override { return ReadValue(&v, sizeof v); }
    ESResult Read(unsigned short& v) override { return ReadValue(&v, sizeof v); }
    ESResult Read(short& v) override { return ReadValue(&v, sizeof v); }
    ESResult Read(unsigned char& v) override { return ReadValue(&v, sizeof v); }
    ESResult Read(signed char& v) override { return ReadValue(&v, sizeof v); }
    ESResult Read(float& v) override { return ReadValue(&v, sizeof v); }
    ESResult Read(double& v) override { return ReadValue(&v, sizeof v); }
    ESResult Read(bool& v) override { return ReadValue(&v, sizeof v); }

    void SetDirectory(const UString& d) override { mName = d; }
    void SetFile(const UString& f) override { mName = f; }
    void SetVolume(const UString& v) override { mName = v; }

    ESResult Write(const unsigned char* source, unsigned long n, unsigned long& count) override
    {
        count = 0;
        if (mFailWith != keseOK)
            return mFailWith;
        // With a limit of 3, a write of 5 bytes stores 3 and returns keseOK, and later writes
        // store 0, so the caller learns of the short write only from count.
        count = n < mWriteLimit ? n : mWriteLimit;
        mWriteLimit -= count;
        // The vector only grows: writing in the middle overwrites bytes and keeps those behind
        // them.
        if (mPosition + count > mBytes.size())
            mBytes.resize(mPosition + count);
        std::memcpy(mBytes.data() + mPosition, source, count);
        mPosition += count;
        return keseOK;
    }
    ESResult Write(const char* source, unsigned long n, unsigned long& count) override
    {
        return Write(reinterpret_cast<const unsigned char*>(source), n, count);
    }
    ESResult Write(const unsigned int& v) override { return WriteValue(&v, sizeof v); }
    ESResult Write(const int& v) override { return WriteValue(&v, sizeof v); }
    ESResult Write(const unsigned short& v) override { return WriteValue(&v, sizeof v); }
    ESResult Write(const short& v) override { return WriteValue(&v, sizeof v); }
    ESResult Write(const unsigned char& v) override { return WriteValue(&v, sizeof v); }
    ESResult Write(const signed char& v) override { return WriteValue(&v, sizeof v); }
    ESResult Write(const float& v) override { return WriteValue(&v, sizeof v); }
    ESResult Write(const double& v) override { return WriteValue(&v, sizeof v); }
    ESResult Write(const bool& v) override { return WriteValue(&v, sizeof v); }

private:
    // Turns a partial value into keseBadData: an int of 4 bytes with 2 left consumes those 2 and
    // fails. With nothing left, keseEndOfFile passes through unchanged, and mAllOrNothing gives
    // keseEndOfFile for the partial case as well.
    ESResult ReadValue(void* value, unsigned long size)
    {
        unsigned long count = 0;
        const ESResult result = Read(static_cast<unsigned char*>(value), size, count);
        if (result == keseOK && count < size)
            return keseBadData;
        return result;
    }
    ESResult WriteValue(const void* value, unsigned long size)
    {
        unsigned long count = 0;
        return Write(static_cast<const unsigned char*>(value), size, count);
    }

    UString mName;
};
