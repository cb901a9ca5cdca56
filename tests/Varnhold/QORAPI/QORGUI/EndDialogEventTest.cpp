#include "EndDialogEvent.h"

#include "GUIHarness.h"
#include "PlatThread.h"
#include "TestWindow.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace QORAPI {
namespace {

SmartPtr<Window> OpenWindow()
{
    SmartPtr<Window> window(new Window());
    window->Create(QORRectangle(0, 0, 100, 100));
    window->mVisible = true;
    return window;
}

// Notes the thread it is performed on before ending the dialog.
class NotingEndDialogEvent : public EndDialogEvent
{
public:
    NotingEndDialogEvent(int result, Window* w, std::atomic<uint32_t>& thread)
        : EndDialogEvent(result, w, nullptr), mThread(thread)
    {}
    void Deliver() override
    {
        mThread = PlatCurrentThreadId();
        EndDialogEvent::Deliver();
    }
    std::atomic<uint32_t>& mThread;
};

TEST(EndDialogEvent, PostedFromAnotherThreadItEndsTheRunningDialogOnTheManagersThread)
{
    GUIHarness gui;
    WindowManager& manager = *gui.mManager;
    const SmartPtr<Window> main = OpenWindow();
    const SmartPtr<Window> dialog = OpenWindow();
    std::atomic<uint32_t> deliveredOn{0};
    std::thread poster;
    manager.PostEvent(new ScriptEvent([&] {
                          poster = std::thread([&] {
                              EXPECT_TRUE(WindowManager::PostToDefault(
                                  new NotingEndDialogEvent(6, dialog.get(), deliveredOn), true));
                          });
                      }),
                      false);
    EXPECT_EQ(dialog->RunDialog(nullptr), 6);
    poster.join();
    EXPECT_EQ(deliveredOn.load(), PlatCurrentThreadId());
    EXPECT_EQ(manager.GetDialogWindow(), nullptr);
}

TEST(EndDialogEvent, OnlyTheDialogOfItsWindowAndComponentEnds)
{
    GUIHarness gui;
    WindowManager& manager = *gui.mManager;
    const SmartPtr<Window> main = OpenWindow();
    const SmartPtr<Window> dialog = OpenWindow();
    Component* const body = dialog->GetRootContainer();
    SmartPtr<Component> stranger(new Component());
    manager.PostEvent(
        new ScriptEvent([&] {
            // Another window's or another component's end is ignored.
            SmartPtr<EndDialogEvent>(new EndDialogEvent(1, main.get(), nullptr))->Deliver();
            SmartPtr<EndDialogEvent>(new EndDialogEvent(2, dialog.get(), stranger.get()))
                ->Deliver();
            const SmartPtr<EndDialogEvent> end(new EndDialogEvent(3, dialog.get(), body));
            EXPECT_EQ(end->mWindow, dialog.get());
            end->Deliver();
        }),
        false);
    EXPECT_EQ(dialog->RunDialog(body), 3);
}

} // namespace
} // namespace QORAPI
