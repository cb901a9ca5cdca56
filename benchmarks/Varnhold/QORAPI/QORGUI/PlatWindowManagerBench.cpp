// The lobby frame's composition, which runs on every dirty pass: one top-level window and three
// framed windows composed at 1920 x 1080 and at 2560 x 1600 (scale 2), each against a memcpy of
// the frame's bytes; a full repaint of a tree of depth 6 with 200 leaves at scales 1 and 2; and
// 10,000 queued mouse moves delivered by one ProcessEvents. The platform table is the program's,
// with the event wait and wake left out (no window system runs here).
#include <benchmark/benchmark.h>

#include "Container.h"
#include "Graphics.h"
#include "PlatGUIPlatform.h"
#include "PlatGUIWindow.h"
#include "PlatNativeImage.h"
#include "PlatWindowManager.h"
#include "WindowEvent.h"

#include <cstring>
#include <vector>

namespace QORAPI {
namespace {

// The benchmarks run a real PlatWindowManager on a function table whose wait, wake and sleep
// entries do nothing. A Table installs these functions and a Desk then builds the manager and its
// windows, so a benchmark declares the Table first; the Desk is then also destroyed first, while
// the table is still in place. Compose times composition alone, Repaint times the painting of one
// window, and the last benchmark times event delivery.
int NoEvent(PlatInputEvent*, uint32_t)
{
    return 0;
}

void NoWake() {}

void NoSleep(uint32_t) {}

// Installs its own functions for as long as it lives and puts the previous ones back afterwards.
// The pointer handed over refers to a member, so the object must stay where it is while installed.
struct Table
{
    Table()
    {
        mFunctions.mWaitEvent = NoEvent;
        mFunctions.mWake = NoWake;
        mFunctions.mSleep = NoSleep;
        mPrevious = PlatGUISetFunctions(&mFunctions);
    }
    ~Table()
    {
        PlatGUISetFunctions(mPrevious);
        // The scale outlives the benchmark, so it goes back to 1 for whichever one runs next.
        PlatGUISetScale(1.0f);
    }
    PlatGUIFunctions mFunctions = PlatGUIDefaultFunctions();
    const PlatGUIFunctions* mPrevious;
};

// A component that covers its own area with one colour, so that painting costs little beyond the
// fill and the walk to reach it.
class Fill : public Component
{
public:
    explicit Fill(const int colour) : mColour(colour) {}
    void Paint(Graphics& g) override
    {
        g.SetColor(mColour);
        g.FillRect(0, 0, GetWidth(), GetHeight());
    }
    int mColour;
};

// The manager with its surface, one top-level window and three framed ones, each painted once.
struct Desk
{
    Desk(const int width, const int height, const float scale)
    {
        mManager = new PlatWindowManager();
        // Comes before the windows, because the background below takes its size from the manager's
        // logical size.
        mManager->SetSurfaceSize(width, height, scale);
        mTop = Make(nullptr, QORRectangle());
        const SmartPtr<Fill> back(new Fill(0x102030));
        back->SetPosSize(0, 0, mManager->GetLogicalWidth(), mManager->GetLogicalHeight());
        mTop->AddComponent(back.get());
        // Each window is offset by 200 and 120 from the one before, less than its size of 400 x
        // 300, so neighbours overlap; the last one covers 440 to 840 across and 280 to 580 down.
        for (int i = 0; i < 3; ++i) {
            SmartPtr<PlatGUIWindow> w =
                Make(mTop.get(), QORRectangle(40 + i * 200, 40 + i * 120, 400, 300));
            const SmartPtr<Fill> face(new Fill(0x405060 + i));
            face->SetPosSize(0, 0, 400, 300);
            w->AddComponent(face.get());
            mFramed.push_back(w);
        }
        // Handles pending events and paints once before any timing, so the timed loops start with
        // windows that already have content.
        mManager->ProcessEvents();
        mManager->PaintAndComposite();
    }
    ~Desk()
    {
        // The framed windows go before their parent, and the manager goes last, after the windows
        // it worked with.
        mFramed.clear();
        mTop = nullptr;
        mManager = nullptr;
    }
    SmartPtr<PlatGUIWindow> Make(Window* const parent, const QORRectangle& rect)
    {
        SmartPtr<PlatGUIWindow> w(static_cast<PlatGUIWindow*>(CreateNativeWindow()));
        // The parent is set before Create; a null parent is used for the top-level window. The
        // cast above is unchecked and relies on the platform creating PlatGUIWindow objects.
        w->SetParent(parent);
        w->Create(rect);
        return w;
    }

