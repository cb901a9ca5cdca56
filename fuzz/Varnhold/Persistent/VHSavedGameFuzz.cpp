// A saved game read from any bytes, as a file the player picked: the validation, then the loader
// into a game state (header, every chunk by its tag, the players), with the chunk prototypes
// registered and the unit classes of the saved-game tests' game known (their seed is that game
// saved). A failed load leaves the state empty; a game that loads is started in the world as a
// loaded game starts, and then cleared.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FSMemoryFile.h"
#include "VHGameState.h"
#include "VHGameStateLoader.h"
#include "VHPersistentTestSupport.h"
#include "VHSaveLoad.h"

namespace {

// The saved-game tests' game: its seams, unit classes and world, made once (and taken down at the
// process's end, before the tables it filled); its own units are cleared before the first input.
VHPersistentTest::TestGame& Game()
{
    static VHPersistentTest::TestGame game;
    static const bool cleared = (game.mWorld.Clear(), true);
    (void)cleared;
    return game;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VHPersistentTest::TestGame& game = Game();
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
    if (loaded && game.mWorld.StartGame(&state, false) == keseOK)
        state.Reset();
    game.mWorld.Clear();
    state.Clear();
    return 0;
}
