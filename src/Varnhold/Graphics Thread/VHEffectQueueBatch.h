// Queuing many effects of one family at a time. The graphics thread queues every effect of the
// visible region cells once a frame; for the particle families, which come by the thousand, the
// per-effect work is the sphere test, the tile lookup, the game time and the queue of the
// texture. A batch reads the view, the map, the local player and the game time once, keeps the
// last tile and the last texture's queue, and the families queue runs of their effects through
// it in one pass, appending in the order the effects come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "GEGeometry.h"
#include "VHEffect.h"

class RTSTile;
class VHMap;
class VHPlayer;

// The bounds of a group of spheres: the least and greatest centre coordinates and radius.
struct VHSphereBox
{
    float mLow[4]; // x, y, z, radius
    float mHigh[4];
};

// What the sphere test says of every sphere within a box at once.
enum class VHBoxSight
{
    kNone,  // no sphere in the box is visible
    kEvery, // every one is
    kSome,  // the spheres must be tested one by one
};

// The sphere test of the current view volume (gViewport, gOrthographicView), read once.
class VHEffectSphereCuller
{
public:
    VHEffectSphereCuller();

    bool Visible(const GE3DPoint& c, float r) const
    {
        const float h = mRows[0][0] * c.x + mRows[0][1] * c.y + mRows[0][2] * c.z + mRows[0][3];
        const float d = mRows[1][0] * c.x + mRows[1][1] * c.y + mRows[1][2] * c.z + mRows[1][3];
        const float v = mRows[2][0] * c.x + mRows[2][1] * c.y + mRows[2][2] * c.z + mRows[2][3];
        const float s = mXScale;
        const float k = mHeightToWidth;
        const float a = mZScale;
        const float b = mZOffset;
        if (mOrthographic) {
            // The orthographic volume divides by 1, which changes nothing: the same bounds
            // without the divisions.
            if ((h + r) * s < -1.0f || (h - r) * s > 1.0f || (v + r) * s < -k || (v - r) * s > k)
                return false;
            if ((d + r) * a + b < 0.0f)
                return false;
            return (d - r) * a + b <= 1.0f;
        }
        const float w = d;
        if (w == 0.0f)
            return false;
        if ((h + r) * s / w < -1.0f || (h - r) * s / w > 1.0f)
            return false;
        if ((v + r) * s / w < -k || (v - r) * s / w > k)
            return false;
        const float w1 = d + r;
        if (w1 <= 0.0f || ((d + r) * a + b) / w1 < 0.0f)
            return false;
        const float w2 = d - r;
        if (w2 < 0.0f)
            return true;
        if (w2 == 0.0f)
            return false;
        return ((d - r) * a + b) / w2 <= 1.0f;
    }

    // The same test of `kLanes` spheres at once, without branches: lane i of `visible` is all
    // ones when Visible would say true for it, else zero. Every lane's bounds are computed with
    // the same operations as Visible's; those Visible would not reach are left out by the masks.
    template <size_t kLanes>
    void VisibleLanes(const float* x, const float* y, const float* z, const float* r,
                      int32_t* visible) const;

    // Visible's answer for every sphere with centre and radius within `box`, when it is the
    // same for all of them. Each step of the test is monotonic in its operands (rounding keeps
    // order), so the same steps taken at the box's corners bound every sphere's values exactly:
    // kEvery and kNone are Visible's answers, bit for bit, not estimates. Boxes with values that
    // are not finite, or reaching behind the camera's plane in perspective, are kSome.
    VHBoxSight BoxSight(const VHSphereBox& box) const;

private:
    float mRows[3][4];
    float mXScale;
    float mHeightToWidth;
    float mZScale;
    float mZOffset;
    bool mOrthographic;
};

class VHEffectQueueBatch
{
public:
    explicit VHEffectQueueBatch(VHEffectQueue* queues);

    // The tile under a point, null off the map; the last tile asked for is kept. On the map the
    // coordinates are not negative, where truncation is the floor; the map's side is whole, so
    // a point lies below it exactly when its tile does.
    VHTile* TileAt(const GE3DPoint& point)
    {
        if (!(point.x >= 0.0f && point.y >= 0.0f && point.x < mMapSide && point.y < mMapSide))
            return nullptr;
        const long tx = static_cast<long>(point.x);
        const long ty = static_cast<long>(point.y);
        if (tx == mTileX && ty == mTileY)
            return mTile;
        return LookUpTile(tx, ty);
    }
    // The tile of the cell (tx, ty) of the map's grid, both within the grid (the map's GetTile
    // without its bounds test).
    RTSTile* TileOfCell(const long tx, const long ty) const
    {
        if (mTiles == nullptr)
            return nullptr;
        return mTiles[static_cast<unsigned long>(ty) * mGridSize + static_cast<unsigned long>(tx)];
    }
    // The side of the map's grid (0 without a map): TileAt's points lie on the map exactly when
    // both coordinates are in [0, side).
    float GetMapSide() const { return mMapSide; }
    // Whether the local player has seen the tile, asked once per tile in a row.
    bool IsSeen(VHTile* tile);
    // The queue of a texture in draw queue `queue`; the last texture's queue is kept.
    std::deque<VHEffect*>& Target(unsigned long queue, GETexture* texture)
    {
        if (mTarget == nullptr || queue != mTargetQueue || texture != mTargetTexture)
            return LookUpTarget(queue, texture);
        return *mTarget;
    }

