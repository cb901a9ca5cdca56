// One input buffer between the window event pump and one device: the queue of changes (at most
// 256, first in first out), the state of every key and button, and the mouse motion and wheel
// accumulated since the last snapshot. Records queue and motion accumulates only while a device
// has acquired the buffer; the key and button states always follow the events. Every operation
// holds the buffer's mutex for its whole length, since the graphics and mouse-pointer threads read
// the mouse's snapshot while the main thread pumps events.
#pragma once

#include <cstdint>
#include <deque>

struct PlatMutex;

// One buffered change. Keyboard: the key code, 128 held or 0 released. Mouse: code 0 horizontal
// and 4 vertical motion (the signed delta), 8 wheel (the signed amount, 120 a notch), 12 + n button
// n (128 or 0).
struct ISInputRecord
{
    uint64_t mCode = 0;
    int64_t mValue = 0;
};

// A snapshot of the mouse: motion and wheel since the previous snapshot, one byte per button.
struct ISMouseState
{
    int64_t mDeltaX = 0;
    int64_t mDeltaY = 0;
    int64_t mDeltaZ = 0;
    uint8_t mButtons[4] = {};
};

constexpr unsigned long kISMaxRecords = 256;
constexpr unsigned long kISKeyCount = 256;
constexpr unsigned long kISButtonCount = 4;
constexpr uint8_t kISHeld = 128;
// The result of a read from a buffer that no device has acquired.
constexpr long kISNotAcquired = -1;

class ISDeviceInput
{
public:
    ISDeviceInput();
    ~ISDeviceInput();
    ISDeviceInput(const ISDeviceInput&) = delete;
    ISDeviceInput& operator=(const ISDeviceInput&) = delete;

    // Empties the queue, the overflow flag and the motion when not acquired yet; then acquired.
    void Acquire();
    void Unacquire();
    bool IsAcquired() const { return mAcquired != 0; }

    // Codes outside 1 to 255 are ignored; a key already in that state changes nothing.
    void Key(unsigned long code, bool down);
    // Buttons above 3 are ignored; a button already in that state changes nothing.
    void MouseButton(unsigned long button, bool down);
    // Only while acquired: accumulates, then queues the non-zero deltas (horizontal first).
    void MouseMove(long dx, long dy);
    // Only while acquired and for a non-zero amount.
    void MouseWheel(long amount);

    // Removes up to `count` records from the front (copied to `records` unless it is null);
    // `count` becomes the number removed. 1 when records were dropped since the previous call
    // (then cleared), 0 otherwise, kISNotAcquired (count 0) when not acquired.
    long GetData(ISInputRecord* records, unsigned long& count);
    // The 256 key-state bytes: 0, or kISNotAcquired copying nothing.
    long GetKeyState(uint8_t* state) const;
    // The accumulated motion and wheel (then reset) and the button bytes: 0, or kISNotAcquired
    // changing nothing.
    long GetMouseState(ISMouseState& state);

private:
    // The queueing step; the caller holds the mutex.
    void Push(uint64_t code, int64_t value);

    PlatMutex* mMutex;
    uint8_t mAcquired = 0;
    uint8_t mOverflowed = 0;
    std::deque<ISInputRecord> mRecords;
    uint8_t mKeyState[kISKeyCount] = {};
    int64_t mMouseDeltaX = 0;
    int64_t mMouseDeltaY = 0;
    int64_t mMouseDeltaZ = 0;
    uint8_t mButtonState[kISButtonCount] = {};
};
