// The interface loop's test stand-ins: a scripted window system (events, client and display
// sizes, the full-screen flag), a graphics thread whose flags flip at once or never, counting
// locks and a driven clock, all behind the loop's services; and a fixture that makes the thread
// system, installs the services and the user-interface object, and takes them down again.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "PlatInput.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UIEvent.h"
#include "UShutdown.h"
#include "VHPreferences.h"
#include "VHUIThreadMessage.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"
#include "VHUserInterfaceState.h"

class VHRecordingServices : public VHUserInterfaceServices
{
public:
    // The graphics thread: granted pauses flip the paused flag at once unless it never answers.
    bool RequestGraphicsPause() override
    {
        if (!mGraphicsAnswers)
            return false;
        mLog.push_back("pause");
        mGraphicsPaused = true;
        return true;
    }
    void RequestGraphicsResume() override
    {
        mLog.push_back("resume");
        mGraphicsPaused = false;
    }
    bool IsGraphicsPaused() override { return mGraphicsPaused; }
    void StartConnectionChecks() override { ++mConnectionCheckStarts; }
    bool IsMoviePlaying() override { return mMoviePlaying; }
    void PushRenderObject(RTSRenderObject*) override { mLog.push_back("push"); }
    // A movie starts at once when the thread is set to start it, else never.
    bool PlayMovie(const FSFileSpec&, UReferenceCounter*) override
    {
        mLog.push_back("play");
        if (mMovieStarts)
            mMoviePlaying = true;
        else if (mMovieReportsItsEnd && gUserInterface != nullptr)
            gUserInterface->PostMovieDone(nullptr);
        return true;
    }
    void StopMovie() override
    {
        mLog.push_back("stop");
        mMoviePlaying = false;
    }
    ESResult TakeScreenShot(const VHScreenCapture& capture) override
    {
        mLog.push_back(capture.mWithInterface ? "shot" : "shot without the interface");
        mCaptures.push_back(capture);
        return keseOK;
    }

    const char* TextCandidate(int index) override
    {
        return index >= 0 && static_cast<size_t>(index) < mCandidates.size()
                   ? mCandidates[static_cast<size_t>(index)].c_str()
                   : nullptr;
    }
    bool PollEvent(PlatInputEvent& event) override
    {
        if (mEvents.empty())
            return false;
        event = mEvents.front();
        mEvents.pop_front();
        return true;
    }
    void GetClientSize(long& width, long& height) override
    {
        width = mClientWidth;
        height = mClientHeight;
    }
    bool GetDisplaySize(long& width, long& height) override
    {
        width = mDisplayWidth;
        height = mDisplayHeight;
        return mDisplayWidth > 0;
    }
    void SetWindowFullScreen(bool fullScreen) override
    {
        mWindowFullScreen = fullScreen;
        ++mFullScreenSwitches;
    }
    bool IsScreenFullScreen() override { return mScreenFullScreen; }
    void SetWindowedShape(long width, long height, long minimumWidth, long minimumHeight) override
    {
        mShape = {width, height, minimumWidth, minimumHeight};
    }
    void MinimizeInBackground() override { ++mMinimized; }
    void ChangeGameScreen(long width, long height, bool) override
    {
        mScreenFullScreen = mWindowFullScreen;
        mScreens.push_back({width, height});
        mLog.push_back("screen");
    }
    void ResizeGameScreen(long width, long height, bool) override
    {
        mScreens.push_back({width, height});
        mLog.push_back("resize");
    }

    void LockInterface() override { mLog.push_back("ui"); }
    void UnlockInterface() override { mLog.push_back("-ui"); }
    void ReadLockWorld() override { mLog.push_back("read"); }
    void ReadUnlockWorld() override { mLog.push_back("-read"); }
    void WriteLockWorld() override { mLog.push_back("write"); }
    void WriteUnlockWorld() override { mLog.push_back("-write"); }

    void Sleep(unsigned long milliseconds) override
    {
        mSleeps += milliseconds;
        mTime += milliseconds;
    }
    uint64_t GetTime() override { return mTime; }

