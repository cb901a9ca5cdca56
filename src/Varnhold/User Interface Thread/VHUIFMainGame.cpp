/*
 * Runs the main game screen: it turns mouse and keyboard input into actions according to a
 * numbered state, and keeps the panels, log lines and status up to date. SetUIState picks the
 * state, which indexes two handler tables; UpdateMouse and UpdateKeyboard share the input between
 * the toolkit's form and that state's handler. Both constructors go through ConstructBase, which
 * creates the actions, panel groups and unit tool before it installs the handlers and hot keys.
 * CopyData takes over log lines written under a lock and refreshes the current panel group,
 * including a reset asked for earlier through RequestPanelReset.
 */
#include "VHUIFMainGame.h"

#include <algorithm>
#include <memory>

#include "FSFile.h"
#include "NESynchronousServer.h"
#include "UIControl.h"
#include "UIHotKey.h"
#include "UIManager.h"
#include "VHABuild.h"
#include "VHACalamity.h"
#include "VHALasso.h"
#include "VHAMouseClick.h"
#include "VHHeadlessScreens.h"
#include "VHModOverridables.h"
#include "TMTime.h"
#include "VHUIBSavedGroup.h"
#include "VHUICUnitIconBar.h"
#include "VHUIEventFactories.h"
#include "VHUIFMGGStatistics.h"
#include "VHUIFMGMainGroup.h"
#include "VHUIEMainGameEvents.h"
#include "VHUIEScroll.h"
#include "VHUIFMainGameModes.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

// The making of the game screen is overridable: both constructors forward through one slot.
VHModOverridable* const sConstructSlot = VHModMemberSlot<&VHUIFMainGame::ConstructBase>::Add(
    "VHUIFMainGame::VHUIFMainGame", kVHOverridablePresentation);
constexpr unsigned long kNo = kUIHotKeyNoModifier;
// The modifier codes share the numbering of the key column: 225 is also the key of the two
// shift-mode rows.
constexpr unsigned long kControl = 224;
constexpr unsigned long kShift = 225;
constexpr unsigned long kAlt = 226;
constexpr VHHotKeyWhen kPress = VHHotKeyWhen::Press;
constexpr VHHotKeyWhen kHeld = VHHotKeyWhen::Held;
constexpr VHHotKeyWhen kRelease = VHHotKeyWhen::Release;
constexpr VHHotKeyWhen kDouble = VHHotKeyWhen::DoublePress;

// The digit keys 1 to 9 and 0 (codes 2 to 11) select, add to, create and show the groups 0 to 9.
#define VH_GROUP_KEYS(i)                                                                           \
    {2 + (i), kNo, kNo, "VHUIEHKSelectGroup", (i), kPress, false},                                 \
        {2 + (i), kNo, kNo, "VHUIEHKSelectGroupCentred", (i), kDouble, false},                     \
        {2 + (i), kShift, kNo, "VHUIEHKAddSelectionToGroup", (i), kPress, false},                  \
        {2 + (i), kControl, kNo, "VHUIEHKCreateGroup", (i), kPress, false},                        \
    {                                                                                              \
        2 + (i), kAlt, kNo, "VHUIEHKSelectGroupCentred", (i), kPress, false                        \
    }

// The unit selections of the control key: key code and unit type.
#define VH_CONTROL_SELECTION(key, type)                                                            \
    {                                                                                              \
        (key), kControl, kNo, "VHUIEHKUnitSelection", (type), kPress, false                        \
    }

