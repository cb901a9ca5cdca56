#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FSChunk.h"
#include "VHComplexUnit.h"
#include "VHGameState.h"
#include "VHGameStateLoader.h"
#include "VHPSaveGameHeader.h"
#include "VHPersistentTestSupport.h"
#include "VHSaveLoad.h"
#include "VHTestPaths.h"

namespace {

using namespace VHPersistentTest;

const std::vector<std::int64_t> kWrittenOrder = {1, 2, 4, 3, 6, 10, 12, 5, 7, 8, 11};

// A saved file taken apart: the block's length word, the header, the chunks and what follows.
struct Parsed
{
    unsigned long length = 0;
    VHPSaveGameHeader header;
    unsigned long headerEnd = 0;
    std::vector<std::int64_t> chunkTags;
    // Each chunk's bytes, frame included, in file order.
    std::vector<Bytes> chunks;
    Bytes chunkBytes;
    Bytes after;
};

Parsed Parse(const Bytes& file)
{
    Parsed parsed;
    EXPECT_GE(file.size(), 4u);
    parsed.length =
        file[0] | (file[1] << 8) | (file[2] << 16) | (static_cast<unsigned long>(file[3]) << 24);
    EXPECT_LE(parsed.length + 4, file.size());
    const Bytes block(file.begin() + 4, file.begin() + 4 + static_cast<long>(parsed.length));
    parsed.after.assign(file.begin() + 4 + static_cast<long>(parsed.length), file.end());
    auto memory = MemoryOf(block);
    EXPECT_EQ(parsed.header.Load(0, 0, *memory), keseOK);
    memory->GetPosition(parsed.headerEnd);
    parsed.chunkBytes.assign(block.begin() + parsed.headerEnd, block.end());
    for (size_t i = 0; i < parsed.header.mChunkIDs.size(); ++i) {
        FSChunk chunk;
        unsigned long start = 0;
        memory->GetPosition(start);
        EXPECT_EQ(chunk.LoadChunkHeader(*memory), keseOK);
        EXPECT_EQ(chunk.GetMajorVersion(), 0u);
        EXPECT_EQ(chunk.GetMinorVersion(), kCurrentMinor);
        parsed.chunkTags.push_back(chunk.GetTagID());
        EXPECT_EQ(chunk.SkipChunk(*memory), keseOK);
        unsigned long end = 0;
        memory->GetPosition(end);
        parsed.chunks.emplace_back(block.begin() + start, block.begin() + end);
    }
    unsigned long end = 0;
    memory->GetPosition(end);
    EXPECT_EQ(end, block.size());
    return parsed;
}

// The file again with another header in front of the same chunks.
Bytes WithHeader(const Bytes& file, VHPSaveGameHeader& header)
{
    return WholeFile(header, Parse(file).chunkBytes);
}

struct Damage
{
    const char* mName;
    // The changed byte's place (from 0) and the value the undamaged file holds there.
    size_t mAt;
    unsigned char mOriginal;
};

// Two effect-manager chunks (a chunk header's tag, or the calamity chunk's, turned into the effect
// manager's), a unit saved as not valid, a selection's and a saved group's record count in a
// packed chunk far beyond its bytes, and a saved tick length beyond its integer's range.
const Damage kDamages[] = {
    {"second-effect-manager-chunk", 1503, 6}, {"calamity-chunk-tagged-effect-manager", 2301, 11},
    {"unit-saved-invalid", 2107, 82},         {"selection-count-huge", 1952, 158},
    {"saved-group-count-huge", 1634, 1},      {"physics-tick-length-huge", 2277, 68},
};

// The bytes the program has allocated and not given back: the sanitizer's count in a sanitized
// build, the allocator's otherwise.
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
size_t BytesInUse()
{
    return __sanitizer_get_current_allocated_bytes();
}
#else
size_t BytesInUse()
{
    return mallinfo2().uordblks;
}
#endif
// What a loop of loads may leave of allocator bookkeeping; each load of the test's game held
// several kilobytes before the world let its units go.
constexpr size_t kMemorySlack = 2048;

Bytes Reproducer(const char* name)
{
    const std::string path =
        std::string(VH_SOURCE_DIR) + "/fuzz/Varnhold/Persistent/regressions/saved_game/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class VHSaveGameFileTest : public ::testing::Test
{
protected:
    ~VHSaveGameFileTest() override { mState.Clear(); }
    bool Load(const Bytes& file)
    {
        auto memory = MemoryOf(file);
        VHGameStateLoader loader(&mState);
        return loader.Load(*memory);
    }

    TestGame mGame;
    VHGameState mState;
};

TEST_F(VHSaveGameFileTest, TheFileHoldsItsLengthTheHeaderAndTheElevenChunksInOrderAndNoModsBlock)
{
    const Bytes file = mGame.Save("Battle.vhs", 777);
    const Parsed parsed = Parse(file);
    // No mod ran, so no mods block follows the game.
    EXPECT_EQ(parsed.length + 4, file.size());
    EXPECT_TRUE(parsed.after.empty());
    const VHPSaveGameHeader& header = parsed.header;
    EXPECT_EQ(header.mGameName, "Battle.vhs");
    EXPECT_EQ(header.mDescription, "No game description provided.");
    EXPECT_EQ(header.mMajorVersion, 0u);
    EXPECT_EQ(header.mMinorVersion, kCurrentMinor);
    EXPECT_EQ(header.mPlayerNames, "Ann Computer");
    const std::string date = header.mDate.GetText();
    ASSERT_FALSE(date.empty());
    EXPECT_EQ(date.back(), '\n');
    EXPECT_EQ(header.mReserved, 0u);
    EXPECT_EQ(header.mNumberOfPlayers, 3u);
    EXPECT_EQ(header.mChunkIDs, kWrittenOrder);
    EXPECT_EQ(parsed.chunkTags, kWrittenOrder);
    for (const UWideString& text : header.mScenarioTexts)
        EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(header.mSaveTime, 777u);
}

TEST_F(VHSaveGameFileTest, ALoadedGameStartsWithAnEqualChecksumAndSavesAgainToTheSameBytes)
{
    const ESChecksum before = mGame.Checksum();
    const auto unitsBefore = mGame.Units();
    ASSERT_EQ(unitsBefore.size(), 4u);
    const Bytes first = mGame.Save("Again.vhs", 4242);
    const unsigned long units = mGame.mWorld.GetPlayer(1)->mUnitCount;

    ASSERT_TRUE(Load(first));
    EXPECT_TRUE(mState.mLoadedGame);
    EXPECT_EQ(mState.mMinorVersion, kCurrentMinor);
    ASSERT_EQ(mState.mPlayers.size(), 3u);
    EXPECT_TRUE(mState.mPlayers[1]->IsHuman());
    EXPECT_FALSE(mState.mPlayers[2]->IsHuman());
    EXPECT_EQ(mState.mLocalPlayer, 1u);
    EXPECT_EQ(mState.mPlayers[1]->mResources[0], 250);
    EXPECT_EQ(mState.mPlayers[2]->mResources[1], 75);
    // Allied both ways, so each lists the other as an ally.
    ASSERT_EQ(mState.mPlayers[1]->mAllies.size(), 1u);
    EXPECT_EQ(mState.mPlayers[1]->mAllies[0], mState.mPlayers[2]);
    EXPECT_FLOAT_EQ(mState.mTimeOfDay, 0.5f);
    EXPECT_FLOAT_EQ(mState.mGameSpeed, 1.5f);
    EXPECT_EQ(mState.mTownIDCounter, 4u);
    EXPECT_EQ(mState.mHerdIDCounter, 9u);
    EXPECT_EQ(mState.mWaterLevel, 0);
    ASSERT_EQ(mState.mTeams.size(), 1u);
    EXPECT_EQ(mState.mTeams[0].mPlayers, (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(mState.mChecksum, before.GetTotalChecksum());
    ASSERT_NE(mState.mEnvironmentManager, nullptr);
    ASSERT_NE(mState.mCalamityRecord, nullptr);
    ASSERT_NE(mState.mMap, nullptr);

    mGame.mWorld.Clear();
    ASSERT_EQ(mGame.mWorld.StartGame(&mState, false), keseOK);
    mState.Reset();
    EXPECT_EQ(mGame.mWorld.GetPlayer(1)->mUnitCount, units);
    const ESChecksum after = mGame.Checksum();
    std::vector<UString> differences;
    EXPECT_TRUE(before.Compare(after, differences));
    for (const UString& difference : differences)
        ADD_FAILURE() << difference.GetText();
    // Every unit stands on its saved tile with its saved motion and goals.
    const auto unitsAfter = mGame.Units();
    ASSERT_EQ(unitsAfter.size(), unitsBefore.size());
    for (const auto& [id, state] : unitsBefore) {
        ASSERT_EQ(unitsAfter.count(id), 1u) << "unit " << id;
        const auto& loaded = unitsAfter.at(id);
        EXPECT_EQ(loaded.mPlayer, state.mPlayer) << "unit " << id;
        EXPECT_EQ(loaded.mTileX, state.mTileX) << "unit " << id;
        EXPECT_EQ(loaded.mTileY, state.mTileY) << "unit " << id;
        EXPECT_EQ(loaded.mChecksum, state.mChecksum) << "unit " << id;
    }

    // Saved again from the started game: the same bytes in every chunk.
    const Bytes second = mGame.Save("Again.vhs", 9999);
    Parsed a = Parse(first);
    Parsed b = Parse(second);
    ASSERT_EQ(a.chunks.size(), b.chunks.size());
    for (size_t i = 0; i < a.chunks.size(); ++i)
        EXPECT_EQ(a.chunks[i], b.chunks[i]) << "chunk of tag " << a.chunkTags[i];
    EXPECT_EQ(a.after, b.after);
    // Apart from the date and the save time the headers are the same bytes.
    b.header.mDate = a.header.mDate;
    b.header.mSaveTime = a.header.mSaveTime;
    EXPECT_EQ(SavedForm(a.header), SavedForm(b.header));
}

// Players read from a file and deleted without ever joining a world give every unit back to the
// pool, those of a chain of parts and those with goals included.
TEST_F(VHSaveGameFileTest, LoadedPlayersDeletedWithoutAWorldReleaseTheirUnits)
{
    VHComplexUnit* const guard =
        mGame.Make(VHDbDataRoot::kFixtureSwordsman, mGame.mWorld.GetPlayer(2), 10.5f, 9.5f);
    VHComplexUnit* const tail =
        mGame.Make(VHDbDataRoot::kFixtureSwordsman, mGame.mWorld.GetPlayer(2), 11.5f, 9.5f);
    guard->LinkPart(tail);
    const Bytes file = mGame.Save();
    UMemoryPool<VHComplexUnit>& pool = VHComplexUnit::GetPool();
    const int64_t taken = pool.GetRequests() - pool.GetDeletions();
    VHWorld* const world = gWorld;
    gWorld = nullptr;
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(pool.GetRequests() - pool.GetDeletions(), taken + 6);
    mState.Clear();
    gWorld = world;
    EXPECT_EQ(pool.GetRequests() - pool.GetDeletions(), taken);
}

// A game loaded and cleared again and again while an idle world is installed (one that never
// ticks, as on a menu or in the save-and-load benchmark) gives back all that each load took: the
// world holds no request of the cleared players' units, and the memory in use stays at its level
// after the first load.
TEST_F(VHSaveGameFileTest, GamesLoadedAndClearedBesideAnIdleWorldGiveTheirMemoryBack)
{
    for (int i = 0; i < 24; ++i) {
        mGame.Make(i % 2 == 0 ? VHDbDataRoot::kFixtureSwordsman : VHDbDataRoot::kFixtureCitizen,
                   mGame.mWorld.GetPlayer(1 + i % 2), 12.5f + static_cast<float>(i % 8),
                   14.5f + static_cast<float>(i / 8));
    }
    const Bytes file = mGame.Save();
    const VHWorld& world = mGame.mWorld;
    const size_t requests = world.mUnitsToActivate.size() + world.mUnitsToDeactivate.size();
    UMemoryPool<VHComplexUnit>& pool = VHComplexUnit::GetPool();
    const int64_t taken = pool.GetRequests() - pool.GetDeletions();
    ASSERT_TRUE(Load(file));
    mState.Clear();
    const size_t level = BytesInUse();
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(Load(file));
        mState.Clear();
    }
    EXPECT_EQ(pool.GetRequests() - pool.GetDeletions(), taken);
    EXPECT_EQ(world.mUnitsToActivate.size() + world.mUnitsToDeactivate.size(), requests);
    EXPECT_LE(BytesInUse(), level + kMemorySlack) << "from " << level;
}

TEST_F(VHSaveGameFileTest, ChunksListedInAnotherOrderStillLoadEachByItsOwnTag)
{
    const Bytes file = mGame.Save();
    VHPSaveGameHeader header = Parse(file).header;
    std::reverse(header.mChunkIDs.begin(), header.mChunkIDs.end());
    ASSERT_TRUE(Load(WithHeader(file, header)));
    EXPECT_EQ(mState.mPlayers.size(), 3u);
    EXPECT_NE(mState.mMap, nullptr);
}

// Chunks whose objects the loader refuses: each ends the load with a cleared state and the
// corrupt-file line.
TEST_F(VHSaveGameFileTest, ChunksTheLoaderRefusesClearTheStateAndReportACorruptFile)
{
    const Bytes file = mGame.Save();
    const Parsed parsed = Parse(file);
    // Ann's record, as the player chunk holds it.
    Bytes annRecord = PlayerRecord(*mGame.mWorld.GetPlayer(1));
    auto players = [&](unsigned int count, unsigned int number, int kind) {
        Bytes bytes;
        for (const unsigned int value : {count, number, 1u}) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
        for (unsigned int i = 0; i < count; ++i) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<uint8_t>(static_cast<unsigned int>(kind) >> shift));
            Append(bytes, annRecord);
        }
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::int64_t tag;
        Bytes data;
    };
    const Case cases[] = {
        {"a chunk of tag 9", 9, Bytes{1, 2, 3, 4}},
        {"a player chunk without players", 5, players(0, 3, 0)},
        {"a player of kind 2", 5, players(1, 3, 2)},
        {"a player count beyond the bytes", 5, Bytes{200, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}},
        {"a number of players beyond the slots", 5, players(1, 40, 0)},
        {"calamities the game cannot restore", 11, Bytes{1, 0, 0, 0, 0, 0, 0, 0}},
        {"a checksum count beyond the bytes", 1, Bytes{1, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        // The case's chunk takes the place of the last one.
        VHPSaveGameHeader header = parsed.header;
        Bytes chunks;
        auto memory = MemoryOf(parsed.chunkBytes);
        for (size_t i = 0; i + 1 < header.mChunkIDs.size(); ++i) {
            FSChunk chunk;
            unsigned long start = 0;
            memory->GetPosition(start);
            ASSERT_EQ(chunk.LoadChunkHeader(*memory), keseOK);
            ASSERT_EQ(chunk.SkipChunk(*memory), keseOK);
            unsigned long end = 0;
            memory->GetPosition(end);
            chunks.insert(chunks.end(), parsed.chunkBytes.begin() + start,
                          parsed.chunkBytes.begin() + end);
        }
        RawChunk raw(c.tag, c.data);
        Append(chunks, ChunkBytes(raw));
        mGame.mPresentation.mErrorLines.clear();
        EXPECT_FALSE(Load(WholeFile(header, chunks))) << c.what;
        EXPECT_FALSE(mState.mLoadedGame) << c.what;
        EXPECT_TRUE(mState.mPlayers.empty()) << c.what;
        EXPECT_EQ(mState.mMap, nullptr) << c.what;
        EXPECT_EQ(mGame.mPresentation.mErrorLines,
                  (std::vector<std::string>{"Load game file is corrupt."}))
            << c.what;
    }
}

TEST_F(VHSaveGameFileTest, PlayersBeyondTheNumberOfPlayersBecomeExtraPlayersNotPlaying)
{
    const Bytes file = mGame.Save();
    const Parsed parsed = Parse(file);
    // Five records of Ann, of which the game counts four.
    Bytes data;
    for (const unsigned int value : {5u, 4u, 1u}) {
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<uint8_t>(value >> shift));
    }
    const Bytes record = PlayerRecord(*mGame.mWorld.GetPlayer(1));
    for (int i = 0; i < 5; ++i) {
        Append(data, Bytes{0, 0, 0, 0});
        Append(data, record);
    }
    VHPSaveGameHeader header = HeaderOf({5});
    RawChunk raw(5, data);
    ASSERT_TRUE(Load(WholeFile(header, ChunkBytes(raw))));
    EXPECT_EQ(mState.mPlayers.size(), 4u);
    EXPECT_EQ(mState.mMaxPlayers, 4u);
    EXPECT_EQ(mState.mExtraPlayers.size(), 1u);
    // Loaded player 4 is slot 4, options entry 3.
    EXPECT_EQ(mState.mGameOptions.mPlayers[3].mType, kVHSlotNotPlaying);
    EXPECT_EQ(mState.mLocalPlayer, 1u);
}

TEST_F(VHSaveGameFileTest, EveryTruncationFailsWithACleanedState)
{
    const Bytes file = mGame.Save();
    const unsigned long block = Parse(file).length + 4;
    // Every cut inside the game block (the mod block after it is not the loader's).
    for (unsigned long size = 0; size < block; ++size) {
        const Bytes cut(file.begin(), file.begin() + static_cast<long>(size));
        EXPECT_FALSE(Load(cut)) << size;
        EXPECT_TRUE(mState.mPlayers.empty()) << size;
        EXPECT_EQ(mState.mMap, nullptr) << size;
        EXPECT_FALSE(mState.mLoadedGame) << size;
    }
}

// Every byte of the length word, the header and the chunks ahead of the players. A file that still
// loads starts in the world (which takes its players and their units over, as in the game).
TEST_F(VHSaveGameFileTest, SingleByteChangesLoadOrFailWithoutHarm)
{
    // One change a byte: the lowest bit, the highest or all of them, in turn.
    const uint8_t changes[] = {0x01, 0x80, 0xFF};
    const Bytes file = mGame.Save();
    const Parsed parsed = Parse(file);
    size_t playersFrom = 4 + parsed.headerEnd;
    for (size_t chunk = 0; parsed.chunkTags[chunk] != 5; ++chunk)
        playersFrom += parsed.chunks[chunk].size();
    for (size_t at = 0; at < playersFrom; ++at) {
        Bytes damaged = file;
        damaged[at] = static_cast<uint8_t>(damaged[at] ^ changes[at % 3]);
        if (!Load(damaged)) {
            EXPECT_TRUE(mState.mPlayers.empty()) << at;
            continue;
        }
        mGame.mWorld.Clear();
        EXPECT_EQ(mGame.mWorld.StartGame(&mState, false), keseOK) << at;
        mState.Reset();
        mState.Clear();
    }
}

// Every byte of the player chunk: a damaged file loads or fails with a cleared state, and a game
// state that loaded is cleared without a start; either way every unit read goes back to the pool.
TEST_F(VHSaveGameFileTest, SingleByteChangesOfThePlayersLoadOrFailAndGiveTheirUnitsBack)
{
    const uint8_t changes[] = {0x01, 0x80, 0xFF};
    const Bytes file = mGame.Save();
    const Parsed parsed = Parse(file);
    size_t playersFrom = 4 + parsed.headerEnd;
    size_t chunk = 0;
    for (; parsed.chunkTags[chunk] != 5; ++chunk)
        playersFrom += parsed.chunks[chunk].size();
    const size_t playersTo = playersFrom + parsed.chunks[chunk].size();
    UMemoryPool<VHComplexUnit>& pool = VHComplexUnit::GetPool();
    const int64_t taken = pool.GetRequests() - pool.GetDeletions();
    VHWorld* const world = gWorld;
    gWorld = nullptr;
    for (size_t at = playersFrom; at < playersTo; ++at) {
        Bytes damaged = file;
        damaged[at] = static_cast<uint8_t>(damaged[at] ^ changes[at % 3]);
        if (Load(damaged))
            mState.Clear();
        EXPECT_TRUE(mState.mPlayers.empty()) << at;
        EXPECT_EQ(pool.GetRequests() - pool.GetDeletions(), taken) << at;
    }
    gWorld = world;
}

// Files damaged in one byte the way fuzzing found (the saved_game fuzz target's regression
// inputs): each is refused with the loader's error and a cleared state, while the same file with
// its byte put back loads and starts.
TEST_F(VHSaveGameFileTest, EachDamagedFileIsRefusedAndTheRepairedOneLoadsAndStarts)
{
    for (const Damage& damage : kDamages) {
        Bytes file = Reproducer(damage.mName);
        ASSERT_GT(file.size(), damage.mAt) << damage.mName;
        ASSERT_NE(file[damage.mAt], damage.mOriginal) << damage.mName;

        mGame.mPresentation.mErrorLines.clear();
        EXPECT_FALSE(Load(file)) << damage.mName;
        EXPECT_TRUE(mState.mPlayers.empty()) << damage.mName;
        EXPECT_EQ(mState.mMap, nullptr) << damage.mName;
        EXPECT_EQ(mState.mEffectManager, nullptr) << damage.mName;
        EXPECT_TRUE(mState.mRestorables.empty()) << damage.mName;
        EXPECT_FALSE(mState.mLoadedGame) << damage.mName;
        EXPECT_EQ(mGame.mPresentation.mErrorLines,
                  (std::vector<std::string>{"Load game file is corrupt."}))
            << damage.mName;

        file[damage.mAt] = damage.mOriginal;
        ASSERT_TRUE(Load(file)) << damage.mName;
        mGame.mWorld.Clear();
        EXPECT_EQ(mGame.mWorld.StartGame(&mState, false), keseOK) << damage.mName;
        mState.Reset();
        EXPECT_EQ(mGame.mWorld.GetPlayer(1)->mUnitCount, 3u) << damage.mName;
        mGame.mWorld.Clear();
    }
}

TEST(VHScenarioFileTest, AScenarioIsNamedByItsExtensionInAnyCase)
{
    struct Case
    {
        const char* name;
        bool scenario;
    };
    const Case cases[] = {{"Coast.scn", true},     {"COAST.SCN", true}, {"c.Scn", true},
                          {"Coast.vhs", false},    {"scn", false},      {"", false},
                          {"Coast.scn.vhs", false}};
    for (const Case& c : cases)
        EXPECT_EQ(VHIsScenarioFile(UString(c.name)), c.scenario) << c.name;
}

} // namespace
