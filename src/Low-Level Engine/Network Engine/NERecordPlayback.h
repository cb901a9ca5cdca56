// The recorder every input of a lock-step machine passes through. Passing, it hands each message
// straight on; recording, it also appends each one with its time to a record file; playing, it
// ignores live input and feeds a record file's messages back in at their recorded pace (or 45
// times slower in slow mode) from its own thread "CommRecPlay".
//
// Record file: u32 start time (the recording machine's millisecond clock), then one timestamped
// message per recorded input, in the order they were processed.
#pragma once

#include <cstdint>

#include "ESResult.h"

class FSFileSpec;
class NEMessage;
class TSCriticalSection;
class TSEvent;
class TSThread;
class UString;

constexpr uint8_t knerpmPassing = 1;
constexpr uint8_t knerpmRecording = 2;
constexpr uint8_t knerpmPlaying = 3;

// Destination kinds of recording and playing.
constexpr uint8_t knerpdFile = 1;
constexpr uint8_t knerpdAddress = 2;

// Takes over one reference of the message it is given.
typedef void (*NERecordPlaybackCallback)(NEMessage* message, void* userData);

class NERecordPlayback
{
public:
    NERecordPlayback(NERecordPlaybackCallback callback, void* userData);
    ~NERecordPlayback();
    NERecordPlayback(const NERecordPlayback&) = delete;
    NERecordPlayback& operator=(const NERecordPlayback&) = delete;

    // Takes over the caller's reference of one input message.
    void Process(NEMessage* message);

    ESResult PassMode();
    // Replaces the file by a new one holding the start time; the result of writing it.
    ESResult RecordMode(FSFileSpec* recordFile);
    // Opens the file and starts the playback thread; the result of opening or of the thread's
    // creation. A file that cannot be opened leaves the recorder passing.
    ESResult PlaybackMode(FSFileSpec* playbackFile);
    // Recording to and playing from an address are not available.
    ESResult RecordMode(UString& address, unsigned long& port);
    ESResult PlaybackMode(UString& address, unsigned long& port);

    // Only while playing: true once the playback thread has finished.
    bool PlaybackComplete();
    // Waits up to the time for the playback thread to finish; true when it has.
    bool WaitForPlaybackComplete(unsigned long milliseconds);
    void SwitchModes(uint8_t mode);
    uint8_t GetMode() const { return mMode; }

    // Slow mode and back: the playback thread looks at these between its short waits.
    void ToggleSlowMode();
    void ToggleNormalMode();

private:
    static unsigned long PlaybackThreadFunction(void* argument);
    void WriteEntry(NEMessage* message);

    NERecordPlaybackCallback mCallbackFunction;
    TSThread* mPlaybackThread = nullptr;
    TSEvent* mPlaybackThreadQuitEvent = nullptr;
    TSEvent* mPlaybackThreadExiting = nullptr;
    TSEvent* mPlaybackThreadSlowModeToggleEvent = nullptr;
    TSEvent* mPlaybackThreadNormalModeToggleEvent = nullptr;
    FSFileSpec* mRecordFile = nullptr;
    FSFileSpec* mPlaybackFile = nullptr;
    // Keeps each recorded entry whole when inputs come from two threads.
    TSCriticalSection* mRecordLock = nullptr;
    void* mUserData;
    uint32_t mRecordStartTime = 0;
    uint8_t mMode = knerpmPassing;
    uint8_t mRecordKind = knerpdFile;
    uint8_t mPlaybackKind = knerpdFile;
};
