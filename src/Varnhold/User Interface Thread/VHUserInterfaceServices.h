// What the user-interface loop drives below it: the graphics thread (pause, resume, movies, the
// render objects), the window system (events, sizes, full screen), the locks it takes (the form
// manager's, the world's) and the clock of its pauses. The loop reaches them only through the
// installed services, so that tests run the loop against a scripted window system, a graphics
// thread whose flags flip at once (or never) and counting locks.
//
// Lock order on the user-interface thread: pause graphics, UI lock (the form manager's), world
// lock, queue locks (actions, undo, redo). Each handler takes what it needs in that order and
// lets go in reverse.
#pragma once

#include <cstdint>
#include <vector>

#include "ESResult.h"

class FSFileSpec;
class NEMessage;
struct VHSettingsRenderer;
class UReferenceCounter;
struct PlatInputEvent;
struct VHScreenCapture;
class RTSRenderObject;
class UWideString;
class VHCivilization;
class UIFont;

class VHUserInterfaceServices
{
public:
    virtual ~VHUserInterfaceServices();

    // The graphics thread: requests and their state. A request that cannot be posted (no
    // graphics thread) reports false.
    virtual bool RequestGraphicsPause();
    virtual void RequestGraphicsResume();
    virtual bool IsGraphicsPaused();
    virtual bool IsMoviePlaying();
    virtual void StopMovie();
    // Asks the graphics thread to play a movie (false when it refuses) and to take a picture,
    // returning once it is written (keseOK) or has failed (no file is left).
    virtual bool PlayMovie(const FSFileSpec& file, UReferenceCounter* done);
    virtual ESResult TakeScreenShot(const VHScreenCapture& capture);
    // Hands the user interface's render object to the graphics thread.
    virtual void PushRenderObject(RTSRenderObject* object);
    // The mouse-pointer thread: pause (1026), resume (1028), whether it runs (or has a pause or
    // resume still to take) and whether the last of those posted was a resume.
    virtual void PauseMousePointer();
    virtual void ResumeMousePointer();
    virtual bool IsMousePointerRunning();
    virtual bool IsMousePointerResumeAsked();

    // The window system: one event without waiting, written whole (false: none), the game
    // window's client size (0 x 0 without a window), the display's size (false when unknown), and the window's mode
    // and shape.
    virtual bool PollEvent(PlatInputEvent& event);
    // Candidate `index` (game text) of the last candidates event taken, null past the last.
    virtual const char* TextCandidate(int index);
    virtual void GetClientSize(long& width, long& height);
    virtual bool GetDisplaySize(long& width, long& height);
    virtual void SetWindowFullScreen(bool fullScreen);
    virtual bool IsScreenFullScreen();
    virtual void SetWindowedShape(long width, long height, long minimumWidth, long minimumHeight);
    virtual void ConfineMouse(bool confined);
    // A full-screen window that lost the focus goes to the background, minimised.
    virtual void MinimizeInBackground();
    virtual void SetPictureSize(long width, long height);

    // The locks: the form manager's (recursive) and the world's read and write sides. A lock that
    // does not exist is not taken.
    virtual void LockInterface();
    virtual void UnlockInterface();
    virtual void ReadLockWorld();
    virtual void ReadUnlockWorld();
    virtual void WriteLockWorld();
    virtual void WriteUnlockWorld();

    // The game screen, which the application makes: recreated at a size (with or without a depth
    // buffer), and resized in place for a window that changed its size. Nothing here.
    virtual void ChangeGameScreen(long width, long height, bool depthBuffer);
    virtual void ResizeGameScreen(long width, long height, bool depthBuffer);

    // The game below the interface, for the game and editor transitions. Here the saved-game
    // header is read, the load is posted to the data pre-loading thread and the game screen flag
    // is written; the rest does nothing until the application installs it.
    // The simulation thread: paused (the call returns once it no longer runs) and started.
    virtual void PauseSimulation();
    virtual void StartSimulation();
    // The communications object: replaced by a new started local server or a new client, whether
    // one exists, and whether it is a client whose host went away.
    virtual void NewServer();
    virtual void NewClient();
    virtual bool HasCommunications();
    virtual bool IsClientHostGone();
    virtual void DisconnectClient();
    // Readies the server for a local game that skips the set-up screen: closed to new
    // connections, waiting for its one player's start-loading answer, one player, not
    // multiplayer.
    virtual void PrepareLocalServer();
    // The hosting server's periodic connection check switched on while its game is staged: every
    // machine seated is asked for an answer at the session's check interval (3000 ms).
    virtual void StartConnectionChecks();
    // Whether the file starts with a readable saved-game header.
    virtual bool ReadSavedGameHeader(const FSFileSpec& file);
    // Under the game options' write lock: the options reset to their defaults, with a game type
    // and a file name.
    virtual void SetLoadGameOptions(long gameType, const FSFileSpec& file);
    // The data pre-loading thread loads the game the options name.
    virtual void PostLoadGame(bool first, bool second);
    // The game state cleared with every sound stopped; the game's media unloaded.
    virtual void ClearGameState();
    virtual void UnloadGameMedia();
    // gGameScreenActive, written under the world's write lock by the caller.
    virtual void SetGameScreenActive(bool active);
    // The graphics thread releases its scene; returns once it has.
    virtual void ReleaseScene();
    // Under the world's write lock: waits for the data pre-loading thread's queue, clears the
    // world and the game state and re-initialises the simulation.
    virtual void ClearWorld();
    // Whether the world's post-game history holds a record past its first.
    virtual bool HasPostGameRecords();
    // The online lobby: whether it is open, and telling it the game is over.
    virtual bool IsLobbyOpen();
    virtual void SetLobbyQuitFlag();

