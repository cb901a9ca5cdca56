// The fixture of the priest and conversion tests: players 1 and 2 at war on a 32 x 32 map with the
// unit fixture's priests, soldiers and buildings, every damage factor 1, the world table's
// conversion-cost cap (100) and area-conversion radius (3 tiles), a unit AI script with the
// priests' actions, and a simulation that records the unit swaps queued.
#pragma once

#include <memory>
#include <vector>

#include "VHAreaEffect.h"
#include "VHModOverridables.h"
#include "VHUCBasicPriest.h"
#include "VHUGAttackUnit.h"
#include "VHUnitTestSupport.h"

namespace VHPriestTest {

using namespace VHUnitTest;

class SwapRecordingSimulation : public DrivenSimulation
{
public:
    void QueueUnitSwap(VHComplexUnit* oldUnit, VHComplexUnit* newUnit) override
    {
        mSwaps.push_back({oldUnit, newUnit});
    }
    std::vector<VHPUnitSwap> mSwaps;
};

// Mods that answer the conversion questions when told to, and count what they are asked.
class ConversionMods : public RecordingMods
{
public:
    bool HandlesCanConvert() override { return mCanConvertAnswer >= 0; }
    bool AskCanConvert(VHComplexUnit*, VHComplexUnit*, bool*, bool) override
    {
        ++mCanConvertAsks;
        return mCanConvertAnswer == 1;
    }
    bool HandlesConversionChance() override { return mChanceAnswer >= -1.0; }
    double AskConversionChance(VHComplexUnit*, VHComplexUnit*, double) override
    {
        return mChanceAnswer;
    }
    bool HandlesUnitConverted() override { return true; }
    void AnnounceUnitConverted(VHComplexUnit* oldUnit, VHComplexUnit* newUnit) override
    {
        mConverted.push_back({oldUnit, newUnit});
    }
    long mCanConvertAnswer = -1; // -1: not handled
    long mCanConvertAsks = 0;
    double mChanceAnswer = -2.0; // below -1: not handled
    std::vector<VHPUnitSwap> mConverted;
};

// A template of one kind without a table row.
inline VHAreaEffectTemplate* KindTemplate(int64_t kind)
{
    VHAreaEffectTemplate* const areaTemplate = new VHAreaEffectTemplate();
    areaTemplate->mKind = kind;
    return areaTemplate;
}

// An area effect of one template kind acting on a unit; it holds the template's only reference.
class KindEffect : public VHAreaEffect
{
public:
    explicit KindEffect(int64_t kind) : VHAreaEffect(KindTemplate(kind))
    {
        mTemplate->Dereference();
    }
};

class PriestWorld
{
public:
    static constexpr int64_t kCostCap = 100;
    static constexpr float kAreaRadius = 3.0f;

    PriestWorld() : mClasses(false, true, true), mSavedTable(gWorldTable.mEntries)
    {
        gWorldTable.mEntries.assign(80, VHDTRecords::VHWorldTableEntry{});
        gWorldTable.mEntries[kVHConversionCostEntry].mLongValue = kCostCap;
        gWorldTable.mEntries[kVHAreaConversionEntry].mFloatValue = kAreaRadius;
        for (const long id : {1008L, 2001L, 2004L, 2021L, 5000L, 6000L, 6001L, 6002L, 6003L})
            mScript[id] = new VHUnitAction(id);
        for (const long type : {VHDbDataRoot::kFixturePriest, VHDbDataRoot::kFixtureSoldier,
                                VHDbDataRoot::kFixtureHouse})
            FixtureClasses::Get(type)->mScript = &mScript;
        SetStance(Player(1), Player(2), 1);
        SetStance(Player(2), Player(1), 1);
        mSimulation.mTickLength = 200;
    }
    ~PriestWorld()
    {
        mWorld.reset();
        for (const long type : {VHDbDataRoot::kFixturePriest, VHDbDataRoot::kFixtureSoldier,
                                VHDbDataRoot::kFixtureHouse})
            FixtureClasses::Get(type)->mScript = nullptr;
        for (auto& entry : mScript)
            delete entry.second;
        gWorldTable.mEntries = mSavedTable;
        gVHModOverridables.RestoreDefaults();
    }
    PriestWorld(const PriestWorld&) = delete;
    PriestWorld& operator=(const PriestWorld&) = delete;

    FakePlayer* Player(long i) { return mWorld->mPlayers[i]; }
    VHUCBasicPriest* PriestClass() const
    {
        return VHAsPriestClass(FixtureClasses::Get(VHDbDataRoot::kFixturePriest));
    }
    // A priest of the player with a conversion rate of 1 and 50 power (its upgrade's maximum).
    VHComplexUnit* Priest(long player, float x, float y)
    {
        VHComplexUnit* const priest = mWorld->Make(VHDbDataRoot::kFixturePriest, player, x, y);
        priest->mPlayerUnitClass->mConversionRate = 1.0f;
        priest->mPlayerUnitClass->mPower = 50;
        priest->mPower = 50;
        return priest;
    }
    VHComplexUnit* Soldier(long player, float x, float y)
    {
        return mWorld->Make(VHDbDataRoot::kFixtureSoldier, player, x, y);
    }
    // The priest goes for the target: an attack-unit goal and the conversion action entered.
    void StartConverting(VHComplexUnit* priest, VHUnit* target)
    {
        priest->SetGoal(new VHUGAttackUnit(priest, target, false, false), false, 0);
        Enter(priest, kVHActionConvertEnemyUnit);
    }
    void Enter(VHComplexUnit* unit, long action)
    {
        unit->mAction = mScript[action];
        unit->mUnitClass->ActionChanged(unit);
    }
    // One tick of the clock.
    void Tick() { mSimulation.mTime += mSimulation.mTickLength; }

    SwapRecordingSimulation mSimulation;
    RecordingPresentation mPresentation;
    ConversionMods mMods;
    FixtureClasses mClasses;
    std::unique_ptr<UnitWorld> mWorld = std::make_unique<UnitWorld>(32);
    CombatTables mTables;
    VHUnitScript mScript;
    std::vector<VHDTRecords::VHWorldTableEntry> mSavedTable;
};

} // namespace VHPriestTest
