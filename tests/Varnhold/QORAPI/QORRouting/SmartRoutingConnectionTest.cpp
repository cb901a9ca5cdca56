/*
 * Checks how a routing connection turns server messages into a local model of clients, groups and
 * members, and how its ignore list, name lookup, command words and cursors behave on top of that
 * model. The first fixture plays the server itself: it builds message bodies by hand, feeds them
 * to the connection and compares the resulting maps, so ids, order and failures are fully under
 * the test's control. The second runs two such connections against a lobby server and waits for
 * each model to catch up with the other player's actions. The last starts from a directory address
 * or from the lobby script and goes through login before it registers. In all of them registration
 * comes first, because it fills the model afresh and loads the ignore file.
 */
#include "SmartRoutingConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <fstream>
#include <string>
#include <vector>

#include "AccountOps.h"
#include "GetCertOp.h"
#include "GetDirOp.h"
#include "QORAuth/QORAuthTestSupport.h"
#include "RoutingGroupRequests.h"
#include "RoutingNotifications.h"
#include "RoutingTestSupport.h"

using namespace QORAPI;
using namespace QORTest;

namespace {

// A member record of a member-list reply that carries names: length, id, flags, name.
Field MemberRecord(uint16_t id, const std::wstring& name, uint8_t flags = 0)
{
    Wire bytes;
    // The length counts what follows it, not its own two bytes: for "Kor" it is 2 + 1 + 2 + 6 =
    // 11, and the record takes 13 bytes. Each wchar_t is written as a single two-byte unit, so
    // names given here must stay within U+FFFF.
    PutInt(bytes, 2 + 1 + 2 + 2 * name.size(), 2);
    PutInt(bytes, id, 2);
    PutInt(bytes, flags, 1);
    PutInt(bytes, name.size(), 2);
    for (const wchar_t unit : name)
        PutInt(bytes, static_cast<uint64_t>(unit), 2);
    return Raw(bytes);
}

struct Member
{
    uint16_t mId;
    std::wstring mName;
};

// Body 29. With a status other than 0 the reply ends after the group id, and the members given are
// not written at all; a status of -1 travels as 0xFFFF.
Wire MemberList(uint16_t group, const std::vector<Member>& members, int16_t status = 0)
{
    std::vector<Field> fields{U16(static_cast<uint16_t>(status)), U16(group)};
    if (status == 0) {
        fields.push_back(U8(1));
        fields.push_back(U16(0));
        fields.push_back(U16(members.size()));
        for (const Member& member : members)
            fields.push_back(MemberRecord(member.mId, member.mName));
    }
    return Body(29, fields);
}

// Body 8, a client's arrival on the server. It belongs to no group yet, so this alone adds to the
// client map and to no member map.
Wire JoinedServer(uint16_t id, const std::wstring& name)
{
    return Body(8, {U16(id), W2(name), U32(0)});
}

Wire JoinedGroup(uint16_t group, uint16_t id, const std::wstring& name)
{
    return Body(7, {U8(1), U16(group), U16(id), U8(0), W2(name)});
}

// Body 9 takes a client out of one group only. The tests build the two wider events inline: body
// 10 for a client leaving the server and body 33 for a group being deleted.
Wire LeftGroup(uint16_t group, uint16_t id)
{
    return Body(9, {U16(group), U16(id)});
}

// Body 32. Tests feed it before Join, so that the group already has its record and name when the
// join reply, which names it by id, arrives.
Wire GroupCreated(uint16_t group, const std::wstring& name)
{
    return Body(32, {U16(group), W2(name), U16(50), U32(0), U32(0)});
}

// The value 4 is the one the lobby test passes to SendChat for a line addressed to a client
// instead of a room.
Wire PeerChat(uint16_t sender, const std::wstring& text)
{
    return Body(47, {U16(sender), U16(4), W2(text), U16(0)});
}

// Lays out an ignore file: 16-bit units in which a zero ends each name. The units are written as
// given, so a case can hold unpaired surrogates or leave out the last zero.
Wire Utf16File(const std::vector<uint16_t>& units)
{
    Wire bytes;
    for (const uint16_t unit : units)
        PutInt(bytes, unit, 2);
    return bytes;
}

class SmartRoutingConnectionTest : public RoutingWireTest
{
public:
    // mSmart and the base's mConnection must be the same object: the feeding helpers go through
    // mConnection, while the tests read the model through mSmart. The default completion collects
    // the notifications that no request of the test's own is waiting for.
    SmartRoutingConnectionTest()
    {
        mConnection = mSmart;
        mSmart->SetDefaultCompletion(mDone.get());
    }

    void Feed(const Wire& body) { Deliver(*mConnection, body); }

    void Register(uint16_t id, const std::wstring& name, uint32_t extraFlags = 0)
    {
        // The op has to be pending before its reply is fed, since the reply is what completes it.
        // The SmartPtr keeps it alive so that its status can still be read afterwards.
        auto* op = new RoutingRegisterClientOp(mConnection.get(), name, L"", 0, extraFlags, 0, 0);
        const SmartPtr<RoutingRegisterClientOp> pending = Pending(op);
        Feed(Body(51, {U16(0), U16(id), W2(name), U32(0)}));
        // An ASSERT in a helper returns from the helper only. The calling test goes on, so a
        // failed registration shows up there as further failures.
        ASSERT_EQ(QS_Success, pending->GetStatus());
    }

    // Joins the group with its member list requested and answers with the members given.
    void Join(uint16_t group, const std::vector<Member>& members)
    {
        auto* op = new RoutingJoinGroupOp(mConnection.get());
        op->mGroupId = group;
        // Flag 1 asks for the member list, which is why two bodies follow: 41 answers the join and
        // 29 brings the members. The status is read only after both.
        op->mJoinFlags = 1;
        const SmartPtr<RoutingJoinGroupOp> pending = Pending(op);
        Feed(Body(41, {U16(0), U16(group), W2(L"")}));
        Feed(MemberList(group, members));
        ASSERT_EQ(QS_Success, pending->GetStatus());
    }

