/*
 * Checks how SDL events become PlatInputEvents, mostly by pushing made-up SDL events into the
 * queue and polling them back. The fixture opens a window on the offscreen driver and empties the
 * queue first, so that a test sees just what it pushed. Mouse positions and sizes are expected in
 * native pixels, which at scale 2 are twice SDL's points. The later tests go the other way: they
 * warp the pointer or push input through the platform functions and compare the event with the
 * pointer position. Those that need a desktop pointer run on a private X server.
 */
#include "PlatPrivateXServer.h"
#include "PlatSDLTestSupport.h"
#include "PlatWindowInternal.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

class PlatInputEventTest : public PlatOffscreenTest
{
protected:
    void SetUp() override
    {
        PlatOffscreenTest::SetUp();
        mWindow = Open(640, 480, kPlatWindowResizable);
        ASSERT_NE(mWindow, nullptr);
        // Drops the events that opening the window caused, so that the first Next in a test
        // returns the test's own event.
        PollAll();
        // SDL events name their window by this id, and the translation has to turn it back into
        // the PlatWindow.
        mID = SDL_GetWindowID(mWindow->mWindow);
    }

    void TearDown() override
    {
        // The watch and the modifier state are global. Both are cleared before the base class
        // tidies up, so they reach neither that step nor the next test.
        PlatWindowSetSizeWatch(nullptr);
        SDL_SetModState(SDL_KMOD_NONE);
        PlatOffscreenTest::TearDown();
    }

    // Queues a key event with exactly these fields. It leaves SDL's own keyboard and modifier
    // state alone, so what comes back can derive only from the event.
    void PushKey(bool down, SDL_Scancode scanCode, SDL_Keycode key, SDL_Keymod mod = SDL_KMOD_NONE,
                 bool repeat = false)
    {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.windowID = mID;
        event.key.scancode = scanCode;
        event.key.key = key;
        event.key.mod = mod;
        event.key.down = down;
        event.key.repeat = repeat;
        ASSERT_TRUE(SDL_PushEvent(&event)) << SDL_GetError();
    }

    void PushWindowEvent(SDL_EventType type, int32_t data1, int32_t data2)
    {
        SDL_Event event{};
        event.type = type;
        event.window.windowID = mID;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_TRUE(SDL_PushEvent(&event)) << SDL_GetError();
    }

    PlatInputEvent Next()
    {
        PlatInputEvent event;
        // Filled with a marker so that a field the translation forgets to set does not pass for 0.
        std::memset(&event, 0xAB, sizeof event);
        EXPECT_EQ(PollPastMark(&event), 1);
        return event;
    }

    PlatWindow* mWindow = nullptr;
    SDL_WindowID mID = 0;
};

TEST_F(PlatInputEventTest, KeysReportScanCodeAndVirtualKey)
{
    struct Case
    {
        SDL_Scancode scanCode;
        SDL_Keycode key;
        int32_t expectedScan;
        int32_t expectedVirtual;
    };
    // The scan code follows the key's position and the virtual key what it produces: the Q
    // position typing an a gives 16 with 65. The keypad is the exception, where 7 gives 103
    // whether SDL names it as a digit or as a keypad key.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_A, 30, 65},
        {SDL_SCANCODE_Q, SDLK_A, 16, 65},     // the Q position producing a on this layout
        {SDL_SCANCODE_KP_7, SDLK_7, 71, 103}, // keypad digits never report the digit's key
        {SDL_SCANCODE_KP_7, SDLK_KP_7, 71, 103},
        {SDL_SCANCODE_1, SDLK_1, 2, 49},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 39, 186},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 26, 219},
        {SDL_SCANCODE_NONUSHASH, SDLK_BACKSLASH, 43, 220},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 28, 13},
        {SDL_SCANCODE_UP, SDLK_UP, 200, 38},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 157, 163},
        {SDL_SCANCODE_SLEEP, SDLK_SLEEP, 223, 0},
        {SDL_SCANCODE_F16, SDLK_F16, 0, 0}, // not in the table
    };
    for (const Case& c : cases) {
        // A key without an entry, like F16, still arrives as an event, with both codes 0.
        PushKey(true, c.scanCode, c.key);
        const PlatInputEvent event = Next();
        EXPECT_EQ(event.type, kPlatEventKeyDown);
        EXPECT_EQ(event.window, mWindow);
        EXPECT_EQ(event.data1, c.expectedScan) << "SDL scan code " << c.scanCode;
        EXPECT_EQ(event.data2, c.expectedVirtual) << "SDL scan code " << c.scanCode;
        EXPECT_EQ(event.data4, 0);
    }
}