// The columns are key code, two modifiers, event name, event value, the moment it fires and
// pass-through. AddHotKeys merges rows with the same key and modifiers, so such rows must agree on
// pass-through, since only the first row's value is used, and must differ in their moment, since a
// hot key is given one event per moment. Key 41 has a press, a held and a release row that become
// one hot key.
const VHMainGameHotKey kHotKeys[] = {
    VH_GROUP_KEYS(0),
    VH_GROUP_KEYS(1),
    VH_GROUP_KEYS(2),
    VH_GROUP_KEYS(3),
    VH_GROUP_KEYS(4),
    VH_GROUP_KEYS(5),
    VH_GROUP_KEYS(6),
    VH_GROUP_KEYS(7),
    VH_GROUP_KEYS(8),
    VH_GROUP_KEYS(9),
    {31, kAlt, kNo, "VHUIEMGUnitBehavior", 0, kPress, false},
    {32, kAlt, kNo, "VHUIEMGUnitBehavior", 1, kPress, false},
    {34, kAlt, kNo, "VHUIEMGUnitBehavior", 2, kPress, false},
    {30, kAlt, kNo, "VHUIEMGUnitBehavior", 5, kPress, false},
    {48, kNo, kNo, "VHUIESelectClosestAircraft", 0, kPress, false},
    {30, kNo, kNo, "VHUIESelectClosestAircraft", 1, kPress, false},
    {33, kNo, kNo, "VHUIESelectClosestAircraft", 2, kPress, false},
    {32, kNo, kNo, "VHUIESelectClosestAircraft", 3, kPress, false},
    {48, kShift, kNo, "VHUIESelectClosestAircraft", 0, kPress, false},
    {30, kShift, kNo, "VHUIESelectClosestAircraft", 1, kPress, false},
    {33, kShift, kNo, "VHUIESelectClosestAircraft", 2, kPress, false},
    {32, kShift, kNo, "VHUIESelectClosestAircraft", 3, kPress, false},
    {201, kNo, kNo, "VHUIEMGShowPreviousMessages", 0, kPress, true},
    {200, kNo, kNo, "VHUIEKeyboardScroll", 0, kHeld, true},
    {208, kNo, kNo, "VHUIEKeyboardScroll", 1, kHeld, true},
    {203, kNo, kNo, "VHUIEKeyboardScroll", 2, kHeld, true},
    {205, kNo, kNo, "VHUIEKeyboardScroll", 3, kHeld, true},
    {225, kNo, kNo, "VHUIEMGEnterShiftMode", 0, kPress, true},
    {225, kNo, kNo, "VHUIEMGExitShiftMode", 0, kRelease, true},
    {211, kNo, kNo, "VHUIEMGKillUnits", 0, kPress, false},
    {14, kNo, kNo, "VHUIEMGKillUnits", 0, kPress, false},
    {211, kShift, kNo, "VHUIEMGKillUnits", 1, kPress, false},
    {14, kShift, kNo, "VHUIEMGKillUnits", 1, kPress, false},
    {78, kNo, kNo, "VHUIEMGChangeGameSpeed", 1, kPress, false},
    {74, kNo, kNo, "VHUIEMGChangeGameSpeed", 0, kPress, false},
    {1, kNo, kNo, "VHUIEMGCancelUpdateState", 0, kPress, false},
    {28, kNo, kNo, "VHUIEMGDisplayChat", 0, kPress, false},
    {156, kNo, kNo, "VHUIEMGDisplayChat", 0, kPress, false},
    {27, kNo, kNo, "VHUIEHotKeyZoom", 0, kHeld, true},
    {26, kNo, kNo, "VHUIEHotKeyZoom", 1, kHeld, true},
    {51, kNo, kNo, "VHUIEHKUnitSelection", 0, kPress, false},
    {51, kShift, kNo, "VHUIEHKUnitSelection", 0, kPress, false},
    {41, kNo, kNo, "VHUIEDisableMouseMove", 0, kPress, true},
    {41, kNo, kNo, "VHUIERotateCamera", 0, kHeld, true},
    {41, kNo, kNo, "VHUIEEnableMouseMove", 0, kRelease, true},
    {52, kNo, kNo, "VHUIEMGFollowUnit", 0, kPress, false},
    VH_CONTROL_SELECTION(30, 54),
    VH_CONTROL_SELECTION(48, 34),
    VH_CONTROL_SELECTION(46, 63),
    VH_CONTROL_SELECTION(32, 36),
    VH_CONTROL_SELECTION(33, 68),
    VH_CONTROL_SELECTION(34, 52),
    VH_CONTROL_SELECTION(23, 67),
    VH_CONTROL_SELECTION(49, 43),
    VH_CONTROL_SELECTION(16, 66),
    VH_CONTROL_SELECTION(19, 69),
    VH_CONTROL_SELECTION(31, 64),
    VH_CONTROL_SELECTION(47, 65),
    VH_CONTROL_SELECTION(45, 586),
    VH_CONTROL_SELECTION(21, 39),
    {35, kNo, kNo, "VHUIEHKUnitSelection", 35, kPress, false},
    {33, kAlt, kNo, "VHUIEMGFlareMode", 0, kPress, false},
    {44, kControl, kAlt, "VHUIEMGAttackPlayer", 0, kPress, false},
    {44, kControl, kShift, "VHUIEMGAttackPlayer", 1, kPress, false},
    {15, kNo, kNo, "VHUIEHKUnitSelection", 32, kPress, false},
    {15, kShift, kNo, "VHUIEHKUnitSelection", 32, kPress, false},
    {57, kNo, kNo, "VHUIEHKPlayerEvent", 0, kPress, false},
    {59, kNo, kNo, "VHUIEMGEnterScenarioEditor", 0, kPress, false},
    {60, kNo, kNo, "VHUIEMGTogglePerspective", 0, kPress, false},
    {61, kNo, kNo, "VHUIEMGPauseGame", 0, kPress, false},
    // The keyboard's own Pause key pauses as F3 does.
    {197, kNo, kNo, "VHUIEMGPauseGame", 0, kPress, false},
    {62, kNo, kNo, "VHUIEMGInGameLoadAndSave", 0, kPress, false},
    {62, kShift, kNo, "VHUIEMGInGameLoadAndSave", 1, kPress, false},
    {62, kControl, kNo, "VHUIEMGInGameLoadAndSave", 2, kPress, false},
    {63, kNo, kNo, "VHUIEMGToggleShowHiddenUnits", 0, kPress, false},
    {68, kNo, kNo, "VHUIEMGDisplayOptions", 0, kRelease, false},
    {87, kNo, kNo, "VHUIEMGToggleGameClock", 0, kPress, false},
};

