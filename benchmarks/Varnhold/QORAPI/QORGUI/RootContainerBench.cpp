// The partial repaint of a frame: one invalidated leaf of 200 in a window's root container,
// repainted through the root's pre-paint and paint pass into an 800 x 600 native image, against
// painting that leaf alone through the same graphics. The goal is within 5 times.
#include <benchmark/benchmark.h>

#include "PlatGraphics.h"
#include "PlatNativeImage.h"
#include "RootContainer.h"
#include "Window.h"
#include "WindowManager.h"

#include <vector>

namespace QORAPI {
namespace {

class Tile : public Component
{
public:
    void Paint(Graphics& g) override
    {
        Component::Paint(g);
        g.SetColor(0x336699);
        g.FillRect(0, 0, GetWidth(), GetHeight());
    }
};

struct Screen
{
    // 20 x 10 tiles that fill an 800 x 600 window (38 x 58 on a pitch of 40 x 60), all painted
    // once. The gaps keep the tiles apart: rectangles that touch count as overlapping, and an
    // invalidated tile would repaint its touching neighbours above it too.
    Screen()
        : mImage(new PlatNativeImage(nullptr, 800, 600, 1.0f)), mGraphics(mImage->GetGraphics())
    {
        mWindow = new Window();
        mWindow->mState = kWindowOpen;
        RootContainer* const root = mWindow->GetRootContainer();
        root->SetSize(800, 600);
        for (int i = 0; i < 200; ++i) {
            SmartPtr<Component> c(new Tile());
            c->SetPosSize((i % 20) * 40, (i / 20) * 60, 38, 58);
            root->AddChild(c.get());
            mTiles.push_back(c.get());
        }
        root->PrePaint(*mGraphics);
        root->Paint(*mGraphics);
    }
    ~Screen() { mWindow->GetRootContainer()->RemoveAllChildren(); }

    WindowManager mManager;
    SmartPtr<PlatNativeImage> mImage;
    Graphics* mGraphics;
    SmartPtr<Window> mWindow;
    std::vector<Component*> mTiles;
};

void BM_PartialRepaintOneLeafOf200(benchmark::State& state)
{
    Screen screen;
    RootContainer* const root = screen.mWindow->GetRootContainer();
    Component* const leaf = screen.mTiles[117];
    for (auto _ : state) {
        leaf->Invalidate();
        root->PrePaint(*screen.mGraphics);
        root->Paint(*screen.mGraphics);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PartialRepaintOneLeafOf200);

void BM_PartialRepaintOneLeafOf200BaselineLeafAlone(benchmark::State& state)
{
    Screen screen;
    Component* const leaf = screen.mTiles[117];
    Graphics& g = *screen.mGraphics;
    for (auto _ : state) {
        g.Translate(leaf->GetX(), leaf->GetY());
        leaf->Paint(g);
        g.Translate(-leaf->GetX(), -leaf->GetY());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PartialRepaintOneLeafOf200BaselineLeafAlone);

} // namespace
} // namespace QORAPI
