// Improvement levels: the steps with their minimums, float steps one single-precision addition at
// a time, whole-number steps, range with launch speed and sight, costs, gain texts, re-applying,
// and the saved form of every chunk version.
#include "VHUnitClassImprovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "FSMemoryFile.h"
#include "UMFastMath.h"
#include "VHDbTestPacker.h"
#include "VHSmallTables.h"
#include "VHUnitClassTestSupport.h"
#include "VHUnitClassUpgrade.h"

namespace {

using namespace VHUnitClassTest;

// Gives the raw bit pattern, so that two floats compare equal only when every bit agrees and a
// result can be checked against an exact rounding. The copy through memcpy avoids reading a float
// through an integer pointer, which the language leaves undefined.
uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// One upgrade-table entry (index 0) with the given step fractions, and classes that use it.
class VHUnitClassImprovementTest : public ::testing::Test
{
protected:
    VHUnitClassImprovementTest()
    {
        // The entry gets index 0 only because the table is empty at this point; the destructor
        // unloads it again after each test. Tests change the step fractions through mTable while
        // the table holds the same entry.
        mTable = new VHUCUpgradeTable();
        VHUCUpgradeTable::sTable.push_back(mTable);
    }
    ~VHUnitClassImprovementTest() override { VHUCUpgradeTable::Unload(); }

    // Index 0 ties the class to the entry in mTable. A test that wants a class without
    // improvements sets the index to -1 before it makes the class.
    static VHUnitClassRecord Upgradable(int32_t unitType = 7)
    {
        VHUnitClassRecord record = Record(unitType, 5);
        record.mUpgradeTableIndex = 0;
        return record;
    }