#undef VH_GROUP_KEYS
#undef VH_CONTROL_SELECTION

// Modifiers are compared position by position, so the same two in swapped order would count as a
// different hot key.
bool SameKey(const VHMainGameHotKey& a, const VHMainGameHotKey& b)
{
    return a.mKey == b.mKey && a.mModifier1 == b.mModifier1 && a.mModifier2 == b.mModifier2;
}

void SetEvent(UIHotKey& key, const VHMainGameHotKey& row)
{
    UIEvent* event = VHCreateMainGameHotKeyEvent(row.mEvent, row.mValue);
    if (event == nullptr)
        event = new VHUIStandInEvent(row.mEvent, row.mValue);
    switch (row.mWhen) {
    case VHHotKeyWhen::Press: key.SetJustPressedEvent(event); break;
    case VHHotKeyWhen::Held: key.SetPressedEvent(event); break;
    case VHHotKeyWhen::Release: key.SetJustUnpressedEvent(event); break;
    case VHHotKeyWhen::DoublePress: key.SetDoublePressedEvent(event); break;
    }
    // The hot key holds its own reference; the creator's goes.
    event->Dereference();
}
} // namespace

// The row number is the state number, so rows must keep their places: rows 6, 11 and 17 are the
// wall, gate and cinematic states that the form's code tests by number. The entries are names
// only; the function pointers that get called are in the form's own tables.
const VHMainGameMode kVHMainGameModes[kVHMainGameStateCount] = {
    {"VHModeNormal", "VHModeKeyboardNone"},
    {"VHModeBuild", "VHModeKeyboardNone"},
    {"VHModeRally", "VHModeKeyboardNone"},
    {"VHModeUnload", "VHModeKeyboardNone"},
    {"VHModeCamera", "VHFn27C0B4B"},
    {"VHModeCalamity", "VHModeKeyboardNone"},
    {"VHModeWall", "VHModeKeyboardNone"},
    {"VHModeGarrison", "VHModeKeyboardNone"},
    {"VHModeFighterRally", "VHModeKeyboardNone"},
    {"VHModeBomberRally", "VHModeKeyboardNone"},
    {"VHModeAtomicBomberRally", "VHModeKeyboardNone"},
    {"VHModeGate", "VHModeKeyboardNone"},
    {"VHModeTimedAtomicBomberRally", "VHModeKeyboardNone"},
    {"VHModeTimedBomberRally", "VHModeKeyboardNone"},
    {"VHModeTimedFighterRally", "VHModeKeyboardNone"},
    {"VHModeTimedRally", "VHModeKeyboardNone"},
    // Patrol points are chosen by the healing handler.
    {"VHModeHeal", "VHModeKeyboardNone"},
    {"VHModeMouseNone", "VHModeKeyboardCinematic"},
    {"VHModeFlare", "VHModeKeyboardNone"},
    {"VHModeAttackGround", "VHModeKeyboardNone"},
    {"VHModeMouseNone", "VHModeKeyboardNone"},
    {"VHModeMouseNone", "VHModeKeyboardNone"},
};

