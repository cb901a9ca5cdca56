/*
 * Turns the buffered mouse input into per-refresh motion, wheel amounts and button transition
 * counts, and works the window's pointer alongside. Refresh first copies the current state to the
 * previous one, then applies the new records, and last lets each entity look for a double press.
 * The axis entities read the deltas through pointers into the current state, while the button
 * entities ask the mouse for its counts. Resume and Suspend switch the buffer and the pointer
 * together, and RecomputeCurrentButtonState restarts the counts whenever the records can't be
 * followed one by one.
 */
#include "ISMouse.h"

#include "ISMouseAxis.h"
#include "ISMouseButton.h"
#include "ISPointerPlatform.h"

ISMouse* gISMouse = nullptr;

namespace {

constexpr uint64_t kWheelCode = 8;
constexpr uint64_t kButtonCode = 12;
constexpr long kWheelDivisor = 120;
constexpr int32_t kLeastPictureSide = 2;

} // namespace

// Acquires the buffer once to take a first state, then ends suspended. The axes keep the addresses
// of the three deltas, so these must stay members that are assigned in place.
ISMouse::ISMouse(ISDeviceInput* const input, PlatWindow* const window, const UString& name)
    : ISDevice(name), mInput(input), mWindow(window)
{
    ResumeSteps();
    mEntities[0] = new ISMouseAxis(UWideString("X Axis"), &mCurrentState.mDeltaX, 1);
    mEntities[1] = new ISMouseAxis(UWideString("Y Axis"), &mCurrentState.mDeltaY, 1);
    mEntities[2] = new ISMouseAxis(UWideString("Z Axis"), &mCurrentState.mDeltaZ, kWheelDivisor);
    mEntities[3] = new ISMouseButton(this, 0, UWideString("Left button"));
    mEntities[4] = new ISMouseButton(this, 1, UWideString("Right button"));
    mEntities[5] = new ISMouseButton(this, 2, UWideString("Middle button"));
    mEntities[6] = new ISMouseButton(this, 3, UWideString("Other button"));
    mChanged = 0;
    Suspend();
}

ISMouse::~ISMouse()
{
    for (ISEntity*& entity : mEntities) {
        delete entity;
        entity = nullptr;
    }
}

ESResult ISMouse::GetEntity(const unsigned long index, ISEntity*& entity) const
{
    if (index >= kISMouseEntityCount) {
        entity = nullptr;
        return keseOutOfRange;
    }
    entity = mEntities[index];
    return entity == nullptr ? keseNotFound : keseOK;
}

ESResult ISMouse::SetMode(const unsigned long mode)
{
    return mode <= 1 ? keseOK : kISNotSupported;
}

// The state is rebuilt only after Acquire, since an unacquired buffer would leave all counts at 0.
// A button already down on resuming gets 1 in both counts: held, but not just pressed.
void ISMouse::ResumeSteps()
{
    if (mWindow != nullptr) {
        const ISPointerPlatform& platform = ISGetPointerPlatform();
        platform.mShowCursor(0);
        platform.mConfine(mWindow, platform.mIsFullscreen(mWindow));
    }
    mInput->Acquire();
    mSuspended = 0;
    RecomputeCurrentButtonState();
}

void ISMouse::Resume()
{
    ResumeSteps();
}

void ISMouse::Suspend()
{
    const ISPointerPlatform& platform = ISGetPointerPlatform();
    // A held pointer is released here and not through HoldPointer, so after the next Resume it is
    // free until someone holds it again.
    if (mPointerHeld != 0 && mWindow != nullptr) {
        platform.mSetRelative(mWindow, 0);
        platform.mWarp(mWindow, mHeldX, mHeldY);
        mPointerHeld = 0;
    }
    mInput->Unacquire();
    mSuspended = 1;
    if (mWindow != nullptr) {
        platform.mConfine(mWindow, 0);
        platform.mShowCursor(1);
    }
}

// Sets both counts of a button to 1 if the snapshot has it held, else to 0, so that no press or
// release shows between them. When the buffer is not acquired, everything stays zero.
long ISMouse::RecomputeCurrentButtonState()
{
    for (unsigned long button = 0; button < kISButtonCount; ++button) {
        mButtonCounts[button] = 0;
        mPreviousButtonCounts[button] = 0;
    }
    mCurrentState = ISMouseState();
    mPreviousState = ISMouseState();
    const long result = mInput->GetMouseState(mCurrentState);
    if (result == kISNotAcquired)
        return result;
    // Records queued before the snapshot are already part of it; replaying them at the next
    // refresh would count them twice.
    unsigned long discarded = kISMaxRecords;
    mInput->GetData(nullptr, discarded);
    for (unsigned long button = 0; button < kISButtonCount; ++button)
        mButtonCounts[button] = (mCurrentState.mButtons[button] & kISHeld) != 0 ? 1 : 0;
    if (mTrackMotion == 0) {
        mCurrentState.mDeltaX = 0;
        mCurrentState.mDeltaY = 0;
        mCurrentState.mDeltaZ = 0;
    }
    for (unsigned long button = 0; button < kISButtonCount; ++button)
        mPreviousButtonCounts[button] = mButtonCounts[button];
    mPreviousState = mCurrentState;
    return result;
}