    VHUCUpgradeTable* mTable;
};

TEST_F(VHUnitClassImprovementTest, StepsAreAFractionOfTheBaseRaisedToTheMinimum)
{
    VHUnitClassRecord record = Upgradable();
    record.mAttack = 20;
    ClassRef strong = Make(record);
    // The entry starts with a fraction of 0.1 for attack: 20 x 0.1 = 2.0 here and 5 x 0.1 = 0.5
    // for the weak class. GetStep returns the bare fraction of the base; the minimum is applied
    // only when a level is changed.
    EXPECT_EQ(VHUnitClassImprovement::GetStep(&*strong, kVHImproveAttack), 2.0f);
    record.mAttack = 5;
    ClassRef weak = Make(record);
    EXPECT_EQ(VHUnitClassImprovement::GetStep(&*weak, kVHImproveAttack), 0.5f);
    VHUnitClassUpgrade upgrade(weak.mClass);
    upgrade.ChangeLevel(kVHImproveAttack, 1);
    EXPECT_EQ(upgrade.mAttack, 6.0f); // 0.5 raised to the minimum 1.0
    // The strong class was made before this change and still gets the new step, 20 x 0.5 = 10, so
    // the fraction is looked up in the table at each call and not kept in the class.
    mTable->mSteps[kVHImproveAttack].mStep = 0.5f;
    EXPECT_EQ(VHUnitClassImprovement::GetStep(&*strong, kVHImproveAttack), 10.0f);
    // Without an upgrade-table entry nothing changes and there is no step.
    record.mUpgradeTableIndex = -1;
    ClassRef plain = Make(record);
    VHUnitClassUpgrade fixed(plain.mClass);
    // The request for three levels is dropped as a whole: the attack stays at 5 and the level at
    // 1, the level every type starts from.
    fixed.ChangeLevel(kVHImproveAttack, 3);
    EXPECT_EQ(fixed.mAttack, 5.0f);
    EXPECT_EQ(fixed.GetImprovement().GetLevel(kVHImproveAttack), 1);
    EXPECT_EQ(VHUnitClassImprovement::GetStep(&*plain, kVHImproveAttack), 0.0f);
}

TEST_F(VHUnitClassImprovementTest, FloatStepsAreAddedOneAtATimeInSinglePrecision)
{
    VHUnitClassRecord record = Upgradable();
    record.mAttack = 10;
    record.mAreaEffect = 0.7f;
    record.mCanUpgradeAreaEffect = 1;
    mTable->mSteps[kVHImproveAttack].mStep = 0.13f;
    mTable->mSteps[kVHImproveAreaEffect].mStep = 0.3f;
    ClassRef c = Make(record);
    VHUnitClassUpgrade upgrade(c.mClass);

    upgrade.ChangeLevel(kVHImproveAttack, 7);
    float expected = 10.0f;
    // Repeats the steps the way the upgrade must take them: 0.13 x 10 = 1.3 is added seven times
    // and each sum is rounded to a float. Adding 7 x 1.3 at once could round differently and break
    // the comparison of bits.
    for (int i = 0; i < 7; ++i)
        expected = expected + 0.13f * 10.0f;
    EXPECT_EQ(Bits(upgrade.mAttack), Bits(expected));
    EXPECT_EQ(Bits(upgrade.mAttack), 0x4198CCCCu); // 19.099998, not 19.1

    // The step is 0.7 x 0.3 = 0.21, which is not raised to 1.0 as an attack step would be: 0.7 +
    // 37 x 0.21 = 8.47. The same 37 steps downward end three units in the last place below 0.7f,
    // while the level, a whole number, returns exactly to 1.
    upgrade.ChangeLevel(kVHImproveAreaEffect, 37);
    EXPECT_EQ(Bits(upgrade.mAreaEffect), 0x41078520u);
    upgrade.ChangeLevel(kVHImproveAreaEffect, -37);
    EXPECT_EQ(Bits(upgrade.mAreaEffect), 0x3F333330u); // back only up to rounding
    EXPECT_NE(upgrade.mAreaEffect, 0.7f);
    EXPECT_EQ(upgrade.GetImprovement().GetLevel(kVHImproveAreaEffect), 1);
}

TEST_F(VHUnitClassImprovementTest, WholeNumberStepsAndHitPointsNeverBelowOne)
{
    VHUnitClassRecord record = Upgradable();
    record.mHitPoints = 105;
    record.mTransportCapacity = 4;
    record.mCarryAmount = 3.0f;
    record.mPower = 40;
    mTable->mSteps[kVHImproveTransport].mStep = 0.5f;
    ClassRef c = Make(record);
    VHUnitClassUpgrade upgrade(c.mClass);
    upgrade.ChangeLevel(kVHImproveHitPoints, 3); // 10.5 truncated: 10 per level
    EXPECT_EQ(upgrade.mHitPoints, 135);
    // Forty steps of 10 down from 135 would give -265; the result is held at 1.
    upgrade.ChangeLevel(kVHImproveHitPoints, -40);
    EXPECT_EQ(upgrade.mHitPoints, 1);
    // The step comes from the carry amount, 3 x 0.5 = 1.5, and not from the transport capacity of
    // 4, which would give 2 per level and a result of 7.
    upgrade.ChangeLevel(kVHImproveTransport, 2); // 1.5 truncated: 1 per level
    EXPECT_EQ(upgrade.mCarryAmount, 5);
    // With a flight time of 0 in the record the levels of this type go to power instead: 40 x 0.1
    // = 4, so 40 + 2 x 4 = 48.
    upgrade.ChangeLevel(kVHImproveFlightTime, 2); // no flight time: power, 4 per level
    EXPECT_EQ(upgrade.mPower, 48);
    EXPECT_EQ(upgrade.mFlightTime, 0);
    upgrade.ChangeLevel(kVHImproveRepair, 3);
    EXPECT_EQ(upgrade.mRepairRate, 3);
    // No steps leave the value as it is. In the next call the class's own step of 10 is raised to
    // the minimum of 20 and taken away twice: 7 - 2 x 20 = -33. The floor of 1 for hit points is
    // therefore not applied by this function.
    EXPECT_EQ(VHUnitClassImprovement::AddIntSteps(&*c, kVHImproveHitPoints, 7, 1, 0, false), 7);
    EXPECT_EQ(VHUnitClassImprovement::AddIntSteps(&*c, kVHImproveHitPoints, 7, 20, 2, true), -33);
}

TEST_F(VHUnitClassImprovementTest, RangeMovesLaunchSpeedAndSight)
{
    VHUnitClassRecord record = Upgradable();
    record.mRange = 6.0f;
    record.mLineOfSight = 8.0f;
    ClassRef c = Make(record);
    VHUnitClassRecord shot = Record(9, 9);
    shot.mAcceleration = 2.0f;
    ClassRef projectile = Make(shot);
    // The projectile class has to be in place before the upgrade is built, because the launch
    // speed is already read from the new upgrade. The pointer is set by hand, so the reference
    // that goes with it is taken by hand too.
    c->mProjectileClass = projectile.mClass;
    projectile->Reference();
    VHUnitClassUpgrade upgrade(c.mClass);
    const float before = upgrade.mLaunchSpeed;
    EXPECT_GT(before, 0.0f);
    // Sight moves by the same raised step as range: 6 + 2 x 1.0 = 8 and 8 + 2 x 1.0 = 10.
    upgrade.ChangeLevel(kVHImproveRange, 2); // 0.6 raised to 1.0
    EXPECT_EQ(upgrade.mRange, 8.0f);
    EXPECT_EQ(upgrade.mLineOfSight, 10.0f);
    const float cosine = UMCos(0.7853982f);
    // The speed that carries a shot over the range at 45 degrees: the square root of 8 x 2 / (2 x
    // 0.5), about 4, against about 3.46 for the range of 6. The comparison is exact, so the terms
    // must keep this order and the cosine must come from UMCos.
    EXPECT_EQ(upgrade.mLaunchSpeed, std::sqrt(8.0f * 2.0f / (2.0f * (cosine * cosine))));
    EXPECT_GT(upgrade.mLaunchSpeed, before);
    // A bomb falls at its own speed.
    projectile->mCategory = 11;
    projectile->mMaxVelocity = 12.0f;
    // SetRange works out the launch speed again. The formula would give about 2.45 for a range of
    // 3; for category 11 the projectile's maximum velocity of 12 is taken whatever the range.
    upgrade.SetRange(3.0f);
    EXPECT_EQ(upgrade.mLaunchSpeed, 12.0f);
}

TEST_F(VHUnitClassImprovementTest, SpeedScalesTheTurnRatesAndInverses)
{
    VHUnitClassRecord record = Upgradable();
    record.mMaxVelocity = 2.0f;
    record.mAcceleration = 1.0f;
    record.mMaxAngularVelocity = 4.0f;
    ClassRef c = Make(record);
    VHUnitClassUpgrade upgrade(c.mClass);
    // Acceleration and turn rate have no steps of their own here: both are multiplied by new speed
    // over base speed, 2.2 / 2.0, which makes 1.1 and 4.4. The speed step stays at 0.2 and is not
    // raised to 1.0.
    upgrade.ChangeLevel(kVHImproveSpeed, 1); // 0.2 per level
    EXPECT_EQ(upgrade.mMaxVelocity, 2.0f + 0.2f);
    EXPECT_EQ(upgrade.mAcceleration, (2.2f / 2.0f) * 1.0f);
    EXPECT_EQ(upgrade.mMaxAngularVelocity, (2.2f / 2.0f) * 4.0f);
    EXPECT_EQ(upgrade.mInverseMaxVelocity, 1.0f / upgrade.mMaxVelocity);
    // A rate of 0 gets an inverse of 0, so no infinity reaches later arithmetic.
    EXPECT_EQ(upgrade.mInverseAngularAcceleration, 0.0f); // no turn acceleration: no inverse
}

TEST_F(VHUnitClassImprovementTest, CostsArePerTypeWhateverTheTableSays)
{
    // A cost of 9 in the table must have no effect on the costs and totals below.
    mTable->mSteps[kVHImproveAttack].mCost = 9.0f;
    for (long type = 0; type < static_cast<long>(kVHImprovementTypes); ++type) {
        const bool armor = type >= kVHImproveArrowArmor && type <= kVHImproveShockArmor;
        EXPECT_EQ(VHUnitClassImprovement::GetCost(type), armor ? 1 : 2) << type;
    }
    VHUnitClassRecord record = Upgradable();
    record.mAttack = 10;
    record.mCanUpgradeShockArmor = 1;
    ClassRef c = Make(record);
    VHUnitClassUpgrade upgrade(c.mClass);
    upgrade.ChangeLevel(kVHImproveAttack, 3);
    upgrade.ChangeLevel(kVHImproveShockArmor, 2);
    // Three attack levels at 2 points and two armor levels at 1 make 8. Taking one attack level
    // back returns its 2 points.
    EXPECT_EQ(upgrade.GetImprovement().GetTotalPoints(), 8);
    upgrade.ChangeLevel(kVHImproveAttack, -1);
    EXPECT_EQ(upgrade.GetImprovement().GetTotalPoints(), 6);
}

TEST_F(VHUnitClassImprovementTest, GainTexts)
{
    VHUnitClassRecord record = Upgradable();
    record.mAttack = 10;
    record.mFlightTime = 2;
    record.mCanUpgradeRepair = 1;
    record.mHitPoints = 100;
    mTable->mSteps[kVHImproveAttack].mStep = 0.1f;
    mTable->mSteps[kVHImproveFlightTime].mStep = 0.25f;
    ClassRef c = Make(record);
    VHUnitClassUpgrade upgrade(c.mClass);
    // The current values are set between whole numbers to show that the text is the difference of
    // two truncated values. The steps still come from the record: 10 x 0.1 = 1 for attack and 2 s
    // x 0.25 = 500 ms for flight time, which the upgrade holds in milliseconds.
    upgrade.mAttack = 10.4f;
    upgrade.mFlightTime = 2600;
    struct Case
    {
        long type;
        long target;
        const char* text;
    };
    // The target counts levels ahead, and the text covers only the last step up to it, not the sum
    // of the steps: hit points with a target of 5 show 10, not 50.
    const Case cases[] = {
        {kVHImproveAttack, 1, " + 1"},     // 10.4 to 11.4: 10 to 11
        {kVHImproveAttack, 2, " + 1"},     // one level queued: 11.4 to 12.4
        {kVHImproveAttack, 0, " + 0"},     // nothing to gain
        {kVHImproveFlightTime, 1, " + 1"}, // 2600 to 3100 ms: 2 to 3 s
        {kVHImproveFlightTime, 2, " + 0"}, // 3100 to 3600 ms: both 3 s
        {kVHImproveRepair, 4, " + 1"},     // a level
        {kVHImproveNothing, 2, " + 0"},
        {kVHImproveHitPoints, 5, " + 10"}, // one whole step of 100 x 0.1
    };
    for (const Case& k : cases) {
        UWideString text;
        upgrade.GetImprovementGainText(text, k.type, k.target);
        EXPECT_EQ(std::string(text.GetText()), k.text) << k.type << " " << k.target;
    }
    record.mUpgradeTableIndex = -1;
    ClassRef plain = Make(record);
    VHUnitClassUpgrade fixed(plain.mClass);
    UWideString text;
    fixed.GetImprovementGainText(text, kVHImproveAttack, 2);
    EXPECT_EQ(std::string(text.GetText()), " + 0");
}

TEST_F(VHUnitClassImprovementTest, RefreshingKeepsLevelsAndTotal)
{
    VHUnitClassRecord record = Upgradable();
    record.mAttack = 20;
    record.mHitPoints = 100;
    ClassRef c = Make(record);
    VHUnitClassUpgrade upgrade(c.mClass);
    upgrade.ChangeLevel(kVHImproveAttack, 2);
    upgrade.ChangeLevel(kVHImproveHitPoints, 1);
    upgrade.mAttack = 99.0f; // a technology changed it meanwhile
    // Init starts again from the class and applies the levels anew, so the 99 is lost: 20 + 2 x 2
    // = 24. The points are not counted twice: two attack levels and one hit point level at 2 each
    // stay 6.
    upgrade.Init();
    EXPECT_EQ(upgrade.mAttack, 24.0f);
    EXPECT_EQ(upgrade.mHitPoints, 110);
    EXPECT_EQ(upgrade.GetImprovement().GetLevel(kVHImproveAttack), 3);
    EXPECT_EQ(upgrade.GetImprovement().GetTotalPoints(), 6);

    VHUnitClassUpgrade copy(c.mClass);
    // The copy receives levels and not values, and its own steps bring it to the same attack and
    // total.
    upgrade.CopyUpgradeLevels(&copy);
    EXPECT_EQ(copy.mAttack, 24.0f);
    EXPECT_EQ(copy.GetImprovement().GetTotalPoints(), 6);
}

// The saved form of the levels, and the versions it is read from.
class VHUpgradeSaveTest : public VHUnitClassImprovementTest
{
protected:
    VHUpgradeSaveTest()
    {
        VHUnitClassRecord record = Upgradable();
        record.mAttack = 20;
        record.mLeadership = 5;
        record.mHitPoints = 100;
        mClass = new VHUnitClass(1, &record, nullptr);
    }
    // Runs before the base destructor, so the class is released while its upgrade-table entry
    // still exists.
    ~VHUpgradeSaveTest() override { mClass->Dereference(); }

