// The root of the toolkit: it loads every screen from the seven interface tables, owns the forms
// of the forms table, keeps the form stack (the top form, last, takes all input) and the list of
// forms shown (bottom first, with the clip lists of what lies above each), routes the keyboard
// and the mouse of each interface pass to the top form, runs the queued control triggers in the
// same pass, plays each form's music and hands the drawing of the shown forms to the graphics
// thread.
//
// Locks, always taken in this order: the manager's lock (stack, routing, music) and then its
// draw lock (the draw list and the drawing passes); the copy pass at the start of a frame takes
// both, so that it never reads the shown forms while a stack operation changes them. Both are
// recursive: handlers run inside UpdateUI and push and pop forms. The trigger queue has a short
// lock of its own, so that the graphics thread and a test fixture's thread may append while a
// handler runs.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "GE2DPoint.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "GETextureManager.h"
#include "UIEvent.h"
#include "UIEventTrigger.h"
#include "UIForm.h"
#include "UWideString.h"

class FSPath;
class GEBitmap;
class GEFont;
class GERasterizer;
class GETexture;
class ISEntity;
class SESMInstanceNode;
class SESoundManager;
class TSCriticalSection;
class UIBackground;
class UIBackgroundTable;
class UIControl;
class UIControlsTable;
class UIEntityGroup;
class UIIMECandidate;
class UIManager;
class UResourceFile;
struct UIIMECandidateList;
struct UIDbDataForms;

// The shared control images cut from "textures\UIControls", in their order; each is one 20 x 20
// cell of the atlas.
enum UIControlImage : unsigned long
{
    kUICheckBoxCheckedImage,
    kUICheckBoxCheckedDownImage,
    kUICheckBoxUncheckedImage,
    kUICheckBoxUncheckedDownImage,
    kUIRadioCheckedImage,
    kUIRadioCheckedDownImage,
    kUIGridR1C0Image,
    kUIGridR1C1Image,
    kUIGridR1C2Image,
    kUIGridR1C3Image,
    kUIComboArrowDownImage,
    kUIComboArrowImage,
    kUIGridR2C0Image,
    kUIGridR2C1Image,
    kUIGridR2C2Image,
    kUIGridR2C3Image,
    kUISliderThumbImage,
    kUICheckBoxThirdStateImage,
    kUICheckBoxThirdStateDownImage,
    kUIGridR3C2Image,
    kUIGridR3C3Image,
    kUIControlImageCount
};

// The game's handler makers: the handler of an event id with one reference for the caller, or
// null when the factory does not know the id.
typedef UIEvent* (*UIControlEventFactory)(UIForm* form, unsigned long eventID);
typedef UIEvent* (*UIFormEventFactory)(unsigned long eventID);

// The manager's own trigger queue: first in, first out, under a lock of its own.
class UILockedTriggerQueue : public UITriggerQueue
{
public:
    UILockedTriggerQueue();
    ~UILockedTriggerQueue() override;
    UILockedTriggerQueue(const UILockedTriggerQueue&) = delete;
    UILockedTriggerQueue& operator=(const UILockedTriggerQueue&) = delete;

    void AddTrigger(const UIEventTrigger& trigger) override;
    // The oldest record, false when the queue is empty.
    bool TakeTrigger(UIEventTrigger& trigger);
    // Takes out the records of `form` in their order; the others stay in theirs.
    std::vector<UIEventTrigger> TakeTriggersOf(const UIForm* form);
    size_t GetCount() const;

private:
    std::unique_ptr<TSCriticalSection> mLock;
    std::deque<UIEventTrigger> mTriggers;
    std::atomic<size_t> mCount{0};
};

// A watcher of the form stack, told of each form pushed ("push") or popped ("pop") with its id,
// after the stack changed and under the manager's lock. One for all managers, none by default.
using UIFormStackWatcher = void (*)(const char* change, long formID);

