// The interface loop's own state that its files share on the main thread: whether the pass is in
// its receive phase, the last game screen's depth buffer, the full-screen preference and whether
// a live resize holds the graphics thread, and the scoped graphics pause of the handlers.
#pragma once

#include "VHUserInterface.h"

bool VHUIIsReceiving();
void VHUISetReceiving(bool receiving);
bool VHUIScreenHasZBuffer();
bool VHUIFullScreenPreference();
bool VHUIIsSizing();
// Back to the state of a program that has handled no window event (tests start each case so).
void VHUIResetWindowState();

// The graphics thread stays paused for the scope once the pause was granted.
class VHUIGraphicsPause
{
public:
    VHUIGraphicsPause() : mPaused(VHUserInterface::PauseGraphics()) {}
    ~VHUIGraphicsPause()
    {
        if (mPaused)
            VHUserInterface::ResumeGraphics();
    }
    VHUIGraphicsPause(const VHUIGraphicsPause&) = delete;
    VHUIGraphicsPause& operator=(const VHUIGraphicsPause&) = delete;
    bool IsPaused() const { return mPaused; }

private:
    bool mPaused;
};

void VHUISetUpdateEnabled(VHUserInterface& ui, bool enabled);
void VHUIIconBarUpdated(VHUserInterface& ui);
// The graphics thread reported a movie's end (any thread); taken (and cleared) by the wait for a
// requested movie to start.
void VHUINoteMovieDone();
bool VHUITakeMovieDone();
// The game and editor transitions' handlers, put into the message table.
void VHUIInstallTransitions(VHUserInterface& ui);
