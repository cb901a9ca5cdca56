// Helpers of the calamity tests: the calamity and graphic-effect rows of the synthetic data root
// loaded into the calamity manager and the effect table (with the unit sets of the unit fixture),
// a world of the unit fixture, a counting generator, and the saved form of the active calamities.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHDbCalamityRows.h"
#include "VHDbDataRoot.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHDbMediaFakes.h"
#include "VHGraphicEffect.h"
#include "VHUnitSetManager.h"
#include "VHUnitTestSupport.h"

namespace VHCalamityTest {

// Class indices of the data root's calamity rows.
enum Row : long
{
    kQuake = 0,
    kHurricane = 1,
    kPlague = 2,
    kLeprosy = 3,
    kFire = 4,
    kMorale = 5,
    kTimeWarp = 6,
    kTeleport = 7,
    kAreaEffect = 8,
    kVolcano = 9,
    kExtraDamage = 10,
    kNoClass = 11,
    kUnknownKind = 12,
};

// The compiled calamity table of the data root (or of other rows).
inline std::vector<uint8_t> CalamityTable(const std::string& rows = VHDbDataRoot::CalamityRows())
{
    return VHDbFake::Compile("dbcalamity", rows);
}

// The unit fixture's classes and unit sets, the calamity effects and the calamity classes; all
// emptied again at the end.
class CalamityTables
{
public:
    explicit CalamityTables(bool combatRows = false) : mClasses(false, false, combatRows)
    {
        FSFileSpec* file = nullptr;
        EXPECT_EQ(VHDbFindFile(mClasses.mPath, kDbUnitSetFile, file), keseOK);
        EXPECT_EQ(VHLoadUnitSets(file), keseOK);
        delete file;
        auto effects =
            VHDbFake::File(VHDbFake::Compile("dbgfxeffects", VHDbDataRoot::CalamityEffectRows()));
        EXPECT_EQ(VHGraphicEffect::LoadTable(effects.get()), keseOK);
        auto table = VHDbFake::File(CalamityTable());
        EXPECT_EQ(VHCalamityManager::Get().LoadCalamityClasses(table.get()), keseOK);
    }
    ~CalamityTables()
    {
        VHCalamityManager::Get().DestroyCalamityClasses(true);
        VHCalamityManager::Delete();
        VHGraphicEffect::UnloadTable();
        gUnitSetManager.Clear();
    }
    CalamityTables(const CalamityTables&) = delete;
    CalamityTables& operator=(const CalamityTables&) = delete;

    template <class Kind>
    Kind* Class(long row) const
    {
        return dynamic_cast<Kind*>(
            VHCalamityManager::Get().GetCalamityClass(static_cast<uint64_t>(row)));
    }

    VHUnitTest::FixtureClasses mClasses;
};

// A world of the unit fixture with the tables above and a seeded, counting generator.
class CalamityScene
{
public:
    explicit CalamityScene(long side = 32, uint32_t seed = 12345, bool combatRows = false)
        : mTables(combatRows), mSimulation(seed), mWorld(side)
    {}
    // The calamities end while the world and its players still stand.
    ~CalamityScene() { Manager().DestroyCalamities(); }
    CalamityScene(const CalamityScene&) = delete;
    CalamityScene& operator=(const CalamityScene&) = delete;

    VHCalamityManager& Manager() { return VHCalamityManager::Get(); }
    // One tick of the manager; then, as at the end of the game's tick, the units the calamities
    // made (storms, volcanoes) join their players with their ids and take their places.
    void Tick(float ms = 100.0f)
    {
        Manager().Update(ms);
        for (VHUnitTest::FakePlayer* const player : mWorld.mPlayers)
            player->TakePendingUnits();
        mWorld.mWorld.FlushQueuedPlacements();
    }
    void Ticks(long count, float ms = 100.0f)
    {
        for (long t = 0; t < count; ++t)
            Tick(ms);
    }
    long ActiveCount() { return static_cast<long>(Manager().GetCalamities().size()); }
    VHCalamity* Active(size_t i) { return Manager().GetCalamities().at(i); }

    CalamityTables mTables;
    VHUnitTest::DrivenSimulation mSimulation;
    VHUnitTest::UnitWorld mWorld;
};

// The bytes of a memory file from its start to its end.
inline std::vector<uint8_t> Bytes(FSMemoryFile& file)
{
    std::vector<uint8_t> bytes(file.GetDataLength());
    unsigned long moved = 0;
    file.SetPosition(0, 0, false);
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<unsigned long>(bytes.size()), moved);
    return bytes;
}

// An empty memory file to write to.
inline std::unique_ptr<FSMemoryFile> WriteFile()
{
    return std::make_unique<FSMemoryFile>(256, true, 1);
}

} // namespace VHCalamityTest
