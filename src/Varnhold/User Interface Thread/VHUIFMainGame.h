// The main game form (form 11): open while a game is played, the bottom form of the stack. It
// holds the interaction state of the map with one mouse and one keyboard handler per state, the
// in-game hot keys, the in-game message log and the two blinking flags that travel with saved
// games.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "ESResult.h"
#include "GE2DPoint.h"
#include "TMPoll.h"
#include "UIForm.h"
#include "UWideString.h"
#include "VHUIBuildGate.h"
#include "VHUIBuildWall.h"
#include "VHUIFMGGroup.h"
#include "VHUIFMGUnitHack.h"

class FSFile;
class VHABuild;
class VHACalamity;
class VHALasso;
class VHAMouseClick;
class VHUICChatLine;
class VHUnit;
struct GEColor;
class UITLScrolling;
class VHUIFMainGame;
struct VHSMDialogMessage;
class VHUIFMGMainGroup;

constexpr long kVHMainGameStateCount = 22;
constexpr unsigned long kVHMainGameLogLines = 36;
// The message log's control.
constexpr unsigned long kVHMainGameLogControl = 27;
// The unit icon bar's control.
constexpr unsigned long kVHIconBarControl = 222;

// Whether the local player has a selected or a viewed unit, as the main game form's last copy
// found; its drawing reads it.
extern std::atomic<bool> gUnitSelected;

// A state's keyboard handler: true when it consumed the frame's keyboard input.
using VHKeyboardMode = bool (*)(VHUIFMainGame& form);
// A state's mouse handler, given the form's pointer position.
using VHMouseMode = ESResult (*)(const GE2DPoint& point, VHUIFMainGame& form);

// The handlers of one interaction state and the names of the handlers that serve it.
struct VHMainGameMode
{
    const char* mMouseName;
    const char* mKeyboardName;
};

// The handlers of the 22 interaction states by name, in state order.
extern const VHMainGameMode kVHMainGameModes[kVHMainGameStateCount];

// The null handlers: the mouse one does nothing, the keyboard one handles nothing.
ESResult VHModeMouseNone(const GE2DPoint& point, VHUIFMainGame& form);
bool VHModeKeyboardNone(VHUIFMainGame& form);

// When a hot key's event fires.
enum class VHHotKeyWhen : uint8_t
{
    Press,
    Held,
    Release,
    DoublePress,
};

// One binding of the hot-key table: the key and up to two modifiers (kUIHotKeyNoModifier for
// none), the event's class and its value, when it fires and whether firing lets other hot keys
// run too. Rows of one key and modifier set make one hot key.
struct VHMainGameHotKey
{
    unsigned long mKey;
    unsigned long mModifier1;
    unsigned long mModifier2;
    const char* mEvent;
    long mValue;
    VHHotKeyWhen mWhen;
    bool mPassThrough;
};

// The in-game hot keys, all of hot-key group 0 (the digit keys are listed once per group).
const VHMainGameHotKey* VHMainGameHotKeys(unsigned long& count);

class VHUIFMainGame : public UIForm
{
public:
    explicit VHUIFMainGame(long id);
    VHUIFMainGame(UIManager* manager, const UIDbDataForms& row);
    // The constructors' own body (the form's parts and hot keys), which both reach through their
    // overridable slot.
    void ConstructBase();
    ~VHUIFMainGame() override;

    void Open() override;
    void Close() override;
    void Activate() override;
    void Deactivate() override;
    void SetHelpTextPopupLocation() override {}
    ESResult UpdateKeyboard() override;
    ESResult UpdateMouse() override;
    void CopyData() override;
    // Unless in the cinematic state: the artwork over the game view (backgrounds 116, 115, 114,
    // and while a unit is selected 111 to 113), each clipped to the view; then the form.
    void DrawPolygons() override;

    // The panel artwork around the game view: shown when the view takes its panel size, hidden
    // (with the panel's entity groups) when the view fills the screen.
    void ShowAllBackgrounds();
    void HideAllBackgrounds();
    // The game view on the screen, right and bottom edges inclusive.
    static GERectangle GameViewRectangle();
    // The local player has a selected unit or a viewed one.
    static bool LocalUnitSelected();

    // The interaction state: false, and the state kept, for a state outside 0 to 21. Every
    // change clears the world's placement ghosts and makes the next keyboard pass run at once.
    bool SetUIState(long state);
    long GetUIState() const { return mUIState; }
    // The handlers of a state (outside 0 to 21 nothing changes); null stands for the null form.
    void SetModeHandlers(long state, VHMouseMode mouse, VHKeyboardMode keyboard);
    // The mouse handler of a state; null outside 0 to 21.
    VHMouseMode GetMouseMode(long state) const;
    VHKeyboardMode GetKeyboardMode(long state) const;

    // Which hot-key groups are live: group 2 always; for modes 0 to 2 group 0 for the even ones
    // and group 1 for modes 1 and 2; other modes leave groups 0 and 1 as they were.
    void SetHotKeyMode(long mode);
    long GetHotKeyMode() const { return mHotKeyMode; }

