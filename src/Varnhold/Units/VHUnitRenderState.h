// What the render-list fill reads of a complex unit every frame, copied into one block of the unit
// whenever the physics thread lets go of the world's write lock (so at the end of every tick). The
// fields it copies lie on about ten cache lines of the unit; the block is three. It is presentation
// data only: nothing simulated reads it, and checksums and saved games leave it out.
//
// The block is stamped with the world lock's write count at the time it was written: a frame that
// finds another count (the world was written to since, by a tick, a load, the editor...) takes the
// unit's own fields instead.
#pragma once

#include <cstdint>

#include "GEGeometry.h"

class GEModel;
class VHComplexUnit;
class VHGraphicObject;
class VHWorld;

constexpr uint64_t kVHRenderStateNever = ~uint64_t{0};

struct VHUnitRenderState
{
    uint64_t mStamp = kVHRenderStateNever;
    // The placement model's transformation, its view sphere (when it has a model) and the ground
    // height under its position.
    GETransformation mTransformation;
    GE3DPoint mViewCentre;
    float mViewRadius = 0.0f;
    float mScale = 1.0f;
    float mGroundHeight = 0.0f;
    GEModel* mModel = nullptr;
    uint64_t mFrame = 0;
    VHGraphicObject* mGraphic = nullptr;
    VHComplexUnit* mHolder = nullptr;
    const float* mTurretAngles = nullptr;
    uint64_t mNumTurretAngles = 0;
    // The current action's id (0 without one), the animation and the next frame.
    int64_t mStateKind = 0;
    int64_t mAnimation = 0;
    int64_t mNextFrame = 0;
    GEColor mColor{1.0f, 1.0f, 1.0f};
    bool mFoundation = false;
    bool mComplete = false;
    bool mCloaked = false;
    bool mHighlighted = false;
    bool mHasCargo = false;
};

// Copies a unit's fields into a render state with a stamp.
void VHCaptureRenderState(const VHComplexUnit& unit, uint64_t stamp, VHUnitRenderState& state);
// Writes the render state of every complex unit of the world's players, stamped with the world
// lock's current write count (the caller holds the write lock).
void VHCaptureRenderStates(VHWorld& world);
// The world lock's write count, which a render state must carry to be current; kVHRenderStateNever
// for a world without a lock, whose states are never current.
uint64_t VHCurrentRenderStamp(const VHWorld& world);
// Whether the world has not been written to since its units' render states were last written, so
// that every complex unit's state is current and nothing the frames read of the world has changed.
bool VHRenderStatesCurrent(const VHWorld& world);
