/*
 * Gives the effect classes common ways to read the simulation's clock, hold a graphic object, step
 * its animation, prepare a draw and follow a unit. Nothing is kept here between calls: the held
 * object, the frame timer and the fog mode to restore stay with the caller. An object from
 * VHTakeGraphicObject is given back through VHDropGraphicObject, and VHRetakeGraphicObject does
 * both, the drop first.
 */
#include "VHEffectSupport.h"

#include <cmath>

#include "GERasterizer.h"
#include "VHComplexUnit.h"
#include "VHEffect.h"
#include "VHGraphicObject.h"
#include "VHPhysics.h"
#include "VHSimulationHost.h"
#include "VHTagPoint.h"
#include "VHUnit.h"

float VHEffectGameTime()
{
    return static_cast<float>(VHSimulation().GetGameTime());
}

float VHEffectTickMs()
{
    return static_cast<float>(VHSimulation().GetTickLength());
}

bool VHEffectGameEnded()
{
    return gPhysics != nullptr && gPhysics->mGameEnded;
}

GETexture* VHEffectTexture(const VHGraphicObject* const object)
{
    return object != nullptr ? object->mMainTexture : nullptr;
}

float VHEffectAlphaReference(const VHGraphicObject* const object)
{
    return object != nullptr ? object->mAlphaReference * 0.01f : 0.0f;
}

VHGraphicObject* VHTakeGraphicObject(const VHEffect& effect, long* const result)
{
    // A graphic object of another class casts to null and counts as none, with 0 as the load's
    // result.
    VHGraphicObject* const object = dynamic_cast<VHGraphicObject*>(effect.GetGraphicObject());
    const long loaded = object != nullptr ? object->LoadMedia() : 0;
    if (result != nullptr)
        *result = loaded;
    return object;
}

void VHDropGraphicObject(VHGraphicObject*& object)
{
    if (object != nullptr)
        object->UnloadMedia();
    // With the pointer null, a second drop does nothing instead of giving back a use twice.
    object = nullptr;
}

ESResult VHRetakeGraphicObject(const VHEffect& effect, VHGraphicObject*& object)
{
    long result = keseOK;
    VHDropGraphicObject(object);
    object = VHTakeGraphicObject(effect, &result);
    return static_cast<ESResult>(result);
}

int64_t VHAdvanceFrame(const VHGraphicObject& object, float& timer, const int64_t frame,
                       const float tick)
{
    timer += tick;
    const float frameTime = static_cast<float>(object.mFrameTime[0]);
    if (timer < frameTime)
        return frame;
    // With a frame time of 100 and the timer at 160, n is 2: the frame moves on by two and the
    // timer falls to -40, so the next step comes after 140 ms more.
    const float n = frameTime > 0.0f ? std::nearbyint(timer / frameTime) : 1.0f;
    timer -= n * frameTime;
    return frame + static_cast<int64_t>(n);
}

unsigned long VHBeginEffectDraw(GERasterizer& rasterizer, const VHGraphicObject* const object,
                                const bool additive)
{
    const unsigned long screen = gScreenIndex;
    rasterizer.SetAlphaTestingRefValue(VHEffectAlphaReference(object), screen);
    rasterizer.SetZBuffer(2, screen);
    rasterizer.SetShadingColorSource(0, screen);
    if (additive)
        rasterizer.SetBlending(1, 1, screen);
    else
        rasterizer.SetBlending(4, 5, screen);
    GERScreenState* const state = rasterizer.GetScreenState(screen);
    return state != nullptr ? static_cast<unsigned long>(state->mFog) : 0;
}

bool VHRefusesSimpleUnit(const VHUnit* const unit, long& result)
{
    // On false the result is left untouched, so the caller's value stands.
    if (unit != nullptr && unit->GetComplexUnit() != nullptr)
        return false;
    result = kVHEffectNotQueued;
    return true;
}

void VHFollowUnitTagPoint(VHEffect3D& effect, const long kind)
{
    VHComplexUnit* const complex =
        effect.mUnit != nullptr ? effect.mUnit->GetComplexUnit() : nullptr;
    if (complex == nullptr)
        return;
    GETransformation t = complex->mPhysicalModel.mTransformation;
    VHGraphicObject* const unitObject = complex->GetGraphicObject();
    // An animation of -1 or past the last slot uses slot 0; the sign is tested first because the
    // cast would turn -1 into a huge index.
    const unsigned long slot =
        complex->mAnimation >= 0 && complex->mAnimation < static_cast<int64_t>(kVHGraphicSlotCount)
            ? static_cast<unsigned long>(complex->mAnimation)
            : 0;
    const VHTagPointList* const tags =
        unitObject != nullptr ? unitObject->GetTagPoints(slot, kind) : nullptr;
    if (tags != nullptr && !tags->IsEmpty()) {
        // t is a copy, so scaling it leaves the unit's own model alone; it comes before GetPoint,
        // which is handed t to place the tag point.
        VHTagPointList::Scale(t, complex->mPhysicalModel.mScale);
        GE3DPoint at;
        tags->Get(0)->GetPoint(static_cast<unsigned long>(complex->mPhysicalModel.mFrame), t, at);
        t.SetPosition(at);
    }
    effect.mTransformation = t;
    effect.MoveToTransformation(effect.mTransformation);
}
