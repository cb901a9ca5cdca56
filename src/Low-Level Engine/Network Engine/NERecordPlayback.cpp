/*
 * Stands between a source of messages and a callback: it passes messages on, writes them to a file
 * on the way, or replays such a file with its recorded timing. Playback reads a 32-bit start time,
 * then for each entry a time, a size and the message bytes. It runs on its own thread, which calls
 * the callback itself, while live messages are dropped. SwitchModes ends the current mode, closing
 * files and stopping the thread, so the calls that start a mode go through it first. Events carry
 * the requests to quit or change speed to the thread, and its ending back.
 */
#include "NERecordPlayback.h"

#include <cstring>

#include "ESVerify.h"
#include "FSFileSpec.h"
#include "NEMessage.h"
#include "NEThreadSetup.h"
#include "NETimestampedMessage.h"
#include "TMTime.h"
#include "TSCriticalSection.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "UString.h"

namespace {

// In slow mode a recorded gap of 100 ms lasts 4500 ms.
constexpr long kSlowModeFactor = 45;
constexpr unsigned long kPollWait = 10;
// No engine message comes near this; a larger size can only come from a damaged file.
constexpr unsigned long kLargestRecordedMessage = 65536;

// With 0 milliseconds this is a plain poll. A result other than keseOK, such as a timeout, counts
// as not signalled.
bool IsSignalled(TSEvent* const event, const unsigned long milliseconds)
{
    return event->Wait(milliseconds) == keseOK;
}

} // namespace

NERecordPlayback::NERecordPlayback(const NERecordPlaybackCallback callback, void* const userData)
    : mCallbackFunction(callback), mUserData(userData)
{
    if (callback == nullptr)
        ESVerify(__FILE__, __LINE__, "inCallbackFunction != NULL");
    if (TSScheduler::CreateCriticalSection(mRecordLock) != keseOK)
        ESVerify(__FILE__, __LINE__,
                 "TSScheduler::CreateCriticalSection(this->mRecordLock) == keseOK");
}

NERecordPlayback::~NERecordPlayback()
{
    // Has to come before the lock is destroyed: leaving the recording mode takes that lock, and
    // the playback thread must be gone before the object is.
    SwitchModes(knerpmPassing);
    TSScheduler::DestroyCriticalSection(mRecordLock);
}

void NERecordPlayback::WriteEntry(NEMessage* const message)
{
    // One more reference for the timestamped entry, because Process still hands the message to the
    // callback afterwards.
    message->Reference();
    const NETimestampedMessage entry(message, TMGetTime());
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // The bytes are made before the lock is taken, so it is held only for the file write. The
    // array is ours to delete.
    entry.ExportMessage(&bytes, size);
    unsigned long written = 0;
    {
        const TSCriticalSectionLock hold(*mRecordLock);
        // Tested again under the lock, since Process looked at the mode without it and SwitchModes
        // may have closed the file and cleared the pointer in the meantime.
        if (mRecordFile != nullptr && mRecordKind == knerpdFile)
            mRecordFile->Write(bytes, size, written);
    }
    delete[] bytes;
}

void NERecordPlayback::Process(NEMessage* const message)
{
    if (message == nullptr)
        return;
    if (mCallbackFunction == nullptr)
        ESVerify(__FILE__, __LINE__, "this->mCallbackFunction != NULL");
    switch (mMode) {
    case knerpmRecording:
        if (mRecordKind == knerpdAddress)
            ESVerify(__FILE__, __LINE__, "Functionality not implemented yet");
        else if (mRecordKind != knerpdFile)
            ESVerify(__FILE__, __LINE__, "Invalid record mode");
        // Written before the callback, which takes the message over.
        WriteEntry(message);
        mCallbackFunction(message, mUserData);
        break;
    // The callback shall see only recorded messages now, so the reference it would have received
    // is released here.
    case knerpmPlaying: message->Dereference(); break;
    default: mCallbackFunction(message, mUserData); break;
    }
}

ESResult NERecordPlayback::PassMode()
{
    SwitchModes(knerpmPassing);
    return keseOK;
}

ESResult NERecordPlayback::RecordMode(FSFileSpec* const recordFile)
{
    SwitchModes(knerpmRecording);
    // An earlier recording under this name is removed, so none of its entries can follow the new
    // ones.
    recordFile->Delete();
    if (recordFile->Create() != keseOK)
        ESVerify(__FILE__, __LINE__, "inRecordFile->Create() == keseOK");
    if (recordFile->Open(kfsaWrite) != keseOK)
        ESVerify(__FILE__, __LINE__, "inRecordFile->Open(kfsaWrite) == keseOK");
    // Held until the start time is written. Otherwise another thread's entry could reach the file
    // first, and playback would take its first bytes for the start time.
    const TSCriticalSectionLock hold(*mRecordLock);
    mRecordFile = recordFile;
    mRecordKind = knerpdFile;
    mRecordStartTime = TMGetTime();
    const unsigned int start = mRecordStartTime;
    return mRecordFile->Write(start);
}

