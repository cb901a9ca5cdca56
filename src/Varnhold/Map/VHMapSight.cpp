// Visibility passes of the game map: water-only sight circles and the scenario clean-up.
#include <atomic>
#include <cstdint>
#include <vector>

#include "VHDoppelgangerManager.h"
#include "VHMap.h"
#include "VHMapSightBatch.h"
#include "UPrefetch.h"
#include "VHMiniMap.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUUTileGeometry.h"
#include "VHWorld.h"

// Adds and removes circles of sight over water tiles, keeping the players' counts and the local
// display in step, and prepares the map for saving. AddSight and RemoveSight both go through
// ChangeSight, which steps the player's count on each water tile of the circle and, where the
// local player may see it, the tile's fog, its minimap cell and the sight version. Counts are
// stepped and not set, so an add is undone by a remove with the same arguments. PrepareSave stands
// apart: it drops explored marks and the players' doppelganger registrations.
long gSightUpdatesEnabled = 1;

void VHMap::AddSight(VHPlayer* player, float x, float y, float radius, bool shared)
{
    ChangeSight(player, x, y, radius, shared, true);
}

void VHMap::RemoveSight(VHPlayer* player, float x, float y, float radius, bool shared)
{
    ChangeSight(player, x, y, radius, shared, false);
}

// A player's own sight is shown whether shared or not; another player's needs the shared flag, the
// alliance and mSharedLOS set on both sides.
bool VHMap::IsSightShownLocally(const VHPlayer* player, bool shared)
{
    const VHPlayer* const local = gWorld != nullptr ? gWorld->GetCurrentPlayer() : nullptr;
    if (local == nullptr || player == nullptr)
        return false;
    if (player == local)
        return true;
    return shared && local->IsAlliedWith(player) && local->mSharedLOS && player->mSharedLOS;
}

void VHMap::ShowSightLocally(long x, long y, bool add)
{
    if (VHChangeFogLocally(*this, x, y, add))
        VHCountSightChanges(*this, 1);
}

bool VHChangeFogLocally(VHMap& map, long x, long y, bool add)
{
    GETMTile* const record = map.GetMeshTile(x, y);
    if (record == nullptr)
        return false;
    if (gMiniMap != nullptr) {
        if (add)
            gMiniMap->CountCellOn(x, y);
        else
            gMiniMap->CountCellOff(x, y);
    }
    // The display count follows the per-player rules: seen counts above 1, explored stays.
    const uint16_t fog = record->GetFog();
    // From 0 the count jumps to 2, so that taking the same sight away leaves 1, explored: 0, 2, 1.
    // A remove at 0 or 1 leaves the fog alone.
    if (add)
        record->SetFog(static_cast<uint16_t>(fog == 0 ? 2 : fog + 1));
    else if (fog >= 2)
        record->SetFog(static_cast<uint16_t>(fog - 1));
    return true;
}

void VHCountSightChanges(VHMap& map, unsigned long changes)
{
    if (changes > 0)
        map.mTerrainMesh.mSightVersion += changes;
}

void VHPrefetchTileAndVisibility(const VHMap& map, long x, long y)
{
    map.PrefetchTile(x, y);
    const VHTile* const tile = map.GetTileAtLocation(x, y);
    if (tile == nullptr || map.mTilePool == nullptr || map.mVisibilityPool == nullptr)
        return;
    // Tiles made from the pool hold the words of the same place in the visibility pool; for any
    // other tile the guess only asks for bytes that are not used.
    const uintptr_t first = reinterpret_cast<uintptr_t>(map.mTilePool);
    // Compared as integers, because the order of pointers that may lie in different arrays is
    // unspecified in C++.
    const uintptr_t at = reinterpret_cast<uintptr_t>(tile);
    if (at < first || at >= first + map.mNumTilesCreated * sizeof(VHTile))
        return;
    const uintptr_t index = (at - first) / sizeof(VHTile);
    UPrefetch(&map.mVisibilityPool[index * RTSTile::WordsFor(map.mNumPlayers)]);
}

void VHMap::ChangeSight(VHPlayer* player, float x, float y, float radius, bool shared, bool add)
{
    if (gSightUpdatesEnabled != 1 || player == nullptr)
        return;
    // Asked once per pass, so every tile of the circle gets the same answer.
    const bool display = IsSightShownLocally(player, shared);
    std::vector<U2DPoint<long>> tiles;
    GE3DPoint centre;
    centre.x = x;
    centre.y = y;
    VHGetTilesNearPoint(centre, radius, tiles);
    for (const U2DPoint<long>& tile : tiles) {
        GETMTile* const record = GetMeshTile(tile.mX, tile.mY);
        // A tile counts as water when any of the low seven bits is set; 0x80 alone is skipped.
        if (record == nullptr || (record->mWaterInfo & 0x7F) == 0)
            continue;
        if (add) {
            if (shared)
                player->AddSharedSightAt(tile);
            else
                player->AddOwnSightAt(tile);
        } else if (shared) {
            player->RemoveSharedSightAt(tile);
        } else {
            player->RemoveOwnSightAt(tile);
        }
        if (display)
            ShowSightLocally(tile.mX, tile.mY, add);
    }
}

void VHMap::PrepareSave()
{
    const unsigned long players = mNumPlayers;
    for (unsigned long slot = 1; slot < players; ++slot) {
        for (unsigned long i = 0; mTiles != nullptr && i < mGridSize * mGridSize; ++i) {
            RTSTile* const tile = mTiles[i];
            // Just the exact explored value is reset; a slot that sees the tile now keeps its
            // count. Slot 0 is left alone in both loops.
            if (tile != nullptr && tile->GetRawSightCount(slot) == kRTSSightExplored)
                tile->SetSightCount(slot, kRTSSightUnexplored);
        }
    }
    if (gDoppelgangerManager == nullptr || gWorld == nullptr)
        return;
    for (unsigned long slot = 1; slot < players && slot < kRTSMapMaxPlayers; ++slot) {
        VHPlayer* const player = gWorld->mPlayers[slot];
        if (player != nullptr)
            gDoppelgangerManager->UnregisterPlayer(player);
    }
}
