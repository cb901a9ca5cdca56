/*
 * Carries a staged lobby game over into a networked one and back again. Both the hosting and the
 * joining path first write the player name and network adapter preferences, then put a server or a
 * client into gCommunications, the global that the start step later casts to reach the server.
 * Seats and lobby options are copied into gGameOptions under its lock, on top of the stored last
 * options. The connect dialog then decides whether the launch goes on; a failure is reported
 * through the staged game. Status from other threads travels as events posted to the lobby's
 * window manager.
 */
#include "VHLobbyHosting.h"

#include "ConfigObject.h"
#include "LobbyLanLogic.h"
#include "NEEngineMessages.h"
#include "NESynchronousClient.h"
#include "PlatSocket.h"
#include "QORLobby.h"
#include "UString.h"
#include "VHClient.h"
#include "VHGameOptions.h"
#include "VHJoinIdentity.h"
#include "VHLobbyConnect.h"
#include "VHLobbyGame.h"
#include "VHLockHolds.h"
#include "VHPreferences.h"
#include "VHRandomMap.h"
#include "VHServer.h"
#include "WindowManager.h"

#include <arpa/inet.h>
#include <memory>

namespace QORAPI {

// Cleared by VHLobbyReturnFromGame once the player has been told, so one set flag gives one
// message.
bool gVHLobbyGameDone = false;

namespace {

constexpr const char* kServiceName = "VHService";
constexpr const char* kGameName = "TestGame";
// Indexed by the lobby's game type value: 1, for example, gives kVHGameSavedGame. Readers must
// check for a value below 3 first.
constexpr uint64_t kGameTypeOfLobby[3] = {kVHGameRandomMap, kVHGameSavedGame, kVHGameScenario};

void ReplaceCommunications(NESynchronousCommunications* const next)
{
    // The global is switched before the delete, so anything the destructor reaches sees the new
    // object and not the one being destroyed. The old object must therefore never be passed in as
    // the new one.
    NESynchronousCommunications* const old = gCommunications;
    gCommunications = next;
    delete old;
}

GUIString MyName()
{
    const LobbyClient* const me = GetMyLobbyClient();
    return me != nullptr ? me->mName : GUIString();
}

void SetPlayerNamePreference()
{
    if (gPlayerName != nullptr)
        *gPlayerName = VHLobbyToWideString(MyName());
}

// The stored last options with the network-game flag (the caller holds the write lock).
void StartFromLastOptions(VHGameOptions& options)
{
    // The two flags below are set after this copy, because the copy would overwrite them with the
    // stored values.
    if (gLobbyGameOptions != nullptr && gLobbyGameOptions != &options)
        options = *gLobbyGameOptions;
    options.mMultiplayer = true;
    options.mCheatCodes = false;
}

class ConnectStatusEvent : public WindowEventBase
{
public:
    explicit ConnectStatusEvent(const bool connected) : mConnected(connected) {}
    void Deliver() override { VHLobbySendConnectStatus(mConnected ? 1 : 0); }
    bool mConnected;
};

// Runs the connect dialog inside the lobby's loop, so that staging messages keep arriving while
// it shows.
class ConnectDialogRun : public WindowEventBase
{
public:
    ConnectDialogRun(VHLobbyConnectDialog* dialog, VHLobbyGame* game, std::shared_ptr<bool> result)
        : mDialog(dialog), mGame(game), mResult(std::move(result))
    {}
    void Deliver() override
    {
        *mResult = mDialog->Run(mGame.get());
        // Ends the loop that LobbyRun started in VHLobbyRunConnectDialog. The result is written
        // before this, since the waiting caller reads it as soon as that loop returns.
        LobbyExit(LobbyExit_Leave);
    }
    // The smart pointers keep the dialog and the game alive for as long as the event waits in the
    // queue.
    SmartPtr<VHLobbyConnectDialog> mDialog;
    SmartPtr<VHLobbyGame> mGame;
    // Shared, since a loop that never starts leaves the event queued past this call.
    std::shared_ptr<bool> mResult;
};

} // namespace

VHLobbyGame* VHLobbyGetMyGame()
{
    // Null both when no game is staged and when the staged game is of another class.
    return dynamic_cast<VHLobbyGame*>(GetMyLobbyGame());
}

UWideString VHLobbyToWideString(const GUIString& text)
{
    // The text goes through UTF-8; the temporary string behind c_str() lives until the whole
    // expression is done.
    return UWideString(ConfigWideToUtf8(text.GetWString()).c_str());
}

long VHLobbyAdapterPosition(const uint32_t chosen, const std::vector<uint32_t>& addresses)
{
    if (chosen == 0)
        return 0;
    // With three addresses and the second one chosen, i is 1 and the result is 2, which leaves 0
    // free to mean no particular adapter.
    for (size_t i = 0; i < addresses.size(); ++i)
        if (ntohl(addresses[i]) == chosen)
            return static_cast<long>(i + 1);
    return 0;
}

void VHLobbySyncNetworkAdapter()
{
    if (gNetworkAdapter == nullptr)
        return;
    PlatNetAdapter adapters[32];
    const int32_t n = PlatSocketGetAdapters(adapters, 32);
    // Only the first 32 adapters are looked at; a chosen address that is not among them gives
    // preference 0.
    std::vector<uint32_t> addresses;
    for (int32_t i = 0; i < n; ++i)
        addresses.push_back(adapters[i].mAddress);
    *gNetworkAdapter =
        VHLobbyAdapterPosition(static_cast<uint32_t>(IPAddr::GetLocalHost()), addresses);
}

// Writes only the fields that the seat's state determines and leaves the rest of the record as the
// caller passed it. A null slot counts as open and, like a closed seat, ends as kVHSlotNotPlaying
// with no other field touched.
void VHLobbySlotToPlayer(VHGameOptionsPlayer& player, const VHLobbyPlayerSlot* const slot)
{
    const uint8_t state = slot != nullptr ? slot->GetState() : uint8_t{VHSeat_Open};
    const uint64_t team = slot != nullptr ? slot->GetOption(VHSeatOpt_Team) : 0;
    const uint64_t bonus = slot != nullptr ? slot->GetOption(VHSeatOpt_CitizenBonus) : 0;
    const uint64_t color = slot != nullptr ? slot->GetOption(VHSeatOpt_Color) : 0;
    switch (state) {
    case VHSeat_Computer:
        player.mType = kVHSlotComputer;
        player.mIsReady = false;
        player.mComputerOnly = false;
        player.mTeam = team;
        player.mCitizenBonus = bonus;
        return;
    case VHSeat_Player:
        player.mType = slot->IsObserver() ? kVHSlotObserver : kVHSlotHuman;
        player.mName = VHLobbyToWideString(slot->GetName());
        player.mIsReady = false;
        player.mComputerOnly = false;
        // An observer gets a name but no colour, team or bonus.
        if (player.mType == kVHSlotHuman) {
            player.mColor = color;
            player.mTeam = team;
            player.mCitizenBonus = bonus;
        }
        return;
    case VHSeat_Named:
        player.mIsReady = false;
        player.mComputerOnly = false;
        player.mTeam = team;
        player.mCitizenBonus = bonus;
        // The type is not set for a named seat, so the colour is taken only when the record
        // already came in as human.
        if (player.mType == kVHSlotHuman)
            player.mColor = color;
        return;
    default: player.mType = kVHSlotNotPlaying; return;
    }
}

// Values that are checked against a range and fall outside it leave the option as it was, which in
// VHLobbyFillOptionsFrom means the stored last options show through.
void VHLobbyConvertOptions(const VHLobbyGame& game, VHGameOptions& options)
{
    const uint64_t type = game.GetOption(VHOpt_GameType);
    if (type < 3)
        options.mGameType = kGameTypeOfLobby[type];
    if (game.GetOption(VHOpt_MapSize) <= 5)
        options.mMapSize = game.GetOption(VHOpt_MapSize);
    // A game file takes precedence over the generator: the map type is then the file's name and
    // the lobby's map type is ignored.
    if (game.HasGameFile())
        options.mMapType = VHLobbyToWideString(game.GetGameFileName());
    else if (game.GetOption(VHOpt_MapType) < VHRMGetNumberOfGenerators())
        options.mMapType =
            VHRMGetGeneratorName(static_cast<unsigned long>(game.GetOption(VHOpt_MapType)));
    options.mStartingResources = game.GetOption(VHOpt_Resources);
    options.mStartingEpoch = static_cast<int64_t>(game.GetOption(VHOpt_StartingEpoch));
    options.mEndingEpoch = static_cast<int64_t>(game.GetOption(VHOpt_EndingEpoch));
    // The lobby counts variants from 0 and the game options from 1, so lobby value 0 is stored as
    // 1.
    options.mGameVariant = game.GetOption(VHOpt_GameVariant) + 1;
    options.mDifficultyLevel = game.GetOption(VHOpt_Difficulty);
    if (game.GetOption(VHOpt_GameSpeed) <= 3)
        options.mGameSpeed = game.GetOption(VHOpt_GameSpeed);
    options.mUnitLimit = game.GetOption(VHOpt_UnitLimit);
    options.mWondersForVictory = game.GetOption(VHOpt_Wonders);
    options.mRevealMap = game.GetOption(VHOpt_RevealMap) != 0;
    options.mAllowCustomCivs = game.GetOption(VHOpt_UseCustomCivs) != 0;
    options.mLockTeams = game.GetOption(VHOpt_LockTeams) != 0;
    options.mLockSpeed = game.GetOption(VHOpt_LockSpeed) != 0;
    options.mVictoryAllowed = game.GetOption(VHOpt_Victory) != 0;
}

void VHLobbyFillOptionsFrom(const VHLobbyGame& game, const int mySeat, VHGameOptions& options,
                            VHGameOptionsPlayer& local)
{
    // Must come first, since it replaces the whole options object and would undo the lobby's
    // values.
    StartFromLastOptions(options);
    VHLobbyConvertOptions(game, options);
    for (int i = 0; i < static_cast<int>(kVHGameOptionsPlayers); ++i) {
        // A fresh record for each seat, so that nothing of the stored options' players carries
        // over.
        VHGameOptionsPlayer player;
        VHLobbySlotToPlayer(player, game.GetPlayerSlot(i));
        player.mSlot = static_cast<uint64_t>(i);
        player.mIsLocal = i == mySeat;
        // Must follow VHLobbySlotToPlayer, which sets the type copied here.
        if (game.HasGameFile())
            player.mOriginalType = player.mType;
        // When mySeat matches no index, `local` keeps what the caller put in it.
        if (player.mIsLocal)
            local = player;
        options.mPlayers[i] = player;
    }
}

bool VHLobbyFillGameOptions(VHGameOptionsPlayer& local)
{
    const VHLobbyGame* const game = VHLobbyGetMyGame();
    if (game == nullptr || gGameOptions == nullptr)
        return false;
    // Held until the return, as StartFromLastOptions requires, so other holders of this lock never
    // meet half-filled options.
    const VHWriteHold hold(gGameOptions->mLock);
    VHLobbyFillOptionsFrom(*game, game->GetMySlot(), *gGameOptions, local);
    return true;
}

uint8_t VHLobbyCountPersons(const VHGameOptions& options)
{
    // Two humans, one observer and three computer players give 3.
    uint8_t persons = 0;
    for (const VHGameOptionsPlayer& player : options.mPlayers)
        if (player.mType == kVHSlotHuman || player.mType == kVHSlotObserver)
            ++persons;
    return persons;
}

bool VHLobbyHostGame()
{
    SetPlayerNamePreference();
    VHLobbySyncNetworkAdapter();
    const bool behindFirewall = LobbyIsBehindFirewall();
    // The old communications object is destroyed before the server is constructed, so the two
    // never exist side by side. If publishing fails, gCommunications stays null.
    ReplaceCommunications(nullptr);
    const unsigned long adapter =
        gNetworkAdapter != nullptr ? static_cast<unsigned long>(*gNetworkAdapter) : 0;
    VHServer* const server = new VHServer(UWideString(kGameName), adapter, 0, 0, false, false);
    if (!server->mPublished) {
        delete server;
        return false;
    }
    // Set before the threads start, so that code running on them finds the server in the global.
    gCommunications = server;
    server->StartThreads();
    VHGameOptionsPlayer local;
    // Comes before the join request because the request carries the name from the local player's
    // record.
    VHLobbyFillGameOptions(local);
    server->ProcessLocalUserInput(VHJoinRequest(local.mName, behindFirewall), 255);
    return true;
}

void VHLobbyJoinGame()
{
    SetPlayerNamePreference();
    VHLobbySyncNetworkAdapter();
    const bool behindFirewall = LobbyIsBehindFirewall();
    VHClient* client = dynamic_cast<VHClient*>(gCommunications);
    // A client already in place is kept with its running threads; anything else is replaced by a
    // new one, whose threads are started once.
    if (client == nullptr) {
        client = new VHClient();
        ReplaceCommunications(client);
        client->StartThreads();
    }
    if (gGameOptions != nullptr) {
        const VHWriteHold hold(gGameOptions->mLock);
        StartFromLastOptions(*gGameOptions);
    }
    const LobbyGame* const game = GetMyLobbyGame();
    if (game == nullptr)
        return;
    const std::string host = game->mAddress.GetHostString(false);
    // A failed connect returns without a report and leaves the client in gCommunications.
    if (client->Connect(UString(host.c_str()), UString(kServiceName), UWideString()) != keseOK)
        return;
    NEMessage* const request = VHJoinRequest(VHLobbyToWideString(MyName()), behindFirewall);
    // The same request goes to the host and is also fed into this machine's own input.
    client->SendStartConnectMessage(request);
    client->ProcessLocalUserInput(request, 255);
}

bool VHLobbyRunConnectDialog()
{
    VHLobbyConnectDialog* const dialog = VHLobbyGetConnectDialog();
    VHLobbyGame* game = VHLobbyGetMyGame();
    if (dialog == nullptr || game == nullptr)
        return false;
    // Keeps the game alive while the dialog runs, even if the lobby drops it meanwhile. It also
    // stops a new game from getting the same address, which the pointer comparison below relies
    // on.
    const SmartPtr<LobbyGame> hold(game);
    const bool captain = game->IAmCaptain();
    bool connected = false;
    WindowManager* const manager = GetLobbyWindow();
    if (LobbyIsRunning() || manager == nullptr) {
        connected = dialog->Run(game);
    } else {
        // The lobby's loop ended with the start: the dialog gets a loop of its own over the lobby.
        const auto result = std::make_shared<bool>(false);
        manager->PostEvent(new ConnectDialogRun(dialog, game, result), true);
        LobbyRun();
        connected = *result;
    }
    // The staged game was left or replaced during the dialog, so there is nothing to cancel or
    // report, and even a successful connect no longer counts.
    if (VHLobbyGetMyGame() != game)
        return false;
    if (connected)
        return true;
    if (captain) {
        LobbySetGameInProgress(false);
        game->SendCancelConnect();
    } else if (!dialog->EndedByCode()) {
        game->SendConnectStatus(false);
        LobbyLeaveGame(false);
    }
    return false;
}

// Does nothing when gCommunications is null or holds a client, so only the hosting machine gets
// past the cast.
void VHLobbyStartHostedGame()
{
    // The start sequence of every hosted multiplayer game: session state, no more joiners, the
    // loading phase, the start message with the persons and the seed, the last options stored.
    if (auto* const server = dynamic_cast<VHServer*>(gCommunications))
        server->StartLoading();
}

void VHLobbyReturnFromGame()
{
    if (!LobbyIsRunning())
        return;
    LobbyResume();
    if (gVHLobbyGameDone) {
        // Cleared before the message box is shown, so a return that happens while it is open does
        // not show it again.
        gVHLobbyGameDone = false;
        LobbyMessageBox(VHLobbyText("VHLobby", "GameDissolvedTitle"),
                        VHLobbyText("VHLobby", "GameDissolvedDetails"));
    }
}

std::string VHLobbyLocalAddressText()
{
    const LobbyGame* const game = GetMyLobbyGame();
    if (!VHLobbyIsMultiplayerGame() || game == nullptr)
        return std::string();
    return game->mAddress.GetHostString(false);
}

bool VHLobbyIsMultiplayerGame()
{
    return gGameOptions != nullptr && gGameOptions->mMultiplayer;
}

void VHLobbyPostConnectStatus(const bool connected)
{
    // The event carries just the flag; the game is looked up on delivery, so a status that arrives
    // after the game was left is dropped.
    if (WindowManager* const manager = GetLobbyWindow())
        manager->PostEvent(new ConnectStatusEvent(connected), true);
}

void VHLobbySendConnectStatus(const int connected)
{
    if (VHLobbyGame* const game = VHLobbyGetMyGame())
        game->SendConnectStatus(connected != 0);
}

} // namespace QORAPI