ESResult NERecordPlayback::PlaybackMode(FSFileSpec* const playbackFile)
{
    // Ends the old mode before the file is opened; if opening fails, messages are simply passed
    // on.
    SwitchModes(knerpmPassing);
    const ESResult opened = playbackFile->Open(kfsaRead);
    if (opened != keseOK)
        return opened;
    // The mode, the file and the four events have to be in place before the thread is created,
    // because it uses them at once.
    mMode = knerpmPlaying;
    mPlaybackFile = playbackFile;
    mPlaybackKind = knerpdFile;
    NEMakeEvent(mPlaybackThreadQuitEvent,
                "TSScheduler::CreateEvent (this->mPlaybackThreadQuitEvent) == keseOK");
    NEMakeEvent(mPlaybackThreadExiting,
                "TSScheduler::CreateEvent (this->mPlaybackThreadExiting) == keseOK");
    NEMakeEvent(mPlaybackThreadSlowModeToggleEvent,
                "TSScheduler::CreateEvent (this->mPlaybackThreadSlowModeToggleEvent) == keseOK");
    NEMakeEvent(mPlaybackThreadNormalModeToggleEvent,
                "TSScheduler::CreateEvent (this->mPlaybackThreadNormalModeToggleEvent) == keseOK");
    const ESResult created =
        TSScheduler::CreateThread(mPlaybackThread, PlaybackThreadFunction, this, 0, false);
    if (created == keseOK)
        mPlaybackThread->SetName(UString("CommRecPlay"));
    return created;
}

ESResult NERecordPlayback::RecordMode(UString&, unsigned long&)
{
    const bool theFeatureImplemented = false;
    if (!theFeatureImplemented)
        ESVerify(__FILE__, __LINE__, "theFeatureImplemented");
    return keseFailed;
}

ESResult NERecordPlayback::PlaybackMode(UString&, unsigned long&)
{
    const bool theFeatureImplemented = false;
    if (!theFeatureImplemented)
        ESVerify(__FILE__, __LINE__, "theFeatureImplemented");
    return keseFailed;
}

bool NERecordPlayback::PlaybackComplete()
{
    if (mMode != knerpmPlaying)
        ESVerify(__FILE__, __LINE__, "this->mMode == knerpmPlaying");
    return mPlaybackThreadExiting != nullptr && IsSignalled(mPlaybackThreadExiting, 0);
}

// Unlike PlaybackComplete, this may be asked in another mode and then answers false, as it does on
// a timeout.
bool NERecordPlayback::WaitForPlaybackComplete(const unsigned long milliseconds)
{
    return mMode == knerpmPlaying && mPlaybackThreadExiting != nullptr &&
           IsSignalled(mPlaybackThreadExiting, milliseconds);
}

// Only leaves a request. The thread looks for it while it waits out the gap before a message, so
// entries that are due at once do not pick it up.
void NERecordPlayback::ToggleSlowMode()
{
    if (mMode == knerpmPlaying && mPlaybackThreadSlowModeToggleEvent != nullptr)
        mPlaybackThreadSlowModeToggleEvent->Set();
}

void NERecordPlayback::ToggleNormalMode()
{
    if (mMode == knerpmPlaying && mPlaybackThreadNormalModeToggleEvent != nullptr)
        mPlaybackThreadNormalModeToggleEvent->Set();
}

// What is torn down depends on the mode being left, and the same mode may be asked for again: a
// new recording closes the old file this way. During playback it must not be called from the
// callback, which runs on the very thread waited for here.
void NERecordPlayback::SwitchModes(const uint8_t mode)
{
    if (mMode == knerpmRecording) {
        // Keeps the file from being closed in the middle of an entry.
        const TSCriticalSectionLock hold(*mRecordLock);
        if (mRecordFile != nullptr)
            mRecordFile->Close();
        mRecordFile = nullptr;
    } else if (mMode == knerpmPlaying) {
        // Without a thread nobody would set the exiting event, and the wait below would not end.
        if (mPlaybackThread != nullptr) {
            if (!IsSignalled(mPlaybackThreadExiting, 0)) {
                mPlaybackThreadQuitEvent->Set();
                mPlaybackThreadExiting->Wait(ktsWaitForever);
            }
            // The exiting event is set shortly before the thread function returns, so the thread
            // itself must also have ended before it and its events are destroyed.
            mPlaybackThread->WaitForExit(ktsWaitForever);
            TSScheduler::DestroyThread(mPlaybackThread);
            mPlaybackThread = nullptr;
        }
        TSScheduler::DestroyEvent(mPlaybackThreadQuitEvent);
        TSScheduler::DestroyEvent(mPlaybackThreadExiting);
        TSScheduler::DestroyEvent(mPlaybackThreadSlowModeToggleEvent);
        TSScheduler::DestroyEvent(mPlaybackThreadNormalModeToggleEvent);
        mPlaybackThreadQuitEvent = mPlaybackThreadExiting = nullptr;
        mPlaybackThreadSlowModeToggleEvent = mPlaybackThreadNormalModeToggleEvent = nullptr;
        // Closed only now that the thread reading it is gone.
        if (mPlaybackFile != nullptr)
            mPlaybackFile->Close();
        mPlaybackFile = nullptr;
    }
    mMode = mode;
}