// Motion comes from the snapshot, wheel and buttons from the records. Without records the deltas
// are zero and the counts stay, so nothing reads as just pressed.
long ISMouse::Refresh()
{
    mPreviousState = mCurrentState;
    for (unsigned long button = 0; button < kISButtonCount; ++button)
        mPreviousButtonCounts[button] = mButtonCounts[button];
    ISInputRecord records[kISMaxRecords];
    unsigned long count = kISMaxRecords;
    const long result = mInput->GetData(records, count);
    mCurrentState.mDeltaX = 0;
    mCurrentState.mDeltaY = 0;
    mCurrentState.mDeltaZ = 0;
    mChanged = 0;
    if (result != kISNotAcquired && count != 0) {
        mChanged = 1;
        // With records lost, the parity of the counts can no longer be trusted, so they restart
        // from the snapshot.
        if (result == 1) {
            RecomputeCurrentButtonState();
        } else {
            ISMouseState snapshot;
            if (mInput->GetMouseState(snapshot) == 0) {
                mCurrentState.mDeltaX = snapshot.mDeltaX;
                mCurrentState.mDeltaY = snapshot.mDeltaY;
            }
            for (unsigned long i = 0; i < count; ++i) {
                const ISInputRecord& record = records[i];
                if (record.mCode == kWheelCode) {
                    mCurrentState.mDeltaZ += record.mValue;
                } else if (record.mCode >= kButtonCode &&
                           record.mCode < kButtonCode + kISButtonCount) {
                    const unsigned long button =
                        static_cast<unsigned long>(record.mCode - kButtonCode);
                    mCurrentState.mButtons[button] = static_cast<uint8_t>(record.mValue);
                    // A count moves only when the record changes the held state, so a repeated
                    // press or release adds nothing. From 0, press, release and press give 3
                    // within one refresh, which keeps both presses visible. Wrapping from 255 to 0
                    // keeps the parity.
                    const bool odd = mButtonCounts[button] % 2 == 1;
                    if (((record.mValue & kISHeld) != 0 && !odd) || (record.mValue == 0 && odd))
                        ++mButtonCounts[button];
                }
            }
            if (mTrackMotion == 0) {
                mCurrentState.mDeltaX = 0;
                mCurrentState.mDeltaY = 0;
                mCurrentState.mDeltaZ = 0;
            }
        }
    }
    // Runs after the counts are final, because the buttons compare the previous and current counts
    // to find a press.
    for (ISEntity* const entity : mEntities)
        if (entity != nullptr)
            entity->CheckForDoublePress();
    return result;
}

// Each delta is stored whole, but the two are separate stores, so a reader may see a new X beside
// an old Y. When the snapshot fails, the old motion stays.
long ISMouse::RefreshXY()
{
    ISMouseState snapshot;
    const long result = mInput->GetMouseState(snapshot);
    if (result == 0) {
        // The graphics and pointer threads refresh the motion between the interface's passes,
        // which read it (UIManager::UpdateMouse) without the pointer's input lock.
        __atomic_store_n(&mCurrentState.mDeltaX, mTrackMotion != 0 ? snapshot.mDeltaX : 0,
                         __ATOMIC_RELAXED);
        __atomic_store_n(&mCurrentState.mDeltaY, mTrackMotion != 0 ? snapshot.mDeltaY : 0,
                         __ATOMIC_RELAXED);
    }
    return result;
}

bool ISMouse::GetPointer(float& x, float& y) const
{
    if (mSuspended != 0 || mPointerHeld != 0 || mWindow == nullptr)
        return false;
    const ISPointerPlatform& platform = ISGetPointerPlatform();
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    platform.mGetState(mWindow, &pointerX, &pointerY);
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    platform.mGetPictureArea(mWindow, &left, &top, &width, &height);
    const int32_t relativeX = pointerX - left;
    const int32_t relativeY = pointerY - top;
    // A side of at least 2 keeps the divisors below from being zero.
    if (width < kLeastPictureSide || height < kLeastPictureSide)
        return false;
    if (relativeX < 0 || relativeY < 0 || relativeX >= width || relativeY >= height)
        return false;
    // Dividing by the side less one puts the last pixel at exactly 1: in a width of 641, pixel 320
    // gives 0.5 and pixel 640 gives 1.
    x = static_cast<float>(relativeX) / static_cast<float>(width - 1);
    y = static_cast<float>(relativeY) / static_cast<float>(height - 1);
    return true;
}

// Acts only on a change, so a repeated hold can't overwrite the position to which the pointer
// returns. Holding is refused while suspended; the flag then stays 0.
void ISMouse::HoldPointer(const bool hold)
{
    if ((mPointerHeld != 0) == hold || mWindow == nullptr)
        return;
    const ISPointerPlatform& platform = ISGetPointerPlatform();
    if (hold) {
        if (mSuspended != 0)
            return;
        platform.mGetState(mWindow, &mHeldX, &mHeldY);
        platform.mSetRelative(mWindow, 1);
    } else {
        platform.mSetRelative(mWindow, 0);
        platform.mWarp(mWindow, mHeldX, mHeldY);
    }
    mPointerHeld = hold ? 1 : 0;
}
