/*
 * Follows game messages from wire bytes to objects and back. The engine's constructor table sends
 * every game type to VHBuildRegisteredMessage, which prefers a builder registered in
 * gMessageClasses and otherwise falls back to the built-in one for that type. Bytes that are too
 * short, refused by their builder or turned into something other than a game message give null.
 * These tables are shared by the whole process, so each test declares a VHMessageTablesGuard
 * before it changes them. A large table fixes the size, label and pause answer of each built-in
 * class, and two sweeps over the type numbers check that no class is missing or extra.
 */
#include "VHMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "NEEngineMessages.h"
#include "VHMChatMessages.h"
#include "VHMessageTestSupport.h"

namespace {

// The type is the second byte and the selection number the fifth. The block is twenty bytes long,
// so it is not refused merely for missing its header.
std::vector<unsigned char> HeaderOf(uint8_t type)
{
    return {0, type, 255, 254, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

// Stands for a builder that rejects its bytes: null is a valid answer and must reach the caller as
// no message.
NEMessage* BuildNothing(const unsigned char*, unsigned long)
{
    return nullptr;
}

// A builder that makes an engine message for a game type.
NEMessage* BuildEngineMessage(const unsigned char*, unsigned long)
{
    return new NEMPlayerConnectionCheck();
}

// The engine registers first and the game second, so a game registration that wrote over an engine
// entry would show up in the check.
TEST(VHMessageFactoryTest, RegistersEveryGameTypeAndLeavesTheEngineTypes)
{
    VHMessageTablesGuard guard;
    // Emptied first, so that each entry found afterwards was set by the two calls below and not
    // left over from another test.
    for (NEMessageConstructor& entry : NEMessage::sConstructors) {
        entry = nullptr;
    }
    NEMessage::RegisterKnownMessages();
    VHMessage::RegisterKnownMessages();
    for (unsigned long type = 0; type < 256; ++type) {
        const NEMessageConstructor entry = NEMessage::sConstructors[type];
        if (type >= kNEFirstEngineMessage && type <= kNELastEngineMessage) {
            EXPECT_EQ(entry, NEMessage::BuildNEMessage) << type;
        } else if (type >= kNEFirstGameMessage && type <= kNELastGameMessage) {
            EXPECT_EQ(entry, VHBuildRegisteredMessage) << type;
        } else {
            // Types outside both ranges must stay empty, which proves that neither registration
            // writes past its own range.
            EXPECT_EQ(entry, nullptr) << type;
        }
    }
}

// Bytes whose type has no class must give null even though the header is complete and the
// constructor table has an entry for the type.
TEST(VHMessageFactoryTest, TypesWithoutAClassYieldNoMessage)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    for (const int type : {65, 69, 90, 105, 150, 157, 170, 171, 200, 251, 252, 253}) {
        const std::vector<unsigned char> bytes = HeaderOf(static_cast<uint8_t>(type));
        // Types in the list that do have a class, such as 65 and 90, are passed over: whether
        // zeros make a valid body for them is not the question here.
        if (VHMessage::GetBuiltInBuilder(static_cast<uint8_t>(type)) != nullptr) {
            continue;
        }
        NEMessageReference built(VHConvertExactly(bytes, static_cast<unsigned long>(bytes.size())));
        EXPECT_FALSE(built) << type;
    }
    // Names the types that must lack a builder. Without this loop, a type that gained one by
    // mistake would be skipped above and the test would still pass.
    for (const int type : {69, 105, 157, 171, 251, 252, 253}) {
        EXPECT_EQ(VHMessage::GetBuiltInBuilder(static_cast<uint8_t>(type)), nullptr) << type;
    }
}

// One block of bytes is converted twice under the chat type, first with a registered builder and
// then without it, so any difference in the result comes from the registration alone.
TEST(VHMessageFactoryTest, ARegisteredBuilderWinsUntilItIsDropped)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    // The type is static and is set before the order is made, so the exported header says chat
    // while the body is the test order's.
    VHMTestOrder::sType = kVHMChat;
    NEMessageReference order(new VHMTestOrder());
    static_cast<VHMTestOrder*>(order.Get())->mUnitID = 77;
    const std::vector<unsigned char> bytes = VHExportBytes(*order.Get());
    const unsigned long size = static_cast<unsigned long>(bytes.size());

    // The built-in chat builder stays in place; the registered one is only asked first.
    // Unregistering is therefore enough to get the chat back.
    gMessageClasses.Register(kVHMChat, VHImportMessage<VHMTestOrder>);
    {
        NEMessageReference built(VHConvertExactly(bytes, size));
        ASSERT_TRUE(built);
        EXPECT_STREQ(built->GetMessageLabel(), "Test Order");
        // The value 77 was written before the export, so finding it here shows that the body was
        // read and not just the label chosen.
        EXPECT_EQ(static_cast<VHMTestOrder*>(built.Get())->mUnitID, 77u);
    }
    gMessageClasses.Unregister(kVHMChat);
    // The built-in chat is back: the test order's bytes hold no chat line, a chat's bytes do.
    NEMessageReference afterwards(VHConvertExactly(bytes, size));
    EXPECT_FALSE(afterwards);
    // Shows that the refusal above was due to the test order's body and not to a chat builder lost
    // along the way.
    const std::vector<unsigned char> chatBytes = VHExportBytes(VHMChat(UWideString("hi")));
    NEMessageReference chat(
        VHConvertExactly(chatBytes, static_cast<unsigned long>(chatBytes.size())));
    ASSERT_TRUE(chat);
    EXPECT_STREQ(chat->GetMessageLabel(), "Chat");
}

// Every built-in class: its whole size, label and pause answer; built from its wire bytes it gives
// back the same bytes, and no shorter block builds it.
TEST(VHMessageFactoryTest, EveryBuiltInClassRoundTripsAndRefusesEveryTruncation)
{
    struct Case
    {
        uint8_t mType;
        // The whole message: four header bytes, the sequence byte and the body. Resign has no body
        // and so is 5 bytes, while Edict Proposal has two body bytes and is 7.
        unsigned long mSize;
        const char* mLabel;
        // The expected answer of GetCanSendWhilePaused.
        bool mPaused;
        // The body after the sequence byte when zeros are no valid body (texts).
        std::vector<unsigned char> mBody = {};
    };
    // A new built-in class needs a row here, because the list of types is compared with the
    // factory's at the end. A body may be given in part, since zeros fill it up to the size. Chat
    // gives seven bytes, which with the five before them make 12; Full Player Information gives
    // 18, which make 23, and 19 zeros follow to reach 42.
    const Case cases[] = {
        {kVHMEdictProposal, 7, "Edict Proposal", false},
        {kVHMEdictVote, 9, "Edict Vote", false},
        {kVHMNewEdictEnacted, 12, "New Edict Enabled", false},
        {kVHMEdictPreProposal, 7, "Edict Pre-Proposal", false},
        {kVHMEdictPreProposalResponse, 9, "Edict Pre-Proposal Response", false},
        {kVHMChat, 12, "Chat", false, {0, 2, 0, 0, 0, 0, 0}},
        {kVHMInGameChat, 11, "In Game Chat", true, {2, 0, 0, 0, 0, 0}},
        {kVHMSelectPlayerChatType, 9, "Select Player Chat Type", true},
        {kVHMSelectCustomPlayerForChat, 10, "Select Custom Player For Chat", true},
        {kVHMSendFlare, 13, "Send Flare", false},
        {kVHMPayTribute, 26, "Pay Tribute", true},
        {kVHMSetDiplomaticStance, 13, "Set Diplomatic Stance", true},
        {kVHMResign, 5, "Resign", true},
        {kVHMAddRemoveResources, 18, "Add Remove Resources", true},
        {kVHMIncrementEpic, 5, "Increment Epic", false},
        {kVHMCivUpgradesRequested,
         17,
         "Civilization Builder requesting upgrades from server",
         true,
         {2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
        {kVHMCivUpgradesPurchased,
         17,
         "Civilization Builder upgrades validated and purchased from server",
         true,
         {2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
        {kVHMGameSpeed, 9, "Game Speed", false},
        {kVHMToggleDayNight, 5, "Toggle Day/Night", false},
        {kVHMSnapToDaylight, 5, "Snap to Daylight", false},
        {kVHMEnterShiftMode, 9, "Enter Shift Mode", false},
        {kVHMToggleCollisionDetection, 13, "Toggle Collision Detection", false},
        {kVHMSetWaterLevel, 6, "Set Water Level", false},
        {kVHMCameraLocationInfo, 17, "Camera Location", false},
        {kVHMZoomInfo, 9, "Zoom Info", false},
        {kVHMRecordFrames, 6, "Record Frames", false},
        {kVHMUnselectAllUnits, 5, "Unselect All Units", true},
        {kVHMExitShiftMode, 9, "Exit Shift Mode", false},
        {kVHMReportStatistics, 13, "Report Statistics", false},
        {kVHMCivTimerExpired, 6, "Civ Timer Expired", false},
        {kVHMFullPlayerInformation,
         42,
         "Full Player Information",
         true,
         {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
        {kVHMPlayerSlotInfo, 14, "Player Slot Info", false, {3, 254, 1, 2, 0, 0, 0, 0, 0}},
        {kVHMUpdatePingStat, 10, "Update Ping Stat", true},
        {kVHMMigrationSlotInfo, 7, "Migration Slot Info", false},
        {kVHMGameRestarting, 5, "Game Restarting", true},
        {kVHMLagStatus, 8, "Lag Status", false},
        {kVHMPlayerInformation, 21, "Player Information", true},
        {kVHMSelectUnit, 9, "Select Unit", true},
        {kVHMAddUnitToSelectedGroup, 9, "Add Unit To Selected Group", true},
        {kVHMRemoveUnitFromSelectedGroup, 9, "Remove Unit From Selected Group", true},
        {kVHMSelectUnits, 6, "Select Units", true},
        {kVHMAddUnitsToSelectedGroup, 6, "Add Units To Selected Group", true},
        {kVHMAddAndRemoveUnitsFromSelectedGroup, 6, "Remove Units From Selected Group", true},
        {kVHMAlwaysAddUnitToSelectedGroup, 9, "Always Add Units To Selected Group", true},
        {kVHMSelectTheseUnits, 9, "Select These Units", true},
        {kVHMGameOptions, 19, "Game Options", false, {7, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
        {kVHMFullGameOptions, 59, "Full Game Options", false, {1, 1, 0, 4, 0, 0, 0,  5, 0, 0, 0,
                                                               1, 0, 0, 0, 2, 0, 0,  0, 0, 0, 0,
                                                               0, 1, 0, 3, 0, 0, 0,  0, 6, 0, 0,
                                                               0, 1, 2, 0, 0, 0, 50, 0, 0, 0, 1,
                                                               3, 0, 0, 0, 2, 0, 0,  0, 0, 0}},
        {kVHMStartLoading, 10, "Start Loading", true, {3, 0x78, 0x56, 0x34, 0x12}},
        {kVHMStartLoadingResponse, 8, "Start Loading Response", true, {254, 2, 0}},
        {kVHMLoadMainScreen, 6, "Load Main Screen", true},
        {kVHMLoadMainScreenResponse, 7, "Load Main Screen Response", true, {3, 2}},
        {kVHMLoadPercent, 13, "Load Percent", false, {1, 0, 0, 0, 40, 0, 0, 0}},
        {kVHMLoadOrSaveGame, 26, "Load or Save", true, {0, 1, 9, 0, 0, 0, 1, 2, 3, 4, 1,
                                                        7, 0, 0, 0, 2, 0, 0, 0, 0, 0}},
        {kVHMLoadOrSaveGameResponse, 9, "Load or Save Repsponse", true, {9, 0, 0, 0}},
        {kVHMLoadUnitData, 10, "Load Unit Data", true, {12, 0, 0, 0, 1}},
        {kVHMSavedGroupAddSelection, 6, "Add Selection To Saved Group", true},
        {kVHMSavedGroupCreate, 6, "Create Saved Group", false},
        {kVHMSavedGroupSelect, 7, "Select Saved Group", true},
        {kVHMSavedGroupClear, 6, "Clear Saved Group", false},
        {kVHMSelectPatrolGroup, 9, "Select Patrol Group", false},
        {kVHMHaltSelectedGroup, 5, "Halt Selected Group", false},
        {kVHMStopActiveGroup, 5, "Stop Active Group", false},
        {kVHMChangeFormation, 10, "ChangeFormation", false},
        {kVHMChangeSelectedUnitCollisionSphere, 6, "ChangeSelectedUnitCollisionSphere", false},
        {kVHMAttackUnit, 10, "Attack Unit", false},
        {kVHMAttackGround, 13, "Attack Ground", false},
        {kVHMAttackPlayers, 10, "Attack Players", false},
        {kVHMPathTo, 21, "Path To", false},
        {kVHMPatrol, 9, "Patrol", false},
        {kVHMAddPatrolPoint, 13, "Add Patrol Point", false},
        {kVHMExplore, 5, "Explore", false},
        {kVHMGatherResource, 10, "Gather Resource", false},
        {kVHMDropoffResource, 9, "Dropoff Resource", false},
        {kVHMSmartFarmers, 10, "Smart Farmers", false},
        {kVHMReplantFarms, 9, "Replant Farms", false},
        {kVHMRepairUnit, 10, "Repair Unit", false},
        {kVHMHealUnit, 9, "Heal Unit", false},
        {kVHMScrambleAircraft, 17, "Scramble Aircraft", false},
        {kVHMSetAirportCommand, 22, "Set Airport Command", false},
        {kVHMClearAirportCommands, 5, "Clear Airport Commands", false},
        {kVHMReturnToBase, 10, "Return To Base", false},
        {kVHMIncrementRallyTimer, 6, "Increment Rally Timer", false},
        {kVHMCheatCode, 13, "Cheat Code", false, {5, 0, 0, 0, 0x2C, 1, 0, 0}},
        {kVHMMakeWorldVisible, 5, "Make World Visible", false},
        {kVHMBuildUnit, 18, "Build Unit", false},
        {kVHMBuildGate, 25, "Build Gate", false},
        {kVHMBuildWall, 29, "Build Wall", false},
        {kVHMLoadTransport, 14, "Load Unit(s) Into Transport", false},
        {kVHMLoadGarrison, 14, "Load Unit(s) Into Garrison", false},
        {kVHMUnloadTransport, 17, "Unload Unit(s) From Transport", false},
        {kVHMImmediateCargoUnload, 14, "Immediate Cargo Unload", false},
        {kVHMResearchTechnology, 14, "Research Technology", false},
        {kVHMRemoveTechnology, 15, "Remove Technology", false},
        {kVHMImproveUnit, 13, "Upgrade Unit", false},
        {kVHMRemoveImprovement, 13, "Remove Improvement", false},
        {kVHMCastCalamity, 25, "Cast Calamity", false},
        {kVHMHackANewUnit, 18, "Hack A New Unit", false},
        {kVHMSetRallyGoal, 22, "Set Rally Goal", false},
        {kVHMSetUnitBehavior, 9, "Set Unit Behavior", false},
        {kVHMLockUnlock, 6, "Lock Unlock", false},
        {kVHMKillUnit, 6, "Delete Unit", false},
        {kVHMDisband, 5, "Disband", false},
        {kVHMSelfDestruct, 5, "Self Destruct", false},
    };
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    std::vector<int> listed;
    for (const Case& c : cases) {
        // Collected for the comparison after the loop, which checks the table itself for
        // completeness.
        listed.push_back(c.mType);
        // The header bytes after the type and the sequence 0x5A are not zero, so a field that was
        // skipped on import and left at zero would spoil the comparison of the exported bytes.
        std::vector<unsigned char> bytes = {0, c.mType, 7, 12, 0x5A};
        bytes.insert(bytes.end(), c.mBody.begin(), c.mBody.end());
        // Must come after the body is added. It pads with zeros, but it would also cut off a body
        // too long for the stated size.
        bytes.resize(c.mSize, 0);
        NEMessageReference built(VHConvertExactly(bytes, c.mSize));
        // An assertion that ends the test, because the lines below use the object and would
        // otherwise go through null.
        ASSERT_TRUE(built) << int(c.mType);
        // Checked apart from the bytes, because senders may rely on the announced size and it has
        // to agree with what is written.
        EXPECT_EQ(built->ExportSize(), c.mSize) << int(c.mType);
        EXPECT_EQ(VHExportBytes(*built.Get()), bytes) << int(c.mType);
        EXPECT_STREQ(built->GetMessageLabel(), c.mLabel);
        EXPECT_EQ(built->GetCanSendWhilePaused(), c.mPaused) << int(c.mType);
        // Even a message of the same type, here the message itself, does not count as an answer to
        // it.
        EXPECT_FALSE(built->IsResponse(built.Get())) << int(c.mType);
        // The cast holds because a game type only ever yields a VHMessage; the factory refuses
        // anything else.
        EXPECT_EQ(static_cast<VHMessage*>(built.Get())->mSelectionSequence, 0x5A);
        // Every shorter length is tried, from 0 to one byte less than the size. For a 13-byte
        // message that is 0 to 12, which covers cuts inside the header, at the sequence byte and
        // in the middle of a field.
        for (unsigned long count = 0; count < c.mSize; ++count) {
            NEMessageReference truncated(VHConvertExactly(bytes, count));
            EXPECT_FALSE(truncated) << int(c.mType) << " " << count;
        }
    }
    std::vector<int> withClass;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int type = 0; type < 256; ++type) {
        if (VHMessage::GetBuiltInBuilder(static_cast<uint8_t>(type)) != nullptr) {
            withClass.push_back(type);
        }
    }
    // The table lists each family's classes together; the factory's types come in order.
    std::sort(listed.begin(), listed.end());
    // Equality works in both directions: a class without a row, a row without a class and a type
    // listed twice all fail.
    EXPECT_EQ(withClass, listed);
}

// Two builders are registered in turn for type 201, one giving null and one giving an engine
// message, and neither result may come out. The short blocks are tried afterwards.
TEST(VHMessageFactoryTest, ARefusingBuilderAndShortBlocksGiveNoMessage)
{
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    gMessageClasses.Register(201, BuildNothing);
    const std::vector<unsigned char> bytes = HeaderOf(201);
    NEMessageReference refused(VHConvertExactly(bytes, static_cast<unsigned long>(bytes.size())));
    EXPECT_FALSE(refused);
    // A message of a game type is always a game message: anything else is refused (and freed).
    gMessageClasses.Register(201, BuildEngineMessage);
    // The engine message is a real object, so the builder's success is not enough: its kind is
    // checked before it is handed on.
    NEMessageReference foreign(VHConvertExactly(bytes, static_cast<unsigned long>(bytes.size())));
    EXPECT_FALSE(foreign);
    // Calls the registered and the built-in entry points directly, so each must check the length
    // itself before it reads the type. A count of 0 is included.
    for (unsigned long count = 0; count < kNEMessageHeaderSize; ++count) {
        // The array is as long as a header, and only the count passed along is short. Reading
        // beyond the count would therefore not crash, but would show as a message that is not
        // null.
        const unsigned char block[kNEMessageHeaderSize] = {0, 201, 255, 254};
        EXPECT_EQ(VHBuildRegisteredMessage(block, count), nullptr) << count;
        EXPECT_EQ(VHMessage::BuildVHMessage(block, count), nullptr) << count;
    }
}

} // namespace

// Starts from the numbers instead of the table of cases, so a class removed from both the factory
// and that table is still noticed here. Of the 106 types from 65 to 170, 103 must have a builder.
TEST(VHMessageFactoryTest, EveryGameTypeOfTheTableHasItsClass)
{
    // Types 65 to 170 are the game's own messages; 69 and 105 are unused and the end of a cinematic
    // (157) is only executed by the host that makes it, so none of the three is built from bytes.
    VHMessageTablesGuard guard;
    VHMessage::RegisterKnownMessages();
    for (int type = 65; type <= 170; ++type) {
        const bool expected = type != 69 && type != 105 && type != kVHMEndCinematic;
        // Compares two truth values, so a builder for one of the three excepted types fails just
        // as a missing builder does.
        EXPECT_EQ(VHMessage::GetBuiltInBuilder(static_cast<uint8_t>(type)) != nullptr, expected)
            << type;
    }
}
