/*
 * Runs the life of one interface form: it is built from a table row, opened, activated,
 * deactivated, closed and laid out again when the screen changes. The control rows are permanent,
 * while the controls made from them exist only between Open and Close; slots, entity groups and
 * the capture and popup fields merely point at those controls. Events sit in slots that hold their
 * own binding and run through RunEvent. Hot keys are owned copies listed both by group and in one
 * overall list. Keyboard composition calls are handed to whichever control has captured the
 * keyboard.
 */
#include "UIForm.h"

#include <algorithm>
#include <string>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "ISKeyboard.h"
#include "PlatText.h"
#include "TMPoll.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "UIAnchor.h"
#include "UIBackground.h"
#include "UIControl.h"
#include "UIControlsTable.h"
#include "UIDbTables.h"
#include "UIEMouseWheelScroll.h"
#include "UIEntityGroup.h"
#include "UIHotKey.h"
#include "UIManager.h"

namespace {

// Works on a copy because the conversion is done in place; a null text gives an empty string.
UWideString LowerCased(const char* text)
{
    std::string copy(text != nullptr ? text : "");
    PlatMbsLwr(copy.data());
    return UWideString(copy.c_str());
}

} // namespace

UIForm::UIForm(const long id) : mID(id)
{
    InitializeDefaults(0, 0);
}

UIForm::UIForm(const unsigned long controlCount, const unsigned long groupCount,
               UIManager* const manager, const unsigned long formID, const bool drawTextSeparately)
    : mID(static_cast<long>(formID)), mManager(manager), mDrawTextSeparately(drawTextSeparately)
{
    InitializeDefaults(controlCount, groupCount);
}

// The help delay must be set in the initializer list, since InitializeDefaults already builds the
// poll from it. The layout is only anchored here; the rectangle is calculated in Open, when the
// screen size is known.
UIForm::UIForm(UIManager* const manager, const UIDbDataForms& row, const bool drawTextSeparately)
    : mID(row.mFormID), mManager(manager), mHelpTextDelay(row.mHelpTextTimeDelay),
      mUseToolTips(row.mUseToolTips != 0), mTabbingOn(row.mTabbingOn != 0),
      mDrawTextSeparately(drawTextSeparately), mUseExclusiveCoords(row.mUseExclusiveCoords != 0),
      mHasLayout(true)
{
    mToolTipShadow = mUseToolTips;
    mMusicName = LowerCased(row.mMusicFile);
    InitializeDefaults(row.mControlCount, row.mControlGroupCount);
    mLayout.SetFromRow(row);
    UIAnchor::AnchorForm(mLayout);
    mDesignedWidth = row.mDesignedWidth;
    mDesignedHeight = row.mDesignedHeight;
}

void UIForm::InitializeDefaults(const unsigned long controlCount, const unsigned long groupCount)
{
    mDrawBackgroundLock = std::make_unique<TSCriticalSection>();
    mDirtyLock = std::make_unique<TSCriticalSection>();
    // The two key entities are looked up together, by the first form constructed once a keyboard
    // exists; the tab key alone tells whether that has happened.
    if (sTabKey == nullptr && gISKeyboard != nullptr) {
        gISKeyboard->GetEntity(15, sTabKey);
        gISKeyboard->GetEntity(225, sShiftKey);
    }
    UIEMouseWheelScroll* const wheel = new UIEMouseWheelScroll();
    mDefaultWheelEvent = wheel;
    SetFormEvent(kUIFormWheelEvent, wheel);
    // A delay of 0 is raised to 1, as in SetHelpTextDelay, so the poll never gets a zero interval.
    if (mHelpTextDelay == 0)
        mHelpTextDelay = 1;
    mHelpPoll = std::make_unique<TMPoll>(mHelpTextDelay, false, false);
    SetControlCount(controlCount);
    SetEntityGroupCount(groupCount);
}

void UIForm::SetHelpTextDelay(const unsigned long milliseconds)
{
    mHelpTextDelay = milliseconds != 0 ? milliseconds : 1;
    mHelpPoll = std::make_unique<TMPoll>(mHelpTextDelay, false, false);
}

