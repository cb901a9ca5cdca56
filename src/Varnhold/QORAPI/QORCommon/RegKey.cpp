#include "RegKey.h"

#include <vector>

#include "PlatConfig.h"

namespace QORAPI {
namespace {

const char* const kBase = "qor";
constexpr size_t kValueBufferSize = 65536;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string RegKey::EntryName(const std::string& name)
{
    std::string entry = name;
    for (char& c : entry) {
        if (c == ':' || c == '.' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    }
    const size_t first = entry.find_first_not_of(' ');
    if (first == std::string::npos)
        return "(default)";
    const size_t last = entry.find_last_not_of(' ');
    return entry.substr(first, last - first + 1);
}

std::string RegKey::SectionName(const std::string& base, const std::string& path)
{
    std::string section = base;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            section += "." + EntryName(path.substr(start, end - start));
        start = end + 1;
    }
    return section;
}

RegKey::RegKey(int root, const std::string& path, bool create, bool write)
{
    OpenNewKey(root, path, create, write);
}

RegKey::~RegKey() = default;

bool RegKey::OpenNewKey(int root, const std::string& path, bool, bool)
{
    CloseKey();
    if (root < 0 || root > 6)
        return false;
    return OpenBlock(kBase, path);
}

bool RegKey::OpenBlock(const std::string& base, const std::string& path)
{
    CloseKey();
    if (path.empty())
        return false;
    mSection = SectionName(base, path);
    mKeyPath = path;
    mOpen = true;
    return true;
}

bool RegKey::OpenSubKey(const std::string& path, bool, bool)
{
    if (!mOpen || path.empty())
        return false;
    mSection = SectionName(mSection, path);
    mKeyPath = path;
    return true;
}

bool RegKey::GetSubKey(const std::string& path, RegKey& key, bool, bool) const
{
    if (!mOpen || path.empty())
        return false;
    key.mSection = SectionName(mSection, path);
    key.mKeyPath = path;
    key.mOpen = true;
    return true;
}

bool RegKey::GetToBuf(const std::string& name, std::string& value) const
{
    if (!mOpen)
        return false;
    std::vector<char> buffer(kValueBufferSize);
    if (PlatConfigGetString(mSection.c_str(), EntryName(name).c_str(), buffer.data(),
                            buffer.size()) == 0)
        return false;
    value = buffer.data();
    return true;
}

int RegKey::GetValue(const std::string& name, std::string& value) const
{
    value.clear();
    return GetToBuf(name, value) ? kRegOK : kRegMissing;
}

int RegKey::QueryDWORD(const std::string& name, unsigned int& value) const
{
    value = 0;
    if (!mOpen)
        return kRegMissing;
    int32_t number = 0;
    if (PlatConfigGetInt(mSection.c_str(), EntryName(name).c_str(), &number) != 0) {
        value = static_cast<unsigned int>(number);
        return kRegOK;
    }
    std::string text;
    return GetToBuf(name, text) ? kRegWrongType : kRegMissing;
}

int RegKey::QueryBinary(const std::string& name, ConstSmartPtr<ByteBuffer>& value) const
{
    std::string text;
    if (!GetToBuf(name, text))
        return kRegMissing;
    if (text.size() % 2 != 0)
        return kRegWrongType;
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return kRegWrongType;
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    if (bytes.empty())
        return kRegEmpty;
    value = new ByteBuffer(bytes.data(), bytes.size());
    return kRegOK;
}

bool RegKey::SetValue(const std::string& name, const std::string& text)
{
    if (!mOpen)
        return false;
    return PlatConfigSetString(mSection.c_str(), EntryName(name).c_str(), text.c_str()) != 0;
}

bool RegKey::SetValue(const std::string& name, unsigned long number)
{
    if (!mOpen)
        return false;
    return PlatConfigSetInt(mSection.c_str(), EntryName(name).c_str(),
                            static_cast<int32_t>(static_cast<uint32_t>(number))) != 0;
}

bool RegKey::SetValue(const std::string& name, const void* data, unsigned long length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    const uint8_t* const bytes = static_cast<const uint8_t*>(data);
    for (unsigned long i = 0; i < length; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0xF]);
    }
    return SetValue(name, text);
}

bool RegKey::DeleteValue(const std::string& name)
{
    if (!mOpen)
        return false;
    return PlatConfigDelete(mSection.c_str(), EntryName(name).c_str()) != 0;
}

bool RegKey::DeleteSubKey(const std::string& path)
{
    if (!mOpen || path.empty())
        return false;
    return PlatConfigDelete(SectionName(mSection, path).c_str(), nullptr) != 0;
}

bool RegKey::DeleteSubKey(RegKey& key)
{
    if (!mOpen)
        return false;
    if (key.mOpen)
        key.CloseKey();
    return PlatConfigDelete(SectionName(mSection, key.mKeyPath).c_str(), nullptr) != 0;
}

int RegKey::GetFirstSubKey(RegKey&)
{
    return kRegMissing;
}

int RegKey::GetNextSubKey(RegKey&)
{
    return kRegNoMoreItems;
}

int RegKey::GetFirstValueName(std::string&, DataType&)
{
    return kRegMissing;
}

int RegKey::GetNextValueName(std::string&, DataType&)
{
    return kRegNoMoreItems;
}

} // namespace QORAPI
