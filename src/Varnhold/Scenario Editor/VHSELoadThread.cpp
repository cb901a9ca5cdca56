/*
 * Runs the editor's slow loading on a thread of its own, fed by a message queue. The Post
 * functions pack a request into an id and two words; Main takes the messages out in turn and
 * HandleMessage passes them to the editor's services. Objects sent by pointer belong to the
 * message and are released after handling, or by the destructor if they were still queued.
 * Leaving, testing or deleting ends the loop, and later messages are not handled. WaitUntilIdle
 * lets another thread wait until the requests posted before it are done.
 */
#include "VHSELoadThread.h"

#include <string>

#include "ESVerify.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UMFastMath.h"
#include "UReferenceCounter.h"
#include "UString.h"
#include "VHSEAChangeLoadText.h"
#include "VHSEServices.h"
#include "VHUIThreadMessage.h"

const char* const gVHSELoadThreadName = "ScenEdit";

namespace {

// Ends the loop of a thread being deleted that was told nothing else.
constexpr unsigned long kEndLoop = 1;

// A preview request: more than the message's two words, so the message carries it by pointer and
// the thread (or the owner, for one left queued) deletes it.
struct PreviewRequest
{
    long mUnitClass;
    long mPlayer;
    GE2DPoint mPoint;
    float mAngle;
};

// The format text with its first "%s" replaced by the name and its first "%d" by the number.
UWideString Format(const UWideString& format, const UWideString& name, const long number)
{
    // The text is edited by replacement, so one that lacks a placeholder is used as it stands.
    // "Loading %s for %d" with "Archer" and 3 becomes "Loading Archer for 3".
    std::string text(format.GetText() != nullptr ? format.GetText() : "");
    const size_t s = text.find("%s");
    if (s != std::string::npos)
        text.replace(s, 2, name.GetText() != nullptr ? name.GetText() : "");
    const size_t d = text.find("%d");
    if (d != std::string::npos)
        text.replace(d, 2, std::to_string(number));
    return UWideString(text.c_str());
}

// The first three ids also have work in HandleMessage; kEndLoop has no case there and does nothing
// but stop the loop.
bool EndsTheLoop(const unsigned long id)
{
    return id == kVHSELeave || id == kVHSESaveAndTest || id == kVHSETest || id == kEndLoop;
}

} // namespace

