// The game command message: a network message whose body starts with the sender's selection
// sequence number, followed by the fields of its class packed without gaps (integers little-endian
// in their width, floats as their 4 IEEE-754 bytes, texts in the wide string's network form). A
// class describes its fields once in CodeFields, which serves measuring, export and import alike, so
// the three can never disagree.
#pragma once

#include <cstdint>
#include <cstring>

#include "NEMessage.h"
#include "NEWire.h"
#include "VHClassRegistry.h"

class VHPlayer;

// The game's message types. 69, 105 and 171 to 251 are unused; 252 and 253 belong to the mod
// system; 157 is executed only from the object that the host queues itself.
enum : uint8_t
{
    kVHMEdictProposal = 65,
    kVHMEdictVote = 66,
    kVHMNewEdictEnacted = 67,
    kVHMPayTribute = 68,
    kVHMEdictPreProposal = 70,
    kVHMEdictPreProposalResponse = 71,
    kVHMSelectUnit = 72,
    kVHMAddUnitToSelectedGroup = 73,
    kVHMRemoveUnitFromSelectedGroup = 74,
    kVHMUnselectAllUnits = 75,
    kVHMAttackUnit = 76,
    kVHMPathTo = 77,
    kVHMSelectUnits = 78,
    kVHMAddUnitsToSelectedGroup = 79,
    kVHMAddAndRemoveUnitsFromSelectedGroup = 80,
    kVHMGatherResource = 81,
    kVHMResearchTechnology = 82,
    kVHMRemoveTechnology = 83,
    kVHMSetWaterLevel = 84,
    kVHMMakeWorldVisible = 85,
    kVHMBuildUnit = 86,
    kVHMRepairUnit = 87,
    kVHMHaltSelectedGroup = 88,
    kVHMBuildWall = 89,
    kVHMChat = 90,
    kVHMFullPlayerInformation = 91,
    kVHMKillUnit = 92,
    kVHMStartLoading = 93,
    kVHMStartLoadingResponse = 94,
    kVHMGameSpeed = 95,
    kVHMGameOptions = 96,
    kVHMDropoffResource = 97,
    kVHMToggleDayNight = 98,
    kVHMSnapToDaylight = 99,
    kVHMLoadOrSaveGame = 100,
    kVHMToggleCollisionDetection = 101,
    kVHMSetRallyGoal = 102,
    kVHMLoadTransport = 103,
    kVHMUnloadTransport = 104,
    kVHMPlayerSlotInfo = 106,
    kVHMHackANewUnit = 107,
    kVHMIncrementEpic = 108,
    kVHMRecordFrames = 109,
    kVHMCameraLocationInfo = 110,
    kVHMZoomInfo = 111,
    kVHMAttackPlayers = 112,
    kVHMLoadUnitData = 113,
    kVHMAddPatrolPoint = 114,
    kVHMPatrol = 115,
    kVHMSelectPatrolGroup = 116,
    kVHMCastCalamity = 117,
    kVHMAlwaysAddUnitToSelectedGroup = 118,
    kVHMImproveUnit = 119,
    kVHMChangeFormation = 120,
    kVHMExplore = 121,
    kVHMUpdatePingStat = 122,
    kVHMLoadGarrison = 123,
    kVHMMigrationSlotInfo = 124,
    kVHMInGameChat = 125,
    kVHMCivUpgradesRequested = 126,
    kVHMCivUpgradesPurchased = 127,
    kVHMSetAirportCommand = 128,
    kVHMReplantFarms = 129,
    kVHMSavedGroupAddSelection = 130,
    kVHMSavedGroupCreate = 131,
    kVHMSavedGroupSelect = 132,
    kVHMCheatCode = 133,
    kVHMBuildGate = 134,
    kVHMClearAirportCommands = 135,
    kVHMEnterShiftMode = 136,
    kVHMExitShiftMode = 137,
    kVHMStopActiveGroup = 138,
    kVHMRemoveImprovement = 139,
    kVHMLockUnlock = 140,
    kVHMChangeSelectedUnitCollisionSphere = 141,
    kVHMIncrementRallyTimer = 142,
    kVHMSmartFarmers = 143,
    kVHMReturnToBase = 144,
    kVHMGameRestarting = 145,
    kVHMHealUnit = 146,
    kVHMSavedGroupClear = 147,
    kVHMLoadPercent = 148,
    kVHMImmediateCargoUnload = 149,
    kVHMSelectTheseUnits = 150,
    kVHMLoadMainScreen = 151,
    kVHMLoadMainScreenResponse = 152,
    kVHMSetDiplomaticStance = 153,
    kVHMLoadOrSaveGameResponse = 154,
    kVHMAddRemoveResources = 155,
    kVHMSendFlare = 156,
    kVHMEndCinematic = 157,
    kVHMSetUnitBehavior = 158,
    kVHMAttackGround = 159,
    kVHMScrambleAircraft = 160,
    kVHMSelectPlayerChatType = 161,
    kVHMSelectCustomPlayerForChat = 162,
    kVHMResign = 163,
    kVHMDisband = 164,
    kVHMSelfDestruct = 165,
    kVHMReportStatistics = 166,
    kVHMCivTimerExpired = 167,
    kVHMLagStatus = 168,
    kVHMFullGameOptions = 169,
    kVHMPlayerInformation = 170,
    kVHMModCivilizationTags = 252,
    kVHMModSettings = 253,
};

