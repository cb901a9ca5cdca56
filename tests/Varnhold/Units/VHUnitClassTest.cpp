// The unit class: the values it derives from its dbobjects record, the flags it derives from its
// unit type and category, its predicates, and the overridable functions it calls through.
#include "VHUnitClass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "TMTime.h"
#include "VHCombatTables.h"
#include "VHModHost.h"
#include "VHModOverridables.h"
#include "VHSmallTables.h"
#include "VHUCFortress.h"
#include "VHUCLand.h"
#include "VHUCLandTransport.h"
#include "VHUnitClassTestSupport.h"

namespace {

using namespace VHUnitClassTest;

// One row of the table test below: set edits a base record, and check inspects the class
// constructed from the edited record. The name goes into the failure trace, since every row runs
// through the same loop.
struct Derivation
{
    const char* name;
    std::function<void(VHUnitClassRecord&)> set;
    std::function<void(const VHUnitClass&)> check;
};

TEST(VHUnitClassTest, ValuesDerivedFromTheRecord)
{
    const Derivation cases[] = {
        {"line of sight 32 stays", [](VHUnitClassRecord& r) { r.mLineOfSight = 32.0f; },
         [](const VHUnitClass& c) { EXPECT_EQ(c.mLineOfSight, 32.0f); }},
        {"firing arc 0 is 20 degrees", [](VHUnitClassRecord& r) { r.mFiringArc = 0.0f; },
         [](const VHUnitClass& c) { EXPECT_EQ(c.mFiringArc, 0.34906587f); }},
        {"firing arc 0.5 stays", [](VHUnitClassRecord& r) { r.mFiringArc = 0.5f; },
         [](const VHUnitClass& c) { EXPECT_EQ(c.mFiringArc, 0.5f); }},
        {"250 attributes copy 200",
         [](VHUnitClassRecord& r) {
             // The stored count is larger than the number of values that may be copied. With
             // values 1000 + k, the last copied one, at index 199, must read 1199.
             r.mNumAttributes = 250;
             for (uint32_t k = 0; k < 200; ++k)
                 r.mAttributes[k] = 1000 + k;
         },
         [](const VHUnitClass& c) {
             ASSERT_EQ(c.mAttributes.size(), 200u);
             EXPECT_EQ(c.mAttributes[199], 1199);
         }},
        {"-3 attributes copy none", [](VHUnitClassRecord& r) { r.mNumAttributes = -3; },
         [](const VHUnitClass& c) { EXPECT_TRUE(c.mAttributes.empty()); }},
        {"influence 0 with attack 5 is 1",
         [](VHUnitClassRecord& r) {
             // The base record already holds zero influence; writing it again spells out the
             // condition. An attack of 5 then lifts the derived influence to 1, while the next
             // row, without attack, keeps 0.
             r.mInfluence = 0;
             r.mAttack = 5;
         },
         [](const VHUnitClass& c) { EXPECT_EQ(c.mInfluence, 1); }},
        {"influence 0 without attack stays", [](VHUnitClassRecord& r) { r.mInfluence = 0; },
         [](const VHUnitClass& c) { EXPECT_EQ(c.mInfluence, 0); }},
        {"seconds become milliseconds",
         [](VHUnitClassRecord& r) {
             r.mReloadTime = 1.5f;
             // 2.0009 seconds are 2000.9 milliseconds. The expected 2000 shows that the fraction
             // is cut off and not rounded up to 2001.
             r.mRottingTime = 2.0009f;
             r.mFlightTime = 3;
             r.mMissileDelayTime = 0.25f;
         },
         [](const VHUnitClass& c) {
             EXPECT_EQ(c.mReloadTime, 1500);
             EXPECT_EQ(c.mRottingTime, 2000);
             EXPECT_EQ(c.mFlightTime, 3000);
             EXPECT_EQ(c.mMissileDelayTime, 250);
         }},
        {"degrees, percentages and truncation",
         [](VHUnitClassRecord& r) {
             r.mLaunchPitch = 90.0f;
             r.mConversionRate = 50;
             r.mWorkRate = 2.9f;
             r.mWoodGatherTime = 7.7f;
             // The negative value tells truncation toward zero from rounding down: -1.5 must
             // become -1, not -2. Wood lands in gather slot 0 and farm in slot 6.
             r.mFarmGatherTime = -1.5f;
             r.mCarryAmount = 10.99f;
         },
         [](const VHUnitClass& c) {
             EXPECT_EQ(c.mLaunchPitch, 90.0f * 0.017453292f);
             EXPECT_EQ(c.mConversionRate, 0.5f);
             EXPECT_EQ(c.mWorkRate, 2);
             EXPECT_EQ(c.mGatherTime[0], 7);
             EXPECT_EQ(c.mGatherTime[6], -1);
             EXPECT_EQ(c.mCarryAmount, 10);
         }},
        {"damaged floats give 0",
         [](VHUnitClassRecord& r) {
             // Neither 1.0e30 seconds nor NaN fits an integer, and converting such a float
             // directly is undefined in C++. The class has to yield 0 for both.
             r.mReloadTime = 1.0e30f;
             r.mWorkRate = std::numeric_limits<float>::quiet_NaN();
         },
         [](const VHUnitClass& c) {
             EXPECT_EQ(c.mReloadTime, 0);
             EXPECT_EQ(c.mWorkRate, 0);
         }},
        {"tiny scale is 0, value 872 defaults to -20",
         [](VHUnitClassRecord& r) { r.mScale = 0.00005f; },
         [](const VHUnitClass& c) {
             // A scale as small as 0.00005 is flushed to exactly zero. The record sets nothing for
             // value 872, so its -20 is what a zeroed record produces.
             EXPECT_EQ(c.mScale, 0.0f);
             EXPECT_EQ(c.mValue872, -20.0f);
         }},
        {"armour in armour order",
         [](VHUnitClassRecord& r) {
             // Each armour field gets a different number in the order of the derived array, so
             // index k must hold k + 1. Swapping any two kinds in the class would fail here.
             r.mShockArmor = 1;
             r.mArrowArmor = 2;
             r.mPierceArmor = 3;
             r.mGunArmor = 4;
             r.mLaserArmor = 5;
             r.mMissileArmor = 6;
         },
         [](const VHUnitClass& c) {
             for (int64_t k = 0; k < 6; ++k)
                 EXPECT_EQ(c.mArmor[k], k + 1);
         }},
        {"movement bytes", [](VHUnitClassRecord& r) { r.mCanMoveOnCliffs = 1; },
         [](const VHUnitClass& c) {
             // The cliff byte belongs to terrain slot 9. Slot 0 is checked as well, to show that
             // one byte does not open the other terrain.
             EXPECT_TRUE(c.mCanMoveOn[9]);
             EXPECT_FALSE(c.mCanMoveOn[0]);
         }},
        {"unit type 314 never collides",
         [](VHUnitClassRecord& r) {
             // The record asks for collision, but this unit type overrides the record's byte.
             r.mUnitType = 314;
             r.mIsCollidable = 1;
         },
         [](const VHUnitClass& c) { EXPECT_FALSE(c.mIsCollidable); }},
        {"commands 29 and 18",
         [](VHUnitClassRecord& r) {
             // Slots count from mCommand0, so mCommand7 is the eighth and still takes part in the
             // search; the following row shows that mCommand8 does not. Command 18 alone does not
             // raise the 8020 flag.
             r.mCommand7 = 29;
             r.mCommand2 = 18;
         },
         [](const VHUnitClass& c) {
             EXPECT_TRUE(c.mHasCommand29);
             EXPECT_FALSE(c.mHasAction8020Command); // no script
         }},
        {"command 29 in the ninth slot does not count",
         [](VHUnitClassRecord& r) { r.mCommand8 = 29; },
         [](const VHUnitClass& c) { EXPECT_FALSE(c.mHasCommand29); }},
        {"farm resources, projectile kinds",
         [](VHUnitClassRecord& r) {
             r.mResourceType = 3;
             r.mCategory = 20;
         },
         [](const VHUnitClass& c) {
             EXPECT_TRUE(c.mIsFarmResource);
             EXPECT_TRUE(c.mIsProjectileKind);
             EXPECT_EQ(c.mPathFlags, 0);
         }},
        {"wall pieces walk on land",
         [](VHUnitClassRecord& r) {
             // Category 2 alone gives no land path: the table in PathAndGroupFlagsByCategory
             // expects path 0 and group 16 for type 7. Being a wall piece changes both results.
             r.mUnitType = 463;
             r.mCategory = 2;
         },
         [](const VHUnitClass& c) {
             EXPECT_TRUE(c.mIsWallPiece);
             EXPECT_EQ(c.mPathFlags, kVHPathLand);
             EXPECT_EQ(c.mGroupFlags, 2u);
         }},
        {"no animal: 1000", [](VHUnitClassRecord&) {},
         [](const VHUnitClass& c) { EXPECT_EQ(c.mAnimalValue, 1000); }},
        {"record epoch without a tech tree node", [](VHUnitClassRecord& r) { r.mEpoch = 4; },
         [](const VHUnitClass& c) { EXPECT_EQ(c.mEpoch, 4); }},
    };
    for (const Derivation& d : cases) {
        SCOPED_TRACE(d.name);
        // Each row starts from a fresh record, so edits never carry over to the next one. The
        // firing arc is given before d.set runs, which lets the firing arc rows replace it.
        VHUnitClassRecord record = Record(7, 5);
        record.mFiringArc = 1.0f;
        d.set(record);
        // The capture must begin before Make, because the constructor is what writes the debug
        // line. Reading it back ends the capture, so the next row can start its own.
        testing::internal::CaptureStderr();
        ClassRef c = Make(record);
        const std::string debug = testing::internal::GetCapturedStderr();
        // No row may trigger the line of sight message. This includes the row with exactly 32,
        // which makes the limit inclusive.
        EXPECT_EQ(debug.find("LOS"), std::string::npos);
        d.check(*c);
    }
}

TEST(VHUnitClassTest, LineOfSightAbove32IsCutWithADebugLine)
{
    // Record builds the name from the unit type, hence "unit5" in the expected message. The whole
    // captured text is compared, so additional output would fail too.
    VHUnitClassRecord record = Record(5, 5);
    record.mLineOfSight = 40.0f;
    testing::internal::CaptureStderr();
    ClassRef c = Make(record);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "VHUnitClass::VHUnitClass: unit unit5 has an LOS of 40.000000.\n");
    EXPECT_EQ(c->mLineOfSight, 32.0f);
}

