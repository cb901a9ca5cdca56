// The subgroup and member kinds of the classes that the program loads from the demo root written
// with the prophets, the aircraft and the army of every subgroup kind: the unit sets and the
// technology tree are read first, as the program's start-up does, so that the unit-set and
// calamity marks the kinds read are those of the data.
#include <gtest/gtest.h>

#include <string>

#include "FSFileSpec.h"
#include "FSPath.h"
#include "VHCPASGFactories.h"
#include "VHCPAttackGroup.h"
#include "VHDbDataRoot.h"
#include "VHDbFileNames.h"
#include "VHDbFindFile.h"
#include "VHDemoRoot.h"
#include "VHTechTree.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitClassTestSupport.h"
#include "VHUnitSetManager.h"

namespace {

constexpr long kFastSet = VHDemoRoot::kDemoFastUnitSet;
constexpr long kMechanicalSet = 56;

class RootKinds : public ::testing::Test
{
protected:
    RootKinds() : mPath(new FSPath())
    {
        std::string error;
        for (bool (*const write)(const std::string&, std::string&) :
             {&VHDemoRoot::WriteDemoRoot, &VHDemoRoot::WriteProphets, &VHDemoRoot::WriteAir,
              &VHDemoRoot::WriteMilitaryKinds})
            EXPECT_TRUE(write(mRoot.mNative, error)) << error;
        mPath->AddDirectory(FSFileSpec(mRoot.GameFolder("Data\\")), true);
        Load(kDbTechTreeFile, &VHTechTree::LoadMaster);
        Load(kDbUnitSetFile, &VHLoadUnitSets);
        VHUnitClassTest::ResetUnitClassTable();
        VHUnitAction::DeleteScripts();
        gDataPath = mPath;
        VHUnitClass::CreateUnitClasses(mPath);
        VHRegisterAttackSubGroupClasses();
    }
    ~RootKinds() override
    {
        VHUnitClassTest::ResetUnitClassTable();
        VHUnitAction::DeleteScripts();
        gDataPath = nullptr;
        gUnitSetManager.Clear();
        gTechTree.UnloadAll();
        mPath->Dereference();
    }
    void Load(const UString& name, ESResult (*read)(FSFileSpec*))
    {
        FSFileSpec* file = nullptr;
        ASSERT_EQ(VHDbFindFile(mPath, name, file), keseOK);
        EXPECT_EQ(read(file), keseOK);
        delete file;
    }

    VHDbDataRoot::Folder mRoot;
    FSPath* mPath;
};

struct RootKindCase
{
    long mType;
    int64_t mSubGroupKind;
    int64_t mMemberKind;
};

TEST_F(RootKinds, EveryClassOfTheRootTakesTheKindsOfItsDomainAndRole)
{
    const RootKindCase cases[] = {
        // The army of every subgroup kind.
        {VHDbDataRoot::kFixtureMilitaryMelee, 0, 0},
        {VHDbDataRoot::kFixtureMilitaryRanged, 0, 0},
        {VHDbDataRoot::kFixtureMilitaryFast, 0, 0},
        {VHDbDataRoot::kFixtureMilitarySupport, 0, 0},
        {VHDbDataRoot::kFixtureMilitaryShip, 1, 5},
        {VHDbDataRoot::kFixtureMilitarySubmarine, 6, 5},
        {VHDbDataRoot::kFixtureMilitaryTransportShip, 3, 4},
        {VHDbDataRoot::kFixtureMilitaryAirplane, 2, 3},
        // The demo's own fighters, its priest and its buildings.
        {VHDemoRoot::kDemoSwordsman, 0, 0},
        {VHDemoRoot::kDemoArcher, 0, 0},
        {VHDbDataRoot::kFixturePriest, 0, 0},
        // The priests of family 6 and of unit set 56.
        {VHDemoRoot::kDemoFamilyPriest, 0, 6},
        {VHDemoRoot::kDemoMechanicalPriest, 0, 7},
        {VHDemoRoot::kDemoTownCentre, kVHCPASGNoKind, 0},
        {VHDbDataRoot::kFixtureDock, kVHCPASGNoKind, 0},
        // The prophets: a prophet, a mechanical prophet (unit set 56) and a hero, who all cast.
        {216, 0, 8},
        {217, 0, 10},
        {218, 0, 9},
        // The aircraft: bomber, fighter, helicopter, the flying priests, the flying transport
        // and the air transport the computer player asks for, the carrier, a ship that carries
        // aircraft, and the aircraft carrier, a warship of AI kind 15.
        {VHDbDataRoot::kFixtureBomber, 2, 1},
        {VHDbDataRoot::kFixtureAirplane, 2, 3},
        {VHDbDataRoot::kFixtureHelicopter, 5, 11},
        {VHDbDataRoot::kFixtureHelicopterPriest, 5, 11},
        {189, 5, 10},
        {VHDbDataRoot::kFixtureHelicopterTransport, 4, 4},
        {VHDbDataRoot::kFixtureCarrier, 3, 4},
        {VHDemoRoot::kDemoAirTransport, 4, 4},
        {VHDemoRoot::kDemoAircraftCarrier, 1, 2},
        {VHDemoRoot::kDemoHeavyBomber, 2, 1},
    };
    for (const RootKindCase& c : cases) {
        SCOPED_TRACE(c.mType);
        const VHUnitClass* const unitClass = gUnitClassTable[c.mType];
        ASSERT_NE(unitClass, nullptr);
        EXPECT_EQ(VHCPAttackGroup::GetSubGroupKind(unitClass), c.mSubGroupKind);
        EXPECT_EQ(VHCPSubGroupUnitKindOfClass(unitClass), c.mMemberKind);
    }
}

// The unit-set marks that the kinds and the formation read come from the root's set table.
TEST_F(RootKinds, TheFastRiderAndTheMechanicalCastersStandInTheirSets)
{
    const VHUnitClass* const fast = gUnitClassTable[VHDbDataRoot::kFixtureMilitaryFast];
    ASSERT_NE(fast, nullptr);
    EXPECT_TRUE(gUnitSetManager.Contains(VHDbDataRoot::kFixtureMilitaryFast, kFastSet));
    EXPECT_TRUE(fast->mInSet110);
    EXPECT_GT(fast->mMaxVelocity, 1.0f);
    EXPECT_FALSE(gUnitClassTable[VHDbDataRoot::kFixtureMilitaryMelee]->mInSet110);
    for (const long caster : {217L, 189L}) {
        SCOPED_TRACE(caster);
        ASSERT_NE(gUnitClassTable[caster], nullptr);
        EXPECT_TRUE(gUnitSetManager.Contains(caster, kMechanicalSet));
        EXPECT_TRUE(gUnitClassTable[caster]->mInSet56);
        EXPECT_TRUE(gUnitClassTable[caster]->mHasCalamityCommand);
    }
    EXPECT_EQ(gUnitClassTable[VHDbDataRoot::kFixtureMilitarySupport]->mAIKind, 6);
    EXPECT_EQ(gUnitClassTable[VHDbDataRoot::kFixtureMilitarySubmarine]->mAIKind, 21);
}

// The bomber sees as far as its subgroup's scan reaches round it (20 tiles, the most a margin
// counts), and its bomb leaves the bay at the bomber's own speed, so that it lands near the plane.
TEST_F(RootKinds, TheBomberSeesAsFarAsItsScanAndItsBombsLeaveAtItsOwnSpeed)
{
    const VHUnitClass* const bomber = gUnitClassTable[VHDbDataRoot::kFixtureBomber];
    const VHUnitClass* const bomb = gUnitClassTable[VHDbDataRoot::kFixtureAirBomb];
    ASSERT_NE(bomber, nullptr);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomber->mAIKind, 14);
    EXPECT_EQ(bomber->mLineOfSight, 20.0f);
    EXPECT_GT(bomber->mMaxVelocity, 0.0f);
    EXPECT_EQ(bomb->mMaxVelocity, bomber->mMaxVelocity);
}

