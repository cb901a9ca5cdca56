#include "ResourceCollectionWriter.h"

#include "PlatFile.h"
#include "QORFile.h"
#include "StringUtil.h"

#include <cstdio>
#include <limits>
#include <string>

namespace QORAPI {
namespace {

constexpr uint64_t kCopyBlock = 32768;

const char* TypeLabel(const ResourceType type)
{
    switch (type) {
    case kResourceImage: return "Image:";
    case kResourceString: return "String:";
    case kResourceBinary: return "Binary:";
    case kResourceColor: return "Color:";
    case kResourceFont: return "Font:";
    default: return "Unknown";
    }
}

// The text left-aligned in at least width columns.
std::string Padded(const std::string& text, const size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The header path of a collection file and its guard identifier: the folder (up to the last
// separator), the name up to its last '.', "QRK.h".
std::string HeaderPathOf(const std::string& fileName, std::string* const guard)
{
    const size_t slash = fileName.find_last_of("\\/");
    const std::string folder =
        slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.erase(dot);
    if (guard != nullptr)
        *guard = base + "QRK";
    return folder + base + "QRK.h";
}

void DeleteQuietly(const std::string& path)
{
    QORFile file(path);
    if (file.Exists())
        file.Delete(true);
}

// Writes the whole text to a new file; false when it cannot be opened, written or closed.
bool WriteTextFile(const std::string& path, const std::string& text)
{
    FileWriter out;
    if (!out.Open(path, true))
        return false;
    try {
        out.WriteBytes(text.data(), text.size());
    } catch (const FileWriterException&) {
        out.Close();
        return false;
    }
    return out.Close() == 0;
}

} // namespace

ResourceCollectionWriter::ResourceCollectionWriter() = default;

ResourceCollectionWriter::~ResourceCollectionWriter() = default;

bool ResourceCollectionWriter::Open(const GUIString& fileName)
{
    ResourceCollection::Open(fileName);
    return true;
}

bool ResourceCollectionWriter::OpenNew(const GUIString& fileName)
{
    Close();
    DeleteQuietly(fileName.GetString());
    return Open(fileName);
}

void ResourceCollectionWriter::Close()
{
    ResourceCollection::Close();
    mWriter.Close();
    mIdCounter = 0;
    mNamesChanged = mDeleted = mIdsChanged = mAdded = false;
}

bool ResourceCollectionWriter::IsModified() const
{
    if (IsHeaderModified())
        return true;
    for (const auto& [id, entry] : mById)
        if (entry->mState != kResourceStored)
            return true;
    return false;
}

int ResourceCollectionWriter::GetNextFreeId()
{
    int id = mIdCounter + 1;
    while (mById.count(id) != 0)
        ++id;
    mIdCounter = id;
    return id;
}

void ResourceCollectionWriter::InStringFilter(ResourceEntry& entry) const
{
    if (entry.mType != kResourceString || !mUnescapeStrings)
        return;
    std::wstring out;
    const GUIString& text = entry.mText;
    for (int i = 0; i < text.length(); ++i) {
        const uint32_t c = text.at(i);
        if (c != '\\') {
            out.push_back(static_cast<wchar_t>(c));
            continue;
        }
        if (++i >= text.length())
            break;
        const uint32_t next = text.at(i);
        if (next == '\\')
            out.push_back(L'\\');
        else if (next == 'n')
            out.push_back(L'\n');
        else if (next == 't')
            out.push_back(L'\t');
    }
    entry.mText = GUIString(out);
}

ResourceEntry* ResourceCollectionWriter::AddResource(const ResourceType type, const GUIString& name,
                                                     const GUIString& text,
                                                     const ByteBuffer* const data)
{
    const auto taken = mByName.find(name);
    if (taken != mByName.end()) {
        mConflicting = taken->second;
        return nullptr;
    }
    SmartPtr<ResourceEntry> entry(new ResourceEntry());
    mAdded = true;
    entry->mType = type;
    entry->mName = name;
    entry->mText = text;
    entry->mData = data;
    entry->mId = GetNextFreeId();
    AddEntry(entry.get());
    InStringFilter(*entry);
    UpdateResource(entry.get());
    return entry.get();
}

bool ResourceCollectionWriter::UpdateResource(ResourceEntry* const entry)
{
    if (!HaveResource(entry))
        return false;
    entry->mState = kResourceChanged;
    entry->mDecoded = nullptr;
    if (entry->mType == kResourceString)
        return true;
    uint64_t size = 0;
    if (entry->mData) {
        size = entry->mData->length();
    } else if (!entry->mText.empty()) {
        QORFile source(entry->mText.GetString());
        if (source.Exists() && !source.IsDir())
            size = source.GetSize();
    }
    entry->mDataSize = static_cast<int32_t>(
        std::min<uint64_t>(size, static_cast<uint64_t>(std::numeric_limits<int32_t>::max())));
    return true;
}

bool ResourceCollectionWriter::ModifyResource(ResourceEntry* const entry, const GUIString& text)
{
    if (!HaveResource(entry))
        return false;
    entry->mText = text;
    InStringFilter(*entry);
    return UpdateResource(entry);
}

bool ResourceCollectionWriter::ModifyResourceId(ResourceEntry* const entry, const int id)
{
    if (id < 1 || !HaveResource(entry))
        return false;
    const auto taken = mById.find(id);
    if (taken != mById.end())
        return taken->second.get() == entry;
    if (id >= mIdCounter)
        ++mIdCounter;
    const SmartPtr<ResourceEntry> held(entry);
    mById.erase(entry->mId);
    entry->mId = id;
    mById[id] = held;
    mIdsChanged = true;
    return true;
}

bool ResourceCollectionWriter::RenameResource(ResourceEntry* const entry, const GUIString& name)
{
    if (!HaveResource(entry))
        return false;
    const auto taken = mByName.find(name);
    if (taken != mByName.end()) {
        if (taken->second.get() == entry)
            return true;
        mConflicting = taken->second;
        return false;
    }
    const SmartPtr<ResourceEntry> held(entry);
    RemoveEntry(entry, true);
    mNamesChanged = true;
    held->mName = name;
    AddEntry(held.get());
    return true;
}

bool ResourceCollectionWriter::DeleteResource(ResourceEntry* const entry)
{
    if (!RemoveEntry(entry, false))
        return false;
    mDeleted = true;
    return true;
}

GUIString ResourceCollectionWriter::GetHeaderFileName() const
{
    return GUIString(HeaderPathOf(mFileName.GetString(), nullptr));
}

void ResourceCollectionWriter::WriteAsciiString(const GUIString& text)
{
    const std::string bytes = text.GetString();
    mWriter.WriteShort(static_cast<uint16_t>(bytes.size()));
    mWriter.WriteBytes(bytes.data(), bytes.size());
}

void ResourceCollectionWriter::WriteWideString(const GUIString& text)
{
    mWriter.WriteShort(text.length());
    for (int i = 0; i < text.length(); ++i)
        mWriter.WriteShort(static_cast<uint16_t>(text.at(i)));
}

void ResourceCollectionWriter::WriteResourceCollectionResource(const ResourceEntry& entry)
{
    // A stored block that can no longer be read fails the save rather than writing it short.
    std::vector<uint8_t> bytes;
    if (!ReadEntryData(entry, bytes) || bytes.size() != static_cast<size_t>(entry.mDataSize))
        throw FileWriterException("Couldn't read the data of a stored entry.");
    mWriter.WriteBytes(bytes.data(), bytes.size());
}

void ResourceCollectionWriter::WriteFileResource(const ResourceEntry& entry)
{
    if (entry.mData) {
        mWriter.WriteBytes(entry.mData->data(), entry.mData->length());
        return;
    }
    if (entry.mText.empty())
        return;
    FILE* const source = PlatFOpen(entry.mText.GetString().c_str(), "rb");
    if (source == nullptr)
        return;
    std::vector<uint8_t> block(kCopyBlock);
    size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), source)) > 0)
        mWriter.WriteBytes(block.data(), got);
    std::fclose(source);
}

