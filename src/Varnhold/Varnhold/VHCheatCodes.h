// Cheat words typed into the chat box when the game allows cheats. A word is turned into a code
// on the typing player's machine and travels as a VHMCheatCode message, so that every machine
// applies the cheat to the same player in the same tick. The words are texts of the language
// string table, read by their text ids when the table is built; "goto" and "find" move only the
// local camera.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class UWideString;
class VHPlayer;

class VHCheatCodes
{
public:
    // Builds both maps from the text table.
    VHCheatCodes();

    void Init();
    // The word lower-cased maps to the code, and the code to its flag; an existing key keeps its
    // first value.
    void AddCheatCode(const UWideString& word, int64_t code, bool singlePlayerOnly);
    // The code of the word (lower case), or 0 when the word is not a cheat, or when the cheat is
    // for single-player games only (or unknown to the flag map) and the game runs with more than
    // one player machine.
    int64_t LookUp(const char* word) const;
    // The chat box's text: "goto x y" and "find ..." move the local camera (code 0); any other
    // text may end in a blank and a number of one or two digits, which becomes the value, and
    // the rest names the cheat.
    void ParseCheatCode(const char* text, int64_t& code, int64_t& value) const;
    // Applies a cheat for the player of the world player index, in the turn on every machine.
    // Nothing happens unless the world allows cheats; the single-player cheats are refused while
    // the game runs with more than one player machine, whoever sends them.
    void ApplyCheatCode(int64_t code, int64_t playerIndex, int64_t value);

    void ListCheatCodes();
    void RevealMap(int64_t value);
    void ExploreMap(int64_t index);
    void MakeWorldVisible(int64_t index);
    void AdvanceEpoch(int64_t epoch, int64_t index);
    void ToggleInstantBuild(int64_t index);
    void ClearResource(long kind, int64_t index);
    void AddResource(long kind, int64_t index, long amount);
    void ResearchAll(int64_t index);
    void RestorePower(int64_t index);
    void HealUnits(int64_t index);
    void Refuel(int64_t index);
    void SetPhysicsFlagForPlayer(int64_t index);
    void ClearPhysicsFlagForPlayer(int64_t index);

    std::map<std::string, int64_t> mWords;
    std::map<int64_t, bool> mSinglePlayerOnly;

private:
    // The player of the index while it is below the world's number of players, else null.
    static VHPlayer* PlayerOf(int64_t index);
    // Ends the game with the player of the index as the winner (won) or the loser.
    static void EndGame(int64_t index, bool won);
};

// Made with the other game objects once the text table exists; null before.
extern VHCheatCodes* gCheatCodes;
// gCheatCodes, made from the current text table when there is none yet.
VHCheatCodes& VHGetCheatCodes();
void VHDeleteCheatCodes();
// True while the communications object runs a game with more than one player machine.
bool VHIsMultiplayerGame();