ESResult VHModeMouseNone(const GE2DPoint&, VHUIFMainGame&)
{
    return keseOK;
}

// False tells UpdateKeyboard that nothing was consumed, so the toolkit's form still handles the
// keys.
bool VHModeKeyboardNone(VHUIFMainGame&)
{
    return false;
}

// The caller gets a pointer to the static table itself and must not free it. The count is that of
// the expanded rows, so each group macro adds five.
const VHMainGameHotKey* VHMainGameHotKeys(unsigned long& count)
{
    count = static_cast<unsigned long>(std::size(kHotKeys));
    return kHotKeys;
}

VHUIFMainGame::VHUIFMainGame(const long id) : UIForm(id)
{
    VHModMemberSlot<&VHUIFMainGame::ConstructBase>::Call(sConstructSlot, this);
}

VHUIFMainGame::VHUIFMainGame(UIManager* manager, const UIDbDataForms& row)
    : UIForm(manager, row, true)
{
    VHModMemberSlot<&VHUIFMainGame::ConstructBase>::Call(sConstructSlot, this);
}

// Only the reference-counted actions are released by hand; the panel groups and the unit tool
// belong to unique pointers and go after this body has run. The null checks matter when a
// replacement of ConstructBase made no action.
VHUIFMainGame::~VHUIFMainGame()
{
    if (mBuildAction != nullptr)
        mBuildAction->Dereference();
    if (mCalamityAction != nullptr)
        mCalamityAction->Dereference();
    if (mMouseClickAction != nullptr)
        mMouseClickAction->Dereference();
    if (mLassoAction != nullptr)
        mLassoAction->Dereference();
    // The arrow keys' hot keys go with the form.
    VHClearHeldScrollKeys();
}

void VHUIFMainGame::ConstructBase()
{
    mBuildAction = new VHABuild();
    mPanelGroups[0] = std::make_unique<VHUIFMGMainGroup>(this);
    mPanelGroups[1] = std::make_unique<VHUIFMGGStatistics>(this);
    mPanelGroups[2] = std::make_unique<VHUIFMGGChat>(this);
    mPanelGroups[3] = std::make_unique<VHUIFMGGDiplomacy>(this);
    mPanelGroups[4] = std::make_unique<VHUIFMGGOptions>(this);
    mPanelGroups[5] = std::make_unique<VHUIFMGGCivBuilder>(this);
    mCalamityAction = new VHACalamity();
    mMouseClickAction = new VHAMouseClick();
    mLassoAction = new VHALasso();
    mUnitHack = std::make_unique<VHUIFMGUnitHack>(this);
    // Both tables are filled with do-nothing handlers before the real ones are installed, because
    // UpdateMouse and UpdateKeyboard call their entry without a null check.
    mMouseModes.fill(&VHModeMouseNone);
    mKeyboardModes.fill(&VHModeKeyboardNone);
    VHInstallMainGameModes(*this);
    // The wheel zooms the camera; the form holds its own reference.
    UIEvent* const wheel = new VHUIEWheelZoom();
    SetFormEvent(kUIFormWheelEvent, wheel);
    wheel->Dereference();
    // The middle button drags the camera: one event for its press and its release.
    UIEvent* const grab = new VHUIEGrabScroll();
    SetFormEvent(kUIFormMiddlePressedEvent, grab);
    SetFormEvent(kUIFormMiddleReleasedEvent, grab);
    grab->Dereference();
    // All keys are added to group 0; mode 0 then enables that group and disables group 1.
    AddHotKeys();
    SetHotKeyMode(0);
}