TEST(VHUnitClassTest, PathAndGroupFlagsByCategory)
{
    // Expected path and group flags for a category and unit type. The type matters in some
    // categories: in category 2, type 66 gives path 0 and group 2, type 7 gives group 16, and type
    // 67 gives path 2 and group 2.
    struct Case
    {
        int32_t category;
        int32_t unitType;
        uint8_t path;
        uint64_t group;
    };
    const Case cases[] = {
        {0, 223, 0, 32}, {0, 7, 0, 0},    {1, 7, 0, 8},       {2, 66, 0, 2},   {2, 7, 0, 16},
        {2, 67, 2, 2},   {3, 7, 1, 2},    {4, 7, 4, 2},       {6, 7, 2, 1},    {13, 216, 2, 2},
        {14, 7, 4, 4},   {16, 7, 2, 256}, {17, 7, 1, 128},    {18, 7, 4, 512}, {22, 7, 4, 64},
        {26, 7, 1, 4},   {28, 7, 1, 0},   {29, 7, 0, 0x4000}, {31, 7, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.category << "/" << k.unitType);
        ClassRef c = Make(Record(k.unitType, k.category));
        EXPECT_EQ(c->mPathFlags, k.path);
        EXPECT_EQ(c->mGroupFlags, k.group);
    }
    // The range of 8 exceeds the line of sight of 6, and two entry permissions are set as well.
    // The group flags must accumulate to 0xB002 instead of one replacing another.
    VHUnitClassRecord ranged = Record(7, 5);
    ranged.mRange = 8.0f;
    ranged.mLineOfSight = 6.0f;
    ranged.mCanEnterSeaTransports = 1;
    ranged.mCanEnterFortresses = 1;
    // The temporary ClassRef lives until the end of the full expression, so the class is still
    // there while its flags are read.
    EXPECT_EQ(Make(ranged)->mGroupFlags, 0x8002u | 0x1000u | 0x2000u);
}