TEST_F(PlatInputEventTest, KeyDownRepeatAndUp)
{
    PushKey(true, SDL_SCANCODE_A, SDLK_A);
    // The last argument marks an automatic repeat. It stays a key-down event and differs only in
    // data4.
    PushKey(true, SDL_SCANCODE_A, SDLK_A, SDL_KMOD_NONE, true);
    PushKey(false, SDL_SCANCODE_A, SDLK_A);
    const PlatInputEvent down = Next();
    const PlatInputEvent repeat = Next();
    const PlatInputEvent up = Next();
    EXPECT_EQ(down.type, kPlatEventKeyDown);
    EXPECT_EQ(down.data4, 0);
    EXPECT_EQ(repeat.type, kPlatEventKeyDown);
    EXPECT_EQ(repeat.data4, 1);
    EXPECT_EQ(up.type, kPlatEventKeyUp);
    EXPECT_EQ(up.data1, 30);
    EXPECT_EQ(up.data2, 65);
    EXPECT_EQ(up.data4, 0);
}

TEST_F(PlatInputEventTest, EachPollAnswersAnEventWhileOneIsQueued)
{
    // Pushed between polls, the second key waits behind the mark the first poll left.
    PlatInputEvent event;
    PushKey(true, SDL_SCANCODE_A, SDLK_A);
    ASSERT_EQ(PlatWindowPollEvent(&event), 1);
    EXPECT_EQ(event.type, kPlatEventKeyDown);
    PushKey(true, SDL_SCANCODE_B, SDLK_B);
    ASSERT_EQ(PlatWindowPollEvent(&event), 1);
    EXPECT_EQ(event.type, kPlatEventKeyDown);
    EXPECT_EQ(event.data1, 48);
    // The mark the polls leave behind is no event, so an empty queue still answers 0.
    EXPECT_EQ(PlatWindowPollEvent(&event), 0);
}

TEST_F(PlatInputEventTest, ModifierBits)
{
    // SDL's own modifier state is empty at this point, so the bits in data3 must come from the
    // events themselves.
    PushKey(true, SDL_SCANCODE_B, SDLK_B, SDL_Keymod(SDL_KMOD_CAPS | SDL_KMOD_LSHIFT));
    PushKey(true, SDL_SCANCODE_B, SDLK_B,
            SDL_Keymod(SDL_KMOD_RCTRL | SDL_KMOD_LALT | SDL_KMOD_RGUI | SDL_KMOD_NUM));
    // Caps Lock with a Shift key gives 17, whether the Shift is the left one or, as below, the
    // right one.
    EXPECT_EQ(Next().data3, 17);
    // Control, Alt, the GUI key and Num Lock each have a bit of their own, 46 together.
    EXPECT_EQ(Next().data3, 2 + 4 + 8 + 32);

    // From here on the modifiers are read from SDL's current state and no longer from a key event.
    SDL_SetModState(SDL_Keymod(SDL_KMOD_CAPS | SDL_KMOD_RSHIFT));
    EXPECT_EQ(PlatModifiers(), 17u);
    EXPECT_EQ(PlatKeyIsToggled(20), 1);
    EXPECT_EQ(PlatKeyIsToggled(144), 0);
    // 16 is the Shift key. It is held in this state, but being held is not being toggled.
    EXPECT_EQ(PlatKeyIsToggled(16), 0);
    SDL_Event motion{};
    motion.type = SDL_EVENT_MOUSE_MOTION;
    motion.motion.windowID = mID;
    ASSERT_TRUE(SDL_PushEvent(&motion));
    // A mouse event carries no modifiers in SDL, so the current state is filled in.
    EXPECT_EQ(Next().modifiers, 17u);
}

