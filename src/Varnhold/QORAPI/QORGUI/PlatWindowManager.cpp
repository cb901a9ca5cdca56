/*
 * Each pass of GetNextEvent adopts a surface size left by another thread, waits for at most one
 * platform input event, routes it to a window's queue, lets the toolkit process its events, then
 * paints the windows and recomposes the frame if mDirty is set. The order of mPlatWindows, back to
 * front, together with LayerOf decides both which window a point hits and which window covers
 * another. That list, the focus, the capture and the drag are used without a lock and belong to
 * the GUI thread. mFrameMutex guards what crosses threads: the composed frame with its size and
 * serial, and the pending surface size.
 */
#include "PlatWindowManager.h"

#include "Graphics.h"
#include "PlatGUICursor.h"
#include "PlatGUIPlatform.h"
#include "PlatGUIWindow.h"
#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "PlatThread.h"
#include "WindowEvent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace QORAPI {

namespace {

constexpr uint32_t kPassMs = 50;
constexpr int kKeyTab = 9;
constexpr int kKeyAlt = 18;
constexpr int kKeyF10 = 121;

// The hand cursor: '#' black, 'o' white, '.' transparent; rows not listed are transparent.
struct HandRow
{
    // First and last row, both inclusive, that share this picture, so {5, 8} draws four equal
    // rows. mPicture must have 32 characters, because HandCursorPixels reads that many without
    // looking for the end.
    int mFirst;
    int mLast;
    const char* mPicture;
};

constexpr HandRow kHandRows[] = {
    {4, 4, "............##.................."},   {5, 8, "...........#oo#................."},
    {9, 9, "...........#oo###..............."},   {10, 10, "...........#oo#oo###............"},
    {11, 11, "...........#oo#oo#oo##.........."}, {12, 12, "...........#oo#oo#oo#o#........."},
    {13, 13, ".......###.#oo#oo#oo#oo#........"}, {14, 14, ".......#oo##oooooooo#oo#........"},
    {15, 15, ".......#ooo#ooooooooooo#........"}, {16, 16, "........#oo#ooooooooooo#........"},
    {17, 17, ".........#o#ooooooooooo#........"}, {18, 18, ".........#ooooooooooooo#........"},
    {19, 19, "..........#oooooooooooo#........"}, {20, 20, "..........#ooooooooooo#........."},
    {21, 22, "...........#oooooooooo#........."}, {23, 24, "............#oooooooo#.........."},
    {25, 25, "............##########.........."},
};

// Builds a 32 x 32 picture of 32-bit pixels with alpha in the top byte. Starting from zero leaves
// every '.' and every unlisted row fully transparent, so only black and white need writing.
std::vector<uint32_t> HandCursorPixels()
{
    std::vector<uint32_t> pixels(32 * 32, 0);
    for (const HandRow& row : kHandRows) {
        for (int y = row.mFirst; y <= row.mLast; ++y) {
            for (int x = 0; x < 32; ++x) {
                const char c = row.mPicture[x];
                if (c == '#')
                    pixels[static_cast<size_t>(y) * 32 + x] = 0xFF000000;
                else if (c == 'o')
                    pixels[static_cast<size_t>(y) * 32 + x] = 0xFFFFFFFF;
            }
        }
    }
    return pixels;
}

// The frame painter: logical rectangles scaled by the GUI scale and clipped to the frame.
struct FramePainter
{
    uint32_t* mPixels;
    int mWidth;
    int mHeight;
    float mScale;

    // Edges are scaled, not widths, so rectangles that touch in logical pixels still touch after
    // rounding. At scale 1.25 an edge at 3 becomes 3.75 and rounds to 4, for the rectangle that
    // ends there and for the one that starts there.
    int S(const int v) const { return PlatGUIRound(static_cast<double>(v) * mScale); }

