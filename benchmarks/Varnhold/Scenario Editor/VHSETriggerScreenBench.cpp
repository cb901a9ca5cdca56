// The Triggers page's one command: the next trigger selected (the loaded one stored, the entry
// list filled again, the next one loaded into the trigger editor), on a scenario of 1,000
// triggers, 3,000 effects and 1,000 objects, against filling the entry list alone with the same
// 1,000 names. The page lists every condition and effect in the trigger editor's choice boxes
// only when the tab is entered, so a command costs no pass over the conditions.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "UILBString.h"
#include "UIManager.h"
#include "VHSETriggerScreen.h"
#include "VHSMTrigger.h"
#include "VHScenarioManager.h"
#include "VHUIFScenarioEditor.h"
#include "VHWorld.h"

namespace {

constexpr int kTriggers = 1000;
constexpr int kEffects = 3000;
constexpr int kObjects = 1000;

class Scenario
{
public:
    Scenario()
    {
        mWorld.SetScenarioManager(mManager);
        Install install(*this);
        for (int k = 0; k < kEffects; ++k)
            mManager->NewEffect();
        for (int k = 0; k < kObjects; ++k)
            mManager->NewObject();
        for (int k = 0; k < kTriggers; ++k) {
            VHSMTrigger* const trigger = mManager->NewTrigger();
            trigger->SetEffectOperator(0, 1);
            trigger->SetEffect(0, 0, static_cast<unsigned long>(1 + k % kEffects));
            trigger->SetEffect(1, 5, static_cast<unsigned long>(1 + (k + 1) % kEffects));
        }
        mEditor = std::make_unique<VHUIFScenarioEditor>(&mUI);
        mScreen = VHSEGetTriggerScreen(mEditor.get());
        mScreen->Enter();
        mScreen->Load();
    }
    ~Scenario()
    {
        Install install(*this);
        mEditor.reset();
    }
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // The scenario's world stands as gWorld while a benchmark runs, whatever another one left.
    class Install
    {
    public:
        explicit Install(Scenario& scenario) : mSaved(gWorld) { gWorld = &scenario.mWorld; }
        ~Install() { gWorld = mSaved; }
        Install(const Install&) = delete;
        Install& operator=(const Install&) = delete;

    private:
        VHWorld* const mSaved;
    };

    UIManager mUI;
    VHWorld mWorld;
    VHScenarioManager* mManager = new VHScenarioManager();
    std::unique_ptr<VHUIFScenarioEditor> mEditor;
    VHSETriggerScreen* mScreen = nullptr;
};

Scenario& TheScenario()
{
    static Scenario scenario;
    return scenario;
}

void BM_SelectTheNextTrigger(benchmark::State& state)
{
    Scenario& scenario = TheScenario();
    Scenario::Install install(scenario);
    UILBString* const list = scenario.mScreen->GetList();
    uint64_t line = 0;
    for (auto _ : state) {
        line = (line + 1) % kTriggers;
        list->ChangeSelectionIndex(line, false, false);
        scenario.mScreen->SelectEntry();
    }
    benchmark::DoNotOptimize(line);
}
BENCHMARK(BM_SelectTheNextTrigger);

void BM_FillTheEntryListAlone(benchmark::State& state)
{
    Scenario& scenario = TheScenario();
    Scenario::Install install(scenario);
    UILBString* const list = scenario.mScreen->GetList();
    for (auto _ : state) {
        std::vector<UWideString> names;
        scenario.mManager->GetTriggerNames(names);
        list->DeleteAllEntries();
        list->AppendStringArray(names);
    }
    benchmark::DoNotOptimize(list->GetLineCount());
}
BENCHMARK(BM_FillTheEntryListAlone);

} // namespace