TEST(VHUnitClassTest, TableIndexesOutsideTheirTablesGiveNoEntry)
{
    // Each table must hold exactly this one entry: index 0 is then valid and index 1 is the first
    // one past the end.
    VHUCUpgradeTable::sTable.push_back(new VHUCUpgradeTable());
    VHUnitBehavior::sTable.push_back(new VHUnitBehavior());
    VHUnitClassRecord record = Record(7, 5);
    record.mUpgradeTableIndex = 0;
    record.mBehavior = 0;
    EXPECT_EQ(Make(record)->mUpgradeTable, VHUCUpgradeTable::sTable[0]);
    EXPECT_EQ(Make(record)->mBehavior, VHUnitBehavior::sTable[0]);
    // Tries just past the end, below the start and far outside. Each has to give a null pointer
    // instead of reading outside the table.
    for (const int32_t index : {1, -1, 1 << 30}) {
        record.mUpgradeTableIndex = index;
        record.mBehavior = index;
        EXPECT_EQ(Make(record)->mUpgradeTable, nullptr);
        EXPECT_EQ(Make(record)->mBehavior, nullptr);
    }
    // Both tables are static and outlive the test, so the entries pushed above are removed here.
    VHUCUpgradeTable::Unload();
    VHUnitBehavior::Unload();
}

