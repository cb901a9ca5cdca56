// The game's side of the network engine's factory: the registry of builders, the built-in table of
// message classes by type, and their entry in the engine's constructor table.
#include "ESVerify.h"
#include "VHMAirportOrders.h"
#include "VHMConstructionOrders.h"
#include "VHMResearchOrders.h"
#include "VHMTransportOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMEconomyOrders.h"
#include "VHMGameControlMessages.h"
#include "VHMLoadingMessages.h"
#include "VHMGroupMessages.h"
#include "VHMMovementOrders.h"
#include "VHMPlayerStateMessages.h"
#include "VHMEdictMessages.h"
#include "VHMSessionMessages.h"
#include "VHMStagingMessages.h"
#include "VHMChatMessages.h"
#include "VHMDiplomacyMessages.h"
#include "VHMSelectionMessages.h"
#include "VHMessage.h"

// VHBuildRegisteredMessage asks this registry before the built-in table, at each message built. A
// builder entered here must follow the VHMessageBuilder contract: a new message whose one
// reference passes to the caller, or null.
VHClassRegistry<VHMessageBuilder> gMessageClasses;

namespace {

// The built-in class of every game type that has one; each message family adds its builders here.
// A type without an entry (the unused ones, 157 and those of families not present) is undefined.
struct VHBuiltInMessage
{
    // Compared with byte 1 of the received header. The values come from the message enum, so
    // renumbering an enumerator changes what goes over the network as well as this table.
    uint8_t mType;
    // Points to the VHImportMessage instance of one class, which creates the object, imports the
    // bytes and releases the object again if they are refused. The class must therefore be
    // constructible without arguments and pass this row's type to its VHMessage base:
    // ImportMessage compares the type byte with mMessageType, and a row that paired a type with a
    // class of another type would refuse all its messages.
    VHMessageBuilder mBuilder;
};

// The order of the rows has no meaning, because the lookup compares each type in turn; of two rows
// with the same type only the first would be found. A new message class needs a row here besides
// its enumerator, otherwise its bytes give null unless a builder is registered for the type.
constexpr VHBuiltInMessage kBuiltInMessages[] = {
    {kVHMSelectUnit, VHImportMessage<VHMSelectUnit>},
    {kVHMAddUnitToSelectedGroup, VHImportMessage<VHMAddUnitToSelectedGroup>},
    {kVHMRemoveUnitFromSelectedGroup, VHImportMessage<VHMRemoveUnitFromSelectedGroup>},
    {kVHMUnselectAllUnits, VHImportMessage<VHMUnselectAllUnits>},
    {kVHMExitShiftMode, VHImportMessage<VHMExitShiftMode>},
    {kVHMReportStatistics, VHImportMessage<VHMReportStatistics>},
    {kVHMCivTimerExpired, VHImportMessage<VHMCivTimerExpired>},
    {kVHMEdictProposal, VHImportMessage<VHMEdictProposal>},
    {kVHMEdictVote, VHImportMessage<VHMEdictVote>},
    {kVHMNewEdictEnacted, VHImportMessage<VHMNewEdictEnacted>},
    // Chat and flares, tribute and diplomacy, the edicts' pre-proposals, the player state and the
    // game control messages.
    {kVHMEdictPreProposal, VHImportMessage<VHMEdictPreProposal>},
    {kVHMEdictPreProposalResponse, VHImportMessage<VHMEdictPreProposalResponse>},
    {kVHMChat, VHImportMessage<VHMChat>},
    {kVHMInGameChat, VHImportMessage<VHMInGameChat>},
    {kVHMSelectPlayerChatType, VHImportMessage<VHMSelectPlayerChatType>},
    {kVHMSelectCustomPlayerForChat, VHImportMessage<VHMSelectCustomPlayerForChat>},
    {kVHMSendFlare, VHImportMessage<VHMSendFlare>},
    {kVHMPayTribute, VHImportMessage<VHMPayTribute>},
    {kVHMSetDiplomaticStance, VHImportMessage<VHMSetDiplomaticStance>},
    {kVHMResign, VHImportMessage<VHMResign>},
    {kVHMAddRemoveResources, VHImportMessage<VHMAddRemoveResources>},
    {kVHMIncrementEpic, VHImportMessage<VHMIncrementEpic>},
    {kVHMCivUpgradesRequested, VHImportMessage<VHMCivUpgradesRequested>},
    {kVHMCivUpgradesPurchased, VHImportMessage<VHMCivUpgradesPurchased>},
    {kVHMGameSpeed, VHImportMessage<VHMGameSpeed>},
    {kVHMToggleDayNight, VHImportMessage<VHMToggleDayNight>},
    {kVHMSnapToDaylight, VHImportMessage<VHMSnapToDaylight>},
    {kVHMEnterShiftMode, VHImportMessage<VHMEnterShiftMode>},
    {kVHMToggleCollisionDetection, VHImportMessage<VHMToggleCollisionDetection>},
    {kVHMSetWaterLevel, VHImportMessage<VHMSetWaterLevel>},
    {kVHMCameraLocationInfo, VHImportMessage<VHMCameraLocationInfo>},
    {kVHMZoomInfo, VHImportMessage<VHMZoomInfo>},
    {kVHMRecordFrames, VHImportMessage<VHMRecordFrames>},
    {kVHMFullPlayerInformation, VHImportMessage<VHMFullPlayerInformation>},
    {kVHMPlayerSlotInfo, VHImportMessage<VHMPlayerSlotInfo>},
    {kVHMUpdatePingStat, VHImportMessage<VHMUpdatePingStat>},
    {kVHMMigrationSlotInfo, VHImportMessage<VHMMigrationSlotInfo>},
    {kVHMGameRestarting, VHImportMessage<VHMGameRestarting>},
    {kVHMLagStatus, VHImportMessage<VHMLagStatus>},
    {kVHMPlayerInformation, VHImportMessage<VHMPlayerInformation>},
    {kVHMSelectUnits, VHImportMessage<VHMSelectUnits>},
    {kVHMAddUnitsToSelectedGroup, VHImportMessage<VHMAddUnitsToSelectedGroup>},
    {kVHMAddAndRemoveUnitsFromSelectedGroup,
     VHImportMessage<VHMAddAndRemoveUnitsFromSelectedGroup>},
    {kVHMAlwaysAddUnitToSelectedGroup, VHImportMessage<VHMAlwaysAddUnitToSelectedGroup>},
    {kVHMSelectTheseUnits, VHImportMessage<VHMSelectTheseUnits>},
    // The multiplayer start: staging options, the loading handshake and the session's requests.
    {kVHMGameOptions, VHImportMessage<VHMGameOptions>},
    {kVHMFullGameOptions, VHImportMessage<VHMFullGameOptions>},
    {kVHMStartLoading, VHImportMessage<VHMStartLoading>},
    {kVHMStartLoadingResponse, VHImportMessage<VHMStartLoadingResponse>},
    {kVHMLoadMainScreen, VHImportMessage<VHMLoadMainScreen>},
    {kVHMLoadMainScreenResponse, VHImportMessage<VHMLoadMainScreenResponse>},
    {kVHMLoadPercent, VHImportMessage<VHMLoadPercent>},
    {kVHMLoadOrSaveGame, VHImportMessage<VHMLoadOrSaveGame>},
    {kVHMLoadOrSaveGameResponse, VHImportMessage<VHMLoadOrSaveGameResponse>},
    {kVHMLoadUnitData, VHImportMessage<VHMLoadUnitData>},
    {kVHMSavedGroupAddSelection, VHImportMessage<VHMSavedGroupAddSelection>},
    {kVHMSavedGroupCreate, VHImportMessage<VHMSavedGroupCreate>},
    {kVHMSavedGroupSelect, VHImportMessage<VHMSavedGroupSelect>},
    {kVHMSavedGroupClear, VHImportMessage<VHMSavedGroupClear>},
    {kVHMSelectPatrolGroup, VHImportMessage<VHMSelectPatrolGroup>},
    {kVHMHaltSelectedGroup, VHImportMessage<VHMHaltSelectedGroup>},
    {kVHMStopActiveGroup, VHImportMessage<VHMStopActiveGroup>},
    {kVHMChangeFormation, VHImportMessage<VHMChangeFormation>},
    {kVHMChangeSelectedUnitCollisionSphere, VHImportMessage<VHMChangeSelectedUnitCollisionSphere>},
    {kVHMAttackUnit, VHImportMessage<VHMAttackUnit>},
    {kVHMAttackGround, VHImportMessage<VHMAttackGround>},
    {kVHMAttackPlayers, VHImportMessage<VHMAttackPlayers>},
    {kVHMPathTo, VHImportMessage<VHMPathTo>},
    {kVHMPatrol, VHImportMessage<VHMPatrol>},
    {kVHMAddPatrolPoint, VHImportMessage<VHMAddPatrolPoint>},
    {kVHMExplore, VHImportMessage<VHMExplore>},
    {kVHMGatherResource, VHImportMessage<VHMGatherResource>},
    {kVHMDropoffResource, VHImportMessage<VHMDropoffResource>},
    {kVHMSmartFarmers, VHImportMessage<VHMSmartFarmers>},
    {kVHMReplantFarms, VHImportMessage<VHMReplantFarms>},
    {kVHMRepairUnit, VHImportMessage<VHMRepairUnit>},
    {kVHMHealUnit, VHImportMessage<VHMHealUnit>},
    {kVHMScrambleAircraft, VHImportMessage<VHMScrambleAircraft>},
    {kVHMSetAirportCommand, VHImportMessage<VHMSetAirportCommand>},
    {kVHMClearAirportCommands, VHImportMessage<VHMClearAirportCommands>},
    {kVHMReturnToBase, VHImportMessage<VHMReturnToBase>},
    {kVHMIncrementRallyTimer, VHImportMessage<VHMIncrementRallyTimer>},
    {kVHMCheatCode, VHImportMessage<VHMCheatCode>},
    {kVHMMakeWorldVisible, VHImportMessage<VHMMakeWorldVisible>},
    // Construction, transport and garrison, research and improvement, calamity, rally, behaviour,
    // lock and removal orders.
    {kVHMBuildUnit, VHImportMessage<VHMBuildUnit>},
    {kVHMBuildGate, VHImportMessage<VHMBuildGate>},
    {kVHMBuildWall, VHImportMessage<VHMBuildWall>},
    {kVHMLoadTransport, VHImportMessage<VHMLoadTransport>},
    {kVHMLoadGarrison, VHImportMessage<VHMLoadGarrison>},
    {kVHMUnloadTransport, VHImportMessage<VHMUnloadTransport>},
    {kVHMImmediateCargoUnload, VHImportMessage<VHMImmediateCargoUnload>},
    {kVHMResearchTechnology, VHImportMessage<VHMResearchTechnology>},
    {kVHMRemoveTechnology, VHImportMessage<VHMRemoveTechnology>},
    {kVHMImproveUnit, VHImportMessage<VHMImproveUnit>},
    {kVHMRemoveImprovement, VHImportMessage<VHMRemoveImprovement>},
    {kVHMCastCalamity, VHImportMessage<VHMCastCalamity>},
    {kVHMHackANewUnit, VHImportMessage<VHMHackANewUnit>},
    {kVHMSetRallyGoal, VHImportMessage<VHMSetRallyGoal>},
    {kVHMSetUnitBehavior, VHImportMessage<VHMSetUnitBehavior>},
    {kVHMLockUnlock, VHImportMessage<VHMLockUnlock>},
    {kVHMKillUnit, VHImportMessage<VHMKillUnit>},
    {kVHMDisband, VHImportMessage<VHMDisband>},
    {kVHMSelfDestruct, VHImportMessage<VHMSelfDestruct>},
};

} // namespace

