/*
 * Holds the one lobby a process can have, in gPrv and the globals beside it, and offers it to the
 * game and the lobby's logics as free functions. LobbyAddComponentLoader builds it, LobbyStart
 * starts its logics, LobbyRun shows it and blocks in the message loop until LobbyExit, and
 * LobbyShutdown takes it down. A failed build is kept as an error text, and LobbyRun then shows a
 * failure dialog instead of the container. Each lobby gets a generation number, and completions
 * and queued broadcasts carry it so that none reaches a later lobby. The remaining functions
 * mostly forward to gPrv and answer null, 0 or false without one.
 */
#include "QORLobby.h"

#include "AccountLogic.h"
#include "BrowserComponent.h"
#include "ComponentConfig.h"
#include "ConfigParser.h"
#include "HTTPCache.h"
#include "InternetGameLogic.h"
#include "LobbyCompletion.h"
#include "LobbyConfig.h"
#include "LobbyDialogs.h"
#include "LobbyEvents.h"
#include "LobbyInitChecks.h"
#include "LobbyLanLogic.h"
#include "LobbyLogic.h"
#include "LobbySounds.h"
#include "NEHolePunchSettings.h"
#include "PlatPath.h"
#include "ResourceConfig.h"
#include "RoutingLogic.h"
#include "Sound.h"
#include "Window.h"
#include "WindowManager.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

namespace QORAPI {

// LobbyGlobal_LobbyMusic_Sound is a holder of the resource catalogue (LobbyResources.cpp).
SmartPtr<Sound> LobbyGlobal_LogonSound_Sound;

namespace {

// The lobby's private state between LobbyAddComponentLoader and LobbyShutdown.
class QORLobbyPrv
{
public:
    // On failure mError holds a non-empty text, and what was built so far stays until Destroy.
    bool Init(ResourceConfigTable* table, LobbyComponentLoader loader);
    void Destroy();

