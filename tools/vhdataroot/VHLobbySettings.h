// The lobby settings file "QORLobby.cfg" ("Key: value" lines, as the lobby and the hole punching
// read it) with the ports and the directory address of the loopback lobby server's default
// configuration (tools/vhlobbyserver/vhlobbyserver.cfg), and the lobby core's small layouts for
// the lobby's tests: a master layout with the three screens, the dialogs the core binds and a
// probe control, and one that does not read. Test data only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VHLobbySettings {

// The loopback server's directory service and common port.
constexpr const char* kDirServer = "127.0.0.1:27910";
constexpr unsigned kLobbyPort = 27900;
constexpr unsigned kLanBroadcastPort = 8585;
constexpr unsigned kFileTransferPort = 8889;

std::string LobbySettingsText();

// Names relative to the folder the lobby reads "_LobbyMaster.cfg" from, with their text. The
// probe's type name is "LobbyProbe", which the tests register.
std::vector<std::pair<std::string, std::string>> LobbyCoreLayoutFiles();
// A master layout whose read fails, with the error line it gives.
std::pair<std::string, std::string> BrokenLobbyCoreLayout();
std::string BrokenLobbyCoreError();

} // namespace VHLobbySettings
