// The interface pass on a form of 250 controls with the pointer moving every pass, against a plain
// hit test over the same 250 rectangles; a frame's copy, polygon and text passes with every
// control dirty and a dialog on top, on the recording rasterizer (its draw requests counted); and
// 200 random dirty rectangles through the splitter of the frame's repaint areas.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "GERecordingRasterizer.h"
#include "UIControl.h"
#include "UIEntityGroup.h"
#include "UIForm.h"
#include "UIManager.h"

namespace {

// Times the interface manager on a made-up screen: BenchScreen ties a recording rasterizer, a
// UIManager, a full form and a small dialog together. The pointer benchmarks walk PointerAt's path
// over the form, with PlainHitTest over the same Cell rectangles as the yardstick, first apart and
// then in turns. The frame benchmark puts the dialog on top and marks everything for redrawing
// before each frame's three passes. The splitter benchmark needs no manager and feeds a bare form.
constexpr unsigned long kControls = 250;
constexpr unsigned long kColumns = 25;

// The handlers do nothing, or just store the point, so the measured time is the manager's and not
// a control's reaction.
class BenchControl : public UIControl
{
public:
    BenchControl(unsigned long id, const GERectangle& rectangle, UIForm* form,
                 unsigned long formIndex)
        : UIControl(kUIKindButton, id, rectangle, form, formIndex, 1)
    {}
    void MouseLButtonDown() override {}
    void MouseLButtonUp() override {}
    void MouseMove(const GE2DPoint& point) override { mLast = point; }
    void MouseRButtonDown() override {}
    void MouseRButtonUp() override {}
    void TabbedTo() override {}
    void TabbedFrom() override {}
    void UpdateKeyboard() override {}
    GE2DPoint mLast;
};

// Lays the controls out in 10 rows of 25, each 20 by 34 with gaps of 5 and 6 between them. Index
// 27 is column 2 of row 1: left 54, top 44, right 74, bottom 78. The last cell ends at 624 by 398,
// inside the form.
GERectangle Cell(const unsigned long index)
{
    const float left = 4.0f + 25.0f * static_cast<float>(index % kColumns);
    const float top = 4.0f + 40.0f * static_cast<float>(index / kColumns);
    return GERectangle::FromEdges(left, top, left + 20.0f, top + 34.0f);
}

// The pointer's path: a walk over the whole form, one step a pass.
GE2DPoint PointerAt(const uint64_t pass)
{
    // Pass 100 gives 700 % 640 = 60 and 1300 % 480 = 340. The path repeats after 1920 passes, and
    // some of its points fall into gaps or below the last row.
    return GE2DPoint(static_cast<float>((pass * 7) % 640), static_cast<float>((pass * 13) % 480));
}

struct BenchScreen
{
    // Both forms take the manager's address, so mManager is declared before them. Members are
    // destroyed in reverse order: the controls go first, then the forms, and the manager and
    // rasterizer last.
    BenchScreen() : mForm(kControls, 1, &mManager, 1, true), mDialog(4, 1, &mManager, 2, true)
    {
        mRasterizer.Activate();
        mManager.SetRasterizer(&mRasterizer, 0);
        mForm.SetRectangle(GERectangle::FromEdges(0.0f, 0.0f, 639.0f, 479.0f));
        mForm.GetEntityGroup(0)->Enable();
        for (unsigned long i = 0; i < kControls; ++i) {
            mControls.push_back(std::make_unique<BenchControl>(i, Cell(i), &mForm, i));
            mControls.back()->SetBgOpacity(1.0f);
            mForm.AddControl(mControls.back().get(), 0);
        }
        mDialog.SetRectangle(GERectangle::FromEdges(120.0f, 90.0f, 519.0f, 389.0f));
        mDialog.GetEntityGroup(0)->Enable();
        for (unsigned long i = 0; i < 4; ++i) {
            const float left = 140.0f + 90.0f * static_cast<float>(i);
            // Ids from 1000 keep the dialog's controls apart from the form's 0 to 249, while their
            // index starts again at 0 within the dialog.
            mDialogControls.push_back(std::make_unique<BenchControl>(
                1000 + i, GERectangle::FromEdges(left, 340.0f, left + 80.0f, 370.0f), &mDialog, i));
            mDialog.AddControl(mDialogControls.back().get(), 0);
        }
        // Only the form is shown here; the benchmark that wants the dialog pushes it itself.
        mManager.Push(&mForm);
    }
    ~BenchScreen()
    {
        // Empties the stack while the forms still exist, whether one or two were pushed.
        while (mManager.GetTopForm() != nullptr)
            mManager.Pop();
    }

    GERecordingRasterizer mRasterizer;
    UIManager mManager;
    UIForm mForm;
    UIForm mDialog;
    std::vector<std::unique_ptr<BenchControl>> mControls;
    std::vector<std::unique_ptr<BenchControl>> mDialogControls;
};

void BM_UpdateUIPointerMoving(benchmark::State& state)
{
    BenchScreen screen;
    uint64_t pass = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(screen.mManager.UpdateUI(PointerAt(pass++)));
    }
    benchmark::DoNotOptimize(screen.mForm.GetMouseOverControl());
}
BENCHMARK(BM_UpdateUIPointerMoving)->Unit(benchmark::kMillisecond);

