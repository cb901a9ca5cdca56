// One screen or panel of the toolkit: the slots of its controls (tab order), its entity groups,
// backgrounds, hot keys and form events, the keyboard focus, the mouse capture, the control under
// the pointer and the help popup. A form of the forms table is built once from its row; its
// controls exist only while it is open (the controls table's rows are turned into controls when it
// opens and deleted when it closes). It takes the input the UI manager routes to the top form.
//
// Drawing runs on the graphics thread: each frame the copy pass moves the changed state into the
// draw list and the areas to repaint, and the polygon and text passes draw from them. The dirty
// queue is written by both threads and has a short lock of its own.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "ESResult.h"
#include "GE2DPoint.h"
#include "GERectangle.h"
#include "UIEvent.h"
#include "UILayoutUtility.h"
#include "UString.h"
#include "UWideString.h"

class FSFileSpec;
class GEText;
class ISEntity;
class TMPoll;
class TSCriticalSection;
class UIBackground;
class UIControl;
class UIEntityGroup;
class UIHotKey;
class UIManager;
struct UIDbDataForms;

// One changed area of a form and the frames it is still to be repainted in.
struct UIDirtyRectangle
{
    GERectangle mArea;
    int64_t mFrames = 0;
};

// One row of the controls table that belongs to a form, and its control while the form is open.
struct UICDatabase
{
    unsigned long mRow = 0;
    UIControl* mControl = nullptr;
};

// Game data a form can carry; the form deletes it.
class UIFormManager
{
public:
    virtual ~UIFormManager() = default;
};

// The form event types of the form-events table.
constexpr unsigned long kUIFormOpenEvent = 0;
constexpr unsigned long kUIFormCloseEvent = 1;
constexpr unsigned long kUIFormLeftPressedEvent = 2;
constexpr unsigned long kUIFormLeftReleasedEvent = 3;
constexpr unsigned long kUIFormLeftDoublePressedEvent = 4;
constexpr unsigned long kUIFormMiddlePressedEvent = 5;
constexpr unsigned long kUIFormMiddleReleasedEvent = 6;
constexpr unsigned long kUIFormMiddleDoublePressedEvent = 7;
constexpr unsigned long kUIFormRightPressedEvent = 8;
constexpr unsigned long kUIFormRightReleasedEvent = 9;
constexpr unsigned long kUIFormRightDoublePressedEvent = 10;
constexpr unsigned long kUIFormMouseMoveEvent = 11;
constexpr unsigned long kUIFormWheelEvent = 12;
constexpr unsigned long kUIFormEventCount = 13;

// The triggers a form fires on the control the pointer enters and leaves.
constexpr uint64_t kUITriggerMouseEnter = 1010;
constexpr uint64_t kUITriggerMouseLeave = 1011;

// What OpenIMECompositionString answers without a control holding the keyboard.
constexpr ESResult kUIFormNotDone = static_cast<ESResult>(9);

class UIForm
{
public:
    // A form built by game code: no controls or groups yet, no music, tabbing or tool tips, a help
    // delay of 1 ms; its text is drawn in the manager's separate text pass.
    explicit UIForm(long id);
    UIForm(unsigned long controlCount, unsigned long groupCount, UIManager* manager,
           unsigned long formID, bool drawTextSeparately);
    // The form of a forms-table row.
    UIForm(UIManager* manager, const UIDbDataForms& row, bool drawTextSeparately);
    virtual ~UIForm();
    UIForm(const UIForm&) = delete;
    UIForm& operator=(const UIForm&) = delete;
    // A moved form leaves its groups, backgrounds, events and locks to the new one.
    UIForm(UIForm&&);

    // The forms-table reader: a form for every row whose id is above 0, through the manager's
    // CreateForm, appended to its forms with its first group enabled. The read's result, with
    // `error` naming the fault of a damaged table (a row whose counts, designed size or offsets
    // are beyond the limits of UIRowChecks.h makes no form).
    static ESResult Create(FSFileSpec& file, UIManager* manager, UString* error = nullptr);

