// Sight circles on the tile map. A radius turns into tile offsets through 33 precomputed rings:
// ring r holds the offsets whose distance from the centre, rounded up, is r, so a circle of radius
// R is rings 0 to R and a move of at most one tile only touches the two outer rings. Sight is added
// to a player's shared sight (the player and those who share sight with it) and, when the local
// player sees through that player, to the local visible map and the minimap.
#pragma once

#include <vector>

class VHPlayer;

// One tile offset from a sight centre.
struct VHSightOffset
{
    float x;
    float y;
};

// The largest ring: no sight reaches further than this many tiles.
constexpr long kVHSightRingMax = 32;

extern std::vector<VHSightOffset> gSightRings[kVHSightRingMax + 1];
extern bool gSightRingsBuilt;

// Builds the rings once; later calls do nothing.
void VHBuildSightRings();

// Whole circles around a centre (map coordinates), radius rounded to nearest and at most 32.
void VHAddSightCircle(float x, float y, float radius, VHPlayer* player);
void VHRemoveSightCircle(float x, float y, float radius, VHPlayer* player);
// The rim points of the two outer rings that a short move uncovers around the new centre (add) or
// leaves behind around the old one (remove).
void VHAddSightRingStep(float oldX, float oldY, float newX, float newY, float radius,
                        VHPlayer* player);
void VHRemoveSightRingStep(float oldX, float oldY, float newX, float newY, float radius,
                           VHPlayer* player);
// Moves a circle: the ring steps for a move of at most one tile each way, whole circles otherwise;
// adding always comes before removing, so that tiles both circles cover never drop to unseen.
void VHMoveSightCircle(float oldX, float oldY, float newX, float newY, float radius,
                       VHPlayer* player);
