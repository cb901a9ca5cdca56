// The game model's seam to the presentation above it: posts to the user interface, the renderer's
// scene, the camera and visual effects. The presentation installs its implementation at start-up;
// until then the null implementation shows nothing and posts nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "GEGeometry.h"
#include "U2DPoint.h"

class GERectangle;
class VHGraphicEffect;
class VHMap;
class VHMiniMap;
class VHUnit;

// A visual effect's handle: the effect manager's id of the effect; 0 names none.
typedef uint64_t VHEffectHandle;
constexpr VHEffectHandle kVHNoEffect = 0;
struct GEColor;
class UWideString;
struct VHChatLogEntry;

// The texts a client taken out of its game is shown: "The server has removed you from the game."
// and "The host of this game has gone away!".
constexpr long kVHTextRemovedByHost = 10007;
constexpr long kVHTextHostGone = 10011;

class VHPresentationHost
{
public:
    virtual ~VHPresentationHost();

    // Posts a message (by its id) to the user interface thread.
    virtual void PostInterfaceMessage(unsigned long message);
    // The renderer's scene is to be released or made again.
    virtual void ReleaseScene();
    virtual void InitialiseScene();
    // The world's camera moved.
    virtual void CameraChanged(const GETransformation& camera);
    // Every visual effect is removed.
    virtual void ClearEffects();
    // A graphic effect put on a unit, and an effect queued for destruction.
    virtual VHEffectHandle CreateUnitEffect(VHUnit* unit, VHGraphicEffect* effect);
    virtual void DestroyEffect(VHEffectHandle handle);
    // An effect attached to a unit as it is made (`placed`: the unit was made at a given
    // transformation), and an effect placed at a point.
    virtual VHEffectHandle CreateAttachedEffect(VHUnit* unit, VHGraphicEffect* effect, bool placed);
    virtual VHEffectHandle CreatePlacedEffect(const GE3DPoint& point, VHGraphicEffect* effect);
    // The camera stops following a unit (the ground under it changed).
    virtual void StopCameraFollowing();
    // The camera control forgets a unit it follows (as its first or second unit).
    virtual void ForgetCameraUnit(VHUnit* unit);
    // A unit was replaced by another (a conversion or upgrade): the camera follows or looks at the
    // new one where it held the old one.
    virtual void SwapCameraUnit(VHUnit* from, VHUnit* to);
    // The interface refreshes the panels of the selected units (once until handled), and its
    // just-in-time manufacturing display.
    virtual void RefreshSelection();
    virtual void UpdateJITManufacturing();
    // True while the scenario editor's free camera is on.
    virtual bool IsFreeCamera();

    // VHUserInterface::PostShowEpochName: shows the local player's current epoch name.
    virtual void ShowEpochName();
    // The form manager's current form is to be drawn again.
    virtual void RedrawCurrentForm();
    // VHUserInterface::AddChatLogEntry: a line of the chat log shown for `time` milliseconds.
    virtual void AddChatLogEntry(const GEColor& color, const UWideString& title,
                                 const UWideString& text, unsigned long time);
    // VHUserInterface::UpdateSelection(null, true): the selection panel is cleared.
    virtual void ClearSelectionPanel();

    // The user interface shows or hides the pause.
    virtual void ShowPause(bool shown);
    // The unit picker is reset under its lock.
    virtual void ResetPicker();
    // The user interface updates its background media.
    virtual void UpdateBackgroundMedia();
    // The media of a graphic effect and of a sound object (database ids), and the light-glow model.
    virtual void LoadGraphicEffect(long id);
    virtual void UnloadGraphicEffect(long id);
    virtual void LoadSoundObject(long id);
    virtual void UnloadSoundObject(long id);
    virtual void ReleaseLightGlowModel();
    // Every sound stops; the sound manager leaves its in-game state.
    virtual void StopAllSounds();
    // The load progress of a starting game (0 to 1).
    virtual void ReportLoadProgress(float progress);
    // A new minimap of the map showing a player's view (null: none); the caller owns it.
    virtual VHMiniMap* CreateMiniMap(VHMap* map, unsigned long player);
    // The camera control forgets its followed units, path and zoom and goes to a point, at once
    // or gliding.
    virtual void ResetCamera(const GE3DPoint& point, bool atOnce);

