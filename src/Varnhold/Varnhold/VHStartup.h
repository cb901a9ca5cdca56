// The program's start-up and shut-down around the user-interface loop: the start screen, the two
// initialisation phases, the engine threads, the end of a running game, and the shut-down
// functions that undo every step, newest first. main (Varnhold.cpp) runs them in this order:
// data root, single instance, window system, error and file systems, verification log, language,
// text table, preferences, data paths, network settings, phase 1, intro movies, phase 2, test
// fixture, command line, the loop, VHClearGame, UShutdown.
#pragma once

#include "ESResult.h"
#include "UString.h"
#include "VHModOverridables.h"
// The two command-line passes are declared with the command line.
#include "VHCommandLine.h"
#include "VHTestFixture.h"

#include <chrono>

class FSPath;
class TMTimer;
class TSEvent;

// The product's names and the single-instance lock's name.
constexpr const char* kVHProductName = "Varnhold";
constexpr const char* kVHApplicationName = "MGWI Varnhold";
constexpr const char* kVHInstanceName = "MarrowgateWorksPresentsVarnhold";
// The thread priority of the simulation thread; every other engine thread runs at 0.
constexpr long kVHPhysicsThreadPriority = 15;

// Lives on main's stack from the single-instance check to the program's end.
class VHStartScreen
{
public:
    // Makes the end-of-threads event (manual reset); a failure is a failed verification.
    VHStartScreen();
    ~VHStartScreen();
    VHStartScreen(const VHStartScreen&) = delete;
    VHStartScreen& operator=(const VHStartScreen&) = delete;

    void Start() {}
    void Stop() {}

    void* mInstance = nullptr;
    TSEvent* mEndThreadEvent = nullptr;
    bool mFlag = false;
};

// Phase 1: every engine subsystem (plug-ins, threads, time, display, graphics, input, sound,
// network, database, game objects, the user-interface object); 1. Overridable (presentation).
long VHInitializePart1();
// Phase 2: the engine threads, the persistent objects, the camera's zoom style.
void VHInitializePart2();
// The five engine threads in their order; registers VHShutdownThreads.
void VHInitializeThreads();
void VHShutdownThreads(bool normalEnd);
// Ends the running game without stopping a thread: renderer and simulation paused, scene released,
// pre-loading queue drained, communications object deleted, world and game state cleared.
void VHClearGame();
// The first shut-down function registered in phase 1, so run last but one: ends the verification
// log and saves the preferences. The single-instance lock stays until the process ends.
void VHReleaseInstanceMutex(bool normalEnd);
// The end of a run that stops before the user-interface loop (the saved-game update run): no
// shut-down function runs and the preferences are not saved, but the engine threads are stopped
// and the verification log is ended before the process exits.
void VHEndBeforeLoop();
// With VH_TEST_TIMES set, writes "TEST times: <what> in <seconds> s" for the time since `start`
// (a display change, the exit).
void VHReportTime(const char* what, std::chrono::steady_clock::time_point start);
// With VH_TEST_THREADS set, writes "TEST threads at exit: <count>: <names>" to standard error:
// the threads still alive once everything has shut down (no thread of the graphics driver among
// them).
void VHReportThreadsLeft();
bool VHCreateInstanceMutex();
// The engine's floating-point state for the calling thread (the name is not used).
void VHSetThreadFloatingPoint(const char* threadName);
void VHRestoreFloatingPoint();

// The steps of phase 1 and of main; each registers its shut-down function where the start-up
// order puts it. Display and graphics: VHStartupDisplay.h and VHStartupGraphics.h.
long VHInitializeDisplay();
long VHInitializeGraphics();
void VHGraphicsShutdown(bool normalEnd);
long VHInitializeSounds(); // overridable (presentation)
void VHDeleteSoundManager(bool normalEnd);
// The sound manager's channels: the share of the mixer's maximum rounded to the nearest whole
// number, and 8 when that is 8 or less.
long VHSoundChannels(float share, unsigned long maximum);
void VHInitializeNetwork();
void VHEmptyShutdown(bool normalEnd);
void VHInitializeDatabase(); // overridable (simulation)
void VHDeleteDatabase(bool normalEnd);
void VHInitializeGameObjects();
void VHDeleteGameObjects(bool normalEnd);
// The pool sizes of the tile unit lists, sound instances and doppelgangers; the release of the
// complex-unit pool; the release of the unit pools.
void VHInitGamePools();
void VHReleaseGamePools();
void VHReleaseUnitPools();
// The sound object whose media the database holds while it is loaded, when the table reaches it.
constexpr unsigned long kVHHeldSoundIndex = 962;
// The game timer: a new TMTimer(0, 0, 1) each call (a previous one is not deleted).
TMTimer* VHCreateGameTimer();
TMTimer* VHGetGameTimer();
void VHShowSinglePlayerScreen();
// Points the texture, model and sound managers at the current gDataPath.
void VHSetDataPaths();
// Drops the program's reference on both search paths (main, at the end).
void VHReleaseDataPaths();
void VHLoadNetworkSettings();      // overridable (presentation)
void VHPlayIntroMovies(bool skip); // overridable (presentation)
// The registry of persistent objects for saved games, and its shut-down (phase 2).
void VHStartupRegisterPersistents();

// The overridable steps' slots; main and phase 1 call through them.
extern VHModOverridable* const gVHInitializePart1Slot;
extern VHModOverridable* const gVHInitializeSoundsSlot;
extern VHModOverridable* const gVHInitializeDatabaseSlot;
extern VHModOverridable* const gVHLoadNetworkSettingsSlot;
extern VHModOverridable* const gVHPlayIntroMoviesSlot;

// The search path of custom civilizations (gDataPath is the data's); null until start-up.
inline FSPath* gCivilizationDataPath = nullptr;
// The game window's size in pixels.
extern long sGameWidth;
extern long sGameHeight;
