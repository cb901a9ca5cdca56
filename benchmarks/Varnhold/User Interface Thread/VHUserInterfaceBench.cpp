// One interface pass that pumps 100 window events and handles 16 posted staging updates, against
// the same event handlers and message handler called in a plain loop. The ratio of the two is the
// loop's own cost (the queue, the pump, the message table); the services here do not sleep.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "ISStartup.h"
#include "PlatInput.h"
#include "TSScheduler.h"
#include "UIForm.h"
#include "VHUIManager.h"
#include "VHUserInterface.h"
#include "VHUserInterfaceServices.h"

namespace {

constexpr int kEvents = 100;
constexpr int kUpdates = 16;
constexpr unsigned long kStagingUpdate = 1079;

// Both benchmarks run the handler that adds to this count, so its cost weighs on both alike.
// Relaxed order is enough because the count guards no other data.
std::atomic<unsigned long> sUpdates{0};

void StagingUpdate(VHUserInterface&, uintptr_t, uintptr_t)
{
    sUpdates.fetch_add(1, std::memory_order_relaxed);
}

// Plays the platform for the interface: it hands out the same event mLeft times and then reports
// an empty queue. Locks, pause requests and sleep do nothing, so neither waiting nor locking
// enters the measured time.
class ScriptedServices : public VHUserInterfaceServices
{
public:
    bool PollEvent(PlatInputEvent& event) override
    {
        // With mLeft at 100, calls 1 to 100 return true and call 101 returns false. The count is
        // not refilled here, so whoever runs a pass must set it first.
        if (mLeft == 0)
            return false;
        --mLeft;
        event = mEvent;
        return true;
    }
    void GetClientSize(long& width, long& height) override
    {
        width = 0;
        height = 0;
    }
    bool RequestGraphicsPause() override { return false; }
    bool IsGraphicsPaused() override { return false; }
    void LockInterface() override {}
    void UnlockInterface() override {}
    void ReadLockWorld() override {}
    void ReadUnlockWorld() override {}
    void WriteLockWorld() override {}
    void WriteUnlockWorld() override {}
    void Sleep(unsigned long) override {}

    PlatInputEvent mEvent{};
    int mLeft = 0;
};

PlatInputEvent MouseMove()
{
    PlatInputEvent event{};
    event.type = kPlatEventMouseMotion;
    event.data1 = 10;
    event.data2 = 20;
    return event;
}

// Installs the services and the interface in globals, so only one Loop may exist at a time. The
// services are set before the interface is constructed and reset after it is deleted.
struct Loop
{
    Loop()
    {
        // The scheduler is shared by the whole process, and an earlier benchmark may have started
        // it already.
        if (!TSIsInitialized())
            TSInitialize();
        mServices.mEvent = MouseMove();
        VHSetUserInterfaceServices(&mServices);
        mUI = new VHUserInterface();
        gUserInterface = mUI;
        mUI->SetMessageHandler(kStagingUpdate, &StagingUpdate);
    }
    ~Loop()
    {
        gUserInterface = nullptr;
        delete mUI;
        VHSetUserInterfaceServices(nullptr);
    }
    ScriptedServices mServices;
    VHUserInterface* mUI = nullptr;
};

void BM_UserInterfacePass(benchmark::State& state)
{
    Loop loop;
    for (auto _ : state) {
        // The previous pass used up the events. Refilling and posting stay inside the timed loop,
        // so the cost of queueing counts as part of the pass.
        loop.mServices.mLeft = kEvents;
        for (int i = 0; i < kUpdates; ++i)
            loop.mUI->Post(kStagingUpdate);
        loop.mUI->RunPass();
    }
    // Each iteration counts 100 + 16 = 116 items in both benchmarks, so their items per second
    // compare directly.
    state.SetItemsProcessed(state.iterations() * (kEvents + kUpdates));
}
BENCHMARK(BM_UserInterfacePass);

// The baseline: the same handlers without the loop.
void BM_HandlersInALoop(benchmark::State& state)
{
    // The interface is still needed for the message handler's argument and for ProcessActions, but
    // nothing is posted or polled.
    Loop loop;
    const PlatInputEvent event = MouseMove();
    for (auto _ : state) {
        for (int i = 0; i < kEvents; ++i) {
            ISHandleEvent(event);
            VHUserInterface::HandleEvent(event);
        }
        for (int i = 0; i < kUpdates; ++i)
            StagingUpdate(*loop.mUI, 0, 0);
        loop.mUI->ProcessActions();
    }
    state.SetItemsProcessed(state.iterations() * (kEvents + kUpdates));
}
BENCHMARK(BM_HandlersInALoop);

// How long UpdateInterface holds the world's read lock for the form update of a pushed form.
class TimedServices : public ScriptedServices
{
public:
    // Stamps the start of a hold, and the unlock adds the elapsed time to the total. There is one
    // start stamp, so holds must not nest or overlap.
    void ReadLockWorld() override { mStart = std::chrono::steady_clock::now(); }
    void ReadUnlockWorld() override
    {
        mHeld += std::chrono::steady_clock::now() - mStart;
        ++mHolds;
    }
    std::chrono::steady_clock::time_point mStart;
    std::chrono::steady_clock::duration mHeld{};
    long mHolds = 0;
};

void BM_UpdateInterfaceWorldLockHold(benchmark::State& state)
{
    if (!TSIsInitialized())
        TSInitialize();
    TimedServices services;
    VHSetUserInterfaceServices(&services);
    VHUserInterface* const ui = new VHUserInterface();
    gUserInterface = ui;
    VHUIManager* const manager = new VHUIManager(nullptr, 1, 0, UString("db\\"));
    gUIManager = manager;
    UIForm* const form = new UIForm(12);
    manager->AddForm(form);
    manager->Push(form);
    for (auto _ : state)
        ui->UpdateInterface();
    // The mean length of a hold: 3 holds of 1,500 ns in total give 500. If the lock was never
    // taken the result is 0 instead of a division by zero.
    state.counters["hold_ns"] =
        services.mHolds > 0
            ? static_cast<double>(
                  std::chrono::duration_cast<std::chrono::nanoseconds>(services.mHeld).count()) /
                  static_cast<double>(services.mHolds)
            : 0.0;
    // The form is popped while the manager and both globals are still in place; each global is
    // then cleared before its object is deleted.
    manager->Pop();
    gUIManager = nullptr;
    delete manager;
    gUserInterface = nullptr;
    delete ui;
    VHSetUserInterfaceServices(nullptr);
}
BENCHMARK(BM_UpdateInterfaceWorldLockHold);

} // namespace