    virtual void Activate();
    virtual void Deactivate();
    virtual void Open();
    virtual void Close();
    virtual void AddIMEResultString(const UWideString& text);
    virtual ESResult ChangeIMECompositionString(const UWideString& text, const UString& attributes,
                                                unsigned long cursor);
    virtual ESResult CloseIMECompositionString();
    virtual ESResult OpenIMECompositionString();
    virtual void RelayoutForm(const GERectangle& screen);
    virtual void SetHelpTextPopupLocation();
    virtual void UpdateInformation() {}
    virtual ESResult UpdateKeyboard();
    virtual ESResult UpdateMouse();
    virtual ESResult UpdateTranslatedKey(const char* text, short length);
    virtual void SetRectangle(const GERectangle& rectangle) { mRectangle = rectangle; }
    virtual bool GetShouldFadeIn() const { return false; }

    // Drawing, on the graphics thread.
    virtual void CopyData();
    virtual void DrawPolygons();
    virtual void DrawTextA();
    virtual void DrawBackground(const GERectangle& area);

    long GetID() const { return mID; }

    // What the layout reads of a form: the height of the screen it was designed for, the size it
    // is drawn mapped from (0 high: not mapped) and the size in pixels of its manager's screen.
    unsigned long GetDesignedHeight() const { return mDesignedHeight; }
    unsigned long GetDesignedWidth() const { return mDesignedWidth; }
    unsigned long GetMappedWidth() const { return mMappedWidth; }
    unsigned long GetMappedHeight() const { return mMappedHeight; }
    unsigned long GetScreenWidth() const { return mScreenWidth; }
    unsigned long GetScreenHeight() const { return mScreenHeight; }
    void SetDesignedHeight(unsigned long height) { mDesignedHeight = height; }
    void SetMappedSize(unsigned long width, unsigned long height)
    {
        mMappedWidth = width;
        mMappedHeight = height;
    }
    void SetScreenSize(unsigned long width, unsigned long height)
    {
        mScreenWidth = width;
        mScreenHeight = height;
    }

    UIManager* GetManager() const { return mManager; }
    void SetManager(UIManager* manager) { mManager = manager; }

    // The control slots (tab order); empty slots are null. Controls a form makes from its rows
    // are its own while it is open; controls game code adds stay the caller's.
    void SetControlCount(unsigned long count);
    unsigned long GetControlCount() const { return static_cast<unsigned long>(mControls.size()); }
    UIControl* GetControl(unsigned long slot) const
    {
        return slot < mControls.size() ? mControls[slot] : nullptr;
    }
    void SetControl(unsigned long slot, UIControl* control)
    {
        if (slot < mControls.size())
            mControls[slot] = control;
    }
    // The control of that control id, searched from the last slot; null when none.
    UIControl* GetControlById(uint64_t id) const;

    // The entity groups, made empty and disabled; the form owns them.
    void SetEntityGroupCount(unsigned long count);
    unsigned long GetEntityGroupCount() const
    {
        return static_cast<unsigned long>(mEntityGroups.size());
    }
    UIEntityGroup* GetEntityGroup(unsigned long index) const
    {
        return index < mEntityGroups.size() ? mEntityGroups[index] : nullptr;
    }
    // The group holding the control of that id, searched from the last group; the first group
    // when none holds it; null without groups.
    UIEntityGroup* GetEntityGroupById(uint64_t controlID) const;
    // Puts the control in its slot and in entity group `group`: keseOutOfRange, and nothing
    // changed, for a group at or past the form's group count or a slot outside the form.
    ESResult AddControl(UIControl* control, uint64_t group);

    // The rows of the controls table that belong to this form (the controls-table loader adds
    // them).
    void AddControlRow(unsigned long row) { mControlRows.push_back(UICDatabase{row, nullptr}); }
    void ClearControlRows();
    const std::vector<UICDatabase>& GetControlRows() const { return mControlRows; }

