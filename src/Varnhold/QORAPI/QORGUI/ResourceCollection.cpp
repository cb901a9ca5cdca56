#include "ResourceCollection.h"

#include "HTMLTag.h"
#include "ImageDecoder.h"
#include "Window.h"
#include "WindowManager.h"

#include <cctype>
#include <cstring>

namespace QORAPI {
namespace {

constexpr char kMagic[3] = {'Q', 'R', 'K'};
// Magic, version and table offset.
constexpr uint64_t kHeaderSize = 11;
// Id, type, data offset and the two string counts of an entry without name or text.
constexpr uint64_t kSmallestEntry = 14;

std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

SmartPtr<Font> DefaultFont()
{
    WindowManager* const manager = WindowManager::mDefaultWindowManager;
    return manager != nullptr ? SmartPtr<Font>(manager->GetDefaultFont()) : SmartPtr<Font>();
}

} // namespace

ResourceEntry::~ResourceEntry() = default;

ResourceCollection::ResourceCollection() = default;

ResourceCollection::~ResourceCollection() = default;

bool ResourceCollection::Open(const GUIString& fileName)
{
    Close();
    mFileName = fileName;
    if (!mReader.Open(fileName.GetString()))
        return false;
    return ReadTableOfContents();
}

bool ResourceCollection::Open(const void* const data, const unsigned long length)
{
    Close();
    mFileName = GUIString();
    mReader.Open(data, length);
    return ReadTableOfContents();
}

void ResourceCollection::Close()
{
    mReader.Close();
    mById.clear();
    mByName.clear();
    mVersion = 0;
}

void ResourceCollection::CloseFile()
{
    mReader.Close();
}

void ResourceCollection::DecodeAll(const bool closeFile)
{
    for (const auto& [id, entry] : mById)
        DecodeResource(entry.get(), kResourceNone, false);
    if (closeFile)
        CloseFile();
}

std::string ResourceCollection::ReadAsciiString()
{
    std::string text;
    const uint16_t count = mReader.ReadShort();
    text.resize(count);
    if (count != 0)
        mReader.ReadBytes(text.data(), count);
    return text;
}

GUIString ResourceCollection::ReadWideString()
{
    const uint16_t count = mReader.ReadShort();
    std::wstring text;
    text.reserve(count);
    for (uint16_t i = 0; i < count; ++i)
        text.push_back(static_cast<wchar_t>(mReader.ReadShort()));
    return GUIString(text);
}

bool ResourceCollection::ReadTableOfContents()
{
    try {
        const uint64_t length = mReader.length();
        uint64_t dataStart = 4;
        if (length - mReader.pos() >= 7) {
            char magic[3];
            mReader.ReadBytes(magic, sizeof(magic));
            if (std::memcmp(magic, kMagic, sizeof(magic)) == 0) {
                mVersion = static_cast<int32_t>(mReader.ReadLong());
                dataStart = kHeaderSize;
            } else {
                mReader.SetPos(0);
            }
        }
        const int64_t tableOffset = static_cast<int32_t>(mReader.ReadLong());
        // The table lies after the header and holds at least its count.
        if (tableOffset < static_cast<int64_t>(dataStart) ||
            static_cast<uint64_t>(tableOffset) + 4 > length)
            return false;
        mReader.SetPos(static_cast<uint64_t>(tableOffset));
        const int64_t count = static_cast<int32_t>(mReader.ReadLong());
        if (count < 0 || static_cast<uint64_t>(count) >
                             (length - static_cast<uint64_t>(tableOffset) - 4) / kSmallestEntry)
            return false;
        SmartPtr<ResourceEntry> previous;
        for (int64_t i = 0; i < count; ++i) {
            SmartPtr<ResourceEntry> entry(new ResourceEntry());
            entry->mId = static_cast<int32_t>(mReader.ReadLong());
            entry->mType = static_cast<ResourceType>(mReader.ReadShort());
            entry->mDataOffset = static_cast<int32_t>(mReader.ReadLong());
            entry->mName = GUIString(ReadAsciiString());
            entry->mText = ReadWideString();
            // Data offsets never decrease and lie between the header and the table: an entry
            // whose extent cannot be known is not kept.
            const int64_t offset = entry->mDataOffset;
            const int64_t floor =
                previous ? previous->mDataOffset : static_cast<int64_t>(dataStart);
            if (offset < floor || offset > tableOffset) {
                if (previous)
                    RemoveEntry(previous.get(), true);
                return false;
            }
            if (previous)
                previous->mDataSize = static_cast<int32_t>(offset - previous->mDataOffset);
            entry->mDataSize = static_cast<int32_t>(tableOffset - offset);
            AddEntry(entry.get());
            previous = entry;
        }
        return true;
    } catch (const FileReaderException&) {
        return false;
    }
}

SmartPtr<RefCount> ResourceCollection::DecodeResource(ResourceEntry* const entry,
                                                      const ResourceType type, const bool raw)
{
    if (entry == nullptr || (type != kResourceNone && type != entry->mType))
        return SmartPtr<RefCount>();
    SmartPtr<RefCount>& slot = raw ? entry->mRawImage : entry->mDecoded;
    if (slot)
        return slot;
    switch (entry->mType) {
    case kResourceFont: slot = DecodeFont(entry->mText).get(); break;
    case kResourceBinary: {
        std::vector<uint8_t> bytes;
        if (ReadEntryData(*entry, bytes))
            slot = new ByteBuffer(bytes.data(), bytes.size());
        break;
    }
    case kResourceImage: {
        if (!mWindow)
            mWindow = Window::GetDefaultWindow();
        if (!mWindow || !mWindow->mDisplayContext || mWindow->GetWindowManager() == nullptr)
            break;
        std::vector<uint8_t> bytes;
        if (entry->mDataSize < 1 || !ReadEntryData(*entry, bytes) || bytes.empty())
            break;
        // The text names the picture's source file: its extension chooses the decoder.
        MultiImageDecoder& registry = mWindow->GetWindowManager()->GetDecoder();
        registry.SetFileName(entry->mText.GetString().c_str());
        if (raw)
            slot = registry.DecodeRaw(bytes.data(), bytes.size()).get();
        else
            slot =
                registry.Decode(mWindow->mDisplayContext.get(), bytes.data(), bytes.size()).get();
        break;
    }
    default: break;
    }
    return slot;
}

bool ResourceCollection::ReadEntryData(const ResourceEntry& entry, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (entry.mDataSize < 1)
        return true;
    const uint64_t size = static_cast<uint64_t>(entry.mDataSize);
    try {
        if (entry.mState != kResourceStored) {
            if (entry.mData) {
                const uint64_t n = std::min<uint64_t>(size, entry.mData->length());
                bytes.assign(entry.mData->data(), entry.mData->data() + n);
                return true;
            }
            FileReader source;
            if (!source.Open(entry.mText.GetString()))
                return false;
            return ReadRemainingBytes(source, bytes, size);
        }
        // Never more than the file holds, whatever the entry claims.
        if (!mReader.IsOpen() || static_cast<uint64_t>(entry.mDataOffset) + size > mReader.length())
            return false;
        mReader.SetPos(static_cast<uint64_t>(entry.mDataOffset));
        bytes.resize(size);
        mReader.ReadBytes(bytes.data(), size);
        return true;
    } catch (const FileReaderException&) {
        bytes.clear();
        return false;
    }
}

ResourceEntry* ResourceCollection::GetResource(const int id, const bool decode,
                                               const ResourceType type)
{
    const auto found = mById.find(id);
    if (found == mById.end())
        return nullptr;
    if (decode)
        DecodeResource(found->second.get(), type, false);
    return found->second.get();
}

ResourceEntry* ResourceCollection::GetResource(const GUIString& name, const bool decode,
                                               const ResourceType)
{
    const auto found = mByName.find(name);
    if (found == mByName.end())
        return nullptr;
    if (decode)
        DecodeResource(found->second.get(), kResourceNone, false);
    return found->second.get();
}

bool ResourceCollection::HaveResource(const ResourceEntry* const entry) const
{
    if (entry == nullptr)
        return false;
    const auto found = mById.find(entry->mId);
    return found != mById.end() && found->second.get() == entry;
}

void ResourceCollection::AddEntry(ResourceEntry* const entry)
{
    mById[entry->mId] = entry;
    // A name already indexed in another case keeps its key; the entry replaces the old one.
    mByName.erase(entry->mName);
    mByName[entry->mName] = entry;
}

bool ResourceCollection::RemoveEntry(const ResourceEntry* const entry, const bool erase)
{
    if (!HaveResource(entry))
        return false;
    const SmartPtr<ResourceEntry> held = mById[entry->mId];
    if (!erase) {
        held->mState = kResourceDeleted;
        return true;
    }
    const auto named = mByName.find(entry->mName);
    if (named != mByName.end() && named->second.get() == entry)
        mByName.erase(named);
    mById.erase(entry->mId);
    return true;
}

SmartPtr<RawImage> ResourceCollection::GetRawImage(const int id)
{
    ResourceEntry* const entry = GetResource(id);
    if (entry == nullptr)
        return SmartPtr<RawImage>();
    const SmartPtr<RefCount> raw = DecodeResource(entry, kResourceImage, true);
    return SmartPtr<RawImage>(dynamic_cast<RawImage*>(raw.get()));
}

SmartPtr<NativeImage> ResourceCollection::GetImage(const int id)
{
    ResourceEntry* const entry = GetResource(id);
    if (entry == nullptr)
        return SmartPtr<NativeImage>();
    const SmartPtr<RefCount> image = DecodeResource(entry, kResourceImage, false);
    return SmartPtr<NativeImage>(dynamic_cast<NativeImage*>(image.get()));
}

GUIString ResourceCollection::GetString(const int id)
{
    const ResourceEntry* const entry = GetResource(id);
    if (entry == nullptr)
        return GUIString("Invalid String");
    return mEscapeStrings ? OutStringFilter(entry->mText) : entry->mText;
}

int ResourceCollection::GetColor(const int id)
{
    const ResourceEntry* const entry = GetResource(id);
    return entry != nullptr ? DecodeColor(entry->mText) : 0;
}

SmartPtr<Font> ResourceCollection::GetFont(const int id)
{
    ResourceEntry* const entry = GetResource(id);
    if (entry == nullptr)
        return DefaultFont();
    const SmartPtr<RefCount> font = DecodeResource(entry, kResourceFont, false);
    return SmartPtr<Font>(dynamic_cast<Font*>(font.get()));
}

bool ResourceCollection::ParseFont(const GUIString& text, FontDescriptor& descriptor)
{
    const std::string s = text.GetString();
    size_t at = s.find_first_of(",)");
    if (at == std::string::npos || s[at] != ',')
        return false;
    descriptor.mFace = Trimmed(s.substr(0, at));
    ++at;
    // Style words separated by blanks, up to the next ','.
    int style = 0;
    for (;;) {
        while (at < s.size() && s[at] == ' ')
            ++at;
        const size_t end = s.find_first_of(" ,", at);
        const std::string word = s.substr(at, (end == std::string::npos ? s.size() : end) - at);
        if (word.empty())
            break;
        if (StringCompareNoCase(word, "BOLD") == 0)
            style |= 1;
        else if (StringCompareNoCase(word, "ITALIC") == 0)
            style |= 2;
        else if (StringCompareNoCase(word, "UNDERLINE") == 0)
            style |= 4;
        at = end == std::string::npos ? s.size() : end;
    }
    if (at >= s.size() || s[at] != ',')
        return false;
    descriptor.mStyle = style;
    descriptor.mSize = 0;
    const std::string size = Trimmed(s.substr(at + 1));
    size_t digits = 0;
    while (digits < size.size() && digits < 6 &&
           std::isdigit(static_cast<unsigned char>(size[digits])))
        ++digits;
    if (digits > 0)
        descriptor.mSize = std::stoi(size.substr(0, digits));
    return !descriptor.mFace.empty() && descriptor.mSize > 0;
}

SmartPtr<Font> ResourceCollection::DecodeFont(const GUIString& text)
{
    FontDescriptor descriptor;
    if (ParseFont(text, descriptor)) {
        if (Window* const window = Window::GetDefaultWindow())
            return window->GetFont(descriptor);
    }
    return DefaultFont();
}

int ResourceCollection::DecodeColor(const GUIString& text)
{
    const int n = text.length();
    if (n == 0)
        return -1;
    uint32_t value = 0;
    int digits = 0;
    for (; digits < n && digits < 6; ++digits) {
        const int d = HexDigit(text.at(digits));
        if (d < 0)
            return -1;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return static_cast<int>(value << (24 - 4 * digits));
}

GUIString ResourceCollection::OutStringFilter(const GUIString& text)
{
    std::wstring out;
    for (int i = 0; i < text.length(); ++i) {
        const uint32_t c = text.at(i);
        if (c == '\t')
            out += L"\\t";
        else if (c == '\n')
            out += L"\\n";
        else if (c == '\\')
            out += L"\\\\";
        else
            out.push_back(static_cast<wchar_t>(c));
    }
    return GUIString(out);
}

} // namespace QORAPI