    // The recorded lock, pause and screen steps, joined by blanks.
    std::string Steps() const
    {
        std::string steps;
        for (const std::string& step : mLog)
            steps += (steps.empty() ? "" : " ") + step;
        return steps;
    }

    std::vector<std::string> mLog;
    std::deque<PlatInputEvent> mEvents;
    // The input method's candidates of the last candidates event.
    std::vector<std::string> mCandidates;
    std::vector<std::vector<long>> mScreens;
    std::vector<long> mShape;
    std::vector<VHScreenCapture> mCaptures;
    long mClientWidth = 0;
    long mClientHeight = 0;
    long mDisplayWidth = 0;
    long mDisplayHeight = 0;
    unsigned long mSleeps = 0;
    unsigned long mFullScreenSwitches = 0;
    unsigned long mMinimized = 0;
    uint64_t mTime = 1000;
    bool mGraphicsAnswers = true;
    bool mGraphicsPaused = false;
    // The host's connection checks switched on.
    int mConnectionCheckStarts = 0;
    bool mMoviePlaying = false;
    bool mMovieStarts = true;
    // A movie that cannot play is reported ended by the graphics thread.
    bool mMovieReportsItsEnd = false;
    bool mWindowFullScreen = true;
    bool mScreenFullScreen = true;
};

// Window events as the platform layer makes them.
inline PlatInputEvent VHTestEvent(uint32_t type)
{
    PlatInputEvent event{};
    event.type = type;
    return event;
}

inline PlatInputEvent VHTestKey(uint32_t type, int32_t virtualKey, uint32_t modifiers,
                                bool repeat = false, int32_t scanCode = 0)
{
    PlatInputEvent event = VHTestEvent(type);
    event.data1 = scanCode;
    event.data2 = virtualKey;
    event.data3 = static_cast<int32_t>(modifiers);
    event.data4 = repeat ? 1 : 0;
    return event;
}

inline PlatInputEvent VHTestText(const char* text)
{
    PlatInputEvent event = VHTestEvent(kPlatEventTextInput);
    std::strncpy(event.text, text, kPlatEventTextSize - 1);
    return event;
}

// Starts the thread system once per process; the registered shut-down takes it down after the
// last case.
class VHThreadSystemEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { UShutdown(true, false); }
};

inline void VHStartThreadSystemOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    ::testing::AddGlobalTestEnvironment(new VHThreadSystemEnvironment());
    TSInitialize();
}

class VHUserInterfaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VHStartThreadSystemOnce();
        ASSERT_NE(TSScheduler::GetCurrentThread(), nullptr);
        VHUIResetWindowState();
        mSavedSettings = gGamePreferences.mSettings;
        VHSetUserInterfaceServices(&mServices);
        // The main thread's queue outlives the cases: what an earlier case left is dropped.
        if (TSThread* const thread = TSScheduler::GetCurrentThread()) {
            unsigned long id = 0;
            uintptr_t first = 0;
            uintptr_t second = 0;
            while (thread->GetQueueLength() > 0 && thread->Receive(id, first, second) == keseOK) {
            }
        }
        mUI = new VHUserInterface();
        gUserInterface = mUI;
    }
    void TearDown() override
    {
        gUserInterface = nullptr;
        delete mUI;
        VHSetUserInterfaceServices(nullptr);
        gGamePreferences.mSettings = mSavedSettings;
        VHUIResetWindowState();
    }

    // A message posted to the interface thread: its id and its first value.
    struct Posted
    {
        unsigned long mID;
        uintptr_t mFirst;
    };
    // The messages posted since the last look, in order; the posted events are released.
    static std::vector<Posted> TakePosts()
    {
        std::vector<Posted> posted;
        TSThread* const thread = TSScheduler::GetCurrentThread();
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        while (thread->GetQueueLength() > 0 && thread->Receive(id, first, second) == keseOK) {
            posted.push_back({id, first});
            if (id == kVHUIMPostEvent)
                reinterpret_cast<UIEvent*>(first)->Dereference();
        }
        return posted;
    }

    VHRecordingServices mServices;
    VHUserInterface* mUI = nullptr;
    VHGameSettings mSavedSettings;
};
