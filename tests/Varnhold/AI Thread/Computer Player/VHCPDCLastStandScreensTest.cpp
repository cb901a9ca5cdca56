/*
 * Checks which unit classes the computer player's death-match defence build-up accepts, and how it
 * draws one of them. The fixture prepares a player, a barracks and a script holding the build-up
 * action. Each test then adds its guard classes to the tree and hands the tree to the player,
 * before it either calls the screen directly or runs the defence commander's whole build-up. The
 * second test observes the result through the draws that the simulation records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "VHCPCombatManager.h"
#include "VHCPDCLastStandScreens.h"
#include "VHCPDefenseCommander.h"
#include "VHCPEconomyTestSupport.h"
#include "VHComputerPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitAction.h"
#include "VHUnitClassServices.h"

using namespace VHCPEconomyTest;

namespace {

constexpr long kBarracks = 34;
// Tests number their classes upward from here, so the table of cases below takes 640 to 656, one
// type for each row.
constexpr long kFirstGuard = 640;
constexpr long kBuildUpAction = 2016;

// A computer player (slot 1) on Medium with a tree of two epochs whose barracks in epoch 0 trains
// the defence classes the test adds; a death match asks it for military buildings.
class BuildUpScreen : public ::testing::Test, protected Ground
{
protected:
    BuildUpScreen() : Ground(2), mAction(kBuildUpAction)
    {
        // The guards reach the action through this number, so the key has to be the one the screen
        // looks for.
        mScript[kBuildUpAction] = &mAction;
        // The barracks class must exist before the tree takes it from the class table, and it must
        // be in the tree before Guard names it as the place of training.
        mClasses.Building(kBarracks, 2);
        mTree.Add(0, gUnitClassTable[kBarracks]);
        mPlayer = mWorld.Computer(1);
        // Difficulty 1 goes with the Medium minimum below. With that minimum above zero, a fit
        // class passes.
        mPlayer->mDifficulty = 1;
        mPlayer->mTuning.mMinMilitaryBuildingsMediumDM = 2;
    }
    // A moving defence class of category 5 in a line (AI kind) with the build-up action.
    VHUnitClass* Guard(long type, long kind = 4, long epoch = 0)
    {
        VHUnitClass* const guard = mClasses.Unit(type, 5, true, false);
        guard->mMaxVelocity = 3.0f;
        guard->mAttack = 4;
        guard->mIsDefenseUnit = true;
        guard->mAIKind = kind;
        // This is the class's own epoch, kept apart from the epoch of its tree entry. The row "a
        // later epoch" changes only this field, so its class still stands in the tree under epoch
        // 0.
        guard->mEpoch = epoch;
        guard->mPathFlags = kVHPathLand;
        // All guards share the fixture's one script. A row that must lack the action clears its
        // own class's pointer and leaves the map alone, so the other guards keep theirs.
        guard->mScript = &mScript;
        mTree.Add(epoch, guard, 0, {kBarracks});
        return guard;
    }
    VHTechTreeNode* NodeOf(long type) const
    {
        // The tree is searched by the class's technology, not by its type number. The type must
        // already be in the class table, because the entry is used without a null check.
        return mPlayer->GetTechTree()->Get(static_cast<long>(gUnitClassTable[type]->mTechnology));
    }

    VHUnitAction mAction;
    VHUnitScript mScript;
    VHComputerPlayer* mPlayer = nullptr;
};

} // namespace

// Each row spoils one thing of an otherwise fit class (or of the player) and the screen refuses
// it; the fit class itself passes.
TEST_F(BuildUpScreen, TheScreenTakesOnlyBuildableDefenceClassesOfTheAcceptedKinds)
{
    struct Case
    {
        std::string what;
        // Receives the class, the player and the tree node, so that a row can spoil whichever of
        // them holds the condition it tests.
        std::function<void(VHUnitClass&, VHComputerPlayer&, VHTechTreeNode&)> spoil;
        bool accepted;
    };
    const Case cases[] = {
        {"fit", [](VHUnitClass&, VHComputerPlayer&, VHTechTreeNode&) {}, true},
        {"no defence unit",
         [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mIsDefenseUnit = false; },
         false},
        {"still", [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mMaxVelocity = 0.0f; },
         false},
        {"category 4", [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mCategory = 4; },
         false},
        {"family 22", [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mFamily = 22; },
         false},
        {"a priest",
         [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) {
             c.mRoles |= 1u << kVHRolePriest;
         },
         false},
        {"unit set 129",
         [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mInSet129 = true; }, false},
        {"no build-up action",
         [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mScript = nullptr; }, false},
        {"AI kind 13", [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mAIKind = 13; },
         false},
        {"AI kind 30", [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mAIKind = 30; },
         false},
        {"AI kind 29", [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mAIKind = 29; },
         true},
        {"a later epoch", [](VHUnitClass& c, VHComputerPlayer&, VHTechTreeNode&) { c.mEpoch = 1; },
         false},
        {"taken out by the editor",
         [](VHUnitClass&, VHComputerPlayer&, VHTechTreeNode& node) {
             // This mark and the obsolete state in the next row belong to the tree node, so the
             // class itself stays fit in both.
             node.mScenEditorObsoleted = 1;
         },
         false},
        {"obsolete",
         [](VHUnitClass&, VHComputerPlayer&, VHTechTreeNode& node) {
             node.SetObsolete(true, true);
         },
         false},
        {"no death-match buildings on Medium",
         [](VHUnitClass&, VHComputerPlayer& p, VHTechTreeNode&) {
             p.mTuning.mMinMilitaryBuildingsMediumDM = 0;
         },
         false},
        {"Hard asks for them",
         [](VHUnitClass&, VHComputerPlayer& p, VHTechTreeNode&) {
             // With the Medium minimum at zero, acceptance can come only from the Hard one, which
             // shows that difficulty 2 reads its own setting.
             p.mTuning.mMinMilitaryBuildingsMediumDM = 0;
             p.mTuning.mMinMilitaryBuildingsHardDM = 1;
             p.mDifficulty = 2;
         },
         true},
        {"difficulty 3",
         [](VHUnitClass&, VHComputerPlayer& p, VHTechTreeNode&) { p.mDifficulty = 3; }, false},
    };
    long type = kFirstGuard;
    std::vector<VHUnitClass*> guards;
    // Each row gets a class of its own, so a spoilt class can't affect later rows. All are added
    // before the tree is given to the player.
    for (size_t k = 0; k < std::size(cases); ++k)
        guards.push_back(Guard(type++));
    mTree.GiveTo(mPlayer, 0);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        // The player is shared by all rows, so the settings a row may change are put back first.
        // Without this, the zero minimum of one row would carry over into the next.
        mPlayer->mDifficulty = 1;
        mPlayer->mTuning.mMinMilitaryBuildingsMediumDM = 2;
        mPlayer->mTuning.mMinMilitaryBuildingsHardDM = 0;
        VHTechTreeNode* const node = NodeOf(static_cast<long>(guards[k]->mUnitType));
        // Stops the test here, since the next call dereferences the node.
        ASSERT_NE(node, nullptr);
        cases[k].spoil(*guards[k], *mPlayer, *node);
        // Built after the spoiling, so the screen sees the changed player whether it reads the
        // settings on construction or later.
        VHAIFOGatherAllDeathMatchDefenseBuildUpUnits screen(mPlayer);
        EXPECT_EQ(screen.Screen(guards[k]), cases[k].accepted);
    }
}

// The build-up draws its type over the lines joined in line order.
TEST_F(BuildUpScreen, TheBuildUpDrawsOneTypeOverAllLines)
{
    // The line of kind 9 holds one type and the line of kind 4 holds two, so a draw within a
    // single line would have a different range from a draw over both.
    Guard(kFirstGuard, 9);
    Guard(kFirstGuard + 1, 4);
    Guard(kFirstGuard + 2, 4);
    mTree.GiveTo(mPlayer, 0);
    // Drops draws recorded during the setup, so that the first one left comes from the build-up.
    mSimulation.mDraws.clear();
    mPlayer->GetCombatManager()->GetDefenseCommander()->BuildUp();
    ASSERT_FALSE(mSimulation.mDraws.empty());
    // Three types in two lines give the indexes 0 to 2. Drawing inside one line would show 0 to 0
    // or 0 to 1 instead.
    EXPECT_EQ(mSimulation.mDraws.front(), (std::pair<long, long>{0, 2}));
}
