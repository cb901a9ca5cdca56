// The wire forms of the group, movement, economy, airport, construction, transport, research and
// unit control orders: the golden bytes of every class with
// its fields set, built back by the factory to the same bytes (sizes, labels and truncations of
// every built-in class are the factory test's).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "VHMAirportOrders.h"
#include "VHMConstructionOrders.h"
#include "VHMEconomyOrders.h"
#include "VHMGroupMessages.h"
#include "VHMMovementOrders.h"
#include "VHMResearchOrders.h"
#include "VHMTransportOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHModOverridables.h"
#include "VHMessageTestSupport.h"

namespace {

// One row of the golden table. The label only identifies the row in a failure message and is not
// compared with anything the message reports.
struct WireCase
{
    const char* mLabel;
    // Returns a message made with new; the loop hands it straight to a NEMessageReference, which
    // holds it from then on.
    std::function<VHMessage*()> mMake;
    std::vector<unsigned char> mBody; // after the header and the selection sequence byte
};

// The constructor takes only the point and the queue flag, so the remaining fields are set here,
// outside the table's one-line lambdas.
VHMPathTo* PathTo()
{
    VHMPathTo* const message = new VHMPathTo(1.5f, 2.25f, 1);
    message->mFacingYaw = -0.5f;
    message->mForcedMove = 1;
    // The only one of the four flags left at 0, which pins its place as the second flag byte: 1,
    // 0, 1, 1.
    message->mShouldFace = 0;
    message->mUseGroupMovement = 1;
    return message;
}

// Walks the table in both directions: each message is exported and compared with hand-written
// bytes, then built from those bytes and exported again. A change in field order, width or byte
// order breaks the first comparison; a field lost on import breaks the second.
TEST(VHMOrderWireTest, EveryOrderWritesItsFieldsInOrderLittleEndian)
{
    // Declared before the registration below, so that it is in place around the change to the
    // message tables.
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    // Most numbers are chosen so that swapped bytes would show: 0x01020304 is written 4, 3, 2, 1,
    // and 1500 is 0x05DC, written 0xDC, 5, 0, 0. The floats are exact in binary: 1.5 is
    // 0x3FC00000, written 0, 0, 0xC0, 0x3F; 2.25 ends in 0x10, 0x40, and -0.5 in 0, 0xBF. Negative
    // integers are two's complement, so -2 is 0xFE followed by three 0xFF. An empty body means
    // that the order consists of its header alone.
    const WireCase cases[] = {
        {"Add Selection To Saved Group", [] { return new VHMSavedGroupAddSelection(19); }, {19}},
        {"Create Saved Group", [] { return new VHMSavedGroupCreate(3); }, {3}},
        {"Select Saved Group", [] { return new VHMSavedGroupSelect(4, 1); }, {4, 1}},
        {"Clear Saved Group", [] { return new VHMSavedGroupClear(5); }, {5}},
        {"Select Patrol Group", [] { return new VHMSelectPatrolGroup(0x01020304u); }, {4, 3, 2, 1}},
        {"Halt Selected Group", [] { return new VHMHaltSelectedGroup(); }, {}},
        {"Stop Active Group", [] { return new VHMStopActiveGroup(); }, {}},
        {"ChangeFormation", [] { return new VHMChangeFormation(7, 1); }, {7, 0, 0, 0, 1}},
        {"ChangeSelectedUnitCollisionSphere",
         [] { return new VHMChangeSelectedUnitCollisionSphere(1); },
         {1}},
        {"Attack Unit",
         [] { return new VHMAttackUnit(0xA0B0C0D0u, 1); },
         {0xD0, 0xC0, 0xB0, 0xA0, 1}},
        {"Attack Ground",
         [] { return new VHMAttackGround(1.5f, -0.5f); },
         {0, 0, 0xC0, 0x3F, 0, 0, 0, 0xBF}},
        {"Attack Players", [] { return new VHMAttackPlayers(2, 1); }, {2, 0, 0, 0, 1}},
        {"Path To",
         [] { return PathTo(); },
         {0, 0, 0, 0xBF, 0, 0, 0xC0, 0x3F, 0, 0, 0x10, 0x40, 1, 0, 1, 1}},
        {"Patrol", [] { return new VHMPatrol(0xFFFFFFFFu); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"Add Patrol Point",
         [] { return new VHMAddPatrolPoint(2.25f, 1.5f); },
         {0, 0, 0x10, 0x40, 0, 0, 0xC0, 0x3F}},
        {"Explore", [] { return new VHMExplore(); }, {}},
        {"Gather Resource", [] { return new VHMGatherResource(9, 1); }, {9, 0, 0, 0, 1}},
        {"Dropoff Resource", [] { return new VHMDropoffResource(10); }, {10, 0, 0, 0}},
        {"Smart Farmers", [] { return new VHMSmartFarmers(11, 1); }, {11, 0, 0, 0, 1}},
        {"Replant Farms", [] { return new VHMReplantFarms(12u); }, {12, 0, 0, 0}},
        {"Repair Unit", [] { return new VHMRepairUnit(13, 0); }, {13, 0, 0, 0, 0}},
        {"Heal Unit", [] { return new VHMHealUnit(14); }, {14, 0, 0, 0}},
        {"Scramble Aircraft",
         [] { return new VHMScrambleAircraft(-2, 0x0102, 0xA0B0C0D0u); },
         {0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0, 0, 0xD0, 0xC0, 0xB0, 0xA0}},
        {"Set Airport Command",
         [] { return new VHMSetAirportCommand(1.5f, -0.5f, 15, -1, 1); },
         {0, 0, 0xC0, 0x3F, 0, 0, 0, 0xBF, 15, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1}},
        {"Clear Airport Commands", [] { return new VHMClearAirportCommands(); }, {}},
        {"Return To Base",
         [] { return new VHMReturnToBase(0x11223344u, 1); },
         {0x44, 0x33, 0x22, 0x11, 1}},
        {"Increment Rally Timer", [] { return new VHMIncrementRallyTimer(3); }, {3}},
        {"Build Unit",
         [] { return new VHMBuildUnit(1.5f, -0.5f, 0x01020304, 1); },
         {0, 0, 0xC0, 0x3F, 0, 0, 0, 0xBF, 4, 3, 2, 1, 1}},
        {"Build Gate",
         [] { return new VHMBuildGate(2.25f, 1.5f, 1500, 3, 2); },
         {0, 0, 0x10, 0x40, 0, 0, 0xC0, 0x3F, 0xDC, 5, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0}},
        {"Build Wall",
         [] { return new VHMBuildWall(1.5f, -0.5f, 2.25f, 1.5f, 7, -1); },
         {0, 0, 0xC0, 0x3F, 0, 0, 0, 0xBF, 0,    0,    0x10, 0x40,
          0, 0, 0xC0, 0x3F, 7, 0, 0, 0,    0xFF, 0xFF, 0xFF, 0xFF}},
        {"Load Unit(s) Into Transport",
         [] { return new VHMLoadTransport(0x11223344u, 0xFFFFFFFFu, 0); },
         {0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
        {"Load Unit(s) Into Garrison",
         [] { return new VHMLoadGarrison(9, 10, 1); },
         {9, 0, 0, 0, 10, 0, 0, 0, 1}},
        {"Unload Unit(s) From Transport",
         [] { return new VHMUnloadTransport(-1, 300, -2); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0x2C, 1, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"Immediate Cargo Unload",
         [] { return new VHMImmediateCargoUnload(0xA0B0C0D0u, 5, 0); },
         {0xD0, 0xC0, 0xB0, 0xA0, 5, 0, 0, 0, 0}},
        {"Research Technology",
         [] { return new VHMResearchTechnology(12, 2001, 1); },
         {12, 0, 0, 0, 0xD1, 7, 0, 0, 1}},
        {"Remove Technology",
         [] { return new VHMRemoveTechnology(12, 2001, 1, 0); },
         {12, 0, 0, 0, 0xD1, 7, 0, 0, 1, 0}},
        {"Upgrade Unit", [] { return new VHMImproveUnit(13, 4); }, {13, 0, 0, 0, 4, 0, 0, 0}},
        {"Remove Improvement",
         [] { return new VHMRemoveImprovement(14, -3); },
         {14, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF}},
        {"Cast Calamity",
         [] { return new VHMCastCalamity(0x01020304u, -1, 10, 11, 1916); },
         {4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 10, 0, 0, 0, 11, 0, 0, 0, 0x7C, 7, 0, 0}},
        {"Hack A New Unit",
         [] { return new VHMHackANewUnit(300, 1.5f, 2.25f, 3); },
         {0x2C, 1, 0, 0, 0, 0, 0xC0, 0x3F, 0, 0, 0x10, 0x40, 3}},
        {"Set Rally Goal",
         [] { return new VHMSetRallyGoal(1.5f, 2.25f, -1, 0x0102, 1); },
         {0, 0, 0xC0, 0x3F, 0, 0, 0x10, 0x40, 0xFF, 0xFF, 0xFF, 0xFF, 2, 1, 0, 0, 1}},
        {"Set Unit Behavior", [] { return new VHMSetUnitBehavior(0x01020304u); }, {4, 3, 2, 1}},
        {"Lock Unlock", [] { return new VHMLockUnlock(1); }, {1}},
        {"Delete Unit", [] { return new VHMKillUnit(1); }, {1}},
        {"Disband", [] { return new VHMDisband(); }, {}},
        {"Self Destruct", [] { return new VHMSelfDestruct(); }, {}},
    };
    for (const WireCase& c : cases) {
        NEMessageReference message(c.mMake());
        VHMessage* const order = static_cast<VHMessage*>(message.Get());
        // Three different values, so that routing, sender and sequence cannot change places in the
        // header unnoticed.
        order->mRouting = 7;
        order->mSenderSlot = 12;
        order->mSelectionSequence = 5;
        // A zero byte, the type, the routing, the sender slot and the selection sequence come
        // before every body. The type is read from the message itself, so this table does not fix
        // the type numbers.
        std::vector<unsigned char> expected = {0, order->mMessageType, 7, 12, 5};
        expected.insert(expected.end(), c.mBody.begin(), c.mBody.end());
        const std::vector<unsigned char> bytes = VHExportBytes(*order);
        EXPECT_EQ(bytes, expected) << c.mLabel;
        NEMessageReference built(VHConvertExactly(bytes, bytes.size()));
        // Fatal, since the next lines read through the reference.
        ASSERT_TRUE(built) << c.mLabel;
        EXPECT_EQ(built.Get()->mMessageType, order->mMessageType);
        // Exporting the rebuilt message checks all its written fields at once, without a
        // comparison for each class.
        EXPECT_EQ(VHExportBytes(*built.Get()), bytes) << c.mLabel;
    }
}

// Checks the values the constructor itself sets; the table test above overwrites routing and
// sender before exporting, so it cannot see them.
TEST(VHMOrderWireTest, TheReplantOrderOfANewSiteGoesToEveryMachine)
{
    const VHMReplantFarms replant(77u);
    EXPECT_EQ(replant.mRouting, 255);
    EXPECT_EQ(replant.mSenderSlot, 255);
    EXPECT_EQ(replant.mTargetID, 77u);
    EXPECT_EQ(replant.mMessageType, kVHMReplantFarms);
}

// A module's wire form of the attack order: the size and export it writes, and an import that
// reads the base form and then drops the queue flag.
unsigned long sAttackSizes = 0;
// Returns the size of the base form unchanged and only counts the call. It has to call
// ExportSizeBase, because going through the replaced slot would lead back into this function.
unsigned long CountedAttackSize(const VHMAttackUnit* message)
{
    ++sAttackSizes;
    return message->ExportSizeBase();
}
ESResult AttackImportWithoutQueue(VHMAttackUnit* message, const unsigned char* bytes,
                                  unsigned long length)
{
    const ESResult result = message->ImportMessageBase(bytes, length);
    // Has to follow the base import, which fills the flag from the bytes and would overwrite an
    // earlier change. The base result is passed on, so a refused import stays refused.
    message->mQueue = 0;
    return result;
}

// Uses one byte string throughout: with the replacement in place it imports without the queue
// flag, and after the defaults return the same bytes give the flag back.
TEST(VHMOrderWireTest, AModuleMayReplaceTheAttackOrdersWireFormUntilTheDefaultsComeBack)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    VHMAttackUnit order(0x01020304u, 1);
    order.mSenderSlot = 2;
    const std::vector<unsigned char> bytes = VHExportBytes(order);
    // Five header bytes, four for the target id and one for the queue flag.
    ASSERT_EQ(bytes.size(), 10u);

    // Slots are found by name and hold one general function type, so the compiler cannot check the
    // match: the replacement must have exactly the signature the slot is called with.
    ASSERT_TRUE(gVHModOverridables.Replace("VHMAttackUnit::ExportSize",
                                           reinterpret_cast<VHModFunction>(&CountedAttackSize)));
    ASSERT_TRUE(
        gVHModOverridables.Replace("VHMAttackUnit::ImportMessage",
                                   reinterpret_cast<VHModFunction>(&AttackImportWithoutQueue)));
    EXPECT_EQ(VHExportBytes(order), bytes) << "the base forms write the same bytes";
    // Only a lower bound, as the number of times an export asks for its size is not part of the
    // contract.
    EXPECT_GT(sAttackSizes, 0u) << "the export measures through the slot";
    {
        NEMessageReference built(VHConvertExactly(bytes, bytes.size()));
        ASSERT_TRUE(built);
        // The cast relies on the factory choosing the class from the type byte, which the exported
        // order supplied.
        const auto* attack = static_cast<const VHMAttackUnit*>(built.Get());
        EXPECT_EQ(attack->mTargetID, 0x01020304u);
        EXPECT_EQ(attack->mQueue, 0) << "the factory imports through the slot";
    }
    // The table is global, so this call also keeps the replacements from reaching later tests.
    gVHModOverridables.RestoreDefaults();
    NEMessageReference built(VHConvertExactly(bytes, bytes.size()));
    ASSERT_TRUE(built);
    EXPECT_EQ(static_cast<const VHMAttackUnit*>(built.Get())->mQueue, 1);
}

} // namespace