// Scans the table from the start, so the cost grows with its length, but only when no registered
// builder has taken the message. The caller gets a function and not a message; nothing is created
// here.
VHMessageBuilder VHMessage::GetBuiltInBuilder(uint8_t inType)
{
    // The end-of-cinematic type is refused before the search, so even a row added for it would not
    // be used: that message runs only from the object the host queues itself. Lower types belong
    // to the engine and have their own constructors.
    if (inType < kNEFirstGameMessage || inType == kVHMEndCinematic) {
        return nullptr;
    }
    for (const VHBuiltInMessage& entry : kBuiltInMessages) {
        if (entry.mType == inType) {
            return entry.mBuilder;
        }
    }
    return nullptr;
}

// Puts the same function into each entry instead of the class's own builder, which leaves the
// choice to the moment a message arrives. A builder registered after this call therefore takes
// effect without another pass over the constructor table, and types without a built-in class stay
// open to registration.
void VHMessage::RegisterKnownMessages()
{
    // Both ends are included: from 65 to 253 this sets 189 entries, the unused types among them.
    for (unsigned long type = kNEFirstGameMessage; type <= kNELastGameMessage; ++type) {
        sConstructors[type] = VHBuildRegisteredMessage;
    }
}

// Reads the type from byte 1, looks up its row and lets that row's builder do the import. A
// message that comes back carries one reference, which the caller must release.
NEMessage* VHMessage::BuildVHMessage(const unsigned char* inMemory, unsigned long inLength)
{
    ES_VERIFY(inMemory != NULL);
    // This test stands on its own beside the check above, which covers only the pointer; without
    // the length condition a buffer of one byte would be read past its end at inMemory[1].
    if (inMemory == nullptr || inLength < kNEMessageHeaderSize) {
        return nullptr;
    }
    const VHMessageBuilder builder = GetBuiltInBuilder(inMemory[1]);
    // A type byte such as 200, which lies in the game's range but has no row, ends here with a
    // quiet report instead of a call through a null pointer.
    if (builder == nullptr) {
        ESQuietVerify(__FILE__, static_cast<unsigned long>(__LINE__),
                      "\"Undefined message type\" == NULL");
        return nullptr;
    }
    // Null from the builder means that the type is known but its bytes were refused. The caller
    // sees the same null as for an unknown type, so only the reports tell the two apart.
    return builder(inMemory, inLength);
}