TEST_F(PlatInputEventTest, MousePositionsAreScaledToNativePixels)
{
    // Gives the window's screen a scale of 2 for the positions below.
    UseScreen(2048);
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_MOTION;
    event.motion.windowID = mID;
    event.motion.x = 100.6f;
    event.motion.y = 50.2f;
    event.motion.xrel = -3.7f;
    event.motion.yrel = 2.2f;
    ASSERT_TRUE(SDL_PushEvent(&event));
    PlatInputEvent motion = Next();
    EXPECT_EQ(motion.type, kPlatEventMouseMotion);
    EXPECT_EQ(motion.window, mWindow);
    // Scaled first and cut to whole pixels afterwards: 100.6 * 2 = 201.2 gives 201, where cutting
    // first would give 200.
    EXPECT_EQ(motion.data1, 201);
    EXPECT_EQ(motion.data2, 100);
    // Cut towards zero: -3.7 * 2 = -7.4 gives -7 and not -8.
    EXPECT_EQ(motion.data3, -7);
    EXPECT_EQ(motion.data4, 4);

    event = SDL_Event{};
    event.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    event.button.windowID = mID;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.clicks = 2;
    event.button.down = true;
    event.button.x = 10.25f;
    event.button.y = 20.75f;
    ASSERT_TRUE(SDL_PushEvent(&event));
    // The same event is sent again as a release; its position and click count stay as they were.
    event.type = SDL_EVENT_MOUSE_BUTTON_UP;
    event.button.down = false;
    ASSERT_TRUE(SDL_PushEvent(&event));
    const PlatInputEvent down = Next();
    const PlatInputEvent up = Next();
    EXPECT_EQ(down.type, kPlatEventMouseDown);
    EXPECT_EQ(down.data1, 20);
    // 20.75 * 2 = 41.5 gives 41, so positions are cut and not rounded.
    EXPECT_EQ(down.data2, 41);
    EXPECT_EQ(down.button, 3u);
    EXPECT_EQ(down.clicks, 2u);
    EXPECT_EQ(up.type, kPlatEventMouseUp);
}

TEST_F(PlatInputEventTest, WheelSignFollowsTheScrollDirection)
{
    SDL_Event event{};
    event.type = SDL_EVENT_MOUSE_WHEEL;
    event.wheel.windowID = mID;
    event.wheel.y = 1.5f;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouse_x = 30.9f;
    event.wheel.mouse_y = 40.1f;
    ASSERT_TRUE(SDL_PushEvent(&event));
    // A flipped wheel reports the opposite sign, and the translation turns it back, so 1.5 arrives
    // as -1.5.
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_TRUE(SDL_PushEvent(&event));
    const PlatInputEvent normal = Next();
    const PlatInputEvent flipped = Next();
    EXPECT_EQ(normal.type, kPlatEventMouseWheel);
    EXPECT_FLOAT_EQ(normal.wheel, 1.5f);
    // Without a screen record the scale is 1, and 30.9 is merely cut to 30.
    EXPECT_EQ(normal.data1, 30);
    EXPECT_EQ(normal.data2, 40);
    EXPECT_FLOAT_EQ(flipped.wheel, -1.5f);
}

