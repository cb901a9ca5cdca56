#include "HTTPCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QORCommon/QORTestFolder.h"

using QORAPI::HTTPCache;
using QORAPI::HTTPCacheEntry;
using QORAPI::SmartPtr;

namespace {

int64_t gNow = 1700000000;

int64_t DrivenNow()
{
    return gNow;
}

// Index bytes built by hand: little-endian integers, texts with a 16-bit length.
class IndexBytes
{
public:
    IndexBytes& Long(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(static_cast<char>(value >> (8 * i)));
        return *this;
    }
    IndexBytes& Byte(uint8_t value)
    {
        mBytes.push_back(static_cast<char>(value));
        return *this;
    }
    IndexBytes& Text(const std::string& text)
    {
        mBytes.push_back(static_cast<char>(text.size() & 0xFF));
        mBytes.push_back(static_cast<char>(text.size() >> 8));
        mBytes += text;
        return *this;
    }
    IndexBytes& Record(int32_t id, bool valid, int32_t expiry, int32_t lastUse,
                       const std::string& key, const std::string& name,
                       const std::string& etag = std::string())
    {
        return Long(static_cast<uint32_t>(id))
            .Byte(valid ? 1 : 0)
            .Long(static_cast<uint32_t>(expiry))
            .Long(static_cast<uint32_t>(lastUse))
            .Text(key)
            .Text(name)
            .Text("")
            .Text(etag);
    }
    std::string mBytes;
};

class HTTPCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gNow = 1700000000;
        HTTPCache::SetClock(&DrivenNow);
        std::filesystem::create_directories(mFolder.Native("cache"));
    }
    void TearDown() override { HTTPCache::SetClock(nullptr); }

    std::string Folder() const { return mFolder.Game("cache"); }
    std::string Native(const std::string& name) const { return mFolder.Native("cache/" + name); }
    void WriteNative(const std::string& path, const std::string& bytes) const
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string ReadNative(const std::string& path) const
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }

    QORTest::TestFolder mFolder;
};

TEST_F(HTTPCacheTest, AnEmptyCacheWritesAnEmptyIndex)
{
    SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
    EXPECT_EQ(cache->GetEntryCount(), 0u);
    cache = nullptr;
    EXPECT_EQ(ReadNative(Native("cachemap.dat")), IndexBytes().Long(1).Long(0).mBytes);
    EXPECT_FALSE(std::filesystem::exists(Native("cachemap.dat.new")));
}

TEST_F(HTTPCacheTest, EntriesRoundTripThroughTheIndex)
{
    {
        SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
        const SmartPtr<HTTPCacheEntry> image = cache->GetEntry("127.0.0.1/motd/advert.gif");
        const SmartPtr<HTTPCacheEntry> page = cache->GetEntry("127.0.0.1/motd/");
        EXPECT_EQ(image->GetId(), 1);
        EXPECT_EQ(page->GetId(), 2);
        EXPECT_EQ(image->GetFileName(), "000001.gif");
        EXPECT_EQ(page->GetFileName(), "000002.dat");
        EXPECT_EQ(cache->GetEntry("127.0.0.1/motd/advert.gif").get(), image.get());
        image->SetValid(true);
        image->SetETag("\"abc\"");
        image->SetExpiry(gNow + 60);
        page->SetValid(true);
        WriteNative(Native("000001.gif"), "GIF89a");
    }
    gNow += 10;
    SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
    EXPECT_EQ(cache->GetEntryCount(), 2u);
    const SmartPtr<HTTPCacheEntry> image = cache->GetEntry("127.0.0.1/motd/advert.gif");
    EXPECT_EQ(image->GetId(), 1);
    EXPECT_TRUE(image->IsValid());
    EXPECT_EQ(image->GetETag(), "\"abc\"");
    EXPECT_EQ(image->GetExpiry(), 1700000060);
    EXPECT_EQ(image->GetLastUse(), gNow);
    EXPECT_EQ(ReadNative(Native("000001.gif")), "GIF89a");
    // A new key takes the lowest free id.
    EXPECT_EQ(cache->GetEntry("127.0.0.1/other.txt")->GetId(), 3);
}

