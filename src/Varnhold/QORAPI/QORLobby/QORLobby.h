// The lobby core's services: the life cycle (LobbyAddComponentLoader, LobbyStart, LobbyRun,
// LobbyExit, LobbySuspend, LobbyResume, LobbyShutdown, again and again in one process), the
// screens and dialogs, broadcasts to the subscribed controls, the queries of the lobby's state,
// the settings and the preferences. Everything runs on the lobby window manager's thread; only
// LobbyCompletion (LobbyCompletion.h) is called from the online library's pump thread.
#pragma once

#include "Container.h"
#include "GUIString.h"
#include "IPAddr.h"
#include "LobbyData.h"
#include "LobbyPrefs.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace QORAPI {

class ComponentConfig;
class ComponentEvent;
class LobbyConfig;
class LobbyDialog;
class LobbyLogic;
class ResourceConfigTable;
class Sound;
class Window;
class WindowManager;

// The exit codes of LobbyRun.
enum LobbyExitCode : int32_t
{
    LobbyExit_Leave = 0,
    LobbyExit_JoinGame = 1,
    LobbyExit_HostGame = 2,
    LobbyExit_Update = 3,
};

enum LobbyScreenType : int32_t
{
    LobbyScreen_None = 0,
    LobbyScreen_Login = 1,
    LobbyScreen_Internet = 2,
    LobbyScreen_Lan = 3,
};

// The lobby's root container: its three screens, one shown at a time. The container issue
// replaces it through LobbySetContainerFactory.
class LobbyContainer : public Container
{
public:
    // Shows the screen of that type and hides the others; false when there is none.
    virtual bool ShowScreen(LobbyScreenType type);
    virtual void ShowLobbyTab() {}
    virtual void ShowCreateAccount() {}
    virtual void ShowLostPassword() {}
    virtual void ShowLostUsername() {}
    void SetScreen(LobbyScreenType type, Component* screen);
    Component* GetScreen(LobbyScreenType type) const;
    Component* GetCurrentScreen() const { return GetScreen(mCurrent); }
    LobbyScreenType GetCurrentType() const { return mCurrent; }
    bool OnLoginScreen() const { return mCurrent == LobbyScreen_Login; }
    bool OnInternetScreen() const { return mCurrent == LobbyScreen_Internet; }
    bool OnLanScreen() const { return mCurrent == LobbyScreen_Lan; }
    // The game screen's type: 2 internet, 1 LAN, 0 none.
    virtual int GetGameScreenType() const;

private:
    SmartPtr<Component> mScreens[4];
    LobbyScreenType mCurrent = LobbyScreen_None;
};

// The game's component loader: registers the game's layout types and hooks on the table.
using LobbyComponentLoader = void (*)(ResourceConfigTable* table);
using LobbyContainerFactory = LobbyContainer* (*)();
// The catalogue's entry and exit (the resource catalogue issue sets them): the entry returns the
// table the lobby reads with (the default keeps the given one, or makes one).
using LobbyResourceInit = ResourceConfigTable* (*)(ResourceConfigTable* table);
using LobbyResourceUnload = void (*)();

void LobbySetContainerFactory(LobbyContainerFactory factory);
void LobbySetResourceHooks(LobbyResourceInit init, LobbyResourceUnload unload);
// The folder of "_LobbyMaster.cfg" (native); empty: "Data/Lobby" in the data root.
void LobbySetLayoutFolder(const std::string& nativeFolder);
// The lobby's window: null makes one over the whole screen of the window manager at LobbyRun.
void LobbySetWindow(Window* window);

// Life cycle.
bool LobbyAddComponentLoader(ResourceConfigTable* table, LobbyComponentLoader loader);
void LobbySetProductName(const char* name, const char* unused);
const std::string& LobbyGetProductName();
Component* LobbyGetContainer();
void LobbyStart();
int LobbyRun();
void LobbyExit(int code);
void LobbySuspend();
void LobbyResume();
void LobbyShutdown();
void LobbyInstallEventHooks();
bool LobbyIsRunning();
bool LobbyIsSuspended();
// The top configuration of the lobby's layout (null before a read); its children by name through
// ComponentConfigGet.
ComponentConfig* LobbyGetLayout();
// The text of a failed initialisation (empty when none).
const std::string& LobbyGetInitError();

// The sounds the lobby stops and resumes (filled by the resource catalogue).
extern SmartPtr<Sound> LobbyGlobal_LobbyMusic_Sound;
extern SmartPtr<Sound> LobbyGlobal_LogonSound_Sound;

// Screens.
void LobbyShowLoginScreen();
void LobbyShowInternetScreen();
void LobbyShowLanScreen();
void LobbyShowCreateAccount();
void LobbyShowLostPassword();
void LobbyShowLostUsername();
void LobbyShowLobbyTab();
bool LobbyOnLoginScreen();
bool LobbyOnInternetScreen();
bool LobbyOnLanScreen();
int LobbyGetGameScreenType();
Component* LobbyGetCurrentScreen();
Component* GetLobbyRoot();
// Marks the version out of date: the account pages stay shut.
void LobbySetVersionOutOfDate(bool outOfDate);

// Dialogs and popups.
int LobbyDoDialog(LobbyDialog* dialog);
int LobbyMessageBox(const GUIString& title, const GUIString& text);
int LobbyMessageBoxYesNo(const GUIString& title, const GUIString& text, bool defaultYes);
void LobbyOpenPopup(Component* popup, int placement, int x, int y);
// Told of every dialog run as it starts (null: none); the test harness scripts endings with it.
using LobbyDialogObserver = void (*)(LobbyDialog* dialog);
void LobbySetDialogObserver(LobbyDialogObserver observer);

