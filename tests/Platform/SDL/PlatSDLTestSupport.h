// Fixtures for tests of the SDL window half: the real SDL on its offscreen driver (no display
// needed), or on the X server named by DISPLAY (skipped when there is none).
#pragma once

#include "PlatInput.h"
#include "PlatScreen.h"
#include "PlatWindow.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

// Makes X request errors (about windows other test programs closed) harmless in this program.
void PlatTestIgnoreXErrors();

// Starts the window system on a video driver; 1 when it started.
inline int PlatTestStartWindowSystem(const char* driver)
{
    // SDL reads the environment once per process; the hint also reaches a later start.
    setenv("SDL_VIDEO_DRIVER", driver, 1);
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_DRIVER, driver, SDL_HINT_OVERRIDE);
    // A shared X server now and then refuses a connection while many test programs open theirs
    // at once; such a refusal is tried again a few times before the test fails.
    const int attempts = std::strcmp(driver, "x11") == 0 ? 3 : 1;
    int started = 0;
    for (int attempt = 0; attempt < attempts && started != 1; ++attempt)
        started = PlatWindowSystemStart();
    return started;
}

class PlatSDLTest : public ::testing::Test
{
protected:
    void StartOn(const char* driver)
    {
        ASSERT_EQ(PlatTestStartWindowSystem(driver), 1) << PlatWindowLastError();
        mStarted = true;
    }

    void TearDown() override
    {
        for (PlatWindow* window : mWindows)
            PlatWindowDestroy(window);
        mWindows.clear();
        PlatScreenSetTable(nullptr, 0);
        if (mStarted)
            PlatWindowSystemStop();
    }

    PlatWindow* Open(int32_t width, int32_t height, uint32_t flags)
    {
        PlatWindow* const window = PlatWindowCreate("Test", width, height, flags);
        EXPECT_NE(window, nullptr) << PlatWindowLastError();
        if (window)
            mWindows.push_back(window);
        return window;
    }

    void Close(PlatWindow* window)
    {
        for (size_t i = 0; i < mWindows.size(); ++i) {
            if (mWindows[i] == window)
                mWindows.erase(mWindows.begin() + long(i));
        }
        PlatWindowDestroy(window);
    }

    // One poll; it looks past the end-of-poll mark SDL leaves in its queue by itself.
    static int PollPastMark(PlatInputEvent* event) { return PlatWindowPollEvent(event); }

    // Every translated event still queued.
    static std::vector<PlatInputEvent> PollAll()
    {
        std::vector<PlatInputEvent> events;
        PlatInputEvent event;
        while (PollPastMark(&event))
            events.push_back(event);
        return events;
    }

    // A screen table of one record that matches the offscreen driver's 1024 x 768 desktop.
    static void UseScreen(int32_t nativeWidth, double topInset = 0, int32_t notchFreeHeight = 0)
    {
        const PlatScreenRecord record{1024, 768, topInset, nativeWidth, notchFreeHeight};
        PlatScreenSetTable(&record, 1);
    }

    std::vector<PlatWindow*> mWindows;
    bool mStarted = false;
};

// Windows, geometry and events without a display.
class PlatOffscreenTest : public PlatSDLTest
{
protected:
    void SetUp() override { StartOn("offscreen"); }
};

// Services that want a real X server (system cursors, clipboard).
class PlatX11Test : public PlatSDLTest
{
protected:
    void SetUp() override
    {
        const char* const display = getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X server (DISPLAY unset)";
        StartOn("x11");
        PlatTestIgnoreXErrors();
    }
};