    // Keeps a one-pixel line visible at small scales: at 0.5, x = 1 and w = 1 give edges 1 and 1,
    // and the right edge is pushed to 2. This minimum is taken before clipping, so a rectangle
    // wholly outside the frame stays empty and is dropped.
    void Fill(const int x, const int y, const int w, const int h, const uint32_t colour) const
    {
        if (w <= 0 || h <= 0)
            return;
        int left = S(x);
        int top = S(y);
        int right = std::max(S(x + w), left + 1);
        int bottom = std::max(S(y + h), top + 1);
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, mWidth);
        bottom = std::min(bottom, mHeight);
        if (right <= left || bottom <= top)
            return;
        // The frame colours are 0xRRGGBB without alpha; the top byte is set here so that the
        // composed frame stays opaque.
        const uint32_t word = colour | 0xFF000000;
        for (int row = top; row < bottom; ++row)
            std::fill(mPixels + static_cast<size_t>(row) * mWidth + left,
                      mPixels + static_cast<size_t>(row) * mWidth + right, word);
    }
};

} // namespace

PlatWindowManager::PlatWindowManager()
{
    const std::vector<uint32_t> hand = HandCursorPixels();
    // Column 12, row 4 is the first black pixel of the picture, the tip of the finger.
    Cursor::SetStandardCursor(kCursorHand, new PlatCursor(hand.data(), 32, 32, 12, 4));
    // The cast needs StandardCursor and PlatSystemCursor to agree in value for these five kinds.
    for (const StandardCursor kind : {kCursorArrow, kCursorIBeam, kCursorEastWest,
                                      kCursorNorthSouth, kCursorNorthSouthEastWest})
        Cursor::SetStandardCursor(kind, new PlatCursor(static_cast<PlatSystemCursor>(kind)));
    mLastPass = PlatGUINow();
}

PlatWindowManager::~PlatWindowManager()
{
    Unpublish();
    CloseAllWindows();
    // Windows still listed after CloseAllWindows are detached by hand. The loop walks a copy
    // because RemovePlatWindow erases from mPlatWindows, and mWindowManager is cleared so that a
    // window outliving the manager does not point back to it.
    const std::vector<PlatGUIWindow*> left(mPlatWindows);
    for (PlatGUIWindow* const w : left) {
        RemovePlatWindow(w);
        w->mWindowManager = nullptr;
    }
    DestroyCaptionFont();
    // The standard cursors made by the constructor go with the manager; the references that
    // components hold stay and point nowhere until the next manager fills them again.
    for (int kind = 0; kind < kStandardCursorCount; ++kind)
        Cursor::SetStandardCursor(static_cast<StandardCursor>(kind), nullptr);
}

void PlatWindowManager::GetNextEvent()
{
    // Must come before the pending size is read. A size stored after that read is followed by a
    // Signal that counts from 0 again and so wakes the wait below; resetting later could swallow
    // that wake.
    mSignalCount = 0;
    int pendingW = 0;
    int pendingH = 0;
    float pendingScale = 1.0f;
    {
        // The pending size is taken and cleared under the lock but applied after it is released,
        // so the renderer is not held up while windows follow the new size. A pending width of 0
        // means there is nothing to apply.
        const std::lock_guard<std::mutex> lock(mFrameMutex);
        pendingW = mPendingWidth;
        pendingH = mPendingHeight;
        pendingScale = mPendingScale;
        mPendingWidth = 0;
        mPendingHeight = 0;
    }
    if (pendingW > 0)
        ApplySurfaceSize(pendingW, pendingH, pendingScale);
    // The 50 ms count from mLastPass, which is set before events are processed and windows
    // painted, so that work shortens the wait: 20 ms of it leave 30. The unsigned difference stays
    // right when the tick counter wraps. An event ends the wait at once; a wait that returns early
    // without one sleeps out the rest.
    const uint32_t since = PlatGUINow() - mLastPass;
    const uint32_t wait = since >= kPassMs ? 0 : kPassMs - since;
    PlatInputEvent event{};
    if (PlatGUI().mWaitEvent(&event, wait) != 0) {
        HandlePlatEvent(event);
    } else {
        const uint32_t waited = PlatGUINow() - mLastPass;
        if (waited < kPassMs)
            PlatGUI().mSleep(kPassMs - waited);
    }
    mLastPass = PlatGUINow();
    ProcessEvents();
    PaintAndComposite();
}

// Accepts any request without acting on it; the logical size changes only through
// ApplySurfaceSize.
bool PlatWindowManager::SetScreenResolutionHook(int, int)
{
    return true;
}

void PlatWindowManager::GetScreenResolutionHook(int& w, int& h)
{
    w = mLogicalWidth;
    h = mLogicalHeight;
}

