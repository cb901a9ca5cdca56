// What a multiplayer game needs of the mods: the host's mod settings sent to each joining player
// in messages of at most 512 bytes (message 253, reassembled on the joiner, in force until the
// game ends), the marker and mods checksum that a joiner appends to its join request, the host's
// simulation mods appended to a refusal, and the text that tells a refused player how the mods
// differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VHMessage.h"

// One piece of a setting's value: a value longer than a message's room travels in several
// pieces of the same mod and key, all but the last marked as continuing.
struct VHModSettingPiece
{
    std::string mModID;
    std::string mKey;
    std::string mValue;
    bool mContinues = false;
};

// The host's settings for a joining player (message 253), sent by the host (slot 254) only.
class VHMModSettings : public VHMessage
{
public:
    static constexpr unsigned long kMostBytes = 512;
    // (507 - 4) / 19: the most pieces whose smallest form fits a message.
    static constexpr uint32_t kMostPieces = 26;

    VHMModSettings() : VHMessage(kVHMModSettings) {}
    bool GetCanSendWhilePaused() const override { return true; }
    bool GetCountsTowardsPlayerInputThrottle() const override { return false; }
    // On a client only: Take with whether the client's game has loaded.
    void Execute() override;
    const char* GetMessageLabel() const override { return "Mod Settings"; }
    // Drops the message with a log line when it is not whole, not the host's or the game has
    // loaded; otherwise reassembles its pieces and hands the complete settings to the manager.
    void Take(bool gameLoaded);

    // The bytes a piece of the setting takes with that many bytes of its value.
    static unsigned long GetPieceSize(const std::string& modID, const std::string& key,
                                      unsigned long valueBytes);

    std::vector<VHModSettingPiece> mPieces;
    // Read completely and within the bounds; a message that is not is dropped when it runs.
    bool mWhole = true;

protected:
    void CodeFields(NEWireCoder& coder) override;
};

// The builders registered for 253 and 252 while a simulation mod runs; without one they build
// what the game's own table builds.
NEMessage* VHModBuildSettingsMessage(const unsigned char* bytes, unsigned long length);
NEMessage* VHModBuildTagsMessage(const unsigned char* bytes, unsigned long length);
// Registers both builders in gMessageClasses when a simulation mod runs.
void VHRegisterMessageClasses();

// The host's settings as the messages for a joining player, in order (the sender and routing are
// set by the communications object); a setting too large for an empty message is left out with
// a log line.
std::vector<VHMModSettings*> VHModMakeHostSettingsMessages();
// Sends them to the player's network slot through the communications object; the count sent.
long VHModSendHostSettings(uint8_t slot);
// Ends the reassembly (an unfinished setting is forgotten) and the host's settings.
void VHModEndHostSettings();

// The join marker "KRNQ" as the little-endian number of its four bytes.
constexpr uint32_t kVHModJoinMarker = 0x514E524Bu;
constexpr short kVHModRefusedVersion = 10001;
constexpr short kVHModRefusedChecksum = 10002;

// Appends the marker and the low 32 bits of the mods checksum to a join request.
void VHModWriteJoinRequest(std::vector<uint8_t>& request);
// The host's reading of the rest of a join request from `at` (advanced): 10002 when the joiner
// carries the marker with another mods checksum, else 0. Remembers whether the player carried it.
short VHModReadJoinRequest(const std::vector<uint8_t>& request, size_t& at, const char* playerName);
bool VHModIsOurPlayer(const char* playerName);
// Whether a lobby join request of the player was read at all (a direct join reads none: the
// joiner is then this program, with the mod system).
bool VHModIsReadPlayer(const char* playerName);
// Appends the host's simulation mods and mods checksum to a refusal of code 10001 or 10002.
void VHModWriteJoinRefusal(std::vector<uint8_t>& refusal, short code);
// Keeps the refusing host's mods from the rest of a refusal (from `at`).
void VHModReadJoinRefusal(const std::vector<uint8_t>& refusal, size_t at);
// The last refusal carried no mods: its host runs no mod system.
bool VHModJoinRefusedByRetailHost();
// The lines added to a refusal's message that say how the mods differ ("" when nothing to say).
std::string VHModJoinRefusalText();
// The running simulation mods by Name (and Version), joined by ", ", at most 1000 bytes and "...".
std::string VHModSimulationList();
// The template with its first "%s" replaced by the value.
std::string VHModFilledText(const std::string& format, const std::string& value);
// The community to list games under: the mods' stated one, else the default.
UWideString VHModLobbyCommunity(const UWideString& defaultName);