    // Returns null when the map holds no such id. The pointer is borrowed from the map, so fetch
    // it again after feeding anything that could drop the record or replace the map.
    SmartRoutingClientInfo* Client(uint16_t id) const
    {
        const auto found = mSmart->GetClientMap().find(id);
        return found == mSmart->GetClientMap().end()
                   ? nullptr
                   : dynamic_cast<SmartRoutingClientInfo*>(found->second.get());
    }
    // Gives -1 for a client the model does not hold, which keeps "gone from the server" apart from
    // 0, "on the server but in no group".
    int Count(uint16_t id) const { return Client(id) ? Client(id)->mGroupCount : -1; }
    // Ids come out in the map's own order, and the expectations list them ascending. An unknown
    // group gives the same empty result as a group without members.
    std::vector<uint16_t> Members(uint16_t group) const
    {
        std::vector<uint16_t> ids;
        const auto found = mSmart->GetGroupMap().find(group);
        if (found != mSmart->GetGroupMap().end())
            for (const auto& [id, member] : found->second->mMembers)
                ids.push_back(id);
        return ids;
    }
    std::vector<uint16_t> ClientIds() const
    {
        std::vector<uint16_t> ids;
        for (const auto& [id, client] : mSmart->GetClientMap())
            ids.push_back(id);
        return ids;
    }
    std::string IgnorePath() const
    {
        return mFolder.Native(SmartRoutingConnection::kIgnoreFileName);
    }
    void WriteIgnoreFile(const Wire& bytes) const
    {
        // Opening the stream truncates, so each write replaces the file's earlier content. Binary
        // mode keeps the units byte for byte.
        std::ofstream file(IgnorePath(), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Wire ReadIgnoreFile() const
    {
        // A file that is missing or cannot be opened reads as empty, so an expectation of empty
        // content would not prove that the file exists.
        std::ifstream file(IgnorePath(), std::ios::binary);
        return Wire(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    SmartPtr<SmartRoutingConnection> mSmart{new SmartRoutingConnection};
};

// Follows one room through each way its membership can change and checks the member map and the
// clients' group counts together after every step. A count that drifted from the member maps would
// matter later, because with registration bit 2 it decides when a client is dropped.
TEST_F(SmartRoutingConnectionTest, JoinsMemberListsAndLeavesKeepEveryCountInStep)
{
    Register(5, L"Me");
    EXPECT_EQ(std::vector<uint16_t>{5}, ClientIds());
    ASSERT_TRUE(mSmart->GetMyClient());
    EXPECT_EQ(L"Me", mSmart->GetMyClient()->mName);
    EXPECT_EQ(5, mSmart->GetMyClientId());

    Feed(GroupCreated(10, L"Lobby"));
    Feed(JoinedServer(7, L"Kor"));
    Join(10, {{5, L"Me"}, {7, L"Kor"}});
    EXPECT_EQ(10, mSmart->GetCurrentGroupId());
    EXPECT_EQ((std::vector<uint16_t>{5, 7}), Members(10));
    EXPECT_EQ(1, Count(5));
    EXPECT_EQ(1, Count(7));
    // The member points at the client map's record, not a copy.
    EXPECT_EQ(Client(7), mSmart->GetGroupMap().at(10)->mMembers.at(7)->mClient.get());

    // A stranger joins: his record is made from the notification's name; a repeated join
    // notification neither adds a second member nor a second count.
    Feed(JoinedGroup(10, 8, L"Vel"));
    Feed(JoinedGroup(10, 8, L"Vel"));
    ASSERT_NE(nullptr, Client(8));
    EXPECT_EQ(L"Vel", Client(8)->mName);
    EXPECT_EQ(1, Count(8));

    // A member list without Kor takes him out of the room; he stays a client of the server.
    auto* list = new RoutingGetMembersOfGroupOp(mConnection.get());
    list->mGroupId = 10;
    Pending(list);
    // The reply replaces the known members {5, 7, 8} with {5, 8}. Only the one who is missing
    // loses a count, so 7 goes from 1 to 0 while 5 and 8 keep their 1 and are not counted twice.
    Feed(MemberList(10, {{5, L"Me"}, {8, L"Vel"}}));
    EXPECT_EQ((std::vector<uint16_t>{5, 8}), Members(10));
    EXPECT_EQ(0, Count(7));
    EXPECT_EQ((std::vector<uint16_t>{5, 7, 8}), ClientIds());

    Feed(LeftGroup(10, 8));
    EXPECT_EQ(std::vector<uint16_t>{5}, Members(10));
    EXPECT_EQ(0, Count(8));
    // Leaving the group brought 8 down to a count of 0 but kept his record; it takes leaving the
    // server to remove him from the client map.
    Feed(Body(10, {U16(8)}));
    EXPECT_EQ((std::vector<uint16_t>{5, 7}), ClientIds());
}

TEST_F(SmartRoutingConnectionTest, AFailedListReplyEmptiesItsMap)
{
    struct Case
    {
        const char* mName;
        std::function<RoutingOp*(RoutingConnection*)> mMake;
        Wire mReply;
        // Takes the fixture by reference, which is why its members are public: from a test class
        // derived from the fixture, protected members could not be reached through a reference to
        // the fixture type itself.
        std::function<bool(SmartRoutingConnectionTest&)> mEmptied;
    };
    const Case cases[] = {
        {"client list", [](RoutingConnection* c) { return new RoutingGetClientListOp(c); },
         Body(23, {U16(static_cast<uint16_t>(-1))}),
         [](SmartRoutingConnectionTest& t) { return t.ClientIds().empty(); }},
        {"group list", [](RoutingConnection* c) { return new RoutingGetGroupListOp(c); },
         Body(25, {U16(static_cast<uint16_t>(-1))}),
         [](SmartRoutingConnectionTest& t) { return t.mSmart->GetGroupMap().empty(); }},
        {"member list",
         [](RoutingConnection* c) {
             auto* op = new RoutingGetMembersOfGroupOp(c);
             op->mGroupId = 10;
             return op;
         },
         MemberList(10, {}, -1),
         [](SmartRoutingConnectionTest& t) { return t.Members(10).empty(); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.mName);
        // Every row starts with a new registration, which replaces what the previous row left
        // behind, and then fills all three maps again.
        Register(5, L"Me");
        Feed(GroupCreated(10, L"Lobby"));
        Join(10, {{5, L"Me"}});
        // Without this check a row could pass on a map that had been empty all along.
        ASSERT_FALSE(row.mEmptied(*this));
        const SmartPtr<RoutingOp> op = Pending(row.mMake(mConnection.get()));
        Feed(row.mReply);
        EXPECT_NE(QS_Success, op->GetStatus());
        EXPECT_TRUE(row.mEmptied(*this));
    }
}

// Deletion differs from leaving: body 33 removes the group's record but does not walk its members,
// so both clients still show a count of 1 with no group left in the map.
TEST_F(SmartRoutingConnectionTest, ADeletedGroupLeavesItsMembersCounts)
{
    Register(5, L"Me");
    Feed(GroupCreated(10, L"Lobby"));
    Join(10, {{5, L"Me"}, {7, L"Kor"}});
    Feed(Body(33, {U16(10)}));
    EXPECT_TRUE(mSmart->GetGroupMap().empty());
    EXPECT_EQ(1, Count(5));
    EXPECT_EQ(1, Count(7));
}

// Client 7 is in rooms 10 and 11, a count of 2. Leaving 10 brings him to 1 and he stays in either
// mode; leaving 11 brings him to 0, and then he is erased if the registration carried bit 2 and
// kept if it did not. The user's own record survives a count of 0 in both modes.
TEST_F(SmartRoutingConnectionTest, WithBit2AClientLeavesWithHisLastGroupButTheUserNever)
{
    for (const uint32_t extra : {0u, 2u}) {
        SCOPED_TRACE(extra);
        Register(5, L"Me", extra);
        Feed(GroupCreated(10, L"Lobby"));
        Feed(GroupCreated(11, L"Arena"));
        Join(10, {{5, L"Me"}, {7, L"Kor"}});
        // The user never joins room 11. Notifications about rooms he is not in update members and
        // counts all the same.
        Feed(JoinedGroup(11, 7, L"Kor"));
        Feed(LeftGroup(10, 7));
        ASSERT_NE(nullptr, Client(7)) << "he is still in the arena";
        Feed(LeftGroup(11, 7));
        EXPECT_EQ(extra == 0, Client(7) != nullptr);
        Feed(LeftGroup(10, 5));
        EXPECT_NE(nullptr, Client(5));
        EXPECT_EQ(0, Count(5));
    }
}

TEST_F(SmartRoutingConnectionTest, IgnoredClientsReachNoCompletionOthersDo)
{
    const struct
    {
        const char* mName;
        Wire mBody;
    } cases[] = {
        {"peer chat", PeerChat(7, L"hi")},
        {"invitation", Body(35, {U16(10), U16(7), U8(1), W2(L"come")})},
        {"join attempt", Body(36, {U16(7), U16(10), W2(L"let me in"), U8(0)})},
    };
    Register(5, L"Me");
    Feed(JoinedServer(7, L"Kor"));
    Feed(JoinedServer(8, L"Vel"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mName);
        // The first half of each pass is the control: it proves that this body does reach the
        // completion when its sender is not ignored. It also undoes the ignoring that the previous
        // row ended with.
        mSmart->IgnoreClient(Client(7), false);
        mDone->mOps.clear();
        Feed(row.mBody);
        EXPECT_EQ(1u, mDone->mOps.size());

        mSmart->IgnoreClient(Client(7), true);
        // Emptied again so that the check below sees only what the second feeding delivers, not
        // the op left over from the first.
        mDone->mOps.clear();
        Feed(row.mBody);
        EXPECT_TRUE(mDone->mOps.empty());
    }
    // Chat of someone the model does not hold is delivered, whatever the list says.
    mDone->mOps.clear();
    Feed(PeerChat(9, L"from nowhere"));
    EXPECT_EQ(1u, mDone->mOps.size());
    // Vel was never ignored.
    Feed(PeerChat(8, L"hello"));
    // Nothing was cleared since the chat from client 9, so the count is cumulative: one op from
    // him and one from client 8.
    EXPECT_EQ(2u, mDone->mOps.size());
}

TEST_F(SmartRoutingConnectionTest, IgnoredNamesCompareWithoutCase)
{
    Register(5, L"Me");
    Feed(JoinedServer(7, L"Kor"));
    Feed(JoinedServer(8, L"kor"));
    mSmart->IgnoreClient(Client(7), true);
    mSmart->IgnoreClient(Client(8), true);
    // "Kor" and "kor" are the same entry to the set, so ignoring the second client adds nothing.
    EXPECT_EQ(1u, mSmart->GetIgnoreSet().size());
    // A later client of the same name in capitals is ignored as he arrives.
    Feed(JoinedServer(9, L"KOR"));
    EXPECT_TRUE(Client(9)->mIgnored);
    mDone->mOps.clear();
    Feed(PeerChat(9, L"hi"));
    EXPECT_TRUE(mDone->mOps.empty());
}

// A name counts only once its zero unit has been read: "Kor" 0 "Vel" without a last zero yields
// just "Kor", and a stray odd byte at the end is dropped. The expected names stand in the set's
// order, not the file's, which is why the empty name comes before "K". The pair 0xD83D 0xDE00
// becomes one wchar_t: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
TEST_F(SmartRoutingConnectionTest, TheIgnoreFileLoadsAtRegistration)
{
    const uint16_t hi = 0xD83D, lo = 0xDE00; // U+1F600
    const struct
    {
        const char* mName;
        Wire mFile;
        std::vector<std::wstring> mNames;
    } cases[] = {
        {"two names", Utf16File({'K', 'o', 'r', 0, 'V', 'e', 'l', 0}), {L"Kor", L"Vel"}},
        {"no final end", Utf16File({'K', 'o', 'r', 0, 'V', 'e', 'l'}), {L"Kor"}},
        {"odd length",
         [] {
             Wire w = Utf16File({'K', 'o', 'r', 0});
             w.push_back('X');
             return w;
         }(),
         {L"Kor"}},
        {"two ends add the empty name", Utf16File({'K', 0, 0}), {L"", L"K"}},
        {"above U+FFFF", Utf16File({'A', hi, lo, 0}), {std::wstring(L"A") + wchar_t(0x1F600)}},
        {"a lone low surrogate stays", Utf16File({lo, 0}), {std::wstring(1, wchar_t(lo))}},
        {"empty", Wire(), {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mName);
        // A new model per row, so that names loaded for one row cannot pass for those of the next.
        mSmart = new SmartRoutingConnection;
        // mConnection still refers to the previous row's model here, so this closes the old
        // connection. Only after that do both pointers name the new one again.
        mConnection->Close();
        mConnection = mSmart;
        ASSERT_EQ(QS_Success, mConnection->ConnectBlock(Loopback(mListener.mPort), 5000));
        // The new connection has its own socket on the server side, and the replies fed below have
        // to go out through that one.
        mPeer = mListener.AcceptOne();
        // Must precede Register, because the file is read during registration.
        WriteIgnoreFile(row.mFile);
        Register(5, L"Me");
        const std::vector<std::wstring> loaded(mSmart->GetIgnoreSet().begin(),
                                               mSmart->GetIgnoreSet().end());
        EXPECT_EQ(row.mNames, loaded);
    }
}

TEST_F(SmartRoutingConnectionTest, TheIgnoreFileRoundTripsAndIsReplacedWhole)
{
    const std::wstring wide = std::wstring(L"Zo") + wchar_t(0x1F600);
    Register(5, L"Me");
    Feed(JoinedServer(7, L"Zo"));
    Feed(JoinedServer(8, L"Kor"));
    // The name is set on the record directly, so the character above U+FFFF does not have to pass
    // through the wire helpers.
    Client(7)->mName = wide;
    mSmart->IgnoreClient(Client(7), true);
    mSmart->IgnoreClient(Client(8), true);
    const Wire saved = ReadIgnoreFile();
    // The file follows the set's order, not the order of ignoring: "Kor" comes first although
    // client 7 was ignored before him. The wide character is split into its two surrogates, and
    // every name, the last included, gets its zero.
    EXPECT_EQ(Utf16File({'K', 'o', 'r', 0, 'Z', 'o', 0xD83D, 0xDE00, 0}), saved);
    // The list is first written to a neighbouring file with this suffix, and a finished save
    // leaves none behind.
    EXPECT_FALSE(std::filesystem::exists(IgnorePath() + ".new"));

    // The next copy cannot be written: the list on disk stays as it was instead of being emptied.
    std::filesystem::create_directory(IgnorePath() + ".new");
    // Taking a name off the list triggers a save as well. With a directory in the way the new copy
    // cannot be opened, and the old file must survive that, still naming "Kor".
    mSmart->IgnoreClient(Client(8), false);
    EXPECT_EQ(saved, ReadIgnoreFile());
    std::filesystem::remove(IgnorePath() + ".new");

    SmartPtr<SmartRoutingConnection> other(new SmartRoutingConnection);
    // Loads without a registration, straight from the file the failed save left alone. Hence two
    // names and not one, with the surrogate pair joined into a single wchar_t again.
    other->LoadIgnoreSet();
    EXPECT_EQ(2u, other->GetIgnoreSet().size());
    EXPECT_EQ(1u, other->GetIgnoreSet().count(wide));
}

TEST_F(SmartRoutingConnectionTest, AnEmptyProductNameSwitchesTheFileOff)
{
    WriteIgnoreFile(Utf16File({'K', 'o', 'r', 0}));
    // Has to come before Register, which would otherwise load "Kor" from the file just written.
    mSmart->SetProductName("");
    Register(5, L"Me");
    EXPECT_TRUE(mSmart->GetIgnoreSet().empty());
    // The prepared file goes first, so that if one exists at the end, only the ignoring below can
    // have written it.
    std::filesystem::remove(IgnorePath());
    mSmart->IgnoreClient(Client(5), true);
    EXPECT_FALSE(std::filesystem::exists(IgnorePath()));
}

// The results form a scale: 0 for no match, 1 for several equally good ones, 2 for a single name
// that begins with the query, 3 for a single full match, all without regard to case. A full match
// beats partial ones, so "ko" against Ko, Kor and Korvu gives 3. When the result is 1, the out
// parameter holds the first match. An empty query matches everybody, and a query longer than the
// name matches nobody.
TEST_F(SmartRoutingConnectionTest, FindClientResolvesTypedNames)
{
    const struct
    {
        std::vector<std::wstring> mNames; // ids 1, 2, ... in this order
        std::wstring mQuery;
        int mResult;
        uint16_t mFound; // 0: out untouched
    } cases[] = {
        {{L"Kor", L"Korvu"}, L"ko", 1, 1}, {{L"Kor", L"Ko"}, L"ko", 3, 2},
        {{L"kor", L"KOR"}, L"Kor", 1, 1},  {{L"Korvu"}, L"KOR", 2, 1},
        {{L"Korvu"}, L"", 2, 1},           {{L"Kor", L"Vel"}, L"", 1, 1},
        {{L"Kor", L"Vel"}, L"Zed", 0, 0},  {{L"Ko", L"Kor", L"Korvu"}, L"ko", 3, 1},
        {{L"Kor"}, L"Korvu", 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << "query " << std::string(row.mQuery.begin(), row.mQuery.end()));
        Register(100, L"Me");
        // The user's own record is taken out so that only the row's names can match. Left in, "Me"
        // would also match the empty query, and the row with Korvu alone would give 1 instead of
        // 2.
        Feed(Body(10, {U16(100)}));
        for (size_t i = 0; i < row.mNames.size(); ++i)
            Feed(JoinedServer(static_cast<uint16_t>(i + 1), row.mNames[i]));
        SmartPtr<SmartRoutingClientInfo> out;
        EXPECT_EQ(row.mResult, mSmart->FindClient(row.mQuery, out));
        if (row.mFound == 0) {
            EXPECT_FALSE(out);
        } else {
            ASSERT_TRUE(out);
            EXPECT_EQ(row.mFound, out->mClientId);
        }
    }
    // The threshold uses the scale of the results above: 3 admits only a single full match, while
    // 2 admits a single partial one too.
    mSmart->SetAllowPartialNameMatch(false);
    EXPECT_EQ(3, mSmart->GetNameMatchThreshold());
    mSmart->SetAllowPartialNameMatch(true);
    EXPECT_EQ(2, mSmart->GetNameMatchThreshold());
}

TEST_F(SmartRoutingConnectionTest, CommandWordsDefaultAndAreReplacedUpperCase)
{
    const SmartRoutingConnection::CommandMap expected{
        {L"W", InputCommand_Whisper},
        {L"WHISPER", InputCommand_Whisper},
        {L"ME", InputCommand_Emote},
        {L"EMOTE", InputCommand_Emote},
        {L"I", InputCommand_Ignore},
        {L"IGNORE", InputCommand_Ignore},
        {L"AWAY", InputCommand_Away},
        {L"AFK", InputCommand_Away},
        {L"MOD", InputCommand_Moderator},
        {L"SMUTE", InputCommand_ServerMute},
        {L"SBAN", InputCommand_ServerBan},
        {L"MUTE", InputCommand_Mute},
        {L"BAN", InputCommand_Ban},
        {L"UNMUTE", InputCommand_Unmute},
        {L"SUNMUTE", InputCommand_ServerUnmute},
    };
    EXPECT_EQ(expected, mSmart->GetCommandMap());
    // Words are stored in upper case, so "w" replaces the entry for "W" instead of standing beside
    // it. Only "INVITE" is new, which makes 15 + 1 = 16 entries.
    mSmart->AddCommandString(L"w", InputCommand_Emote);
    mSmart->AddCommandString(L"invite", InputCommand_Invite);
    EXPECT_EQ(InputCommand_Emote, mSmart->GetCommandMap().at(L"W"));
    EXPECT_EQ(InputCommand_Invite, mSmart->GetCommandMap().at(L"INVITE"));
    EXPECT_EQ(expected.size() + 1, mSmart->GetCommandMap().size());
    mSmart->ClearCommandStrings();
    EXPECT_TRUE(mSmart->GetCommandMap().empty());
}

TEST_F(SmartRoutingConnectionTest, CursorsNeverOutliveTheMapsTheyWalk)
{
    Register(5, L"Me");
    Feed(JoinedServer(7, L"Kor"));
    Feed(GroupCreated(10, L"Lobby"));
    Feed(GroupCreated(11, L"Arena"));
    Join(10, {{5, L"Me"}, {7, L"Kor"}});

    SmartRoutingConnection::ClientInfo client;
    SmartRoutingConnection::GroupInfo group;
    SmartRoutingConnection::MemberInfo member;
    // Starting puts each cursor on the first element, and each call of a GetNext method hands out
    // the current one and steps on. After one call apiece the client cursor rests on 7 and the
    // group cursor on 11, the very elements erased next.
    mSmart->StartClientItr();
    mSmart->StartGroupItr();
    ASSERT_TRUE(mSmart->StartMemberItr(10));
    ASSERT_TRUE(mSmart->GetNextClient(client));
    ASSERT_TRUE(mSmart->GetNextGroup(group));
    ASSERT_TRUE(mSmart->GetNextMember(member));
    EXPECT_EQ(L"Me", member.mName);

    // Erasing the element under a cursor moves the cursor on.
    Feed(Body(10, {U16(7)}));
    Feed(Body(33, {U16(11)}));
    // Both cursors stood on the last element of their map, so moving on from the erased one leaves
    // nothing to hand out.
    EXPECT_FALSE(mSmart->GetNextClient(client));
    EXPECT_FALSE(mSmart->GetNextGroup(group));

    // A registration replaces both maps: every iteration ends instead of reading them.
    mSmart->StartClientItr();
    mSmart->StartGroupItr();
    Feed(JoinedServer(8, L"Vel"));
    Register(6, L"Me");
    // Clients 5 and 8 and both cursors' starting points were still unread when the registration
    // came, so a false here means that the walk was ended, not that it had run out.
    EXPECT_FALSE(mSmart->GetNextClient(client));
    EXPECT_FALSE(mSmart->GetNextGroup(group));
    // This cursor was never restarted: it still belonged to room 10 of the replaced group map.
    EXPECT_FALSE(mSmart->GetNextMember(member));
    mSmart->StartClientItr();
    ASSERT_TRUE(mSmart->GetNextClient(client));
    // The new map holds the new user alone; 5 and 8 went with the old registration.
    EXPECT_EQ(6, client.mClientId);
    EXPECT_FALSE(mSmart->GetNextClient(client));
}

TEST_F(SmartRoutingConnectionTest, ClosingForgetsTheUserButKeepsTheModel)
{
    Register(5, L"Me");
    Feed(JoinedServer(7, L"Kor"));
    mConnection->Close();
    // The close takes effect on the model when the core is pumped, so the checks have to come
    // after this. The clients stay readable until the next registration replaces them.
    mThreadless.mCore.Pump(0, 0);
    EXPECT_EQ(0, mSmart->GetMyClientId());
    EXPECT_FALSE(mSmart->GetMyClient());
    EXPECT_EQ((std::vector<uint16_t>{5, 7}), ClientIds());
}

// Two players' connections on the built lobby server with its committed configuration.
class SmartRoutingLobbyTest : public RoutingLobbyTest
{
protected:
    // The base's two players are given these models as their connections, so everything the base
    // does to connect and register them fills the models under test.
    SmartRoutingLobbyTest() : RoutingLobbyTest(CommittedConfig(), {})
    {
        mHost.mConnection = mHostModel;
        mGuest.mConnection = mGuestModel;
        // Each player needs an ignore file of his own. With a shared one, the list saved by the
        // host would be loaded by the guest at his next registration.
        mHostModel->SetProductName(mFolder.Game("host_ignore.bin"));
        mGuestModel->SetProductName(mFolder.Game("guest_ignore.bin"));
    }

    // The standing room of that name in the client's model, after a group list; 0 when absent.
    uint16_t RoomId(Client& client, SmartRoutingConnection& model, const std::wstring& name)
    {
        client.mConnection->GetGroupList(0xFF, client.mDone.get());
        // A list that failed or did not arrive also ends in 0, so a caller cannot tell that from a
        // room that does not exist.
        RoutingGetGroupListOp* list = Wait<RoutingGetGroupListOp>(client);
        if (list == nullptr || list->GetStatus() != QS_Success)
            return 0;
        // Taken only after the wait, so the core is never pumped with the lock held. It then
        // covers the whole walk over the live map.
        AutoCrit lock(model.GetModelLock());
        for (const auto& [id, group] : model.GetGroupMap())
            if (group->mName == name)
                return id;
        return 0;
    }
    static std::vector<uint16_t> Members(SmartRoutingConnection& model, uint16_t room)
    {
        std::vector<uint16_t> ids;
        AutoCrit lock(model.GetModelLock());
        const auto found = model.GetGroupMap().find(room);
        if (found != model.GetGroupMap().end())
            for (const auto& [id, member] : found->second->mMembers)
                ids.push_back(id);
        return ids;
    }
    static int Count(SmartRoutingConnection& model, uint16_t id)
    {
        // The SmartPtr keeps the record alive while its count is read, even if the map drops it
        // meanwhile. As in the fixture above, -1 means unknown and 0 means in no group.
        const SmartPtr<SmartRoutingClientInfo> client = model.GetClient(id);
        return client ? client->mGroupCount : -1;
    }
    bool Pump(const std::function<bool()>& done) { return PumpUntil(mThreadless.mCore, done); }
    // Searches every notice kept so far, not just the newest, so each line a test sends needs a
    // text of its own.
    bool HeardChat(Client& client, const std::wstring& text) const
    {
        for (const SmartPtr<AsyncOp>& op : client.mNotices->mOps)
            if (auto* chat = dynamic_cast<RoutingPeerChatOp*>(op.get());
                chat && chat->mText == text)
                return true;
        return false;
    }

    TestFolder mFolder;
    SmartPtr<SmartRoutingConnection> mHostModel{new SmartRoutingConnection};
    SmartPtr<SmartRoutingConnection> mGuestModel{new SmartRoutingConnection};
};

TEST_F(SmartRoutingLobbyTest, TwoPlayersMeetInAStandingRoomChatIgnoreAndReconnect)
{
    ASSERT_TRUE(mLobby.mReady);
    Connect(mHost, L"Kor");
    Connect(mGuest, L"Vel");
    // Each model knows both players: the guest from the client list of its registration, the
    // host from the arrival.
    EXPECT_TRUE(mGuestModel->GetClient(mHost.mId));
    ASSERT_TRUE(Pump([&] { return static_cast<bool>(mHostModel->GetClient(mGuest.mId)); }));
    EXPECT_EQ(L"Vel", mHostModel->GetClient(mGuest.mId)->mName);

    const uint16_t room = RoomId(mHost, *mHostModel, L"Lobby");
    ASSERT_NE(0, room);
    EXPECT_EQ(room, RoomId(mGuest, *mGuestModel, L"Lobby"));

    mHost.mConnection->JoinGroup(room, L"", L"", 1, 0, mHost.mDone.get());
    ASSERT_EQ(QS_Success, Wait<RoutingJoinGroupOp>(mHost)->GetStatus());
    EXPECT_EQ(std::vector<uint16_t>{mHost.mId}, Members(*mHostModel, room));
    EXPECT_EQ(1, Count(*mHostModel, mHost.mId));
    // The guest has not joined yet: his model learns of the host's entry from the server's
    // notification, which may need some pumping to arrive.
    ASSERT_TRUE(Pump([&] { return Members(*mGuestModel, room).size() == 1; }));

    mGuest.mConnection->JoinGroup(room, L"", L"", 1, 0, mGuest.mDone.get());
    ASSERT_EQ(QS_Success, Wait<RoutingJoinGroupOp>(mGuest)->GetStatus());
    // The server hands out the ids, so which player has the lower one is not assumed. Sorting the
    // pair matches the ascending order in which Members lists them.
    const std::vector<uint16_t> both{std::min(mHost.mId, mGuest.mId),
                                     std::max(mHost.mId, mGuest.mId)};
    EXPECT_EQ(both, Members(*mGuestModel, room));
    ASSERT_TRUE(Pump([&] { return Members(*mHostModel, room) == both; }));
    EXPECT_EQ(1, Count(*mHostModel, mGuest.mId));
    EXPECT_EQ(room, mGuestModel->GetCurrentGroupId());

    // Chat through the room and privately.
    mGuest.mConnection->SendChat(L"hello room", 0, room, nullptr);
    // With 4 the target is a client id; with 0, as in the line before, it is a room id.
    mGuest.mConnection->SendChat(L"psst", 4, mHost.mId, nullptr);
    ASSERT_TRUE(Pump([&] { return HeardChat(mHost, L"hello room") && HeardChat(mHost, L"psst"); }));

    // The host ignores the guest: the guest's next lines reach nobody. His leaving comes after
    // them on the same connection, so once it is seen the lines would have been too.
    mHostModel->IgnoreClient(mHostModel->GetClient(mGuest.mId).get(), true);
    mGuest.mConnection->SendChat(L"are you there", 4, mHost.mId, nullptr);
    mGuest.mConnection->SendChat(L"anyone", 0, room, nullptr);
    mGuest.mConnection->LeaveGroup(room, mGuest.mDone.get());
    ASSERT_EQ(QS_Success, Wait<RoutingLeaveGroupOp>(mGuest)->GetStatus());
    ASSERT_TRUE(Pump([&] { return Members(*mHostModel, room).size() == 1; }));
    EXPECT_FALSE(HeardChat(mHost, L"are you there"));
    EXPECT_FALSE(HeardChat(mHost, L"anyone"));
    // The count is 0 and not -1, because the guest has left the room but is still on the server.
    EXPECT_EQ(0, Count(*mHostModel, mGuest.mId));

    // The guest reconnects in the middle of a walk of its clients: the walk ends, and a new one
    // reads the new registration's map. The host's list still ignores him under his new id.
    SmartRoutingConnection::ClientInfo walked;
    mGuestModel->StartClientItr();
    ASSERT_TRUE(mGuestModel->GetNextClient(walked));
    // Kept for the checks below, since the registration after the reconnect overwrites mId.
    const uint16_t oldId = mGuest.mId;
    mGuest.mConnection->Close();
    mThreadless.mCore.Pump(0, 0);
    // (GetClient would still hand out the departed record to the completion of his leaving.)
    ASSERT_TRUE(Pump([&] {
        AutoCrit lock(mHostModel->GetModelLock());
        return mHostModel->GetClientMap().count(oldId) == 0;
    }));
    Connect(mGuest, L"Vel");
    EXPECT_NE(oldId, mGuest.mId);
    EXPECT_EQ(mGuest.mId, mGuestModel->GetMyClientId());
    // One of two clients had been handed out, so without the new registration a second would still
    // follow.
    EXPECT_FALSE(mGuestModel->GetNextClient(walked));
    std::vector<uint16_t> walk;
    mGuestModel->StartClientItr();
    while (mGuestModel->GetNextClient(walked))
        walk.push_back(walked.mClientId);
    EXPECT_EQ(
        (std::vector<uint16_t>{std::min(mHost.mId, mGuest.mId), std::max(mHost.mId, mGuest.mId)}),
        walk);
    ASSERT_TRUE(Pump([&] { return static_cast<bool>(mHostModel->GetClient(mGuest.mId)); }));
    // The ignore list holds names, not ids, so the record made for the new id is marked as soon as
    // he arrives as "Vel" again.
    EXPECT_TRUE(mHostModel->GetClient(mGuest.mId)->mIgnored);
    mGuest.mConnection->SendChat(L"still me", 4, mHost.mId, nullptr);
    // Ignoring works in one direction: the host's own lines still reach the guest he ignores.
    mHost.mConnection->SendChat(L"ping", 4, mGuest.mId, nullptr);
    ASSERT_TRUE(Pump([&] { return HeardChat(mGuest, L"ping"); }));

    // A standing room stays when its last member leaves.
    mHost.mConnection->LeaveGroup(room, mHost.mDone.get());
    ASSERT_EQ(QS_Success, Wait<RoutingLeaveGroupOp>(mHost)->GetStatus());
    // Asks the server for a fresh list, so this shows that the room still exists there and not
    // just in the guest's model.
    EXPECT_EQ(room, RoomId(mGuest, *mGuestModel, L"Lobby"));
    EXPECT_TRUE(Members(*mGuestModel, room).empty());
}

class SmartRoutingDirectoryTest : public testing::Test
{
protected:
    void SetUp() override { UseVerifierKeySetting(mFolder); }
    // TearDown runs before the fixture's members are destroyed, so the setting is dropped while
    // the folder it was given still exists.
    void TearDown() override { DropVerifierKeySetting(); }

    // The service of that name under /Varnhold/Services of the walked tree.
    static SmartPtr<ServerContext> Service(const DirEntityMap& dirs, const wchar_t* name)
    {
        SmartPtr<ServerContext> context(new ServerContext);
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. On failure
        // the context comes back without the address, and the caller's comparison fails as well.
        EXPECT_TRUE(context->AddAddressesFromDir(dirs, L"/Varnhold/Services", name)) << name;
        return context;
    }
    static std::set<IPAddr> Addresses(ServerContext& context)
    {
        std::set<IPAddr> out;
        context.CopyAddresses(out);
        return out;
    }

    TestFolder mFolder;
    ThreadlessCore mThreadless;
};

// The committed configuration with every service at a port of the system's choice: from the
// directory's printed address a player finds authentication, the accounts and routing, makes an
// account, logs in with it and registers on routing over the authenticated connection.
TEST_F(SmartRoutingDirectoryTest, ADirectoryWalkLeadsANewAccountToItsLoginAndRegistration)
{
    TestLobby lobby(CommittedConfig());
    ASSERT_TRUE(lobby.mReady);
    SmartPtr<GetDirOp> walk(new GetDirOp(OrderedContext({lobby.Address("directory")}).get()));
    walk->GetRequestData()->mPath = L"/Varnhold";
    // Added to the flags already set. The recursion brings the services below the path in this one
    // request, so the lookups that follow need no further round trip.
    walk->GetRequestData()->mGetFlags |= DirGet_Recursive;
    ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *walk, RunMode_Blocking));
    // A reference into the walk's own request data, so walk has to live as long as dirs is used.
    const DirEntityMap& dirs = walk->GetRequestData()->GetDirEntityMap();
    const SmartPtr<ServerContext> authentication = Service(dirs, L"Authentication");
    const SmartPtr<ServerContext> accounts = Service(dirs, L"DBProxy");
    const SmartPtr<ServerContext> routing = Service(dirs, L"Routing");
    EXPECT_EQ(std::set<IPAddr>{lobby.Address("authentication")}, Addresses(*authentication));
    EXPECT_EQ(std::set<IPAddr>{lobby.Address("dbproxy")}, Addresses(*accounts));
    const std::set<IPAddr> routers = Addresses(*routing);
    // An ASSERT, unlike the two checks before it, because the connection below dereferences the
    // first address of this set.
    ASSERT_EQ(std::set<IPAddr>{lobby.Address("routing")}, routers);

    // The account does not exist yet, so creating it cannot rest on a login. This context has a
    // placeholder user and no password, is never logged in, and only accompanies the request with
    // the authentication server's address.
    SmartPtr<AuthContext> keys(new AuthContext(L"nobody", L"Varnhold", L""));
    keys->SetLoginSecretFile(mFolder.Game("_qorlogin.ks"));
    keys->SetServerContext(authentication.get());
    SmartPtr<CreateAccountOp> create(new CreateAccountOp(accounts.get(), keys.get()));
    create->mUserName = L"Newcomer";
    create->mPassword = L"s3cret";
    create->mEmail = "player@example.org";
    create->SetMaxTimes(5000, 5000, 5000);
    ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *create, RunMode_Blocking))
        << create->GetReplyText();

    // A second context with the name and password just registered. Its login can succeed only
    // because the account was created first.
    SmartPtr<AuthContext> player(new AuthContext(L"Newcomer", L"Varnhold", L"s3cret"));
    player->SetLoginSecretFile(mFolder.Game("_qorlogin.ks"));
    player->SetServerContext(authentication.get());
    SmartPtr<GetCertOp> login(new GetCertOp(player.get()));
    ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *login, RunMode_Blocking));

