// The engine's graphics thread "Graphics". One thread polls its posted messages, draws one frame
// per pass through a stack of render objects, shows it, plays full-screen movies with the music
// and sound muted, shows the online lobby's frame while the lobby is open, paces frames by the
// "Graphics"/"Frame Limit" setting while a game runs, and yields so that writers of the world
// lock get in. Every other thread talks to it only through the Post operations; the thread starts
// paused with an empty stack.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "ESResult.h"

class FSFileSpec;
class GEMovie;
class GERasterizer;
class GESurface;
class RTSMouse;
class RTSRenderObject;
class TSEvent;
class TSThread;
class UIManager;
class UReferenceCounter;

constexpr const char* kRTSGraphicsThreadName = "Graphics";

// The messages of the graphics thread.
constexpr unsigned long kRTSGraphicsQuit = 1025;
constexpr unsigned long kRTSGraphicsPause = 1026;
constexpr unsigned long kRTSGraphicsResume = 1027;
constexpr unsigned long kRTSGraphicsPushRenderObject = 1028;
constexpr unsigned long kRTSGraphicsPopRenderObject = 1029;
constexpr unsigned long kRTSGraphicsClearRenderObjects = 1030;
constexpr unsigned long kRTSGraphicsSetRasterizer = 1031;
constexpr unsigned long kRTSGraphicsSetFlag54 = 1032;
constexpr unsigned long kRTSGraphicsSetUIManager = 1033;
constexpr unsigned long kRTSGraphicsSetFlag5B = 1034;
constexpr unsigned long kRTSGraphicsWaitForVSync = 1035;
constexpr unsigned long kRTSGraphicsPlayMovie = 1036;
constexpr unsigned long kRTSGraphicsStopMovie = 1037;
constexpr unsigned long kRTSGraphicsOverdrawMode = 1038;
constexpr unsigned long kRTSGraphicsNoTextureMode = 1039;

// The value of one lobby pixel (red, green, blue 0 to 255) in a surface's pixel format: 32 bits
// for formats 0 and 1, 16 bits for the others.
uint32_t RTSConvertLobbyPixel(unsigned long format, uint32_t red, uint32_t green, uint32_t blue);

// The frame result of a rasterizer whose surfaces were lost, and of a scene not drawn because the
// lobby is shown.
constexpr ESResult kRTSFrameSurfacesLost = 9;
constexpr ESResult kRTSFrameLobbyShown = 5;

// The clock value (seconds of the monotonic clock) the current frame stands for, and whether
// frames are paced this pass; written only by the graphics thread.
extern double gRTSFrameClock;
extern bool gRTSFrameLimited;

class RTSGraphics
{
public:
    // The rasterizer, its screen index, the mouse, the form manager (none owned), whether the
    // screen is full-screen and the thread's priority. Returns once the thread runs.
    RTSGraphics(GERasterizer* rasterizer, unsigned long screen, RTSMouse* mouse,
                UIManager* formManager, bool fullScreen, long threadPriority);
    virtual ~RTSGraphics();
    RTSGraphics(const RTSGraphics&) = delete;
    RTSGraphics& operator=(const RTSGraphics&) = delete;

    // Posts the end and waits without limit until the thread has ended; again: nothing.
    void Shutdown();
    // A pause right after a resume (or the other way round) waits until the first was taken.
    void PostPause();
    void PostResume();
    // Pauses the frames and returns once the thread has taken the pause: no frame is being drawn
    // then and none starts until a resume. True when the frames were running (a resume on its way
    // counts as running), so that the caller resumes them when it is done; false when they were
    // paused already or the thread is ending.
    bool PauseAndWait();
    ESResult PostPushRenderObject(RTSRenderObject* object);
    ESResult PostPopRenderObject();
    ESResult PostClearRenderObjects();
    ESResult PostSetRasterizer(GERasterizer* rasterizer, unsigned long screen);
    ESResult PostSetFlag54(bool flag);
    ESResult PostSetUIManager(UIManager* manager);
    ESResult PostSetFlag5B(bool flag);
    ESResult PostWaitForVSync(bool wait);
    // Plays the movie file; done (may be null) gets a reference and goes back to the user
    // interface with the movie-done notice at its end, on a stop, or when the file cannot play.
    ESResult PlayMovie(const FSFileSpec& file, UReferenceCounter* done);
    ESResult PostStopMovie();
    ESResult PostOverdrawMode(bool on);
    ESResult PostNoTextureMode(bool on);
    // Posts any message of the thread.
    ESResult Post(unsigned long id, uintptr_t first = 0, uintptr_t second = 0);