// Broadcasts.
void LobbyBroadcastEvent(ComponentEvent* event, bool immediate = true);
void LobbyBroadcastLobbyEvent(int type, bool immediate = true);

// Queries.
WindowManager* GetLobbyWindow();
LobbyConfig* GetLobbyConfig();
uint16_t LobbyGetLobbyPort();
uint16_t LobbyGetLanBroadcastPort();
LobbyGame* GetMyLobbyGame();
LobbyPlayer* GetMyLobbyPlayer();
LobbyClient* GetMyLobbyClient();
// The staging logic sets the game the local user hosts or joined and its client in it (nulls
// when it leaves).
void LobbySetMyGame(LobbyGame* game, LobbyClient* me);
bool LobbyIAmCaptain();
bool LobbyIAmReady();
LobbyServer* LobbyGetCurrentServer();
LobbyServerList* LobbyGetServerList();
LobbyGroup* LobbyGetChatGroup();
// The routing logic sets the server the user chats on and the chat room he is in (nulls when
// none).
void LobbySetCurrentServer(LobbyServer* server, LobbyGroup* chatGroup);
bool LobbyIsFirewallTestDone();
bool LobbyIsBehindFirewall();
IPAddr LobbyGetPublicAddress();
void LobbySetNetworkAdapter(const IPAddr& address);

// Pings: a game asked for its ping or details waits in the lobby's queue until it is answered
// or killed.
bool LobbyPingGame(LobbyGame* game, bool queryDetails);
int LobbyGetNumPingsToDo();
void LobbyKillPings(int reason);

// Preferences: without preference data a getter gives false (50 for the connection speed, 8585
// for the LAN broadcast port, empty for the tab) and a setter does nothing.
bool LobbyGetChatSoundEffects();
void LobbySetChatSoundEffects(bool on);
bool LobbyGetCrossPromotion();
void LobbySetCrossPromotion(bool on);
bool LobbyGetLobbyMusic();
void LobbySetLobbyMusic(bool on);
bool LobbyGetLobbySoundEffects();
void LobbySetLobbySoundEffects(bool on);
bool LobbyGetShowConfirmations();
void LobbySetShowConfirmations(bool on);
bool LobbyGetShowGamesInProgress();
void LobbySetShowGamesInProgress(bool on);
bool LobbyGetStagingSoundEffects();
void LobbySetStagingSoundEffects(bool on);
bool LobbyGetAnonymousToFriends();
void LobbySetAnonymousToFriends(bool on);
bool LobbyGetAutoPingGames();
void LobbySetAutoPingGames(bool on);
bool LobbyGetDoAutoAFK();
void LobbySetDoAutoAFK(bool on);
bool LobbyGetFilterDirtyWords();
void LobbySetFilterDirtyWords(bool on);
unsigned short LobbyGetConnectionSpeed();
void LobbySetConnectionSpeed(unsigned short speed);
GUIString LobbyGetTabSelect();
void LobbySetTabSelect(const GUIString& tab);
unsigned long LobbyGetNetworkAdapter();
void LobbyRestoreDefaults();
// Writes the user's preference file (and the persistent file) when they changed, or always with
// force.
void LobbySaveUserPrefs(bool force = false);
// Logs the user's preference data in (the login logic calls it with the user's name).
void LobbySetCurrentUser(const GUIString& name);
const GUIString& LobbyGetCurrentUser();

// Known users, ignored names, friends, LAN names and filter values.
struct LobbyKnownUser
{
    GUIString mName;
    uint32_t mLastLogin = 0;
    GUIString mPassword;
};
std::vector<LobbyKnownUser> LobbyFn35CE60();
inline std::vector<LobbyKnownUser> LobbyGetKnownUsers()
{
    return LobbyFn35CE60();
}
GUIString LobbyGetUserPassword(const GUIString& name);
void LobbyAddUser(const GUIString& name, const GUIString& password, bool onlyKnown);
// Whether the login form's "remember password" box is checked: unchecked at every start.
bool LobbyGetRememberPassword();
void LobbySetRememberPassword(bool remember);

std::vector<GUIString> LobbyFn35CFC0();
inline std::vector<GUIString> LobbyGetIgnoredNames()
{
    return LobbyFn35CFC0();
}
void LobbyAddIgnoredName(const GUIString& name);
void LobbyRemoveIgnoredName(const GUIString& name);

const LobbyFriendMap& LobbyFn35D270();
inline const LobbyFriendMap& LobbyGetFriendMap()
{
    return LobbyFn35D270();
}
void LobbyAddFriend(LobbyFriend* lobbyFriend);
void LobbyRemoveFriend(uint64_t userId);

// The stored LAN names with their last use.
std::vector<std::pair<GUIString, uint32_t>> LobbyFn35D660();
inline std::vector<std::pair<GUIString, uint32_t>> LobbyGetLanNames()
{
    return LobbyFn35D660();
}
void LobbySetLanName(const GUIString& name);
GUIString LobbyGetLanName();
void LobbyRemoveLanName();

std::vector<GUIString> LobbyFn35DC80(int column);
inline std::vector<GUIString> LobbyGetFilterValues(int column)
{
    return LobbyFn35DC80(column);
}
void LobbyAddFilterValue(int column, const GUIString& value);
void LobbyRemoveFilterValue(int column, const GUIString& value);
void LobbyAddGameOption(int column, const GUIString& values, bool replace);
void LobbyResetFilters();

// The seconds the lobby stamps logins and LAN names with (the system clock unless set).
using LobbyClock = uint32_t (*)();
void LobbySetClock(LobbyClock clock);
uint32_t LobbyNow();
// A public machine (the settings' Public) keeps no passwords.
bool LobbyIsPublicMachine();

} // namespace QORAPI
