// A container of 100 children under 500 group instructions (100 each of space evenly, no overlap,
// percent, same size and centre) resized 100 times, against the same children under 500 edge
// relations of the container. Items are resizes.
#include <benchmark/benchmark.h>

#include "Container.h"
#include "GroupLayout.h"

#include <vector>

namespace QORAPI {
namespace {

constexpr int kChildren = 100;
constexpr int kInstructions = 500;
constexpr int kResizes = 100;

struct Tree
{
    Tree()
    {
        for (int i = 0; i < kChildren; ++i) {
            children.emplace_back(new Component());
            children.back()->SetPosSize(i * 3, i * 2, 10 + i % 7, 8 + i % 5);
            c->AddChild(children.back().get());
        }
    }
    Component* At(const int i) const { return children[static_cast<size_t>(i % kChildren)].get(); }

    SmartPtr<Container> c{new Container()};
    std::vector<SmartPtr<Component>> children;
};

void Resize(benchmark::State& state, Tree& t)
{
    for (auto _ : state) {
        for (int i = 0; i < kResizes; ++i)
            t.c->SetSize(400 + i, 300 + i % 13);
        benchmark::DoNotOptimize(t.At(0)->GetRect());
    }
    state.SetItemsProcessed(state.iterations() * kResizes);
}

void BM_GroupLayoutResize(benchmark::State& state)
{
    Tree t;
    for (int i = 0; i < kInstructions / 5; ++i) {
        auto* spread = new SpaceEvenlyLayout(t.c.get(), 2, 2, i % 2 == 0);
        auto* same = new SameSizeLayout(true, false);
        auto* centre = new CenterLayout(true, true, nullptr);
        for (int k = 0; k < 3; ++k) {
            spread->Add(t.At(i + k));
            same->Add(t.At(i + k + 1));
            centre->Add(t.At(i + k + 2));
        }
        t.c->AddChildLayout(spread, 0);
        t.c->AddChildLayout(same, 0);
        t.c->AddChildLayout(centre, 0);
        t.c->AddChildLayout(new NoOverlapLayout(t.At(i + 1), kLayoutRight, t.At(i), 2, 0), 0);
        t.c->AddChildLayout(new PercentLayout(t.At(i + 3), t.c.get(), 10, 20, 30, -1, 1, 1, 1, 1),
                            0);
    }
    Resize(state, t);
}
BENCHMARK(BM_GroupLayoutResize);

void BM_EdgeLayoutResize(benchmark::State& state)
{
    Tree t;
    for (int i = 0; i < kInstructions; ++i)
        t.c->Fn2F6140(t.At(i), kLayoutSameRight | kLayoutSameBottom, t.c.get(), -i % 17, -i % 11, 0,
                      0, 0);
    Resize(state, t);
}
BENCHMARK(BM_EdgeLayoutResize);

} // namespace
} // namespace QORAPI
