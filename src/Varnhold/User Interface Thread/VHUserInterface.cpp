#include "VHUserInterface.h"

#include <cstdio>

#include "ISKeyboard.h"
#include "ISMouse.h"
#include "ISStartup.h"
#include "PlatInput.h"
#include "PlatThread.h"
#include "PlatTime.h"
#include "TSScheduler.h"
#include "TSThread.h"
#include "VHHeadlessScreens.h"

VHUserInterface* gUserInterface = nullptr;

VHUserInterface::VHUserInterface() : mThread(TSScheduler::GetCurrentThread()) {}

VHUserInterface::~VHUserInterface() = default;

long VHUserInterface::Run(const UString& commandLine)
{
    mCommandLine = commandLine;
    if (mThread != nullptr)
        mThread->SetName(UString(kVHUserInterfaceThreadName));
    TSThread::SetThreadName(PlatCurrentThreadId(), kVHUserInterfaceThreadName);
    // The input devices read their buffers from now on: the mouse first, then the keyboard.
    if (gISMouse != nullptr)
        gISMouse->Resume();
    if (gISKeyboard != nullptr)
        gISKeyboard->Resume();
    std::fprintf(stdout, "%s\n", kVHUserInterfaceReadyLine);
    std::fflush(stdout);
    while (!IsQuitting()) {
        RunPass();
        if (!IsQuitting())
            PlatSleep(1);
    }
    return 0;
}

void VHUserInterface::RunPass()
{
    if (mThread != nullptr) {
        unsigned long id = 0;
        uintptr_t first = 0;
        uintptr_t second = 0;
        while (mThread->Receive(id, first, second) == keseOK) {
            if (id == ktsQuitMessage)
                SetQuit();
        }
    }
    while (VHPumpWindowEvent()) {
    }
    // Once a pass the devices take what the events brought: the keyboard, then the mouse.
    if (gISKeyboard != nullptr)
        gISKeyboard->Refresh();
    if (gISMouse != nullptr)
        gISMouse->Refresh();
    if (VHHeadlessScreens* const screens = VHGetHeadlessScreens())
        screens->Pass();
}

void VHUserInterface::PostQuit()
{
    if (mThread != nullptr && mThread->Post(ktsQuitMessage, 0, 0, false) == keseOK)
        return;
    SetQuit();
}

void VHUserInterface::WindowSizing() {}

bool VHPumpWindowEvent()
{
    PlatInputEvent event;
    if (PlatWindowPollEvent(&event) == 0)
        return false;
    ISHandleEvent(event);
    if (event.type == kPlatEventQuit && gUserInterface != nullptr)
        gUserInterface->SetQuit();
    return true;
}