void VHUIFMainGame::AddHotKeys()
{
    // Keys recorded by the arrow keys' events belong to hot keys that are about to be replaced.
    VHClearHeldScrollKeys();
    // Rows of one key and modifier set are one hot key with an event per moment.
    const size_t count = std::size(kHotKeys);
    // Marks the rows already merged into an earlier hot key. The first two rows share key 2
    // without modifiers, so i = 0 takes both and i = 1 is skipped, while the Shift, Control and
    // Alt rows of that key each start a hot key of their own.
    std::vector<bool> done(count, false);
    for (size_t i = 0; i < count; ++i) {
        if (done[i])
            continue;
        UIHotKey key;
        key.SetKey(kHotKeys[i].mKey);
        key.SetModifier(kHotKeys[i].mModifier1, 0);
        key.SetModifier(kHotKeys[i].mModifier2, 1);
        key.SetPassThrough(kHotKeys[i].mPassThrough);
        for (size_t j = i; j < count; ++j) {
            if (done[j] || !SameKey(kHotKeys[i], kHotKeys[j]))
                continue;
            SetEvent(key, kHotKeys[j]);
            done[j] = true;
        }
        AddHotKey(key, 0);
    }
}

void VHUIFMainGame::Open()
{
    UIForm::Open();
    for (UWideString& line : mShownLines)
        line = UWideString();
    FindMissingStatusControls();
    mUnitHack->FillComboBox();
    GetMainGroup()->Open(this);
    // The flag is raised last, once the toolkit's form, the unit tool's list and the main group
    // are ready.
    gGameScreenActive.store(true);
}

void VHUIFMainGame::Close()
{
    HideMessages();
    // A form pushed over the whole window (the options menu, the file screens) closes the forms
    // it covers, which stay on the stack below it: the game screen is still in play under it.
    const UIManager* const manager = GetManager();
    // Covered means that another form is on top while this one is still on the manager's stack.
    // With the options menu above the game form the flag stays true; with the game form on top,
    // already taken off the stack, or without a manager, it is cleared.
    const bool covered = manager != nullptr && manager->GetTopForm() != this &&
                         std::find(manager->GetForms().begin(), manager->GetForms().end(), this) !=
                             manager->GetForms().end();
    if (!covered)
        gGameScreenActive.store(false);
    UIForm::Close();
}

void VHUIFMainGame::Activate()
{
    UIForm::Activate();
    // A game paused while another form was on top (the options menu, the save screen) resumes
    // when the game screen is active again, unless the player paused it.
    auto* const server = dynamic_cast<NESynchronousServer*>(gCommunications);
    // The request is copied and cleared before the checks, so one pause under a menu leads to at
    // most one resume, even if the player's own pause prevents it this time.
    const bool pausedUnderMenu = mPausedUnderMenu;
    mPausedUnderMenu = false;
    // Only the serving machine lifts the pause; on any other the cast or IsServer fails and no
    // pause message is posted. Without a world there is no player's pause to respect.
    if ((gWorld == nullptr || !gWorld->mUserPaused) && server != nullptr && server->IsServer() &&
        (server->mPaused != 0 || pausedUnderMenu)) {
        server->UnpauseGame();
        if (gUserInterface != nullptr)
            gUserInterface->Post(kVHUIMPauseInformation, 0);
    }
    mCursorKindHeld = false;
}

