// The game's user-interface object (gUserInterface) and its loop on the main thread. Other threads
// reach the interface only by posting it a thread message (the Post wrappers, any thread) or by
// queueing a user action (PostAction, any thread); each pass of the loop takes every posted
// message, pumps the waiting window events, handles the messages in posting order, updates the
// forms under the world's read lock and then runs the queued actions under the form manager's
// lock and the world's write lock. The loop announces on standard output once it runs, so that
// whoever started the program knows it is up; it ends after the pass in which the quit message
// (18 or 1025) arrived or the window system reported its quit.
//
// Lock order on this thread: pause graphics, UI lock (the form manager's), world lock, queue
// locks (actions, undo, redo). The graphics thread is paused first where a handler changes forms
// or the game screen; the queue locks are held for one queue step at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "TSThread.h"
#include "UString.h"
#include "VHScreenCapture.h"
#include "VHUIThreadMessage.h"

class FSFileSpec;
class TSCriticalSection;
class TSEvent;
class UIEvent;
class UIForm;
class UReferenceCounter;
class VHAction;
class VHCivilization;
struct GEColor;
struct VHSMDialogMessage;
class UWideString;
struct VHUIFErrorCallbackData;
class VHUserInterface;
struct PlatInputEvent;

constexpr const char* kVHUserInterfaceThreadName = "UserIntfc";
// The line the loop writes to standard output when it starts.
constexpr const char* kVHUserInterfaceReadyLine = "Varnhold: the user interface is running";
// The undo stack's limit.
constexpr size_t kVHUndoLimit = 100;
// The result of Undo and Redo on an empty stack.
constexpr long kVHNothingToUndo = 7;
// At most this many window events are pumped in a pass after the queue is drained.
constexpr int kVHEventsPerPass = 100;
// The least time between two nested passes of a live resize, in milliseconds.
constexpr uint64_t kVHSizingPassInterval = 100;
// The window's least size when it leaves full screen.
constexpr long kVHMinimumWindowWidth = 800;
constexpr long kVHMinimumWindowHeight = 600;

// The longest wait for a requested movie to start, in milliseconds: a movie that never starts
// (a missing or unreadable file) ends the wait then, or at the graphics thread's end report.
constexpr uint64_t kVHMovieStartWait = 5000;


// The size the game screen should have (the window's client size once it settles).
inline long gGameWindowWidth = 800;
inline long gGameWindowHeight = 600;

// A handler of one thread message on the interface thread.
typedef void (*VHUIMessageHandler)(VHUserInterface& ui, uintptr_t first, uintptr_t second);

class VHUserInterface
{
public:
    // On the main thread, after the thread system has wrapped it.
    VHUserInterface();
    virtual ~VHUserInterface();
    VHUserInterface(const VHUserInterface&) = delete;
    VHUserInterface& operator=(const VHUserInterface&) = delete;

    // The loop: resumes the input devices, names the thread, hands the interface's render
    // object to the graphics thread and resumes it, then one pass and a 1 ms pause until the quit
    // flag is set; 0 after a quit.
    long Run(const UString& commandLine);
    // One pass (also run nested by WindowSizing during a live resize).
    void RunPass();
    // The per-pass input and form update, and the queued actions.
    void UpdateInterface();
    // Handles one message through the message table; ids without a handler are ignored.
    void HandleMessage(unsigned long id, uintptr_t first, uintptr_t second)
    {
        if (id >= kDirectHandlers) {
            HandleListedMessage(id, first, second);
            return;
        }
        if (const VHUIMessageHandler handler = mDirectHandlers[id])
            handler(*this, first, second);
    }
    // The message table, open to the handlers of later screens: replaces the handler of an id
    // (null removes it).
    void SetMessageHandler(unsigned long id, VHUIMessageHandler handler);

    // The editor's test play of the scenario being edited (message 1045), and the same after
    // saving it under the test name (1039); both are overridable and forward through their slots
    // to their own bodies.
    void TestScenario();
    void SaveAndTestScenario();
    void TestScenarioBase();
    void SaveAndTestScenarioBase();

