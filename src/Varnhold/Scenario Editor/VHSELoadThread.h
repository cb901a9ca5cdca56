// The scenario editor's worker thread "ScenEdit": slow media work off the user-interface thread
// (a unit class's preview, a player's tech tree, a player's epochs, a terrain type), the relay of
// a load screen's event and of a quick load back to the user-interface thread, and the editor's
// leave and test requests, all in the order they were posted. It reports only through the user
// interface's queues: its progress texts as actions for the load text label. It waits on an event
// while its queue is empty. A leave or test request is its last: the loop ends after it, and the
// owner joins the thread by deleting the object, which releases the references of whatever was
// still queued.
#pragma once

#include <atomic>
#include <cstdint>

#include "GE2DPoint.h"
#include "UWideString.h"

class TSEvent;
class TSThread;
class UReferenceCounter;
class VHSELoadTextTarget;

// The requests of the thread's queue.
enum : unsigned long
{
    kVHSELeave = 1025,
    kVHSEPreviewUnitClass = 1026,
    kVHSEReloadTechTree = 1027,
    kVHSESaveAndTest = 1028,
    kVHSETest = 1029,
    kVHSELoadPlayerMedia = 1030,
    kVHSEUnloadPlayerMedia = 1031,
    kVHSELoadTerrain = 1032,
    kVHSEUnloadTerrain = 1033,
    kVHSEQueueDone = 1034,
    kVHSEPostEvent = 1035,
    kVHSEShowLoadedObject = 1036,
};

// The progress texts.
constexpr long kVHSEPreviewText = 30298;
constexpr long kVHSEEpochText = 30297;
constexpr long kVHSEFirstEpochText = 30145;
constexpr long kVHSETerrainText = 31527;

extern const char* const gVHSELoadThreadName;

class VHSELoadThread
{
public:
    VHSELoadThread(VHSELoadTextTarget* target, long priority);
    // Ends the loop if it still runs (without a request), waits for the thread and releases the
    // objects of the messages it left.
    ~VHSELoadThread();
    VHSELoadThread(const VHSELoadThread&) = delete;
    VHSELoadThread& operator=(const VHSELoadThread&) = delete;

    void Post401();                                // leave the editor
    // Preview a unit class: its media loaded and its placement ghost made at the pointer's
    // window point, turned by the rotation angle (radians).
    void Post402(long unitClass, long player, const GE2DPoint& point, float angle);
    void Post403(long player, bool reload);        // reload a tech tree
    void Post404();                                // save and test
    void Post405();                                // test without saving
    void Post406(long player, long epochs);        // load a player's media
    void Post407(long player, long epochs);        // unload a player's media
    void Post408(long terrain);                    // load a terrain type's media
    void Post409(long terrain);                    // unload it
    void Post40B(UReferenceCounter* event);        // run an event on the user-interface thread
    void Post40C(UReferenceCounter* loadedObject); // show a loaded object

    // The loop has ended (after a leave or test request).
    bool HasEnded() const { return mEnded.load(); }
    // Waits until the thread has handled everything posted so far (or the loop ended).
    void WaitUntilIdle();

private:
    static unsigned long Main(void* argument);
    void Post(unsigned long id, uintptr_t first, uintptr_t second);
    void HandleMessage(unsigned long id, uintptr_t first, uintptr_t second);
    void ShowText(const UWideString& text);
    void PreviewUnitClass(uintptr_t request);
    void LoadPlayerMedia(long player, long epochs, bool load);
    void LoadTerrain(long terrain, bool load);
    static void ReleaseObject(unsigned long id, uintptr_t first);

    VHSELoadTextTarget* const mTarget;
    TSThread* mThread = nullptr;
    TSEvent* mThreadCreated = nullptr;
    TSEvent* mThreadDone = nullptr;
    TSEvent* mMessageQueueDone = nullptr;
    // Set by every post; the thread waits on it while its queue is empty.
    TSEvent* mWork = nullptr;
    std::atomic<bool> mQuit{false};
    std::atomic<bool> mEnded{false};
    UWideString mLastText;
};