TEST(VHUnitClassTest, SharesRallyPoint)
{
    // The unit type of the class is paired with the type number passed in. Equal types are not
    // enough by themselves: 35 with 35 shares, but 100 with 100 does not.
    const struct
    {
        int32_t own;
        unsigned long other;
        bool shares;
    } cases[] = {{35, 41, true},  {35, 35, true}, {36, 41, false}, {100, 100, false},
                 {586, 34, true}, {65, 36, true}, {54, 65, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.own << " " << k.other);
        EXPECT_EQ(Make(Record(k.own, 5))->SharesRallyPoint(k.other), k.shares);
    }
}

TEST(VHUnitClassTest, CanEnter)
{
    VHUnitClassRecord sailor = Record(7, 5);
    sailor.mCanEnterSeaTransports = 1;
    ClassRef c = Make(sailor);
    // The address points into a class owned by a temporary ClassRef. It holds for this one call
    // and must not be kept beyond the statement.
    EXPECT_TRUE(c->CanEnter(&*Make(Record(8, 18))));
    EXPECT_TRUE(c->CanEnter(&*Make(Record(8, 33))));
    // Category 16 is no sea transport, so the permission does not help; a null target is likewise
    // refused.
    EXPECT_FALSE(c->CanEnter(&*Make(Record(8, 16))));
    EXPECT_FALSE(c->CanEnter(nullptr));
    VHUnitClassRecord pilot = Record(7, 5);
    pilot.mCanEnterAirports = 1;
    EXPECT_TRUE(Make(pilot)->CanEnter(&*Make(Record(66, 2))));
    // Here no entry permission is set at all. Category 34 entering category 32 is decided by the
    // two categories.
    EXPECT_TRUE(Make(Record(7, 34))->CanEnter(&*Make(Record(8, 32))));
}

// A mod host that is installed for as long as the object lives. The constructor registers it and
// the destructor clears the host again, so its scope decides which calls see it.
class FakeMods : public VHModHost
{
public:
    FakeMods() { VHSetModHost(this); }
    ~FakeMods() override { VHSetModHost(nullptr); }
    double GetUnitNumber(long unitType, long number) override
    {
        // Answers 3 for the goal queues of unit type 9, and 0 for any other number or type.
        return number == kVHModGoalQueues && unitType == 9 ? 3.0 : 0.0;
    }
};

TEST(VHUnitClassTest, GoalQueues)
{
    EXPECT_EQ(Make(Record(66, 5))->GetNumGoalQueues(), 4u);
    EXPECT_EQ(Make(Record(65, 5))->GetNumGoalQueues(), 2u);
    EXPECT_EQ(Make(Record(7, 2))->GetNumGoalQueues(), 2u);
    // Type 9 has no host yet and gets the default of 1. The same record is asked again once the
    // host exists, so the change to 3 comes from the mod number.
    EXPECT_EQ(Make(Record(9, 5))->GetNumGoalQueues(), 1u);
    FakeMods mods;
    EXPECT_EQ(Make(Record(9, 5))->GetNumGoalQueues(), 3u);
}

TEST(VHUnitClassTest, SmallPredicates)
{
    VHUnitClassRecord drop = Record(194, 5);
    EXPECT_TRUE(Make(drop)->IsDropSite());
    EXPECT_FALSE(Make(Record(7, 5))->IsDropSite());
    EXPECT_TRUE(Make(Record(41, 5))->SharesResearch(35));
    EXPECT_FALSE(Make(Record(41, 5))->SharesResearch(36));
    // Neither an unused type number nor a negative one may lead to a lookup failure; both simply
    // count as not countering.
    EXPECT_FALSE(Make(Record(7, 5))->IsCounteredBy(9000)); // no class of that type
    EXPECT_FALSE(Make(Record(7, 5))->IsCounteredBy(-1));
    EXPECT_FALSE(Make(Record(7, 5))->IsAffectedByCalamity(3));
    EXPECT_TRUE(Make(Record(7, 5))->CanBeAttacked());

    VHUnitClassRecord walker = Record(7, 5);
    // Sand corresponds to terrain 11. The neighbouring 12 stays closed, and -1 and 40 must return
    // false as well.
    walker.mCanMoveOnSand = 1;
    ClassRef c = Make(walker);
    EXPECT_TRUE(c->CanMoveOnTerrain(nullptr, 11));
    EXPECT_FALSE(c->CanMoveOnTerrain(nullptr, 12));
    EXPECT_FALSE(c->CanMoveOnTerrain(nullptr, -1));
    EXPECT_FALSE(c->CanMoveOnTerrain(nullptr, 40));

    // With two live units, the first removal leaves one and must not touch the time, so the marker
    // 7 survives. The second brings the count to 0 and stamps the current time.
    c->mLiveUnitCount = 2;
    c->mLastRemovalTime = 7;
    c->UnitRemoved();
    EXPECT_EQ(c->mLastRemovalTime, 7u);
    // Read before the call so that the stamp can be bracketed between two clock readings, as its
    // exact value cannot be known.
    const uint32_t before = TMGetTime();
    c->UnitRemoved();
    EXPECT_EQ(c->mLiveUnitCount, 0);
    EXPECT_GE(c->mLastRemovalTime, before);
    EXPECT_LE(c->mLastRemovalTime, TMGetTime());
}

