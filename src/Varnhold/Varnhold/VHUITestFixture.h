// The user-interface test fixture: with VH_TEST_UI set to a folder, a detached thread publishes the
// state of the forms and of the game to "ui-state.txt" in that folder four times a second and
// carries out the numbered commands a test writes into "test.command" there (open a form of the
// interface tables, run a click event by its id, click a control, choose a combo-box entry or a
// list line, check a box, type into an edit box, press and release a mouse button at a point of
// the game view, drag the left button from one such point to another, press and release a key
// with modifier keys held, write the next frame drawn as "frame-N.png"), so that a test plays the
// screens and the game without mouse or keyboard.
//
// The fixture reads the form manager through `VHUITestForms`; the program's view is installed by
// the application when its form manager is made.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class VHUnit;
struct VHUITestGameState;

// The kinds of control the fixture tells apart.
enum class VHUITestControlKind
{
    kOther,
    kRadioButton,
    kComboBox,
    kCheckBox,
    kTextList,
    kEditBox,
    kTextLabel
};

// One numbered control of a form as the fixture sees it.
class VHUITestControl
{
public:
    virtual ~VHUITestControl();
    virtual VHUITestControlKind GetKind() const = 0;
    virtual unsigned long GetID() const = 0;
    // The toolkit's kind of the control (its GetType), 0 for the game's own.
    virtual unsigned long GetToolkitKind() const { return 0; }
    // The control's rectangle on the screen, in pixels (false when it has none), where the
    // window system's pointer clicks it.
    virtual bool GetBounds(long& left, long& top, long& right, long& bottom) const
    {
        (void)left;
        (void)top;
        (void)right;
        (void)bottom;
        return false;
    }
    // Whether the control has a click trigger (trigger event 1008), and firing it.
    // Whether the control is shown: its display mode and its control group (true for the
    // game's own).
    virtual bool IsShown() const { return true; }
    virtual bool HasClickTrigger() const = 0;
    virtual void FireClick() = 0;
    // Radio buttons: the button checks itself (and so clears its group).
    virtual void CheckRadio() {}
    // Buttons and lists of texts: the control's own release of a click, as controls that act in
    // it rather than in a click event need (false for a control without one).
    virtual bool ButtonUp() { return false; }
    // A slider moved to a value of its range (as a drag of its thumb ends there).
    virtual bool Slide(unsigned long) { return false; }
    // Combo boxes and lists of texts: the entries, the current selection (-1 for none), and the
    // selection of an entry (the list's as by the user).
    virtual std::vector<std::string> GetEntries() const { return {}; }
    virtual long GetSelection() const { return -1; }
    virtual void Select(unsigned long) {}
    // Combo boxes: whether the list is open, the rectangle the closed box takes on the screen
    // (its text box and drop button), the list's rectangle and the height of one of its lines,
    // in pixels (false for any other control).
    struct DropList
    {
        bool mOpen = false;
        long mBox[4] = {};
        long mList[4] = {};
        long mLineHeight = 0;
    };
    virtual bool GetDropList(DropList&) const { return false; }
    // Sliders: the value and the range (false for any other control).
    virtual bool GetSliderRange(long&, long&, long&) const { return false; }
    // Check boxes.
    virtual bool IsChecked() const { return false; }
    virtual void SetChecked(bool) {}
    // Edit boxes: the text, and typing `text` as the player's keys would (false when it cannot
    // be typed).
    virtual std::string GetText() const { return {}; }
    virtual bool Type(const std::string&) { return false; }
    // Buttons and single-line labels: the text the player reads on the control, its width in
    // the control's font, the width the control gives its text, in pixels, and whether the
    // control is shown (false for a control that shows no such text).
    virtual bool GetCaption(std::string& text, long& width, long& room, bool& shown) const
    {
        (void)text;
        (void)width;
        (void)room;
        (void)shown;
        return false;
    }
    // The game's controls that show units (the unit icon bar, the portrait, the saved-group
    // buttons' pictures): the ids of the units shown, in order (false for a control that shows
    // none by its kind).
    virtual bool GetShownUnits(std::vector<unsigned long long>&) const { return false; }
};