    // Line `index` of the message log becomes `text` (any thread); the next copy shows it. An
    // index outside the log changes nothing.
    void SetErrorString(const UWideString& text, unsigned long index);
    // A line of the log as the last copy showed it.
    const UWideString& GetShownLogLine(unsigned long index) const;

    // The two blinking flags: written in order; read only from files of major version above 1,
    // or major 0 with minor 210 and above.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) const;
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file);
    bool mSCIBlinking = false;
    // The in-game menu asked the host to pause while it is open: the pause may take effect only
    // at the next turn, after the menu has closed again, so the return to the game resumes it
    // whether or not it has taken effect yet.
    bool mPausedUnderMenu = false;
    // What the clock control shows: 0 nothing, 1 the game's time, 2 the frame rate (F11 cycles
    // it).
    int64_t mClockMode = 0;
    bool mCivBuilderBlinking = false;

    // The status controls (the local player's resource counters and population, the pause or
    // outcome text, the clock, the beat control, the indicators of the players the game waits
    // for, the chat log's marker), refreshed five times a second by the copy. A status control the form
    // lacks is left out and reported once when the form opens.
    void RefreshStatus();
    // Control 13 shows the outcome: the victory text when true, else the defeat text.
    void SetPauseText(bool victorious);
    // The status controls the form lacks, found when it opened, in control order.
    const std::vector<unsigned long>& GetMissingStatusControls() const
    {
        return mMissingStatusControls;
    }
    // The chat column: lines 101 (top) to 107 (bottom) fill downwards, then the column scrolls
    // up. DisplayChat shows nothing when the form has no line 107 (`extra` is not used); a text
    // longer than its line goes on in the next line with an empty name, one "\n" at the break
    // dropped. A line too narrow for any character of the text ends the text there.
    void DisplayChat(const GEColor& color, const UWideString& name, const UWideString& text,
                     unsigned long value, unsigned long extra);
    void DisplayChatLine(const GEColor& color, const UWideString& name, const UWideString& text,
                         unsigned long value);
    // The vertical offset of chat lines 101 to 107 (the scenario information above pushes them
    // down).
    void SetChatTop(long offset);
    // Control 25's text, when the form has it.
    void SetStatusText(const UWideString& text);
    // The scenario's information text (control 211, a scrolling label) shows a dialog message:
    // the speaker's portrait (control 223) when the local player has a picture of the speaker's
    // class, else the portrait hidden; the text scrolls for the voice's length and 300 ms more
    // (the message's duration then holds it), or for the message's duration without a voice; the
    // chat lines move down below it. Without control 211 it hides the messages instead.
    void ShowInformation(const VHSMDialogMessage& message);
    // The information text stopped and hidden (without it the simulation is asked for the next
    // dialog message), the portrait hidden and the chat lines back at the top.
    void HideMessages();
    // The information text's scrolling paused and resumed while it shows.
    void PauseInformation();
    void ResumeInformation();
    // The scenario button (control 109) shows while the scenario has a text; without one it
    // is hidden and control 235 shown.
    void ShowScenarioControls();
    // Status ticks since control 26 was last marked dirty.
    void AddStatusTicks(unsigned long ticks) { mStatusTicks += ticks; }

    // The pointer's picture from what a right click on the unit under it would order for the
    // local player's selection: attack, gather, repair, enter, heal, convert and their refusals.
    // Refreshed with the status unless the form holds the cursor kind.
    void UpdateCursorKind();
    // The kind UpdateCursorKind stores, for the pointer at a window point.
    unsigned long ComputeCursorKind(const GE2DPoint& pointer);
    // Two of its rules for the local player's selection on the target (its command flags, the
    // selection's and whether the local player does not see it), each a cursor kind: the land
    // citizens' (GetCommandOnUnit) and the priests' and healers' (GetTransportCommand). Both are
    // overridable (presentation): they forward through their slots to their own bodies.
    int64_t GetCommandOnUnit(VHUnit* target, unsigned long targetFlags,
                             unsigned long selectionFlags, bool notSeen);
    int64_t GetCommandOnUnitBase(VHUnit* target, unsigned long targetFlags,
                                 unsigned long selectionFlags, bool notSeen);
    int64_t GetTransportCommand(VHUnit* target, unsigned long targetFlags,
                                unsigned long selectionFlags, bool notSeen);
    int64_t GetTransportCommandBase(VHUnit* target, unsigned long targetFlags,
                                    unsigned long selectionFlags, bool notSeen);

    // Set while the status refresh leaves the pointer's cursor kind alone.
    bool GetCursorKindHeld() const { return mCursorKindHeld; }
    void SetCursorKindHeld(bool held) { mCursorKindHeld = held; }

    // Wall placement with the technology for the player: the wall tool starts and the form
    // enters the wall state (6); leaving that state ends the tool.
    void StartWall(long technology, long playerIndex);
    // A finished wall segment between two tile centres, ordered through the build action.
    void BuildWall(const GE2DPoint& from, const GE2DPoint& to);
    VHUIBuildWall& GetWallTool() { return mBuildWallTool; }
    VHABuild* GetBuildAction() const { return mBuildAction; }
    // The mouse-click and lasso actions that the map view's selection and command controls
    // post, one reference held each for the form's life.
    VHAMouseClick* GetMouseClickAction() const { return mMouseClickAction; }
    VHALasso* GetLassoAction() const { return mLassoAction; }

    // The panel groups by kind (0 to 5), made with the form; null outside.
    VHUIFMGGroup* GetPanelGroup(long kind) const;
    VHUIFMGMainGroup* GetMainGroup() const;
    long GetCurrentPanelGroup() const { return mCurrentPanelGroup; }
    // The group of a kind becomes the shown one and selects its controls.
    void SelectPanelGroup(long kind);
    // Asks for a full panel refresh 200 ms from now: the saved-group buttons, every group's
    // Reset, then Reset and Refresh of the shown group.
    void RequestPanelReset();
    bool IsPanelResetPending() const { return mPanelResetPending; }
    // The per-frame panel step of the copy: a fired status timer refreshes the shown group, a
    // due panel reset resets every group, else a group that wants it is refreshed. `now` is the
    // interface clock in milliseconds.
    void RefreshPanels(bool statusFired, uint64_t now);
    // The unit icon bar (control 222) rebuilds its icons from the selection.
    void UpdateIconBar();
    // The saved-group buttons (controls 881 to 890) show their groups again.
    void RefreshSavedGroupButtons();
    // Gate placement: the gate tool gets the technology, the gate's class and the type of the
    // walls that take it, starts for the player and the form enters the gate state (11);
    // leaving that state ends the tool.
    void StartGate(long technology, VHUnitClass* gateClass, long wallType, long playerIndex);
    // A gate at a wall tile with its orientation, ordered through the build action.
    void BuildGate(const GE2DPoint& point, long orientation);
    VHUIBuildGate& GetGateTool() { return mBuildGateTool; }

    // Placing the building a technology makes, produced by the local player's unit `unitID`: when
    // the player may produce it the placement sound plays, the form enters the build state (1)
    // and the building's ghost follows the pointer; when not, the refusal sound plays and the chat
    // log says the resources are short. Nothing without the unit or the technology.
    void BuildUnit(unsigned long unitID, long technology);
    // Its own body, which the member reaches through its overridable slot.
    void BuildUnitBase(const unsigned long unitID, const long technology);
    // A calamity of the technology cast by the first selected unit: at once for one that needs no
    // target, else in the calamity state (5) with the cancel button shown.
    void StartCalamity(long technology);
    // Patrol points chosen in the healing state (16) with the cancel button shown; nothing
    // without a selection.
    void StartPatrol();
    // The calamity action of the calamity state, one reference held.
    VHACalamity* GetCalamityAction() const { return mCalamityAction; }
    // The unit-class tool, made with the form; Open fills its combo box (control 98).
    VHUIFMGUnitHack* GetUnitHack() const { return mUnitHack.get(); }

