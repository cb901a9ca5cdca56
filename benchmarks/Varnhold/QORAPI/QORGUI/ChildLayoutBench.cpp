// A layout of 500 instructions (each child right of the previous one, as high as the container)
// run by 100 resizes, against the same 500 placements made by direct SetPosSize calls.
#include <benchmark/benchmark.h>

#include "Container.h"

#include <vector>

namespace QORAPI {
namespace {

struct Row
{
    explicit Row(const bool instructions)
    {
        Component* previous = nullptr;
        for (int i = 0; i < 500; ++i) {
            SmartPtr<Component> c(new Component());
            c->SetSize(4, 10);
            mContainer->AddChild(c.get());
            if (instructions) {
                if (previous == nullptr)
                    mContainer->Fn2F6140(c.get(), kLayoutSameLeft | kLayoutSameHeight,
                                         mContainer.get(), 0, 0, 0, -2, 0);
                else
                    mContainer->Fn2F6140(c.get(), kLayoutRight | kLayoutSameHeight, previous, 1, 0,
                                         0, 0, 0);
            }
            mChildren.push_back(c.get());
            previous = c.get();
        }
    }
    SmartPtr<Container> mContainer{new Container()};
    std::vector<Component*> mChildren;
};

void BM_Layout500InstructionsResized100Times(benchmark::State& state)
{
    Row row(true);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            row.mContainer->SetSize(2500, 100 + i % 2);
    }
    state.SetItemsProcessed(state.iterations() * 100 * 500);
}
BENCHMARK(BM_Layout500InstructionsResized100Times);

void BM_Layout500InstructionsResized100TimesBaselineDirect(benchmark::State& state)
{
    Row row(false);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const int h = 100 + i % 2;
            int x = 0;
            for (Component* const c : row.mChildren) {
                c->SetPosSize(x, 0, c->GetWidth(), h - 2);
                x += c->GetWidth() + 1;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 100 * 500);
}
BENCHMARK(BM_Layout500InstructionsResized100TimesBaselineDirect);

} // namespace
} // namespace QORAPI