// The form manager as the fixture sees it: the form stack (top last) and the top form's controls.
class VHUITestForms
{
public:
    virtual ~VHUITestForms();
    // Whether the form manager exists (the fixture's passes do nothing while it does not).
    virtual bool Exists() const = 0;
    // The form manager's locks, held for a whole pass; false when they cannot be had now (that
    // pass is left out, the next one tries again).
    virtual bool Lock() = 0;
    virtual void Unlock() = 0;
    // The ids of the forms of the stack from the bottom.
    virtual std::vector<unsigned long> GetStack() const = 0;
    // The top form's number of controls and its control of an index (null where none is).
    virtual unsigned long GetControlCount() const = 0;
    virtual VHUITestControl* GetControl(unsigned long index) = 0;
    // Opens the form of the interface tables with that id on top of the stack (false when it
    // cannot be opened).
    virtual bool OpenForm(unsigned long) { return false; }
    // A click's or a drag's parts: a press (true) or a release of the left (or right) mouse
    // button at the point x, y of the game view (its pixels), and a move of the pointer to such
    // a point with no button change, each put into the window's event queue so that they take
    // the mouse's whole path, the pointer moved there first (false when there is no window to
    // take it or the point is outside it).
    virtual bool PushButton(bool, bool, long, long) { return false; }
    virtual bool MovePointer(long, long) { return false; }
    // A press (true) or release of the keyboard's key of a DirectInput scan code (the code the
    // hot keys name), with the modifier bits its event reports (1 Shift, 2 Control, 4 Alt), put
    // into the window's event queue as the keyboard would give it (false when there is no window
    // to take it or no key has that code).
    virtual bool PushKey(unsigned long, bool, unsigned long) { return false; }
    // The game-view commands on the local camera: "zoom" (a in thousandths), "mode" (a),
    // "look" (at the middle of tile a, b), "scroll" (by a, b) and "follow" (the unit of id a);
    // false when refused.
    virtual bool Camera(const std::string&, long, long) { return false; }
    // The local camera's state (nothing without a map), the frames drawn and the sounds started.
    virtual void ReadPresentation(VHUITestGameState&) {}
    // The point of the game view where the unit's model shows its middle in the view the
    // pointer picks with (false when it shows no model or the point is outside the view).
    virtual bool GetUnitViewPoint(const VHUnit&, long&, long&) { return false; }
    // Runs the game's click event of that id as a control of the top form would (the main game
    // form's buttons and hot keys, which a headless game shows on no form of the stack): false
    // when it cannot be run.
    virtual bool FireEvent(unsigned long) { return false; }
    // Writes the next frame the graphics thread draws as a PNG file at the path, with its size
    // (false when no frame comes or it cannot be written). Called without the stack's lock: the
    // frame draws the forms.
    virtual bool WriteFrame(const std::string&, unsigned long&, unsigned long&) { return false; }
};

// The game's counters in the state file.
struct VHUITestGameState
{
    long mGameTime = -1;
    unsigned long mTicksExecuted = 0;
    int mGameEnded = 0;
    unsigned long mPlayerSlots = 0;
    int mHasMap = 0;
    // The map type the game was set up with (empty without one).
    std::string mMapType;
    // The map's size, how many of its vertices stand above the ground's zero, their height sum in
    // hundredths, and how many tiles use each terrain row's textures.
    long mMapWidth = 0;
    long mMapHeight = 0;
    long mRaisedVertices = 0;
    long long mHeightSum = 0;
    std::vector<unsigned long> mTerrainUses;
    long mLocalPlayer = 0;
    struct Player
    {
        unsigned long mSlot = 0;
        int mObserver = 0;
        unsigned long mResult = 0;
        long mPopulation = 0;
        long mVictory = 0;
        long mPopulationLimit = 0;
        // Food, wood, stone, gold and iron, as the status line shows them.
        long long mResources[5] = {};
    };
    std::vector<Player> mPlayers;
    // The local player's civilization: its points left and their maximum, how many upgrades it
    // has bought and its name (the line is written only when the game has a local player).
    struct Civilization
    {
        bool mShown = false;
        long long mPoints = 0;
        long long mMaxPoints = 0;
        unsigned long mUpgrades = 0;
        std::string mName;
    };
    Civilization mCivilization;
    // The ids of the local player's selection as this machine shows it.
    std::vector<unsigned long long> mSelected;
    // The units the scenario editor's own selection holds, in the world's x-sorted order.
    std::vector<unsigned long long> mEditorSelected;
    // The facing (yaw, whole degrees) of each of those units, in the same order.
    std::vector<long> mEditorFacings;
    // The local player's units: id, class, tile and the game-view point of the middle of the
    // unit's model through the view the pointer picks with (-1 -1 when it shows no model or is
    // outside the view).
    struct Unit
    {
        unsigned long long mID = 0;
        std::string mClass;
        long mTileX = 0;
        long mTileY = 0;
        long mScreenX = -1;
        long mScreenY = -1;
    };
    std::vector<Unit> mUnits;
    // The other players' units that show their models in the view, as the local player's (so
    // that a test can keep its clicks off them).
    std::vector<Unit> mOthers;
    // The world player's units (trees, rocks and what the editor plants), by class name.
    std::map<std::string, long> mNatureUnits;
    // The local camera: its focus point, its eye, zoom, mode and pitch (radians), the ground's
    // height under the eye and whether the focus point lies within the map's side planes.
    bool mHasCamera = false;
    float mFocus[3] = {};
    float mEye[3] = {};
    float mZoom = 0.0f;
    long mMode = 0;
    float mPitch = 0.0f;
    float mGround = 0.0f;
    int mFocusInside = 0;
    // The game's pause: the communications object's paused flag and the world's user-pause flag
    // (-1 without a communications object).
    int mPaused = -1;
    int mUserPaused = 0;
    // The main game form's interaction state, the pointer's kind and the placement ghosts (the
    // state -1 without the main game form).
    long mPointerState = -1;
    unsigned long mPointerKind = 0;
    unsigned long mGhosts = 0;
    // The world's ghosts whatever form is on top (-1 without a world).
    long mWorldGhosts = -1;
    // Of the world's ghosts: how many stand on a legal spot, and the first one's tile.
    long mLegalGhosts = 0;
    long mGhostTileX = -1;
    long mGhostTileY = -1;
    // The main game form's shown panel group (0 the main panel, 1 the statistics), -1 without it.
    long mPanelGroup = -1;
    // The frames the graphics thread has drawn and the sounds started (-1 without either).
    long mFramesDrawn = -1;
    long long mSoundsStarted = -1;
    // Each sound started so far, by its sample's name, with its count.
    std::vector<std::pair<std::string, unsigned long long>> mSoundStarts;
    // The order markers made so far (the answers to group orders), by effect type.
    std::vector<std::pair<long, unsigned long long>> mOrderMarkers;
    // The light the last drawn frame was lit with, as the renderer's lighting holds it: the time
    // of day it was computed for, the sun's colour and strength and the ambient colour and
    // strength (both strengths with the light fade).
    bool mHasLight = false;
    float mLitTimeOfDay = 0.0f;
    float mSun[3] = {};
    float mSunIntensity = 0.0f;
    float mAmbient[3] = {};
    float mAmbientIntensity = 0.0f;
};

