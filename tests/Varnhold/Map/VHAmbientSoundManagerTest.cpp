/*
 * Drives the ambient sound manager with a table compiled in memory and a sound manager fake that
 * records calls instead of making noise. The fixture fills the global sound objects and loads the
 * table, and teardown takes both down in the opposite order. Most tests write phases, analyzer
 * counts or due times straight into public fields, run one update step and read the resulting
 * target volumes or recorded plays. The fade and generator tests run the whole Update instead, and
 * the last tests cover start-up loading and the unit counting that feeds the manager.
 */
#include "VHAmbientSoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ESCallerLog.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "VHDbDataRoot.h"
#include "VHDbStartup.h"
#include "VHEpochNumber.h"
#include "VHDbMediaFakes.h"
#include "VHEnvironmentTestSupport.h"
#include "VHComplexUnit.h"
#include "VHSoundObject.h"
#include "VHUGAttackUnit.h"
#include "VHUnitClass.h"

namespace {

using namespace VHAmbientEntry;

// Sound instances that count themselves.
class Node : public SESMInstanceNode
{
public:
    // The counter is held by reference and belongs to the Sounds fake, so a node must not outlive
    // the fake that made it.
    explicit Node(int& live) : mLive(live) { ++mLive; }
    ~Node() override { --mLive; }
    int& mLive;
};

// The sound manager fake with the calls the ambient beds make.
class Sounds : public VHDbFake::SoundManager
{
public:
    // The caller receives the node with its reference and has to release it; mLive stays raised
    // until it does.
    SESMInstanceNode* PlayAndReturnReferencedNode(unsigned long sample, float volume, float, float,
                                                  bool loop, char*) override
    {
        // Position and name are dropped. mStarts and mLoops grow together, so the same index in
        // both describes one start.
        mStarts.push_back({static_cast<long>(sample), volume});
        mLoops.push_back(loop);
        return new Node(mLive);
    }
    // The node is ignored, so volumes of different beds land in one list in call order. A test
    // that checks exact values must have a single bed fading.
    void SetSoundParameters(SESMInstanceNode*, float volume, float, float) override
    {
        mVolumes.push_back(volume);
    }
    // Records the fade flag without touching the node. The live count falls when the holder drops
    // its reference, so stops and releases can be checked separately.
    void Stop(SESMInstanceNode*, bool fade) override { mStops.push_back(fade); }

    std::vector<std::pair<long, float>> mStarts;
    std::vector<bool> mLoops;
    std::vector<float> mVolumes;
    std::vector<bool> mStops;
    int mLive = 0;
};

class VHAmbientSoundManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name carries the index, so a recorded load such as "s22" tells which sound object
        // was asked for.
        for (long i = 0; i < VHDbDataRoot::kAmbientSoundRows; ++i) {
            VHSoundObject* const sound = new VHSoundObject();
            sound->mSampleName = UString(("s" + std::to_string(i)).c_str());
            sound->mLooping = true;
            gSoundObjects.push_back(sound);
        }
        // A fatal failure here makes the test framework skip the test body but still run TearDown,
        // so TearDown must cope with a manager that did not load.
        ASSERT_EQ(Load(mManager, Image()), keseOK);
        // A fixed seed makes every chance roll repeatable from test to test.
        mManager.mRandom = kURandomStandard;
    }
    void TearDown() override
    {
        // Disabling lets the entries give up their sound pointers, so it has to come before the
        // sound objects are deleted below.
        mManager.SetEnabled(false);
        mManager.ClearSounds();
        for (VHSoundObject* const sound : gSoundObjects)
            delete sound;
        // The list is global. Left filled, it would hand the next test dangling pointers and push
        // its new objects to higher indices.
        gSoundObjects.clear();
    }

    static std::vector<uint8_t> Image()
    {
        return VHDbFake::Compile("dbambientsounds", VHDbDataRoot::AmbientSoundRows());
    }
    static ESResult Load(VHAmbientSoundManager& manager, const std::vector<uint8_t>& image)
    {
        // The local keeps the file alive until Load has returned.
        auto file = VHDbFake::File(image);
        return manager.Load(*file);
    }
    // The sample id of an entry's sound object.
    long Sample(long entry) const { return mManager.GetEntry(entry)->mSound->GetSampleId(); }
    // The one-shots played with the sample of an entry.
    size_t Plays(long entry) const
    {
        // Matches by sample id, so entries sharing a sample would be counted together. The manager
        // must be enabled, because Sample() reads through mSound, which is null again after
        // disabling.
        size_t plays = 0;
        for (const auto& play : mSounds.mPlays)
            plays += play.first == Sample(entry) ? 1 : 0;
        return plays;
    }

    // Declared before the manager and therefore destroyed after it, so nodes the manager still
    // holds can count themselves down.
    Sounds mSounds;
    VHEnvironmentTest::Generator mSimulation;
    VHAmbientSoundManager mManager;
};

