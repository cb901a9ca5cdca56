// The lobby's layout files of the data root ("Lobby/_LobbyMaster.cfg" and the files it includes),
// written in the layout language with the toolkit's types, and broken layouts beside them, each
// with the one error line the layout checker prints for it. Test data only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VHLobbyLayouts {

// Names relative to the root, with their text.
std::vector<std::pair<std::string, std::string>> LobbyLayoutFiles();

struct BrokenLayout
{
    std::string mName; // relative to the root, under "Lobby/Broken"
    std::string mText;
    std::string mError; // the checker's line, with the path relative to the root
};
std::vector<BrokenLayout> BrokenLobbyLayouts();

} // namespace VHLobbyLayouts
