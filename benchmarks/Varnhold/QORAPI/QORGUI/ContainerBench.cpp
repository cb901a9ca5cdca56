// Event dispatch of the component tree, per message: a hit test in a container of 1,000 children
// against a plain loop over the same rectangles, and 10,000 mouse moves routed through a window
// into a tree of depth 6 against the six hit tests alone that the same moves need.
#include <benchmark/benchmark.h>

#include "Container.h"
#include "RootContainer.h"
#include "Window.h"
#include "WindowEvent.h"
#include "WindowManager.h"

#include <vector>

namespace QORAPI {
namespace {

struct Grid
{
    // 40 x 25 children of 20 x 20.
    Grid()
    {
        for (int i = 0; i < 1000; ++i) {
            SmartPtr<Component> c(new Component());
            c->SetPosSize((i % 40) * 20, (i / 40) * 20, 20, 20);
            mContainer->AddChild(c.get());
            mRects.push_back(c->GetRect());
        }
    }
    SmartPtr<Container> mContainer{new Container()};
    std::vector<QORRectangle> mRects;
};

void BM_HitTest1000Children(benchmark::State& state)
{
    Grid grid;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.mContainer->FindChildAt((i * 37) % 800, (i * 53) % 500));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTest1000Children);

void BM_HitTest1000ChildrenBaselineRectLoop(benchmark::State& state)
{
    Grid grid;
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 37) % 800;
        const int y = (i * 53) % 500;
        int found = -1;
        for (int k = static_cast<int>(grid.mRects.size()) - 1; k >= 0; --k) {
            const QORRectangle& r = grid.mRects[static_cast<size_t>(k)];
            if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
                found = k;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTest1000ChildrenBaselineRectLoop);

// A window whose root splits into 2 x 2 quadrants six levels down (640 x 640 down to 10 x 10).
struct DeepTree
{
    DeepTree()
    {
        mWindow = new Window();
        mWindow->mState = kWindowOpen;
        mWindow->GetRootContainer()->SetSize(640, 640);
        Split(mWindow->GetRootContainer(), 640, 1);
    }
    ~DeepTree() { mWindow->GetRootContainer()->RemoveAllChildren(); }

    static void Split(Container* const parent, const int size, const int depth)
    {
        const int half = size / 2;
        for (int q = 0; q < 4; ++q) {
            SmartPtr<Component> c(depth < 6 ? static_cast<Component*>(new Container())
                                            : new Component());
            c->SetPosSize((q % 2) * half, (q / 2) * half, half, half);
            parent->AddChild(c.get());
            if (depth < 6)
                Split(static_cast<Container*>(c.get()), half, depth + 1);
        }
    }

    WindowManager mManager;
    SmartPtr<Window> mWindow;
};

void BM_Route10000MouseMovesDepth6(benchmark::State& state)
{
    DeepTree tree;
    const SmartPtr<MouseEvent> move(new MouseEvent());
    move->mType = kInputMouseMove;
    move->mWindow = tree.mWindow.get();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            move->mX = (i * 7) % 640;
            move->mY = (i * 3) % 640;
            move->Deliver();
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Route10000MouseMovesDepth6);

void BM_Route10000MouseMovesDepth6BaselineHitTests(benchmark::State& state)
{
    DeepTree tree;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            int x = (i * 7) % 640;
            int y = (i * 3) % 640;
            Component* c = tree.mWindow->GetRootContainer();
            while (Container* const inner = dynamic_cast<Container*>(c)) {
                c = inner->FindChildAt(x, y);
                if (c == nullptr)
                    break;
                x -= c->GetX();
                y -= c->GetY();
            }
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Route10000MouseMovesDepth6BaselineHitTests);

} // namespace
} // namespace QORAPI