TEST_F(VHAmbientSoundManagerTest, TableRowsGoToTheirIndices)
{
    ASSERT_EQ(mManager.mSounds.size(), static_cast<size_t>(VHDbDataRoot::kAmbientSoundRows + 2));
    const VHAmbientSound* const citizens = mManager.GetEntry(kCitizens);
    ASSERT_NE(citizens, nullptr);
    EXPECT_EQ(citizens->mSoundID, 1);
    EXPECT_FLOAT_EQ(citizens->mMaximumVolume, 1.0f);
    EXPECT_FLOAT_EQ(citizens->mStartVolume, 0.02f);
    EXPECT_FLOAT_EQ(citizens->mFadeUp, 1.5f);
    EXPECT_EQ(citizens->mInterval, 30000);
    // Index 0 means no entry, which is why loops over mSounds start at 1.
    EXPECT_EQ(mManager.GetEntry(0), nullptr);
    // The rows of index 99 and -1 fill no entry: the last two stay as made.
    EXPECT_EQ(mManager.GetEntry(VHDbDataRoot::kAmbientSoundRows)->mMaximumVolume, 0.0f);
    EXPECT_EQ(mManager.GetEntry(VHDbDataRoot::kAmbientSoundRows + 1)->mMaximumVolume, 0.0f);

    // A cut table fails with a result.
    std::vector<uint8_t> cut = Image();
    cut.resize(cut.size() - 10);
    // A second manager takes the failing load, leaving the fixture's table as it was.
    VHAmbientSoundManager other;
    EXPECT_NE(Load(other, cut), keseOK);
}

TEST_F(VHAmbientSoundManagerTest, EnablingLoadsEverySoundButEntryZero)
{
    mManager.SetEnabled(true);
    std::vector<std::string> loaded;
    for (const auto& load : mSounds.mLoads)
        loaded.push_back(load.name);
    // Last first, entry 4's missing object and entry 0 left out.
    ASSERT_EQ(loaded.size(), static_cast<size_t>(VHDbDataRoot::kAmbientSoundRows - 2));
    EXPECT_EQ(loaded.front(), "s22");
    EXPECT_EQ(loaded.back(), "s1");
    EXPECT_EQ(mSounds.References("s0"), 0);
    EXPECT_EQ(mManager.GetEntry(4)->mSound, nullptr);
    EXPECT_TRUE(mManager.GetEntry(kCitizens)->mLoop);
    mManager.SetEnabled(false);
    // Enabling and disabling must balance: the reference on the sample is given back and the
    // entry's pointer cleared.
    EXPECT_EQ(mSounds.References("s1"), 0);
    EXPECT_EQ(mManager.GetEntry(kCitizens)->mSound, nullptr);
}

