#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "VHCalamityTestSupport.h"
#include "VHComplexUnit.h"
#include "VHContagionManager.h"
#include "VHCalamityChunkTestSupport.h"

using namespace VHCalamityTest;
using VHDbDataRoot::kFixtureCitizen;
using VHDbDataRoot::kFixtureHouse;

namespace {

class VHCalamityPersistenceTest : public ::testing::Test
{
protected:
    VHCalamityPersistenceTest()
    {
        mCaster = mScene.mWorld.Make(kFixtureCitizen, 1, 25.5f, 25.5f);
        mTarget = mScene.mWorld.Make(kFixtureCitizen, 2, 32.5f, 32.5f);
        mOther = mScene.mWorld.Make(kFixtureHouse, 2, 40.5f, 40.5f);
        VHUnitTest::SetStance(mScene.mWorld.mPlayers[1], mScene.mWorld.mPlayers[2], 2);
        const uint64_t caster = mCaster->mUnitID;
        const uint64_t none = 0xFFFFFFFFu;
        VHCalamityManager& manager = mScene.Manager();
        EXPECT_TRUE(manager.CreateLocationCalamity(kQuake, none, 30, 30, 0));
        EXPECT_TRUE(manager.CreateUnitCalamity(kMorale, caster, mTarget->mUnitID, 1));
        EXPECT_TRUE(manager.CreateUnitCalamity(kTimeWarp, caster, mOther->mUnitID, 1));
        EXPECT_TRUE(manager.CreateLocationCalamity(kAreaEffect, caster, 32, 32, 1));
        EXPECT_TRUE(manager.CreateLocationCalamity(kHurricane, caster, 35, 35, 1));
        EXPECT_TRUE(manager.CreateLocationCalamity(kVolcano, none, 45, 45, 0));
        EXPECT_TRUE(manager.CreateLocationCalamity(kTeleport, caster, 28, 28, 1));
        for (long t = 0; t < 4; ++t)
            mScene.Tick();
    }

    std::vector<uint8_t> SaveChunk() { return SavedChunk(30); }

    CalamityScene mScene;
    VHComplexUnit* mCaster = nullptr;
    VHComplexUnit* mTarget = nullptr;
    VHComplexUnit* mOther = nullptr;
};

} // namespace

TEST_F(VHCalamityPersistenceTest, TheChunkOfLiveCalamitiesRoundTripsByteForByte)
{
    const size_t live = mScene.Manager().GetCalamities().size();
    ASSERT_GE(live, 6u);
    const std::vector<uint8_t> bytes = SaveChunk();

    auto file = VHDbFake::File(bytes);
    VHPCalamityHelper loaded;
    ASSERT_EQ(loaded.Load(0, 30, *file), keseOK);
    ASSERT_EQ(loaded.GetLoadedCalamities().size(), live);
    ASSERT_EQ(loaded.RepairPointers(0, 30), keseOK);
    // The repair hands the calamities to the manager; the world's start restores them.
    EXPECT_TRUE(loaded.GetLoadedCalamities().empty());
    ASSERT_TRUE(mScene.Manager().HasPendingRestore());
    const int64_t checksum = mScene.Manager().GetOutOfSynchChecksum();
    mScene.Manager().RestorePending();
    ASSERT_EQ(mScene.Manager().GetCalamities().size(), live);
    // The references are back: the morale calamity holds its caster and target again.
    VHCalamity* const morale = mScene.Active(1);
    EXPECT_EQ(morale->GetCasterUnit(), mCaster);
    EXPECT_EQ(morale->GetTargetUnit(), mTarget);
    EXPECT_EQ(mScene.Manager().GetOutOfSynchChecksum(), checksum);
    EXPECT_EQ(SaveChunk(), bytes);
}

