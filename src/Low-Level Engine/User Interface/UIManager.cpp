/*
 * Runs the user interface of one screen: it owns the forms, loads their tables, passes input to
 * the top form and delivers the events that result. UpdateUI is the regular pass; under one lock
 * it handles the keyboard, then the mouse, then the queued triggers, and last the pending changes
 * of music. Triggers go through a queue with its own lock, which is free again while a handler
 * runs, so handlers can queue more. Music requests load or unload the sample at once but leave the
 * start of playback to the next pass.
 */
#include "UIManager.h"

#include <algorithm>
#include <string>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GETexture.h"
#include "GETextureCoordinate.h"
#include "GEWindow.h"
#include "ISEntity.h"
#include "ISKeyboard.h"
#include "ISMouse.h"
#include "PlatText.h"
#include "SESoundManager.h"
#include "TSCriticalSection.h"
#include "UIBackgroundTable.h"
#include "UIControl.h"
#include "UIControlsTable.h"
#include "UIDbRecords.h"
#include "UIEntityGroup.h"
#include "UIFontTable.h"
#include "UIHotKey.h"
#include "UIIMECandidate.h"
#include "UITableFile.h"

UILockedTriggerQueue::UILockedTriggerQueue() : mLock(std::make_unique<TSCriticalSection>()) {}

// A queued trigger carries a reference to its event. Whoever takes the trigger has to give that
// reference back; those never taken are given back here.
UILockedTriggerQueue::~UILockedTriggerQueue()
{
    for (const UIEventTrigger& trigger : mTriggers)
        if (trigger.mEvent != nullptr)
            trigger.mEvent->Dereference();
}

void UILockedTriggerQueue::AddTrigger(const UIEventTrigger& trigger)
{
    const TSCriticalSectionLock hold(*mLock);
    mTriggers.push_back(trigger);
    // Updated under the lock with each change to the queue, so that TakeTrigger can look at the
    // count without locking.
    mCount.store(mTriggers.size());
}

bool UILockedTriggerQueue::TakeTrigger(UIEventTrigger& trigger)
{
    // An empty queue is seen without the lock; an append racing with this look waits for the
    // next pass, one from this thread (a handler's) is always seen.
    if (mCount.load() == 0)
        return false;
    const TSCriticalSectionLock hold(*mLock);
    // Asked again under the lock, as another thread may have taken the last trigger since the
    // count was read.
    if (mTriggers.empty())
        return false;
    trigger = mTriggers.front();
    mTriggers.pop_front();
    mCount.store(mTriggers.size());
    return true;
}

// Splits the queue in one hold of the lock, keeping the order in both parts. The caller receives
// the references of the triggers taken and must release each event.
std::vector<UIEventTrigger> UILockedTriggerQueue::TakeTriggersOf(const UIForm* const form)
{
    const TSCriticalSectionLock hold(*mLock);
    std::vector<UIEventTrigger> taken;
    std::deque<UIEventTrigger> kept;
    for (const UIEventTrigger& trigger : mTriggers)
        (trigger.mForm == form ? taken.push_back(trigger) : kept.push_back(trigger));
    mTriggers.swap(kept);
    mCount.store(mTriggers.size());
    return taken;
}

size_t UILockedTriggerQueue::GetCount() const
{
    const TSCriticalSectionLock hold(*mLock);
    return mTriggers.size();
}

UIManager::UIManager()
{
    Construct();
}

UIManager::UIManager(GERasterizer* const rasterizer, SESoundManager* const soundManager,
                     const unsigned long dirtyFrameCount, const unsigned long textureOption,
                     UResourceFile* const resource, const unsigned long screenIndex)
    : mRasterizer(rasterizer), mSoundManager(soundManager), mResource(resource),
      mDirtyFrameCount(dirtyFrameCount), mScreen(screenIndex), mTextureOption(textureOption)
{
    Construct();
}

