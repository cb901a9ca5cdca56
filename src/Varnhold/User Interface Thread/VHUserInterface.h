// The game's user-interface object (gUserInterface) and its loop on the main thread. This form
// opens no form: its loop pumps the window events and the main thread's posted messages until the
// quit message (18) arrives or the window system reports its quit event, which it also raises
// when the process is asked to end (SIGINT, SIGTERM). The loop announces on standard output once
// it runs, so that whoever started the program knows it is up.
#pragma once

#include <atomic>

#include "UString.h"

class TSThread;

constexpr const char* kVHUserInterfaceThreadName = "UserIntfc";
// The line the loop writes to standard output when it starts.
constexpr const char* kVHUserInterfaceReadyLine = "Varnhold: the user interface is running";

class VHUserInterface
{
public:
    // On the main thread, after the thread system has wrapped it.
    VHUserInterface();
    virtual ~VHUserInterface();
    VHUserInterface(const VHUserInterface&) = delete;
    VHUserInterface& operator=(const VHUserInterface&) = delete;

    // The loop: names the thread, then one pass and a 1 ms pause until the quit flag is set;
    // 0 after a quit.
    long Run(const UString& commandLine);
    // One pass: every posted message, then every waiting window event.
    void RunPass();
    // Any thread: the loop ends after its current pass.
    void PostQuit();
    // The window system's quit event, or the quit message.
    void SetQuit() { mQuit.store(true); }
    bool IsQuitting() const { return mQuit.load(); }
    const UString& GetCommandLine() const { return mCommandLine; }

    // The window-size watch (called while the window is resized): nothing to lay out yet.
    static void WindowSizing();

private:
    TSThread* mThread;
    UString mCommandLine;
    std::atomic<bool> mQuit{false};
};

// Handles one waiting window event: true when one was taken.
bool VHPumpWindowEvent();

extern VHUserInterface* gUserInterface;