    VHEffectQueue* mQueues;
    VHEffectSphereCuller mCuller;
    float mNow;
    bool mGameEnded;
    bool mFreeCamera;
    int64_t mLocalPlayerIndex;
    VHPlayer* mLocalPlayer;

private:
    VHTile* LookUpTile(long tx, long ty);
    std::deque<VHEffect*>& LookUpTarget(unsigned long queue, GETexture* texture);

    VHMap* mMap;
    float mMapSide;
    RTSTile* const* mTiles = nullptr;
    unsigned long mGridSize = 0;
    long mTileX = -1;
    long mTileY = -1;
    VHTile* mTile = nullptr;
    VHTile* mSeenTile = nullptr;
    bool mSeen = false;
    unsigned long mTargetQueue = 0;
    GETexture* mTargetTexture = nullptr;
    std::deque<VHEffect*>* mTarget = nullptr;
};

template <size_t kLanes>
void VHEffectSphereCuller::VisibleLanes(const float* const x, const float* const y,
                                        const float* const z, const float* const r,
                                        int32_t* const visible) const
{
    const float r00 = mRows[0][0], r01 = mRows[0][1], r02 = mRows[0][2], r03 = mRows[0][3];
    const float r10 = mRows[1][0], r11 = mRows[1][1], r12 = mRows[1][2], r13 = mRows[1][3];
    const float r20 = mRows[2][0], r21 = mRows[2][1], r22 = mRows[2][2], r23 = mRows[2][3];
    const float s = mXScale;
    const float k = mHeightToWidth;
    const float a = mZScale;
    const float b = mZOffset;
    if (mOrthographic) {
        for (size_t i = 0; i < kLanes; ++i) {
            const float h = r00 * x[i] + r01 * y[i] + r02 * z[i] + r03;
            const float d = r10 * x[i] + r11 * y[i] + r12 * z[i] + r13;
            const float v = r20 * x[i] + r21 * y[i] + r22 * z[i] + r23;
            const float ri = r[i];
            const int32_t inside = static_cast<int32_t>(!((h + ri) * s < -1.0f)) &
                                   static_cast<int32_t>(!((h - ri) * s > 1.0f)) &
                                   static_cast<int32_t>(!((v + ri) * s < -k)) &
                                   static_cast<int32_t>(!((v - ri) * s > k)) &
                                   static_cast<int32_t>(!((d + ri) * a + b < 0.0f)) &
                                   static_cast<int32_t>((d - ri) * a + b <= 1.0f);
            visible[i] = -inside;
        }
        return;
    }
    for (size_t i = 0; i < kLanes; ++i) {
        const float h = r00 * x[i] + r01 * y[i] + r02 * z[i] + r03;
        const float d = r10 * x[i] + r11 * y[i] + r12 * z[i] + r13;
        const float v = r20 * x[i] + r21 * y[i] + r22 * z[i] + r23;
        const float ri = r[i];
        const float w = d;
        const float w1 = d + ri;
        const float w2 = d - ri;
        const int32_t sides =
            static_cast<int32_t>(w != 0.0f) & static_cast<int32_t>(!((h + ri) * s / w < -1.0f)) &
            static_cast<int32_t>(!((h - ri) * s / w > 1.0f)) &
            static_cast<int32_t>(!((v + ri) * s / w < -k)) &
            static_cast<int32_t>(!((v - ri) * s / w > k)) & static_cast<int32_t>(!(w1 <= 0.0f)) &
            static_cast<int32_t>(!(((d + ri) * a + b) / w1 < 0.0f));
        const int32_t far = static_cast<int32_t>(w2 < 0.0f) |
                            (static_cast<int32_t>(w2 != 0.0f) &
                             static_cast<int32_t>(((d - ri) * a + b) / w2 <= 1.0f));
        visible[i] = -(sides & far);
    }
}

// Queues the effects of one region cell list for the local player into `queues`: runs of one
// batched family at a time through their family, the others one by one (PrepareQueue, Queue).
// Each queued effect gains a reference when `reference` is set; returns how many queued.
size_t VHQueueEffectList(const std::vector<VHEffect*>& list, int64_t localPlayer,
                         VHEffectQueue* queues, bool reference);