    // Name, the given levels (type, level) over 16 words of 1, then optional extra words.
    static std::vector<uint8_t> Saved(const std::vector<std::pair<long, int32_t>>& levels,
                                      const std::vector<int32_t>& extra)
    {
        std::vector<uint8_t> bytes;
        // The length before the name counts its closing zero: two letters and the zero make 3.
        VHDbTest::Append32(bytes, 3);
        bytes.insert(bytes.end(), {'a', 'b', 0});
        int32_t words[kVHImprovementTypes];
        for (int32_t& word : words)
            word = 1;
        for (const auto& [type, level] : levels)
            words[type] = level;
        for (const int32_t word : words)
            VHDbTest::Append32(bytes, static_cast<uint32_t>(word));
        for (const int32_t word : extra)
            VHDbTest::Append32(bytes, static_cast<uint32_t>(word));
        return bytes;
    }

    ESResult Load(VHUnitClassUpgrade& upgrade, unsigned long minor, std::vector<uint8_t> bytes)
    {
        auto* const block = new unsigned char[bytes.size() + 1];
        std::memcpy(block, bytes.data(), bytes.size());
        // The length given leaves out the spare byte of the block, so the file ends exactly where
        // the test's bytes end and a truncated block runs out at the right place.
        FSMemoryFile file(block, static_cast<unsigned long>(bytes.size()), 64, true);
        return upgrade.Load(0, minor, file);
    }

