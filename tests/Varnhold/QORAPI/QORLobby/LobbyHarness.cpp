/*
 * Sets up a lobby that tests can drive from one thread, and an in-memory network that joins
 * several staging sessions. The harness writes layout and settings into its own folder, installs
 * its clock and dialog observer, and feeds work to the lobby as window events, so that the work
 * runs inside the lobby's own loop. Hooks are plain functions, which reach the live harness
 * through static members, so one harness at a time can be in use. StagingNet queues what the
 * sessions send and hands it over in Pump.
 */
#include "LobbyHarness.h"

#include "ComponentConfig.h"
#include "LobbyInitChecks.h"
#include "PlatSocket.h"
#include "ResourceConfig.h"
#include "VHLobbySettings.h"
#include "VHOnlinePassword.h"
#include "WindowManager.h"

#include <arpa/inet.h>
#include <fstream>
#include <iterator>

namespace LobbyTest {

int LobbyProbe::sLive = 0;
uint32_t LobbyHarness::sSeconds = 1000;
LobbyHarness* LobbyHarness::sCurrent = nullptr;

namespace {

// Carries a function through the window manager's queue; Deliver runs it when its turn comes. An
// empty function is skipped, since calling one would throw.
class WorkEvent : public QORAPI::WindowEventBase
{
public:
    explicit WorkEvent(std::function<void()> work) : mWork(std::move(work)) {}
    void Deliver() override
    {
        if (mWork)
            mWork();
    }

private:
    std::function<void()> mWork;
};

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

QORAPI::ComponentConfig* ProbeConfig()
{
    return new QORAPI::ComponentConfig();
}

QORAPI::Component* ProbeComponent()
{
    return new LobbyProbe();
}

// Reads the static on each call, so a test moves the lobby's time by changing sSeconds.
uint32_t Clock()
{
    return LobbyHarness::sSeconds;
}

} // namespace

LobbyHarness::LobbyHarness(const Layout layout)
{
    QORAPI::ResourceConfigTable::AddAllocator("LobbyProbe", &ProbeConfig, &ProbeComponent);
    // Layout::None writes no layout files at all, but the settings below are written for every
    // layout.
    if (layout == Layout::Core) {
        for (const auto& [name, text] : VHLobbySettings::LobbyCoreLayoutFiles())
            WriteText(mFolder.Native(name), text);
    } else if (layout == Layout::Broken) {
        const auto [name, text] = VHLobbySettings::BrokenLobbyCoreLayout();
        WriteText(mFolder.Native(name), text);
    }
    WriteText(mFolder.Native("QORLobby.cfg"), VHLobbySettings::LobbySettingsText());
    QORAPI::LobbySetLayoutFolder(mFolder.Native(""));
    QORAPI::LobbySetDataFolder(mFolder.Native(""));
    sSeconds = 1000;
    QORAPI::LobbySetClock(&Clock);
    // Set before the observer is installed, because Observe finds the harness through it.
    sCurrent = this;
    QORAPI::LobbySetDialogObserver(&Observe);
    QORAPI::LobbySetStartupChecks(false);
}

LobbyHarness::~LobbyHarness()
{
    // The lobby goes down first, while its hooks, its folder and the window manager are still
    // there. mGui and mFolder are members and end after this body.
    QORAPI::LobbyShutdown();
    QORAPI::LobbySetWindow(nullptr);
    QORAPI::LobbySetDialogObserver(nullptr);
    QORAPI::LobbySetClock(nullptr);
    QORAPI::LobbySetLayoutFolder("");
    QORAPI::LobbySetDataFolder("");
    QORAPI::LobbyGlobal_LobbyMusic_Sound = nullptr;
    QORAPI::LobbyGlobal_LogonSound_Sound = nullptr;
    VHForgetOnlinePasswords();
    QORAPI::LobbySetStartupChecks(true);
    QORAPI::LobbySetLanguage("");
    sCurrent = nullptr;
}

void LobbyHarness::GoOnline(const std::string& dirServer)
{
    std::string text = VHLobbySettings::LobbySettingsText();
    const std::string key = "DirServer: ";
    const size_t at = text.find(key);
    // Replaces the rest of the line after the key. For "DirServer: a:1" at the start of the text,
    // the key takes 11 characters and the line break is at 14, so 14 - 0 - 11 = 3 characters are
    // exchanged. Text without the key is written back as it is.
    if (at != std::string::npos)
        text.replace(at + key.size(), text.find('\n', at) - at - key.size(), dirServer);
    WriteText(mFolder.Native("QORLobby.cfg"), text);
    QORAPI::LobbySetStartupChecks(true);
}

namespace {

// A subscriber that ends the lobby's run at the first broadcast the test accepts.
class StopRecorder : public BroadcastRecorder
{
public:
    // Keeps a reference to the caller's list, so the harness's mSeen must outlive the recorder.
    StopRecorder(std::function<bool(QORAPI::ComponentEvent*)> stop,
                 std::vector<QORAPI::SmartPtr<QORAPI::ComponentEvent>>& seen)
        : mStop(std::move(stop)), mSeen(seen)
    {}
    void HandleComponentEvent(QORAPI::ComponentEvent* event) override
    {
        // Recorded before the stop test, which may search the whole record and must find this
        // event in it. After the exit is asked for, broadcasts are still recorded, but mStopped
        // keeps the test from being asked again. The base's mTypes and mEvents stay empty, as its
        // handler is not called.
        mSeen.emplace_back(event);
        if (!mStopped && mStop && mStop(event)) {
            mStopped = true;
            QORAPI::LobbyExit(QORAPI::LobbyExit_Leave);
        }
    }

private:
    std::function<bool(QORAPI::ComponentEvent*)> mStop;
    std::vector<QORAPI::SmartPtr<QORAPI::ComponentEvent>>& mSeen;
    bool mStopped = false;
};

} // namespace

int LobbyHarness::RunUntil(std::function<bool(QORAPI::ComponentEvent*)> stop,
                           std::function<void()> work)
{
    // Made before the work is posted, so it is already subscribed when the work's first broadcasts
    // go out.
    const QORAPI::SmartPtr<StopRecorder> recorder(new StopRecorder(std::move(stop), mSeen));
    if (work)
        Post(std::move(work));
    return QORAPI::LobbyRun();
}

bool LobbyHarness::Open(const QORAPI::LobbyComponentLoader loader)
{
    return QORAPI::LobbyAddComponentLoader(nullptr, loader);
}

void LobbyHarness::Post(std::function<void()> work)
{
    mGui.mManager->PostEvent(new WorkEvent(std::move(work)), true);
}

int LobbyHarness::RunWith(std::function<void()> work)
{
    Post(std::move(work));
    return QORAPI::LobbyRun();
}

void LobbyHarness::Inject(QORAPI::Component* const source, QORAPI::ComponentEvent* const event)
{
    source->DeliverEvent(event, false);
}

void LobbyHarness::Press(QORAPI::Component* const button)
{
    Inject(button, new QORAPI::ComponentEvent(button, QORAPI::ComponentEvent_ButtonPressed));
}

QORAPI::Component* LobbyHarness::Find(const std::string& name)
{
    // A path of block names from the top, joined with '.'.
    const QORAPI::ComponentConfig* config = QORAPI::LobbyGetLayout();
    // Each part but the last steps down into a child block, and the last names the component.
    // "LoginScreen.Back" first finds the child LoginScreen, then asks that block for Back. A
    // missing child makes config null and ends the loop.
    size_t start = 0;
    while (config != nullptr) {
        const size_t dot = name.find('.', start);
        const std::string part = name.substr(start, dot == std::string::npos ? dot : dot - start);
        if (dot == std::string::npos)
            return QORAPI::ComponentConfigGet(config, part);
        const auto it = config->GetChildMap().find(part);
        config = it != config->GetChildMap().end() ? it->second.get() : nullptr;
        start = dot + 1;
    }
    return nullptr;
}

void LobbyHarness::Pump()
{
    mGui.mManager->ProcessEvents();
}

void LobbyHarness::Observe(QORAPI::LobbyDialog* const dialog)
{
    LobbyHarness* const self = sCurrent;
    if (self == nullptr)
        return;
    // Every dialog is recorded, scripted or not. Only the front script is looked at, so scripts
    // are used in the order they were added, and one that does not match yet holds back those
    // behind it.
    self->mDialogsRun.push_back(dialog);
    if (self->mScripts.empty() || !self->mScripts.front().mMatches(dialog))
        return;
    // Taken off the queue before the work is posted, so a second dialog can't use the same script.
    // The SmartPtr below keeps the dialog alive until that work has run.
    Script script = std::move(self->mScripts.front());
    self->mScripts.pop_front();
    const QORAPI::SmartPtr<QORAPI::LobbyDialog> hold(dialog);
    // Ends the dialog from inside its modal loop, as a press of its button would.
    self->Post([hold, script]() {
        script.mFields(hold.get());
        hold->EndDialog(script.mId);
    });
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

uint16_t FreeLoopbackPort(const int32_t kind)
{
    const PlatSocket s = PlatSocketOpen(kind);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one. The name
    // read back after the bind tells which, and the socket is closed so that the caller can bind
    // the port itself.
    PlatSockAddrIn at{};
    at.mFamily = kPlatAddressFamilyIPv4;
    at.mAddress = htonl(0x7F000001);
    PlatSocketBind(s, &at);
    PlatSockAddrIn bound{};
    PlatSocketGetName(s, &bound);
    PlatSocketClose(s);
    return ntohs(bound.mPort);
}

class StagingNet::Carrier : public QORAPI::StagingCarrier
{
public:
    Carrier(StagingNet* net, int peer) : mNet(net), mPeer(peer) {}
    void SendBytes(uint32_t connection, const std::vector<uint8_t>& bytes) override
    {
        mNet->Queue(mPeer, connection, bytes, false);
    }
    void CloseConnection(uint32_t connection) override { mNet->Queue(mPeer, connection, {}, true); }
    StagingNet* mNet;
    int mPeer;
};

StagingNet::StagingNet(const int members)
{
    // Runs up to and including members, as peer 0 is the captain: StagingNet(2) makes peers 0, 1
    // and 2.
    for (int i = 0; i <= members; ++i) {
        auto peer = std::make_unique<Peer>();
        peer->mSession = new QORAPI::StagingSession(new Carrier(this, i));
        // The callbacks keep this plain pointer. It stays valid because each Peer has its own
        // allocation, which does not move when mPeers grows.
        Peer* const p = peer.get();
        p->mSession->mBroadcast = [p](int e) { p->mEvents.push_back(e); };
        p->mSession->mExit = [p](int code) { p->mExits.push_back(code); };
        p->mSession->mLog = [p](const std::string& line) { p->mLogs.push_back(line); };
        p->mSession->mChat = [p](QORAPI::LobbyClient* sender, int kind,
                                 const QORAPI::GUIString& text) {
            p->mChat.push_back({sender->mClientId, kind, text.GetWString()});
        };
        mPeers.push_back(std::move(peer));
    }
}

StagingNet::~StagingNet() = default;

void StagingNet::Host(QORAPI::LobbyGame* const game, const char* const name)
{
    (*this)[0].mGame = game;
    Session(0).Host(game, QORAPI::GUIString(name));
}

int StagingNet::Join(const int i, QORAPI::LobbyGame* const game, const char* const name,
                     const char* const password)
{
    Peer& m = (*this)[i];
    // Forgets the closed marks of an earlier connection on both sides; with them in place, Queue
    // and Pump would drop everything sent after a Cut.
    m.mClosed.clear();
    (*this)[0].mClosed.erase(static_cast<uint32_t>(i));
    // The captain's session learns of the connection before the member's request can reach it.
    // Pump then delivers the request and the replies, so the status returned is the one after the
    // whole exchange.
    Session(0).Accepted(static_cast<uint32_t>(i));
    m.mGame = game;
    m.mSession->Join(game, QORAPI::GUIString(name), QORAPI::GUIString(password));
    Pump();
    return m.mSession->GetJoinStatus();
}

void StagingNet::Cut(const int i)
{
    // Put straight into the queue, since Queue would mark the sender's end closed and that side
    // would never be told. The captain knows the link as connection i, the member as connection 0.
    mQueue.push_back({0, static_cast<uint32_t>(i), {}, true});
    mQueue.push_back({i, 0, {}, true});
    Pump();
}

void StagingNet::Raw(const int i, const std::vector<uint8_t>& bytes)
{
    Queue(i, 0, bytes, false);
    Pump();
}

void StagingNet::Pump()
{
    while (!mQueue.empty()) {
        // Copied and removed before delivery, because a session may answer at once and add to the
        // queue. The loop goes on until those answers are delivered too.
        const Delivery d = mQueue.front();
        mQueue.pop_front();
        Peer& to = (*this)[d.mTo];
        if (to.mClosed.count(d.mConnection) != 0)
            continue;
        if (d.mClose) {
            // Marked before the session is told, so that whatever it still sends on this
            // connection from Closed is dropped in Queue.
            to.mClosed.insert(d.mConnection);
            to.mSession->Closed(d.mConnection);
        } else {
            to.mSession->Received(d.mConnection, d.mBytes.data(), d.mBytes.size());
        }
    }
}

void StagingNet::Queue(const int from, const uint32_t connection, const std::vector<uint8_t>& bytes,
                       const bool close)
{
    Peer& sender = (*this)[from];
    if (sender.mClosed.count(connection) != 0)
        return;
    if (close)
        sender.mClosed.insert(connection);
    // Turns the sender's view of the link into the receiver's. The captain sending on connection 2
    // reaches peer 2 on its connection 0; member 2 sending reaches peer 0 on connection 2.
    const int to = from == 0 ? static_cast<int>(connection) : 0;
    const uint32_t at = from == 0 ? 0 : static_cast<uint32_t>(from);
    mQueue.push_back({to, at, bytes, close});
}

} // namespace LobbyTest