// Only the first signal since the start of a pass wakes the platform wait; later ones just raise
// the count until GetNextEvent resets it.
void PlatWindowManager::Signal()
{
    if (++mSignalCount == 1)
        PlatGUI().mWake();
}

void PlatWindowManager::GetScreenRect(QORRectangle& r)
{
    r = QORRectangle(0, 0, mLogicalWidth, mLogicalHeight);
}

void PlatWindowManager::GetSystemColorScheme()
{
    if (mDefaultColorScheme)
        mDefaultColorScheme->SetPlatformDefaults();
}

// Off the GUI thread only the latest request survives: two calls before the next pass leave the
// second. The values are stored before Signal, so the pass it wakes finds them.
void PlatWindowManager::SetSurfaceSize(const int w, const int h, const float scale)
{
    if (PlatCurrentThreadId() == mThreadId) {
        ApplySurfaceSize(w, h, scale);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mFrameMutex);
        mPendingWidth = w;
        mPendingHeight = h;
        mPendingScale = scale;
    }
    Signal();
}

// The cursor is reapplied even when the size is unusable or unchanged. Otherwise the new scale and
// sizes are set before the windows are told, so that FollowSurface and Rescale already see them;
// Rescale runs only when the scale differs.
void PlatWindowManager::ApplySurfaceSize(const int w, const int h, float scale)
{
    PlatCursor::Reapply();
    if (w <= 0 || h <= 0)
        return;
    if (scale <= 0)
        scale = 1.0f;
    const float oldScale = PlatGUIGetScale();
    if (w == mSurfaceWidth && h == mSurfaceHeight && scale == oldScale)
        return;
    PlatGUISetScale(scale);
    mSurfaceWidth = w;
    mSurfaceHeight = h;
    if (scale != 1.0f) {
        // Rounds up so that the logical area covers the whole surface: 1001 / 1.25 = 800.8 gives
        // 801. Taking off 0.001 keeps a float quotient that lands a hair above a whole number from
        // adding a pixel; 1000 / 1.25 still gives 800.
        mLogicalWidth = static_cast<int>(std::ceil(w / scale - 0.001));
        mLogicalHeight = static_cast<int>(std::ceil(h / scale - 0.001));
    } else {
        mLogicalWidth = w;
        mLogicalHeight = h;
    }
    // A copy is walked so that a window call that changes mPlatWindows cannot invalidate the loop,
    // and hold keeps a reference to the window through both calls.
    const std::vector<PlatGUIWindow*> windows(mPlatWindows);
    for (PlatGUIWindow* const window : windows) {
        const SmartPtr<Window> hold(window);
        window->FollowSurface();
        if (scale != oldScale)
            window->Rescale();
    }
    mDirty = true;
}

// On true the mutex stays locked and the same thread must call UnlockFrame. The pixel pointer is
// good only until then, since Composite refills the vector. Composite blocks meanwhile, so hold it
// briefly, and do not call SetSurfaceSize from the holding thread, as it takes the same
// non-recursive mutex.
bool PlatWindowManager::LockFrame(const unsigned*& pixels, int& width, int& height, int& pitchBytes,
                                  unsigned& serial)
{
    mFrameMutex.lock();
    if (mFrameSerial == 0 || mFrame.empty()) {
        mFrameMutex.unlock();
        return false;
    }
    pixels = mFrame.data();
    width = mFrameWidth;
    height = mFrameHeight;
    pitchBytes = mFrameWidth * 4;
    serial = mFrameSerial;
    return true;
}

void PlatWindowManager::UnlockFrame()
{
    mFrameMutex.unlock();
}

bool PlatWindowManager::IsRegistered(const PlatGUIWindow* const w) const
{
    return std::find(mPlatWindows.begin(), mPlatWindows.end(), w) != mPlatWindows.end();
}

// A new window goes to the end of the list, the front of its layer; one already listed keeps its
// place.
void PlatWindowManager::AddPlatWindow(PlatGUIWindow* const w)
{
    if (!IsRegistered(w))
        mPlatWindows.push_back(w);
    w->mRegistered = true;
    mDirty = true;
}