void UIManager::Construct()
{
    mCriticalSection = std::make_unique<TSCriticalSection>();
    mDrawCriticalSection = std::make_unique<TSCriticalSection>();
    mOwnTriggers = std::make_unique<UILockedTriggerQueue>();
    // The first manager made while the system mouse exists fetches the shared buttons and wheel;
    // later ones find them set. The flag records that they came from the mouse, which the
    // destructor asks before it clears them.
    if (sLMouseButton == nullptr && gISMouse != nullptr) {
        gISMouse->GetEntity(3, sLMouseButton);
        gISMouse->GetEntity(4, sRMouseButton);
        gISMouse->GetEntity(2, sMouseWheel);
        sButtonsOfTheMouse = true;
    }
    ++sManagers;
}

UIManager::~UIManager()
{
    ReleaseControlImages();
    // The instance is stopped before its sample is unloaded.
    StopMusicInstance();
    if (mSoundManager != nullptr && mMusicSample != -1)
        mSoundManager->Unload(static_cast<unsigned long>(mMusicSample));
    // These three lists refer to forms without owning them and are emptied first, so they hold no
    // pointers to deleted forms. mForms is the list whose entries are deleted.
    mFormStack.clear();
    mVisibleForms.clear();
    mDrawForms.clear();
    for (UIForm* const form : mForms)
        delete form;
    mForms.clear();
    // The buttons taken from the system mouse belong to it: the input system deletes them with
    // the mouse at its shut-down, so the last manager lets them go, and the next one made takes
    // those of the mouse of its time.
    if (--sManagers == 0 && sButtonsOfTheMouse) {
        sLMouseButton = nullptr;
        sRMouseButton = nullptr;
        sMouseWheel = nullptr;
        sButtonsOfTheMouse = false;
    }
}

namespace {

// The top-left pixel of each shared image's cell, in the order of UIControlImage.
constexpr unsigned long kControlCells[kUIControlImageCount][2] = {
    {0, 0},   {20, 0},  {40, 0},  {60, 0},  {80, 0},   {100, 0}, {0, 20},
    {20, 20}, {40, 20}, {60, 20}, {80, 20}, {100, 20}, {0, 40},  {20, 40},
    {40, 40}, {60, 40}, {80, 40}, {0, 60},  {20, 60},  {40, 60}, {60, 60}};
constexpr float kControlCell = 20.0f;

} // namespace

void UIManager::ReleaseControlImages()
{
    for (GEBitmap* const image : mControlImages)
        image->Dereference();
    mControlImages.clear();
    if (mControlsTexture != nullptr)
        mControlsTexture->Dereference();
    // Besides marking the texture as gone, this lets LoadControlImages load everything again.
    mControlsTexture = nullptr;
}

// Cuts the shared texture into one bitmap per cell, in table order, so that a UIControlImage value
// is also the index in mControlImages. Once loaded, further calls return true without work.
bool UIManager::LoadControlImages()
{
    if (mControlsTexture != nullptr)
        return true;
    GETextureManager* const textures =
        mTextureManager != nullptr ? mTextureManager : gTextureManager;
    GETexture* const texture =
        textures != nullptr
            ? textures->LoadTexture(UString("textures\\UIControls"), mTextureDescription)
            : nullptr;
    // A texture without extent is refused, because its width and height are divisors below.
    if (texture == nullptr || texture->GetWidth() == 0 || texture->GetHeight() == 0)
        return false;
    mControlsTexture = texture;
    const float width = static_cast<float>(texture->GetWidth());
    const float height = static_cast<float>(texture->GetHeight());
    for (const auto& cell : kControlCells) {
        // Texel positions become fractions of the texture: in one of 128 x 64 the cell at {40, 20}
        // runs from 0.3125 to 0.46875 across and from 0.3125 to 0.625 down.
        const float left = static_cast<float>(cell[0]) / width;
        const float top = static_cast<float>(cell[1]) / height;
        const float right = (static_cast<float>(cell[0]) + kControlCell) / width;
        const float bottom = (static_cast<float>(cell[1]) + kControlCell) / height;
        GEBitmap* const image = new GEBitmap();
        image->SetTexture(texture, GetScreen());
        image->SetOpacity(1.0f);
        image->SetTextureCoordinates(
            GETextureCoordinate(left, top), GETextureCoordinate(right, top),
            GETextureCoordinate(left, bottom), GETextureCoordinate(right, bottom));
        // The cell's size in pixels: the quad a face is drawn on covers its 20 x 20 texels.
        image->mWidth = kControlCell;
        image->mHeight = kControlCell;
        image->ComputeRotation();
        mControlImages.push_back(image);
    }
    return true;
}

