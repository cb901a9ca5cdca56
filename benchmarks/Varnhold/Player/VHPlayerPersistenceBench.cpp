// Saving and loading the records of 16 players of 800 units each through a memory file, against
// moving as many bytes through the same file raw: as one block, and as a stream of 32-bit values.
#include <benchmark/benchmark.h>

#include <memory>

#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "VHComplexUnit.h"
#include "VHHumanPlayer.h"
#include "VHTechTree.h"
#include "VHUnit.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"
#include "VHWorld.h"

namespace {

constexpr long kPlayers = 16;
constexpr long kUnits = 800;

std::vector<VHHumanPlayer*> EmptyPlayers()
{
    std::vector<VHHumanPlayer*> players;
    for (long p = 0; p < kPlayers; ++p)
        players.push_back(new VHHumanPlayer());
    return players;
}

void Delete(std::vector<VHHumanPlayer*>& players)
{
    for (VHHumanPlayer* const player : players) {
        player->ReleasePendingUnits();
        delete player;
    }
    players.clear();
}

// The players, their units (citizens and soldiers, complex, and trees, simple) and their saved
// records, made once.
class Game
{
public:
    Game()
    {
        // The unit pool as the game state sizes it for a game: 500 units a chunk, 40 chunks.
        VHComplexUnit::SetPoolSize(500, 40);
        const long types[] = {VHDbDataRoot::kFixtureCitizen, VHDbDataRoot::kFixtureSwordsman,
                              VHDbDataRoot::kFixtureTree};
        for (long p = 0; p < kPlayers; ++p) {
            VHHumanPlayer* const player =
                new VHHumanPlayer(UWideString("Player"), static_cast<unsigned long>(p + 1));
            // No master tech tree is loaded here: the records carry none.
            delete player->mTechTree;
            player->mTechTree = nullptr;
            for (long u = 0; u < kUnits; ++u) {
                VHUnit* const unit = VHUnitTest::FixtureClasses::Get(types[u % 3])
                                         ->CreateUnitAtTile(player, u % 64, u / 64, nullptr, 0.0f);
                unit->mHitPoints = unit->GetMaxHitPoints();
            }
            player->AddPendingUnits(false, true);
            mPlayers.push_back(player);
        }
        FSMemoryFile file(1 << 16, true, 1);
        for (VHHumanPlayer* const player : mPlayers)
            player->Save(0, 231, file);
        mRecords.assign(file.GetData(), file.GetData() + file.GetDataLength());
    }
    ~Game() { Delete(mPlayers); }

    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::FixtureClasses mClasses;
    std::vector<VHHumanPlayer*> mPlayers;
    std::vector<unsigned char> mRecords;
};

// The world owns the fixture's globals, so each benchmark makes its own and deletes it before it
// returns: the other benchmarks of the program may run between any two of these.
std::unique_ptr<Game> MakeGame()
{
    return std::make_unique<Game>();
}

FSMemoryFile* ReadableCopy(const std::vector<unsigned char>& bytes)
{
    unsigned char* const buffer = new unsigned char[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    return new FSMemoryFile(buffer, static_cast<unsigned long>(bytes.size()), 1 << 16, true);
}

void BM_SavePlayerRecords(benchmark::State& state)
{
    const std::unique_ptr<Game> held = MakeGame();
    Game& game = *held;
    for (auto _ : state) {
        FSMemoryFile file(1 << 16, true, 1);
        for (VHHumanPlayer* const player : game.mPlayers)
            benchmark::DoNotOptimize(player->Save(0, 231, file));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * game.mRecords.size()));
}
BENCHMARK(BM_SavePlayerRecords)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerRecords(benchmark::State& state)
{
    const std::unique_ptr<Game> held = MakeGame();
    Game& game = *held;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<VHHumanPlayer*> players = EmptyPlayers();
        FSMemoryFile* const file = ReadableCopy(game.mRecords);
        state.ResumeTiming();
        // As the saved-game loader reads them: the units join their players without the hooks
        // of a running game.
        gLoadingSavedGame = true;
        for (VHHumanPlayer* const player : players)
            benchmark::DoNotOptimize(player->Load(0, 231, *file));
        gLoadingSavedGame = false;
        state.PauseTiming();
        delete file;
        Delete(players);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * game.mRecords.size()));
}
BENCHMARK(BM_LoadPlayerRecords)->Unit(benchmark::kMicrosecond);

// As many bytes written as one block.
void BM_WriteRawBlock(benchmark::State& state)
{
    const std::unique_ptr<Game> held = MakeGame();
    Game& game = *held;
    for (auto _ : state) {
        FSMemoryFile file(1 << 16, true, 1);
        unsigned long written = 0;
        benchmark::DoNotOptimize(file.Write(
            game.mRecords.data(), static_cast<unsigned long>(game.mRecords.size()), written));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * game.mRecords.size()));
}
BENCHMARK(BM_WriteRawBlock)->Unit(benchmark::kMicrosecond);

// As many bytes read as one block.
void BM_ReadRawBlock(benchmark::State& state)
{
    const std::unique_ptr<Game> held = MakeGame();
    Game& game = *held;
    std::vector<unsigned char> out(game.mRecords.size());
    for (auto _ : state) {
        state.PauseTiming();
        FSMemoryFile* const file = ReadableCopy(game.mRecords);
        state.ResumeTiming();
        unsigned long read = 0;
        benchmark::DoNotOptimize(
            file->Read(out.data(), static_cast<unsigned long>(out.size()), read));
        state.PauseTiming();
        delete file;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * game.mRecords.size()));
}
BENCHMARK(BM_ReadRawBlock)->Unit(benchmark::kMicrosecond);

// As many bytes written as 32-bit values, one typed write each.
void BM_WriteRawValues(benchmark::State& state)
{
    const std::unique_ptr<Game> held = MakeGame();
    Game& game = *held;
    const size_t values = game.mRecords.size() / 4;
    for (auto _ : state) {
        FSMemoryFile file(1 << 16, true, 1);
        for (size_t i = 0; i < values; ++i)
            file.Write(static_cast<unsigned int>(i));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * game.mRecords.size()));
}
BENCHMARK(BM_WriteRawValues)->Unit(benchmark::kMicrosecond);

// As many bytes read as 32-bit values, one typed read each.
void BM_ReadRawValues(benchmark::State& state)
{
    const std::unique_ptr<Game> held = MakeGame();
    Game& game = *held;
    const size_t values = game.mRecords.size() / 4;
    for (auto _ : state) {
        state.PauseTiming();
        FSMemoryFile* const file = ReadableCopy(game.mRecords);
        state.ResumeTiming();
        unsigned int sum = 0;
        for (size_t i = 0; i < values; ++i) {
            unsigned int value = 0;
            file->Read(value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        delete file;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * game.mRecords.size()));
}
BENCHMARK(BM_ReadRawValues)->Unit(benchmark::kMicrosecond);

} // namespace
