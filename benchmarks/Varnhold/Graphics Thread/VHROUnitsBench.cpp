// The units layer drawing 1,000 units (900 opaque, 100 see-through, in their lists) on the
// recording rasterizer against issuing the same model draws directly, without the layer's state
// logic (the goal: within 2x in the same run), with the state changes the layer makes per unit.
#include <benchmark/benchmark.h>

#include <vector>

#include "GEModel.h"
#include "GEModelManager.h"
#include "GERecordingRasterizer.h"
#include "GETexture.h"
#include "VHGraphicObject.h"
#include "VHROUnits.h"
#include "VHRenderLists.h"
#include "VHRenderObject.h"

namespace {

constexpr unsigned long kUnits = 1000;
constexpr unsigned long kGraphics = 8;

class UnitScene
{
public:
    UnitScene()
    {
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 640, 480);
        gRasterizer = &mRasterizer;
        gModelManager = &mModels;
        for (unsigned long g = 0; g < kGraphics; ++g) {
            mTextures[g] = new GETexture(static_cast<GETextureManager*>(nullptr));
            mGraphics[g].mLoaded = 1;
            mGraphics[g].mModels[0] = mModels.CreateModel(12, 8, 1, 0, 1, 0, "unit", 1);
            mGraphics[g].mTextures[0] = mTextures[g];
        }
        mRecords.resize(kUnits);
        for (unsigned long i = 0; i < kUnits; ++i) {
            VHRenderUnit& r = mRecords[i];
            r.mGraphicObject = &mGraphics[i % kGraphics];
            r.mOpacity = i % 10 == 0 ? 0.5f : 1.0f;
            r.mTeamColor = GEColor{0.1f * static_cast<float>(i % 7), 0.5f, 0.5f};
            r.mTransformation.SetPosition(
                GE3DPoint(static_cast<float>(i % 40), static_cast<float>(i / 40), 0.0f));
            // As the fill files them: see-through units in their own list.
            (r.mOpacity < 1.0f ? mTranslucent : mList).Add(mTextures[i % kGraphics], &r);
        }
    }
    ~UnitScene()
    {
        for (unsigned long g = 0; g < kGraphics; ++g) {
            mGraphics[g].mModels[0] = nullptr;
            mGraphics[g].mTextures[0] = nullptr;
            mTextures[g]->Dereference();
        }
        gModelManager = nullptr;
        gRasterizer = nullptr;
    }

    GERecordingRasterizer mRasterizer;
    GEModelManager mModels;
    VHGraphicObject mGraphics[kGraphics];
    GETexture* mTextures[kGraphics] = {};
    std::vector<VHRenderUnit> mRecords;
    VHRenderList<VHRenderUnit> mList;
    VHRenderList<VHRenderUnit> mTranslucent;
};

void BM_UnitsLayer1000(benchmark::State& state)
{
    UnitScene scene;
    for (auto _ : state) {
        scene.mRasterizer.ClearCalls();
        VHROUnits::DrawUnitModels(scene.mList);
        VHROUnits::DrawUnitModels(scene.mTranslucent);
    }
    // Every pass makes the same calls: the last one's are counted, outside the timing.
    const size_t calls = scene.mRasterizer.Names().size();
    const size_t draws = scene.mRasterizer.Count("Draw(GEModel)");
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["state changes per unit"] =
        static_cast<double>(calls - draws) / static_cast<double>(kUnits);
}
BENCHMARK(BM_UnitsLayer1000);

// The baseline: the same models placed and drawn straight on the rasterizer.
void BM_DirectModelDraws1000(benchmark::State& state)
{
    UnitScene scene;
    for (auto _ : state) {
        scene.mRasterizer.ClearCalls();
        for (VHRenderList<VHRenderUnit>* const list : {&scene.mList, &scene.mTranslucent})
            for (const auto& entry : list->Get()) {
                VHRenderUnit& r = *entry.second;
                VHGraphicObject& graphic = *static_cast<VHGraphicObject*>(r.mGraphicObject);
                GEModel* const model = graphic.mModels[0];
                model->SetTexture(graphic.mTextures[0], 0);
                model->mPlacementTransformation = r.mTransformation;
                model->PrepareTransforms();
                scene.mRasterizer.Draw(model, 0, 1.0f, false);
            }
    }
    state.counters["draws"] = static_cast<double>(scene.mRasterizer.Count("Draw(GEModel)"));
}
BENCHMARK(BM_DirectModelDraws1000);

} // namespace
