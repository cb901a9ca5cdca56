// The lobby's layout files of the data root ("Lobby/_LobbyMaster.cfg" and the files it includes),
// written in the layout language with the toolkit's types, and broken layouts beside them, each
// with the one error line the layout checker prints for it. Test data only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VHLobbyLayouts {

// The login screen's buttons in the lobby's logical surface (1024 x 768): x, y, width, height.
constexpr int kLoginBackRect[4] = {40, 688, 240, 48};
constexpr int kLanGameRect[4] = {744, 688, 240, 48};

// Names relative to the root's Data folder (beside the lobby's skin pictures), with their text
// (the catalogues' files among them).
std::vector<std::pair<std::string, std::string>> LobbyLayoutFiles();

struct BrokenLayout
{
    std::string mName; // relative to the Data folder, under "Lobby/Broken" (not written there)
    std::string mText;
    std::string mError; // the checker's line, run in the folder the names are relative to
};
std::vector<BrokenLayout> BrokenLobbyLayouts();

} // namespace VHLobbyLayouts
