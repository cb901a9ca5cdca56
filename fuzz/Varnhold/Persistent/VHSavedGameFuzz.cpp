// A saved game read from any bytes, as a file the player picked: the validation, then the loader
// into a game state (header, every chunk by its tag, the players), with the chunk prototypes
// registered and no unit classes known. Whatever the outcome, a failed load leaves the state empty.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FSMemoryFile.h"
#include "VHGameState.h"
#include "VHGameStateLoader.h"
#include "VHPersistentRegistry.h"
#include "VHPhysics.h"
#include "VHSaveLoad.h"

namespace {

// The simulation whose record chunk 8 reads, made once without its thread.
VHPhysics& Simulation()
{
    static VHPhysics* const physics = [] {
        VHRegisterPersistents();
        VHPhysics* const made = new VHPhysics(nullptr, nullptr, false);
        gPhysics = made;
        return made;
    }();
    return *physics;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Simulation();
    unsigned char* const buffer = new unsigned char[size + 1];
    if (size > 0)
        std::memcpy(buffer, data, size);
    FSMemoryFile file(buffer, static_cast<unsigned long>(size), 64, true);
    UWideString error;
    VHValidateSaveGameFile(file, error);
    file.Close();
    VHGameState state;
    VHGameStateLoader loader(&state);
    const bool loaded = loader.Load(file);
    if (!loaded && (!state.mPlayers.empty() || state.mMap != nullptr || state.mLoadedGame))
        std::abort();
    state.Clear();
    return 0;
}
