// The data model's rules: joining, room specs, skill levels, the factories and the lists.
#include "LobbyData.h"

#include <gtest/gtest.h>

using namespace QORAPI;

namespace {

// Lets a case choose what the game's hook answers: CanJoin is expected to refuse on status 3 and
// to go on with its other rules on 0.
class GameSideGame : public LobbyGame
{
public:
    int GetJoinStatusHook() const override { return mStatus; }
    int mStatus = 0;
};

LobbyGame* MakeGameSideGame()
{
    return new GameSideGame();
}

TEST(LobbyDataTest, CanJoin)
{
    struct Case
    {
        const char* mName;
        int mPlayers;
        int mMax;
        bool mInviteOnly;
        uint8_t mInvited;
        bool mHost;
        bool mInProgress;
        int mHookStatus;
        bool mCanJoin;
    };
    // A maximum of 0 means no limit, so 50 players still leave room, while 8 of 8 is full. For an
    // invitation-only game bit 1 of mInvited opens the door and bit 2 alone does not. The host
    // gets into the own game without an invitation.
    const Case cases[] = {
        {"open", 2, 8, false, 0, false, false, 0, true},
        {"no maximum", 50, 0, false, 0, false, false, 0, true},
        {"full", 8, 8, false, 0, false, false, 0, false},
        {"invitation only", 1, 8, true, 0, false, false, 0, false},
        {"invited", 1, 8, true, 1, false, false, 0, true},
        {"invited bit only", 1, 8, true, 2, false, false, 0, false},
        {"own game", 1, 8, true, 0, true, false, 0, true},
        {"in progress", 1, 8, false, 0, false, true, 0, false},
        {"the game refuses", 1, 8, false, 0, false, false, 3, false},
    };
    LobbyGame::mGameFactory = &MakeGameSideGame;
    for (const Case& c : cases) {
        SmartPtr<LobbyGame> game = LobbyGame::CreateGame(LobbyGameType_Internet);
        // The cast shows that CreateGame went through the factory, and gives access to mStatus,
        // which LobbyGame does not have.
        auto* const own = dynamic_cast<GameSideGame*>(game.get());
        ASSERT_NE(own, nullptr);
        game->mPlayers = c.mPlayers;
        game->mMaxPlayers = c.mMax;
        game->mInviteOnly = c.mInviteOnly;
        game->mInvited = c.mInvited;
        game->mIAmHost = c.mHost;
        game->mInProgress = c.mInProgress;
        own->mStatus = c.mHookStatus;
        EXPECT_EQ(game->CanJoin(), c.mCanJoin) << c.mName;
        EXPECT_EQ(game->mGameType, LobbyGameType_Internet);
    }
    // The factory is static: with it cleared, CreateGame has to fall back to a plain game, and
    // later tests start without the hook.
    LobbyGame::mGameFactory = nullptr;
    EXPECT_EQ(dynamic_cast<GameSideGame*>(LobbyGame::CreateGame(LobbyGameType_Lan).get()), nullptr);
}

TEST(LobbyDataTest, RoomSpecsAndSkillLevels)
{
    struct Case
    {
        LobbyGameType mType;
        int mFlags;
        bool mMatches;
    };
    // An Internet game matches flag 4 but not 8, a Lan game 8 but not 4. The last case asks with 1
    // | 2 = 3, which holds neither, and the Internet game is turned down.
    const Case cases[] = {
        {LobbyGameType_Internet, 4, true}, {LobbyGameType_Internet, 8, false},
        {LobbyGameType_Lan, 8, true},      {LobbyGameType_Direct, 8 | 2, true},
        {LobbyGameType_Lan, 4, false},     {LobbyGameType_Internet, 1 | 2, false},
    };
    for (const Case& c : cases) {
        SmartPtr<LobbyGame> game = LobbyGame::CreateGame(c.mType);
        EXPECT_EQ(game->MatchesRoomSpec(c.mFlags), c.mMatches) << c.mType << " " << c.mFlags;
    }
    LobbyGame game;
    EXPECT_EQ(game.mPing, LobbyPing_Never);
    // The order matters: 4 is stored first, so the 0 after 5 shows that a level out of range
    // resets the skill instead of keeping the old value or being cut down to 4.
    for (const auto& [given, kept] : {std::pair{4, 4}, std::pair{5, 0}, std::pair{-1, 0}}) {
        game.SetSkillLevel(given);
        EXPECT_EQ(game.mSkillLevel, kept) << given;
    }
}

TEST(LobbyDataTest, ClientListsAndCaptain)
{
    SmartPtr<LobbyClientList> list(new LobbyClientList());
    SmartPtr<LobbyClient> a(new LobbyClient());
    a->mName = GUIString("Anna");
    a->mClientId = 3;
    SmartPtr<LobbyClient> b(new LobbyClient());
    b->mName = GUIString("bert");
    b->mClientId = 9;
    list->Add(a.get());
    list->Add(b.get());
    // The lookup by name ignores case: "ANNA" finds the client stored as "Anna".
    EXPECT_EQ(list->FindByName(GUIString("ANNA")), a.get());
    EXPECT_EQ(list->FindById(9), b.get());
    EXPECT_EQ(list->FindById(kLobbyNoClientId), nullptr);
    LobbyClientIterator it(list.get());
    std::vector<LobbyClient*> order;
    while (it.HasMore())
        order.push_back(it.Next());
    EXPECT_EQ(order, (std::vector<LobbyClient*>{a.get(), b.get()}));

    LobbyGame game;
    // The captain is recognised by id: 9 is the id of b, not of a.
    game.mCaptainId = 9;
    EXPECT_TRUE(b->IsCaptain(&game));
    EXPECT_FALSE(a->IsCaptain(&game));
    EXPECT_FALSE(a->HasPlayer());
    a->mPlayer = LobbyPlayer::CreatePlayer();
    EXPECT_TRUE(a->HasPlayer());
    // Having a player record is not enough to be ready; the record's own mReady must be set as
    // well.
    EXPECT_FALSE(a->IsReady());
    a->mPlayer->mReady = true;
    EXPECT_TRUE(a->IsReady());
    // Remove tells whether the client was in the list, so the second call answers false. The
    // test's own SmartPtr keeps the client alive after the list has let go of it.
    EXPECT_TRUE(list->Remove(a.get()));
    EXPECT_FALSE(list->Remove(a.get()));
    EXPECT_EQ(list->GetNumClients(), 1);

    LobbyServer server;
    server.mDirectoryClients = 40;
    server.mClients = list;
    EXPECT_EQ(server.GetNumClients(), 40) << "unconnected: the directory's count";
    // The same call changes its source here: 40 was the directory's figure, and 1 is the length of
    // the list, which holds just b after the removal above.
    server.mConnected = true;
    EXPECT_EQ(server.GetNumClients(), 1);
    EXPECT_EQ(server.FindClient(9), b.get());
}

TEST(LobbyDataTest, GameListsIterateInOrder)
{
    SmartPtr<LobbyGameList> list(new LobbyGameList(LobbyGameType_Lan));
    SmartPtr<LobbyGame> games[3] = {new LobbyGame(), new LobbyGame(), new LobbyGame()};
    for (const auto& g : games)
        list->Add(g.get());
    list->Rewind();
    EXPECT_EQ(list->Next(), games[0].get());
    // One game has been passed when it is removed, and the other two move forward by one. A
    // position merely counted from the front would now skip games[1] and give games[2].
    EXPECT_TRUE(list->Remove(games[0].get()));
    EXPECT_EQ(list->Next(), games[1].get()) << "removing a passed game keeps the place";
    EXPECT_EQ(list->Next(), games[2].get());
    EXPECT_FALSE(list->HasMore());
    EXPECT_EQ(list->GetGameType(), LobbyGameType_Lan);
}

} // namespace