// Moving the vectors leaves the source empty, so its destructor deletes no control, group, hot key
// or background that now belongs to this form.
UIForm::UIForm(UIForm&& other)
    : mFormEventData(std::move(other.mFormEventData)), mID(other.mID),
      mToolTipShadow(other.mToolTipShadow), mHotKeyGroups(std::move(other.mHotKeyGroups)),
      mHotKeys(std::move(other.mHotKeys)), mBackgrounds(std::move(other.mBackgrounds)),
      mControlRows(std::move(other.mControlRows)),
      mDirtyRectangles(std::move(other.mDirtyRectangles)),
      mCopyRectangles(std::move(other.mCopyRectangles)),
      mClipRectangles(std::move(other.mClipRectangles)),
      mFormManager(std::move(other.mFormManager)), mLayout(other.mLayout),
      mRectangle(other.mRectangle), mMusicName(other.mMusicName),
      mMouseLocation(other.mMouseLocation), mEntityGroups(std::move(other.mEntityGroups)),
      mControls(std::move(other.mControls)), mDrawControls(std::move(other.mDrawControls)),
      mManager(other.mManager), mDefaultWheelEvent(other.mDefaultWheelEvent),
      mHelpPoll(std::move(other.mHelpPoll)),
      mDrawBackgroundLock(std::move(other.mDrawBackgroundLock)),
      mDirtyLock(std::move(other.mDirtyLock)), mTabIndex(other.mTabIndex),
      mDesignedWidth(other.mDesignedWidth), mDesignedHeight(other.mDesignedHeight),
      mHelpTextDelay(other.mHelpTextDelay), mMappedWidth(other.mMappedWidth),
      mMappedHeight(other.mMappedHeight), mScreenWidth(other.mScreenWidth),
      mScreenHeight(other.mScreenHeight), mOpacity(other.mOpacity),
      mUseToolTips(other.mUseToolTips), mTabbingOn(other.mTabbingOn),
      mDrawTextSeparately(other.mDrawTextSeparately),
      mUseExclusiveCoords(other.mUseExclusiveCoords), mHasLayout(other.mHasLayout)
{
    // Event slots are exchanged instead of copied: each binding must be released by one form only.
    for (unsigned long type = 0; type < kUIFormEventCount; ++type)
        std::swap(mFormEvents[type], other.mFormEvents[type]);
    std::swap(mUpdateEvent, other.mUpdateEvent);
    std::swap(mActivateEvent, other.mActivateEvent);
    std::swap(mDeactivateEvent, other.mDeactivateEvent);
    std::swap(mKeyboardCapturedEvent, other.mKeyboardCapturedEvent);
    std::swap(mRelayoutEvent, other.mRelayoutEvent);
    // Without this both destructors would drop the single reference from the wheel event's
    // construction.
    other.mDefaultWheelEvent = nullptr;
}

UIForm::~UIForm()
{
    for (UIEvent*& slot : mFormEvents)
        ReleaseEventSlot(slot);
    ReleaseEventSlot(mKeyboardCapturedEvent);
    ReleaseEventSlot(mRelayoutEvent);
    ReleaseEventSlot(mUpdateEvent);
    ReleaseEventSlot(mActivateEvent);
    ReleaseEventSlot(mDeactivateEvent);
    // The wheel slot held its own reference; the construction's one goes here.
    if (mDefaultWheelEvent != nullptr)
        mDefaultWheelEvent->Dereference();
    RemoveAllHotKeys();
    // Has to come before the groups are deleted, because it removes each control from every group.
    DeleteOwnControls();
    for (UIEntityGroup* const group : mEntityGroups)
        delete group;
    for (UIBackground* const background : mBackgrounds)
        delete background;
}

