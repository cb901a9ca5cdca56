/*
 * Builds small subgroups on the Battlefield fixture and checks the two stages of their formation:
 * Analyze sorts the members into lists by role, and a second step lays them out in nodes. The
 * subgroup is filled first, because the analysis works on its members; a test then calls one stage
 * directly or runs the whole through PlaceFormation. Some tests change the global class table or
 * unit set manager before the analysis, since the roles depend on them.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "VHCPAttackFormation.h"
#include "VHCPMilitaryTestSupport.h"
#include "VHUnitClassTable.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"

using namespace VHCPMilitaryTest;

namespace {

class Formations : public Battlefield
{
protected:
    // Thirty units fill a row before the next one starts, so no two share a tile: unit 0 stands at
    // column 2 of row 10, unit 29 at column 31, and unit 30 at column 2 of row 11.
    VHCPAttackSubGroup* Squad(long count, long type)
    {
        VHCPAttackSubGroup* const subGroup = NewLand();
        for (long i = 0; i < count; ++i)
            subGroup->AddUnit(Own(type, 2 + i % 30, 10 + i / 30));
        return subGroup;
    }
    static VHCPAttackFormationUnitAnalysis Analysed(VHCPAttackSubGroup* subGroup)
    {
        VHCPAttackFormationUnitAnalysis analysis;
        subGroup->mFormation->Analyze(analysis);
        return analysis;
    }
};

TEST_F(Formations, ColumnsAreAsWideAsTheListIsLong)
{
    // The nodes are filled in turn and the last takes the rest: 12 units give 5 + 5 + 2, 10 give 4
    // + 4 + 2 and 7 give 3 + 3 + 1.
    const struct
    {
        long mUnits;
        std::vector<size_t> mNodes;
    } cases[] = {{12, {5, 5, 2}}, {10, {4, 4, 2}}, {7, {3, 3, 1}}};
    for (const auto& c : cases) {
        VHCPAttackSubGroup* const subGroup = Squad(c.mUnits, kMelee);
        // The entries all go in under the same key, so the list has to keep equal keys apart for
        // the node sizes to add up to the squad.
        VHCPAFUnitList list;
        for (VHCPAttackSubGroupUnit* const member : subGroup->mUnits)
            list.emplace(kMelee, member);
        VHCPAttackFormation& formation = *subGroup->mFormation;
        formation.DeleteNodes();
        formation.MakeNodes(list, nullptr, 0, 2, 0, 0, 1.0f, false, false);
        std::vector<size_t> sizes;
        for (const VHCPAttackFormationNode* const node : formation.mNodes)
            sizes.push_back(node->mUnits.size());
        EXPECT_EQ(sizes, c.mNodes) << c.mUnits;
        // The nodes point at the members, so they are cleared before the subgroup gives those
        // members up.
        formation.DeleteNodes();
        subGroup->ReleaseUnits();
    }
}

TEST_F(Formations, ALoneSupportUnitIsArrangedWithTheRanged)
{
    // The class itself is turned into a support class, so this has to come before the analysis
    // reads it.
    gUnitClassTable[kRanged]->mAIKind = 6;
    const VHCPAttackFormationUnitAnalysis analysis = Analysed(Squad(1, kRanged));
    EXPECT_TRUE(analysis.mSupport.empty());
    EXPECT_EQ(analysis.mRanged.size(), 1u);
}

// The lists by role: fast riders (unit set 110, faster than 1), melee, support (AI kind 6) and
// ranged; a lone fast rider stands with the melee, a lone support unit with the ranged.
TEST_F(Formations, EachUnitTakesTheListOfItsRoleAndALoneFastOrSupportUnitMoves)
{
    constexpr long kFast = VHDbDataRoot::kFixtureMilitaryFast;
    constexpr long kSupport = VHDbDataRoot::kFixtureMilitarySupport;
    auto* const fastSet = new VHUnitSet();
    fastSet->AddUnitType(static_cast<unsigned long>(kFast));
    // 111 entries make index 110 valid; the other sets stay null.
    gUnitSetManager.mSets.assign(111, nullptr);
    gUnitSetManager.mSets[110] = fastSet;
    // The sizes in a row add up to its number of types. With one of each, the lone rider joins the
    // melee unit and the lone support unit joins the ranged one, which gives 0, 2, 0, 2.
    const struct
    {
        const char* mName;
        std::vector<long> mTypes;
        // Fast, melee, support and ranged.
        std::vector<size_t> mSizes;
    } cases[] = {
        {"two riders", {kFast, kFast, kMelee}, {2, 1, 0, 0}},
        {"a lone rider", {kFast, kMelee, kRanged}, {0, 2, 0, 1}},
        {"two support units", {kSupport, kSupport, kRanged}, {0, 0, 2, 1}},
        {"a lone support unit", {kSupport, kRanged, kMelee}, {0, 1, 0, 2}},
        {"one of each", {kFast, kSupport, kMelee, kRanged}, {0, 2, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        VHCPAttackSubGroup* const subGroup = NewLand();
        long column = 2;
        for (const long type : c.mTypes)
            subGroup->AddUnit(Own(type, column++, 10));
        const VHCPAttackFormationUnitAnalysis analysis = Analysed(subGroup);
        EXPECT_TRUE(analysis.mProtected.empty());
        EXPECT_EQ((std::vector<size_t>{analysis.mFast.size(), analysis.mMelee.size(),
                                       analysis.mSupport.size(), analysis.mRanged.size()}),
                  c.mSizes);
        subGroup->ReleaseUnits();
    }
    // The manager is global, so the set must not reach later tests. The checks above are EXPECTs,
    // which do not return, so this line is reached even when one fails.
    gUnitSetManager.Clear();
}

// Whether an important unit is hurt was its hit points divided by its maximum, which a class of
// no maximum divides by 0: the two are compared instead.
TEST_F(Formations, AnImportantUnitOfNoMaximumHitPointsIsNotTakenForHurt)
{
    VHCPAttackSubGroup* const subGroup = Squad(4, kMelee);
    VHCPAttackSubGroupUnit* const first = subGroup->mUnits.front();
    ASSERT_TRUE(first->mIsImportant);
    gUnitClassTable[kMelee]->mHitPoints = 0;
    // The maximum is cleared in the class and in an upgrade where there is one, and the current
    // points are cleared too. The comparison is then 0 against 0, and all four units stay in the
    // melee list.
    for (VHCPAttackSubGroupUnit* const member : subGroup->mUnits) {
        member->mUnit->mHitPoints = 0;
        if (VHUnitClassUpgrade* const upgrade = member->mUnit->GetUpgrade())
            upgrade->mHitPoints = 0;
    }
    const VHCPAttackFormationUnitAnalysis analysis = Analysed(subGroup);
    EXPECT_TRUE(analysis.mProtected.empty());
    EXPECT_EQ(analysis.mMelee.size(), 4u);
}

TEST_F(Formations, PlacingAgainReplacesTheNodesAndCountsTheGoalsAgain)
{
    VHCPAttackSubGroup* const subGroup = Squad(4, kMelee);
    // The counter runs on through the update, so the goals of each placing are measured as a
    // difference from here.
    const long before = mCommander->mGoalsThisUpdate;
    subGroup->PlaceFormation(VHCPILocation(mWorld.Tile(20, 20)));
    const size_t nodes = subGroup->mFormation->mNodes.size();
    const long once = mCommander->mGoalsThisUpdate - before;
    subGroup->PlaceFormation(VHCPILocation(mWorld.Tile(22, 20)));
    EXPECT_EQ(subGroup->mFormation->mNodes.size(), nodes);
    // The second placing adds its goals to those of the first: 8 for the four units, then 16 in
    // total.
    EXPECT_EQ(mCommander->mGoalsThisUpdate - before, 2 * once);
    EXPECT_EQ(once, 8);
}

TEST_F(Formations, TheColumnArrangementsPlaceEveryUnitOnce)
{
    VHCPAttackSubGroup* const subGroup = NewLand();
    for (long i = 0; i < 6; ++i)
        subGroup->AddUnit(Own(i % 2 == 0 ? kMelee : kRanged, 2 + i, 10));
    VHCPAttackFormation& formation = *subGroup->mFormation;
    for (int arrangement = 0; arrangement < 3; ++arrangement) {
        // Each arrangement starts without nodes and with a fresh analysis, so nothing carries over
        // from the one before.
        formation.DeleteNodes();
        VHCPAttackFormationUnitAnalysis analysis;
        formation.Analyze(analysis);
        if (arrangement == 0)
            formation.Virtual20(analysis);
        else if (arrangement == 1)
            formation.Virtual24(analysis);
        else
            formation.Virtual28(analysis);
        // Both numbers are needed: a unit placed twice raises the count to 7, while one unit
        // doubled and another left out keeps the count at 6 but leaves 5 in the set.
        std::set<const VHCPAttackSubGroupUnit*> placed;
        size_t count = 0;
        for (const VHCPAttackFormationNode* const node : formation.mNodes) {
            for (const VHCPAttackSubGroupUnit* const member : node->mUnits)
                placed.insert(member);
            count += node->mUnits.size();
        }
        EXPECT_EQ(count, 6u) << arrangement;
        EXPECT_EQ(placed.size(), 6u) << arrangement;
    }
}

} // namespace
