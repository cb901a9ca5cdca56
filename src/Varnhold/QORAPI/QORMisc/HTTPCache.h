// Downloaded web resources kept as files in one folder, with an index "cachemap.dat" of which
// file holds which resource, its entity tag and until when it may be used without asking the
// server. The index lives in memory and is written when the cache is destroyed; it is written
// to a temporary file first and put in place whole, so that a crash leaves the old index.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "CriticalSection.h"
#include "RefCount.h"

namespace QORAPI {

class FileReader;
class FileWriter;

// The one lock of a cache and all its entries (an entry may outlive its cache).
class HTTPCacheLock : public RefCount
{
public:
    CriticalSection mSection;
};

class HTTPCacheEntry : public RefCount
{
public:
    explicit HTTPCacheEntry(HTTPCacheLock* lock = nullptr);

    bool IsValid() const;
    void SetValid(bool valid);
    std::string GetETag() const;
    void SetETag(const std::string& etag);
    int64_t GetExpiry() const;
    void SetExpiry(int64_t expiry);
    int64_t GetLastUse() const;
    const std::string& GetPath() const { return mPath; }
    const std::string& GetKey() const { return mKey; }
    const std::string& GetFileName() const { return mFileName; }
    int32_t GetId() const { return mId; }

    void WriteToFile(FileWriter& writer) const;
    // Throws the reader's exception when the record is cut short.
    void ReadFromFile(FileReader& reader);

private:
    friend class HTTPCache;

    SmartPtr<HTTPCacheLock> mLock;
    int32_t mId = 0;
    bool mValid = false;
    std::string mKey;
    std::string mPath;
    std::string mFileName;
    std::string mSpare;
    std::string mETag;
    int64_t mExpiry = 0;
    int64_t mLastUse = 0;
};

class HTTPCache : public RefCount
{
public:
    HTTPCache(const std::string& folder, bool makeFull);
    ~HTTPCache() override;

    void SetCachePath(const std::string& folder, bool makeFull);
    const std::string& GetCachePath() const { return mFolder; }
    // The entry of the key (host followed by path), made when the key is new; never null.
    SmartPtr<HTTPCacheEntry> GetEntry(const std::string& key);
    int32_t GetFreeId();
    void ReadCacheMap();
    void WriteCacheMap();
    // Every change to an entry is made on the shared entry itself.
    void UpdateEntry(HTTPCacheEntry* /*entry*/) {}
    size_t GetEntryCount() const;
    CriticalSection& GetLock() { return mLock->mSection; }

    // The process-wide cache in the library's default file folder, made on first use.
    static SmartPtr<HTTPCache> GetGlobalCache();
    static void SetGlobalCache(HTTPCache* cache);

    // Seconds since 1970 of the cache's clock (the C library's time unless replaced by a test).
    typedef int64_t (*ClockFunction)();
    static void SetClock(ClockFunction clock);
    static int64_t Now();

    // Entries not looked up for this long are dropped, file and all, when the index is written.
    static constexpr int64_t kMaxIdleSeconds = 1209599;
    static constexpr const char* kIndexName = "cachemap.dat";

private:
    // "%06d.<extension>": the extension is taken from the key (or a stored name) when it is up
    // to nine letters and digits, else "dat"; nothing else of a key or of the index names a file.
    std::string MakeFileName(int32_t id, const std::string& source) const;

    SmartPtr<HTTPCacheLock> mLock;
    std::string mFolder;
    std::map<std::string, SmartPtr<HTTPCacheEntry>> mByKey;
    std::map<int32_t, SmartPtr<HTTPCacheEntry>> mById;
    int32_t mNextId = 1;

    // The process-wide cache: never destroyed by the exit's static destructors (its destructor
    // writes the index, which then would reach the platform's folder listings after they are
    // gone); SetGlobalCache(nullptr) lets it go while everything still runs.
    static SmartPtr<HTTPCache>& GlobalCache();
    static CriticalSection gGlobalLock;
};

} // namespace QORAPI