    // Posts a message to the interface thread (any thread); false when there is no queue.
    bool Post(unsigned long id, uintptr_t first = 0, uintptr_t second = 0)
    {
        return mThread != nullptr && mThread->Post(id, first, second, true) == keseOK;
    }
    // Any thread: the loop ends after its current pass.
    void PostQuit();
    void PostUpdateBackgroundMedia() { Post(kVHUIMUpdateBackgroundMedia); }
    void PostShowEpochName() { Post(kVHUIMShowEpochName); }
    // The file is copied; the copy belongs to the handler.
    void PostLoadSavedGame(const FSFileSpec& file);
    void SetLoadingText(long textID) { Post(kVHUIMLoadingText, static_cast<uintptr_t>(textID)); }
    // One reference is added for the message.
    void ShowLoadedObject(UReferenceCounter* object);
    void OpenForm(UIForm* form) { Post(kVHUIMOpenForm, reinterpret_cast<uintptr_t>(form)); }
    // One reference is added to the event for the message.
    void PostEvent(UIEvent* event, UIForm* form);
    void PostCancelGame() { Post(kVHUIMCancelGame); }
    void SwitchToForm(UIForm* form) { Post(kVHUIMSwitchToForm, reinterpret_cast<uintptr_t>(form)); }
    void CloseForm(UIForm* form) { Post(kVHUIMCloseForm, reinterpret_cast<uintptr_t>(form)); }
    // A message box closed: the handler runs the data's callback once the box is off the stack,
    // then deletes the box and the data.
    void PostErrorClosed(UIForm* form, VHUIFErrorCallbackData* data);
    void PostChangeRasterizer(long index, long value)
    {
        Post(kVHUIMChangeRasterizer, static_cast<uintptr_t>(index), static_cast<uintptr_t>(value));
    }
    // A chat line (any thread): the main game form shows it in its chat column for `value`
    // milliseconds and, unless its kind is the shown-only one (2), the chat log keeps it.
    void AddChatLogEntry(const GEColor& color, const UWideString& sender, const UWideString& text,
                         unsigned long value, unsigned long kind);
    // A screenshot of a size (-1: the screen as shown), with or without the interface.
    void PostScreenShot(long size, bool withInterface, bool postGame);
    // Plays a movie file; done (may be null, a UIEvent) gets one reference and runs when the movie
    // ends. The graphics thread reports the end with PostMovieDone.
    void PostPlayMovie(const FSFileSpec& file, UReferenceCounter* done);
    void PostMovieDone(UReferenceCounter* done);
    // Queues one icon-bar refresh until it is handled.
    void PostMessage424Once();
    void PostRestartGame() { Post(kVHUIMRestartGame); }
    void PostDisplayChanged(bool flag) { Post(kVHUIMDisplayChanged, flag ? 1 : 0); }
    void PostHideMessages() { Post(kVHUIMHideMessages); }
    // A scenario's dialog message for the main game form's information text and the chat log
    // (a copy is posted, 1058); the information's scrolling paused or resumed (1063).
    void PostDialogMessage(const VHSMDialogMessage& message);
    void PostPauseInformation(bool pause) { Post(kVHUIMPauseInformation, pause ? 1 : 0); }
    void SetLoadPercent(long slot, unsigned long percent)
    {
        Post(kVHUIMLoadPercent, static_cast<uintptr_t>(slot), percent);
    }
    // The fraction is clamped to 0..1; the whole percent is posted (1034).
    void SetLoadProgress(float fraction);
    // The civilization builder from its button (1055) or on a civilization (1056); the end of the
    // online login (1089); the lag display (1090: the lag value, and whether the second value is
    // 1).
    void PostDisplayCivBuilder() { Post(kVHUIMDisplayCivBuilder); }
    void OpenCivilizationBuilder(VHCivilization* civilization, bool flag)
    {
        Post(kVHUIMOpenCivilizationBuilder, reinterpret_cast<uintptr_t>(civilization),
             flag ? 1 : 0);
    }
    void PostLoginDone() { Post(kVHUIMLoginDone); }
    void SetLagStatus(unsigned short lag, unsigned char flag)
    {
        Post(kVHUIMLagStatus, lag, flag == 1 ? 1 : 0);
    }

    // The window system's quit event, or the quit message.
    void SetQuit() { mQuit.store(true); }
    bool IsQuitting() const { return mQuit.load(); }
    bool IsUpdateEnabled() const { return mUpdateEnabled; }
    // Passes run so far, nested ones included.
    unsigned long GetPassCount() const { return mPassCount; }
    const UString& GetCommandLine() const { return mCommandLine; }
    // The posted-message queue of the interface thread (the thread that made this object).
    TSThread* GetThread() const { return mThread; }
    // Signalled by message 1073: whoever waits on it knows that what it posted before is handled.
    TSEvent* GetMessageQueueDone() const { return mMessageQueueDone; }

