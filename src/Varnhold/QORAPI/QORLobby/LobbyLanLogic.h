// The LAN logic: the LAN screen's discovery and pings, the game room the local user hosts or
// joins there (through the staging channel on TCP), direct connections by address, and the LAN
// name and ports. Its sockets are polled from a timer event of the lobby's window manager.
#pragma once

#include "LobbyLan.h"
#include "LobbyLogic.h"
#include "LobbyStaging.h"

namespace QORAPI {

class CreateGameDialog;
class DirectConnectDialog;
class GameOptionsPopup;
class LanNameDialog;
class LanPortDialog;
class PasswordDialog;
class WindowEventBase;

class LanLogic : public LobbyLogic
{
public:
    LanLogic();
    ~LanLogic() override;

    void BindDialogs(ComponentConfig* top) override;
    void Start() override;
    void Shutdown() override;
    bool HandleEvent(ComponentEvent* event) override;
    bool HandleControl(int controlId, ComponentEvent* event) override;

    // Opens the sockets on the adapter and the ports, and refreshes the game list.
    void ShowLanScreen();
    void Refresh();
    // Runs the create-game dialog for a LAN game and hosts what it makes.
    bool HostGame();
    // Hosts the game: listens on the lobby port (or the next free one) and advertises it.
    bool Host(LobbyGame* game);
    // Joins the game (asking for its password when it has one); the outcome arrives later.
    bool Join(LobbyGame* game);
    void Leave();
    // The start button: the captain starts (a refusal is shown), a member toggles ready.
    void StartOrReady();
    void ChangeLanName();
    void ChangeLanPort();
    // 0 adds the game the direct-connect dialog describes, 1 removes the given one; the list is
    // kept in the logged-in player's preference data (for the run only without one).
    void ChangeDirectConnect(int change, LobbyGame* game);
    // A line typed in the room's chat: every typed line of a LAN game room comes here. It goes
    // to the whole room as plain chat, or with team to the sender's teammates (a line typed in
    // the team pane); false when not in a game or the line is empty.
    bool HandleChatCommand(const GUIString& line, bool team = false);
    // The game list's and the game options popup's actions on a game (GameActionEvent): 1 join,
    // 2 ping, 3 and 4 query details and show them, 5 hide them, 6 forget a direct connection,
    // 7 the game options popup.
    void GameAction(int action, LobbyGame* game);
    // Opens a new game options popup for the game at the pointer.
    void ShowGameOptions(LobbyGame* game);
    GameOptionsPopup* GetGameOptionsPopup() const { return mOptions.get(); }
    void Poll();

    StagingSession* GetSession() const { return mSession.get(); }
    LanDiscovery* GetDiscovery() const { return mDiscovery.get(); }
    // The lobby port in use (it moves on when the configured one is taken).
    uint16_t GetLobbyPort() const { return mLobbyPort; }
    // The stored direct connections ("host:port" texts), in the order they were added.
    std::vector<std::string> GetDirectAddresses() const;
    // The text of the last refusal shown (join or start).
    const GUIString& GetLastError() const { return mLastError; }

private:
    void Restart();
    // The stored direct connections into mDirect, and back.
    void LoadDirect();
    void StoreDirect();
    void ShowError(const GUIString& title, const GUIString& text);
    uint32_t BroadcastAddress() const;

    SmartPtr<LanDiscovery> mDiscovery;
    SmartPtr<LanTcpCarrier> mCarrier;
    SmartPtr<StagingSession> mSession;
    SmartPtr<WindowEventBase> mPoller;
    SmartPtr<CreateGameDialog> mCreate;
    SmartPtr<PasswordDialog> mPassword;
    SmartPtr<LanNameDialog> mLanName;
    SmartPtr<LanPortDialog> mLanPort;
    SmartPtr<DirectConnectDialog> mDirectDialog;
    SmartPtr<GameOptionsPopup> mOptions;
    struct Direct
    {
        std::string mAddress;
        GUIString mName;
    };
    std::vector<Direct> mDirect;
    uint16_t mLobbyPort = 0;
    GUIString mLastError;
    bool mWasInGame = false;
};

// The running lobby's LAN logic, or null.
LanLogic* LobbyGetLanLogic();

// The staged game's channel and calls (nothing without a game).
bool LobbyBroadcastToGame(const std::vector<uint8_t>& bytes);
bool LobbySendToCaptain(const std::vector<uint8_t>& bytes);
bool LobbySendToClient(const LobbyClient* client, const std::vector<uint8_t>& bytes);
void LobbyKickClient(LobbyClient* client, bool ban);
void LobbyLeaveGame(bool unused);
void LobbySetGameInProgress(bool inProgress);
void LobbyResetReadyFlags();
void LobbyNotifyStagingChange();

} // namespace QORAPI
