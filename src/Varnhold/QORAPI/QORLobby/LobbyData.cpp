/*
 * Keeps the lobby's records and answers questions about them, such as who is in a list or whether
 * a game can be joined or started. Games, players and detail rows come from static factory
 * pointers, or from the plain class where none is set. The lists hold their entries through
 * SmartPtr but hand out raw pointers, so a caller that keeps one past a removal needs its own
 * reference. The checks on a game run the lobby's tests first and the virtual hook last.
 */
#include "LobbyData.h"

namespace QORAPI {

LobbyGame::Factory LobbyGame::mGameFactory = nullptr;
LobbyPlayer::Factory LobbyPlayer::mPlayerFactory = nullptr;
ServerDetailsItem::Factory ServerDetailsItem::mItemFactoryFunc = nullptr;

void LobbyClientList::Add(LobbyClient* const client)
{
    if (client != nullptr)
        mClients.emplace_back(client);
}

bool LobbyClientList::Remove(LobbyClient* const client)
{
    for (auto it = mClients.begin(); it != mClients.end(); ++it) {
        if (it->get() == client) {
            mClients.erase(it);
            return true;
        }
    }
    return false;
}

LobbyClient* LobbyClientList::FindById(const uint16_t clientId) const
{
    for (const SmartPtr<LobbyClient>& c : mClients) {
        if (c->mClientId == clientId)
            return c.get();
    }
    return nullptr;
}

LobbyClient* LobbyClientList::FindByName(const GUIString& name) const
{
    for (const SmartPtr<LobbyClient>& c : mClients) {
        if (c->mName.CompareNoCase(name) == 0)
            return c.get();
    }
    return nullptr;
}

LobbyClientIterator::LobbyClientIterator(const LobbyClientList* const list)
{
    // Copies the references, so the list may change during the walk; a client removed meanwhile is
    // still visited and stays alive as long as the iterator.
    if (list != nullptr)
        mClients.assign(list->GetClients().begin(), list->GetClients().end());
}

bool LobbyClientIterator::HasMore() const
{
    return mAt < mClients.size();
}

LobbyClient* LobbyClientIterator::Next()
{
    return HasMore() ? mClients[mAt++].get() : nullptr;
}

LobbyGame::LobbyGame() : mClientList(new LobbyClientList()) {}

LobbyGame::~LobbyGame() = default;

SmartPtr<LobbyGame> LobbyGame::CreateGame(const LobbyGameType type)
{
    SmartPtr<LobbyGame> game(mGameFactory != nullptr ? mGameFactory() : new LobbyGame());
    // A factory's null is passed on to the caller, not replaced by a plain game.
    if (game)
        game->mGameType = type;
    return game;
}

bool LobbyGame::CanJoin() const
{
    if (mMaxPlayers > 0 && mPlayers >= mMaxPlayers)
        return false;
    if (mInviteOnly && (mInvited & 1) == 0 && !mIAmHost)
        return false;
    if (mInProgress)
        return false;
    return GetJoinStatusHook() == 0;
}

bool LobbyGame::CanStartGame() const
{
    if (!mIAmHost || mInProgress)
        return false;
    // The captain and clients without a player do not hold up the start; everyone else must be
    // ready.
    for (const SmartPtr<LobbyClient>& c : mClientList->GetClients()) {
        if (c->HasPlayer() && c->mClientId != mCaptainId && !c->IsReady())
            return false;
    }
    return CanStartGameHook();
}

bool LobbyGame::CanReady() const
{
    return !mIAmHost && !mInProgress && CanReadyHook();
}

bool LobbyGame::MatchesRoomSpec(const int flags) const
{
    // Bit 4 takes Internet games and bit 8 Lan or Direct ones, so 12 takes all three; a game of
    // type None never matches.
    if ((flags & 4) != 0 && mGameType == LobbyGameType_Internet)
        return true;
    if ((flags & 8) != 0 && (mGameType == LobbyGameType_Lan || mGameType == LobbyGameType_Direct))
        return true;
    return false;
}

bool LobbyGameList::Remove(LobbyGame* const game)
{
    for (auto it = mGames.begin(); it != mGames.end(); ++it) {
        if (it->get() == game) {
            const size_t at = static_cast<size_t>(it - mGames.begin());
            mGames.erase(it);
            // Later games move down one place, so the cursor follows or a walk would skip one:
            // with mAt 2, removing game 0 makes it 1. Removing the game at mAt leaves the cursor
            // on its successor.
            if (mAt > at)
                --mAt;
            return true;
        }
    }
    return false;
}

SmartPtr<LobbyPlayer> LobbyPlayer::CreatePlayer()
{
    return SmartPtr<LobbyPlayer>(mPlayerFactory != nullptr ? mPlayerFactory() : new LobbyPlayer());
}

bool LobbyPlayer::ReadData(const uint8_t* const, const size_t, size_t& used)
{
    // Success with no bytes used: the plain record takes nothing from the message.
    used = 0;
    return true;
}

void LobbyPlayer::WriteData(std::vector<uint8_t>&) const {}

bool LobbyPlayer::IsTeammate(const LobbyPlayer*) const
{
    return false;
}

bool LobbyClient::IsTeammate(const LobbyClient* const other) const
{
    return other != nullptr && mPlayer && other->mPlayer &&
           mPlayer->IsTeammate(other->mPlayer.get());
}

bool LobbyClient::IsCaptain(const LobbyGame* const game) const
{
    // Both ids start as kLobbyNoClientId; without this test a client with no id would pass for
    // captain of a game that has none.
    return game != nullptr && mClientId != kLobbyNoClientId && game->mCaptainId == mClientId;
}

bool LobbyClient::IsMuted(const LobbyGame* const game) const
{
    return game != nullptr && (mFlags & LobbyClient_Muted) != 0;
}

int LobbyServer::GetNumClients() const
{
    if (mConnected && mClients)
        return mClients->GetNumClients();
    return mDirectoryClients;
}

LobbyClient* LobbyServer::FindClient(const uint16_t clientId) const
{
    return mClients ? mClients->FindById(clientId) : nullptr;
}

SmartPtr<ServerDetailsItem> ServerDetailsItem::CreateItem()
{
    return SmartPtr<ServerDetailsItem>(mItemFactoryFunc != nullptr ? mItemFactoryFunc()
                                                                   : new ServerDetailsItem());
}

} // namespace QORAPI