// Chooses between the two sources of builders. With a builder registered for type 90, the built-in
// chat class is not tried, even if the registered builder returns null; type 252 has no built-in
// row and so gives a message only when a builder is registered for it.
NEMessage* VHBuildRegisteredMessage(const unsigned char* inMemory, unsigned long inLength)
{
    ES_VERIFY(inMemory != NULL);
    if (inMemory == nullptr || inLength < kNEMessageHeaderSize) {
        return nullptr;
    }
    // The whole header is known to be present here, so the type byte can be read; the registered
    // builder must still check the length of the body itself.
    const VHMessageBuilder registered = gMessageClasses.Find(inMemory[1]);
    if (registered != nullptr) {
        // Every message of a game type is a game message (the turn relies on it): a registered
        // builder that makes anything else gives no message.
        NEMessage* const message = registered(inMemory, inLength);
        // VHMessage::FromInput casts by the type byte alone, so an object of another class let
        // through here would later be used as a VHMessage with undefined results. A null message
        // is an ordinary refusal and passes on without this report.
        if (message != nullptr && dynamic_cast<VHMessage*>(message) == nullptr) {
            // Released through its count and not deleted, since the builder handed over an object
            // that holds one reference.
            message->Dereference();
            ESQuietVerify(__FILE__, static_cast<unsigned long>(__LINE__),
                          "\"Registered builder made no game message\" == NULL");
            return nullptr;
        }
        return message;
    }
    return VHMessage::BuildVHMessage(inMemory, inLength);
}