    SmartPtr<PlatWindowManager> mManager;
    SmartPtr<PlatGUIWindow> mTop;
    std::vector<SmartPtr<PlatGUIWindow>> mFramed;
};

void Compose(benchmark::State& state, const int width, const int height, const float scale)
{
    Table table;
    Desk desk(width, height, scale);
    for (auto _ : state) {
        // No window changes between passes, so the flag is raised by hand to make each pass
        // compose the frame again.
        desk.mManager->mDirty = true;
        desk.mManager->Composite();
    }
    // Width and height are surface pixels of 4 bytes whatever the scale, so the figure compares
    // directly with Copy: 1920 x 1080 is 8,294,400 bytes per pass.
    state.SetBytesProcessed(state.iterations() * int64_t(width) * height * 4);
}

void Copy(benchmark::State& state, const int width, const int height)
{
    // Widened before multiplying, so the element count is computed in size_t rather than int.
    std::vector<uint32_t> from(size_t(width) * height, 0x102030);
    std::vector<uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(width) * height * 4);
}

void BM_ComposeFourWindows1920x1080(benchmark::State& state)
{
    Compose(state, 1920, 1080, 1.0f);
}
BENCHMARK(BM_ComposeFourWindows1920x1080);

void BM_ComposeFourWindows1920x1080BaselineMemcpy(benchmark::State& state)
{
    Copy(state, 1920, 1080);
}
BENCHMARK(BM_ComposeFourWindows1920x1080BaselineMemcpy);

void BM_ComposeFourWindows2560x1600Scale2(benchmark::State& state)
{
    Compose(state, 2560, 1600, 2.0f);
}
BENCHMARK(BM_ComposeFourWindows2560x1600Scale2);

void BM_ComposeFourWindows2560x1600Scale2BaselineMemcpy(benchmark::State& state)
{
    Copy(state, 2560, 1600);
}
BENCHMARK(BM_ComposeFourWindows2560x1600Scale2BaselineMemcpy);

// A tree of depth 6: five levels of containers over 200 leaves of 20 x 20.
void AddTree(Container* const parent, const int depth, int& leaves)
{
    // Calls at depth 0 to 4 each add one container, and the call at depth 4 comes here 25 times
    // with 8 leaves each, which makes the 200. The counter is shared by reference, so it numbers
    // the leaves across all calls.
    if (depth == 5) {
        for (int i = 0; i < 8 && leaves < 200; ++i, ++leaves) {
            const SmartPtr<Fill> leaf(new Fill(0x203040 + leaves));
            // Forty leaves to a row without overlap: leaf 45 lies at x = 100, y = 20, and the five
            // rows fill 800 x 100.
            leaf->SetPosSize((leaves % 40) * 20, (leaves / 40) * 20, 20, 20);
            parent->AddChild(leaf.get());
        }
        return;
    }
    const SmartPtr<Container> c(new Container());
    c->SetPosSize(0, 0, 800, 600);
    parent->AddChild(c.get());
    for (int i = 0; i < (depth == 4 ? 25 : 1) && leaves < 200; ++i)
        AddTree(c.get(), depth + 1, leaves);
}

void Repaint(benchmark::State& state, const float scale)
{
    Table table;
    // The surface grows with the scale, so the logical area stays 800 x 600 and the same tree
    // fits: at scale 2 it is 1600 x 1200 pixels.
    Desk desk(int(800 * scale), int(600 * scale), scale);
    int leaves = 0;
    AddTree(desk.mTop->GetRootContainer(), 0, leaves);
    for (auto _ : state) {
        // Invalidated in each pass, so that OnPaint has the whole tree to paint again; the marking
        // is part of the time.
        desk.mTop->InvalidateRoot();
        desk.mTop->OnPaint();
    }
    state.SetItemsProcessed(state.iterations() * leaves);
}

void BM_RepaintTreeOfDepth6With200LeavesScale1(benchmark::State& state)
{
    Repaint(state, 1.0f);
}
BENCHMARK(BM_RepaintTreeOfDepth6With200LeavesScale1);

void BM_RepaintTreeOfDepth6With200LeavesScale2(benchmark::State& state)
{
    Repaint(state, 2.0f);
}
BENCHMARK(BM_RepaintTreeOfDepth6With200LeavesScale2);

void BM_ProcessEvents10000QueuedMouseMoves(benchmark::State& state)
{
    Table table;
    Desk desk(800, 600, 1.0f);
    for (auto _ : state) {
        state.PauseTiming();
        // Filling the queue is left out of the time. Successive moves differ in position, even
        // where x wraps: i = 799 gives (799, 199) and i = 800 gives (0, 200).
        for (int i = 0; i < 10000; ++i)
            desk.mTop->QueueMouse(kInputMouseMove, i % 800, i % 600, 0, 0);
        state.ResumeTiming();
        desk.mManager->ProcessEvents();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ProcessEvents10000QueuedMouseMoves);

} // namespace
} // namespace QORAPI
