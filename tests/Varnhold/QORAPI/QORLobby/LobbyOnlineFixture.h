// The fixture of the lobby's online logics: the built lobby server with its committed
// configuration over loopback, the lobby on its headless harness with alice logged in through the
// online client's login, and a second user (bob) on a smart routing connection of the test's.
#pragma once

#include "AuthContext.h"
#include "GetCertOp.h"
#include "LobbyConfig.h"
#include "LobbyDialogs.h"
#include "LobbyEvents.h"
#include "LobbyHarness.h"
#include "LobbyPrefs.h"
#include "QORAuth/QORAuthTestSupport.h"
#include "QORServer/QORServerTestSupport.h"
#include "RoutingGroupRequests.h"
#include "RoutingLogic.h"
#include "RoutingNotifications.h"
#include "VHLobbyPeerPath.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace LobbyTest {

using namespace QORAPI;

class Keep : public AsyncOpCompletion
{
public:
    void Complete(SmartPtr<AsyncOp> op) override { mOps.push_back(op); }
    template <class T>
    T* Find(const std::function<bool(T&)>& check = [](T&) { return true; }) const
    {
        for (const SmartPtr<AsyncOp>& op : mOps)
            if (auto* const typed = dynamic_cast<T*>(op.get()); typed != nullptr && check(*typed))
                return typed;
        return nullptr;
    }
    std::vector<SmartPtr<AsyncOp>> mOps;
};

class TickEvent : public WindowEventBase
{
public:
    explicit TickEvent(std::function<void()> step) : mStep(std::move(step)) {}
    void Deliver() override
    {
        if (++mTicks > 20000) {
            LobbyExit(99);
            return;
        }
        mStep();
    }
    std::function<void()> mStep;
    int mTicks = 0;
};

template <class T>
std::vector<T*> Events(const BroadcastRecorder& recorder)
{
    std::vector<T*> out;
    for (const SmartPtr<ComponentEvent>& event : recorder.mEvents)
        if (auto* const typed = dynamic_cast<T*>(event.get()))
            out.push_back(typed);
    return out;
}

inline int Count(const BroadcastRecorder& recorder, const int type)
{
    int count = 0;
    for (const int seen : recorder.mTypes)
        count += seen == type ? 1 : 0;
    return count;
}

class LobbyOnlineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mServer.mReady);
        ASSERT_TRUE(mLobby.Open());
        mLogic = LobbyGetRoutingLogic();
        ASSERT_NE(nullptr, mLogic);
        GetLobbyConfig()->mDirServer = mServer.Address("directory").GetHostAndPortString(false);
        LobbyHarness::sSeconds = 1000;
        QORTest::UseVerifierKeySetting(mLobby.mFolder);
    }
    void TearDown() override
    {
        if (mPeer) {
            mPeer->Close();
            mCore.mCore.Pump(0, 0);
        }
        mPeerDone->mOps.clear();
        mPeerNotices->mOps.clear();
        QORTest::DropVerifierKeySetting();
    }

    SmartPtr<AuthContext> Login(const std::wstring& name, const std::wstring& password)
    {
        SmartPtr<AuthContext> context(new AuthContext(name, L"Varnhold", password));
        context->SetLoginSecretFile(
            mLobby.mFolder.Game(std::string(name.begin(), name.end()) + ".ks"));
        context->SetServerContext(
            QORTest::OrderedContext({mServer.Address("authentication")}).get());
        SmartPtr<GetCertOp> login(new GetCertOp(context.get()));
        EXPECT_EQ(QS_Success, QORTest::RunToEnd(mCore.mCore, *login, RunMode_Blocking));
        return context;
    }

    // The lobby user alice, logged in; her chats go through authenticated connections.
    void LogInAlice()
    {
        LobbySetCurrentUser(GUIString("alice"));
        mLogic->SetAuthContext(Login(L"alice", L"wonderland").get());
    }

    // The second user, bob, registered on the main routing server; his requests end in
    // mPeerDone, the server's notices to him in mPeerNotices.
    void ConnectPeer()
    {
        mPeer = new SmartRoutingConnection();
        mPeer->SetProductName(std::string());
        mPeer->SetDefaultCompletion(mPeerNotices.get());
        mPeer->SetAuth(Login(L"bob", L"builder").get(), AuthType_Encrypt);
        ASSERT_EQ(QS_Success, mPeer->ConnectBlock(mServer.Address("routing"), 5000));
        mPeer->Register(L"bob", L"", 0, 0, 0x15, 0, mPeerDone.get());
        ASSERT_TRUE(PeerWait<RoutingRegisterClientOp>());
        mPeer->GetGroupList(0xFF, mPeerDone.get());
        ASSERT_TRUE(PeerWait<RoutingGetGroupListOp>());
        AutoCrit lock(mPeer->GetModelLock());
        for (const auto& [id, group] : mPeer->GetGroupMap())
            if (group->mName == L"Lobby")
                mRoom = id;
        ASSERT_NE(0, mRoom);
    }
    // Waits (pumping the core) for bob's next finished request of that kind.
    template <class T>
    T* PeerWait()
    {
        const size_t before = mPeerTaken;
        QORTest::PumpUntil(mCore.mCore, [&] { return mPeerDone->mOps.size() > before; });
        if (mPeerDone->mOps.size() <= before)
            return nullptr;
        mPeerTaken = before + 1;
        auto* const op = dynamic_cast<T*>(mPeerDone->mOps[before].get());
        EXPECT_NE(nullptr, op);
        EXPECT_TRUE(op == nullptr || op->GetStatus() == QS_Success)
            << (op != nullptr ? static_cast<int>(op->GetStatus()) : 0);
        return op;
    }
    void PeerJoin()
    {
        mPeer->JoinGroup(mRoom, L"", L"", 1, 0, mPeerDone.get());
        ASSERT_NE(nullptr, PeerWait<RoutingJoinGroupOp>());
    }

    // Runs the lobby's loop, pumping the core at every tick, until the check holds; false when
    // the loop gave up first.
    bool RunUntil(const std::function<void()>& first, const std::function<bool()>& done)
    {
        bool reached = false;
        mExitCode = -1;
        SmartPtr<TickEvent> tick(new TickEvent([&] {
            mCore.mCore.Pump(1, 0);
            if (!reached && done()) {
                reached = true;
                LobbyExit(0);
            }
        }));
        mExitCode = mLobby.RunWith([&] {
            GetLobbyWindow()->AddTimerEvent(tick.get());
            if (first)
                first();
        });
        GetLobbyWindow()->RemoveTimerEvent(tick.get());
        return reached;
    }

    // Runs the work inside the lobby's loop (dialogs and message boxes run only there).
    void InLobby(const std::function<void()>& work)
    {
        ASSERT_TRUE(RunUntil(work, [] { return true; }));
    }

    LobbyServer* ServerNamed(const std::string& name)
    {
        for (const SmartPtr<LobbyServer>& server : *LobbyGetServerList())
            if (server->mName == GUIString(name))
                return server.get();
        return nullptr;
    }
    // The scripted second user (tests/tools/vhlobbypeer) as bob, started on the script's lines
    // and read until it has done the command named; the test waits for its exit.
    std::unique_ptr<VHLobbyTest::LobbyServerProcess> StartScriptedPeer(const std::string& lines,
                                                                       const std::string& until)
    {
        const std::string script = mLobby.mFolder.Native("peer.txt");
        std::ofstream(script) << lines;
        auto peer = std::make_unique<VHLobbyTest::LobbyServerProcess>(
            std::vector<std::string>{
                "--auth", mServer.Address("authentication").GetHostAndPortString(false),
                "--routing", mServer.Address("routing").GetHostAndPortString(false), "--user",
                "bob", "--password", "builder", "--script", script},
            false, VH_LOBBY_PEER_PROGRAM);
        std::string line;
        while (peer->NextLine(line) && line != "vhlobbypeer done " + until)
            EXPECT_EQ(std::string::npos, line.find("failed")) << line;
        EXPECT_EQ("vhlobbypeer done " + until, line);
        return peer;
    }

    // The directory's servers are known and mRoom is the main server's Lobby room.
    void FindLobbyRoom()
    {
        ASSERT_TRUE(RunUntil([&] { mLogic->RefreshServerList(); },
                             [&] { return ServerNamed("Main") != nullptr; }));
        const IPAddr main = ServerNamed("Main")->mAddress;
        ASSERT_TRUE(RunUntil([&] { mLogic->QueryServerGroups(main); },
                             [&] { return !ServerNamed("Main")->mGroups.empty(); }));
        for (const auto& [id, group] : ServerNamed("Main")->mGroups)
            if (group->mName == GUIString("Lobby"))
                mRoom = id;
        ASSERT_NE(0, mRoom);
    }
    // The directory's servers are known, then the user is in the main server's Lobby room.
    void EnterLobbyRoom(BroadcastRecorder& recorder)
    {
        ASSERT_TRUE(RunUntil([&] { mLogic->RefreshServerList(); },
                             [&] { return ServerNamed("Main") != nullptr; }));
        const IPAddr main = ServerNamed("Main")->mAddress;
        ASSERT_TRUE(RunUntil(
            [&] { LobbyHarness::Inject(LobbyGetContainer(), new JoinRoomEvent(main, mRoom)); },
            [&] { return !Events<JoinedRoomEvent>(recorder).empty(); }));
    }
    // Types the line into the internet chat room's input as the chat control does.
    void Type(const std::wstring& line)
    {
        ChatCommandParser* const parser = LobbyGetRoomChatParser(1 | 4);
        ASSERT_NE(nullptr, parser);
        ASSERT_TRUE(parser->HandleInput(line)) << parser->GetError();
        LobbyHarness::Inject(LobbyGetContainer(), new LobbyEvent(LobbyEvent_ChatInput));
    }

    QORTest::ThreadlessCore mCore;
    QORTest::TestLobby mServer{QORTest::CommittedConfig()};
    LobbyHarness mLobby;
    RoutingLogic* mLogic = nullptr;
    SmartPtr<SmartRoutingConnection> mPeer;
    SmartPtr<Keep> mPeerDone{new Keep};
    SmartPtr<Keep> mPeerNotices{new Keep};
    size_t mPeerTaken = 0;
    uint16_t mRoom = 0;
    // What the last RunUntil's LobbyRun returned.
    int mExitCode = -1;
};

} // namespace LobbyTest