// Makes a new bitmap that shows the shared image's cell stretched over the rectangle; the shared
// image stays unchanged. The result is null when the image is absent or has no size, so callers
// must check it. The new bitmap is theirs to release.
GEBitmap* UIManager::CreateBitmapForScaledControl(const unsigned long image,
                                                  const GERectangle& rectangle) const
{
    const GEBitmap* const shared = GetControlImage(image);
    if (shared == nullptr || shared->mWidth <= 0.0f || shared->mHeight <= 0.0f)
        return nullptr;
    GEBitmap* const face = new GEBitmap();
    face->SetTexture(shared->GetTexture(GetScreen()), GetScreen());
    GETextureCoordinate t0, t1, t2, t3;
    shared->GetTextureCoordinatesPerVertex(t0, t1, t2, t3);
    face->SetTextureCoordinates(t0, t1, t2, t3);
    face->SetOpacity(1.0f);
    face->mWidth = shared->mWidth;
    face->mHeight = shared->mHeight;
    // The scale is relative to the cell: a rectangle 50 across its edges gives 50 / 20 = 2.5.
    face->mScaleX = (rectangle.right - rectangle.left) / shared->mWidth;
    face->mScaleY = (rectangle.bottom - rectangle.top) / shared->mHeight;
    face->mLocation = GE2DPoint(rectangle.left, rectangle.top);
    face->ComputeRotation();
    return face;
}

// Reads the tables one after another, each from the file named by the prefix and the table's own
// name. A file that is not found fails the check in the opening helper.
void UIManager::LoadDatabase(FSPath* const path, const UString& prefix)
{
    LoadControlImages();
    const auto open = [path, &prefix](const char* table) {
        FSFileSpec* theDbFile = nullptr;
        UIFindTableFile(path, UString((std::string(prefix.GetText()) + table).c_str()), theDbFile);
        ES_VERIFY(theDbFile != NULL);
        return std::unique_ptr<FSFileSpec>(theDbFile);
    };
    // A damaged table (keseBadData) has been reported by its reader in one line naming its file,
    // and the interface goes on with the rows that could be used; a table that cannot be read at
    // all stops the program.
    const auto verify = [](const ESResult theResult) {
        if (theResult != keseBadData)
            ES_VERIFY(theResult == keseOK);
    };
    {
        const std::unique_ptr<FSFileSpec> file = open(kUIFontsFile);
        verify(UIFontTable::Create(*file, this));
    }
    {
        const std::unique_ptr<FSFileSpec> file = open(kUIFormsFile);
        verify(UIForm::Create(*file, this));
    }
    {
        const std::unique_ptr<FSFileSpec> file = open(kUIBackgroundsFile);
        verify(UIBackgroundTable::Create(*file));
        // Works on the rows just read, so it has to follow the creation of the table.
        CreateBackgrounds();
    }
    {
        const std::unique_ptr<FSFileSpec> file = open(kUIControlsFile);
        UIControlsTable::Create(*file, this);
    }
    {
        const std::unique_ptr<FSFileSpec> file = open(kUIControlEventsFile);
        UIEvent::CreateControlEvents(*file);
    }
    {
        const std::unique_ptr<FSFileSpec> file = open(kUIFormEventsFile);
        UIEvent::CreateFormEvents(*file, this);
    }
    {
        const std::unique_ptr<FSFileSpec> file = open(kUIHotKeysFile);
        UIHotKey::CreateHotKeys(*file);
    }
}