TEST_F(PlatInputEventTest, TextInputAndEditingArriveAsGameText)
{
    SDL_Event event{};
    event.type = SDL_EVENT_TEXT_INPUT;
    event.text.windowID = mID;
    event.text.text = "caf\xC3\xA9";
    ASSERT_TRUE(SDL_PushEvent(&event)); // SDL copies the text
    event = SDL_Event{};
    event.type = SDL_EVENT_TEXT_EDITING;
    event.edit.windowID = mID;
    event.edit.text = "ab";
    event.edit.start = 1;
    event.edit.length = 1;
    ASSERT_TRUE(SDL_PushEvent(&event));
    // Longer than the text field of an event, to see where it is cut.
    const std::string longText(100, 'x');
    event = SDL_Event{};
    event.type = SDL_EVENT_TEXT_INPUT;
    event.text.windowID = mID;
    event.text.text = longText.c_str();
    ASSERT_TRUE(SDL_PushEvent(&event));

    const PlatInputEvent input = Next();
    EXPECT_EQ(input.type, kPlatEventTextInput);
    // The two UTF-8 bytes C3 A9 become the one byte E9 of page 1252.
    EXPECT_STREQ(input.text, "caf\xE9");
    const PlatInputEvent editing = Next();
    EXPECT_EQ(editing.type, kPlatEventTextEditing);
    EXPECT_STREQ(editing.text, "ab");
    EXPECT_EQ(editing.editStart, 1);
    EXPECT_EQ(editing.editLength, 1);
    const PlatInputEvent cut = Next();
    // 63 characters and the terminator are what fits; the rest of the 100 is dropped.
    EXPECT_EQ(std::string(cut.text), std::string(63, 'x'));
}

// The input method's candidate lists arrive with their count, selection and direction; the
// strings are kept as game text past SDL's next poll, and an empty list closes the window.
TEST_F(PlatInputEventTest, CandidateListsArriveWithTheirStringsKeptAsGameText)
{
    // The first and last strings have accented letters, so that their conversion to the code page
    // shows.
    const char* const candidates[] = {"caf\xC3\xA9", "cafe", "\xC3\xA9t\xC3\xA9"};
    SDL_Event event{};
    event.type = SDL_EVENT_TEXT_EDITING_CANDIDATES;
    event.edit_candidates.windowID = mID;
    event.edit_candidates.candidates = candidates;
    event.edit_candidates.num_candidates = 3;
    event.edit_candidates.selected_candidate = 1;
    event.edit_candidates.horizontal = true;
    ASSERT_TRUE(SDL_PushEvent(&event));
    // A selection past the list is no selection.
    event.edit_candidates.num_candidates = 1;
    event.edit_candidates.selected_candidate = 4;
    event.edit_candidates.horizontal = false;
    ASSERT_TRUE(SDL_PushEvent(&event));
    event.edit_candidates.candidates = nullptr;
    // A count of 5 without strings, which must not lead to reading through the null pointer.
    event.edit_candidates.num_candidates = 5;
    event.edit_candidates.selected_candidate = -1;
    ASSERT_TRUE(SDL_PushEvent(&event));

    // The candidate functions answer for the list polled last, so each list has to be checked
    // before the next call of Next.
    const PlatInputEvent list = Next();
    EXPECT_EQ(list.type, kPlatEventTextCandidates);
    EXPECT_EQ(list.window, mWindow);
    EXPECT_EQ(list.data1, 3);
    EXPECT_EQ(list.data2, 1);
    EXPECT_EQ(list.data3, 1);
    ASSERT_EQ(PlatTextCandidateCount(), 3);
    EXPECT_STREQ(PlatTextCandidate(0), "caf\xE9");
    EXPECT_STREQ(PlatTextCandidate(2), "\xE9t\xE9");
    // An index outside the list, on either side, gives null.
    EXPECT_EQ(PlatTextCandidate(3), nullptr);
    EXPECT_EQ(PlatTextCandidate(-1), nullptr);
    const PlatInputEvent one = Next();
    EXPECT_EQ(one.data1, 1);
    // Selection 4 in a list of one comes out as -1, the value for none.
    EXPECT_EQ(one.data2, -1);
    EXPECT_EQ(one.data3, 0);
    EXPECT_STREQ(PlatTextCandidate(0), "caf\xE9");
    // No strings: the list is empty whatever count it gives.
    const PlatInputEvent none = Next();
    EXPECT_EQ(none.type, kPlatEventTextCandidates);
    EXPECT_EQ(none.data1, 0);
    EXPECT_EQ(PlatTextCandidateCount(), 0);
}

