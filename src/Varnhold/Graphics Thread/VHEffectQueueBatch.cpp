#include "VHEffectQueueBatch.h"

#include <initializer_list>
#include <optional>

#include "GEViewport.h"
#include "VHEffectSupport.h"
#include "VHMap.h"
#include "VHRenderObjects.h"
#include "VHTile.h"
#include "VHWorld.h"

VHEffectSphereCuller::VHEffectSphereCuller()
{
    const GEViewport& view = gViewport;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            mRows[row][column] = view.mWorldToCamera.m[row][column];
    mOrthographic = gOrthographicView;
    mHeightToWidth = view.mHeightToWidth;
    mXScale = mOrthographic ? view.mOrthographicXScale : view.mPerspectiveXScale;
    mZScale = mOrthographic ? view.mOrthographicZScale : view.mPerspectiveZScale;
    mZOffset = mOrthographic ? view.mOrthographicZOffset : view.mPerspectiveZOffset;
}

namespace {

// The least and greatest value of one step of the sphere test over a box, each computed with the
// step's own operation.
struct Range
{
    float mLow;
    float mHigh;
};

Range Add(const Range a, const Range b)
{
    return {a.mLow + b.mLow, a.mHigh + b.mHigh};
}
Range Subtract(const Range a, const Range b)
{
    return {a.mLow - b.mHigh, a.mHigh - b.mLow};
}
Range Offset(const Range a, const float c)
{
    return {a.mLow + c, a.mHigh + c};
}
Range Scale(const Range a, const float c)
{
    return c >= 0.0f ? Range{a.mLow * c, a.mHigh * c} : Range{a.mHigh * c, a.mLow * c};
}
// n / d for a divisor above 0 throughout.
Range Divide(const Range n, const Range d)
{
    return {n.mLow >= 0.0f ? n.mLow / d.mHigh : n.mLow / d.mLow,
            n.mHigh >= 0.0f ? n.mHigh / d.mLow : n.mHigh / d.mHigh};
}
// Whether every value is finite (x - x is 0 for finite x, else NaN): then every sphere's values,
// lying between them, are too. Without branches: the test runs once a window.
bool Finite(std::initializer_list<Range> ranges)
{
    bool finite = true;
    for (const Range range : ranges)
        finite = finite & (range.mLow - range.mLow == 0.0f) & (range.mHigh - range.mHigh == 0.0f);
    return finite;
}

// The test's six bounds (left, right, bottom, top, near and far) over a box: a sphere is visible
// when the first four lie within [-1, 1] and [-k, k], the near one is not below 0 and the far one
// not above 1. Every sphere passes when the worst values pass; none when one bound's best fails.
struct Bounds
{
    Range mLeft;
    Range mRight;
    Range mBottom;
    Range mTop;
    Range mNear;
    Range mFar;
};

inline VHBoxSight Decide(const Bounds& e, const float k)
{
    const bool finite = Finite({e.mLeft, e.mRight, e.mBottom, e.mTop, e.mNear, e.mFar});
    const bool every = !(e.mLeft.mLow < -1.0f) & !(e.mRight.mHigh > 1.0f) & !(e.mBottom.mLow < -k) &
                       !(e.mTop.mHigh > k) & !(e.mNear.mLow < 0.0f) & (e.mFar.mHigh <= 1.0f);
    const bool none = (e.mLeft.mHigh < -1.0f) | (e.mRight.mLow > 1.0f) | (e.mBottom.mHigh < -k) |
                      (e.mTop.mLow > k) | (e.mNear.mHigh < 0.0f) | !(e.mFar.mLow <= 1.0f);
    if (!finite)
        return VHBoxSight::kSome;
    return every ? VHBoxSight::kEvery : (none ? VHBoxSight::kNone : VHBoxSight::kSome);
}

} // namespace

