// Holders that let plain values and existing game objects stand as saved-game chunks: a 32-bit
// value, a value that saves itself (a point), and a pointer to a restorable object that the holder
// either only points at (saving) or owns (made by the registry for reading).
#pragma once

#include <cstdint>

#include "FSFile.h"
#include "FSPersistent.h"
#include "GEGeometry.h"

// Results of the saved-game code beyond the general ones.
constexpr ESResult kvhpNotAvailable = 13; // the data asked for is not available
constexpr ESResult kvhpSizeError = 14;    // a size or count does not fit

// A 32-bit little-endian value on file; 64-bit in memory (zero-extended on reading).
template <typename T>
class VHPTGeneric : public FSPersistent
{
public:
    VHPTGeneric(std::int64_t tagID, T value) : FSPersistent(tagID), mValue(value) {}

    ESResult Load(unsigned long, unsigned long, FSFile& file) override
    {
        unsigned char bytes[4] = {};
        unsigned long count = 0;
        const ESResult result = file.Read(bytes, 4, count);
        // A read that ends before the fourth byte is short, whatever the file calls it.
        if (result == keseEndOfFile || (result == keseOK && count < 4))
            return kvhpSizeError;
        if (result != keseOK)
            return result;
        mValue = static_cast<T>(static_cast<std::uint32_t>(bytes[0]) |
                                (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                (static_cast<std::uint32_t>(bytes[3]) << 24));
        return keseOK;
    }
    ESResult Save(unsigned long, unsigned long, FSFile& file) override
    {
        const std::uint32_t low = static_cast<std::uint32_t>(mValue);
        const unsigned char bytes[4] = {
            static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(low >> 8),
            static_cast<std::uint8_t>(low >> 16), static_cast<std::uint8_t>(low >> 24)};
        unsigned long count = 0;
        const ESResult result = file.Write(bytes, 4, count);
        if (result != keseOK)
            return result;
        return count < 4 ? kvhpSizeError : keseOK;
    }
    FSPersistent* CreateDefault() const override { return new VHPTGeneric<T>(mTagID, T()); }

    T mValue;
};

// A value with its own Load(file) and Save(file).
template <typename T>
class VHPTRestorable : public FSPersistent
{
public:
    VHPTRestorable(std::int64_t tagID, const T& value) : FSPersistent(tagID), mValue(value) {}

    ESResult Load(unsigned long, unsigned long, FSFile& file) override { return mValue.Load(file); }
    ESResult Save(unsigned long, unsigned long, FSFile& file) override { return mValue.Save(file); }
    FSPersistent* CreateDefault() const override { return new VHPTRestorable<T>(mTagID, T()); }

    T mValue;
};

// A restorable object held by pointer; the holder deletes it only when it owns it.
template <typename T>
class VHPTPRestorable : public FSPersistent
{
public:
    VHPTPRestorable(std::int64_t tagID, T* object, bool owns)
        : FSPersistent(tagID), mObject(object), mOwns(owns)
    {}
    ~VHPTPRestorable() override
    {
        if (mOwns)
            delete mObject;
        mObject = nullptr;
    }
    VHPTPRestorable(const VHPTPRestorable&) = delete;
    VHPTPRestorable& operator=(const VHPTPRestorable&) = delete;

    void GetChecksum(ESChecksum& checksum) const override
    {
        if (mObject != nullptr)
            mObject->GetChecksum(checksum);
    }
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override
    {
        return mObject != nullptr ? mObject->Load(major, minor, file) : kvhpNotAvailable;
    }
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override
    {
        return mObject != nullptr ? mObject->Save(major, minor, file) : kvhpNotAvailable;
    }
    FSPersistent* CreateDefault() const override
    {
        return new VHPTPRestorable<T>(mTagID, new T(), true);
    }

    // The object, no longer owned by the holder (the caller takes it over).
    T* Release()
    {
        T* const object = mObject;
        mObject = nullptr;
        mOwns = false;
        return object;
    }

    T* mObject;
    bool mOwns;
};