// Moves the window to the front of its own layer only; a window of a higher layer still covers it.
// An unlisted window, or one already last, changes nothing.
void PlatWindowManager::BringToFront(PlatGUIWindow* const w)
{
    const auto it = std::find(mPlatWindows.begin(), mPlatWindows.end(), w);
    if (it == mPlatWindows.end() || it + 1 == mPlatWindows.end())
        return;
    mPlatWindows.erase(it);
    mPlatWindows.push_back(w);
    mDirty = true;
}

void PlatWindowManager::QueueInput(PlatGUIWindow* const w, const int64_t type)
{
    InputEvent* const event = new InputEvent();
    event->mType = type;
    w->QueueEvent(event);
}

// The old window's loss is queued before the new one's gain, and a window that is no longer open
// gets no loss. While the application is inactive only mFocus moves; the gain is queued when
// kPlatEventFocusGained arrives. Null leaves no window focused.
void PlatWindowManager::SetFocusWindow(PlatGUIWindow* const w)
{
    if (mFocus == w)
        return;
    PlatGUIWindow* const old = mFocus;
    mFocus = w;
    if (mAppActive) {
        if (old != nullptr && old->mState == kWindowOpen)
            QueueInput(old, kInputLostFocus);
        if (w != nullptr)
            QueueInput(w, kInputGotFocus);
    }
    mDirty = true;
}

PlatGUIWindow* PlatWindowManager::TopmostShown() const
{
    for (auto it = mPlatWindows.rbegin(); it != mPlatWindows.rend(); ++it) {
        if ((*it)->mShown && !(*it)->mIsPopup)
            return *it;
    }
    return nullptr;
}

// Clears every pointer the manager keeps to the window, so none is left dangling. The window
// leaves the list first, so TopmostShown cannot pick it again. Focus goes to its parent if that is
// listed and shown, else to the topmost shown window, and the removed window gets no loss event.
void PlatWindowManager::RemovePlatWindow(PlatGUIWindow* const w)
{
    const auto it = std::find(mPlatWindows.begin(), mPlatWindows.end(), w);
    if (it != mPlatWindows.end())
        mPlatWindows.erase(it);
    w->mRegistered = false;
    if (mCapture == w)
        mCapture = nullptr;
    if (mDragWindow == w)
        mDragWindow = nullptr;
    if (mFocus == w) {
        PlatGUIWindow* const parent = dynamic_cast<PlatGUIWindow*>(w->mParent);
        PlatGUIWindow* const next =
            parent != nullptr && IsRegistered(parent) && parent->mShown ? parent : TopmostShown();
        mFocus = next;
        if (next != nullptr && mAppActive)
            QueueInput(next, kInputGotFocus);
    }
    mDirty = true;
}

// The first test that holds wins, so a popup that is also topmost counts as a popup, and a topmost
// window with a parent as topmost.
int PlatWindowManager::LayerOf(const PlatGUIWindow* const w)
{
    if (w->mIsPopup)
        return kLayerPopup;
    if (w->mTopMost)
        return kLayerTopMost;
    return w->mParent != nullptr ? kLayerChild : kLayerTopLevel;
}

// Searches in the reverse of Composite's drawing order, so the window hit is the one seen on top.
// The right and bottom edges are outside: x = 10 with width 5 covers 10 to 14.
PlatGUIWindow* PlatWindowManager::WindowFromPoint(const int x, const int y) const
{
    for (int layer = kLayerPopup; layer >= kLayerTopLevel; --layer) {
        for (auto it = mPlatWindows.rbegin(); it != mPlatWindows.rend(); ++it) {
            PlatGUIWindow* const w = *it;
            if (!w->mShown || LayerOf(w) != layer)
                continue;
            const QORRectangle& r = w->mRect;
            if (x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height)
                return w;
        }
    }
    return nullptr;
}

void PlatWindowManager::Forward(const PlatInputEvent& e)
{
    if (mEventForward != nullptr)
        mEventForward(e);
}

