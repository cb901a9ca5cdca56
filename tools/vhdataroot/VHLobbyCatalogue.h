// The lobby catalogues' resource groups as the data root writes them: every group and entry of
// the lobby's list and of the game's list with an English text (or a small picture, or the name
// of one of the root's sounds), in "Lobby/Catalogue.cfg" beside the lobby's layouts, and negative
// catalogues, each lacking one group or entry or giving one entry the wrong kind, with the exact
// error text the binding reports and the first entry it leaves unbound. Test data only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VHLobbyCatalogue {

// The text of a string entry, the same for the lobby's and the game's entries of that group and
// name: the name's words ("YouWereKicked" -> "You were kicked"), with a few texts of their own.
std::string EntryText(const std::string& group, const std::string& name);
// The size of an image entry's picture (all different, so that a bound picture tells its entry).
std::pair<int, int> ImageSize(int index);
// The root's sound that a sound entry names.
std::string SoundName(int index);

// The catalogue file and its pictures, named relative to the root's Data folder.
std::vector<std::pair<std::string, std::string>> CatalogueFiles();

struct BrokenCatalogue
{
    std::string mName;  // what it lacks, for test names
    std::string mText;  // the whole catalogue file, read in place of Lobby/Catalogue.cfg
    std::string mError; // the binding's text
    // The first entry it leaves unbound: "lobby" or "game", and the position in that list.
    std::string mList;
    int mFirstUnbound = 0;
};
std::vector<BrokenCatalogue> BrokenCatalogues();

// The root's lobby catalogue (Data/Lobby/Catalogue.cfg in the root folder) replaced by the one
// lacking QORStatus's last string, whose binding fails with kBrokenRootError.
bool WriteBrokenRootCatalogue(const std::string& folder, std::string& error);
constexpr const char* kBrokenRootError =
    "String resource not found: ConnRefused (ResourceGroup: QORStatus)";

} // namespace VHLobbyCatalogue
