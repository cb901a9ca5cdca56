// A player's upgrade of a unit class: the values copied from the class, the media use counts on
// several threads, the sounds it loads and swaps, the alternating sounds, and the media report.
#include "VHUnitClassUpgrade.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "FSFileSpec.h"
#include "TSEvent.h"
#include "TSScheduler.h"
#include "VHUnit.h"
#include "VHSoundObject.h"
#include "VHUnitClassTestSupport.h"

namespace {

using namespace VHUnitClassTest;

// A class whose media load blocks until the test lets it end, counting its loads and unloads; it
// may also reach back into an upgrade of itself, as a class linked to itself does.
class GatedClass : public VHUnitClass
{
public:
    explicit GatedClass(const VHUnitClassRecord& record) : VHUnitClass(1, &record, nullptr)
    {
        TSScheduler::CreateEvent(mLoadStarted, true);
        TSScheduler::CreateEvent(mLoadMayEnd, true);
        mLoadMayEnd->Set();
    }
    ~GatedClass() override
    {
        TSScheduler::DestroyEvent(mLoadStarted);
        TSScheduler::DestroyEvent(mLoadMayEnd);
    }
    void LoadMedia(VHPlayer*) override
    {
        ++mLoads;
        mLoadStarted->Set();
        mLoadMayEnd->Wait(ktsWaitForever);
        if (mSelf != nullptr)
            mSelf->LoadMedia(nullptr, kVHMediaAll);
    }
    void UnloadMedia(VHPlayer*) override { ++mUnloads; }
    void LoadButtons(VHPlayer*) override { ++mButtonLoads; }
    void UnloadButtons(VHPlayer*) override { ++mButtonUnloads; }

    std::atomic<int> mLoads{0};
    std::atomic<int> mUnloads{0};
    std::atomic<int> mButtonLoads{0};
    std::atomic<int> mButtonUnloads{0};
    VHUnitClassUpgrade* mSelf = nullptr;
    TSEvent* mLoadStarted = nullptr;
    TSEvent* mLoadMayEnd = nullptr;
};

// Four sound objects in the sound table (the last one without a sample name, which never loads).
class VHUnitClassUpgradeTest : public ::testing::Test
{
protected:
    VHUnitClassUpgradeTest()
    {
        for (int k = 0; k < 4; ++k) {
            VHSoundObject* const sound = new VHSoundObject();
            if (k < 3)
                sound->mSampleName = ("sound" + std::to_string(k) + ".wav").c_str();
            gSoundObjects.push_back(sound);
        }
        mRecord = Record(7, 5);
        mRecord.mAcknowledgeSound1 = 0;
        mRecord.mAcknowledgeSound2 = 1;
        mRecord.mSelectionSound1 = 1;
        mRecord.mSelectionSound2 = 3;
        mRecord.mDeathSound = 9; // past the table: none
        mRecord.mHitPoints = 50;
        mRecord.mCanMoveOnLand = 1;
        mRecord.mCanCrossForest = 1;
        mClass = new GatedClass(mRecord);
    }
    ~VHUnitClassUpgradeTest() override
    {
        mClass->Dereference();
        for (VHSoundObject* const sound : gSoundObjects)
            delete sound;
        gSoundObjects.clear();
    }

    int64_t Users(int k) const { return gSoundObjects[k]->GetUseCount(); }

