// vhlobbypeer: a second lobby user for the lobby's tests, on the online client alone. It follows a
// script of timed lines against a lobby server and prints one line for each thing it sees:
//
//   vhlobbypeer --auth 127.0.0.1:PORT --routing 127.0.0.1:PORT --user NAME --password TEXT
//               --script FILE [--time-limit SECONDS]
//
// A script line is "<seconds> <command> [arguments]": the command runs once that many seconds
// have passed since the start and the line before it has finished (tests write 0 and wait for
// events instead of time). Commands:
//   login                      the certificate of --user at --auth; routing then authenticates
//   connect                    connects to --routing and registers as --user
//   join ROOM                  joins the chat room of that name
//   chat TEXT                  room chat; whisper NAME TEXT: to one user
//   mod                        becomes a moderator
//   mute NAME SECONDS [WHY]    mutes in the room; ban NAME SECONDS [WHY]: bans from it
//   host NAME                  hosts a game room of that name, advertised as an open game
//   joingame NAME [PASSWORD]   asks to join the game room of that name
//   accept NAME / refuse NAME  answers that user's request to join the hosted game
//   wait chat TEXT             until a chat line with that text arrives
//   wait member NAME           until that user is in the room
//   wait attempt NAME          until that user asks to join the hosted game
//   quit
// Printed: "vhlobbypeer ready" after the arguments are read, "vhlobbypeer done <command>" after
// each command, "vhlobbypeer chat <name> <flags>: <text>", "vhlobbypeer attempt <name>",
// "vhlobbypeer moderated <mute|ban> <seconds>", "vhlobbypeer failed <command> <status>" (then
// it stops with exit code 1).
#include "AuthContext.h"
#include "GetCertOp.h"
#include "QORAPICore.h"
#include "RoutingGroupRequests.h"
#include "RoutingNotifications.h"
#include "RoutingRequests.h"
#include "ServerContext.h"
#include "SmartRoutingConnection.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace QORAPI;

namespace {

class Keep : public AsyncOpCompletion
{
public:
    void Complete(SmartPtr<AsyncOp> op) override { mOps.push_back(op); }
    std::vector<SmartPtr<AsyncOp>> mOps;
};

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

struct Peer
{
    QORAPICoreEx mCore;
    IPAddr mAuth;
    IPAddr mRouting;
    std::string mUser;
    std::string mPassword;
    SmartPtr<AuthContext> mContext;
    SmartPtr<SmartRoutingConnection> mConnection{new SmartRoutingConnection};
    SmartPtr<Keep> mDone{new Keep};
    SmartPtr<Keep> mNotices{new Keep};
    size_t mSeen = 0;
    uint16_t mRoom = 0xFFFF;
    uint16_t mGame = 0xFFFF;
    std::chrono::steady_clock::time_point mDeadline;

    bool TimedOut() const { return std::chrono::steady_clock::now() > mDeadline; }

    // Pumps until the check holds; every new notice is printed on the way.
    bool PumpUntil(const std::function<bool()>& done)
    {
        while (!TimedOut()) {
            mCore.Pump(5, 0);
            Report();
            if (done())
                return true;
        }
        return false;
    }

    std::wstring NameOf(uint16_t clientId)
    {
        const SmartPtr<SmartRoutingClientInfo> client = mConnection->GetClient(clientId);
        return client ? client->mName : L"?";
    }

    void Report()
    {
        for (; mSeen < mNotices->mOps.size(); ++mSeen) {
            AsyncOp* const op = mNotices->mOps[mSeen].get();
            if (auto* const chat = dynamic_cast<RoutingPeerChatOp*>(op))
                std::printf("vhlobbypeer chat %s %u: %s\n", Narrow(NameOf(chat->mSenderId)).c_str(),
                            static_cast<unsigned>(chat->mChatFlags), Narrow(chat->mText).c_str());
            else if (auto* const attempt = dynamic_cast<RoutingGroupJoinAttemptOp*>(op))
                std::printf("vhlobbypeer attempt %s\n", Narrow(NameOf(attempt->mClientId)).c_str());
            else if (auto* const muted = dynamic_cast<RoutingYouWereMutedOp*>(op))
                std::printf("vhlobbypeer moderated mute %llu\n",
                            static_cast<unsigned long long>(muted->mSeconds));
            else if (auto* const banned = dynamic_cast<RoutingYouWereBannedOp*>(op))
                std::printf("vhlobbypeer moderated ban %llu\n",
                            static_cast<unsigned long long>(banned->mSeconds));
        }
        std::fflush(stdout);
    }

