/*
 * Checks that FSChunk carries persistent objects to a file and back, and that FSPersistentList
 * supplies the objects to load into. On the way out an object saves itself into the chunk, which
 * then writes a 16-byte header and the data, packed or as is. On the way back the chunk reads the
 * data, the registry makes an object for the tag and that object loads itself. The registry, the
 * debug file of FSChunk and the deletion counter are shared by the whole process, so tests that
 * touch them set them up and clear them again.
 */
#include "FSChunk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "FSDebugFile.h"
#include "FSMemoryFile.h"
#include "FSPersistent.h"
#include "FSPersistentList.h"
#include "FSTestFolder.h"
#include "FSVectorFile.h"
#include "UDataCompression.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Raised by each TestThing destructor, locals included, so a test sets it to 0 just before the
// step it measures.
int gDeleted = 0;

// A persistent object with a count and a run of bytes; minor version 2 added the flag.
class TestThing : public FSPersistent
{
public:
    explicit TestThing(std::int64_t tag) : FSPersistent(tag) {}
    ~TestThing() override { ++gDeleted; }

    // Only the tag is passed on. Bytes and flag start at their defaults, which lets a test tell a
    // new object from the prototype it came from.
    FSPersistent* CreateDefault() const override { return new TestThing(mTagID); }

    // Writes a 4-byte count, the bytes and, from minor version 2, one flag byte: 3 bytes of
    // content give 8 bytes at minor 2 and 7 below it. mSaveResult replaces only a success, so a
    // forced failure comes after the data has been written.
    ESResult Save(unsigned long, unsigned long minor, FSFile& file) override
    {
        ESResult result = file.Write(static_cast<unsigned int>(mBytes.size()));
        unsigned long count = 0;
        if (result == keseOK && !mBytes.empty()) {
            result = file.Write(mBytes.data(), mBytes.size(), count);
        }
        if (result == keseOK && minor >= 2) {
            result = file.Write(mFlag);
        }
        return result == keseOK ? mSaveResult : result;
    }

    // Must read in the order Save writes and with the same minor version test. Below minor 2 the
    // flag keeps the value it had. The versions are recorded first, so they are known even when
    // reading fails.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override
    {
        mLoadedMajor = major;
        mLoadedMinor = minor;
        unsigned int size = 0;
        ESResult result = file.Read(size);
        if (result != keseOK) {
            return result;
        }
        mBytes.resize(size);
        unsigned long count = 0;
        if (size > 0) {
            result = file.Read(mBytes.data(), size, count);
        }
        if (result == keseOK && minor >= 2) {
            result = file.Read(mFlag);
        }
        return result;
    }

    Bytes mBytes;
    bool mFlag = false;
    ESResult mSaveResult = keseOK;
    unsigned long mLoadedMajor = 0;
    unsigned long mLoadedMinor = 0;
};

// Registers prototypes for the tags and empties the registry afterwards.
struct RegistryFixture
{
    explicit RegistryFixture(std::initializer_list<std::int64_t> tags)
    {
        for (std::int64_t tag : tags) {
            // The list takes ownership of the prototype, also when it refuses it as a duplicate,
            // so nothing is deleted here.
            EXPECT_EQ(FSPersistentList::Instance()->RegisterPersistent(new TestThing(tag)), keseOK);
        }
    }
    // Deletes the prototypes too. Without this, a later test using the same tag would get
    // keseAlready when registering.
    ~RegistryFixture() { FSPersistentList::Shutdown(true); }
};

Bytes Written(const FSMemoryFile& file)
{
    return Bytes(file.GetData(), file.GetData() + file.GetDataLength());
}

// Loads the next chunk of the file and answers the bytes of the object in it (none when it does
// not load).
Bytes NextChunkBytes(FSFile& file)
{
    // The object starts as null so that the delete below is harmless when either load step fails.
    // An object without bytes gives the same empty result as a failure, so callers expect chunks
    // that have some.
    FSChunk chunk;
    FSPersistent* object = nullptr;
    Bytes bytes;
    if (chunk.LoadChunkFromFile(file) == keseOK &&
        chunk.LoadPersistentFromChunk(object) == keseOK) {
        bytes = dynamic_cast<TestThing*>(object)->mBytes;
    }
    delete object;
    return bytes;
}

