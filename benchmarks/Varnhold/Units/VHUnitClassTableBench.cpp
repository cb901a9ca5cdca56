// The start-up's unit class build: reading an 800-row dbobjects image into the table
// (VHDatabase::Load), building the classes from the loaded table (construction, links and the
// sort by display name), and making one player's 800 upgrades of them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "UResourceFile.h"
#include "VHDatabase.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"

namespace {

constexpr uint32_t kRows = 800;
constexpr long kNameText = 50000;

bool NameText(long id, UWideString& text)
{
    // Only ids 50000 to 50799 have a text; for others the function returns false and leaves the
    // output untouched.
    if (id < kNameText || id >= kNameText + static_cast<long>(kRows))
        return false;
    const long row = id - kNameText;
    char name[16];
    // The leading letter steps by 7 modulo 26, so rows arrive out of alphabetical order and the
    // sort by display name has work to do: rows 0, 1 and 4 become "A0", "H1" and "C4". The row
    // number keeps each name unique.
    std::snprintf(name, sizeof name, "%c%ld", static_cast<char>('A' + (row * 7) % 26), row);
    text = name;
    return true;
}

// Rows of every category 0 to 29, each enabled with its unit type equal to its row and links to
// nearby rows.
std::vector<uint8_t> TableImage()
{
    // The image is a 4-byte row count followed by the records back to back, so row r starts at
    // byte 4 + r * sizeof(VHUnitClassRecord).
    std::vector<uint8_t> image(4 + kRows * sizeof(VHUnitClassRecord), 0);
    std::memcpy(image.data(), &kRows, 4);
    for (uint32_t row = 0; row < kRows; ++row) {
        VHUnitClassRecord record;
        // Clears padding as well as the fields not set below, so that the image holds the same
        // bytes on each run.
        std::memset(&record, 0, sizeof record);
        std::snprintf(record.mName, sizeof record.mName, "unit%u", row);
        record.mUnitType = static_cast<int32_t>(row);
        record.mCategory = static_cast<int32_t>(row % 30);
        record.mIsEnabled = 1;
        record.mNameStringID = kNameText + static_cast<int32_t>(row);
        record.mHitPoints = 100;
        record.mAttack = 10;
        record.mRange = 4.0f;
        record.mLineOfSight = 8.0f;
        record.mMaxVelocity = 2.0f;
        record.mNumAttributes = 20;
        // The modulo keeps links of the last rows inside the table: row 795 gets projectile 4, and
        // row 799 gets death type 0.
        record.mProjectileType = static_cast<int32_t>((row + 9) % kRows);
        record.mDeathType = static_cast<int32_t>((row + 1) % kRows);
        record.mUpgradeTableIndex = -1;
        record.mBehavior = -1;
        record.mGraphic = -1;
        record.mButton = -1;
        std::memcpy(image.data() + 4 + row * sizeof record, &record, sizeof record);
    }
    return image;
}

struct NameTable
{
    NameTable() : mPrevious(gResource)
    {
        UResourceFile::sStringOverride = &NameText;
        gResource = &mTable;
    }
    // The body runs before the members are destroyed, so gResource stops pointing at mTable while
    // mTable still exists.
    ~NameTable()
    {
        gResource = mPrevious;
        UResourceFile::sStringOverride = nullptr;
    }
    UResourceFile mTable;
    UResourceFile* mPrevious;
};

void LoadImage(VHDatabase& table, const std::vector<uint8_t>& image)
{
    // Each load gets its own heap copy, which leaves the image reusable. In BM_ReadObjectTable
    // this allocation and copy are part of the measured time.
    auto* const block = new unsigned char[image.size()];
    std::memcpy(block, image.data(), image.size());
    FSMemoryFile file(block, static_cast<unsigned long>(image.size()), 4096, true);
    table.Load(&file);
}

void BM_ReadObjectTable(benchmark::State& state)
{
    const std::vector<uint8_t> image = TableImage();
    // One table serves all iterations, so every load after the first goes into a table that is
    // already filled.
    VHDatabase table;
    for (auto _ : state) {
        LoadImage(table, image);
        benchmark::DoNotOptimize(table.GetCount());
    }
}
BENCHMARK(BM_ReadObjectTable)->Unit(benchmark::kMicrosecond);

void BM_BuildUnitClasses(benchmark::State& state)
{
    // Must be in place before the classes are built, since their sort needs the display names.
    NameTable names;
    VHDatabase table;
    LoadImage(table, TableImage());
    for (auto _ : state) {
        VHUnitClass::BuildUnitClasses(table);
        benchmark::DoNotOptimize(VHUnitClass::sUnitTypes.data());
        // Releasing the classes is kept off the clock, and each iteration builds anew.
        state.PauseTiming();
        VHUnitClass::ReleaseUnitClasses();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildUnitClasses)->Unit(benchmark::kMicrosecond);

void BM_OnePlayersUpgrades(benchmark::State& state)
{
    NameTable names;
    VHDatabase table;
    LoadImage(table, TableImage());
    VHUnitClass::BuildUnitClasses(table);
    std::vector<VHUnitClassUpgrade*> upgrades;
    for (auto _ : state) {
        // Unit types equal row numbers in this image, so counting to kRows reaches every class.
        for (uint32_t type = 0; type < kRows; ++type)
            upgrades.push_back(new VHUnitClassUpgrade(VHGetUnitClass(static_cast<long>(type))));
        state.PauseTiming();
        for (VHUnitClassUpgrade* const upgrade : upgrades)
            delete upgrade;
        // Keeps the vector's capacity, so only the first iteration pays for its growth.
        upgrades.clear();
        state.ResumeTiming();
    }
    // The classes are static state that outlives this function's locals, so they are released
    // here, after the last upgrades made from them are deleted.
    VHUnitClass::ReleaseUnitClasses();
}
BENCHMARK(BM_OnePlayersUpgrades)->Unit(benchmark::kMicrosecond);

} // namespace