void ResourceCollectionWriter::WriteTableOfContents(const int count)
{
    const uint64_t table = mWriter.pos();
    mWriter.SetPos(7);
    mWriter.WriteLong(static_cast<uint32_t>(table));
    mWriter.SetPos(table);
    mWriter.WriteLong(static_cast<uint32_t>(count));
    for (const auto& [id, entry] : mById) {
        if (entry->mState == kResourceDeleted)
            continue;
        mWriter.WriteLong(static_cast<uint32_t>(entry->mId));
        mWriter.WriteShort(static_cast<uint16_t>(entry->mType));
        mWriter.WriteLong(static_cast<uint32_t>(entry->mDataOffset));
        WriteAsciiString(entry->mName);
        WriteWideString(entry->mText);
    }
}

void ResourceCollectionWriter::WriteResources()
{
    mWriter.WriteBytes("QRK", 3);
    mWriter.WriteLong(static_cast<uint32_t>(GetLatestVersion()));
    mWriter.WriteLong(0);
    int count = 0;
    for (const auto& [id, entry] : mById) {
        if (entry->mState == kResourceDeleted)
            continue;
        const uint64_t position = mWriter.pos();
        if (position > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw FileWriterException("The collection is too large.");
        entry->mDataOffset = static_cast<int32_t>(position);
        if (entry->mState == kResourceStored)
            WriteResourceCollectionResource(*entry);
        else if (entry->mType != kResourceNone && entry->mType != kResourceString &&
                 entry->mType != kResourceColor)
            WriteFileResource(*entry);
        ++count;
    }
    if (mWriter.pos() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        throw FileWriterException("The collection is too large.");
    WriteTableOfContents(count);
}

std::string ResourceCollectionWriter::HeaderText() const
{
    std::string guard;
    HeaderPathOf(mFileName.GetString(), &guard);
    std::string text = "#ifndef __" + guard + "_H__\n#define __" + guard + "_H__\n\n\nenum\n{\n";
    for (const auto& [id, entry] : mById)
        if (entry->mState != kResourceDeleted)
            text += "\t" + entry->mName.GetString() + " = " + std::to_string(entry->mId) + ",\n";
    text += "};\n\n\n#endif\n";
    return text;
}

bool ResourceCollectionWriter::SaveAs(const GUIString& target)
{
    mLastError = GUIString();
    const std::string oldName = mFileName.GetString();
    const std::string newName = target.GetString();
    const bool replacing = mReader.IsOpen() && StringCompareNoCase(oldName, newName) == 0;
    if (replacing && !IsModified())
        return true;
    const bool writeHeader = !replacing || IsHeaderModified();
    const std::string temporary = newName + ".new";
    const std::string headerPath = HeaderPathOf(newName, nullptr);
    const std::string headerTemporary = headerPath + ".new";
    // The offsets are rewritten as the data is written: a failed save puts the old ones back.
    std::map<int32_t, int32_t> oldOffsets;
    for (const auto& [id, entry] : mById)
        oldOffsets[id] = entry->mDataOffset;
    const auto fail = [&](const std::string& error) {
        mWriter.Close();
        DeleteQuietly(temporary);
        DeleteQuietly(headerTemporary);
        for (const auto& [id, entry] : mById)
            entry->mDataOffset = oldOffsets[id];
        mLastError = GUIString(error);
        return false;
    };
    if (!mWriter.Open(temporary, true))
        return fail("Couldn't open file: " + temporary);
    try {
        WriteResources();
    } catch (const FileWriterException& e) {
        return fail(e.what());
    }
    if (mWriter.Close() != 0)
        return fail("Couldn't write file: " + temporary);
    if (writeHeader) {
        const GUIString kept = mFileName;
        mFileName = target;
        const std::string text = HeaderText();
        mFileName = kept;
        if (!WriteTextFile(headerTemporary, text))
            return fail("Couldn't open file: " + headerTemporary);
    }
    if (PlatReplaceFile(temporary.c_str(), newName.c_str()) == 0)
        return fail("Couldn't replace file: " + newName);
    bool saved = true;
    if (writeHeader && PlatReplaceFile(headerTemporary.c_str(), headerPath.c_str()) == 0) {
        DeleteQuietly(headerTemporary);
        mLastError = GUIString("Couldn't replace file: " + headerPath);
        saved = false;
    }
    // Read back: every entry is stored again, at its new offset.
    Close();
    if (!ResourceCollection::Open(target)) {
        mLastError = GUIString("Couldn't read back file: " + newName);
        saved = false;
    }
    return saved;
}

bool ResourceCollectionWriter::ExportToCFG(const GUIString& fileName)
{
    std::string text;
    for (const auto& [id, entry] : mById)
        text += Padded(TypeLabel(entry->mType), 10) + " " + Padded(std::to_string(entry->mId), 8) +
                " " + Padded(entry->mName.GetString(), 50) + " " + entry->mText.GetString() + "\n";
    const std::string path = fileName.GetString();
    DeleteQuietly(path);
    return WriteTextFile(path, text);
}

} // namespace QORAPI
