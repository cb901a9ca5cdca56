/*
 * Turns two macro-expanded entry lists into the text of a catalogue, group by group, and into the
 * pictures that text names. CatalogueText serves both the complete catalogue and the broken ones;
 * a Variant tells it what to leave out or change. Pictures and sounds are chosen by an entry's
 * running number among those of its kind, so CatalogueFiles has to count images in the same order
 * as CatalogueText, or the sizes in the text no longer fit the PNG files. WriteBrokenRootCatalogue
 * puts one broken text over the root's catalogue.
 */
#include "VHLobbyCatalogue.h"

#include "VHDataRootSounds.h"
#include "VHInterfaceTextures.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

namespace VHLobbyCatalogue {

namespace {

// The pointers lead to string literals made by the # operator, so they stay valid for the whole
// run. Comparing two of them needs a std::string on one side, since == on plain pointers compares
// addresses.
struct Entry
{
    const char* mKind;
    const char* mGroup;
    const char* mName;
};

// The two lists, expanded from the lists the catalogues are built from.
const Entry kLobbyEntries[] = {
#define LOBBY_RESOURCE(kind, group, name) {#kind, #group, #name},
#include "LobbyResourceList.h"
#undef LOBBY_RESOURCE
};
// The game's entries are all strings, so they add nothing to the image and sound numbers. The
// macro's holderGroup is not kept.
const Entry kGameEntries[] = {
#define VH_LOBBY_STRING(group, holderGroup, name) {"String", #group, #name},
#include "VHLobbyResourceList.h"
#undef VH_LOBBY_STRING
};

// The game puts the lobby's music into LobbyGlobal itself; the layouts do not define it.
bool GameMade(const Entry& entry)
{
    return std::string(entry.mGroup) == "LobbyGlobal" && std::string(entry.mName) == "LobbyMusic";
}

std::string PictureName(const Entry& entry)
{
    return std::string("catalogue/") + entry.mGroup + "_" + entry.mName + ".png";
}

// What a catalogue file leaves out or changes.
struct Variant
{
    // mSkipGroup drops a whole block. mSkipKind, mSkipGroupOf and mSkipName work together: an
    // entry is dropped when it matches all three.
    std::string mSkipGroup;
    std::string mSkipKind;
    std::string mSkipGroupOf;
    std::string mSkipName;
    // The string of this name in LobbyGlobal written as an image instead.
    std::string mAsImage;
    bool mOtherCase = false;
};

// Opens a group's block; CatalogueText writes the closing brace. With otherCase two groups appear
// as "lobbyglobal" and "GAMEOPTIONSCTRL", so that catalogue names them in another case than the
// lists do.
std::string GroupLine(const std::string& group, const bool otherCase)
{
    std::string name = group;
    if (otherCase && group == "LobbyGlobal")
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (otherCase && group == "GameOptionsCtrl")
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + " : ResourceGroup\n{\n";
}

std::string CatalogueText(const Variant& variant)
{
    // The groups in the order the lists first name them, each with its entries of both lists.
    std::vector<std::string> order;
    // The map sorts by name, which is why the order of first mention is kept apart in `order`.
    // Entry addresses can serve as keys below because both lists are static arrays whose elements
    // do not move.
    std::map<std::string, std::vector<const Entry*>> groups;
    int images = 0;
    int sounds = 0;
    std::map<const Entry*, int> imageIndex;
    std::map<const Entry*, int> soundIndex;
    // Numbers are given before anything is left out, so the entries that remain in a broken
    // catalogue keep the pictures and sounds they have in the complete one.
    auto add = [&](const Entry& entry) {
        if (groups.find(entry.mGroup) == groups.end())
            order.push_back(entry.mGroup);
        groups[entry.mGroup].push_back(&entry);
        if (std::string(entry.mKind) == "Image")
            imageIndex[&entry] = images++;
        if (std::string(entry.mKind) == "Sound")
            soundIndex[&entry] = sounds++;
    };
    for (const Entry& entry : kLobbyEntries)
        add(entry);
    for (const Entry& entry : kGameEntries)
        add(entry);

    std::string text = "// The texts, pictures and sounds of the lobby's screens and of the game's "
                       "lobby, by group.\n";
    // Counts the strings written, so that numbers 4, 9, 14 and so on become CODESTRING. An entry
    // left out is not counted, which can shift the keyword of the strings after it.
    int strings = 0;
    for (const std::string& group : order) {
        if (group == variant.mSkipGroup)
            continue;
        text += GroupLine(group, variant.mOtherCase);
        for (const Entry* const entry : groups[group]) {
            const std::string kind = entry->mKind;
            // Tested here and not in `add`, so the entry left out still uses up its number and
            // later ones keep theirs.
            if (GameMade(*entry))
                continue;
            // The kind belongs to the test because a group may hold the same name under two kinds;
            // the entry of the other kind has to stay.
            if (group == variant.mSkipGroupOf && kind == variant.mSkipKind &&
                entry->mName == variant.mSkipName)
                continue;
            // The name stays in the group, but under IMAGE, with a fixed picture and no size. The
            // CancelAnImage case relies on this.
            if (kind == "String" && group == "LobbyGlobal" && entry->mName == variant.mAsImage) {
                text += std::string("    IMAGE ") + entry->mName + " \"catalogue/LobbyGlobal_" +
                        "Searching.png\"\n";
                continue;
            }
            if (kind == "String") {
                // Both keywords of a string entry.
                const char* const keyword = strings++ % 5 == 4 ? "CODESTRING" : "STRING";
                text += std::string("    ") + keyword + " " + entry->mName + " \"" +
                        EntryText(group, entry->mName) + "\"\n";
            } else if (kind == "Image") {
                const auto [width, height] = ImageSize(imageIndex[entry]);
                text += std::string("    IMAGE ") + entry->mName + " \"" + PictureName(*entry) +
                        "\", " + std::to_string(width) + ", " + std::to_string(height) + "\n";
            } else if (kind == "Sound") {
                text += std::string("    SOUND ") + entry->mName + " \"" +
                        SoundName(soundIndex[entry]) + "\"\n";
            }
        }
        text += "}\n";
    }
    return text;
}

// A space goes in only where a small letter meets a capital or a digit, and that capital becomes
// small. "GameType2" gives "Game type 2", "Epoch16" gives "Epoch 16", and a run of capitals as in
// "QORStatus" stays whole.
std::string Words(const std::string& name)
{
    std::string text;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        const bool previousLower =
            i > 0 && std::islower(static_cast<unsigned char>(name[i - 1])) != 0;
        if (i > 0 && (upper || digit) && previousLower)
            text += ' ';
        text += i > 0 && upper && previousLower
                    ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                    : c;
    }
    return text;
}

} // namespace

