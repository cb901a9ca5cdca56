/*
 * Carries input changes from the event side to a reading device under one mutex. Key and button
 * events update the stored state and then queue a record through Push; motion and wheel events add
 * to running sums and queue as well. GetData drains the queue, while GetKeyState and GetMouseState
 * copy the state and leave the queue alone. Reads fail until Acquire has been called.
 */
#include "ISDeviceInput.h"

#include <cstring>

#include "PlatMutex.h"

namespace {

// Holds a buffer's mutex for one operation (a buffer without a mutex runs unguarded).
class Hold
{
public:
    explicit Hold(PlatMutex* mutex) : mMutex(mutex)
    {
        if (mMutex != nullptr)
            PlatMutexLock(mMutex);
    }
    ~Hold()
    {
        if (mMutex != nullptr)
            PlatMutexUnlock(mMutex);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    PlatMutex* mMutex;
};

constexpr uint64_t kWheelCode = 8;
constexpr uint64_t kVerticalCode = 4;
constexpr uint64_t kButtonCode = 12;

} // namespace

ISDeviceInput::ISDeviceInput() : mMutex(PlatMutexCreate()) {}

ISDeviceInput::~ISDeviceInput()
{
    if (mMutex != nullptr)
        PlatMutexDestroy(mMutex);
}

void ISDeviceInput::Acquire()
{
    const Hold hold(mMutex);
    // A repeated Acquire keeps what is queued. Key and button states are not reset in either case,
    // so a key held since before the call still reads as held.
    if (mAcquired == 0) {
        mRecords.clear();
        mOverflowed = 0;
        mMouseDeltaX = 0;
        mMouseDeltaY = 0;
        mMouseDeltaZ = 0;
    }
    mAcquired = 1;
}

void ISDeviceInput::Unacquire()
{
    const Hold hold(mMutex);
    mAcquired = 0;
}

void ISDeviceInput::Key(const unsigned long code, const bool down)
{
    if (code < 1 || code >= kISKeyCount)
        return;
    const Hold hold(mMutex);
    const uint8_t state = down ? kISHeld : 0;
    // A repeated down event for a held key ends here, so the queue receives transitions only and
    // the reader can count them.
    if (mKeyState[code] == state)
        return;
    mKeyState[code] = state;
    Push(code, state);
}

void ISDeviceInput::MouseButton(const unsigned long button, const bool down)
{
    if (button >= kISButtonCount)
        return;
    const Hold hold(mMutex);
    const uint8_t state = down ? kISHeld : 0;
    if (mButtonState[button] == state)
        return;
    mButtonState[button] = state;
    // Button 1 going down is queued as code 13 with value 128.
    Push(kButtonCode + button, state);
}

void ISDeviceInput::MouseMove(const long dx, const long dy)
{
    const Hold hold(mMutex);
    if (mAcquired == 0)
        return;
    mMouseDeltaX += dx;
    mMouseDeltaY += dy;
    if (dx != 0)
        Push(0, dx);
    if (dy != 0)
        Push(kVerticalCode, dy);
}

void ISDeviceInput::MouseWheel(const long amount)
{
    const Hold hold(mMutex);
    if (mAcquired == 0 || amount == 0)
        return;
    mMouseDeltaZ += amount;
    Push(kWheelCode, amount);
}

void ISDeviceInput::Push(const uint64_t code, const int64_t value)
{
    if (mAcquired == 0)
        return;
    // A full queue keeps its oldest 256 records and drops the new one. The callers update the
    // stored state before they push, so a reader told of the loss can rebuild from a snapshot.
    if (mRecords.size() >= kISMaxRecords) {
        mOverflowed = 1;
        return;
    }
    mRecords.push_back(ISInputRecord{code, value});
}

long ISDeviceInput::GetData(ISInputRecord* const records, unsigned long& count)
{
    const Hold hold(mMutex);
    if (mAcquired == 0) {
        count = 0;
        return kISNotAcquired;
    }
    unsigned long taken = 0;
    while (taken < count && !mRecords.empty()) {
        if (records != nullptr)
            records[taken] = mRecords.front();
        mRecords.pop_front();
        ++taken;
    }
    count = taken;
    const long overflowed = mOverflowed;
    mOverflowed = 0;
    return overflowed;
}

long ISDeviceInput::GetKeyState(uint8_t* const state) const
{
    const Hold hold(mMutex);
    if (mAcquired == 0)
        return kISNotAcquired;
    std::memcpy(state, mKeyState, sizeof mKeyState);
    return 0;
}

long ISDeviceInput::GetMouseState(ISMouseState& state)
{
    const Hold hold(mMutex);
    if (mAcquired == 0)
        return kISNotAcquired;
    state.mDeltaX = mMouseDeltaX;
    state.mDeltaY = mMouseDeltaY;
    state.mDeltaZ = mMouseDeltaZ;
    std::memcpy(state.mButtons, mButtonState, sizeof mButtonState);
    // Cleared under the same lock as the copy, so a motion event from another thread is neither
    // lost nor counted twice.
    mMouseDeltaX = 0;
    mMouseDeltaY = 0;
    mMouseDeltaZ = 0;
    return 0;
}