TEST_F(VHAmbientSoundManagerTest, NightBedFollowsTheTimeOfDay)
{
    struct Case
    {
        float t;
        long phase;
        float target; // share of the night bed's maximum
    } cases[] = {
        {0.3f, kVHAmbientDay, 0.0f},
        {0.476f, kVHAmbientDusk, 0.52f}, // halfway through dusk
        {0.5f, kVHAmbientNight, 1.0f},
        {0.97f, kVHAmbientNightEnd, 0.97f},
    };
    for (const Case& c : cases) {
        // Clearing the phase makes each case find its own, with nothing carried over from the row
        // before.
        mManager.mPhase = 0;
        mManager.UpdateState(c.t, 0);
        EXPECT_EQ(mManager.mPhase, c.phase) << c.t;
        // The factor 0.5 is the night bed's maximum: halfway through dusk the target is 0.52 * 0.5
        // = 0.26, and at 0.97 it is 0.485.
        EXPECT_NEAR(mManager.GetEntry(kNight)->mTargetVolume, c.target * 0.5f, 1e-5f) << c.t;
    }
}

TEST_F(VHAmbientSoundManagerTest, DayBreakCallsOnlyEarlyInTheDay)
{
    mManager.SetEnabled(true);
    struct Case
    {
        // The limit is inclusive: 0.07 still calls, 0.071 does not.
        float t;
        size_t plays;
    } cases[] = {{0.07f, 1}, {0.071f, 0}, {0.3f, 0}};
    for (const Case& c : cases) {
        mSounds.mPlays.clear();
        // With a due time of 0 and the clock at 1000 the call is due in every case, so the time of
        // day alone decides.
        mManager.GetEntry(kDayBreak)->mNextTime = 0;
        mManager.mPhase = 0;
        mManager.UpdateState(c.t, 1000);
        EXPECT_EQ(Plays(kDayBreak), c.plays) << c.t;
    }
    // Once played, the call waits its interval.
    mSounds.mPlays.clear();
    mManager.GetEntry(kDayBreak)->mNextTime = 0;
    // The play at 1000 sets the next time to 1000 + 30000 = 31000. The calls at 2000 and 30999 are
    // too early, and 31000 itself is due, which gives two plays.
    for (const long now : {1000L, 2000L, 30999L, 31000L}) {
        mManager.mPhase = 0;
        mManager.UpdateState(0.05f, now);
    }
    EXPECT_EQ(Plays(kDayBreak), 2u);
}

TEST_F(VHAmbientSoundManagerTest, CitizensAndBattleSetTheirBeds)
{
    struct Case
    {
        long citizens;
        long fighters;
        // Each citizen adds 0.02 to the start volume: 10 give 0.2 + 0.02 = 0.22, while 60 would
        // give 1.22 and are cut to 1. Four fighters change nothing, five start the battle bed and
        // push the citizens to 0.
        float citizensTarget;
        float battleTarget;
    } cases[] = {
        {3, 0, 0.0f, 0.0f},  // three citizens: the bed fades out
        {4, 0, 0.1f, 0.0f},  // four: 0.08 + the start volume 0.02
        {60, 0, 1.0f, 0.0f}, // bounded by its maximum
        {10, 5, 0.0f, 0.2f}, // battle silences the citizens
        {10, 4, 0.22f, 0.0f},
    };
    for (const Case& c : cases) {
        VHAmbientSound* const citizens = mManager.GetEntry(kCitizens);
        // No case expects 0.5, so a target that was never rewritten fails the check.
        citizens->mTargetVolume = 0.5f;
        mManager.GetEntry(kBattle)->mTargetVolume = 0.0f;
        // The manager is not enabled here, so the entry is made to look playing by hand. The entry
        // holds this node until StopInstance releases it.
        citizens->mInstance = new Node(mSounds.mLive); // playing
        mManager.mAnalyzer.mCitizens = c.citizens;
        mManager.mAnalyzer.mFighters = c.fighters;
        // UpdateState is not run in this test, so the phase has to be supplied.
        mManager.mPhase = kVHAmbientDay;
        mManager.UpdateTerrain(0.3f, 0);
        EXPECT_NEAR(citizens->mTargetVolume, c.citizensTarget, 1e-6f) << c.citizens;
        EXPECT_NEAR(mManager.GetEntry(kBattle)->mTargetVolume, c.battleTarget, 1e-6f) << c.fighters;
        citizens->StopInstance(false);
    }
    // Every hand-made node was released by its StopInstance call.
    EXPECT_EQ(mSounds.mLive, 0);
}