void UIManager::CreateBackgrounds()
{
    for (const UIBackgroundTable* const row : UIBackgroundTable::sUIBackgroundArray) {
        // Empty slots in the array are passed over, and a row that yields no background does not
        // end the loop.
        if (row == nullptr)
            continue;
        UString error;
        row->CreateBackground(this, error);
    }
}

void UIManager::RemoveDatabase()
{
    // The forms let go of their control rows before the tables are deleted, so that none is left
    // with rows that no longer exist. The forms themselves remain.
    for (UIForm* const form : mForms)
        form->ClearControlRows();
    UIControlsTable::DeleteAll();
    UIBackgroundTable::DeleteAll();
    UIFontTable::DeleteAll();
}

UIForm* UIManager::GetFormByID(const long id) const
{
    for (UIForm* const form : mForms)
        if (form->GetID() == id)
            return form;
    // Forms on the stack that were never added to mForms are found here, from the top down, so the
    // uppermost one wins when an ID occurs twice.
    for (auto form = mFormStack.rbegin(); form != mFormStack.rend(); ++form)
        if ((*form)->GetID() == id)
            return *form;
    return nullptr;
}

// Passes ownership to the manager, whose destructor deletes each entry of mForms; a form must
// therefore be added once only. A manager the form already has is kept.
void UIManager::AddForm(UIForm* const form)
{
    if (form->GetManager() == nullptr)
        form->SetManager(this);
    mForms.push_back(form);
}

UIForm* UIManager::CreateForm(const UIDbDataForms& row)
{
    return new UIForm(this, row, true);
}

UIControl* UIManager::CreateControl(const UIControlsTable& row, UIForm* const form)
{
    return row.CreateControl(this, form);
}

// A size set on the manager is used only when both parts are non-zero. Otherwise the window of the
// screen decides, and without a window the stored values are returned, zeros included.
void UIManager::GetScreenSize(unsigned long& width, unsigned long& height) const
{
    width = mScreenWidth;
    height = mScreenHeight;
    if (width != 0 && height != 0)
        return;
    const GERasterizer* const rasterizer = GetRasterizer();
    const GERScreenState* const state =
        rasterizer != nullptr ? rasterizer->GetScreenState(GetScreen()) : nullptr;
    if (state != nullptr && state->mWindow != nullptr) {
        width = state->mWindow->GetWidth();
        height = state->mWindow->GetHeight();
    }
}

UIEvent* UIManager::CreateControlEvent(UIForm* const form, const unsigned long eventID) const
{
    // Factories are asked in list order and the first to return an event wins, so for an ID that
    // two of them know the earlier one decides.
    for (const UIControlEventFactory factory : mControlEventFactories)
        if (UIEvent* const event = factory(form, eventID))
            return event;
    return nullptr;
}

UIEvent* UIManager::CreateFormEvent(const unsigned long eventID) const
{
    for (const UIFormEventFactory factory : mFormEventFactories)
        if (UIEvent* const event = factory(eventID))
            return event;
    return nullptr;
}

// Reduces the turn to a single step with the opposite sign, whatever its size: 3 gives -1 and -2
// gives 1.
long UIManager::GetMouseWheelScrollAmount()
{
    const long value = sMouseWheel != nullptr ? sMouseWheel->GetNormalizedValue() : 0;
    if (value == 0)
        return 0;
    return value > 0 ? -1 : 1;
}

