// Sight circles through the precomputed rings. Every tile the circle covers is found from the
// ring offsets alone, without a distance test per tile; a move of at most one tile each way only
// visits the two outer rings, and compares each of their points with the other centre.
#include "VHSightRings.h"

#include <cstdint>

#include "UPrefetch.h"
#include "VHMap.h"
#include "VHMapSightBatch.h"
#include "VHPlayer.h"
#include "VHTile.h"
#include "VHUnit.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

std::vector<VHSightOffset> gSightRings[kVHSightRingMax + 1];
bool gSightRingsBuilt = false;

namespace {

// The smallest r with r * r >= n: the distance of an offset rounded up, in integers.
long CeilSquareRoot(long n)
{
    long r = 0;
    while (r * r < n)
        ++r;
    return r;
}

// Map coordinates to tile coordinates; sight centres lie well inside the 32-bit range.
long TileOf(float value)
{
    const long truncated = static_cast<long>(value);
    return static_cast<float>(truncated) > value ? truncated - 1 : truncated;
}

// The radius as a ring number: rounded to nearest, at most the last ring (below 0: no ring).
long RingOf(float radius)
{
    const float limited =
        radius < static_cast<float>(kVHSightRingMax) ? radius : static_cast<float>(kVHSightRingMax);
    return static_cast<long>(VHRoundToInt32(limited));
}

// One player's sight on the tiles of a pass: the shared sight of the player and, when the local
// player sees through it, the local visible map. The tiles of a circle or a rim lie on many rows
// of the map, so a pass queues them and asks for all of them from memory in stages before it
// changes them in the order they came (see UPrefetch): the tile table's entries, then the tiles,
// then their visibility words and terrain records. The queue only decides when the bytes arrive,
// never which tiles change or in which order.
class SightPass
{
public:
    SightPass(VHPlayer* player, bool add)
        : mMap(gWorld != nullptr ? gWorld->GetMap() : nullptr), mPlayer(player), mAdd(add),
          mShowLocally(VHMap::IsSightShownLocally(player, true))
    {
        if (mMap != nullptr)
            mGridSize = static_cast<long>(mMap->mGridSize);
        // The world builds the rings when it is made; a pass before that builds them once.
        if (!gSightRingsBuilt)
            VHBuildSightRings();
    }

    bool IsReady() const { return mMap != nullptr && mPlayer != nullptr; }

    // The whole circle: rings 0 to the radius.
    void Circle(float x, float y, float radius)
    {
        const long last = RingOf(radius);
        for (long ring = 0; ring <= last; ++ring) {
            for (const VHSightOffset& offset : gSightRings[ring])
                Queue(x + offset.x, y + offset.y);
        }
        Flush();
    }

    // The points of the two outer rings around (x, y) that lie beyond the radius from the other
    // centre.
    void RingStep(float x, float y, float otherX, float otherY, float radius)
    {
        const long last = RingOf(radius);
        const float limit = static_cast<float>(last) * static_cast<float>(last);
        for (long ring = last - 1; ring <= last; ++ring) {
            if (ring < 0)
                continue;
            for (const VHSightOffset& offset : gSightRings[ring]) {
                const float px = x + offset.x;
                const float py = y + offset.y;
                const float dx = px - otherX;
                const float dy = py - otherY;
                if (limit < dx * dx + dy * dy)
                    Queue(px, py);
            }
        }
        Flush();
    }

private:
    struct QueuedTile
    {
        long x;
        long y;
    };
    // Tiles a queue holds before it is worked off.
    static constexpr size_t kQueueSize = 256;

    // Points off the map's table change nothing.
    void Queue(float x, float y)
    {
        const long tx = TileOf(x);
        const long ty = TileOf(y);
        if (tx < 0 || ty < 0 || tx >= mGridSize || ty >= mGridSize)
            return;
        mQueue[mCount++] = QueuedTile{tx, ty};
        if (mCount == kQueueSize)
            Flush();
    }

