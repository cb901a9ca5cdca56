// The intro movies on a recording screen with a movie maker that plays scripted movies: the skip
// rules (the skip flag, missing files, a skip key ending only the movie it is pressed in), the
// messages of the thread dropped one per frame, the screen change that follows in every case, and
// a movie whose frames keep failing given up instead of holding the start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GEMovie.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "VHIntroMovies.h"
#include "VHPreferences.h"
#include "VHSessionTestSupport.h"
#include "VHStartup.h"

namespace {

// Puts itself in as the intro screen for its lifetime. Clears, presents, vsync, input and size
// changes go into one ordered list, so a test can compare the whole sequence at once; surface
// restores and skip polls are only counted.
class RecordingScreen : public VHIntroScreen
{
public:
    RecordingScreen() { VHSetIntroScreen(this); }
    ~RecordingScreen() override { VHSetIntroScreen(nullptr); }
    // A size other than the 1024x768 game size set in SetUp, so a clear of the movie surface and
    // the later screen change can't be confused in the recorded calls.
    void GetBackSurfaceSize(long& width, long& height) override
    {
        width = 640;
        height = 480;
    }
    void Clear(long width, long height) override
    {
        mCalls.push_back("clear " + std::to_string(width) + "x" + std::to_string(height));
    }
    void Present() override { mCalls.push_back("present"); }
    // Counted instead of logged: the failing movie causes 250 of these, and the ordered list stays
    // short enough to compare.
    void RestoreAllSurfaces() override { ++mRestores; }
    void SetWaitForVSync(bool wait) override { mCalls.push_back(wait ? "vsync on" : "vsync off"); }
    void RaiseWindow() override { mCalls.push_back("raise"); }
    void ResumeInput() override { mCalls.push_back("resume"); }
    void SuspendInput() override { mCalls.push_back("suspend"); }
    bool SkipJustPressed() override
    {
        // Each poll uses up one entry of mSkipAt, and polls past its end read as not pressed. With
        // {true} the first poll of the whole run returns true and all later ones false, so a press
        // belongs to one refresh and not to one movie.
        const bool pressed = mPresses < mSkipAt.size() && mSkipAt[mPresses];
        ++mPresses;
        return pressed;
    }
    void ChangeGameScreen(long width, long height) override
    {
        mCalls.push_back("screen " + std::to_string(width) + "x" + std::to_string(height));
    }

    std::vector<std::string> mCalls;
    // Whether a skip key is just pressed at each refresh, in order.
    std::vector<bool> mSkipAt;
    size_t mPresses = 0;
    long mRestores = 0;
};

// Movies of a few good frames, or of frames that always fail.
class ScriptedMovie : public GEMovie
{
public:
    // The log is the maker's own vector held by reference, so what a movie did can still be read
    // after the movie is gone.
    ScriptedMovie(std::vector<std::string>& log, std::string name, long frames, bool failing)
        : mLog(log), mName(std::move(name)), mFrames(frames), mFailing(failing)
    {}
    // With two frames, the first two calls log a frame and return keseOK, and the third returns
    // kGEMovieEnded without logging. A failing movie never gets as far as its end, so only the
    // player can stop it.
    ESResult RenderFrame() override
    {
        if (mFailing)
            return keseFailed;
        if (mShown == mFrames)
            return kGEMovieEnded;
        ++mShown;
        mLog.push_back(mName + " frame");
        return keseOK;
    }
    void Stop() override { mLog.push_back(mName + " stop"); }

    std::vector<std::string>& mLog;
    std::string mName;
    long mFrames;
    long mShown = 0;
    bool mFailing;
};

class ScriptedMaker : public GEMovieMaker
{
public:
    ScriptedMaker() { GESetMovieMaker(this); }
    ~ScriptedMaker() override { GESetMovieMaker(nullptr); }
    // The name is noted before the refusal, so mOpened lists attempts, including the one that
    // yields no movie. The maker keeps no pointer to the movie it returns.
    GEMovie* CreateMovie(FSFileSpec& file, unsigned long) override
    {
        const std::string name = file.GetFile().GetText();
        mOpened.push_back(name);
        if (name == "MGWI.mpg" && mRefuseSecond)
            return nullptr;
        return new ScriptedMovie(mLog, name, 2, mFailing);
    }
    std::vector<std::string> mOpened;
    std::vector<std::string> mLog;
    bool mRefuseSecond = false;
    bool mFailing = false;
};

// The screen and the maker are members, so both are in place before SetUp runs and stay until
// after TearDown.
class VHIntroMoviesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VHSessionTest::StartEngine());
        mFolder.MakeFolder("Movies");
        FSFileSpec folder;
        FSGetVolumeAndDirectory(mFolder.GameFolder(), folder);
        mPath = new FSPath();
        mPath->AddDirectory(folder, true);
        mPrevious = gDataPath;
        gDataPath = mPath;
        sGameWidth = 1024;
        sGameHeight = 768;
        // The preference is off while the opening calls turn vsync on, which makes the closing
        // "vsync off" a visible change back.
        gGamePreferences.mSettings.mWaitForVSync = false;
    }
    void TearDown() override
    {
        // The old path goes back first, so gDataPath doesn't point at the test's path once its
        // reference is dropped.
        gDataPath = mPrevious;
        mPath->Dereference();
    }
    // The files only have to exist under the right names: the scripted maker looks at the name and
    // never at the content.
    void AddMovies(std::initializer_list<const char*> names)
    {
        for (const char* const name : names)
            mFolder.WriteNative(std::string("Movies/") + name, {0, 0, 1, 0xBA});
    }

    FSTestFolder mFolder;
    FSPath* mPath = nullptr;
    FSPath* mPrevious = nullptr;
    RecordingScreen mScreen;
    ScriptedMaker mMaker;
};