TEST_F(HTTPCacheTest, AWrongOrShortIndexKeepsWhatItCan)
{
    const std::string record =
        IndexBytes().Record(4, true, 0, 1700000000, "h/a.txt", "000004.txt").mBytes;
    const struct
    {
        const char* mName;
        std::string mBytes;
        size_t mEntries;
    } cases[] = {
        {"version 2", IndexBytes().Long(2).Long(1).mBytes + record, 0},
        {"count 0", IndexBytes().Long(1).Long(0).mBytes + record, 0},
        {"short header", IndexBytes().Long(1).mBytes, 0},
        {"cut second record", IndexBytes().Long(1).Long(2).mBytes + record + record.substr(0, 9),
         1},
        {"one record", IndexBytes().Long(1).Long(1).mBytes + record, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        WriteNative(Native("cachemap.dat"), c.mBytes);
        SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
        EXPECT_EQ(cache->GetEntryCount(), c.mEntries);
        cache = nullptr;
        // Whatever was read, the next index is of the one version.
        EXPECT_EQ(ReadNative(Native("cachemap.dat")).substr(0, 4), IndexBytes().Long(1).mBytes);
    }
}

TEST_F(HTTPCacheTest, AnIndexCutShortByACrashLeavesThePreviousOne)
{
    const std::string index =
        IndexBytes().Long(1).Long(1).Record(1, true, 0, 1700000000, "h/a.txt", "000001.txt").mBytes;
    WriteNative(Native("cachemap.dat"), index);
    // What a crash while writing leaves: the new index half written beside the old one.
    WriteNative(Native("cachemap.dat.new"), index.substr(0, 11));
    SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
    EXPECT_EQ(cache->GetEntryCount(), 1u);
    EXPECT_TRUE(cache->GetEntry("h/a.txt")->IsValid());
    cache = nullptr;
    EXPECT_EQ(ReadNative(Native("cachemap.dat")).substr(0, 8), IndexBytes().Long(1).Long(1).mBytes);
    EXPECT_FALSE(std::filesystem::exists(Native("cachemap.dat.new")));
}

TEST_F(HTTPCacheTest, IdleAndIncompleteEntriesAreDroppedWithTheirFiles)
{
    {
        SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
        gNow -= HTTPCache::kMaxIdleSeconds + 1;
        cache->GetEntry("h/old.txt")->SetValid(true);
        gNow += 1;
        cache->GetEntry("h/recent.txt")->SetValid(true);
        cache->GetEntry("h/partial.txt");
        gNow += HTTPCache::kMaxIdleSeconds;
        for (const char* name : {"000001.txt", "000002.txt", "000003.txt"})
            WriteNative(Native(name), name);
    }
    EXPECT_FALSE(std::filesystem::exists(Native("000001.txt")));
    EXPECT_TRUE(std::filesystem::exists(Native("000002.txt")));
    EXPECT_FALSE(std::filesystem::exists(Native("000003.txt")));
    SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
    EXPECT_EQ(cache->GetEntryCount(), 1u);
    EXPECT_EQ(cache->GetEntry("h/recent.txt")->GetId(), 2);
}

TEST_F(HTTPCacheTest, NamesComeFromTheIdNeverFromTheIndex)
{
    const std::string victim = mFolder.Native("victim.txt");
    WriteNative(victim, "keep me");
    WriteNative(Native("cachemap.dat"), IndexBytes()
                                            .Long(1)
                                            .Long(3)
                                            .Record(1, false, 0, 0, "h/a", "../victim.txt")
                                            .Record(2, false, 0, 0, "h/b", "..\\..\\victim.txt")
                                            .Record(-7, false, 0, 0, "h/c", "/tmp/victim.txt")
                                            .mBytes);
    {
        SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
        EXPECT_EQ(cache->GetEntryCount(), 2u);
        EXPECT_EQ(cache->GetEntry("h/a")->GetFileName(), "000001.txt");
        EXPECT_EQ(cache->GetEntry("h/b")->GetFileName(), "000002.txt");
    }
    EXPECT_EQ(ReadNative(victim), "keep me");
}

TEST_F(HTTPCacheTest, ExtensionsAreShortPlainWords)
{
    const struct
    {
        const char* mKey;
        const char* mExtension;
    } cases[] = {
        {"host/page.html", "html"},        {"host/folder/", "dat"},
        {"host/a.b/name", "dat"},          {"nodelimiter", "dat"},
        {"host/x.abcdefghi", "abcdefghi"}, {"host/x.abcdefghij", "dat"},
        {"host/script.php?a=1", "dat"},    {"host/x./../y", "dat"},
        {"host\\win\\file.gif", "gif"},
    };
    SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mKey);
        const SmartPtr<HTTPCacheEntry> entry = cache->GetEntry(c.mKey);
        const std::string name = entry->GetFileName();
        EXPECT_EQ(name.substr(name.find('.') + 1), c.mExtension);
        EXPECT_EQ(entry->GetPath(), cache->GetCachePath() + name);
    }
}

TEST_F(HTTPCacheTest, ANewEntryRemovesAFileLeftAtItsName)
{
    WriteNative(Native("000001.txt"), "orphan of a crash");
    SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
    cache->GetEntry("h/new.txt");
    EXPECT_FALSE(std::filesystem::exists(Native("000001.txt")));
}

TEST_F(HTTPCacheTest, LookupsFromTwoThreadsGetDistinctEntries)
{
    SmartPtr<HTTPCache> cache(new HTTPCache(Folder(), false));
    constexpr int kPerThread = 500;
    std::vector<SmartPtr<HTTPCacheEntry>> found[2];
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const SmartPtr<HTTPCacheEntry> entry =
                    cache->GetEntry("h/" + std::to_string(t) + "/" + std::to_string(i) + ".gif");
                entry->SetValid(true);
                found[t].push_back(entry);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<int32_t> ids;
    for (const auto& list : found)
        for (const SmartPtr<HTTPCacheEntry>& entry : list)
            ids.insert(entry->GetId());
    EXPECT_EQ(ids.size(), 2u * kPerThread);
    EXPECT_EQ(cache->GetEntryCount(), 2u * kPerThread);
}

} // namespace