TEST_F(PlatInputEventTest, OnlyTheListedWindowEventsAreTranslated)
{
    // At scale 2 the size 300 by 200 has to arrive as 600 by 400.
    UseScreen(2048);
    PushWindowEvent(SDL_EVENT_WINDOW_SHOWN, 0, 0);
    PushWindowEvent(SDL_EVENT_WINDOW_MOVED, 10, 10);
    PushWindowEvent(SDL_EVENT_WINDOW_RESIZED, 300, 200);
    PushWindowEvent(SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED, 300, 200);
    PushWindowEvent(SDL_EVENT_WINDOW_CLOSE_REQUESTED, 0, 0);
    PushWindowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED, 0, 0);
    PushWindowEvent(SDL_EVENT_WINDOW_FOCUS_LOST, 0, 0);
    PushWindowEvent(SDL_EVENT_WINDOW_MINIMIZED, 0, 0);
    PushWindowEvent(SDL_EVENT_WINDOW_RESTORED, 0, 0);
    PushWindowEvent(SDL_EVENT_WINDOW_EXPOSED, 1, 0);
    const std::vector<PlatInputEvent> events = PollAll();
    // Ten were pushed. Shown, moved and resized give nothing; the size is reported once, for the
    // change in pixels.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].type, kPlatEventWindowSize);
    EXPECT_EQ(events[0].data1, 600);
    EXPECT_EQ(events[0].data2, 400);
    const uint32_t expected[] = {kPlatEventWindowClose, kPlatEventFocusGained, kPlatEventFocusLost,
                                 kPlatEventMinimized,   kPlatEventRestored,    kPlatEventExposed};
    for (size_t i = 0; i < 6; ++i) {
        // The size event holds place 0, so the expected types are compared from place 1 on.
        EXPECT_EQ(events[i + 1].type, expected[i]);
        EXPECT_EQ(events[i + 1].window, mWindow);
    }
    // An exposure hands on its first number, which tells a redraw during a live resize from an
    // ordinary one.
    EXPECT_EQ(events[6].data1, 1);
}

TEST_F(PlatInputEventTest, EventsOfUnknownWindowsHaveNoWindowAndQuitHasNone)
{
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    // No window has this id; the key must still arrive, just without a window.
    event.key.windowID = mID + 1000;
    event.key.scancode = SDL_SCANCODE_ESCAPE;
    event.key.key = SDLK_ESCAPE;
    ASSERT_TRUE(SDL_PushEvent(&event));
    event = SDL_Event{};
    event.type = SDL_EVENT_QUIT;
    ASSERT_TRUE(SDL_PushEvent(&event));
    const PlatInputEvent key = Next();
    EXPECT_EQ(key.window, nullptr);
    EXPECT_EQ(key.data1, 1);
    EXPECT_EQ(key.data2, 27);
    const PlatInputEvent quit = Next();
    EXPECT_EQ(quit.type, kPlatEventQuit);
    EXPECT_EQ(quit.window, nullptr);
    // Next fills the event with a marker, so this 0 was really written by the translation.
    EXPECT_EQ(quit.data1, 0);
}

std::atomic<int> sWatchCalls{0};
// The watch is a plain function without a parameter, so it can count only in a global.
void CountWatch()
{
    ++sWatchCalls;
}

TEST_F(PlatInputEventTest, SizeWatchSeesSizeChangesAndLiveResizeExposes)
{
    // The counter outlives a test, so it starts from 0 here even when the test is repeated in one
    // run.
    sWatchCalls = 0;
    PlatWindowSetSizeWatch(CountWatch);
    PushWindowEvent(SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED, 300, 200);
    PushWindowEvent(SDL_EVENT_WINDOW_EXPOSED, 1, 0);
    PushWindowEvent(SDL_EVENT_WINDOW_EXPOSED, 0, 0);
    PushWindowEvent(SDL_EVENT_WINDOW_MOVED, 1, 0);
    // Read before any poll, since the watch runs while an event is being pushed. The size change
    // and the exposure with 1 count; the exposure with 0 and the move do not.
    EXPECT_EQ(sWatchCalls.load(), 2);
    EXPECT_EQ(PollAll().size(), 3u); // the watch filters nothing out
    PlatWindowSetSizeWatch(nullptr);
    PushWindowEvent(SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED, 300, 200);
    // With the watch taken off, the last push leaves the count where it was.
    EXPECT_EQ(sWatchCalls.load(), 2);
}

