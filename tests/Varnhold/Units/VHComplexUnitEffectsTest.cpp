// The unit's presentation state and the effects on it: starting animations and their frame
// sounds, swapping the graphic object, the effect height, area effects made, laid and removed,
// morale, contagions and the disabled state of air bases.
#include <gtest/gtest.h>

#include <vector>

#include "VHAreaEffectTestSupport.h"
#include "VHOrbital.h"
#include "VHSoundObject.h"
#include "VHUnitTestSupport.h"
#include "VHWheel.h"

namespace {

using namespace VHUnitTest;
using VHDbDataRoot::kFixtureAirport;
using VHDbDataRoot::kFixtureSwordsman;

constexpr long kAttack = 3;

class VHComplexUnitEffectsTest : public ::testing::Test
{
protected:
    VHComplexUnitEffectsTest()
        : mWorld(32), mUnit(mWorld.Make(kFixtureSwordsman, 1, 32.5f, 32.5f)), mGraphic(mUnit)
    {
        mGraphic.Slot(kAttack, 10, 19, 100, 0, true);
        mGraphic.Slot(2, 0, 3, 100, 0, true);
        mGraphic.Slot(13, 20, 23, 100, 0, true);
        mSound.mSampleId = 5;
        mGraphic.mObject.mSound1[kAttack] = &mSound;
        mGraphic.mObject.mSound1Frame[kAttack] = 12;
        mGraphic.mObject.mSound2[kAttack] = &mOtherSound;
        mGraphic.mObject.mSound2Frame[kAttack] = 10;
        mOtherSound.mSampleId = 6;
    }
    ~VHComplexUnitEffectsTest() override { mUnit->ReleaseSound(); }

    unsigned long Frame() const { return mUnit->mPhysicalModel.mFrame; }

