// The classes the computer player names by number, in the demo data root that the program plays:
// each exists with the kind the computer player takes it for, and its technology is made at a
// producer class of the root.
#include <gtest/gtest.h>

#include <string>

#include "VHCPCivilizationManager.h"
#include "VHCPEconomyTestSupport.h"
#include "VHCPTestSupport.h"
#include "VHCPUnitManager.h"
#include "VHComputerPlayer.h"
#include "VHDemoRoot.h"
#include "VHUCTransport.h"
#include "VHUnitAction.h"
#include "VHUnitClass.h"
#include "VHUnitTestSupport.h"

namespace {

constexpr long kDock = 36;
constexpr long kPathMarker = 223;
constexpr long kWaypointMarker = 260;

class DemoClasses : public ::testing::Test
{
protected:
    DemoClasses() : mClasses(true, true, true, true, true, true, true, true)
    {
        mClasses.mRoot.WriteData("db/dbobjects.yaml", VHDemoRoot::DemoUnitClassRows());
        VHUnitClassTest::ResetUnitClassTable();
        VHUnitAction::DeleteScripts();
        VHUnitClass::CreateUnitClasses(mClasses.mPath);
        mPlayer = mWorld.Computer(1);
    }

    // The node of the demo's tree that makes the class: its id and its producer list ("" when
    // the tree has none).
    static std::string NodeOf(long type, long& id)
    {
        const std::string tree = VHDemoRoot::DemoTechTreeRows();
        const std::size_t made = tree.find("\n    mUnitClass: " + std::to_string(type) + "\n");
        if (made == std::string::npos)
            return "";
        const std::size_t idAt = tree.rfind("    mID: ", made);
        id = std::stol(tree.substr(idAt + 9, tree.find('\n', idAt) - idAt - 9));
        const std::size_t parents = tree.find("    parents: [", made);
        const std::size_t next = tree.find("  - label:", made);
        if (parents == std::string::npos || (next != std::string::npos && parents > next))
            return "";
        return tree.substr(parents + 14, tree.find(']', parents) - parents - 14);
    }
    // The class's technology is its node's, made at the producer, which the table has.
    static void ExpectMadeAt(long type, long producer)
    {
        SCOPED_TRACE(type);
        ASSERT_NE(gUnitClassTable[type], nullptr);
        long id = -1;
        EXPECT_EQ(NodeOf(type, id), std::to_string(producer));
        EXPECT_EQ(static_cast<long>(gUnitClassTable[type]->mTechnology), id);
        EXPECT_NE(gUnitClassTable[producer], nullptr);
    }

    VHUnitTest::FixtureClasses mClasses;
    VHCPEconomyTest::Tree mTree{3};
    VHCPTest::ScriptedSimulation mSimulation;
    VHCPTest::Behaviors mBehaviors;
    VHCPTest::World mWorld{"ch"};
    VHComputerPlayer* mPlayer = nullptr;
};

TEST_F(DemoClasses, TheNumberedClassesExistAsTheComputerPlayerTakesThemAndAreMadeAtTheDock)
{
    // The citizen classes: the demo's citizen and its settler.
    for (const long citizen : {32L, 480L}) {
        ASSERT_NE(gUnitClassTable[citizen], nullptr) << citizen;
        EXPECT_TRUE(VHCPIsCitizenClass(gUnitClassTable[citizen])) << citizen;
    }
    ExpectMadeAt(480, kDock);
    // The fishing boat and the sea transport of each of the first three epochs.
    VHCPCivilizationManager* const civilization = mPlayer->GetCivilizationManager();
    for (long epoch = 0; epoch < 3; ++epoch) {
        SCOPED_TRACE(epoch);
        mTree.GiveTo(mPlayer, epoch);
        const long boat = civilization->GetFishingBoatClass();
        ASSERT_GT(boat, 0);
        ASSERT_NE(gUnitClassTable[boat], nullptr);
        EXPECT_EQ(gUnitClassTable[boat]->mCategory, 22) << "a naval citizen";
        ExpectMadeAt(boat, kDock);
        const long transport = civilization->GetTransportClass(true, false, false);
        ASSERT_GT(transport, 0);
        const auto* const transportClass =
            dynamic_cast<const VHUCTransport*>(gUnitClassTable[transport]);
        ASSERT_NE(transportClass, nullptr) << transport;
        EXPECT_GT(transportClass->mTransportCapacity, 0);
        ExpectMadeAt(transport, kDock);
    }
    // The markers that the unit counts leave out.
    for (const long marker : {kPathMarker, kWaypointMarker})
        EXPECT_NE(gUnitClassTable[marker], nullptr) << marker;
}

} // namespace