TEST_F(PlatInputEventTest, WaitWithTimeoutZeroDrainsOnceAndReturns)
{
    PlatInputEvent event;
    EXPECT_EQ(PlatWindowWaitEvent(&event, 0), 0);
    // A move has no translation. The call below must pass over it and go on to the focus event
    // instead of answering 0.
    PushWindowEvent(SDL_EVENT_WINDOW_MOVED, 1, 1);
    PushWindowEvent(SDL_EVENT_WINDOW_FOCUS_GAINED, 0, 0);
    EXPECT_EQ(PlatWindowWaitEvent(&event, 0), 1);
    EXPECT_EQ(event.type, kPlatEventFocusGained);
    EXPECT_EQ(PlatWindowWaitEvent(&event, 0), 0);
}

TEST_F(PlatInputEventTest, WakeFromAnotherThreadEndsAnUnlimitedWait)
{
    // The wake may come before or after the wait begins. It is queued as an event, so it is not
    // lost if it is early.
    std::thread waker([] { PlatWindowWake(); });
    PlatInputEvent event;
    // This value means no limit, so a lost wake would hang the test here and not fail it.
    ASSERT_EQ(PlatWindowWaitEvent(&event, 0xFFFFFFFFu), 1);
    waker.join();
    EXPECT_EQ(event.type, kPlatEventWake);
    EXPECT_EQ(event.window, nullptr);
}

TEST_F(PlatInputEventTest, WaitWithTimeoutReturnsTheEventThatArrives)
{
    std::thread waker([] { PlatWindowWake(); });
    PlatInputEvent event;
    // The limit is a minute, far more than the wake needs, so a result of 1 comes from the event
    // and not from time running out.
    ASSERT_EQ(PlatWindowWaitEvent(&event, 60000), 1);
    waker.join();
    EXPECT_EQ(event.type, kPlatEventWake);
}