VHSELoadThread::VHSELoadThread(VHSELoadTextTarget* target, const long priority) : mTarget(target)
{
    if (TSScheduler::CreateEvent(this->mThreadCreated, true) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateEvent(this->mThreadCreated) == keseOK");
    if (TSScheduler::CreateEvent(this->mThreadDone, true) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateEvent(this->mThreadDone) == keseOK");
    if (TSScheduler::CreateEvent(this->mMessageQueueDone, true) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateEvent(this->mMessageQueueDone) == keseOK");
    if (TSScheduler::CreateEvent(this->mWork, false) != keseOK)
        ESVerify(__FILE__, __LINE__, "TSScheduler::CreateEvent(this->mWork) == keseOK");
    // The thread is made after the four events because Main uses them, starting with
    // mThreadCreated.
    if (TSScheduler::CreateThread(this->mThread, VHSELoadThread::Main, this, 0, false) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateThread(this->mThread, VHSELoadThread::Main, (void*)this) == "
                 "keseOK");
    if (mThread == nullptr)
        return;
    if (this->mThread->SetPriority(priority) != keseOK)
        ESVerify(__FILE__, __LINE__, "this->mThread->SetPriority(inThreadPriority) == keseOK");
    // Holds the constructor until Main has begun to run.
    mThreadCreated->Wait(ktsWaitForever);
    mThread->SetName(UString(gVHSELoadThreadName));
}

VHSELoadThread::~VHSELoadThread()
{
    if (mThread != nullptr) {
        // A loop that was told to leave or test has already ended by itself and needs no further
        // message. If it ends just after this check, the extra message is simply drained below.
        if (!mEnded.load())
            Post(kEndLoop, 0, 0);
        mThread->WaitForExit(ktsWaitForever);
        // What was posted after the last request is never handled; its objects are given back.
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        // Draining waits until the thread has exited, so a message can't be handled and released
        // at the same time.
        while (mThread->Receive(id, first, second) == keseOK)
            ReleaseObject(id, first);
        TSScheduler::DestroyThread(mThread);
    }
    // The events go last, since Main still sets two of them on its way out.
    TSScheduler::DestroyEvent(mThreadCreated);
    TSScheduler::DestroyEvent(mThreadDone);
    TSScheduler::DestroyEvent(mMessageQueueDone);
    TSScheduler::DestroyEvent(mWork);
}

unsigned long VHSELoadThread::Main(void* argument)
{
    auto* const self = static_cast<VHSELoadThread*>(argument);
    self->mThreadCreated->Set();
    self->mThread->SetPriority(1);
    UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
    while (!self->mQuit.load()) {
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        // The queue is emptied before the thread sleeps, so several posts may share one wake-up. A
        // post that slips in between this check and the wait leaves mWork set, and the wait
        // returns at once.
        if (self->mThread->Receive(id, first, second) != keseOK) {
            self->mWork->Wait(ktsWaitForever);
            continue;
        }
        // Handlers always start with the engine's precision, rounding to nearest.
        if (UMGetFloatingPointPrecision() != kUMFloatingPointPrecision)
            UMSetFloatingPointPrecision(kUMFloatingPointPrecision);
        if (UMGetFloatingPointRoundingMode() != kUMRoundToNearest)
            UMSetFloatingPointRoundingMode(kUMRoundToNearest);
        // The flag is set before the message is handled: the ending request is still carried out,
        // and the loop stops afterwards without taking the next one.
        if (EndsTheLoop(id))
            self->mQuit.store(true);
        self->HandleMessage(id, first, second);
    }
    // mEnded is stored before the event is set. WaitUntilIdle then either sees the flag or is
    // woken by the event, even if its own message is no longer handled.
    self->mEnded.store(true);
    self->mMessageQueueDone->Set();
    self->mThreadDone->Set();
    return 0;
}

// The message must be queued before the event is set; the other way round, the thread could wake,
// find nothing and sleep again with the message waiting. Without a thread the request is dropped.
void VHSELoadThread::Post(const unsigned long id, const uintptr_t first, const uintptr_t second)
{
    if (mThread == nullptr)
        return;
    mThread->Post(id, first, second, true);
    mWork->Set();
}

void VHSELoadThread::WaitUntilIdle()
{
    // Cleared before mEnded is read. In the opposite order the thread could end in between, and
    // its final signal would be wiped out and the wait would not return.
    mMessageQueueDone->Clear();
    if (mEnded.load())
        return;
    Post(kVHSEQueueDone, 0, 0);
    mMessageQueueDone->Wait(ktsWaitForever);
}

void VHSELoadThread::Post401()
{
    // This request also ends the loop, so requests posted after it stay unhandled until the
    // destructor drains them.
    Post(kVHSELeave, 0, 0);
}

void VHSELoadThread::Post402(const long unitClass, const long player, const GE2DPoint& point,
                             const float angle)
{
    // Checked before the request is allocated, because Post drops messages without a thread and
    // nothing would then delete it.
    if (mThread == nullptr)
        return;
    auto* const request = new PreviewRequest{unitClass, player, point, angle};
    Post(kVHSEPreviewUnitClass, reinterpret_cast<uintptr_t>(request), 0);
}

void VHSELoadThread::Post403(const long player, const bool reload)
{
    // The flag travels as 1 or 0 in the second word and becomes a bool again in HandleMessage.
    Post(kVHSEReloadTechTree, static_cast<uintptr_t>(player), reload ? 1 : 0);
}

void VHSELoadThread::Post404()
{
    Post(kVHSESaveAndTest, 0, 0);
}

void VHSELoadThread::Post405()
{
    Post(kVHSETest, 0, 0);
}

void VHSELoadThread::Post406(const long player, const long epochs)
{
    Post(kVHSELoadPlayerMedia, static_cast<uintptr_t>(player), static_cast<uintptr_t>(epochs));
}

void VHSELoadThread::Post407(const long player, const long epochs)
{
    Post(kVHSEUnloadPlayerMedia, static_cast<uintptr_t>(player), static_cast<uintptr_t>(epochs));
}

void VHSELoadThread::Post408(const long terrain)
{
    Post(kVHSELoadTerrain, static_cast<uintptr_t>(terrain), 0);
}

void VHSELoadThread::Post409(const long terrain)
{
    Post(kVHSEUnloadTerrain, static_cast<uintptr_t>(terrain), 0);
}

void VHSELoadThread::Post40B(UReferenceCounter* event)
{
    if (event == nullptr)
        return;
    // The message holds its own reference, so the caller may drop its own right after posting.
    // ReleaseObject gives this one back.
    event->Reference();
    Post(kVHSEPostEvent, reinterpret_cast<uintptr_t>(event), 0);
}

void VHSELoadThread::Post40C(UReferenceCounter* loadedObject)
{
    if (loadedObject == nullptr)
        return;
    loadedObject->Reference();
    Post(kVHSEShowLoadedObject, reinterpret_cast<uintptr_t>(loadedObject), 0);
}

// The id tells what the first word is: a counted object, a PreviewRequest or a plain number, which
// must not be treated as a pointer. An id that carries a new kind of pointer has to be added here,
// as both the handlers and the destructor rely on it.
void VHSELoadThread::ReleaseObject(const unsigned long id, const uintptr_t first)
{
    if ((id == kVHSEPostEvent || id == kVHSEShowLoadedObject) && first != 0)
        reinterpret_cast<UReferenceCounter*>(first)->Dereference();
    if (id == kVHSEPreviewUnitClass)
        delete reinterpret_cast<PreviewRequest*>(first);
}

// The text is remembered because the handlers show it again when their format text is empty. The
// label is changed through a posted action rather than from this thread, and the local reference
// is dropped once the action is posted.
void VHSELoadThread::ShowText(const UWideString& text)
{
    mLastText = text;
    auto* const action = new VHSEAChangeLoadText(mTarget, text);
    VHSEGame().PostAction(action);
    action->Dereference();
}

void VHSELoadThread::HandleMessage(const unsigned long id, const uintptr_t first,
                                   const uintptr_t second)
{
    VHSEServices& game = VHSEGame();
    switch (id) {
    case kVHSELeave: game.PostInterfaceMessage(kVHUIMLeaveScenarioEditor); break;
    case kVHSESaveAndTest: game.PostInterfaceMessage(kVHUIMSaveAndTestScenario); break;
    case kVHSETest: game.PostInterfaceMessage(kVHUIMTestScenario); break;
    // The release stands here and not in PreviewUnitClass, which can return early; the request is
    // deleted on both paths.
    case kVHSEPreviewUnitClass:
        PreviewUnitClass(first);
        ReleaseObject(id, first);
        break;
    case kVHSEReloadTechTree: game.ReloadTechTree(static_cast<long>(first), second != 0); break;
    case kVHSELoadPlayerMedia:
    case kVHSEUnloadPlayerMedia:
        LoadPlayerMedia(static_cast<long>(first), static_cast<long>(second),
                        id == kVHSELoadPlayerMedia);
        break;
    case kVHSELoadTerrain:
    case kVHSEUnloadTerrain: LoadTerrain(static_cast<long>(first), id == kVHSELoadTerrain); break;
    // Messages are taken in order, so reaching this one means that those posted before it have
    // been handled.
    case kVHSEQueueDone: mMessageQueueDone->Set(); break;
    case kVHSEPostEvent:
        if (first != 0) {
            game.PostEvent(reinterpret_cast<UIEvent*>(reinterpret_cast<UReferenceCounter*>(first)),
                           nullptr);
        }
        ReleaseObject(id, first);
        break;
    case kVHSEShowLoadedObject:
        game.ShowLoadedObject(reinterpret_cast<UReferenceCounter*>(first));
        ReleaseObject(id, first);
        break;
    default: break;
    }
}

void VHSELoadThread::PreviewUnitClass(const uintptr_t request)
{
    const auto* const preview = reinterpret_cast<const PreviewRequest*>(request);
    VHSEServices& game = VHSEGame();
    UWideString name;
    const UWideString format = game.GetText(kVHSEPreviewText);
    // An unknown unit class ends the preview before any text is shown, so there is nothing to
    // clear.
    if (preview == nullptr || !game.FindUnitClass(preview->mUnitClass, preview->mPlayer, name))
        return;
    ShowText(format.IsEmpty() ? mLastText : Format(format, name, preview->mPlayer));
    game.PreviewUnitClass(preview->mUnitClass, preview->mPlayer, preview->mPoint,
                          preview->mAngle);
    ShowText(UWideString());
}

void VHSELoadThread::LoadPlayerMedia(const long player, const long epochs, const bool load)
{
    VHSEServices& game = VHSEGame();
    if (!game.PlayerExists(player))
        return;
    const UWideString format = game.GetText(kVHSEEpochText);
    // The player's own media come before the epochs and are announced with the first epoch's text
    // as the name. Unloading follows the same steps but shows nothing.
    if (load) {
        ShowText(format.IsEmpty() ? mLastText
                                  : Format(format, game.GetText(kVHSEFirstEpochText), player));
    }
    game.LoadPlayerMedia(player, load);
    // The second word is a count, not an epoch number: 3 covers epochs 0, 1 and 2, and 0 leaves
    // just the player's own media.
    for (long epoch = 0; epoch < epochs; ++epoch) {
        if (load) {
            ShowText(format.IsEmpty() ? mLastText
                                      : Format(format, game.GetEpochName(player, epoch), player));
        }
        game.LoadEpochMedia(player, epoch, load);
    }
    if (load)
        ShowText(UWideString());
}

void VHSELoadThread::LoadTerrain(const long terrain, const bool load)
{
    VHSEServices& game = VHSEGame();
    UWideString name;
    const UWideString format = game.GetText(kVHSETerrainText);
    // LoadTerrain fills in the name, so the text can be built only after the call. Unloading, or a
    // call that returns false, shows no text.
    if (!game.LoadTerrain(terrain, load, name) || !load)
        return;
    ShowText(format.IsEmpty() ? mLastText : Format(format, name, 0));
    ShowText(UWideString());
}
