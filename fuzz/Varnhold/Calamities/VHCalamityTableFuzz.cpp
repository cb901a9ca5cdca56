// A compiled calamity table (dbcalamity) from any bytes, loaded as at start-up. Every class it
// makes is cast at the middle of a small world's map, without a caster, and runs there for a few
// ticks: no parameter of a row the load takes may make a tick run away or a list grow beyond the
// map. The calamities end and the classes go before the next input.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHCalamity.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHDataText.h"
#include "VHDbCalamityRows.h"
#include "VHDbDataRoot.h"
#include "VHFuzzSupport.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHUnitSetManager.h"
#include "VHWorld.h"

namespace {

constexpr long kSide = 24;

std::unique_ptr<FSMemoryFile> Compiled(const char* table, const std::string& text)
{
    std::vector<uint8_t> image;
    std::string error;
    if (!VHDataText::Compile(table, text.data(), text.size(), image, error))
        std::abort();
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(image.data(), image.size()));
    file->Close();
    return file;
}

// The world the calamities are cast in, made once: three players on a flat map, the unit sets
// and the graphic effects of the synthetic data root.
VHWorld& World()
{
    static VHWorld* const world = []() {
        std::unique_ptr<FSMemoryFile> sets = Compiled("dbunitset", VHDbDataRoot::UnitSetRows());
        VHLoadUnitSets(sets.get());
        std::unique_ptr<FSMemoryFile> effects =
            Compiled("dbgfxeffects", VHDbDataRoot::CalamityEffectRows());
        VHGraphicEffect::LoadTable(effects.get());
        std::atexit([]() { VHGraphicEffect::UnloadTable(); });
        VHWorld* const made = new VHWorld();
        for (long i = 0; i < 3; ++i) {
            VHPlayer* const player = new VHPlayer();
            player->mPlayerNumber = i;
            made->SetPlayer(i, player);
        }
        made->SetNumPlayers(3);
        VHMap* const map = new VHMap();
        map->Create(kSide, kSide, 3, true);
        made->SetMap(map);
        gWorld = made;
        return made;
    }();
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    World();
    FSMemoryFile* const file = VHFuzz::MemoryFile(data, size);
    file->Close();
    VHCalamityManager& manager = VHCalamityManager::Get();
    manager.LoadCalamityClasses(file);
    delete file;
    for (unsigned long i = 0; i < manager.GetCalamityClassCount(); ++i) {
        if (dynamic_cast<VHLocationCalamityClass*>(manager.GetCalamityClass(i)) == nullptr)
            continue;
        manager.CreateLocationCalamity(i, 0xFFFFFFFFu, kSide, kSide, 1);
        for (int tick = 0; tick < 4; ++tick)
            manager.Update(100.0f);
        manager.DestroyCalamities();
    }
    manager.DestroyCalamityClasses(true);
    VHCalamityManager::Delete();
    return 0;
}