class UIManager
{
public:
    UIManager();
    UIManager(GERasterizer* rasterizer, SESoundManager* soundManager, unsigned long dirtyFrameCount,
              unsigned long textureOption, UResourceFile* resource, unsigned long screenIndex);
    virtual ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Loads the seven tables in their order (fonts, forms, backgrounds, controls, control events,
    // form events, hot keys), each named `prefix` + its file and found through the table finder.
    // A missing table, or a fonts, forms or backgrounds table that cannot be read, stops the
    // program through the verification message.
    void LoadDatabase(FSPath* path, const UString& prefix);
    // Empties the controls, backgrounds and fonts tables.
    void RemoveDatabase();

    // The form of the forms table with that id (first in creation order), else the stack's form
    // of that id nearest the top (a form game code made and pushed), else null.
    UIForm* GetFormByID(long id) const;
    // Takes a form into the manager's forms (the manager owns and deletes it).
    void AddForm(UIForm* form);
    const std::vector<UIForm*>& GetAllForms() const { return mForms; }

    // The form stack. Push opens a form on top (covered forms below it close while covered),
    // Pop closes the top one and shows again what it covered, PopTo pops down to a form of the
    // stack, SwapForm replaces the top form. A form already on the stack is not pushed again; a
    // form without a manager takes this one. Handlers may call them from inside UpdateUI.
    void Push(UIForm* form);
    void Pop();
    void PopTo(UIForm* form);
    void SwapForm(UIForm* form);
    UIForm* GetTopForm() const;
    // The stack's watcher (null for none), and a change told to it (also by code that shows a
    // form of its own beside the stack).
    static void SetStackWatcher(UIFormStackWatcher watcher);
    static void TellStackWatcher(const char* change, long formID);
    // The stack from the bottom, and the forms shown (bottom first).
    const std::vector<UIForm*>& GetForms() const { return mFormStack; }
    const std::vector<UIForm*>& GetVisibleForms() const { return mVisibleForms; }
    const std::vector<UIForm*>& GetDrawForms() const { return mDrawForms; }

    // One interface pass: the keyboard, the mouse (its result is the pass's), then every queued
    // trigger (those queued by a handler run in the same pass) and the music requests.
    virtual ESResult UpdateUI(const GE2DPoint& pointer);
    virtual ESResult UpdateKeyboard();
    virtual ESResult UpdateMouse(const GE2DPoint& pointer);
    // Set by the game when its main form changes state: the next keyboard pass runs regardless.
    void SetForceKeyboardUpdate(bool force) { mForceKeyboardUpdate = force; }

    // Text and composition input for the top form; 0 on an empty stack.
    ESResult UpdateTranslatedKey(const char* text, short length);
    void AddIMEResultString(const UWideString& text);
    virtual ESResult ChangeIMECompositionString(const UWideString& text, const UString& attributes,
                                                unsigned long cursor);
    virtual ESResult CloseIMECompositionString();
    virtual ESResult OpenIMECompositionString();

    // Runs the queued triggers of `form` now; the others keep their order (a closing form).
    void ProcessAllEventsForForm(UIForm* form);

    // Drawing, on the graphics thread: the copy at the start of a frame, the polygons in the
    // scene pass, the text when the frame is done.
    void CopyData();
    void DrawPolygons();
    void DrawTextA();
    void DrawText() { DrawTextA(); }
    // The composition candidate window's rectangle while it is drawn; false when it is not.
    virtual bool GetCandidateRectangle(GERectangle& rectangle) const;

    // The composition candidate window of the input method: made once with `font` (later calls
    // give the same window) and owned by the manager. Opening places it under the control of the
    // top form that has the keyboard, when that control composes text and the screen has a
    // window; each candidate list (a record of `bytes` bytes with its strings) fills it, and a
    // list of style 2 with fewer than two candidates hides it. Without the window, or without a
    // composing control, nothing changes.
    UIIMECandidate* CreateIMECandidateWindow(GEFont* font);
    UIIMECandidate* GetIMECandidateWindow() const { return mIMECandidateWindow.get(); }
    void OpenIMECandidateWindow();
    void ChangeIMECandidateWindow(const UIIMECandidateList& list, uint64_t bytes);
    void CloseIMECandidateWindow();
    // The platform's candidate list (game text) for the composing control: a list opens the
    // window when it is closed and fills it with `selected` (below 0: none) highlighted; an empty
    // list closes it.
    void SetIMECandidates(const std::vector<std::string>& candidates, long selected);
    // Whether the window is shown (interface side) and drawn in the current frame (draw side).
    bool IsIMECandidateOpen() const { return mIMECandidateOpen; }
    bool IsIMECandidateDrawn() const { return mIMECandidateDrawn; }

    // Routes a changed area of `form` to the forms that must redraw it: the top form alone, or
    // every shown form from `form` up that meets it (with its controls there marked dirty).
    void AddDirtyRectangle(const GERectangle& area, UIForm* form);
    void RedrawAll();
    void RelayoutAllForms();
    void ResetClippedForms();

    // Music: the form music, loaded by name (lower-cased) and started looping at the next pass.
    // StartMusic and SetMusicVolume call through sStartMusic and sSetMusicVolume.
    virtual void StartMusic(const UWideString& name);
    void StopMusic();
    virtual void SetMusicVolume(float volume);
    // The bodies the two overridable music calls start at, and their slots: a mod's native module
    // may replace the bodies (the game enters them into its table of overridable functions).
    static void StartMusicBody(UIManager* manager, const UWideString& name);
    static void SetMusicVolumeBody(UIManager* manager, float volume);
    static inline void (*sStartMusic)(UIManager*, const UWideString&) = &StartMusicBody;
    static inline void (*sSetMusicVolume)(UIManager*, float) = &SetMusicVolumeBody;
    const UWideString& GetMusicName() const { return mMusicName; }
    long GetMusicSample() const { return mMusicSample; }
    SESMInstanceNode* GetMusicInstance() const { return mMusicInstance; }
    float GetMusicVolume() const { return mMusicVolume; }
    SESoundManager* GetSoundManager() const { return mSoundManager; }
    void SetSoundManager(SESoundManager* soundManager) { mSoundManager = soundManager; }

    // The factories the tables build with: a form of a forms-table row, the control of a
    // controls-table row (the row's own factory, which asks CreateUserDefinedControl for the
    // game's own kinds, types from 1000; the row's font is chosen then) and the game's own
    // background kinds (types above 5).
    virtual UIForm* CreateForm(const UIDbDataForms& row);
    virtual UIControl* CreateControl(const UIControlsTable& row, UIForm* form);
    virtual UIControl* CreateUserDefinedControl(const UIControlsTable& row, UIForm* form)
    {
        (void)row, (void)form;
        return nullptr;
    }
    virtual UIBackground* CreateUserDefinedBackground(const UIBackgroundTable& row, UIForm* form)
    {
        (void)row, (void)form;
        return nullptr;
    }

    // The shared control images: the atlas is loaded once, through the texture manager of the
    // interface (else the program's), when the tables load. False, with no images, when the atlas
    // cannot be loaded.
    bool LoadControlImages();
    GEBitmap* GetControlImage(unsigned long image) const
    {
        return image < mControlImages.size() ? mControlImages[image] : nullptr;
    }
    GETexture* GetControlsTexture() const { return mControlsTexture; }
    // A face of shared image `image` drawn over `rectangle` (one reference for the caller); null
    // without the image.
    GEBitmap* CreateBitmapForScaledControl(unsigned long image, const GERectangle& rectangle) const;

    // The rasterizer and screen the interface draws on, and the texture manager and description
    // its pictures load with.
    virtual GERasterizer* GetRasterizer() const { return mRasterizer; }
    virtual unsigned long GetScreen() const { return mScreen; }
    void SetRasterizer(GERasterizer* rasterizer, unsigned long screen)
    {
        mRasterizer = rasterizer;
        mScreen = screen;
    }
    // The size in pixels of the screen the forms are laid out on: the one set, else the window
    // of the rasterizer's screen; 0 x 0 when there is neither.
    void SetScreenSize(unsigned long width, unsigned long height)
    {
        mScreenWidth = width;
        mScreenHeight = height;
    }
    void GetScreenSize(unsigned long& width, unsigned long& height) const;
    GETextureManager* GetTextureManager() const { return mTextureManager; }
    unsigned long GetTextureOption() const { return mTextureOption; }
    void SetTextureManager(GETextureManager* textures) { mTextureManager = textures; }
    const GETextureDescription& GetTextureDescription() const { return mTextureDescription; }
    void SetTextureDescription(const GETextureDescription& description)
    {
        mTextureDescription = description;
    }
    UResourceFile* GetResource() const { return mResource; }
    // How many consecutive frames a changed area or text is drawn again.
    unsigned long GetDirtyFrameCount() const { return mDirtyFrameCount; }
    void SetDirtyFrameCount(unsigned long frames) { mDirtyFrameCount = frames; }

    // Where fired control triggers go: the queue set, else the manager's own.
    UITriggerQueue* GetTriggerQueue() const
    {
        return mTriggerQueue != nullptr ? mTriggerQueue : mOwnTriggers.get();
    }
    void SetTriggerQueue(UITriggerQueue* queue) { mTriggerQueue = queue; }
    size_t GetQueuedTriggerCount() const { return mOwnTriggers->GetCount(); }

    // The two locks, in their order.
    TSCriticalSection& GetLock() const { return *mCriticalSection; }
    TSCriticalSection& GetDrawLock() const { return *mDrawCriticalSection; }

    // The game's handler factories, asked in the order they were added; the first handler made
    // is taken.
    void AddControlEventFactory(UIControlEventFactory factory)
    {
        mControlEventFactories.push_back(factory);
    }
    void AddFormEventFactory(UIFormEventFactory factory) { mFormEventFactories.push_back(factory); }
    UIEvent* CreateControlEvent(UIForm* form, unsigned long eventID) const;
    UIEvent* CreateFormEvent(unsigned long eventID) const;

    // The wheel's scroll step: 0 for no turn, -1 for a turn away from the user, +1 towards.
    static long GetMouseWheelScrollAmount();

    static void SetMouseLeftHanded(bool leftHanded)
    {
        if (leftHanded != sMouseLeftHanded) {
            ISEntity* const left = sLMouseButton;
            sLMouseButton = sRMouseButton;
            sRMouseButton = left;
        }
        sMouseLeftHanded = leftHanded;
    }
    static inline bool sMouseLeftHanded = false;
    // The system mouse's left and right buttons (swapped for the left-handed) and its wheel.
    static inline ISEntity* sLMouseButton = nullptr;
    static inline ISEntity* sRMouseButton = nullptr;
    static inline ISEntity* sMouseWheel = nullptr;
    // Whether the buttons above are the system mouse's, taken by a manager's construction, and
    // the number of managers alive.
    static inline bool sButtonsOfTheMouse = false;
    static inline unsigned long sManagers = 0;

private:
    void Construct();
    void CreateBackgrounds();
    void ClearDrawList();
    void RebuildClipLists();
    void HideCoveredBy(UIForm* form);
    void ShowCoveredBy(UIForm* leaving);
    void MarkDirtyFromBottom(const GERectangle& area);
    void RemoveVisible(UIForm* form);
    bool IsOnStack(const UIForm* form) const;
    void StopMusicInstance();
    void ReleaseControlImages();
    // The control of the top form that has the keyboard and composes text, else null.
    UIControl* ComposingControl() const;

    std::unique_ptr<TSCriticalSection> mCriticalSection;
    std::unique_ptr<TSCriticalSection> mDrawCriticalSection;
    std::vector<UIControlEventFactory> mControlEventFactories;
    std::vector<UIFormEventFactory> mFormEventFactories;
    std::vector<UIForm*> mFormStack;
    std::vector<UIForm*> mForms;
    std::vector<UIForm*> mVisibleForms;
    std::unique_ptr<UILockedTriggerQueue> mOwnTriggers;
    UITriggerQueue* mTriggerQueue = nullptr;
    std::vector<UIForm*> mDrawForms;
    UWideString mMusicName;
    GERasterizer* mRasterizer = nullptr;
    SESoundManager* mSoundManager = nullptr;
    UResourceFile* mResource = nullptr;
    SESMInstanceNode* mMusicInstance = nullptr;
    GETextureManager* mTextureManager = nullptr;
    GETextureDescription mTextureDescription;
    GETexture* mControlsTexture = nullptr;
    std::vector<GEBitmap*> mControlImages;
    long mMusicSample = -1;
    float mMusicVolume = 1.0f;
    unsigned long mDirtyFrameCount = 2;
    unsigned long mScreen = 0;
    unsigned long mTextureOption = 0;
    unsigned long mScreenWidth = 0;
    unsigned long mScreenHeight = 0;
    bool mStopMusicPending = false;
    bool mStartMusicPending = false;
    bool mForceKeyboardUpdate = false;
    std::unique_ptr<UIIMECandidate> mIMECandidateWindow;
    bool mIMECandidateOpen = false;
    bool mIMECandidateDrawn = false;
};
