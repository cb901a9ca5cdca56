// The toolkit's form manager: the stack of open forms (top last), each known by its id, with what
// the controls, events, hot keys and backgrounds reach through it: the rasterizer and screen they
// draw on, the texture manager, the dirty frame count, the trigger queue, the event factories, the
// mouse-button entities and the user-defined background hook. The form keeps its control slots,
// entity groups, captures, dirty areas and backgrounds; opening, input routing and drawing come
// with the interface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "GE2DPoint.h"
#include "GEColor.h"
#include "GERectangle.h"
#include "GETextureManager.h"
#include "UIEvent.h"
#include "UIEventTrigger.h"

class GERasterizer;
class ISEntity;
class TSCriticalSection;
class UIBackground;
class UIBackgroundTable;
class UIControl;
class UIEntityGroup;
class UIManager;

class UIForm
{
public:
    explicit UIForm(long id);
    virtual ~UIForm();
    UIForm(const UIForm&) = delete;
    UIForm& operator=(const UIForm&) = delete;
    // A moved form leaves its groups, backgrounds and lock to the new one.
    UIForm(UIForm&&);

    long GetID() const { return mID; }

    // What the layout reads of a form: the height of the screen it was designed for, the size it
    // is drawn mapped from (0 high: not mapped) and the size in pixels of its manager's screen.
    unsigned long GetDesignedHeight() const { return mDesignedHeight; }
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

    // The control slots (tab order); empty slots are null. The form does not own the controls
    // here.
    void SetControlCount(unsigned long count) { mControls.assign(count, nullptr); }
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

    UIControl* GetKeyboardCaptured() const { return mKeyboardCaptured; }
    void SetKeyboardCaptured(UIControl* control) { mKeyboardCaptured = control; }
    UIControl* GetMouseCaptured() const { return mMouseCaptured; }
    void SetMouseCaptured(UIControl* control) { mMouseCaptured = control; }
    UIControl* GetMouseOverControl() const { return mMouseOverControl; }
    void SetMouseOverControl(UIControl* control) { mMouseOverControl = control; }
    const GE2DPoint& GetMouseLocation() const { return mMouseLocation; }
    void SetMouseLocation(const GE2DPoint& point) { mMouseLocation = point; }

    bool GetTabbingOn() const { return mTabbingOn; }
    void SetTabbingOn(bool on) { mTabbingOn = on; }
    unsigned long GetTabIndex() const { return mTabIndex; }
    void SetTabIndex(unsigned long slot) { mTabIndex = slot; }
    // Moves the focus to the next slot after the current one (wrapping) whose control is shown,
    // tabable and in an enabled group.
    void Tab();

    // Areas to redraw, in the order they were added.
    void AddDirtyRectangle(const GERectangle& area) { mDirtyRectangles.push_back(area); }
    const std::vector<GERectangle>& GetDirtyRectangles() const { return mDirtyRectangles; }
    // Marks dirty every control of the form whose rectangle meets the area.
    void RedrawIntersectControls(const GERectangle& area);

    // The backgrounds, ordered by draw priority (lowest first, a new one before those of equal
    // priority); the form owns them. The background lock guards them against the drawing thread.
    void AddBackground(UIBackground* background);
    const std::vector<UIBackground*>& GetBackgrounds() const { return mBackgrounds; }
    TSCriticalSection& GetBackgroundLock() const { return *mDrawBackgroundLock; }

    const GERectangle& GetRectangle() const { return mRectangle; }
    void SetRectangle(const GERectangle& rectangle) { mRectangle = rectangle; }
    bool GetUseExclusiveCoords() const { return mUseExclusiveCoords; }
    void SetUseExclusiveCoords(bool exclusive) { mUseExclusiveCoords = exclusive; }
    float GetOpacity() const { return mOpacity; }
    void SetOpacity(float opacity) { mOpacity = opacity; }

    // The form events read from the form-events table.
    std::vector<UIEventData> mFormEventData;

    // Tab (15) and either Shift (225) of the system keyboard, fetched by the first form built.
    static inline ISEntity* sTabKey = nullptr;
    static inline ISEntity* sShiftKey = nullptr;

private:
    long mID;
    unsigned long mDesignedHeight = 0;
    unsigned long mMappedWidth = 0;
    unsigned long mMappedHeight = 0;
    unsigned long mScreenWidth = 0;
    unsigned long mScreenHeight = 0;
    UIManager* mManager = nullptr;
    std::vector<UIControl*> mControls;
    std::vector<UIEntityGroup*> mEntityGroups;
    UIControl* mKeyboardCaptured = nullptr;
    UIControl* mMouseCaptured = nullptr;
    UIControl* mMouseOverControl = nullptr;
    GE2DPoint mMouseLocation;
    bool mTabbingOn = false;
    unsigned long mTabIndex = 0;
    std::vector<GERectangle> mDirtyRectangles;
    std::vector<UIBackground*> mBackgrounds;
    std::unique_ptr<TSCriticalSection> mDrawBackgroundLock;
    GERectangle mRectangle;
    bool mUseExclusiveCoords = false;
    float mOpacity = 1.0f;
};