void PlatWindowManager::HandlePlatEvent(const PlatInputEvent& e)
{
    // Remembered for events that carry no window and for minimizing on Alt+Tab.
    if (e.window != nullptr)
        mLastPlatWindow = e.window;
    // The filter sees key presses only; a press it takes reaches neither the toolkit nor the game.
    if (e.type == kPlatEventKeyDown && mKeyFilter != nullptr && mKeyFilter(e))
        return;
    switch (e.type) {
    case kPlatEventQuit:
    case kPlatEventWindowClose: {
        // Close may change the list, so a copy is walked. Only windows without a parent are closed
        // here.
        const std::vector<PlatGUIWindow*> windows(mPlatWindows);
        for (PlatGUIWindow* const w : windows) {
            if (w->mParent == nullptr) {
                const SmartPtr<Window> hold(w);
                w->Close();
            }
        }
        Forward(e);
        break;
    }
    case kPlatEventWindowSize:
    case kPlatEventMinimized:
    case kPlatEventRestored:
    case kPlatEventExposed:
        mDirty = true;
        Forward(e);
        break;
    case kPlatEventFocusGained:
        // Must be set before SetFocusWindow, which queues focus events only while the application
        // is active.
        mAppActive = true;
        if (mFocus != nullptr) {
            QueueInput(mFocus, kInputGotFocus);
        } else if (PlatGUIWindow* const top = TopmostShown()) {
            SetFocusWindow(top);
        }
        mDirty = true;
        Forward(e);
        break;
    case kPlatEventFocusLost:
        // mFocus is kept, so the same window gets the focus back when the application becomes
        // active again.
        if (mFocus != nullptr)
            QueueInput(mFocus, kInputLostFocus);
        mAppActive = false;
        mDirty = true;
        Forward(e);
        break;
    case kPlatEventKeyDown:
    case kPlatEventKeyUp: HandleKey(e); break;
    case kPlatEventTextInput: {
        if (mFocus == nullptr)
            break;
        const int32_t modifiers = KeyModFromPlatform(PlatGUI().mModifiers());
        const char* p = e.text;
        // The length is bounded because the text may fill its buffer without a terminator. The
        // loop then takes one character at a time: a lead byte together with its trail byte,
        // anything else, including a lead byte at the very end, alone. Characters that do not
        // convert to exactly one wide character are skipped.
        const char* const end = e.text + strnlen(e.text, kPlatEventTextSize);
        while (p < end) {
            const int length =
                PlatGUI().mIsMbbLead(static_cast<uint8_t>(*p)) && p + 1 < end ? 2 : 1;
            wchar_t wide[2] = {0, 0};
            if (PlatGUI().mTextToWide(p, length, wide, 2) == 1) {
                KeyEvent* const key = new KeyEvent();
                key->mType = kInputKeyChar;
                key->mKey = static_cast<int32_t>(wide[0]);
                key->mModifiers = modifiers;
                mFocus->QueueEvent(key);
            }
            p += length;
        }
        break;
    }
    case kPlatEventMouseMotion:
    case kPlatEventMouseDown:
    case kPlatEventMouseUp:
    case kPlatEventMouseWheel: HandleMouse(e); break;
    default: break;
    }
}

// Alt combinations, Alt itself and F10 are not queued to the window, but can still be forwarded
// when it has mForwardKeys set. With no focus window or a key code of 0 nothing is queued or
// forwarded.
void PlatWindowManager::HandleKey(const PlatInputEvent& e)
{
    PlatGUIWindow* const focus = mFocus;
    const int key = e.data2;
    if (focus == nullptr || key == 0)
        return;
    const SmartPtr<Window> hold(focus);
    const bool press = e.type == kPlatEventKeyDown;
    const int32_t modifiers = KeyModFromPlatform(static_cast<uint32_t>(e.data3));
    if ((modifiers & KeyMod_Alt) != 0 || key == kKeyF10 || key == kKeyAlt) {
        if (press && key == kKeyTab && focus->mMinimizeOnAltTab)
            PlatGUI().mMinimize(mLastPlatWindow);
    } else {
        KeyEvent* const event = new KeyEvent();
        event->mType = press ? kInputKeyDown : kInputKeyUp;
        event->mKey = key;
        event->mModifiers = modifiers;
        focus->QueueEvent(event);
        if (press) {
            // A press of Backspace, Tab, Enter or Escape also queues a character event, as does
            // Ctrl with a letter: Ctrl+C gives 'C' - 'A' + 1 = 3. Other characters come through
            // kPlatEventTextInput.
            int ch = 0;
            if (key == 8 || key == 9 || key == 13 || key == 27)
                ch = key;
            else if ((modifiers & KeyMod_Control) != 0 && key >= 'A' && key <= 'Z')
                ch = key - 'A' + 1;
            if (ch != 0) {
                KeyEvent* const character = new KeyEvent();
                character->mType = kInputKeyChar;
                character->mKey = ch;
                character->mModifiers = modifiers;
                focus->QueueEvent(character);
            }
        }
    }
    if (focus->mForwardKeys)
        Forward(e);
}