// Going to state 0 also terminates a wall or gate tool in progress, so no placement stays open
// under another form. Activate clears mCursorKindHeld again.
void VHUIFMainGame::Deactivate()
{
    // Leaving a placement lets go of the cursor kind; the form then holds it while inactive.
    SetUIState(0);
    mCursorKindHeld = true;
    UIForm::Deactivate();
}

// A refused state returns false before anything is touched: the ghost units, the tools and the
// current state stay as they were.
bool VHUIFMainGame::SetUIState(const long state)
{
    // The state indexes the handler tables: a state past them is refused.
    if (state < 0 || state >= kVHMainGameStateCount)
        return false;
    if (gWorld != nullptr)
        gWorld->ClearGhostUnits();
    if (UIManager* const manager = GetManager())
        manager->SetForceKeyboardUpdate(true);
    // Leaving the wall state ends the wall tool, also for a change to the same state.
    if (mUIState == 6)
        mBuildWallTool.Terminate();
    // Like the wall test, this looks at the state being left, so both must come before mUIState is
    // assigned.
    if (mUIState == 11)
        mBuildGateTool.Terminate();
    mUIState = state;
    return true;
}

void VHUIFMainGame::StartWall(const long technology, const long playerIndex)
{
    mBuildWallTool.mTechnology = technology;
    mBuildWallTool.Initialize(playerIndex);
    SetUIState(6);
}

// One build action serves walls and gates alike, so the tool's technology is copied into it on
// each call; otherwise it would build with whatever the previous order left there.
void VHUIFMainGame::BuildWall(const GE2DPoint& from, const GE2DPoint& to)
{
    mBuildAction->mTechnology = mBuildWallTool.mTechnology;
    mBuildAction->BuildWall(from, to);
}

// A gate needs its unit class and the type of wall it belongs to besides the technology, and the
// tool is given all three before Initialize runs.
void VHUIFMainGame::StartGate(const long technology, VHUnitClass* gateClass, const long wallType,
                              const long playerIndex)
{
    mBuildGateTool.mTechnology = technology;
    mBuildGateTool.mGateClass = gateClass;
    mBuildGateTool.mWallType = wallType;
    mBuildGateTool.Initialize(playerIndex);
    SetUIState(11);
}

void VHUIFMainGame::BuildGate(const GE2DPoint& point, const long orientation)
{
    mBuildAction->mTechnology = mBuildGateTool.mTechnology;
    mBuildAction->BuildGate(point, orientation);
}

// A state out of range gives null, while a state without mouse handling gives the do-nothing
// handler, so a caller can tell the two apart.
VHMouseMode VHUIFMainGame::GetMouseMode(const long state) const
{
    return state >= 0 && state < kVHMainGameStateCount ? mMouseModes[static_cast<size_t>(state)]
                                                       : nullptr;
}

VHKeyboardMode VHUIFMainGame::GetKeyboardMode(const long state) const
{
    return state >= 0 && state < kVHMainGameStateCount ? mKeyboardModes[static_cast<size_t>(state)]
                                                       : nullptr;
}

// A null handler means no handling for that input and is stored as the do-nothing function, which
// keeps null out of the tables. A state out of range is ignored.
void VHUIFMainGame::SetModeHandlers(const long state, VHMouseMode mouse, VHKeyboardMode keyboard)
{
    if (state < 0 || state >= kVHMainGameStateCount)
        return;
    const size_t index = static_cast<size_t>(state);
    mMouseModes[index] = mouse != nullptr ? mouse : &VHModeMouseNone;
    mKeyboardModes[index] = keyboard != nullptr ? keyboard : &VHModeKeyboardNone;
}

void VHUIFMainGame::SetHotKeyMode(const long mode)
{
    mHotKeyMode = mode;
    SetHotKeyGroupEnabled(2, true);
    // As an unsigned value a negative mode becomes huge, so like any mode above 2 it leaves groups
    // 0 and 1 as they are. Mode 0 enables group 0 alone of these two, mode 1 group 1 alone, and
    // mode 2 both.
    const unsigned long unsignedMode = static_cast<unsigned long>(mode);
    if (unsignedMode <= 2) {
        SetHotKeyGroupEnabled(0, unsignedMode % 2 == 0);
        SetHotKeyGroupEnabled(1, unsignedMode != 0);
    }
}