ESResult UIManager::UpdateUI(const GE2DPoint& pointer)
{
    // One hold for the whole pass: the keyboard and mouse passes take the lock again inside it.
    const TSCriticalSectionLock hold(*mCriticalSection);
    UpdateKeyboard();
    const ESResult result = UpdateMouse(pointer);
    // Cleared after the keyboard pass, so one request forces one pass.
    mForceKeyboardUpdate = false;
    UIEventTrigger trigger;
    // Runs until the queue is empty, so triggers that a handler adds to it are delivered in the
    // same pass. The reference is dropped after the handler, which still needs the event.
    while (mOwnTriggers->TakeTrigger(trigger)) {
        trigger.mEvent->ProcessEvent(trigger.mForm, trigger.mEntity);
        trigger.mEvent->Dereference();
    }
    // The stop comes before the start: a change of track sets both flags, and the start below
    // requires that no instance is left.
    if (mStopMusicPending) {
        StopMusicInstance();
        mStopMusicPending = false;
    }
    if (mStartMusicPending) {
        // The node comes back with a reference that StopMusicInstance later returns. Without a
        // loaded sample nothing is played, and the request is still used up.
        if (mMusicInstance == nullptr && mSoundManager != nullptr && mMusicSample != -1)
            mMusicInstance = mSoundManager->PlayAndReturnReferencedNode(
                static_cast<unsigned long>(mMusicSample), mMusicVolume, 0.0f, 1.0f, true, nullptr);
        mStartMusicPending = false;
    }
    return result;
}

ESResult UIManager::UpdateKeyboard()
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    UIForm* const top = GetTopForm();
    if (top == nullptr)
        return keseOK;
    const ISKeyboard* const keyboard = gISKeyboard;
    // The previous count keeps the pass alive once more after the last key is released: 0 keys now
    // and 1 before still counts as input. Without a keyboard object the form is updated each time.
    const bool input = keyboard == nullptr || keyboard->GetChanged() != 0 ||
                       keyboard->GetPressedCount() > 0 || keyboard->GetPreviousPressedCount() > 0;
    if (!input && !mForceKeyboardUpdate && top->GetKeyboardCaptured() == nullptr)
        return keseOK;
    return top->UpdateKeyboard();
}

ESResult UIManager::UpdateMouse(const GE2DPoint& pointer)
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    UIForm* const top = GetTopForm();
    if (top == nullptr)
        return keseOK;
    const ISMouse* const mouse = gISMouse;
    bool input = mouse == nullptr || mouse->GetChanged() != 0;
    if (mouse != nullptr) {
        // A button whose count differs from the previous one is input even when the mouse reports
        // no change.
        for (unsigned long button = 0; button < kISButtonCount; ++button)
            input = input || mouse->GetButtonCount(button) != mouse->GetPreviousButtonCount(button);
        const ISMouseState& state = mouse->GetCurrentState();
        // Other threads refresh the motion (ISMouse::RefreshXY).
        input = input || __atomic_load_n(&state.mDeltaX, __ATOMIC_RELAXED) != 0 ||
                __atomic_load_n(&state.mDeltaY, __ATOMIC_RELAXED) != 0 || state.mDeltaZ != 0;
    }
    // A control that has captured the mouse is served even without input.
    if (!input && top->GetMouseCaptured() == nullptr)
        return keseOK;
    // The form needs the new position before it handles the buttons, since controls compare the
    // pointer with their rectangles.
    top->UpdateMouseLocation(pointer);
    return top->UpdateMouse();
}

ESResult UIManager::UpdateTranslatedKey(const char* const text, const short length)
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    UIForm* const top = GetTopForm();
    // Text of more than 15 characters is dropped, and the result is still keseOK.
    if (top == nullptr || length > 15 || text == nullptr)
        return keseOK;
    return top->UpdateTranslatedKey(text, length);
}

void UIManager::AddIMEResultString(const UWideString& text)
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    if (UIForm* const top = GetTopForm())
        top->AddIMEResultString(text);
}

// Like the other input-method calls, this goes to the top form alone; with no form open the text
// is dropped and keseOK returned.
ESResult UIManager::ChangeIMECompositionString(const UWideString& text, const UString& attributes,
                                               const unsigned long cursor)
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    UIForm* const top = GetTopForm();
    return top != nullptr ? top->ChangeIMECompositionString(text, attributes, cursor) : keseOK;
}

