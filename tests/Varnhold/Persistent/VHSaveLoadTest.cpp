/*
 * Builds save files in memory and on disk and checks how they are validated, saved, loaded,
 * trimmed and opened by name. The in-memory cases give a header and raw chunks to the validator
 * and compare its message. The folder cases save a running test game through a file spec, read it
 * back into the global gGameState and, in one test, start the world from it. That state, the
 * startup path and the last error text are globals shared between tests, so the fixture resets or
 * restores them. Loaded units must be cleared while the test game that supplies their classes
 * still exists.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestDataPath.h"
#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "VHGameOptions.h"
#include "VHGameState.h"
#include "VHPersistentTestSupport.h"
#include "VHPhysicsSimulationHost.h"
#include "VHSaveLoad.h"

namespace {

using namespace VHPersistentTest;

// The order is not ascending: 4 comes before 3, and 5 follows 12. Validation does not depend on
// it, since cases below also pass with ascending lists.
const std::vector<std::int64_t> kAllChunks = {1, 2, 4, 3, 6, 10, 12, 5, 7, 8, 11};

// A file whose chunks are small raw blocks, one per listed id.
Bytes RawFile(VHPSaveGameHeader header)
{
    Bytes chunks;
    for (const std::int64_t id : header.mChunkIDs) {
        // The same five bytes serve for each id, so a "valid" verdict rests on the header and the
        // chunk frames and not on the objects inside. An id listed twice gets two chunks, which
        // keeps list and data in step.
        RawChunk raw(id, Bytes{1, 2, 3, 4, 5});
        Append(chunks, ChunkBytes(raw));
    }
    return WholeFile(header, chunks);
}

// A file listing all chunks whose chunk data is replaced by a bare chunk header of this size.
Bytes FileWithChunkSize(std::uint32_t size)
{
    VHPSaveGameHeader header = HeaderOf({1});
    // Three little-endian words: major version 0, the current minor version and tag 1. The size
    // word is appended below, and no data follows it. The braces accept kCurrentMinor only as a
    // constant that fits in one byte.
    Bytes chunk{0, 0, 0, 0, kCurrentMinor, 0, 0, 0, 1, 0, 0, 0};
    // Lowest byte first: 0x7FFFFFFF is appended as FF FF FF 7F, and 0x80000000 as 00 00 00 80.
    for (int shift = 0; shift < 32; shift += 8)
        chunk.push_back(static_cast<uint8_t>(size >> shift));
    header.mChunkIDs = kAllChunks;
    return WholeFile(header, chunk);
}

// A header listing every chunk, and no chunk after it.
Bytes NoChunks()
{
    VHPSaveGameHeader header = HeaderOf(kAllChunks);
    return WholeFile(header, Bytes{});
}

// Folds the verdict and the message into one string, so that a table row needs a single expected
// text. The message is used only on refusal; text left in it after a success would go unnoticed.
std::string Validate(const Bytes& file, bool* valid = nullptr)
{
    auto memory = MemoryOf(file);
    UWideString error;
    const bool ok = VHValidateSaveGameFile(*memory, error);
    if (valid != nullptr)
        *valid = ok;
    return ok ? std::string("valid") : std::string(error.GetText());
}

TEST(VHSaveLoadTest, ValidationChecksVersionsChunkListsAndChunkSizes)
{
    VHMapTest::TerrainDatabase terrain;
    // The defaults describe an acceptable version, so a case that names only ids tests the chunk
    // list alone, and one that passes a version keeps the full list.
    auto header = [](std::vector<std::int64_t> ids, unsigned long major = 0,
                     unsigned long minor = kCurrentMinor) {
        VHPSaveGameHeader h = HeaderOf(ids);
        h.mMajorVersion = major;
        h.mMinorVersion = minor;
        return h;
    };
    const std::string missing = "Save game is missing data and cannot be loaded.";
    const std::string invalid = "Save game contains invalid data and cannot be loaded.";
    const std::string incompatible = "Save game incompatible with this version of Varnhold. Please "
                                     "update Varnhold and try again.";
    const std::string notValid = "The save game isn't valid.";
    struct Case
    {
        const char* what;
        Bytes file;
        std::string expected;
    };
    // Chunks 8 and 12 may be absent or repeated, but a second 5 is refused with the same text as
    // an absent 3. The list with id 0 still holds the required ids, so the zero alone decides.
    // Minor 232 counts as incompatible, while 196 is simply not valid. Of the two sizes,
    // 0x80000000 has the top bit set and 0x7FFFFFFF is the largest without it, so the second has
    // to be caught by comparing it with the bytes left.
    const Case cases[] = {
        {"every chunk", RawFile(header(kAllChunks)), "valid"},
        {"neither 8 nor 12", RawFile(header({1, 2, 3, 4, 5, 6, 7, 10, 11})), "valid"},
        {"8 and 12 twice", RawFile(header({1, 2, 3, 4, 5, 6, 7, 8, 8, 10, 11, 12, 12})), "valid"},
        {"5 twice", RawFile(header({1, 2, 3, 4, 5, 5, 6, 7, 10, 11})), missing},
        {"3 missing", RawFile(header({1, 2, 4, 5, 6, 7, 10, 11})), missing},
        {"no chunks", RawFile(header({})), missing},
        {"an id 0", RawFile(header({1, 2, 3, 4, 0, 5, 6, 7, 10, 11})), invalid},
        {"major 1", RawFile(header(kAllChunks, 1)), incompatible},
        {"a mod's layout", RawFile(header(kAllChunks, 0, 232)), incompatible},
        {"minor 196", RawFile(header(kAllChunks, 0, 196)), notValid},
        {"a chunk size of 2^31", FileWithChunkSize(0x80000000u), notValid},
        {"a chunk beyond the block", FileWithChunkSize(0x7FFFFFFFu), notValid},
        {"fewer chunks than listed", NoChunks(), notValid},
        {"an empty file", Bytes{}, notValid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Validate(c.file), c.expected) << c.what;
}

// A game saved into folders of a test data root.
class VHSaveLoadFolderTest : public ::testing::Test
{
protected:
    // The two startup globals are copied in the initialiser list, so before the body calls
    // FSInitialize, and the destructor can put them back for later tests.
    VHSaveLoadFolderTest() : mVolume(gStartupVolume), mDirectory(gStartupDirectory)
    {
        mFolder.MakeFolder("data/Saved Games");
        FSInitialize(mFolder.GameFolder());
        // The message is a global that outlives a test. Emptying it keeps an earlier failure's
        // text from satisfying a later comparison.
        gLoadSaveErrorMessage = UWideString();
    }
    ~VHSaveLoadFolderTest() override
    {
        // This runs after the test body's locals are gone, a TestGame included. A test that loads
        // units therefore has to clear gGameState itself before its game ends.
        gGameState.Clear();
        gStartupVolume = mVolume;
        gStartupDirectory = mDirectory;
    }
    FSTestFolder mFolder;
    UString mVolume;
    UString mDirectory;
};

TEST_F(VHSaveLoadFolderTest, ASavedGameValidatesAndLoadsByName)
{
    TestGame game;
    FSFileSpec file;
    ASSERT_EQ(OpenSaveFile(file, false, UString("First.vhs"), UString(gSavedGamesFolder)), keseOK);
    ASSERT_EQ(SaveGameToFile(file, 55), keseOK);
    // The success line arrives in the same list as the error lines, two trailing spaces included.
    EXPECT_EQ(game.mPresentation.mErrorLines, (std::vector<std::string>{"Game saved.  "}));
    const Bytes written = mFolder.ReadNative("data/Saved Games/First.vhs");
    ASSERT_FALSE(written.empty());

    FSFileSpec reading;
    ASSERT_EQ(OpenSaveFile(reading, true, UString("First.vhs"), UString(gSavedGamesFolder)),
              keseOK);
    UWideString error;
    // Validation, the version query and the load use the same file spec in turn without reopening
    // it, so none of them may depend on where the previous one stopped reading.
    EXPECT_TRUE(VHValidateSaveGameFile(reading, error)) << error.GetText();
    EXPECT_EQ(VHGetSaveGameMinorVersion(reading), kCurrentMinor);
    EXPECT_EQ(LoadGameState(gGameState, reading), keseOK);
    EXPECT_EQ(gGameState.mPlayers.size(), 3u);
    // The flag may be up only during a load; a successful one has to lower it again.
    EXPECT_FALSE(gLoadingSavedGame);
    // The loaded units belong to the game's unit classes: they go before the classes do.
    gGameState.Clear();
}

// The program's simulation over the test game's physics: its draws come from the generator that
// the saved game's simulation record holds. Starting a game draws from it twice, as a computer
// player does that chooses its favourite land class again when its tech tree reaches its saved
// epoch.
class StartDrawingSimulation : public VHPhysicsSimulationHost
{
public:
    explicit StartDrawingSimulation(TestGame& game)
        : VHPhysicsSimulationHost(game.mPhysics), mGame(game)
    {
        // Replaces the host that the game installed; the destructor reinstates it. The object must
        // therefore be destroyed before the game it refers to.
        VHSetSimulationHost(this);
    }
    ~StartDrawingSimulation() override { VHSetSimulationHost(&mGame.mSimulation); }
    void GameStarted() override
    {
        VHPhysicsSimulationHost::GameStarted();
        // The results are dropped because only the generator's advance matters.
        GetRandom(0L, 9L);
        GetRandom(0L, 9L);
        ++mStarts;
    }
    TestGame& mGame;
    int mStarts = 0;
};

// A saved game goes on from the generator it was saved with, whatever clearing the running world
// and starting the loaded one draw; a scenario starts a new game, whose start's draws stand.
TEST_F(VHSaveLoadFolderTest, ASavedGameStartsWithTheGeneratorItWasSavedWith)
{
    struct Case
    {
        const char* name;
        bool keeps;
    };
    const Case cases[] = {{"Kept.vhs", true}, {"Story.scn", false}};
    for (const Case& c : cases) {
        // A fresh game for each case, declared before the simulation so that it is destroyed after
        // it.
        TestGame game;
        StartDrawingSimulation simulation(game);
        URandom& generator = game.mPhysics.GetGenerator();
        // A fixed starting state makes the draws the same on each run.
        generator.mState = 0x2468ace1u;
        FSFileSpec file;
        ASSERT_EQ(OpenSaveFile(file, false, UString(c.name), UString(gSavedGamesFolder)), keseOK)
            << c.name;
        ASSERT_EQ(SaveGameToFile(file, 55), keseOK) << c.name;
        const uint32_t saved = generator.mState;
        // The saving game plays on.
        for (int i = 0; i < 5; ++i)
            generator.Generate();
        // If the state had not moved on, finding the saved value after the load would prove
        // nothing.
        ASSERT_NE(generator.mState, saved);

        FSFileSpec reading;
        ASSERT_EQ(OpenSaveFile(reading, true, UString(c.name), UString(gSavedGamesFolder)), keseOK);
        ASSERT_EQ(LoadGameState(gGameState, reading), keseOK) << c.name;
        // Checked before the world starts, so it shows that loading alone restores the state, for
        // the scenario as well.
        EXPECT_EQ(generator.mState, saved) << c.name << ": the simulation's record";
        game.mWorld.Clear();
        ASSERT_EQ(game.mWorld.StartGame(&gGameState, false), keseOK) << c.name;
        // The started world has taken over the loaded players, so the state lets go of them here,
        // ahead of the Clear that ends the round.
        gGameState.Reset();
        // Exactly one start means the two draws did happen. Without this check, the unchanged
        // generator of "Kept.vhs" could just mean that nothing was drawn.
        EXPECT_EQ(simulation.mStarts, 1) << c.name;
        if (c.keeps)
            EXPECT_EQ(generator.mState, saved) << c.name;
        else
            EXPECT_NE(generator.mState, saved) << c.name;
        gGameState.Clear();
    }
}

TEST_F(VHSaveLoadFolderTest, SavingIntoAFolderThatCannotBeWrittenWritesNothing)
{
    TestGame game;
    // A folder that does not exist cannot take the file.
    EXPECT_NE(SaveGame(UString("Nope.vhs"), 1, false, UString("data\\No Such Folder\\")), keseOK);
    // The file system refuses a name in a folder that is not there.
    EXPECT_EQ(gLoadSaveErrorMessage, "The file name was refused.");
    EXPECT_FALSE(std::filesystem::exists(mFolder.Native("data/No Such Folder/Nope.vhs")));
    // A successful save would have left its "Game saved." line here; the refusal is reported
    // through gLoadSaveErrorMessage instead.
    EXPECT_TRUE(game.mPresentation.mErrorLines.empty());
}

TEST_F(VHSaveLoadFolderTest, AFileThatCannotBeOpenedOrIsDamagedFailsWithItsText)
{
    EXPECT_NE(
        VHLoadSavedGameFile(UString("Missing.vhs"), false, true, UString(gSavedGamesFolder), false),
        keseOK);
    EXPECT_EQ(gLoadSaveErrorMessage, "The file couldn't be opened.");
    // The length word promises 9 bytes, but only 2 follow it.
    mFolder.WriteNative("data/Saved Games/Broken.vhs", Bytes{9, 0, 0, 0, 1, 2});
    FSFileSpec file;
    ASSERT_EQ(OpenSaveFile(file, true, UString("Broken.vhs"), UString(gSavedGamesFolder)), keseOK);
    EXPECT_EQ(LoadSavedGameFile(file, false, true, false), keseBadData);
    EXPECT_EQ(gLoadSaveErrorMessage, "The save game isn't valid.");
    EXPECT_FALSE(gLoadingSavedGame);
    // Version 0 stands for a file whose version cannot be read.
    EXPECT_EQ(VHGetSaveGameMinorVersion(file), 0u);
}

TEST_F(VHSaveLoadFolderTest, AutosavesAreTrimmedToTheNewestByTheirWriteTimes)
{
    // Five autosaves written at driven times (seconds after a fixed start), one other file.
    const std::time_t start = 1700000000;
    // These are added to the start time, so a larger number means a newer file. The newest three
    // are 50, 40 and 30, at indexes 2, 4 and 0. Names and times run in different orders, so
    // trimming by name would leave another set.
    const long ages[] = {30, 10, 50, 20, 40};
    for (int i = 0; i < 5; ++i) {
        const std::string name = "data/Saved Games/AutoSave " + std::to_string(i) + ".vhs";
        mFolder.WriteNative(name, Bytes{1});
        struct timespec times[2] = {{start + ages[i], 0}, {start + ages[i], 0}};
        // Sets access and write time after the file is written, since writing would stamp it with
        // the current time.
        ASSERT_EQ(utimensat(AT_FDCWD, mFolder.Native(name).c_str(), times, 0), 0);
    }
    mFolder.WriteNative("data/Saved Games/Mine.vhs", Bytes{1});
    // "Mine.vhs" carries the current time and is newer than the five. Were it counted among the
    // three to keep, AutoSave 0 would be deleted too.
    EXPECT_EQ(TrimAutoSaves(UString("AutoSave*.vhs"), UString(gSavedGamesFolder), 3), keseOK);
    std::vector<bool> left;
    for (int i = 0; i < 5; ++i)
        left.push_back(std::filesystem::exists(
            mFolder.Native("data/Saved Games/AutoSave " + std::to_string(i) + ".vhs")));
    // The two oldest (10 and 20) are gone.
    EXPECT_EQ(left, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_TRUE(std::filesystem::exists(mFolder.Native("data/Saved Games/Mine.vhs")));
}

TEST(VHCheckSavedGameOptionsTest, StagedPlayersMustFitTheSavedGame)
{
    // Entries fill the slots from index 0, and the remaining slots keep their defaults.
    auto options = [](std::vector<std::pair<uint64_t, const char*>> entries,
                      uint64_t gameType = 0) {
        VHGameOptions o;
        o.mGameType = gameType;
        for (size_t i = 0; i < entries.size(); ++i) {
            o.mPlayers[i].mType = entries[i].first;
            o.mPlayers[i].mName = entries[i].second;
        }
        return o;
    };
    // Two of the four slots are human, which is the 2 that the shortage message names; the
    // observer and the computer do not add to it.
    const VHGameOptions saved = options({{kVHSlotHuman, "Ann"},
                                         {kVHSlotHuman, "Bo"},
                                         {kVHSlotObserver, "Cy"},
                                         {kVHSlotComputer, ""}});
    struct Case
    {
        const char* what;
        VHGameOptions staging;
        bool requireAll;
        std::vector<std::string> messages;
    };
    // Ann with Cy as an observer counts as 1 player, so observers in the lobby are not counted
    // either. Without requireAll the shortage is accepted. Four humans against two give only the
    // "too many" text, although Dee is also a stranger, and the scenario case gives its own text
    // in place of the shortage.
    const Case cases[] = {
        {"both humans", options({{kVHSlotHuman, "Ann"}, {kVHSlotHuman, "Bo"}}), true, {}},
        {"one short",
         options({{kVHSlotHuman, "Ann"}, {kVHSlotObserver, "Cy"}}),
         true,
         {"This saved game requires 2 players, the lobby contains only 1"}},
        {"one short, only shown", options({{kVHSlotHuman, "Ann"}}), false, {}},
        {"a stranger",
         options({{kVHSlotHuman, "Ann"}, {kVHSlotHuman, "Dee"}}),
         true,
         {"The Player (Dee) does not exist in the saved game."}},
        {"too many",
         options({{kVHSlotHuman, "Ann"},
                  {kVHSlotHuman, "Bo"},
                  {kVHSlotHuman, "Cy"},
                  {kVHSlotHuman, "Dee"}}),
         true,
         {"There are too many players in the lobby to play this saved game."}},
        {"a scenario of two humans",
         options({{kVHSlotHuman, "Ann"}}, kVHGameScenario),
         true,
         {"This is not a valid multiplayer scenario file."}},
    };
    for (const Case& c : cases) {
        std::vector<UWideString> messages;
        const bool fits = VHCheckSavedGameOptions(saved, c.staging, c.requireAll, messages, 3);
        std::vector<std::string> texts;
        for (const UWideString& message : messages)
            texts.push_back(message.GetText());
        EXPECT_EQ(texts, c.messages) << c.what;
        // The verdict and the messages must agree: a refusal comes with a text, and an acceptance
        // leaves the list empty.
        EXPECT_EQ(fits, c.messages.empty()) << c.what;
    }
}

} // namespace

namespace {

// The data path's one folder is the data folder: a saved game or scenario is found whether the
// caller names its folder from the data root ("data\Scenarios\", in any letter case) or from the
// data folder ("Scenarios\"); another folder or a missing name is not.
TEST(VHOpenSaveGameFileTest, FindsAFileByTheFolderNamedFromTheDataRootOrTheDataFolder)
{
    FSTestFolder folder;
    // Here the test folder itself plays the data folder, so "Scenarios" lies directly in it, with
    // no "data" level on disk. A name starting with "data\" is found only if that part is dropped.
    std::filesystem::create_directories(folder.Native("Scenarios"));
    folder.WriteNative("Scenarios/ford.scn", {1, 2, 3});
    // Kept as a named local so that it lives until the last lookup.
    const FSTestDataPath path(folder.GameFolder());
    const struct
    {
        const char* mFolder;
        const char* mName;
        bool mFound;
    } cases[] = {
        {"data\\Scenarios\\", "ford.scn", true}, {"DATA\\Scenarios\\", "ford.scn", true},
        {"Scenarios\\", "ford.scn", true},       {"data\\Saved Games\\", "ford.scn", false},
        {"data\\Scenarios\\", "gone.scn", false}, {"dat", "ford.scn", false},
    };
    // "dat" is merely the beginning of "data" and must not pass for the data root.
    for (const auto& c : cases) {
        // Starts as null, so the check below also shows that a failed lookup hands back no object.
        FSFileSpec* file = nullptr;
        const ESResult result = VHOpenSaveGameFile(UString(c.mName), UString(c.mFolder), file);
        EXPECT_EQ(result == keseOK, c.mFound) << c.mFolder << c.mName;
        EXPECT_EQ(file != nullptr, c.mFound) << c.mFolder << c.mName;
        // The caller owns the spec it receives; for the failed cases this deletes null, which does
        // nothing.
        delete file;
    }
}

} // namespace