    static std::vector<uint8_t> Save(const VHUnitClassUpgrade& upgrade)
    {
        FSMemoryFile file(64, true, 1);
        EXPECT_EQ(upgrade.Save(0, 231, file), keseOK);
        unsigned long length = 0;
        file.GetLength(length);
        std::vector<uint8_t> bytes(length);
        // After saving, the position is at the end of the data; without going back to the start,
        // the read would find nothing.
        file.SetPosition(0, 0, false);
        unsigned long count = 0;
        file.Read(bytes.data(), length, count);
        return bytes;
    }

    VHUnitClass* mClass;
};

TEST_F(VHUpgradeSaveTest, RoundTripsByteForByte)
{
    VHUnitClassUpgrade upgrade(mClass);
    upgrade.mName = "ab";
    upgrade.ChangeLevel(kVHImproveAttack, 2);
    upgrade.ChangeLevel(kVHImproveHitPoints, 4);
    const std::vector<uint8_t> saved = Save(upgrade);
    // The file holds levels, not the values they lead to. The last word is the total: (2 + 4)
    // levels x 2 points = 12.
    EXPECT_EQ(saved, Saved({{kVHImproveAttack, 3}, {kVHImproveHitPoints, 5}}, {12}));
    VHUnitClassUpgrade loaded(mClass);
    ASSERT_EQ(Load(loaded, 231, saved), keseOK);
    EXPECT_EQ(loaded.mAttack, upgrade.mAttack);
    EXPECT_EQ(loaded.mHitPoints, 140);
    EXPECT_EQ(Save(loaded), saved);
}

TEST_F(VHUpgradeSaveTest, LoadsEveryChunkVersion)
{
    const std::vector<std::pair<long, int32_t>> levels = {{kVHImproveAttack, 2},
                                                          {kVHImproveLeadership, 3}};
    struct Case
    {
        unsigned long minor;
        std::vector<int32_t> extra;
        int32_t leadership;
    };
    // The pairs 160 and 161, and 23 and 24, sit on either side of a change in layout, so a version
    // check that is off by one fails here.
    const Case cases[] = {
        {231, {777}, 3}, // total discarded and rebuilt
        {161, {777}, 3},
        {216, {777}, 3},
        {107, {}, 3},
        {160, {}, 3},                         // levels only
        {50, std::vector<int32_t>(16, 9), 3}, // 64 bytes skipped
        {24, std::vector<int32_t>(16, 9), 3},
        {23, {}, 1}, // no leadership levels yet
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.minor);
        VHUnitClassUpgrade upgrade(mClass);
        std::vector<uint8_t> bytes = Saved(levels, k.extra);
        bytes.push_back(0xAB); // one byte after the block stays unread
        ASSERT_EQ(Load(upgrade, k.minor, bytes), keseOK);
        EXPECT_EQ(upgrade.mAttack, 22.0f);
        EXPECT_EQ(upgrade.GetImprovement().GetLevel(kVHImproveLeadership), k.leadership);
        // Leadership 5 has a step of 0.5 raised to 1.0, so level 3 gives 7. For version 23 the
        // word for leadership is in the block but is not applied, which leaves only the 2 points
        // of the one attack level.
        EXPECT_EQ(upgrade.mLeadership, k.leadership == 3 ? 7.0f : 5.0f);
        EXPECT_EQ(upgrade.GetImprovement().GetTotalPoints(), k.leadership == 3 ? 6 : 2);
        EXPECT_EQ(std::string(upgrade.mName.GetText()), "ab");
    }
}