// Undoes a picture fitted into the client area with its proportions kept and centred between bars.
// With a client of 1000 x 600, a surface of 800 x 600 and scale 1, m is 1 and the side bars are
// 100 wide, so x = 150 becomes 50; at scale 2 it becomes 25. Floor makes points in the left or top
// bar negative instead of folding them onto 0. With an unusable size x and y stay as they came.
void PlatWindowManager::ScaleToSurface(const PlatInputEvent& e, int& x, int& y)
{
    int32_t cw = 0;
    int32_t ch = 0;
    PlatWindow* const window = e.window != nullptr ? e.window : mLastPlatWindow;
    PlatGUI().mGetClientSize(window, &cw, &ch);
    const double fw = mSurfaceWidth;
    const double fh = mSurfaceHeight;
    const double s = PlatGUIGetScale();
    if (cw <= 0 || ch <= 0 || fw <= 0 || fh <= 0 || s <= 0)
        return;
    const double m = std::min(ch / fh, cw / fw);
    x = static_cast<int>(std::floor((x - (cw - m * fw) / 2) / (m * s)));
    y = static_cast<int>(std::floor((y - (ch - m * fh) / 2) / (m * s)));
}

void PlatWindowManager::HandleMouse(const PlatInputEvent& e)
{
    int x = e.data1;
    int y = e.data2;
    ScaleToSurface(e, x, y);
    mLastMouseX = x;
    mLastMouseY = y;
    mLastMouseValid = true;
    const bool press = e.type == kPlatEventMouseDown;
    const bool release = e.type == kPlatEventMouseUp;
    int button = 0;
    if (press || release) {
        // Platform buttons 1 to 3 become 0 to 2; presses and releases of others are dropped,
        // though the position above is already recorded.
        button = static_cast<int>(e.button) - 1;
        if (button < 0 || button > 2)
            return;
    }
    // A caption drag takes all mouse input until button 0 is released; other events meanwhile
    // reach no window.
    if (mDragWindow != nullptr) {
        const SmartPtr<Window> hold(mDragWindow);
        if (e.type == kPlatEventMouseMotion)
            mDragWindow->SetPosSize(x - mDragOffsetX, y - mDragOffsetY, -1, -1);
        else if (release && button == 0)
            mDragWindow = nullptr;
        return;
    }
    PlatGUIWindow* const target = mCapture != nullptr ? mCapture : WindowFromPoint(x, y);
    if (target == nullptr)
        return;
    const SmartPtr<Window> hold(target);
    QORRectangle client;
    target->GetClientRect(client);
    const bool inClient = x >= client.x && y >= client.y && x < client.x + client.width &&
                          y < client.y + client.height;
    // Without a capture, the frame around the client area belongs to the manager: moves, releases
    // and the wheel are dropped there, and a press is handled here without being queued as a mouse
    // event.
    if (mCapture == nullptr && !inClient) {
        if (!press)
            return;
        target->ClosePopup(nullptr);
        if (!NotModalWindow(target) && target->mState == kWindowOpen)
            target->PlatformSetFocus();
        // The caption starts below the 3-pixel border: for a window at y = 100 whose client begins
        // at 121, rows 103 to 120 start a drag. The offset keeps the grabbed point under the
        // pointer: grabbed at x = 130 on a window at 100, a move to 150 places it at 120.
        if (button == 0 && y < client.y && y >= target->mRect.y + 3) {
            mDragWindow = target;
            mDragOffsetX = x - target->mRect.x;
            mDragOffsetY = y - target->mRect.y;
        }
        return;
    }
    const int32_t modifiers = KeyModFromPlatform(PlatGUI().mModifiers());
    switch (e.type) {
    case kPlatEventMouseMotion: target->QueueMouse(kInputMouseMove, x, y, modifiers, 0); break;
    case kPlatEventMouseDown:
        // Even click counts are double clicks, so four quick presses give down, double, down,
        // double.
        target->QueueMouse(e.clicks != 0 && e.clicks % 2 == 0 ? kInputMouseDoubleClick
                                                              : kInputMouseDown,
                           x, y, modifiers, button);
        break;
    case kPlatEventMouseUp: target->QueueMouse(kInputMouseUp, x, y, modifiers, button); break;
    case kPlatEventMouseWheel: {
        // Fractional wheel steps are kept: 0.5 gives 60. Clamping comes before the cast so that a
        // huge value cannot wrap round to the other direction, and an amount that rounds to 0 is
        // not sent. The amount travels in the argument that holds the button for clicks.
        const int amount = PlatGUIRound(static_cast<double>(e.wheel) * 120.0);
        const int16_t clipped = static_cast<int16_t>(std::clamp(amount, -32768, 32767));
        if (clipped != 0)
            target->QueueMouse(kInputMouseWheel, x, y, modifiers, clipped);
        break;
    }
    default: break;
    }
}