    // User actions (any thread): one reference is added and the action waits for the next pass.
    void PostAction(VHAction* action);
    // Runs the waiting actions under the form manager's lock and the world's write lock (nothing
    // is locked when none waits); undoable ones go onto the undo stack (at most 100).
    void ProcessActions();
    // kVHNothingToUndo on an empty stack, else 0. Only from inside a running action.
    long Undo();
    long Redo();
    size_t GetActionCount() const;
    // The action queued last and still waiting (no reference is added), else null.
    const VHAction* GetNewestAction() const;
    size_t GetUndoCount() const;
    size_t GetRedoCount() const;
    // Empties all three queues, releasing their references (a game or the editor is left).
    void ClearActionQueues();

    // The graphics thread: request a pause (false when it cannot be posted) and wait until it is
    // paused; request a resume and wait until it runs.
    static bool PauseGraphics();
    static void ResumeGraphics();

    // Leaves the map: the graphics thread's scene released, the three queues emptied, the world
    // cleared with the game screen inactive (under the world's write lock), the game screen
    // remade without a depth buffer when asked, then the forms down to the main game form with
    // the form on top (the post-game summary only when a player was recorded); without a form the
    // top form goes.
    void LeaveMap(UIForm* form, bool resize);

    // Window and screen changes on this thread.
    void SetFullScreen(bool fullScreen);
    void SwitchScreen();
    void ResizeWindow(bool live);
    void ResizeGameScreen(long width, long height, bool force, bool depthBuffer);
    static void WindowSized();
    // The platform's size-watch callback: runs nested passes, at most ten a second.
    static void WindowSizing();
    static bool IsSwitchPending();

    // The game's reaction to window-level events (after the input system's).
    static void HandleEvent(const PlatInputEvent& event);

    // The random seed of the current game's map and checksum, and the local player's slot.
    uint64_t mRandomSeed;
    long mLocalPlayerSlot = 0;

private:
    struct Handler
    {
        unsigned long mId;
        VHUIMessageHandler mHandler;
    };
    void InstallHandlers();
    VHAction* TakeFront(std::deque<VHAction*>& queue, TSCriticalSection& lock);
    VHAction* TakeBack(std::deque<VHAction*>& queue, TSCriticalSection& lock);
    VHAction* PeekBack(const std::deque<VHAction*>& queue, TSCriticalSection& lock) const;
    void PushBack(std::deque<VHAction*>& queue, TSCriticalSection& lock, VHAction* action);
    size_t SizeOf(const std::deque<VHAction*>& queue, TSCriticalSection& lock) const;
    void ClearQueue(std::deque<VHAction*>& queue, TSCriticalSection& lock);

    std::deque<VHAction*> mActions;
    std::deque<VHAction*> mUndoActions;
    std::deque<VHAction*> mRedoActions;
    TSThread* mThread;
    std::unique_ptr<TSCriticalSection> mActionLock;
    std::unique_ptr<TSCriticalSection> mUndoLock;
    std::unique_ptr<TSCriticalSection> mRedoLock;
    TSEvent* mMessageQueueDone = nullptr;
    // The handlers of the ids below kDirectHandlers by their id (the game's thread messages are
    // 18, 1025 to 1091 and 1248 to 1250), so that a pass finds each message's handler at once;
    // the handlers of higher ids in ascending id order.
    static constexpr unsigned long kDirectHandlers = 1280;
    std::array<VHUIMessageHandler, kDirectHandlers> mDirectHandlers{};
    std::vector<Handler> mHandlers;
    // HandleMessage for the ids from kDirectHandlers on.
    void HandleListedMessage(unsigned long id, uintptr_t first, uintptr_t second);
    // The messages taken in the current pass, as the thread's queue hands them over.
    std::vector<TSPostedMessage> mPassMessages;
    UString mCommandLine;
    uint64_t mPassTime = 0;
    unsigned long mPassCount = 0;
    bool mUpdateEnabled = true;
    std::atomic<bool> mIconBarUpdatePosted{false};
    std::atomic<bool> mQuit{false};

    friend void VHUISetUpdateEnabled(VHUserInterface& ui, bool enabled);
    friend void VHUIIconBarUpdated(VHUserInterface& ui);
};

// Takes at most one window event and dispatches it: true when one was taken.
bool VHPumpWindowEvent();
// Takes and dispatches window events until none is waiting or `most` were taken: how many.
int VHPumpWindowEvents(int most);
// Control+Command+F, or Alt+Return without Control, on a key-down event.
bool VHIsFullScreenKey(const PlatInputEvent& event);
// The debug line of one window event ("VH-WINDOW-EVENT ...").
UString VHWindowEventLine(const PlatInputEvent& event, bool hasInterface, unsigned long width,
                          unsigned long height);

// A scenario's file name ends with the scenario extension, in any case.
bool VHIsScenarioFileName(const UString& name);

extern VHUserInterface* gUserInterface;