ESResult VHUIFMainGame::UpdateKeyboard()
{
    // A handler that returns true has taken the keyboard for this update and the toolkit's form is
    // skipped. The index is not checked here; it relies on SetUIState refusing states outside the
    // tables.
    if (mKeyboardModes[static_cast<size_t>(mUIState)](*this))
        return keseOK;
    return UIForm::UpdateKeyboard();
}

ESResult VHUIFMainGame::UpdateMouse()
{
    // Cinematics take no mouse input; otherwise the state's handler sees the mouse only while
    // no control holds its capture.
    if (mUIState == 17)
        return keseOK;
    // The capture is read before and after the toolkit's update. A press that starts a capture
    // shows only afterwards and a release that ends one only before; in both cases the input
    // belonged to a control and must not also act on the game view.
    const UIControl* const capturedBefore = GetMouseCaptured();
    const ESResult result = UIForm::UpdateMouse();
    if (capturedBefore != nullptr || GetMouseCaptured() != nullptr)
        return result;
    return mMouseModes[static_cast<size_t>(mUIState)](GetMouseLocation(), *this);
}

void VHUIFMainGame::SetErrorString(const UWideString& text, const unsigned long index)
{
    if (index >= kVHMainGameLogLines)
        return;
    // The lock covers the line and the changed flag together, so CopyData cannot see one without
    // the other. An index past the log was dropped before the lock is taken.
    const std::lock_guard<std::mutex> hold(mErrorLock);
    mErrorLines[index] = text;
    mErrorLinesChanged = true;
}

// Reads the copy made by CopyData, not the lines SetErrorString writes, so no lock is taken. The
// result is a reference: the text behind it can change with the next copy, and an index past the
// log gives a shared empty string.
const UWideString& VHUIFMainGame::GetShownLogLine(const unsigned long index) const
{
    static const UWideString sEmpty;
    return index < kVHMainGameLogLines ? mShownLines[index] : sEmpty;
}

void VHUIFMainGame::CopyData()
{
    gUnitSelected.store(LocalUnitSelected());
    {
        const std::lock_guard<std::mutex> hold(mErrorLock);
        // All lines are copied at once, and only after a change, so the log control is not redrawn
        // on every pass. Several calls of SetErrorString between two passes cost one copy.
        if (mErrorLinesChanged) {
            mShownLines = mErrorLines;
            mErrorLinesChanged = false;
            if (UIControl* const log = GetControl(kVHMainGameLogControl))
                log->SetDirty(true);
        }
    }
    // Under a form on top the game view keeps being drawn.
    if (GetManager() != nullptr && GetManager()->GetTopForm() != this)
        AddDirtyRectangle(GameViewRectangle());
    // Several ticks may have passed since the last poll. They are all added to the count, but the
    // status is refreshed just once for them.
    const unsigned long ticks = mStatusPoll.Poll();
    if (ticks != 0) {
        mStatusTicks += ticks;
        RefreshStatus();
    }
    // The panels come before the toolkit's copy pass, so what they change in the controls is in
    // place when that pass runs.
    RefreshPanels(ticks != 0, TMGetTime());
    UIForm::CopyData();
}

ESResult VHUIFMainGame::Save(unsigned long, unsigned long, FSFile& file) const
{
    // The order of the two flags is the file format, and Load reads them back in the same order.
    // If the first write fails, the second is not tried and the first error is returned.
    const ESResult result = file.Write(mSCIBlinking);
    return result != keseOK ? result : file.Write(mCivBuilderBlinking);
}