TEST_F(VHUpgradeSaveTest, ATruncatedOrDamagedBlockFailsKeepingTheLevelsRead)
{
    std::vector<uint8_t> bytes = Saved({{kVHImproveAttack, 3}, {kVHImproveHitPoints, 2}}, {});
    // Seven of the 16 words are cut, which leaves those of types 0 to 8. Attack is among them and
    // is applied as it is read; hit points come later and stay at 100. A failed load does not undo
    // the levels already applied.
    bytes.erase(bytes.end() - 4 * 7, bytes.end()); // the block ends inside type 9
    VHUnitClassUpgrade truncated(mClass);
    EXPECT_NE(Load(truncated, 231, bytes), keseOK);
    EXPECT_EQ(truncated.mAttack, 24.0f);
    EXPECT_EQ(truncated.mHitPoints, 100);

    // A damaged level would take billions of steps: refused at once.
    VHUnitClassUpgrade damaged(mClass);
    EXPECT_EQ(
        Load(damaged, 231, Saved({{kVHImproveAttack, 2}, {kVHImproveHitPoints, 0x7FFFFFFF}}, {0})),
        keseBadData);
    // The attack level read before the damaged word stays applied, while the refused type keeps
    // level 1.
    EXPECT_EQ(damaged.mAttack, 22.0f);
    EXPECT_EQ(damaged.GetImprovement().GetLevel(kVHImproveHitPoints), 1);
    VHUnitClassUpgrade bound(mClass);
    // A level of 1000 is still accepted and gives 999 steps of 10 above the base of 100.
    EXPECT_EQ(Load(bound, 231, Saved({{kVHImproveHitPoints, 1000}}, {0})), keseOK);
    EXPECT_EQ(bound.mHitPoints, 100 + 999 * 10);
}

} // namespace