TEST_F(VHAmbientSoundManagerTest, AForestBedNeedsTreesOrATreeRatio)
{
    struct Case
    {
        // The first two rows share the ratio 0.10, so the count of 160 alone makes the difference.
        // The last two have few trees but 20 / 100 = 0.2, which is enough by itself.
        long trees;
        long view;
        long kind;
        long bed; // 0: none
    } cases[] = {
        {159, 1590, 0, 0},          // 159 trees at a ratio of 0.10
        {160, 1600, 0, kForest},    // 160 trees
        {20, 100, 2, kForestKind2}, // a ratio of 0.2 in a forest of kind 2
        {20, 100, 3, kForestKind3},
    };
    for (const Case& c : cases) {
        // Targets persist between updates, so a bed chosen by an earlier row would otherwise still
        // show up.
        for (long bed : {kForest, kForestKind2, kForestKind3})
            mManager.GetEntry(bed)->mTargetVolume = 0.0f;
        mManager.mAnalyzer.mTrees = c.trees;
        mManager.mAnalyzer.mForestKind = c.kind;
        // The second value is the share of water; 0 keeps the sea from competing with the forest.
        mManager.SetView(c.view, 0.0f);
        mManager.mPhase = kVHAmbientDay;
        mManager.UpdateTerrain(0.3f, 0);
        for (long bed : {kForest, kForestKind2, kForestKind3}) {
            const float target = mManager.GetEntry(bed)->mTargetVolume;
            if (bed == c.bed) {
                // A fresh random target at once, bounded by the maximum.
                EXPECT_GE(target, 0.05f) << c.trees;
                EXPECT_LE(target, 0.5f) << c.trees;
            } else {
                // Compared exactly, because a bed that was not chosen must keep a plain zero.
                EXPECT_EQ(target, 0.0f) << c.trees << " " << bed;
            }
        }
        // The open land is heard only without sea and forest.
        EXPECT_EQ(mManager.GetEntry(kOpenLand)->mTargetVolume, c.bed == 0 ? 0.5f : 0.0f);
    }
}

TEST_F(VHAmbientSoundManagerTest, BedsFadeUpToTheirTargetAndDownToSilence)
{
    mManager.SetEnabled(true);
    mManager.SetView(100, 0.9f); // mostly water: only the sea bed is heard
    // The clock stays at 0 throughout: the fade advances with each Update call, not with elapsed
    // time.
    for (int i = 0; i < 6; ++i)
        mManager.Update(0.3f, 0);
    // Fatal on purpose, since the next checks index the first start.
    ASSERT_EQ(mSounds.mStarts.size(), 1u);
    EXPECT_EQ(mSounds.mStarts[0], (std::pair<long, float>(Sample(kSea), 0.1f)));
    EXPECT_TRUE(mSounds.mLoops[0]);
    // From the start volume up by the fade factor 1.5, ending on the target 0.5.
    const std::vector<float> up = {0.15f, 0.225f, 0.3375f, 0.5f};
    // The last step would be 0.3375 * 1.5 = 0.50625 and is cut to 0.5. One start and four volume
    // calls in six updates also show that a bed resting on its target is not written again.
    ASSERT_EQ(mSounds.mVolumes.size(), up.size());
    for (size_t i = 0; i < up.size(); ++i)
        EXPECT_FLOAT_EQ(mSounds.mVolumes[i], up[i]) << i;

    mSounds.mVolumes.clear();
    mManager.SetView(100, 0.0f); // no water: the sea fades out, the open land fades in
    for (int i = 0; i < 8; ++i)
        mManager.Update(0.3f, 0);
    VHAmbientSound* const sea = mManager.GetEntry(kSea);
    EXPECT_FALSE(sea->IsPlaying());
    EXPECT_EQ(sea->mVolume, 0.0f);
    // One stop in all, with the fade flag set: the sea is stopped once at silence, not on every
    // later update.
    EXPECT_EQ(mSounds.mStops, (std::vector<bool>{true}));
    EXPECT_TRUE(mManager.GetEntry(kOpenLand)->IsPlaying());
    // The sea's node is gone and the open land's is the one left.
    EXPECT_EQ(mSounds.mLive, 1);
    // Releases the nodes and also zeroes the targets.
    mManager.StopSounds();
    EXPECT_EQ(mSounds.mLive, 0);
    EXPECT_EQ(mManager.GetEntry(kOpenLand)->mTargetVolume, 0.0f);
}

