// Chunk 5 of a saved game: the players of the world with their units, in slot order, with the
// local player's index and the world's number of players; behind them, after a mark, every
// player's active groups (a chunk that ends with the players loads without them).
#pragma once

#include <cstdint>
#include <vector>

#include "FSPersistent.h"

class VHPlayer;
class VHWorld;

constexpr std::int64_t kVHPPlayerHelperTag = 5;

class VHPPlayerHelper : public FSPersistent
{
public:
    // For loading: no players, number of players 3.
    VHPPlayerHelper();
    // For saving: the world's non-empty slots 0 to 16 in order (the world keeps them).
    explicit VHPPlayerHelper(const VHWorld& world);
    // A helper made for loading deletes the players nobody took (GetPlayers hands them over).
    ~VHPPlayerHelper() override;
    VHPPlayerHelper(const VHPPlayerHelper&) = delete;
    VHPPlayerHelper& operator=(const VHPPlayerHelper&) = delete;

    // Every player's checksum, then the local player index.
    void GetChecksum(ESChecksum& checksum) const override;
    // Player count, number of players, local index, then per player its kind (0 human, 1
    // computer) and record. A kind of another value ends the read with keseBadData; so does a
    // player count that the bytes left cannot hold (at least 4 bytes each) or one beyond 17.
    ESResult Load(unsigned long major, unsigned long minor, FSFile& file) override;
    // keseBadData for a helper made for loading or without players.
    ESResult Save(unsigned long major, unsigned long minor, FSFile& file) override;
    FSPersistent* CreateDefault() const override { return new VHPPlayerHelper(); }

    // kvhpNotAvailable unless the helper was made for loading and read a player's kind.
    ESResult GetLocalPlayerIndex(unsigned long& index) const;
    // The loaded players, handed over to the caller.
    ESResult GetPlayers(std::vector<VHPlayer*>& players);
    unsigned long GetNumberOfPlayers() const { return mNumberOfPlayers; }

private:
    void RebuildAllies();

    std::vector<VHPlayer*> mPlayers;
    unsigned long mLocalPlayerIndex = 0;
    unsigned long mNumberOfPlayers = 3;
    bool mForLoading = true;
    bool mLoaded = false;
};