    // Runs one request to its end; its status.
    QORStatus Run(const std::function<void()>& call)
    {
        const size_t before = mDone->mOps.size();
        call();
        if (!PumpUntil([&] { return mDone->mOps.size() > before; }))
            return QS_TimedOut;
        return mDone->mOps[before]->GetStatus();
    }

    uint16_t FindGroup(const std::wstring& name)
    {
        if (Run([&] { mConnection->GetGroupList(0xFF, mDone.get()); }) != QS_Success)
            return 0xFFFF;
        AutoCrit lock(mConnection->GetModelLock());
        for (const auto& [id, group] : mConnection->GetGroupMap())
            if (group->mName == name)
                return id;
        return 0xFFFF;
    }

    uint16_t FindClient(const std::wstring& name)
    {
        SmartPtr<SmartRoutingClientInfo> found;
        return mConnection->FindClient(name, found) == SmartRoutingConnection::NameMatch_Exact
                   ? found->mClientId
                   : 0xFFFF;
    }

    bool SawNotice(const std::function<bool(AsyncOp*)>& check)
    {
        for (const SmartPtr<AsyncOp>& op : mNotices->mOps)
            if (check(op.get()))
                return true;
        return false;
    }

    QORStatus Command(const std::string& command, std::istringstream& words)
    {
        std::string rest;
        const auto restOfLine = [&] {
            std::getline(words >> std::ws, rest);
            return Wide(rest);
        };
        if (command == "login") {
            mContext = new AuthContext(Wide(mUser), L"Varnhold", Wide(mPassword));
            SmartPtr<ServerContext> servers(new ServerContext);
            servers->AddAddress(mAuth);
            mContext->SetServerContext(servers.get());
            SmartPtr<GetCertOp> login(new GetCertOp(mContext.get()));
            const QORStatus status = login->Run(RunMode_Blocking, 10000);
            if (status == QS_Success)
                mConnection->SetAuth(mContext.get(), AuthType_Encrypt);
            return status;
        }
        if (command == "connect") {
            mConnection->SetProductName(std::string());
            mConnection->SetDefaultCompletion(mNotices.get());
            const QORStatus status = mConnection->ConnectBlock(mRouting, 10000);
            if (status != QS_Success)
                return status;
            return Run(
                [&] { mConnection->Register(Wide(mUser), L"", 0, 0, 0x15, 0, mDone.get()); });
        }
        if (command == "join" || command == "joingame") {
            std::string name;
            words >> std::ws;
            std::getline(words, name);
            std::string password;
            if (command == "joingame" && name.find(' ') != std::string::npos) {
                password = name.substr(name.rfind(' ') + 1);
                name = name.substr(0, name.rfind(' '));
            }
            const uint16_t group = FindGroup(Wide(name));
            if (group == 0xFFFF)
                return QS_RoutingServG2_GroupDoesNotExist;
            (command == "join" ? mRoom : mGame) = group;
            return Run([&] {
                mConnection->JoinGroup(group, Wide(password), L"", command == "join" ? 1 : 0, 0,
                                       mDone.get());
            });
        }
        // Chat is sent without a reply to wait for (the server answers only a request flagged
        // for one).
        if (command == "chat") {
            mConnection->SendChat(restOfLine(), 0, mRoom, nullptr);
            mCore.Pump(0, 0);
            return QS_Success;
        }
        if (command == "whisper") {
            std::string name;
            words >> name;
            const uint16_t to = FindClient(Wide(name));
            if (to == 0xFFFF)
                return QS_RoutingServG2_ClientDoesNotExist;
            mConnection->SendChat(restOfLine(), 4, to, nullptr);
            mCore.Pump(0, 0);
            return QS_Success;
        }
        if (command == "mod")
            return Run([&] { mConnection->BecomeModerator(true, mDone.get()); });
        if (command == "mute" || command == "ban") {
            std::string name;
            uint32_t seconds = 0;
            words >> name >> seconds;
            const uint16_t who = FindClient(Wide(name));
            const std::wstring why = restOfLine();
            return Run([&] {
                if (command == "mute")
                    mConnection->MuteClient(mRoom, true, seconds, why, who, mDone.get());
                else
                    mConnection->BanClient(mRoom, true, seconds, why, who, mDone.get());
            });
        }
        if (command == "host") {
            const std::wstring name = restOfLine();
            const QORStatus created =
                Run([&] { mConnection->CreateGroup(0xFFFF, name, L"", 0, 0, 1, 0, mDone.get()); });
            if (created != QS_Success)
                return created;
            auto* const op = dynamic_cast<RoutingCreateGroupOp*>(mDone->mOps.back().get());
            mGame = op != nullptr ? op->mGroupId : 0xFFFF;
            // The lobby's advertisement of an open game with an empty summary.
            const uint8_t advert[] = {1, 0, 0, 1, 0, 0, 0};
            const ConstSmartPtr<ByteBuffer> data(new ByteBuffer(advert, sizeof(advert)));
            return Run([&] {
                mConnection->CreateDataObject(0, mGame, "VH Game Object", name, data.get(),
                                              mDone.get());
            });
        }
        if (command == "accept" || command == "refuse") {
            std::string name;
            words >> name;
            const uint16_t who = FindClient(Wide(name));
            return Run([&] {
                mConnection->AcceptClient(mGame, who, command == "accept", L"", mDone.get());
            });
        }
        if (command == "wait") {
            std::string what;
            words >> what;
            const std::wstring value = restOfLine();
            const bool seen = PumpUntil([&] {
                if (what == "chat")
                    return SawNotice([&](AsyncOp* op) {
                        auto* const chat = dynamic_cast<RoutingPeerChatOp*>(op);
                        return chat != nullptr && chat->mText == value;
                    });
                if (what == "attempt")
                    return SawNotice([&](AsyncOp* op) {
                        auto* const attempt = dynamic_cast<RoutingGroupJoinAttemptOp*>(op);
                        return attempt != nullptr && NameOf(attempt->mClientId) == value;
                    });
                AutoCrit lock(mConnection->GetModelLock());
                const SmartPtr<RoutingGroupInfo> room = mConnection->GetGroup(mRoom);
                if (!room)
                    return false;
                for (const auto& [id, member] : room->mMembers)
                    if (NameOf(id) == value)
                        return true;
                return false;
            });
            return seen ? QS_Success : QS_TimedOut;
        }
        return QS_CommServ_InvalidParameters;
    }
};

} // namespace