TEST_F(VHCalamityPersistenceTest, CalamitiesWhoseUnitsVanishedAreDropped)
{
    const size_t live = mScene.Manager().GetCalamities().size();
    std::vector<uint8_t> bytes = SaveChunk();
    // By the time the game is restored the morale calamity's target is gone: its saved id names
    // no unit of its player. The count, then the quake (137 bytes with its six generations), then
    // the morale calamity, whose target id follows its rectangle, points and list (68 bytes).
    const size_t morale = 4 + 137;
    uint32_t saved = 0;
    std::memcpy(&saved, bytes.data() + morale + 68, 4);
    ASSERT_EQ(saved, static_cast<uint32_t>(mTarget->mUnitID));
    VHDbFake::Put32(bytes, morale + 68, (saved & 0xFF000000u) | 0xFFFFu);

    auto file = VHDbFake::File(bytes);
    VHPCalamityHelper loaded;
    ASSERT_EQ(loaded.Load(0, 30, *file), keseOK);
    ASSERT_EQ(loaded.RepairPointers(0, 30), keseOK);
    mScene.Manager().RestorePending();
    ASSERT_EQ(mScene.Manager().GetCalamities().size(), live - 1);
    // The morale calamity (the second cast) is the one gone.
    EXPECT_EQ(mScene.Active(1)->GetClass(), mScene.Manager().GetCalamityClass(uint64_t(kTimeWarp)));
}

TEST_F(VHCalamityPersistenceTest, AChunkDroppedBeforeTheGameStartsTakesItsCalamitiesAlong)
{
    const std::vector<uint8_t> bytes = SaveChunk();
    const size_t live = mScene.Manager().GetCalamities().size();
    {
        auto file = VHDbFake::File(bytes);
        VHPCalamityHelper loaded;
        ASSERT_EQ(loaded.Load(0, 30, *file), keseOK);
        ASSERT_EQ(loaded.RepairPointers(0, 30), keseOK);
        EXPECT_TRUE(mScene.Manager().HasPendingRestore());
    }
    EXPECT_FALSE(mScene.Manager().HasPendingRestore());
    mScene.Manager().RestorePending();
    EXPECT_EQ(mScene.Manager().GetCalamities().size(), live);
}

TEST_F(VHCalamityPersistenceTest, EveryTruncationOfTheChunkFails)
{
    const std::vector<uint8_t> bytes = SaveChunk();
    for (size_t length = 0; length < bytes.size(); ++length) {
        auto file = VHDbFake::File(std::vector<uint8_t>(bytes.begin(), bytes.begin() + length));
        VHPCalamityHelper loaded;
        EXPECT_NE(loaded.Load(0, 30, *file), keseOK) << length;
        EXPECT_TRUE(loaded.GetLoadedCalamities().empty()) << length;
        EXPECT_FALSE(loaded.HasCalamities()) << length;
    }
    // A count far beyond the chunk is refused before anything is made.
    std::vector<uint8_t> huge = bytes;
    VHDbFake::Put32(huge, 0, 0x7FFFFFFFu);
    auto file = VHDbFake::File(huge);
    VHPCalamityHelper loaded;
    EXPECT_EQ(loaded.Load(0, 30, *file), keseBadData);
}

TEST_F(VHCalamityPersistenceTest, ContagionTravelsWithItsCalamitiesThroughTheChunk)
{
    // A plague on the target: its contagion helper is saved after the calamities and comes back
    // into the world's contagion manager with the calamity it belongs to.
    ASSERT_TRUE(
        mScene.Manager().CreateUnitCalamity(kPlague, mCaster->mUnitID, mTarget->mUnitID, 1));
    for (long t = 0; t < 3; ++t)
        mScene.Tick();
    ASSERT_NE(gWorld->GetContagionManager(), nullptr);
    const size_t helpers = gWorld->GetContagionManager()->GetHelpers().size();
    ASSERT_GE(helpers, 1u);
    const int64_t contagionChecksum = gWorld->GetContagionManager()->GetOutOfSynchChecksum();
    // Saved games are written at the current version, whose helpers keep their accumulated time.
    const std::vector<uint8_t> bytes = SavedChunk();

    // A game is loaded into a cleared world.
    mScene.Manager().DestroyCalamities();
    gWorld->ResetContagionManager();
    auto file = VHDbFake::File(bytes);
    VHPCalamityHelper loaded;
    ASSERT_EQ(loaded.Load(0, 231, *file), keseOK);
    // Loading alone leaves the world's contagion as it is; the repair hands the loaded one over.
    EXPECT_TRUE(gWorld->GetContagionManager()->GetHelpers().empty());
    ASSERT_EQ(loaded.RepairPointers(0, 231), keseOK);
    VHContagionManager* const after = gWorld->GetContagionManager();
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->GetHelpers().size(), helpers);
    mScene.Manager().RestorePending();
    EXPECT_EQ(after->GetOutOfSynchChecksum(), contagionChecksum);
    EXPECT_EQ(SavedChunk(), bytes);
}

