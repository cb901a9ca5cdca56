// The data pre-loading thread "DataPreLd": slow loading work away from the user-interface and
// simulation threads. Other threads post requests; the thread handles them one at a time in the
// order posted: a unit class's media and buttons for a player, a technology's media for a player,
// the whole game load, and a queue-done marker through which a caller waits until everything posted
// before it has been handled.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "ESResult.h"

class TSCriticalSection;
class TSEvent;
class TSThread;
class UIForm;
class VHPlayer;
class VHTechTreeNode;
class VHUnitClass;

// Requests of the thread's queue.
constexpr unsigned long kVHPreLoadQuit = 1025;
constexpr unsigned long kVHPreLoadGame = 1026;
constexpr unsigned long kVHPreLoadUnitClass = 1028;
constexpr unsigned long kVHPreLoadStartQueueing = 1031;
constexpr unsigned long kVHPreLoadFlushQueue = 1032;
constexpr unsigned long kVHPreLoadUnloadUnitClass = 1033;
constexpr unsigned long kVHPreLoadTechnology = 1034;
constexpr unsigned long kVHPreLoadUnloadTechnology = 1035;
constexpr unsigned long kVHPreLoadQueueDone = 1036;

// Loading texts of the built-in text table.
constexpr long kVHTextLoadingGlobalMedia = 30291;
constexpr long kVHTextPopulatingWorld = 30294;
constexpr long kVHTextLoadingComplete = 30296;
constexpr long kVHTextWaitingForPlayers = 30606;

// One stored request, the shape of a posted message.
struct VHDataPreLoadingMessage
{
    uint64_t mId;
    uintptr_t mFirst;
    uintptr_t mSecond;
};

class VHDataPreLoading
{
public:
    // Makes and starts the thread and waits until it runs; failures are failed verifications.
    explicit VHDataPreLoading(long threadPriority);
    // The owner stops the thread first (PostQuit, then WaitForThreadDone).
    virtual ~VHDataPreLoading();
    VHDataPreLoading(const VHDataPreLoading&) = delete;
    VHDataPreLoading& operator=(const VHDataPreLoading&) = delete;

    // Posters: the result of TSThread::Post.
    ESResult PostQuit();
    ESResult PostLoadGame(bool mediaLoaded, bool clearWorld);
    ESResult PostLoadUnitClass(long player, long unitClass);
    ESResult PostUnloadUnitClass(long player, long unitClass);
    ESResult PostLoadTechnology(long player, long technology);
    ESResult PostUnloadTechnology(long player, long technology);
    // Posts the queue-done marker and waits until the thread reaches it. Never call it on this thread.
    ESResult WaitForMessageQueue();
    // Waits until the thread has left its loop (after PostQuit).
    ESResult WaitForThreadDone();

    void StartQueueing();
    void FlushQueue();

    // The synchronous forms of the unit-class and technology requests, on the calling thread.
    void LoadUnitClassMedia(VHPlayer* player, VHUnitClass* unitClass, bool load);
    void LoadTechnologyMedia(VHPlayer* player, VHTechTreeNode* node, bool load);

    // The close callback of the load-failure message box.
    static void LoadGameErrorDone(UIForm* form);

    // The technology node for an id in the player's tech tree, or null.
    static VHTechTreeNode* FindTechnologyNode(VHPlayer* player, long id);

    TSThread* GetThread() const { return mThread; }
    bool IsQueueing() const { return mQueueing.load(); }
    bool IsQuitRequested() const { return mQuitRequested.load(); }
    // Requests held while queueing is on.
    unsigned long GetQueuedCount() const;

private:
    static unsigned long Main(void* argument);
    // Stores the request when queueing is on: true when stored, false when it is to be handled now.
    bool StoreIfQueueing(unsigned long id, uintptr_t first, uintptr_t second);
    void HandleMessage(unsigned long id, uintptr_t first, uintptr_t second);
    void HandleStored();
    void HandleUnitClass(unsigned long id, uintptr_t first, uintptr_t second);
    void HandleTechnology(unsigned long id, uintptr_t first, uintptr_t second);
    // The player in the slot a request names; a slot outside the world is refused with a message.
    static VHPlayer* RequestedPlayer(unsigned long id, uintptr_t slot);
    void LoadGame(bool mediaLoaded, bool clearWorld);
    ESResult Post(unsigned long id, uintptr_t first, uintptr_t second);

    TSThread* mThread;
    TSEvent* mThreadCreated;
    TSEvent* mThreadDone;
    TSEvent* mMessageQueueDone;
    // The store; its lock lets FlushQueue run on another thread while this one stores requests.
    TSCriticalSection* mStoreLock;
    std::vector<VHDataPreLoadingMessage*> mQueuedMessages;
    std::atomic<bool> mQuitRequested;
    std::atomic<bool> mQueueing;
};

// The one pre-loading thread; set after its constructor has returned.
extern VHDataPreLoading* gDataPreLoading;
extern const char* const gDataPreLoadingThreadName;