// Builds a message from received bytes (header first), of which inLength arrived: a new message
// with reference count 1, or null when the bytes hold no whole message of the type.
typedef NEMessage* (*VHMessageBuilder)(const unsigned char* inMemory, unsigned long inLength);

// Builders registered by type: a mod's builder wins over the built-in table.
extern VHClassRegistry<VHMessageBuilder> gMessageClasses;

// The factory entry of every game type: the registered builder of the type byte, else the built-in
// table's class.
NEMessage* VHBuildRegisteredMessage(const unsigned char* inMemory, unsigned long inLength);

class VHMessage : public NEMessage
{
public:
    explicit VHMessage(uint8_t inType, bool inAvailableWhileOut = false)
        : NEMessage(inType), mSelectionSequence(0), mAvailableWhileOut(inAvailableWhileOut)
    {}

    // While the local player has left the game only messages made to be sent then may go.
    bool GetIsAvailableToSend() const override;

    unsigned long ExportSize() const override;
    unsigned long ExportInto(unsigned char* outBytes) const final;
    // Refuses (keseBadData) bytes of another type and bodies that run past inLength; the message
    // is then not to be used.
    ESResult ImportMessage(const unsigned char* inBytes, unsigned long inLength) override;
    bool IsResponse(const NEMessage*) const override { return false; }

    // Fills the entries 65 to 253 of the network engine's constructor table with
    // VHBuildRegisteredMessage; called once after NEMessage::RegisterKnownMessages.
    static void RegisterKnownMessages();
    // The built-in factory: the class of the type byte built from the bytes, or null for a type
    // without a class (reported quietly) and for bytes that hold no whole message.
    static NEMessage* BuildVHMessage(const unsigned char* inMemory, unsigned long inLength);
    // The built-in class of a type, or null.
    static VHMessageBuilder GetBuiltInBuilder(uint8_t inType);

    // The two ways the turn runs a message, each only for a sender slot that names a player and
    // under the communications object's fast-selection lock. A selection message runs and becomes
    // its sender's executed selection number; on the sender's own machine the result becomes the
    // local selection unless a newer local selection change is still on its way.
    void ExecuteSelectionMessage();
    // Any other message runs only when it carries its sender's executed selection number (or is
    // exempt); otherwise it is dropped on every machine alike and the sender's selection emptied.
    void ExecuteMessage();
    // The player whose network slot the header names, or null.
    VHPlayer* GetSender() const;

    // True for the types that change a player's selection: executed at once on the sender's
    // machine and numbered by its selection sequence.
    static bool IsSelectionType(uint8_t inType);
    // The game message an input of the turn is, or null for an engine message. Messages of the
    // game's types (65 to 253) are always game messages: the factory builds nothing else for
    // them, so the type byte tells without a cast through the class hierarchy.
    static VHMessage* FromInput(NEMessage* inMessage)
    {
        return inMessage->mMessageType >= kNEFirstGameMessage &&
                       inMessage->mMessageType <= kNELastGameMessage
                   ? static_cast<VHMessage*>(inMessage)
                   : nullptr;
    }

    uint8_t mSelectionSequence;
    // Never on the wire: false in a message built from bytes.
    bool mAvailableWhileOut;
    // Never on the wire: the player of a message that a computer player's manager executes in
    // place within the simulation tick (such players have no network slot of their own); null in
    // every message of the turn, whose sender the slot names.
    VHPlayer* mLocalSender = nullptr;

protected:
    // Measures, writes or reads the class's fields after the selection sequence byte.
    virtual void CodeFields(NEWireCoder& coder) = 0;
};

// The builder of a message class M (constructible from nothing): builds one and imports the bytes.
template <class M>
NEMessage* VHImportMessage(const unsigned char* inMemory, unsigned long inLength)
{
    M* const message = new M();
    if (message->ImportMessage(inMemory, inLength) != keseOK) {
        message->Dereference();
        return nullptr;
    }
    return message;
}

// The largest magnitude a float field of a game message may hold: beyond the side of any map and
// any angle, speed or zoom the game sends. The orders turn these numbers into tiles, counts and
// tick lengths; a number outside it (or not finite) would make that conversion undefined, and so
// different from one processor to the next.
constexpr float kVHMessageFloatLimit = 4096.0f;

// A float field: its 4 IEEE-754 bytes as a little-endian u32 (the bit pattern travels unchanged).
// Read, a value that is not finite or lies beyond kVHMessageFloatLimit refuses the whole message;
// the test takes the bits only, so every machine refuses the same messages.
inline void VHCodeFloat(NEWireCoder& coder, float& value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    coder.U32(bits);
    if (!coder.IsReading())
        return;
    std::memcpy(&value, &bits, sizeof(bits));
    // The exponent and mantissa bits without the sign, against the limit's: IEEE-754 magnitudes
    // order as their bit patterns, and infinities and NaN lie above every finite value.
    uint32_t limitBits = 0;
    std::memcpy(&limitBits, &kVHMessageFloatLimit, sizeof(limitBits));
    if ((bits & 0x7FFFFFFFu) > limitBits)
        coder.Reader().Fail();
}

// A signed 32-bit field: its two's-complement bytes as a little-endian u32.
inline void VHCodeInt32(NEWireCoder& coder, int32_t& value)
{
    uint32_t bits = static_cast<uint32_t>(value);
    coder.U32(bits);
    if (coder.IsReading())
        value = static_cast<int32_t>(bits);
}