ESResult UIForm::Create(FSFileSpec& file, UIManager* const manager, UString* const error)
{
    std::vector<UIDbDataForms> rows;
    const ESResult result = UIReadRecords(file, kUIFormsFile, rows, error);
    // Whatever rows were read become forms, even when the result reports a failure; the result is
    // simply passed on at the end.
    for (const UIDbDataForms& row : rows) {
        if (row.mFormID <= 0 || manager == nullptr)
            continue;
        UIForm* const form = manager->CreateForm(row);
        if (form == nullptr)
            continue;
        manager->AddForm(form);
        // Only the first entity group starts enabled here; a form with no groups skips the step.
        if (UIEntityGroup* const first = form->GetEntityGroup(0))
            first->Enable();
    }
    return result;
}

// Resets the slots without deleting the controls they pointed at. Both lists get the same length,
// which DeleteOwnControls relies on when it indexes them together.
void UIForm::SetControlCount(const unsigned long count)
{
    mControls.assign(count, nullptr);
    mDrawControls.assign(count, nullptr);
}

void UIForm::SetEntityGroupCount(const unsigned long count)
{
    for (UIEntityGroup* const group : mEntityGroups)
        delete group;
    mEntityGroups.clear();
    for (unsigned long i = 0; i < count; ++i)
        mEntityGroups.push_back(new UIEntityGroup());
}

// Searches from the last slot, so of several controls with the same id the one in the highest slot
// is returned.
UIControl* UIForm::GetControlById(const uint64_t id) const
{
    for (auto control = mControls.rbegin(); control != mControls.rend(); ++control)
        if (*control != nullptr && (*control)->GetID() == id)
            return *control;
    return nullptr;
}

// The last group holding the control wins. An id found in no group yields the first group, so null
// means only that the form has no groups.
UIEntityGroup* UIForm::GetEntityGroupById(const uint64_t controlID) const
{
    for (auto group = mEntityGroups.rbegin(); group != mEntityGroups.rend(); ++group)
        for (UIEntity* const entity : (*group)->GetEntities())
            if (entity->mEntityKind == kUIEntityControl &&
                static_cast<UIControl*>(entity)->GetID() == controlID)
                return *group;
    return mEntityGroups.empty() ? nullptr : mEntityGroups.front();
}

// Both indices are checked before anything changes. A slot keeps its first control: if two
// controls have form index 3, the second joins its group but is not reachable through slot 3.
ESResult UIForm::AddControl(UIControl* const control, const uint64_t group)
{
    if (group >= mEntityGroups.size() || control->GetFormIndex() >= mControls.size())
        return keseOutOfRange;
    if (mControls[control->GetFormIndex()] == nullptr)
        mControls[control->GetFormIndex()] = control;
    mEntityGroups[group]->AddEntity(control);
    return keseOK;
}

// The rows are the record of which controls the form must delete, so the controls go first.
void UIForm::ClearControlRows()
{
    DeleteOwnControls();
    mControlRows.clear();
}

// Deletes only controls made from rows; one added through AddControl alone stays. Every pointer
// the form holds to a control is cleared before the delete, so a new field that points at controls
// needs a check here too.
void UIForm::DeleteOwnControls()
{
    for (UICDatabase& entry : mControlRows) {
        UIControl* const control = entry.mControl;
        if (control == nullptr)
            continue;
        const UIControlsTable* const row = UIControlsTable::GetRow(entry.mRow);
        for (unsigned long slot = 0; slot < mControls.size(); ++slot) {
            if (mControls[slot] == control)
                mControls[slot] = nullptr;
            if (mDrawControls[slot] == control)
                mDrawControls[slot] = nullptr;
        }
        for (UIEntityGroup* const group : mEntityGroups)
            group->RemoveEntity(control);
        (void)row;
        if (mKeyboardCaptured == control)
            mKeyboardCaptured = nullptr;
        if (mMouseCaptured == control)
            mMouseCaptured = nullptr;
        if (mMouseOverControl == control)
            mMouseOverControl = nullptr;
        if (mPopup == control)
            mPopup = nullptr;
        if (mDrawPopup == control)
            mDrawPopup = nullptr;
        if (mHelpLabel == control)
            mHelpLabel = nullptr;
        delete control;
        // The row itself stays, and its null control tells the next Open to make a new one.
        entry.mControl = nullptr;
    }
}

