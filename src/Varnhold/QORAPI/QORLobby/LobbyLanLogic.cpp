/*
 * Drives the LAN side of the lobby: it ties one discovery, one TCP carrier and one staging session
 * together and turns the lobby's controls, events and dialogs into calls on them. Commands arrive
 * through HandleControl and HandleEvent, which claim what belongs to the LAN screen; network
 * progress arrives through Poll, run from a timer event on the lobby's window manager. Hosting and
 * joining both reset the shared carrier before the session takes it over, so one LAN game at a
 * time uses it. The free functions at the end reach whichever staged game is active, LAN or
 * internet.
 */
#include "LobbyLanLogic.h"

#include "InternetGameLogic.h"

#include "LobbyDialogs.h"
#include "LobbyEvents.h"
#include "LobbyPrefs.h"
#include "PlatGUIPlatform.h"
#include "QORLobby.h"
#include "WindowEvent.h"
#include "WindowManager.h"

#include "ConfigObject.h"
#include "LobbyConfig.h"

#include <algorithm>
#include <arpa/inet.h>

namespace QORAPI {

namespace {

// Polls the LAN logic's sockets at every tick of the lobby's window manager.
class LanPollEvent : public WindowEventBase
{
public:
    explicit LanPollEvent(LanLogic* logic) : mLogic(logic) {}
    void Deliver() override
    {
        if (mLogic != nullptr)
            mLogic->Poll();
    }
    // Not an owning pointer: Shutdown sets it to null, so a tick delivered afterwards does
    // nothing.
    LanLogic* mLogic;
};

// The staged game's session: the LAN room's, else the internet room's when the user is in one.
StagingSession* Session()
{
    LanLogic* const logic = LobbyGetLanLogic();
    StagingSession* const lan = logic != nullptr ? logic->GetSession() : nullptr;
    if (lan != nullptr && lan->GetRole() != StagingSession::Role::None)
        return lan;
    InternetGameLogic* const games = LobbyGetInternetGameLogic();
    StagingSession* const internet = games != nullptr ? games->GetSession() : nullptr;
    // With neither session in a game the LAN one is returned, or null without a LAN logic. A
    // non-null result therefore doesn't mean that a game is staged; callers rely on the session's
    // own answer for that.
    return internet != nullptr && internet->GetRole() != StagingSession::Role::None ? internet
                                                                                    : lan;
}

} // namespace

// The carrier is declared before the session in the class, so it already exists when the session
// is built on it. The link back is a plain pointer and has to be set by hand. Discovery and
// carrier share the same millisecond clock, which their time-outs are measured on.
LanLogic::LanLogic()
    : mDiscovery(new LanDiscovery()), mCarrier(new LanTcpCarrier()),
      mSession(new StagingSession(mCarrier.get()))
{
    mCarrier->SetSession(mSession.get());
    mSession->mLobbyOwned = true;
    mDiscovery->mClock = [] { return PlatGUINow(); };
    mDiscovery->mBroadcast = [](ComponentEvent* e) { LobbyBroadcastEvent(e); };
    mCarrier->mClock = [] { return PlatGUINow(); };
}

LanLogic::~LanLogic()
{
    // The session is released before the carrier, as members go in reverse order of declaration;
    // clearing the pointer keeps the carrier from calling into a session that is gone.
    mCarrier->SetSession(nullptr);
}

void LanLogic::BindDialogs(ComponentConfig* const top)
{
    mCreate = LobbyBindDialog<CreateGameDialog>(top, "CreateGameDialog");
    mPassword = LobbyBindDialog<PasswordDialog>(top, "PasswordDialog");
    mLanName = LobbyBindDialog<LanNameDialog>(top, "LanNameDialog");
    mLanPort = LobbyBindDialog<LanPortDialog>(top, "LanPortDialog");
    mDirectDialog = LobbyBindDialog<DirectConnectDialog>(top, "DirectConnectDialog");
}

void LanLogic::Start()
{
    WindowManager* const manager = GetLobbyWindow();
    // Calling this again is harmless, as mPoller marks that the timer event is registered.
    // ShowLanScreen calls it too, which covers a Start that came before the lobby had a window.
    if (manager != nullptr && !mPoller) {
        mPoller = new LanPollEvent(this);
        manager->AddTimerEvent(mPoller.get());
    }
}

// Takes things down in dependency order: first the timer, so no tick polls in the middle, then the
// popup, the session and last the sockets.
void LanLogic::Shutdown()
{
    if (mPoller) {
        // Cut the link before removing the event, since the manager may be absent or may still
        // hold a reference to it.
        static_cast<LanPollEvent*>(mPoller.get())->mLogic = nullptr;
        if (WindowManager* const manager = GetLobbyWindow())
            manager->RemoveTimerEvent(mPoller.get());
        mPoller = nullptr;
    }
    if (mOptions) {
        mOptions->Close();
        mOptions = nullptr;
    }
    if (mSession->InGame())
        mSession->Leave();
    // The sockets are non-blocking and work only in Poll, so this last pass gives bytes still
    // queued after Leave a chance to go out before CloseAll drops the connections.
    mCarrier->Poll();
    mCarrier->CloseAll();
    mDiscovery->Close();
}

// Gives the address, in network byte order, that discovery queries are broadcast to. It falls back
// to the general broadcast address when the local address is unknown or matches no listed adapter.
uint32_t LanLogic::BroadcastAddress() const
{
    // Host byte order here, hence the htonl when it is compared with the adapters' addresses.
    const uint32_t local = static_cast<uint32_t>(IPAddr::GetLocalHost());
    if (local == 0)
        return kPlatAddressBroadcast;
    // On loopback the broadcast stays on the machine: 127.255.255.255.
    if ((local >> 24) == 127)
        return htonl(0x7FFFFFFFu);
    PlatNetAdapter adapters[16];
    const int32_t count = PlatSocketGetAdapters(adapters, 16);
    for (int32_t i = 0; i < count; ++i)
        if (adapters[i].mAddress == htonl(local) && adapters[i].mNetMask != 0)
            return adapters[i].mAddress | ~adapters[i].mNetMask;
    return kPlatAddressBroadcast;
}

// Reopens discovery with the current settings; needed after a change of broadcast port, because
// the port is bound in Open.
void LanLogic::Restart()
{
    mDiscovery->Close();
    LobbyConfig* const config = GetLobbyConfig();
    mDiscovery->mNoPingInProgress = config != nullptr && config->mNoPingInProgress;
    if (!mDiscovery->Open(BroadcastAddress(), LobbyGetLanBroadcastPort()))
        ShowError(GUIString("LAN"),
                  GUIString("The LAN port " + std::to_string(LobbyGetLanBroadcastPort()) +
                            " cannot be opened."));
    // A game that is already hosted is advertised again on the reopened sockets, with the lobby
    // port it really got.
    if (mSession->GetRole() == StagingSession::Role::Captain)
        mDiscovery->Advertise(mSession->GetGame(), mLobbyPort);
}

void LanLogic::ShowLanScreen()
{
    Start();
    LobbyShowLanScreen();
    // The order matters: the direct connections must be loaded and the sockets open before
    // Refresh, which adds the former and sends through the latter.
    LoadDirect();
    Restart();
    Refresh();
}

void LanLogic::LoadDirect()
{
    const LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    // Without preferences the list in memory is left alone, so connections added during this run
    // survive.
    if (prefs == nullptr)
        return;
    mDirect.clear();
    for (const LobbyDirectConnection& d : prefs->mDirectConnections)
        mDirect.push_back({ConfigWideToUtf8(d.mAddress), GUIString(d.mName)});
}

void LanLogic::StoreDirect()
{
    LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    if (prefs == nullptr)
        return;
    std::vector<LobbyDirectConnection> stored;
    for (const Direct& d : mDirect) {
        std::wstring address;
        ConfigUtf8ToWide(d.mAddress, address);
        stored.push_back({address, d.mName.GetWString()});
    }
    // Compared first so that an unchanged list doesn't mark the preferences as changed.
    if (stored != prefs->mDirectConnections) {
        prefs->mDirectConnections = std::move(stored);
        prefs->mChanged = true;
    }
}

std::vector<std::string> LanLogic::GetDirectAddresses() const
{
    std::vector<std::string> addresses;
    for (const Direct& d : mDirect)
        addresses.push_back(d.mAddress);
    return addresses;
}

void LanLogic::Refresh()
{
    for (const Direct& d : mDirect) {
        IPAddr address;
        // Entries whose text doesn't parse are skipped without a message. No name lookup is done,
        // so the lobby's thread doesn't wait on DNS here.
        if (address.SetWithDefaultPortNoDNS(d.mAddress, LobbyGetLobbyPort()))
            mDiscovery->AddDirect(address, d.mName);
    }
    mDiscovery->Refresh();
}

void LanLogic::ShowError(const GUIString& title, const GUIString& text)
{
    // Kept even when no lobby is running to show the box, so a caller can still read the reason
    // through GetLastError.
    mLastError = text;
    if (LobbyIsRunning())
        LobbyMessageBox(title, text);
}

bool LanLogic::HostGame()
{
    if (mSession->InGame() || !mCreate)
        return false;
    mCreate->SetGameType(LobbyGameType_Lan);
    mCreate->Reset(false);
    // Only the result 100001 goes on; any other one, or a dialog that made no game, hosts nothing.
    if (LobbyDoDialog(mCreate.get()) != 100001 || mCreate->GetGame() == nullptr)
        return false;
    return Host(mCreate->GetGame());
}

bool LanLogic::Host(LobbyGame* const game)
{
    if (mSession->InGame() || game == nullptr)
        return false;
    // Drops what an earlier game or join attempt left on the carrier before it listens.
    mCarrier->CloseAll();
    const uint32_t local = htonl(static_cast<uint32_t>(IPAddr::GetLocalHost()));
    // May differ from the configured port: if that were 6000 and taken, with 6001 free, this
    // becomes 6001. Zero means that none of the tried ports was free.
    mLobbyPort = mCarrier->Listen(local, LobbyGetLobbyPort());
    if (mLobbyPort == 0) {
        ShowError(GUIString("Host game"), GUIString("No lobby port is free."));
        return false;
    }
    // Tells the lobby's listeners only when the port in use isn't the configured one.
    if (mLobbyPort != LobbyGetLobbyPort())
        LobbyBroadcastLobbyEvent(LobbyEvent_LanSettingsChanged);
    game->mGameType = LobbyGameType_Lan;
    mSession->Host(game, LobbyGetLanName());
    // Comes after the session has taken the game, so that queries are answered for a game that can
    // be joined, and with the port actually listened on.
    mDiscovery->Advertise(game, mLobbyPort);
    return true;
}

bool LanLogic::Join(LobbyGame* const game)
{
    if (mSession->InGame() || game == nullptr)
        return false;
    GUIString password;
    if (game->mHasPassword && mPassword) {
        mPassword->Reset();
        // Cancelling the password ends the join before any connection is touched.
        if (LobbyDoDialog(mPassword.get()) != 100001)
            return false;
        password = mPassword->GetPassword();
    }
    mCarrier->CloseAll();
    const PlatSockAddrIn& at = game->mAddress.GetSockAddrIn();
    // The connect goes on in Poll: a host that does not answer ends the join there.
    if (!mCarrier->Connect(at.mAddress, game->mAddress.GetPort())) {
        ShowError(GUIString("Join game"), GUIString("The host cannot be reached."));
        return false;
    }
    // The carrier must already have its connection to the captain, as the session talks through
    // it.
    mSession->Join(game, LobbyGetLanName(), password);
    // Arms the one-time failure message in Poll for this attempt.
    mWasInGame = false;
    return true;
}

void LanLogic::Leave()
{
    mSession->Leave();
    mDiscovery->StopAdvertising();
}

void LanLogic::StartOrReady()
{
    if (mSession->GetRole() == StagingSession::Role::Captain) {
        GUIString why;
        // The session may refuse without giving a reason; a general text then stands in for the
        // empty one.
        if (!mSession->StartGame(why))
            ShowError(GUIString("Start game"),
                      why.empty() ? GUIString("Not every player is ready.") : why);
        return;
    }
    if (mSession->GetRole() == StagingSession::Role::Member)
        mSession->SetReady(!LobbyIAmReady());
}

void LanLogic::ChangeLanName()
{
    if (!mLanName)
        return;
    mLanName->Reset(LobbyGetLanName());
    // An empty name is ignored and the old one stays.
    if (LobbyDoDialog(mLanName.get()) == 100001 && !mLanName->GetName().empty())
        LobbySetLanName(mLanName->GetName());
}

void LanLogic::ChangeLanPort()
{
    if (!mLanPort)
        return;
    mLanPort->SetGamePort(LobbyGetLobbyPort());
    mLanPort->SetPort(LobbyGetLanBroadcastPort());
    // Port 0 is treated like a cancelled dialog, since discovery needs one fixed port that all
    // lobbies share.
    if (LobbyDoDialog(mLanPort.get()) != 100001 || mLanPort->GetPort() == 0)
        return;
    LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    if (prefs != nullptr && prefs->mLanBroadcastPort != mLanPort->GetPort()) {
        prefs->mLanBroadcastPort = mLanPort->GetPort();
        prefs->mChanged = true;
    }
    LobbyBroadcastLobbyEvent(LobbyEvent_LanSettingsChanged);
    // The preference is written before this because Restart asks for the broadcast port anew. It
    // runs even when the port was left as it was, which simply reopens the sockets.
    Restart();
    Refresh();
}

void LanLogic::ChangeDirectConnect(const int change, LobbyGame* const game)
{
    // 1 removes; any other value takes the path that adds.
    if (change == 1) {
        if (game == nullptr)
            return;
        // Entries are matched by this text, so it must be formed exactly as when adding, with the
        // port included.
        const std::string text = game->mAddress.GetHostAndPortString(false);
        for (auto it = mDirect.begin(); it != mDirect.end(); ++it)
            if (it->mAddress == text) {
                mDirect.erase(it);
                break;
            }
        StoreDirect();
        mDiscovery->RemoveDirect(game);
        return;
    }
    if (!mDirectDialog)
        return;
    mDirectDialog->Reset();
    if (LobbyDoDialog(mDirectDialog.get()) != 100001)
        return;
    IPAddr address;
    if (!address.SetWithDefaultPortNoDNS(mDirectDialog->GetAddress().GetString(),
                                         LobbyGetLobbyPort())) {
        ShowError(GUIString("Direct connection"), GUIString("That address is not valid."));
        return;
    }
    const std::string text = address.GetHostAndPortString(false);
    const bool known = std::any_of(mDirect.begin(), mDirect.end(),
                                   [&](const Direct& d) { return d.mAddress == text; });
    // An address that is already stored doesn't count against the limit, so it can be entered
    // again when the list is full.
    if (!known && mDirect.size() >= kLobbyMaxDirectConnections) {
        ShowError(GUIString("Direct connection"),
                  GUIString("No more direct connections can be kept; remove one first."));
        return;
    }
    // Discovery takes the game first; when it returns null nothing is stored.
    LobbyGame* const added = mDiscovery->AddDirect(address, mDirectDialog->GetName());
    if (added == nullptr)
        return;
    // A known address is pinged again below but keeps its stored name.
    if (!known) {
        mDirect.push_back({text, GUIString(LanCleanText(mDirectDialog->GetName(), kLanMaxName))});
        StoreDirect();
    }
    LobbyPingGame(added, false);
}

bool LanLogic::HandleChatCommand(const GUIString& line, const bool team)
{
    StagingSession* const session = Session();
    return session != nullptr &&
           session->SendChat(line, team ? StagingChat_Team : StagingChat_Plain);
}

void LanLogic::ShowGameOptions(LobbyGame* const game)
{
    if (game == nullptr)
        return;
    // One popup at a time: the previous one is closed before its reference is replaced.
    if (mOptions)
        mOptions->Close();
    mOptions = new GameOptionsPopup();
    mOptions->Init(game);
    LobbyOpenPopup(mOptions.get(), 9191, -1, -1);
}

void LanLogic::GameAction(const int action, LobbyGame* const game)
{
    if (game == nullptr)
        return;
    // Keeps the game alive through the calls below, which can drop other references to it, as
    // removing a direct connection does.
    const SmartPtr<LobbyGame> hold(game);
    LobbyLogicManager* const manager = LobbyGetLogicManager();
    switch (action) {
    case GameAction_Join:
        // Sent through the manager rather than calling Join directly, so that the logic in charge
        // of the current screen takes it; on the LAN screen it comes back through HandleEvent.
        if (manager != nullptr)
            manager->HandleComponentEvent(new JoinGameEvent(game));
        return;
    case GameAction_Ping: LobbyPingGame(game, false); return;
    case GameAction_QueryDetails:
    case GameAction_ShowDetails:
        // Both actions ask for the details and unfold them at once. The change event makes the
        // views redraw without waiting for the answer, and it is sent even when the ping was not.
        LobbyPingGame(game, true);
        game->mShowDetails = true;
        LobbyBroadcastEvent(new GameChangedEvent(game, LobbyChange_Modify));
        return;
    case GameAction_HideDetails:
        game->mShowDetails = false;
        LobbyBroadcastEvent(new GameChangedEvent(game, LobbyChange_Modify));
        return;
    case GameAction_RemoveDirect:
        if (game->mGameType == LobbyGameType_Direct && manager != nullptr)
            manager->HandleComponentEvent(new ChangeDirectConnectEvent(1, game));
        return;
    case GameAction_ShowOptions: ShowGameOptions(game); return;
    default: return;
    }
}

void LanLogic::Poll()
{
    mDiscovery->Poll();
    mCarrier->Poll();
    const StagingSession::Role role = mSession->GetRole();
    // Reports a join that ended without the user ever becoming a member. Once Poll has seen the
    // Member role the flag is set, so a later end of that game doesn't show this message.
    if (role == StagingSession::Role::None && mSession->GetJoinStatus() != StagingJoin_Ok &&
        !mWasInGame) {
        // A refused join: tell the user once.
        mWasInGame = true;
        ShowError(GUIString("Join game"), mSession->GetJoinStatusText());
    }
    if (role == StagingSession::Role::Member)
        mWasInGame = true;
}

// Returning false leaves the event to others; that happens off the LAN screen, for an event of the
// wrong class and for one without the game it needs.
bool LanLogic::HandleEvent(ComponentEvent* const event)
{
    if (!LobbyOnLanScreen())
        return false;
    switch (event->mEventType) {
    case LobbyEvent_JoinGame: {
        auto* const join = dynamic_cast<JoinGameEvent*>(event);
        if (join == nullptr || join->mGame == nullptr)
            return false;
        Join(join->mGame.get());
        return true;
    }
    case LobbyEvent_PingGame: {
        auto* const ping = dynamic_cast<PingGameEvent*>(event);
        if (ping == nullptr || ping->mGame == nullptr)
            return false;
        LobbyPingGame(ping->mGame.get(), ping->mQueryDetails);
        return true;
    }
    case LobbyEvent_GameAction: {
        auto* const action = dynamic_cast<GameActionEvent*>(event);
        if (action == nullptr || action->mGame == nullptr)
            return false;
        GameAction(action->mAction, action->mGame.get());
        return true;
    }
    case LobbyEvent_ChatInput: {
        // A line typed in a LAN game room; an internet game room's lines are the routing
        // logic's, which reads them through the room's parser.
        auto* const input = dynamic_cast<ChatInputEvent*>(event);
        // Both the game and the LAN flag must be set; the team flag then only chooses who gets the
        // line.
        if (input == nullptr || (input->mFlags & LobbyRoomSpec_Game) == 0 ||
            (input->mFlags & LobbyRoomSpec_Lan) == 0)
            return false;
        HandleChatCommand(input->mLine, (input->mFlags & LobbyRoomSpec_Team) != 0);
        return true;
    }
    case LobbyEvent_ClientAction: {
        // Kick (7) and ban (2) of a member of the LAN game the local user hosts.
        auto* const action = dynamic_cast<ClientActionEvent*>(event);
        if (action == nullptr || (action->mAction != 2 && action->mAction != 7) ||
            (action->mFlags & 8) == 0 || !LobbyIAmCaptain())
            return false;
        // The same call serves both actions; the second argument is true for a ban.
        mSession->Kick(action->mClient.get(), action->mAction == 2);
        return true;
    }
    case LobbyEvent_ChangeDirectConnect: {
        auto* const change = dynamic_cast<ChangeDirectConnectEvent*>(event);
        if (change == nullptr)
            return false;
        ChangeDirectConnect(change->mChange, change->mGame.get());
        return true;
    }
    default: return false;
    }
}

bool LanLogic::HandleControl(const int controlId, ComponentEvent* const)
{
    switch (controlId) {
    // Handled before the screen check, as this control is what opens the LAN screen.
    case LobbyControl_ShowLanScreen: ShowLanScreen(); return true;
    default: break;
    }
    if (!LobbyOnLanScreen())
        return false;
    switch (controlId) {
    case LobbyControl_HostGame: HostGame(); return true;
    case LobbyControl_LeaveGame: Leave(); return true;
    case LobbyControl_StartGame: StartOrReady(); return true;
    case LobbyControl_RefreshGameList: Refresh(); return true;
    case LobbyControl_AddLANName: ChangeLanName(); return true;
    case LobbyControl_ChangeLANBroadcast: ChangeLanPort(); return true;
    default: return false;
    }
}

LanLogic* LobbyGetLanLogic()
{
    LobbyLogicManager* const manager = LobbyGetLogicManager();
    if (manager == nullptr)
        return nullptr;
    // Looked up by type on each call instead of being cached, so no pointer outlives the manager's
    // list.
    for (const SmartPtr<LobbyLogic>& logic : manager->GetLogics())
        if (auto* const lan = dynamic_cast<LanLogic*>(logic.get()))
            return lan;
    return nullptr;
}

bool LobbyBroadcastToGame(const std::vector<uint8_t>& bytes)
{
    StagingSession* const s = Session();
    return s != nullptr && s->BroadcastToGame(bytes);
}

bool LobbySendToCaptain(const std::vector<uint8_t>& bytes)
{
    StagingSession* const s = Session();
    return s != nullptr && s->SendToCaptain(bytes);
}

bool LobbySendToClient(const LobbyClient* const client, const std::vector<uint8_t>& bytes)
{
    StagingSession* const s = Session();
    return s != nullptr && s->SendToClient(client, bytes);
}

void LobbyKickClient(LobbyClient* const client, const bool ban)
{
    if (StagingSession* const s = Session())
        s->Kick(client, ban);
}

// Doesn't go through Session: the LAN logic is told to leave in any case, and the internet game as
// well when its session has a role.
void LobbyLeaveGame(bool)
{
    if (LanLogic* const logic = LobbyGetLanLogic())
        logic->Leave();
    if (InternetGameLogic* const games = LobbyGetInternetGameLogic())
        if (games->GetSession()->GetRole() != StagingSession::Role::None)
            games->Leave();
}

void LobbySetGameInProgress(const bool inProgress)
{
    if (LobbyGame* const game = GetMyLobbyGame())
        game->mInProgress = inProgress;
}

void LobbyResetReadyFlags()
{
    // Changes no flag here; it only tells the active session that the staging has changed.
    if (StagingSession* const s = Session())
        s->NotifyStagingChange();
}

void LobbyNotifyStagingChange()
{
    LobbyResetReadyFlags();
}

} // namespace QORAPI