// The pair has to match exactly, case included, so the same name in another group still goes
// through Words. CatalogueText passes the group as the lists spell it, not as GroupLine may have
// changed it, and so finds these texts in the complete catalogue too.
std::string EntryText(const std::string& group, const std::string& name)
{
    static const std::map<std::pair<std::string, std::string>, std::string> kOwn = {
        {{"LobbyGlobal", "OK"}, "OK"},
        {{"LobbyGlobal", "Lan"}, "LAN"},
        {{"LobbyContainer", "VersionOutOfDataTitle"}, "Version out of date"},
        {{"ServerOptionsCtrl", "ResfreshList"}, "Refresh list"},
        {{"GameOptionsCtrl", "Epoch16"}, "Any epoch"},
        {{"GameOptionsCtrl", "OptionOn"}, "On"},
        {{"GameOptionsCtrl", "OptionOff"}, "Off"},
        {{"GameOptionsCtrl", "WondersOff"}, "No wonders"},
        {{"GameOptionsCtrl", "GameType2"}, "Saved game"},
    };
    const auto own = kOwn.find({group, name});
    return own != kOwn.end() ? own->second : Words(name);
}

// The width alone makes the sizes different; the height runs from 6 to 10 and starts again. Index
// 7 gives 15 x 8.
std::pair<int, int> ImageSize(const int index)
{
    return {8 + index, 6 + index % 5};
}