ESResult VHUIFMainGame::Load(const unsigned long major, const unsigned long minor, FSFile& file)
{
    // Files of version 1.x and of 0.x before 0.210 hold no flags.
    if (!(major > 1 || (major == 0 && minor >= 210)))
        return keseOK;
    // The flags are read into locals and assigned only after both reads succeeded, so a failed
    // load leaves the form's flags unchanged. An older file returns earlier with OK, reads nothing
    // and leaves them unchanged too.
    bool sciBlinking = false;
    bool civBuilderBlinking = false;
    ESResult result = file.Read(sciBlinking);
    if (result != keseOK)
        return result;
    result = file.Read(civBuilderBlinking);
    if (result != keseOK)
        return result;
    mSCIBlinking = sciBlinking;
    mCivBuilderBlinking = civBuilderBlinking;
    return keseOK;
}

VHUIFMGGroup* VHUIFMainGame::GetPanelGroup(const long kind) const
{
    return kind >= 0 && kind < kVHPanelGroupCount ? mPanelGroups[static_cast<size_t>(kind)].get()
                                                  : nullptr;
}

VHUIFMGMainGroup* VHUIFMainGame::GetMainGroup() const
{
    // The cast is unchecked and holds because ConstructBase puts a VHUIFMGMainGroup into slot 0;
    // that slot must keep this type.
    return static_cast<VHUIFMGMainGroup*>(mPanelGroups[0].get());
}

void VHUIFMainGame::SelectPanelGroup(const long kind)
{
    if (kind < 0 || kind >= kVHPanelGroupCount)
        return;
    // The new kind is stored before Select is called, so the form already names this group as the
    // current one while it is being selected.
    mCurrentPanelGroup = kind;
    mPanelGroups[static_cast<size_t>(kind)]->Select();
}

void VHUIFMainGame::RequestPanelReset()
{
    // Clearing the timed flag makes a repeated request restart the delay. A first copy at 1000
    // sets the due time to 1200; a new request picked up by the copy at 1100 moves it to 1300.
    mPanelResetPending = true;
    mPanelResetTimed = false;
}

void VHUIFMainGame::RefreshPanels(const bool statusFired, const uint64_t now)
{
    VHUIFMGGroup* const current = mPanelGroups[static_cast<size_t>(mCurrentPanelGroup)].get();
    if (statusFired)
        current->Refresh();
    if (mPanelResetPending) {
        // The delay starts with the first copy that sees the request.
        if (!mPanelResetTimed) {
            mPanelResetTimed = true;
            mPanelResetDue = now + 200;
        }
        // With a due time of 1200, a copy at 1150 leaves the request pending and one at 1200 or
        // later carries it out.
        if (now >= mPanelResetDue) {
            mPanelResetPending = false;
            mPanelResetTimed = false;
            RefreshSavedGroupButtons();
            for (const std::unique_ptr<VHUIFMGGroup>& group : mPanelGroups)
                group->Reset();
            // The current group is reset once more after the loop, so its reset and refresh come
            // after those of all the other groups.
            current->Reset();
            current->Refresh();
        }
        // While a reset is pending, and on the copy that carries it out, the group is not asked
        // whether it wants a refresh.
        return;
    }
    // A group that was already refreshed for the status tick is not refreshed a second time in the
    // same copy.
    if (!statusFired && current->WantsRefresh())
        current->Refresh();
}

void VHUIFMainGame::UpdateIconBar()
{
    // The cast gives null both for a missing control and for one of another type, so a form
    // without the icon bar is left alone.
    if (auto* const bar = dynamic_cast<VHUICUnitIconBar*>(GetControl(kVHIconBarControl)))
        bar->Update();
}

void VHUIFMainGame::RefreshSavedGroupButtons()
{
    // The slots are control numbers, kGroups of them starting at kFirstSlot. A slot without a
    // saved-group button is passed over and the rest are still refreshed.
    for (unsigned long slot = VHUIBSavedGroup::kFirstSlot;
         slot < VHUIBSavedGroup::kFirstSlot + VHUIBSavedGroup::kGroups; ++slot)
        if (auto* const button = dynamic_cast<VHUIBSavedGroup*>(GetControl(slot)))
            button->Refresh();
}
