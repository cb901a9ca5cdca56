/*
 * Plays the intro movies found on the data path one after another, drawing through the installed
 * intro screen or, with none installed, through a static headless one. VHPlayIntroMovies calls
 * whichever body its slot in the table of overridable functions holds, at first the one registered
 * here. That body sets the thread's priority to 0, waits for vertical sync and takes input for the
 * length of the movies. Afterwards it changes the screen to the game's size and puts the priority,
 * the input and the player's vertical sync setting back.
 */
#include "VHIntroMovies.h"

#include <atomic>
#include <cstdint>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMovie.h"
#include "GERasterizer.h"
#include "PlatTime.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "VHPreferences.h"
#include "VHStartup.h"
#include "VHStartupGraphics.h"

namespace {

// A movie whose frames keep failing after its surfaces were restored this many times in a row is
// given up, so that a damaged file cannot hold the start-up forever.
constexpr long kLargestFailedFrames = 250;

VHIntroScreen sHeadlessScreen;
std::atomic<VHIntroScreen*> sScreen{nullptr};

void ClearAndPresent(VHIntroScreen& screen, const long width, const long height)
{
    screen.Clear(width, height);
    screen.Present();
}

// Plays one movie until it ends or a skip key is pressed; each message posted to this thread
// meanwhile is taken and dropped, one per frame.
void PlayMovie(VHIntroScreen& screen, GEMovie& movie, TSThread* const thread)
{
    // Counts failures in a row: one good frame sets it back to 0, so a movie that loses its
    // surfaces now and then plays on.
    long failedFrames = 0;
    for (;;) {
        if (thread != nullptr) {
            unsigned long id = 0;
            uintptr_t first = 0;
            uintptr_t second = 0;
            thread->Receive(id, first, second);
        }
        const ESResult result = movie.RenderFrame();
        if (result == keseOK)
            screen.Present();
        // Any result besides a good frame or the end is treated as lost surfaces, which are
        // restored before the next try.
        if (result != keseOK && result != kGEMovieEnded) {
            screen.RestoreAllSurfaces();
            ++failedFrames;
        } else {
            failedFrames = 0;
        }
        // Asked on every pass, also after a failed frame, so that a movie that cannot draw can
        // still be skipped.
        const bool skipped = screen.SkipJustPressed();
        if (result == kGEMovieEnded || skipped || failedFrames >= kLargestFailedFrames)
            return;
        PlatSleep(1);
    }
}

// With `skip` set or no data path the movies are left out, but the screen change and the restoring
// steps still run.
void PlayIntroMoviesBody(const bool skip)
{
    VHIntroScreen& screen = VHGetIntroScreen();
    long width = 0;
    long height = 0;
    screen.GetBackSurfaceSize(width, height);
    TSThread* const thread = TSScheduler::GetCurrentThread();
    const long priority = thread != nullptr ? thread->GetPriority() : 0;
    if (thread != nullptr)
        thread->SetPriority(0);
    screen.RaiseWindow();
    screen.SetWaitForVSync(true);
    screen.ResumeInput();
    if (!skip && gDataPath != nullptr) {
        for (const char* const name : kVHIntroMovies) {
            FSFileSpec* found = nullptr;
            if (gDataPath->FindFile(UString(name), found) != keseOK || found == nullptr)
                continue;
            GEMovie* const movie = GEGetMovieMaker().CreateMovie(*found, gScreenIndex);
            if (movie != nullptr) {
                PlayMovie(screen, *movie, thread);
                // Clears the movie's last frame away, so that it does not stay up while the next
                // file is searched and opened.
                ClearAndPresent(screen, width, height);
                movie->Stop();
                movie->Dereference();
            }
            // The spec found is owned here and goes only after the movie made from it has been
            // released.
            delete found;
        }
    }
    ClearAndPresent(screen, width, height);
    screen.ChangeGameScreen(sGameWidth, sGameHeight);
    screen.SuspendInput();
    screen.SetWaitForVSync(gGamePreferences.mSettings.mWaitForVSync);
    if (thread != nullptr)
        thread->SetPriority(priority);
}

} // namespace

VHModOverridable* const gVHPlayIntroMoviesSlot =
    gVHModOverridables.Add("VHPlayIntroMovies", kVHOverridablePresentation, &PlayIntroMoviesBody);

// The body is fetched at each call, so one stored in the slot later is used from the next call on.
void VHPlayIntroMovies(const bool skip)
{
    gVHPlayIntroMoviesSlot->Get<void (*)(bool)>()(skip);
}

VHIntroScreen::~VHIntroScreen() = default;

void VHIntroScreen::GetBackSurfaceSize(long& width, long& height)
{
    width = sGameWidth;
    height = sGameHeight;
}

void VHIntroScreen::Clear(long, long) {}

void VHIntroScreen::Present() {}

void VHIntroScreen::RestoreAllSurfaces() {}

void VHIntroScreen::SetWaitForVSync(bool) {}

void VHIntroScreen::RaiseWindow() {}

void VHIntroScreen::ResumeInput() {}

void VHIntroScreen::SuspendInput() {}

bool VHIntroScreen::SkipJustPressed()
{
    return false;
}

void VHIntroScreen::ChangeGameScreen(const long width, const long height)
{
    // Without a display device (a test of the movie loop alone) there is no screen to change.
    if (gRasterizer != nullptr)
        VHChangeGameScreen(width, height, false);
}

VHIntroScreen& VHGetIntroScreen()
{
    // One load serves both the test and the dereference, so a store by another thread in between
    // cannot yield a null reference.
    VHIntroScreen* const screen = sScreen.load();
    return screen != nullptr ? *screen : sHeadlessScreen;
}

void VHSetIntroScreen(VHIntroScreen* const screen)
{
    sScreen.store(screen);
}