// Painting may close or remove windows, so references are held for the whole loop and each
// window's state is checked just before its turn. mDirty is tested afterwards, so changes made
// while painting show in the same pass.
void PlatWindowManager::PaintAndComposite()
{
    std::vector<SmartPtr<Window>> windows;
    windows.reserve(mPlatWindows.size());
    for (PlatGUIWindow* const w : mPlatWindows)
        windows.emplace_back(w);
    for (const SmartPtr<Window>& w : windows) {
        PlatGUIWindow* const platWindow = static_cast<PlatGUIWindow*>(w.get());
        if (platWindow->mRegistered && platWindow->mShown && platWindow->mState == kWindowOpen)
            platWindow->OnPaint();
    }
    if (mDirty)
        Composite();
}

void PlatWindowManager::DestroyCaptionFont()
{
    if (mCaptionFont != nullptr)
        PlatGUI().mFontDestroy(mCaptionFont);
    mCaptionFont = nullptr;
}

// The font is kept until the GUI scale changes. 11 pixels at scale 1 become 17 at 1.5 (16.5 + 0.5,
// floored), and never less than 1. If creation yields null, the next call tries again.
PlatFont* PlatWindowManager::GetCaptionFont()
{
    const float s = PlatGUIGetScale();
    if (mCaptionFont != nullptr && mCaptionFontScale != s)
        DestroyCaptionFont();
    if (mCaptionFont == nullptr) {
        const int p = s == 1.0f ? 11 : std::max(1, static_cast<int>(std::floor(11 * s + 0.5)));
        mCaptionFont = PlatGUI().mFontCreate("Tahoma", -p, 1, 0, 0, 1);
        mCaptionFontScale = s;
    }
    return mCaptionFont;
}