    // Combat effects: an effect drawn from one unit to another, an effect of a unit shown at a
    // point, and the graphic of the unit's active effect of a kind (null when none).
    virtual VHEffectHandle CreateEffectBetweenUnits(VHUnit* from, VHUnit* to,
                                                    VHGraphicEffect* effect);
    virtual VHEffectHandle CreateEffectAtPoint(VHUnit* unit, const GE3DPoint& point,
                                               VHGraphicEffect* effect);
    virtual VHGraphicEffect* GetActiveUnitEffect(VHUnit* unit, long kind);
    // The current effects detail setting; effects of a higher minimum detail are not made.
    virtual long GetEffectDetail();

    // Unit animation and sound. The camera's projection of a world point (VHGetCameraPoint):
    // normalised view x (-1 left edge, +1 right edge), y on the same scale (the top and bottom
    // edges at plus and minus the aspect ratio) and the depth along the view direction; the null
    // host answers the point straight ahead at depth 1. The viewport's aspect ratio (height over
    // width). Whether the unit's model lies in the view.
    virtual void GetCameraPoint(const GE3DPoint& point, float& x, float& y, float& depth);
    virtual float GetViewportAspectRatio();
    virtual bool IsModelInView(VHUnit* unit);

    // VHUIMiniMap::Update: the minimap control takes a minimap's new map size and transformations.
    virtual void MiniMapChanged(VHMiniMap* miniMap);

    // The session's calls of the user interface (host and client of a network game); the null
    // host shows and posts nothing. The staging screen: refresh it, refresh one player's line
    // (`what` names the fields), show a transfer's progress, open it. A message box. Actions and
    // events posted to the interface thread: a machine's removal (the interface boots it), the
    // pause event, the cancel of the game, leaving a cancelled staging with a text (0: none), the
    // host migration and its end. The form on top of the stack (-1 when the stack is empty),
    // whether a form exists, and closing the top one.
    virtual void PostLobbyUpdateForm();
    virtual void PostLobbyUpdatePlayer(unsigned long lobbySlot, unsigned long what);
    virtual void PostLobbyShowTransferProgress(unsigned long lobbySlot, unsigned long percent);
    virtual void OpenStagingScreen();
    virtual void DisplayMessage(const UWideString& text, bool modal);
    virtual void PostRemovePlayer(unsigned char networkSlot, bool flag);
    virtual void PostPauseGameEvent();
    virtual void PostCancelGame();
    // This client is taken out of a game that has not run yet, with the text to show (0 none):
    // kVHTextRemovedByHost when the host removed it, kVHTextHostGone when the host went away.
    virtual void PostBootFromCanceledGame(long textId);
    virtual void PostServerMigration();
    virtual void PostHostMigrated();
    virtual long GetTopFormId();
    virtual bool FormExists(long formId);
    virtual void CloseCurrentForm();

    // Player groups: the button of saved group `number` (1 to 20) shows its first unit again; the
    // unit picker's ids of the local player's units inside a screen rectangle for a pick mode
    // (the null host picks none).
    virtual void RefreshSavedGroup(long number);
    virtual void PickUnits(const GERectangle& rectangle, int64_t mode, std::vector<uint32_t>& ids);

    // VHUserInterface::AddChatLogEntry(text, kind): a line of game news in the chat log.
    virtual void AddChatLogText(const UWideString& text, long kind);

    // Placement ghosts: VHPointUnitOrTile (the 3-D location under a screen point, over units when
    // `throughUnits`; false when the pointer is over no ground) and the unit picker's unit under a
    // screen point (a reference the caller releases). The null host finds nothing.
    virtual bool PointUnitOrTile(const GE2DPoint& screen, bool throughUnits, GE3DPoint& location);
    virtual VHUnit* PickUnit(const GE2DPoint& screen);
    // Saved games: the location the camera control reports (the null host's is the origin).
    virtual GE3DPoint GetCameraLocation();
    // The main game screen's error line shows a text (a save's or load's outcome).
    virtual void ShowGameErrorLine(const UWideString& text);

