// The lobby events' own rules: room-spec matching, taken marks, change kinds and the readings of
// special values.
#include "LobbyEvents.h"

#include "LobbyData.h"

#include <gtest/gtest.h>

using namespace QORAPI;

namespace {

TEST(LobbyEventsTest, RoomSpecsTakenMarksAndKinds)
{
    // The first argument is what is asked for, the second what the room offers. Every asked bit
    // must be offered, so Chat | Team fails against Chat alone, while 0 asks for nothing and
    // matches.
    EXPECT_TRUE(LobbyRoomSpecMatches(LobbyRoomSpec_Chat, LobbyRoomSpec_Chat | LobbyRoomSpec_Internet));
    EXPECT_TRUE(LobbyRoomSpecMatches(0, LobbyRoomSpec_Chat));
    EXPECT_FALSE(LobbyRoomSpecMatches(LobbyRoomSpec_Chat | LobbyRoomSpec_Team, LobbyRoomSpec_Chat));

    SmartPtr<LobbyFriend> pal(new LobbyFriend());
    SmartPtr<AnnounceFriendEvent> announce(new AnnounceFriendEvent(pal.get(), LobbyChange_Modify, 4));
    EXPECT_FALSE(announce->mTaken);
    EXPECT_TRUE(announce->Take());
    EXPECT_FALSE(announce->Take()) << "only the first control answers";
    EXPECT_EQ(announce->mEventType, LobbyEvent_AnnounceFriend);
    EXPECT_TRUE(LobbyEvent::IsLobbyEvent(announce.get()));

    struct Kind
    {
        int mChange;
        bool mAdd, mDelete, mModify;
    };
    // The change number picks exactly one kind: 0 is an add, 1 a delete and 2 a modify.
    for (const Kind k : {Kind{0, true, false, false}, Kind{1, false, true, false},
                         Kind{2, false, false, true}}) {
        SmartPtr<FriendChangedEvent> e(new FriendChangedEvent(pal.get(), k.mChange));
        EXPECT_EQ(e->IsAdd(), k.mAdd);
        EXPECT_EQ(e->IsDelete(), k.mDelete);
        EXPECT_EQ(e->IsModify(), k.mModify);
    }
}

TEST(LobbyEventsTest, SpecialValues)
{
    SmartPtr<FriendActionEvent> zero(new FriendActionEvent(FriendAction_Locate, nullptr, 0));
    EXPECT_EQ(zero->mMode, 5) << "mode 0 reads as 5";
    SmartPtr<FriendActionEvent> two(new FriendActionEvent(FriendAction_Locate, nullptr, 2));
    EXPECT_EQ(two->mMode, 2);
    // 0xFFFF is the value for no particular group and reads back as 0, while an ordinary number
    // such as 7 comes back unchanged.
    SmartPtr<JoinRoomEvent> any(new JoinRoomEvent(IPAddr(), 0xFFFF));
    EXPECT_EQ(any->GetGroupToJoin(), 0);
    SmartPtr<JoinRoomEvent> seven(new JoinRoomEvent(IPAddr(), 7));
    EXPECT_EQ(seven->GetGroupToJoin(), 7);
    // The kind is a set of bits, not a single value: 2 | 256 = 258 makes the line an emote and a
    // team line at once, and leaves whisper and warning unset.
    SmartPtr<RecvChatEvent> chat(new RecvChatEvent(1, 2 | 256, nullptr, GUIString("hi"), nullptr));
    EXPECT_TRUE(chat->IsEmote());
    EXPECT_TRUE(chat->IsTeam());
    EXPECT_FALSE(chat->IsWhisper());
    EXPECT_FALSE(chat->IsWarning());
}

} // namespace