std::uint32_t U32At(const Bytes& bytes, size_t at)
{
    // Copying avoids a misaligned read at odd offsets. The value comes out in the byte order of
    // the machine, which matches the file on a little-endian one.
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(FSChunkTest, SmallDataIsStoredAsIsAndLargeDataPacked)
{
    struct Case
    {
        Bytes mBytes;
        bool mPacked;
    };
    Bytes noise(3000);
    // A fixed seed makes the same noise on each run. The top byte of the state is taken because
    // the low bits of such a generator repeat after short periods.
    unsigned int state = 5;
    for (unsigned char& b : noise) {
        state = state * 1103515245u + 12345u;
        b = static_cast<unsigned char>(state >> 24);
    }
    // The cases are too little data to pack, long repetitive data that shrinks, and long noise
    // that is stored as is although it has the size for packing.
    const Case cases[] = {{Bytes(8, 1), false}, {Bytes(4000, 'a'), true}, {noise, false}};
    for (const Case& c : cases) {
        TestThing thing(42);
        thing.mBytes = c.mBytes;
        thing.mFlag = true;
        FSChunk chunk;
        ASSERT_EQ(chunk.SavePersistentToChunk(3, 2, &thing), keseOK);
        unsigned long size = 0;
        EXPECT_FALSE(chunk.GetChunkSize(size)); // filled by saving, not read
        FSMemoryFile file(1000, true, 1);
        ASSERT_EQ(chunk.SaveChunkToFile(file), keseOK);
        const Bytes bytes = Written(file);
        ASSERT_GE(bytes.size(), 16u);
        EXPECT_EQ(U32At(bytes, 0), 3u);
        EXPECT_EQ(U32At(bytes, 4), 2u);
        EXPECT_EQ(U32At(bytes, 8), 42u);
        // The fourth header word counts the data as stored, packed or not, and leaves out the 16
        // header bytes.
        EXPECT_EQ(U32At(bytes, 12), bytes.size() - 16);
        // Count, bytes and flag as Save writes them at minor 2: 8 bytes of content make 13, and
        // 4000 make 4005.
        const size_t unpacked = 4 + c.mBytes.size() + 1;
        const bool packed = UDataCompression::GetIsCompressed(
            reinterpret_cast<const char*>(bytes.data() + 16), bytes.size() - 16);
        EXPECT_EQ(packed, c.mPacked) << c.mBytes.size();
        if (packed) {
            EXPECT_LT(bytes.size() - 16, unpacked);
            // The second word of packed data holds the unpacked length, while data stored as is
            // begins directly with the count from Save.
            EXPECT_EQ(U32At(bytes, 20), unpacked);
        } else {
            EXPECT_EQ(bytes.size() - 16, unpacked);
            EXPECT_EQ(U32At(bytes, 16), c.mBytes.size());
        }
    }
}

TEST(FSChunkTest, ChunksComeBackThroughThePrototypes)
{
    RegistryFixture registry({42, -1});
    FSMemoryFile file(1000, true, 1);
    TestThing first(42);
    first.mBytes = Bytes(5000, 'q');
    first.mFlag = true;
    TestThing second(-1);
    second.mBytes = {1, 2, 3};
    for (TestThing* thing : {&first, &second}) {
        FSChunk chunk;
        ASSERT_EQ(chunk.SavePersistentToChunk(7, 2, thing), keseOK);
        EXPECT_EQ(chunk.SavePersistentToChunk(7, 2, thing), keseOK); // already filled: nothing more
        ASSERT_EQ(chunk.SaveChunkToFile(file), keseOK);
    }
    // The tag id -1 is stored as FF FF FF FF.
    const Bytes bytes = Written(file);
    // The next header follows the stored data directly, so the packed size of the first chunk
    // leads to it; the tag is 8 bytes further on.
    const size_t secondAt = 16 + U32At(bytes, 12);
    EXPECT_EQ(U32At(bytes, secondAt + 8), 0xFFFFFFFFu);

    ASSERT_EQ(file.SetPosition(0, kfsoStart, false), keseOK);
    for (const TestThing* expected : {&first, &second}) {
        FSChunk chunk;
        ASSERT_EQ(chunk.LoadChunkFromFile(file), keseOK);
        EXPECT_EQ(chunk.LoadChunkFromFile(file), keseOK); // loaded once
        EXPECT_EQ(chunk.SkipChunk(file), keseOK);         // data already consumed
        EXPECT_EQ(chunk.GetTagID(), expected->GetTagID());
        unsigned long size = 0;
        EXPECT_TRUE(chunk.GetChunkSize(size));
        // After a full load the size is the unpacked one: 5005 for the first object and 8 for the
        // second.
        EXPECT_EQ(size, 4 + expected->mBytes.size() + 1);
        FSPersistent* object = nullptr;
        ASSERT_EQ(chunk.LoadPersistentFromChunk(object), keseOK);
        TestThing* thing = dynamic_cast<TestThing*>(object);
        ASSERT_NE(thing, nullptr);
        EXPECT_EQ(thing->mBytes, expected->mBytes);
        EXPECT_EQ(thing->mFlag, expected->mFlag);
        EXPECT_EQ(thing->mLoadedMajor, 7u);
        EXPECT_EQ(thing->mLoadedMinor, 2u);
        delete object;
    }
    unsigned long position = 0;
    file.GetPosition(position);
    // Repeated loads and the skip must not have moved the file, or it would not stand exactly at
    // the end now.
    EXPECT_EQ(position, bytes.size());
}

TEST(FSChunkTest, UnknownTagGivesThreeWithTheFileAtTheNextChunk)
{
    RegistryFixture registry({1});
    FSMemoryFile file(1000, true, 1);
    TestThing unknown(99);
    unknown.mBytes = Bytes(100, 'u');
    TestThing known(1);
    known.mBytes = {9};
    for (TestThing* thing : {&unknown, &known}) {
        FSChunk chunk;
        ASSERT_EQ(chunk.SavePersistentToChunk(1, 0, thing), keseOK);
        ASSERT_EQ(chunk.SaveChunkToFile(file), keseOK);
    }
    file.SetPosition(0, kfsoStart, false);
    FSChunk first;
    ASSERT_EQ(first.LoadChunkFromFile(file), keseOK);
    // A non-null value that is never dereferenced, there to show that a failed load sets the
    // pointer to null instead of leaving it alone.
    FSPersistent* object = reinterpret_cast<FSPersistent*>(&file);
    EXPECT_EQ(first.LoadPersistentFromChunk(object), keseNotFound);
    EXPECT_EQ(object, nullptr);

    FSChunk second;
    ASSERT_EQ(second.LoadChunkFromFile(file), keseOK);
    ASSERT_EQ(second.LoadPersistentFromChunk(object), keseOK);
    EXPECT_EQ(dynamic_cast<TestThing*>(object)->mBytes, Bytes{9});
    delete object;

    // A chunk that was neither loaded nor filled has no data to give, and reports this as
    // keseAlready.
    FSChunk empty;
    EXPECT_EQ(empty.LoadPersistentFromChunk(object), keseAlready);
}

TEST(FSChunkTest, SizesOfTwoGigabytesOrMoreAreRefused)
{
    // Major 1, minor 0, tag 5 and the size 0x80000000 in little-endian order, which is the first
    // size over the limit.
    Bytes header = {1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0x00, 0x00, 0x00, 0x80};
    header.resize(header.size() + 32, 0);
    {
        // One chunk goes through all three calls, showing that the refusal stays after the first.
        // The blocks below start with a fresh chunk, so loading and skipping each have to read and
        // refuse the header themselves.
        FSVectorFile file(header);
        FSChunk chunk;
        EXPECT_EQ(chunk.LoadChunkHeader(file), keseBadData);
        EXPECT_EQ(chunk.LoadChunkFromFile(file), keseBadData);
        EXPECT_EQ(chunk.SkipChunk(file), keseBadData);
        EXPECT_EQ(chunk.GetData(), nullptr);
    }
    {
        FSVectorFile file(header);
        FSChunk chunk;
        EXPECT_EQ(chunk.LoadChunkFromFile(file), keseBadData);
    }
    {
        FSVectorFile file(header);
        FSChunk chunk;
        EXPECT_EQ(chunk.SkipChunk(file), keseBadData);
    }
}

TEST(FSChunkTest, SizesBeyondTheFileAreRefusedWithoutReadingThem)
{
    // A header announcing 2 GiB - 1 bytes in front of 20 bytes of data.
    Bytes bytes = {1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    bytes.resize(bytes.size() + 20, 7);
    FSMemoryFile sized(16, true, 1);
    unsigned long count = 0;
    sized.Write(bytes.data(), bytes.size(), count);
    // Loading and skipping must agree, and so must both kinds of file. The memory file is shared
    // by the two rounds and has to be rewound, while the vector file is made anew.
    for (bool skip : {false, true}) {
        sized.SetPosition(0, kfsoStart, false);
        FSChunk chunk;
        EXPECT_EQ(skip ? chunk.SkipChunk(sized) : chunk.LoadChunkFromFile(sized), keseEndOfFile);
        FSVectorFile unsized(bytes);
        FSChunk other;
        EXPECT_EQ(skip ? other.SkipChunk(unsized) : other.LoadChunkFromFile(unsized),
                  keseEndOfFile);
    }
}

TEST(FSChunkTest, SkipChunkMovesToTheNextChunk)
{
    RegistryFixture registry({5});
    FSTestFolder folder;
    folder.WriteNative("save.bin", {});
    FSFileSpec disk(folder.Game("save.bin"));
    ASSERT_EQ(disk.Open(kfsaReadWrite), keseOK);
    TestThing big(5);
    big.mBytes = Bytes(20000, 'b');
    TestThing small(5);
    small.mBytes = {4, 4};
    for (TestThing* thing : {&big, &small}) {
        FSChunk chunk;
        ASSERT_EQ(chunk.SavePersistentToChunk(1, 1, thing), keseOK);
        ASSERT_EQ(chunk.SaveChunkToFile(disk), keseOK);
    }
    ASSERT_EQ(disk.SetPosition(0, kfsoStart, false), keseOK);
    FSChunk skipped;
    // With only the header read, GetChunkSize reports the stored size. The object saved 20004
    // bytes, so a value below 1000 shows that the packed size is meant.
    ASSERT_EQ(skipped.LoadChunkHeader(disk), keseOK);
    unsigned long size = 0;
    EXPECT_TRUE(skipped.GetChunkSize(size));
    EXPECT_LT(size, 1000u); // the packed size
    EXPECT_EQ(skipped.SkipChunk(disk), keseOK);
    // Skipping moves the file without creating a data file in the chunk.
    EXPECT_EQ(skipped.GetData(), nullptr);
    EXPECT_EQ(NextChunkBytes(disk), (Bytes{4, 4}));
    disk.Close();
}

TEST(FSChunkTest, PackedDataOfTheWrongLengthGivesNineAndSkippingItKeepsTheNextChunk)
{
    RegistryFixture registry({3});
    TestThing thing(3);
    thing.mBytes = Bytes(3000, 'w');
    TestThing next(3);
    next.mBytes = {6, 7};
    FSMemoryFile file(1000, true, 1);
    for (TestThing* each : {&thing, &next}) {
        FSChunk chunk;
        ASSERT_EQ(chunk.SavePersistentToChunk(1, 0, each), keseOK);
        ASSERT_EQ(chunk.SaveChunkToFile(file), keseOK);
    }
    Bytes bytes = Written(file);
    // The object saved 4 + 3000 = 3004 bytes, and 3003 is written over the unpacked length at
    // offset 20, behind the 16-byte header and the first word of the packed data. The stored size
    // in the header stays right, so the next chunk can still be found.
    const std::uint32_t wrong = 3003;
    std::memcpy(bytes.data() + 20, &wrong, 4);
    FSVectorFile damaged(bytes);
    FSChunk reader;
    EXPECT_EQ(reader.LoadChunkFromFile(damaged), keseBadData);
    // Its data was read: skipping the damaged chunk leaves the file at the next one.
    EXPECT_EQ(reader.SkipChunk(damaged), keseOK);
    EXPECT_EQ(NextChunkBytes(damaged), (Bytes{6, 7}));
}

TEST(FSChunkTest, SaveFailuresArePassedOn)
{
    TestThing failing(8);
    // Save still writes its empty count before it returns this result, which is why the chunk has
    // a data file afterwards.
    failing.mSaveResult = keseFailed;
    FSChunk chunk;
    EXPECT_EQ(chunk.SavePersistentToChunk(1, 0, &failing), keseFailed);
    EXPECT_NE(chunk.GetData(), nullptr); // the data file stays with the chunk

    // Data that itself begins with the magic cannot be stored.
    class MagicThing : public TestThing
    {
    public:
        MagicThing() : TestThing(9) {}
        ESResult Save(unsigned long, unsigned long, FSFile& file) override
        {
            unsigned long count = 0;
            // The 25 characters go in without a closing zero. Stored as is, such data could not be
            // told from packed data when read back.
            return file.Write(reinterpret_cast<const unsigned char*>("PK01 and more than twelve"),
                              25, count);
        }
    };
    MagicThing magic;
    FSChunk refused;
    EXPECT_EQ(refused.SavePersistentToChunk(1, 0, &magic), keseAlreadyCompressed);
}

TEST(FSChunkTest, DebugFileSeesEveryField)
{
    FSTestFolder folder;
    FSDebugFile debug(nullptr);
    const FSFileSpec name(folder.Game("save.txt"));
    debug.SetVolume(name.GetVolume());
    debug.SetDirectory(name.GetDirectory());
    debug.SetFile(name.GetFile());
    ASSERT_EQ(debug.Open(kfsaWrite), keseOK);
    // The pointer is static and refers to a local object, so it has to be cleared before this test
    // ends, or later chunks would use a destroyed file.
    FSChunk::SetDebugFile(&debug);
    TestThing thing(4);
    thing.mBytes = {1, 2};
    FSChunk chunk;
    ASSERT_EQ(chunk.SavePersistentToChunk(1, 2, &thing), keseOK);
    // Saving makes the chunk's own data file the delegate, so fields written through the debug
    // file also reach the chunk.
    EXPECT_EQ(debug.GetDelegate(), chunk.GetData());
    FSChunk::ClearDebugFile();
    EXPECT_EQ(debug.GetDelegate(), nullptr);
    EXPECT_EQ(FSChunk::sDebugFile.load(), nullptr);
    debug.Close();
    // The count 2 in four bytes, the two content bytes and the flag, with none of the debug text
    // among them.
    EXPECT_EQ(Written(*chunk.GetData()), (Bytes{2, 0, 0, 0, 1, 2, 0}));
}

TEST(FSPersistentListTest, OnePrototypePerTag)
{
    RegistryFixture registry({});
    gDeleted = 0;
    FSPersistentList* list = FSPersistentList::Instance();
    EXPECT_EQ(list->RegisterPersistent(new TestThing(10)), keseOK);
    TestThing* duplicate = new TestThing(10);
    duplicate->mBytes = {1};
    EXPECT_EQ(list->RegisterPersistent(duplicate), keseAlready);
    EXPECT_EQ(gDeleted, 1); // the second prototype was deleted
    FSPersistent* made = list->CreateDefaultPersistent(10);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(dynamic_cast<TestThing*>(made)->mBytes.empty()); // from the first prototype
    delete made;
    EXPECT_EQ(list->CreateDefaultPersistent(11), nullptr);
    // Deleting the made object raised the counter, so it starts again to count just the prototype
    // owned by the list.
    gDeleted = 0;
    FSPersistentList::Shutdown(true);
    EXPECT_EQ(gDeleted, 1);
    EXPECT_NE(FSPersistentList::Instance(), nullptr); // made again on the next use
}

TEST(FSPersistentListTest, InstanceIsMadeOnceAcrossThreads)
{
    RegistryFixture registry({});
    // Removes an existing instance so that the threads really compete to create it.
    FSPersistentList::Shutdown(true);
    std::vector<FSPersistentList*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes only its own slot, so the vector needs no lock; the index is captured
        // by value because the loop goes on changing it.
        threads.emplace_back([&seen, i] { seen[i] = FSPersistentList::Instance(); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (FSPersistentList* list : seen) {
        EXPECT_EQ(list, seen[0]);
    }
    // Needed besides the comparison above, which eight null pointers would pass as well.
    EXPECT_NE(seen[0], nullptr);
}

} // namespace
