/*
 * Casts area calamities in a small fixture world, ticks them until they land and looks at which
 * units were caught. The landing picks the units once, by distance and by the caster's player's
 * stance, and stores them in a contagion helper that the calamity refers to by number. The tests
 * therefore tick first, check the landing flag and then look up the helper. Damage in later ticks
 * goes to the stored units, wherever they stand by then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "VHCCAreaEffect.h"
#include "VHCalamityTestSupport.h"
#include "VHComplexUnit.h"
#include "VHContagionHelper.h"
#include "VHContagionManager.h"

using namespace VHCalamityTest;
using VHDbDataRoot::kFixtureCitizen;

namespace {

// The helper that holds a landed calamity's afflicted units.
VHContagionHelper* Afflicted(VHCalamity* calamity)
{
    // The calamity keeps the number of its helper in mIntPlaceHolder1, which is meaningful once it
    // has landed. Callers check the result for null before they use it.
    VHContagionManager* const contagion = gWorld->GetContagionManager();
    return contagion != nullptr ? contagion->GetContagionHelper(calamity->mIntPlaceHolder1)
                                : nullptr;
}

// Compares addresses, not unit ids, and needs a helper that is not null.
bool Holds(const VHContagionHelper* helper, const VHUnit* unit)
{
    const std::vector<VHUnit*>& units = helper->GetUnits();
    return std::find(units.begin(), units.end(), unit) != units.end();
}

} // namespace

TEST(VHCCAreaEffectTest, TheLandingAfflictsOnlyTheUnitsOfPlayersTheCasterDoesNotCallAllies)
{
    // The area (radius 3) lands on tile (32, 32) when the source effect's 600 ms have run.
    struct Case
    {
        const char* name;
        long owner;
        // A stance of 0 spares the owner's units and 2 exposes them, for nature (player 0) just as
        // for another player.
        int64_t stance; // the caster's player's stance toward the owner
        float x;
        bool afflicted;
    };
    // All units stand at y 32.5. At x 33.5 a unit is well inside the radius of 3, so the stance
    // alone decides. At 37.5 it is about 5 tiles from the middle, and even an enemy is spared.
    const Case cases[] = {
        {"own unit", 1, 0, 33.5f, false},       {"enemy", 2, 2, 33.5f, true},
        {"ally", 2, 0, 33.5f, false},           {"nature, not allied", 0, 2, 33.5f, true},
        {"nature, allied", 0, 0, 33.5f, false}, {"enemy beyond the radius", 2, 2, 37.5f, false},
    };
    for (const Case& c : cases) {
        // A new scene for each row keeps units and stances of one case out of the next.
        CalamityScene scene;
        VHUnitTest::UnitWorld& world = scene.mWorld;
        // The stance is set from the caster's player toward the owner, the direction the landing
        // asks about. The caster's own units are spared without one.
        if (c.owner != 1)
            VHUnitTest::SetStance(world.mPlayers[1], world.mPlayers[c.owner], c.stance);
        VHComplexUnit* const caster = world.Make(kFixtureCitizen, 1, 25.5f, 25.5f);
        VHComplexUnit* const unit = world.Make(kFixtureCitizen, c.owner, c.x, 32.5f);
        ASSERT_TRUE(
            scene.Manager().CreateLocationCalamity(kAreaEffect, caster->mUnitID, 32, 32, 1));
        VHCalamity* const calamity = scene.Active(0);
        // Six ticks of 100 ms make up the 600 ms of the source effect.
        scene.Ticks(6);
        ASSERT_TRUE(calamity->mBoolPlaceHolder1) << c.name;
        VHContagionHelper* const helper = Afflicted(calamity);
        ASSERT_NE(helper, nullptr) << c.name;
        EXPECT_EQ(Holds(helper, unit), c.afflicted) << c.name;
    }
}

TEST(VHCCAreaEffectTest, UnitsThatLeaveStayAfflictedAndThoseThatComeLaterAreSpared)
{
    CalamityScene scene;
    VHUnitTest::UnitWorld& world = scene.mWorld;
    VHUnitTest::SetStance(world.mPlayers[1], world.mPlayers[2], 2);
    VHComplexUnit* const caster = world.Make(kFixtureCitizen, 1, 25.5f, 25.5f);
    VHComplexUnit* const leaver = world.Make(kFixtureCitizen, 2, 32.5f, 32.5f);
    VHComplexUnit* const latecomer = world.Make(kFixtureCitizen, 2, 40.5f, 40.5f);
    ASSERT_TRUE(scene.Manager().CreateLocationCalamity(kAreaEffect, caster->mUnitID, 32, 32, 1));
    VHCalamity* const calamity = scene.Active(0);
    scene.Ticks(6);
    ASSERT_TRUE(calamity->mBoolPlaceHolder1);
    // The two units change places after the landing: the leaver goes 8 tiles away on both axes and
    // the latecomer stands in the middle of the area.
    leaver->SetLocation(GE3DPoint(40.5f, 40.5f, 0.0f), true);
    latecomer->SetLocation(GE3DPoint(32.5f, 32.5f, 0.0f), true);
    // Hit points are read after the landing, so the comparison below covers the five later ticks
    // and leaves out any loss at the landing itself.
    const int64_t full = latecomer->GetHitPoints();
    const int64_t before = leaver->GetHitPoints();
    scene.Ticks(5);
    VHContagionHelper* const helper = Afflicted(calamity);
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(Holds(helper, leaver));
    EXPECT_LT(leaver->GetHitPoints(), before);
    EXPECT_FALSE(Holds(helper, latecomer));
    EXPECT_EQ(latecomer->GetHitPoints(), full);
}

TEST(VHCCAreaEffectTest, AnExtraDamageWithoutEffectsLandsAndMarksOnItsFirstUpdate)
{
    CalamityScene scene;
    VHUnitTest::UnitWorld& world = scene.mWorld;
    VHUnitTest::SetStance(world.mPlayers[1], world.mPlayers[2], 2);
    // This is the class object the manager casts from, so the changes below have to be made before
    // the cast.
    VHCCAEExtraDamage* const extra = scene.mTables.Class<VHCCAEExtraDamage>(kExtraDamage);
    ASSERT_NE(extra, nullptr);
    // The class as a row without source and landing effects makes it: both delays 0.
    extra->mSourceEffect = nullptr;
    extra->mInfectEffect = nullptr;
    extra->mDelay = 0.0f;
    extra->mSecondDelay = 0.0f;
    VHComplexUnit* const caster = world.Make(kFixtureCitizen, 1, 25.5f, 25.5f);
    VHComplexUnit* const enemy = world.Make(kFixtureCitizen, 2, 33.5f, 32.5f);
    ASSERT_TRUE(scene.Manager().CreateLocationCalamity(kExtraDamage, caster->mUnitID, 33, 32, 1));
    VHCalamity* const calamity = scene.Active(0);
    // With both delays 0, a single update must set both flags and fill the helper.
    scene.Tick();
    EXPECT_TRUE(calamity->mBoolPlaceHolder1);
    EXPECT_TRUE(calamity->mBoolPlaceHolder2);
    VHContagionHelper* const helper = Afflicted(calamity);
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(Holds(helper, enemy));
}
