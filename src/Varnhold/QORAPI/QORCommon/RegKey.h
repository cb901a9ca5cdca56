// Registry-style keys on the platform's configuration store: a key named by a backslash path under
// a base ("qor") is one section of the store, and its values are the section's entries. The
// section of a path is the base followed by "." and each non-empty path component (separated by
// "\" or "/"), every component and value name with ":", "." and control characters turned into
// "_", trimmed of blanks, and "(default)" when empty. Values are text, 32-bit integers, or bytes
// as lower-case hexadecimal text.
#pragma once

#include <cstdint>
#include <string>

#include "ByteBuffer.h"

namespace QORAPI {

class RegKey
{
public:
    enum DataType
    {
        DataType_None = 0,
        DataType_String = 1,
        DataType_Binary = 3,
        DataType_DWORD = 4,
    };

    // Query results.
    enum
    {
        kRegOK = 0,
        kRegMissing = 1,
        kRegWrongType = 2,
        kRegNoMoreItems = 3,
        kRegEmpty = 4,
    };

    RegKey() = default;
    // The two flags are accepted and ignored, here and below.
    RegKey(int root, const std::string& path, bool create = true, bool write = true);
    virtual ~RegKey();

    // Roots 0 to 6 share one name space; an empty path or another root fails.
    bool OpenNewKey(int root, const std::string& path, bool create = true, bool write = true);
    bool OpenBlock(const std::string& base, const std::string& path);
    // Moves this key down to a subkey.
    bool OpenSubKey(const std::string& path, bool create = true, bool write = true);
    bool GetSubKey(const std::string& path, RegKey& key, bool create = true,
                   bool write = true) const;
    void CloseKey() { mOpen = false; }
    bool IsOpen() const { return mOpen; }
    const std::string& GetSection() const { return mSection; }
    const std::string& GetKeyPath() const { return mKeyPath; }

    int GetValue(const std::string& name, std::string& value) const;
    // Through a 65536-byte buffer: a longer value reads as missing.
    bool GetToBuf(const std::string& name, std::string& value) const;
    int QueryDWORD(const std::string& name, unsigned int& value) const;
    int QueryBinary(const std::string& name, ConstSmartPtr<ByteBuffer>& value) const;

    bool SetValue(const std::string& name, const std::string& text);
    bool SetValue(const std::string& name, const char* text)
    {
        return SetValue(name, std::string(text));
    }
    // Written as a signed 32-bit decimal.
    bool SetValue(const std::string& name, unsigned long number);
    bool SetValue(const std::string& name, const void* data, unsigned long length);
    bool DeleteValue(const std::string& name);
    virtual bool DeleteSubKey(const std::string& path);
    virtual bool DeleteSubKey(RegKey& key);

    // The store offers no enumeration: first always 1, next always 3, arguments untouched.
    int GetFirstSubKey(RegKey& key);
    int GetNextSubKey(RegKey& key);
    int GetFirstValueName(std::string& name, DataType& type);
    int GetNextValueName(std::string& name, DataType& type);

    // A path's section under a base, and a value's entry name.
    static std::string SectionName(const std::string& base, const std::string& path);
    static std::string EntryName(const std::string& name);

private:
    std::string mSection;
    bool mOpen = false;
    std::string mKeyPath;
};

} // namespace QORAPI
