// What changed in the look of the world between the last two writes of the units' render states
// (VHUnitRenderState.h), so that a frame drawn at the first of them can be brought to the second
// by making again only the records of the units that changed, instead of every record.
//
// Each write compares everything a frame reads of each unit of the world's players with what the
// write before found: a complex unit whose look changed goes on the list; anything else that
// changed (a simple unit such as a tree, a unit added, removed or carried, a player's colour,
// sight or alliances, a tile's memories) marks the whole world changed; a tile whose units or
// sight changed is named. It is
// presentation data only: nothing simulated reads it, and checksums and saved games leave it out.
#pragma once

#include <cstdint>
#include <vector>

class VHComplexUnit;
class VHWorld;

constexpr uint8_t kVHRenderPlacement = 1;
constexpr uint8_t kVHRenderPlacementAndTile = 2;

struct VHRenderChanges
{
    // The world of the last write, the render stamps of the write before it and of it
    // (kVHRenderStateNever when there was none), whether anything beyond the listed units changed,
    // and the listed units, each once, in the order of their players' lists.
    const VHWorld* mWorld = nullptr;
    uint64_t mFrom = ~uint64_t{0};
    uint64_t mTo = ~uint64_t{0};
    bool mWhole = true;
    std::vector<VHComplexUnit*> mUnits;
    // For each listed unit, whether no more than its placement changed: its transformation, view
    // sphere, ground height and animation frames, everything else a frame reads of it the same
    // (kVHRenderPlacement), or that and the tile it is listed under, as when it walked to the next
    // tile (kVHRenderPlacementAndTile); else 0.
    std::vector<uint8_t> mPlacementOnly;
    // The contents bytes (RTSTileChanges.h) of the tiles whose unit lists or sight changed since
    // the write before, as often as they changed, when nothing else of any tile did: a frame makes
    // again whatever it made of them.
    std::vector<const uint8_t*> mTiles;
};

// The changes of the last write, read under the world's read lock while the log's own lock is
// held (writes of other worlds on other threads take it too).
void VHLockRenderChanges();
void VHUnlockRenderChanges();
const VHRenderChanges& VHGetRenderChanges();
