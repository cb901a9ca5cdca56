#include "HTTPCache.h"

#include <atomic>
#include <cstdio>
#include <ctime>

#include "FileReader.h"
#include "FileWriter.h"
#include "PlatFile.h"
#include "QORAPICore.h"
#include "QORFile.h"

namespace QORAPI {

namespace {

constexpr uint32_t kIndexVersion = 1;
constexpr size_t kMaxExtension = 9;

int64_t SystemClock()
{
    return static_cast<int64_t>(std::time(nullptr));
}

std::atomic<HTTPCache::ClockFunction> gClock{&SystemClock};

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The text after the last "." of the last segment (after "/", else after "\"), when there is one.
std::string ExtensionOf(const std::string& text)
{
    size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        slash = text.rfind('\\');
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return text.substr(dot + 1);
}

} // namespace

SmartPtr<HTTPCache>& HTTPCache::GlobalCache()
{
    static SmartPtr<HTTPCache>* const cache = new SmartPtr<HTTPCache>();
    return *cache;
}
CriticalSection HTTPCache::gGlobalLock;

HTTPCacheEntry::HTTPCacheEntry(HTTPCacheLock* lock) : mLock(lock ? lock : new HTTPCacheLock) {}

bool HTTPCacheEntry::IsValid() const
{
    AutoCrit hold(mLock->mSection);
    return mValid;
}

void HTTPCacheEntry::SetValid(bool valid)
{
    AutoCrit hold(mLock->mSection);
    mValid = valid;
}

std::string HTTPCacheEntry::GetETag() const
{
    AutoCrit hold(mLock->mSection);
    return mETag;
}

void HTTPCacheEntry::SetETag(const std::string& etag)
{
    AutoCrit hold(mLock->mSection);
    mETag = etag;
}

int64_t HTTPCacheEntry::GetExpiry() const
{
    AutoCrit hold(mLock->mSection);
    return mExpiry;
}

void HTTPCacheEntry::SetExpiry(int64_t expiry)
{
    AutoCrit hold(mLock->mSection);
    mExpiry = expiry;
}

int64_t HTTPCacheEntry::GetLastUse() const
{
    AutoCrit hold(mLock->mSection);
    return mLastUse;
}

void HTTPCacheEntry::WriteToFile(FileWriter& writer) const
{
    AutoCrit hold(mLock->mSection);
    writer.WriteLong(static_cast<uint32_t>(mId));
    writer.WriteByte(mValid ? 1 : 0);
    writer.WriteLong(static_cast<uint32_t>(static_cast<int32_t>(mExpiry)));
    writer.WriteLong(static_cast<uint32_t>(static_cast<int32_t>(mLastUse)));
    writer.WriteString(mKey, 2);
    writer.WriteString(mFileName, 2);
    writer.WriteString(mSpare, 2);
    writer.WriteString(mETag, 2);
}

void HTTPCacheEntry::ReadFromFile(FileReader& reader)
{
    AutoCrit hold(mLock->mSection);
    mId = static_cast<int32_t>(reader.ReadLong());
    mValid = reader.ReadByte() != 0;
    mExpiry = static_cast<int32_t>(reader.ReadLong());
    mLastUse = static_cast<int32_t>(reader.ReadLong());
    reader.ReadString(mKey, 2);
    reader.ReadString(mFileName, 2);
    reader.ReadString(mSpare, 2);
    reader.ReadString(mETag, 2);
}

HTTPCache::HTTPCache(const std::string& folder, bool makeFull) : mLock(new HTTPCacheLock)
{
    SetCachePath(folder, makeFull);
}

HTTPCache::~HTTPCache()
{
    WriteCacheMap();
}

void HTTPCache::SetCachePath(const std::string& folder, bool makeFull)
{
    AutoCrit hold(GetLock());
    std::string path = folder;
    if (makeFull) {
        QORFile file(path);
        path = file.GetFullPath();
    }
    mFolder = path;
    QORFile(mFolder).CreateAsDirectory();
    if (mFolder.empty())
        return;
    if (mFolder.back() != '/' && mFolder.back() != '\\')
        mFolder += '/';
    ReadCacheMap();
}

std::string HTTPCache::MakeFileName(int32_t id, const std::string& source) const
{
    std::string extension = ExtensionOf(source);
    bool plain = !extension.empty() && extension.size() <= kMaxExtension;
    for (const char c : extension)
        plain = plain && IsLetterOrDigit(c);
    if (!plain)
        extension = "dat";
    char name[32];
    std::snprintf(name, sizeof(name), "%06d.", static_cast<int>(id));
    return name + extension;
}

int32_t HTTPCache::GetFreeId()
{
    AutoCrit hold(GetLock());
    while (mById.find(mNextId) != mById.end())
        ++mNextId;
    return mNextId;
}

SmartPtr<HTTPCacheEntry> HTTPCache::GetEntry(const std::string& key)
{
    AutoCrit hold(GetLock());
    SmartPtr<HTTPCacheEntry> entry;
    const auto found = mByKey.find(key);
    if (found != mByKey.end()) {
        entry = found->second;
    } else {
        entry = new HTTPCacheEntry(mLock.get());
        entry->mKey = key;
        entry->mId = GetFreeId();
        entry->mFileName = MakeFileName(entry->mId, key);
        entry->mPath = mFolder + entry->mFileName;
        // A file here can only be left over from an entry the index no longer knows.
        PlatDeleteFile(entry->mPath.c_str());
        mByKey[key] = entry;
        mById[entry->mId] = entry;
    }
    entry->mLastUse = Now();
    return entry;
}

size_t HTTPCache::GetEntryCount() const
{
    AutoCrit hold(mLock->mSection);
    return mByKey.size();
}

void HTTPCache::ReadCacheMap()
{
    AutoCrit hold(GetLock());
    mByKey.clear();
    mById.clear();
    mNextId = 1;
    FileReader reader;
    if (!reader.Open(mFolder + kIndexName))
        return;
    try {
        const uint32_t version = reader.ReadLong();
        const int32_t count = static_cast<int32_t>(reader.ReadLong());
        if (version != kIndexVersion || count <= 0)
            return;
        for (int32_t i = 0; i < count; ++i) {
            SmartPtr<HTTPCacheEntry> entry(new HTTPCacheEntry(mLock.get()));
            entry->ReadFromFile(reader);
            // Ids below 1 are never handed out; such a record is not the cache's.
            if (entry->mId < 1)
                continue;
            // The stored name is not trusted: the file is named from the id alone.
            entry->mFileName = MakeFileName(entry->mId, entry->mFileName);
            entry->mPath = mFolder + entry->mFileName;
            mById[entry->mId] = entry;
            mByKey[entry->mKey] = entry;
        }
    } catch (const FileReaderException&) {
        // A record cut short ends the index; the records before it stay.
    }
}

void HTTPCache::WriteCacheMap()
{
    AutoCrit hold(GetLock());
    if (mFolder.empty())
        return;
    const std::string index = mFolder + kIndexName;
    const std::string temporary = index + ".new";
    FileWriter writer;
    if (!writer.Open(temporary))
        return;
    const int64_t now = Now();
    int32_t written = 0;
    bool complete = true;
    try {
        writer.WriteLong(kIndexVersion);
        writer.WriteLong(static_cast<uint32_t>(mById.size()));
        for (const auto& [id, entry] : mById) {
            if (entry->mValid && now - entry->mLastUse <= kMaxIdleSeconds) {
                entry->WriteToFile(writer);
                ++written;
            } else {
                PlatDeleteFile(entry->mPath.c_str());
            }
        }
        writer.SetPos(4);
        writer.WriteLong(static_cast<uint32_t>(written));
    } catch (const FileWriterException&) {
        complete = false;
    }
    const bool closed = writer.Close() == 0;
    // An index that could not be written whole leaves the previous one in place.
    if (complete && closed)
        PlatReplaceFile(temporary.c_str(), index.c_str());
    else
        PlatDeleteFile(temporary.c_str());
}

SmartPtr<HTTPCache> HTTPCache::GetGlobalCache()
{
    AutoCrit hold(gGlobalLock);
    if (!GlobalCache())
        GlobalCache() =
            new HTTPCache(QORAPICore::GetDefaultFileDirectory() + "_qorHTTPCache", false);
    return GlobalCache();
}

void HTTPCache::SetGlobalCache(HTTPCache* cache)
{
    SmartPtr<HTTPCache> old;
    {
        AutoCrit hold(gGlobalLock);
        old = GlobalCache();
        GlobalCache() = cache;
    }
}

void HTTPCache::SetClock(ClockFunction clock)
{
    gClock = clock != nullptr ? clock : &SystemClock;
}

int64_t HTTPCache::Now()
{
    return gClock.load()();
}

} // namespace QORAPI