    FakeSoundManager mSounds;
    VHUnitClassRecord mRecord;
    GatedClass* mClass;
};

TEST_F(VHUnitClassUpgradeTest, CopiesTheClass)
{
    VHUnitClassUpgrade upgrade(mClass);
    EXPECT_EQ(upgrade.GetUnitClass(), mClass);
    EXPECT_EQ(upgrade.mHitPoints, 50);
    EXPECT_EQ(upgrade.mSounds[0], gSoundObjects[0]);
    EXPECT_EQ(upgrade.mSounds[3], gSoundObjects[3]);
    EXPECT_EQ(upgrade.mDeathSound, nullptr);
    EXPECT_EQ(upgrade.mArmor[6], 0.5f);
    EXPECT_EQ(upgrade.mMovementMask, (1u << 0) | (1u << 5) | (1u << 14));
    EXPECT_TRUE(upgrade.mInitialized);
    EXPECT_EQ(upgrade.GetMediaCount(), 0);
    EXPECT_EQ(Users(0), 0); // copying loads nothing

    // A unit moves by its owner's upgrade of the class.
    VHUnit unit;
    unit.mPlayerUnitClass = &upgrade;
    EXPECT_TRUE(mClass->CanMoveOnTerrain(&unit, 14));
    EXPECT_TRUE(mClass->CanMoveOnTerrain(&unit, 37)); // bit 5
    EXPECT_FALSE(mClass->CanMoveOnTerrain(&unit, 33));
    EXPECT_FALSE(mClass->CanMoveOnTerrain(nullptr, 14));
    VHUnit stranger;
    EXPECT_FALSE(mClass->CanMoveOnTerrain(&stranger, 0));
}

TEST_F(VHUnitClassUpgradeTest, MediaCountsBalanceOnTwoThreads)
{
    VHUnitClassUpgrade upgrade(mClass);
    mClass->mLoadMayEnd->Clear();
    std::atomic<bool> secondDone{false};
    std::thread first([&] { upgrade.LoadMedia(nullptr, kVHMediaAll); });
    ASSERT_EQ(mClass->mLoadStarted->Wait(10000), keseOK);
    std::thread second([&] {
        upgrade.LoadMedia(nullptr, kVHMediaAll);
        secondDone = true;
    });
    while (upgrade.GetMediaCount() != 2)
        std::this_thread::yield();
    EXPECT_FALSE(secondDone.load()); // it waits for the running load
    mClass->mLoadMayEnd->Set();
    first.join();
    second.join();
    EXPECT_EQ(upgrade.GetMediaCount(), 2);
    EXPECT_EQ(mClass->mLoads.load(), 1);
    EXPECT_EQ(Users(0), 1);
    EXPECT_EQ(Users(1), 2); // acknowledge sound 2 and selection sound 1
    EXPECT_EQ(Users(3), 0); // no sample: dropped
    EXPECT_EQ(upgrade.mSounds[3], nullptr);

    std::thread a([&] { upgrade.UnloadMedia(nullptr); });
    std::thread b([&] { upgrade.UnloadMedia(nullptr); });
    a.join();
    b.join();
    EXPECT_EQ(upgrade.GetMediaCount(), 0);
    EXPECT_EQ(mClass->mUnloads.load(), 1);
    EXPECT_EQ(Users(0), 0);
    EXPECT_EQ(Users(1), 0);
    EXPECT_EQ(mSounds.mHeld, 0);
    upgrade.UnloadMedia(nullptr); // at 0: nothing
    EXPECT_EQ(mClass->mUnloads.load(), 1);
}

TEST_F(VHUnitClassUpgradeTest, OnlyTheFlaggedMediaLoadAndUnload)
{
    VHUnitClassUpgrade upgrade(mClass);
    gSoundObjects[2]->LoadMedia(); // another user of sound 2
    upgrade.SetDeathSound(gSoundObjects[2]);
    upgrade.LoadMedia(nullptr, kVHMediaAcknowledge1);
    EXPECT_EQ(Users(0), 1);
    EXPECT_EQ(Users(1), 0);
    EXPECT_EQ(Users(2), 1);
    upgrade.UnloadMedia(nullptr);
    EXPECT_EQ(Users(0), 0);
    EXPECT_EQ(Users(2), 1); // the other user keeps it
    gSoundObjects[2]->UnloadMedia();
}

TEST_F(VHUnitClassUpgradeTest, SettersSwapTheMediaWhileLoaded)
{
    VHUnitClassUpgrade upgrade(mClass);
    upgrade.LoadMedia(nullptr, kVHMediaAcknowledge1 | kVHMediaSelection1);
    upgrade.SetAcknowledgeSound(gSoundObjects[2], 0);
    EXPECT_EQ(upgrade.mSounds[0], gSoundObjects[2]);
    EXPECT_EQ(Users(0), 0);
    EXPECT_EQ(Users(2), 1);
    upgrade.SetAcknowledgeSound(gSoundObjects[0], 1); // not loaded by the flags: only stored
    EXPECT_EQ(Users(0), 0);
    upgrade.SetSelectionSound(gSoundObjects[3], 0); // cannot load: dropped
    EXPECT_EQ(upgrade.mSounds[2], nullptr);
    EXPECT_EQ(Users(1), 0);
    upgrade.SetAcknowledgeSound(gSoundObjects[1], 5); // no such index
    upgrade.UnloadMedia(nullptr);
    EXPECT_EQ(Users(2), 0);
    EXPECT_EQ(mSounds.mHeld, 0);
    upgrade.SetAcknowledgeSound(gSoundObjects[1], 0); // not loaded: only stored
    EXPECT_EQ(Users(1), 0);
    EXPECT_EQ(upgrade.mSounds[0], gSoundObjects[1]);
}

TEST_F(VHUnitClassUpgradeTest, ASelfLinkedClassLoadsWithoutWaitingForItself)
{
    VHUnitClassUpgrade upgrade(mClass);
    mClass->mSelf = &upgrade;
    upgrade.LoadMedia(nullptr, kVHMediaAll); // the class's load reaches this upgrade again
    EXPECT_EQ(upgrade.GetMediaCount(), 2);
    EXPECT_EQ(mClass->mLoads.load(), 1);
    upgrade.UnloadMedia(nullptr);
    upgrade.UnloadMedia(nullptr);
    EXPECT_EQ(upgrade.GetMediaCount(), 0);
    EXPECT_EQ(mClass->mUnloads.load(), 1);
}

TEST_F(VHUnitClassUpgradeTest, ButtonsAreCountedOnTheirOwn)
{
    VHUnitClassUpgrade upgrade(mClass);
    upgrade.LoadButtons(nullptr);
    upgrade.LoadButtons(nullptr);
    EXPECT_EQ(upgrade.GetButtonCount(), 2);
    EXPECT_EQ(mClass->mButtonLoads.load(), 1);
    upgrade.UnloadButtons(nullptr);
    EXPECT_EQ(mClass->mButtonUnloads.load(), 0);
    upgrade.UnloadButtons(nullptr);
    EXPECT_EQ(mClass->mButtonUnloads.load(), 1);
    EXPECT_EQ(upgrade.GetMediaCount(), 0);
}

TEST_F(VHUnitClassUpgradeTest, AlternatingSoundsAcrossUpgrades)
{
    VHUnitClassUpgrade first(mClass);
    VHUnitClassUpgrade second(mClass);
    VHUnitClassUpgrade::sModel74Index = 0;
    VHUnitClassUpgrade::sModel7CIndex = 0;
    EXPECT_EQ(first.GetAcknowledgeSound(-1), gSoundObjects[0]);
    EXPECT_EQ(second.GetAcknowledgeSound(-1), gSoundObjects[1]);
    EXPECT_EQ(first.GetAcknowledgeSound(-1), gSoundObjects[0]);
    EXPECT_EQ(first.GetSelectionSound(-1), gSoundObjects[1]);
    EXPECT_EQ(first.GetSelectionSound(-1), gSoundObjects[3]);
    EXPECT_EQ(first.GetAcknowledgeSound(1), gSoundObjects[1]);
    EXPECT_EQ(first.GetAcknowledgeSound(2), nullptr);
}

TEST_F(VHUnitClassUpgradeTest, MediaReport)
{
    VHUnitClassUpgrade upgrade(mClass);
    FSFileSpec spec;
    spec.mStream = std::tmpfile();
    upgrade.DumpMediaCount(spec); // nothing loaded: no line
    upgrade.LoadMedia(nullptr, 0);
    upgrade.DumpMediaCount(spec);
    std::rewind(spec.mStream);
    std::string text(256, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), spec.mStream));
    std::fclose(spec.mStream);
    spec.mStream = nullptr;
    EXPECT_EQ(text, "\tunit7 has a media count of 1\n");
    upgrade.UnloadMedia(nullptr);
}

// An upgrade destroyed while its media are loaded gives the sounds back, without the class's
// unloading.
TEST_F(VHUnitClassUpgradeTest, DestructionGivesLoadedMediaBack)
{
    {
        VHUnitClassUpgrade upgrade(mClass);
        upgrade.LoadMedia(nullptr, kVHMediaAll);
        EXPECT_EQ(Users(0), 1);
    }
    EXPECT_EQ(Users(0), 0);
    EXPECT_EQ(mSounds.mHeld, 0);
    EXPECT_EQ(mClass->mUnloads.load(), 0);
}

} // namespace