// The field is set before the event runs, so a handler sees the new state; the event also runs
// when the capture is cleared with null.
void UIForm::SetKeyboardCaptured(UIControl* const control)
{
    mKeyboardCaptured = control;
    RunEvent(mKeyboardCapturedEvent);
}

void UIForm::SetMusicName(const UWideString& name)
{
    mMusicName = LowerCased(name.GetText());
}

void UIForm::SetFormManager(UIFormManager* const manager)
{
    mFormManager.reset(manager);
}

ESResult UIForm::RunEvent(UIEvent* const event)
{
    return event != nullptr ? event->ProcessEvent(this, nullptr) : keseOK;
}

// The slot is emptied before the unbinding, so anything that runs during it finds no event there.
void UIForm::ReleaseEventSlot(UIEvent*& slot)
{
    if (slot == nullptr)
        return;
    UIEvent* const old = slot;
    slot = nullptr;
    UIEvent::Unbind(old);
}

// The old event is released in any case: a null event, or one that fails to bind, leaves the slot
// empty.
void UIForm::SetEventSlot(UIEvent*& slot, UIEvent* const event)
{
    ReleaseEventSlot(slot);
    if (event != nullptr && UIEvent::Bind(event) == keseOK)
        slot = event;
}

ESResult UIForm::SetFormEvent(const unsigned long type, UIEvent* const event)
{
    if (type >= kUIFormEventCount)
        return keseOutOfRange;
    SetEventSlot(mFormEvents[type], event);
    return keseOK;
}

// The form keeps its own copy, and the same pointer goes into both lists. Missing groups are
// created empty: with one group present, adding to group 3 resizes the table to 4. Stable sorting
// keeps keys that compare equal in the order they were added.
void UIForm::AddHotKey(const UIHotKey& key, const unsigned long group)
{
    UIHotKey* const copy = new UIHotKey(this, key);
    if (mHotKeyGroups.size() <= group)
        mHotKeyGroups.resize(group + 1);
    mHotKeyGroups[group].push_back(copy);
    mHotKeys.push_back(copy);
    std::stable_sort(mHotKeyGroups[group].begin(), mHotKeyGroups[group].end(), UIHotKeySorter());
    std::stable_sort(mHotKeys.begin(), mHotKeys.end(), UIHotKeySorter());
}

// Takes over one reference on each non-null event passed in. The inner block destroys the
// temporary key before those references are dropped, so an event passed for two triggers must
// carry two references.
void UIForm::AddHotKey(const unsigned long key, const unsigned long modifier1,
                       const unsigned long modifier2, const unsigned long modifier3,
                       UIEvent* const justPressed, UIEvent* const pressed,
                       UIEvent* const justUnpressed, UIEvent* const doublePressed,
                       const unsigned long group, const bool passThrough)
{
    {
        UIHotKey made;
        made.SetKey(key);
        const unsigned long modifiers[3] = {modifier1, modifier2, modifier3};
        // An absent modifier leaves its place unset and the others do not move up: with only
        // modifier2 given, it is stored at place 1.
        for (unsigned char place = 0; place < 3; ++place)
            if (modifiers[place] < kUIHotKeyNoModifier)
                made.SetModifier(modifiers[place], place);
        made.SetJustPressedEvent(justPressed);
        made.SetPressedEvent(pressed);
        made.SetJustUnpressedEvent(justUnpressed);
        made.SetDoublePressedEvent(doublePressed);
        made.SetEnabled(true);
        made.SetPassThrough(passThrough);
        AddHotKey(made, group);
    }
    for (UIEvent* const event : {justPressed, pressed, justUnpressed, doublePressed})
        if (event != nullptr)
            event->Dereference();
}

// The index counts within the group's sorted list, so it can shift whenever a key is added or
// removed.
void UIForm::RemoveHotKey(const unsigned long index, const unsigned long group)
{
    if (group >= mHotKeyGroups.size() || index >= mHotKeyGroups[group].size())
        return;
    std::vector<UIHotKey*>& keys = mHotKeyGroups[group];
    UIHotKey* const key = keys[index];
    keys.erase(keys.begin() + static_cast<long>(index));
    // The result of the find is used unchecked, which relies on every grouped key also being in
    // the overall list.
    mHotKeys.erase(std::find(mHotKeys.begin(), mHotKeys.end(), key));
    delete key;
}

