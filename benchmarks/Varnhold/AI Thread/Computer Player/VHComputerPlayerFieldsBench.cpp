// Saving and loading the own fields of 15 computer players' saved blocks, and their whole blocks
// behind the record's mark (the managers' blocks and the own fields), against writing and reading
// the same bytes raw, in the same run: each iteration writes the 15 blocks into a memory file and
// reads them back into 15 players. The raw pass writes each player's block, kept as its bytes, in
// one call and reads it back in one call into a place of its own. The fields' share of the raw
// pass is the ratio of the two.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPTestSupport.h"
#include "VHComputerPlayer.h"
#include "VHUnitTestSupport.h"

namespace {

constexpr int kPlayers = 15;
constexpr int64_t kNow = 60000;
constexpr unsigned long kMinor = 231;

// The world and class table the players live in, and the players saved and loaded.
struct Ground
{
    Ground()
    {
        for (const long type : {20L, 21L, 72L, 242L}) {
            if (gUnitClassTable[type] == nullptr)
                mClasses.Unit(type, 5, true, false);
        }
        for (int k = 0; k < kPlayers; ++k) {
            auto saved = std::make_unique<VHComputerPlayer>(UWideString("cp"), 2);
            saved->mNextAttackTime = 181000 + k;
            saved->mNextExpansionTime = 95000;
            saved->mTuning.mDropOffDistance = 7;
            saved->mFavoriteTypeHistory = {{20, 1}, {242, 2}};
            mSaved.push_back(std::move(saved));
            mLoaded.push_back(std::make_unique<VHComputerPlayer>());
        }
    }
    VHCPTest::Behaviors mRows;
    VHUnitTest::FixtureClasses mFixture{true};
    VHCPEconomyTest::ExtraClasses mClasses;
    VHCPTest::World mWorld{""};
    std::vector<std::unique_ptr<VHComputerPlayer>> mSaved;
    std::vector<std::unique_ptr<VHComputerPlayer>> mLoaded;
};

// Each iteration saves the 15 players' blocks into a memory file and loads them back into 15
// players.
template <class Save, class Load>
void SaveAndLoad(benchmark::State& state, Save save, Load load)
{
    Ground ground;
    FSMemoryFile file(0, true, 65536);
    for (auto _ : state) {
        file.SetPosition(0, 0, false);
        for (const auto& player : ground.mSaved)
            save(*player, file);
        file.SetPosition(0, 0, false);
        for (const auto& player : ground.mLoaded) {
            if (load(*player, file) != keseOK)
                state.SkipWithError("a block did not load");
        }
        benchmark::ClobberMemory();
    }
}

// Each iteration writes the 15 players' blocks, each kept as its bytes, in one call each, and reads
// each back in one call into a place of its own, as the players' pass does.
template <class Save>
void RawBytes(benchmark::State& state, Save save)
{
    Ground ground;
    std::vector<std::vector<unsigned char>> bytes;
    std::vector<std::vector<unsigned char>> back;
    for (const auto& player : ground.mSaved) {
        FSMemoryFile block(0, true, 4096);
        save(*player, block);
        bytes.emplace_back(block.GetData(), block.GetData() + block.GetDataLength());
        back.emplace_back(bytes.back().size());
    }
    // The size of one block, so the ratio can be read against the bytes moved.
    state.counters["block_bytes"] = static_cast<double>(bytes.front().size());
    unsigned long moved = 0;
    FSMemoryFile file(0, true, 65536);
    for (auto _ : state) {
        file.SetPosition(0, 0, false);
        for (const std::vector<unsigned char>& block : bytes)
            file.Write(block.data(), block.size(), moved);
        file.SetPosition(0, 0, false);
        for (std::vector<unsigned char>& block : back)
            file.Read(block.data(), block.size(), moved);
        benchmark::DoNotOptimize(back.data());
        benchmark::ClobberMemory();
    }
}

ESResult SaveFields(const VHComputerPlayer& player, FSMemoryFile& file)
{
    return player.SaveOwnFields(file, kNow);
}

ESResult LoadFields(VHComputerPlayer& player, FSMemoryFile& file)
{
    return player.LoadOwnFields(0, kMinor, file);
}

ESResult SaveWhole(const VHComputerPlayer& player, FSMemoryFile& file)
{
    return player.SaveState(0, kMinor, file);
}

ESResult LoadWhole(VHComputerPlayer& player, FSMemoryFile& file)
{
    return player.LoadState(0, kMinor, file);
}

void BM_OwnFieldsOf15Players(benchmark::State& state)
{
    SaveAndLoad(state, SaveFields, LoadFields);
}
BENCHMARK(BM_OwnFieldsOf15Players);

void BM_RawBytesOf15Blocks(benchmark::State& state)
{
    RawBytes(state, SaveFields);
}
BENCHMARK(BM_RawBytesOf15Blocks);

void BM_WholeBlocksOf15Players(benchmark::State& state)
{
    SaveAndLoad(state, SaveWhole, LoadWhole);
}
BENCHMARK(BM_WholeBlocksOf15Players);

void BM_RawBytesOf15WholeBlocks(benchmark::State& state)
{
    RawBytes(state, SaveWhole);
}
BENCHMARK(BM_RawBytesOf15WholeBlocks);

} // namespace