// The heavy bomber is the bomber of family 36 and of unit set 150, whose members drop their load
// by unload goals; the bomber itself is of neither.
TEST_F(RootKinds, TheHeavyBomberIsTheBomberOfFamily36AndOfSet150)
{
    const VHUnitClass* const bomber = gUnitClassTable[VHDbDataRoot::kFixtureBomber];
    const VHUnitClass* const heavy = gUnitClassTable[VHDemoRoot::kDemoHeavyBomber];
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->mAIKind, 14);
    EXPECT_EQ(heavy->mFamily, 36);
    EXPECT_TRUE(heavy->mInSet150);
    EXPECT_EQ(heavy->mTechnology, VHDemoRoot::kDemoHeavyBomberTechnology);
    EXPECT_FALSE(bomber->mInSet150);
    EXPECT_NE(bomber->mFamily, 36);
}

// The classes the computer player asks for by number: its unit selector's carrier line takes a
// class of AI kind 15 and tests the purpose of type 126, a defender here, whose deck keeps
// airplanes; its land subgroups ask for the air transport 376, which carries them.
TEST_F(RootKinds, TheCarrierAndTheAirTransportAreTheNumbersTheComputerPlayerAsksFor)
{
    const VHUnitClass* const carrier = gUnitClassTable[VHDemoRoot::kDemoAircraftCarrier];
    const VHUnitClass* const transport = gUnitClassTable[VHDemoRoot::kDemoAirTransport];
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(transport, nullptr);
    EXPECT_EQ(carrier->mAIKind, 15);
    EXPECT_TRUE(carrier->mIsDefenseUnit);
    EXPECT_EQ(carrier->mAirTrafficType, 2);
    EXPECT_FALSE(carrier->IsTransport());
    EXPECT_TRUE(transport->IsTransport());
    EXPECT_GT(transport->mTransportCapacity, 0);
}

// A set whose unit-type columns are all taken gains a column, empty in the other rows; a set the
// table does not have is refused.
TEST(RootUnitSets, ATypeJoinsItsSetInTheFirstFreeColumnOrInANewOne)
{
    std::string sets = "# synthetic table\nmName,mID,mUnitTypes[0],mUnitTypes[1]\nnone,0,,\n"
                       "set1,1,5,\nset2,2,7,8\n";
    ASSERT_TRUE(VHDemoRoot::AddToUnitSet(sets, 1, 9));
    EXPECT_EQ(sets, "# synthetic table\nmName,mID,mUnitTypes[0],mUnitTypes[1]\nnone,0,,\n"
                    "set1,1,5,9\nset2,2,7,8\n");
    ASSERT_TRUE(VHDemoRoot::AddToUnitSet(sets, 2, 11));
    EXPECT_EQ(sets,
              "# synthetic table\nmName,mID,mUnitTypes[0],mUnitTypes[1],mUnitTypes[2]\n"
              "none,0,,,\nset1,1,5,9,\nset2,2,7,8,11\n");
    const std::string before = sets;
    EXPECT_FALSE(VHDemoRoot::AddToUnitSet(sets, 3, 12));
    EXPECT_FALSE(VHDemoRoot::AddToUnitSet(sets, 0, 12));
    EXPECT_EQ(sets, before);
}

} // namespace
