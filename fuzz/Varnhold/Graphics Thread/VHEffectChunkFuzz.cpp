// The effect manager's saved chunk on any bytes, on a world of a 16 x 16 map with the data root's
// graphic effects, the game's own effect classes and one sprite and one model class to rebuild: a
// chunk loads or is refused, the pointers of what was rebuilt are repaired against the world
// (which holds no units), and a chunk that loaded saves and loads again to the same bytes.
// Built as effect_chunk_older, the chunk is first read as an older game's (VH_FUZZ_EFFECT_MINOR),
// whose effect ids beyond the saved counter are given fresh ones.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FSMemoryFile.h"
#include "VHDataText.h"
#include "VHDbDataRoot.h"
#include "VHEffectManager.h"
#include "VHFuzzSupport.h"
#include "VHGraphicEffect.h"
#include "VHMap.h"
#include "VHWorld.h"

namespace {

#ifndef VH_FUZZ_EFFECT_MINOR
#define VH_FUZZ_EFFECT_MINOR 231
#endif
// The minor version the chunk is first loaded with; it is saved and reloaded with the current one.
constexpr unsigned long kLoadMinor = VH_FUZZ_EFFECT_MINOR;
constexpr unsigned long kCurrentMinor = 231;

template <class Base>
class FuzzEffect : public Base
{
public:
    template <class... Arguments>
    explicit FuzzEffect(Arguments... arguments) : Base(arguments...)
    {}
    ESResult PrepareQueue() override { return keseOK; }
    ESResult SetUp() override { return keseOK; }
    ESResult Step() override { return keseOK; }
};

class FuzzSprite : public FuzzEffect<VHEffect2D>
{
public:
    FuzzSprite() : FuzzEffect<VHEffect2D>(1L, static_cast<GEModel*>(nullptr)) {}
};

VHEffect* MakeSprite()
{
    return new FuzzSprite();
}

VHEffect* MakeModel()
{
    return new FuzzEffect<VHEffect3D>(2L);
}

struct Fixture
{
    Fixture()
    {
        const std::string text = VHDbDataRoot::EffectRows();
        std::vector<uint8_t> image;
        std::string error;
        if (!VHDataText::Compile("dbgfxeffects", text.data(), text.size(), image, error))
            std::abort();
        std::unique_ptr<FSMemoryFile> table(VHFuzz::MemoryFile(image.data(), image.size()));
        if (VHGraphicEffect::LoadTable(table.get()) != keseOK)
            std::abort();
        mWorld.SetMap(new VHMap(16, 16, 3, 0));
        gWorld = &mWorld;
        VHRegisterEffectClasses();
        gSavedEffectClasses.RegisterOwn(1, &MakeSprite);
        gSavedEffectClasses.RegisterOwn(2, &MakeModel);
    }
    // The table goes at the end of the run, so the leak check sees only what an input left.
    ~Fixture()
    {
        gWorld = nullptr;
        VHGraphicEffect::UnloadTable();
    }
    VHWorld mWorld;
};

std::vector<uint8_t> Save(VHEffectManager& manager)
{
    FSMemoryFile file(256, true, 1);
    if (manager.Save(0, kCurrentMinor, file) != keseOK)
        std::abort();
    const uint8_t* const data = static_cast<const uint8_t*>(file.GetData());
    return std::vector<uint8_t>(data, data + file.GetDataLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    std::unique_ptr<FSMemoryFile> file(VHFuzz::MemoryFile(data, size));
    VHEffectManager manager;
    if (manager.Load(0, kLoadMinor, *file) != keseOK ||
        manager.RepairPointers(0, kLoadMinor) != keseOK) {
        manager.ClearEffects();
        return 0;
    }
    const std::vector<uint8_t> saved = Save(manager);
    std::unique_ptr<FSMemoryFile> again(VHFuzz::MemoryFile(saved.data(), saved.size()));
    VHEffectManager reloaded;
    if (reloaded.Load(0, kCurrentMinor, *again) != keseOK ||
        reloaded.RepairPointers(0, kCurrentMinor) != keseOK || Save(reloaded) != saved)
        std::abort();
    manager.Update();
    reloaded.ClearEffects();
    manager.ClearEffects();
    return 0;
}
