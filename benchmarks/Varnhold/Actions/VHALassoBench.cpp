// A rubber band over 1,000 of the local player's units drawn in the last frame: the lasso builds
// the selection message from the unit picker's answer (the program's presentation asks
// gUnitPicker, which tests every drawn unit against the band's view volume), splits it into the
// message and its continuations and hands them over, against a plain walk of the same 1,000 units reading the
// fields a selection reads (id, owner, hit points, class). The ratio of the two is the lasso's
// own cost per band.
#include <benchmark/benchmark.h>

#include <vector>

#include "NEMessage.h"
#include "NESynchronousCommunications.h"
#include "FSPath.h"
#include "GEModel.h"
#include "GEModelManager.h"
#include "GETransformation.h"
#include "GEViewport.h"
#include "VHALasso.h"
#include "VHComplexUnit.h"
#include "VHEffectPresentation.h"
#include "VHUICCommandUnits.h"
#include "VHUnitPicker.h"
#include "VHBenchOrderWorld.h"
#include "VHOrderTestSupport.h"

namespace {

constexpr long kLassoed = 1000;

// Takes every message handed over and drops it, as a turn that is never sent.
class DroppingCommunications : public NESynchronousCommunications
{
public:
    DroppingCommunications() : NESynchronousCommunications(0) {}
    void ExecuteRemovePlayer(uint8_t, bool, bool, bool) override {}
    uint64_t GetCurrentCommunicationsTick() override { return 0; }
    bool IsClient() override { return false; }
    bool IsServer() override { return true; }
    ESResult ProcessGuaranteedLocalUserInput(NEMessage* message, uint8_t) override
    {
        message->Dereference();
        return keseOK;
    }
    ESResult ProcessLocalUserInput(NEMessage* message, uint8_t) override
    {
        ++mHandedOver;
        message->Dereference();
        return keseOK;
    }
    ESResult SearchForGame(bool) override { return keseOK; }
    void SetCurrentCommunicationsTick(uint64_t) override {}

    uint64_t mHandedOver = 0;
};

// 1,000 soldiers of player 1 in the program's one order world, made once, each drawn with a small
// flat model in the last frame, whose camera stands south of them looking north over the map.
struct BandWorld
{
    BandWorld() : mWorld(VHBenchOrderWorld())
    {
        if (gModelManager == nullptr)
            gModelManager = new GEModelManager(new FSPath());
        mModel = VHUICCommandUnits::CreateDirectionModel();
        GETransformation camera;
        camera.SetPosition(GE3DPoint(20.0f, -60.0f, 2.0f));
        mPicker.GetViewport() = GEViewport(GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f),
                                           GERectangle::FromEdges(0.0f, 0.0f, 640.0f, 480.0f),
                                           camera, 1.0f, 1000.0f, 1.5707964f);
        mPicker.Lock();
        for (long i = 0; i < kLassoed; ++i) {
            VHComplexUnit* const unit =
                mWorld.Unit(VHDbDataRoot::kFixtureSoldier, 1, i % 40, 20 + i / 40);
            mModel->Reference();
            unit->mPhysicalModel.mModel = mModel;
            GETransformation placed;
            placed.SetPosition(GE3DPoint(static_cast<float>(i % 40) + 0.5f,
                                         static_cast<float>(20 + i / 40) + 0.5f, 0.0f));
            mPicker.AddUnit(unit, placed, 1.0f);
            mUnits.push_back(unit);
        }
        mPicker.Unlock();
    }

    VHOrderTest::OrderWorld& mWorld;
    GEModel* mModel = nullptr;
    VHUnitPicker mPicker{kLassoed};
    std::vector<VHUnit*> mUnits;
    VHEffectPresentation mPresentation;
    DroppingCommunications mComms;
};

BandWorld& World()
{
    static BandWorld* const world = new BandWorld();
    return *world;
}

void BM_LassoOverAThousandUnits(benchmark::State& state)
{
    BandWorld& world = World();
    VHSetPresentationHost(&world.mPresentation);
    VHUnitPicker* const savedPicker = gUnitPicker;
    gUnitPicker = &world.mPicker;
    NESynchronousCommunications* const saved = gCommunications;
    gCommunications = &world.mComms;
    VHALasso* const lasso = new VHALasso();
    const GERectangle band = GERectangle::FromEdges(10.0f, 10.0f, 600.0f, 400.0f);
    world.mComms.mHandedOver = 0;
    for (auto _ : state) {
        lasso->SelectUnits(band, 0, ~0ull, 0);
        lasso->Virtual4();
    }
    state.counters["messages per band"] =
        static_cast<double>(world.mComms.mHandedOver) / static_cast<double>(state.iterations());
    lasso->Dereference();
    gCommunications = saved;
    gUnitPicker = savedPicker;
    VHSetPresentationHost(nullptr);
}
BENCHMARK(BM_LassoOverAThousandUnits);

void BM_PlainWalkOfAThousandUnits(benchmark::State& state)
{
    const std::vector<VHUnit*>& units = World().mUnits;
    for (auto _ : state) {
        uint64_t sum = 0;
        for (VHUnit* const unit : units) {
            const VHUnitClass* const unitClass = unit->GetUnitClass();
            sum += static_cast<uint64_t>(unit->mUnitID) +
                   reinterpret_cast<uintptr_t>(unit->mPlayer) +
                   static_cast<uint64_t>(unit->GetHitPoints()) +
                   static_cast<uint64_t>(unitClass->mUnitType);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainWalkOfAThousandUnits);

} // namespace