    UIControl* GetKeyboardCaptured() const { return mKeyboardCaptured; }
    // Also runs the keyboard-captured event when one is set.
    void SetKeyboardCaptured(UIControl* control);
    UIControl* GetMouseCaptured() const { return mMouseCaptured; }
    void SetMouseCaptured(UIControl* control) { mMouseCaptured = control; }
    UIControl* GetMouseOverControl() const { return mMouseOverControl; }
    // The pointer leaves the old control (trigger 1011) and enters the new one (1010); the help
    // text of the new one waits for the help delay.
    void SetMouseOverControl(UIControl* control);
    const GE2DPoint& GetMouseLocation() const { return mMouseLocation; }
    void SetMouseLocation(const GE2DPoint& point) { mMouseLocation = point; }
    // Finds the control under the pointer (before each UpdateMouse).
    void UpdateMouseLocation(const GE2DPoint& pointer);

    bool GetTabbingOn() const { return mTabbingOn; }
    void SetTabbingOn(bool on) { mTabbingOn = on; }
    // Turns tabbing on or off; turned on, the lowest tabable slot takes the focus.
    void SetTabbing(bool on);
    unsigned long GetTabIndex() const { return mTabIndex; }
    void SetTabIndex(unsigned long slot) { mTabIndex = slot; }
    // The focus to that slot when its control is tabable (true), else it stays.
    bool SetTabStop(unsigned long slot);
    // Moves the focus to the next (previous) slot, wrapping, whose control is shown, tabable and
    // in an enabled group; a run of radio buttons is one stop, landing on its checked button.
    void Tab();
    void ShiftTab();
    // When the control in `slot` is an unchecked radio button, the slot of the checked one of its
    // run (searched downwards, then upwards).
    void CheckedRadioButton(long& slot) const;

    // The form's hot keys by group; the form owns its copies.
    void AddHotKey(const UIHotKey& key, unsigned long group);
    // A hot key on keyboard code `key` with up to three modifiers (kUIHotKeyNoModifier and above
    // for none) and its four events, enabled; the caller's reference of each event given passes
    // to the form.
    void AddHotKey(unsigned long key, unsigned long modifier1, unsigned long modifier2,
                   unsigned long modifier3, UIEvent* justPressed, UIEvent* pressed,
                   UIEvent* justUnpressed, UIEvent* doublePressed, unsigned long group,
                   bool passThrough);
    // Deletes hot key `index` of group `group`, or every key of the group; a group or index out
    // of range changes nothing.
    void RemoveHotKey(unsigned long index, unsigned long group);
    void RemoveAllHotKeysForAGroup(unsigned long group);
    void RemoveAllHotKeys();
    // Deletes the hot keys of one group; the other groups keep theirs.
    void RemoveHotKeyGroup(unsigned long group);
    void SetHotKeyGroupEnabled(unsigned long group, bool enabled);
    const std::vector<UIHotKey*>& GetHotKeys() const { return mHotKeys; }

    // The form events: types 0 to 12 (kUIForm...Event); the slot's old handler is let go, the new
    // one bound; null empties it.
    ESResult SetFormEvent(unsigned long type, UIEvent* event);
    UIEvent* GetFormEvent(unsigned long type) const
    {
        return type < kUIFormEventCount ? mFormEvents[type] : nullptr;
    }
    void SetFormUpdateEvent(UIEvent* event) { SetEventSlot(mUpdateEvent, event); }
    UIEvent* GetFormUpdateEvent() const { return mUpdateEvent; }
    void SetFormActivateEvent(UIEvent* event) { SetEventSlot(mActivateEvent, event); }
    void SetFormDeactivateEvent(UIEvent* event) { SetEventSlot(mDeactivateEvent, event); }
    void SetFormKeyboardCapturedEvent(UIEvent* event)
    {
        SetEventSlot(mKeyboardCapturedEvent, event);
    }
    void SetFormRelayoutEvent(UIEvent* event) { SetEventSlot(mRelayoutEvent, event); }

    // The form's music (lower-cased; "none" stops the music, empty leaves it).
    const UWideString& GetMusicName() const { return mMusicName; }
    void SetMusicName(const UWideString& name);

