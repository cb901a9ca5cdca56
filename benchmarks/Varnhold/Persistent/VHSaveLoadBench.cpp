// Saving and loading a 2,000-unit game on a 160 x 160 map, against packing and unpacking the same
// chunk bytes with the memory file's Compress and Decompress alone, in the same run. The save is
// the writer (header and chunks into memory), the load the reader (header and chunks into a game
// state); the sound's fixed wait around them is not part of either.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FSChunk.h"
#include "FSMemoryFile.h"
#include "FSPersistentList.h"
#include "VHComplexUnit.h"
#include "VHEnvironmentManager.h"
#include "VHGameState.h"
#include "VHGameStateLoader.h"
#include "VHHumanPlayer.h"
#include "VHMap.h"
#include "VHMapTestTerrain.h"
#include "VHPSaveGameHeader.h"
#include "VHPersistentRegistry.h"
#include "VHPhysics.h"
#include "VHSaveLoad.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

using namespace VHUnitTest;

constexpr long kSide = 160;
constexpr long kUnits = 2000;
constexpr unsigned long kDictionary = 4096;

using Bytes = std::vector<unsigned char>;

// The game: the world's player and two humans, their units spread over the map.
class BenchGame
{
public:
    // Builds the game first and then takes the benchmarks' inputs from it: the saved block, and
    // each chunk in plain and packed form. The members are already constructed when the body runs,
    // so the globals can point at them.
    BenchGame() : mPhysics(nullptr, nullptr, false)
    {
        VHRegisterPersistents();
        // The globals point into this object, so it must stay alive and in place while a benchmark
        // uses them.
        gPhysics = &mPhysics;
        gWorld = &mWorld;
        const char* const names[] = {"World", "Ann", "Bo"};
        for (long i = 0; i < 3; ++i) {
            VHHumanPlayer* const player =
                new VHHumanPlayer(UWideString(names[i]), static_cast<unsigned long>(i));
            // The players enter the world without a tech tree; the pointer is cleared so that the
            // deleted tree cannot be reached through the player.
            delete player->mTechTree;
            player->mTechTree = nullptr;
            mWorld.SetPlayer(i, player);
        }
        mWorld.SetNumPlayers(3);
        mWorld.mLocalPlayer = 1;
        mWorld.SetMap(VHMapTest::MakeMap(kSide, kSide, 3).release());
        mWorld.SetEnvironmentManager(new VHEnvironmentManager());
        const long types[] = {VHDbDataRoot::kFixtureSwordsman, VHDbDataRoot::kFixtureCitizen};
        for (long i = 0; i < kUnits; ++i) {
            GETransformation placement;
            // The units fill a row of 160 columns, then move 7 tiles down, so no two share a spot.
            // Unit 1999 has column 79 and row 12, which gives (79.5, 84.5). The wrap in y would
            // first matter at row 23, from unit 3680.
            placement.SetPosition(GE3DPoint(static_cast<float>(i % kSide) + 0.5f,
                                            static_cast<float>((i / kSide) * 7 % kSide) + 0.5f,
                                            0.0f));
            // Owner and type alternate together: even units are swordsmen of player 1, odd ones
            // citizens of player 2, 1,000 each. Player 0 gets none.
            VHPlayer* const owner = mWorld.GetPlayer(1 + i % 2);
            VHComplexUnit* const unit =
                VHComplexUnit::Create(FixtureClasses::Get(types[i % 2]), placement, owner, 1);
            unit->mHitPoints = unit->GetMaxHitPoints();
            owner->AddUnit(unit, false);
            // Gives up the creator's reference after the player has taken the unit. The pointer is
            // used once more below, so this must not come before AddUnit.
            unit->Release();
            mWorld.AddUnitEntry(unit, nullptr);
        }
        // Done before anything is saved, so that the block and the separate chunk forms are taken
        // from the same settled world.
        mWorld.FlushQueuedPlacements();
        // The saved block, each chunk's saved form unpacked, and each packed.
        FSMemoryFile block(4096, true, 1);
        // The same file is passed for both the header and the chunks, so they end up in one block;
        // the load passes its block twice in the same way.
        WriteSaveGame(UString("Bench.vhs"), 1, block, block);
        mBlock.assign(block.GetData(), block.GetData() + block.GetDataLength());
        std::vector<FSPersistent*> chunks;
        BuildSaveGameChunks(chunks);
        for (FSPersistent* const chunk : chunks) {
            FSMemoryFile form(4096, true, 1);
            chunk->Save(0, gSaveGameMinorVersion, form);
            // Copied before Compress, which replaces the file's content: the same GetData and
            // GetDataLength give the packed bytes afterwards.
            mForms.emplace_back(form.GetData(), form.GetData() + form.GetDataLength());
            unsigned long length = 0;
            form.Compress(kDictionary, length);
            mPacked.emplace_back(form.GetData(), form.GetData() + form.GetDataLength());
            // The chunks built for this list belong to the caller and are freed here, once both
            // forms are copied out.
            delete chunk;
        }
    }