// The game's handler makers: the handler of an event id with one reference for the caller, or
// null when the factory does not know the id.
typedef UIEvent* (*UIControlEventFactory)(UIForm* form, unsigned long eventID);
typedef UIEvent* (*UIFormEventFactory)(unsigned long eventID);

class UIManager
{
public:
    UIManager() = default;
    virtual ~UIManager() = default;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // The open form of that id nearest the top, or null.
    UIForm* GetFormByID(long id) const
    {
        for (auto form = mForms.rbegin(); form != mForms.rend(); ++form)
            if ((*form)->GetID() == id)
                return *form;
        return nullptr;
    }
    // Opens a form on top (the manager does not own it); a form without a manager takes this one.
    void Push(UIForm* form)
    {
        if (form->GetManager() == nullptr)
            form->SetManager(this);
        mForms.push_back(form);
    }
    // Replaces the top form (or opens the form when none is open).
    void SwapForm(UIForm* form)
    {
        if (!mForms.empty())
            mForms.pop_back();
        Push(form);
    }
    // Closes the top form (nothing when none is open).
    void Pop()
    {
        if (!mForms.empty())
            mForms.pop_back();
    }
    UIForm* GetTopForm() const { return mForms.empty() ? nullptr : mForms.back(); }
    // The open forms from the bottom of the stack.
    const std::vector<UIForm*>& GetForms() const { return mForms; }

    // The rasterizer and screen the interface draws on, and the texture manager and description
    // its pictures load with.
    virtual GERasterizer* GetRasterizer() const { return mRasterizer; }
    virtual unsigned long GetScreen() const { return mScreen; }
    void SetRasterizer(GERasterizer* rasterizer, unsigned long screen)
    {
        mRasterizer = rasterizer;
        mScreen = screen;
    }
    GETextureManager* GetTextureManager() const { return mTextureManager; }
    void SetTextureManager(GETextureManager* textures) { mTextureManager = textures; }
    const GETextureDescription& GetTextureDescription() const { return mTextureDescription; }
    void SetTextureDescription(const GETextureDescription& description)
    {
        mTextureDescription = description;
    }
    // How many consecutive frames a changed area or text is drawn again.
    unsigned long GetDirtyFrameCount() const { return mDirtyFrameCount; }
    void SetDirtyFrameCount(unsigned long frames) { mDirtyFrameCount = frames; }

    // Where fired control triggers go; without a queue a firing queues nothing.
    UITriggerQueue* GetTriggerQueue() const { return mTriggerQueue; }
    void SetTriggerQueue(UITriggerQueue* queue) { mTriggerQueue = queue; }

    // A changed area of `form`: the top form keeps it as a dirty rectangle; the area of a form
    // below the top is left to the form drawing.
    void AddDirtyRectangle(const GERectangle& area, UIForm* form)
    {
        if (form != nullptr && form == GetTopForm())
            form->AddDirtyRectangle(area);
    }

    // The game's handler factories, asked in the order they were added; the first handler made
    // is taken.
    void AddControlEventFactory(UIControlEventFactory factory)
    {
        mControlEventFactories.push_back(factory);
    }
    void AddFormEventFactory(UIFormEventFactory factory) { mFormEventFactories.push_back(factory); }
    UIEvent* CreateControlEvent(UIForm* form, unsigned long eventID) const;
    UIEvent* CreateFormEvent(unsigned long eventID) const;

    // The game's own background kinds (background types above 5); null makes nothing.
    virtual UIBackground* CreateUserDefinedBackground(const UIBackgroundTable& row, UIForm* form)
    {
        (void)row, (void)form;
        return nullptr;
    }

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

private:
    std::vector<UIForm*> mForms;
    GERasterizer* mRasterizer = nullptr;
    unsigned long mScreen = 0;
    GETextureManager* mTextureManager = nullptr;
    GETextureDescription mTextureDescription;
    unsigned long mDirtyFrameCount = 2;
    UITriggerQueue* mTriggerQueue = nullptr;
    std::vector<UIControlEventFactory> mControlEventFactories;
    std::vector<UIFormEventFactory> mFormEventFactories;
};
