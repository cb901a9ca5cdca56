#include "VHUnitRenderState.h"

#include <atomic>

#include "TSReadWriteLock.h"
#include "VHComplexUnit.h"
#include "VHMap.h"
#include "VHPlayer.h"
#include "VHUnitAction.h"
#include "VHWorld.h"

namespace {

// The world lock's write count at which the states were last written; write counts name one hold
// of one lock, so this names the world too.
std::atomic<uint64_t> sWrittenStamp{kVHRenderStateNever};

} // namespace

void VHCaptureRenderState(const VHComplexUnit& unit, const uint64_t stamp, VHUnitRenderState& state)
{
    const GEPhysicalModel& placement = unit.mPhysicalModel;
    state.mStamp = stamp;
    state.mTransformation = placement.mTransformation;
    state.mModel = placement.mModel;
    state.mFrame = placement.mFrame;
    state.mScale = placement.mScale;
    state.mViewCentre = GE3DPoint();
    state.mViewRadius = 0.0f;
    if (placement.mModel != nullptr)
        placement.GetViewSphere(state.mViewCentre, state.mViewRadius);
    state.mGroundHeight = 0.0f;
    if (gWorld != nullptr && gWorld->GetMap() != nullptr) {
        const GE3DPoint position = placement.mTransformation.GetPosition();
        GE3DPoint ground;
        gWorld->GetMap()->GetGroundPoint(GE3DPoint(position.x, position.y, 0.0f), ground);
        state.mGroundHeight = ground.z;
    }
    state.mGraphic = unit.GetGraphicObject();
    state.mHolder = unit.mHolder;
    state.mTurretAngles = unit.mTurretAngles;
    state.mNumTurretAngles = unit.mNumTurretAngles;
    state.mStateKind = unit.mAction != nullptr ? unit.mAction->mID : 0;
    state.mAnimation = unit.mAnimation;
    state.mNextFrame = unit.mNextFrame;
    state.mColor = unit.mColor;
    state.mFoundation = unit.mFoundation;
    state.mComplete = unit.mIsComplete;
    state.mCloaked = unit.mIsCloaked;
    state.mHighlighted = unit.mHighlighted;
    state.mHasCargo = !unit.mCargo.empty();
}

uint64_t VHCurrentRenderStamp(const VHWorld& world)
{
    return world.mLock != nullptr ? world.mLock->GetWriteCount() : kVHRenderStateNever;
}

void VHCaptureRenderStates(VHWorld& world)
{
    const uint64_t stamp = VHCurrentRenderStamp(world);
    if (stamp == kVHRenderStateNever)
        return;
    for (long slot = 0; slot < kRTSWorldPlayerSlots; ++slot) {
        VHPlayer* const player = world.GetPlayer(slot);
        if (player == nullptr)
            continue;
        for (RTSUnit* unit = player->GetFirstUnit(); unit != nullptr; unit = unit->mNextInPlayer) {
            VHComplexUnit* const complex = static_cast<VHUnit*>(unit)->GetComplexUnit();
            if (complex != nullptr)
                VHCaptureRenderState(*complex, stamp, complex->mRenderState);
        }
    }
    sWrittenStamp.store(stamp, std::memory_order_release);
}

bool VHRenderStatesCurrent(const VHWorld& world)
{
    const uint64_t stamp = VHCurrentRenderStamp(world);
    return stamp != kVHRenderStateNever && sWrittenStamp.load(std::memory_order_acquire) == stamp;
}