// The game's counters read from the program's simulation and world; the selection and the units
// under the world's read lock.
VHUITestGameState VHUITestReadGameState();

// An entry of a combo box or list as the state file writes it: at most 80 characters, each below
// 32, from 127 on, a backslash or a bar written as "\x%02x".
std::string VHUITestEscapeEntry(const std::string& entry);

class VHUITestFixture
{
public:
    using GameStateSource = VHUITestGameState (*)();
    VHUITestFixture(std::string folder, VHUITestForms& forms,
                    GameStateSource gameState = VHUITestReadGameState);

    // One pass: under the form manager's lock, writes the state file whole and handles a new
    // command. Nothing while the form manager does not exist.
    void Pass();
    // The last command sequence number handled.
    unsigned long GetLastCommand() const { return mLastCommand; }

    // Starts the thread that runs a pass every 250 ms until the program's statics are destroyed
    // at its end, when it is stopped and joined (once; later calls do nothing).
    static void StartThread(std::string folder, VHUITestForms& forms);
    // Stops and joins the thread before the game objects it reads (the interface manager, the
    // world) are destroyed at the program's end; a pass under way finishes first.
    static void StopThread();

private:
    bool WriteState(const VHUITestGameState& game);
    void HandleCommand();
    // The next part of a click or a drag under way: the pointer moved to a drag's end, then the
    // release there.
    void ContinuePress();

    // A click ("lclick" or "rclick FORM X Y") takes two passes: the press, then the release at
    // the same point. A drag ("ldrag" or "rdrag FORM X1 Y1 X2 Y2") takes three: the press at its start, the
    // pointer moved to its end, the release there. The interface sees each part in a pass of its
    // own, as it would a player's (a control takes one button change a pass and that before its
    // move, so a press and a release in one pass would click no control and a release that moved
    // the pointer would end no drag). No command is read until the release is given. A double
    // click ("ldouble FORM X Y") takes five: press, release, press and release at the same point,
    // a pass apart, and a pass after them. Passes of a program under the sanitizers on a busy
    // machine come further apart than the double-press time, so from the second press to the
    // pass after the release the input system takes presses up to kDoubleClickMilliseconds
    // apart as a double press.
    //
    // A key ("key FORM CODE MODIFIERS", the code a DirectInput scan code, the modifiers the bits
    // 1 Shift, 2 Control and 4 Alt) takes three: the modifier keys and then the key pressed, the
    // key released, the modifier keys released, so that a hot key that runs on the key's press
    // or on its release sees it with its modifiers held.
    enum class PressStep
    {
        kNone,
        kMove,
        kRelease,
        kSecondPress,
        kDoublePressTimeBack,
        kKeyUp,
        kModifiersUp
    };
    PressStep mPressStep = PressStep::kNone;
    // The key and modifier bits of the key under way.
    unsigned long mKeyCode = 0;
    unsigned long mKeyModifiers = 0;
    bool mPressRight = false;
    // The release under way is the first of a double click: the second press follows it.
    bool mPressAgain = false;
    static constexpr unsigned long kDoubleClickMilliseconds = 20000;
    // The input system's double-press time while a double click's second press is under way.
    unsigned long mDoublePressTime = 0;
    // The verb of the press under way ("lclick", "rclick", "ldrag" or "rdrag"), for its reports.
    const char* mPressVerb = "";
    long mPressEndX = 0;
    long mPressEndY = 0;

    std::string mFolder;
    VHUITestForms& mForms;
    GameStateSource mGameState;
    unsigned long mLastCommand = 0;
    // The file of a frame asked for by the last command, written after the pass ("" for none).
    std::string mFrameFile;
};

// The program's view of its form manager (null until the application installs it).
extern VHUITestForms* gVHUITestForms;