    // Help texts: the label that shows them, as a popup at the pointer or in place.
    void SetHelpLabel(UIControl* label) { mHelpLabel = label; }
    UIControl* GetHelpLabel() const { return mHelpLabel; }
    bool GetUseToolTips() const { return mUseToolTips; }
    void SetUseToolTips(bool on)
    {
        mUseToolTips = on;
        mToolTipShadow = on;
    }
    unsigned long GetHelpTextDelay() const { return mHelpTextDelay; }
    // The time the pointer rests on a control before its help shows (at least 1 ms).
    void SetHelpTextDelay(unsigned long milliseconds);
    void UpdateHelpText(bool force);
    // The help text of the control under the pointer changed: the help label takes it (a shown
    // help popup that fits its text is placed and shown again at its new size).
    void UpdateHelpString();
    // The popup drawn above every control (one per form), or null.
    void SetPopup(UIControl* control);
    UIControl* GetPopup() const { return mPopup; }
    UIControl* GetDrawPopup() const { return mDrawPopup; }
    static void GetToolTipShadowRectangle(const GERectangle& rectangle, GERectangle& shadow);

    // Dirty areas (user-interface and graphics threads): queued once while a fresh entry covers
    // them, each repainted for the manager's dirty frame count of frames. An area with an edge
    // that is not a number is dropped; edges beyond 2^22 pixels are brought to 2^22.
    void AddDirtyRectangle(const GERectangle& area);
    // The queued areas, oldest first, and their entries.
    std::vector<GERectangle> GetDirtyRectangles() const;
    std::vector<UIDirtyRectangle> GetDirtyEntries() const;
    void ClearDirtyRectangles();
    // Marks dirty every shown control of an enabled group whose rectangle meets the area.
    void RedrawIntersectControls(const GERectangle& area);
    void SetAllControlsDirty();
    // The areas to repaint in the frame being drawn, free of overlaps (areas bounded as above).
    void AddCopyDirtyRectangle(const GERectangle& area);
    const std::vector<GERectangle>& GetCopyRectangles() const { return mCopyRectangles; }
    // The rectangles of the visible forms above this one (the manager rebuilds them).
    void ClearClipRectangles() { mClipRectangles.clear(); }
    void AddClipRectangle(const GERectangle& rectangle) { mClipRectangles.push_back(rectangle); }
    const std::vector<GERectangle>& GetClipRectangles() const { return mClipRectangles; }
    // That slot of the draw list takes the control in the same slot.
    void AddDrawControl(unsigned long slot);
    UIControl* GetDrawControl(unsigned long slot) const
    {
        return slot < mDrawControls.size() ? mDrawControls[slot] : nullptr;
    }
    // A control's text without painting over what lies above it: the forms above, the popup
    // being drawn. The first failing draw ends it and is returned.
    ESResult DrawClippedText(const GERectangle& area, GEText* text, UIControl* control);
    ESResult DrawWindowClippedText(const GERectangle& area, GEText* text, UIControl* control);

    // The backgrounds, ordered by draw priority (lowest first, a new one before those of equal
    // priority); the form owns them. The background lock guards them against the drawing thread.
    void AddBackground(UIBackground* background);
    // Takes out the background with the id of `background` and deletes it (and `background`
    // when that is another object).
    void RemoveBackground(UIBackground* background);
    // Every background's textures loaded or given back, in draw order.
    void LoadBackgrounds();
    void UnloadBackgrounds();
    const std::vector<UIBackground*>& GetBackgrounds() const { return mBackgrounds; }
    UIBackground* GetBackgroundByID(uint64_t id) const;
    TSCriticalSection& GetBackgroundLock() const { return *mDrawBackgroundLock; }

    const GERectangle& GetRectangle() const { return mRectangle; }
    bool GetUseExclusiveCoords() const { return mUseExclusiveCoords; }
    void SetUseExclusiveCoords(bool exclusive) { mUseExclusiveCoords = exclusive; }
    float GetOpacity() const { return mOpacity; }
    void SetOpacity(float opacity) { mOpacity = opacity; }
    bool GetDrawTextSeparately() const { return mDrawTextSeparately; }
    const UILayoutUtility& GetLayout() const { return mLayout; }
    // Whether the form was built from a table row (its rectangle follows its layout).
    bool GetHasLayout() const { return mHasLayout; }
    bool GetIsOpen() const { return mIsOpen; }