    // The render surface (the application sets it after every screen change). Walks its
    // attachment chain for the back surface the renderer's own pointer is restored on.
    void SetSurface(GESurface* surface);
    GESurface* GetSurface() const { return mSurface.load(); }
    GESurface* GetBackSurface() const { return mBackSurface.load(); }

    bool IsPaused() const { return mPaused.load(); }
    bool IsMoviePlaying() const { return mMoviePlaying.load(); }
    TSThread* GetThread() const { return mThread; }
    TSEvent* GetEndEvent() const { return mThreadDone; }
    GERasterizer* GetRasterizer() const { return mRasterizer; }
    unsigned long GetScreenIndex() const { return mScreenIndex; }
    RTSMouse* GetMouse() const { return mMouse; }
    UIManager* GetFormManager() const { return mUIManager; }
    const std::vector<RTSRenderObject*>& GetRenderObjects() const { return mRenderObjects; }

    // Set by the simulation after every wake; the loop never waits on it.
    TSEvent* mRenderNow = nullptr;

    // The configured frame limit: -1 until read.
    static double sFrameLimit;
    // The moment before which the finished frame is not shown; 0 when there is none.
    static double sFrameSlot;

protected:
    virtual ESResult RestoreSurfaces();
    virtual void HandleMessage(unsigned long id, uintptr_t a, uintptr_t b);
    virtual void FrameStarting();
    virtual void Render(bool drawPointer, bool show);
    virtual void SceneStarting();
    virtual void RenderScene();
    virtual void FrameDone();

    // The simulation exists and runs a game that is not paused.
    virtual bool IsGameRunning() const;

    // One pass of the loop after the message was taken: the frame (or the lobby's), the pacing
    // and the sleep or yield.
    void RunPass();
    // The lobby's frame while the lobby is shown.
    void RenderLobby();
    // The frames draw the mouse's own pointer from their first pass on; they hand it back to
    // the mouse-pointer thread when they pause, end or show the lobby instead.
    void HandPointerBack();
    // Reads the frame limit once, then sets the frame clock and the slot of this frame.
    void LimitFrame();

    GERasterizer* mRasterizer;
    unsigned long mScreenIndex;
    bool mOverdrawMode = false;
    std::vector<RTSRenderObject*> mRenderObjects;
    RTSMouse* mMouse;
    UIManager* mUIManager;
    bool mFlag54 = false;
    bool mFlag5B = false;
    bool mWindowed;
    std::atomic<bool> mQuit{false};
    // Written and read by the graphics thread only.
    bool mOwnsPointer = false;

private:
    static unsigned long Main(void* self);
    void EndMovie();
    void PostMovieDone();
    void CopyLobbyFrame(const uint32_t* pixels, int width, int height, int pitch);

    TSThread* mThread = nullptr;
    TSEvent* mThreadCreated = nullptr;
    TSEvent* mThreadDone = nullptr;
    std::atomic<GESurface*> mSurface{nullptr};
    std::atomic<GESurface*> mBackSurface{nullptr};
    UReferenceCounter* mMovieDone = nullptr;
    GEMovie* mMovie = nullptr;
    float mSavedMasterVolume = 1.0f;
    float mSavedMusicVolume = 1.0f;
    // Read by other threads without a lock.
    std::atomic<bool> mMoviePlaying{false};
    std::atomic<bool> mPaused{true};
    std::atomic<bool> mPausePending{false};
    std::atomic<bool> mResumePending{false};
    bool mShutDown = false;
    GESurface* mLobbySurface = nullptr;
    uint32_t mLobbyFrameSerial = 0;
    unsigned long mLobbyScreenWidth = 0;
    unsigned long mLobbyScreenHeight = 0;
    uint32_t mLobbyLastPresent = 0;
};
