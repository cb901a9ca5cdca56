// The base class's animation and unit sound: each tick the unit's animation advances by the tick's
// time (faster for a speed-scaled walk of a fast unit, never slower than half speed), restarts,
// rests or ends, the idle animations swap, the renderer gets the frame to blend toward, and the
// sound of a frame starts or follows the unit. Only the idle swap draws from the simulation's
// generator; the sound and the view tests change no simulated state.
#include "VHUnitClass.h"

#include <cmath>
#include <cstdint>

#include "SESoundManager.h"
#include "VHComplexUnit.h"
#include "VHGraphicEffect.h"
#include "VHGraphicObject.h"
#include "VHMap.h"
#include "VHPresentationHost.h"
#include "VHSimulationHost.h"
#include "VHSoundObject.h"
#include "VHTile.h"
#include "VHUUVisibility.h"
#include "VHUnitClassUpgrade.h"
#include "VHUnitMath.h"
#include "VHWorld.h"

namespace {

// The two idle slots that Animate swaps between; like every animation number here they index the
// graphic's per-slot arrays.
constexpr int64_t kVHAnimationIdle = 7;
constexpr int64_t kVHAnimationIdleAlternate = 8;
constexpr long kVHIdleTagPointKind = 22;
constexpr unsigned long kVHIdleBreathEffect = 86;
// Night wraps around the end of the day: a time of 0.05 or 0.5 counts as night, 0.2 does not.
constexpr float kVHNightEnd = 0.075f;
constexpr float kVHNightStart = 0.45f;
constexpr long kVHSnowTerrain = 5;
constexpr float kVHSlowestPlay = 0.5f;
// The longer interval is a multiple of the shorter one, so a unit whose turn comes round in 21
// ticks has passed the 3-tick test as well.
constexpr uint64_t kVHSoundRefreshEvery = 3;
constexpr uint64_t kVHSoundRefreshOutOfView = 21;

bool CanFireOverWalls(const VHComplexUnit* unit)
{
    return unit->mPlayerUnitClass != nullptr && unit->mPlayerUnitClass->mCanFireOverWalls;
}

// The frame's sound object of the animation, or null when the frame has none.
VHSoundObject* FrameSound(const VHGraphicObject* graphic, int64_t slot, int64_t frame)
{
    // The first sound wins when both sounds are set to the same frame.
    if (frame == graphic->mSound1Frame[slot])
        return graphic->mSound1[slot];
    if (frame == graphic->mSound2Frame[slot])
        return graphic->mSound2[slot];
    return nullptr;
}

// A frame's sound: a looping instance of the same sample follows the unit; anything else stops
// and the sound starts anew.
void PlayFrameSound(VHUnitClass& unitClass, VHComplexUnit* unit, VHSoundObject* sound)
{
    SESoundManager* const manager = gSoundManager;
    // A frame without a sound leaves here before anything is released, so a loop started by an
    // earlier frame plays on.
    if (sound == nullptr || manager == nullptr || !sound->HasSample())
        return;
    float volume = sound->mVolume;
    float pan = 0.0f;
    float pitch = 1.0f;
    unitClass.GetSoundParameters(unit, sound, &volume, &pan, &pitch);
    // A running loop of this sample only gets new parameters; starting it again at each pass of
    // its frame would cut it off.
    if (unit->mSound != nullptr && manager->GetNodeSample(unit->mSound) == sound->GetSampleId() &&
        manager->GetIsLooping(unit->mSound)) {
        manager->SetSoundParameters(unit->mSound, volume, pan, pitch);
        return;
    }
    unit->ReleaseSound();
    SESMInstanceNode* const node =
        manager->PlayAndReturnReferencedNode(static_cast<unsigned long>(sound->GetSampleId()),
                                             volume, pan, pitch, sound->mLooping, nullptr);
    // The node arrives with a reference held for this function, which is given up only after the
    // unit has been handed the node.
    if (node != nullptr) {
        unit->SetSound(node);
        node->Dereference();
    }
}

// The breath of an idle unit in the cold: at night, on snow. Presentation only.
void ShowIdleBreath(const VHUnitClass& unitClass, VHComplexUnit* unit,
                    const VHGraphicObject* graphic, int64_t oldSlot)
{
    // The tag points are looked up in the idle slot that has just ended, since the unit may
    // already be in the other one.
    if (!unitClass.mInSet110 ||
        graphic->GetTagPoints(static_cast<unsigned long>(oldSlot), kVHIdleTagPointKind) ==
            nullptr ||
        gWorld == nullptr || !VHIsSeenBy(unit, gWorld->GetCurrentPlayer(), true))
        return;
    const float time = gWorld->mTimeOfDay;
    const VHTile* const tile = static_cast<const VHTile*>(unit->mTile);
    // Either condition is enough: night on any ground, or a snow tile at any hour.
    const bool cold = time <= kVHNightEnd || time >= kVHNightStart ||
                      (tile != nullptr && tile->mTerrainType == kVHSnowTerrain);
    VHGraphicEffect* const effect = VHGraphicEffect::Get(kVHIdleBreathEffect);
    if (cold && effect != nullptr)
        VHPresentation().CreateEffectBetweenUnits(unit, unit, effect);
}

// Where the renderer blends the current frame toward, and by how much.
void SetBlend(VHComplexUnit* unit, const VHGraphicObject* graphic, int64_t slot, int64_t time)
{
    const int64_t first = graphic->mFirstFrame[slot];
    const int64_t last = graphic->mLastFrame[slot];
    const int64_t count = graphic->mFrameCount[slot];
    const bool loops = graphic->mLoops[slot];
    const int64_t frame = static_cast<int64_t>(unit->mPhysicalModel.mFrame);
    // The share of the frame time already spent: 30 of 120 gives 0.25. A frame time of 0 gives 0
    // and avoids the division.
    float fraction =
        time > 0 ? static_cast<float>(unit->mAnimationCounter) / static_cast<float>(time) : 0.0f;
    const int64_t atEnd = loops ? first : last;
    int64_t blend = first;
    if (first != last)
        blend = frame != last ? frame + 1 : atEnd;
    // With shared frames a blend runs over two steps toward the frame two ahead. With first 10,
    // last 15 and fraction 0.4, frame 10 blends toward 12 by 0.2 and frame 11 toward 13 by 0.7.
    if (count > 4 && graphic->mSharesFrames[slot]) {
        if (frame == last)
            blend = atEnd;
        else if (frame + 1 == last)
            blend = loops && count % 2 == 0 ? first : last;
        else
            blend = frame + 2;
        // With an odd count the last frame has no partner, so its blend runs over one step and
        // keeps the full fraction.
        if (!(frame == last && count % 2 != 0))
            fraction *= 0.5f;
        if (((frame - first) & 1) != 0)
            fraction += 0.5f;
    }
    unit->mAnimationValue = fraction;
    unit->mNextFrame = blend;
}

// The speed-scaled frame time: faster with speed or turning, never slower than half speed. A class
// that cannot move or turn plays at half speed (its ratio is 0, not 0 / 0).
int64_t FrameTime(const VHUnitClass& unitClass, const VHComplexUnit* unit,
                  const VHGraphicObject* graphic, int64_t slot)
{
    const int64_t time = graphic->mFrameTime[slot];
    if (!graphic->mIsSpeedScaled[slot])
        return time;
    const float speed =
        unitClass.mMaxVelocity > 0.0f ? unit->mVelocity / unitClass.mMaxVelocity : 0.0f;
    const float turn = unitClass.mMaxAngularVelocity > 0.0f
                           ? std::fabs(unit->mAngularVelocity.mYaw) / unitClass.mMaxAngularVelocity
                           : 0.0f;
    const float a = speed > kVHSlowestPlay ? speed : kVHSlowestPlay;
    const float b = turn > kVHSlowestPlay ? turn : kVHSlowestPlay;
    // The larger of the two ratios divides the time: 100 stays 100 at full speed, becomes 125 at
    // 0.8 and 200 at a standstill.
    const int64_t scaled = VHRoundToInt32(static_cast<double>(time) / (a > b ? a : b));
    return scaled > 0 ? scaled : 0;
}

void Finish(VHComplexUnit* unit, int64_t frame)
{
    // The flag marks the animation as resting; from the next tick Animate uses the counter,
    // cleared here, to measure the hold time.
    unit->mAnimationFlag = true;
    unit->mPhysicalModel.mFrame = static_cast<unsigned long>(frame);
    unit->mAnimationCounter = 0;
    unit->ReleaseSound();
}

} // namespace