std::string SoundName(const int index)
{
    // The lobby's sounds are the root's clicks and tones.
    static const char* const kSounds[] = {VHDataRootSounds::kClick, VHDataRootSounds::kTone,
                                          VHDataRootSounds::kSelect};
    // Entries share the three sounds in turn: number 4 gets kTone, as number 1 does. The index
    // must not be negative.
    return kSounds[index % 3];
}

std::vector<std::pair<std::string, std::string>> CatalogueFiles()
{
    Variant complete;
    complete.mOtherCase = true;
    std::vector<std::pair<std::string, std::string>> files = {
        {"Lobby/Catalogue.cfg", CatalogueText(complete)}};
    // Counts the images of the lobby's list with none passed over, as `add` does in CatalogueText.
    // The same number gives the size written in the catalogue, the size of the PNG and its seed.
    int index = 0;
    for (const Entry& entry : kLobbyEntries) {
        if (std::string(entry.mKind) != "Image")
            continue;
        const auto [width, height] = ImageSize(index);
        files.push_back({"Lobby/" + PictureName(entry),
                         VHInterfaceRoot::PicturePng(static_cast<uint32_t>(width),
                                                     static_cast<uint32_t>(height),
                                                     static_cast<uint32_t>(20 + index))});
        ++index;
    }
    return files;
}

std::vector<BrokenCatalogue> BrokenCatalogues()
{
    // Both helpers leave mOtherCase off, so these catalogues spell the group names as the lists
    // do.
    auto skipGroup = [](const std::string& group) {
        Variant v;
        v.mSkipGroup = group;
        return CatalogueText(v);
    };
    auto skipEntry = [](const std::string& kind, const std::string& group,
                        const std::string& name) {
        Variant v;
        v.mSkipKind = kind;
        v.mSkipGroupOf = group;
        v.mSkipName = name;
        return CatalogueText(v);
    };
    Variant cancelAsImage;
    cancelAsImage.mAsImage = "Cancel";
    // The positions are plain numbers, not looked up: adding or removing an entry ahead of one of
    // these in its list means changing the number here.
    return {
        {"NoLobbyGlobal", skipGroup("LobbyGlobal"), "Resource group not found: LobbyGlobal",
         "lobby", 0},
        {"NoButtonClick", skipEntry("Sound", "LobbyGlobal", "ButtonClick"),
         "Sound resource not found: ButtonClick (ResourceGroup: LobbyGlobal)", "lobby", 8},
        {"NoConnRefused", skipEntry("String", "QORStatus", "ConnRefused"),
         "String resource not found: ConnRefused (ResourceGroup: QORStatus)", "lobby", 462},
        {"PingFailedOnlyAnImage", skipEntry("String", "ServerListCtrl", "PingFailed"),
         "String resource not found: PingFailed (ResourceGroup: ServerListCtrl)", "lobby", 350},
        {"CancelAnImage", CatalogueText(cancelAsImage),
         "String resource not found: Cancel (ResourceGroup: LobbyGlobal)", "lobby", 0},
        {"NoVHLobbyGame", skipGroup("VHLobbyGame"), "Resource group not found: VHLobbyGame", "game",
         71},
        {"NoEpoch16", skipEntry("String", "GameOptionsCtrl", "Epoch16"),
         "String resource not found: Epoch16 (ResourceGroup: GameOptionsCtrl)", "game", 15},
    };
}

bool WriteBrokenRootCatalogue(const std::string& folder, std::string& error)
{
    for (const BrokenCatalogue& broken : BrokenCatalogues()) {
        if (broken.mName != "NoConnRefused")
            continue;
        const std::filesystem::path path =
            std::filesystem::path(folder) / "Data" / "Lobby" / "Catalogue.cfg";
        // Opening replaces the old catalogue but makes no folders, so a root without Data/Lobby
        // ends in the error below. Binary mode keeps the line ends as they are in the text.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << broken.mText;
        if (!out) {
            error = path.string() + ": not written";
            return false;
        }
        return true;
    }
    // Reached when no broken catalogue bears the name compared above, for instance after it was
    // renamed in BrokenCatalogues.
    error = "no catalogue lacks ConnRefused";
    return false;
}

} // namespace VHLobbyCatalogue