ESResult UIManager::CloseIMECompositionString()
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    UIForm* const top = GetTopForm();
    return top != nullptr ? top->CloseIMECompositionString() : keseOK;
}

ESResult UIManager::OpenIMECompositionString()
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    UIForm* const top = GetTopForm();
    return top != nullptr ? top->OpenIMECompositionString() : keseOK;
}

// Delivers at once what is queued for one form and leaves the other forms' triggers in place.
// Unlike the loop in UpdateUI it works on a fixed batch: triggers raised by these handlers stay
// queued.
void UIManager::ProcessAllEventsForForm(UIForm* const form)
{
    for (const UIEventTrigger& trigger : mOwnTriggers->TakeTriggersOf(form)) {
        trigger.mEvent->ProcessEvent(trigger.mForm, trigger.mEntity);
        trigger.mEvent->Dereference();
    }
}

namespace {

std::string LowerCased(const char* text)
{
    std::string copy(text != nullptr ? text : "");
    PlatMbsLwr(copy.data());
    return copy;
}

} // namespace

// Can be called with nothing playing. The reference is returned even when there is no sound
// manager to stop the sound. It takes no lock itself; the music methods and UpdateUI call it while
// holding theirs.
void UIManager::StopMusicInstance()
{
    if (mMusicInstance == nullptr)
        return;
    if (mSoundManager != nullptr)
        mSoundManager->Stop(mMusicInstance, false);
    mMusicInstance->Dereference();
    mMusicInstance = nullptr;
}

void UIManager::StartMusic(const UWideString& name)
{
    sStartMusic(this, name);
}

void UIManager::StartMusicBody(UIManager* const manager, const UWideString& name)
{
    if (manager->mSoundManager == nullptr)
        return;
    const TSCriticalSectionLock hold(*manager->mCriticalSection);
    const std::string lower = LowerCased(name.GetText());
    // Names are compared in lower case, so asking for the current track in other capitals does not
    // restart it.
    if (manager->mMusicName == lower.c_str())
        return;
    manager->mStopMusicPending = true;
    if (manager->mMusicSample != -1) {
        // The sound has to stop before the sample it plays is unloaded.
        manager->StopMusicInstance();
        manager->mSoundManager->Unload(static_cast<unsigned long>(manager->mMusicSample));
        manager->mMusicSample = -1;
        // The old name goes with its sample: a later request for it must load it again.
        manager->mMusicName = UWideString();
    }
    manager->mMusicSample = manager->mSoundManager->Load(UString(lower.c_str()), 0, 1);
    // A failed load leaves the name empty and no start pending, so the same name can be requested
    // again.
    if (manager->mMusicSample != -1) {
        manager->mMusicName = lower.c_str();
        manager->mStartMusicPending = true;
    }
}

void UIManager::StopMusic()
{
    const TSCriticalSectionLock hold(*mCriticalSection);
    StopMusicInstance();
    if (mSoundManager != nullptr && mMusicSample != -1) {
        mSoundManager->Unload(static_cast<unsigned long>(mMusicSample));
        // A start still pending then finds no sample in UpdateUI and plays nothing. The cleared
        // name lets the same track be requested again.
        mMusicSample = -1;
        mMusicName = UWideString();
        mStopMusicPending = true;
    }
}

void UIManager::SetMusicVolume(const float volume)
{
    sSetMusicVolume(this, volume);
}

void UIManager::SetMusicVolumeBody(UIManager* const manager, const float volume)
{
    const TSCriticalSectionLock hold(*manager->mCriticalSection);
    // Stored even when nothing is playing, because the next start uses it; a running instance is
    // adjusted at once.
    manager->mMusicVolume = volume;
    if (manager->mMusicInstance != nullptr && manager->mSoundManager != nullptr)
        manager->mSoundManager->SetSoundParameters(manager->mMusicInstance, volume, 0.0f, 1.0f);
}
