/*
 * Checks, on unit classes built in memory, which subgroup kind and member kind a class is given,
 * and what objects the factories make from those numbers. The first test turns the rows of a table
 * into classes and compares both kinds with the row's last two values. The second asks the
 * factories for objects by number and tells their class by dynamic_cast. The factory registry is
 * global, so an entry put in for the override check has to be taken out again before the test
 * ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VHCPASGFactories.h"
#include "VHCPASGKinds.h"
#include "VHCPAttackGroup.h"
#include "VHCPAttackSubGroupUnit.h"
#include "VHComplexUnit.h"
#include "VHUCTransport.h"
#include "VHUnitClass.h"
#include "VHUnitClassServices.h"
#include "VHUnitClassTestSupport.h"

namespace {

// The name labels a failure, the fields from mCategory to mSet56 are the input, and the last two
// are the expected kinds.
struct KindCase
{
    const char* mName;
    int32_t mCategory;
    int64_t mUnitType;
    int64_t mAIKind;
    int64_t mFamily;
    bool mTransport;
    bool mPriest;
    bool mCaster;
    bool mSet56;
    int64_t mSubGroupKind;
    int64_t mMemberKind;
};

// The unit class of a case; a transport is of the transport class.
std::unique_ptr<VHUnitClass> ClassOf(const KindCase& c)
{
    const VHUnitClassRecord record =
        VHUnitClassTest::Record(static_cast<int32_t>(c.mUnitType), c.mCategory);
    std::unique_ptr<VHUnitClass> unitClass(c.mTransport ? new VHUCTransport(1, &record, nullptr)
                                                        : new VHUnitClass(1, &record, nullptr));
    // Set after construction, so the row's values hold whatever the constructor took from the
    // record.
    unitClass->mCategory = c.mCategory;
    unitClass->mUnitType = c.mUnitType;
    unitClass->mAIKind = c.mAIKind;
    unitClass->mFamily = c.mFamily;
    unitClass->mHasCalamityCommand = c.mCaster;
    unitClass->mInSet56 = c.mSet56;
    // Roles are bits of one mask, so the priest bit is added without clearing others.
    if (c.mPriest)
        unitClass->mRoles |= uint64_t{1} << kVHRolePriest;
    return unitClass;
}

// Rows that differ in one input show which rule wins. A caster alone gives member kind 8, but with
// AI kind 27 it gives 9 and with set 56 it gives 10. Types 182 and 660 match the plain ship and
// the fighter in all but the type number, which alone turns subgroup kinds 1 and 2 into 7 and 8.
const KindCase kCases[] = {
    {"land soldier", 5, 700, 0, 0, false, false, false, false, 0, 0},
    {"hero of no land domain", 0, 701, 27, 0, false, false, false, false, 0, 9},
    {"hero caster stays a hero", 5, 702, 27, 0, false, false, true, false, 0, 9},
    {"prophet", 5, 216, 0, 0, false, false, true, false, 0, 8},
    {"mechanical prophet", 5, 703, 0, 0, false, false, true, true, 0, 10},
    {"priest of family 6", 5, 704, 0, 6, false, true, false, false, 0, 6},
    {"mechanical priest", 5, 705, 0, 0, false, true, false, true, 0, 7},
    {"plain priest", 5, 706, 0, 0, false, true, false, false, 0, 0},
    {"ship", 4, 707, 0, 0, false, false, false, false, 1, 5},
    {"the special ship", 4, 182, 0, 0, false, false, false, false, 7, 5},
    {"submarine", 10, 708, 21, 0, false, false, false, false, 6, 5},
    {"sea transport", 4, 709, 0, 0, true, false, false, false, 3, 4},
    {"aircraft carrier", 4, 710, 15, 0, false, false, false, false, 1, 2},
    {"fighter", 3, 711, 0, 0, false, false, false, false, 2, 3},
    {"bomber", 3, 712, 14, 0, false, false, false, false, 2, 1},
    {"the special aircraft", 3, 660, 0, 0, false, false, false, false, 8, 3},
    {"air transport", 3, 713, 0, 0, true, false, false, false, 4, 4},
    {"flying caster of set 56", 3, 714, 0, 0, false, false, true, true, 2, 10},
    {"building", 2, 715, 0, 0, false, false, false, false, 100, 0},
};

TEST(SubGroupKinds, KindRulesOfTheClasses)
{
    VHRegisterAttackSubGroupClasses();
    for (const KindCase& c : kCases) {
        std::unique_ptr<VHUnitClass> unitClass = ClassOf(c);
        EXPECT_EQ(VHCPAttackGroup::GetSubGroupKind(unitClass.get()), c.mSubGroupKind) << c.mName;
        EXPECT_EQ(VHCPSubGroupUnitKindOfClass(unitClass.get()), c.mMemberKind) << c.mName;
    }
    // A null class is legal input to both: it has no subgroup kind, yet counts as a plain member,
    // kind 0.
    EXPECT_EQ(VHCPAttackGroup::GetSubGroupKind(nullptr), kVHCPASGNoKind);
    EXPECT_EQ(VHCPSubGroupUnitKind(nullptr, false), 0);
}

// Differs from the usual result for kind 0 in class and in mode; the test recognises it by the 77.
VHCPAttackSubGroup* MadeByMod(VHCPAttackGroup* group, int64_t kind)
{
    auto* const subGroup = new VHCPASGAir(group, kind);
    subGroup->mMode = 77;
    return subGroup;
}

TEST(SubGroupKinds, FactoriesByNumberAndAModsEntryWins)
{
    VHRegisterAttackSubGroupClasses();
    const struct
    {
        int64_t mKind;
        bool mLand;
        bool mSea;
    } made[] = {{0, true, false}, {1, false, true}, {5, true, false},
                {6, false, true}, {7, false, true}, {8, true, false}};
    // Both casts are checked for every row, so a land kind must also not be a sea one. Kind 8, the
    // special aircraft's, is expected to be a land subgroup.
    for (const auto& m : made) {
        VHCPAttackSubGroup* const subGroup = VHCPCreateSubGroup(nullptr, m.mKind);
        ASSERT_NE(subGroup, nullptr) << m.mKind;
        EXPECT_EQ(subGroup->mKind, m.mKind);
        EXPECT_EQ(dynamic_cast<VHCPASGLand*>(subGroup) != nullptr, m.mLand) << m.mKind;
        EXPECT_EQ(dynamic_cast<VHCPASGSea*>(subGroup) != nullptr, m.mSea) << m.mKind;
        subGroup->Shutdown();
        subGroup->Dereference();
    }
    EXPECT_EQ(VHCPCreateSubGroup(nullptr, kVHCPASGNoKind), nullptr);
    gAttackSubGroupClasses.Register(0, &MadeByMod);
    VHCPAttackSubGroup* const modded = VHCPCreateSubGroup(nullptr, 0);
    // Comes before the assertion because a failed ASSERT leaves the test at once and would leave
    // the entry behind for later tests. The subgroup already made is unaffected.
    gAttackSubGroupClasses.UnregisterAll();
    ASSERT_NE(modded, nullptr);
    EXPECT_EQ(modded->mMode, 77);
    modded->Shutdown();
    modded->Dereference();
    // A member kind without a factory is a plain member.
    VHCPAttackSubGroupUnit* const plain = VHCPCreateSubGroupUnitOfKind(nullptr, nullptr, 50);
    EXPECT_EQ(plain->mKind, 0);
    plain->Dereference();
    // Kind 8 has a factory of its own, so unlike 50 the number is kept.
    VHCPAttackSubGroupUnit* const prophet = VHCPCreateSubGroupUnitOfKind(nullptr, nullptr, 8);
    EXPECT_EQ(prophet->mKind, 8);
    prophet->Dereference();
}

} // namespace
