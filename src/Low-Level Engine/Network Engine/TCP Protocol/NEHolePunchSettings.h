// The hole-punch settings of the lobby settings file "QORLobby.cfg" and the lobby name of the lobby
// persistent file "_qorlobbypersistent.dat", both in the data root. The parsers work on bytes in
// memory; the readers take the files from the data root (the settings text after the mods' patch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr const char* kNEHolePunchSettingsFile = "QORLobby.cfg";
constexpr const char* kNEHolePunchLobbyFile = "_qorlobbypersistent.dat";
constexpr const char* kNEHolePunchLogFile = "HolePunch.log";

// Fields in the order of the file's keys; the defaults are the program's.
struct NEHolePunchSettings
{
    bool mHolePunching = false;       // HolePunching
    std::string mServer;              // HolePunchServer, else the DirServer host
    uint16_t mPort = 10005;           // HolePunchPort: the exchange stream and the key datagrams
    uint16_t mCheckPort = 10002;      // HolePunchPortCheckPort: the reachability check stream
    uint16_t mGamePort = 33334;       // HolePunchGamePort
    uint16_t mMemberPorts = 33340;    // HolePunchMemberPorts: first port of more key datagrams
    int32_t mPortRange = 20;          // HolePunchPortRange: ports per joiner in a burst, 1 to 256
    int32_t mTTL = 16;                // HolePunchTTL: time-to-live of punch datagrams
    int32_t mCheckTimeout = 3;        // HolePunchPortCheckTimeout (seconds)
    int32_t mConfirmationTimeout = 5; // HolePunchConfirmationTimeout (seconds)
    int32_t mDataTimeout = 7;         // HolePunchDataTimeout (seconds)
    bool mPortCheck = true;           // HolePunchPortCheck
    bool mLog = false;                // HolePunchLog, and only while hole punching is on
};

// Blanks, tabs, carriage returns and line feeds cut off both ends.
std::string NEHolePunchTrim(const std::string& inText);
// One line of the file: cut at the first "//", split at the first ':' into a trimmed key and
// value. False when there is no ':' or the key is empty or holds a blank, tab, '{' or '}'.
bool NEHolePunchLine(const std::string& inLine, std::string& outKey, std::string& outValue);
// A yes/no value: "true" or "yes" in any case, or exactly "1".
bool NEHolePunchFlag(const std::string& inValue);
// The settings of a whole text: later lines override earlier ones, unknown keys are passed over,
// the DirServer host stands in for an empty server, and without a server hole punching is off.
NEHolePunchSettings NEHolePunchParseSettings(const std::string& inText);
// Reads the settings file from the data root (missing: an empty text), lets the host patch it and
// parses it.
NEHolePunchSettings NEHolePunchReadSettings();

// The lobby name of a persistent file's bytes: the user name of the entry with the greatest
// non-zero stamp (empty when there is none). False when the bytes are too short for the entry
// count or an entry runs past their end.
bool NEHolePunchParseLobbyName(const unsigned char* inBytes, size_t inSize,
                               std::u16string& outName);

// The seam to the mod system above the network engine: the mods' patch of a configuration text and
// the path of a configuration file a running mod supplies (also for the online client). The null
// implementation changes nothing and supplies nothing.
class NEHolePunchHost
{
public:
    virtual ~NEHolePunchHost() = default;
    // Lets the running mods patch the text of the configuration file of that name in place; true
    // when the text was changed.
    virtual bool PatchConfigText(const char* inName, std::string& ioText);
    // The path of the running mods' file of that name in place of the configuration's; empty for
    // none.
    virtual std::string FindConfigFile(const char* inName);
};
NEHolePunchHost& NEHolePunchGetHost();
// Installs the mod system's host (null: the null implementation); the caller keeps ownership.
void NEHolePunchSetHost(NEHolePunchHost* inHost);

// The whole file of a name in the data root; false when it cannot be opened.
bool NEHolePunchReadRootFile(const char* inName, std::string& outBytes);