// The baseline: the first of the same rectangles that holds the pointer.
[[gnu::noinline]] const GERectangle* PlainHitTest(const std::vector<GERectangle>& cells,
                                                  const GE2DPoint& p)
{
    // The edges count as inside. The search stops at the first hit, so its cost grows with the
    // cell's index.
    for (const GERectangle& r : cells)
        if (r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom)
            return &r;
    // A point in a gap has been tested against all 250 rectangles by now, the dearest case.
    return nullptr;
}

std::vector<GERectangle> Cells()
{
    std::vector<GERectangle> cells;
    for (unsigned long i = 0; i < kControls; ++i)
        cells.push_back(Cell(i));
    return cells;
}

void BM_PlainHitTest(benchmark::State& state)
{
    const std::vector<GERectangle> cells = Cells();
    uint64_t pass = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(PlainHitTest(cells, PointerAt(pass++)));
    }
}
BENCHMARK(BM_PlainHitTest)->Unit(benchmark::kMillisecond);

// Both in one run, in turns of 500 passes over the same pointer path, so that a busy machine slows
// both alike: "ratio" is the interface passes' time over the hit tests' (the goal: below 3).
void BM_UpdateUIAgainstPlainHitTest(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    BenchScreen screen;
    const std::vector<GERectangle> cells = Cells();
    Clock::duration interface {
    }, plain{};
    uint64_t pass = 0;
    for (auto _ : state) {
        // 20 turns of 500 make 10,000 passes per iteration, as many as the two separate benchmarks
        // run.
        for (int turn = 0; turn < 20; ++turn) {
            const Clock::time_point start = Clock::now();
            // Adds i instead of advancing the counter, so that the hit tests below see the same
            // 500 points; the counter moves on once both are done.
            for (int i = 0; i < 500; ++i)
                benchmark::DoNotOptimize(screen.mManager.UpdateUI(PointerAt(pass + i)));
            const Clock::time_point middle = Clock::now();
            for (int i = 0; i < 500; ++i)
                benchmark::DoNotOptimize(PlainHitTest(cells, PointerAt(pass + i)));
            const Clock::time_point end = Clock::now();
            interface += middle - start;
            plain += end - middle;
            pass += 500;
        }
    }
    // Both sums are in the same clock units, so the ratio needs no conversion. Zero is reported
    // when the baseline took no measurable time.
    state.counters["ratio"] =
        plain.count() > 0 ? static_cast<double>(interface.count()) / plain.count() : 0.0;
}
BENCHMARK(BM_UpdateUIAgainstPlainHitTest)->Unit(benchmark::kMillisecond);

void BM_FrameAllDirtyWithADialog(benchmark::State& state)
{
    BenchScreen screen;
    screen.mManager.Push(&screen.mDialog);
    double requests = 0.0;
    for (auto _ : state) {
        // Marks everything again for every frame, so that no iteration draws less than the first.
        screen.mManager.RedrawAll();
        // Keeps the count to one frame; without it the record, and the figure reported, would grow
        // with the number of iterations.
        screen.mRasterizer.ClearCalls();
        screen.mManager.CopyData();
        screen.mManager.DrawPolygons();
        screen.mManager.DrawTextA();
        requests = static_cast<double>(screen.mRasterizer.mCalls.size());
    }
    state.counters["draw requests"] = requests;
}
BENCHMARK(BM_FrameAllDirtyWithADialog)->Unit(benchmark::kMicrosecond);

void BM_SplitterRandomRectangles(benchmark::State& state)
{
    std::vector<GERectangle> areas;
    // The fixed seed gives the same rectangles on every run with the same build.
    uint32_t seed = 12345;
    const auto next = [&seed](const uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat after short periods in a generator of this kind with
        // a power-of-two modulus.
        return static_cast<float>((seed >> 8) % range);
    };
    for (int i = 0; i < 200; ++i) {
        const float left = next(600), top = next(440);
        // The added 1 keeps a rectangle from being empty when the random size is 0. Some reach
        // past the 640 by 480 screen: left 599 with the largest width ends at 719.
        areas.push_back(
            GERectangle::FromEdges(left, top, left + 1.0f + next(120), top + 1.0f + next(90)));
    }
    double pieces = 0.0;
    for (auto _ : state) {
        // A form gathers its areas, so each iteration needs a new one; building it counts in the
        // time.
        UIForm form(1);
        for (const GERectangle& area : areas)
            form.AddCopyDirtyRectangle(area);
        pieces = static_cast<double>(form.GetCopyRectangles().size());
        benchmark::DoNotOptimize(form.GetCopyRectangles().data());
    }
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_SplitterRandomRectangles)->Unit(benchmark::kMicrosecond);

} // namespace