    // The multiplayer start. The staging screen shows the changed game options; the loading
    // screen opens and the data pre-loading thread loads the game (the null host has the thread
    // load when it runs); a row's progress bar on the loading screen; the main game screen
    // replaces the loading screen with the graphics thread paused (resume: only resume the
    // graphics); the lag display; the save dialog closes after a save.
    virtual void PostLobbyUpdateGameOptions();
    virtual void PostStartLoading();
    virtual void SetLoadPercent(unsigned long row, unsigned long percent);
    virtual void ShowMainScreen(bool resume);
    // Runs `task` on the thread that owns the screens (the interface thread), after what that
    // thread was asked to do before, so that a screen's work never holds the calling thread (a
    // network thread that must go on answering its turns). The null host runs it at once.
    virtual void PostToScreens(void (*task)());
    virtual void SetLagStatus(uint16_t value, uint8_t resending);
    virtual void CloseSaveDialog();
    // A marker of a group order that only the ordering player's machine draws (owner-only, not
    // part of a saved game): the graphic effect of an id at a point (attached to `attached` when
    // it is set), or on the unit `onUnit` when that is set; in a goal queue. Answers whether an
    // effect was made (the null host makes none).
    virtual bool CreateOrderMarker(long effect, const GE3DPoint& point, VHUnit* attached,
                                   VHUnit* onUnit, long queue, unsigned long owner);

    // The command line's start of the interface: the form of an id is pushed onto the form
    // manager's stack, the main screen's multiplayer event runs on the main screen, and the action
    // that hosts (kind 0, with the game's name) or joins by address (kind 2, with the address) is
    // posted to the interface thread. The null host does nothing.
    virtual void PushForm(long formId);
    virtual void RunMainScreenMultiPlayer();
    virtual void PostJoinOrHostAction(long kind, const UWideString& playerName,
                                      const UWideString& gameNameOrAddress);
    // The saved-game update run: the camera control takes the loaded game's camera
    // (VHCameraControl::SetChanged, then Update(1.0)).
    virtual void UpdateCameraControl();
    // The local camera goes to a location (VHCameraControl::SetLocation with true and true).
    virtual void MoveCamera(const GE3DPoint& location);

    // An effect drawn from one point to another (a plague cast between two positions, leprosy's
    // cast onto its tiles); the null host draws none.
    virtual VHEffectHandle CreateEffectBetweenPoints(const GE3DPoint& from, const GE3DPoint& to,
                                                     VHGraphicEffect* effect);
    // A weather effect (rain, snow) of a graphic effect falling over a set of map tiles; the null
    // host makes none.
    virtual VHEffectHandle CreateWeatherEffect(const std::vector<U2DPoint<long>>& tiles,
                                               VHGraphicEffect* effect);
    // Game control in the turn: the mouse's shift flag of the local player (orders queue while
    // it is set), the camera control's zoom (VHCameraControl::SetZoom) and the graphics thread's
    // frame-recording flag (RTSGraphics::PostSetFlag5B).
    virtual void SetMouseShift(bool shift);
    virtual void SetCameraZoom(float zoom);
    virtual void SetFrameRecording(bool record);
    // The staging screen's chat: a VHAAddChatMessage action with the line, marked when it is the
    // local player's own.
    virtual void PostStagingChat(const UWideString& text, bool own);
    // The civilization timer ran out: a VHUIEProcessTimerExpired event goes to the user-interface
    // thread, whose handler ends the civilization builder for the local player.
    virtual void PostCivTimerExpired();
    // This machine's load of the game failed (the game was left already): the loader's error text
    // in a message box (DisplayMessage, modal), after which the interface is back at its screen.
    virtual void ReportGameLoadFailure(const UWideString& text);
    // This machine could not host its own game: its server could not be published (for the
    // network: the game's port is taken by another game of the machine). The null host shows
    // nothing; the interface stays where it is.
    virtual void ReportHostFailure();
    // This machine's attempt to join a game failed (no host answered in time): the top form
    // closes and the text shows in a message box (DisplayMessage, modal).
    virtual void ReportJoinFailure(const UWideString& text);
    // The chat log (VHUIECLEFormManager): its lines for a saved game, the lines of a loaded game
    // given back, and emptied as a new game or an editor test starts. The null host keeps none.
    virtual void GetChatLog(std::deque<VHChatLogEntry>& log);
    virtual void SetChatLog(const std::deque<VHChatLogEntry>& log);
    virtual void ClearChatLog();
};

VHPresentationHost& VHPresentation();
// Installs the presentation's host; null goes back to the null implementation. The caller keeps it.
void VHSetPresentationHost(VHPresentationHost* host);
