// The lobby settings "QORLobby.cfg" in the data root: "Key: value" lines, the form the hole
// punching reads from the same file (NEHolePunchLine), after the running mods' patch. The lobby
// reads its own keys; every other key goes to the game side's settings class, made through
// mAllocator.
#pragma once

#include <cstdint>
#include <string>

namespace QORAPI {

class LobbyConfig
{
public:
    using Allocator = LobbyConfig* (*)();

    LobbyConfig() = default;
    virtual ~LobbyConfig() = default;
    LobbyConfig(const LobbyConfig&) = delete;
    LobbyConfig& operator=(const LobbyConfig&) = delete;

    // The game side's settings class, or the lobby's own without one.
    static LobbyConfig* Create();
    static Allocator mAllocator;

    // Every line of the text in order, later lines overriding earlier ones; lines that are not
    // "Key: value" and unknown keys are passed over.
    void ParseText(const std::string& text);
    // One key: the lobby's own, else ReadGameKey. False for a key nobody reads.
    bool ReadKey(const std::string& key, const std::string& value);
    // A key of the game side; the base reads none.
    virtual bool ReadGameKey(const std::string& key, const std::string& value);

    // A public machine keeps no passwords.
    bool mPublic = false;
    uint16_t mPingCeiling = 1000;
    bool mNoPingInProgress = false;
    uint16_t mLobbyPort = 27900;
    uint16_t mLanBroadcastPort = 8585;
    std::string mDirServer;
};

// A port of a settings value: the number when it reads whole and lies in 1..65535, else the
// fallback.
uint16_t LobbyConfigPort(const std::string& value, uint16_t fallback);

} // namespace QORAPI