VHBoxSight VHEffectSphereCuller::BoxSight(const VHSphereBox& box) const
{
    const Range x{box.mLow[0], box.mHigh[0]};
    const Range y{box.mLow[1], box.mHigh[1]};
    const Range z{box.mLow[2], box.mHigh[2]};
    const Range r{box.mLow[3], box.mHigh[3]};
    // The rows as the test computes them: ((c0 x + c1 y) + c2 z) + c3.
    auto row = [&](const float* const c) {
        return Offset(Add(Add(Scale(x, c[0]), Scale(y, c[1])), Scale(z, c[2])), c[3]);
    };
    const Range h = row(mRows[0]);
    const Range d = row(mRows[1]);
    const Range v = row(mRows[2]);
    const float s = mXScale;
    const float k = mHeightToWidth;
    const float a = mZScale;
    const float b = mZOffset;
    if (mOrthographic) {
        const Range left = Scale(Add(h, r), s);
        const Range right = Scale(Subtract(h, r), s);
        const Range bottom = Scale(Add(v, r), s);
        const Range top = Scale(Subtract(v, r), s);
        const Range nearSide = Offset(Scale(Add(d, r), a), b);
        const Range farSide = Offset(Scale(Subtract(d, r), a), b);
        return Decide({left, right, bottom, top, nearSide, farSide}, k);
    }
    const Range w = d;
    const Range w1 = Add(d, r);
    const Range w2 = Subtract(d, r);
    if (!Finite({h, d, v, w1, w2}))
        return VHBoxSight::kSome;
    // Wholly behind: every sphere's d + r is at most 0.
    if (w1.mHigh <= 0.0f)
        return VHBoxSight::kNone;
    // Otherwise only boxes wholly in front of the camera's plane, where no divisor is 0.
    if (!(w.mLow > 0.0f && w1.mLow > 0.0f && w2.mLow > 0.0f))
        return VHBoxSight::kSome;
    const Range left = Divide(Scale(Add(h, r), s), w);
    const Range right = Divide(Scale(Subtract(h, r), s), w);
    const Range bottom = Divide(Scale(Add(v, r), s), w);
    const Range top = Divide(Scale(Subtract(v, r), s), w);
    const Range nearSide = Divide(Offset(Scale(w1, a), b), w1);
    const Range farSide = Divide(Offset(Scale(w2, a), b), w2);
    return Decide({left, right, bottom, top, nearSide, farSide}, k);
}

VHEffectQueueBatch::VHEffectQueueBatch(VHEffectQueue* const queues)
    : mQueues(queues), mNow(VHEffectGameTime()), mGameEnded(VHEffectGameEnded()),
      mFreeCamera(gFreeCamera)
{
    mMap = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    mMapSide = mMap != nullptr ? static_cast<float>(mMap->mGridSize) : 0.0f;
    if (mMap != nullptr) {
        mTiles = mMap->mTiles;
        mGridSize = mMap->mGridSize;
    }
    mLocalPlayerIndex = gWorld != nullptr ? static_cast<int64_t>(gWorld->mLocalPlayer) : 0;
    mLocalPlayer =
        gWorld != nullptr ? gWorld->GetPlayer(static_cast<long>(gWorld->mLocalPlayer)) : nullptr;
}

VHTile* VHEffectQueueBatch::LookUpTile(const long tx, const long ty)
{
    mTileX = tx;
    mTileY = ty;
    mTile = mMap != nullptr ? static_cast<VHTile*>(mMap->GetTile(tx, ty)) : nullptr;
    return mTile;
}

bool VHEffectQueueBatch::IsSeen(VHTile* const tile)
{
    if (tile != mSeenTile || mSeenTile == nullptr) {
        mSeenTile = tile;
        mSeen = tile != nullptr && tile->IsSeenBy(mLocalPlayer);
    }
    return mSeen;
}

std::deque<VHEffect*>& VHEffectQueueBatch::LookUpTarget(const unsigned long queue,
                                                        GETexture* const texture)
{
    mTargetQueue = queue;
    mTargetTexture = texture;
    mTarget = &mQueues[queue][texture];
    return *mTarget;
}

size_t VHQueueEffectList(const std::vector<VHEffect*>& list, const int64_t localPlayer,
                         VHEffectQueue* const queues, const bool reference)
{
    size_t queued = 0;
    const size_t count = list.size();
    VHEffect* const* const effects = list.data();
    std::optional<VHEffectQueueBatch> batch;
    size_t i = 0;
    while (i < count) {
        VHEffect* const effect = effects[i];
        const VHEffectRunQueue run = effect->mRunQueue;
        if (run == nullptr) {
            ++i;
            if (effect->IsPlayerOnly() && effect->mPlayer != localPlayer)
                continue;
            effect->PrepareQueue();
            if (effect->Queue(queues) == keseOK) {
                if (reference)
                    effect->Reference();
                ++queued;
            }
            continue;
        }
        // The batch is made at the first run and lives through the list; an effect queued one
        // by one in between may add queues, which keeps the kept queue valid (std::map nodes
        // stay where they are). The family finds its run's end as it reads the effects.
        if (!batch)
            batch.emplace(queues);
        i += run(effects + i, count - i, *batch, reference, queued);
    }
    return queued;
}