    void Flush()
    {
        for (size_t i = 0; i < mCount; ++i)
            mMap->PrefetchTileEntry(mQueue[i].x, mQueue[i].y);
        for (size_t i = 0; i < mCount; ++i) {
            VHPrefetchTileAndVisibility(*mMap, mQueue[i].x, mQueue[i].y);
            if (mShowLocally)
                UPrefetch(mMap->GetMeshTile(mQueue[i].x, mQueue[i].y));
        }
        if (!mAdd) {
            // A tile the pass hides has its units looked at for the player's memory of them: the
            // first unit node of such a tile, then its unit.
            for (size_t i = 0; i < mCount; ++i) {
                if (const RTSTUnitList* const node = UnitsOfHidden(mQueue[i].x, mQueue[i].y))
                    UPrefetch(node);
            }
            for (size_t i = 0; i < mCount; ++i) {
                if (const RTSTUnitList* const node = UnitsOfHidden(mQueue[i].x, mQueue[i].y)) {
                    UPrefetch(node->mUnit);
                    UPrefetch(&node->mUnit->mUnitClass);
                }
            }
        }
        unsigned long shown = 0;
        for (size_t i = 0; i < mCount; ++i)
            shown += Change(mQueue[i].x, mQueue[i].y) ? 1 : 0;
        // The renderer's change counter moves once for the whole queue, after all its tiles.
        VHCountSightChanges(*mMap, shown);
        mCount = 0;
    }

    // The unit list of a tile that this removal may leave unseen by the player (its count is at
    // most the lowest seen count); null for every other tile.
    const RTSTUnitList* UnitsOfHidden(long tx, long ty) const
    {
        const VHTile* const tile = mMap->GetTileAtLocation(tx, ty);
        if (tile == nullptr || tile->mUnitList == nullptr || mPlayer->mPlayerNumber < 0)
            return nullptr;
        const uint16_t count =
            tile->GetRawSightCount(static_cast<unsigned long>(mPlayer->mPlayerNumber));
        return count <= kRTSSightSeen ? tile->mUnitList : nullptr;
    }

    // Whether the local visible map changed.
    bool Change(long tx, long ty) const
    {
        VHTile* const tile = mMap->GetTileAtLocation(tx, ty);
        if (tile == nullptr)
            return false;
        if (mAdd)
            mPlayer->AddSharedSight(tile, tx, ty);
        else
            mPlayer->RemoveSharedSight(tile);
        return mShowLocally && VHChangeFogLocally(*mMap, tx, ty, mAdd);
    }

    VHMap* mMap;
    VHPlayer* mPlayer;
    long mGridSize = 0;
    bool mAdd;
    bool mShowLocally;
    size_t mCount = 0;
    QueuedTile mQueue[kQueueSize];
};

} // namespace

void VHBuildSightRings()
{
    if (gSightRingsBuilt)
        return;
    for (std::vector<VHSightOffset>& ring : gSightRings)
        ring.clear();
    for (long i = -kVHSightRingMax; i <= kVHSightRingMax; ++i) {
        for (long j = -kVHSightRingMax; j <= kVHSightRingMax; ++j) {
            const long ring = CeilSquareRoot(i * i + j * j);
            if (ring <= kVHSightRingMax)
                gSightRings[ring].push_back(
                    VHSightOffset{static_cast<float>(i), static_cast<float>(j)});
        }
    }
    gSightRingsBuilt = true;
}

void VHAddSightCircle(float x, float y, float radius, VHPlayer* player)
{
    SightPass pass(player, true);
    if (pass.IsReady())
        pass.Circle(x, y, radius);
}

void VHRemoveSightCircle(float x, float y, float radius, VHPlayer* player)
{
    SightPass pass(player, false);
    if (pass.IsReady())
        pass.Circle(x, y, radius);
}

void VHAddSightRingStep(float oldX, float oldY, float newX, float newY, float radius,
                        VHPlayer* player)
{
    SightPass pass(player, true);
    if (pass.IsReady())
        pass.RingStep(newX, newY, oldX, oldY, radius);
}

void VHRemoveSightRingStep(float oldX, float oldY, float newX, float newY, float radius,
                           VHPlayer* player)
{
    SightPass pass(player, false);
    if (pass.IsReady())
        pass.RingStep(oldX, oldY, newX, newY, radius);
}

void VHMoveSightCircle(float oldX, float oldY, float newX, float newY, float radius,
                       VHPlayer* player)
{
    const float dx = oldX - newX;
    const float dy = oldY - newY;
    if (dx <= 1.0f && dx >= -1.0f && dy <= 1.0f && dy >= -1.0f) {
        VHAddSightRingStep(oldX, oldY, newX, newY, radius, player);
        VHRemoveSightRingStep(oldX, oldY, newX, newY, radius, player);
        return;
    }
    VHAddSightCircle(newX, newY, radius, player);
    VHRemoveSightCircle(oldX, oldY, radius, player);
}