    DrivenSimulation mSimulation;
    RecordingSounds mSounds;
    FixtureClasses mClasses;
    UnitWorld mWorld;
    VHComplexUnit* mUnit;
    TestGraphic mGraphic;
    VHSoundObject mSound;
    VHSoundObject mOtherSound;
};

TEST_F(VHComplexUnitEffectsTest, SetAnimationStartsAtTheFrameAndPlaysItsSound)
{
    struct Case
    {
        long frame;
        bool quiet;
        unsigned long shown;
        int64_t next;
        long sample; // -1: no sound
    } cases[] = {
        {-1, false, 10, 11, 6},  // the first frame, with its sound-2 object
        {12, false, 12, 13, 5},  // a sound-1 frame
        {12, true, 12, 13, -1},  // quiet: no sound
        {15, false, 15, 16, -1}, // a frame without a sound
        {19, false, 19, 10, -1}, // the last frame is followed by the first
    };
    for (const Case& c : cases) {
        mUnit->mAnimation = 0;
        mUnit->mAnimationCounter = 7;
        const size_t played = mSounds.mNodes.size();
        mUnit->SetAnimation(kAttack, c.frame, c.quiet);
        EXPECT_EQ(mUnit->mAnimation, kAttack);
        EXPECT_EQ(Frame(), c.shown) << c.frame;
        EXPECT_EQ(mUnit->mNextFrame, c.next) << c.frame;
        EXPECT_EQ(mUnit->mAnimationCounter, 0);
        EXPECT_EQ(mUnit->mAnimationFlag, c.quiet);
        if (c.sample < 0) {
            EXPECT_EQ(mUnit->mSound, nullptr) << c.frame;
            EXPECT_EQ(mSounds.mNodes.size(), played);
        } else {
            ASSERT_EQ(mSounds.mNodes.size(), played + 1) << c.frame;
            EXPECT_EQ(mSounds.mNodes.back()->mSample, static_cast<unsigned long>(c.sample));
            EXPECT_EQ(mUnit->mSound, mSounds.mNodes.back());
        }
    }
}

TEST_F(VHComplexUnitEffectsTest, APlayingSoundStopsEvenOnAQuietStart)
{
    mUnit->SetAnimation(kAttack, 12, false);
    ASSERT_EQ(mSounds.mNodes.size(), 1u);
    mUnit->SetAnimation(kAttack, 15, true);
    EXPECT_TRUE(mSounds.mNodes[0]->mStopped);
    EXPECT_EQ(mUnit->mSound, nullptr);
}

TEST_F(VHComplexUnitEffectsTest, AnimationsTwoAndThirteenAreNotRestarted)
{
    for (const long animation : {2L, 13L}) {
        mUnit->SetAnimation(animation, -1, false);
        mUnit->mPhysicalModel.mFrame = 2 + (animation == 13 ? 20 : 0);
        mUnit->mNextFrame = 99;
        mUnit->mAnimationCounter = 40;
        mUnit->SetAnimation(animation, -1, false);
        EXPECT_EQ(mUnit->mNextFrame, 99) << animation;
        EXPECT_EQ(mUnit->mAnimationCounter, 40) << animation;
        EXPECT_EQ(Frame(), 2u + (animation == 13 ? 20u : 0u)) << animation;
    }
}

TEST_F(VHComplexUnitEffectsTest, AFoundationKeepsItsModelAndFrame)
{
    mUnit->mPhysicalModel.mFrame = 4;
    mUnit->SetFoundation(true);
    mUnit->mPlayerUnitClass->mGraphic = &mGraphic.mObject;
    mUnit->SetAnimation(kAttack, 12, false);
    EXPECT_EQ(Frame(), 4u);
    EXPECT_EQ(mUnit->mAnimation, kAttack);
    EXPECT_EQ(mUnit->mNextFrame, 13);
    // The sound follows the frame the model shows, which has none.
    EXPECT_EQ(mUnit->mSound, nullptr);
    mUnit->SetFoundation(false);
}

// Without a graphic object, or for an animation number outside the tables, only the unit's own
// state changes: nothing is read from the tables.
TEST_F(VHComplexUnitEffectsTest, AnimationsWithoutTablesOnlyChangeTheUnitsState)
{
    mUnit->SetAnimation(kAttack, 12, false);
    ASSERT_NE(mUnit->mSound, nullptr);
    mUnit->SetAnimation(40, -1, false);
    EXPECT_EQ(mUnit->mAnimation, 40);
    EXPECT_EQ(mUnit->mSound, nullptr);
    EXPECT_EQ(mUnit->GetEffectHeight(true), 0.0f);
    mUnit->mPlayerUnitClass->mGraphic = nullptr;
    mUnit->SetAnimation(kAttack, 5, false);
    EXPECT_EQ(mUnit->mAnimation, kAttack);
    EXPECT_EQ(mUnit->mNextFrame, 6);
    mUnit->SwapGraphic(nullptr, nullptr);
    mUnit->mPlayerUnitClass->mGraphic = &mGraphic.mObject;
}

// A graphic of one animation slot with parts.
struct PartsGraphic
{
    PartsGraphic(long first, long last, size_t turrets, size_t orbitals, size_t wheels)
    {
        object.mFirstFrame[kAttack] = first;
        object.mLastFrame[kAttack] = last;
        object.mFrameCount[kAttack] = last - first + 1;
        for (size_t i = 0; i < turrets; ++i)
            object.mTurretParts.push_back(nullptr);
        for (size_t i = 0; i < orbitals; ++i) {
            object.mOrbitals.push_back(new VHOrbital());
            object.mOrbitals.back()->mSpeed = static_cast<float>(i + 1);
        }
        for (size_t i = 0; i < wheels; ++i)
            object.mWheels.push_back(new VHWheel(nullptr));
    }
    ~PartsGraphic()
    {
        object.mTurretParts.clear(); // no parts behind the entries
        for (VHOrbital* const orbital : object.mOrbitals)
            delete orbital;
        object.mOrbitals.clear();
        for (VHWheel* const wheel : object.mWheels)
            delete wheel;
        object.mWheels.clear();
    }
    VHGraphicObject object;
};

TEST_F(VHComplexUnitEffectsTest, SwapGraphicKeepsThePlaceInTheAnimationAndThePartAngles)
{
    PartsGraphic oldGraphic(0, 9, 2, 1, 1);
    PartsGraphic newGraphic(100, 119, 3, 2, 2);
    mUnit->mAnimation = kAttack;
    mUnit->mPlayerUnitClass->mGraphic = &oldGraphic.object;
    mUnit->LoadMedia(false);
    ASSERT_EQ(mUnit->mNumTurretAngles, 2u);
    mUnit->mTurretAngles[0] = 0.25f;
    mUnit->mTurretAngles[1] = -1.5f;
    mUnit->mOrbitals[0]->mAngle = 0.75f;
    mUnit->mWheels[0]->mAngle = 2.0f;
    mUnit->mPhysicalModel.mFrame = 5; // the sixth of ten frames: half way
    mUnit->mPlayerUnitClass->mGraphic = &newGraphic.object;
    mUnit->SwapGraphic(&oldGraphic.object, &newGraphic.object);
    EXPECT_EQ(Frame(), 110u);
    EXPECT_EQ(mUnit->mNextFrame, 111);
    ASSERT_EQ(mUnit->mNumTurretAngles, 3u);
    EXPECT_EQ(mUnit->mTurretAngles[0], 0.25f);
    EXPECT_EQ(mUnit->mTurretAngles[1], -1.5f);
    EXPECT_EQ(mUnit->mTurretAngles[2], 0.0f);
    ASSERT_EQ(mUnit->mNumOrbitals, 2u);
    EXPECT_EQ(mUnit->mOrbitals[0]->mAngle, 0.75f);
    EXPECT_EQ(mUnit->mOrbitals[1]->mAngle, 0.0f);
    EXPECT_EQ(mUnit->mOrbitals[1]->mSpeed, 2.0f);
    ASSERT_EQ(mUnit->mNumWheels, 2u);
    EXPECT_EQ(mUnit->mWheels[0]->mAngle, 2.0f);

    // Back to fewer turrets: the count follows the array the turret code walks.
    mUnit->mPhysicalModel.mFrame = 119; // the last frame maps to the last frame
    mUnit->mPlayerUnitClass->mGraphic = &oldGraphic.object;
    mUnit->SwapGraphic(&newGraphic.object, &oldGraphic.object);
    EXPECT_EQ(Frame(), 9u);
    EXPECT_EQ(mUnit->mNextFrame, 0);
    EXPECT_EQ(mUnit->mNumTurretAngles, 2u);
    EXPECT_EQ(mUnit->mTurretAngles[1], -1.5f);
    mUnit->mPlayerUnitClass->mGraphic = &mGraphic.mObject;
}

TEST_F(VHComplexUnitEffectsTest, TheEffectHeightScalesWithConstructionProgress)
{
    GEModel* const model = new GEModel(UString("body"));
    GEBoundingBox box;
    box.mMinimum = GE3DPoint(-1.0f, -1.0f, 0.0f);
    box.mMaximum = GE3DPoint(1.0f, 1.0f, 2.0f);
    model->AddFrame(GETransformation(), box);
    mGraphic.mObject.mModels[kAttack] = model;
    mUnit->mAnimation = kAttack;
    mUnit->mPhysicalModel.mTransformation.SetPosition(GE3DPoint(32.5f, 32.5f, 0.5f));
    mUnit->mPlayerUnitClass->mScale = 1.5f;
    const float built = mUnit->GetEffectHeight(false);
    EXPECT_FLOAT_EQ(built, (2.0f + 0.5f) * 1.5f);
    mUnit->mIsComplete = false;
    mUnit->mHitPoints = mUnit->GetMaxHitPoints() / 2;
    EXPECT_FLOAT_EQ(mUnit->GetEffectHeight(false), built * 0.5f);
    mUnit->mIsComplete = true;
    mGraphic.mObject.mModels[kAttack] = nullptr;
    model->Dereference();
}

TEST_F(VHComplexUnitEffectsTest, MoraleBonusAndPenaltyShareTheDamage)
{
    VHComplexUnit& unit = *mUnit;
    struct Case
    {
        int64_t bonus, penalty;
        long damage, result;
    } cases[] = {
        {0, 0, 10, 10}, {1, 0, 10, 2}, {0, 1, 10, 16}, {1, 1, 10, 8},    {3, 0, 3, 1},
        {1, 0, 5, 1},   {0, 2, 5, 8},  {1, 0, 0, 0},   {0, 1, -10, -16},
    };
    for (const Case& c : cases) {
        unit.mMoraleBonus = c.bonus;
        unit.mMoralePenalty = c.penalty;
        long result = -1;
        unit.ApplyMorale(c.damage, result);
        EXPECT_EQ(result, c.result) << c.bonus << " " << c.penalty << " " << c.damage;
        EXPECT_EQ(unit.ApplyMorale(c.damage), c.result);
    }
    unit.mMoraleBonus = 0;
    unit.mMoralePenalty = 0;
}

TEST_F(VHComplexUnitEffectsTest, ContagionsAlreadyCarriedAreNotCaught)
{
    VHComplexUnit* const source = mWorld.Make(kFixtureSwordsman, 2, 33.5f, 32.5f);
    source->mCalamityFlags = 0x5;
    mUnit->mCalamityFlags = 0x5;
    unsigned long flags = 99;
    EXPECT_FALSE(mUnit->GetCatchableContagions(source, flags));
    EXPECT_EQ(flags, 0u);
    EXPECT_TRUE(mUnit->HasCalamityFlag(0x4));
    EXPECT_FALSE(mUnit->HasCalamityFlag(0x2));
    // Without calamity classes nothing is catchable either.
    mUnit->mCalamityFlags = 0;
    EXPECT_FALSE(mUnit->GetCatchableContagions(source, flags));
    EXPECT_FALSE(mUnit->GetCatchableContagions(nullptr, flags));
}

// The air traffic of a simulation that records both directions.
class AirTraffic : public DrivenSimulation
{
public:
    void AddAirport(VHComplexUnit* airport, long slot) override
    {
        mAdded.push_back({airport, slot});
    }
    std::vector<std::pair<VHComplexUnit*, long>> mAdded;
};

TEST(VHComplexUnitDisabledTest, AnAirBaseLeavesAirTrafficOnceWhenDisabled)
{
    AirTraffic traffic;
    FixtureClasses classes;
    UnitWorld world(32);
    VHComplexUnit* const airport = world.Make(kFixtureAirport, 1, 20.0f, 20.0f);
    airport->SetDisabled(true, 7);
    airport->SetDisabled(true, 7);
    EXPECT_TRUE(airport->mDisabled);
    ASSERT_EQ(traffic.mAirportsRemoved.size(), 1u);
    EXPECT_EQ(traffic.mAirportsRemoved[0], airport);
    airport->SetDisabled(false, 0);
    ASSERT_EQ(traffic.mAdded.size(), 1u);
    EXPECT_EQ(traffic.mAdded[0].second, 1);
    // A unit that is no air base only changes its flag.
    VHComplexUnit* const soldier = world.Make(kFixtureSwordsman, 1, 24.5f, 24.5f);
    soldier->SetDisabled(true, 0);
    EXPECT_TRUE(soldier->mDisabled);
    EXPECT_EQ(traffic.mAirportsRemoved.size(), 1u);
}

// The unit's side of area effects with the fixture's templates: a cloak of radius 3 (a circle) and
// a morale of radius 4 (a square), both at the scale 1.5.
TEST_F(VHComplexUnitEffectsTest, AreaEffectsAreMadeLaidFeltAndRemoved)
{
    VHAETest::AreaEffectTables tables(mClasses);
    VHComplexUnit* const neighbour = mWorld.Make(kFixtureSwordsman, 1, 33.5f, 32.5f);
    // Within the morale's 6 tiles but beyond the cloak's 4.5.
    VHComplexUnit* const farther = mWorld.Make(kFixtureSwordsman, 1, 37.5f, 32.5f);
    VHAETest::GiveEffects(
        mUnit, {0, VHDbDataRoot::kAreaEffectCloaking, -1, VHDbDataRoot::kAreaEffectMorale}, 1.5f);
    EXPECT_EQ(mUnit->mAreaEffectCount, 2);
    ASSERT_EQ(mUnit->mAreaEffectsGenerated.GetCount(), 2u);
    EXPECT_EQ(mUnit->mAreaEffectsGenerated.mEffects[0]->GetKind(), kVHAreaEffectCloaking);
    EXPECT_EQ(mUnit->mAreaEffectsGenerated.mEffects[1]->GetKind(), kVHAreaEffectMorale);
    // Made again: the old ones go first.
    mUnit->MakeAreaEffects();
    EXPECT_EQ(mUnit->mAreaEffectCount, 2);
    EXPECT_EQ(mUnit->mAreaEffectsGenerated.GetCount(), 2u);
    // Made effects stand at their unit before any pass of the manager, and so do those of a
    // unit made with them.
    for (const VHAreaEffect* const effect : mUnit->mAreaEffectsGenerated.mEffects)
        EXPECT_EQ(effect->mPosition, GE2DPoint(32.5f, 32.5f));
    VHComplexUnit* const made = mWorld.Make(kFixtureSwordsman, 1, 30.5f, 34.5f);
    ASSERT_EQ(made->mAreaEffectsGenerated.GetCount(), 2u);
    for (const VHAreaEffect* const effect : made->mAreaEffectsGenerated.mEffects)
        EXPECT_EQ(effect->mPosition, GE2DPoint(30.5f, 34.5f));
    // Its effects hold it: they go first, so that the world's end lets it go.
    made->mAreaEffectsGenerated.Release();

    // Under construction the unit lays nothing.
    mUnit->mIsComplete = false;
    mUnit->ApplyAreaEffects();
    EXPECT_EQ(neighbour->mAreaEffectsAffecting.GetCount(), 0u);
    mUnit->mIsComplete = true;
    mUnit->ApplyAreaEffects();
    // One search with the largest radius serves both effects.
    EXPECT_EQ(neighbour->mAreaEffectsAffecting.GetCount(), 2u);
    EXPECT_EQ(farther->mAreaEffectsAffecting.GetCount(), 1u);
    EXPECT_TRUE(neighbour->mIsCloakable);
    EXPECT_FALSE(farther->mIsCloakable);

    VHGraphicEffect* graphic = nullptr;
    EXPECT_TRUE(neighbour->HasEffect(kVHAreaEffectMorale));
    EXPECT_FALSE(neighbour->HasEffect(kVHAreaEffectHealing));
    EXPECT_FALSE(neighbour->GetEffect(kVHAreaEffectHealing, graphic));
    EXPECT_TRUE(neighbour->GetEffect(kVHAreaEffectCloaking, graphic));
    EXPECT_TRUE(farther->HasEffect(kVHAreaEffectMorale));

    mUnit->UpdateAreaEffects(250);
    EXPECT_EQ(mUnit->mAreaEffectsGenerated.mEffects[0]->mPosition, GE2DPoint(32.5f, 32.5f));

    // Removed: the cloak gives the unit its class's flag back.
    neighbour->RemoveAffectingAreaEffects();
    EXPECT_EQ(neighbour->mAreaEffectsAffecting.GetCount(), 0u);
    EXPECT_FALSE(neighbour->mIsCloakable);
    EXPECT_FALSE(neighbour->HasEffect(kVHAreaEffectMorale));
    for (VHComplexUnit* const unit : {mUnit, farther})
        unit->RemoveAffectingAreaEffects();
    VHAETest::GiveEffects(mUnit, {});
}

} // namespace
