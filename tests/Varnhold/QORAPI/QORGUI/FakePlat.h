// The toolkit's platform table for tests: cursor recorders that keep the pixels and sizes they
// were given, a Latin-1 code page (or a double-byte one on request), a box font "Box" of fixed
// advance (every character a solid box of half the em height wide and the full line high) beside
// the program's real faces, scripted input events, a wake counter, a virtual millisecond clock
// that waits and sleeps advance instead of passing time, a settable game window client size, a
// minimize recorder and an in-memory clipboard. Made on the stack, it installs itself and puts
// back the table it replaced when it goes.
#pragma once

#include "PlatGUIPlatform.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QORAPI {

struct FakeCursor
{
    std::vector<uint32_t> mPixels;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mHotX = 0;
    int32_t mHotY = 0;
    float mScale = 0;
    bool mDestroyed = false;
};

class FakePlat
{
public:
    FakePlat();
    ~FakePlat();
    FakePlat(const FakePlat&) = delete;
    FakePlat& operator=(const FakePlat&) = delete;

    static FakePlat& Current();

    // Cursors made, in order (they stay recorded after their destruction).
    std::vector<std::unique_ptr<FakeCursor>> mCursors;
    // The last PlatCursorSet (null: the default cursor) and PlatCursorSetSystem, and their counts.
    FakeCursor* mShownCursor = nullptr;
    int mCursorSets = 0;
    int mSystemShape = -1;
    int mSystemSets = 0;
    // Refuses to make cursors while set.
    bool mCursorsFail = false;

    // The box font's fixed advance for an em height p.
    static int BoxAdvance(int emHeight) { return emHeight / 2; }
    // The heights the box font was asked for, in order (negative: em heights).
    std::vector<int> mBoxHeights;

    FakeCursor* CursorOf(::PlatCursor* handle) const;

    // Input: events handed out by the wait, oldest first (a wake joins them as a wake event).
    // Without one the wait lets the virtual clock run to its time-out, or, with mWaitForWake set,
    // blocks until one comes.
    void Push(const PlatInputEvent& event);
    void PushMouse(uint32_t type, int32_t x, int32_t y, uint32_t button = 0, uint32_t clicks = 1);
    void PushKey(uint32_t type, int32_t virtualKey, uint32_t modifiers = 0);
    void PushText(const char* text);
    void PushWheel(int32_t x, int32_t y, float delta);
    void PushSimple(uint32_t type);
    size_t PendingEvents();
    // The window every pushed event names.
    PlatWindow* mWindow = reinterpret_cast<PlatWindow*>(0x1000);
    std::atomic<bool> mWaitForWake{false};
    std::atomic<int> mWakes{0};
    std::atomic<int> mWaits{0};
    // The virtual clock in milliseconds (starts at 1000).
    std::atomic<uint64_t> mNow{1000};
    void Advance(uint64_t ms) { mNow += ms; }
    int32_t mClientWidth = 800;
    int32_t mClientHeight = 600;
    std::vector<PlatWindow*> mMinimized;
    uint32_t mModifierBits = 0;
    std::vector<int> mCursorShows;
    std::optional<std::string> mClipboard;
    // Every address handed to the system's web browser, in order; mOpenURLResult is returned.
    std::vector<std::string> mOpenedURLs;
    int mOpenURLResult = 1;
    // Bytes 0x81 to 0xFE lead a two-byte character whose wide value is lead * 256 + trail.
    bool mDoubleByte = false;

    std::mutex mEventMutex;
    std::condition_variable mEventSignal;
    std::deque<PlatInputEvent> mEvents;

private:
    const PlatGUIFunctions* mPrevious;
};

} // namespace QORAPI