    // Members are constructed in this order, so terrain, simulation and classes exist before the
    // physics and the world.
    VHMapTest::TerrainDatabase mTerrain;
    DrivenSimulation mSimulation;
    FixtureClasses mClasses;
    VHPhysics mPhysics;
    VHWorld mWorld;
    Bytes mBlock;
    // Entry i here and entry i of mPacked come from the same chunk, so the two packing benchmarks
    // work on matching data.
    std::vector<Bytes> mForms;
    std::vector<Bytes> mPacked;
};

// Built on first use and shared by the four benchmarks, which call it before their loops so that
// the setup is not timed. It is never deleted, so the globals that point into it stay valid until
// the process ends.
BenchGame& Game()
{
    static BenchGame* const game = new BenchGame();
    return *game;
}

// Wraps a private copy of the bytes in a memory file, because packing changes the file's content
// and the stored bytes must serve the next pass too.
std::unique_ptr<FSMemoryFile> MemoryOf(const Bytes& bytes)
{
    // The extra byte keeps the allocation non-empty for empty input; it is left unset and is not
    // counted in the length given to the file.
    unsigned char* const buffer = new unsigned char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), buffer);
    auto file = std::make_unique<FSMemoryFile>(buffer, static_cast<unsigned long>(bytes.size()),
                                               4096, true);
    return file;
}

void BM_SaveGame(benchmark::State& state)
{
    BenchGame& game = Game();
    for (auto _ : state) {
        // A new file per pass, so each save starts from an empty block; creating it is part of the
        // measured time.
        FSMemoryFile block(1024000, true, 1);
        benchmark::DoNotOptimize(WriteSaveGame(UString("Bench.vhs"), 1, block, block));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(game.mBlock.size()));
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_CompressChunkForms(benchmark::State& state)
{
    BenchGame& game = Game();
    for (auto _ : state) {
        for (const Bytes& form : game.mForms) {
            // The copy into a new file is timed along with the packing, as it is in the load and
            // unpacking benchmarks.
            std::unique_ptr<FSMemoryFile> file = MemoryOf(form);
            unsigned long length = 0;
            benchmark::DoNotOptimize(file->Compress(kDictionary, length));
        }
    }
}
BENCHMARK(BM_CompressChunkForms)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state)
{
    BenchGame& game = Game();
    // One state serves all passes. It is cleared with the clock stopped, so that each load starts
    // from a cleared state and freeing the loaded game is not measured.
    VHGameState loaded;
    for (auto _ : state) {
        std::unique_ptr<FSMemoryFile> block = MemoryOf(game.mBlock);
        VHGameStateLoader loader(&loaded);
        benchmark::DoNotOptimize(loader.LoadGame(*block, *block));
        state.PauseTiming();
        loaded.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

void BM_DecompressChunkForms(benchmark::State& state)
{
    BenchGame& game = Game();
    for (auto _ : state) {
        for (const Bytes& packed : game.mPacked) {
            std::unique_ptr<FSMemoryFile> file = MemoryOf(packed);
            unsigned long length = 0;
            benchmark::DoNotOptimize(file->Decompress(length));
        }
    }
}
BENCHMARK(BM_DecompressChunkForms)->Unit(benchmark::kMillisecond);

} // namespace