// Before and after the movies, whatever plays.
const std::vector<std::string> kOpening = {"raise", "vsync on", "resume"};
// The last picture is wiped at the movie size before the screen changes to the game size; the
// order of these entries is part of what is checked.
const std::vector<std::string> kClosing = {"clear 640x480", "present", "screen 1024x768", "suspend",
                                           "vsync off"};

std::vector<std::string> Around(std::vector<std::string> middle)
{
    std::vector<std::string> calls = kOpening;
    calls.insert(calls.end(), middle.begin(), middle.end());
    calls.insert(calls.end(), kClosing.begin(), kClosing.end());
    return calls;
}

// Both halves expect an empty middle. The first has the files but sets the flag; the second clears
// the flag and removes the whole folder, so either reason alone must be enough.
TEST_F(VHIntroMoviesTest, WithSkipSetOrNoFilesNoMovieOpensButTheScreenStillChanges)
{
    AddMovies({"Calder.mpg", "MGWI.mpg", "Varnhold.mpg"});
    VHPlayIntroMovies(true);
    EXPECT_TRUE(mMaker.mOpened.empty());
    EXPECT_EQ(mScreen.mCalls, Around({}));

    std::filesystem::remove_all(mFolder.Native("Movies"));
    mScreen.mCalls.clear();
    VHPlayIntroMovies(false);
    EXPECT_TRUE(mMaker.mOpened.empty());
    EXPECT_EQ(mScreen.mCalls, Around({}));
}

TEST_F(VHIntroMoviesTest, EachMoviePlaysToItsEndOrUntilASkipKeyEndsIt)
{
    AddMovies({"Calder.mpg", "Varnhold.mpg"});
    // Space in the first refresh of the first movie.
    mScreen.mSkipAt = {true};
    // Playing may change the thread's priority on the way, but it must be back at this value when
    // the call returns.
    const long priority = TSScheduler::GetCurrentThread()->GetPriority();
    VHPlayIntroMovies(false);
    EXPECT_EQ(mMaker.mOpened, (std::vector<std::string>{"Calder.mpg", "Varnhold.mpg"}));
    EXPECT_EQ(mMaker.mLog,
              (std::vector<std::string>{"Calder.mpg frame", "Calder.mpg stop", "Varnhold.mpg frame",
                                        "Varnhold.mpg frame", "Varnhold.mpg stop"}));
    // The first three entries are the skipped movie: its one frame is presented before the key
    // ends it, then the surface is cleared and presented. The other four are the full movie: two
    // frames, then the same clear and present.
    EXPECT_EQ(mScreen.mCalls, Around({"present", "clear 640x480", "present", "present", "present",
                                      "clear 640x480", "present"}));
    EXPECT_EQ(TSScheduler::GetCurrentThread()->GetPriority(), priority);
}

TEST_F(VHIntroMoviesTest, AMovieThatCannotOpenIsSkippedAndMessagesGoOnePerFrame)
{
    AddMovies({"Calder.mpg", "MGWI.mpg", "Varnhold.mpg"});
    mMaker.mRefuseSecond = true;
    TSThread* const thread = TSScheduler::GetCurrentThread();
    for (unsigned long i = 0; i < 10; ++i)
        thread->Post(2000 + i, 0, 0, false);
    VHPlayIntroMovies(false);
    EXPECT_EQ(mMaker.mOpened, (std::vector<std::string>{"Calder.mpg", "MGWI.mpg", "Varnhold.mpg"}));
    // Two movies of two frames and their end: six frames, six messages taken.
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    std::vector<unsigned long> left;
    // Receive takes messages until none is left, which also leaves the thread's queue empty for
    // the next test. Ids 2000 to 2005 went to the six frames; the refused movie took none.
    while (thread->Receive(id, first, second) == keseOK)
        left.push_back(id);
    EXPECT_EQ(left, (std::vector<unsigned long>{2006, 2007, 2008, 2009}));
}

TEST_F(VHIntroMoviesTest, AMovieWhoseFramesKeepFailingIsGivenUp)
{
    AddMovies({"Calder.mpg"});
    mMaker.mFailing = true;
    VHPlayIntroMovies(false);
    EXPECT_EQ(mMaker.mLog, (std::vector<std::string>{"Calder.mpg stop"}));
    // Each failed frame restores the surfaces, and 250 of them end the movie. Nothing is presented
    // for the failed frames, yet the movie is still stopped and the surface cleared as after a
    // normal end.
    EXPECT_EQ(mScreen.mRestores, 250);
    EXPECT_EQ(mScreen.mCalls, Around({"clear 640x480", "present"}));
}

} // namespace