int main(int argc, char** argv)
{
    Peer peer;
    std::string script;
    long limit = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--auth")
            peer.mAuth.SetWithDefaultPortNoDNS(value, 0);
        else if (option == "--routing")
            peer.mRouting.SetWithDefaultPortNoDNS(value, 0);
        else if (option == "--user")
            peer.mUser = value;
        else if (option == "--password")
            peer.mPassword = value;
        else if (option == "--script")
            script = value;
        else if (option == "--time-limit")
            limit = std::atol(value.c_str());
        else {
            std::fprintf(stderr, "vhlobbypeer: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    std::ifstream file(script);
    if (!file || peer.mUser.empty() || !peer.mRouting.IsValid()) {
        std::fprintf(stderr, "vhlobbypeer: usage: vhlobbypeer --routing HOST:PORT --user NAME "
                             "--script FILE [--auth HOST:PORT --password TEXT]\n");
        return 2;
    }
    peer.mCore.SetDoSocketAndTimerThreads(false);
    peer.mCore.Startup();
    const auto start = std::chrono::steady_clock::now();
    peer.mDeadline = start + std::chrono::seconds(limit);
    std::printf("vhlobbypeer ready\n");
    std::fflush(stdout);
    int code = 0;
    std::string line;
    while (code == 0 && std::getline(file, line)) {
        std::istringstream words(line);
        double at = 0;
        std::string command;
        if (!(words >> at >> command) || command.empty() || command[0] == '#')
            continue;
        if (command == "quit")
            break;
        // The line's time, counted from the start.
        const auto due = start + std::chrono::milliseconds(static_cast<long>(at * 1000));
        peer.PumpUntil([&] { return std::chrono::steady_clock::now() >= due; });
        const QORStatus status = peer.Command(command, words);
        if (status != QS_Success) {
            std::printf("vhlobbypeer failed %s %d\n", command.c_str(), static_cast<int>(status));
            code = 1;
        } else {
            std::printf("vhlobbypeer done %s\n", command.c_str());
        }
        std::fflush(stdout);
    }
    peer.Report();
    peer.mConnection->Close();
    peer.mCore.Pump(0, 0);
    // The kept operations hold the connection, which holds the completion that keeps them.
    peer.mConnection->SetDefaultCompletion(nullptr);
    peer.mDone->mOps.clear();
    peer.mNotices->mOps.clear();
    return code;
}