// Returns how many frames this tick passed, counted before any wrap, and 0 while the unit rests or
// restarts. A tick that ends the animation still returns its count, with mAnimationFlag set.
long VHUnitClass::Animate(VHComplexUnit* unit)
{
    const VHGraphicObject* const graphic = unit != nullptr && unit->mPlayerUnitClass != nullptr
                                               ? unit->mPlayerUnitClass->mGraphic
                                               : nullptr;
    if (graphic == nullptr || unit->mAnimation < 0 ||
        unit->mAnimation >= static_cast<int64_t>(kVHGraphicSlotCount))
        return 0;
    const int64_t tick = static_cast<int64_t>(VHSimulation().GetTickLength());
    int64_t slot = unit->mAnimation;
    VHSoundObject* sound = nullptr;
    long advanced = 0;
    if (unit->mAnimationFlag) {
        unit->mAnimationCounter += tick;
        if (unit->mAnimationCounter < graphic->mHoldTime[slot])
            return 0;
        // Slot 8 is no idle animation for a unit that can fire over walls: the combat code uses it
        // as that unit's attack over a wall.
        const bool idle = slot == kVHAnimationIdle ||
                          (slot == kVHAnimationIdleAlternate && !CanFireOverWalls(unit));
        // An animation that doesn't loop stays on its last frame with the flag set, so this branch
        // is taken again each tick until something else changes the animation.
        if (!graphic->mLoops[slot]) {
            unit->ReleaseSound();
            return 0;
        }
        if (idle) {
            const int64_t old = slot;
            // The number is drawn before the class is looked at, so each idle restart takes
            // exactly one from the generator. Skipping it for some units would shift the results
            // of later draws.
            const double draw = VHSimulation().GetRandom();
            slot =
                draw < 0.5 || CanFireOverWalls(unit) ? kVHAnimationIdle : kVHAnimationIdleAlternate;
            unit->SetAnimation(static_cast<long>(slot), true);
            ShowIdleBreath(*this, unit, graphic, old);
        }
        // Frame and counter are set before SetBlend, which reads both.
        unit->mAnimationFlag = false;
        unit->mPhysicalModel.mFrame = static_cast<unsigned long>(graphic->mFirstFrame[slot]);
        unit->mAnimationCounter = 0;
        sound = FrameSound(graphic, slot, graphic->mFirstFrame[slot]);
        SetBlend(unit, graphic, slot, FrameTime(*this, unit, graphic, slot));
        PlayFrameSound(*this, unit, sound);
        return 0;
    }

    const int64_t time = FrameTime(*this, unit, graphic, slot);
    const int64_t first = graphic->mFirstFrame[slot];
    const int64_t last = graphic->mLastFrame[slot];
    const int64_t count = graphic->mFrameCount[slot];
    const int64_t current = static_cast<int64_t>(unit->mPhysicalModel.mFrame);
    unit->mAnimationCounter += tick;
    if (unit->mAnimationCounter >= time) {
        int64_t n = 1;
        // A long tick can pass several frames: a counter of 250 with a frame time of 100 gives 2
        // frames and leaves 50. A frame time of 0 moves one frame per tick.
        if (time > 0) {
            n = unit->mAnimationCounter / time;
            unit->mAnimationCounter %= time;
        } else {
            unit->mAnimationCounter = 0;
        }
        advanced = static_cast<long>(n);
        if (graphic->mLoops[slot]) {
            const int64_t span = count > 0 ? count : 1;
            // Wraps into the slot's range: first 10, count 5, current 13 and 3 steps give 11. The
            // second modulo keeps the result in range when the current frame lies before the
            // first.
            const int64_t next = first + (((current + n - first) % span) + span) % span;
            // A next frame not beyond the current one means the loop came round. With a hold time
            // it then rests on its first frame instead of playing on.
            if (next <= current && graphic->mHoldTime[slot] != 0) {
                Finish(unit, first);
            } else {
                unit->mPhysicalModel.mFrame = static_cast<unsigned long>(next);
                sound = FrameSound(graphic, slot, next);
            }
        } else if (unit->IsFoundation()) {
            // Time doesn't move a foundation's frame, and the caller is told that none passed.
            advanced = 0;
        } else if (current + n - first < count) {
            unit->mPhysicalModel.mFrame = static_cast<unsigned long>(current + n);
            sound = FrameSound(graphic, slot, current + n);
        } else {
            Finish(unit, last);
        }
    }
    SetBlend(unit, graphic, slot, time);
    // With no sound for the frame this call does nothing, so it needs no test here.
    PlayFrameSound(*this, unit, sound);
    return advanced;
}