    // The scenario editor. Entering it: the simulation's owed ticks run, it is re-initialised and
    // the default test scenario loaded (false on failure), or only the one-shot sounds stop;
    // the mini-map redrawn; a server's game paused; the music and ambient sounds paused and the
    // chat log cleared.
    virtual bool LoadTestScenario();
    virtual void StopOneShotSounds();
    virtual void RefreshMiniMap();
    virtual bool IsServer();
    virtual void PauseServerGame();
    virtual void PauseGameSounds();
    virtual void ClearChatLog();
    // A test play of the edited scenario, under the world's write lock: the map readied for
    // saving, the continent regions rebuilt, the scenario saved under the test name with the
    // options and players set again (false with gLoadSaveErrorMessage on failure), the players'
    // herds, towns and computer players refreshed with the units restarted; then the game view
    // set, the ambient sounds restarted and the music started.
    virtual void PrepareMapForSave();
    virtual void BuildContinentRegions();
    virtual bool SaveTestScenario();
    virtual void RestartPlayers();
    virtual void SetGameView(long left, long top, long right, long bottom);
    virtual void RestartAmbientSounds();
    virtual void StartMusic();
    // The civilization builder, under the form manager's and the world's write lock: opened on
    // a civilization (1056), or from its button (1055), where it either edits the civilization
    // or, when the game lets the local player buy one not bought yet, stops the button's
    // blinking, marks the player and answers true: the caller then pushes the shop form.
    virtual bool ShowCivilizationBuilder(VHCivilization* civilization, bool flag, bool fromButton);
    // A system line of the chat log.
    virtual void AddChatLogEntry(const UWideString& text);
    // The host's save request to every machine, sent to all and waited for (the wait in
    // milliseconds and the number of sends); the request's reference passes on. False, and the
    // request let go, without a server.
    virtual bool SendSaveRequest(NEMessage* request, unsigned long wait, unsigned long sends);
    // The game settings screen's display choices: every bound rasterizer with its screens and
    // their video modes.
    virtual void ListDisplays(std::vector<VHSettingsRenderer>& renderers);

    // The program's standard face at a point size (one of the start-up's sizes, 8 to 72), not
    // referenced for the caller; null here and for a size the program did not make.
    virtual UIFont* GetStandardFont(unsigned long points);

    // The loop's pauses and its clock (milliseconds).
    virtual void Sleep(unsigned long milliseconds);
    virtual uint64_t GetTime();
};

// The services in use: those installed (the application's, or a test's), else the defaults above
// (null restores them). The caller keeps ownership.
VHUserInterfaceServices& VHUIServices();
void VHSetUserInterfaceServices(VHUserInterfaceServices* services);

// Scoped holds of the loop's locks through the services.
class VHInterfaceHold
{
public:
    VHInterfaceHold() { VHUIServices().LockInterface(); }
    ~VHInterfaceHold() { VHUIServices().UnlockInterface(); }
    VHInterfaceHold(const VHInterfaceHold&) = delete;
    VHInterfaceHold& operator=(const VHInterfaceHold&) = delete;
};

class VHWorldReadHold
{
public:
    VHWorldReadHold() { VHUIServices().ReadLockWorld(); }
    ~VHWorldReadHold() { VHUIServices().ReadUnlockWorld(); }
    VHWorldReadHold(const VHWorldReadHold&) = delete;
    VHWorldReadHold& operator=(const VHWorldReadHold&) = delete;
};

class VHWorldWriteHold
{
public:
    VHWorldWriteHold() { VHUIServices().WriteLockWorld(); }
    ~VHWorldWriteHold() { VHUIServices().WriteUnlockWorld(); }
    VHWorldWriteHold(const VHWorldWriteHold&) = delete;
    VHWorldWriteHold& operator=(const VHWorldWriteHold&) = delete;
};
