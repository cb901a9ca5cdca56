#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "VHComplexUnit.h"
#include "VHDbMediaFakes.h"
#include "VHGraphicEffect.h"
#include "VHPMNaval.h"
#include "VHPMSeaAnimal.h"
#include "VHPMSubmergedNaval.h"
#include "VHShipTestSupport.h"
#include "VHUGAttackUnit.h"
#include "VHUUShips.h"
#include "VHUnitAction.h"
#include "UMFastMath.h"
#include "VHPhysicsModels.h"

using namespace VHShipTest;
using namespace VHDbDataRoot;

namespace {

float Height(const VHComplexUnit* unit)
{
    return unit->mPhysicalModel.mTransformation.GetPosition().z;
}

TEST(VHPMNavalTest, TheModelsTakeTheirSlots)
{
    SeaScene scene;
    EXPECT_NE(dynamic_cast<VHPMNaval*>(gPhysicsModels[kVHPhysicsNaval]), nullptr);
    EXPECT_NE(dynamic_cast<VHPMSubmergedNaval*>(gPhysicsModels[kVHPhysicsSubmerged]), nullptr);
    EXPECT_NE(dynamic_cast<VHPMSeaAnimal*>(gPhysicsModels[kVHPhysicsSeaAnimal]), nullptr);
    EXPECT_EQ(FixtureClasses::Get(kFixtureWarship)->mPhysicsModel, gPhysicsModels[kVHPhysicsNaval]);
    EXPECT_EQ(FixtureClasses::Get(kFixtureWhale)->mPhysicsModel,
              gPhysicsModels[kVHPhysicsSeaAnimal]);
}

TEST(VHPMNavalTest, AShipAtRestBobsWithAPeriodOfFourSeconds)
{
    SeaScene scene;
    VHComplexUnit* const ship = scene.Ship(kFixtureWarship, 60.5f, 60.5f);
    ship->mPhysicsAction = kVHMovePhaseIdle;
    const float bobHeight = ship->mUnitClass->mBobHeight;
    const float bobPitch = ship->mUnitClass->mBobPitch;
    std::vector<float> heights;
    float lowest = 0.0f;
    float highest = -1.0f;
    float steepest = 0.0f;
    for (long tick = 0; tick < 80; ++tick) {
        scene.Tick();
        const float z = Height(ship);
        heights.push_back(z);
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
        steepest = std::max(steepest, std::fabs(VHPMPitchOf(ship->mPhysicalModel.mTransformation)));
    }
    EXPECT_NEAR(lowest, -bobHeight, 1e-3f);
    EXPECT_NEAR(highest, 0.0f, 1e-3f);
    EXPECT_NEAR(steepest, bobPitch / 2.0f, 2e-3f);
    // 40 ticks of 0.1 s later the ship is where it was.
    for (size_t i = 0; i + 40 < heights.size(); ++i)
        EXPECT_NEAR(heights[i], heights[i + 40], 1e-5f) << i;
    // It stays on its tile and keeps its heading.
    EXPECT_EQ(ship->mTileX, 60);
    EXPECT_NEAR(ship->GetHeading(), 0.0f, 1e-5f);
}

TEST(VHPMNavalTest, ASinkingShipPitchesToSeventyTwoDegreesAndOnlySmallShipsRoll)
{
    struct Case
    {
        const char* name;
        float heading;
        float scale;
        float pitch;
        bool rolls;
    };
    const Case cases[] = {
        {"heading 0: stern down", 0.0f, 1.0f, 1.2566371f, true},
        {"heading 3: bow down", 3.0f, 1.0f, -1.2566371f, true},
        {"a large ship does not roll", 0.0f, 4.0f, 1.2566371f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeaScene scene;
        VHUnitClass* const warship = FixtureClasses::Get(kFixtureWarship);
        warship->mScale = c.scale;
        VHComplexUnit* const ship = scene.Ship(kFixtureWarship, 60.5f, 60.5f);
        GETransformation placement = ship->mPhysicalModel.mTransformation;
        placement.SetOrientationYPR(c.heading, 0.0f, 0.0f);
        ship->SetTransformation(placement, true);
        ship->mPhysicsAction = kVHMovePhaseDeath;
        float lastZ = Height(ship);
        float largestRoll = 0.0f;
        for (long tick = 0; tick < 60; ++tick) {
            scene.Tick();
            EXPECT_LE(Height(ship), lastZ);
            lastZ = Height(ship);
            const GETransformation& t = ship->mPhysicalModel.mTransformation;
            largestRoll = std::max(largestRoll, static_cast<float>(std::fabs(t.GetRoll())));
        }
        // About 72 degrees: the pitch rate brakes toward it and may pass it by one tick's turn.
        EXPECT_NEAR(VHPMPitchOf(ship->mPhysicalModel.mTransformation), c.pitch, 0.08f);
        EXPECT_LT(lastZ, -1.0f);
        EXPECT_EQ(largestRoll > 0.01f, c.rolls);
    }
}

TEST(VHPMNavalTest, AWarshipSailsToItsWaypointOnTheWater)
{
    SeaScene scene;
    VHComplexUnit* const ship = scene.Ship(kFixtureWarship, 50.5f, 60.5f);
    SeaScene::Sail(ship, {GE3DPoint(58.5f, 60.5f, 0.0f), GE3DPoint(58.5f, 70.5f, 0.0f)});
    for (long tick = 0; tick < 200 && !ship->mWaypoints.empty(); ++tick) {
        scene.Tick();
        EXPECT_LE(std::fabs(Height(ship)), ship->mUnitClass->mBobHeight + 1e-4f);
    }
    EXPECT_TRUE(ship->mWaypoints.empty());
    EXPECT_EQ(ship->mTileX, 58);
    EXPECT_GE(ship->mTileY, 69);
}

TEST(VHPMNavalTest, ADiverDivesOverDeepWaterAndRisesOverAHighSeaBed)
{
    SeaScene scene;
    SetSeabed(*scene.Map(), 62, 55, 72, 66, -0.2f);
    VHComplexUnit* const diver = scene.Ship(kFixtureDiver, 50.5f, 60.5f, 1, -0.4f);
    SeaScene::Sail(diver, {GE3DPoint(70.5f, 60.5f, 0.0f)});
    float deepest = 0.0f;
    for (long tick = 0; tick < 300; ++tick) {
        const float before = Height(diver);
        scene.Tick();
        // One step of the dive depth per tick, never more.
        EXPECT_LE(std::fabs(Height(diver) - before), kVHDiveStep + 1e-6f) << tick;
        deepest = std::min(deepest, Height(diver));
    }
    EXPECT_LT(deepest, -0.55f);
    // Over the high sea bed it has come up to -0.4 and stays there.
    EXPECT_EQ(diver->mTileX, 70);
    EXPECT_NEAR(Height(diver), kVHShallowDiveDepth, 1e-4f);
}

TEST(VHPMNavalTest, ADiverMeetsOnlyOtherDivingUnitsOnTheTilesAroundIt)
{
    struct Case
    {
        const char* name;
        long otherType;
        float otherZ;
        bool pushed;
    };
    const Case cases[] = {
        {"another diver", kFixtureDiver, -1.0f, true},
        {"a whale", kFixtureWhale, -1.0f, true},
        {"a warship above", kFixtureWarship, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeaScene scene;
        VHComplexUnit* const diver = scene.Ship(kFixtureDiver, 60.5f, 60.5f, 1, -1.0f);
        VHComplexUnit* const other = scene.Ship(c.otherType, 60.7f, 60.6f, 2, c.otherZ);
        for (VHComplexUnit* const unit : {diver, other}) {
            unit->mCollisionRadius = 0.5f;
            unit->mIsCollidable = 1;
            unit->mPush = GE2DPoint(0.0f, 0.0f);
        }
        static_cast<VHPMSubmergedNaval*>(gPhysicsModels[kVHPhysicsSubmerged])->Collide(diver);
        const bool pushed = diver->mPush.x != 0.0f || diver->mPush.y != 0.0f ||
                            other->mPush.x != 0.0f || other->mPush.y != 0.0f;
        EXPECT_EQ(pushed, c.pushed);
    }
}

TEST(VHPMNavalTest, ASeaAnimalSwimsToTheHeightOfItsWaypoints)
{
    SeaScene scene;
    VHComplexUnit* const whale = scene.Ship(kFixtureWhale, 50.5f, 60.5f, 0, -1.0f);
    SeaScene::Sail(whale, {GE3DPoint(56.5f, 60.5f, -2.0f), GE3DPoint(62.5f, 60.5f, -0.8f)});
    float deepest = 0.0f;
    for (long tick = 0; tick < 300 && !whale->mWaypoints.empty(); ++tick) {
        scene.Tick();
        deepest = std::min(deepest, Height(whale));
    }
    EXPECT_TRUE(whale->mWaypoints.empty());
    EXPECT_LT(deepest, -1.5f);
    EXPECT_NEAR(Height(whale), -0.8f, 0.1f);
}

TEST(VHPMNavalTest, ASeaAnimalThatLeapsMakesOneSplashWhenItComesBackDown)
{
    // An effect table whose row 13 is the splash.
    VHDbFake::Services services;
    std::string rows = "label,mID,mKind,mMediaIndex,mLinkedEffectIndex1\n";
    for (long row = 0; row <= 13; ++row)
        rows += "e" + std::to_string(row) + "," + std::to_string(row == 13 ? 13 : 0) + ",3,-1,-1\n";
    auto file = VHDbFake::File(VHDbFake::Compile("dbgfxeffects", rows));
    ASSERT_EQ(VHGraphicEffect::LoadTable(file.get()), keseOK);
    ASSERT_NE(VHGraphicEffect::Get(13), nullptr);
    {
        SeaScene scene;
        RecordingPresentation presentation;
        VHComplexUnit* const whale = scene.Ship(kFixtureWhale, 50.5f, 60.5f, 0, -0.5f);
        SeaScene::Sail(whale, {GE3DPoint(54.5f, 60.5f, 1.0f), GE3DPoint(58.5f, 60.5f, -1.5f),
                               GE3DPoint(62.5f, 60.5f, -1.5f)});
        float highest = -1.0f;
        for (long tick = 0; tick < 300 && !whale->mWaypoints.empty(); ++tick) {
            scene.Tick();
            highest = std::max(highest, Height(whale));
        }
        EXPECT_GT(highest, 0.0f);
        ASSERT_EQ(presentation.mPlaced.size(), 1u);
        EXPECT_EQ(presentation.mPlaced[0].second, VHGraphicEffect::Get(13));
        EXPECT_EQ(presentation.mPlaced[0].first.z, 0.0f);
    }
    VHGraphicEffect::UnloadTable();
}

TEST(VHPMNavalTest, ASeaAnimalBanksIntoItsTurnsAndShowsAGentleDive)
{
    SeaScene scene;
    VHComplexUnit* const whale = scene.Ship(kFixtureWhale, 50.5f, 60.5f, 0, -1.0f);
    VHPMSeaAnimal* const model = static_cast<VHPMSeaAnimal*>(gPhysicsModels[kVHPhysicsSeaAnimal]);
    const float maxRoll = whale->mUnitClass->mMaxRoll;
    const float m = whale->GetMaxAngularVelocity();
    struct Case
    {
        float yawRate;
        float roll;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.05f * m, 0.0f},
        {m, 0.9f * 1.1111112f * maxRoll},
        {-m, -0.9f * 1.1111112f * maxRoll},
        {-0.5f * m, -0.4f * 1.1111112f * maxRoll},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(model->ComputeRoll(whale, c.yawRate), c.roll, 1e-5f) << c.yawRate;
    // Without a diving action the pitch shows as it is.
    EXPECT_FLOAT_EQ(model->ComputePitch(whale, -0.7f), -0.7f);
    EXPECT_FLOAT_EQ(model->ComputePitch(whale, 0.3f), 0.3f);
}

// A naval fight's movements: warships crossing (one of them sinking from tick 100), a resting
// warship, a troop ship, a diver and a whale on its depth walk, every unit stepped by its model in
// a fixed order; two runs agree in every tick's checksum and in the units' final out-of-synch
// dumps. The digest of the per-tick checksums changes when the order of the float steps or
// their precision changes.
constexpr unsigned long kSeaDigest = 7250112265484087555ul;

unsigned long RunSea(std::vector<unsigned long>& checksums, std::string& dump)
{
    SeaScene scene;
    VHComplexUnit* const a = scene.Ship(kFixtureWarship, 50.5f, 60.5f, 1);
    VHComplexUnit* const b = scene.Ship(kFixtureWarship, 74.5f, 61.5f, 2);
    VHComplexUnit* const transport = scene.Ship(kFixtureTroopShip, 55.5f, 50.5f, 1);
    VHComplexUnit* const diver = scene.Ship(kFixtureDiver, 70.5f, 50.5f, 2, -0.4f);
    VHComplexUnit* const whale = scene.Ship(kFixtureWhale, 60.5f, 75.5f, 0, -1.0f);
    scene.Ship(kFixtureWarship, 62.5f, 52.5f, 1)->mPhysicsAction = kVHMovePhaseIdle;
    SeaScene::Sail(a, {GE3DPoint(74.5f, 60.5f, 0.0f)});
    SeaScene::Sail(b, {GE3DPoint(50.5f, 61.5f, 0.0f)});
    SeaScene::Sail(transport, {GE3DPoint(60.5f, 56.5f, 0.0f), GE3DPoint(70.5f, 70.5f, 0.0f)});
    SeaScene::Sail(diver, {GE3DPoint(52.5f, 70.5f, 0.0f)});
    std::vector<GE3DPoint> swim = {GE3DPoint(66.5f, 70.5f, 0.0f), GE3DPoint(54.5f, 66.5f, 0.0f),
                                   GE3DPoint(60.5f, 76.5f, 0.0f)};
    whale->mUnitClass->AdjustPath(whale, swim, true);
    SeaScene::Sail(whale, swim);
    unsigned long digest = 2166136261ul;
    for (long tick = 0; tick < 150; ++tick) {
        if (tick == 100)
            b->mPhysicsAction = kVHMovePhaseDeath;
        scene.Tick();
        checksums.push_back(scene.Checksum());
        digest = (digest ^ checksums.back()) * 16777619ul;
    }
    // The fight did what it scripts: the diver stayed below, the shot warship went down.
    EXPECT_LT(Height(diver), 0.0f);
    EXPECT_LT(Height(b), -0.5f);
    dump = VHPMTest::UnitDump(scene.mUnits);
    return digest;
}

TEST(VHPMNavalTest, TwoRunsOfANavalSceneAgreeTickByTickAndMatchTheDigest)
{
    std::vector<unsigned long> first;
    std::vector<unsigned long> second;
    std::string firstDump;
    std::string secondDump;
    const unsigned long digest = RunSea(first, firstDump);
    EXPECT_EQ(RunSea(second, secondDump), digest);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(firstDump.empty());
    EXPECT_EQ(firstDump, secondDump);
    EXPECT_EQ(digest, kSeaDigest);
}

// Two warships for the contact rules: B is made first (the lower id), A at (50.5, 60.5) heading
// east; B's place and heading are given along A's heading (ahead) and across it (to A's left).
struct ContactPair
{
    ContactPair(float ahead, float left, float bYaw)
    {
        mScene.mSimulation.mTime = 10000;
        const float yaw = 0.0f;
        const GE3DPoint a(50.5f, 60.5f, 0.0f);
        GETransformation placement;
        placement.SetOrientationYPR(yaw, 0.0f, 0.0f);
        const GE2DPoint forward(placement.m[0][1], placement.m[1][1]);
        const GE2DPoint side(-forward.y, forward.x);
        mB = Place(a.x + ahead * forward.x + left * side.x, a.y + ahead * forward.y + left * side.y,
                   yaw + bYaw);
        mA = Place(a.x, a.y, yaw);
    }
    VHComplexUnit* Place(float x, float y, float yaw)
    {
        VHComplexUnit* const unit = mScene.Ship(kFixtureWarship, x, y);
        GETransformation placement;
        placement.SetOrientationYPR(yaw, 0.0f, 0.0f);
        placement.SetPosition(GE3DPoint(x, y, 0.0f));
        unit->SetTransformation(placement, true);
        unit->mCollisionRadius = 1.0f;
        unit->mPhysicsAction = kVHMovePhasePath;
        return unit;
    }
    static GE2DPoint Forward(const VHComplexUnit* unit)
    {
        const GETransformation& t = unit->mPhysicalModel.mTransformation;
        return GE2DPoint(t.m[0][1], t.m[1][1]);
    }

    SeaScene mScene;
    VHComplexUnit* mA = nullptr;
    VHComplexUnit* mB = nullptr;
};

// What a contact did to both ships: A's push along its own heading and B's along its own (in
// multiples of the ships' maximum velocity), the speeds after it, and the result.
struct ContactOutcome
{
    float mPushA;
    float mPushB;
    float mSpeedA;
    float mSpeedB;
    bool mIgnored;
};

TEST(VHPMNavalTest, ShipsSettleTheirContactsByTheirOwnRules)
{
    const float kHalfTurn = static_cast<float>(kUMHalfPi);
    enum Setup
    {
        kBoth,
        kBStill,
        kBothStill,
        kBPushed,
        kBAttacking
    };
    struct Case
    {
        const char* mName;
        float mAhead;
        float mLeft;
        float mBYaw;
        Setup mSetup;
        ContactOutcome mLand;
        ContactOutcome mNaval;
    } cases[] = {
        // Side by side, B beside A's line farther than the land band (0.5) but within the ships'
        // (0.75): only a ship takes it as a side step; it waits on B, backs off and stops.
        {"wide side step",
         0.8f,
         0.6f,
         0.0f,
         kBStill,
         {0.0f, 0.0f, 2.0f, 0.0f, true},
         {-0.75f, 0.0f, 0.0f, 0.0f, false}},
        // B ahead beyond half the two sizes: a land unit side-steps only standing still, a ship
        // whenever B is ahead.
        {"side step far ahead",
         1.5f,
         0.3f,
         0.0f,
         kBStill,
         {0.0f, 0.0f, 2.0f, 0.0f, true},
         {-0.75f, 0.0f, 0.0f, 0.0f, false}},
        // B crosses A's line behind its own crossing point: B makes way in both rules, but only
        // the land rule slows A to a quarter (A's path is as long as B's and B's id is lower).
        {"crossing, B makes way",
         0.5f,
         0.3f,
         kHalfTurn,
         kBoth,
         {0.0f, 0.75f, 0.5f, 2.0f, false},
         {0.0f, 0.75f, 2.0f, 2.0f, false}},
        // B farther from the crossing than A: a ship stops and backs off its line at its full
        // maximum velocity.
        {"crossing, B backs off",
         0.5f,
         -0.6f,
         kHalfTurn,
         kBoth,
         {0.0f, -0.75f, 0.5f, 2.0f, false},
         {0.0f, -1.0f, 2.0f, 0.0f, false}},
        // A ship still counted as pushed, or on an attack, does not make way: A backs off and,
        // the crossing being ahead of it, stops.
        {"crossing, B pushed",
         0.5f,
         0.3f,
         kHalfTurn,
         kBPushed,
         {0.0f, 0.75f, 0.5f, 2.0f, false},
         {-0.75f, 0.0f, 0.0f, 2.0f, false}},
        {"crossing, B attacking",
         0.5f,
         0.3f,
         kHalfTurn,
         kBAttacking,
         {0.0f, 0.75f, 0.5f, 2.0f, false},
         {-0.75f, 0.0f, 0.0f, 2.0f, false}},
        // Two ships at rest: B makes way as before; A is counted as pushed for five seconds.
        {"both at rest",
         0.5f,
         0.3f,
         kHalfTurn,
         kBothStill,
         {0.0f, 0.75f, 0.0f, 0.0f, false},
         {0.0f, 0.75f, 0.0f, 0.0f, false}},
    };
    for (const Case& c : cases) {
        for (const bool naval : {false, true}) {
            SCOPED_TRACE(std::string(c.mName) + (naval ? " (ship rule)" : " (land rule)"));
            ContactPair pair(c.mAhead, c.mLeft, c.mBYaw);
            VHComplexUnit* const a = pair.mA;
            VHComplexUnit* const b = pair.mB;
            const float moving = 2.0f;
            a->mVelocity = c.mSetup == kBothStill ? 0.0f : moving;
            b->mVelocity = c.mSetup == kBoth || c.mSetup == kBPushed || c.mSetup == kBAttacking
                               ? moving
                               : 0.0f;
            b->mAngularVelocity.mYaw = 0.0f;
            if (c.mSetup == kBPushed)
                b->mPathBlockValue = 10000 + 1000;
            if (c.mSetup == kBAttacking) {
                b->SetGoal(new VHUGAttackUnit(b, a, false, false), false, 0);
                b->RefreshGoals();
                b->RefreshActiveGoal();
            }
            VHPMModel* const model = naval
                                         ? static_cast<VHPMModel*>(gPhysicsModels[kVHPhysicsNaval])
                                         : static_cast<VHPMModel*>(gPhysicsModels[kVHPhysicsLand]);
            const bool result = model->PushMoving(a, b);
            const ContactOutcome& want = naval ? c.mNaval : c.mLand;
            EXPECT_FALSE(result);
            const double maxA = a->GetMaxVelocity();
            const double maxB = b->GetMaxVelocity();
            const GE2DPoint fA = ContactPair::Forward(a);
            const GE2DPoint fB = ContactPair::Forward(b);
            const double alongA = (a->mPush.x * fA.x + a->mPush.y * fA.y) / maxA;
            const double alongB = (b->mPush.x * fB.x + b->mPush.y * fB.y) / maxB;
            if (want.mIgnored) {
                EXPECT_EQ(a->mPush.x, 0.0f);
                EXPECT_EQ(a->mPush.y, 0.0f);
            } else if (want.mPushA != 0.0f) {
                EXPECT_NEAR(alongA, want.mPushA, 1e-3);
            } else {
                EXPECT_LE(std::fabs(alongA), 0.002);
            }
            EXPECT_NEAR(alongB, want.mPushB, 1e-3);
            EXPECT_FLOAT_EQ(a->mVelocity, want.mSpeedA);
            EXPECT_FLOAT_EQ(b->mVelocity, want.mSpeedB);
            if (naval && want.mSpeedA == 0.0f && c.mSetup != kBothStill) {
                EXPECT_EQ(a->mAngularVelocity.mYaw, 0.0f);
                EXPECT_EQ(a->mAngularVelocity.mRoll, 0.0f);
            }
            if (naval && want.mSpeedB == 0.0f && c.mSetup == kBoth) {
                EXPECT_EQ(b->mAngularVelocity.mYaw, 0.0f);
            }
            const bool waits = naval && (c.mSetup == kBStill);
            EXPECT_EQ(a->mBlockingUnit == b, waits);
            // Only ships at rest against each other mark the first as pushed.
            EXPECT_EQ(a->GetPushTime(), naval && c.mSetup == kBothStill ? 15000u : 0u);
            if (naval && c.mSetup == kBothStill) {
                EXPECT_FLOAT_EQ(a->mPush.x, 0.001f);
                EXPECT_FLOAT_EQ(a->mPush.y, 0.001f);
            }
            a->SetBlockingUnit(nullptr);
        }
    }
}

// A pushed ship moves without being put on the ground (it keeps its bob's height); a pushed
// diver keeps its dive depth's height and shows no shuffle while idle, where a land unit's push
// starts one.
TEST(VHPMNavalTest, APushedShipKeepsItsHeightAndADiverItsAnimation)
{
    struct Case
    {
        const char* mName;
        long mType;
        float mZ;
        bool mShuffles;
    } cases[] = {
        {"warship bobbing", kFixtureWarship, -0.1f, true},
        {"diver below", kFixtureDiver, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        SeaScene scene;
        VHComplexUnit* const unit = scene.Ship(c.mType, 50.5f, 60.5f, 1, c.mZ);
        VHUnitAction idle(5000);
        unit->mAction = &idle;
        unit->mAnimation = 7;
        unit->mPhysicsAction = kVHMovePhaseIdle;
        unit->mPush = GE2DPoint(2.0f, 0.0f);
        const GE3DPoint before = unit->mPhysicalModel.mTransformation.GetPosition();
        static_cast<VHPMModel*>(unit->mUnitClass->mPhysicsModel)->Move(unit);
        const GE3DPoint after = unit->mPhysicalModel.mTransformation.GetPosition();
        EXPECT_GT(after.x, before.x);
        EXPECT_EQ(unit->mPush.x, 0.0f);
        if (c.mType == kFixtureWarship)
            EXPECT_EQ(after.z, c.mZ);
        else
            EXPECT_LT(after.z, 0.0f);
        EXPECT_EQ(unit->mAnimation == 13, c.mShuffles);
        unit->mAction = nullptr;
    }
}

} // namespace