void PlatWindowManager::Composite()
{
    // The stacking order: by layer, and within a layer as listed.
    std::vector<PlatGUIWindow*> order;
    order.reserve(mPlatWindows.size());
    for (int layer = kLayerTopLevel; layer <= kLayerPopup; ++layer) {
        for (PlatGUIWindow* const w : mPlatWindows) {
            if (LayerOf(w) == layer)
                order.push_back(w);
        }
    }
    PlatFont* const captionFont = GetCaptionFont();
    // Held until the frame is complete, so the renderer cannot read a half-drawn one.
    const std::lock_guard<std::mutex> lock(mFrameMutex);
    mFrameWidth = mSurfaceWidth;
    mFrameHeight = mSurfaceHeight;
    mFrame.assign(static_cast<size_t>(mFrameWidth) * mFrameHeight, 0xFF000000);
    // Points straight into mFrame, so the vector must not be resized before the last window is
    // drawn.
    const FramePainter paint{mFrame.data(), mFrameWidth, mFrameHeight, PlatGUIGetScale()};
    for (PlatGUIWindow* const w : order) {
        if (!w->mShown)
            continue;
        const QORRectangle& r = w->mRect;
        if (w->HasFrame()) {
            // The face fills the whole rectangle and the edges go over it, outer ring first, then
            // the inner one. Within a ring the bottom and right lines come last, so the dark
            // colour wins the corners they share with the light sides.
            paint.Fill(r.x, r.y, r.width, r.height, kFrameFace);
            paint.Fill(r.x, r.y, r.width, 1, kFrameFace);
            paint.Fill(r.x, r.y, 1, r.height, kFrameFace);
            paint.Fill(r.x, r.y + r.height - 1, r.width, 1, kFrameDark);
            paint.Fill(r.x + r.width - 1, r.y, 1, r.height, kFrameDark);
            paint.Fill(r.x + 1, r.y + 1, r.width - 2, 1, kFrameLight);
            paint.Fill(r.x + 1, r.y + 1, 1, r.height - 2, kFrameLight);
            paint.Fill(r.x + 1, r.y + r.height - 2, r.width - 2, 1, kFrameShadow);
            paint.Fill(r.x + r.width - 2, r.y + 1, 1, r.height - 2, kFrameShadow);
            const bool active = w == mFocus && mAppActive;
            paint.Fill(r.x + kFrameBorder, r.y + kFrameBorder, r.width - 2 * kFrameBorder,
                       kCaptionHeight, active ? kCaptionActive : kCaptionInactive);
            if (r.width - 2 * kFrameBorder > 4 && captionFont != nullptr) {
                const std::wstring wide = w->GetTitle().GetWString();
                const std::string text =
                    PlatGUIToText(wide.data(), static_cast<unsigned short>(wide.size()));
                PlatFontMetrics metrics{};
                PlatGUI().mFontGetMetrics(captionFont, &metrics);
                const int top = paint.S(r.y + kFrameBorder);
                const int bottom = paint.S(r.y + kFrameTop);
                // Centres the text in the caption: with top 3, bottom 21 and a text height of 13
                // it starts at 3 + (21 - 16) / 2 = 5.
                const int ty = top + (bottom - (top + metrics.height)) / 2;
                const PlatFontClip clip = {
                    std::max(0, paint.S(r.x + kFrameBorder)), std::max(0, top),
                    std::max(0, std::min(paint.S(r.x + r.width - 5), mFrameWidth)),
                    std::max(0, std::min(bottom, mFrameHeight))};
                const PlatFontTarget target = {reinterpret_cast<uint8_t*>(mFrame.data()),
                                               mFrameWidth * 4, mFrameWidth, mFrameHeight, 0};
                if (!text.empty())
                    PlatGUI().mFontDraw(captionFont, text.data(), static_cast<int>(text.size()),
                                        paint.S(r.x + 6), ty, kFrameLight, 0, 0, &clip, &target);
            }
        }
        PlatNativeImage* const image = dynamic_cast<PlatNativeImage*>(w->GetOffscreenImage());
        // After a scale change a window's old image is skipped until it has one at the new scale;
        // its frame is still drawn.
        if (image == nullptr || !PlatGUIImageAtScale(image) || image->GetPixels() == nullptr)
            continue;
        QORRectangle client;
        w->GetClientRect(client);
        const int left = paint.S(client.x);
        const int top = paint.S(client.y);
        const SurfaceBase* const surface = image->GetSurface();
        const int width = std::min(paint.S(client.x + client.width) - left, surface->GetWidth());
        const int height = std::min(paint.S(client.y + client.height) - top, surface->GetHeight());
        // x0 to x1 and y0 to y1 are the part of the image inside the frame, counted from the
        // image's corner. With left = -10 the first 10 columns are skipped; with left = 700, width
        // 200 and a frame of 800, x1 is 100.
        const int x0 = std::max(0, -left);
        const int y0 = std::max(0, -top);
        const int x1 = std::min(width, mFrameWidth - left);
        const int y1 = std::min(height, mFrameHeight - top);
        if (x1 <= x0 || y1 <= y0)
            continue;
        const uint32_t* const source = image->GetPixels();
        const int pitch = image->GetPitchPixels();
        for (int row = y0; row < y1; ++row) {
            const uint32_t* from = source + static_cast<size_t>(row) * pitch + x0;
            uint32_t* to = mFrame.data() + static_cast<size_t>(top + row) * mFrameWidth + left + x0;
            // Pixels are copied as opaque, without blending, so a window hides whatever was drawn
            // beneath its image.
            for (int column = x0; column < x1; ++column)
                *to++ = *from++ | 0xFF000000;
        }
    }
    // Skips 0 on wrap-around, because LockFrame takes 0 to mean that nothing has been composed
    // yet.
    if (++mFrameSerial == 0)
        mFrameSerial = 1;
    mDirty = false;
}

} // namespace QORAPI
