// Set-to-wake latency of events while other threads wait on events of their own: every set
// wakes every waiter of the process-wide condition, so bystanders add to the cost.
#include "PlatEvent.h"
#include "PlatThread.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Bystander
{
    PlatEvent* event = nullptr;
    PlatThread* thread = nullptr;
};

uint32_t WaitOnOwnEvent(void* const parameter)
{
    PlatEventWait(static_cast<PlatEvent*>(parameter), kPlatWaitForever);
    return 0;
}

struct PingPong
{
    PlatEvent* ping = PlatEventCreate(0, 0);
    PlatEvent* pong = PlatEventCreate(0, 0);
    volatile bool stop = false;
};

uint32_t Answer(void* const parameter)
{
    PingPong* const pair = static_cast<PingPong*>(parameter);
    for (;;) {
        PlatEventWait(pair->ping, kPlatWaitForever);
        if (pair->stop)
            return 0;
        PlatEventSet(pair->pong);
    }
}

// One iteration is a round trip: set an event that wakes the answering thread, which sets the
// event this thread waits for.
void BM_EventRoundTripWithBystanders(benchmark::State& state)
{
    std::vector<Bystander> bystanders(static_cast<size_t>(state.range(0)));
    for (Bystander& bystander : bystanders) {
        bystander.event = PlatEventCreate(1, 0);
        bystander.thread = PlatThreadCreate(WaitOnOwnEvent, bystander.event, 0, 0, nullptr);
    }
    PingPong pair;
    PlatThread* const answerer = PlatThreadCreate(Answer, &pair, 0, 0, nullptr);
    for (auto _ : state) {
        PlatEventSet(pair.ping);
        PlatEventWait(pair.pong, kPlatWaitForever);
    }
    pair.stop = true;
    PlatEventSet(pair.ping);
    PlatThreadWait(answerer, kPlatWaitForever);
    PlatThreadClose(answerer);
    for (Bystander& bystander : bystanders) {
        PlatEventSet(bystander.event);
        PlatThreadWait(bystander.thread, kPlatWaitForever);
        PlatThreadClose(bystander.thread);
        PlatEventDestroy(bystander.event);
    }
    PlatEventDestroy(pair.ping);
    PlatEventDestroy(pair.pong);
}
BENCHMARK(BM_EventRoundTripWithBystanders)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->UseRealTime();

} // namespace