void VHUnitClass::RefreshSound(VHComplexUnit* unit)
{
    SESoundManager* const manager = gSoundManager;
    if (unit == nullptr || unit->mSound == nullptr || manager == nullptr ||
        !manager->IsValidNode(unit->mSound))
        return;
    const uint64_t ticks = static_cast<uint64_t>(VHSimulation().GetTickCount());
    // Spreads the work over the ticks by unit number: unit 7 has its turn when the tick count
    // leaves 1 on division by 3.
    if (unit->mUnitID % kVHSoundRefreshEvery != ticks % kVHSoundRefreshEvery)
        return;
    // A unit out of view is updated on its 21-tick turn only; on that turn the view isn't asked
    // for.
    if (unit->mUnitID % kVHSoundRefreshOutOfView != ticks % kVHSoundRefreshOutOfView &&
        !VHPresentation().IsModelInView(unit))
        return;
    const VHGraphicObject* const graphic =
        unit->mPlayerUnitClass != nullptr ? unit->mPlayerUnitClass->mGraphic : nullptr;
    if (graphic == nullptr || unit->mAnimation < 0 ||
        unit->mAnimation >= static_cast<int64_t>(kVHGraphicSlotCount))
        return;
    const int64_t slot = unit->mAnimation;
    const long sample = manager->GetNodeSample(unit->mSound);
    VHSoundObject* const sounds[2] = {graphic->mSound1[slot], graphic->mSound2[slot]};
    // The playing sample is matched to a sound of the current animation to find its base volume.
    // If neither matches, as after a change of animation, the node keeps its last parameters.
    for (VHSoundObject* const sound : sounds) {
        if (sound == nullptr || !sound->HasSample() || sound->GetSampleId() != sample)
            continue;
        float volume = sound->mVolume;
        float pan = 0.0f;
        float pitch = 1.0f;
        GetSoundParameters(unit, sound, &volume, &pan, &pitch);
        manager->SetSoundParameters(unit->mSound, volume, pan, pitch);
        return;
    }
}