TEST(VHUnitClassTest, TransportsByKind)
{
    // All three objects share one record, so the differing answers come from their C++ class and
    // not from the category.
    const VHUnitClassRecord record = Record(7, 16);
    VHUnitClass* const transport = new VHUCLandTransport(1, &record, nullptr);
    VHUnitClass* const fortress = new VHUCFortress(1, &record, nullptr);
    VHUnitClass* const land = new VHUCLand(1, &record, nullptr);
    EXPECT_TRUE(transport->IsTransport());
    EXPECT_TRUE(fortress->IsTransport());
    EXPECT_TRUE(fortress->IsLandBuilding());
    EXPECT_FALSE(land->IsTransport());
    EXPECT_TRUE(land->CanAttackMove());
    // These are raw pointers without a ClassRef, so each one needs its own single release.
    transport->Dereference();
    fortress->Dereference();
    land->Dereference();
}

bool SharesEverything(const VHUnitClass&, long)
{
    return true;
}

void NamedByMod(VHUnitClass& c, long isComplex, const VHUnitClassRecord* record,
                VHPhysicsModel* model)
{
    // The regular construction has to run first. It fills in the name from the record, so setting
    // mName earlier would be undone.
    VHUnitClass::Construct(c, isComplex, record, model);
    c.mName = "modded";
}

TEST(VHUnitClassTest, OverridableFunctionsCallThroughTheirSlots)
{
    const VHModOverridable* const slot = gVHModOverridables.Find("VHUnitClass::SharesResearch");
    // The lookup must stop the test on failure, as the next line dereferences the slot.
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->mKind, kVHOverridableSimulation);
    EXPECT_NE(gVHModOverridables.Find("VHUnitClass::VHUnitClass(base)"), nullptr);
    // Replacing an unknown name is reported by a false result, which a caller can test.
    EXPECT_FALSE(gVHModOverridables.Replace("VHUnitClass::NoSuchFunction",
                                            reinterpret_cast<VHModFunction>(&SharesEverything)));

    ASSERT_TRUE(gVHModOverridables.Replace("VHUnitClass::SharesResearch",
                                           reinterpret_cast<VHModFunction>(&SharesEverything)));
    ASSERT_TRUE(gVHModOverridables.Replace("VHUnitClass::VHUnitClass",
                                           reinterpret_cast<VHModFunction>(&NamedByMod)));
    // The unmodified function answers false for types 7 and 8, as the check after the restore
    // shows, so true proves that the replacement ran.
    EXPECT_TRUE(Make(Record(7, 5))->SharesResearch(8));
    EXPECT_EQ(Make(Record(7, 5))->mName, UString("modded"));
    // The kinds construct through the base-object constructor's own slot.
    const VHUnitClassRecord record = Record(7, 5);
    // The complete-object constructor is still replaced at this point. The derived class
    // nevertheless keeps "unit7", because its base part is built through the other slot.
    VHUnitClass* const land = new VHUCLand(1, &record, nullptr);
    EXPECT_EQ(land->mName, UString("unit7"));
    land->Dereference();

    // The slots are global, so without this the replacements would stay active for later tests.
    // Fresh classes then confirm that both the function and the constructor are back.
    gVHModOverridables.RestoreDefaults();
    EXPECT_FALSE(Make(Record(7, 5))->SharesResearch(8));
    EXPECT_EQ(Make(Record(7, 5))->mName, UString("unit7"));
}

} // namespace
