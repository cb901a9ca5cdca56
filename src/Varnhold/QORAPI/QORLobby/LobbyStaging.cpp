/*
 * Runs the waiting room of one multiplayer game over a carrier of byte connections, either as the
 * captain who hosts it or as a member. Members talk only to the captain, on connection 0; the
 * captain admits joiners, relays messages and keeps mConnectionOf and mClientOf as mirror maps.
 * Received cuts the bytes into frames and hands them to CaptainFrame or MemberFrame according to
 * mRole, which goes from Joining to Member at a good join reply and to None when the game ends.
 * Results leave through the game's hooks, the optional callbacks and lobby events.
 */
#include "LobbyStaging.h"

#include "ChatCommandParser.h"
#include "ConfigObject.h"
#include "LobbyEvents.h"
#include "QORLobby.h"

#include <cstdio>

namespace QORAPI {

namespace {

GUIString FromUtf8(const std::string& utf8)
{
    std::wstring wide;
    ConfigUtf8ToWide(utf8, wide);
    return GUIString(wide);
}

// The first body byte is the message type. Types in this range belong to the lobby and the rest to
// the game, so the send methods refuse game bytes that start with one of them.
bool IsLobbyType(const std::vector<uint8_t>& body)
{
    return !body.empty() && body[0] >= StagingMsg_JoinRequest && body[0] <= StagingMsg_LastLobby;
}

// The kind and line of a chat message; false when they do not pass the checks.
bool ReadChat(const std::vector<uint8_t>& body, uint8_t& kind, std::string& line)
{
    // Skips the type byte. The body must not be empty, since size() - 1 would wrap around.
    WireReader r(body.data() + 1, body.size() - 1);
    std::vector<uint8_t> bytes;
    // Only the team and emote bits may be set, and bytes left over after the line make the message
    // malformed.
    if (!r.U8(kind) || (kind & ~(StagingChat_Team | StagingChat_Emote)) != 0 ||
        !r.Bytes(bytes, kStagingMaxChat) || r.Left() != 0)
        return false;
    line.assign(bytes.begin(), bytes.end());
    return LanIsValidText(line, kStagingMaxChat);
}

} // namespace

// Translates the wire bits into the chat event's own: emote becomes 2, team 256, and a team emote
// 258.
int StagingChatEventKind(const int stagingKind)
{
    return ((stagingKind & StagingChat_Emote) != 0 ? 2 : 0) |
           ((stagingKind & StagingChat_Team) != 0 ? 256 : 0);
}

GUIString LobbyTeamMembersText(const std::vector<ChatParserClient>* const parserClients,
                               const LobbyClient* const me,
                               const LobbyClientList* const gameClients)
{
    std::wstring names;
    if (parserClients == nullptr || me == nullptr || gameClients == nullptr)
        return GUIString();
    // Keeps the parser's order and passes over names that are not in the game or not on my team;
    // two matches read "Ann, Bob".
    for (const ChatParserClient& c : *parserClients) {
        const LobbyClient* const client = gameClients->FindByName(GUIString(c.mName));
        if (client == nullptr || !me->IsTeammate(client))
            continue;
        if (!names.empty())
            names += L", ";
        names += c.mName;
    }
    return GUIString(names);
}

GUIString LobbyTeamMembersText(const ChatCommandParser* const parser)
{
    const LobbyGame* const game = GetMyLobbyGame();
    if (parser == nullptr || game == nullptr)
        return GUIString();
    return LobbyTeamMembersText(parser->GetClientList(), GetMyLobbyClient(),
                                game->mClientList.get());
}

StagingSession::StagingSession(StagingCarrier* const carrier) : mCarrier(carrier) {}

// Takes the game and client away from the lobby, which would otherwise go on pointing at a session
// that is gone.
StagingSession::~StagingSession()
{
    if (mLobbyOwned)
        LobbySetMyGame(nullptr, nullptr);
}

void StagingSession::Log(const std::string& line)
{
    if (mLog)
        mLog(line);
    else
        std::fprintf(stderr, "lobby staging: %s\n", line.c_str());
}

void StagingSession::Broadcast(const int lobbyEvent)
{
    if (mBroadcast)
        mBroadcast(lobbyEvent);
    else
        LobbyBroadcastLobbyEvent(lobbyEvent);
}

// The client list holds the reference that keeps the new client alive after the local pointer
// goes, so the returned pointer is good while the client stays listed. The player record is
// created here, and mPlayers follows the list's count.
LobbyClient* StagingSession::AddClient(const uint16_t id, const GUIString& name)
{
    SmartPtr<LobbyClient> client(new LobbyClient());
    client->mClientId = id;
    client->mName = name;
    client->mPlayer = LobbyPlayer::CreatePlayer();
    mGame->mClientList->Add(client.get());
    mGame->mPlayers = mGame->mClientList->GetNumClients();
    return client.get();
}

void StagingSession::Host(LobbyGame* const game, const GUIString& myName)
{
    mGame = game;
    mRole = Role::Captain;
    mGame->mIAmHost = true;
    mGame->mCaptainId = kStagingCaptainId;
    mGame->mClientList->Clear();
    // The captain goes into the emptied list first. The join reply sends the list in order, and a
    // joiner rejects a reply whose first entry is not the captain.
    mMe = AddClient(kStagingCaptainId, GUIString(FromUtf8(LanCleanName(myName))));
    // Ids count up from 1 and are not reused while the game is hosted, so a late message cannot be
    // taken for one from a newer player.
    mNextId = 1;
    mBanned.clear();
    mJoinStatus = StagingJoin_Ok;
    mGame->HandleHostGameHook(mMe.get());
    if (mLobbyOwned)
        LobbySetMyGame(mGame.get(), mMe.get());
    Broadcast(LobbyEvent_EnteredGame);
}

// Sends the request and returns; the game is entered only when MemberJoinReply accepts the
// captain's answer. Until then the client list is empty and mMe null.
void StagingSession::Join(LobbyGame* const game, const GUIString& myName, const GUIString& password)
{
    mGame = game;
    mRole = Role::Joining;
    mGame->mIAmHost = false;
    mGame->mClientList->Clear();
    mMe = nullptr;
    mMyName = FromUtf8(LanCleanName(myName));
    mJoinStatus = StagingJoin_Ok;
    mHookStatusText = GUIString();
    mReaders[0] = StagingFrameReader();
    std::vector<uint8_t> body{StagingMsg_JoinRequest};
    WireWriter w(body);
    w.Name(LanCleanName(myName));
    std::string pass = ConfigWideToUtf8(password.GetWString());
    // The captain drops a request whose password field exceeds this limit, so a longer password is
    // cut before it is sent.
    if (pass.size() > kStagingMaxPassword)
        pass.resize(kStagingMaxPassword);
    w.Bytes(std::vector<uint8_t>(pass.begin(), pass.end()));
    std::vector<uint8_t> hook;
    mGame->GetJoinGameRequestHook(hook);
    w.Bytes(hook);
    // The joiner has no id yet, so the frame carries the "no client" id as its sender.
    Send(0, StagingRoute_Captain, 0, kLobbyNoClientId, body);
}

void StagingSession::Send(const uint32_t connection, const StagingRoute route,
                          const uint16_t target, const uint16_t sender,
                          const std::vector<uint8_t>& body)
{
    StagingFrame frame;
    frame.mRoute = route;
    frame.mTarget = target;
    frame.mSender = sender;
    frame.mBody = body;
    const std::vector<uint8_t> bytes = StagingWriteFrame(frame);
    // A frame that cannot be written comes back empty and is dropped without a report to the
    // caller.
    if (!bytes.empty())
        mCarrier->SendBytes(connection, bytes);
}

// Reaches the admitted members but not the captain, who has no connection to itself; callers
// handle the captain's own copy. A member who sent the message gets it back too.
void StagingSession::SendToAllMembers(const uint16_t sender, const std::vector<uint8_t>& body)
{
    for (const auto& [id, connection] : mConnectionOf)
        Send(connection, StagingRoute_Game, 0, sender, body);
}

void StagingSession::TellLeft(const uint16_t clientId, const uint8_t reason)
{
    std::vector<uint8_t> body{StagingMsg_PlayerLeft};
    WireWriter w(body);
    w.U16(clientId);
    w.U8(reason);
    SendToAllMembers(kStagingCaptainId, body);
}

void StagingSession::Accepted(const uint32_t connection)
{
    // Only a captain takes in connections. The new one gets a fresh reader but is no member until
    // its join request passes.
    if (mRole != Role::Captain) {
        mCarrier->CloseConnection(connection);
        return;
    }
    mReaders[connection] = StagingFrameReader();
}

// Runs the bookkeeping of Closed at once instead of waiting for the carrier to report the close.
// If that report comes later, the entries are already gone and it changes nothing.
void StagingSession::Drop(const uint32_t connection, const std::string& why)
{
    Log("closing connection " + std::to_string(connection) + ": " + why);
    mCarrier->CloseConnection(connection);
    Closed(connection);
}

void StagingSession::Received(const uint32_t connection, const uint8_t* const bytes,
                              const size_t size)
{
    // Bytes on a connection without a reader, such as one already dropped, are ignored.
    auto reader = mReaders.find(connection);
    if (reader == mReaders.end())
        return;
    reader->second.Feed(bytes, size);
    for (;;) {
        // The reader is looked up again for each frame because handling the previous one may have
        // erased it: a kick, a leave or a bad message ends the connection in the middle of the
        // buffer.
        reader = mReaders.find(connection);
        if (reader == mReaders.end())
            return;
        StagingFrame frame;
        std::string error;
        const StagingFrameReader::Result result = reader->second.Next(frame, error);
        if (result == StagingFrameReader::NeedMore)
            return;
        if (result == StagingFrameReader::Bad) {
            Drop(connection, error);
            return;
        }
        if (mRole == Role::Captain)
            CaptainFrame(connection, frame);
        else if (connection == 0)
            MemberFrame(frame);
    }
}

void StagingSession::Closed(const uint32_t connection)
{
    mReaders.erase(connection);
    if (mRole == Role::Captain) {
        const auto member = mClientOf.find(connection);
        if (member != mClientOf.end()) {
            const uint16_t id = member->second;
            // Both maps forget the member before TellLeft runs, so the notice goes only to those
            // who remain.
            mClientOf.erase(member);
            mConnectionOf.erase(id);
            RemoveClient(id, StagingLeft_Dropped);
            TellLeft(id, StagingLeft_Dropped);
        }
        return;
    }
    if (connection != 0)
        return;
    // For a joiner or member, losing connection 0 means losing the captain: a pending join fails
    // as unanswered, and a running membership ends as dropped.
    if (mRole == Role::Joining)
        JoinFailed(StagingJoin_NoReply);
    else if (mRole == Role::Member)
        EndGame(StagingLeft_Dropped);
}

void StagingSession::JoinFailed(const int status)
{
    // Acts only on a pending join. The role and game are cleared before the event goes out, so a
    // listener that looks finds no join in progress, while mJoinStatus stays for
    // GetJoinStatusText.
    if (mRole != Role::Joining)
        return;
    mReaders.erase(0);
    mJoinStatus = status;
    mRole = Role::None;
    mGame = nullptr;
    Broadcast(LobbyEvent_LeftGame);
}

// Handles one frame from a connection: a stranger may only ask to join, and a member's message is
// checked and then relayed, delivered or dropped. The type byte is read at once, so a frame needs
// a body of at least one byte.
void StagingSession::CaptainFrame(const uint32_t connection, StagingFrame& frame)
{
    const auto member = mClientOf.find(connection);
    if (member == mClientOf.end()) {
        // The only message before admission is the join request.
        if (frame.mBody[0] != StagingMsg_JoinRequest) {
            Drop(connection, "message " + std::to_string(frame.mBody[0]) + " before joining");
            return;
        }
        CaptainJoinRequest(connection, frame);
        return;
    }
    const uint16_t id = member->second;
    // The sender must be the id given to this connection, so members can tell by a relayed id who
    // spoke. A client 3 that claims to be 5 loses the message but keeps its connection.
    if (frame.mSender != id) {
        Log("dropped a message of client " + std::to_string(id) + " claiming sender " +
            std::to_string(frame.mSender));
        return;
    }
    const uint8_t type = frame.mBody[0];
    if (type == StagingMsg_Ready) {
        // A ready message is exactly two bytes, the type and 0 or 1. CaptainDeliver reads the
        // second byte without checking again.
        if (frame.mBody.size() != 2 || frame.mBody[1] > 1) {
            Drop(connection, "bad ready message");
            return;
        }
        SendToAllMembers(id, frame.mBody);
        CaptainDeliver(id, frame.mBody);
        return;
    }
    if (type == StagingMsg_Chat) {
        uint8_t kind = 0;
        std::string line;
        if (!ReadChat(frame.mBody, kind, line)) {
            Drop(connection, "bad chat message");
            return;
        }
        RelayChat(id, frame.mBody);
        return;
    }
    if (type == StagingMsg_Leave) {
        // The entries are removed here rather than through Closed, so that the others hear "left"
        // instead of "dropped". A later close report finds no member.
        mCarrier->CloseConnection(connection);
        mReaders.erase(connection);
        mClientOf.erase(connection);
        mConnectionOf.erase(id);
        RemoveClient(id, StagingLeft_Left);
        TellLeft(id, StagingLeft_Left);
        return;
    }
    // Ready, chat and leave were dealt with above, so a lobby type that gets here is one a member
    // may not send, including a second join request. It is logged and the connection stays open.
    if (IsLobbyType(frame.mBody)) {
        Log("dropped captain's message " + std::to_string(type) + " from client " +
            std::to_string(id));
        return;
    }
    // What remains is a game message, and the route decides who gets it: everyone including the
    // sender, the captain alone, or one client. A target that has no connection gets nothing, and
    // the sender is not told.
    switch (frame.mRoute) {
    case StagingRoute_Game:
        SendToAllMembers(id, frame.mBody);
        CaptainDeliver(id, frame.mBody);
        break;
    case StagingRoute_Captain: CaptainDeliver(id, frame.mBody); break;
    case StagingRoute_Client:
        if (frame.mTarget == kStagingCaptainId) {
            CaptainDeliver(id, frame.mBody);
        } else {
            const auto to = mConnectionOf.find(frame.mTarget);
            if (to != mConnectionOf.end())
                Send(to->second, StagingRoute_Client, frame.mTarget, id, frame.mBody);
        }
        break;
    }
}

void StagingSession::CaptainJoinRequest(const uint32_t connection, const StagingFrame& frame)
{
    WireReader r(frame.mBody.data() + 1, frame.mBody.size() - 1);
    std::string name;
    std::vector<uint8_t> password, hook;
    if (!r.Name(name) || !r.Bytes(password, kStagingMaxPassword) ||
        !r.Bytes(hook, kStagingMaxBody) || r.Left() != 0) {
        Drop(connection, "bad join request");
        return;
    }
    const GUIString joinerName = FromUtf8(name);
    // A temporary client that lets the game's hook see the name. It never enters the client list;
    // AddClient makes the real one after acceptance.
    SmartPtr<LobbyClient> joiner(new LobbyClient());
    joiner->mName = joinerName;
    int status = StagingJoin_Ok;
    const int members = mGame->mClientList->GetNumClients();
    // A game limit of 8 is used as it is, provided it is below kStagingMaxMembers; zero, a
    // negative value or a larger one gives kStagingMaxMembers. The captain counts as one of the
    // members.
    const int limit = mGame->mMaxPlayers > 0 && mGame->mMaxPlayers < kStagingMaxMembers
                          ? mGame->mMaxPlayers
                          : kStagingMaxMembers;
    // The first reason that applies is the one reported, and the game's hook is asked only when
    // all the lobby's checks have passed. Running out of ids counts as full, because the next one
    // would be the "no client" value.
    if (IsBanned(joinerName))
        status = StagingJoin_Banned;
    else if (mGame->mInProgress)
        status = StagingJoin_InProgress;
    else if (mGame->mHasPassword && std::string(password.begin(), password.end()) !=
                                        ConfigWideToUtf8(mGame->mPassword.GetWString()))
        status = StagingJoin_WrongPassword;
    else if (members >= limit || mNextId == kLobbyNoClientId)
        status = StagingJoin_Full;
    else if (mGame->mClientList->FindByName(joinerName) != nullptr)
        status = StagingJoin_NameTaken;
    else
        status = mGame->HandleJoinGameRequestHook(joiner.get(), hook.data(), hook.size());

    std::vector<uint8_t> reply{StagingMsg_JoinReply};
    WireWriter w(reply);
    w.U16(static_cast<uint16_t>(status));
    // A refusal carries the status and nothing else, and is sent before the connection is closed.
    if (status != StagingJoin_Ok) {
        Send(connection, StagingRoute_Client, 0, kStagingCaptainId, reply);
        mCarrier->CloseConnection(connection);
        mReaders.erase(connection);
        return;
    }
    const uint16_t id = mNextId++;
    w.U16(id);
    // The list describes the game without the joiner, who adds itself from the id above. With a
    // captain and two members the count is 3, followed by three entries of id, name and ready
    // flag.
    w.U8(static_cast<uint8_t>(members));
    for (const SmartPtr<LobbyClient>& c : mGame->mClientList->GetClients()) {
        w.U16(c->mClientId);
        w.Name(LanCleanName(c->mName));
        w.U8(c->IsReady() ? 1 : 0);
    }
    std::vector<uint8_t> extra;
    mGame->GetJoinGameReplyHook(extra);
    w.Bytes(extra);

    std::vector<uint8_t> joined{StagingMsg_PlayerJoined};
    WireWriter j(joined);
    j.U16(id);
    j.Name(name);
    // Sent before the joiner's connection is recorded, so only the earlier members get it; the
    // joiner learns the same from its reply.
    SendToAllMembers(kStagingCaptainId, joined);

    mConnectionOf[id] = connection;
    mClientOf[connection] = id;
    // The reply must be the first message on the new connection, since a joiner drops the
    // connection on any other. It therefore goes out before the hook and the event, which may lead
    // to more messages.
    Send(connection, StagingRoute_Client, id, kStagingCaptainId, reply);
    LobbyClient* const client = AddClient(id, joinerName);
    mGame->HandlePlayerJoinedHook(client);
    Broadcast(LobbyEvent_StagingChanged);
}

// Gives the captain its own copy of a member's message. Ready changes the listed player, and
// anything else goes to the game.
void StagingSession::CaptainDeliver(const uint16_t sender, const std::vector<uint8_t>& body)
{
    if (body[0] == StagingMsg_Ready) {
        LobbyClient* const client = mGame->mClientList->FindById(sender);
        if (client != nullptr && client->mPlayer)
            client->mPlayer->mReady = body[1] != 0;
        Broadcast(LobbyEvent_StagingChanged);
        return;
    }
    DeliverGameMessage(sender, body);
}

void StagingSession::DeliverGameMessage(const uint16_t sender, const std::vector<uint8_t>& body)
{
    LobbyClient* const client = mGame->mClientList->FindById(sender);
    if (client == nullptr) {
        Log("dropped a message from unknown client " + std::to_string(sender));
        return;
    }
    mGame->HandleGameMessageHook(client, body.data(), body.size());
}

// A team line goes only to the sender and the sender's teammates, an open line to everyone. Either
// way the sender gets the line back, which is how it comes to see its own chat.
void StagingSession::RelayChat(const uint16_t sender, const std::vector<uint8_t>& body)
{
    if ((body[1] & StagingChat_Team) == 0) {
        SendToAllMembers(sender, body);
        DeliverChat(sender, body);
        return;
    }
    const LobbyClient* const from = mGame->mClientList->FindById(sender);
    if (from == nullptr)
        return;
    bool mine = false;
    for (const SmartPtr<LobbyClient>& to : mGame->mClientList->GetClients()) {
        if (to.get() != from && !from->IsTeammate(to.get()))
            continue;
        // The captain has no connection to send on, so its copy is only noted here. It is
        // delivered after the loop, so the chat handler does not run while the client list is
        // being walked.
        if (to->mClientId == mMe->mClientId) {
            mine = true;
            continue;
        }
        const auto connection = mConnectionOf.find(to->mClientId);
        if (connection != mConnectionOf.end())
            Send(connection->second, StagingRoute_Game, 0, sender, body);
    }
    if (mine)
        DeliverChat(sender, body);
}

// False means an unknown sender or a malformed line; a member then drops the captain's connection.
// With a chat callback set, no lobby chat event is sent.
bool StagingSession::DeliverChat(const uint16_t sender, const std::vector<uint8_t>& body)
{
    uint8_t kind = 0;
    std::string line;
    LobbyClient* const client = mGame->mClientList->FindById(sender);
    if (client == nullptr || !ReadChat(body, kind, line))
        return false;
    const GUIString text = FromUtf8(line);
    const int eventKind = StagingChatEventKind(kind);
    if (mChat) {
        mChat(client, eventKind, text);
        return true;
    }
    const int flags =
        LobbyRoomSpec_Game |
        (mGame->mGameType == LobbyGameType_Internet ? LobbyRoomSpec_Internet : LobbyRoomSpec_Lan) |
        ((kind & StagingChat_Team) != 0 ? LobbyRoomSpec_Team : 0);
    LobbyBroadcastEvent(new RecvChatEvent(flags, eventKind, client, text, nullptr));
    return true;
}

void StagingSession::RemoveClient(const uint16_t clientId, const uint8_t /*reason*/)
{
    LobbyClient* const client = mGame->mClientList->FindById(clientId);
    if (client == nullptr)
        return;
    // Removing the client from the list may release the last reference, so this one keeps it alive
    // for the hook. The hook already sees the smaller list and count.
    SmartPtr<LobbyClient> keep(client);
    mGame->mClientList->Remove(client);
    mGame->mPlayers = mGame->mClientList->GetNumClients();
    mGame->HandlePlayerLeftHook(client);
    Broadcast(LobbyEvent_StagingChanged);
}

// Resets the session after a game without closing connections, which the callers see to first. The
// event comes last, when role, game and maps are already cleared; mLeftReason stays to tell why it
// ended.
void StagingSession::EndGame(const uint8_t reason)
{
    mLeftReason = reason;
    mRole = Role::None;
    mReaders.clear();
    mConnectionOf.clear();
    mClientOf.clear();
    if (mLobbyOwned)
        LobbySetMyGame(nullptr, nullptr);
    mGame = nullptr;
    mMe = nullptr;
    Broadcast(LobbyEvent_LeftGame);
}

void StagingSession::MemberFrame(const StagingFrame& frame)
{
    const std::vector<uint8_t>& body = frame.mBody;
    if (mRole == Role::Joining) {
        // Before admission only the join reply is acceptable; anything else ends the attempt.
        if (body[0] != StagingMsg_JoinReply) {
            Drop(0, "message " + std::to_string(body[0]) + " before the join reply");
            return;
        }
        MemberJoinReply(body);
        return;
    }
    if (mRole != Role::Member)
        return;
    WireReader r(body.data() + 1, body.size() - 1);
    switch (body[0]) {
    case StagingMsg_PlayerJoined: {
        uint16_t id = 0;
        std::string name;
        // A known id or a list that is already full shows that the two sides disagree about the
        // room, so the member leaves instead of guessing.
        if (!r.U16(id) || !r.Name(name) || r.Left() != 0 ||
            mGame->mClientList->FindById(id) != nullptr ||
            mGame->mClientList->GetNumClients() >= kStagingMaxMembers) {
            Drop(0, "bad player-joined message");
            return;
        }
        mGame->HandlePlayerJoinedHook(AddClient(id, FromUtf8(name)));
        Broadcast(LobbyEvent_StagingChanged);
        return;
    }
    case StagingMsg_PlayerLeft: {
        uint16_t id = 0;
        uint8_t reason = 0;
        if (!r.U16(id) || !r.U8(reason) || reason > StagingLeft_Dissolved || r.Left() != 0) {
            Drop(0, "bad player-left message");
            return;
        }
        if (id == mMe->mClientId || id == mGame->mCaptainId) {
            mCarrier->CloseConnection(0);
            EndGame(id == mGame->mCaptainId ? static_cast<uint8_t>(StagingLeft_Dissolved) : reason);
            return;
        }
        RemoveClient(id, reason);
        return;
    }
    case StagingMsg_Ready: {
        // The frame's sender tells whose flag changes. My own change comes back this way too and
        // sets the same value again.
        LobbyClient* const client = mGame->mClientList->FindById(frame.mSender);
        if (body.size() != 2 || body[1] > 1 || client == nullptr) {
            Drop(0, "bad ready message");
            return;
        }
        if (client->mPlayer)
            client->mPlayer->mReady = body[1] != 0;
        Broadcast(LobbyEvent_StagingChanged);
        return;
    }
    case StagingMsg_Chat:
        if (!DeliverChat(frame.mSender, body))
            Drop(0, "bad chat message");
        return;
    case StagingMsg_ResetReady:
        for (const SmartPtr<LobbyClient>& c : mGame->mClientList->GetClients())
            if (c->mPlayer)
                c->mPlayer->mReady = false;
        Broadcast(LobbyEvent_StagingChanged);
        return;
    case StagingMsg_Start:
        // The member's side of StartGame: the game is marked as running and its hook called before
        // the lobby exits to join it.
        mGame->mInProgress = true;
        mGame->NotifyStartGameHook();
        if (mExit)
            mExit(LobbyExit_JoinGame);
        else
            LobbyExit(LobbyExit_JoinGame);
        return;
    case StagingMsg_JoinRequest:
    case StagingMsg_JoinReply:
    case StagingMsg_Leave:
        Drop(0, "unexpected message " + std::to_string(body[0]) + " from the captain");
        return;
    default: DeliverGameMessage(frame.mSender, body);
    }
}

void StagingSession::MemberJoinReply(const std::vector<uint8_t>& body)
{
    WireReader r(body.data() + 1, body.size() - 1);
    uint16_t status = 0;
    if (!r.U16(status)) {
        Drop(0, "short join reply");
        return;
    }
    if (status != StagingJoin_Ok) {
        mJoinStatus = status;
        // Codes above the last lobby code belong to the game, so its text is fetched now, while
        // mGame is still held.
        if (status > StagingJoin_LastLobby)
            mHookStatusText = mGame->GetStatusStringHook(status);
        // Ends the attempt here rather than through Drop, which would replace the captain's status
        // with "no reply".
        mCarrier->CloseConnection(0);
        mReaders.clear();
        mRole = Role::None;
        mGame = nullptr;
        Broadcast(LobbyEvent_LeftGame);
        return;
    }
    uint16_t myId = 0;
    uint8_t count = 0;
    // The count excludes me, so it must stay below the maximum to leave me a place. The captain's
    // id and the "no client" id cannot be mine.
    bool ok = r.U16(myId) && r.U8(count) && count >= 1 && count < kStagingMaxMembers &&
              myId != kStagingCaptainId && myId != kLobbyNoClientId;
    std::vector<std::pair<uint16_t, std::string>> names;
    std::vector<bool> ready;
    for (int i = 0; ok && i < count; ++i) {
        uint16_t id = 0;
        std::string name;
        uint8_t isReady = 0;
        // Entries are gathered in local lists, and an id that repeats or equals mine spoils the
        // reply. The game's client list is untouched until the whole message has passed.
        ok = r.U16(id) && r.Name(name) && r.U8(isReady) && isReady <= 1 && id != myId;
        for (const auto& [seen, unused] : names)
            ok = ok && seen != id;
        names.emplace_back(id, name);
        ready.push_back(isReady != 0);
    }
    std::vector<uint8_t> extra;
    // names[0] is read only while ok holds, and that requires a count of at least 1, so the list
    // cannot be empty here.
    ok = ok && names[0].first == kStagingCaptainId && r.Bytes(extra, kStagingMaxBody) &&
         r.Left() == 0;
    if (!ok) {
        Drop(0, "bad join reply");
        return;
    }
    mGame->mClientList->Clear();
    mGame->mCaptainId = kStagingCaptainId;
    for (size_t i = 0; i < names.size(); ++i) {
        LobbyClient* const c = AddClient(names[i].first, FromUtf8(names[i].second));
        c->mPlayer->mReady = ready[i];
    }
    // The name the captain knows the joiner by.
    mMe = AddClient(myId, mMyName);
    // The hook runs with the full client list in place but the role still Joining, so a false
    // result ends as a failed join and not as a lost membership.
    if (!mGame->HandleJoinGameReplyHook(extra.data(), extra.size())) {
        Drop(0, "the game record could not read the join reply");
        return;
    }
    mRole = Role::Member;
    mJoinStatus = StagingJoin_Ok;
    if (mLobbyOwned)
        LobbySetMyGame(mGame.get(), mMe.get());
    Broadcast(LobbyEvent_EnteredGame);
}

// The sender gets its own message too: a member through the captain's relay, the captain by the
// direct delivery below.
bool StagingSession::BroadcastToGame(const std::vector<uint8_t>& bytes)
{
    if (!InGame() || bytes.empty() || bytes.size() > kStagingMaxBody || IsLobbyType(bytes))
        return false;
    if (!SendToRoom(bytes))
        DeliverGameMessage(kStagingCaptainId, bytes);
    return true;
}

// True means that the captain's relay will bring the message back to this player; false means that
// the caller must deliver the captain's copy itself.
bool StagingSession::SendToRoom(const std::vector<uint8_t>& body)
{
    if (mRole == Role::Member) {
        Send(0, StagingRoute_Game, 0, mMe->mClientId, body);
        return true;
    }
    SendToAllMembers(kStagingCaptainId, body);
    return false;
}

bool StagingSession::SendToCaptain(const std::vector<uint8_t>& bytes)
{
    if (!InGame() || bytes.empty() || bytes.size() > kStagingMaxBody || IsLobbyType(bytes))
        return false;
    if (mRole == Role::Member)
        Send(0, StagingRoute_Captain, 0, mMe->mClientId, bytes);
    else
        DeliverGameMessage(kStagingCaptainId, bytes);
    return true;
}

// A message to myself never touches the network. For a member, true says only that the captain was
// asked to pass it on; the captain itself gets false for a client without a connection.
bool StagingSession::SendToClient(const LobbyClient* const client,
                                  const std::vector<uint8_t>& bytes)
{
    if (!InGame() || client == nullptr || bytes.empty() || bytes.size() > kStagingMaxBody ||
        IsLobbyType(bytes))
        return false;
    if (client->mClientId == mMe->mClientId) {
        DeliverGameMessage(mMe->mClientId, bytes);
        return true;
    }
    if (mRole == Role::Member) {
        Send(0, StagingRoute_Client, client->mClientId, mMe->mClientId, bytes);
        return true;
    }
    const auto to = mConnectionOf.find(client->mClientId);
    if (to == mConnectionOf.end())
        return false;
    Send(to->second, StagingRoute_Client, client->mClientId, kStagingCaptainId, bytes);
    return true;
}

bool StagingSession::SendChat(const GUIString& text, const int kind)
{
    if (!InGame() || (kind & ~(StagingChat_Team | StagingChat_Emote)) != 0)
        return false;
    // The line is cleaned first and tested afterwards, so a text of which only spaces remain is
    // refused too.
    const std::string line = LanCleanText(text, kStagingMaxChat);
    if (line.find_first_not_of(' ') == std::string::npos)
        return false;
    std::vector<uint8_t> body{StagingMsg_Chat, static_cast<uint8_t>(kind)};
    WireWriter w(body);
    w.Bytes(std::vector<uint8_t>(line.begin(), line.end()));
    // The captain relays directly, which also picks out the teammates for a team line. A member
    // leaves that to the captain and sees its own line when it comes back.
    if (mRole == Role::Captain)
        RelayChat(kStagingCaptainId, body);
    else
        SendToRoom(body);
    return true;
}

bool StagingSession::SetReady(const bool ready)
{
    // The game can refuse ready but not its withdrawal. The captain has no ready state to set
    // here.
    if (mRole != Role::Member || (ready && !mGame->CanReady()))
        return false;
    mMe->mPlayer->mReady = ready;
    Send(0, StagingRoute_Game, 0, mMe->mClientId,
         std::vector<uint8_t>{StagingMsg_Ready, static_cast<uint8_t>(ready ? 1 : 0)});
    Broadcast(LobbyEvent_StagingChanged);
    return true;
}

// Clears everyone's ready flag, so that players must agree again after a change to the game. The
// captain clears its own list first, then tells the members to do the same.
void StagingSession::NotifyStagingChange()
{
    if (mRole != Role::Captain)
        return;
    for (const SmartPtr<LobbyClient>& c : mGame->mClientList->GetClients())
        if (c->mPlayer)
            c->mPlayer->mReady = false;
    SendToAllMembers(kStagingCaptainId, std::vector<uint8_t>{StagingMsg_ResetReady});
    Broadcast(LobbyEvent_StagingChanged);
}

bool StagingSession::StartGame(GUIString& why)
{
    // Only a refusal by the start hook fills in a reason; with a wrong role or a failed
    // CanStartGame it stays empty.
    why = GUIString();
    if (mRole != Role::Captain)
        return false;
    if (!mGame->CanStartGame())
        return false;
    if (!mGame->TryStartGameHook()) {
        why = mGame->GetTryStartErrorHook();
        return false;
    }
    // Members are told before the captain's own exit begins, while the session can still send.
    SendToAllMembers(kStagingCaptainId, std::vector<uint8_t>{StagingMsg_Start});
    mGame->mInProgress = true;
    mGame->NotifyStartGameHook();
    if (mExit)
        mExit(LobbyExit_HostGame);
    else
        LobbyExit(LobbyExit_HostGame);
    return true;
}

void StagingSession::Kick(LobbyClient* const client, const bool ban)
{
    if (mRole != Role::Captain || client == nullptr || client->mClientId == kStagingCaptainId)
        return;
    // The id is copied because RemoveClient may free the client.
    const uint16_t id = client->mClientId;
    const auto to = mConnectionOf.find(id);
    if (to == mConnectionOf.end())
        return;
    if (ban && !IsBanned(client->mName))
        mBanned.push_back(client->mName);
    const uint8_t reason = ban ? StagingLeft_Banned : StagingLeft_Kicked;
    // Sent while the kicked player is still in the map, so that it too gets the message, finds its
    // own id in it and records the reason. Only then is its connection closed.
    TellLeft(id, reason);
    const uint32_t connection = to->second;
    mCarrier->CloseConnection(connection);
    mReaders.erase(connection);
    mClientOf.erase(connection);
    mConnectionOf.erase(id);
    RemoveClient(id, reason);
}

void StagingSession::Leave()
{
    if (mRole == Role::Captain) {
        // Naming the captain as the one who left makes each member end the game as dissolved.
        TellLeft(kStagingCaptainId, StagingLeft_Dissolved);
        for (const auto& [connection, id] : mClientOf)
            mCarrier->CloseConnection(connection);
        mGame->mIAmHost = false;
        EndGame(StagingLeft_Left);
        return;
    }
    if (mRole == Role::Member || mRole == Role::Joining) {
        // A joiner has not been admitted, so there is no membership to give up and closing the
        // connection is enough.
        if (mRole == Role::Member)
            Send(0, StagingRoute_Captain, 0, mMe->mClientId,
                 std::vector<uint8_t>{StagingMsg_Leave});
        mCarrier->CloseConnection(0);
        EndGame(StagingLeft_Left);
    }
}

// Bans go by name without regard to case, so a ban on "Ann" also stops "ANN". Host empties the
// list for a new game.
bool StagingSession::IsBanned(const GUIString& name) const
{
    for (const GUIString& banned : mBanned)
        if (banned.CompareNoCase(name) == 0)
            return true;
    return false;
}

GUIString StagingSession::GetJoinStatusText() const
{
    switch (mJoinStatus) {
    case StagingJoin_Ok: return GUIString();
    case StagingJoin_WrongPassword: return GUIString("The password is not correct.");
    case StagingJoin_Full: return GUIString("The game is full.");
    case StagingJoin_Banned: return GUIString("You have been banned from this game.");
    case StagingJoin_InProgress: return GUIString("The game is already in progress.");
    case StagingJoin_NameTaken: return GUIString("A player of that name is already in the game.");
    case StagingJoin_NoReply: return GUIString("The host did not answer.");
    case StagingJoin_Unreachable: return GUIString("The host cannot be reached.");
    default: break;
    }
    // Other codes come from the game: its own text is used if it gave one, otherwise the number is
    // shown.
    if (!mHookStatusText.empty())
        return mHookStatusText;
    return GUIString("The game could not be joined (code " + std::to_string(mJoinStatus) + ").");
}

} // namespace QORAPI
