// The lobby's test harness for the lobby issues: a lobby on the toolkit's headless window manager
// (GUIHarness and its fake platform, virtual clock), its layout and settings from the data root's
// generator in a folder of its own, work posted into the running lobby's loop, event injection
// from a component, a recording broadcast listener and scripted dialog endings (the next run of a
// dialog class ends with a given id after setting given fields). Made on the stack; it shuts the
// lobby down and puts every lobby hook back when it goes.
#pragma once

#include "Component.h"
#include "GUIHarness.h"
#include "LobbyStaging.h"
#include "LobbyDialogs.h"
#include "QORLobby.h"
#include "QORTestFolder.h"
#include "WindowEvent.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace LobbyTest {

// A control of the test layouts ("LobbyProbe"): records every event handed to it and counts the
// live probes.
class LobbyProbe : public QORAPI::Component
{
public:
    LobbyProbe() { ++sLive; }
    ~LobbyProbe() override { --sLive; }
    void HandleComponentEvent(QORAPI::ComponentEvent* event) override
    {
        mTypes.push_back(event->mEventType);
    }
    std::vector<int> mTypes;
    static int sLive;
};

// A component subscribed to the lobby's broadcasts that records their types.
class BroadcastRecorder : public QORAPI::Component
{
public:
    BroadcastRecorder() { SubscribeToBroadcast(true); }
    ~BroadcastRecorder() override { SubscribeToBroadcast(false); }
    void HandleComponentEvent(QORAPI::ComponentEvent* event) override
    {
        mTypes.push_back(event->mEventType);
        mEvents.emplace_back(event);
    }
    std::vector<int> mTypes;
    std::vector<QORAPI::SmartPtr<QORAPI::ComponentEvent>> mEvents;
};

// The whole content of a file, empty when it does not open.
std::string ReadWholeFile(const std::string& path);

// A port of that kind (kPlatSocketStream or kPlatSocketDatagram) free on loopback now, for the
// network tests to choose their own.
uint16_t FreeLoopbackPort(int32_t kind);

class LobbyHarness
{
public:
    enum class Layout
    {
        Core,
        Broken,
        None,
    };
    explicit LobbyHarness(Layout layout = Layout::Core);
    ~LobbyHarness();
    LobbyHarness(const LobbyHarness&) = delete;
    LobbyHarness& operator=(const LobbyHarness&) = delete;

    // LobbyAddComponentLoader with no table.
    bool Open(QORAPI::LobbyComponentLoader loader = nullptr);
    // Runs the work inside the lobby's message loop, at its next pass.
    void Post(std::function<void()> work);
    // Posts the work, then LobbyRun: its exit code.
    int RunWith(std::function<void()> work);
    // Delivers the event from the source as a control does (queued, then up the tree).
    static void Inject(QORAPI::Component* source, QORAPI::ComponentEvent* event);
    static void Press(QORAPI::Component* button);
    // The component of the layout's block at that path ("LoginScreen.Back"), or null.
    static QORAPI::Component* Find(const std::string& name);
    // Delivers what is queued (no lobby loop needed).
    void Pump();

    // The next run of a dialog of class T sets the fields and ends with the id.
    template <class T>
    void ScriptDialog(int id, std::function<void(T&)> fields = {})
    {
        mScripts.push_back({[](QORAPI::LobbyDialog* d) { return dynamic_cast<T*>(d) != nullptr; },
                            id,
                            [fields](QORAPI::LobbyDialog* d) {
                                if (fields)
                                    fields(*dynamic_cast<T*>(d));
                            }});
    }
    // The dialogs run so far, in order.
    std::vector<QORAPI::LobbyDialog*> mDialogsRun;
    size_t ScriptsLeft() const { return mScripts.size(); }

    // Points the lobby's settings at that directory server ("127.0.0.1:port") and lets LobbyStart
    // run the start-up checks (off otherwise, so that the offline tests never reach a network).
    void GoOnline(const std::string& dirServer);
    // Runs the lobby (after the work, when given) until a broadcast satisfies the stop test: the
    // exit code. The broadcasts seen are kept in mSeen.
    int RunUntil(std::function<bool(QORAPI::ComponentEvent*)> stop,
                 std::function<void()> work = {});
    std::vector<QORAPI::SmartPtr<QORAPI::ComponentEvent>> mSeen;

    // The lobby's seconds (LobbySetClock).
    static uint32_t sSeconds;

    QORAPI::GUIHarness mGui;
    QORTest::TestFolder mFolder;

private:
    struct Script
    {
        std::function<bool(QORAPI::LobbyDialog*)> mMatches;
        int mId;
        std::function<void(QORAPI::LobbyDialog*)> mFields;
    };
    static void Observe(QORAPI::LobbyDialog* dialog);
    std::deque<Script> mScripts;
    static LobbyHarness* sCurrent;
};

// Staging sessions of several lobbies in one process, joined by an in-memory network that keeps
// each connection's order and delivers when pumped: peer 0 is the captain, member i is the
// captain's connection i. Each peer's record is the test's; the sessions tell the peer their
// events, exits and log lines.
class StagingNet
{
public:
    struct Peer
    {
        QORAPI::SmartPtr<QORAPI::StagingSession> mSession;
        QORAPI::SmartPtr<QORAPI::LobbyGame> mGame;
        std::vector<int> mEvents;
        std::vector<int> mExits;
        std::vector<std::string> mLogs;
        std::set<uint32_t> mClosed;
        // The room's chat lines as this peer got them: sender id, kind and text.
        struct Chat
        {
            uint16_t mSender;
            int mKind;
            std::wstring mText;
            bool operator==(const Chat& o) const
            {
                return mSender == o.mSender && mKind == o.mKind && mText == o.mText;
            }
        };
        std::vector<Chat> mChat;
    };
    explicit StagingNet(int members);
    ~StagingNet();
    StagingNet(const StagingNet&) = delete;
    StagingNet& operator=(const StagingNet&) = delete;

    Peer& operator[](int i) { return *mPeers[static_cast<size_t>(i)]; }
    QORAPI::StagingSession& Session(int i) { return *(*this)[i].mSession; }
    void Host(QORAPI::LobbyGame* game, const char* name);
    // Connects member i with its record and name, delivers, and answers the join status.
    int Join(int i, QORAPI::LobbyGame* game, const char* name, const char* password = "");
    // The network between the captain and member i fails: both sides see the close.
    void Cut(int i);
    // Member i's raw bytes on its connection to the captain.
    void Raw(int i, const std::vector<uint8_t>& bytes);
    void Pump();

private:
    class Carrier;
    struct Delivery
    {
        int mTo;
        uint32_t mConnection;
        std::vector<uint8_t> mBytes;
        bool mClose;
    };
    void Queue(int from, uint32_t connection, const std::vector<uint8_t>& bytes, bool close);
    std::vector<std::unique_ptr<Peer>> mPeers;
    std::deque<Delivery> mQueue;
};

// A player record with a team the test sets, for the lobby's own tests of who gets a team line
// (the captain's records decide): teammates share a team other than 0.
class TeamPlayer : public QORAPI::LobbyPlayer
{
public:
    explicit TeamPlayer(int team) : mTeam(team) {}
    bool IsTeammate(const QORAPI::LobbyPlayer* other) const override
    {
        const auto* const them = dynamic_cast<const TeamPlayer*>(other);
        return them != nullptr && mTeam != 0 && mTeam == them->mTeam;
    }
    int mTeam;
};

} // namespace LobbyTest