    SmartPtr<ResourceConfigTable> mTable;
    SmartPtr<ContainerConfig> mTop;
    SmartPtr<LobbyContainer> mContainer;
    SmartPtr<LobbyLogicManager> mLogic;
    SmartPtr<DialogLogic> mDialogLogic;
    SmartPtr<InitLogic> mInitLogic;
    std::unique_ptr<LobbyConfig> mConfig;
    std::string mError;
    // Games marked as pinging or querying that the LAN discovery did not take. LobbyPingGame adds
    // them one by one; LobbyKillPings and Destroy set them back to LobbyPing_Never and empty the
    // list.
    std::vector<SmartPtr<LobbyGame>> mPings;
    LobbyServerList mServers;
    SmartPtr<LobbyServer> mCurrentServer;
    SmartPtr<LobbyGroup> mChatGroup;
    SmartPtr<LobbyGame> mMyGame;
    SmartPtr<LobbyClient> mMyClient;
    IPAddr mPublicAddress;
    bool mFirewallTestDone = false;
    bool mBehindFirewall = false;
    bool mNetworkSuspended = false;
};

// Set from LobbyAddComponentLoader to LobbyShutdown, and also after a failed Init. Code that needs
// a usable container therefore tests gInitError too, as TheContainer does.
std::unique_ptr<QORLobbyPrv> gPrv;
// Made by LobbyGetContainer the first time it is asked after a failed Init.
SmartPtr<LobbyFailureDialog> gFailure;
std::string gInitError;
SmartPtr<Window> gWindow;
// True when AttachTop made the window itself; a window given through LobbySetWindow is not closed
// here.
bool gOwnWindow = false;
// A plain pointer that keeps nothing alive, so DetachTop must run before the component is
// released. LobbyShutdown does this through CloseOwnWindow, ahead of Destroy.
Component* gShownTop = nullptr;
bool gRunning = false;
bool gSuspended = false;
bool gExitPending = false;
int gExitCode = 0;
// Depth of the lobby's own message loop; LobbyExit leaves all loops from the current depth down to
// this one.
int gRunDepth = 0;
uint32_t gGeneration = 0;
// Starts at 1 because generation 0 means that no lobby runs.
uint32_t gNextGeneration = 1;
LobbyDialogObserver gDialogObserver = nullptr;
LobbyContainerFactory gContainerFactory = nullptr;
LobbyResourceInit gResourceInit = nullptr;
LobbyResourceUnload gResourceUnload = nullptr;
std::string gLayoutFolder;
std::string gProductName;
bool gVersionOutOfDate = false;
LobbyClock gClock = nullptr;
bool gRememberPassword = false;
GUIString gCurrentUser;

// Prefers the manager of the lobby's window and falls back to the default one, which also serves
// before a window exists. Can be null, so callers test it.
WindowManager* Manager()
{
    if (gWindow && gWindow->mWindowManager != nullptr)
        return gWindow->mWindowManager;
    return WindowManager::mDefaultWindowManager;
}

// A folder set by LobbySetLayoutFolder wins, then the platform's data root in native form. The
// relative path is the fallback when either the root or its conversion gives nothing.
std::string LayoutFolder()
{
    if (!gLayoutFolder.empty())
        return gLayoutFolder;
    char root[kPlatMaxPath + 1] = {};
    char native[4096] = {};
    if (PlatPathGetDataRoot(root, sizeof root) == 0)
        return "Data/Lobby";
    const std::string lobby = std::string(root) + "Data\\Lobby";
    const size_t length = PlatPathToNative(lobby.c_str(), native, sizeof native);
    return length == 0 ? "Data/Lobby" : std::string(native, length);
}

// The lobby's own layout names: the room-spec flags and the lobby's exit codes.
void AddLobbyDefines(ConfigParser& parser)
{
    parser.AddDefine("ROOMSPEC_CHAT", LobbyRoomSpec_Chat);
    parser.AddDefine("ROOMSPEC_GAME", LobbyRoomSpec_Game);
    parser.AddDefine("ROOMSPEC_INTERNET", LobbyRoomSpec_Internet);
    parser.AddDefine("ROOMSPEC_LAN", LobbyRoomSpec_Lan);
    parser.AddDefine("ROOMSPEC_TEAM", LobbyRoomSpec_Team);
}

// The caller owns the result. A file that cannot be read counts as empty text, which still goes
// through the patch and the parser, so the hole punch host can supply settings without a file.
LobbyConfig* ReadLobbyConfig()
{
    LobbyConfig* const config = LobbyConfig::Create();
    std::string text;
    std::vector<uint8_t> bytes;
    if (LobbyReadFile(LobbyDataPath(kNEHolePunchSettingsFile), bytes))
        text.assign(bytes.begin(), bytes.end());
    NEHolePunchGetHost().PatchConfigText(kNEHolePunchSettingsFile, text);
    config->ParseText(text);
    return config;
}

// Seconds from the system clock, unless LobbySetClock installed another source.
uint32_t Now()
{
    return gClock != nullptr ? gClock() : static_cast<uint32_t>(std::time(nullptr));
}

// The event the lobby posts for a completion: runs it on the lobby's thread when the lobby of its
// generation still runs.
class CompletionEvent : public WindowEventBase
{
public:
    CompletionEvent(LobbyCompletionBase* completion, AsyncOp* op, uint32_t generation)
        : mCompletion(completion), mOp(op), mGeneration(generation)
    {}
    void Deliver() override
    {
        if (gPrv && gGeneration == mGeneration && mCompletion) {
            // The local reference keeps the completion alive while Run works, and clearing the
            // member first means a second delivery finds nothing to run.
            const SmartPtr<LobbyCompletionBase> completion = mCompletion;
            mCompletion = nullptr;
            completion->Run(mOp.get());
        }
    }

private:
    SmartPtr<LobbyCompletionBase> mCompletion;
    SmartPtr<AsyncOp> mOp;
    uint32_t mGeneration;
};

// Mirror of gGeneration for LobbyCompletionBase::Complete, which reads it on the pump thread;
// hence the atomic. Both are set together.
std::atomic<uint32_t> gPostedGeneration{0};

// A broadcast handed to the subscribers at the lobby's next pass, while its lobby still runs.
class QueuedBroadcast : public WindowEventBase
{
public:
    QueuedBroadcast(ComponentEvent* event, uint32_t generation)
        : mEvent(event), mGeneration(generation)
    {}
    void Deliver() override
    {
        // The manager is looked up at delivery, not at posting, since the lobby's window may have
        // changed in between.
        if (gPrv && gGeneration == mGeneration && Manager() != nullptr)
            Manager()->BroadcastEvent(mEvent.get());
    }

private:
    SmartPtr<ComponentEvent> mEvent;
    uint32_t mGeneration;
};

void DetachTop()
{
    if (gWindow && gShownTop != nullptr)
        gWindow->RemoveComponent(gShownTop);
    gShownTop = nullptr;
}

// Puts the container (or the failure dialog) in the lobby's window, making the window first when
// the game gave none.
bool AttachTop(Component* top)
{
    WindowManager* const manager = Manager();
    if (manager == nullptr || top == nullptr)
        return false;
    if (!gWindow) {
        gWindow = CreateNativeWindow();
        gOwnWindow = true;
        QORRectangle screen;
        manager->GetScreenRect(screen);
        gWindow->Create(screen);
    }
    // Running again with the same component leaves it in place; a different one, such as the
    // failure dialog, replaces it.
    if (gShownTop != top) {
        DetachTop();
        gWindow->AddComponent(top);
        gShownTop = top;
    }
    // The lobby takes the input focus while it runs (its popups open only in the focus window).
    gWindow->PlatformSetFocus();
    manager->NotifyGotFocus(gWindow.get());
    QORRectangle client = gWindow->GetRootContainer()->GetRect();
    // A component that already has a size keeps it; one with no width or no height fills the
    // client area.
    if (top->GetWidth() == 0 || top->GetHeight() == 0)
        top->SetPosSize(0, 0, client.width, client.height);
    return true;
}

// A window the game supplied just loses the lobby's component and this reference to it. The
// component comes out first, while the window still exists.
void CloseOwnWindow()
{
    DetachTop();
    if (gWindow && gOwnWindow) {
        gWindow->PlatformClose();
        if (gWindow->mWindowManager != nullptr)
            gWindow->mWindowManager->RemoveWindow(gWindow.get());
    }
    gWindow = nullptr;
    gOwnWindow = false;
}

} // namespace

// The life cycle.

bool QORLobbyPrv::Init(ResourceConfigTable* const table, const LobbyComponentLoader loader)
{
    // The resource hook may return a table other than the one passed in. If there is none at all,
    // an empty one is made, because the registrations below need a table.
    mTable = gResourceInit != nullptr ? gResourceInit(table) : table;
    if (!mTable)
        mTable = new ResourceConfigTable();
    // The settings and the stored data first: the game's loader adds its default filter values.
    mConfig.reset(ReadLobbyConfig());
    LobbyLoadPersistentData();
    QORGUIConfig_Init();
    // The dialog types and whatever the loader adds must be in the table before ReadConfig_Unsafe
    // receives it further down.
    LobbyRegisterDialogTypes(mTable.get());
    LobbyRegisterControlIds();
    if (loader != nullptr)
        loader(mTable.get());
    mLogic = new LobbyLogicManager();
    mDialogLogic = new DialogLogic();
    mInitLogic = new InitLogic();
    // Both logics also stay in members, so that LobbyGetDialogLogic and LobbyGetInitLogic can
    // return them without a search.
    mLogic->AddLogic(mDialogLogic.get());
    mLogic->AddLogic(mInitLogic.get());
    mLogic->AddLogic(new LanLogic());
    // The online service: the account logic (shut down first, while the library's core still
    // runs), the routing and internet game logics, and the start-up checks, whose shut-down stops
    // a core the lobby started itself.
    mLogic->AddLogic(new AccountLogic());
    mLogic->AddLogic(new RoutingLogic());
    mLogic->AddLogic(new InternetGameLogic());
    mLogic->AddLogic(new LobbyInitChecks());

    // The factory lets a game supply its own kind of container, which may already have its screens
    // set.
    mContainer = gContainerFactory != nullptr ? gContainerFactory() : new LobbyContainer();
    mTop = new ContainerConfig();
    ConfigParser parser;
    AddLobbyDefines(parser);
    const std::string master = LayoutFolder() + "/_LobbyMaster.cfg";
    if (!mTop->ReadConfig_Unsafe(mContainer.get(), master.c_str(), mTable.get(), &parser)) {
        // A failed parse keeps its text in the parser, a failed binding or initialisation in the
        // configuration.
        mError = parser.GetError();
        // "No layout file" is not taken over as the message, since it doesn't say which file. The
        // text below names it instead, such as "the lobby layout Data/Lobby/_LobbyMaster.cfg does
        // not read".
        if (mError.empty() && mTop->GetErrorText() != "No layout file")
            mError = mTop->GetErrorText();
        if (mError.empty())
            mError = "the lobby layout " + master + " does not read";
        return false;
    }
    // The screens of a plain container: the layout's blocks of these names.
    const std::pair<LobbyScreenType, const char*> screens[] = {
        {LobbyScreen_Login, "LoginScreen"},
        {LobbyScreen_Internet, "InternetScreen"},
        {LobbyScreen_Lan, "LanScreen"}};
    for (const auto& [type, name] : screens) {
        // Fills empty slots and leaves alone the screens that a container from the factory brought
        // with it.
        if (mContainer->GetScreen(type) == nullptr)
            mContainer->SetScreen(type, ComponentConfigGet(mTop.get(), name));
    }
    // Comes last because it works on the layout read into mTop.
    mLogic->BindDialogs(mTop.get());
    return true;
}

// The order matters: the logics shut down while the container, layout and games still exist, and
// the container drops its listener before mLogic is released. Pinged games are reset first because
// others may still hold them and would otherwise see a ping that no longer runs. Members not
// cleared here, such as mConfig, go with the object itself.
void QORLobbyPrv::Destroy()
{
    for (const SmartPtr<LobbyGame>& game : mPings)
        game->mPing = LobbyPing_Never;
    mPings.clear();
    if (mLogic)
        mLogic->Shutdown();
    if (mContainer)
        mContainer->AddListener(nullptr);
    mServers.clear();
    mCurrentServer = nullptr;
    mChatGroup = nullptr;
    mMyGame = nullptr;
    mMyClient = nullptr;
    mTop = nullptr;
    mContainer = nullptr;
    mDialogLogic = nullptr;
    mInitLogic = nullptr;
    mLogic = nullptr;
    mTable = nullptr;
}

bool LobbyAddComponentLoader(ResourceConfigTable* const table, const LobbyComponentLoader loader)
{
    // An earlier lobby, working or failed, is taken down completely before the new one begins.
    if (gPrv || gFailure)
        LobbyShutdown();
    gInitError.clear();
    gPrv = std::make_unique<QORLobbyPrv>();
    // The generation is set before Init, because completions created during Init copy it in their
    // constructor and would otherwise carry 0 and be dropped.
    gGeneration = gNextGeneration++;
    gPostedGeneration = gGeneration;
    // A failure keeps gPrv and the error text, so the game can still call LobbyRun to show the
    // reason and must still call LobbyShutdown or load again.
    if (!gPrv->Init(table, loader)) {
        gInitError = gPrv->mError;
        std::fprintf(stderr, "Lobby Error: %s\n", gInitError.c_str());
        return false;
    }
    LobbyInstallEventHooks();
    return true;
}

void LobbySetProductName(const char* const name, const char*)
{
    gProductName = name != nullptr ? name : "";
}

const std::string& LobbyGetProductName()
{
    return gProductName;
}

// After a failed Init this gives the failure dialog, the same one on each call until shutdown. It
// gives null when no lobby was loaded.
Component* LobbyGetContainer()
{
    if (!gInitError.empty()) {
        if (!gFailure)
            gFailure = new LobbyFailureDialog(GUIString(gInitError));
        return gFailure.get();
    }
    return gPrv ? gPrv->mContainer.get() : nullptr;
}

// Also lifts a suspension. A lobby whose Init failed has its logics left unstarted.
void LobbyStart()
{
    gSuspended = false;
    if (gPrv && gInitError.empty() && gPrv->mLogic)
        gPrv->mLogic->Start();
}

// Blocks until the loop ends and returns the code given to LobbyExit. LobbyExit_Leave is the
// answer when nothing can be shown, when the failure dialog was shown, or when the loop ended
// without LobbyExit.
int LobbyRun()
{
    Component* const top = LobbyGetContainer();
    WindowManager* const manager = Manager();
    if (top == nullptr || manager == nullptr || !AttachTop(top))
        return LobbyExit_Leave;
    // Must be set before the failure dialog below, since LobbyDoDialog refuses to run while
    // gRunning is false.
    gRunning = true;
    gExitPending = false;
    gExitCode = LobbyExit_Leave;
    // Taken before the loop is entered, hence the + 1: called from depth 0, the lobby's loop is
    // level 1.
    gRunDepth = manager->GetLoopDepth() + 1;
    if (gFailure && top == gFailure.get()) {
        LobbyDoDialog(gFailure.get());
        gRunning = false;
        return LobbyExit_Leave;
    }
    manager->MessageLoop();
    gRunning = false;
    gExitPending = false;
    return gExitCode;
}

// The first code wins: once an exit is pending, later calls do nothing. The pending flag also
// stops new dialogs and turns the results of open ones into -1. With gRunDepth 1 and two dialogs
// open, the depth is 3 and the loop below leaves levels 3, 2 and 1.
void LobbyExit(const int code)
{
    WindowManager* const manager = Manager();
    if (!gRunning || gExitPending || manager == nullptr)
        return;
    gExitCode = code;
    gExitPending = true;
    // Leaves the lobby's loop and every dialog loop running inside it.
    for (int level = manager->GetLoopDepth(); level >= gRunDepth; --level)
        manager->ExitMessageLoop();
}

// The flag is raised first, so LobbyPingGame already refuses new requests when the running ones
// are killed.
void LobbySuspend()
{
    gSuspended = true;
    if (LobbyGlobal_LobbyMusic_Sound)
        LobbyGlobal_LobbyMusic_Sound->Stop();
    if (LobbyGlobal_LogonSound_Sound)
        LobbyGlobal_LogonSound_Sound->Stop();
    LobbyKillPings(0);
    if (gPrv)
        gPrv->mNetworkSuspended = true;
}

// Restarts the music when the preference allows it. The logon sound and the killed pings do not
// come back; those games stay at LobbyPing_Never until asked again.
void LobbyResume()
{
    gSuspended = false;
    if (LobbyGlobal_LobbyMusic_Sound && LobbyGetLobbyMusic())
        LobbyGlobal_LobbyMusic_Sound->Play();
    if (gPrv)
        gPrv->mNetworkSuspended = false;
}

void LobbyShutdown()
{
    // Downloads of the lobby's browsers end before any window goes, so that none completes into a
    // torn-down toolkit.
    BrowserComponent::KillAllSessions();
    // The browsers' cache writes its index now, while the platform's files still serve it.
    HTTPCache::SetGlobalCache(nullptr);
    // Comes before gPrv is destroyed, since the window still shows the container and gShownTop
    // points at it.
    CloseOwnWindow();
    gFailure = nullptr;
    gInitError.clear();
    gRunning = false;
    gExitPending = false;
    // Zeroed before Destroy, so completions and broadcasts still in the queue find a different
    // generation and are dropped instead of reaching a half-destroyed lobby.
    gGeneration = 0;
    gPostedGeneration = 0;
    // Runs after a failed Init as well. The music stops before the resource hook unloads, and gPrv
    // goes last.
    if (gPrv) {
        gPrv->Destroy();
        if (LobbyGlobal_LobbyMusic_Sound)
            LobbyGlobal_LobbyMusic_Sound->Stop();
        if (gResourceUnload != nullptr)
            gResourceUnload();
        LobbyUnloadPreferences();
        LobbyReleaseSounds();
        gPrv.reset();
    }
    gCurrentUser = GUIString();
    gRememberPassword = false;
    gSuspended = false;
}

// Makes the logic manager the listener of the container, so events from the screens reach the
// logics. Does nothing before a container exists.
void LobbyInstallEventHooks()
{
    if (gPrv && gPrv->mContainer)
        gPrv->mContainer->AddListener(gPrv->mLogic.get());
}

bool LobbyIsRunning()
{
    return gRunning;
}

bool LobbyIsSuspended()
{
    return gSuspended;
}

ComponentConfig* LobbyGetLayout()
{
    return gPrv ? gPrv->mTop.get() : nullptr;
}

const std::string& LobbyGetInitError()
{
    return gInitError;
}

// Read during Init, so a factory set later takes effect with the next lobby.
void LobbySetContainerFactory(const LobbyContainerFactory factory)
{
    gContainerFactory = factory;
}

// The first hook is used in Init and the second in LobbyShutdown. Both may be null, in which case
// the game's table is used as it is and nothing extra is unloaded.
void LobbySetResourceHooks(const LobbyResourceInit init, const LobbyResourceUnload unload)
{
    gResourceInit = init;
    gResourceUnload = unload;
}

void LobbySetLayoutFolder(const std::string& nativeFolder)
{
    gLayoutFolder = nativeFolder;
    // The slash is added again where the file name is appended: "Data/Lobby//" becomes
    // "Data/Lobby". A lone "/" is kept.
    while (gLayoutFolder.size() > 1 && gLayoutFolder.back() == '/')
        gLayoutFolder.pop_back();
}

// Passing the current window changes nothing, not even its ownership. Any other value first
// detaches the lobby and closes a window it made itself; after null, AttachTop makes a new one on
// the next run.
void LobbySetWindow(Window* const window)
{
    if (gWindow.get() == window)
        return;
    CloseOwnWindow();
    gWindow = window;
    gOwnWindow = false;
}

// Completions.

LobbyCompletionBase::LobbyCompletionBase() : mGeneration(gPostedGeneration.load()) {}

// Doesn't run the completion but posts it to the lobby's thread. The generation is tested here and
// again in CompletionEvent::Deliver, because the lobby can shut down between posting and delivery.
// A completion created while no lobby existed has generation 0 and is dropped.
void LobbyCompletionBase::Complete(SmartPtr<AsyncOp> op)
{
    // Read on the pump thread: a lobby that shut down (or a later one) takes nothing.
    if (mGeneration == 0 || gPostedGeneration.load() != mGeneration)
        return;
    WindowManager::PostToDefault(new CompletionEvent(this, op.get(), mGeneration), true);
}

uint32_t LobbyGetGeneration()
{
    return gGeneration;
}

// Screens.

bool LobbyContainer::ShowScreen(const LobbyScreenType type)
{
    // Refuses before anything changes, so the current screen stays up when the wanted one has no
    // component.
    if (type <= LobbyScreen_None || type > LobbyScreen_Lan || !mScreens[type])
        return false;
    // Goes over all screens, so that the chosen one is the single visible one whatever was shown
    // before.
    for (int t = LobbyScreen_Login; t <= LobbyScreen_Lan; ++t) {
        if (mScreens[t])
            mScreens[t]->SetVisible(t == type);
    }
    mCurrent = type;
    return true;
}

void LobbyContainer::SetScreen(const LobbyScreenType type, Component* const screen)
{
    if (type > LobbyScreen_None && type <= LobbyScreen_Lan)
        mScreens[type] = screen;
}

Component* LobbyContainer::GetScreen(const LobbyScreenType type) const
{
    return type > LobbyScreen_None && type <= LobbyScreen_Lan ? mScreens[type].get() : nullptr;
}

int LobbyContainer::GetGameScreenType() const
{
    return mCurrent == LobbyScreen_Internet ? 2 : (mCurrent == LobbyScreen_Lan ? 1 : 0);
}

namespace {

// Null after a failed Init too, although gPrv may then hold a container whose layout did not load.
LobbyContainer* TheContainer()
{
    return gPrv && gInitError.empty() ? gPrv->mContainer.get() : nullptr;
}

// The event goes out after the switch and starts at the new screen, so its components can refresh
// themselves once they are visible.
void ShowScreen(const LobbyScreenType type)
{
    LobbyContainer* const container = TheContainer();
    if (container == nullptr || !container->ShowScreen(type))
        return;
    if (Component* const screen = container->GetCurrentScreen())
        screen->BroadcastEventDown(new LobbyEvent(LobbyEvent_ScreenShown));
}

} // namespace

void LobbyShowLoginScreen()
{
    ShowScreen(LobbyScreen_Login);
}

void LobbyShowInternetScreen()
{
    ShowScreen(LobbyScreen_Internet);
}

void LobbyShowLanScreen()
{
    ShowScreen(LobbyScreen_Lan);
}

// The account forms are refused while the version is out of date, here and in the two functions
// below. Switching screens is not restricted this way.
void LobbyShowCreateAccount()
{
    if (TheContainer() != nullptr && !gVersionOutOfDate)
        TheContainer()->ShowCreateAccount();
}

void LobbyShowLostPassword()
{
    if (TheContainer() != nullptr && !gVersionOutOfDate)
        TheContainer()->ShowLostPassword();
}

void LobbyShowLostUsername()
{
    if (TheContainer() != nullptr && !gVersionOutOfDate)
        TheContainer()->ShowLostUsername();
}

void LobbyShowLobbyTab()
{
    if (TheContainer() != nullptr)
        TheContainer()->ShowLobbyTab();
}

bool LobbyOnLoginScreen()
{
    return TheContainer() != nullptr && TheContainer()->OnLoginScreen();
}

bool LobbyOnInternetScreen()
{
    return TheContainer() != nullptr && TheContainer()->OnInternetScreen();
}

bool LobbyOnLanScreen()
{
    return TheContainer() != nullptr && TheContainer()->OnLanScreen();
}

int LobbyGetGameScreenType()
{
    return TheContainer() != nullptr ? TheContainer()->GetGameScreenType() : 0;
}

Component* LobbyGetCurrentScreen()
{
    return TheContainer() != nullptr ? TheContainer()->GetCurrentScreen() : nullptr;
}

Component* GetLobbyRoot()
{
    return gWindow ? gWindow->GetRootContainer() : nullptr;
}

void LobbySetVersionOutOfDate(const bool outOfDate)
{
    gVersionOutOfDate = outOfDate;
}

// Dialogs and popups.

int LobbyDoDialog(LobbyDialog* const dialog)
{
    WindowManager* const manager = Manager();
    // Needs a lobby inside LobbyRun with no exit pending, and a dialog that isn't already open. A
    // refusal gives -1, the same value a dialog gets when LobbyExit interrupts it.
    if (!gRunning || gExitPending || dialog == nullptr || manager == nullptr || !gWindow ||
        dialog->IsRunning())
        return -1;
    // Keeps the dialog alive through its modal loop, where a handler could release the last other
    // reference, since it is still used after the loop.
    const SmartPtr<LobbyDialog> hold(dialog);
    RootContainer* const root = gWindow->GetRootContainer();
    // A dialog that already has a parent, like the failure dialog placed by AttachTop, keeps its
    // position and isn't removed afterwards.
    const bool added = dialog->GetParent() == nullptr;
    if (added) {
        root->AddChild(dialog);
        // A missing size becomes half the root's and the result is centred: without a size in an
        // 800 by 600 root, a dialog gets 400 by 300 at 200, 150.
        const int w = dialog->GetWidth() > 0 ? dialog->GetWidth() : root->GetWidth() / 2;
        const int h = dialog->GetHeight() > 0 ? dialog->GetHeight() : root->GetHeight() / 2;
        dialog->SetPosSize((root->GetWidth() - w) / 2, (root->GetHeight() - h) / 2, w, h);
    }
    // A dialog with its own listener keeps it; others report to the logics.
    if (gPrv && gPrv->mLogic && dialog->GetListener() == nullptr)
        dialog->AddListener(gPrv->mLogic.get());
    dialog->SetVisible(true);
    // Set before DialogStarting and the observer, so both see a running dialog, and a nested call
    // for the same dialog is refused.
    dialog->mRunning = true;
    dialog->mResult = -1;
    dialog->DialogStarting();
    if (gDialogObserver != nullptr)
        gDialogObserver(dialog);
    // Runs a nested message loop and returns when the dialog ends or LobbyExit leaves the loop.
    int result = gWindow->RunDialog(dialog);
    dialog->mRunning = false;
    if (gExitPending)
        result = -1;
    dialog->mResult = result;
    dialog->SetVisible(false);
    // The parent is tested again because handlers may have moved or removed the dialog while it
    // ran.
    if (added && dialog->GetParent() == root)
        root->RemoveChild(dialog);
    dialog->DialogEnded(result);
    return result;
}

// Gives -1 without a lobby, so callers can treat that like a box that was not answered.
int LobbyMessageBox(const GUIString& title, const GUIString& text)
{
    DialogLogic* const logic = LobbyGetDialogLogic();
    return logic != nullptr ? logic->ShowOkCancel(title, text) : -1;
}

int LobbyMessageBoxYesNo(const GUIString& title, const GUIString& text, const bool defaultYes)
{
    DialogLogic* const logic = LobbyGetDialogLogic();
    return logic != nullptr ? logic->ShowYesNo(title, text, defaultYes) : -1;
}

// Needs both a lobby and its window. The logic manager becomes the popup's listener, so choices
// made in it arrive at the logics.
void LobbyOpenPopup(Component* const popup, const int placement, const int x, const int y)
{
    if (popup == nullptr || !gPrv || !gWindow)
        return;
    popup->AddListener(gPrv->mLogic.get());
    PopupParams params(popup, placement, nullptr, x, y);
    gWindow->OpenPopup(params);
}

void LobbySetDialogObserver(const LobbyDialogObserver observer)
{
    gDialogObserver = observer;
}

// Broadcasts.

void LobbyBroadcastEvent(ComponentEvent* const event, const bool immediate)
{
    // Callers pass a newly made event, so this reference releases it when the function returns
    // early.
    const SmartPtr<ComponentEvent> hold(event);
    WindowManager* const manager = Manager();
    if (event == nullptr || manager == nullptr || !gPrv)
        return;
    event->mIsBroadcast = true;
    // The immediate form reaches the subscribers before this function returns. The other waits for
    // the lobby's next pass, and its generation makes it lapse if the lobby is gone by then.
    if (immediate)
        manager->BroadcastEvent(event);
    else
        manager->PostEvent(new QueuedBroadcast(event, gGeneration), true);
}

void LobbyBroadcastLobbyEvent(const int type, const bool immediate)
{
    LobbyBroadcastEvent(new LobbyEvent(type), immediate);
}

// Queries.

WindowManager* GetLobbyWindow()
{
    // Despite its name this returns the window manager, and null when no lobby is loaded even if a
    // default manager exists.
    return gPrv ? Manager() : nullptr;
}

LobbyConfig* GetLobbyConfig()
{
    return gPrv ? gPrv->mConfig.get() : nullptr;
}

uint16_t LobbyGetLobbyPort()
{
    return gPrv && gPrv->mConfig ? gPrv->mConfig->mLobbyPort : 0;
}

// Port 8585 applies as long as there are no user preferences to ask.
uint16_t LobbyGetLanBroadcastPort()
{
    const LobbyUserPrefs* const prefs = LobbyGetUserPrefs();
    return prefs != nullptr ? prefs->mLanBroadcastPort : 8585;
}

LobbyGame* GetMyLobbyGame()
{
    return gPrv ? gPrv->mMyGame.get() : nullptr;
}

// Null outside a game, even when a client is still set.
LobbyPlayer* GetMyLobbyPlayer()
{
    LobbyClient* const me = GetMyLobbyClient();
    return GetMyLobbyGame() != nullptr && me != nullptr ? me->mPlayer.get() : nullptr;
}

LobbyClient* GetMyLobbyClient()
{
    return gPrv ? gPrv->mMyClient.get() : nullptr;
}

// Game and client are replaced together, since the captain and player queries combine the two.
// Nulls clear them.
void LobbySetMyGame(LobbyGame* const game, LobbyClient* const me)
{
    if (!gPrv)
        return;
    gPrv->mMyGame = game;
    gPrv->mMyClient = me;
}

bool LobbyIAmCaptain()
{
    return GetMyLobbyClient() != nullptr && GetMyLobbyClient()->IsCaptain(GetMyLobbyGame());
}

bool LobbyIAmReady()
{
    return GetMyLobbyPlayer() != nullptr && GetMyLobbyPlayer()->mReady;
}

LobbyServer* LobbyGetCurrentServer()
{
    return gPrv ? gPrv->mCurrentServer.get() : nullptr;
}

// Points into gPrv, so it must not be kept past LobbyShutdown.
LobbyServerList* LobbyGetServerList()
{
    return gPrv ? &gPrv->mServers : nullptr;
}

LobbyGroup* LobbyGetChatGroup()
{
    return gPrv ? gPrv->mChatGroup.get() : nullptr;
}

void LobbySetCurrentServer(LobbyServer* const server, LobbyGroup* const chatGroup)
{
    if (!gPrv)
        return;
    gPrv->mCurrentServer = server;
    gPrv->mChatGroup = chatGroup;
}

bool LobbyIsFirewallTestDone()
{
    return gPrv && gPrv->mFirewallTestDone;
}

bool LobbyIsBehindFirewall()
{
    return gPrv && gPrv->mBehindFirewall;
}

IPAddr LobbyGetPublicAddress()
{
    return gPrv ? gPrv->mPublicAddress : IPAddr();
}

// The three values belong to one test result and are stored together. Without a lobby the result
// is dropped.
void LobbySetFirewallState(const bool done, const bool behind, const IPAddr& publicAddress)
{
    if (!gPrv)
        return;
    gPrv->mFirewallTestDone = done;
    gPrv->mBehindFirewall = behind;
    gPrv->mPublicAddress = publicAddress;
}

void LobbySetNetworkAdapter(const IPAddr& address)
{
    IPAddr::SetLocalHost(static_cast<long>(address.GetHost()), false);
}

// Pings.

bool LobbyPingGame(LobbyGame* const game, const bool queryDetails)
{
    // True means the request was taken and the game's state changed, not that an answer has come.
    if (!gPrv || game == nullptr || gSuspended)
        return false;
    // A game with a request outstanding is refused, which also keeps it from entering mPings
    // twice.
    if (game->mPing == LobbyPing_QueryingDetails || game->mPing == LobbyPing_Pinging)
        return false;
    if (game->mInProgress && gPrv->mConfig && gPrv->mConfig->mNoPingInProgress)
        return false;
    // With the LAN sockets open, LAN and direct games are asked on the network at once.
    LanLogic* const lan = LobbyGetLanLogic();
    if (lan != nullptr && lan->GetDiscovery()->IsOpen() &&
        (game->mGameType == LobbyGameType_Lan || game->mGameType == LobbyGameType_Direct)) {
        // The discovery keeps track of this request itself, so the game doesn't go into mPings. A
        // refusal is passed on without a change event.
        if (!lan->GetDiscovery()->Ping(game, queryDetails))
            return false;
        LobbyBroadcastEvent(new GameChangedEvent(game, LobbyChange_Modify));
        return true;
    }
    // The state is set before the event goes out, so subscribers redraw the game as it now is.
    game->mPing = queryDetails ? LobbyPing_QueryingDetails : LobbyPing_Pinging;
    gPrv->mPings.emplace_back(game);
    LobbyBroadcastEvent(new GameChangedEvent(game, LobbyChange_Modify));
    return true;
}

int LobbyGetNumPingsToDo()
{
    if (!gPrv)
        return 0;
    // The two sources don't overlap, as a game goes either to the discovery or into mPings. With 2
    // in the list and 3 in the discovery the answer is 5.
    LanLogic* const lan = LobbyGetLanLogic();
    return static_cast<int>(gPrv->mPings.size()) +
           (lan != nullptr ? lan->GetDiscovery()->GetNumPingsToDo() : 0);
}

// Ends all requests of both kinds; the argument is ignored. No answer is awaited, and the games go
// back to LobbyPing_Never.
void LobbyKillPings(int)
{
    if (!gPrv)
        return;
    if (LanLogic* const lan = LobbyGetLanLogic())
        lan->GetDiscovery()->KillPings();
    // Noted before the list is emptied. The event is sent for games from mPings alone; requests
    // held by the discovery don't count here.
    const bool any = !gPrv->mPings.empty();
    for (const SmartPtr<LobbyGame>& game : gPrv->mPings)
        game->mPing = LobbyPing_Never;
    gPrv->mPings.clear();
    if (any)
        LobbyBroadcastLobbyEvent(LobbyEvent_PingsKilled);
}

// Clock, user and password box.

void LobbySetClock(const LobbyClock clock)
{
    gClock = clock;
}

uint32_t LobbyNow()
{
    return Now();
}

// A name also loads that user's preferences, while an empty one just clears the user and leaves
// the loaded preferences alone.
void LobbySetCurrentUser(const GUIString& name)
{
    gCurrentUser = name;
    if (!name.empty())
        LobbyLoadUserPrefs(name.GetWString());
}

const GUIString& LobbyGetCurrentUser()
{
    return gCurrentUser;
}

bool LobbyGetRememberPassword()
{
    return gRememberPassword;
}

void LobbySetRememberPassword(const bool remember)
{
    gRememberPassword = remember;
}

bool LobbyIsPublicMachine()
{
    return gPrv && gPrv->mConfig && gPrv->mConfig->mPublic;
}

// Logics.

LobbyLogicManager* LobbyGetLogicManager()
{
    // This getter and the two below give null without a lobby, and also early in Init before the
    // logics are made, so a component loader can't rely on them.
    return gPrv ? gPrv->mLogic.get() : nullptr;
}

DialogLogic* LobbyGetDialogLogic()
{
    return gPrv ? gPrv->mDialogLogic.get() : nullptr;
}

InitLogic* LobbyGetInitLogic()
{
    return gPrv ? gPrv->mInitLogic.get() : nullptr;
}

} // namespace QORAPI