private:
    void SetBackgroundShown(unsigned long id, bool shown) const;
    void DrawOverGameView(unsigned long id, const GERectangle& view) const;
    void AddHotKeys();

    std::array<VHMouseMode, kVHMainGameStateCount> mMouseModes{};
    std::array<VHKeyboardMode, kVHMainGameStateCount> mKeyboardModes{};
    long mUIState = 0;
    long mHotKeyMode = 0;

    std::mutex mErrorLock;
    std::array<UWideString, kVHMainGameLogLines> mErrorLines;
    bool mErrorLinesChanged = false;
    std::array<UWideString, kVHMainGameLogLines> mShownLines;

    bool mCursorKindHeld = false;

    VHUIBuildWall mBuildWallTool{this};
    VHUIBuildGate mBuildGateTool{this};
    VHACalamity* mCalamityAction = nullptr;
    // The build action, one reference held.
    VHABuild* mBuildAction = nullptr;
    VHAMouseClick* mMouseClickAction = nullptr;
    VHALasso* mLassoAction = nullptr;

    VHUICChatLine* ChatLine(unsigned long index) const;
    UITLScrolling* InformationText() const;
    void FindMissingStatusControls();
    // The text label in a slot, null when the slot holds none.
    UIControl* StatusControl(unsigned long index) const;
    std::vector<unsigned long> mMissingStatusControls;
    uint64_t mStatusTicks = 0;
    // The status timer: 200 ms, started with the form.
    TMPoll mStatusPoll{200, false, true};

    std::array<std::unique_ptr<VHUIFMGGroup>, kVHPanelGroupCount> mPanelGroups;
    std::unique_ptr<VHUIFMGUnitHack> mUnitHack;
    long mCurrentPanelGroup = 0;
    bool mPanelResetPending = false;
    bool mPanelResetTimed = false;
    uint64_t mPanelResetDue = 0;
};