unsigned long NERecordPlayback::PlaybackThreadFunction(void* const argument)
{
    NERecordPlayback* const self = static_cast<NERecordPlayback*>(argument);
    NEKeepThreadFloatingPointModes();
    FSFileSpec* const file = self->mPlaybackFile;
    bool slow = false;
    // How far the playback has come in recorded milliseconds: real time, or a 45th of it while
    // slow, so that a slow stretch keeps the recorded gaps stretched instead of catching up after.
    uint32_t lastReal = TMGetTime();
    long played = 0;
    const auto advance = [&lastReal, &played, &slow]() {
        const uint32_t now = TMGetTime();
        // The signed 32-bit difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        const long real = static_cast<long>(static_cast<int32_t>(now - lastReal));
        played += slow ? real / kSlowModeFactor : real;
        lastReal = now;
    };
    unsigned int recordStart = 0;
    if (file->Read(recordStart) != keseOK) {
        ESReportMessage("Playback: the record file has no start time.");
        // Each way out of this function sets the event, or those waiting for the end would hang.
        self->mPlaybackThreadExiting->Set();
        return 0;
    }
    for (;;) {
        NEKeepThreadFloatingPointModes();
        if (IsSignalled(self->mPlaybackThreadQuitEvent, 0))
            break;
        unsigned int time = 0;
        // Running out of data between two entries is the normal end, so nothing is reported.
        if (file->Read(time) != keseOK)
            break;
        unsigned int size = 0;
        if (file->Read(size) != keseOK || size > kLargestRecordedMessage) {
            ESReportMessage("Playback: a damaged entry ends the record file.");
            break;
        }
        unsigned char* const bytes = new unsigned char[size == 0 ? 1 : size];
        unsigned long count = 0;
        const ESResult read = file->Read(bytes, size, count);
        NEMessage* message = nullptr;
        if (read == keseOK && count == size) {
            message = NEMessage::ConvertMemoryToMessage(bytes, size);
            // A message that does not fill its entry exactly is dropped, but the playback goes on,
            // as the file already stands at the next entry.
            if (message != nullptr && message->ExportSize() != size) {
                message->Dereference();
                message = nullptr;
            }
        }
        delete[] bytes;
        if (read != keseOK || count != size) {
            ESReportMessage("Playback: a damaged entry ends the record file.");
            break;
        }
        advance();
        // The gap still to wait, in recorded time. An entry 500 ms after the start with 180 ms
        // played waits 320 ms, or 14400 ms in slow mode; one that is late goes out at once.
        long delay = static_cast<long>(static_cast<int32_t>(time - recordStart)) - played;
        if (delay < 0)
            delay = 0;
        if (slow)
            delay *= kSlowModeFactor;
        // A round polls three events for up to 10 ms each and takes off 30 ms in all. The error of
        // this estimate does not add up, because advance measures the real time again at the next
        // entry.
        while (delay > 0) {
            if (IsSignalled(self->mPlaybackThreadQuitEvent, kPollWait)) {
                // The message was not delivered, so its reference is released here.
                if (message != nullptr)
                    message->Dereference();
                self->mPlaybackThreadExiting->Set();
                return 0;
            }
            delay -= 20;
            if (IsSignalled(self->mPlaybackThreadSlowModeToggleEvent, kPollWait)) {
                self->mPlaybackThreadSlowModeToggleEvent->Clear();
                if (!slow) {
                    // Books the time so far at the old speed, so it must come before the flag
                    // changes.
                    advance();
                    slow = true;
                    delay *= kSlowModeFactor;
                }
            }
            delay -= 10;
            if (IsSignalled(self->mPlaybackThreadNormalModeToggleEvent, kPollWait)) {
                self->mPlaybackThreadNormalModeToggleEvent->Clear();
                if (slow) {
                    advance();
                    slow = false;
                    // The division drops the remainder and the 1 makes up for it: 4500 ms left
                    // become 101.
                    delay = delay / kSlowModeFactor + 1;
                }
            }
        }
        // An unreadable message has still waited out its gap, which keeps the timing; there is
        // just nothing to deliver.
        if (message != nullptr)
            self->mCallbackFunction(message, self->mUserData);
    }
    self->mPlaybackThreadExiting->Set();
    return 0;
}