void UIForm::RemoveAllHotKeysForAGroup(const unsigned long group)
{
    if (group >= mHotKeyGroups.size())
        return;
    for (UIHotKey* const key : mHotKeyGroups[group]) {
        mHotKeys.erase(std::find(mHotKeys.begin(), mHotKeys.end(), key));
        delete key;
    }
    // The group is emptied but not erased, so the numbers of later groups stay valid.
    mHotKeyGroups[group].clear();
}

// Keys are deleted through the overall list alone; deleting through the groups as well would free
// each key twice.
void UIForm::RemoveAllHotKeys()
{
    for (UIHotKey* const key : mHotKeys)
        delete key;
    mHotKeys.clear();
    mHotKeyGroups.clear();
}

void UIForm::RemoveHotKeyGroup(const unsigned long group)
{
    if (group >= mHotKeyGroups.size())
        return;
    for (UIHotKey* const key : mHotKeyGroups[group]) {
        mHotKeys.erase(std::remove(mHotKeys.begin(), mHotKeys.end(), key), mHotKeys.end());
        delete key;
    }
    mHotKeyGroups[group].clear();
}

// Affects the keys in the group now; one added later keeps the state it was given.
void UIForm::SetHotKeyGroupEnabled(const unsigned long group, const bool enabled)
{
    if (group >= mHotKeyGroups.size())
        return;
    for (UIHotKey* const key : mHotKeyGroups[group])
        key->SetEnabled(enabled);
}

UIBackground* UIForm::GetBackgroundByID(const uint64_t id) const
{
    for (UIBackground* const background : mBackgrounds)
        if (background->GetBackgroundID() == id)
            return background;
    return nullptr;
}

void UIForm::AddBackground(UIBackground* const background)
{
    const TSCriticalSectionLock hold(*mDrawBackgroundLock);
    // Keeps the list in ascending draw priority, a new background going before its equals: adding
    // priority 3 to 1, 3, 5 puts it directly after the 1.
    auto place = mBackgrounds.begin();
    while (place != mBackgrounds.end() &&
           (*place)->GetDrawPriority() < background->GetDrawPriority())
        ++place;
    mBackgrounds.insert(place, background);
}

// Consumes the given background, listed or not, so the caller must not use it afterwards. The
// match is by id, and the deletes happen after the lock is released.
void UIForm::RemoveBackground(UIBackground* const background)
{
    if (background == nullptr)
        return;
    UIBackground* removed = nullptr;
    {
        const TSCriticalSectionLock hold(*mDrawBackgroundLock);
        const auto same = std::find_if(
            mBackgrounds.begin(), mBackgrounds.end(), [background](const UIBackground* listed) {
                return listed->GetBackgroundID() == background->GetBackgroundID();
            });
        if (same != mBackgrounds.end()) {
            removed = *same;
            mBackgrounds.erase(same);
        }
    }
    // The form owns what it listed: a listed twin of the given one goes too.
    if (removed != nullptr && removed != background)
        delete removed;
    delete background;
}

void UIForm::LoadBackgrounds()
{
    for (UIBackground* const background : mBackgrounds)
        background->LoadBackground();
}

void UIForm::UnloadBackgrounds()
{
    for (UIBackground* const background : mBackgrounds)
        background->UnloadBackground();
}

// The current control loses the focus even when tabbing is off; in that case, or when no control
// is tabable, the tab index stays as it was.
void UIForm::ResetFocus()
{
    if (UIControl* const focused = GetControl(mTabIndex))
        focused->TabbedFrom();
    if (!mTabbingOn)
        return;
    for (unsigned long slot = 0; slot < mControls.size(); ++slot) {
        if (mControls[slot] != nullptr && mControls[slot]->GetTabable()) {
            mControls[slot]->TabbedTo();
            mTabIndex = slot;
            return;
        }
    }
}

