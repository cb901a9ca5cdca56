/*
 * Hosts, lists and joins internet games over the routing connection and feeds the room's traffic
 * into a StagingSession. Requests to the connection finish later in the On... completions, with
 * mPending marking a host or join in flight and mBuilding a list refresh in flight. Once a room is
 * created or joined, the carrier is attached before the session starts, so the session's messages
 * have a way out. Room notifications then come in through OnRoutingNotice, pass the carrier's
 * sender checks and reach the session. mGroupId ties these parts together: while it is 0xFFFF no
 * notification is taken.
 */
#include "InternetGameLogic.h"

#include "LobbyCompletion.h"
#include "LobbyDialogs.h"
#include "LobbyEvents.h"
#include "QORLobby.h"
#include "RoutingGroupRequests.h"
#include "RoutingLogic.h"
#include "RoutingNotifications.h"
#include "RoutingRequests.h"

#include <cstdio>

namespace QORAPI {

// Advertise writes the data object under this type and OnGroups asks for the same type, so both
// sides of the game list depend on the string staying the same.
const char* const kLobbyGameObjectType = "VH Game Object";

namespace {

// The writer puts this value first and the reader refuses a record that starts with another, so a
// changed layout needs a new value here.
constexpr uint8_t kAdvertForm = 1;
// Bytes before the summary hook: form, flags, skill, players, maximum players and two for the
// hook's length.
constexpr size_t kAdvertHeader = 7;
// These bits travel to other machines in one byte, so their values are part of the record's form.
// A game with a password that also asks to join is sent as 1 | 4 = 5.
enum AdvertFlag : uint8_t
{
    Advert_Password = 1,
    Advert_InviteOnly = 2,
    Advert_AskToJoin = 4,
    Advert_InProgress = 8,
};
// The game room's own flags: none of the chat room's, so the captain decides every join.
constexpr uint32_t kGameRoomFlags = 0;

// T is deduced from the object passed in. The member pointer is named inside the class, which is
// why private completions can be handed over.
template <class T>
LobbyCompletion<T>* Completion(T* self, void (T::*member)(AsyncOp*))
{
    return new LobbyCompletion<T>(self, member);
}

void Log(const std::string& line)
{
    std::fprintf(stderr, "lobby internet games: %s\n", line.c_str());
}

} // namespace

// Must stay in step with ReadInternetGameAdvert, which finds each field by its position.
std::vector<uint8_t> WriteInternetGameAdvert(const LobbyGame& game)
{
    std::vector<uint8_t> hook;
    game.WriteSummaryHook(hook);
    // The length field has 16 bits. A longer summary is left out whole, because a cut length would
    // no longer match the record's size; the flags and counts are still sent.
    if (hook.size() > 0xFFFF)
        hook.clear();
    std::vector<uint8_t> out{kAdvertForm};
    out.push_back(static_cast<uint8_t>(
        (game.mHasPassword ? Advert_Password : 0) | (game.mInviteOnly ? Advert_InviteOnly : 0) |
        (game.mAskToJoin ? Advert_AskToJoin : 0) | (game.mInProgress ? Advert_InProgress : 0)));
    out.push_back(static_cast<uint8_t>(game.mSkillLevel));
    out.push_back(static_cast<uint8_t>(game.mPlayers));
    out.push_back(static_cast<uint8_t>(game.mMaxPlayers));
    // Low byte first: a hook of 300 bytes gives 44 and then 1, and a record of 307 bytes in all.
    out.push_back(static_cast<uint8_t>(hook.size()));
    out.push_back(static_cast<uint8_t>(hook.size() >> 8));
    out.insert(out.end(), hook.begin(), hook.end());
    return out;
}

// The checks and the game's own reading of its summary come first and the plain fields last, so a
// refused record leaves the flags, skill and counts as they were.
bool ReadInternetGameAdvert(const uint8_t* const bytes, const size_t size, LobbyGame& game)
{
    // The size test has to come before the length bytes at 5 and 6 are read.
    if (bytes == nullptr || size < kAdvertHeader || bytes[0] != kAdvertForm)
        return false;
    const size_t hookSize = static_cast<size_t>(bytes[5]) | (static_cast<size_t>(bytes[6]) << 8);
    // The record must end exactly where its hook ends: length bytes 44 and 1 mean 44 + 256 = 300,
    // so only 307 bytes pass. More players than the maximum is refused too, except that a maximum
    // of 0 sets no limit here.
    if (kAdvertHeader + hookSize != size || (bytes[3] > bytes[4] && bytes[4] != 0))
        return false;
    // The game's own reading of its summary, with exactly the bytes the record holds.
    if (!game.ReadSummaryHook(bytes + kAdvertHeader, hookSize))
        return false;
    const uint8_t flags = bytes[1];
    game.mHasPassword = (flags & Advert_Password) != 0;
    game.mInviteOnly = (flags & Advert_InviteOnly) != 0;
    game.mAskToJoin = (flags & Advert_AskToJoin) != 0;
    game.mInProgress = (flags & Advert_InProgress) != 0;
    game.SetSkillLevel(bytes[2]);
    game.mPlayers = bytes[3];
    game.mMaxPlayers = bytes[4];
    return true;
}

// ---- The carrier.

void RoutingStagingCarrier::Attach(RoutingConnection* const connection,
                                   StagingSession* const session, const uint16_t captainId,
                                   const bool captain)
{
    // Starts with an empty member table, so nobody from an earlier room counts as a member of this
    // one. For the captain's side captainId is his own client id.
    mConnection = connection;
    mSession = session;
    mCaptainId = captainId;
    mCaptain = captain;
    mMembers.clear();
}

void RoutingStagingCarrier::Detach()
{
    // Without a connection SendBytes drops what it is given, so a session that outlives its room
    // can still call the carrier.
    mConnection = nullptr;
    mMembers.clear();
    mCaptainId = 0xFFFF;
}

void RoutingStagingCarrier::SendBytes(const uint32_t connection, const std::vector<uint8_t>& bytes)
{
    if (!mConnection || bytes.empty())
        return;
    // A captain's connection number is the member's client id. A member has a single peer, so his
    // number is ignored and the captain is addressed.
    const uint16_t recipient = mCaptain ? static_cast<uint16_t>(connection) : mCaptainId;
    if (mCaptain && !IsMember(recipient))
        return;
    const ConstSmartPtr<ByteBuffer> data(new ByteBuffer(bytes.data(), bytes.size()));
    mConnection->SendData(data.get(), 0, recipient, nullptr);
}

void RoutingStagingCarrier::CloseConnection(const uint32_t connection)
{
    // A refused or dropped member stays in the room until he leaves it; the captain no longer
    // hears him.
    if (mCaptain)
        mMembers.erase(static_cast<uint16_t>(connection));
}

void RoutingStagingCarrier::MemberJoined(const uint16_t clientId)
{
    // Only the captain keeps a member table. His own arrival and a repeated notice for a known
    // client are ignored, so the session sees one Accepted per stay.
    if (!mCaptain || mSession == nullptr || clientId == mCaptainId || IsMember(clientId))
        return;
    // Entered before the session is told, since SendBytes refuses clients not in the table and an
    // answer sent from within Accepted would be lost.
    mMembers[clientId] = true;
    mSession->Accepted(clientId);
}

void RoutingStagingCarrier::MemberLeft(const uint16_t clientId)
{
    if (mSession == nullptr)
        return;
    if (mCaptain) {
        // The erase count tells whether the client was still heard. One already dropped by
        // CloseConnection gives 0, and the session gets no Closed for him here.
        if (mMembers.erase(clientId) != 0)
            mSession->Closed(clientId);
    } else if (clientId == mCaptainId) {
        // For a member, the captain's departure ends the staging, reported on connection 0; other
        // members leaving changes nothing.
        mSession->Closed(0);
    }
}

void RoutingStagingCarrier::DataFrom(const uint16_t senderId, const uint8_t* const bytes,
                                     const size_t size)
{
    if (mSession == nullptr)
        return;
    // The captain accepts data from entered members only, a member from the captain only. Anything
    // else is counted and logged and never reaches the session.
    if (mCaptain ? !IsMember(senderId) : senderId != mCaptainId) {
        ++mDropped;
        Log("dropped staging data from client " + std::to_string(senderId));
        return;
    }
    // Uses the same numbering as SendBytes, so the session can answer on the connection number it
    // receives here.
    mSession->Received(mCaptain ? senderId : 0, bytes, size);
}

// ---- The logic.

InternetGameLogic::InternetGameLogic()
    : mCarrier(new RoutingStagingCarrier()), mSession(new StagingSession(mCarrier.get())),
      mList(new LobbyGameList(LobbyGameType_Internet))
{
    // The session holds the carrier by plain pointer. mCarrier is declared before mSession, so it
    // is built first and released last; keep that order.
    mSession->mLobbyOwned = true;
}

InternetGameLogic::~InternetGameLogic()
{
    // Cuts the connection first, so whatever the session sends while it is being released is
    // discarded.
    mCarrier->Detach();
}

void InternetGameLogic::BindDialogs(ComponentConfig* const top)
{
    mCreate = LobbyBindDialog<CreateGameDialog>(top, "CreateGameDialog");
    mPassword = LobbyBindDialog<PasswordDialog>(top, "PasswordDialog");
}

void InternetGameLogic::Shutdown()
{
    // The session leaves while the carrier is still attached; after Detach its parting messages
    // could not be sent.
    if (mSession->InGame())
        mSession->Leave();
    mCarrier->Detach();
}

void InternetGameLogic::ShowError(const GUIString& title, const GUIString& text)
{
    // The text is kept even when the lobby is not running and no box appears, so GetLastError
    // still tells the outcome.
    mLastError = text;
    if (LobbyIsRunning())
        LobbyMessageBox(title, text);
}

uint16_t InternetGameLogic::GroupOf(const LobbyGame* const game) const
{
    const auto found = mGroupOf.find(game);
    // 0xFFFF stands for no room throughout this class. The pointer is only a key and is not
    // followed, so a null game simply yields 0xFFFF.
    return found != mGroupOf.end() ? found->second : 0xFFFF;
}

bool InternetGameLogic::HostGame()
{
    if (mSession->InGame() || !mCreate)
        return false;
    mCreate->SetGameType(LobbyGameType_Internet);
    mCreate->Reset(false);
    if (LobbyDoDialog(mCreate.get()) != kLobbyOk || mCreate->GetGame() == nullptr)
        return false;
    // True means that the request was sent, not that the room exists; OnCreated brings the
    // outcome.
    return Host(mCreate->GetGame());
}

bool InternetGameLogic::Host(LobbyGame* const game)
{
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    SmartRoutingConnection* const connection =
        routing != nullptr ? routing->GetConnection() : nullptr;
    // One request at a time: mPending is shared by hosting and joining, so either blocks the other
    // until its completion clears it. Only a missing connection is reported to the user.
    if (mSession->InGame() || mPending || game == nullptr || connection == nullptr) {
        if (connection == nullptr)
            ShowError(GUIString("Host game"), GUIString("You are not on a chat server."));
        return false;
    }
    game->mGameType = LobbyGameType_Internet;
    // Derived from the password itself, so the advertised flag agrees with the password the room
    // is created with.
    game->mHasPassword = !game->mPassword.empty();
    mPending = game;
    connection->CreateGroup(0xFFFF, game->mName.GetWString(), game->mPassword.GetWString(),
                            static_cast<uint16_t>(game->mMaxPlayers), kGameRoomFlags, 1, 0,
                            Completion(this, &InternetGameLogic::OnCreated));
    return true;
}

void InternetGameLogic::OnCreated(AsyncOp* const op)
{
    auto* const create = dynamic_cast<RoutingCreateGroupOp*>(op);
    const SmartPtr<LobbyGame> game = mPending;
    // Cleared before any outcome is looked at, so a failure also allows a new attempt. The local
    // pointer keeps the game alive meanwhile.
    mPending = nullptr;
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    if (create == nullptr || !game || routing == nullptr || routing->GetConnection() == nullptr)
        return;
    if (op->GetStatus() != QS_Success) {
        ShowError(GUIString("Host game"), GUIString("The game room cannot be created."));
        return;
    }
    mGroupId = create->mGroupId;
    mCarrier->Attach(routing->GetConnection(), mSession.get(), routing->GetMyClientId(), true);
    mSession->Host(game.get(), LobbyGetCurrentUser());
    // The host counts as the first player. This has to precede Advertise, which copies the count
    // into the record.
    game->mPlayers = 1;
    Advertise();
}

void InternetGameLogic::Advertise()
{
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    // The game comes from the session, so this works only after the session's Host call.
    LobbyGame* const game = mSession->GetGame();
    if (routing == nullptr || routing->GetConnection() == nullptr || game == nullptr)
        return;
    const std::vector<uint8_t> advert = WriteInternetGameAdvert(*game);
    const ConstSmartPtr<ByteBuffer> data(new ByteBuffer(advert.data(), advert.size()));
    routing->GetConnection()->CreateDataObject(0, mGroupId, kLobbyGameObjectType,
                                               game->mName.GetWString(), data.get(),
                                               Completion(this, &InternetGameLogic::OnDone));
}

bool InternetGameLogic::Join(LobbyGame* const game)
{
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    SmartRoutingConnection* const connection =
        routing != nullptr ? routing->GetConnection() : nullptr;
    const uint16_t group = GroupOf(game);
    if (mSession->InGame() || mPending || game == nullptr || connection == nullptr ||
        group == 0xFFFF)
        return false;
    GUIString password;
    // Cancelling returns before anything is stored, so no request is left pending. With no dialog
    // bound, the join goes out with an empty password.
    if (game->mHasPassword && mPassword) {
        mPassword->Reset();
        if (LobbyDoDialog(mPassword.get()) != kLobbyOk)
            return false;
        password = mPassword->GetPassword();
    }
    mPending = game;
    mPendingPassword = password;
    // Set ahead of the answer; OnJoined puts it back to 0xFFFF when the join fails.
    mGroupId = group;
    connection->JoinGroup(group, password.GetWString(), std::wstring(), 0, 0,
                          Completion(this, &InternetGameLogic::OnJoined));
    return true;
}

void InternetGameLogic::OnJoined(AsyncOp* const op)
{
    auto* const join = dynamic_cast<RoutingJoinGroupOp*>(op);
    const SmartPtr<LobbyGame> game = mPending;
    const GUIString password = mPendingPassword;
    mPending = nullptr;
    mPendingPassword = GUIString();
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    if (join == nullptr || !game || routing == nullptr || routing->GetConnection() == nullptr)
        return;
    if (op->GetStatus() != QS_Success) {
        mGroupId = 0xFFFF;
        const QORStatus status = op->GetStatus();
        ShowError(GUIString("Join game"),
                  GUIString(status == QS_RoutingServG2_CaptainRejectedYou ? "The host refused you."
                            : status == QS_RoutingServG2_InvalidPassword  ? "The password is wrong."
                            : status == QS_RoutingServG2_GroupFull        ? "The game is full."
                                                                   : "The game cannot be joined."));
        return;
    }
    uint16_t captain = 0xFFFF;
    {
        SmartRoutingConnection* const connection = routing->GetConnection();
        // The group is looked up under the connection's model lock. Only the captain's id is
        // carried out of the block, so the lock is released before the session starts its own
        // work.
        AutoCrit lock(connection->GetModelLock());
        if (const SmartPtr<RoutingGroupInfo> group = connection->GetGroup(join->mGroupId))
            captain = group->mCaptainId;
    }
    mCarrier->Attach(routing->GetConnection(), mSession.get(), captain, false);
    mSession->Join(game.get(), LobbyGetCurrentUser(), password);
}

void InternetGameLogic::Leave()
{
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    // A join still being settled is also ended. The order matters: the session needs the attached
    // carrier, and LeaveGroup needs the group id that is cleared last.
    if (mSession->InGame() || mSession->GetRole() == StagingSession::Role::Joining)
        mSession->Leave();
    if (routing != nullptr && routing->GetConnection() != nullptr && mGroupId != 0xFFFF)
        routing->GetConnection()->LeaveGroup(mGroupId, nullptr);
    mCarrier->Detach();
    mGroupId = 0xFFFF;
}

void InternetGameLogic::StartOrReady()
{
    // One button serves both roles: the captain starts the game, or is shown why he can't, and a
    // member flips his ready state. In other roles it does nothing.
    if (mSession->GetRole() == StagingSession::Role::Captain) {
        GUIString why;
        if (!mSession->StartGame(why))
            ShowError(GUIString("Start game"), why);
    } else if (mSession->GetRole() == StagingSession::Role::Member) {
        mSession->SetReady(!LobbyIAmReady());
    }
}

void InternetGameLogic::RefreshGameList()
{
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    if (routing == nullptr || routing->GetConnection() == nullptr || mBuilding)
        return;
    // A non-null mBuilding also marks the refresh as running, so a second request meanwhile is
    // ignored. mList keeps the previous games until the new list is complete.
    mBuilding = new LobbyGameList(LobbyGameType_Internet);
    routing->GetConnection()->GetGroupList(0xFF, Completion(this, &InternetGameLogic::OnGroups));
}

void InternetGameLogic::OnGroups(AsyncOp* const op)
{
    auto* const list = dynamic_cast<RoutingGetGroupListOp*>(op);
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    if (list == nullptr || !mBuilding || routing == nullptr || routing->GetConnection() == nullptr)
        return;
    mReadsLeft = 0;
    if (op->GetStatus() == QS_Success)
        for (const auto& [id, group] : list->mGroups) {
            // Game rooms are created with flags 0, so a room with one of the chat room flags can't
            // be one and is not read.
            if ((group->mFlags & kLobbyChatRoomFlags) != 0)
                continue;
            ++mReadsLeft;
            routing->GetConnection()->ReadDataObject(
                id, kLobbyGameObjectType, 0, Completion(this, &InternetGameLogic::OnAdvert));
        }
    // No read will complete in this case, so the null call finishes the refresh. A failed group
    // listing ends here as well and publishes an empty list.
    if (mReadsLeft == 0)
        OnAdvert(nullptr);
}

void InternetGameLogic::OnAdvert(AsyncOp* const op)
{
    if (!mBuilding)
        return;
    auto* const read = dynamic_cast<RoutingReadDataObjectOp*>(op);
    RoutingLogic* const routing = LobbyGetRoutingLogic();
    if (read != nullptr && op->GetStatus() == QS_Success)
        for (const SmartPtr<RoutingDataObject>& object : read->mDataObjects) {
            SmartPtr<LobbyGame> game = LobbyGame::CreateGame(LobbyGameType_Internet);
            game->mGameType = LobbyGameType_Internet;
            const uint8_t* const bytes = object->mData ? object->mData->data() : nullptr;
            const size_t size = object->mData ? object->mData->length() : 0;
            if (!ReadInternetGameAdvert(bytes, size, *game)) {
                Log("skipped the advertisement of room " + std::to_string(read->mLinkId) +
                    ": it fails its checks");
                continue;
            }
            // The name travels with the data object and not in the advertisement's bytes, so it is
            // filled in separately.
            game->mName = GUIString(object->mName);
            if (routing != nullptr && LobbyGetCurrentServer() != nullptr)
                game->mAddress = LobbyGetCurrentServer()->mAddress;
            mGroupOf[game.get()] = read->mLinkId;
            mBuilding->Add(game.get());
        }
    // Every completed read counts down, failed ones included. With three rooms the first two calls
    // leave 2 and 1 and return, and the third reaches 0 and publishes. The null call skips the
    // countdown.
    if (op != nullptr && --mReadsLeft > 0)
        return;
    mList = mBuilding;
    mBuilding = nullptr;
    // Games no longer listed lose their rooms.
    for (auto it = mGroupOf.begin(); it != mGroupOf.end();) {
        bool listed = false;
        mList->Rewind();
        while (mList->HasMore())
            listed = listed || mList->Next() == it->first;
        it = listed ? std::next(it) : mGroupOf.erase(it);
    }
    LobbyBroadcastEvent(new SyncGameListEvent(mList.get()));
}

// Serves requests whose success needs no further step; a failure is only logged, without a message
// box.
void InternetGameLogic::OnDone(AsyncOp* const op)
{
    if (op->GetStatus() != QS_Success)
        Log("a game room request failed (" + std::to_string(static_cast<int>(op->GetStatus())) +
            ")");
}

// False leaves the notification to the caller, which is how other rooms' joins and departures pass
// through.
bool InternetGameLogic::OnRoutingNotice(AsyncOp* const op)
{
    if (mGroupId == 0xFFFF)
        return false;
    // Peer data is taken even when it is empty. The carrier decides by the sender whether the
    // session hears it.
    if (auto* const data = dynamic_cast<RoutingPeerDataOp*>(op)) {
        if (data->mData)
            mCarrier->DataFrom(data->mSenderId, data->mData->data(),
                               static_cast<size_t>(data->mData->length()));
        return true;
    }
    if (auto* const joined = dynamic_cast<RoutingClientJoinedGroupOp*>(op)) {
        if (joined->mGroupId != mGroupId)
            return false;
        mCarrier->MemberJoined(joined->mClientId);
        return true;
    }
    if (auto* const left = dynamic_cast<RoutingClientLeftGroupOp*>(op)) {
        if (left->mGroupId != mGroupId)
            return false;
        mCarrier->MemberLeft(left->mClientId);
        return true;
    }
    if (auto* const attempt = dynamic_cast<RoutingGroupJoinAttemptOp*>(op)) {
        LobbyGame* const game = mSession->GetGame();
        RoutingLogic* const routing = LobbyGetRoutingLogic();
        if (attempt->mGroupId != mGroupId || game == nullptr || routing == nullptr ||
            routing->GetConnection() == nullptr)
            return false;
        // An ask-to-join game asks the user (the routing logic's join-attempt event, answered
        // by an AcceptClientEvent); the others decide at once.
        if (game->mAskToJoin)
            return false;
        // Ask-to-join has already been handled, so it wins when both flags are set. An
        // invitation-only game starts from refusal and is opened only by a room client with the
        // same id that is marked invited.
        bool accept = !game->mInviteOnly;
        if (game->mInviteOnly) {
            for (const SmartPtr<LobbyClient>& client : routing->GetRoomClients()->GetClients())
                if (client->mClientId == attempt->mClientId && client->mInvited)
                    accept = true;
        }
        routing->GetConnection()->AcceptClient(mGroupId, attempt->mClientId, accept, std::wstring(),
                                               Completion(this, &InternetGameLogic::OnDone));
        return true;
    }
    return false;
}

bool InternetGameLogic::HandleControl(const int controlId, ComponentEvent* /*event*/)
{
    // Off the internet screen the same control ids are left for other handlers.
    if (!LobbyOnInternetScreen())
        return false;
    switch (controlId) {
    case LobbyControl_HostGame: HostGame(); return true;
    case LobbyControl_LeaveGame: Leave(); return true;
    case LobbyControl_StartGame: StartOrReady(); return true;
    case LobbyControl_RefreshGameList: RefreshGameList(); return true;
    default: return false;
    }
}

bool InternetGameLogic::HandleEvent(ComponentEvent* const event)
{
    if (event->mEventType == LobbyEvent_JoinGame) {
        auto* const join = dynamic_cast<JoinGameEvent*>(event);
        if (join == nullptr || !join->mGame || join->mGame->mGameType != LobbyGameType_Internet)
            return false;
        // The event counts as handled even when Join refuses, so its result is not passed on.
        Join(join->mGame.get());
        return true;
    }
    return false;
}

InternetGameLogic* LobbyGetInternetGameLogic()
{
    LobbyLogicManager* const manager = LobbyGetLogicManager();
    if (manager == nullptr)
        return nullptr;
    // Found by type among the manager's logics, the first match winning; null when there is no
    // manager or no such logic, so callers must check.
    for (const SmartPtr<LobbyLogic>& logic : manager->GetLogics())
        if (auto* const games = dynamic_cast<InternetGameLogic*>(logic.get()))
            return games;
    return nullptr;
}

} // namespace QORAPI