    void SetFormManager(UIFormManager* manager);
    UIFormManager* GetFormManager() const { return mFormManager.get(); }

    // The form events read from the form-events table.
    std::vector<UIEventData> mFormEventData;

    // Tab (15) and either Shift (225) of the system keyboard, fetched by the first form built.
    static inline ISEntity* sTabKey = nullptr;
    static inline ISEntity* sShiftKey = nullptr;
    // The control whose text is being drawn, null outside a control's text drawing.
    static inline UIControl* sTextControl = nullptr;

private:
    void InitializeDefaults(unsigned long controlCount, unsigned long groupCount);
    void SetEventSlot(UIEvent*& slot, UIEvent* event);
    static void ReleaseEventSlot(UIEvent*& slot);
    ESResult RunEvent(UIEvent* event);
    void ResetFocus();
    bool TabCandidate(unsigned long slot) const;
    bool IsRadio(unsigned long slot) const;
    void MoveFocus(bool forwards);
    UIControl* HitTest(const GE2DPoint& pointer, bool mappedPass, bool anchorFive) const;
    void DeleteOwnControls();
    bool ShowHelpLabel(bool show);

    long mID;
    bool mToolTipShadow = false;
    std::vector<std::vector<UIHotKey*>> mHotKeyGroups;
    std::vector<UIHotKey*> mHotKeys;
    std::vector<UIBackground*> mBackgrounds;
    std::vector<UICDatabase> mControlRows;
    std::deque<UIDirtyRectangle> mDirtyRectangles;
    std::vector<GERectangle> mCopyRectangles;
    std::vector<GERectangle> mClipRectangles;
    std::unique_ptr<UIFormManager> mFormManager;
    UILayoutUtility mLayout;
    GERectangle mRectangle;
    UWideString mMusicName;
    GE2DPoint mMouseLocation;
    std::vector<UIEntityGroup*> mEntityGroups;
    std::vector<UIControl*> mControls;
    std::vector<UIControl*> mDrawControls;
    UIManager* mManager = nullptr;
    UIControl* mKeyboardCaptured = nullptr;
    UIControl* mMouseCaptured = nullptr;
    UIControl* mPopup = nullptr;
    UIControl* mDrawPopup = nullptr;
    UIControl* mMouseOverControl = nullptr;
    UIControl* mHelpLabel = nullptr;
    UIEvent* mFormEvents[kUIFormEventCount] = {};
    UIEvent* mDefaultWheelEvent = nullptr;
    UIEvent* mUpdateEvent = nullptr;
    UIEvent* mActivateEvent = nullptr;
    UIEvent* mDeactivateEvent = nullptr;
    UIEvent* mKeyboardCapturedEvent = nullptr;
    UIEvent* mRelayoutEvent = nullptr;
    std::unique_ptr<TMPoll> mHelpPoll;
    std::unique_ptr<TSCriticalSection> mDrawBackgroundLock;
    // The dirty queue's own short lock: the copy pass and the input pass both queue areas.
    std::unique_ptr<TSCriticalSection> mDirtyLock;
    unsigned long mTabIndex = 0;
    long mPopupDrawFrames = 0;
    unsigned long mDesignedWidth = 0;
    unsigned long mDesignedHeight = 0;
    unsigned long mHelpTextDelay = 1;
    unsigned long mOpenTime = 0;
    unsigned long mMappedWidth = 0;
    unsigned long mMappedHeight = 0;
    unsigned long mScreenWidth = 0;
    unsigned long mScreenHeight = 0;
    float mOpacity = 1.0f;
    bool mUseToolTips = false;
    bool mTabbingOn = false;
    bool mDrawTextSeparately = true;
    bool mUseExclusiveCoords = false;
    bool mHasLayout = false;
    bool mIsOpen = false;
};