// The order matters: the form's rectangle comes first, then backgrounds, controls, their events
// and the form's events, and the open event runs last, when everything it may use exists.
void UIForm::Open()
{
    if (mManager != nullptr) {
        unsigned long width = 0, height = 0;
        mManager->GetScreenSize(width, height);
        if (width != 0 && height != 0) {
            SetScreenSize(width, height);
            if (mHasLayout) {
                // The edges are the last pixels, not the size: an 800 x 600 screen gives 0, 0,
                // 799, 599.
                const GERectangle screen = GERectangle::FromEdges(
                    0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
                GERectangle rectangle;
                UIAnchor::CalculateFormRectangle(mLayout, this, screen, rectangle);
                SetRectangle(rectangle);
            }
        }
    }
    for (UIBackground* const background : mBackgrounds)
        background->Open();
    for (UICDatabase& entry : mControlRows) {
        const UIControlsTable* const row = UIControlsTable::GetRow(entry.mRow);
        // A row that still has its control is skipped, so opening twice does not make a second
        // one.
        if (row == nullptr || mManager == nullptr || entry.mControl != nullptr)
            continue;
        // A row whose slot lies outside the form makes no control: its index would address a
        // slot the form does not have.
        if (row->mFormIndex < 0 || static_cast<uint64_t>(row->mFormIndex) >= mControls.size())
            continue;
        UIControl* const control = mManager->CreateControl(*row, this);
        if (control == nullptr)
            continue;
        entry.mControl = control;
        const uint64_t slot = control->GetFormIndex();
        if (slot < mControls.size() && mControls[slot] == nullptr)
            mControls[slot] = control;
        if (UIEntityGroup* const group = GetEntityGroup(static_cast<unsigned long>(row->mGroup)))
            group->AddEntity(control);
        control->SetDisplayMode(row->mIsVisible ? 1 : 0);
        // A visible control of these types becomes the form's help label and is hidden again at
        // once; if several rows qualify, the last one is kept.
        if ((row->mControlType == 24 || row->mControlType == 25) && row->mIsVisible) {
            mHelpLabel = control;
            control->SetDisplayMode(0);
        }
        if (row->mStringTableID > 0)
            control->SetHelpTextID(static_cast<uint64_t>(row->mStringTableID));
        // Repeated after each new control, so the focus ends on the lowest tabable slot whatever
        // the row order: rows filling slots 4 and then 2 leave it on 2.
        ResetFocus();
    }
    // Events are bound in a second pass, so every control of the form already exists when an event
    // is created for it.
    for (UICDatabase& entry : mControlRows) {
        const UIControlsTable* const row = UIControlsTable::GetRow(entry.mRow);
        if (row == nullptr || entry.mControl == nullptr)
            continue;
        for (const UIEventData& binding : row->mEvents) {
            UIEvent* const event = mManager->CreateControlEvent(this, binding.mEventID);
            if (event == nullptr)
                continue;
            entry.mControl->SetTriggerEvent(binding.mEventType, event);
            event->Dereference();
        }
    }
    for (const UIEventData& binding : mFormEventData) {
        UIEvent* const event =
            mManager != nullptr ? mManager->CreateFormEvent(binding.mEventID) : nullptr;
        if (event == nullptr)
            continue;
        // A binding for the wheel replaces the default event in the slot; the form's separate
        // reference to the default lasts until destruction.
        SetFormEvent(static_cast<unsigned long>(binding.mEventType), event);
        event->Dereference();
    }
    // Set before the open event, so its handler already finds the form open.
    mIsOpen = true;
    RunEvent(mFormEvents[kUIFormOpenEvent]);
    mOpenTime = static_cast<unsigned long>(TMGetTime());
    SetAllControlsDirty();
}

// The close event runs while the controls still exist. The draw pointers are cleared next, and the
// controls are deleted last.
void UIForm::Close()
{
    RunEvent(mFormEvents[kUIFormCloseEvent]);
    SetAllControlsDirty();
    std::fill(mDrawControls.begin(), mDrawControls.end(), nullptr);
    mDrawPopup = nullptr;
    for (UIBackground* const background : mBackgrounds)
        background->Close();
    // Events still waiting for this form are processed before its controls go, as they may refer
    // to them.
    if (mManager != nullptr)
        mManager->ProcessAllEventsForForm(this);
    DeleteOwnControls();
    mIsOpen = false;
}

// An empty music name leaves the current music alone, while "none" stops it. The plain comparison
// is enough because both places that set the name lower its case, so "None" in a table matches
// too.
void UIForm::Activate()
{
    if (mManager != nullptr && !mMusicName.IsEmpty()) {
        if (mMusicName == UWideString("none"))
            mManager->StopMusic();
        else
            mManager->StartMusic(mMusicName);
    }
    // Leaving and re-entering makes the control go through its focus change again, although the
    // tab index has not moved.
    if (UIControl* const focused = GetControl(mTabIndex)) {
        focused->TabbedFrom();
        focused->TabbedTo();
    }
    RunEvent(mActivateEvent);
}

// The deactivate event runs first, while the popup and the captures are still in place for its
// handler.
void UIForm::Deactivate()
{
    RunEvent(mDeactivateEvent);
    SetPopup(nullptr);
    if (mHelpLabel != nullptr)
        mHelpLabel->SetDisplayMode(0);
    // A new poll replaces the old one, so a help delay already under way is not carried into the
    // next activation.
    mHelpPoll = std::make_unique<TMPoll>(mHelpTextDelay, false, false);
    // The pointer is copied first because the release may change the field; the field is then
    // cleared in any case.
    if (UIControl* const captured = mMouseCaptured) {
        captured->ReleaseCapturedMouse();
        mMouseCaptured = nullptr;
    }
    if (UIControl* const captured = mKeyboardCaptured) {
        captured->ReleaseCapturedKeyboard();
        mKeyboardCaptured = nullptr;
    }
    mMouseOverControl = nullptr;
}

// The form's own rectangle is updated before the backgrounds and controls, which are laid out
// within the form; the relayout event comes last and sees the finished positions.
void UIForm::RelayoutForm(const GERectangle& screen)
{
    if (mHasLayout) {
        GERectangle rectangle;
        UIAnchor::CalculateFormRectangle(mLayout, this, screen, rectangle);
        SetRectangle(rectangle);
    }
    for (UIBackground* const background : mBackgrounds)
        background->RelayoutBackground();
    if (mManager != nullptr)
        for (const UICDatabase& entry : mControlRows)
            if (const UIControlsTable* const row = UIControlsTable::GetRow(entry.mRow))
                row->RelayoutControl(entry.mControl, mManager, this);
    RunEvent(mRelayoutEvent);
}

// Text that arrives while no control has captured the keyboard is dropped.
void UIForm::AddIMEResultString(const UWideString& text)
{
    if (mKeyboardCaptured != nullptr)
        mKeyboardCaptured->AddIMEResultString(text);
}

// With no capturing control there is nothing to change, and that counts as success.
ESResult UIForm::ChangeIMECompositionString(const UWideString& text, const UString& attributes,
                                            const unsigned long cursor)
{
    return mKeyboardCaptured != nullptr
               ? mKeyboardCaptured->ChangeIMECompositionString(text, attributes, cursor)
               : keseOK;
}

ESResult UIForm::CloseIMECompositionString()
{
    return mKeyboardCaptured != nullptr ? mKeyboardCaptured->CloseIMECompositionString() : keseOK;
}

// Unlike the change and close calls, this one returns kUIFormNotDone without a capturing control,
// so the caller can tell that no composition was opened.
ESResult UIForm::OpenIMECompositionString()
{
    return mKeyboardCaptured != nullptr ? mKeyboardCaptured->OpenIMECompositionString()
                                        : kUIFormNotDone;
}

// Without a capturing control the key is discarded and still reported as keseOK.
ESResult UIForm::UpdateTranslatedKey(const char* const text, const short length)
{
    return mKeyboardCaptured != nullptr ? mKeyboardCaptured->UpdateTranslatedKey(text, length)
                                        : keseOK;
}
