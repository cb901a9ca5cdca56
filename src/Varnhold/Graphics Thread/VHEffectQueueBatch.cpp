#include "VHEffectQueueBatch.h"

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

VHEffectQueueBatch::VHEffectQueueBatch(VHEffectQueue* const queues)
    : mQueues(queues), mNow(VHEffectGameTime()), mGameEnded(VHEffectGameEnded()),
      mFreeCamera(gFreeCamera)
{
    mMap = gWorld != nullptr ? gWorld->GetMap() : nullptr;
    mMapSide = mMap != nullptr ? static_cast<float>(mMap->mGridSize) : 0.0f;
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
            if (effect->mPlayerOnly && effect->mPlayer != localPlayer)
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