TEST_F(VHCalamityPersistenceTest, EveryKindWithItsUnitsAndContagionRoundTripsByteForByte)
{
    // To the seven kinds of the fixture the contagious three and the extra damage are added; the
    // storm and the volcano have risen as units of their own.
    VHComplexUnit* const fireTarget = mScene.mWorld.Make(kFixtureCitizen, 2, 33.5f, 33.5f);
    const uint64_t caster = mCaster->mUnitID;
    VHCalamityManager& manager = mScene.Manager();
    ASSERT_TRUE(manager.CreateUnitCalamity(kPlague, caster, mTarget->mUnitID, 1));
    ASSERT_TRUE(manager.CreateUnitCalamity(kFire, caster, fireTarget->mUnitID, 1));
    ASSERT_TRUE(manager.CreateLocationCalamity(kLeprosy, caster, 32, 32, 1));
    ASSERT_TRUE(manager.CreateLocationCalamity(kExtraDamage, caster, 33, 32, 1));
    for (long t = 0; t < 3; ++t)
        mScene.Tick();
    const auto kinds = [&manager] {
        std::vector<int64_t> found;
        for (VHCalamity* const calamity : manager.GetCalamities())
            found.push_back(calamity->GetClass()->mClassEnum);
        return found;
    };
    const std::vector<int64_t> before = kinds();
    for (const long kind : {kQuake, kHurricane, kPlague, kLeprosy, kFire, kMorale, kTimeWarp,
                            kTeleport, kAreaEffect, kVolcano, kExtraDamage}) {
        const int64_t classEnum = manager.GetCalamityClass(uint64_t(kind))->mClassEnum;
        EXPECT_NE(std::find(before.begin(), before.end(), classEnum), before.end()) << kind;
    }
    // The units the hurricane and the volcano brought, by id.
    std::vector<int64_t> targets;
    for (VHCalamity* const calamity : manager.GetCalamities()) {
        VHUnit* const unit = calamity->GetTargetUnit();
        targets.push_back(unit != nullptr ? static_cast<int64_t>(unit->mUnitID) : -1);
    }
    for (const long kind : {kHurricane, kVolcano}) {
        const int64_t classEnum = manager.GetCalamityClass(uint64_t(kind))->mClassEnum;
        const size_t at = static_cast<size_t>(std::find(before.begin(), before.end(), classEnum) -
                                              before.begin());
        ASSERT_LT(at, targets.size());
        EXPECT_NE(targets[at], -1) << kind;
    }
    const size_t helpers = gWorld->GetContagionManager()->GetHelpers().size();
    ASSERT_GE(helpers, 3u);
    const std::vector<uint8_t> bytes = SavedChunk();

    // Loaded into a world whose calamities and contagion were cleared.
    manager.DestroyCalamities();
    gWorld->ResetContagionManager();
    auto file = VHDbFake::File(bytes);
    VHPCalamityHelper loaded;
    ASSERT_EQ(loaded.Load(0, 231, *file), keseOK);
    ASSERT_EQ(loaded.RepairPointers(0, 231), keseOK);
    manager.RestorePending();
    EXPECT_EQ(kinds(), before);
    std::vector<int64_t> restored;
    for (VHCalamity* const calamity : manager.GetCalamities()) {
        VHUnit* const unit = calamity->GetTargetUnit();
        restored.push_back(unit != nullptr ? static_cast<int64_t>(unit->mUnitID) : -1);
    }
    EXPECT_EQ(restored, targets);
    EXPECT_EQ(gWorld->GetContagionManager()->GetHelpers().size(), helpers);
    EXPECT_EQ(SavedChunk(), bytes);
}