TEST_F(VHAmbientSoundManagerTest, OneShotsComeFromTheManagersOwnGenerator)
{
    // The same inputs and seed give the same calls; the simulation's generator is not drawn.
    const uint32_t simulation = mSimulation.mRandom.mState;
    std::vector<std::vector<std::pair<long, float>>> runs;
    for (int run = 0; run < 2; ++run) {
        mManager.SetEnabled(true);
        mManager.mRandom = kURandomStandard;
        // Every entry starts out due in both runs; due times left by the first run would change
        // the second.
        for (size_t i = 1; i < mManager.mSounds.size(); ++i)
            mManager.mSounds[i]->mNextTime = 0;
        mSounds.mPlays.clear();
        long now = 0;
        // The clock moves 40000 ms per step, longer than a 30000 ms interval, so a call with that
        // interval is due again at each step.
        for (float t : {0.05f, 0.3f, 0.476f, 0.6f, 0.97f}) {
            // Set before every Update, so a step does not depend on what the previous one left in
            // the analyzer.
            mManager.mAnalyzer.mFarms = 2;
            mManager.mAnalyzer.mType326Units = 1;
            mManager.mAnalyzer.mCitizens = 6;
            mManager.Update(t, now);
            now += 40000;
        }
        runs.push_back(mSounds.mPlays);
        mManager.SetEnabled(false);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Two empty runs would also compare equal; this makes sure calls were really played.
    EXPECT_GE(runs[0].size(), 5u);
    EXPECT_EQ(mSimulation.mRandom.mState, simulation);
}

TEST_F(VHAmbientSoundManagerTest, AnOverdueTownCallIsRescheduledNotPlayed)
{
    mManager.SetEnabled(true);
    VHAmbientSound* const town = mManager.GetEntry(kTown);
    struct Case
    {
        long overdue; // ms past the call's time
        // The limit is the 30000 ms interval plus 12000 ms, and it is exclusive: 42001 ms late is
        // rescheduled, 42000 ms late is still handled as due.
        bool rescheduled;
    } cases[] = {{30000 + 12001, true}, {30000 + 12000, false}, {0, false}};
    for (const Case& c : cases) {
        const long now = 1000000;
        town->mNextTime = now - c.overdue;
        mManager.mAnalyzer.mCitizens = 4;
        mManager.mPhase = kVHAmbientDay;
        mSounds.mPlays.clear();
        // Reseeded so each case meets the same rolls, whatever the case before it drew.
        mManager.mRandom = kURandomStandard;
        mManager.UpdateAnimals(0.3f, now);
        if (c.rescheduled) {
            EXPECT_EQ(Plays(kTown), 0u);
            // The new time is drawn from 100 ms to one interval ahead, here 1000100 to 1030000.
            EXPECT_GE(town->mNextTime, now + 100);
            EXPECT_LE(town->mNextTime, now + 30000);
        } else {
            // Played (at its chance of 0.5 from the standard seed) or not: it is due, so its
            // time moves on only by a whole interval.
            EXPECT_TRUE(town->mNextTime == now + 30000 || town->mNextTime == now - c.overdue)
                << c.overdue;
        }
    }
}

TEST_F(VHAmbientSoundManagerTest, TheStartUpReaderFillsTheProgramsManager)
{
    VHDbDataRoot::DataRoot root;
    // The table has to be on disk before the path is searched for it.
    root.WriteAmbientSounds();
    FSPath* const path = new FSPath();
    path->AddDirectory(FSFileSpec(root.DataFolder()), true);
    VHDbTableReaders readers;
    // This is the one reader the test sets, so the load is aimed at the ambient table.
    readers.ambientSounds = &VHLoadAmbientSounds;
    VHDbStartupFailure failure;
    EXPECT_EQ(VHDbLoadLateTables(path, readers, failure), keseOK);
    ASSERT_EQ(gAmbientSoundManager.mSounds.size(),
              static_cast<size_t>(VHDbDataRoot::kAmbientSoundRows + 2));
    EXPECT_FLOAT_EQ(gAmbientSoundManager.GetEntry(kCitizens)->mMaximumVolume, 1.0f);
    EXPECT_FLOAT_EQ(gAmbientSoundManager.GetEntry(kTown)->mProbability, 0.5f);
    EXPECT_STREQ(VHCosineCallerLog().GetName().GetText(), "UMCos VH-Level");
    EXPECT_STREQ(VHSineCallerLog().GetName().GetText(), "UMSin VH-Level");
    EXPECT_EQ(VHSineCallerLog().GetReportInterval(), 500000u);
    // This manager is global and outlives the test, so its entries are cleared by hand.
    gAmbientSoundManager.ClearSounds();
    // The path is reference counted: it is released, not deleted.
    path->Dereference();
}

TEST(VHAmbientWorldAnalyzerTest, CountsWhatTheViewHolds)
{
    struct Kind
    {
        int64_t category;
        int64_t unitType;
        int64_t resourceType;
        bool fighter; // in unit set 113, attacking a unit
    } kinds[] = {{6, 1, 0, false},   {0, 42, 0, false}, {0, 326, 0, false},
                 {0, 327, 0, false}, {5, 10, 0, true},  {0, 2, 3, false}};
    // Held by pointer so that addresses stay valid while the vectors grow; each unit keeps a raw
    // pointer to its class.
    std::vector<std::unique_ptr<VHUnitClass>> classes;
    std::vector<std::unique_ptr<VHComplexUnit>> units;
    for (const Kind& kind : kinds) {
        classes.push_back(std::make_unique<VHUnitClass>());
        VHUnitClass& c = *classes.back();
        c.mCategory = kind.category;
        c.mUnitType = kind.unitType;
        c.mResourceType = kind.resourceType;
        c.mInSet113 = kind.fighter;
        c.mEpoch = VHEpochFrom(1); // fighters count from epoch 1 to 8
        units.push_back(std::make_unique<VHComplexUnit>());
        units.back()->mUnitClass = &c;
    }
    VHUGAttackUnit attack(units[4].get(), nullptr, false, false);
    // Index 4 is the one row marked as a fighter. Being in the set is not the whole condition, so
    // it also gets an attack goal.
    units[4]->mCurrentGoal = &attack;
    VHAmbientWorldAnalyzer analyzer;
    for (const auto& unit : units) {
        // Both counters see every unit, so a unit landing in a wrong counter would push that count
        // past the expected value.
        analyzer.CountUnit(unit.get());
        analyzer.CountTree(unit.get());
    }
    analyzer.AddTree(units[0].get()); // counted as a tree without the resource test
    // The goal lives on the stack and is destroyed before the units, so the unit must let go of it
    // first.
    units[4]->mCurrentGoal = nullptr;
    EXPECT_EQ(analyzer.mCitizens, 1);
    EXPECT_EQ(analyzer.mFarms, 1);
    EXPECT_EQ(analyzer.mType326Units, 1);
    EXPECT_EQ(analyzer.mType327Units, 1);
    EXPECT_EQ(analyzer.mFighters, 1);
    // One tree comes from CountTree, which accepts the row with resource type 3, and one from the
    // direct AddTree call.
    EXPECT_EQ(analyzer.mTrees, 2);
    analyzer.Clear();
    EXPECT_EQ(analyzer.mCitizens + analyzer.mFarms + analyzer.mFighters + analyzer.mTrees, 0);
}

} // namespace
