/*
 * Runs a worker thread that takes numbered requests from its message queue and has the installed
 * host carry them out. The Post methods pack their arguments into two integers; Main receives
 * them, and StoreIfQueueing either keeps a request for later or leaves it to HandleMessage at
 * once. FlushQueue empties the store in the order it was filled, on the worker or on a caller's
 * thread, so mStoreLock guards the store. Shutting down takes PostQuit, then WaitForThreadDone,
 * then the destructor.
 */
#include "VHDataPreLoading.h"

#include "ESVerify.h"
#include "PlatThread.h"
#include "PlatTime.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UMFastMath.h"
#include "VHDataPreLoadingHost.h"
#include "VHDbGameServices.h"

// The constructor does not assign this; the code below works through its own object and does not
// read it.
VHDataPreLoading* gDataPreLoading = nullptr;
const char* const gDataPreLoadingThreadName = "DataPreLd";

VHDataPreLoading::VHDataPreLoading(long threadPriority)
    : mThread(nullptr), mThreadCreated(nullptr), mThreadDone(nullptr), mMessageQueueDone(nullptr),
      mStoreLock(nullptr), mQuitRequested(false), mQueueing(false)
{
    // The events and the lock must exist before the thread is created, since Main uses them as
    // soon as it runs.
    if (TSScheduler::CreateEvent(this->mThreadCreated, true) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateEvent(this->mThreadCreated) == keseOK");
    if (TSScheduler::CreateEvent(this->mThreadDone, true) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateEvent(this->mThreadDone) == keseOK");
    if (TSScheduler::CreateEvent(this->mMessageQueueDone, true) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateEvent(this->mMessageQueueDone) == keseOK");
    if (TSScheduler::CreateCriticalSection(this->mStoreLock) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateCriticalSection(this->mStoreLock) == keseOK");
    mQuitRequested.store(false);
    mQueueing.store(false);

    if (TSScheduler::CreateThread(this->mThread, VHDataPreLoading::Main, this, 0, false) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateThread(this->mThread, VHDataPreLoading::Main, (void*)this) == "
                 "keseOK");
    if (this->mThread->SetPriority(threadPriority) != keseOK)
        ESVerify(__FILE__, __LINE__, "this->mThread->SetPriority(inThreadPriority) == keseOK");
    // Main sets this event after its first receive, so the constructor returns only once the
    // thread is taking messages.
    mThreadCreated->Wait(ktsWaitForever);
    mThread->SetName(UString(gDataPreLoadingThreadName));
}

VHDataPreLoading::~VHDataPreLoading()
{
    TSScheduler::DestroyEvent(mThreadCreated);
    TSScheduler::DestroyEvent(mThreadDone);
    TSScheduler::DestroyEvent(mMessageQueueDone);
    // Requests still held because no flush came are freed here without being handled.
    for (VHDataPreLoadingMessage* message : mQueuedMessages)
        delete message;
    mQueuedMessages.clear();
    TSScheduler::DestroyThread(mThread);
    TSScheduler::DestroyCriticalSection(mStoreLock);
}

unsigned long VHDataPreLoading::Main(void* argument)
{
    VHDataPreLoading* const self = static_cast<VHDataPreLoading*>(argument);
    unsigned long id = 0;
    uintptr_t first = 0;
    uintptr_t second = 0;
    // Whatever this first receive takes is dropped: nobody can post before the constructor returns.
    self->mThread->Receive(id, first, second);
    self->mThreadCreated->Set();
    UMSetFloatingPointPrecision(kUMFloatingPointPrecision);

    for (;;) {
        const ESResult received = self->mThread->Receive(id, first, second);
        // Handlers always start with the engine's precision, rounding to nearest.
        if (UMGetFloatingPointPrecision() != kUMFloatingPointPrecision)
            UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
        if (UMGetFloatingPointRoundingMode() != kUMRoundToNearest)
            UMSetFloatingPointRoundingMode(kUMRoundToNearest);
        // A receive without a message is the idle case: the thread sleeps briefly and polls again.
        // The quit flag is looked at only here, so a quit request does not cut off messages
        // waiting behind it either.
        if (received != keseOK) {
            PlatSleep(1);
            // Quit only once the queue is empty: everything posted before it has been handled.
            if (self->mQuitRequested.load())
                break;
            continue;
        }
        // While queueing is on, a quit or a queue-done marker is stored like other requests and
        // takes effect only at the flush.
        if (!self->StoreIfQueueing(id, first, second))
            self->HandleMessage(id, first, second);
        PlatSleep(1);
    }
    // Main does not touch the object after this call.
    self->mThreadDone->Set();
    return 0;
}

ESResult VHDataPreLoading::Post(unsigned long id, uintptr_t first, uintptr_t second)
{
    return mThread->Post(id, first, second, true);
}

ESResult VHDataPreLoading::PostQuit()
{
    return Post(kVHPreLoadQuit, 0, 0);
}

ESResult VHDataPreLoading::PostLoadGame(bool mediaLoaded, bool clearWorld)
{
    // The flags travel as 1 or 0, and HandleMessage turns them back with a comparison against
    // zero.
    return Post(kVHPreLoadGame, mediaLoaded ? 1 : 0, clearWorld ? 1 : 0);
}

ESResult VHDataPreLoading::PostLoadUnitClass(long player, long unitClass)
{
    // A negative number becomes a huge unsigned value here. The handlers check the range, so -1 is
    // refused there rather than used as an index.
    return Post(kVHPreLoadUnitClass, static_cast<uintptr_t>(player),
                static_cast<uintptr_t>(unitClass));
}

ESResult VHDataPreLoading::PostUnloadUnitClass(long player, long unitClass)
{
    return Post(kVHPreLoadUnloadUnitClass, static_cast<uintptr_t>(player),
                static_cast<uintptr_t>(unitClass));
}

ESResult VHDataPreLoading::PostLoadTechnology(long player, long technology)
{
    return Post(kVHPreLoadTechnology, static_cast<uintptr_t>(player),
                static_cast<uintptr_t>(technology));
}

ESResult VHDataPreLoading::PostUnloadTechnology(long player, long technology)
{
    return Post(kVHPreLoadUnloadTechnology, static_cast<uintptr_t>(player),
                static_cast<uintptr_t>(technology));
}

ESResult VHDataPreLoading::WaitForMessageQueue()
{
    // The thread itself has nothing queued before what it is doing now; waiting would never end.
    if (mThread != nullptr && mThread->GetThreadId() != 0 &&
        mThread->GetThreadId() == PlatCurrentThreadId())
        return keseOK;
    // If the post fails no marker will arrive, so the error is returned without waiting.
    const ESResult result = Post(kVHPreLoadQueueDone, 0, 0);
    if (result == keseOK) {
        mMessageQueueDone->Wait(ktsWaitForever);
        // The event is cleared for the next use; left set, a later wait would return before its
        // own marker was reached.
        mMessageQueueDone->Clear();
    }
    return result;
}

ESResult VHDataPreLoading::WaitForThreadDone()
{
    const ESResult result = mThreadDone->Wait(ktsWaitForever);
    // The thread function has one step left after the event; the object may go once it has returned.
    if (result == keseOK)
        mThread->WaitForExit(ktsWaitForever);
    return result;
}

// Takes effect at once, also for requests already posted but not yet received. The
// kVHPreLoadStartQueueing message instead takes effect at its place in the queue.
void VHDataPreLoading::StartQueueing()
{
    mQueueing.store(true);
}

void VHDataPreLoading::FlushQueue()
{
    {
        // The lock is released before HandleStored, which takes it anew for each request. When the
        // flush arrives as a message, the worker itself is busy here, so later posts wait behind
        // the stored requests.
        TSCriticalSectionLock hold(*mStoreLock);
        mQueueing.store(false);
    }
    HandleStored();
}

unsigned long VHDataPreLoading::GetQueuedCount() const
{
    TSCriticalSectionLock hold(*mStoreLock);
    return static_cast<unsigned long>(mQueuedMessages.size());
}

// Queueing is read and the request stored under the store's lock, so a FlushQueue on another thread
// either finds the request in the store or has turned queueing off before it is looked at; a request
// cannot be left behind until the next flush. A flush request is never stored.
bool VHDataPreLoading::StoreIfQueueing(unsigned long id, uintptr_t first, uintptr_t second)
{
    // A stored flush would sit in the very store it is meant to empty.
    if (id == kVHPreLoadFlushQueue)
        return false;
    TSCriticalSectionLock hold(*mStoreLock);
    if (!mQueueing.load())
        return false;
    // The store owns the copy until HandleStored takes it out and deletes it, or the destructor
    // does.
    mQueuedMessages.push_back(new VHDataPreLoadingMessage{id, first, second});
    return true;
}

void VHDataPreLoading::HandleStored()
{
    // Each request leaves the store before it is handled, so that the end is read afresh each time
    // and the lock is never held while a request runs.
    for (;;) {
        VHDataPreLoadingMessage* message = nullptr;
        {
            TSCriticalSectionLock hold(*mStoreLock);
            if (mQueuedMessages.empty())
                return;
            // Taking the front keeps the order of arrival.
            message = mQueuedMessages.front();
            mQueuedMessages.erase(mQueuedMessages.begin());
        }
        HandleMessage(static_cast<unsigned long>(message->mId), message->mFirst, message->mSecond);
        delete message;
    }
}

// Reached from Main for a request handled at once and from HandleStored for a kept one, so a
// handler may run on the thread that called FlushQueue.
void VHDataPreLoading::HandleMessage(unsigned long id, uintptr_t first, uintptr_t second)
{
    switch (id) {
    // Only marks the wish to quit; Main leaves its loop at the next receive that brings nothing.
    case kVHPreLoadQuit: mQuitRequested.store(true); break;
    case kVHPreLoadGame: LoadGame(first != 0, second != 0); break;
    case kVHPreLoadUnitClass:
    case kVHPreLoadUnloadUnitClass: HandleUnitClass(id, first, second); break;
    case kVHPreLoadStartQueueing: mQueueing.store(true); break;
    case kVHPreLoadFlushQueue: FlushQueue(); break;
    case kVHPreLoadTechnology:
    case kVHPreLoadUnloadTechnology: HandleTechnology(id, first, second); break;
    case kVHPreLoadQueueDone: mMessageQueueDone->Set(); break;
    // Unknown numbers are ignored.
    default: break;
    }
}

// Null means either a refused slot or one the host has no player for; both callers then drop the
// request. With 16 slots, 15 passes, while 16 and -1 are refused.
VHPlayer* VHDataPreLoading::RequestedPlayer(unsigned long id, uintptr_t slot)
{
    // Requests also come from the network: a slot outside the world is refused, not indexed.
    const long value = static_cast<long>(slot);
    if (value < 0 || value >= kVHPlayerSlotCount) {
        ESReportMessage(
            "Data pre-loading request %lu names player slot %ld, outside 0 to %ld: refused.\n", id,
            value, kVHPlayerSlotCount - 1);
        return nullptr;
    }
    return VHDataPreLoadingGetHost().GetPlayer(value);
}

void VHDataPreLoading::HandleUnitClass(unsigned long id, uintptr_t first, uintptr_t second)
{
    VHPlayer* const player = RequestedPlayer(id, first);
    if (player == nullptr)
        return;
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    const unsigned long count = host.GetUnitClassCount();
    // The comparison is unsigned, so a class posted as -1 is far above the count and is refused;
    // the cast in the message shows it as -1 again.
    if (second >= count) {
        ESReportMessage(
            "Data pre-loading request %lu names unit class %ld, outside the table of %lu classes: "
            "refused.\n",
            id, static_cast<long>(second), count);
        return;
    }
    VHUnitClass* const unitClass = host.GetUnitClass(static_cast<unsigned long>(second));
    if (unitClass == nullptr)
        return;
    // Only the load and unload numbers get here, so anything but the load number means unload.
    LoadUnitClassMedia(player, unitClass, id == kVHPreLoadUnitClass);
}

void VHDataPreLoading::HandleTechnology(unsigned long id, uintptr_t first, uintptr_t second)
{
    VHPlayer* const player = RequestedPlayer(id, first);
    if (player == nullptr)
        return;
    // The technology number has no range check of its own: an id that leads to no node gives null
    // and the request ends.
    VHTechTreeNode* const node = FindTechnologyNode(player, static_cast<long>(second));
    if (node == nullptr)
        return;
    LoadTechnologyMedia(player, node, id == kVHPreLoadTechnology);
}

// Also open to direct callers, hence the null checks. The index comes from the class itself, not
// from the number in a request.
void VHDataPreLoading::LoadUnitClassMedia(VHPlayer* player, VHUnitClass* unitClass, bool load)
{
    if (player == nullptr || unitClass == nullptr)
        return;
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    const long index = host.GetUnitClassType(unitClass);
    if (load) {
        host.SetUnitClassMedia(player, index, kVHAllUnitClassMedia);
        host.LoadUnitClassButtons(player, index);
    } else {
        host.UnloadUnitClassMedia(player, index);
        host.UnloadUnitClassButtons(player, index);
    }
}

void VHDataPreLoading::LoadTechnologyMedia(VHPlayer* player, VHTechTreeNode* node, bool load)
{
    if (player == nullptr || node == nullptr)
        return;
    VHDataPreLoadingGetHost().LoadTechnologyMedia(player, node, load);
}

// First tries the epoch the id points to, then the player's id map. With 5 epochs, id 3 is epoch 3
// itself, and id 2015 gives 2015 / 1000 - 1 = 1. Id 500 gives -1, which is no epoch, so only the
// map can find it.
VHTechTreeNode* VHDataPreLoading::FindTechnologyNode(VHPlayer* player, long id)
{
    if (player == nullptr)
        return nullptr;
    VHDataPreLoadingHost& host = VHDataPreLoadingGetHost();
    const long epochs = VHDbServices().GetEpochCount();
    // An epoch's own id is its index; a technology's id counts thousands from epoch 0 at 1000.
    long epoch = id;
    if (id < 0 || id >= epochs)
        epoch = id / 1000 - 1;
    VHTechTreeNode* node = nullptr;
    if (epoch >= 0 && epoch < epochs)
        node = host.GetEpochNode(player, epoch, id);
    // The map is asked when the epoch gave no node or one with another id. If the map does not
    // know the id either, the epoch's node is kept, so the result may carry a different id from
    // the one asked for.
    if (!host.IsTechnologyMapEmpty(player) &&
        (node == nullptr || host.GetTechnologyID(node) != id)) {
        VHTechTreeNode* const mapped = host.FindTechnology(player, id);
        if (mapped != nullptr)
            node = mapped;
    }
    return node;
}

// LoadGame hands this to the message box, so the host hears of the failure once the box is closed;
// the form is not needed.
void VHDataPreLoading::LoadGameErrorDone(UIForm*)
{
    VHDataPreLoadingGetHost().PostLoadGameFailed(false);
}