    SmartPtr<SmartRoutingConnection> model(new SmartRoutingConnection);
    model->SetProductName(mFolder.Game("ignore.bin"));
    SmartPtr<KeepingCompletion> done(new KeepingCompletion);
    // Given before connecting and after the login has succeeded, so the connection starts out with
    // a context that has its certificate.
    model->SetAuth(player.get(), AuthType_Encrypt);
    ASSERT_EQ(QS_Success, model->ConnectBlock(*routers.begin(), 5000));
    model->Register(L"Newcomer", L"", 0, 0, 0x15, 0, done.get());
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] { return !done->mOps.empty(); }));
    auto* registered = done->Last<RoutingRegisterClientOp>();
    ASSERT_NE(nullptr, registered);
    EXPECT_EQ(QS_Success, registered->GetStatus());
    ASSERT_TRUE(model->GetMyClient());
    EXPECT_EQ(L"Newcomer", model->GetMyClient()->mName);
    EXPECT_NE(0, model->GetMyClientId());
    model->Close();
    // Lets the close run its course before the kept ops are released.
    mThreadless.mCore.Pump(0, 0);
    done->mOps.clear();
}

// The lobby as a person starts it, every service at a port of the system's choice: two of the
// configuration's players log in, register over authenticated connections, meet in a standing
// chat room and chat through it.
TEST_F(SmartRoutingDirectoryTest, TheLobbyScriptServesTwoPlayersWhoLogInMeetAndChat)
{
    TestFolder state;
    ::setenv("VH_LOBBY_SERVER_PROGRAM", VH_LOBBY_SERVER_PROGRAM, 1);
    ::setenv("VH_LOBBY_STATE", state.Native("lobby").c_str(), 1);
    // The process gets the two variables from the test's environment when it starts, and they are
    // removed again right afterwards so that later tests do not see them. With every port given as
    // 0, the real ones have to be asked of the server object once it is ready.
    VHLobbyTest::LobbyServerProcess server(
        {"--common", "0", "--http", "0", "--directory", "0", "--firewall", "0", "--authentication",
         "0", "--dbproxy", "0", "--routing", "0", "--routing2", "0", "--ping-sockets", "0"},
        false, std::string(VH_SOURCE_DIR) + "/scripts/lobby-server");
    ::unsetenv("VH_LOBBY_SERVER_PROGRAM");
    ::unsetenv("VH_LOBBY_STATE");
    ASSERT_TRUE(server.WaitReady());
    ASSERT_NE(0, server.Port("routing"));

    struct Player
    {
        Player(const std::wstring& name, const std::wstring& password)
            : mName(name), mPassword(password)
        {}
        std::wstring mName;
        std::wstring mPassword;
        SmartPtr<AuthContext> mContext;
        SmartPtr<SmartRoutingConnection> mModel{new SmartRoutingConnection};
        // Two completions keep answers and notices apart. Since mDone receives only what the
        // player asked for, run can tell that a request has finished by its growth alone.
        SmartPtr<KeepingCompletion> mDone{new KeepingCompletion};
        SmartPtr<KeepingCompletion> mNotices{new KeepingCompletion};
    };
    Player players[2] = {{L"alice", L"wonderland"}, {L"bob", L"builder"}};
    // Runs one request of the player's and waits for its completion.
    const auto run = [&](Player& player, const std::function<void()>& call) -> AsyncOp* {
        // Returns the newest op once there is one more than before, or null if none came. It
        // relies on one request at a time per player; with two outstanding, the first to finish
        // would be taken for the one just made. The op stays owned by mDone.
        const size_t before = player.mDone->mOps.size();
        call();
        if (!PumpUntil(mThreadless.mCore, [&] { return player.mDone->mOps.size() > before; }))
            return nullptr;
        return player.mDone->mOps.back().get();
    };
    for (Player& player : players) {
        SCOPED_TRACE(std::string(player.mName.begin(), player.mName.end()));
        player.mContext = new AuthContext(player.mName, L"Varnhold", player.mPassword);
        player.mContext->SetLoginSecretFile(
            mFolder.Game(std::string(player.mName.begin(), player.mName.end()) + ".ks"));
        // The server context starts out empty, and the one address added next is the port the
        // script's server reported.
        player.mContext->SetServerContext(OrderedContext({}).get());
        player.mContext->AddAddress(Loopback(server.Port("authentication")));
        SmartPtr<GetCertOp> login(new GetCertOp(player.mContext.get()));
        ASSERT_EQ(QS_Success, RunToEnd(mThreadless.mCore, *login, RunMode_Blocking));
        // An empty product name switches the ignore file off, so these players neither read nor
        // leave one.
        player.mModel->SetProductName(std::string());
        player.mModel->SetDefaultCompletion(player.mNotices.get());
        player.mModel->SetAuth(player.mContext.get(), AuthType_Encrypt);
        ASSERT_EQ(QS_Success, player.mModel->ConnectBlock(Loopback(server.Port("routing")), 5000));
        AsyncOp* registered = run(player, [&] {
            player.mModel->Register(player.mName, L"", 0, 0, 0x15, 0, player.mDone.get());
        });
        ASSERT_NE(nullptr, registered);
        ASSERT_EQ(QS_Success, registered->GetStatus());
    }
    Player& alice = players[0];
    Player& bob = players[1];
    // Each lists the rooms, as the lobby does on entering: the standing rooms were there before
    // either registered.
    for (Player& player : players) {
        AsyncOp* listed =
            run(player, [&] { player.mModel->GetGroupList(0xFF, player.mDone.get()); });
        ASSERT_NE(nullptr, listed);
        ASSERT_EQ(QS_Success, listed->GetStatus());
    }
    uint16_t room = 0;
    std::vector<std::wstring> rooms;
    {
        // The lock is confined to this block, so it is released before the joins below start
        // pumping again.
        AutoCrit lock(bob.mModel->GetModelLock());
        for (const auto& [id, group] : bob.mModel->GetGroupMap()) {
            rooms.push_back(group->mName);
            // The id is the server's, so the one found in bob's model serves for both players.
            if (group->mName == L"Lobby")
                room = id;
        }
    }
    // The walk follows the map, so the names are expected in order of room id. The comparison is
    // exact: a room added to, renamed in or moved within the configuration has to be changed here
    // too.
    EXPECT_EQ((std::vector<std::wstring>{L"Lobby", L"Newcomers", L"Tournaments", L"Quick Play Open",
                                         L"Quick Play Novice", L"Quick Play Intermediate",
                                         L"Quick Play Advanced", L"Quick Play Expert"}),
              rooms);
    ASSERT_NE(0, room);
    for (Player& player : players) {
        AsyncOp* joined = run(
            player, [&] { player.mModel->JoinGroup(room, L"", L"", 1, 0, player.mDone.get()); });
        ASSERT_NE(nullptr, joined);
        ASSERT_EQ(QS_Success, joined->GetStatus());
    }
    const uint16_t aliceId = alice.mModel->GetMyClientId();
    // Alice joined first, so the member list of her own join did not include bob. She learns of
    // him from a notification, and only after that is his record certain to be there for the name
    // check below.
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] {
        const SmartPtr<RoutingGroupInfo> group = alice.mModel->GetGroup(room);
        return group && group->mMembers.count(bob.mModel->GetMyClientId()) == 1;
    }));
    EXPECT_EQ(L"bob", alice.mModel->GetClient(bob.mModel->GetMyClientId())->mName);

    alice.mModel->SendChat(L"hello bob", 0, room, nullptr);
    ASSERT_TRUE(PumpUntil(mThreadless.mCore, [&] {
        for (const SmartPtr<AsyncOp>& op : bob.mNotices->mOps)
            if (auto* chat = dynamic_cast<RoutingPeerChatOp*>(op.get());
                chat && chat->mText == L"hello bob" && chat->mSenderId == aliceId)
                return true;
        return false;
    }));
    for (Player& player : players) {
        player.mModel->Close();
        mThreadless.mCore.Pump(0, 0);
        player.mDone->mOps.clear();
        player.mNotices->mOps.clear();
    }
}

} // namespace
