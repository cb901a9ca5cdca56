// Hosting a network game or joining one by address, from the interface's action pass. Both names
// are checked before anything changes, so a refused name leaves the communications object as it
// was; hosting then replaces it by a server published under the game's name, joining keeps or
// makes a client and connects it. Either way the options become the remembered ones of a network
// game and the game-setup form (form 26) gets the open event of the machine's role.
#pragma once

#include <cstdint>

#include "UWideString.h"
#include "VHAction.h"

class UIForm;

constexpr int64_t kVHHostGame = 0;
constexpr int64_t kVHJoinGameByAddress = 2;
constexpr long kVHInvalidPlayerNameText = 10004;
constexpr long kVHInvalidGameNameText = 10005;
constexpr long kVHGameNameTakenText = 10010;

// A player or game name: not empty; no control character, 127, double quote, apostrophe, at sign
// or backslash; no blank at either end and no two blanks in a row.
bool VHIsValidName(const UWideString& name);

// The close callback of the failure messages: a new client when there is no communications
// object.
void VHAJoinOrHostAGameRestartClient(UIForm* form);

class VHAJoinOrHostAGame : public VHAction
{
public:
    VHAJoinOrHostAGame(int64_t kind, const UWideString& playerName, const UWideString& gameName)
        : mKind(kind), mPlayerName(playerName), mGameName(gameName)
    {}
    void Virtual4() override;
    void Virtual8() override {}

    int64_t mKind;
    UWideString mPlayerName;
    // The game's name when hosting, the host's address when joining.
    UWideString mGameName;
    // Set once the action has run to its end: this machine hosts the game, or its client is
    // connected to the address and has asked to join (the game-setup form opens once its player
    // is seated).
    bool mSucceeded = false;
};