TEST_F(PlatInputEventTest, MouseStateWithoutPressedButtons)
{
    int32_t x = -1, y = -1;
    EXPECT_EQ(PlatMouseGetState(mWindow, &x, &y), 0u);
    // The window and both outputs may be null when only the buttons are wanted.
    EXPECT_EQ(PlatMouseGetState(nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(PlatKeyIsDown(1), 0);
    EXPECT_EQ(PlatKeyIsDown('A'), 0);
    // 0 is no key and must read as not pressed.
    EXPECT_EQ(PlatKeyIsDown(0), 0);
    EXPECT_EQ(PlatScanCodeIsDown(43), 0);
}

} // namespace

namespace {

// The offscreen driver has no desktop pointer position; the X server has. These tests move the
// server's one pointer, so each has a server of its own: on a shared one, another test program's
// move lands between a move and its read.
TEST_F(PlatPrivateXTest, WarpAndMouseStateUseNativePixelsAndTheConfinedPicture)
{
    const SDL_DisplayMode* const mode = SDL_GetDesktopDisplayMode(SDL_GetPrimaryDisplay());
    ASSERT_NE(mode, nullptr);
    // The native width is twice the display's width in points, so the scale is 2 whatever size the
    // server's screen has.
    const PlatScreenRecord record{mode->w, mode->h, 0, mode->w * 2, 0};
    PlatScreenSetTable(&record, 1);
    PlatWindow* const window = Open(1280, 960, kPlatWindowBorderless);
    ASSERT_NE(window, nullptr);
    PlatWindowSetPosition(window, 30, 40);
    // The X server moves the window with a delay; the warp is relative to it, so the move has to
    // be finished first.
    SDL_SyncWindow(window->mWindow);
    PollAll();
    PlatMouseWarp(window, 200, 100);
    SDL_SyncWindow(window->mWindow);
    PollAll();
    float globalX = 0, globalY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    // Native 200, 100 is 100, 50 in points, and with the window at 30, 40 the pointer stands at
    // 130, 90 on the desktop.
    EXPECT_FLOAT_EQ(globalX, 130.0f);
    EXPECT_FLOAT_EQ(globalY, 90.0f);
    int32_t x = -1, y = -1;
    EXPECT_EQ(PlatMouseGetState(window, &x, &y), 0u);
    // Reading back undoes the offset and the scale, giving the native position of the warp.
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
}

// A pushed press and release arrive as the mouse's, and the pointer stands at their point when the
// press is taken.
TEST_F(PlatPrivateXTest, APushedButtonMovesThePointerToItsPoint)
{
    const SDL_DisplayMode* const mode = SDL_GetDesktopDisplayMode(SDL_GetPrimaryDisplay());
    ASSERT_NE(mode, nullptr);
    const PlatScreenRecord record{mode->w, mode->h, 0, mode->w * 2, 0};
    PlatScreenSetTable(&record, 1);
    PlatWindow* const window = Open(1280, 960, kPlatWindowBorderless);
    ASSERT_NE(window, nullptr);
    PlatWindowSetPosition(window, 30, 40);
    SDL_SyncWindow(window->mWindow);
    PollAll();
    // Puts the pointer somewhere else first, so that finding it at 250, 120 can only be the work
    // of the pushed press.
    PlatMouseWarp(window, 10, 10);
    SDL_SyncWindow(window->mWindow);
    PollAll();
    PlatWindowPushMouseButton(window, 3, 1, 250, 120);
    PlatWindowPushMouseButton(window, 3, 0, 250, 120);
    PlatInputEvent event{};
    bool down = false;
    int32_t x = -1, y = -1;
    // Other events, such as the pointer's motion, may lie between the press and the release and
    // are passed over.
    while (PlatWindowPollEvent(&event) == 1) {
        if (event.type == kPlatEventMouseDown) {
            down = true;
            EXPECT_EQ(event.window, window);
            EXPECT_EQ(event.button, 3u);
            EXPECT_EQ(event.data1, 250);
            EXPECT_EQ(event.data2, 120);
            // Read while the press is being handled, because the pointer must be there by then and
            // not just at the end.
            PlatMouseGetState(window, &x, &y);
        } else if (event.type == kPlatEventMouseUp) {
            // A release that arrives before its press fails here.
            EXPECT_TRUE(down);
            EXPECT_EQ(event.button, 3u);
            break;
        }
    }
    EXPECT_TRUE(down);
    EXPECT_EQ(x, 250);
    EXPECT_EQ(y, 120);
}

// A pushed move takes the pointer to its point with no button change, as a drag's middle does.
TEST_F(PlatPrivateXTest, APushedMoveTakesThePointerToItsPoint)
{
    const SDL_DisplayMode* const mode = SDL_GetDesktopDisplayMode(SDL_GetPrimaryDisplay());
    ASSERT_NE(mode, nullptr);
    const PlatScreenRecord record{mode->w, mode->h, 0, mode->w * 2, 0};
    PlatScreenSetTable(&record, 1);
    PlatWindow* const window = Open(1280, 960, kPlatWindowBorderless);
    ASSERT_NE(window, nullptr);
    PlatWindowSetPosition(window, 30, 40);
    SDL_SyncWindow(window->mWindow);
    PollAll();
    PlatMouseWarp(window, 10, 10);
    SDL_SyncWindow(window->mWindow);
    PollAll();
    PlatWindowPushMouseMotion(window, 300, 200);
    PlatInputEvent event{};
    bool moved = false;
    bool button = false;
    int32_t x = -1, y = -1;
    // Runs until the queue is empty, so that a button event anywhere before or after the move is
    // noticed.
    while (PlatWindowPollEvent(&event) == 1) {
        button = button || event.type == kPlatEventMouseDown || event.type == kPlatEventMouseUp;
        // Moves left over from the warp may still arrive; only one at exactly the pushed point
        // counts.
        if (event.type == kPlatEventMouseMotion && event.data1 == 300 && event.data2 == 200) {
            moved = true;
            EXPECT_EQ(event.window, window);
            PlatMouseGetState(window, &x, &y);
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(button);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
}

// The offscreen driver's pointer position is the one within the window, and the window keeps the
// focus that a grab needs (on a shared X server other test programs' windows may take it).
TEST_F(PlatOffscreenTest, AGrabbedMouseIsClampedIntoThePicture)
{
    UseScreen(2048);
    PlatWindow* const window = PlatWindowCreateAt("Test", 0, 0, 1280, 960, kPlatWindowBorderless);
    ASSERT_NE(window, nullptr);
    // This window was made directly, for its exact position, and not through Open, so it is handed
    // to the fixture's list by hand.
    mWindows.push_back(window);
    PollAll();
    PlatMouseWarp(window, 100, 400);
    PollAll();
    int32_t x = -1, y = -1;
    EXPECT_EQ(PlatMouseGetState(window, &x, &y), 0u);
    // Not confined yet, so a point to the left of the later picture is reported as it is.
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 400);
    // A square picture: x 160, 960 x 960.
    PlatWindowSetPictureSize(window, 100, 100);
    PlatMouseConfine(window, 1);
    EXPECT_EQ(PlatMouseGetState(window, &x, &y), 0u);
    // The picture starts at (1280 - 960) / 2 = 160, so the pointer at 100 is pulled to that edge;
    // 400 lies within the height and stays.
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 400);
    PlatMouseWarp(window, 1279, 959);
    PollAll();
    PlatMouseGetState(window, &x, &y);
    // The right limit is the picture's last column, 1119, and not the one after it.
    EXPECT_EQ(x, 160 + 960 - 1);
    EXPECT_EQ(y, 959);
    // Lets go of the mouse before the window is closed.
    PlatMouseConfine(window, 0);
}

// A pushed key comes as the keyboard's event of its DirectInput scan code and virtual key with
// the given modifier bits; a code of no key and a missing window queue nothing.
TEST_F(PlatOffscreenTest, APushedKeyComesAsTheKeyboardsEventWithItsModifiers)
{
    UseScreen(2048);
    PlatWindow* const window = PlatWindowCreateAt("Test", 0, 0, 640, 480, kPlatWindowBorderless);
    ASSERT_NE(window, nullptr);
    mWindows.push_back(window);
    PollAll();
    // The refused calls come first. Had one of them queued a key, it would show up in the list
    // compared at the end.
    EXPECT_EQ(PlatWindowPushKey(nullptr, 31, 1, 0), 0);
    EXPECT_EQ(PlatWindowPushKey(window, 0, 1, 0), 0);
    EXPECT_EQ(PlatWindowPushKey(window, 250, 1, 0), 0);
    ASSERT_EQ(PlatWindowPushKey(window, 31, 1, kPlatModControl), 1);
    ASSERT_EQ(PlatWindowPushKey(window, 31, 0, kPlatModControl), 1);
    PlatInputEvent event{};
    std::vector<uint32_t> types;
    while (PlatWindowPollEvent(&event) == 1) {
        // The queue may hold events of other kinds, which do not matter here.
        if (event.type != kPlatEventKeyDown && event.type != kPlatEventKeyUp)
            continue;
        types.push_back(event.type);
        EXPECT_EQ(event.window, window);
        EXPECT_EQ(event.data1, 31);
        // Scan code 31 is the S key, whose virtual key is the capital letter.
        EXPECT_EQ(event.data2, 'S');
        // Only the Control bit is looked at, so other modifier bits would not fail this.
        EXPECT_EQ(static_cast<uint32_t>(event.data3) & kPlatModControl, kPlatModControl);
    }
    // Comparing the whole list checks the order and also that no additional key event came.
    EXPECT_EQ(types, (std::vector<uint32_t>{kPlatEventKeyDown, kPlatEventKeyUp}));
}

} // namespace
